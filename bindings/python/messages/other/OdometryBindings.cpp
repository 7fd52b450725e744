/*
 * Exposes a message with a pose and a linear velocity to Python. The pose comes with the
 * TransformData base, so only the velocity is added as a field here.
 */
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/Odometry.hpp"

namespace vantrel {

namespace py = pybind11;

void OdometryBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::Odometry;

    auto odometry = declareMessage<Odometry, vnt::TransformData>(
        m, "Odometry", vnt::DatatypeEnum::Odometry,
        "Odometry message. Carries the pose of a tracked body and its linear velocity. The pose\n"
        "is the TransformData part; the velocity is in m/s, in the reference coordinate system of\n"
        "the pose translation.");

    passChainOn(m, callstack);

    // The quaternion arguments run x, y, z, w with the scalar last: (0, 0, 0, 1) is no rotation,
    // and (0, 0, 0, 2) normalises to the same. The long form has no defaults, so all eight
    // arguments are required.
    odometry.def(py::init<>(), "Construct an Odometry message with an identity pose and zero velocity.")
        .def(py::init<double, double, double, double, double, double, double, const vnt::Point3d&>(), py::arg("x"), py::arg("y"),
             py::arg("z"), py::arg("qx"), py::arg("qy"), py::arg("qz"), py::arg("qw"), py::arg("velocity"),
             "Construct an Odometry message from a translation, a rotation quaternion (normalised; a\n"
             "zero or non-finite one raises ValueError) and a copy of the velocity in m/s.")
        .def("__repr__", &Odometry::str);
    defineFields(odometry, Field{"velocity", &Odometry::velocity});
}

}  // namespace vantrel
