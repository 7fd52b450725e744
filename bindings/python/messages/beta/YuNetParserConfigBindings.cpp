/*
 * Exposes YuNetParserConfig to Python in the beta submodule. The class is declared first so that
 * it is registered while the chain is passed on. Afterwards the accessors for the confidence
 * threshold, overlap threshold and detection limit are attached together with the validity check,
 * each with its help text.
 */
#include "core/DocText.hpp"
#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/YuNetParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void YuNetParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::YuNetParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<YuNetParserConfig, vnt::Buffer>(beta, "YuNetParserConfig", vnt::DatatypeEnum::YuNetParserConfig,
                                                                 "Runtime configuration for YuNetParser.");

    // The texts below are passed with designated initializers, which must follow the order in
    // which the struct declares its fields, or the code does not compile. By those texts only the
    // two thresholds decide validity: 0.6 and 0.3 with a detection limit of -1 is valid and means
    // unlimited, while a threshold of 1.2 is not valid whatever the limit.
    passChainOn(m, callstack);

    // Definitions.
    defineDetectionThresholds(
        config, {.setConfidenceThreshold = parameterDoc("Set the minimum face detection confidence.",
                                                        {{"threshold", "Confidence threshold in the inclusive range [0, 1]"}}),
                 .getConfidenceThreshold =
                     "Get the minimum face detection confidence.\n\nReturns:\n    Confidence threshold in the inclusive range [0, 1]",
                 .setIouThreshold = parameterDoc("Set the non-maximum suppression intersection-over-union threshold.",
                                                 {{"threshold", "Intersection-over-union threshold in the inclusive range [0, 1]"}}),
                 .getIouThreshold = "Get the non-maximum suppression intersection-over-union threshold.\n\nReturns:\n    "
                                    "Intersection-over-union threshold in the inclusive range [0, 1]",
                 .setMaxDetections = parameterDoc("Set the maximum number of detections to retain.",
                                                  {{"maxDetections",
                                                    "Maximum detection count; a value less than or equal to zero means\n"
                                                    "unlimited"}}),
                 .getMaxDetections = "Get the maximum number of detections to retain.\n\nReturns:\n    Maximum detection count; a value "
                                     "less than or equal to zero means\n    unlimited",
                 .validate = "Check whether all configuration values are valid.\n\nReturns:\n    True when both thresholds lie in [0, 1]; "
                             "any maximum detection count is\n    valid"});
}

}  // namespace vantrel
