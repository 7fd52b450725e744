// The HRNetParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/HRNetParser.hpp"

namespace py = pybind11;

namespace vantrel {

void HRNetParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::HRNetParser;

    // Declarations.
    ParserUnit<HRNetParser> unit(m, "HRNetParser node.");
    unit.properties<vnt::beta::HRNetParserProperties>("HRNetParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &HRNetParser::inputConfig)
        .initialConfig()
        .endpoint("input", &HRNetParser::input)
        .endpoint("out", &HRNetParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
