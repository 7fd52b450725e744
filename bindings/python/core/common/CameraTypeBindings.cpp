/*
 * Exposes the camera enums, sensor records and stereo pairs to Python. The constructor registers
 * the types and already fills in the socket and sync role enums, whose members must exist before
 * other units use them as default arguments; define() completes the rest. StereoPair is the
 * exception: its handle starts empty and declareStereoPair() creates the class, so that call has
 * to come between the constructor and define(). CameraFeatures.calibrationResolution is bound by
 * hand, as it hands out a view into its owner or None.
 */
#include <pybind11/stl.h>

#include "core/FieldBindings.hpp"
#include "core/common/CommonTypeBindings.hpp"

namespace vantrel {

// The enums not filled in at the end of this constructor have no members until define() runs, so
// other units must not rely on those members as defaults before then. ConnectionInterface is
// registered under a name with a lower-case first letter; the capitalised name comes from
// defineConnectionInterfaceAlias().
CameraTypeBindings::CameraTypeBindings(py::module_& m)
    : cameraBoardSocket(declareEnum<vnt::CameraBoardSocket>(
        m, "CameraBoardSocket", "Which Camera socket to use.\n\nAUTO denotes that the decision will be made by device")),
      housingCoordinateSystem(declareEnum<vnt::HousingCoordinateSystem>(
          m, "HousingCoordinateSystem", "Which Housing to use.\n\nAUTO denotes that the decision will be made by device")),
      externalFrameSyncRole(declareEnum<vnt::ExternalFrameSyncRole>(m,
                                                                    "ExternalFrameSyncRole",
                                                                    "Which external frame sync role the device should have.\n\n"
                                                                    "AUTO_DETECT denotes that the decision will be made by device. It will choose\n"
                                                                    "between MASTER and SLAVE.")),
      connectionInterface(declareEnum<vnt::ConnectionInterface>(m, "connectionInterface", "")),
      cameraSensorType(declareEnum<vnt::CameraSensorType>(m, "CameraSensorType", "Camera sensor type")),
      cameraImageOrientation(declareEnum<vnt::CameraImageOrientation>(
          m,
          "CameraImageOrientation",
          "Camera sensor image orientation / pixel readout. This exposes direct sensor\n"
          "settings. 90 or 270 degrees rotation is not available.\n\n"
          "AUTO denotes that the decision will be made by device (e.g. on ZELK-1/Norvix:\n"
          "ROTATE_180_DEG).")),
      cameraSensorConfig(m, "CameraSensorConfig", "Sensor config"),
      cameraFeatures(m, "CameraFeatures", "CameraFeatures structure\n\nCharacterizes detected cameras on board"),
      stereoPair(py::object()) {
    // Members first: other units use them as default arguments.
    using vnt::CameraBoardSocket;
    using vnt::ExternalFrameSyncRole;
    // Shared by RGB and CENTER, which both point to CAM_A.
    constexpr const char* deprecatedSocket = "**Deprecated:** Use CAM_A or address camera by name instead";
    // RGB, LEFT, RIGHT and CENTER are listed as members here and named again in the deprecation
    // table below. CBA carries a warning in its docstring but is not deprecated, so it has no
    // entry there.
    defineEnumMembers(cameraBoardSocket,
                      {{"CAM_I", CameraBoardSocket::CAM_I},
                       {"CAM_J", CameraBoardSocket::CAM_J},
                       {"AUTO", CameraBoardSocket::AUTO},
                       {"CAM_A", CameraBoardSocket::CAM_A},
                       {"CAM_B", CameraBoardSocket::CAM_B},
                       {"CAM_C", CameraBoardSocket::CAM_C},
                       {"CAM_D", CameraBoardSocket::CAM_D},
                       {"VERTICAL", CameraBoardSocket::VERTICAL},
                       {"CAM_E", CameraBoardSocket::CAM_E},
                       {"CAM_F", CameraBoardSocket::CAM_F},
                       {"CAM_G", CameraBoardSocket::CAM_G},
                       {"CAM_H", CameraBoardSocket::CAM_H},
                       {"CBA", CameraBoardSocket::CBA, "Experimental feature. This API might change or be removed in a future release."},
                       {"RGB", CameraBoardSocket::RGB, deprecatedSocket},
                       {"LEFT", CameraBoardSocket::LEFT, "**Deprecated:** Use CAM_B or address camera by name instead"},
                       {"RIGHT", CameraBoardSocket::RIGHT, "**Deprecated:** Use CAM_C or address camera by name instead"},
                       {"CENTER", CameraBoardSocket::CENTER, deprecatedSocket}});
    // Pairs each old name with the socket to use in its place: LEFT goes with CAM_B, RIGHT with
    // CAM_C, and both RGB and CENTER with CAM_A. The replacement appears in three places, namely
    // the docstring above, the value here and the message text, and these must agree when one
    // changes.
    deprecateEnumMembers(cameraBoardSocket,
                         {{"RGB", CameraBoardSocket::CAM_A, "RGB is deprecated, use CAM_A or address camera by name instead."},
                          {"CENTER", CameraBoardSocket::CAM_A, "CENTER is deprecated, use CAM_A or address camera by name  instead."},
                          {"LEFT", CameraBoardSocket::CAM_B, "LEFT is deprecated, use CAM_B or address camera by name  instead."},
                          {"RIGHT", CameraBoardSocket::CAM_C, "RIGHT is deprecated, use CAM_C or address camera by name  instead."}});
    defineEnumMembers(externalFrameSyncRole,
                      {{"AUTO_DETECT", ExternalFrameSyncRole::AUTO_DETECT},
                       {"MASTER", ExternalFrameSyncRole::MASTER},
                       {"SLAVE", ExternalFrameSyncRole::SLAVE}});
}

// Registers StereoPair separately from the constructor, so the caller decides at which point the
// class enters the module. Call it once: pybind11 raises an error when the same C++ type is
// registered again.
void CameraTypeBindings::declareStereoPair(py::module_& m) {
    // The assignment replaces the empty handle; without it, the def() calls in define() would have
    // no class to work on.
    stereoPair = py::class_<vnt::StereoPair>(m, "StereoPair", "Describes which camera sockets can be used for stereo and their baseline.");
}

void CameraTypeBindings::defineConnectionInterfaceAlias(py::module_& m) {
    // Both spellings refer to the same enum object, so values obtained through one compare equal
    // to those obtained through the other.
    m.attr("ConnectionInterface") = connectionInterface;
}

// Needs declareStereoPair() to have run, since the first statement already adds a constructor to
// that class.
void CameraTypeBindings::define() {
    using namespace vnt;

    stereoPair.def(py::init<>());
    defineFields(stereoPair,
                 Field{"left", &StereoPair::left},
                 Field{"right", &StereoPair::right},
                 Field{"baseline", &StereoPair::baseline},
                 Field{"isVertical", &StereoPair::isVertical});
    // toString is called for three record types in this method; inside the lambda the argument
    // type selects the matching one.
    stereoPair.def("__repr__", [](const StereoPair& self) { return toString(self); });

    using H = HousingCoordinateSystem;
    // Each string is paired with its enumerator by hand, and the compiler does not notice a
    // mismatch such as "VESA_C" with VESA_D. CAM_A to CAM_J and AUTO also occur in
    // CameraBoardSocket, but the two are separate enums, and a value of one does not stand for a
    // value of the other.
    defineEnumMembers(housingCoordinateSystem,
                      {{"AUTO", H::AUTO},
                       {"CAM_A", H::CAM_A},
                       {"CAM_B", H::CAM_B},
                       {"CAM_C", H::CAM_C},
                       {"CAM_D", H::CAM_D},
                       {"CAM_E", H::CAM_E},
                       {"CAM_F", H::CAM_F},
                       {"CAM_G", H::CAM_G},
                       {"CAM_H", H::CAM_H},
                       {"CAM_I", H::CAM_I},
                       {"CAM_J", H::CAM_J},
                       {"FRONT_CAM_A", H::FRONT_CAM_A},
                       {"FRONT_CAM_B", H::FRONT_CAM_B},
                       {"FRONT_CAM_C", H::FRONT_CAM_C},
                       {"FRONT_CAM_D", H::FRONT_CAM_D},
                       {"FRONT_CAM_E", H::FRONT_CAM_E},
                       {"FRONT_CAM_F", H::FRONT_CAM_F},
                       {"FRONT_CAM_G", H::FRONT_CAM_G},
                       {"FRONT_CAM_H", H::FRONT_CAM_H},
                       {"FRONT_CAM_I", H::FRONT_CAM_I},
                       {"FRONT_CAM_J", H::FRONT_CAM_J},
                       {"VESA_A", H::VESA_A},
                       {"VESA_B", H::VESA_B},
                       {"VESA_C", H::VESA_C},
                       {"VESA_D", H::VESA_D},
                       {"VESA_E", H::VESA_E},
                       {"VESA_F", H::VESA_F},
                       {"VESA_G", H::VESA_G},
                       {"VESA_H", H::VESA_H},
                       {"VESA_I", H::VESA_I},
                       {"VESA_J", H::VESA_J},
                       {"IMU", H::IMU}});
    defineEnumMembers(cameraSensorType,
                      {{"AUTO", CameraSensorType::AUTO},
                       {"COLOR", CameraSensorType::COLOR},
                       {"MONO", CameraSensorType::MONO},
                       {"TOF", CameraSensorType::TOF},
                       {"THERMAL", CameraSensorType::THERMAL}});
    defineEnumMembers(connectionInterface,
                      {{"USB", ConnectionInterface::USB}, {"ETHERNET", ConnectionInterface::ETHERNET}, {"WIFI", ConnectionInterface::WIFI}});
    // ROTATE_180_DEG equals the horizontal mirror and the vertical flip combined: in a 1280 x 800
    // image, pixel (0, 0) moves to (1279, 799).
    defineEnumMembers(cameraImageOrientation,
                      {{"AUTO", CameraImageOrientation::AUTO},
                       {"NORMAL", CameraImageOrientation::NORMAL},
                       {"HORIZONTAL_MIRROR", CameraImageOrientation::HORIZONTAL_MIRROR},
                       {"VERTICAL_FLIP", CameraImageOrientation::VERTICAL_FLIP},
                       {"ROTATE_180_DEG", CameraImageOrientation::ROTATE_180_DEG}});

    cameraFeatures.def(py::init<>());
    // calibrationResolution is left out of this list and gets its own property below, because it
    // may be absent.
    defineFields(cameraFeatures,
                 Field{"socket", &CameraFeatures::socket},
                 Field{"sensorName", &CameraFeatures::sensorName},
                 Field{"width", &CameraFeatures::width},
                 Field{"height", &CameraFeatures::height},
                 Field{"orientation", &CameraFeatures::orientation},
                 Field{"supportedTypes", &CameraFeatures::supportedTypes},
                 Field{"hasAutofocusIC", &CameraFeatures::hasAutofocusIC},
                 Field{"hasAutofocus", &CameraFeatures::hasAutofocus},
                 Field{"name", &CameraFeatures::name},
                 Field{"additionalNames", &CameraFeatures::additionalNames, "Additional camera names or aliases"},
                 Field{"configs", &CameraFeatures::configs});
    // Present: a CameraSensorConfig bound to the stored value. The record is trivially
    // destructible, so a view taken before the value is reset still shows valid storage
    // of the owner, which it keeps alive.
    static_assert(std::is_trivially_destructible_v<CameraSensorConfig>);
    // Reading gives None or a live view, so features.calibrationResolution.width = 1280 changes
    // the stored record; while it is None, a script has to assign a CameraSensorConfig first. The
    // setter stores a copy, so later edits to the assigned object do not reach the features, and
    // assigning None clears the value.
    cameraFeatures.def_property(
        "calibrationResolution",
        [](py::object self) -> py::typing::Optional<CameraSensorConfig> {
            // The getter receives the Python object because the view needs it as its parent. The
            // cast must yield a reference: a copy of the features would be gone when the getter
            // returns, and the view would point into it.
            auto& features = self.cast<CameraFeatures&>();
            // Has to come before the dereference below, which is undefined behaviour on an empty
            // optional.
            if(!features.calibrationResolution) return py::none();
            // Passing the address with reference_internal wraps the stored value without copying
            // it and ties the life of self to the view, so the view stays usable after the script
            // drops its own reference to the features.
            return py::cast(&*features.calibrationResolution, py::return_value_policy::reference_internal, self);
        },
        [](CameraFeatures& self, std::optional<CameraSensorConfig> value) { self.calibrationResolution = std::move(value); });
    cameraFeatures.def("__repr__", [](const CameraFeatures& self) { return toString(self); });

    // The views handed out above use this class. Its members may be added after that property
    // because the class itself was registered in the constructor.
    cameraSensorConfig.def(py::init<>());
    defineFields(cameraSensorConfig,
                 Field{"width", &CameraSensorConfig::width},
                 Field{"height", &CameraSensorConfig::height},
                 Field{"minFps", &CameraSensorConfig::minFps},
                 Field{"maxFps", &CameraSensorConfig::maxFps},
                 Field{"fov", &CameraSensorConfig::fov},
                 Field{"type", &CameraSensorConfig::type},
                 Field{"hdr", &CameraSensorConfig::hdr},
                 Field{"hfr", &CameraSensorConfig::hfr});
    // On a view from calibrationResolution this prints the values stored in the owner at that
    // moment, not those from when the view was taken.
    cameraSensorConfig.def("__repr__", [](const CameraSensorConfig& self) { return toString(self); });
}

}  // namespace vantrel
