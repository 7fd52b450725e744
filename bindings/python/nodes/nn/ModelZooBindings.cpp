/*
 * Gives Python the model zoo: descriptions that say which model is wanted, functions that fetch it
 * into a local cache, slugs held as separate parts, and the zoo's endpoints and default paths. The
 * binding code registers the submodule and both classes first, passes control along the callstack,
 * and only then attaches functions, constructors and fields. A caller builds or loads an
 * NNModelDescription, or passes a plain string that becomes one, and getModelFromZoo turns it into
 * a path on disk. Endpoint and path settings are free functions in the submodule, so they belong
 * to no description object.
 */
#include <filesystem>
#include <string>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/InterpreterLock.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/nodes/nn/ModelZoo.hpp"

namespace vantrel {

namespace py = pybind11;

namespace modelzoo_unit {

// Parameters both zoo functions take.
constexpr const char* CACHE_DIRECTORY_TEXT =
    "Cache directory where the cached models are stored, default is\n"
    "\"\". If cacheDirectory is set to \"\", this function checks the\n"
    "VANTREL_ZOO_CACHE_PATH environment variable and uses that if set,\n"
    "otherwise the default cache path (see getDefaultCachePath).";
constexpr const char* API_KEY_TEXT =
    "API key for the model zoo, default is \"\". If apiKey is set to \"\",\n"
    "this function checks the VANTREL_ZOO_API_KEY environment variable and\n"
    "uses that if set. Otherwise, no API key is used.";
constexpr const char* PROGRESS_FORMAT_TEXT =
    "Format to use for progress output (possible values: pretty,\n"
    "json, none), default is \"pretty\"";

// Assembled by parameterDoc during static initialization, while the shared texts above are
// constexpr and so are already in place when it runs. The entries follow the order of the py::arg
// list in bind; a parameter added there needs an entry here too.
const char* const GET_MODEL_DOC =
    parameterDoc("Get model from model zoo",
                 {{"modelDescription:", "Model description"},
                  {"useCached:", "Use cached model if present, default is true"},
                  {"cacheDirectory:", CACHE_DIRECTORY_TEXT},
                  {"apiKey:", API_KEY_TEXT},
                  {"progressFormat:", PROGRESS_FORMAT_TEXT}},
                 "Returns:\n"
                 "    std::filesystem::path: Path to the model in cache");
const char* const DOWNLOAD_DOC =
    parameterDoc(
        "Helper function allowing one to download all models specified in yaml files in\n"
        "the given path and store them in the cache directory",
        {{"path:", "Path to the directory containing yaml files"},
         {"cacheDirectory:", CACHE_DIRECTORY_TEXT},
         {"apiKey:", API_KEY_TEXT},
         {"progressFormat:", PROGRESS_FORMAT_TEXT}},
        "Returns:\n"
        "    bool: True if all models were downloaded successfully, false otherwise");

}  // namespace modelzoo_unit

// Classes and download functions go straight into m; only the settings go into zoo. The handles
// zoo, description and slug are locals that outlive the chain call, which lets the second half
// keep adding to the objects the first half created.
void ModelZooBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace modelzoo_unit;
    using vnt::NNModelDescription;
    using vnt::SlugComponents;

    // Declarations.
    auto zoo = m.def_submodule("modelzoo", "Model Zoo");
    // Registered before any member is added, because pybind11 writes argument type names into a
    // signature at the moment a function is defined; a class still unknown then appears under its
    // C++ name. The implicit conversion below needs it as well, since pybind11 throws when the
    // target type is not registered.
    py::class_<NNModelDescription> description(m, "NNModelDescription", "");
    py::class_<SlugComponents> slug(m, "SlugComponents", "");
    // A plain model string ("yolo") wherever a description alone is taken.
    py::implicitly_convertible<std::string, NNModelDescription>();

    // Whatever other units need from here must be declared above this call. The NeuralNetwork
    // unit, for example, takes NNModelDescription in its Model constructor, setFromModelZoo and
    // build.
    passChainOn(m, callstack);

