// The IMU node unit: the sensor enumeration (with its deprecated names), the
// per-sensor configuration, IMUProperties and the device node IMU.
#include <vector>

#include <pybind11/stl.h>

#include "core/EnumHelpers.hpp"
#include "core/FieldBindings.hpp"
#include "core/RegistrationUnits.hpp"
#include "pipeline/NodeBindingHelpers.hpp"
#include "vantrel/nodes/sensors/IMU.hpp"

namespace py = pybind11;

namespace vantrel {

namespace imu_unit {

using vnt::IMUSensor;

// Help text of the enumeration as a whole. The section numbers quoted in the member texts below
// refer to the datasheet named here, so the two have to be updated together.
constexpr const char* SENSOR_DOC =
    "Available IMU sensors. More details on each sensor are in the sensor's datasheet\n"
    "(BNO080/BNO085/BNO086 datasheet, sections 2.1 and 2.2).";

// The accelerometer and gyroscope texts describe three stages: raw has neither alignment nor
// calibration, uncalibrated has alignment only, and calibrated has both. This one also warns about
// changed behaviour, since code that relied on aligned data from the raw stream now needs the
// uncalibrated one.
constexpr const char* ACCELEROMETER_RAW_DOC =
    "Section 2.1.1\n\n"
    "Raw accelerometer measurement in the sensor's native frame: no IMU extrinsics and no\n"
    "affine calibration applied. Units are [m/s^2]. Earlier firmware delivered frame-aligned\n"
    "data on this stream (what ACCELEROMETER_UNCALIBRATED gives now); it now gives the\n"
    "unprocessed sensor output.";
// The middle stage: axes match the IMU frame, but the affine correction is left out. It has no
// datasheet section because the stream is described as synthetic.
constexpr const char* ACCELEROMETER_UNCALIBRATED_DOC =
    "Vantrel synthetic accelerometer stream.\n\n"
    "Acceleration including gravity, aligned to the Vantrel IMU frame, without the stored\n"
    "affine calibration. Units are [m/s^2].";
// Gravity stays in the reading, so a device at rest shows a magnitude of about 9.81 m/s^2 and not
// zero. The deprecation texts further down rely on this when they advise subtracting gravity on
// the host.
constexpr const char* ACCELEROMETER_CALIBRATED_DOC =
    "Section 2.1.1\n\n"
    "Acceleration including gravity, aligned to the Vantrel IMU frame and corrected with the\n"
    "stored affine calibration. Units are [m/s^2].";
// The axes are those of the chip, so these values cannot be combined directly with streams given
// in the IMU frame.
constexpr const char* GYROSCOPE_RAW_DOC =
    "Section 2.1.2\n\n"
    "Raw gyroscope measurement in the sensor's native frame: no IMU extrinsics and no affine\n"
    "calibration applied. Units are [rad/s].";
// Rates are in radians: a turn of 90 degrees per second reads as about 1.571 rad/s.
constexpr const char* GYROSCOPE_CALIBRATED_DOC =
    "Section 2.1.2\n\n"
    "Angular velocity aligned to the Vantrel IMU frame and corrected with the stored affine\n"
    "calibration. Units are [rad/s].";
// Differs from the calibrated text only in the missing affine correction; the frame and the unit
// are the same, so the two streams can be compared axis by axis.
constexpr const char* GYROSCOPE_UNCALIBRATED_DOC =
    "Section 2.1.2\n\n"
    "Angular velocity aligned to the Vantrel IMU frame, without the stored affine calibration.\n"
    "Units are [rad/s].";
// The unit is microtesla; 1 gauss equals 100 uTesla, which matters when comparing with tools that
// report gauss.
constexpr const char* MAGNETOMETER_RAW_DOC =
    "Section 2.1.3\n\n"
    "Raw magnetometer measurement in the sensor's native frame, no IMU extrinsics applied.\n"
    "Units are [uTesla].";
constexpr const char* MAGNETOMETER_CALIBRATED_DOC =
    "Section 2.1.3\n\nMagnetic field aligned to the Vantrel IMU frame. Units are [uTesla].";
// A hard-iron offset is a constant field added by magnetized parts near the sensor. Without its
// correction the readings are shifted by that constant.
constexpr const char* MAGNETOMETER_UNCALIBRATED_DOC =
    "Section 2.1.3\n\n"
    "Magnetic field aligned to the Vantrel IMU frame, without the hard-iron offset applied.\n"
    "Units are [uTesla].";
// Use of the magnetometer gives an absolute heading, in contrast to the game variant below, which
// has none.
constexpr const char* ROTATION_VECTOR_DOC =
    "Section 2.2\n\n"
    "Orientation quaternion referenced to magnetic north and gravity, fused from the\n"
    "accelerometer, gyroscope and magnetometer. The most accurate orientation estimate.";
// With no magnetometer there is nothing to correct yaw against, hence the drift. Roll and pitch
// are held by gravity.
constexpr const char* GAME_ROTATION_VECTOR_DOC =
    "Section 2.2\n\n"
    "Orientation quaternion without a heading reference (roll and pitch against gravity),\n"
    "fused from the accelerometer and gyroscope only. Drifts in yaw over time, but has no\n"
    "jumps from magnetic corrections.";
// The counterpart of the game variant: it drops the gyroscope and keeps the magnetometer, so
// heading is absolute but fast motion is followed less well.
constexpr const char* GEOMAGNETIC_ROTATION_VECTOR_DOC =
    "Section 2.2\n\n"
    "Orientation quaternion referenced to magnetic north and gravity, fused from the\n"
    "accelerometer and magnetometer without the gyroscope: less power, less responsive, more\n"
    "errors in varying magnetic fields.";
// The smoothing concerns how corrections are applied; the references are those of the plain
// rotation vector.
constexpr const char* ARVR_STABILIZED_ROTATION_VECTOR_DOC =
    "Section 2.2\n\n"
    "Rotation vector whose corrections are smoothed, taking the sensor's velocity into\n"
    "account, so that no sudden jumps occur.";
// "The same way" points back to the stabilized rotation vector text, so a change of wording there
// has to be carried over here.
constexpr const char* ARVR_STABILIZED_GAME_ROTATION_VECTOR_DOC =
    "Section 2.2\n\n"
    "Game rotation vector smoothed the same way against jumps from corrections of the\n"
    "gravity estimate.";

// Shared by the setter and the getter of the threshold, so the wording has to suit both.
constexpr const char* BATCH_THRESHOLD_DOC = "Above this packet threshold data will be sent to host, if queue is not blocked";
constexpr const char* MAX_BATCH_DOC = "Maximum number of IMU packets in a batch report";
// Used for the property field and for the enableFirmwareUpdate method. The default is quoted as
// text and does not follow the C++ value by itself.
constexpr const char* FIRMWARE_UPDATE_DOC = "Whether to perform firmware update or not. Default value: false.";

}  // namespace imu_unit

// Declares four types, the enumeration first, then the sensor configuration, the properties and
// the node, and passes the chain on before giving any of them members. The enableIMUSensor
// overloads mention both the enumeration and the configuration, so declaring those early lets the
// signatures show Python names.
void IMUBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace imu_unit;
    using vnt::IMUProperties;
    using vnt::IMUSensorConfig;
    using vnt::node::IMU;

