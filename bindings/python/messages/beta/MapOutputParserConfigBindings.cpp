/*
 * Exposes the map output parser's single boolean option to Python as a configuration message in
 * the beta submodule. The class is created before the binding chain is passed on and receives its
 * members afterwards. The option is available both as an attribute and through a set/get pair.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/MapOutputParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void MapOutputParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::MapOutputParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // def_submodule returns the existing beta module when another unit has already created it, so
    // the units share one module and their class names must not collide.
    auto config = declareMessage<MapOutputParserConfig, vnt::Buffer>(beta, "MapOutputParserConfig", vnt::DatatypeEnum::MapOutputParserConfig, "Runtime configuration for MapOutputParser.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &MapOutputParserConfig::str);
    // The attribute is bound to the member itself, so using it does not call setMinMaxScaling.
    defineFields(config,
                 Field{"minMaxScaling", &MapOutputParserConfig::minMaxScaling, nullptr});
    config
        .def("setMinMaxScaling", &MapOutputParserConfig::setMinMaxScaling, py::arg("enabled"),
             parameterDoc("Sets whether output values are scaled using their minimum and maximum.",
                          {{"enabled", "Whether min-max scaling is enabled"}}))
        .def("getMinMaxScaling", &MapOutputParserConfig::getMinMaxScaling,
             "Gets whether output values are scaled using their minimum and maximum.\n\nReturns:\n    Whether min-max scaling is enabled")
        .def("validate", &MapOutputParserConfig::validate,
             "Validates this configuration.\n\nReturns:\n    True because every value of the boolean option is valid");
}

}  // namespace vantrel
