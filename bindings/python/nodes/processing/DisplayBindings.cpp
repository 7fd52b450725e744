// The Display node unit: the host node Display with its factory on the implicit pipeline.
#include "core/RegistrationUnits.hpp"
#include "pipeline/ImplicitPipeline.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/processing/Display.hpp"

namespace py = pybind11;

namespace vantrel {

void DisplayBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::Display;

    // Declarations.
    NodeUnitOptions<Display> options;
    options.construction.withoutDevice = [] { return std::make_shared<Display>("Display"); };
    NodeUnit<Display, vnt::node::ThreadedHostNode> unit(m, "Display", NodeKind::Host, "", options);

    passChainOn(m, callstack);

    // Definitions.
    unit.cls().def(py::init([](std::string name) {
                       // The pipeline first: without one nothing is built.
                       vnt::Pipeline* pipeline = getImplicitPipeline();
                       auto display = std::make_shared<Display>(std::move(name));
                       display->postCreateStage();
                       pipeline->add(display);
                       return display;
                   }),
                   py::arg("name") = "Display");
    unit.endpoint("input", &Display::input);
    unit.finish();
}

}  // namespace vantrel