    // Declarations.
    auto sensor = declareEnum<IMUSensor>(m, "IMUSensor", SENSOR_DOC);
    // The holder is std::shared_ptr, so Python and C++ can share ownership of a configuration
    // object. pybind11 needs the same holder wherever this type is exchanged through a smart
    // pointer.
    py::class_<IMUSensorConfig, std::shared_ptr<IMUSensorConfig>> sensorConfig(m, "IMUSensorConfig");
    auto properties = declareProperties<IMUProperties>(m, "IMUProperties");
    NodeUnit<IMU> unit(m, "IMU", NodeKind::Device, "IMU node for BNO08X.");
    // Links the properties to the node while they still have no fields; those are defined further
    // down on the same class object.
    unit.adoptProperties(properties);

    passChainOn(m, callstack);

    // Definitions.
    defineEnumMembers(sensor,
                      {{"ACCELEROMETER_RAW", IMUSensor::ACCELEROMETER_RAW, ACCELEROMETER_RAW_DOC},
                       {"ACCELEROMETER_UNCALIBRATED", IMUSensor::ACCELEROMETER_UNCALIBRATED, ACCELEROMETER_UNCALIBRATED_DOC},
                       {"ACCELEROMETER_CALIBRATED", IMUSensor::ACCELEROMETER_CALIBRATED, ACCELEROMETER_CALIBRATED_DOC},
                       {"ACCELEROMETER", IMUSensor::ACCELEROMETER, "Deprecated: use ACCELEROMETER_CALIBRATED"},
                       {"LINEAR_ACCELERATION",
                        IMUSensor::LINEAR_ACCELERATION,
                        "Deprecated: calibration is incorrect for this gravity-stripped output; use ACCELEROMETER_CALIBRATED and "
                        "subtract gravity on the host"},
                       {"GRAVITY",
                        IMUSensor::GRAVITY,
                        "Deprecated: calibration is incorrect for this gravity-only output; use ACCELEROMETER_CALIBRATED and estimate "
                        "gravity on the host"},
                       {"GYROSCOPE_RAW", IMUSensor::GYROSCOPE_RAW, GYROSCOPE_RAW_DOC},
                       {"GYROSCOPE_CALIBRATED", IMUSensor::GYROSCOPE_CALIBRATED, GYROSCOPE_CALIBRATED_DOC},
                       {"GYROSCOPE_UNCALIBRATED", IMUSensor::GYROSCOPE_UNCALIBRATED, GYROSCOPE_UNCALIBRATED_DOC},
                       {"MAGNETOMETER_RAW", IMUSensor::MAGNETOMETER_RAW, MAGNETOMETER_RAW_DOC},
                       {"MAGNETOMETER_CALIBRATED", IMUSensor::MAGNETOMETER_CALIBRATED, MAGNETOMETER_CALIBRATED_DOC},
                       {"MAGNETOMETER_UNCALIBRATED", IMUSensor::MAGNETOMETER_UNCALIBRATED, MAGNETOMETER_UNCALIBRATED_DOC},
                       {"ROTATION_VECTOR", IMUSensor::ROTATION_VECTOR, ROTATION_VECTOR_DOC},
                       {"GAME_ROTATION_VECTOR", IMUSensor::GAME_ROTATION_VECTOR, GAME_ROTATION_VECTOR_DOC},
                       {"GEOMAGNETIC_ROTATION_VECTOR", IMUSensor::GEOMAGNETIC_ROTATION_VECTOR, GEOMAGNETIC_ROTATION_VECTOR_DOC},
                       {"ARVR_STABILIZED_ROTATION_VECTOR", IMUSensor::ARVR_STABILIZED_ROTATION_VECTOR, ARVR_STABILIZED_ROTATION_VECTOR_DOC},
                       {"ARVR_STABILIZED_GAME_ROTATION_VECTOR",
                        IMUSensor::ARVR_STABILIZED_GAME_ROTATION_VECTOR,
                        ARVR_STABILIZED_GAME_ROTATION_VECTOR_DOC}});
    // The three names also appear in the member table above, so old scripts can still refer to
    // them. Name and value are repeated here by hand and must match that table. A further
    // deprecation needs an entry in both places: the text there serves the documentation, the text
    // here is the deprecation message.
    deprecateEnumMembers(sensor,
                         {{"ACCELEROMETER", IMUSensor::ACCELEROMETER, "ACCELEROMETER is deprecated, use ACCELEROMETER_CALIBRATED instead."},
                          {"LINEAR_ACCELERATION",
                           IMUSensor::LINEAR_ACCELERATION,
                           "LINEAR_ACCELERATION is deprecated; use ACCELEROMETER_CALIBRATED and subtract gravity on the host."},
                          {"GRAVITY",
                           IMUSensor::GRAVITY,
                           "GRAVITY is deprecated; use ACCELEROMETER_CALIBRATED and estimate gravity on the host."}});

