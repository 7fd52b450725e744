/*
 * Exposes XFeatMonoParserConfig to Python in the beta submodule: the class is declared, the chain
 * is passed on, and then the keypoint limit accessors and validity check are attached.
 */
#include "core/DocText.hpp"
#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/XFeatMonoParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// def_submodule returns the existing module when that name is already taken, so the bind methods
// that ask for "beta" add their classes to one shared submodule.
void XFeatMonoParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::XFeatMonoParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<XFeatMonoParserConfig, vnt::Buffer>(
        beta, "XFeatMonoParserConfig", vnt::DatatypeEnum::XFeatMonoParserConfig, "Runtime configuration for XFeatMonoParser.");

    passChainOn(m, callstack);

    // Definitions.
    defineKeypointLimit(
        config,
        {.setMaxKeypoints = parameterDoc("Set the maximum number of keypoints to retain per frame.",
                                         {{"maxKeypoints", "Maximum keypoint count, which must be positive"}}),
         .getMaxKeypoints = "Get the maximum number of keypoints to retain per frame.\n\nReturns:\n    Maximum keypoint count",
         .validate =
             "Check whether all configuration values are valid.\n\nReturns:\n    True when the maximum keypoint count is positive"});
}

}  // namespace vantrel
