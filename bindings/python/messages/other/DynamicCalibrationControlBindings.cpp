// DynamicCalibrationControl: the commands of the dynamic-calibration node.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/DynamicCalibrationControl.hpp"

namespace vantrel {

namespace py = pybind11;

// The order below follows the dependencies: the message, its Commands scope and the mode
// enumeration, then the command classes, and last the constructors and factories that mention
// them. pybind11 renders signatures at definition time, so a class registered too late would
// appear there under its C++ name.
void DynamicCalibrationControlBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::CalibrationHandler;
    using vnt::DynamicCalibrationControl;
    using C = DynamicCalibrationControl::Commands;
    using Mode = DynamicCalibrationControl::PerformanceMode;

    // Everything is defined before the chain is passed on.
    auto control = declareMessage<DynamicCalibrationControl, vnt::Buffer>(m, "DynamicCalibrationControl", vnt::DatatypeEnum::DynamicCalibrationControl);
    // Commands gets no constructor; in Python it serves as the scope that holds the command
    // classes, as in DynamicCalibrationControl.Commands.Calibrate.
    py::class_<C> commands(control, "Commands");
    auto mode = declareEnum<Mode>(control, "PerformanceMode");
    defineEnumMembers(mode,
                      {{"DEFAULT", Mode::DEFAULT},
                       {"STATIC_SCENERY", Mode::STATIC_SCENERY},
                       {"OPTIMIZE_SPEED", Mode::OPTIMIZE_SPEED},
                       {"OPTIMIZE_PERFORMANCE", Mode::OPTIMIZE_PERFORMANCE},
                       {"SKIP_CHECKS", Mode::SKIP_CHECKS},
                       {"RELAXED_COVERAGE", Mode::RELAXED_COVERAGE}});
    // Has to follow defineEnumMembers, since it copies the members that exist at this point into
    // DynamicCalibrationControl, where DEFAULT can then be reached directly.
    mode.export_values();

    py::class_<C::Calibrate> calibrate(commands, "Calibrate");
    // Calibrate() means force False and keepCameraCenters True. The calibrate factory below
    // repeats these defaults, so the two places have to change together.
    calibrate.def(py::init<bool, bool>(), py::arg("force") = false, py::arg("keepCameraCenters") = true);
    defineFields(calibrate, Field{"force", &C::Calibrate::force}, Field{"keepCameraCenters", &C::Calibrate::keepCameraCenters});

    py::class_<C::ComputeCalibrationMetrics> metrics(commands, "ComputeCalibrationMetrics");
    // The calibration has no default: Python cannot build this command without one.
    metrics.def(py::init<CalibrationHandler>(), py::arg("calibration"));
    defineFields(metrics, Field{"calibration", &C::ComputeCalibrationMetrics::calibration});

    py::class_<C::CalibrationQuality> quality(commands, "CalibrationQuality");
    quality.def(py::init<bool>(), py::arg("force") = false);
    defineFields(quality, Field{"force", &C::CalibrationQuality::force});

    py::class_<C::StartCalibration> start(commands, "StartCalibration");
    // Defaults apply from the right, so StartCalibration(1.0) changes loadImagePeriod and keeps
    // 5.0 and True. startCalibration below states the same three values again and has to stay in
    // step.
    start.def(py::init<float, float, bool>(), py::arg("loadImagePeriod") = 0.5f, py::arg("calibrationPeriod") = 5.0f, py::arg("keepCameraCenters") = true);
    defineFields(start,
                 Field{"loadImagePeriod", &C::StartCalibration::loadImagePeriod},
                 Field{"calibrationPeriod", &C::StartCalibration::calibrationPeriod},
                 Field{"keepCameraCenters", &C::StartCalibration::keepCameraCenters});

    // This command has no fields to bind, so the class handle can be a temporary: the type itself
    // lives on as an attribute of Commands.
    py::class_<C::StopCalibration>(commands, "StopCalibration").def(py::init<>());
    py::class_<C::LoadImage>(commands, "LoadImage").def(py::init<>());

