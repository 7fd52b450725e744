// The SCRFDParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/SCRFDParser.hpp"

namespace py = pybind11;

namespace vantrel {

void SCRFDParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::SCRFDParser;

    // Declarations.
    ParserUnit<SCRFDParser> unit(m, "SCRFDParser node.");
    unit.properties<vnt::beta::SCRFDParserProperties>("SCRFDParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &SCRFDParser::inputConfig)
        .initialConfig()
        .endpoint("input", &SCRFDParser::input)
        .endpoint("out", &SCRFDParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
