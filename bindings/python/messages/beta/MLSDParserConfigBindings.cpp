/*
 * Exposes the runtime options of the line segment parser to Python as a message in the beta
 * submodule. The class is created first, the binding chain is passed on, and the members are
 * attached last. Each option can be reached in two ways, as an attribute tied to the C++ member
 * and through a set/get pair, and validate reports whether the current values are acceptable.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/MLSDParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

void MLSDParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::MLSDParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    auto config = declareMessage<MLSDParserConfig, vnt::Buffer>(beta, "MLSDParserConfig", vnt::DatatypeEnum::MLSDParserConfig, "Runtime configuration for MLSDParser.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &MLSDParserConfig::str);
    // A row gives a name, a member pointer and a docstring (none here), so attribute access does
    // not pass through setTopK or its siblings. A range rule placed in a setter would not cover
    // the attribute; validate() looks at the stored values however they got there.
    defineFields(config,
                 Field{"topK", &MLSDParserConfig::topK, nullptr},
                 Field{"scoreThreshold", &MLSDParserConfig::scoreThreshold, nullptr},
                 Field{"distanceThreshold", &MLSDParserConfig::distanceThreshold, nullptr});
    // The py::arg names are part of the Python interface, since callers may write
    // setScoreThreshold(threshold=0.5). Renaming one breaks such calls even though the C++ side
    // still compiles.
    config
        .def("setTopK", &MLSDParserConfig::setTopK, py::arg("topK"),
             parameterDoc("Sets the number of highest-scoring candidates retained for decoding.",
                          {{"topK", "Positive candidate count"}}))
        .def("getTopK", &MLSDParserConfig::getTopK,
             "Gets the number of highest-scoring candidates retained for decoding.\n\nReturns:\n    Candidate count")
        .def("setScoreThreshold", &MLSDParserConfig::setScoreThreshold, py::arg("threshold"),
             parameterDoc("Sets the minimum candidate score.",
                          {{"threshold", "Score threshold in the range [0, 1]"}}))
        .def("getScoreThreshold", &MLSDParserConfig::getScoreThreshold,
             "Gets the minimum candidate score.\n\nReturns:\n    Score threshold")
        .def("setDistanceThreshold", &MLSDParserConfig::setDistanceThreshold, py::arg("threshold"),
             parameterDoc("Sets the distance threshold used while decoding line segments.",
                          {{"threshold", "Nonnegative distance threshold"}}))
        .def("getDistanceThreshold", &MLSDParserConfig::getDistanceThreshold,
             "Gets the distance threshold used while decoding line segments.\n\nReturns:\n    Distance threshold")
        .def("validate", &MLSDParserConfig::validate,
             "Validates this configuration.\n\nReturns:\n    True when the candidate count is positive, the score threshold lies in\n    [0, 1] and the distance threshold is nonnegative");
}

}  // namespace vantrel