    // Definitions. Downloads run without the lock on a copy of the
    // description made while it is held.
    m.def(
        "getModelFromZoo",
        [](const NNModelDescription& modelDescription, bool useCached, const std::filesystem::path& cacheDirectory, const std::string& apiKey,
           const std::string& progressFormat) {
            // The reference points into an object Python still owns, and its fields are exposed as
            // attributes, so another Python thread could change them once the lock is dropped. The
            // path and strings need no copy: pybind11 has already converted them into C++ values
            // that belong to this call.
            const NNModelDescription copied = modelDescription;
            // The callback captures by reference, so it has to finish before this function
            // returns. It must touch no Python object; the resulting path is turned into a Python
            // path object only after the callback is done.
            return callWithoutLock([&] { return vnt::getModelFromZoo(copied, useCached, cacheDirectory, apiKey, progressFormat); });
        },
        py::arg("modelDescription"), py::arg("useCached") = true, py::arg("cacheDirectory") = "", py::arg("apiKey") = "",
        py::arg("progressFormat") = "none", GET_MODEL_DOC);
    // No model description is among these arguments, so there is nothing to copy first and the
    // function can be bound directly, with ReleaseLock covering the whole call.
    m.def("downloadModelsFromZoo", &vnt::downloadModelsFromZoo, ReleaseLock(), py::arg("path"),
          py::arg("cacheDirectory") = "", py::arg("apiKey") = "", py::arg("progressFormat") = "none", DOWNLOAD_DOC);

    // The string conversion registered above works by calling the class with a single str, so a
    // constructor that accepts a lone model must stay available. With NNModelDescription("yolo"),
    // model becomes "yolo" and the remaining parameters take their defaults.
    description.def(py::init<>())
        .def(py::init([](std::string model, std::string platform, std::string optimizationLevel, std::string compressionLevel,
                         std::string snpeVersion, std::string modelPrecisionType) {
                 // Initialization is positional, so this order has to match the struct; since the
                 // values are all strings, swapping two of them would still compile. The last
                 // value is not a constructor parameter. The arguments arrive by value and are
                 // moved to avoid a second copy.
                 return NNModelDescription{std::move(model), std::move(platform), std::move(optimizationLevel),
                                           std::move(compressionLevel), std::move(snpeVersion), std::move(modelPrecisionType), ""};
             }),
             py::arg("model"), py::arg("platform") = "", py::arg("optimizationLevel") = "", py::arg("compressionLevel") = "",
             py::arg("snpeVersion") = "", py::arg("modelPrecisionType") = "")
        .def(py::init([](std::string model) { return NNModelDescription{std::move(model), "", "", "", "", "", ""}; }), py::arg("model"));
    // Python reaches this field only as an attribute, because neither constructor that takes
    // arguments has a parameter for it.
    defineFields(description,
                 Field{"globalMetadataEntryName", &NNModelDescription::globalMetadataEntryName,
                       "Name of the entry in the global metadata file"});
    // fromYamlFile is static, so it is called on the class and yields a new description, while the
    // others need an instance. toString and __str__ bind the same C++ method, which makes str(d)
    // and d.toString() give the same text.
    description
        .def_static("fromYamlFile", &NNModelDescription::fromYamlFile, py::arg("yamlPath"), py::arg("modelsPath") = "",
                    parameterDoc("Initialize NNModelDescription from yaml file If modelName is a relative path\n"
                                 "(e.g. ./yolo.yaml), it is used as is. If modelName is a full path (e.g.\n"
                                 "/home/user/models/yolo.yaml), it is used as is. If modelName is a model name\n"
                                 "(e.g. yolo) or a model yaml file (e.g. yolo.yaml), the function will use\n"
                                 "modelsPath if provided or the VANTREL_ZOO_MODELS_PATH environment variable and\n"
                                 "use a path made by combining the modelsPath and the model name to the yaml\n"
                                 "file. For instance, yolo -> ./vantrel_models/yolo.yaml (if modelsPath or\n"
                                 "VANTREL_ZOO_MODELS_PATH are ./vantrel_models)",
                                 {{"modelName:",
                                   "model name or yaml file path (string is implicitly converted to\n"
                                   "path)"},
                                  {"modelsPath:",
                                   "Path to the models folder, use environment variable\n"
                                   "VANTREL_ZOO_MODELS_PATH if not provided"}},
                                 "Returns:\n"
                                 "    NNModelDescription"))
        .def("saveToYamlFile", &NNModelDescription::saveToYamlFile, py::arg("yamlPath"),
             parameterDoc("Save NNModelDescription to yaml file", {{"yamlPath:", "Path to yaml file"}}))
        .def("check", &NNModelDescription::check,
             "Check if the model description is valid (contains all required fields)\n\nReturns:\n    bool: True if the model description "
             "is valid, false otherwise")
        .def("toString", &NNModelDescription::toString,
             "Convert NNModelDescription to string for printing purposes. This can be used\nfor debugging.\n\nReturns:\n    std::string: "
             "String representation")
        .def("__str__", &NNModelDescription::toString,
             "Convert NNModelDescription to string for printing purposes. This can be used\nfor debugging.\n\nReturns:\n    std::string: "
             "String representation");
    // The required marks are documentation and are not enforced on construction: platform has a
    // default, so a description with only a model can be built. check() is the call that reports
    // whether the required fields are present.
    defineFields(description,
                 Field{"model", &NNModelDescription::model, "Model slug = REQUIRED parameter"},
                 Field{"platform", &NNModelDescription::platform, "Hardware platform - ZQV2, ZQV3, ZQV4, ... = REQUIRED parameter"},
                 Field{"optimizationLevel", &NNModelDescription::optimizationLevel, "Optimization level = OPTIONAL parameter"},
                 Field{"compressionLevel", &NNModelDescription::compressionLevel, "Compression level = OPTIONAL parameter"},
                 Field{"snpeVersion", &NNModelDescription::snpeVersion, "SNPE version = OPTIONAL parameter"},
                 Field{"modelPrecisionType", &NNModelDescription::modelPrecisionType, "modelPrecisionType = OPTIONAL parameter"});

