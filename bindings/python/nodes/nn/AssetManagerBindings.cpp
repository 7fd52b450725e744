// The least of the asset unit that the pipeline needs: the AssetManager class,
// which nodes and pipelines return by reference. The asset unit completes it.
#include "core/RegistrationUnits.hpp"
#include "vantrel/nodes/nn/AssetManager.hpp"

namespace vantrel {

namespace py = pybind11;

void AssetManagerBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    py::class_<vnt::AssetManager>(m, "AssetManager", "AssetManager can store assets and serialize");

    passChainOn(m, callstack);
}

}  // namespace vantrel
