#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/DatatypeEnum.hpp"

namespace vantrel {

namespace py = pybind11;

namespace datatypeenum_unit {

const char* const IS_DATATYPE_SUBCLASS_OF_DOC =
    parameterDoc("Whether a message type descends from another in the message class hierarchy. A type counts as its own\n"
        "descendant.",
        {{"parent", "The type that should be an ancestor"},
         {"child", "The type to test"}},
        "Returns:\n"
        "    True if child is parent or derives from it");

}  // namespace datatypeenum_unit

void DatatypeEnumBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace datatypeenum_unit;
    // Declarations.
    auto datatypeEnum = declareEnum<vnt::DatatypeEnum>(m, "DatatypeEnum", "");

    passChainOn(m, callstack);

    // Definitions.
    m.def("isDatatypeSubclassOf", &vnt::isDatatypeSubclassOf, IS_DATATYPE_SUBCLASS_OF_DOC);

    using D = vnt::DatatypeEnum;
    datatypeEnum.value("CalibrationMetrics", D::CalibrationMetrics)
        .value("GateControl", D::GateControl)
        .value("NeuralDepthConfig", D::NeuralDepthConfig)
        .value("ObjectTrackerConfig", D::ObjectTrackerConfig)
        .value("PacketizedData", D::PacketizedData)
        .value("PipelineEventAggregationConfig", D::PipelineEventAggregationConfig)
        .value("COUNT", D::COUNT)
        .value("ADatatype", D::ADatatype)
        .value("Buffer", D::Buffer)
        .value("Transformable", D::Transformable)
        .value("ImgFrame", D::ImgFrame)
        .value("EncodedFrame", D::EncodedFrame)
        .value("NNData", D::NNData)
        .value("ImageManipConfig", D::ImageManipConfig)
        .value("CameraControl", D::CameraControl)
        .value("ImgDetections", D::ImgDetections)
        .value("SpatialImgDetections", D::SpatialImgDetections)
        .value("DetectionParserConfig", D::DetectionParserConfig)
        .value("SegmentationParserConfig", D::SegmentationParserConfig)
        .value("SegmentationMask", D::SegmentationMask)
        .value("SystemInformation", D::SystemInformation)
        .value("SystemInformationZQV4", D::SystemInformationZQV4)
        .value("SpatialLocationCalculatorConfig", D::SpatialLocationCalculatorConfig)
        .value("SpatialLocationCalculatorData", D::SpatialLocationCalculatorData)
        .value("EdgeDetectorConfig", D::EdgeDetectorConfig)
        .value("AprilTagConfig", D::AprilTagConfig)
        .value("AprilTags", D::AprilTags)
        .value("Tracklets", D::Tracklets)
        .value("IMUData", D::IMUData)
        .value("StereoDepthConfig", D::StereoDepthConfig)
        .value("GPUStereoConfig", D::GPUStereoConfig)
        .value("FeatureTrackerConfig", D::FeatureTrackerConfig)
        .value("ThermalConfig", D::ThermalConfig)
        .value("ToFConfig", D::ToFConfig)
        .value("VppConfig", D::VppConfig)
        .value("TrackedFeatures", D::TrackedFeatures)
        .value("BenchmarkReport", D::BenchmarkReport)
        .value("MessageGroup", D::MessageGroup)
        .value("TransformData", D::TransformData)
        .value("Odometry", D::Odometry)
        .value("PointCloudConfig", D::PointCloudConfig)
        .value("PointCloudData", D::PointCloudData)
        .value("ImageAlignConfig", D::ImageAlignConfig)
        .value("AlignConfig", D::AlignConfig)
        .value("ImgAnnotations", D::ImgAnnotations)
        .value("MapData", D::MapData)
        .value("RGBDData", D::RGBDData)
        .value("PipelineEvent", D::PipelineEvent)
        .value("PipelineState", D::PipelineState)
        .value("ImageFiltersConfig", D::ImageFiltersConfig)
        .value("ToFDepthConfidenceFilterConfig", D::ToFDepthConfidenceFilterConfig)
        .value("DynamicCalibrationControl", D::DynamicCalibrationControl)
        .value("DynamicCalibrationResult", D::DynamicCalibrationResult)
        .value("AutoCalibrationConfig", D::AutoCalibrationConfig)
        .value("AutoCalibrationResult", D::AutoCalibrationResult)
        .value("CalibrationQuality", D::CalibrationQuality)
        .value("ImgDetectionsFilterConfig", D::ImgDetectionsFilterConfig)
        .value("Classifications", D::Classifications)
        .value("Keypoints", D::Keypoints)
        .value("Clusters", D::Clusters)
        .value("Map2D", D::Map2D)
        .value("Lines", D::Lines)
        .value("Predictions", D::Predictions)
        .value("FastSAMParserConfig", D::FastSAMParserConfig)
        .value("HRNetParserConfig", D::HRNetParserConfig)
        .value("MLSDParserConfig", D::MLSDParserConfig)
        .value("MPPalmDetectionParserConfig", D::MPPalmDetectionParserConfig)
        .value("PPTextDetectionParserConfig", D::PPTextDetectionParserConfig)
        .value("RFDETRParserConfig", D::RFDETRParserConfig)
        .value("SCRFDParserConfig", D::SCRFDParserConfig)
        .value("SuperAnimalParserConfig", D::SuperAnimalParserConfig)
        .value("YuNetParserConfig", D::YuNetParserConfig)
        .value("ClassificationSequenceParserConfig", D::ClassificationSequenceParserConfig)
        .value("MapOutputParserConfig", D::MapOutputParserConfig)
        .value("XFeatMonoParserConfig", D::XFeatMonoParserConfig)
        .value("XFeatStereoParserConfig", D::XFeatStereoParserConfig)
        .value("MultiDeviceCalibrationControl", D::MultiDeviceCalibrationControl)
        .value("MultiDeviceCalibrationResult", D::MultiDeviceCalibrationResult)
        .value("CoverageData", D::CoverageData);
}

}  // namespace vantrel
