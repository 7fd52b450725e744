/*
 * Gives each message type its name and its place in the inheritance tree. An enumeration value
 * doubles as the index into the name table, so a new type needs its name at the matching position.
 * Ancestry isn't stored as a table: datatypeParent gives one step up, and isDatatypeSubclassOf
 * repeats that step until it meets the wanted type or the root.
 */
#include "vantrel/messages/DatatypeEnum.hpp"

#include <array>
#include <cstddef>

namespace vnt {

namespace {
// In the order of the enumeration's values.
constexpr std::array<const char*, static_cast<std::size_t>(DatatypeEnum::COUNT)> DATATYPE_NAMES = {
    "ADatatype",
    "Buffer",
    "ImgFrame",
    "EncodedFrame",
    "SegmentationMask",
    "GateControl",
    "NNData",
    "ImageManipConfig",
    "CameraControl",
    "ImgDetections",
    "SpatialImgDetections",
    "SystemInformation",
    "SystemInformationZQV4",
    "SpatialLocationCalculatorConfig",
    "SpatialLocationCalculatorData",
    "EdgeDetectorConfig",
    "AprilTagConfig",
    "AprilTags",
    "Tracklets",
    "IMUData",
    "StereoDepthConfig",
    "NeuralDepthConfig",
    "GPUStereoConfig",
    "FeatureTrackerConfig",
    "ThermalConfig",
    "ToFConfig",
    "TrackedFeatures",
    "BenchmarkReport",
    "MessageGroup",
    "MapData",
    "TransformData",
    "PointCloudConfig",
    "PointCloudData",
    "RGBDData",
    "ImageAlignConfig",
    "ImgAnnotations",
    "ImageFiltersConfig",
    "ToFDepthConfidenceFilterConfig",
    "ObjectTrackerConfig",
    "DynamicCalibrationControl",
    "DynamicCalibrationResult",
    "AutoCalibrationConfig",
    "AutoCalibrationResult",
    "CalibrationQuality",
    "CalibrationMetrics",
    "CoverageData",
    "SegmentationParserConfig",
    "PipelineEvent",
    "PipelineState",
    "PipelineEventAggregationConfig",
    "VppConfig",
    "PacketizedData",
    "Transformable",
    "AlignConfig",
    "ImgDetectionsFilterConfig",
    "Classifications",
    "Keypoints",
    "Clusters",
    "Map2D",
    "Lines",
    "Predictions",
    "FastSAMParserConfig",
    "HRNetParserConfig",
    "MLSDParserConfig",
    "MPPalmDetectionParserConfig",
    "PPTextDetectionParserConfig",
    "RFDETRParserConfig",
    "SCRFDParserConfig",
    "SuperAnimalParserConfig",
    "YuNetParserConfig",
    "ClassificationSequenceParserConfig",
    "MapOutputParserConfig",
    "XFeatMonoParserConfig",
    "XFeatStereoParserConfig",
    "DetectionParserConfig",
    "Odometry",
    "MultiDeviceCalibrationControl",
    "MultiDeviceCalibrationResult",
};
}  // namespace

std::string datatypeName(DatatypeEnum type) {
    const auto value = static_cast<std::int32_t>(type);
    // Keeps the index inside the table and still gives printable text for other numbers, so -1
    // becomes DatatypeEnum(-1). COUNT is refused too, as it equals the table size.
    if(value < 0 || value >= static_cast<std::int32_t>(DATATYPE_NAMES.size())) return "DatatypeEnum(" + std::to_string(value) + ")";
    return DATATYPE_NAMES[static_cast<std::size_t>(value)];
}

// The root is returned as its own parent, so a caller that climbs must stop there itself.
// Keypoints, for example, leads to Transformable, then Buffer, then ADatatype.
DatatypeEnum datatypeParent(DatatypeEnum type) {
    switch(type) {
        case DatatypeEnum::ADatatype:
        case DatatypeEnum::Buffer:
        case DatatypeEnum::COUNT:
            return DatatypeEnum::ADatatype;
        // Messages that carry an optional image transformation.
        case DatatypeEnum::ImgDetections:
        case DatatypeEnum::SpatialImgDetections:
        case DatatypeEnum::AprilTags:
        case DatatypeEnum::Tracklets:
        case DatatypeEnum::PointCloudData:
        case DatatypeEnum::Map2D:
        case DatatypeEnum::Predictions:
        case DatatypeEnum::Classifications:
        case DatatypeEnum::Clusters:
        case DatatypeEnum::Keypoints:
        case DatatypeEnum::Lines:
            return DatatypeEnum::Transformable;
        // A type not listed above is a direct child of Buffer, Transformable included; a new type
        // with another parent needs its own case.
        default:
            return DatatypeEnum::Buffer;
    }
}

bool isDatatypeSubclassOf(DatatypeEnum parent, DatatypeEnum child) {
    // Values outside the enumeration name no message and descend from nothing.
    const auto inRange = [](DatatypeEnum t) {
        const auto v = static_cast<std::int32_t>(t);
        return v >= 0 && v < static_cast<std::int32_t>(DatatypeEnum::COUNT);
    };
    // Equal values outside the range still count as related, so COUNT against COUNT is true.
    if(!inRange(parent) || !inRange(child)) return parent == child;
    // Starts at the child itself, so a type counts as its own subclass. With parent Transformable
    // and child ImgFrame the walk visits ImgFrame, Buffer and ADatatype, then returns false.
    for(DatatypeEnum t = child;; t = datatypeParent(t)) {
        if(t == parent) return true;
        // Tested after the match so that ADatatype is found as a parent; without this exit the
        // loop would stay on the root for good.
        if(t == DatatypeEnum::ADatatype) return false;
    }
}

}  // namespace vnt
