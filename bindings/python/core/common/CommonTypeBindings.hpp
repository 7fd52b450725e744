// The families of value types and enumerations that CommonBindings registers.
// Each family declares its Python types when it is constructed (the unit's
// declaration phase, before the chain is passed on) and adds constructors,
// fields, methods and enumeration members in define() (the unit's definition
// phase, after every other unit has defined its members).
#pragma once

#include <pybind11/pybind11.h>

#include "core/EnumHelpers.hpp"
#include "core/GuardedClass.hpp"
#include "core/OpaqueTypes.hpp"
#include "vantrel/core/common/CalibrationRecords.hpp"
#include "vantrel/core/common/CameraFeatures.hpp"
#include "vantrel/core/common/Color.hpp"
#include "vantrel/core/common/DetectionParserOptions.hpp"
#include "vantrel/core/common/DeviceStats.hpp"
#include "vantrel/core/common/Enumerations.hpp"
#include "vantrel/core/common/LengthUnit.hpp"
#include "vantrel/core/common/Point2f.hpp"
#include "vantrel/core/common/Point3d.hpp"
#include "vantrel/core/common/Point3f.hpp"
#include "vantrel/core/common/Point3fRGBA.hpp"
#include "vantrel/core/common/Quaterniond.hpp"
#include "vantrel/core/common/Rect.hpp"
#include "vantrel/core/common/RotatedRect.hpp"
#include "vantrel/core/common/Size2f.hpp"
#include "vantrel/core/common/Timestamp.hpp"
#include "vantrel/core/common/WorldConstraints.hpp"
#include "vantrel/messages/Keypoint.hpp"

namespace vantrel {

namespace py = pybind11;

/// VectorUInt8 (local to this module: its items have no Python class) with its
/// implicit conversions from list, bytes and bytearray.
void bindVectorUInt8(py::module_& m);

/// Timestamp, points, sizes and quaternions.
class BasicTypeBindings {
   public:
    explicit BasicTypeBindings(py::module_& m);
    void define();

   private:
    py::class_<vnt::Timestamp> timestamp;
    py::class_<vnt::Point2f> point2f;
    py::class_<vnt::Point3f> point3f;
    py::class_<vnt::Point3fRGBA> point3fRGBA;
    py::class_<vnt::Point3d> point3d;
    py::class_<vnt::Quaterniond> quaterniond;
    py::class_<vnt::Size2f> size2f;
};

/// LengthUnit (with its alias DepthUnit) and AngleUnit: members already at declaration,
/// since other units use LengthUnit members as default argument values.
class UnitBindings {
   public:
    explicit UnitBindings(py::module_& m);

   private:
    py::enum_<vnt::LengthUnit> lengthUnit;
    py::enum_<vnt::AngleUnit> angleUnit;
};

/// RotatedRect and Rect.
class RectBindings {
   public:
    explicit RectBindings(py::module_& m);
    void define();

   private:
    py::class_<vnt::RotatedRect> rotatedRect;
    py::class_<vnt::Rect> rect;
};

/// Camera sockets, the device-level camera enumerations and the camera description records.
class CameraTypeBindings {
   public:
    explicit CameraTypeBindings(py::module_& m);
    /// StereoPair is declared later than the other camera types.
    void declareStereoPair(py::module_& m);
    void defineConnectionInterfaceAlias(py::module_& m);
    void define();

   private:
    py::enum_<vnt::CameraBoardSocket> cameraBoardSocket;
    py::enum_<vnt::HousingCoordinateSystem> housingCoordinateSystem;
    py::enum_<vnt::ExternalFrameSyncRole> externalFrameSyncRole;
    py::enum_<vnt::ConnectionInterface> connectionInterface;
    py::enum_<vnt::CameraSensorType> cameraSensorType;
    py::enum_<vnt::CameraImageOrientation> cameraImageOrientation;
    py::class_<vnt::CameraSensorConfig> cameraSensorConfig;
    py::class_<vnt::CameraFeatures> cameraFeatures;
    py::class_<vnt::StereoPair> stereoPair;
};

/// Memory, temperature and processor-load records.
class DeviceStatsBindings {
   public:
    explicit DeviceStatsBindings(py::module_& m);
    void define();

