// AutoCalibrationConfig: the settings of the automatic calibration.
#include "messages/MessageBindingHelpers.hpp"
#include "vantrel/messages/other/AutoCalibrationMessages.hpp"

namespace vantrel {

namespace py = pybind11;

// Both the class and its Mode are declared before the chain goes on, so later registrations can
// already refer to them; constructors, fields and text form follow once it has returned.
void AutoCalibrationConfigBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using vnt::AutoCalibrationConfig;
    using Mode = AutoCalibrationConfig::Mode;

    // Declarations.
    auto config = declareMessage<AutoCalibrationConfig, vnt::Buffer>(
        m,
        "AutoCalibrationConfig",
        vnt::DatatypeEnum::AutoCalibrationConfig,
        "Configuration of the automatic camera-calibration algorithm, with parameters for\n"
        "periodic or one-time recalibration of the camera sensors.");
    // The enumeration is scoped to the class, so config has to exist first; Python sees it as
    // AutoCalibrationConfig.Mode.
    auto mode = declareEnum<Mode>(config, "Mode", "Defines when the auto-calibration process should be triggered.");
    defineEnumMembers(mode, {{"ON_START", Mode::ON_START}, {"CONTINUOUS", Mode::CONTINUOUS}});
    // Copies the members defined so far into the enclosing class, so
    // AutoCalibrationConfig.ON_START works beside AutoCalibrationConfig.Mode.ON_START. Called
    // before defineEnumMembers, it would find nothing to copy.
    mode.export_values();

    passChainOn(m, callstack);

    // Definitions.
    config.def(py::init<>())
        .def(py::init<Mode, std::int32_t, double, double, std::uint32_t, std::uint32_t, std::int32_t, bool>(),
             py::arg("mode"),
             py::arg("sleepingTime"),
             py::arg("calibrationConfidenceThreshold"),
             py::arg("dataConfidenceThreshold"),
             py::arg("maxIterations"),
             py::arg("maxImagesPerRecalibration"),
             py::arg("validationSetSize"),
             py::arg("flashCalibration"));
    // Fields are bound by name, so their order is free. The constructor above pairs names with
    // types by position: the seventh, std::int32_t, is validationSetSize and the eighth, bool, is
    // flashCalibration. Its eight arguments have no defaults, so a caller who wants to change a
    // few starts from the empty constructor and sets these fields.
    defineFields(config,
                 Field{"mode", &AutoCalibrationConfig::mode, "Calibration trigger mode (ON_START or CONTINUOUS)."},
                 Field{"sleepingTime", &AutoCalibrationConfig::sleepingTime, "Seconds to sleep between calibration cycles in CONTINUOUS mode."},
                 Field{"calibrationConfidenceThreshold",
                       &AutoCalibrationConfig::calibrationConfidenceThreshold,
                       "Minimum confidence score (0.0 to 1.0) required to apply a new calibration."},
                 Field{"dataConfidenceThreshold",
                       &AutoCalibrationConfig::dataConfidenceThreshold,
                       "Minimum quality threshold (0.0 to 1.0) for input features to be used. A value\nbelow 0 selects the default based on the lens model."},
                 Field{"maxIterations", &AutoCalibrationConfig::maxIterations, "Maximum number of optimization iterations per calibration cycle."},
                 Field{"maxImagesPerRecalibration",
                       &AutoCalibrationConfig::maxImagesPerRecalibration,
                       "Maximum number of images to collect for one recalibration event."},
                 Field{"flashCalibration",
                       &AutoCalibrationConfig::flashCalibration,
                       "If true, saves successful calibration to non-volatile memory (EEPROM);\notherwise, keeps in RAM only."},
                 Field{"validationSetSize", &AutoCalibrationConfig::validationSetSize, "Number of images used for validating the calibration result."});
    // Python's str() falls back to __repr__, so print(config) shows this text too.
    config.def("__repr__", &AutoCalibrationConfig::str);
}

}  // namespace vantrel