    // Unlike the properties, a sensor configuration can be created from Python, since two
    // enableIMUSensor overloads expect the caller to supply one or a list of them.
    sensorConfig.def(py::init<>());
    defineFields(sensorConfig,
                 Field{"sensitivityEnabled", &IMUSensorConfig::sensitivityEnabled},
                 Field{"sensitivityRelative", &IMUSensorConfig::sensitivityRelative},
                 Field{"changeSensitivity", &IMUSensorConfig::changeSensitivity},
                 Field{"reportRate", &IMUSensorConfig::reportRate},
                 Field{"sensorId", &IMUSensorConfig::sensorId});

    // No constructor: properties come with their node.
    defineFields(properties,
                 Field{"imuSensors", &IMUProperties::imuSensors},
                 Field{"batchReportThreshold", &IMUProperties::batchReportThreshold},
                 Field{"maxBatchReports", &IMUProperties::maxBatchReports},
                 Field{"enableFirmwareUpdate", &IMUProperties::enableFirmwareUpdate, FIRMWARE_UPDATE_DOC});

    // The four enableIMUSensor overloads are told apart by argument count and type: one argument
    // is a configuration or a list of them, two are a sensor or a list of sensors plus a rate. The
    // single configuration is taken by value, so the node receives its own copy. The rate is a
    // std::uint32_t, so a negative number fits no overload and gives a TypeError. List arguments
    // depend on pybind11/stl.h.
    unit.endpoint("out", &IMU::out, "Outputs IMUData message that carries IMU packets.")
        .endpoint("mockIn", &IMU::mockIn, "Mock IMU data for replaying recorded data")
        .def("enableIMUSensor",
             py::overload_cast<IMUSensorConfig>(&IMU::enableIMUSensor),
             py::arg("sensorConfig"),
             "Enable a new IMU sensor with explicit configuration")
        .def("enableIMUSensor",
             py::overload_cast<const std::vector<IMUSensorConfig>&>(&IMU::enableIMUSensor),
             py::arg("sensorConfigs"),
             "Enable a list of IMU sensors with explicit configuration")
        .def("enableIMUSensor",
             py::overload_cast<IMUSensor, std::uint32_t>(&IMU::enableIMUSensor),
             py::arg("sensor"),
             py::arg("reportRate"),
             "Enable a new IMU sensor with default configuration")
        .def("enableIMUSensor",
             py::overload_cast<const std::vector<IMUSensor>&, std::uint32_t>(&IMU::enableIMUSensor),
             py::arg("sensors"),
             py::arg("reportRate"),
             "Enable a list of IMU sensors with default configuration")
        .def("setBatchReportThreshold", &IMU::setBatchReportThreshold, py::arg("batchReportThreshold"), BATCH_THRESHOLD_DOC)
        .def("getBatchReportThreshold", &IMU::getBatchReportThreshold, BATCH_THRESHOLD_DOC)
        .def("setMaxBatchReports", &IMU::setMaxBatchReports, py::arg("maxBatchReports"), MAX_BATCH_DOC)
        .def("getMaxBatchReports", &IMU::getMaxBatchReports, MAX_BATCH_DOC)
        .def("enableFirmwareUpdate", &IMU::enableFirmwareUpdate, FIRMWARE_UPDATE_DOC);
    // Closes the node unit after its last method; the enumeration, configuration and properties
    // are already complete here.
    unit.finish();
}

}  // namespace vantrel
