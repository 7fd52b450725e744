// The MPPalmDetectionParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/MPPalmDetectionParser.hpp"

namespace py = pybind11;

namespace vantrel {

void MPPalmDetectionParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::MPPalmDetectionParser;

    // Declarations.
    ParserUnit<MPPalmDetectionParser> unit(m, "MPPalmDetectionParser node.");
    unit.properties<vnt::beta::MPPalmDetectionParserProperties>("MPPalmDetectionParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &MPPalmDetectionParser::inputConfig)
        .initialConfig()
        .endpoint("input", &MPPalmDetectionParser::input)
        .endpoint("out", &MPPalmDetectionParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
