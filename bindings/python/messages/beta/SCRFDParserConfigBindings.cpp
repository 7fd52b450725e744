/*
 * Registers the configuration of a detection parser with non-maximum suppression in the Python
 * beta submodule. It creates the class, passes the binding chain on, and then leaves every member
 * to the shared defineDetectionThresholds. What is specific to this unit is the wording of the
 * docstrings, which reach the helper as a table with one entry per method.
 */
#include "core/DocText.hpp"
#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/SCRFDParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void SCRFDParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::SCRFDParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // The Buffer argument becomes part of the class_ type, which the helper below accepts through
    // its Options parameter pack, so no template arguments need to be spelled out there.
    auto config = declareMessage<SCRFDParserConfig, vnt::Buffer>(beta, "SCRFDParserConfig", vnt::DatatypeEnum::SCRFDParserConfig,
                                                                 "Runtime configuration for SCRFDParser.");

    // The table below is a temporary that lives until the helper returns. That is long enough,
    // because pybind11 copies each docstring while def() runs.
    passChainOn(m, callstack);

    // Definitions.
    defineDetectionThresholds(
        config,
        {.setConfidenceThreshold =
             parameterDoc("Set the minimum detection confidence.",
                          {{"threshold", "Confidence threshold in the inclusive range [0, 1]"}}),
         .getConfidenceThreshold =
             "Get the minimum detection confidence.\n\nReturns:\n    Confidence threshold in the inclusive range [0, 1]",
         .setIouThreshold = parameterDoc("Set the non-maximum suppression intersection-over-union threshold.",
                                         {{"threshold", "Intersection-over-union threshold in the inclusive range [0, 1]"}}),
         .getIouThreshold = "Get the non-maximum suppression intersection-over-union threshold.\n\nReturns:\n    Intersection-over-union "
                            "threshold in the inclusive range [0, 1]",
         .setMaxDetections = parameterDoc("Set the maximum number of post-suppression detections to retain.",
                                          {{"maxDetections", "Maximum detection count, which must be positive"}}),
         .getMaxDetections =
             "Get the maximum number of post-suppression detections to retain.\n\nReturns:\n    Maximum post-suppression detection count",
         .validate = "Check whether all configuration values are valid.\n\nReturns:\n    True when both thresholds lie in [0, 1] and the "
                     "maximum detection count\n    is positive"});
}

}  // namespace vantrel
