/*
 * Registers the palm detection parser's configuration in the Python beta submodule. This unit
 * creates the class and supplies the docstrings; the constructor, text form, fields, accessors and
 * validate are all bound by the shared defineDetectionThresholds. A change to the member set
 * therefore belongs in that helper and affects the other configurations that use it.
 */
#include "core/DocText.hpp"
#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/MPPalmDetectionParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void MPPalmDetectionParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::MPPalmDetectionParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // The class object is kept because the helper below adds the members to it. That helper has a
    // static_assert that the C++ type derives from DetectionThresholdsConfig, so a type without
    // that base fails to compile.
    auto config = declareMessage<MPPalmDetectionParserConfig, vnt::Buffer>(beta, "MPPalmDetectionParserConfig",
                                                                           vnt::DatatypeEnum::MPPalmDetectionParserConfig,
                                                                           "Runtime configuration for MPPalmDetectionParser.");

    // The docstring table that follows uses designated initialisers, which must keep the
    // declaration order of DetectionThresholdDocs. An entry left out still compiles and becomes a
    // null pointer.
    passChainOn(m, callstack);

    // Definitions.
    defineDetectionThresholds(
        config, {.setConfidenceThreshold =
                     parameterDoc("Sets the minimum detection confidence.",
                                  {{"threshold", "Confidence threshold in the range [0, 1]"}}),
                 .getConfidenceThreshold = "Gets the minimum detection confidence.\n\nReturns:\n    Confidence threshold",
                 .setIouThreshold = parameterDoc("Sets the intersection-over-union threshold used by non-maximum suppression.",
                                                 {{"threshold", "IoU threshold in the range [0, 1]"}}),
                 .getIouThreshold = "Gets the intersection-over-union threshold.\n\nReturns:\n    IoU threshold",
                 .setMaxDetections =
                     parameterDoc("Sets the maximum number of emitted detections.",
                                  {{"maxDetections", "Positive maximum detection count"}}),
                 .getMaxDetections = "Gets the maximum number of emitted detections.\n\nReturns:\n    Maximum detection count",
                 .validate = "Validates this configuration.\n\nReturns:\n    True when both thresholds lie in [0, 1] and the maximum "
                             "detection count\n    is positive"});
}

}  // namespace vantrel
