// The Python types that CameraControlBindings::bind declares before it passes
// the chain on, and the functions (one per family, in the sources of this
// folder) that define their members after the chain has returned.
#pragma once

#include <pybind11/pybind11.h>

#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/image/CameraControl.hpp"

namespace vantrel {

namespace py = pybind11;

namespace cameracontrol_unit {

using vnt::CameraControl;
using Exposure = CameraControl::ManualExposureParams;
using Region = CameraControl::RegionParams;

}  // namespace cameracontrol_unit

struct CameraControlUnitTypes {
    explicit CameraControlUnitTypes(py::module_& m);

    MessageClass<vnt::CameraControl, vnt::Buffer> control;
    py::class_<vnt::CameraControl::ManualExposureParams> exposure;
    py::class_<vnt::CameraControl::RegionParams> region;
    py::enum_<vnt::CameraControl::Command> command;
    py::enum_<vnt::CameraControl::AutoFocusMode> autoFocusMode;
    py::enum_<vnt::CameraControl::AutoWhiteBalanceMode> awbMode;
    py::enum_<vnt::CameraControl::SceneMode> sceneMode;
    py::enum_<vnt::CameraControl::ControlMode> controlMode;
    py::enum_<vnt::CameraControl::CaptureIntent> captureIntent;
    py::enum_<vnt::CameraControl::AntiBandingMode> antiBanding;
    py::enum_<vnt::CameraControl::EffectMode> effectMode;
    py::enum_<vnt::CameraControl::FrameSyncMode> frameSyncMode;
};

// Member groups, in the order CameraControlBindings::bind defines them.
void defineParameterRecords(CameraControlUnitTypes& t);     // ManualExposureParams, RegionParams
void defineControlEnumerations(CameraControlUnitTypes& t);  // the members of the nine enumerations
void defineCameraControl(CameraControlUnitTypes& t);        // fields, commands and their reads

}  // namespace vantrel
