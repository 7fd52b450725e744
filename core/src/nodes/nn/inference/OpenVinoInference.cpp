// libvantrel-inference: the NeuralNetwork node's host inference on OpenVINO's runtime, loaded by the core on first
// use (nodes/nn/InferenceLibrary.hpp).
//
// The engine's C interface is found in its library when the first network is read, not linked: a process without
// the engine then gets an error naming what to install (a library linking it would fail to load with the name of a
// file only), and the C interface keeps this library free of the engine's C++ ABI.

#include <dlfcn.h>

#include <openvino/c/openvino.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/LibraryDirectory.hpp"
#include "nodes/nn/InferenceLibrary.hpp"

namespace vnt::inference {

namespace openvino_inference {

/// The functions of the engine's C interface this library calls, and the property keys it sets.
struct Engine {
    // Each type is taken from the engine's header with decltype, which does not evaluate its
    // operand. The signatures therefore follow the header, yet no reference to the function is
    // left for the linker. A function added here also needs its bind line in loadedEngine(), or it
    // stays null.
    decltype(&ov_core_create) coreCreate = nullptr;
    decltype(&ov_core_read_model_from_memory_buffer) readModel = nullptr;
    decltype(&ov_core_compile_model_props) compileModel = nullptr;
    decltype(&ov_model_free) modelFree = nullptr;
    decltype(&ov_compiled_model_outputs_size) outputsSize = nullptr;
    decltype(&ov_compiled_model_output_by_index) outputByIndex = nullptr;
    decltype(&ov_port_get_any_name) portName = nullptr;
    decltype(&ov_output_const_port_free) portFree = nullptr;
    decltype(&ov_free) stringFree = nullptr;
    decltype(&ov_compiled_model_create_infer_request) createRequest = nullptr;
    decltype(&ov_compiled_model_free) compiledModelFree = nullptr;
    decltype(&ov_infer_request_free) requestFree = nullptr;
    decltype(&ov_shape_create) shapeCreate = nullptr;
    decltype(&ov_shape_free) shapeFree = nullptr;
    decltype(&ov_tensor_create_from_host_ptr) tensorFromHost = nullptr;
    decltype(&ov_tensor_free) tensorFree = nullptr;
    decltype(&ov_infer_request_set_input_tensor) setInput = nullptr;
    decltype(&ov_infer_request_infer) infer = nullptr;
    decltype(&ov_infer_request_get_output_tensor_by_index) outputTensor = nullptr;
    decltype(&ov_tensor_get_shape) tensorShape = nullptr;
    decltype(&ov_tensor_get_element_type) tensorType = nullptr;
    decltype(&ov_tensor_data) tensorData = nullptr;
    decltype(&ov_get_last_err_msg) lastError = nullptr;
    // The property keys are exported as variables, not functions, so keyOf() reads them. They
    // point into the engine's library and hold because that library stays loaded.
    const char* threadsKey = nullptr;
    const char* hintKey = nullptr;
    // One core serves all networks of the process. It is created at the end of loadedEngine() and
    // not freed.
    ov_core_t* core = nullptr;
};

/// Where the engine is looked for: the folder VANTREL_OPENVINO_DIR names alone when it is set, else the `openvino`
/// package installed beside the module, then the one the build compiled against (a developer's build).
std::vector<std::filesystem::path> engineFolders() {
    if(const char* given = std::getenv("VANTREL_OPENVINO_DIR"); given != nullptr && *given != '\0') {
        // The result is this folder alone, so a wrong setting ends in an error instead of quietly
        // using another install.
        return {std::filesystem::path(given) / "libs"};
    }
    std::vector<std::filesystem::path> folders{std::filesystem::path(coreLibraryDirectory()) / ".." / "openvino" / "libs"};
    if(*VANTREL_OPENVINO_BUILD_LIBS != '\0') folders.emplace_back(VANTREL_OPENVINO_BUILD_LIBS);
    return folders;
}

// F is deduced from the Engine member, so the untyped address gets exactly that member's
// signature. A missing symbol throws here, while loading, rather than crashing at the first call
// through a null pointer.
template <class F>
void bind(void* library, F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if(function == nullptr) throw std::runtime_error(std::string("OpenVINO's C library has no '") + name + "'");
}

// dlsym gives the address of the exported variable, not its value, hence the pointer to a pointer
// and the second null test before the key itself is returned.
const char* keyOf(void* library, const char* name) {
    const auto* key = static_cast<const char* const*>(dlsym(library, name));
    if(key == nullptr || *key == nullptr) throw std::runtime_error(std::string("OpenVINO's C library has no '") + name + "'");
    return *key;
}

// Tries the folders in order. A folder without the library file is passed over, but a file that
// exists and does not load ends the search, so the loader's own reason is reported instead of a
// misleading "not found".
void* openEngine() {
    std::string looked;
    for(const auto& folder : engineFolders()) {
        const auto file = folder / VANTREL_OPENVINO_C_LIBRARY;
        // Noted before the file test, so the final message lists the folders that failed too.
        // Normalising turns a path such as /site/vantrel/../openvino/libs into
        // /site/openvino/libs.
        looked += (looked.empty() ? "" : ", ") + folder.lexically_normal().string();
        // With an error code, a folder that cannot be examined counts as not found instead of
        // throwing.
        std::error_code error;
        if(!std::filesystem::is_regular_file(file, error)) continue;
        // RTLD_NOW resolves the symbols at once, so an incomplete install fails here with a reason
        // and not in the middle of an inference. RTLD_LOCAL keeps the engine's symbols from
        // resolving references in libraries loaded later.
        if(void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
        const char* why = dlerror();
        throw std::runtime_error("Cannot load OpenVINO's runtime " + file.string() + ": " + (why ? why : "unknown error"));
    }
    throw std::runtime_error("Host inference runs on OpenVINO's runtime " VANTREL_OPENVINO_VERSION ", which was not found (looked for " VANTREL_OPENVINO_C_LIBRARY " in "
                             + looked
                             + "): install it into the module's environment with 'pip install openvino==" VANTREL_OPENVINO_VERSION
                               "', or set VANTREL_OPENVINO_DIR to the 'openvino' folder of such an install");
}

Engine loadedEngine() {
    void* library = openEngine();  // never closed: the networks it made may outlive any one user
    Engine e;
    bind(library, e.coreCreate, "ov_core_create");
    bind(library, e.readModel, "ov_core_read_model_from_memory_buffer");
    bind(library, e.compileModel, "ov_core_compile_model_props");
    bind(library, e.modelFree, "ov_model_free");
    bind(library, e.outputsSize, "ov_compiled_model_outputs_size");
    bind(library, e.outputByIndex, "ov_compiled_model_output_by_index");
    bind(library, e.portName, "ov_port_get_any_name");
    bind(library, e.portFree, "ov_output_const_port_free");
    bind(library, e.stringFree, "ov_free");
    bind(library, e.createRequest, "ov_compiled_model_create_infer_request");
    bind(library, e.compiledModelFree, "ov_compiled_model_free");
    bind(library, e.requestFree, "ov_infer_request_free");
    bind(library, e.shapeCreate, "ov_shape_create");
    bind(library, e.shapeFree, "ov_shape_free");
    bind(library, e.tensorFromHost, "ov_tensor_create_from_host_ptr");
    bind(library, e.tensorFree, "ov_tensor_free");
    bind(library, e.setInput, "ov_infer_request_set_input_tensor");
    bind(library, e.infer, "ov_infer_request_infer");
    bind(library, e.outputTensor, "ov_infer_request_get_output_tensor_by_index");
    bind(library, e.tensorShape, "ov_tensor_get_shape");
    bind(library, e.tensorType, "ov_tensor_get_element_type");
    bind(library, e.tensorData, "ov_tensor_data");
    bind(library, e.lastError, "ov_get_last_err_msg");
    e.threadsKey = keyOf(library, "ov_property_key_inference_num_threads");
    e.hintKey = keyOf(library, "ov_property_key_hint_performance_mode");
    // This comes after the bindings because it calls through them, both to create the core and to
    // word a failure.
    if(e.coreCreate(&e.core) != OK) throw std::runtime_error(std::string("Cannot start OpenVINO's runtime: ") + e.lastError());
    return e;
}

/// The engine, loaded by the first call (once; a failure fails every call the same way).
const Engine& engine() {
    // The language runs this initialiser once, even with several threads calling. The exception is
    // caught and kept as text because an initialiser that throws leaves the static uninitialised,
    // and the next call would load everything again. After a failure, installing the engine or
    // changing the environment therefore takes effect only in a new process.
    static const auto loaded = []() -> std::pair<Engine, std::string> {
        try {
            return {loadedEngine(), {}};
        } catch(const std::exception& error) {
            return {Engine{}, error.what()};
        }
    }();
    if(!loaded.second.empty()) throw std::runtime_error(loaded.second);
    return loaded.first;
}

// Turns any status but OK into an exception: the step that failed, then the engine's own text.
void check(const Engine& e, ov_status_e status, const char* what) {
    if(status != OK) throw std::runtime_error(std::string(what) + ": " + e.lastError());
}

/// An engine object, freed by its own function.
template <class T>
struct Owned {
    T* object = nullptr;
    // Set this before the engine fills object: the destructor calls it whenever object is not
    // null.
    void (*release)(T*) = nullptr;
    Owned() = default;
    // A copy would free the same object twice.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if(object != nullptr) release(object);
    }
};

// A model compiled once and run many times. The calls share one request and its result buffers, so
// two infer() calls on the same network must not overlap.
class OpenVinoNetwork final : public Network {
   public:
    OpenVinoNetwork(const Engine& e, const std::uint8_t* data, std::size_t size, std::uint32_t threads) : e(e) {
        // The release function is set before the check. If a later step throws, the class's own
        // destructor does not run, but the members already built are destroyed and free what the
        // engine has made so far.
        model.release = e.modelFree;
        // No separate weights are passed, so the model has to carry its own in this buffer.
        check(e, e.readModel(e.core, reinterpret_cast<const char*>(data), size, nullptr, &model.object), "Cannot read the ONNX model");
        // Named rather than temporary: settings holds only a pointer to these characters, which
        // must last until the compile call returns.
        const std::string threadCount = std::to_string(threads);
        // One inference at a time, as soon as it can be done: the node runs them one after another.
        std::vector<ov_property_t> settings{{e.hintKey, "LATENCY"}};
        // Zero sets no thread count and leaves the choice to the engine; 4 adds a second setting
        // with the text "4".
        if(threads > 0) settings.push_back({e.threadsKey, threadCount.c_str()});
        compiled.release = e.compiledModelFree;
        check(e, e.compileModel(e.core, model.object, "CPU", settings.size(), settings.data(), &compiled.object), "Cannot compile the model");
        std::size_t count = 0;
        check(e, e.outputsSize(compiled.object, &count), "Cannot read the model's outputs");
        for(std::size_t i = 0; i < count; ++i) {
            Owned<ov_output_const_port_t> port;
            port.release = e.portFree;
            check(e, e.outputByIndex(compiled.object, i, &port.object), "Cannot read the model's outputs");
            char* name = nullptr;
            check(e, e.portName(port.object, &name), "Cannot read the name of the model's output");
            // The vector makes its own copy, so the engine's string can be freed right after.
            names.emplace_back(name);
            e.stringFree(name);
        }
        request.release = e.requestFree;
        check(e, e.createRequest(compiled.object, &request.object), "Cannot prepare the model's inference");
        // One slot per output, in the order of names. These sizes stay fixed, and infer() takes
        // the number of outputs from here.
        outputs.resize(count);
        converted.resize(count);
    }

