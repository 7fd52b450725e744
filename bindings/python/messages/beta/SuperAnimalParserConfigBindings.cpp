/*
 * Exposes SuperAnimalParserConfig to Python in the beta submodule, in two phases split by the call
 * that passes the chain on. The class is declared before that call, and its score threshold
 * accessors, validity check and help texts are attached after it.
 */
#include "core/DocText.hpp"
#include "messages/beta/ParserConfigMembers.hpp"
#include "vantrel/messages/beta/SuperAnimalParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void SuperAnimalParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::SuperAnimalParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<SuperAnimalParserConfig, vnt::Buffer>(beta, "SuperAnimalParserConfig", vnt::DatatypeEnum::SuperAnimalParserConfig, "Runtime configuration for SuperAnimalParser.");

    // Has to stay below the declaration: pybind11 writes type names into a signature when a method
    // is defined, and a type not yet registered appears there under its C++ name.
    passChainOn(m, callstack);

    // Definitions.
    defineKeypointScore(config,
                        {.setScoreThreshold = parameterDoc("Set the minimum keypoint score.",
                                                           {{"threshold", "Score threshold in the inclusive range [0, 1]"}}),
                         .getScoreThreshold = "Get the minimum keypoint score.\n\nReturns:\n    Score threshold in the inclusive range [0, 1]",
                         .validate = "Check whether all configuration values are valid.\n\nReturns:\n    True when the score threshold lies in [0, 1]"});
}

}  // namespace vantrel
