#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/SCRFDParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void SCRFDParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::SCRFDParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<SCRFDParserConfig, vnt::Buffer>(beta, "SCRFDParserConfig", vnt::DatatypeEnum::SCRFDParserConfig,
                                                                 "Runtime configuration for SCRFDParser.");

    passChainOn(m, callstack);

    // Definitions.
    defineDetectionThresholds(
        config,
        {.setConfidenceThreshold =
             "Set the minimum detection confidence.\n\nParameter ``threshold``:\n    Confidence threshold in the inclusive range [0, 1]",
         .getConfidenceThreshold =
             "Get the minimum detection confidence.\n\nReturns:\n    Confidence threshold in the inclusive range [0, 1]",
         .setIouThreshold = "Set the non-maximum suppression intersection-over-union threshold.\n\nParameter ``threshold``:\n    "
                            "Intersection-over-union threshold in the inclusive range [0, 1]",
         .getIouThreshold = "Get the non-maximum suppression intersection-over-union threshold.\n\nReturns:\n    Intersection-over-union "
                            "threshold in the inclusive range [0, 1]",
         .setMaxDetections = "Set the maximum number of post-suppression detections to retain.\n\nParameter ``maxDetections``:\n    "
                             "Maximum detection count, which must be positive",
         .getMaxDetections =
             "Get the maximum number of post-suppression detections to retain.\n\nReturns:\n    Maximum post-suppression detection count",
         .validate = "Check whether all configuration values are valid.\n\nReturns:\n    True when both thresholds lie in [0, 1] and the "
                     "maximum detection count\n    is positive"});
}

}  // namespace vantrel
