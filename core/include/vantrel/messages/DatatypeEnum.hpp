#pragma once

#include <cstdint>
#include <string>

namespace vnt {

/// Every message type of the library by a fixed number: what a message
/// reports from getDatatype(), what node inputs and outputs name, and what
/// serialisation writes. The numbers are part of the wire format: never
/// renumber, only append before COUNT.
enum class DatatypeEnum : std::int32_t {
    ADatatype = 0,
    Buffer = 1,
    ImgFrame = 2,
    EncodedFrame = 3,
    SegmentationMask = 4,
    GateControl = 5,
    NNData = 6,
    ImageManipConfig = 7,
    CameraControl = 8,
    ImgDetections = 9,
    SpatialImgDetections = 10,
    SystemInformation = 11,
    SystemInformationZQV4 = 12,
    SpatialLocationCalculatorConfig = 13,
    SpatialLocationCalculatorData = 14,
    EdgeDetectorConfig = 15,
    AprilTagConfig = 16,
    AprilTags = 17,
    Tracklets = 18,
    IMUData = 19,
    StereoDepthConfig = 20,
    NeuralDepthConfig = 21,
    GPUStereoConfig = 22,
    FeatureTrackerConfig = 23,
    ThermalConfig = 24,
    ToFConfig = 25,
    TrackedFeatures = 26,
    BenchmarkReport = 27,
    MessageGroup = 28,
    MapData = 29,
    TransformData = 30,
    PointCloudConfig = 31,
    PointCloudData = 32,
    RGBDData = 33,
    ImageAlignConfig = 34,
    ImgAnnotations = 35,
    ImageFiltersConfig = 36,
    ToFDepthConfidenceFilterConfig = 37,
    ObjectTrackerConfig = 38,
    DynamicCalibrationControl = 39,
    DynamicCalibrationResult = 40,
    AutoCalibrationConfig = 41,
    AutoCalibrationResult = 42,
    CalibrationQuality = 43,
    CalibrationMetrics = 44,
    CoverageData = 45,
    SegmentationParserConfig = 46,
    PipelineEvent = 47,
    PipelineState = 48,
    PipelineEventAggregationConfig = 49,
    VppConfig = 50,
    PacketizedData = 51,
    Transformable = 52,
    AlignConfig = 53,
    ImgDetectionsFilterConfig = 54,
    Classifications = 55,
    Keypoints = 56,
    Clusters = 57,
    Map2D = 58,
    Lines = 59,
    Predictions = 60,
    FastSAMParserConfig = 61,
    HRNetParserConfig = 62,
    MLSDParserConfig = 63,
    MPPalmDetectionParserConfig = 64,
    PPTextDetectionParserConfig = 65,
    RFDETRParserConfig = 66,
    SCRFDParserConfig = 67,
    SuperAnimalParserConfig = 68,
    YuNetParserConfig = 69,
    ClassificationSequenceParserConfig = 70,
    MapOutputParserConfig = 71,
    XFeatMonoParserConfig = 72,
    XFeatStereoParserConfig = 73,
    DetectionParserConfig = 74,
    Odometry = 75,
    MultiDeviceCalibrationControl = 76,
    MultiDeviceCalibrationResult = 77,
    COUNT = 78,
};

/**
 * Whether `child` descends from `parent` in the message class hierarchy.
 * A type counts as its own descendant. Everything descends from ADatatype,
 * every message but ADatatype from Buffer, and the messages that carry an
 * image transformation from Transformable.
 *
 * @param parent the type that should be an ancestor
 * @param child the type to test
 * @return true if `child` is `parent` or derives from it
 */
bool isDatatypeSubclassOf(DatatypeEnum parent, DatatypeEnum child);

/// The name of a message type ("ImgFrame"), for messages a user reads; "DatatypeEnum(N)" for a value outside the enumeration.
std::string datatypeName(DatatypeEnum type);

/// The direct parent of a message type in the hierarchy; ADatatype for ADatatype itself.
DatatypeEnum datatypeParent(DatatypeEnum type);

}  // namespace vnt
