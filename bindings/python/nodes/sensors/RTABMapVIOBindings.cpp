// The RTABMapVIO host node unit.
#include <map>
#include <memory>
#include <string>

#include <pybind11/stl.h>

#include "core/RegistrationUnits.hpp"
#include "nodes/sensors/TransformArgument.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/sensors/Odometry.hpp"

namespace py = pybind11;

namespace vantrel {

// Makes the visual-inertial odometry node available to Python as a host node class with
// ThreadedHostNode as its base. Declaration comes first, then the rest of the chain, then
// endpoints and methods. The two methods that take a transform, setLocalTransform and reset, share
// one path: a lambda passes the pointer through requiredTransform and gives the result to the
// node.
void RTABMapVIOBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::RTABMapVIO;

    // Declarations.
    NodeUnit<RTABMapVIO, vnt::node::ThreadedHostNode> unit(
        m, "RTABMapVIO", NodeKind::Host,
        "RTABMap Visual Inertial Odometry node. Performs VIO on rectified frame, depth frame and IMU data.\n\n"
        "The odometry needs the RTAB-Map library, which this build does not include: a pipeline\n"
        "with this node fails to start, naming the node and the library.");

    // Later units can refer to the class from here on, though its members are added after they
    // return.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("rect", &RTABMapVIO::rect)
        .endpoint("depth", &RTABMapVIO::depth)
        .endpoint("imu", &RTABMapVIO::imu, "Input IMU data.")
        .endpoint("features", &RTABMapVIO::features, "Input tracked features on which VIO is performed (optional).")
        .endpoint("transform", &RTABMapVIO::transform, "Output odometry.")
        .endpoint("passthroughRect", &RTABMapVIO::passthroughRect, "Passthrough rectified frame.")
        .endpoint("passthroughDepth", &RTABMapVIO::passthroughDepth, "Passthrough depth frame.")
        .endpoint("passthroughFeatures", &RTABMapVIO::passthroughFeatures, "Passthrough features.")
        .def("setParams", &RTABMapVIO::setParams, py::arg("params"), "Set RTABMap parameters.")
        .def("setUseFeatures", &RTABMapVIO::setUseFeatures, py::arg("useFeatures"), "Whether to use input features or calculate them internally.")
        .def(
            "setLocalTransform",
            [](RTABMapVIO& vio, std::shared_ptr<vnt::TransformData> transform) {
                // None arrives here as an empty shared_ptr, which is why the argument goes through
                // requiredTransform first.
                vio.setLocalTransform(requiredTransform(std::move(transform), "RTABMapVIO.setLocalTransform"));
            },
            py::arg("transform"), "")
        .def(
            "reset",
            [](RTABMapVIO& vio, std::shared_ptr<vnt::TransformData> transform) {
                // The argument has no default, so Python must name a transform for every reset; a
                // call without one raises TypeError.
                vio.reset(requiredTransform(std::move(transform), "RTABMapVIO.reset"));
            },
            py::arg("transform"), "Reset Odometry.");
    unit.finish();
}

}  // namespace vantrel