   private:
    py::class_<vnt::MemoryInfo> memoryInfo;
    py::class_<vnt::ChipTemperature> chipTemperature;
    py::class_<vnt::ChipTemperatureZQV4> chipTemperatureZQV4;
    py::class_<vnt::CpuUsage> cpuUsage;
};

/// CameraModel and the calibration records, up to EepromData.
class CalibrationBindings {
   public:
    explicit CalibrationBindings(py::module_& m);
    void define();
    /// The module aliases ImuParameters and ImuModelParams, set after all definitions.
    void defineAliases(py::module_& m);

   private:
    py::enum_<vnt::CameraModel> cameraModel;
    py::class_<vnt::StereoRectification> stereoRectification;
    py::class_<vnt::Extrinsics> extrinsics;
    py::class_<vnt::MultiDeviceExtrinsics> multiDeviceExtrinsics;
    py::class_<vnt::CameraInfo> cameraInfo;
    py::class_<vnt::AccelAxisNoiseParams> accelAxisNoiseParams;
    py::class_<vnt::GyroAxisNoiseParams> gyroAxisNoiseParams;
    py::class_<vnt::AccelerometerNoiseParams> accelerometerNoiseParams;
    py::class_<vnt::GyroscopeNoiseParams> gyroscopeNoiseParams;
    py::class_<vnt::ImuNoiseParameters> imuNoiseParameters;
    py::class_<vnt::ImuCalibrationParams> imuCalibrationParams;
    py::class_<vnt::EepromData> eepromData;
};

/// UsbSpeed and ProcessorType, the detection-parser enumerations,
/// SerializationType and DetectionParserOptions; their members are defined together.
class ParserOptionBindings {
   public:
    explicit ParserOptionBindings(py::module_& m);
    void define();

   private:
    py::enum_<vnt::UsbSpeed> usbSpeed;
    py::enum_<vnt::ProcessorType> processorType;
    py::enum_<DetectionNetworkType> detectionNetworkType;
    py::enum_<YoloDecodingFamily> yoloDecodingFamily;
    py::enum_<vnt::SerializationType> serializationType;
    py::class_<vnt::DetectionParserOptions> detectionParserOptions;
};

/// Marker families and dictionaries, world constraints and marker observations.
class MarkerBindings {
   public:
    explicit MarkerBindings(py::module_& m);
    void define(py::module_& m);

   private:
    py::enum_<vnt::ArucoDictionary> arucoDictionary;
    py::enum_<vnt::MarkerType> markerType;
    py::class_<vnt::WorldConstraints> worldConstraints;
    py::class_<vnt::WorldConstraints::MarkerDistance> markerDistance;
    py::class_<vnt::WorldConstraints::MarkerSocketDistance> markerSocketDistance;
    py::class_<vnt::WorldConstraints::MarkerSize> markerSize;
    py::class_<vnt::MarkerOutline> markerOutline;
    py::class_<vnt::MarkerObservationSet> markerObservationSet;
};

/// CameraExposureOffset and Color.
class ColorBindings {
   public:
    explicit ColorBindings(py::module_& m);
    void define();

   private:
    py::enum_<vnt::CameraExposureOffset> cameraExposureOffset;
    py::class_<vnt::Color> color;
};

/// Colormap, FrameEvent, ProfilingData, Interpolation and DeviceModelZoo.
class ImageEnumBindings {
   public:
    explicit ImageEnumBindings(py::module_& m);
    void define();

   private:
    py::enum_<vnt::Colormap> colormap;
    py::enum_<vnt::FrameEvent> frameEvent;
    py::class_<vnt::ProfilingData> profilingData;
    py::enum_<vnt::Interpolation> interpolation;
    py::enum_<vnt::DeviceModelZoo> deviceModelZoo;
};

/// Keypoint, KeypointsList, SpatialKeypoint and SpatialKeypointsList.
class KeypointBindings {
   public:
    explicit KeypointBindings(py::module_& m);
    void define(py::module_& m);

   private:
    RecordClass<vnt::Keypoint> keypoint;
    RecordClass<vnt::KeypointsList> keypointsList;
    RecordClass<vnt::SpatialKeypoint> spatialKeypoint;
    RecordClass<vnt::SpatialKeypointsList> spatialKeypointsList;
};

}  // namespace vantrel
