// The HostCamera node unit: a test-pattern camera on the host.
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/camera/HostCamera.hpp"

namespace py = pybind11;

namespace vantrel {

void HostCameraBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::HostCamera;

    // Declarations.
    NodeUnit<HostCamera, vnt::node::ThreadedHostNode> unit(m, "HostCamera", NodeKind::Host, "");

    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("out", &HostCamera::out, "");
    unit.finish();
}

}  // namespace vantrel
