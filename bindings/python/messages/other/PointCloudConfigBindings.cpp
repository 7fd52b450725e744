/*
 * Exposes the point cloud output settings to Python: which points are kept, the matrix and unit
 * applied to them, and the coordinate system they are expressed in. setTargetCoordinateSystem
 * gathers six C++ overloads under one name, taking a camera socket or a housing system alone, with
 * a device ID, or with a deprecated flag. Getters then tell which kind of target is set and which
 * value is valid for it. The sparse methods hold no state of their own and work through the
 * organized flag.
 */
#include <memory>

#include "core/DeprecationWarning.hpp"
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/PointCloudConfig.hpp"

namespace vantrel {

namespace py = pybind11;

namespace pointcloudconfig_unit {

// Shared by both matrix overloads so that their help agrees. For example, a 3x3 matrix with 2, 2,
// 2 on its diagonal becomes a 4x4 one with 2, 2, 2, 1, which doubles the coordinates and shifts
// nothing.
constexpr const char* SET_MATRIX_DOC =
    "Set the 4x4 transformation matrix applied to every output point (identity by default).\n"
    "A 3x3 matrix fills the upper-left block of the identity (no translation).\n\n"
    "Changes this configuration and returns a new copy of it, not the configuration itself:\n"
    "later changes to one do not reach the other.";

}  // namespace pointcloudconfig_unit

// pybind11 tries overloads in the order they are registered. Those of setTargetCoordinateSystem
// stay apart by argument count and type: a leading string picks a device form, a trailing bool a
// deprecated one. The keywords targetCamera and housingCS differ too, so keep them distinct when
// adding a form.
void PointCloudConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace pointcloudconfig_unit;
    using vnt::CameraBoardSocket;
    using vnt::HousingCoordinateSystem;
    using vnt::PointCloudConfig;
    using Type = PointCloudConfig::CoordinateSystemType;
    using Config = PointCloudConfig&;

    auto config = declareMessage<PointCloudConfig, vnt::Buffer>(m, "PointCloudConfig", vnt::DatatypeEnum::PointCloudConfig, "PointCloudConfig message. Carries point cloud output settings.");
    auto type = declareEnum<Type>(config, "CoordinateSystemType");
    // Filled in before the chain goes on, so a unit reached from there can already use a member,
    // for instance as a default argument.
    defineEnumMembers(type, {{"DEFAULT", Type::DEFAULT}, {"CAMERA_SOCKET", Type::CAMERA_SOCKET}, {"HOUSING", Type::HOUSING}});

    passChainOn(m, callstack);

