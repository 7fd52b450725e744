// Test hooks of the nodes area: inputs the node tests cannot make otherwise.
#include <pybind11/stl.h>

#include "testing/TestHooks.hpp"
#include "vantrel/nodes/detection/AprilTag.hpp"

namespace py = pybind11;

namespace vantrel {

void defineNodeTestHooks(py::module_& m) {
    // A printed AprilTag (white border included) for detection tests.
    m.def("render_apriltag", [](vnt::AprilTagConfig::Family family, int id, int pixelsPerCell) {
        return vnt::apriltag::render(family, id, pixelsPerCell);
    });
}

}  // namespace vantrel
