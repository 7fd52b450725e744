// The YuNetParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/YuNetParser.hpp"

namespace py = pybind11;

namespace vantrel {

void YuNetParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::YuNetParser;

    // Declarations.
    ParserUnit<YuNetParser> unit(m, "YuNetParser node.");
    unit.properties<vnt::beta::YuNetParserProperties>("YuNetParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &YuNetParser::inputConfig)
        .initialConfig()
        .endpoint("input", &YuNetParser::input)
        .endpoint("out", &YuNetParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
