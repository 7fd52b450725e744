// Members of NNArchive, NNArchiveOptions, NNArchiveVersionedConfig and the
// members of the archive entry's enumerations.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <pybind11/functional.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <pybind11/typing.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/GuardedClass.hpp"
#include "core/InterpreterLock.hpp"
#include "core/JsonConversion.hpp"
#include "nodes/nn/nnarchiveunit/NNArchiveUnitTypes.hpp"

namespace vantrel {

namespace nnarchive_unit {

// Initialised by a function call when the module is loaded, before any binding runs, so the text
// that parameterDoc returns has to stay alive until defineNNArchive reads the pointer. Both
// NNArchive constructors share it, the one taking a compression as well as the one taking options.
const char* const ARCHIVE_INIT_DOC =
    parameterDoc(
        "Construct a new NNArchive object - a container holding a model and its\n"
        "configuration",
        {{"archivePath:", "Path to the archive file"},
         {"options:",
          "Archive options such as compression, number of shaves, etc. See\n"
          "NNArchiveOptions."}});
// Shared by the bytes, path and vector constructors of the versioned configuration, so its wording
// has to hold for all three.
constexpr const char* VERSIONED_DATA_DOC =
    "@data Should point to a whole compressed NNArchive read to memory if compression\n"
    "is not set to RAW_FS. If compression is set to RAW_FS, then this should point to\n"
    "just the config.json file read to memory.";
// Serves getConfig, which returns the variant, and getConfigV1, which returns the v1 type
// directly.
constexpr const char* GET_CONFIG_DOC = "Get NNArchive config.\n\nTemplate parameter ``T:``:\n    Type of config to get\n\nReturns:\n    const T&: Config";
constexpr const char* VERSIONED_GET_CONFIG_DOC = "Get stored config cast to a specific version.\n\nTemplate parameter ``T:``:\n    Config type to cast to.";

// OpenVINOBindings.cpp has a function of the same name and signature. Both have external linkage,
// so the separate namespaces are what keeps them from colliding when the module is linked.
std::vector<std::uint8_t> bytesOf(const py::bytes& data) {
    const std::string_view view = data;
    return {view.begin(), view.end()};
}

/// Calls the read callable once per request of the reader (lock taken by the
/// function wrapper) and hands the block on in a shared buffer.
std::function<std::shared_ptr<std::vector<std::uint8_t>>()> readAsSharedBytes(const ReadFunction& read) {
    // Captures read by value because the returned function outlives this call; a captured
    // reference would dangle once the constructor's arguments are gone.
    return [read]() {
        // pybind11 turns a Python None into an empty std::function, but the wrapper around it is
        // not empty, so a test on the wrapper cannot reveal the missing callable. It shows up here
        // instead, at the first read.
        if(!read) throw std::bad_function_call();
        // Each call allocates its own buffer and moves the result into it, so one block never
        // overwrites an earlier one that is still held. An empty result gives a pointer to an
        // empty vector, not a null pointer.
        return std::make_shared<std::vector<std::uint8_t>>(read());
    };
}

// Builds a versioned configuration from Python callables. Only read needs adapting, since the
// library wants a shared buffer where the Python side returns a plain vector; the other four pass
// through unchanged. The constructor bound to this function names no arguments, so all six values
// are positional and the compression has no default.
vnt::NNArchiveVersionedConfig makeVersionedConfig(const OpenFunction& open,
                                                  const ReadFunction& read,
                                                  const SeekFunction& seek,
                                                  const SkipFunction& skip,
                                                  const CloseFunction& close,
                                                  Compression compression) {
    const auto adapter = readAsSharedBytes(read);
    return vnt::NNArchiveVersionedConfig(open, adapter, seek, skip, close, compression);
}

// Returned as the variant it is, so that signatures name its alternatives.
vnt::NNArchiveConfig configOf(const vnt::NNArchiveConfig& config) {
    // Returning by value makes a copy, so the configuration that Python receives is independent of
    // the archive, and editing it does not change what the archive holds.
    return config;
}

}  // namespace nnarchive_unit

// Kept apart from defineNNArchive so that it can run earlier, before the chain is passed on.
void defineArchiveCompression(NNArchiveUnitTypes& t) {
    using namespace nnarchive_unit;
    defineEnumMembers(t.compression, {{"AUTO", Compression::AUTO},
                                      {"RAW_FS", Compression::RAW_FS},
                                      {"TAR", Compression::TAR},
                                      {"TAR_GZ", Compression::TAR_GZ},
                                      {"TAR_XZ", Compression::TAR_XZ}});
}

// Defines the archive class first, then its options and the versioned configuration.
// NNArchive(path) alone matches the first constructor, so it uses AUTO and not the default options
// object. The default NNArchiveOptions() is converted during this call, which needs that class
// declared but not its members. getVersionedConfig returns a reference into the archive, and its
// reference_internal policy keeps the archive alive as long as the result is in use.
void defineNNArchive(NNArchiveUnitTypes& t) {
    using namespace nnarchive_unit;
    auto& nnArchive = t.nnArchive;
    auto& options = t.options;
    auto& versionedConfig = t.versionedConfig;
    auto& configVersion = t.configVersion;
    auto& seek = t.seek;
    // Definitions: NNArchive. A bytes object is a file name, as the interpreter's path conversion takes it.
    nnArchive
        .def(py::init([](const std::filesystem::path& archivePath, Compression archiveCompression) {
                 // Opening the archive may take long, so the interpreter lock is released and
                 // other Python threads can run. The lambda must therefore touch no Python object;
                 // the path and the compression are already plain C++ values.
                 return callWithoutLock([&] { return vnt::NNArchive(archivePath, vnt::NNArchiveOptions{archiveCompression}); });
             }),
             py::arg("archivePath"), enumDefault("compression", Compression::AUTO), ARCHIVE_INIT_DOC)
        .def(py::init([](const std::filesystem::path& archivePath, const vnt::NNArchiveOptions& archiveOptions) {
                 // Copied while the lock is still held: archiveOptions refers to an object owned
                 // by Python, which another thread could change once the lock is released.
                 const vnt::NNArchiveOptions copied = archiveOptions;
                 // Uses the copy and not archiveOptions. The path needs no such care, because it
                 // was converted into a C++ value for this call.
                 return callWithoutLock([&] { return vnt::NNArchive(archivePath, copied); });
             }),
             py::arg("archivePath"), py::arg_v("options", vnt::NNArchiveOptions(), "NNArchiveOptions()"), ARCHIVE_INIT_DOC)
        .def("getVersionedConfig", &vnt::NNArchive::getVersionedConfig, py::return_value_policy::reference_internal,
             "Get NNArchive config wrapper\n\nReturns:\n    NNArchiveVersionedConfig: Archive config")
        .def("getBlob", &vnt::NNArchive::getBlob,
             "Return a SuperVINO::Blob from the archive if getModelType() returns BLOB,\nnothing otherwise\n\nReturns:\n    "
             "std::optional<OpenVINO::Blob>: Model blob")
        .def("getSuperBlob", &vnt::NNArchive::getSuperBlob,
             "Return a SuperVINO::SuperBlob from the archive if getModelType() returns\nSUPERBLOB, nothing otherwise\n\nReturns:\n    "
             "std::optional<OpenVINO::SuperBlob>: Model superblob")
        .def(
            "getOtherModelFormat",
            [](const vnt::NNArchive& self) -> py::typing::Optional<py::bytes> {
                const auto model = self.getOtherModelFormat();
                // None means that the archive has no model of this kind. A model that is present
                // but has no bytes passes this test and comes back as an empty bytes object.
                if(!model) return py::none();
                // Copies the data into a new Python object, so the result does not depend on the
                // local model. The explicit size keeps zero bytes in the content.
                return py::bytes(reinterpret_cast<const char*>(model->data()), model->size());
            },
            "Return a model from the archive if getModelType() returns OTHER or DLC, nothing\notherwise\n\nReturns:\n    "
            "std::optional<std::vector<uint8_t>>: Model")
        .def(
            "getConfig", [](const vnt::NNArchive& self) { return configOf(self.getVersionedConfig().getConfig()); }, GET_CONFIG_DOC)
        .def(
            "getConfigV1", [](const vnt::NNArchive& self) { return self.getConfig<v1::Config>(); }, GET_CONFIG_DOC)
        .def("getModelType", &vnt::NNArchive::getModelType,
             "Get type of model contained in NNArchive\n\nReturns:\n    model::ModelType: type of model in archive")
        .def("getInputSize", &vnt::NNArchive::getInputSize, py::arg("index") = 0,
             parameterDoc("Get inputSize of the model",
                          {{"index:",
                            "Index of input @note this function is only valid for models with NCHW and\n"
                            "NHWC input formats"}},
                          "Returns:\n"
                          "    std::vector<std::pair<int, int>>: inputSize"))
        .def("getInputWidth", &vnt::NNArchive::getInputWidth, py::arg("index") = 0,
             parameterDoc("Get inputWidth of the model",
                          {{"index:", "Index of input"}},
                          "Returns:\n"
                          "    int: inputWidth"))
        .def("getInputHeight", &vnt::NNArchive::getInputHeight, py::arg("index") = 0,
             parameterDoc("Get inputHeight of the model",
                          {{"index:", "Index of input"}},
                          "Returns:\n"
                          "    int: inputHeight"))
        .def("getInputResizeMode", &vnt::NNArchive::getInputResizeMode, py::arg("index") = 0,
             parameterDoc("Get resize mode of the model input",
                          {{"index:", "Index of input"}},
                          "Returns:\n"
                          "    std::optional<ImgResizeMode>: Resize mode, or nullopt if the archive does\n"
                          "    not specify one"))
        .def("getHeadConfig", &vnt::NNArchive::getHeadConfig, py::arg("index") = 0,
             parameterDoc("Get specific head configuration from NNArchive.",
                          {{"headIndex:", "Index of the head to retrieve"}},
                          "Returns:\n"
                          "    vnt::nn_archive::v1::Head: Head configuration"))
        .def("getSupportedPlatforms", &vnt::NNArchive::getSupportedPlatforms,
             "Get supported platforms\n\nReturns:\n    std::vector<vnt::Platform>: Supported platforms");

    // Can follow the constructors that take these options, because the class itself was declared
    // earlier.
    options.def(py::init<>());
    defineFields(options, Field{"compression", &vnt::NNArchiveOptions::compression});

    // The versioned configuration: bytes are data, never a file name.
    versionedConfig
        .def(py::init([](const py::bytes& data, Compression dataCompression) {
                 // This overload has to come before the path one, since the path conversion
                 // accepts bytes as well. With this order b"config.json" is taken as the data
                 // itself, while the str "config.json" names a file to read. The NNArchive
                 // constructors above differ: they have no data overload, so bytes there are a
                 // path.
                 return vnt::NNArchiveVersionedConfig(bytesOf(data), dataCompression);
             }),
             py::arg("data"), enumDefault("compression", Compression::AUTO), VERSIONED_DATA_DOC)
        .def(py::init<const std::filesystem::path&, Compression>(), py::arg("path"), enumDefault("compression", Compression::AUTO),
             VERSIONED_DATA_DOC)
        .def(py::init<const std::vector<std::uint8_t>&, Compression>(), py::arg("data"), enumDefault("compression", Compression::AUTO),
             VERSIONED_DATA_DOC)
        .def(py::init(&makeVersionedConfig))
        .def(
            "getConfig", [](const vnt::NNArchiveVersionedConfig& self) { return configOf(self.getConfig()); }, VERSIONED_GET_CONFIG_DOC)
        .def(
            "getConfigV1", [](const vnt::NNArchiveVersionedConfig& self) { return self.getConfig<v1::Config>(); },
            VERSIONED_GET_CONFIG_DOC)
        .def("getVersion", &vnt::NNArchiveVersionedConfig::getVersion, "Get version of the underlying config.");

    // The values that getVersion returns; a further schema version needs its member added here.
    defineEnumMembers(configVersion, {{"V1", vnt::NNArchiveConfigVersion::V1}});
    // A Python seek callable receives one of these members as its second argument, after the
    // offset, because SeekFunction passes the enumeration and not a plain integer.
    defineEnumMembers(seek, {{"SET", Seek::SET}, {"CUR", Seek::CUR}, {"END", Seek::END}});
}

}  // namespace vantrel
