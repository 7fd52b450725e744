// GPUStereoConfig: one confidence threshold.
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/GPUStereoConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// Registers the GPUStereoConfig message in two steps: the class goes onto the module before the
// rest of the chain runs, and its constructor, methods and field follow afterwards. Python can
// reach the threshold through a setter and getter or as a plain attribute. The setter's result is
// bound by reference, so it is not copied.
void GPUStereoConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::GPUStereoConfig;

    // Declarations.
    auto config = declareMessage<GPUStereoConfig, vnt::Buffer>(m, "GPUStereoConfig", vnt::DatatypeEnum::Buffer,
                                                               "Configuration for the GPUStereo node.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>())
        .def("__repr__", &GPUStereoConfig::str)
        .def("setConfidenceThreshold", &GPUStereoConfig::setConfidenceThreshold, py::arg("threshold"),
             parameterDoc("Set the confidence threshold for disparity filtering.\n"
                          "\n"
                          "Pixels with a matching cost above this threshold are invalidated.",
                          {{"threshold",
                            "Value in range [0, 255]. 0 disables the filter. Values outside the range are\n"
                            "clamped."}}),
             py::return_value_policy::reference_internal)
        .def("getConfidenceThreshold", &GPUStereoConfig::getConfidenceThreshold, "Get the confidence threshold for disparity filtering.");
    // The field names the data member itself, so an assignment does not pass through
    // setConfidenceThreshold. The clamping described there, where 300 becomes 255, belongs to the
    // method.
    defineFields(config, Field{"confidenceThreshold", &GPUStereoConfig::confidenceThreshold,
                               "Confidence threshold for disparity filtering.\n\nValue in range [0, 255]. 0 disables the filter."});
}

}  // namespace vantrel
