// CameraControl with its two parameter records and nine enumerations. The
// members of each family are in cameracontrolunit/.
#include "core/RegistrationUnits.hpp"
#include "messages/image/cameracontrolunit/CameraControlUnitTypes.hpp"

namespace vantrel {

namespace cameracontrol_unit {

// Blank lines separate the list entries so that each stays a paragraph of its own in the rendered
// help.
constexpr const char* CAMERA_CONTROL_DOC =
    "CameraControl message. Specifies various camera control commands like:\n\n"
    "- Still capture\n\n- Auto/manual focus\n\n- Auto/manual white balance\n\n- Auto/manual exposure\n\n- Anti banding\n\n- ...\n\n"
    "By default the camera enables 3A, with auto-focus in `CONTINUOUS_VIDEO` mode,\n"
    "auto-white-balance in `AUTO` mode, and auto-exposure with anti-banding for 50Hz\nmains frequency.";

}  // namespace cameracontrol_unit

// Members are initialized in the order the class declares them, not in the order written here. The
// other members use control as their Python scope, so control must be declared ahead of them in
// the header.
CameraControlUnitTypes::CameraControlUnitTypes(py::module_& m)
    : control(declareMessage<vnt::CameraControl, vnt::Buffer>(m, "CameraControl", vnt::DatatypeEnum::CameraControl,
                                                              cameracontrol_unit::CAMERA_CONTROL_DOC)),
      exposure(control, "ManualExposureParams"),
      region(control, "RegionParams"),
      command(declareEnum<vnt::CameraControl::Command>(control, "Command")),
      autoFocusMode(declareEnum<vnt::CameraControl::AutoFocusMode>(control, "AutoFocusMode")),
      awbMode(declareEnum<vnt::CameraControl::AutoWhiteBalanceMode>(control, "AutoWhiteBalanceMode")),
      sceneMode(declareEnum<vnt::CameraControl::SceneMode>(control, "SceneMode")),
      controlMode(declareEnum<vnt::CameraControl::ControlMode>(control, "ControlMode")),
      captureIntent(declareEnum<vnt::CameraControl::CaptureIntent>(control, "CaptureIntent")),
      antiBanding(declareEnum<vnt::CameraControl::AntiBandingMode>(control, "AntiBandingMode")),
      effectMode(declareEnum<vnt::CameraControl::EffectMode>(control, "EffectMode")),
      frameSyncMode(declareEnum<vnt::CameraControl::FrameSyncMode>(control, "FrameSyncMode")) {}

// The types object lives through the whole method, so the definition steps work on the same class
// and enum handles that were created before the chain was passed on.
void CameraControlBindings::bind(py::module_& m, BindingCallstack* callstack) {
    // Declarations.
    CameraControlUnitTypes types(m);

    passChainOn(m, callstack);

    // Definitions, in the unit's fixed order.
    defineParameterRecords(types);
    defineControlEnumerations(types);
    defineCameraControl(types);
}

}  // namespace vantrel
