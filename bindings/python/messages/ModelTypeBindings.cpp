/*
 * Gives Python the enum of neural network model types and a module-level function that determines
 * the type from a model path. The enum is declared before the chain continues and filled in after
 * it; the filesystem header lets pybind11 convert str and os.PathLike arguments to
 * std::filesystem::path.
 */
#include <pybind11/stl/filesystem.h>

#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/ModelType.hpp"

namespace vantrel {

namespace py = pybind11;

void ModelTypeBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::model::ModelType;

    // Declarations.
    auto modelType = declareEnum<ModelType>(m, "ModelType", "Neural network model type");

    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(modelType, {{"BLOB", ModelType::BLOB},
                                  {"SUPERBLOB", ModelType::SUPERBLOB},
                                  {"DLC", ModelType::DLC},
                                  {"NNARCHIVE", ModelType::NNARCHIVE},
                                  {"OTHER", ModelType::OTHER}});

    // Bound after the enum is registered, so the signature shows ModelType by its Python name.
    m.def("readModelType", &vnt::model::readModelType, py::arg("modelPath"),
          parameterDoc("Read the model type from the model path",
                       {{"modelPath", "Path to model"}},
                       "Returns:\n"
                       "    ModelType"));
}

}  // namespace vantrel
