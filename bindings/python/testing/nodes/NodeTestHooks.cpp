// Test hooks of the nodes area: inputs the node tests cannot make otherwise, and
// settings Python can only write.
#include <pybind11/stl.h>

#include "core/InterpreterLock.hpp"
#include "testing/TestHooks.hpp"
#include "vantrel/nodes/detection/AprilTag.hpp"
#include "vantrel/nodes/sensors/Odometry.hpp"

namespace py = pybind11;

namespace vantrel {

void defineNodeTestHooks(py::module_& m) {
    // A printed AprilTag (white border included) for detection tests.
    m.def("render_apriltag", [](vnt::AprilTagConfig::Family family, int id, int pixelsPerCell) {
        return vnt::apriltag::render(family, id, pixelsPerCell);
    });
    // The odometry nodes' path and bias settings, copied under the node's settings lock (waited for without
    // the interpreter lock).
    m.def("odometry_settings", [](const vnt::node::RTABMapSLAM& slam) {
        const auto settings = vantrel::callWithoutLock([&] { return slam.getSettings(); });
        py::dict d;
        d["databasePath"] = settings.databasePath;
        return d;
    });
    m.def("odometry_settings", [](const vnt::node::BasaltVIO& vio) {
        const auto settings = vantrel::callWithoutLock([&] { return vio.getSettings(); });
        py::dict d;
        d["configPath"] = settings.configPath;
        d["accelBias"] = settings.accelBias;
        return d;
    });
}

}  // namespace vantrel
