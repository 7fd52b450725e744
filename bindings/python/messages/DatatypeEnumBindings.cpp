/*
 * Gives Python the enumeration of message types and a module function that tests whether one type
 * descends from another. The enum type is declared first, the callstack is passed on, and the
 * function and the members follow. Every member is a hand-written pair of a Python name and a C++
 * enumerator, so the table near the end must be kept in step with the C++ enum. The message
 * bindings tag their classes with values of this same enum, for example DatatypeEnum::Buffer for
 * Buffer.
 */
#include "core/DocText.hpp"
#include "core/EnumHelpers.hpp"
#include "core/RegistrationUnits.hpp"
#include "vantrel/messages/DatatypeEnum.hpp"

namespace vantrel {

namespace py = pybind11;

namespace datatypeenum_unit {

// The ancestor comes first and the type under test second, and swapping them compiles and runs
// without complaint because both have the same type. By this description, asking with Buffer and
// then GateControl tests whether GateControl descends from Buffer, and asking with the same type
// twice gives True. The names parent and child exist only in this text: the function is bound
// without py::arg, so Python callers must pass both by position.
const char* const IS_DATATYPE_SUBCLASS_OF_DOC =
    parameterDoc(
        "Whether a message type descends from another in the message class hierarchy. A type counts as its own\n"
        "descendant.",
        {{"parent", "The type that should be an ancestor"},
         {"child", "The type to test"}},
        "Returns:\n"
        "    True if child is parent or derives from it");

}  // namespace datatypeenum_unit

// Works in two stages around passChainOn: the bare enum type is registered before it, and the
// function and the members are filled in after it. The variable datatypeEnum carries the
// registered type across that call, so both stages work on one Python class. The function becomes
// an attribute of the module, not of the enum, and is called as isDatatypeSubclassOf(parent,
// child) on the module.
void DatatypeEnumBindings::bind(py::module_& m, BindingCallstack* callstack) {
    using namespace datatypeenum_unit;
    // Declarations.
    auto datatypeEnum = declareEnum<vnt::DatatypeEnum>(m, "DatatypeEnum", "");

    // Keep the enum declaration above this call and the definitions below it. pybind11 fixes the
    // signature text of a function at the moment def runs; with DatatypeEnum already registered,
    // the text for isDatatypeSubclassOf shows the Python name, where an unregistered type would
    // show its raw C++ name.
    passChainOn(m, callstack);

    // Definitions.
    m.def("isDatatypeSubclassOf", &vnt::isDatatypeSubclassOf, IS_DATATYPE_SUBCLASS_OF_DOC);

    using D = vnt::DatatypeEnum;
    // C++ offers no way to list the enumerators here, so a new message type reaches Python only
    // when a row is added. A misspelled enumerator on the right of a pair fails to compile, but a
    // misspelled string on the left compiles and produces a wrong Python name, so compare the two
    // when editing. The rows carry no numbers: each value comes from the C++ enum, and moving a
    // row does not change it. COUNT is listed like the message types, so code that walks the
    // members will meet it too.
    defineEnumMembers(datatypeEnum, {{"CalibrationMetrics", D::CalibrationMetrics},
                                     {"GateControl", D::GateControl},
                                     {"NeuralDepthConfig", D::NeuralDepthConfig},
                                     {"ObjectTrackerConfig", D::ObjectTrackerConfig},
                                     {"PacketizedData", D::PacketizedData},
                                     {"PipelineEventAggregationConfig", D::PipelineEventAggregationConfig},
                                     {"COUNT", D::COUNT},
                                     {"ADatatype", D::ADatatype},
                                     {"Buffer", D::Buffer},
                                     {"Transformable", D::Transformable},
                                     {"ImgFrame", D::ImgFrame},
                                     {"EncodedFrame", D::EncodedFrame},
                                     {"NNData", D::NNData},
                                     {"ImageManipConfig", D::ImageManipConfig},
                                     {"CameraControl", D::CameraControl},
                                     {"ImgDetections", D::ImgDetections},
                                     {"SpatialImgDetections", D::SpatialImgDetections},
                                     {"DetectionParserConfig", D::DetectionParserConfig},
                                     {"SegmentationParserConfig", D::SegmentationParserConfig},
                                     {"SegmentationMask", D::SegmentationMask},
                                     {"SystemInformation", D::SystemInformation},
                                     {"SystemInformationZQV4", D::SystemInformationZQV4},
                                     {"SpatialLocationCalculatorConfig", D::SpatialLocationCalculatorConfig},
                                     {"SpatialLocationCalculatorData", D::SpatialLocationCalculatorData},
                                     {"EdgeDetectorConfig", D::EdgeDetectorConfig},
                                     {"AprilTagConfig", D::AprilTagConfig},
                                     {"AprilTags", D::AprilTags},
                                     {"Tracklets", D::Tracklets},
                                     {"IMUData", D::IMUData},
                                     {"StereoDepthConfig", D::StereoDepthConfig},
                                     {"GPUStereoConfig", D::GPUStereoConfig},
                                     {"FeatureTrackerConfig", D::FeatureTrackerConfig},
                                     {"ThermalConfig", D::ThermalConfig},
                                     {"ToFConfig", D::ToFConfig},
                                     {"VppConfig", D::VppConfig},
                                     {"TrackedFeatures", D::TrackedFeatures},
                                     {"BenchmarkReport", D::BenchmarkReport},
                                     {"MessageGroup", D::MessageGroup},
                                     {"TransformData", D::TransformData},
                                     {"Odometry", D::Odometry},
                                     {"PointCloudConfig", D::PointCloudConfig},
                                     {"PointCloudData", D::PointCloudData},
                                     {"ImageAlignConfig", D::ImageAlignConfig},
                                     {"AlignConfig", D::AlignConfig},
                                     {"ImgAnnotations", D::ImgAnnotations},
                                     {"MapData", D::MapData},
                                     {"RGBDData", D::RGBDData},
                                     {"PipelineEvent", D::PipelineEvent},
                                     {"PipelineState", D::PipelineState},
                                     {"ImageFiltersConfig", D::ImageFiltersConfig},
                                     {"ToFDepthConfidenceFilterConfig", D::ToFDepthConfidenceFilterConfig},
                                     {"DynamicCalibrationControl", D::DynamicCalibrationControl},
                                     {"DynamicCalibrationResult", D::DynamicCalibrationResult},
                                     {"AutoCalibrationConfig", D::AutoCalibrationConfig},
                                     {"AutoCalibrationResult", D::AutoCalibrationResult},
                                     {"CalibrationQuality", D::CalibrationQuality},
                                     {"ImgDetectionsFilterConfig", D::ImgDetectionsFilterConfig},
                                     {"Classifications", D::Classifications},
                                     {"Keypoints", D::Keypoints},
                                     {"Clusters", D::Clusters},
                                     {"Map2D", D::Map2D},
                                     {"Lines", D::Lines},
                                     {"Predictions", D::Predictions},
                                     {"FastSAMParserConfig", D::FastSAMParserConfig},
                                     {"HRNetParserConfig", D::HRNetParserConfig},
                                     {"MLSDParserConfig", D::MLSDParserConfig},
                                     {"MPPalmDetectionParserConfig", D::MPPalmDetectionParserConfig},
                                     {"PPTextDetectionParserConfig", D::PPTextDetectionParserConfig},
                                     {"RFDETRParserConfig", D::RFDETRParserConfig},
                                     {"SCRFDParserConfig", D::SCRFDParserConfig},
                                     {"SuperAnimalParserConfig", D::SuperAnimalParserConfig},
                                     {"YuNetParserConfig", D::YuNetParserConfig},
                                     {"ClassificationSequenceParserConfig", D::ClassificationSequenceParserConfig},
                                     {"MapOutputParserConfig", D::MapOutputParserConfig},
                                     {"XFeatMonoParserConfig", D::XFeatMonoParserConfig},
                                     {"XFeatStereoParserConfig", D::XFeatStereoParserConfig},
                                     {"MultiDeviceCalibrationControl", D::MultiDeviceCalibrationControl},
                                     {"MultiDeviceCalibrationResult", D::MultiDeviceCalibrationResult},
                                     {"CoverageData", D::CoverageData}});
}

}  // namespace vantrel
