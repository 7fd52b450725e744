// The MapOutputParser node unit of vantrel.beta.node.
#include "core/DocText.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/MapOutputParser.hpp"

namespace py = pybind11;

namespace vantrel {

namespace mapoutputparser_unit {

// Exposes the MapOutputParser node and its properties class to Python, declaring both before the
// binding chain is passed on and defining their members afterwards. Apart from the scaling flag,
// the accessors come from ParserUnit helpers with their default texts. By the squeezing rule
// below, shapes (1, 1, H, W) and (1, H, W, 1) both end as an H by W map.
constexpr const char* NODE_DOC =
    "MapOutputParser node. Turns the single map-shaped output of a network (depth\n"
    "maps such as those of DepthAnything models, density maps such as those of\n"
    "DM-Count models, heat maps and the like) into one Map2D message per input,\n"
    "optionally min-max scaled to [0, 1].\n\n"
    "The parser consumes a single output tensor: when the incoming NNData contains\n"
    "exactly one tensor it is selected automatically, otherwise the output layer\n"
    "name must be configured, explicitly or through an archive head. The tensor is\n"
    "read in its stored order with the dimensions of its runtime descriptor.\n"
    "Leading dimensions of size 1 are squeezed; the tensor must then be a\n"
    "two-dimensional HW map, or a three-dimensional HWN map whose trailing\n"
    "dimension is 1 and is squeezed as well. When min-max scaling is enabled the\n"
    "values are scaled to [0, 1]; a constant map is left unchanged.";

// Min-max scaling turns 2, 4, 6 into 0, 0.5, 1. A constant map has a range of zero to divide by,
// hence the exception for it.
const char* const SET_MIN_MAX_SCALING_DOC =
    parameterDoc(
        "Sets the flag indicating whether the map is scaled to the [0, 1] range.\n"
        "\n"
        "When true, the map values are min-max scaled to [0, 1]; a constant map is\n"
        "left unchanged. The setting defaults to false, the argument to true. This\n"
        "configures startup behaviour: after the pipeline starts, send a\n"
        "MapOutputParserConfig to inputConfig.",
        {{"minMaxScaling", "Whether to min-max scale the map"}});

}  // namespace mapoutputparser_unit

// Both class handles live on this function's stack across the chain call, which lets declaration
// and definition share them.
void MapOutputParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace mapoutputparser_unit;
    using vnt::beta::MapOutputParserProperties;
    using vnt::beta::node::MapOutputParser;

    // Declarations.
    ParserUnit<MapOutputParser> unit(m, NODE_DOC);
    // Comes before the chain call so that the type is known to the units that follow.
    auto properties = unit.properties<MapOutputParserProperties>("MapOutputParserProperties");

    // Definitions wait for this call, because pybind11 writes type names into signatures as
    // members are added.
    passChainOn(m, callstack);

    // Definitions.
    defineFields(properties,
                 Field{"initialConfig", &MapOutputParserProperties::initialConfig},
                 Field{"outputLayerName", &MapOutputParserProperties::outputLayerName});
    // With no arguments, archive() documents the default rule of one output layer. The Python
    // default makes setMinMaxScaling() switch scaling on, although a node starts with it off.
    unit.endpoint("inputConfig", &MapOutputParser::inputConfig, parser_doc::INPUT_CONFIG)
        .initialConfig()
        .endpoint("input", &MapOutputParser::input, "Input NN results with map tensor data to parse.")
        .endpoint("out", &MapOutputParser::out, "Outputs Map2D message with the parsed 2D map, e.g. a depth or density map.")
        .archive()
        .outputLayerName()
        .def("setMinMaxScaling", &MapOutputParser::setMinMaxScaling, py::arg("minMaxScaling") = true, SET_MIN_MAX_SCALING_DOC)
        .def("getMinMaxScaling", &MapOutputParser::getMinMaxScaling,
             "Returns the flag indicating whether the map is scaled to the [0, 1] range.");
    // Last step, after the members above are in place.
    unit.finish();
}

}  // namespace vantrel
