/*
 * Makes the ClassificationSequenceParserConfig message available in the Python submodule beta. The
 * settings can be reached in two ways, as plain properties and as set/get methods, and both work
 * on the same message object. The class is declared before the chain is passed on and gets its
 * members afterwards.
 */
#include "core/DocText.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/beta/ClassificationSequenceParserConfig.hpp"

namespace vantrel {

namespace py = pybind11;

// Units that call def_submodule with the name "beta" share one module: pybind11 returns the
// existing submodule when there is one, so the order in which they run does not matter for it.
void ClassificationSequenceParserConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::ClassificationSequenceParserConfig;

    // Declarations.
    auto beta = m.def_submodule("beta", "Experimental APIs");
    // Buffer is the only base listed, so the class has no transformation property or accessors,
    // unlike result messages that also list Transformable.
    auto config = declareMessage<ClassificationSequenceParserConfig, vnt::Buffer>(beta, "ClassificationSequenceParserConfig", vnt::DatatypeEnum::ClassificationSequenceParserConfig,
                                                                                  "Runtime configuration for ClassificationSequenceParser.");

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>()).def("__repr__", &ClassificationSequenceParserConfig::str);
    // The properties are bound to the data members, so an assignment does not pass through the
    // setter methods below. They carry no docstring of their own; the descriptions are on the
    // methods.
    defineFields(config,
                 Field{"ignoredIndexes", &ClassificationSequenceParserConfig::ignoredIndexes, nullptr},
                 Field{"removeDuplicates", &ClassificationSequenceParserConfig::removeDuplicates, nullptr},
                 Field{"concatenateClasses", &ClassificationSequenceParserConfig::concatenateClasses, nullptr});
    // A caller can change several settings and then call validate on the result. By its
    // description, ignored indexes [0, 3] pass, [0, -1] do not, and an empty list passes because
    // there is nothing to reject.
    config
        .def("setIgnoredIndexes", &ClassificationSequenceParserConfig::setIgnoredIndexes, py::arg("indexes"),
             parameterDoc("Sets the class indexes ignored while decoding the sequence.",
                          {{"indexes", "Nonnegative class indexes to ignore"}}))
        .def("getIgnoredIndexes", &ClassificationSequenceParserConfig::getIgnoredIndexes,
             "Gets the class indexes ignored while decoding the sequence.\n\nReturns:\n    Ignored class indexes")
        .def("setRemoveDuplicates", &ClassificationSequenceParserConfig::setRemoveDuplicates, py::arg("enabled"),
             parameterDoc("Sets whether consecutive duplicate classes are removed.",
                          {{"removeDuplicates", "Whether duplicate classes are removed"}}))
        .def("getRemoveDuplicates", &ClassificationSequenceParserConfig::getRemoveDuplicates,
             "Gets whether consecutive duplicate classes are removed.\n\nReturns:\n    Whether duplicate classes are removed")
        .def("setConcatenateClasses", &ClassificationSequenceParserConfig::setConcatenateClasses, py::arg("enabled"),
             parameterDoc("Sets whether decoded class labels are concatenated.",
                          {{"concatenateClasses", "Whether class labels are concatenated"}}))
        .def("getConcatenateClasses", &ClassificationSequenceParserConfig::getConcatenateClasses,
             "Gets whether decoded class labels are concatenated.\n\nReturns:\n    Whether class labels are concatenated")
        .def("validate", &ClassificationSequenceParserConfig::validate,
             "Validates this configuration.\n\nReturns:\n    True when every ignored index is nonnegative (an empty list passes)");
}

}  // namespace vantrel
