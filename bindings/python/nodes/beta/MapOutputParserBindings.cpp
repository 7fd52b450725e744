// The MapOutputParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/MapOutputParser.hpp"

namespace py = pybind11;

namespace vantrel {

void MapOutputParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::MapOutputParser;

    // Declarations.
    ParserUnit<MapOutputParser> unit(m, "MapOutputParser node.");
    unit.properties<vnt::beta::MapOutputParserProperties>("MapOutputParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &MapOutputParser::inputConfig)
        .initialConfig()
        .endpoint("input", &MapOutputParser::input)
        .endpoint("out", &MapOutputParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
