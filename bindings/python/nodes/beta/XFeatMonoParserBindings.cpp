// The XFeatMonoParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/XFeatMonoParser.hpp"

namespace py = pybind11;

namespace vantrel {

void XFeatMonoParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::XFeatMonoParser;

    // Declarations.
    ParserUnit<XFeatMonoParser> unit(m, "XFeatMonoParser node.");
    unit.properties<vnt::beta::XFeatMonoParserProperties>("XFeatMonoParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &XFeatMonoParser::inputConfig)
        .initialConfig()
        .endpoint("input", &XFeatMonoParser::input)
        .endpoint("out", &XFeatMonoParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
