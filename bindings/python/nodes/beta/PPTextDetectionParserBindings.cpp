// The PPTextDetectionParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/PPTextDetectionParser.hpp"

namespace py = pybind11;

namespace vantrel {

void PPTextDetectionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::PPTextDetectionParser;

    // Declarations.
    ParserUnit<PPTextDetectionParser> unit(m, "PPTextDetectionParser node.");
    unit.properties<vnt::beta::PPTextDetectionParserProperties>("PPTextDetectionParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &PPTextDetectionParser::inputConfig)
        .initialConfig()
        .endpoint("input", &PPTextDetectionParser::input)
        .endpoint("out", &PPTextDetectionParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
