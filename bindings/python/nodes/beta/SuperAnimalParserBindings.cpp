// The SuperAnimalParser node unit of vantrel.beta.node.
#include "core/RegistrationUnits.hpp"
#include "nodes/beta/ParserUnit.hpp"
#include "vantrel/nodes/beta/SuperAnimalParser.hpp"

namespace py = pybind11;

namespace vantrel {

void SuperAnimalParserBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::beta::node::SuperAnimalParser;

    // Declarations.
    ParserUnit<SuperAnimalParser> unit(m, "SuperAnimalParser node.");
    unit.properties<vnt::beta::SuperAnimalParserProperties>("SuperAnimalParserProperties");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("inputConfig", &SuperAnimalParser::inputConfig)
        .initialConfig()
        .endpoint("input", &SuperAnimalParser::input)
        .endpoint("out", &SuperAnimalParser::out)
        .archive();
    unit.finish();
}

}  // namespace vantrel
