/*
 * Exposes XFeatStereoParserConfig to Python in the beta submodule, declaring the class before the
 * chain is passed on and attaching the keypoint limit accessors and validity check afterwards.
 */
#include "core/DocText.hpp"
#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/XFeatStereoParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void XFeatStereoParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::XFeatStereoParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<XFeatStereoParserConfig, vnt::Buffer>(
        beta, "XFeatStereoParserConfig", vnt::DatatypeEnum::XFeatStereoParserConfig, "Runtime configuration for XFeatStereoParser.");

    // The help texts given below describe a limit that applies to each frame of the pair, not to
    // their sum: a value of 100 allows up to 200 keypoints per stereo pair. Zero is documented as
    // invalid, since the count must be positive.
    passChainOn(m, callstack);

    // Definitions.
    defineKeypointLimit(
        config,
        {.setMaxKeypoints = parameterDoc("Set the maximum number of keypoints to retain from each frame in the stereo\n"
                                         "pair.",
                                         {{"maxKeypoints", "Maximum keypoint count, which must be positive"}}),
         .getMaxKeypoints = "Get the maximum number of keypoints to retain from each frame in the stereo\npair.\n\nReturns:\n    Maximum "
                            "keypoint count applied to each frame",
         .validate =
             "Check whether all configuration values are valid.\n\nReturns:\n    True when the maximum keypoint count is positive"});
}

}  // namespace vantrel