    // SlugComponents() takes the first constructor; the second serves calls with any subset of
    // parts, such as SlugComponents(modelSlug="yolo"), because all four of its parameters have
    // defaults.
    slug.def(py::init<>())
        .def(py::init([](std::string teamName, std::string modelSlug, std::string modelVariantSlug, std::string modelRef) {
                 // Positional again: team, model, variant, ref. A changed field order in the
                 // struct would silently put parts in the wrong place.
                 return SlugComponents{std::move(teamName), std::move(modelSlug), std::move(modelVariantSlug), std::move(modelRef)};
             }),
             py::arg("teamName") = "", py::arg("modelSlug") = "", py::arg("modelVariantSlug") = "", py::arg("modelRef") = "")
        .def("merge", &SlugComponents::merge, "")
        .def_static("split", &SlugComponents::split, py::arg("slug"), "");
    defineFields(slug,
                 Field{"teamName", &SlugComponents::teamName, ""},
                 Field{"modelSlug", &SlugComponents::modelSlug, ""},
                 Field{"modelVariantSlug", &SlugComponents::modelVariantSlug, ""},
                 Field{"modelRef", &SlugComponents::modelRef, ""});

    // These are module-level functions with no object behind them, so a value set here is not tied
    // to one description or one call. The default cache path is the last fallback that the
    // cacheDirectory text describes, after the argument and the environment variable.
    zoo.def("setHealthEndpoint", &vnt::modelzoo::setHealthEndpoint, py::arg("endpoint"),
            parameterDoc("Set the health endpoint (for internet check)", {{"endpoint:", ""}}))
        .def("setDownloadEndpoint", &vnt::modelzoo::setDownloadEndpoint, py::arg("endpoint"),
             parameterDoc("Set the download endpoint (for model querying)", {{"endpoint:", ""}}))
        .def("setDefaultCachePath", &vnt::modelzoo::setDefaultCachePath, py::arg("path"),
             parameterDoc("Set the default cache path (where models are cached)", {{"path:", ""}}))
        .def("setDefaultModelsPath", &vnt::modelzoo::setDefaultModelsPath, py::arg("path"),
             parameterDoc("Set the default models path (where yaml files are stored)", {{"path:", ""}}))
        .def("getHealthEndpoint", &vnt::modelzoo::getHealthEndpoint, "Get the health endpoint (for internet check)")
        .def("getDownloadEndpoint", &vnt::modelzoo::getDownloadEndpoint, "Get the download endpoint (for model querying)")
        .def("getDefaultCachePath", &vnt::modelzoo::getDefaultCachePath, "Get the default cache path (where models are cached)")
        .def("getDefaultModelsPath", &vnt::modelzoo::getDefaultModelsPath, "Get the default models path (where yaml files are stored)");
}

}  // namespace vantrel
