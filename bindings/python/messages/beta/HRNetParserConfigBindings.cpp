#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/HRNetParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void HRNetParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::HRNetParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<HRNetParserConfig, vnt::Buffer>(beta, "HRNetParserConfig", vnt::DatatypeEnum::HRNetParserConfig, "Runtime configuration for HRNetParser.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &HRNetParserConfig::str);
    defineFields(config,
                 Field{"scoreThreshold", &HRNetParserConfig::scoreThreshold, nullptr});
    config
        .def("setScoreThreshold", &HRNetParserConfig::setScoreThreshold, py::arg("threshold"),
             parameterDoc("Sets the minimum keypoint score.",
                 {{"threshold", "Score threshold in the range [0, 1]"}}))
        .def("getScoreThreshold", &HRNetParserConfig::getScoreThreshold,
             "Gets the minimum keypoint score.\n\nReturns:\n    Score threshold")
        .def("validate", &HRNetParserConfig::validate,
             "Validates this configuration.\n\nReturns:\n    True when the score threshold lies in [0, 1]");
}

}  // namespace vantrel
