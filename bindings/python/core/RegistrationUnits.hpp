#pragma once

#include "core/BindingCallstack.hpp"
#include "core/OpaqueTypes.hpp"

namespace vantrel {

// One struct per binding unit; each unit's source defines its bind().
#define VANTREL_BINDING_UNIT(Name)                                            \
    struct Name {                                                            \
        static void bind(pybind11::module_& m, BindingCallstack* callstack); \
    }

VANTREL_BINDING_UNIT(CommonBindings);
VANTREL_BINDING_UNIT(DatatypeEnumBindings);
VANTREL_BINDING_UNIT(ADatatypeBindings);
VANTREL_BINDING_UNIT(BufferBindings);
VANTREL_BINDING_UNIT(ProtoSerializableBindings);
VANTREL_BINDING_UNIT(TransformableBufferBindings);
VANTREL_BINDING_UNIT(AprilTagConfigBindings);
VANTREL_BINDING_UNIT(AprilTagsBindings);
VANTREL_BINDING_UNIT(EdgeDetectorConfigBindings);
VANTREL_BINDING_UNIT(FeatureTrackerConfigBindings);
VANTREL_BINDING_UNIT(ImageManipConfigBindings);
VANTREL_BINDING_UNIT(ImgDetectionsBindings);
VANTREL_BINDING_UNIT(ImgFrameBindings);
VANTREL_BINDING_UNIT(EncodedFrameBindings);
VANTREL_BINDING_UNIT(MessageGroupBindings);
VANTREL_BINDING_UNIT(NNDataBindings);
VANTREL_BINDING_UNIT(DetectionParserConfigBindings);
VANTREL_BINDING_UNIT(PipelineEventBindings);
VANTREL_BINDING_UNIT(PipelineStateBindings);
VANTREL_BINDING_UNIT(MapDataBindings);
VANTREL_BINDING_UNIT(GateControlBindings);
VANTREL_BINDING_UNIT(ModelTypeBindings);
VANTREL_BINDING_UNIT(LogBindings);
VANTREL_BINDING_UNIT(VersionBindings);
VANTREL_BINDING_UNIT(MessageQueueBindings);
VANTREL_BINDING_UNIT(OpenVINOBindings);
VANTREL_BINDING_UNIT(NodeBindings);
VANTREL_BINDING_UNIT(VideoEncoderBindings);
VANTREL_BINDING_UNIT(SyncBindings);
VANTREL_BINDING_UNIT(HostNodeBindings);
VANTREL_BINDING_UNIT(AssetManagerBindings);
VANTREL_BINDING_UNIT(PipelineBindings);
VANTREL_BINDING_UNIT(XLinkConnectionBindings);
VANTREL_BINDING_UNIT(PlatformBindings);
VANTREL_BINDING_UNIT(CrashDumpBindings);
VANTREL_BINDING_UNIT(DeviceBindings);
VANTREL_BINDING_UNIT(CalibrationHandlerBindings);

}  // namespace vantrel
