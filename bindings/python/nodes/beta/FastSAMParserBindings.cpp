// The FastSAMParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/FastSAMParser.hpp"

namespace py = pybind11;

namespace vantrel {

void FastSAMParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::FastSAMParser;

    // Declarations.
    ParserUnit<FastSAMParser> unit(m, "FastSAMParser node.");
    unit.properties<vnt::beta::FastSAMParserProperties>("FastSAMParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &FastSAMParser::inputConfig)
        .initialConfig()
        .endpoint("input", &FastSAMParser::input)
        .endpoint("out", &FastSAMParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
