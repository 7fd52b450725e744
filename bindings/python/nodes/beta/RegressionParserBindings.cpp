// The RegressionParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/RegressionParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace regressionparser_unit {

// Squeezing decides what is accepted: (1, 1, 1, 3) becomes three predictions and (1, 1) becomes
// one, while (2, 3) keeps two dimensions larger than 1 and is rejected. The order of the values
// carries their meaning, as the message keeps the model's order.
constexpr const char* NODE_DOC =
    "RegressionParser node. Turns the output of a model with regression output\n"
    "(for example age and gender) into a Predictions message with the predicted\n"
    "values in the order the model emitted them.\n\n"
    "The parser consumes a single output tensor: when the incoming NNData holds\n"
    "exactly one tensor it is selected automatically, otherwise the output layer\n"
    "name must be set explicitly or through an archive head. The tensor is\n"
    "dequantized and all its dimensions of size 1 are squeezed out; the remaining\n"
    "values become the predictions. So any tensor with at most one dimension larger\n"
    "than 1 is accepted, whatever its rank ((1, 1, 1, 3), (1, 1) and (1,) alike),\n"
    "and an empty tensor yields a message with no predictions. A tensor with more\n"
    "than one dimension larger than 1 is rejected.";

}  // namespace regressionparser_unit

// Needs neither a properties variable nor defineFields, since this unit defines no properties
// fields itself; the members come from the shared builder calls alone.
void RegressionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace regressionparser_unit;
    using vnt::beta::node::RegressionParser;

    // Declarations.
    ParserUnit<RegressionParser> unit(m, NODE_DOC);

    // Separates creating the node class from adding its endpoints, so the class is known before
    // the rest of the chain runs.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("input", &RegressionParser::input, "Input NN results with regression data to parse.")
        .endpoint("out", &RegressionParser::out, "Outputs Predictions message with the predicted value(s).")
        .archive()
        .outputLayerName();
    // Closes the unit after the output layer name members, which matter when the input holds
    // several tensors.
    unit.finish();
}

}  // namespace vantrel
