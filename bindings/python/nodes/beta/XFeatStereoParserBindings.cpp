// The XFeatStereoParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/XFeatStereoParser.hpp"

namespace py = pybind11;

namespace vantrel {

void XFeatStereoParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::XFeatStereoParser;

    // Declarations.
    ParserUnit<XFeatStereoParser> unit(m, "XFeatStereoParser node.");
    unit.properties<vnt::beta::XFeatStereoParserProperties>("XFeatStereoParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &XFeatStereoParser::inputConfig)
        .initialConfig()
        .endpoint("referenceInput", &XFeatStereoParser::referenceInput)
        .endpoint("targetInput", &XFeatStereoParser::targetInput)
        .endpoint("out", &XFeatStereoParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
