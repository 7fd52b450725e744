/*
 * Binds the HRNetParserConfig message into the Python submodule beta, leaving its members to the
 * shared defineKeypointScore helper and supplying only the docstrings for the score threshold and
 * validation.
 */
#include "core/DocText.hpp"
#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/HRNetParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void HRNetParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::HRNetParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<HRNetParserConfig, vnt::Buffer>(beta, "HRNetParserConfig", vnt::DatatypeEnum::HRNetParserConfig, "Runtime configuration for HRNetParser.");

    // The class is registered by now but has no members: the helper adds them after this call, so
    // code run by it can refer to the type but not use it.
    passChainOn(m, callstack);

    // Definitions.
    defineKeypointScore(config,
                        {.setScoreThreshold = parameterDoc("Sets the minimum keypoint score.",
                                                           {{"threshold", "Score threshold in the range [0, 1]"}}),
                         .getScoreThreshold = "Gets the minimum keypoint score.\n\nReturns:\n    Score threshold",
                         .validate = "Validates this configuration.\n\nReturns:\n    True when the score threshold lies in [0, 1]"});
}

}  // namespace vantrel
