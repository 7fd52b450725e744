/*
 * Binds a pose for Python in two layers: Transform holds a 4x4 matrix, and the TransformData
 * message wraps one Transform. The message can be built from a Transform, a matrix, or a
 * translation with a quaternion or Euler angles, and its getters read the pose back as
 * translation, Euler angles or quaternion. What goes in need not come out in the same numbers,
 * since several angle triples or quaternions describe one rotation.
 */
#include <array>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/TransformData.hpp"

namespace vantrel {

namespace py = pybind11;

namespace transformdata_unit {

using Matrix4d = std::array<std::array<double, 4>, 4>;

// The pose conventions are told by the members they concern; the class docstring is the message's one line.
constexpr const char* TRANSLATION_DOC =
    "The translation (x, y, z) of the pose. Poses map body points into the reference frame:\n"
    "p_ref = R p + t.";
// At pitch pi/2 roll and yaw turn about the same line, so only their difference is fixed: a pose
// built with roll 0.3 and yaw 0.5 reads back as roll 0 and yaw 0.2. At -pi/2 the sum counts,
// giving yaw 0.8.
constexpr const char* EULER_DOC =
    "The rotation as Euler angles in radians: roll in x, pitch in y, yaw in z, turns about the\n"
    "fixed X, Y and Z axes in that order (R = Rz(yaw) Ry(pitch) Rx(roll)). Roll and yaw lie\n"
    "in [-pi, pi], pitch in [-pi/2, pi/2]; at pitch +-pi/2 roll is 0 and the turn is all yaw.\n"
    "Raises RuntimeError when the matrix holds no rotation.";
// q and -q are the same rotation, and qw >= 0 picks one: a pose built from (0, 0, -2, -2) is
// normalised and reads back as about (0, 0, 0.707, 0.707), a yaw of pi/2.
constexpr const char* QUATERNION_DOC =
    "The rotation as a unit quaternion (qx, qy, qz, qw), qw the scalar part and >= 0.\n"
    "Raises RuntimeError when the matrix holds no rotation.";

}  // namespace transformdata_unit

void TransformDataBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace transformdata_unit;
    using vnt::Transform;
    using vnt::TransformData;

    py::class_<Transform> transform(m, "Transform");
    auto transformData = declareMessage<TransformData, vnt::Buffer>(m, "TransformData", vnt::DatatypeEnum::TransformData, "TransformData message. Carries transform in x,y,z,qx,qy,qz,qw format.");

    passChainOn(m, callstack);

    // matrix reads as a new nested list; assigning takes four sequences of four numbers.
    transform.def(py::init<>());
    defineFields(transform, Field{"matrix", &Transform::matrix});

    // The number of arguments separates seven (quaternion) from six (Euler), and the type
    // separates a Transform from a matrix. The matrix is given row by row, so a translation (1, 2,
    // 3) sits in the last column: [[1,0,0,1],[0,1,0,2],[0,0,1,3],[0,0,0,1]].
    transformData.def(py::init<>(), "Construct TransformData message.")
        .def(py::init<const Transform&>(), py::arg("transform"), "Construct TransformData message from a copy of a Transform.")
        .def(py::init<const Matrix4d&>(), py::arg("data"), "Construct TransformData message from a 4x4 homogeneous matrix (rows).")
        .def(py::init<double, double, double, double, double, double, double>(), py::arg("x"), py::arg("y"), py::arg("z"),
             py::arg("qx"), py::arg("qy"), py::arg("qz"), py::arg("qw"),
             "Construct TransformData message from a translation and a rotation quaternion, which is\n"
             "normalised; a zero or non-finite quaternion raises ValueError.")
        .def(py::init<double, double, double, double, double, double>(), py::arg("x"), py::arg("y"), py::arg("z"),
             py::arg("roll"), py::arg("pitch"), py::arg("yaw"),
             "Construct TransformData message from a translation and Euler angles in radians.")
        .def("__repr__", &TransformData::str)
        .def("getTranslation", &TransformData::getTranslation, TRANSLATION_DOC)
        .def("getRotationEuler", &TransformData::getRotationEuler, EULER_DOC)
        .def("getQuaternion", &TransformData::getQuaternion, QUATERNION_DOC);
    defineFields(transformData, Field{"transform", &TransformData::transform, "Transform"});
}

}  // namespace vantrel
