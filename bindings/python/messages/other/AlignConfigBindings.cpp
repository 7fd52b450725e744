/*
 * Registers the AlignConfig message with Python, declaring the class, letting the registration
 * chain run on, and then adding the members.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/AlignConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void AlignConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AlignConfig;

    auto config = declareMessage<AlignConfig, vnt::Buffer>(m, "AlignConfig", vnt::DatatypeEnum::AlignConfig, "AlignConfig configuration structure");

    // Members wait for the chain because pybind11 writes type names into signatures when a method
    // is defined.
    passChainOn(m, callstack);

    config.def(py::init<>())
        .def("__repr__", &AlignConfig::str);
    defineFields(config, Field{"staticDepthPlane", &AlignConfig::staticDepthPlane,
                               "Optional static depth plane to align to, in depth units, by default millimeters"});
}

}  // namespace vantrel
