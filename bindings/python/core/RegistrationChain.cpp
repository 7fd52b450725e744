#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "core/BindingCallstack.hpp"
#include "core/RegistrationUnits.hpp"
#include "core/SimpleBaseTypes.hpp"
#include "vantrel/messages/ADatatype.hpp"
#include "vantrel/messages/Buffer.hpp"

namespace vantrel {

namespace py = pybind11;

namespace {

struct ChainEntry {
    const char* name;
    RegistrationFunction function;
};

// The fixed order of the units after CommonBindings. Units join at their
// place in this order as they are built:
// DatatypeEnum, ADatatype, Buffer, ProtoSerializable, TransformableBuffer,
// AprilTagConfig, AprilTags, CameraControl, EdgeDetectorConfig,
// FeatureTrackerConfig, ThermalConfig, ToFConfig, ImageManipConfig,
// ImgDetectionsFilterConfig, ImgDetections, ImgFrame, EncodedFrame, IMUData,
// MessageGroup, NNData, NeuralDepthConfig, GPUStereoConfig,
// SpatialImgDetections, DetectionParserConfig, SegmentationParserConfig,
// SegmentationMask, SpatialLocationCalculatorConfig,
// SpatialLocationCalculatorData, StereoDepthConfig, SystemInformation,
// SystemInformationZQV4, TrackedFeatures, Tracklets, BenchmarkReport,
// PointCloudConfig, ObjectTrackerConfig, PointCloudData, PipelineEvent,
// PipelineState, TransformData, Odometry, ImageAlignConfig, AlignConfig,
// ImgAnnotations, RGBDData, MapData, VppConfig, GateControl,
// DynamicCalibrationMessages, DynamicCalibrationControl,
// AutoCalibrationConfig, AutoCalibrationResult, Classifications, Clusters,
// Keypoints, Lines, Map2D, Predictions, MultiDeviceCalibrationControl,
// MultiDeviceCalibrationResult, ClassificationSequenceParserConfig,
// FastSAMParserConfig, HRNetParserConfig, MLSDParserConfig,
// MPPalmDetectionParserConfig, MapOutputParserConfig,
// PPTextDetectionParserConfig, RFDETRParserConfig, SCRFDParserConfig,
// SuperAnimalParserConfig, XFeatMonoParserConfig, XFeatStereoParserConfig,
// YuNetParserConfig, ModelType, Log, Version, MessageQueue, OpenVINO,
// NNArchive, Capability, CapabilityRange, ImgFrameCapability, Node,
// Benchmark, ColorCamera, Camera, MonoCamera, StereoDepth, NeuralNetwork,
// VideoEncoder, PointCloud, ImageManip, Warp, SPIOut, SPIIn,
// DetectionNetwork, SystemLogger, Script, SpatialLocationCalculator,
// SpatialDetectionNetwork, ObjectTracker, IMU, EdgeDetector, FeatureTracker,
// AprilTag, DetectionParser, SegmentationParser, UVC, Thermal, ToF, Sync,
// MessageDemux, HostNode, HostCamera, Display, Record, ImageFilters, Replay,
// ImageAlign, Stitching, ImgDetectionsFilter, Align, RGBD, Rectification,
// NeuralDepth, GPUStereo, Depth, NeuralAssistedStereo, Vpp, Gate,
// ToFStereoFusion, ClassificationParser, ClassificationSequenceParser,
// EmbeddingsParser, FastSAMParser, HRNetParser, ImageOutputParser,
// KeypointParser, LaneDetectionParser, MapOutputParser, MLSDParser,
// MPPalmDetectionParser, MultiDeviceCalibration, PPTextDetectionParser,
// RegressionParser, RFDETRParser, SCRFDParser, SuperAnimalParser,
// XFeatMonoParser, XFeatStereoParser, YuNetParser, BasaltVIO, RTABMapVIO,
// RTABMapSLAM, DynamicCalibration, AutoCalibration, AssetManager, Pipeline,
// XLinkConnection, Platform, CrashDump, Device, DeviceBootloader,
// CalibrationHandler, MultiDeviceCalibrationHandler, ModelZoo, EventsManager,
// RemoteConnection, Filters.
#define VANTREL_CHAIN_ENTRY(Unit) ChainEntry{#Unit, &Unit::bind}
std::vector<ChainEntry> registrationOrder() {
    return {
        VANTREL_CHAIN_ENTRY(DatatypeEnumBindings),
        VANTREL_CHAIN_ENTRY(ADatatypeBindings),
        VANTREL_CHAIN_ENTRY(BufferBindings),
        VANTREL_CHAIN_ENTRY(ProtoSerializableBindings),
        VANTREL_CHAIN_ENTRY(TransformableBufferBindings),
        VANTREL_CHAIN_ENTRY(AprilTagConfigBindings),
        VANTREL_CHAIN_ENTRY(AprilTagsBindings),
        VANTREL_CHAIN_ENTRY(EdgeDetectorConfigBindings),
        VANTREL_CHAIN_ENTRY(FeatureTrackerConfigBindings),
        VANTREL_CHAIN_ENTRY(ImageManipConfigBindings),
        VANTREL_CHAIN_ENTRY(ImgDetectionsBindings),
        VANTREL_CHAIN_ENTRY(ImgFrameBindings),
        VANTREL_CHAIN_ENTRY(EncodedFrameBindings),
        VANTREL_CHAIN_ENTRY(MessageGroupBindings),
        VANTREL_CHAIN_ENTRY(NNDataBindings),
        VANTREL_CHAIN_ENTRY(DetectionParserConfigBindings),
        VANTREL_CHAIN_ENTRY(PipelineEventBindings),
        VANTREL_CHAIN_ENTRY(PipelineStateBindings),
        VANTREL_CHAIN_ENTRY(MapDataBindings),
        VANTREL_CHAIN_ENTRY(GateControlBindings),
        VANTREL_CHAIN_ENTRY(ModelTypeBindings),
        VANTREL_CHAIN_ENTRY(LogBindings),
        VANTREL_CHAIN_ENTRY(VersionBindings),
        VANTREL_CHAIN_ENTRY(MessageQueueBindings),
        VANTREL_CHAIN_ENTRY(OpenVINOBindings),
        VANTREL_CHAIN_ENTRY(NodeBindings),
        VANTREL_CHAIN_ENTRY(VideoEncoderBindings),
        VANTREL_CHAIN_ENTRY(SyncBindings),
        VANTREL_CHAIN_ENTRY(HostNodeBindings),
        VANTREL_CHAIN_ENTRY(AssetManagerBindings),
        VANTREL_CHAIN_ENTRY(PipelineBindings),
        VANTREL_CHAIN_ENTRY(XLinkConnectionBindings),
        VANTREL_CHAIN_ENTRY(PlatformBindings),
        VANTREL_CHAIN_ENTRY(CrashDumpBindings),
        VANTREL_CHAIN_ENTRY(DeviceBindings),
        VANTREL_CHAIN_ENTRY(CalibrationHandlerBindings),
    };
}
#undef VANTREL_CHAIN_ENTRY

// Test hook: VANTREL_TESTING_FAIL_REGISTRATION names a unit whose
// registration raises instead of running, to exercise the failure path.
void failingRegistration(py::module_&, BindingCallstack*) {
    PyErr_SetString(PyExc_RuntimeError, "registration failed on request (VANTREL_TESTING_FAIL_REGISTRATION)");
    throw py::error_already_set();
}

RegistrationFunction resolve(const char* name, RegistrationFunction function) {
    const char* failing = std::getenv("VANTREL_TESTING_FAIL_REGISTRATION");
    if(failing != nullptr && std::string(failing) == name) return &failingRegistration;
    return function;
}

}  // namespace

void registrationChainEnd(py::module_&, BindingCallstack*) {}

void runRegistrationChain(py::module_& m) {
    // Pushed at the front in list order, so the first unit ends at the back,
    // which is the top of the stack; the terminator lies at the bottom.
    std::deque<RegistrationFunction> order;
    for(const auto& entry : registrationOrder()) {
        order.push_front(resolve(entry.name, entry.function));
    }
    order.push_front(&registrationChainEnd);
    BindingCallstack callstack(order);
    resolve("CommonBindings", &CommonBindings::bind)(m, &callstack);
    // Inherited message methods (getData, getTimestamp, ...) convert `self` directly.
    restoreSimpleBaseTypes({&typeid(vnt::ADatatype), &typeid(vnt::Buffer)});
}

}  // namespace vantrel
