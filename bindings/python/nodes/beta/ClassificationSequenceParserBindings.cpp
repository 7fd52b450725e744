// The ClassificationSequenceParser node unit of vantrel.beta.node and its
// properties class in vantrel.beta.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/ClassificationSequenceParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace classificationsequenceparser_unit {

// The three shapes hold the same table: 20 steps of 37 classes may arrive as (20, 37), (1, 20, 37)
// or (20, 37, 1). Softmax runs within a step, so each row of 37 scores sums to 1 by itself and the
// result of one step does not depend on the other steps.
constexpr const char* NODE_DOC =
    "ClassificationSequenceParser node. Turns the raw output of a classification\n"
    "sequence network into a Classifications message with class names and scores\n"
    "ordered by their position in the sequence.\n\n"
    "The model predicts a class several times and returns the list of predicted\n"
    "classes, one per relative step of the sequence. Besides time series\n"
    "classification the parser serves text recognition models, where a word is\n"
    "read as a sequence of characters (classes). It consumes a single output tensor\n"
    "of shape (sequenceLength, nClasses), (1, sequenceLength, nClasses) or\n"
    "(sequenceLength, nClasses, 1); tensor selection works as for\n"
    "ClassificationParser. Raw scores are dequantized and, when the model output is\n"
    "not already softmaxed, softmax is applied along each sequence step.";
// Appended to the three setters whose values are not fields of the properties class below;
// setClasses and setSoftmax go without it. The leading blank line sets the note apart from the
// parameter text before it.
constexpr const char* STARTUP_NOTE =
    "\n\nNote:\n    Configures the startup behaviour; a ClassificationSequenceParserConfig sent\n"
    "    to inputConfig changes it after the pipeline starts.";

}  // namespace classificationsequenceparser_unit

// Declares the node and its properties class, passes the chain on and then adds members. The
// longer setter texts are put together ahead of the endpoint calls, because def takes a plain C
// string and the joined text needs a variable to own it.
void ClassificationSequenceParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace classificationsequenceparser_unit;
    using vnt::beta::ClassificationSequenceParserProperties;
    using vnt::beta::node::ClassificationSequenceParser;
    using Parser = ClassificationSequenceParser;

    // Declarations.
    ParserUnit<Parser> unit(m, NODE_DOC);
    // Declared before the chain moves on, like the node, and filled below. initialConfig is one of
    // its fields, so the start configuration travels with the properties while later ones arrive
    // through inputConfig.
    auto properties = unit.properties<ClassificationSequenceParserProperties>("ClassificationSequenceParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"initialConfig", &ClassificationSequenceParserProperties::initialConfig},
                 Field{"outputLayerName", &ClassificationSequenceParserProperties::outputLayerName},
                 Field{"classes", &ClassificationSequenceParserProperties::classes},
                 Field{"nClasses", &ClassificationSequenceParserProperties::nClasses},
                 Field{"isSoftmax", &ClassificationSequenceParserProperties::isSoftmax});
    // parameterDoc gives a C string and STARTUP_NOTE is another, and two pointers cannot be added,
    // hence the std::string around the first. static builds the text once and keeps the c_str()
    // pointer valid after bind returns. As an example of the setting, ignoring index 0 turns the
    // steps 0, 4, 4, 0, 7 into 4, 4, 7.
    static const std::string ignoredDoc = std::string(
                                              parameterDoc("Sets the class indexes to ignore while the sequence is generated, for\n"
                                                           "example a background class or a blank: steps whose most probable class\n"
                                                           "index is listed are dropped. Every index must lie in [0, nClasses - 1].",
                                                           {{"ignoredIndexes", "Vector of class indexes to ignore"}}))
                                          + STARTUP_NOTE;
    // As described, the classes a, a, b, a become a, b, a: the second a goes, and the last one
    // stays because b stands between.
    static const std::string duplicatesDoc = std::string(
                                                 parameterDoc("Sets whether consecutive duplicate classes are removed from the sequence.\n"
                                                              "\n"
                                                              "Only consecutive duplicates go; repeats separated by other classes stay.",
                                                              {{"removeDuplicates", "True to remove consecutive duplicates"}}))
                                             + STARTUP_NOTE;
    // Two cases: the names h, i, space, y, o give the words hi and yo, and with 0.9 for h and 0.7
    // for i, hi scores 0.8. With a name longer than one character, as in red and b, the names are
    // joined with a space into the single class "red b" with one mean score.
    static const std::string concatenateDoc = std::string(
                                                  parameterDoc("Sets whether the remaining classes are concatenated, mostly for text: when\n"
                                                               "every class name is at most one character long they are joined and split\n"
                                                               "into words at whitespace, each word scored by the mean of its characters;\n"
                                                               "otherwise all names are joined with spaces into one class with the mean\n"
                                                               "score.",
                                                               {{"concatenateClasses", "True to concatenate the classes"}}))
                                              + STARTUP_NOTE;
    // Suppose valid configurations A, B and C are queued before a frame. Synchronized, this frame
    // takes A and the next one B; otherwise the queue is emptied and C applies at once, or B if C
    // is invalid. A synchronized sender must therefore supply one configuration for each frame.
    unit.endpoint("inputConfig", &Parser::inputConfig,
                  "Runtime parser configuration: when synchronized, one configuration is\n"
                  "consumed per frame; otherwise all queued configurations are drained and the\n"
                  "newest valid one is used.")
        .initialConfig()
        .endpoint("input", &Parser::input, "Input NN results with classification sequence data to parse.")
        .endpoint("out", &Parser::out,
                  "Outputs a Classifications message with classes and scores ordered by their\nposition in the sequence.")
        .archive()
        .outputLayerName()
        .def("setClasses", &Parser::setClasses, py::arg("classes"),
             parameterDoc("Sets the class names to link with the per-step classification scores.\n"
                          "\n"
                          "The names are expected in the order of the network's output, and their\n"
                          "number must match the number of scores the model produces at each sequence\n"
                          "step.",
                          {{"classes", "Vector of class names"}}))
        .def("getClasses", &Parser::getClasses, "Returns the class names to link with the per-step classification scores.")
        .def("setSoftmax", &Parser::setSoftmax, py::arg("isSoftmax"),
             parameterDoc("Sets whether the model output is already softmaxed.\n"
                          "\n"
                          "When false, softmax is applied along each sequence step.",
                          {{"isSoftmax", "True when the model output is already softmaxed"}}))
        .def("getSoftmax", &Parser::getSoftmax, "Returns whether the model output is treated as already softmaxed.")
        .def("setIgnoredIndexes", &Parser::setIgnoredIndexes, py::arg("ignoredIndexes"), ignoredDoc.c_str())
        .def("getIgnoredIndexes", &Parser::getIgnoredIndexes, "Returns the class indexes ignored during classification sequence generation.")
        .def("setRemoveDuplicates", &Parser::setRemoveDuplicates, py::arg("removeDuplicates"), duplicatesDoc.c_str())
        .def("getRemoveDuplicates", &Parser::getRemoveDuplicates, "Returns whether consecutive duplicate classes are removed from the sequence.")
        .def("setConcatenateClasses", &Parser::setConcatenateClasses, py::arg("concatenateClasses"), concatenateDoc.c_str())
        .def("getConcatenateClasses", &Parser::getConcatenateClasses, "Returns whether the remaining classes are concatenated.");
    // Called after the last member; a new endpoint or setter belongs above this line.
    unit.finish();
}

}  // namespace vantrel
