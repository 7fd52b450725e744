// The RTABMapSLAM host node unit.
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

// Makes the SLAM node available to Python as a host node class with ThreadedHostNode as its base.
// The class is declared first, the rest of the chain then runs, and the endpoints and methods are
// added when control comes back. Most methods are bound straight from their C++ member pointers,
// which works as long as none of them is overloaded; a second C++ overload would make such a
// pointer ambiguous and call for a lambda or a cast. setLocalTransform is the exception, as its
// argument first goes through requiredTransform. Standard containers passed from Python are
// converted by pybind11/stl.h, which copies them.
void RTABMapSLAMBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::node::RTABMapSLAM;

    // Declarations.
    NodeUnit<RTABMapSLAM, vnt::node::ThreadedHostNode> unit(
        m, "RTABMapSLAM", NodeKind::Host,
        "RTABMap SLAM node. Performs SLAM on given odometry pose, rectified frame and depth frame.\n\n"
        "The mapping needs the RTAB-Map library, which this build does not include: a pipeline\n"
        "with this node fails to start, naming the node and the library.");

    // The class name already exists in the module at this point, but its endpoints and methods do
    // not. Units further down the chain may refer to the class, yet must not rely on its members
    // during their own registration.
    passChainOn(m, callstack);

    // Definitions.
    unit.endpoint("rect", &RTABMapSLAM::rect)
        .endpoint("depth", &RTABMapSLAM::depth)
        .endpoint("features", &RTABMapSLAM::features, "Input tracked features on which SLAM is performed (optional).")
        .endpoint("odom", &RTABMapSLAM::odom, "Input odometry pose.")
        .endpoint("transform", &RTABMapSLAM::transform, "Output transform.")
        .endpoint("odomCorrection", &RTABMapSLAM::odomCorrection, "Output odometry correction (map to odom).")
        .endpoint("obstaclePCL", &RTABMapSLAM::obstaclePCL, "Output obstacle point cloud.")
        .endpoint("groundPCL", &RTABMapSLAM::groundPCL, "Output ground point cloud.")
        .endpoint("occupancyGridMap", &RTABMapSLAM::occupancyGridMap, "Output occupancy grid map.")
        .endpoint("passthroughRect", &RTABMapSLAM::passthroughRect, "Output passthrough rectified image.")
        .endpoint("passthroughDepth", &RTABMapSLAM::passthroughDepth, "Output passthrough depth image.")
        .endpoint("passthroughFeatures", &RTABMapSLAM::passthroughFeatures, "Output passthrough features.")
        .endpoint("passthroughOdom", &RTABMapSLAM::passthroughOdom, "Output passthrough odometry pose.")
        .def("setParams", &RTABMapSLAM::setParams, py::arg("params"),
             "Set RTABMap parameters. The parameter names and values are those of the RTAB-Map\nlibrary's parameter list.")
        // No default path: a map database is kept only where the program says.
        .def("setDatabasePath", &RTABMapSLAM::setDatabasePath, py::arg("path"),
             "Set RTABMap database path. There is no default: loading and saving the map need a\n"
             "path set here (a symbolic link is refused).")
        .def("setLoadDatabaseOnStart", &RTABMapSLAM::setLoadDatabaseOnStart, py::arg("load"), "Whether to load the database on start. False by default.")
        .def("setSaveDatabaseOnClose", &RTABMapSLAM::setSaveDatabaseOnClose, py::arg("save"), "Whether to save the database on close. False by default.")
        .def("saveDatabase", &RTABMapSLAM::saveDatabase, "")
        .def("setSaveDatabasePeriodically", &RTABMapSLAM::setSaveDatabasePeriodically, py::arg("save"),
             "Whether to save the database periodically. False by default.")
        .def("setSaveDatabasePeriod", &RTABMapSLAM::setSaveDatabasePeriod, py::arg("period"),
             "Set the interval at which the database is saved. 30.0s by default.")
        .def("setPublishObstacleCloud", &RTABMapSLAM::setPublishObstacleCloud, py::arg("publish"),
             "Whether to publish the obstacle point cloud. True by default.")
        .def("setPublishGroundCloud", &RTABMapSLAM::setPublishGroundCloud, py::arg("publish"),
             "Whether to publish the ground point cloud. True by default.")
        .def("setPublishGrid", &RTABMapSLAM::setPublishGrid, py::arg("publish"))
        .def("setFreq", &RTABMapSLAM::setFreq, py::arg("f"), "Set the frequency at which the node processes data. 1Hz by default.")
        .def("setAlphaScaling", &RTABMapSLAM::setAlphaScaling, py::arg("alpha"), "Set the alpha scaling factor for the camera model.")
        .def("setUseFeatures", &RTABMapSLAM::setUseFeatures, py::arg("useFeatures"), "Whether to use input features for SLAM. False by default.")
        .def(
            "setLocalTransform",
            [](RTABMapSLAM& slam, std::shared_ptr<vnt::TransformData> transform) {
                // pybind11 turns a Python None into an empty shared_ptr, so the argument can
                // arrive without a transform. It passes through requiredTransform before the node
                // sees it, together with the name of the Python method being called; keep that
                // text in step with the name registered above. The move hands over the lambda's
                // own reference instead of taking another.
                slam.setLocalTransform(requiredTransform(std::move(transform), "RTABMapSLAM.setLocalTransform"));
            },
            py::arg("transform"), "")
        .def("getLocalTransform", &RTABMapSLAM::getLocalTransform, "")
        .def("triggerNewMap", &RTABMapSLAM::triggerNewMap, "Trigger a new map.");
    // Comes last, once the endpoints and methods are registered.
    unit.finish();
}

}  // namespace vantrel