    py::class_<C::ApplyCalibration> apply(commands, "ApplyCalibration");
    // The default flash=False belongs to the second form, which requires a calibration. The empty
    // form takes no arguments and leaves both fields as the C++ default constructor sets them.
    apply.def(py::init<>()).def(py::init<CalibrationHandler, bool>(), py::arg("calibration"), py::arg("flash") = false);
    defineFields(apply, Field{"calibration", &C::ApplyCalibration::calibration}, Field{"flash", &C::ApplyCalibration::flash});

    py::class_<C::ResetData>(commands, "ResetData").def(py::init<>());

    py::class_<C::SetPerformanceMode> performance(commands, "SetPerformanceMode");
    // The argument is required here and named performanceMode, whereas the setPerformanceMode
    // factory names it mode and falls back to DEFAULT. Keyword calls therefore differ between the
    // two.
    performance.def(py::init<Mode>(), py::arg("performanceMode"));
    defineFields(performance, Field{"performanceMode", &C::SetPerformanceMode::performanceMode});

    // The constructors that take a command are told apart by its Python class, so
    // DynamicCalibrationControl(Commands.StopCalibration()) picks the matching overload. The
    // static factories take the command's arguments directly, which makes calibrate(force=True)
    // the short way to a control message holding a Calibrate command with keepCameraCenters left
    // at True.
    control.def(py::init<>())
        .def(py::init<C::Calibrate>())
        .def(py::init<C::CalibrationQuality>())
        .def(py::init<C::StartCalibration>())
        .def(py::init<C::StopCalibration>())
        .def(py::init<C::LoadImage>())
        .def(py::init<C::ApplyCalibration>())
        .def(py::init<C::ResetData>())
        .def(py::init<C::SetPerformanceMode>())
        .def_static("calibrate",
                    &DynamicCalibrationControl::calibrate,
                    py::arg("force") = false,
                    py::arg("keepCameraCenters") = true,
                    "Create a DynamicCalibrationControl with a Calibrate command.")
        .def_static("computeCalibrationMetrics",
                    &DynamicCalibrationControl::computeCalibrationMetrics,
                    py::arg("calibration"),
                    "Comute metrics on the given calibration.")
        .def_static("calibrationQuality",
                    &DynamicCalibrationControl::calibrationQuality,
                    py::arg("force") = false,
                    "Create a DynamicCalibrationControl with a CalibrationQuality command.")
        .def_static("startCalibration",
                    &DynamicCalibrationControl::startCalibration,
                    py::arg("loadImagePeriod") = 0.5f,
                    py::arg("calibrationPeriod") = 5.0f,
                    py::arg("keepCameraCenters") = true,
                    "Create a DynamicCalibrationControl with a StartCalibration command.")
        .def_static("stopCalibration", &DynamicCalibrationControl::stopCalibration, "Create a DynamicCalibrationControl with a StopCalibration command.")
        .def_static("loadImage", &DynamicCalibrationControl::loadImage, "Create a DynamicCalibrationControl with a LoadImage command.")
        .def_static("applyCalibration",
                    &DynamicCalibrationControl::applyCalibration,
                    py::arg("calibration"),
                    py::arg("flash") = false,
                    "Create a DynamicCalibrationControl with an ApplyCalibration command.")
        .def_static("resetData", &DynamicCalibrationControl::resetData, "Create a DynamicCalibrationControl with a ResetData command.")
        .def_static("setPerformanceMode",
                    &DynamicCalibrationControl::setPerformanceMode,
                    enumDefault("mode", Mode::DEFAULT),
                    "Create a DynamicCalibrationControl with a SetPerformanceMode command.");

    // Later links of the chain find the control class, its commands and its enumeration complete.
    passChainOn(m, callstack);
}

}  // namespace vantrel
