// The ClassificationParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/ClassificationParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace classificationparser_unit {

// Softmax turns scores 2, 1, 0 into about 0.67, 0.24 and 0.09, which sum to 1. Applied again it
// gives about 0.45, 0.30 and 0.25: the order stays but the confidence is lost, so the softmax flag
// must match the model.
constexpr const char* NODE_DOC =
    "ClassificationParser node. Turns the raw output of a classification network\n"
    "into a Classifications message with class names and scores sorted in\n"
    "descending order of score.\n\n"
    "The parser consumes a single output tensor: when the incoming NNData holds\n"
    "exactly one tensor it is selected automatically, otherwise the output layer\n"
    "name must be set explicitly or through an archive head. Raw scores are\n"
    "dequantized and flattened; when the model output is not already softmaxed,\n"
    "softmax turns the scores into probabilities.";

}  // namespace classificationparser_unit

// ParserUnit declares the node when it is constructed, and the chain moves on before endpoints and
// methods are added, the split that the message units use too. The flag of setSoftmax describes
// the model and is no request: True makes the parser skip softmax, False makes it apply it. Class
// names are matched to scores by position, so a list in another order labels the results wrongly
// without changing a score.
void ClassificationParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace classificationparser_unit;
    using vnt::beta::node::ClassificationParser;

    // Declarations.
    ParserUnit<ClassificationParser> unit(m, NODE_DOC);

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("input", &ClassificationParser::input, "Input NN results with classification data to parse.")
        .endpoint("out", &ClassificationParser::out,
                  "Outputs a Classifications message with classes and scores sorted in\ndescending order of score.")
        .archive()
        .outputLayerName()
        .def("setClasses", &ClassificationParser::setClasses, py::arg("classes"),
             parameterDoc("Sets the class names to link with the classification scores.\n"
                          "\n"
                          "The names are expected in the order of the network's output, and their\n"
                          "number must match the number of scores that the model produces.",
                          {{"classes", "Vector of class names"}}))
        .def("getClasses", &ClassificationParser::getClasses, "Returns the class names to link with the classification scores.")
        .def("setSoftmax", &ClassificationParser::setSoftmax, py::arg("isSoftmax"),
             parameterDoc("Sets whether the model output is already softmaxed.\n"
                          "\n"
                          "When false, the parser applies softmax to turn the raw scores into\n"
                          "probabilities.",
                          {{"isSoftmax", "True when the model output is already softmaxed"}}))
        .def("getSoftmax", &ClassificationParser::getSoftmax, "Returns whether the model output is treated as already softmaxed.");
    // Stays last, after the final endpoint and method, as in the sequence parser's unit.
    unit.finish();
}

}  // namespace vantrel
