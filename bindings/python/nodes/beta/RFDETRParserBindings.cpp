// The RFDETRParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/RFDETRParser.hpp"

namespace py = pybind11;

namespace vantrel {

void RFDETRParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::RFDETRParser;

    // Declarations.
    ParserUnit<RFDETRParser> unit(m, "RFDETRParser node.");
    unit.properties<vnt::beta::RFDETRParserProperties>("RFDETRParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &RFDETRParser::inputConfig)
        .initialConfig()
        .endpoint("input", &RFDETRParser::input)
        .endpoint("out", &RFDETRParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
