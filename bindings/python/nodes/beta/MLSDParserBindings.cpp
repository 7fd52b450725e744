// The MLSDParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/MLSDParser.hpp"

namespace py = pybind11;

namespace vantrel {

void MLSDParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::MLSDParser;

    // Declarations.
    ParserUnit<MLSDParser> unit(m, "MLSDParser node.");
    unit.properties<vnt::beta::MLSDParserProperties>("MLSDParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &MLSDParser::inputConfig)
        .initialConfig()
        .endpoint("input", &MLSDParser::input)
        .endpoint("out", &MLSDParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