    // Setters return the configuration itself (the same Python object), except
    // setTransformationMatrix, which returns a copy.
    config.def(py::init<>())
        .def("__repr__", &PointCloudConfig::str)
        .def("getOrganized", &PointCloudConfig::getOrganized)
        .def("setOrganized", &PointCloudConfig::setOrganized,
             "Set whether the point cloud is organized: when true all width x height points stay in\n"
             "the output, when false only points with z > 0 are emitted.")
        .def("getTransformationMatrix", &PointCloudConfig::getTransformationMatrix,
             "The row-major 4x4 matrix applied to every output point (identity by default).")
        .def(
            "setTransformationMatrix",
            [](Config self, const PointCloudConfig::Matrix3f& matrix) {
                // The setter changes self first, then make_shared copies the result into a new
                // object. In cfg.setTransformationMatrix(m).setOrganized(True), cfg gets the
                // matrix but the flag lands on the copy only. Returning the reference instead
                // would hand back the caller's own Python object.
                return std::make_shared<PointCloudConfig>(self.setTransformationMatrix(matrix));
            },
            SET_MATRIX_DOC)
        .def(
            "setTransformationMatrix",
            [](Config self, const PointCloudConfig::Matrix4f& matrix) {
                // The same change and copy as in the 3x3 form. That form is registered first, so a
                // 4x4 argument arrives here after failing to convert to Matrix3f.
                return std::make_shared<PointCloudConfig>(self.setTransformationMatrix(matrix));
            },
            SET_MATRIX_DOC)
        .def("getLengthUnit", &PointCloudConfig::getLengthUnit, "Unit of the output point coordinates.")
        .def("setLengthUnit", &PointCloudConfig::setLengthUnit, "Set the unit of the output point coordinates.")
        .def("setTargetCoordinateSystem", py::overload_cast<CameraBoardSocket>(&PointCloudConfig::setTargetCoordinateSystem),
             py::arg("targetCamera"),
             "Target: another camera socket of the device owning the reference camera of the depth\n"
             "frame (the frame extrinsics' toDeviceId).")
        .def("setTargetCoordinateSystem", py::overload_cast<HousingCoordinateSystem>(&PointCloudConfig::setTargetCoordinateSystem),
             py::arg("housingCS"), "Target: a housing coordinate system of the device owning the reference camera.")
        .def("setTargetCoordinateSystem",
             py::overload_cast<const std::string&, CameraBoardSocket>(&PointCloudConfig::setTargetCoordinateSystem),
             py::arg("targetDeviceId"), py::arg("targetCamera"),
             "Target: a camera socket of any device of the pipeline. When that device differs from the\n"
             "device owning the reference camera of a depth frame, the transformation between them comes\n"
             "from the pipeline's multi-device calibration (Pipeline.setMultiDeviceCalibration), which has\n"
             "to connect both devices. An empty ID selects the device owning the reference camera.")
        .def("setTargetCoordinateSystem",
             py::overload_cast<const std::string&, HousingCoordinateSystem>(&PointCloudConfig::setTargetCoordinateSystem),
             py::arg("targetDeviceId"), py::arg("housingCS"),
             "Target: a housing coordinate system of any device of the pipeline (see the camera form).")
        .def("getCoordinateSystemType", &PointCloudConfig::getCoordinateSystemType, "Which kind of target is set.")
        .def("getTargetCameraSocket", &PointCloudConfig::getTargetCameraSocket, "The target socket; valid when the type is CAMERA_SOCKET.")
        .def("getTargetHousingCS", &PointCloudConfig::getTargetHousingCS,
             "The target housing coordinate system; valid when the type is HOUSING.")
        .def("getTargetDeviceId", &PointCloudConfig::getTargetDeviceId,
             "Device ID of the device owning the target coordinate system; empty when it lives on the\n"
             "device owning the reference camera of the depth frame.")
        .def("getUseSpecTranslation", &PointCloudConfig::getUseSpecTranslation)
        .def("setTargetCoordinateSystem", py::overload_cast<CameraBoardSocket, bool>(&PointCloudConfig::setTargetCoordinateSystem),
             py::arg("targetCamera"), py::arg("useSpecTranslation"),
             "**Deprecated:** Use setTargetCoordinateSystem(targetCamera) instead.")
        .def("setTargetCoordinateSystem", py::overload_cast<HousingCoordinateSystem, bool>(&PointCloudConfig::setTargetCoordinateSystem),
             py::arg("housingCS"), py::arg("useSpecTranslation"), "**Deprecated:** Use setTargetCoordinateSystem(housingCS) instead.")
        .def(
            "getSparse",
            [](const PointCloudConfig& self) {
                warnDeprecated("getSparse() is deprecated, use getOrganized() instead (note: sparse == !organized).");
                // Only the organized flag is read: organized True gives sparse False.
                return !self.getOrganized();
            },
            "**Deprecated:** Use getOrganized() instead (sparse == !organized).")
        .def(
            "setSparse",
            [](PointCloudConfig& self, bool sparse) -> PointCloudConfig& {
                warnDeprecated("setSparse() is deprecated, use setOrganized() instead (note: sparse == !organized).");
                // setSparse(True) is stored as setOrganized(false). The lambda spells out its
                // reference return type because a deduced one would return by value, and Python
                // would get a copy instead of the object it called.
                return self.setOrganized(!sparse);
            },
            py::arg("sparse"), "**Deprecated:** Use setOrganized() instead (sparse == !organized).");
}

}  // namespace vantrel