    std::vector<std::string> outputNames() const override {
        return names;
    }

    // Returns a reference to a member that the next call overwrites, so a caller that needs the
    // results longer must copy them first.
    const std::vector<Output>& infer(const float* input, const std::vector<std::int64_t>& shape) override {
        {
            ov_shape_t extents{};
            check(e, e.shapeCreate(static_cast<std::int64_t>(shape.size()), shape.data(), &extents), "Invalid input shape");
            Owned<ov_tensor_t> tensor;
            tensor.release = e.tensorFree;
            // The tensor wraps the caller's memory instead of copying it, so input must stay valid
            // through the inference and hold as many floats as the shape says. The cast is there
            // because the interface takes a non-const pointer. The status is kept and checked only
            // after the shape is freed, so a failure does not leak it.
            const auto made = e.tensorFromHost(F32, extents, const_cast<float*>(input), &tensor.object);
            e.shapeFree(&extents);
            check(e, made, "Invalid input");
            check(e, e.setInput(request.object, tensor.object), "The input does not fit the model");
            check(e, e.infer(request.object), "Inference failed");
        }
        for(std::size_t i = 0; i < outputs.size(); ++i) outputs[i] = output(i);
        return outputs;
    }

   private:
    // Reads one result of the last inference: its shape first, then its values, either directly
    // from the request's memory or converted to float.
    Output output(std::size_t index) {
        Owned<ov_tensor_t> tensor;
        tensor.release = e.tensorFree;
        check(e, e.outputTensor(request.object, index, &tensor.object), "Cannot read an output");
        ov_shape_t extents{};
        check(e, e.tensorShape(tensor.object, &extents), "Cannot read an output's shape");
        Output result;
        // Starting at 1 gives a scalar (rank 0) its single value. A shape of 1x3x4 gives 12, and
        // an extent of 0 gives none.
        std::size_t count = 1;
        for(std::int64_t d = 0; d < extents.rank; ++d) {
            result.shape.push_back(static_cast<std::size_t>(extents.dims[d]));
            count *= result.shape.back();
        }
        e.shapeFree(&extents);
        ov_element_type_e type{};
        check(e, e.tensorType(tensor.object, &type), "Cannot read an output's type");
        void* values = nullptr;
        check(e, e.tensorData(tensor.object, &values), "Cannot read an output");
        // The request keeps the output's memory until its next inference; other types are converted.
        if(type == F32) {
            result.values = {static_cast<const float*>(values), count};
            return result;
        }
        // A member buffer outlasts this call, and having one per output keeps several converted
        // outputs apart. Its capacity is reused by the next inference.
        auto& floats = converted[index];
        floats.resize(count);
        const auto convert = [&]<class T>(const T* from) {
            // Large values are rounded, since a float holds whole numbers exactly only up to 2^24:
            // the integer 16777217 becomes 16777216.
            for(std::size_t k = 0; k < count; ++k) floats[k] = static_cast<float>(from[k]);
        };
        switch(type) {
            case F64: convert(static_cast<const double*>(values)); break;
            case I64: convert(static_cast<const std::int64_t*>(values)); break;
            case I32: convert(static_cast<const std::int32_t*>(values)); break;
            case I16: convert(static_cast<const std::int16_t*>(values)); break;
            case I8: convert(static_cast<const std::int8_t*>(values)); break;
            case U8:
            // Booleans take one byte each, so they are read like U8 and come out as 0.0 or 1.0.
            case BOOLEAN: convert(static_cast<const std::uint8_t*>(values)); break;
            case U16: convert(static_cast<const std::uint16_t*>(values)); break;
            case U32: convert(static_cast<const std::uint32_t*>(values)); break;
            case U64: convert(static_cast<const std::uint64_t*>(values)); break;
            case F16: convert(static_cast<const _Float16*>(values)); break;
            // Reached by types without a case above, such as BF16. Reading them as another type
            // would give wrong numbers without any error.
            default: throw std::runtime_error("The model's output '" + names[index] + "' has an element type the node cannot read");
        }
        result.values = floats;
        return result;
    }

    const Engine& e;
    // Members are destroyed in reverse order, so the request goes first, then the compiled model,
    // then the model. Keep this order.
    Owned<ov_model_t> model;
    Owned<ov_compiled_model_t> compiled;
    Owned<ov_infer_request_t> request;
    std::vector<std::string> names;
    std::vector<Output> outputs;
    // Filled only for outputs that are not F32; the other entries stay empty.
    std::vector<std::vector<float>> converted;
};

class OpenVinoInference final : public InferenceLibrary {
   public:
    // The engine is loaded here, by the first network read, so a missing install shows up as an
    // exception from this call.
    std::unique_ptr<Network> readOnnxNetwork(const std::uint8_t* data, std::size_t size, std::uint32_t threads) override {
        return std::make_unique<OpenVinoNetwork>(engine(), data, size, threads);
    }
};

}  // namespace openvino_inference

}  // namespace vnt::inference

// C linkage gives the function a plain name that can be looked up at run time, and default
// visibility exports it even when the build hides symbols. The object is a static of this library,
// so the caller must not delete it.
extern "C" __attribute__((visibility("default"))) vnt::inference::InferenceLibrary& vantrelInferenceLibrary() {
    static vnt::inference::openvino_inference::OpenVinoInference library;
    return library;
}
