from __future__ import annotations
import collections.abc
import datetime
import numpy
import numpy.typing
import os
import pathlib
import typing
import vantrel
import vantrel.filters.params
import vantrel.nn_archive.v1
from . import internal
__all__: list[str] = ['Align', 'AprilTag', 'AutoCalibration', 'BasaltVIO', 'BenchmarkIn', 'BenchmarkOut', 'Camera', 'ColorCamera', 'Depth', 'DetectionNetwork', 'DetectionParser', 'Display', 'DynamicCalibration', 'EdgeDetector', 'FeatureTracker', 'GPUStereo', 'Gate', 'HostCamera', 'HostNode', 'IMU', 'ImageAlign', 'ImageFilters', 'ImageManip', 'ImgDetectionsFilter', 'MessageDemux', 'MonoCamera', 'NeuralAssistedStereo', 'NeuralDepth', 'NeuralNetwork', 'ObjectTracker', 'PointCloud', 'RGBD', 'RTABMapSLAM', 'RTABMapVIO', 'RecordMessage', 'RecordMetadataOnly', 'RecordVideo', 'Rectification', 'ReplayMessage', 'ReplayMetadataOnly', 'ReplayVideo', 'SPIIn', 'SPIOut', 'Script', 'SegmentationParser', 'SpatialDetectionNetwork', 'SpatialLocationCalculator', 'StereoDepth', 'Stitching', 'Sync', 'SystemLogger', 'Thermal', 'ThreadedHostNode', 'ToF', 'ToFBase', 'ToFDepthConfidenceFilter', 'UVC', 'VideoEncoder', 'Vpp', 'Warp', 'internal']
T = typing.TypeVar("T", bound=vantrel.Node)
class BenchmarkOut(vantrel.DeviceNode):
    """
    """
    def setFps(self, fps: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set FPS at which the node is sending out messages. 0 means as fast as possible
        """
    def setNumMessagesToSend(self, num: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets number of messages to send, by default send messages indefinitely
        
        Parameter ``num``:
            number of messages to send
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Message that will be sent repeatedly
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Send messages out as fast as possible
        """
class BenchmarkIn(vantrel.DeviceNode):
    """
    """
    def logReportsAsWarnings(self, logReportsAsWarnings: bool) -> None:
        """
        Log the reports as warnings
        """
    def measureIndividualLatencies(self, attachLatencies: bool) -> None:
        """
        Attach latencies to the report
        """
    def sendReportEveryNMessages(self, num: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify how many messages to measure for each report
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Receive messages as fast as possible
        """
    @property
    def passthrough(self) -> vantrel.Node.Output:
        """
        Passthrough for input messages (so the node can be placed between other nodes)
        """
    @property
    def report(self) -> vantrel.Node.Output:
        """
        Send a benchmark report when the set number of messages are received
        """
class NeuralNetwork(vantrel.DeviceNode):
    """
    NeuralNetwork node. Runs a neural inference on input data.
    """
    class Model:
        @typing.overload
        def __init__(self, modelDesc: vantrel.NNModelDescription) -> None:
            ...
        @typing.overload
        def __init__(self, nnArchive: vantrel.NNArchive) -> None:
            ...
        @typing.overload
        def __init__(self, model_id: str) -> None:
            ...
    Properties = vantrel.NeuralNetworkProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, nnArchive: vantrel.NNArchive) -> typing.Self:
        """
        Build NeuralNetwork node. Connect output to this node's input and sets up the
        NNArchive.
        
        Parameter ``output:``:
            Output to link
        
        Parameter ``nnArchive:``:
            Neural network archive
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: Camera, model: vantrel.NNModelDescription | vantrel.NNArchive | str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Override the archive's resize mode. If omitted, CROP resize mode is used.
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: Camera, model: vantrel.NNModelDescription | vantrel.NNArchive | str, capability: vantrel.ImgFrameCapability) -> typing.Self:
        """
        Build NeuralNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``capability:``:
            Camera capabilities override
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: Camera, modelDesc: vantrel.NNModelDescription, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Override the archive's resize mode. If omitted, CROP resize mode is used.
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: Camera, model: vantrel.NNArchive, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Override the archive's resize mode. If omitted, CROP resize mode is used.
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: Camera, model: str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Override the archive's resize mode. If omitted, CROP resize mode is used.
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: ReplayVideo, model: vantrel.NNModelDescription | vantrel.NNArchive | str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect ReplayVideo output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            ReplayVideo node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: ReplayVideo, modelDesc: vantrel.NNModelDescription, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect ReplayVideo output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            ReplayVideo node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: ReplayVideo, model: str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect ReplayVideo output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            ReplayVideo node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    @typing.overload
    def build(self, input: ReplayVideo, nnArchive: vantrel.NNArchive, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        """
        Build NeuralNetwork node. Connect ReplayVideo output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            ReplayVideo node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Returns:
            Shared pointer to NeuralNetwork node
        """
    def getNNArchive(self) -> vantrel.NNArchive | None:
        """
        Get the archive owned by this Node.
        
        Returns:
            constant reference to this Nodes archive
        """
    def getNumInferenceThreads(self) -> int:
        """
        How many inference threads will be used to run the network
        
        Returns:
            Number of threads, 0, 1 or 2. Zero means AUTO
        """
    def setBackend(self, setBackend: str) -> None:
        """
        Specifies backend to use
        
        Parameter ``backend:``:
            String specifying backend to use
        """
    def setBackendProperties(self, setBackendProperties: collections.abc.Mapping[str, str]) -> None:
        """
        Set backend properties
        
        Parameter ``backendProperties:``:
            backend properties map
        """
    @typing.overload
    def setBlob(self, blob: vantrel.OpenVINO.Blob) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        
        Parameter ``blob:``:
            Network blob
        """
    @typing.overload
    def setBlob(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Same functionality as the setBlobPath(). Load network blob into assets and use
        once pipeline is started.
        
        Throws:
            Error if file doesn't exist or isn't a valid network blob.
        
        Parameter ``path:``:
            Path to network blob
        """
    def setBlobPath(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        
        Throws:
            Error if file doesn't exist or isn't a valid network blob.
        
        Parameter ``path:``:
            Path to network blob
        """
    def setFromModelZoo(self, description: vantrel.NNModelDescription, useCached: bool = True) -> None:
        """
        Download model from zoo and set it for this Node
        
        Parameter ``description:``:
            Model description to download
        
        Parameter ``useCached:``:
            Use cached model if available
        """
    def setModelFromDeviceZoo(self, model: vantrel.DeviceModelZoo) -> None:
        """
        Set the model from the device model zoo. Only applicable for ZQV4 devices with OS
            1.20.5 or higher
        
        Parameter ``model:``:
            Model to use
        """
    def setModelPath(self, modelPath: os.PathLike[str] | str | bytes) -> None:
        """
        Load network model into assets.
        
        Parameter ``modelPath:``:
            Path to the model file. DLC and other custom model files are loaded
        lazily and must remain available and unchanged until the pipeline has been
        built.
        """
    @typing.overload
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default
        number of shaves.
        
        Parameter ``nnArchive:``:
            NNArchive to set
        """
    @typing.overload
    def setNNArchive(self, nnArchive: vantrel.NNArchive, numShaves: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set NNArchive for this Node, throws if the archive's type is not SUPERBLOB
        
        Parameter ``nnArchive:``:
            NNArchive to set
        
        Parameter ``numShaves:``:
            Number of shaves to use
        """
    def setNumInferenceThreads(self, numThreads: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many threads should the node use to run the network.
        
        Parameter ``numThreads:``:
            Number of threads to dedicate to this node
        """
    def setNumNCEPerInferenceThread(self, numNCEPerThread: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many Neural Compute Engines should a single thread use for inference
        
        Parameter ``numNCEPerThread:``:
            Number of NCE per thread
        """
    def setNumPoolFrames(self, numFrames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies how many frames will be available in the pool
        
        Parameter ``numFrames:``:
            How many frames will pool have
        """
    def setNumShavesPerInferenceThread(self, numShavesPerInferenceThread: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many Shaves should a single thread use for inference
        
        Parameter ``numShavesPerThread:``:
            Number of shaves per thread
        """
    @typing.overload
    def setOtherModelFormat(self, model: bytes) -> None:
        """
        Load network model into assets and use once pipeline is started.
        
        Parameter ``model:``:
            Network model (ONNX bytes for emulated devices)
        """
    @typing.overload
    def setOtherModelFormat(self, model: vantrel.VectorUInt8) -> None:
        """
        Load network model into assets and use once pipeline is started.
        
        Parameter ``model:``:
            Network model (ONNX bytes for emulated devices)
        """
    @typing.overload
    def setOtherModelFormat(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Load network model into assets and use once pipeline is started.
        
        Parameter ``model:``:
            Network model (ONNX bytes for emulated devices)
        """
    @typing.overload
    def setOtherModelFormat(self, model: bytes) -> None:
        """
        Load network model into assets and use once pipeline is started.
        
        Parameter ``model:``:
            Network model (ONNX bytes for emulated devices)
        """
    @typing.overload
    def setOtherModelFormat(self, model: typing.Annotated[numpy.typing.ArrayLike, numpy.uint8]) -> None:
        """
        Load network model into assets and use once pipeline is started.
        
        Parameter ``model:``:
            Network model (ONNX bytes for emulated devices)
        """
    @typing.overload
    def setOtherModelFormat(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Register a network model file for lazy asset loading. The file must remain available and unchanged until the pipeline has
        been built.
        
        Throws:
            Error if file doesn't exist or isn't a valid network model.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input message with data to be inferred upon
        """
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        """
        Inputs mapped to network inputs. Useful for inferring from separate data sources
        Default input is non-blocking with queue size 1 and waits for messages
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs NNData message that carries inference results
        """
    @property
    def passthrough(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the inference was performed.
        
        Suitable for when input queue is set to non-blocking behavior.
        """
    @property
    def passthroughs(self) -> vantrel.Node.OutputMap:
        """
        Passthroughs which correspond to specified input
        """
class VideoEncoder(vantrel.DeviceNode):
    """
    VideoEncoder node. Encodes frames into MJPEG, H264 or H265.
    """
    Properties = vantrel.VideoEncoderProperties
    def __init__(self, input: vantrel.Node.Output, bitrate: typing.SupportsFloat | typing.SupportsIndex = 0.0, frameRate: typing.SupportsFloat | typing.SupportsIndex = 30.0, profile: vantrel.VideoEncoderProperties.Profile = vantrel.VideoEncoderProperties.Profile.H264_BASELINE, keyframeFrequency: typing.SupportsInt | typing.SupportsIndex = 30, lossless: bool = False, quality: typing.SupportsInt | typing.SupportsIndex = 80) -> None:
        ...
    def build(self, input: vantrel.Node.Output, bitrate: typing.SupportsFloat | typing.SupportsIndex = 0.0, frameRate: typing.SupportsFloat | typing.SupportsIndex = 30.0, profile: vantrel.VideoEncoderProperties.Profile = vantrel.VideoEncoderProperties.Profile.H264_BASELINE, keyframeFrequency: typing.SupportsInt | typing.SupportsIndex = 30, lossless: bool = False, quality: typing.SupportsInt | typing.SupportsIndex = 80) -> VideoEncoder:
        ...
    def getBitrate(self) -> int:
        """
        Get bitrate in bps
        """
    def getBitrateKbps(self) -> int:
        """
        Get bitrate in kbps
        """
    def getFrameRate(self) -> float:
        """
        Get frame rate
        """
    def getKeyframeFrequency(self) -> int:
        """
        Get keyframe frequency
        """
    def getLossless(self) -> bool:
        """
        Get lossless mode. Applies only when using [M]JPEG profile.
        """
    def getMaxOutputFrameSize(self) -> int:
        ...
    def getNumBFrames(self) -> int:
        """
        Get number of B frames
        """
    def getNumFramesPool(self) -> int:
        """
        Get number of frames in pool
        
        Returns:
            Number of pool frames
        """
    def getProfile(self) -> vantrel.VideoEncoderProperties.Profile:
        """
        Get profile
        """
    def getQuality(self) -> int:
        """
        Get quality
        """
    def getRateControlMode(self) -> vantrel.VideoEncoderProperties.RateControlMode:
        """
        Get rate control mode
        """
    def setBitrate(self, bitrate: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set output bitrate in bps, for CBR rate control mode. 0 for auto (based on
        frame size and FPS)
        """
    def setBitrateKbps(self, bitrateKbps: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set output bitrate in kbps, for CBR rate control mode. 0 for auto (based on
        frame size and FPS)
        """
    def setDefaultProfilePreset(self, fps: typing.SupportsFloat | typing.SupportsIndex, profile: vantrel.VideoEncoderProperties.Profile) -> None:
        """
        Sets a default preset based on specified frame rate and profile
        
        Parameter ``fps``:
            Frame rate in frames per second
        
        Parameter ``profile``:
            Encoding profile
        """
    def setFrameRate(self, frameRate: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets expected frame rate
        
        Parameter ``frameRate``:
            Frame rate in frames per second
        """
    def setKeyframeFrequency(self, freq: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set keyframe frequency. Every Nth frame a keyframe is inserted.
        
        Applicable only to H264 and H265 profiles
        
        Examples:
        
        - 30 FPS video, keyframe frequency: 30. Every 1s a keyframe will be
        inserted
        
        - 60 FPS video, keyframe frequency: 180. Every 3s a keyframe will be
        inserted
        """
    def setLossless(self, arg0: bool) -> None:
        """
        Set lossless mode. Applies only to [M]JPEG profile
        
        Parameter ``lossless``:
            True to enable lossless jpeg encoding, false otherwise
        """
    def setMaxOutputFrameSize(self, maxFrameSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies maximum output encoded frame size
        """
    def setNumBFrames(self, numBFrames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of B frames to be inserted
        """
    def setNumFramesPool(self, frames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in pool
        
        Parameter ``frames``:
            Number of pool frames
        """
    def setProfile(self, profile: vantrel.VideoEncoderProperties.Profile) -> None:
        """
        Set encoding profile
        """
    def setQuality(self, quality: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Parameter ``quality``:
            Value between 0-100%. Approximates quality
        """
    def setRateControlMode(self, mode: vantrel.VideoEncoderProperties.RateControlMode) -> None:
        """
        Set rate control mode
        """
    @property
    def bitstream(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries BITSTREAM encoded (MJPEG, H264 or
        H265) frame data. Mutually exclusive with out.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input for NV12 ImgFrame to be encoded
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs EncodedFrame message that carries encoded (MJPEG, H264 or H265)
        frame data. Mutually exclusive with bitstream.
        """
class PointCloud(vantrel.DeviceNode):
    """
    PointCloud node. Computes point cloud from depth frames.
    
    One depth stream is linked to `inputDepth` (optionally colorized through
    `getColorInput()`). Additional depth streams can be linked with
    `getDepthInput(name)`; every stream is deprojected with its own intrinsics,
    transformed into the common target coordinate system using its frame extrinsics
    and the merged result is sent as a single PointCloudData message. Depth streams
    from several devices share a coordinate system once the pipeline carries a
    multi-device calibration (Pipeline::setMultiDeviceCalibration).
    
    On the host the streams of a synced group are deprojected concurrently, one
    thread per stream; useCPUMT additionally splits every stream over several
    threads. useGPU computes on the GPU: on an ZQV4 device through OpenCL, on the
    host through Kompute when compiled in. The compute method is part of the node
    properties, so it also applies when the node runs on the device.
    
    The output can be expressed in the coordinate system of any camera socket or
    housing of any device in the pipeline (setTargetCoordinateSystem). Targets on
    another device than the one owning the reference camera of a depth frame are
    resolved through the multi-device calibration of the pipeline and the
    calibration of the target device.
    """
    class Backend:
        """
        Members:
        
          HW
        
          CPU
        
          GPU
        
          AUTO
        """
        AUTO: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        CPU: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        GPU: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        HW: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        __members__: typing.ClassVar[dict[str, vantrel.ImageManipProperties.Backend]]
        @typing.overload
        def __eq__(self: vantrel.ImageManipProperties.Backend, other: vantrel.ImageManipProperties.Backend) -> bool:
            ...
        @typing.overload
        def __eq__(self: vantrel.ImageManipProperties.Backend, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self: vantrel.ImageManipProperties.Backend) -> int:
            ...
        def __init__(self: vantrel.ImageManipProperties.Backend, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self: vantrel.ImageManipProperties.Backend) -> int:
            ...
        @typing.overload
        def __ne__(self: vantrel.ImageManipProperties.Backend, other: vantrel.ImageManipProperties.Backend) -> bool:
            ...
        @typing.overload
        def __ne__(self: vantrel.ImageManipProperties.Backend, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self: vantrel.ImageManipProperties.Backend, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    Properties = vantrel.PointCloudProperties
    @staticmethod
    def getColorInputKey(name: str) -> str:
        """
        The Sync key of the colour stream paired with a depth stream.
        """
    @staticmethod
    def getDepthInputKey(name: str) -> str:
        """
        The Sync key of a depth stream: "depth", or "depth/<name>".
        """
    def getBackend(self) -> vantrel.ImageManipProperties.Backend:
        """
        The configured backend (AUTO reads as GPU).
        """
    @typing.overload
    def getColorInput(self) -> vantrel.Node.Input:
        """
        The colour input of the default depth stream, created on first use: RGB888i frames
        aligned to the depth and of its size colour the cloud.
        """
    @typing.overload
    def getColorInput(self, name: str) -> vantrel.Node.Input:
        """
        Gets or creates the colour input paired with depth stream `name`; an empty name
        refers to the default colour input.
        """
    def getDepthInput(self, name: str) -> vantrel.Node.Input:
        """
        Gets or creates the depth input of stream `name`; an empty name refers to
        `inputDepth`.
        """
    def getDepthInputNames(self) -> list[str]:
        """
        Names of the depth streams, the default (unnamed) stream first.
        """
    def getNumThreads(self) -> int:
        """
        Threads per depth stream; single-threaded CPU reports one.
        """
    def setBackend(self, backend: vantrel.ImageManipProperties.Backend) -> PointCloud:
        """
        Selects the compute backend: CPU, GPU or AUTO (GPU when available).
        """
    def setDeviceCalibration(self, deviceId: str, calibration: vantrel.CalibrationHandler) -> None:
        """
        Overrides the calibration used for a device (recorded or offline streams); only
        used on the host, to be called before the pipeline starts.
        """
    def setNumFramesPool(self, numFramesPool: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify number of frames in pool.
        """
    def setNumThreads(self, numThreads: typing.SupportsInt | typing.SupportsIndex) -> PointCloud:
        """
        CPU threads per depth stream; with the CPU backend also selects CPU_MT or CPU.
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on host.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetCamera: vantrel.CameraBoardSocket) -> None:
        """
        Target: a camera socket of the device owning the depth frame's reference camera.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, housingCS: vantrel.HousingCoordinateSystem) -> None:
        """
        Target: a housing coordinate system of that device.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetDeviceId: str, targetCamera: vantrel.CameraBoardSocket) -> None:
        """
        Target: a camera socket of any device of the pipeline.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetDeviceId: str, housingCS: vantrel.HousingCoordinateSystem) -> None:
        """
        Target: a housing coordinate system of any device of the pipeline.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetCamera: vantrel.CameraBoardSocket, useSpecTranslation: bool) -> None:
        """
        **Deprecated:** Use setTargetCoordinateSystem(targetCamera) instead.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, housingCS: vantrel.HousingCoordinateSystem, useSpecTranslation: bool) -> None:
        """
        **Deprecated:** Use setTargetCoordinateSystem(housingCS) instead.
        """
    def useCPU(self) -> None:
        """
        Use single-threaded CPU for processing (one thread per depth stream).
        """
    def useCPUMT(self, numThreads: typing.SupportsInt | typing.SupportsIndex = 2) -> None:
        """
        Use multi-threaded CPU for processing
        
        Parameter ``numThreads``:
            Number of threads to use
        """
    def useGPU(self, device: typing.SupportsInt | typing.SupportsIndex = 0) -> None:
        """
        Use GPU for processing; without a GPU at run time the node warns and falls back
        to the CPU.
        
        Parameter ``device``:
            GPU device index
        """
    @property
    def initialConfig(self) -> vantrel.PointCloudConfig:
        """
        Initial config to use when computing the point cloud.
        """
    @property
    def inputColor(self) -> vantrel.Node.Input:
        ...
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input PointCloudConfig message with ability to modify parameters in runtime.
        Default queue is non-blocking with size 4.
        """
    @property
    def inputDepth(self) -> vantrel.Node.Input:
        ...
    @property
    def outputPointCloud(self) -> vantrel.Node.Output:
        """
        Outputs PointCloudData message
        """
    @property
    def passthroughDepth(self) -> vantrel.Node.Output:
        """
        The depth frames the cloud was computed from; with several streams every depth
        frame of the merged group, in stream order.
        """
    @property
    def sync(self) -> Sync:
        ...
class ImageManip(vantrel.DeviceNode):
    """
    ImageManip node. Capability to crop, resize, warp, ... incoming image frames
    """
    class PerformanceMode:
        """
        Members:
        
          BALANCED
        
          PERFORMANCE
        
          LOW_POWER
        """
        BALANCED: typing.ClassVar[vantrel.ImageManipProperties.PerformanceMode]
        LOW_POWER: typing.ClassVar[vantrel.ImageManipProperties.PerformanceMode]
        PERFORMANCE: typing.ClassVar[vantrel.ImageManipProperties.PerformanceMode]
        __members__: typing.ClassVar[dict[str, vantrel.ImageManipProperties.PerformanceMode]]
        @typing.overload
        def __eq__(self: vantrel.ImageManipProperties.PerformanceMode, other: vantrel.ImageManipProperties.PerformanceMode) -> bool:
            ...
        @typing.overload
        def __eq__(self: vantrel.ImageManipProperties.PerformanceMode, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self: vantrel.ImageManipProperties.PerformanceMode) -> int:
            ...
        def __init__(self: vantrel.ImageManipProperties.PerformanceMode, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self: vantrel.ImageManipProperties.PerformanceMode) -> int:
            ...
        @typing.overload
        def __ne__(self: vantrel.ImageManipProperties.PerformanceMode, other: vantrel.ImageManipProperties.PerformanceMode) -> bool:
            ...
        @typing.overload
        def __ne__(self: vantrel.ImageManipProperties.PerformanceMode, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self: vantrel.ImageManipProperties.PerformanceMode, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    class Backend:
        """
        Members:
        
          HW
        
          CPU
        
          GPU
        
          AUTO
        """
        AUTO: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        CPU: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        GPU: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        HW: typing.ClassVar[vantrel.ImageManipProperties.Backend]
        __members__: typing.ClassVar[dict[str, vantrel.ImageManipProperties.Backend]]
        @typing.overload
        def __eq__(self: vantrel.ImageManipProperties.Backend, other: vantrel.ImageManipProperties.Backend) -> bool:
            ...
        @typing.overload
        def __eq__(self: vantrel.ImageManipProperties.Backend, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self: vantrel.ImageManipProperties.Backend) -> int:
            ...
        def __init__(self: vantrel.ImageManipProperties.Backend, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self: vantrel.ImageManipProperties.Backend) -> int:
            ...
        @typing.overload
        def __ne__(self: vantrel.ImageManipProperties.Backend, other: vantrel.ImageManipProperties.Backend) -> bool:
            ...
        @typing.overload
        def __ne__(self: vantrel.ImageManipProperties.Backend, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self: vantrel.ImageManipProperties.Backend, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    Properties = vantrel.ImageManipProperties
    def setBackend(self, arg0: vantrel.ImageManipProperties.Backend) -> ImageManip:
        """
        Set CPU as backend preference
        
        Parameter ``backend``:
            Backend preference
        
        Hardware-accelerated backends can cause some unexpected behavior when using
        multiple ImageManip nodes in series. Currently, the only operation affected is
        downscaling.
        """
    def setMaxOutputFrameSize(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify maximum size of output image.
        
        Parameter ``maxFrameSize``:
            Maximum frame size in bytes
        """
    def setMaxPoolSize(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify maximum size of the output pool
        
        Parameter ``maxPoolSize``:
            Maximum pool size in bytes
        """
    def setNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify number of frames in the output pool
        
        Parameter ``numFramesPool``:
            Number of frames in the output pool
        """
    def setPerformanceMode(self, arg0: vantrel.ImageManipProperties.PerformanceMode) -> ImageManip:
        """
        Set performance mode
        
        Parameter ``performanceMode``:
            Performance mode
        """
    def setRunOnHost(self, runOnHost: bool = True) -> ImageManip:
        """
        Specify whether to run on host or device
        
        Parameter ``runOnHost``:
            Run node on host
        """
    @property
    def initialConfig(self) -> vantrel.ImageManipConfig:
        """
        Initial config to use when manipulating frames
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input ImageManipConfig message with ability to modify parameters in runtime
        """
    @property
    def inputImage(self) -> vantrel.Node.Input:
        """
        Input image to be modified
        """
    @property
    def out(self) -> vantrel.Node.Output:
        ...
class Warp(vantrel.DeviceNode):
    """
    Warp node. Capability to crop, resize, warp, ... incoming image frames
    """
    Properties = vantrel.WarpProperties
    def getHwIds(self) -> list[int]:
        """
        Retrieve which hardware warp engines to use
        """
    def getInterpolation(self) -> vantrel.Interpolation:
        """
        Retrieve which interpolation method to use
        """
    def setHwIds(self, arg0: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Specify which hardware warp engines to use
        
        Parameter ``ids``:
            Which warp engines to use (0, 1, 2)
        """
    def setInterpolation(self, arg0: vantrel.Interpolation) -> None:
        """
        Specify which interpolation method to use
        
        Parameter ``interpolation``:
            type of interpolation
        """
    def setMaxOutputFrameSize(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify maximum size of output image.
        
        Parameter ``maxFrameSize``:
            Maximum frame size in bytes
        """
    def setNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify number of frames in pool.
        
        Parameter ``numFramesPool``:
            How many frames should the pool have
        """
    @typing.overload
    def setOutputSize(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets output frame size in pixels
        
        Parameter ``width``:
            Output frame width
        
        Parameter ``height``:
            Output frame height
        """
    @typing.overload
    def setOutputSize(self, arg0: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def setWarpMesh(self, arg0: vantrel.VectorPoint2f, arg1: typing.SupportsInt | typing.SupportsIndex, arg2: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def setWarpMesh(self, arg0: collections.abc.Sequence[tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]], arg1: typing.SupportsInt | typing.SupportsIndex, arg2: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def inputImage(self) -> vantrel.Node.Input:
        """
        Input image to be modified Default queue is blocking with size 8
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries warped image.
        """
class SPIOut(vantrel.DeviceNode):
    """
    SPIOut node. Sends messages over SPI.
    """
    Properties = vantrel.SPIOutProperties
    def setBusId(self, id: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies SPI Bus number to use
        
        Parameter ``id``:
            SPI Bus id
        """
    def setStreamName(self, name: str) -> None:
        """
        Specifies stream name over which the node will send data
        
        Parameter ``name``:
            Stream name
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input for any type of messages to be transferred over SPI stream Default queue
        is blocking with size 8
        """
class SPIIn(vantrel.DeviceNode):
    """
    SPIIn node. Receives messages over SPI.
    """
    Properties = vantrel.SPIInProperties
    def getBusId(self) -> int:
        ...
    def getMaxDataSize(self) -> int:
        ...
    def getNumFrames(self) -> int:
        ...
    def getStreamName(self) -> str:
        ...
    def setBusId(self, id: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies SPI Bus number to use
        
        Parameter ``id``:
            SPI Bus id
        """
    def setMaxDataSize(self, maxDataSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set maximum message size it can receive
        
        Parameter ``maxDataSize``:
            Maximum size in bytes
        """
    def setNumFrames(self, numFrames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in pool for sending messages forward
        
        Parameter ``numFrames``:
            Maximum number of frames in pool
        """
    def setStreamName(self, name: str) -> None:
        """
        Specifies stream name over which the node will receive data
        
        Parameter ``name``:
            Stream name
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs message of same type as send from host.
        """
class DetectionNetwork(vantrel.DeviceNodeGroup):
    """
    DetectionNetwork, base for different network specializations
    """
    class Model:
        @typing.overload
        def __init__(self: NeuralNetwork.Model, modelDesc: vantrel.NNModelDescription) -> None:
            ...
        @typing.overload
        def __init__(self: NeuralNetwork.Model, nnArchive: vantrel.NNArchive) -> None:
            ...
        @typing.overload
        def __init__(self: NeuralNetwork.Model, model_id: str) -> None:
            ...
    def __init__(self, input: vantrel.Node.Output, nnArchive: vantrel.NNArchive, confidenceThreshold: typing.SupportsFloat | typing.SupportsIndex | None = None) -> None:
        ...
    @typing.overload
    def build(self, input: vantrel.Node.Output, nnArchive: vantrel.NNArchive, confidenceThreshold: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        ...
    @typing.overload
    def build(self, input: Camera, model: vantrel.NNModelDescription | vantrel.NNArchive | str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build DetectionNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network
        
        Returns:
            Shared pointer to DetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, model: vantrel.NNModelDescription | vantrel.NNArchive | str, capability: vantrel.ImgFrameCapability) -> typing.Self:
        """
        Build DetectionNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``capability:``:
            Camera capabilities override
        
        Returns:
            Shared pointer to DetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, model: vantrel.NNModelDescription, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build DetectionNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network
        
        Returns:
            Shared pointer to DetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, nnArchive: vantrel.NNArchive, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build DetectionNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network
        
        Returns:
            Shared pointer to DetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, model: str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build DetectionNetwork node. Connect Camera output to this node's input and
        configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network
        
        Returns:
            Shared pointer to DetectionNetwork node
        """
    @typing.overload
    def build(self, input: ReplayVideo, model: vantrel.NNModelDescription | vantrel.NNArchive | str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        ...
    @typing.overload
    def build(self, input: ReplayVideo, model: vantrel.NNModelDescription, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        ...
    @typing.overload
    def build(self, input: ReplayVideo, model: str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        ...
    @typing.overload
    def build(self, input: ReplayVideo, nnArchive: vantrel.NNArchive, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> typing.Self:
        ...
    def getClasses(self) -> list[str] | None:
        """
        Get classes labels
        """
    def getConfidenceThreshold(self) -> float:
        """
        Retrieves threshold at which to filter the rest of the detections.
        
        Returns:
            Detection confidence
        """
    def getNumInferenceThreads(self) -> int:
        """
        How many inference threads will be used to run the network
        
        Returns:
            Number of threads, 0, 1 or 2. Zero means AUTO
        """
    def setBackend(self, setBackend: str) -> None:
        """
        Specifies backend to use
        """
    def setBackendProperties(self, setBackendProperties: collections.abc.Mapping[str, str]) -> None:
        """
        Set backend properties
        """
    @typing.overload
    def setBlob(self, blob: vantrel.OpenVINO.Blob) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        """
    @typing.overload
    def setBlob(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Same functionality as the setBlobPath().
        """
    def setBlobPath(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        
        Throws:
            Error if file doesn't exist or isn't a valid network blob.
        """
    def setConfidenceThreshold(self, thresh: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specifies confidence threshold at which to filter the rest of the detections.
        
        Parameter ``thresh:``:
            Detection confidence must be greater than specified threshold to be added to the list
        """
    @typing.overload
    def setFromModelZoo(self, description: vantrel.NNModelDescription, numShaves: typing.SupportsInt | typing.SupportsIndex, useCached: bool = True) -> None:
        """
        Download model from zoo and set it for this node.
        """
    @typing.overload
    def setFromModelZoo(self, description: vantrel.NNModelDescription, useCached: bool = True) -> None:
        """
        Download model from zoo and set it for this Node
        """
    def setModelPath(self, modelPath: os.PathLike[str] | str | bytes) -> None:
        """
        Load network model into assets. Custom model files are read lazily and must
        stay available and unchanged until the pipeline is built.
        """
    @typing.overload
    def setNNArchive(self, archive: vantrel.NNArchive) -> None:
        """
        Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default
        number of shaves.
        """
    @typing.overload
    def setNNArchive(self, archive: vantrel.NNArchive, numShaves: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default
        number of shaves.
        """
    def setNumInferenceThreads(self, numThreads: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many threads should the node use to run the network.
        """
    def setNumNCEPerInferenceThread(self, numNCEPerThread: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many Neural Compute Engines should a single thread use for inference
        """
    def setNumPoolFrames(self, numFrames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies how many frames will be available in the pool
        """
    def setNumShavesPerInferenceThread(self, numShavesPerInferenceThread: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many Shaves should a single thread use for inference
        """
    @property
    def detectionParser(self) -> DetectionParser:
        ...
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input message with data to be inferred upon
        """
    @property
    def neuralNetwork(self) -> NeuralNetwork:
        ...
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs ImgDetections message that carries parsed detection results. Overrides
        NeuralNetwork::out with ImgDetections output message type.
        """
    @property
    def outNetwork(self) -> vantrel.Node.Output:
        """
        Outputs unparsed inference results.
        """
    @property
    def passthrough(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the inference was performed.
        
        Suitable for when input queue is set to non-blocking behavior.
        """
class SystemLogger(vantrel.DeviceNode):
    """
    SystemLogger node. Send system information periodically.
    """
    def getRate(self) -> float:
        """
        Gets logging rate, at which messages will be sent out
        """
    def setRate(self, hz: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specify logging rate, at which messages will be sent out
        
        Parameter ``hz``:
            Sending rate in hertz (messages per second)
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs SystemInformation[ZQV4] message that carries various system information
        like memory and CPU usage, temperatures, ... For series 2 devices output
        SystemInformation message, for series 4 devices output SystemInformationZQV4
        message
        """
class Script(vantrel.DeviceNode):
    """
    """
    Properties = vantrel.ScriptProperties
    def getProcessor(self) -> vantrel.ProcessorType:
        """
        Get on which processor the script should run
        
        Returns:
            Processor type - Leon CSS or Leon MSS
        """
    def getScriptName(self) -> str:
        """
        Returns:
            name of script
        """
    def getScriptPath(self) -> pathlib.Path:
        """
        Returns:
            filesystem path from where script was loaded, an empty path otherwise
        """
    def setProcessor(self, arg0: vantrel.ProcessorType) -> None:
        """
        Set on which processor the script should run
        
        Parameter ``type``:
            Processor type - Leon CSS or Leon MSS
        """
    @typing.overload
    def setScript(self, script: str, name: str = '') -> None:
        """
        Sets script data to be interpreted
        
        Parameter ``script``:
            Script string to be interpreted
        
        Parameter ``name``:
            Optionally set a name of this script
        """
    @typing.overload
    def setScript(self, data: vantrel.VectorUInt8, name: str = '') -> None:
        """
        Sets script data to be interpreted
        
        Parameter ``data``:
            Binary data that represents the script to be interpreted
        
        Parameter ``name``:
            Optionally set a name of this script
        """
    @typing.overload
    def setScriptPath(self, arg0: os.PathLike[str] | str | bytes, arg1: str) -> None:
        """
        Specify local filesystem path to load the script
        
        Parameter ``path``:
            Filesystem path to load the script
        
        Parameter ``name``:
            Optionally set a name of this script, otherwise the name defaults to the
            path
        """
    @typing.overload
    def setScriptPath(self, path: os.PathLike[str] | str | bytes, name: str = '') -> None:
        """
        Specify local filesystem path to load the script
        
        Parameter ``path``:
            Filesystem path to load the script
        
        Parameter ``name``:
            Optionally set a name of this script, otherwise the name defaults to the
            path
        """
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        """
        Inputs to Script node. Can be accessed using subscript operator (Eg:
        inputs['in1']) By default inputs are set to blocking with queue size 8
        """
    @property
    def outputs(self) -> vantrel.Node.OutputMap:
        """
        Outputs from Script node. Can be accessed subscript operator (Eg:
        outputs['out1'])
        """
class IMU(vantrel.DeviceNode):
    """
    IMU node for BNO08X.
    """
    Properties = vantrel.IMUProperties
    def enableFirmwareUpdate(self, arg0: bool) -> None:
        """
        Whether to perform firmware update or not. Default value: false.
        """
    @typing.overload
    def enableIMUSensor(self, sensorConfig: vantrel.IMUSensorConfig) -> None:
        """
        Enable a new IMU sensor with explicit configuration
        """
    @typing.overload
    def enableIMUSensor(self, sensorConfigs: collections.abc.Sequence[vantrel.IMUSensorConfig]) -> None:
        """
        Enable a list of IMU sensors with explicit configuration
        """
    @typing.overload
    def enableIMUSensor(self, sensor: vantrel.IMUSensor, reportRate: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Enable a new IMU sensor with default configuration
        """
    @typing.overload
    def enableIMUSensor(self, sensors: collections.abc.Sequence[vantrel.IMUSensor], reportRate: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Enable a list of IMU sensors with default configuration
        """
    def getBatchReportThreshold(self) -> int:
        """
        Above this packet threshold data will be sent to host, if queue is not blocked
        """
    def getMaxBatchReports(self) -> int:
        """
        Maximum number of IMU packets in a batch report
        """
    def setBatchReportThreshold(self, batchReportThreshold: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Above this packet threshold data will be sent to host, if queue is not blocked
        """
    def setMaxBatchReports(self, maxBatchReports: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Maximum number of IMU packets in a batch report
        """
    @property
    def mockIn(self) -> vantrel.Node.Input:
        """
        Mock IMU data for replaying recorded data
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs IMUData message that carries IMU packets.
        """
class EdgeDetector(vantrel.DeviceNode):
    """
    EdgeDetector node. Performs edge detection using 3x3 Sobel filter
    """
    Properties = vantrel.EdgeDetectorProperties
    def setMaxOutputFrameSize(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify maximum size of output image.
        
        Parameter ``maxFrameSize``:
            Maximum frame size in bytes
        """
    def setNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify number of frames in pool.
        
        Parameter ``numFramesPool``:
            How many frames should the pool have
        """
    @property
    def initialConfig(self) -> vantrel.EdgeDetectorConfig:
        """
        Initial config to use for edge detection.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input EdgeDetectorConfig message with ability to modify parameters in runtime.
        Default queue is non-blocking with size 4.
        """
    @property
    def inputImage(self) -> vantrel.Node.Input:
        """
        Input image on which edge detection is performed. Default queue is non-blocking
        with size 4.
        """
    @property
    def outputImage(self) -> vantrel.Node.Output:
        """
        Outputs image frame with detected edges
        """
    @property
    def passthroughInputImage(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the calculation was performed.
        """
class FeatureTracker(vantrel.DeviceNode):
    """
    FeatureTracker node. Performs feature tracking and reidentification using motion
    estimation between 2 consecutive frames.
    """
    Properties = vantrel.FeatureTrackerProperties
    def setHardwareResources(self, numShaves: typing.SupportsInt | typing.SupportsIndex, numMemorySlices: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify allocated hardware resources for feature tracking. 2 shaves/memory
        slices are required for optical flow, 1 for corner detection only.
        
        Parameter ``numShaves``:
            Number of shaves. Maximum 2.
        
        Parameter ``numMemorySlices``:
            Number of memory slices. Maximum 2.
        """
    @property
    def initialConfig(self) -> vantrel.FeatureTrackerConfig:
        """
        Initial config to use for feature tracking.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input FeatureTrackerConfig message with ability to modify parameters in runtime.
        Default queue is non-blocking with size 4.
        """
    @property
    def inputImage(self) -> vantrel.Node.Input:
        """
        Input message with frame data on which feature tracking is performed. Default
        queue is non-blocking with size 4.
        """
    @property
    def outputFeatures(self) -> vantrel.Node.Output:
        """
        Outputs TrackedFeatures message that carries tracked features results.
        """
    @property
    def passthroughInputImage(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the calculation was performed. Suitable for when
        input queue is set to non-blocking behavior.
        """
class DetectionParser(vantrel.DeviceNode):
    """
    DetectionParser node. Parses detection results from Mobilenet-SSD or YOLO neural
    networks. If multiple detection heads are present in the NNArchive, only
    one type is supported (either YOLO or Mobilenet-SSD) and the last one will be
    used.
    """
    Properties = vantrel.DetectionParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, nnArchive: vantrel.NNArchive) -> DetectionParser:
        """
        Link the output to this node's input and configure the node from the archive.
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> DetectionParser:
        """
        Link the output to this node's input and configure the node from one archive head.
        """
    def getAnchorMasks(self) -> dict[str, list[int]]:
        """
        Get anchor masks
        """
    def getAnchors(self) -> list[float]:
        """
        Get anchors for anchor-based yolo models
        """
    def getClasses(self) -> list[str] | None:
        """
        Get class names, None when none are set
        """
    def getConfidenceThreshold(self) -> float:
        """
        Retrieves threshold at which to filter the rest of the detections.
        
        Returns:
            Detection confidence
        """
    def getCoordinateSize(self) -> int:
        """
        Get coordianate size
        """
    def getDecodeKeypoints(self) -> bool:
        """
        Get whether keypoints decoding is enabled.
        """
    def getDecodeSegmentation(self) -> bool:
        """
        Get whether segmentation mask decoding is enabled.
        """
    def getIouThreshold(self) -> float:
        """
        Get Iou threshold
        """
    def getNKeypoints(self) -> int:
        """
        Get number of keypoints to decode.
        """
    def getNNArchiveVersionedConfig(self) -> vantrel.NNArchiveVersionedConfig:
        """
        Get NNArchive set for this node
        """
    def getNNFamily(self) -> vantrel.DetectionNetworkType:
        """
        Gets NN Family to parse
        """
    def getNkeypoints(self) -> int:
        """
        Get number of keypoints to decode.
        """
    def getNumClasses(self) -> int:
        """
        Get num classes
        """
    def getNumFramesPool(self) -> int:
        """
        Returns number of frames in pool
        """
    def getStrides(self) -> list[int]:
        """
        Get strides for yolo models
        """
    def getSubtype(self) -> str:
        """
        Get the YOLO subtype
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setAnchorMasks(self, anchorMasks: collections.abc.Mapping[str, collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]]) -> None:
        """
        Set anchor masks
        """
    @typing.overload
    def setAnchors(self, anchors: collections.abc.Sequence[collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]]) -> None:
        """
        Set anchors for anchor-based yolo models
        
        Parameter ``anchors``:
            Anchors [layer][anchor][dimension]
        """
    @typing.overload
    def setAnchors(self, anchors: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        """
        Set anchors for anchor-based yolo models (the flat, deprecated form; prefer the
        layered one)
        """
    @typing.overload
    def setBlob(self, blob: vantrel.OpenVINO.Blob) -> None:
        """
        Retrieves some input tensor information from the blob
        
        Parameter ``blob``:
            OpenVINO blob to retrieve the information from
        """
    @typing.overload
    def setBlob(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        
        Throws:
            Error if file doesn't exist or isn't a valid network blob.
        
        Parameter ``path``:
            Path to network blob
        """
    def setBlobPath(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        
        Throws:
            Error if file doesn't exist or isn't a valid network blob.
        
        Parameter ``path``:
            Path to network blob
        """
    def setClasses(self, classes: collections.abc.Sequence[str]) -> None:
        """
        Set class names. This will clear any previously set number of classes.
        """
    def setConfidenceThreshold(self, thresh: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specifies confidence threshold at which to filter the rest of the detections.
        
        Parameter ``thresh``:
            Detection confidence must be greater than specified threshold to be added to
            the list
        
        Note:
            Sets startup configuration. Send DetectionParserConfig to
            inputConfig for runtime updates.
        """
    def setCoordinateSize(self, coordinates: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set coordianate size
        
        Parameter ``coordinates``:
            Number of coordinates. Default is 4
        """
    def setDecodeKeypoints(self, decode: bool) -> None:
        """
        Enable/disable keypoints decoding. If enabled, number of keypoints must also be
        set.
        """
    def setDecodeSegmentation(self, decode: bool) -> None:
        """
        Enable/disable segmentation mask decoding.
        """
    @typing.overload
    def setInputImageSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set input image size
        
        This should only be used instead of setBlob, not besides it
        """
    @typing.overload
    def setInputImageSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set input image size
        
        This should only be used instead of setBlob, not besides it
        """
    def setIouThreshold(self, thresh: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set Iou threshold
        
        Parameter ``thresh``:
            IoU threshold
        
        Note:
            Sets startup configuration. Send DetectionParserConfig to
            inputConfig for runtime updates.
        """
    def setKeypointEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Set edges between keypoints (pairs of keypoint indices).
        
        Note:
            This is only applicable if keypoints decoding is enabled.
        """
    def setModelPath(self, modelPath: os.PathLike[str] | str | bytes) -> None:
        """
        Load network xml and bin files into assets.
        
        Parameter ``xmlModelPath``:
            Network xml path
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default
        number of shaves.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Set one head of an NNArchive for this Node.
        """
    def setNNFamily(self, type: vantrel.DetectionNetworkType) -> None:
        """
        Sets NN Family to parse. Possible values are:
        
        DetectionNetworkType::YOLO - 0
        DetectionNetworkType::MOBILENET - 1
        
        Warning:
            If NN Family is set manually, user must ensure that it matches the actual
            model being used.
        """
    def setNumClasses(self, numClasses: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set num classes. This will clear any previously set class names.
        """
    def setNumFramesPool(self, numFramesPool: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify number of frames in output pool
        
        Parameter ``numFramesPool``:
            How many frames should the pool have
        """
    def setNumKeypoints(self, numKeypoints: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of keypoints to decode. Automatically enables keypoints decoding.
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    def setStrides(self, strides: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set strides for yolo models
        """
    def setSubtype(self, subtype: str) -> None:
        """
        Sets the subtype of the YOLO model. Supported subtypes: yolov6r1, yolov6r2
            yolov8n, yolov6, yolov8, yolov10, yolov11, yolov3, yolov3-tiny, yolov5,
            yolov7, yolo-p, yolov5-u
        """
    @property
    def initialConfig(self) -> vantrel.DetectionParserConfig:
        """
        Initial runtime thresholds. Send a config to inputConfig to change them after
        startup.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with detection data to parse Default queue is blocking with
        size 5
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime threshold configuration. Non-blocking queue of size 4; does not wait by
        default.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs the parsed detections (ImgDetections).
        """
class Thermal(vantrel.DeviceNode):
    """
    Thermal node.
    """
    Properties = vantrel.ThermalProperties
    def build(self, boardSocket: vantrel.CameraBoardSocket = vantrel.CameraBoardSocket.AUTO, fps: typing.SupportsFloat | typing.SupportsIndex = 25.0) -> Thermal:
        """
        Build with a specific board socket and fps.
        """
    def getBoardSocket(self) -> vantrel.CameraBoardSocket:
        """
        Retrieves which board socket to use
        
        Returns:
            Board socket to use
        """
    def setFps(self, fps: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def color(self) -> vantrel.Node.Output:
        """
        Outputs YUV422i grayscale thermal image.
        """
    @property
    def initialConfig(self) -> vantrel.ThermalConfig:
        """
        Initial config to use for thermal sensor.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        ...
    @property
    def temperature(self) -> vantrel.Node.Output:
        """
        Outputs FP16 (degC) thermal image.
        """
class ToFBase(vantrel.DeviceNode):
    """
    """
    Properties = vantrel.ToFProperties
    def build(self, boardSocket: vantrel.CameraBoardSocket = vantrel.CameraBoardSocket.AUTO, profile: vantrel.ToFConfig.Profile = vantrel.ToFConfig.Profile.MID_RANGE, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> ToFBase:
        """
        Build with a specific board socket
        """
    def getBoardSocket(self) -> vantrel.CameraBoardSocket:
        """
        Retrieves which board socket to use
        
        Returns:
            Board socket to use
        """
    def setOutputUndistortion(self, enable: bool) -> ToFBase:
        """
        Enable or disable undistortion of the depth and auxiliary outputs of the ToFBase node.
        Undistortion is supported on ZQV4; on ZQV2 a warning is logged and the outputs stay as they are.
        """
    @property
    def amplitude(self) -> vantrel.Node.Output:
        ...
    @property
    def confidence(self) -> vantrel.Node.Output:
        ...
    @property
    def depth(self) -> vantrel.Node.Output:
        ...
    @property
    def initialConfig(self) -> vantrel.ToFConfig:
        ...
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        ...
    @property
    def intensity(self) -> vantrel.Node.Output:
        ...
    @property
    def phase(self) -> vantrel.Node.Output:
        ...
    @property
    def raw(self) -> vantrel.Node.Output:
        ...
class ToF(vantrel.DeviceNodeGroup):
    """
    """
    @staticmethod
    def create(device: vantrel.Device) -> ToF:
        ...
    @typing.overload
    def build(self, boardSocket: vantrel.CameraBoardSocket = vantrel.CameraBoardSocket.AUTO, presetMode: vantrel.ImageFiltersPresetMode = vantrel.ImageFiltersPresetMode.TOF_MID_RANGE, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> ToF:
        """
        Build the ToF node.
        
        Parameter ``boardSocket``:
            Board socket of the time-of-flight sensor, or AUTO to pick an available one
        
        Parameter ``presetMode``:
            Legacy image-filter preset mode
        
        Parameter ``fps``:
            Requested camera frame rate (optional)
        """
    @typing.overload
    def build(self, boardSocket: vantrel.CameraBoardSocket = vantrel.CameraBoardSocket.AUTO, profile: vantrel.ToFConfig.Profile = vantrel.ToFConfig.Profile.MID_RANGE, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> ToF:
        ...
    def getInitialConfig(self) -> vantrel.ToFConfig:
        ...
    def setInitialConfig(self, arg0: vantrel.ToFConfig) -> None:
        ...
    def setOutputUndistortion(self, enable: bool) -> ToF:
        """
        Enable or disable undistortion of the depth and auxiliary outputs of the ToF node.
        Undistortion is supported on ZQV4; on ZQV2 a warning is logged and the outputs stay as they are.
        """
    @property
    def amplitude(self) -> vantrel.Node.Output:
        """
        Amplitude output
        """
    @property
    def confidence(self) -> vantrel.Node.Output:
        """
        Confidence output
        """
    @property
    def depth(self) -> vantrel.Node.Output:
        """
        Filtered depth output
        """
    @property
    def imageFiltersInputConfig(self) -> vantrel.Node.Input:
        """
        Input config for image filters
        """
    @property
    def imageFiltersNode(self) -> ImageFilters:
        """
        Image filters node
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime ToFConfig input for the ToF base node (decoder on ZQV2, IPP on ZQV4).
        On ZQV4 it reconfigures the image pipe that produces depth. On ZQV2 it reconfigures the decoder
        that feeds the host ImageFilters; the host filter stage that produces depth is retuned by sending
        an ImageFiltersConfig to imageFiltersInputConfig.
        """
    @property
    def intensity(self) -> vantrel.Node.Output:
        """
        Intensity output
        """
    @property
    def phase(self) -> vantrel.Node.Output:
        """
        Phase output
        """
    @property
    def raw(self) -> vantrel.Node.Output:
        """
        Raw data coming from the sensor
        """
    @property
    def rawDepth(self) -> vantrel.Node.Output:
        """
        Raw depth output from ToF sensor. On ZQV2 this is connected to the unfiltered
        base depth output. On ZQV4 this is an unconnected placeholder output.
        """
    @property
    def tofBaseInputConfig(self) -> vantrel.Node.Input:
        """
        Input config for ToF base node
        """
    @property
    def tofBaseNode(self) -> ToFBase:
        """
        ToF base node
        """
class Sync(vantrel.DeviceNode):
    """
    Sync node. Performs syncing between image frames
    """
    class TimestampSource:
        """
        Members:
        
          DEFAULT
        
          DEVICE
        
          HOST
        
          SYSTEM
        """
        DEFAULT: typing.ClassVar[vantrel.SyncProperties.TimestampSource]
        DEVICE: typing.ClassVar[vantrel.SyncProperties.TimestampSource]
        HOST: typing.ClassVar[vantrel.SyncProperties.TimestampSource]
        SYSTEM: typing.ClassVar[vantrel.SyncProperties.TimestampSource]
        __members__: typing.ClassVar[dict[str, vantrel.SyncProperties.TimestampSource]]
        @typing.overload
        def __eq__(self: vantrel.SyncProperties.TimestampSource, other: vantrel.SyncProperties.TimestampSource) -> bool:
            ...
        @typing.overload
        def __eq__(self: vantrel.SyncProperties.TimestampSource, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self: vantrel.SyncProperties.TimestampSource) -> int:
            ...
        def __init__(self: vantrel.SyncProperties.TimestampSource, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self: vantrel.SyncProperties.TimestampSource) -> int:
            ...
        @typing.overload
        def __ne__(self: vantrel.SyncProperties.TimestampSource, other: vantrel.SyncProperties.TimestampSource) -> bool:
            ...
        @typing.overload
        def __ne__(self: vantrel.SyncProperties.TimestampSource, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self: vantrel.SyncProperties.TimestampSource, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    Properties = vantrel.SyncProperties
    def getProcessor(self) -> vantrel.ProcessorType:
        """
        Get on which processor the node should run
        
        Returns:
            Processor type - Leon CSS or Leon MSS
        """
    def getSyncAttempts(self) -> int:
        """
        Gets the number of sync attempts
        """
    def getSyncThreshold(self) -> datetime.timedelta:
        """
        Gets the maximal interval between messages in the group
        """
    def getTimestampSource(self) -> vantrel.SyncProperties.TimestampSource:
        """
        Get the timestamp source
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setProcessor(self, processorType: vantrel.ProcessorType) -> None:
        """
        Set on which processor the node should run (ZQV2 only)
        
        Parameter ``type``:
            Processor type - Leon CSS or Leon MSS
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    def setSyncAttempts(self, maxDataSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the number of attempts to get the messages in sync
        
        Parameter ``syncAttempts``:
            Number of attempts to get the messages in sync: -1 (the default) sends only
            synchronized groups, 0 sends a group as soon as it is filled, N > 0 makes N
            attempts and then sends
        """
    def setSyncThreshold(self, syncThreshold: datetime.timedelta) -> None:
        """
        Set the maximal interval between messages in the group
        
        Parameter ``syncThreshold``:
            Maximal interval between messages in the group
        """
    def setTimestampSource(self, source: vantrel.SyncProperties.TimestampSource) -> None:
        """
        Specify the timestamp source
        """
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        """
        A map of inputs. Inputs that exist but are never linked are left out of the
        synchronization.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        ...
class MessageDemux(vantrel.DeviceNode):
    """
    """
    Properties = vantrel.MessageDemuxProperties
    def getProcessor(self) -> vantrel.ProcessorType:
        """
        Get on which processor the node should run
        
        Returns:
            Processor type - Leon CSS or Leon MSS
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setProcessor(self, arg0: vantrel.ProcessorType) -> None:
        """
        Set on which processor the node should run (ZQV2 only)
        
        Parameter ``type``:
            Processor type - Leon CSS or Leon MSS
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input message of type MessageGroup
        """
    @property
    def outputs(self) -> vantrel.Node.OutputMap:
        """
        A map of outputs, where keys are same as in the input MessageGroup
        """
class ThreadedHostNode(vantrel.ThreadedNode):
    def __init__(self) -> None:
        ...
    def _setPythonNodeName(self, arg0: str) -> None:
        ...
    def createInput(self, name: str = '', group: str = '', blocking: bool = True, queueSize: typing.SupportsInt | typing.SupportsIndex = 3, types: collections.abc.Sequence[vantrel.Node.DatatypeHierarchy] = ..., waitForMessage: bool = False) -> vantrel.Node.Input:
        ...
    def createOutput(self, name: str = '', group: str = '', possibleDatatypes: collections.abc.Sequence[vantrel.Node.DatatypeHierarchy] = ...) -> vantrel.Node.Output:
        ...
    def createSubnode(self, class_: type[T], *args: typing.Any, **kwargs: typing.Any) -> T:
        ...
    def onStart(self) -> None:
        ...
    def onStop(self) -> None:
        ...
    def run(self) -> None:
        ...
class HostNode(ThreadedHostNode):
    @classmethod
    def __init_subclass__(cls) -> None:
        ...
    def __init__(self) -> None:
        ...
    def createSubnode(self, class_: type[T], *args: typing.Any, **kwargs: typing.Any) -> T:
        ...
    def link_args(self, *args: vantrel.Node.Output) -> typing.Self:
        ...
    def onStart(self) -> None:
        ...
    def onStop(self) -> None:
        ...
    def processGroup(self, arg0: vantrel.MessageGroup) -> vantrel.Buffer:
        ...
    def runSyncingOnDevice(self) -> None:
        ...
    def runSyncingOnHost(self) -> None:
        ...
    def sendProcessingToPipeline(self, arg0: bool) -> None:
        """
        Send processing to pipeline. If set to true, it's important to call
        `pipeline.run()` in the main thread or `pipeline.processTasks()` in the main
        thread. Otherwise, if set to false, such action is not needed.
        """
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        ...
    @property
    def out(self) -> vantrel.Node.Output:
        ...
class UVC(vantrel.DeviceNode):
    """
    UVC (USB Video Class) node
    """
    Properties = vantrel.UVCProperties
    def setGpiosOnInit(self, list: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set GPIO list <gpio_number, value> for GPIOs to set (on/off) at init
        """
    def setGpiosOnStreamOff(self, list: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set GPIO list <gpio_number, value> for GPIOs to set when streaming is disabled
        """
    def setGpiosOnStreamOn(self, list: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set GPIO list <gpio_number, value> for GPIOs to set when streaming is enabled
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input for image frames to be streamed over UVC Default queue is blocking with
        size 8
        """
class RecordVideo(ThreadedHostNode):
    """
    RecordVideo node, used to record a video source stream to a file
    """
    def getCompressionLevel(self) -> vantrel.RecordConfig.CompressionLevel:
        ...
    def getRecordMetadataFile(self) -> pathlib.Path:
        ...
    def getRecordVideoFile(self) -> pathlib.Path:
        ...
    def setCompressionLevel(self, compressionLevel: vantrel.RecordConfig.CompressionLevel) -> RecordVideo:
        ...
    def setFps(self, fps: typing.SupportsInt | typing.SupportsIndex) -> RecordVideo:
        ...
    def setRecordMetadataFile(self, recordFile: os.PathLike[str] | str | bytes) -> RecordVideo:
        ...
    def setRecordVideoFile(self, recordFile: os.PathLike[str] | str | bytes) -> RecordVideo:
        ...
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input for ImgFrame or EncodedFrame messages to be recorded
        
        Default queue is blocking with size 15
        """
class RecordMetadataOnly(ThreadedHostNode):
    """
    RecordMetadataOnly node, used to record a source stream to a file
    """
    def getCompressionLevel(self) -> vantrel.RecordConfig.CompressionLevel:
        ...
    def getRecordFile(self) -> pathlib.Path:
        ...
    def setCompressionLevel(self, compressionLevel: vantrel.RecordConfig.CompressionLevel) -> RecordMetadataOnly:
        ...
    def setRecordFile(self, recordFile: os.PathLike[str] | str | bytes) -> RecordMetadataOnly:
        ...
    @property
    def input(self) -> vantrel.Node.Input:
        ...
class ReplayVideo(ThreadedHostNode):
    """
    Replay node, used to replay a file to a source node
    """
    def getFps(self) -> float | None:
        ...
    def getLoop(self) -> bool:
        ...
    def getOutFrameType(self) -> vantrel.ImgFrame.Type:
        ...
    def getReplayMetadataFile(self) -> pathlib.Path:
        ...
    def getReplayVideoFile(self) -> pathlib.Path:
        ...
    def getSize(self) -> tuple[int, int] | None:
        ...
    def setFps(self, fps: typing.SupportsFloat | typing.SupportsIndex) -> ReplayVideo:
        ...
    def setLoop(self, loop: bool) -> ReplayVideo:
        ...
    def setOutFrameType(self, frameType: vantrel.ImgFrame.Type) -> ReplayVideo:
        ...
    def setReplayMetadataFile(self, replayFile: os.PathLike[str] | str | bytes) -> ReplayVideo:
        ...
    def setReplayVideoFile(self, replayVideoFile: os.PathLike[str] | str | bytes) -> ReplayVideo:
        ...
    @typing.overload
    def setSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> ReplayVideo:
        ...
    @typing.overload
    def setSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> ReplayVideo:
        ...
    @property
    def out(self) -> vantrel.Node.Output:
        ...
class ReplayMetadataOnly(ThreadedHostNode):
    """
    Replay node, used to replay a file to a source node
    """
    def getFps(self) -> float | None:
        ...
    def getLoop(self) -> bool:
        ...
    def getReplayFile(self) -> pathlib.Path:
        ...
    def setFps(self, fps: typing.SupportsFloat | typing.SupportsIndex) -> ReplayMetadataOnly:
        ...
    def setLoop(self, loop: bool) -> ReplayMetadataOnly:
        ...
    def setReplayFile(self, replayFile: os.PathLike[str] | str | bytes) -> ReplayMetadataOnly:
        ...
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Output for any type of messages to be transferred over XLink stream
        
        Default queue is blocking with size 8
        """
class Display(ThreadedHostNode):
    """
    """
    def __init__(self, name: str = 'Display') -> None:
        ...
    @property
    def input(self) -> vantrel.Node.Input:
        ...
class ImageFilters(vantrel.DeviceNode):
    """
    """
    MedianFilterParams = vantrel.filters.params.MedianFilter
    SpatialFilterParams = vantrel.filters.params.SpatialFilter
    SpeckleFilterParams = vantrel.filters.params.SpeckleFilter
    TemporalFilterParams = vantrel.filters.params.TemporalFilter
    @typing.overload
    def build(self, input: vantrel.Node.Output, presetMode: vantrel.ImageFiltersPresetMode = vantrel.ImageFiltersPresetMode.TOF_MID_RANGE) -> ImageFilters:
        """
        Build the node.
        
        Parameter ``input``:
            Input for image frames to be filtered
        
        Parameter ``presetMode``:
            Preset mode for image filters
        
        Returns:
            Shared pointer to the node
        """
    @typing.overload
    def build(self, presetMode: vantrel.ImageFiltersPresetMode = vantrel.ImageFiltersPresetMode.TOF_MID_RANGE) -> ImageFilters:
        """
        Build the node.
        
        Parameter ``input``:
            Input for image frames to be filtered
        
        Parameter ``presetMode``:
            Preset mode for image filters
        
        Returns:
            Shared pointer to the node
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setDefaultProfilePreset(self, mode: vantrel.ImageFiltersPresetMode) -> None:
        """
        Set default profile preset for ImageFilters.
        
        Parameter ``mode``:
            Profile preset mode
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def initialConfig(self) -> vantrel.ImageFiltersConfig:
        """
        Initial config for image filters.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input for image frames to be filtered
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Config to be set for a specific filter
        """
    @property
    def output(self) -> vantrel.Node.Output:
        """
        Filtered frame
        """
class ToFDepthConfidenceFilter(vantrel.DeviceNode):
    """
    Node for depth confidence filter, designed to be used with the `ToF` node.
    """
    @typing.overload
    def build(self, depth: vantrel.Node.Output, amplitude: vantrel.Node.Output, presetMode: vantrel.ImageFiltersPresetMode = vantrel.ImageFiltersPresetMode.TOF_MID_RANGE) -> ToFDepthConfidenceFilter:
        """
        Build the node.
        
        Parameter ``depth``:
            Depth frame image, expected ImgFrame type is RAW8 or RAW16.
        
        Parameter ``amplitude``:
            Amplitude frame image, expected ImgFrame type is RAW8 or RAW16.
        
        Parameter ``presetMode``:
            Preset mode for the filter
        
        Returns:
            Shared pointer to the node
        """
    @typing.overload
    def build(self, presetMode: vantrel.ImageFiltersPresetMode = vantrel.ImageFiltersPresetMode.TOF_MID_RANGE) -> ToFDepthConfidenceFilter:
        """
        Build the node.
        
        Parameter ``depth``:
            Depth frame image, expected ImgFrame type is RAW8 or RAW16.
        
        Parameter ``amplitude``:
            Amplitude frame image, expected ImgFrame type is RAW8 or RAW16.
        
        Parameter ``presetMode``:
            Preset mode for the filter
        
        Returns:
            Shared pointer to the node
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def amplitude(self) -> vantrel.Node.Input:
        """
        Amplitude frame image, expected ImgFrame type is RAW8 or RAW16.
        """
    @property
    def confidence(self) -> vantrel.Node.Output:
        """
        RAW16 encoded confidence frame
        """
    @property
    def depth(self) -> vantrel.Node.Input:
        """
        Depth frame image, expected ImgFrame type is RAW8 or RAW16.
        """
    @property
    def filteredDepth(self) -> vantrel.Node.Output:
        """
        RAW16 encoded filtered depth frame
        """
    @property
    def initialConfig(self) -> vantrel.ToFDepthConfidenceFilterConfig:
        """
        Initial config for ToF depth confidence filter.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Config message for runtime filter configuration
        """
class ImageAlign(vantrel.DeviceNode):
    """
    ImageAlign node. Aligns the image frames of its input to the frames of inputAlignTo,
    using the frames' calibration and a static depth plane.
    """
    Properties = vantrel.ImageAlignProperties
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setInterpolation(self, interp: vantrel.Interpolation) -> ImageAlign:
        """
        Specify interpolation method to use when resizing
        """
    def setNumFramesPool(self, numFramesPool: typing.SupportsInt | typing.SupportsIndex) -> ImageAlign:
        """
        Specify number of frames in the pool
        """
    def setNumShaves(self, numShaves: typing.SupportsInt | typing.SupportsIndex) -> ImageAlign:
        """
        Specify number of shaves to use for this node
        """
    def setOutKeepAspectRatio(self, keep: bool) -> ImageAlign:
        """
        Specify whether to keep aspect ratio when resizing
        """
    def setOutputSize(self, alignWidth: typing.SupportsInt | typing.SupportsIndex, alignHeight: typing.SupportsInt | typing.SupportsIndex) -> ImageAlign:
        """
        Specify the output size of the aligned image
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def initialConfig(self) -> vantrel.ImageAlignConfig:
        """
        The node's initial alignment configuration.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input message. Default queue is non-blocking with size 4.
        """
    @property
    def inputAlignTo(self) -> vantrel.Node.Input:
        """
        Input align to message. Default queue is non-blocking with size 1.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input message with ability to modify parameters in runtime. Default queue is
        non-blocking with size 4.
        """
    @property
    def outputAligned(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that is aligned to inputAlignTo.
        """
    @property
    def passthroughInput(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the calculation was performed. Suitable for when
        input queue is set to non-blocking behavior.
        """
class Stitching(vantrel.DeviceNode):
    """
    Stitching node. Combines N time-synced image streams into a single stitched
    image.
    
    The node runs on the host by default and can run on an ZQV4 device when selected
    with `setRunOnHost(false)`; ZQV2 cannot run it on-device, so there it falls back
    to the host. Host execution requires vantrel-core OpenCV support. Inputs are
    fixed at build() time and synced by an internal Sync subnode that follows the
    node's execution side, so host-mode sources may come from different devices. Two
    independent stitching modes are available:
    
    - `Mode::PANORAMA` composes a panorama of the calibrated, undistorted inputs
    from their intrinsics and rotations by default. With
    `setUseInputCalibration(false)` it wraps OpenCV's cv::Stitcher instead and
    registers the images from their content, so no calibration is needed, but the
    cameras have to overlap. - `Mode::PLANAR_PROJECTION` projects the images onto a
    plane given in the common origin frame of the inputs (bird's-eye view), driven
    purely by the calibration carried in the messages, so it also works without
    overlap. All input transformations must have the same origin camera socket.
    
    The stitched frame carries an ImgTransformation describing the virtual camera
    that rendered it, so that the image can be placed in space, e.g. wrapped onto a
    cylinder next to a point cloud. In `Mode::PLANAR_PROJECTION` that is the pinhole
    view of `setView()`, relative to the common origin of the inputs. In
    `Mode::PANORAMA` the camera model follows `setCameraModel()`:
    vnt::CameraModel::Perspective, Cylindrical or Equirectangular (see
    vnt::CameraModel for their projection formulas), the focal length is the radius
    of the projection surface in pixels and the principal point is the pixel the
    panorama Z axis projects to. A vnt::CameraModel names a projection surface
    together with a distortion model; the panorama is rendered straight onto its
    surface, so the output never carries distortion coefficients and
    getDistortionModel() on it reports the surface, not a lens. See
    src/pipeline/utilities/Stitching/README.md for the details. A panorama composed
    from the input calibration is expressed in the destination coordinate system of
    the inputs, centered at the mean of their camera centers. A visually registered
    panorama is only known relative to its inputs, so it is expressed through the
    first contributing input: in the destination coordinate system of that input's
    extrinsics when it carries some, and relative to that input's camera, with an
    AUTO socket, otherwise.
    """
    class Mode:
        """
        Stitching mode.
        
        Members:
        
          PANORAMA
        
          PLANAR_PROJECTION
        """
        PANORAMA: typing.ClassVar[Stitching.Mode]
        PLANAR_PROJECTION: typing.ClassVar[Stitching.Mode]
        __members__: typing.ClassVar[dict[str, Stitching.Mode]]
        @typing.overload
        def __eq__(self, other: Stitching.Mode) -> bool:
            ...
        @typing.overload
        def __eq__(self, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self) -> int:
            ...
        def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self) -> int:
            ...
        @typing.overload
        def __ne__(self, other: Stitching.Mode) -> bool:
            ...
        @typing.overload
        def __ne__(self, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    class SeamFinder:
        """
        Seam estimation method.
        
        Members:
        
          NONE
        
          VORONOI
        
          DP_COLOR
        
          DP_COLOR_GRAD
        
          GRAPHCUT_COLOR
        
          GRAPHCUT_COLOR_GRAD
        """
        DP_COLOR: typing.ClassVar[Stitching.SeamFinder]
        DP_COLOR_GRAD: typing.ClassVar[Stitching.SeamFinder]
        GRAPHCUT_COLOR: typing.ClassVar[Stitching.SeamFinder]
        GRAPHCUT_COLOR_GRAD: typing.ClassVar[Stitching.SeamFinder]
        NONE: typing.ClassVar[Stitching.SeamFinder]
        VORONOI: typing.ClassVar[Stitching.SeamFinder]
        __members__: typing.ClassVar[dict[str, Stitching.SeamFinder]]
        @typing.overload
        def __eq__(self, other: Stitching.SeamFinder) -> bool:
            ...
        @typing.overload
        def __eq__(self, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self) -> int:
            ...
        def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self) -> int:
            ...
        @typing.overload
        def __ne__(self, other: Stitching.SeamFinder) -> bool:
            ...
        @typing.overload
        def __ne__(self, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    class Plane:
        """
        A plane used by planar projection stitching.
        """
        @typing.overload
        def __init__(self) -> None:
            ...
        @typing.overload
        def __init__(self, point: vantrel.Point3f, normal: vantrel.Point3f, unit: vantrel.LengthUnit = vantrel.LengthUnit.CENTIMETER) -> None:
            ...
        @property
        def normal(self) -> vantrel.Point3f:
            """
            Normal of the plane; it does not have to be of unit length.
            """
        @normal.setter
        def normal(self, arg1: vantrel.Point3f) -> None:
            ...
        @property
        def point(self) -> vantrel.Point3f:
            """
            A point lying on the plane.
            """
        @point.setter
        def point(self, arg1: vantrel.Point3f) -> None:
            ...
        @property
        def unit(self) -> vantrel.LengthUnit:
            """
            Length unit of `point`.
            """
        @unit.setter
        def unit(self, arg1: vantrel.LengthUnit) -> None:
            ...
    class VirtualCamera:
        """
        The pinhole camera used to render a planar projection.
        """
        def __init__(self) -> None:
            ...
        @property
        def height(self) -> int:
            """
            Height of the rendered image in pixels.
            """
        @height.setter
        def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def intrinsics(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
            """
            Intrinsic matrix of the camera.
            """
        @intrinsics.setter
        def intrinsics(self, arg1: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]], "FixedSize(3)"]) -> None:
            ...
        @property
        def pose(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(4)"]], "FixedSize(4)"]:
            """
            Pose of the camera with respect to the reference frame.
            """
        @pose.setter
        def pose(self, arg1: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(4)"]], "FixedSize(4)"]) -> None:
            ...
        @property
        def unit(self) -> vantrel.LengthUnit:
            """
            Length unit of the translation part of `pose`.
            """
        @unit.setter
        def unit(self, arg1: vantrel.LengthUnit) -> None:
            ...
        @property
        def width(self) -> int:
            """
            Width of the rendered image in pixels.
            """
        @width.setter
        def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    Properties = vantrel.StitchingProperties
    @typing.overload
    def build(self, sources: collections.abc.Sequence[vantrel.Node.Output]) -> Stitching:
        """
        Fix the inputs from the given outputs.
        
        Parameter ``sources``:
            Outputs to stitch, at least two. Inputs are named input0..inputN-1 in this
            order
        
        The number of inputs cannot change
        afterwards.
        """
    @typing.overload
    def build(self, numInputs: typing.SupportsInt | typing.SupportsIndex) -> Stitching:
        """
        Fix a number of unlinked inputs, to be fed from host queues.
        
        Parameter ``numInputs``:
            Number of inputs, at least two. Inputs are named input0..inputN-1
        
        The number of inputs cannot change
        afterwards.
        """
    def getCameraModel(self) -> vantrel.CameraModel:
        """
        The panorama surface.
        """
    def getContinuous(self) -> bool:
        ...
    def getEstimationFrames(self) -> int:
        """
        The number of estimation frames.
        """
    def getMaxRange(self, unit: vantrel.LengthUnit = vantrel.LengthUnit.CENTIMETER) -> float:
        ...
    def getMinIncidenceAngle(self) -> float:
        """
        The minimum incidence angle in degrees.
        """
    def getMode(self) -> Stitching.Mode:
        """
        The stitching mode.
        """
    def getNumInputs(self) -> int:
        """
        Number of inputs the node was built with.
        """
    def getPanoConfidenceThreshold(self) -> float:
        """
        The panorama confidence threshold.
        """
    def getPlane(self) -> Stitching.Plane | None:
        """
        The projection plane, if set.
        """
    def getSeamFinder(self) -> Stitching.SeamFinder:
        """
        The seam estimation method.
        """
    def getUseInputCalibration(self) -> bool:
        """
        Whether the panorama is composed from the input calibration.
        """
    def getView(self) -> Stitching.VirtualCamera | None:
        """
        The fixed view, if set.
        """
    def resetTransform(self) -> None:
        """
        Discard the fixed transform and composition state and re-run the estimation.
        """
    def runOnHost(self) -> bool:
        """
        Check whether the node is configured to run on host.
        """
    def setCameraModel(self, model: vantrel.CameraModel) -> None:
        """
        Set the panorama surface. Defaults to
        Equirectangular (a sphere). Only used in `Mode::PANORAMA`.
        
        Throws:
            std::invalid_argument for any other model
        """
    def setContinuous(self, continuous: bool) -> None:
        """
        Re-estimate the registration for every synced group. Only used in `Mode::PANORAMA`.
        """
    def setEstimationFrames(self, frames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Registration candidates evaluated before the transform is fixed. Only used when continuous is false.
        """
    def setMaxPanoramaSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Reject registrations whose canvas is larger. By default the size is unbounded.
        """
    def setMaxRange(self, range: typing.SupportsFloat | typing.SupportsIndex, unit: vantrel.LengthUnit = vantrel.LengthUnit.CENTIMETER) -> None:
        """
        Distance from a camera centre beyond which the plane is not painted. Defaults to 10 meters.
        """
    def setMaxViewSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Bound the size of the computed view. Defaults
        to 1920x1920.
        """
    def setMinIncidenceAngle(self, degrees: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Smallest angle between a camera ray and the plane for the ray to be used. Defaults to 5 degrees.
        """
    def setMode(self, mode: Stitching.Mode) -> None:
        """
        Set the stitching mode. `Mode::PLANAR_PROJECTION` additionally needs a plane,
        see `setPlane()`.
        """
    def setPanoConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Confidence below which an image is dropped from the panorama
        """
    @typing.overload
    def setPlane(self, plane: Stitching.Plane) -> None:
        """
        Set the projection plane of `Mode::PLANAR_PROJECTION`. Required in
        that mode; expressed in the common origin frame of the inputs.
        """
    @typing.overload
    def setPlane(self, point: vantrel.Point3f, normal: vantrel.Point3f, unit: vantrel.LengthUnit = vantrel.LengthUnit.CENTIMETER) -> None:
        ...
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or an ZQV4 device. By default, the node runs on
        host.
        """
    def setSeamFinder(self, finder: Stitching.SeamFinder) -> None:
        """
        Set the seam estimation method. In calibrated panorama mode, `NONE` selects direct
        composition; other values also enable exposure compensation and multiband
        blending.
        """
    def setSyncThreshold(self, syncThreshold: datetime.timedelta) -> None:
        """
        Set the largest interval between the messages of one synced group.
        """
    def setUseInputCalibration(self, useInputCalibration: bool) -> None:
        """
        Compose the panorama from the calibration carried by the inputs (Enabled by default) or register the images visually.
        """
    def setView(self, view: Stitching.VirtualCamera) -> None:
        """
        Fix the camera that renders the planar projection. By default the view is
        computed from the content, bounded by `setMaxViewSize()`.
        """
    def setViewAuto(self) -> None:
        ...
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        """
        A map of inputs, one per stitched source. Populated by build().
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Stitched image, ImgFrame of type BGR888i. Its transformation describes the
        virtual camera that rendered it, see the class documentation.
        """
    @property
    def outSourceMasks(self) -> vantrel.Node.OutputMap:
        """
        Optional GRAY8 visibility masks, keyed input0..inputN-1 in source order, with
        the panorama transformation. Nonzero pixels identify each source's seam region,
        or the pixels retained after direct copying in input order. Linked outputs emit
        once when the composition is prepared, and again after it is reset. Available on
        the host in PANORAMA mode with input calibration. Link to
        ImgDetectionsFilter.inputSourceMasks using the detection key for the
        corresponding camera. Multiband blending can mix sources near seams beyond these
        regions.
        """
    @property
    def sync(self) -> Sync:
        """
        Internal Sync node time-aligning the inputs.
        """
class Align(vantrel.DeviceNode):
    """
    Align node. Aligns ImgFrame and Transformable messages using ImgTransformation
    metadata.
    """
    Properties = vantrel.AlignProperties
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setInterpolation(self, interpolation: vantrel.Interpolation) -> Align:
        """
        Specify the interpolation of both image remap stages. Set it before the pipeline
        starts. AUTO keeps the backend default: nearest-neighbor on device; on host, bilinear for
        NV12/YUV420p and nearest-neighbor for other image formats. RAW16 depth and typed
        segmentation masks always use nearest-neighbor.
        
        Parameter ``interpolation``:
            AUTO, NEAREST_NEIGHBOR, BILINEAR, or BICUBIC.
        
        Returns:
            This node for chaining.
        """
    def setNumFramesPool(self, numFramesPool: typing.SupportsInt | typing.SupportsIndex) -> Align:
        """
        Specify number of frames in the pool
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def initialConfig(self) -> vantrel.AlignConfig:
        """
        Initial config to use when aligning messages.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input message to be aligned. Can be either ImgFrame or any message that
        implements Transformable interface. Default queue is non-blocking with size 4.
        """
    @property
    def inputAlignTo(self) -> vantrel.Node.Input:
        """
        Input align to message. Default queue is non-blocking with size 1.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input message with ability to modify parameters in runtime. Default queue is
        non-blocking with size 4.
        """
    @property
    def outputAligned(self) -> vantrel.Node.Output:
        """
        Outputs the input message aligned to the inputAlignTo message. Output message
        will be of the same type as input message.
        """
    @property
    def passthroughInput(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the calculation was performed. Suitable for when
        input queue is set to non-blocking behavior.
        """
class Gate(vantrel.DeviceNode):
    """
    Gate node: forwards or drops the messages of its input. The gate can stay open
    indefinitely, stay closed, or open for a specific number of messages; GateControl
    messages on inputControl change it at run time.
    """
    Properties = vantrel.GateProperties
    def runOnHost(self) -> bool:
        """
        Check if the node is configured to run on the host.
        
        Returns:
            True if running on host, false otherwise
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def initialConfig(self) -> vantrel.GateControl:
        """
        Initial config of the node.
        """
    @initialConfig.setter
    def initialConfig(self, arg1: vantrel.GateControl) -> None:
        ...
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Main data input. Any Buffer-derived message (such as ImgFrame or NNData) is
        forwarded to output while the gate is open and dropped while it is closed. Default queue
        size: 1 Blocking: False
        """
    @property
    def inputControl(self) -> vantrel.Node.Input:
        """
        GateControl messages that open or close the gate, or let a given number of
        frames pass, at run time. Default queue size: 4
        """
    @property
    def output(self) -> vantrel.Node.Output:
        """
        The messages the gate lets through, of the type they arrived with.
        """
class Camera(vantrel.DeviceNode):
    """
    """
    @typing.overload
    def build(self, boardSocket: vantrel.CameraBoardSocket = vantrel.CameraBoardSocket.AUTO, sensorResolution: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None = None, sensorFps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> Camera:
        """
        Build with a specific board socket (AUTO lets the device choose), and optionally a
        sensor resolution and rate; an omitted resolution or rate is chosen from the
        requested outputs.
        
        Parameter ``boardSocket``:
            Board socket to use
        
        Parameter ``sensorResolution``:
            Sensor resolution (width, height) to use
        
        Parameter ``sensorFps``:
            Sensor rate to use
        """
    @typing.overload
    def build(self, boardSocket: vantrel.CameraBoardSocket, replayNode: ReplayVideo) -> Camera:
        """
        Build with a specific board socket, taking the frames from a replay node
        instead of the sensor
        """
    @typing.overload
    def build(self, replayNode: ReplayVideo) -> Camera:
        """
        Build taking the frames from a replay node instead of the sensor
        """
    def getBoardSocket(self) -> vantrel.CameraBoardSocket:
        """
        Retrieves which board socket to use
        
        Returns:
            Board socket to use
        """
    def getImageOrientation(self) -> vantrel.CameraImageOrientation:
        """
        Get camera image orientation
        """
    def getIspNumFramesPool(self) -> int:
        """
        Get number of frames in isp pool
        """
    def getMaxHeight(self) -> int:
        """
        Get max height of the camera (can only be called after build)
        """
    def getMaxRequestedFps(self) -> float:
        """
        Get the maximum requested frame rate
        """
    def getMaxRequestedHeight(self) -> int:
        """
        Get the maximum requested height
        """
    def getMaxRequestedWidth(self) -> int:
        """
        Get the maximum requested width
        """
    def getMaxSizePoolIsp(self) -> int:
        """
        Get maximum size of isp pool
        """
    def getMaxSizePoolRaw(self) -> int:
        """
        Get maximum size of raw pool
        """
    def getMaxWidth(self) -> int:
        """
        Get max width of the camera (can only be called after build)
        """
    def getOutputsMaxSizePool(self) -> int | None:
        """
        Get maximum size of the outputs' pools (None: not set)
        """
    def getOutputsNumFramesPool(self) -> int | None:
        """
        Get number of frames in the outputs' pools (None: not set)
        """
    def getRawNumFramesPool(self) -> int:
        """
        Get number of frames in raw pool
        """
    def getSensorType(self) -> vantrel.CameraSensorType:
        """
        Get the sensor type
        """
    def requestFullResolutionOutput(self, type: vantrel.ImgFrame.Type | None = None, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, useHighestResolution: bool = False) -> vantrel.Node.Output:
        """
        Get a high resolution output with full FOV on the sensor. By default the
        function will not use the resolutions higher than 5000x4000, as those often
        need a lot of resources, making them hard to use in combination with other
        nodes.
        
        Parameter ``type``:
            Type of the output (None: chosen for best performance)
        
        Parameter ``fps``:
            FPS of the output (None: the highest the sensor supports or 30, whichever is lower)
        
        Parameter ``useHighestResolution``:
            If true, the function will use the highest resolution available on the sensor,
            even if it's higher than 5000x4000
        """
    def requestIspOutput(self, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> vantrel.Node.Output:
        """
        Request output with isp resolution. The fps does not vote.
        
        Parameter ``fps``:
            Rate of the output
        """
    @typing.overload
    def requestOutput(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex], type: vantrel.ImgFrame.Type | None = None, resizeMode: vantrel.ImgResizeMode = vantrel.ImgResizeMode.CROP, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, enableUndistortion: bool | None = None, alphaScaling: typing.SupportsFloat | typing.SupportsIndex | None = None) -> vantrel.Node.Output:
        """
        Request a new output of the camera.
        
        Parameter ``size``:
            Size of the output (width, height)
        
        Parameter ``type``:
            Frame type of the output; None chooses one for the sensor
        
        Parameter ``resizeMode``:
            How the sensor image is fitted to the size
        
        Parameter ``fps``:
            Rate of the output; None uses the sensor's
        
        Parameter ``enableUndistortion``:
            Whether to undistort the output; None lets the library decide
        
        Parameter ``alphaScaling``:
            Free scaling of the undistortion
        
        Returns:
            The output
        """
    @typing.overload
    def requestOutput(self, capability: vantrel.Capability, onHost: bool) -> vantrel.Node.Output:
        """
        Request an output described by a capability
        """
    def setImageOrientation(self, imageOrientation: vantrel.CameraImageOrientation) -> Camera:
        """
        Set camera image orientation
        """
    def setIspNumFramesPool(self, num: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set number of frames in isp pool
        """
    def setMaxSizePoolIsp(self, size: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set maximum size of isp pool, in bytes
        """
    def setMaxSizePoolRaw(self, size: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set maximum size of raw pool, in bytes
        """
    def setMaxSizePools(self, raw: typing.SupportsInt | typing.SupportsIndex, isp: typing.SupportsInt | typing.SupportsIndex, imgmanip: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set maximum size of all pools (raw, isp, outputs), in bytes
        """
    def setMockIsp(self, mockIsp: ReplayVideo) -> Camera:
        """
        Set mock ISP for Camera node. Automatically sets mockIsp size.
        
        Parameter ``mockIsp``:
            ReplayVideo node to use as mock ISP
        """
    def setNumFramesPools(self, raw: typing.SupportsInt | typing.SupportsIndex, isp: typing.SupportsInt | typing.SupportsIndex, imgmanip: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set number of frames in all pools (raw, isp, outputs)
        """
    def setOutputsMaxSizePool(self, size: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set maximum size of the pools of all outputs, in bytes
        """
    def setOutputsNumFramesPool(self, num: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set number of frames in the pools of all outputs
        """
    def setRawNumFramesPool(self, num: typing.SupportsInt | typing.SupportsIndex) -> Camera:
        """
        Set number of frames in raw pool
        """
    def setSensorType(self, sensorType: vantrel.CameraSensorType) -> Camera:
        """
        Set the sensor type to use
        """
    @property
    def initialControl(self) -> vantrel.CameraControl:
        """
        Initial control options to apply to sensor
        """
    @property
    def inputControl(self) -> vantrel.Node.Input:
        """
        Input for CameraControl message, which can modify camera parameters in runtime
        """
    @property
    def mockIsp(self) -> vantrel.Node.Input:
        """
        Input for mocking 'isp' functionality on ZQV2 devices.
        """
    @property
    def raw(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.
        
        Captured directly from the camera sensor, and the source for the 'isp' output.
        """
class ColorCamera(vantrel.DeviceNode):
    """
    ColorCamera node. For use with color sensors.
    """
    Properties = vantrel.ColorCameraProperties
    def __init__(self) -> None:
        ...
    def getBoardSocket(self) -> vantrel.CameraBoardSocket:
        """
        Retrieves which board socket to use
        
        Returns:
            Board socket to use
        """
    def getCamId(self) -> int:
        ...
    def getCamera(self) -> str:
        """
        Retrieves which camera to use by name
        
        Returns:
            Name of the camera to use
        """
    def getColorOrder(self) -> vantrel.ColorCameraProperties.ColorOrder:
        """
        Get color order of preview output frames. RGB or BGR
        """
    def getFp16(self) -> bool:
        """
        Get fp16 (0..255) data of preview output frames
        """
    def getFps(self) -> float:
        """
        Get rate at which camera should produce frames
        
        Returns:
            Rate in frames per second
        """
    def getFrameEventFilter(self) -> list[vantrel.FrameEvent]:
        """
        Get the frame event filter
        """
    def getImageOrientation(self) -> vantrel.CameraImageOrientation:
        """
        Get camera image orientation
        """
    def getInterleaved(self) -> bool:
        """
        Get planar or interleaved data of preview output frames
        """
    def getIspHeight(self) -> int:
        """
        Get 'isp' output height
        """
    def getIspNumFramesPool(self) -> int:
        """
        Get number of frames in isp pool
        """
    def getIspSize(self) -> tuple[int, int]:
        """
        Get 'isp' output resolution as size, after scaling
        """
    def getIspWidth(self) -> int:
        """
        Get 'isp' output width
        """
    def getPreviewHeight(self) -> int:
        """
        Get preview height
        """
    def getPreviewKeepAspectRatio(self) -> bool:
        """
        See also:
            setPreviewKeepAspectRatio
        
        Returns:
            Preview keep aspect ratio option
        """
    def getPreviewNumFramesPool(self) -> int:
        """
        Get number of frames in preview pool
        """
    def getPreviewSize(self) -> tuple[int, int]:
        """
        Get preview size as tuple
        """
    def getPreviewWidth(self) -> int:
        """
        Get preview width
        """
    def getRawNumFramesPool(self) -> int:
        """
        Get number of frames in raw pool
        """
    def getResolution(self) -> vantrel.ColorCameraProperties.SensorResolution:
        """
        Get sensor resolution
        """
    def getResolutionHeight(self) -> int:
        """
        Get sensor resolution height
        """
    def getResolutionSize(self) -> tuple[int, int]:
        """
        Get sensor resolution as size
        """
    def getResolutionWidth(self) -> int:
        """
        Get sensor resolution width
        """
    def getSensorCrop(self) -> tuple[float, float]:
        """
        Returns:
            Sensor top left crop coordinates
        """
    def getSensorCropX(self) -> float:
        """
        Get sensor top left x crop coordinate
        """
    def getSensorCropY(self) -> float:
        """
        Get sensor top left y crop coordinate
        """
    def getStillHeight(self) -> int:
        """
        Get still height
        """
    def getStillNumFramesPool(self) -> int:
        """
        Get number of frames in still pool
        """
    def getStillSize(self) -> tuple[int, int]:
        """
        Get still size as tuple
        """
    def getStillWidth(self) -> int:
        """
        Get still width
        """
    def getVideoHeight(self) -> int:
        """
        Get video height
        """
    def getVideoNumFramesPool(self) -> int:
        """
        Get number of frames in video pool
        """
    def getVideoSize(self) -> tuple[int, int]:
        """
        Get video size as tuple
        """
    def getVideoWidth(self) -> int:
        """
        Get video width
        """
    def sensorCenterCrop(self) -> None:
        """
        Specify sensor center crop. Resolution size / video size
        """
    def setBoardSocket(self, boardSocket: vantrel.CameraBoardSocket) -> None:
        """
        Specify which board socket to use
        
        Parameter ``boardSocket``:
            Board socket to use
        """
    def setCamId(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setCamera(self, name: str) -> None:
        """
        Specify which camera to use by name
        
        Parameter ``name``:
            Name of the camera to use
        """
    def setColorOrder(self, colorOrder: vantrel.ColorCameraProperties.ColorOrder) -> None:
        """
        Set color order of preview output images. RGB or BGR
        """
    def setFp16(self, fp16: bool) -> None:
        """
        Set fp16 (0..255) data type of preview output frames
        """
    def setFps(self, fps: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set rate at which camera should produce frames
        
        Parameter ``fps``:
            Rate in frames per second
        """
    def setFrameEventFilter(self, events: collections.abc.Sequence[vantrel.FrameEvent]) -> None:
        """
        Set the frame event filter
        """
    def setImageOrientation(self, imageOrientation: vantrel.CameraImageOrientation) -> None:
        """
        Set camera image orientation
        """
    def setInterleaved(self, interleaved: bool) -> None:
        """
        Set planar or interleaved data of preview output frames
        """
    def setIsp3aFps(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Isp 3A rate (auto focus, auto exposure, auto white balance, camera controls etc.).
        Default (0) matches the camera FPS, meaning that 3A is running on each frame.
        Reducing the rate of 3A reduces the CPU usage on CSS, but also increases the
        convergence rate of 3A. Note that camera controls will be processed at this
        rate. E.g. if camera is running at 30 fps, and camera control is sent at every
        frame, but 3A fps is set to 15, the camera control messages will be processed
        at 15 fps rate, which will lead to queueing.
        """
    def setIspNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in isp pool
        """
    @typing.overload
    def setIspScale(self, numerator: typing.SupportsInt | typing.SupportsIndex, denominator: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set 'isp' output scaling (numerator/denominator), preserving the aspect ratio.
        The fraction numerator/denominator is simplified first to a irreducible form,
        then a set of hardware scaler constraints applies: max numerator = 16, max
        denominator = 63
        """
    @typing.overload
    def setIspScale(self, scale: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set 'isp' output scaling, as a tuple <numerator, denominator>
        """
    @typing.overload
    def setIspScale(self, horizNum: typing.SupportsInt | typing.SupportsIndex, horizDenom: typing.SupportsInt | typing.SupportsIndex, vertNum: typing.SupportsInt | typing.SupportsIndex, vertDenom: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set 'isp' output scaling, per each direction. If the horizontal scaling factor
        (horizNum/horizDen) is different than the vertical scaling factor
        (vertNum/vertDen), a distorted (stretched or squished) image is generated
        """
    @typing.overload
    def setIspScale(self, horizScale: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex], vertScale: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set 'isp' output scaling, per each direction, as <numerator, denominator> tuples
        """
    def setNumFramesPool(self, raw: typing.SupportsInt | typing.SupportsIndex, isp: typing.SupportsInt | typing.SupportsIndex, preview: typing.SupportsInt | typing.SupportsIndex, video: typing.SupportsInt | typing.SupportsIndex, still: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in all pools
        """
    def setPreviewKeepAspectRatio(self, keep: bool) -> None:
        """
        Specifies whether preview output should preserve aspect ratio, after
        downscaling from video size or not.
        
        Parameter ``keep``:
            If true, a larger crop region will be considered to still be able to create
            the final image in the specified aspect ratio. Otherwise video size is
            resized to fit preview size
        """
    def setPreviewNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in preview pool
        """
    @typing.overload
    def setPreviewSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set preview output size
        """
    @typing.overload
    def setPreviewSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set preview output size, as a tuple <width, height>
        """
    def setRawNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in raw pool
        """
    def setRawOutputPacked(self, packed: bool) -> None:
        """
        Configures whether the camera `raw` frames are saved as MIPI-packed to memory.
        The packed format is more efficient, consuming less memory on device, and less
        data to send to host: RAW10: 4 pixels saved on 5 bytes, RAW12: 2 pixels saved on
        3 bytes. When packing is disabled (`false`), data is saved lsb-aligned, e.g. a
        RAW10 pixel will be stored as uint16, on bits 9..0: 0b0000'00pp'pppp'pppp.
        Default is auto: enabled for standard color/monochrome cameras where ISP can
        work with both packed/unpacked, but disabled for other cameras like ToF.
        """
    def setResolution(self, resolution: vantrel.ColorCameraProperties.SensorResolution) -> None:
        """
        Set sensor resolution
        """
    def setSensorCrop(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specifies the cropping that happens when converting ISP to video output. By
        default, video will be center cropped from the ISP output. Note that this
        doesn't actually do on-sensor cropping (and MIPI-stream only that region), but
        it does postprocessing on the ISP (on RVC).
        
        Parameter ``x``:
            Top left X coordinate
        
        Parameter ``y``:
            Top left Y coordinate
        """
    def setStillNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in still pool
        """
    @typing.overload
    def setStillSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set still output size
        """
    @typing.overload
    def setStillSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set still output size, as a tuple <width, height>
        """
    def setVideoNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in video pool
        """
    @typing.overload
    def setVideoSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set video output size
        """
    @typing.overload
    def setVideoSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set video output size, as a tuple <width, height>
        """
    @property
    def frameEvent(self) -> vantrel.Node.Output:
        """
        Outputs metadata-only ImgFrame message as an early indicator of an incoming frame.
        
        It's sent on the MIPI SoF (start-of-frame) event, just after the exposure of the current frame
        has finished and before the exposure for next frame starts. Could be used to synchronize
        various processes with camera capture. Fields populated: camera id, sequence number,
        timestamp
        """
    @property
    def initialControl(self) -> vantrel.CameraControl:
        """
        Initial control options to apply to sensor
        """
    @property
    def inputControl(self) -> vantrel.Node.Input:
        """
        Input for CameraControl message, which can modify camera parameters in runtime
        """
    @property
    def isp(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries YUV420 planar (I420/IYUV) frame data.
        
        Generated by the ISP engine, and the source for the 'video', 'preview' and 'still' outputs
        """
    @property
    def preview(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries BGR/RGB planar/interleaved encoded frame data.
        
        Suitable for use with NeuralNetwork node
        """
    @property
    def raw(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.
        
        Captured directly from the camera sensor, and the source for the 'isp' output.
        """
    @property
    def still(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries NV12 encoded (YUV420, UV plane interleaved) frame data.
        
        The message is sent only when a CameraControl message arrives to inputControl with captureStill command set.
        """
    @property
    def video(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries NV12 encoded (YUV420, UV plane interleaved) frame data.
        
        Suitable for use with VideoEncoder node
        """
class MonoCamera(vantrel.DeviceNode):
    """
    MonoCamera node. For use with grayscale sensors.
    """
    Properties = vantrel.MonoCameraProperties
    def getBoardSocket(self) -> vantrel.CameraBoardSocket:
        """
        Retrieves which board socket to use
        
        Returns:
            Board socket to use
        """
    def getCamId(self) -> int:
        ...
    def getCamera(self) -> str:
        """
        Retrieves which camera to use by name
        
        Returns:
            Name of the camera to use
        """
    def getFps(self) -> float:
        """
        Get rate at which camera should produce frames
        
        Returns:
            Rate in frames per second
        """
    def getFrameEventFilter(self) -> list[vantrel.FrameEvent]:
        """
        Get the frame event filter
        """
    def getImageOrientation(self) -> vantrel.CameraImageOrientation:
        """
        Get camera image orientation
        """
    def getNumFramesPool(self) -> int:
        """
        Get number of frames in main (ISP output) pool
        """
    def getRawNumFramesPool(self) -> int:
        """
        Get number of frames in raw pool
        """
    def getResolution(self) -> vantrel.MonoCameraProperties.SensorResolution:
        """
        Get sensor resolution
        """
    def getResolutionHeight(self) -> int:
        """
        Get sensor resolution height
        """
    def getResolutionSize(self) -> tuple[int, int]:
        """
        Get sensor resolution as size
        """
    def getResolutionWidth(self) -> int:
        """
        Get sensor resolution width
        """
    def setBoardSocket(self, boardSocket: vantrel.CameraBoardSocket) -> None:
        """
        Specify which board socket to use
        
        Parameter ``boardSocket``:
            Board socket to use
        """
    def setCamId(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setCamera(self, name: str) -> None:
        """
        Specify which camera to use by name
        
        Parameter ``name``:
            Name of the camera to use
        """
    def setFps(self, fps: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set rate at which camera should produce frames
        
        Parameter ``fps``:
            Rate in frames per second
        """
    def setFrameEventFilter(self, events: collections.abc.Sequence[vantrel.FrameEvent]) -> None:
        """
        Set the frame event filter
        """
    def setImageOrientation(self, imageOrientation: vantrel.CameraImageOrientation) -> None:
        """
        Set camera image orientation
        """
    def setIsp3aFps(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Isp 3A rate (auto focus, auto exposure, auto white balance, camera controls etc.).
        Default (0) matches the camera FPS, meaning that 3A is running on each frame.
        Camera controls are processed at this rate.
        """
    def setNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in main (ISP output) pool
        """
    def setRawNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of frames in raw pool
        """
    def setRawOutputPacked(self, packed: bool) -> None:
        """
        Configures whether the camera `raw` frames are saved as MIPI-packed to memory.
        Default is auto: enabled for standard color/monochrome cameras, disabled for
        others such as ToF.
        """
    def setResolution(self, resolution: vantrel.MonoCameraProperties.SensorResolution) -> None:
        """
        Set sensor resolution
        """
    @property
    def frameEvent(self) -> vantrel.Node.Output:
        """
        Outputs metadata-only ImgFrame message as an early indicator of an incoming frame.
        
        It's sent on the MIPI SoF (start-of-frame) event, just after the exposure of the current frame
        has finished and before the exposure for next frame starts. Could be used to synchronize
        various processes with camera capture. Fields populated: camera id, sequence number,
        timestamp
        """
    @property
    def initialControl(self) -> vantrel.CameraControl:
        """
        Initial control options to apply to sensor
        """
    @property
    def inputControl(self) -> vantrel.Node.Input:
        """
        Input for CameraControl message, which can modify camera parameters in runtime
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW8 encoded (grayscale) frame data.
        
        Suitable for use StereoDepth node. Processed by ISP
        """
    @property
    def raw(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW10-packed (MIPI CSI-2 format) frame data.
        
        Captured directly from the camera sensor
        """
class HostCamera(ThreadedHostNode):
    """
    """
    @property
    def out(self) -> vantrel.Node.Output:
        ...
class StereoDepth(vantrel.DeviceNode):
    """
    StereoDepth node. Compute stereo disparity and depth from left-right image pair.
    """
    class PresetMode:
        """
        Preset modes for stereo depth.
        
        Members:
        
          FAST_ACCURACY
        
          FAST_DENSITY
        
          DEFAULT
        
          FACE
        
          HIGH_DETAIL
        
          ROBOTICS
        
          DENSITY
        
          ACCURACY
        """
        ACCURACY: typing.ClassVar[StereoDepth.PresetMode]
        DEFAULT: typing.ClassVar[StereoDepth.PresetMode]
        DENSITY: typing.ClassVar[StereoDepth.PresetMode]
        FACE: typing.ClassVar[StereoDepth.PresetMode]
        FAST_ACCURACY: typing.ClassVar[StereoDepth.PresetMode]
        FAST_DENSITY: typing.ClassVar[StereoDepth.PresetMode]
        HIGH_DETAIL: typing.ClassVar[StereoDepth.PresetMode]
        ROBOTICS: typing.ClassVar[StereoDepth.PresetMode]
        __members__: typing.ClassVar[dict[str, StereoDepth.PresetMode]]
        @typing.overload
        def __eq__(self, other: StereoDepth.PresetMode) -> bool:
            ...
        @typing.overload
        def __eq__(self, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self) -> int:
            ...
        def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self) -> int:
            ...
        @typing.overload
        def __ne__(self, other: StereoDepth.PresetMode) -> bool:
            ...
        @typing.overload
        def __ne__(self, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    Properties = vantrel.StereoDepthProperties
    @typing.overload
    def __init__(self, left: vantrel.Node.Output, right: vantrel.Node.Output, presetMode: StereoDepth.PresetMode = ...) -> None:
        ...
    @typing.overload
    def __init__(self, autoCreateCameras: bool, presetMode: StereoDepth.PresetMode = ...) -> None:
        ...
    @typing.overload
    def build(self, left: vantrel.Node.Output, right: vantrel.Node.Output, presetMode: StereoDepth.PresetMode = ...) -> StereoDepth:
        ...
    @typing.overload
    def build(self, autoCreateCameras: bool, presetMode: StereoDepth.PresetMode = ..., size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] = (640, 400), fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> StereoDepth:
        ...
    def enableDistortionCorrection(self, arg0: bool) -> None:
        """
        Equivalent to useHomographyRectification(!enableDistortionCorrection)
        """
    def loadMeshData(self, dataLeft: vantrel.VectorUInt8, dataRight: vantrel.VectorUInt8) -> None:
        """
        Specify mesh calibration data for 'left' and 'right' inputs, as vectors of
        bytes. Overrides useHomographyRectification behavior. See `loadMeshFiles` for
        the expected data format
        """
    def loadMeshFiles(self, pathLeft: os.PathLike[str] | str | bytes, pathRight: os.PathLike[str] | str | bytes) -> None:
        """
        Specify local filesystem paths to the mesh calibration files for 'left' and
        'right' inputs.
        
        When a mesh calibration is set, it overrides the camera intrinsics/extrinsics
        matrices. Overrides useHomographyRectification behavior. Mesh format: a
        sequence of (y,x) points as 'float' with coordinates from the input image to be
        mapped in the output. The mesh can be subsampled, configured by `setMeshStep`.
        
        With a 1280x800 resolution and the default (16,16) step, the required mesh size
        is:
        
        width: 1280 / 16 + 1 = 81
        
        height: 800 / 16 + 1 = 51
        """
    def setAlphaScaling(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Free scaling parameter between 0 (when all the pixels in the undistorted image
        are valid) and 1 (when all the source image pixels are retained in the
        undistorted image). On some high distortion lenses, and/or due to rectification
        (image rotated) invalid areas may appear even with alpha=0, in these cases
        alpha < 0.0 helps removing invalid areas. See getOptimalNewCameraMatrix from
        opencv for more details.
        """
    def setBaseline(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Override baseline from calibration. Used only in disparity to depth conversion.
        Units are centimeters.
        """
    def setDefaultProfilePreset(self, arg0: StereoDepth.PresetMode) -> None:
        """
        Sets a default preset based on specified option.
        
        Parameter ``mode``:
            Stereo depth preset mode
        
        With alpha scaling on ZQV4, the DEFAULT, DENSITY and FAST_DENSITY presets can
        give inaccurate depth in black padded regions.
        """
    @typing.overload
    def setDepthAlign(self, align: vantrel.StereoDepthConfig.AlgorithmControl.DepthAlign) -> None:
        """
        Parameter ``align``:
            Set the disparity/depth alignment: centered (between the 'left' and 'right'
            inputs), or from the perspective of a rectified output stream
        """
    @typing.overload
    def setDepthAlign(self, camera: vantrel.CameraBoardSocket) -> None:
        """
        Parameter ``camera``:
            Set the camera from whose perspective the disparity/depth will be aligned
        """
    def setDepthAlignmentUseSpecTranslation(self, arg0: bool) -> None:
        """
        Use baseline information for depth alignment from specs (design data) or from
        calibration. Default: true
        """
    def setDisparityToDepthUseSpecTranslation(self, arg0: bool) -> None:
        """
        Use baseline information for disparity to depth conversion from specs (design
        data) or from calibration. Default: true
        """
    def setExtendedDisparity(self, enable: bool) -> None:
        """
        Disparity range increased from 0-95 to 0-190, combined from full resolution and
        downscaled images.
        
        Suitable for short range objects. Currently incompatible with sub-pixel
        disparity
        """
    def setFocalLength(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Override focal length from calibration. Used only in disparity to depth
        conversion. Units are pixels.
        """
    def setFrameSync(self, enableFrameSync: bool) -> None:
        """
        Whether to enable frame syncing inside stereo node or not. Suitable if inputs
        are known to be synced.
        """
    @typing.overload
    def setInputResolution(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify input resolution size
        
        Optional if MonoCamera exists, otherwise necessary
        """
    @typing.overload
    def setInputResolution(self, resolution: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Specify input resolution size
        
        Optional if MonoCamera exists, otherwise necessary
        """
    def setLeftRightCheck(self, enable: bool) -> None:
        """
        Computes and combines disparities in both L-R and R-L directions, and combine
        them.
        
        For better occlusion handling, discarding invalid disparity values
        """
    def setMeshStep(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the distance between mesh points. Default: (16, 16)
        """
    def setNumFramesPool(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify number of frames in pool.
        
        Parameter ``numFramesPool``:
            How many frames should the pool have
        """
    def setOutputKeepAspectRatio(self, keep: bool) -> None:
        """
        Specifies whether the frames resized by `setOutputSize` should preserve aspect
        ratio, with potential cropping when enabled. Default `true`
        """
    def setOutputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify disparity/depth output resolution size, implemented by scaling.
        
        Currently only applicable when aligning to RGB camera
        """
    def setPostProcessingHardwareResources(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify allocated hardware resources for stereo depth. Suitable only to increase
        post processing runtime.
        
        Parameter ``numShaves``:
            Number of shaves.
        
        Parameter ``numMemorySlices``:
            Number of memory slices.
        """
    def setRectification(self, enable: bool) -> None:
        """
        Enable or disable rectification (useful for prerectified inputs)
        """
    def setRectificationUseSpecTranslation(self, arg0: bool) -> None:
        """
        Obtain rectification matrices using spec translation (design data) or from
        calibration in calculations. Should be used only for debugging. Default: false
        """
    def setRectifyEdgeFillColor(self, color: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Fill color for missing data at frame edges
        
        Parameter ``color``:
            Grayscale 0..255, or -1 to replicate pixels
        """
    def setRuntimeModeSwitch(self, arg0: bool) -> None:
        """
        Enable runtime stereo mode switch, e.g. from standard to LR-check. Note: when
        enabled resources allocated for worst case to enable switching to any mode.
        """
    def setSubpixel(self, enable: bool) -> None:
        """
        Computes disparity with sub-pixel interpolation (3 fractional bits by default).
        
        Suitable for long range. Currently incompatible with extended disparity
        """
    def setSubpixelFractionalBits(self, subpixelFractionalBits: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Number of fractional bits for subpixel mode. Default value: 3. Valid values:
        3,4,5. Defines the number of fractional disparities: 2^x. Median filter
        postprocessing is supported only for 3 fractional bits.
        """
    def useHomographyRectification(self, arg0: bool) -> None:
        """
        Use 3x3 homography matrix for stereo rectification instead of sparse mesh
        generated on device. Default behaviour is AUTO, for lenses with FOV over 85
        degrees sparse mesh is used, otherwise 3x3 homography.
        """
    @property
    def confidenceMap(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW8 confidence map. Lower values mean
        lower confidence of the calculated disparity value. RGB alignment, left-right
        check or any postprocessing (e.g., median filter) is not performed on confidence
        map.
        """
    @property
    def debugDispCostDump(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries cost dump of disparity map. Useful for
        debugging/fine tuning.
        """
    @property
    def debugDispLrCheckIt1(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries left-right check first iteration (before
        combining with second iteration) disparity map. Useful for debugging/fine
        tuning.
        """
    @property
    def debugDispLrCheckIt2(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries left-right check second iteration (before
        combining with first iteration) disparity map. Useful for debugging/fine
        tuning.
        """
    @property
    def debugExtDispLrCheckIt1(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries extended left-right check first iteration
        (downscaled frame, before combining with second iteration) disparity map.
        Useful for debugging/fine tuning.
        """
    @property
    def debugExtDispLrCheckIt2(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries extended left-right check second
        iteration (downscaled frame, before combining with first iteration) disparity
        map. Useful for debugging/fine tuning.
        """
    @property
    def depth(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW16 encoded (0..65535) depth data in
        depth units (millimeter by default).
        
        Non-determined / invalid depth values are set to 0
        """
    @property
    def disparity(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW8 / RAW16 encoded disparity data: RAW8
        encoded (0..95) for standard mode; RAW8 encoded (0..190) for extended disparity
        mode; RAW16 encoded for subpixel disparity mode: - 0..760 for 3 fractional bits
        (by default) - 0..1520 for 4 fractional bits - 0..3040 for 5 fractional bits
        """
    @property
    def initialConfig(self) -> vantrel.StereoDepthConfig:
        """
        Initial config to use for StereoDepth.
        """
    @property
    def inputAlignTo(self) -> vantrel.Node.Input:
        """
        Input align to message. Default queue is non-blocking with size 1.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input StereoDepthConfig message with ability to modify parameters in runtime.
        """
    @property
    def left(self) -> vantrel.Node.Input:
        """
        Input for left ImgFrame of left-right pair
        """
    @property
    def outConfig(self) -> vantrel.Node.Output:
        """
        Outputs StereoDepthConfig message that contains current stereo configuration.
        """
    @property
    def rectifiedLeft(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW8 encoded (grayscale) rectified frame
        data.
        """
    @property
    def rectifiedRight(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW8 encoded (grayscale) rectified frame
        data.
        """
    @property
    def right(self) -> vantrel.Node.Input:
        """
        Input for right ImgFrame of left-right pair
        """
    @property
    def syncedLeft(self) -> vantrel.Node.Output:
        """
        Passthrough ImgFrame message from 'left' Input.
        """
    @property
    def syncedRight(self) -> vantrel.Node.Output:
        """
        Passthrough ImgFrame message from 'right' Input.
        """
class Rectification(vantrel.DeviceNode):
    """
    """
    Properties = vantrel.RectificationProperties
    def enableRectification(self, enable: bool) -> Rectification:
        """
        Enable or disable rectification (useful for minimal changes during debugging)
        """
    @typing.overload
    def setOutputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> Rectification:
        """
        Set output size
        """
    @typing.overload
    def setOutputSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> Rectification:
        """
        Set output size
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def input1(self) -> vantrel.Node.Input:
        """
        Input images to be rectified
        """
    @property
    def input2(self) -> vantrel.Node.Input:
        ...
    @property
    def output1(self) -> vantrel.Node.Output:
        """
        Send outputs
        """
    @property
    def output2(self) -> vantrel.Node.Output:
        ...
    @property
    def passthrough1(self) -> vantrel.Node.Output:
        """
        Passthrough for input messages (so the node can be placed between other nodes)
        """
    @property
    def passthrough2(self) -> vantrel.Node.Output:
        ...
class NeuralDepth(vantrel.DeviceNode):
    """
    NeuralDepth node. Compute depth from left-right image pair using neural network.
    """
    Properties = vantrel.NeuralDepthProperties
    @staticmethod
    def getInputSize(model: vantrel.DeviceModelZoo) -> tuple[int, int]:
        """
        Get input size for specific model
        """
    def build(self, leftInput: vantrel.Node.Output, rightInput: vantrel.Node.Output, model: vantrel.DeviceModelZoo = vantrel.DeviceModelZoo.NEURAL_DEPTH_480X300) -> NeuralDepth:
        ...
    def setRectification(self, enable: bool) -> NeuralDepth:
        """
        Enable or disable rectification (useful for prerectified inputs)
        """
    @property
    def confidence(self) -> vantrel.Node.Output:
        """
        Output confidence ImgFrame
        """
    @property
    def depth(self) -> vantrel.Node.Output:
        """
        Output depth ImgFrame
        """
    @property
    def disparity(self) -> vantrel.Node.Output:
        """
        Output disparity ImgFrame
        """
    @property
    def edge(self) -> vantrel.Node.Output:
        """
        Output edge ImgFrame
        """
    @property
    def initialConfig(self) -> vantrel.NeuralDepthConfig:
        """
        Initial config to use for NeuralDepth.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input config to modify parameters in runtime.
        """
    @property
    def left(self) -> vantrel.Node.Input:
        """
        Input for left ImgFrame of left-right pair
        """
    @property
    def messageDemux(self) -> MessageDemux:
        ...
    @property
    def neuralNetwork(self) -> NeuralNetwork:
        ...
    @property
    def rectification(self) -> Rectification:
        ...
    @property
    def rectifiedLeft(self) -> vantrel.Node.Output:
        """
        Output for rectified left ImgFrame
        """
    @property
    def rectifiedRight(self) -> vantrel.Node.Output:
        """
        Output for rectified right ImgFrame
        """
    @property
    def right(self) -> vantrel.Node.Input:
        """
        Input for right ImgFrame of left-right pair
        """
    @property
    def sync(self) -> Sync:
        ...
class GPUStereo(vantrel.DeviceNode):
    """
    GPU-accelerated stereo depth node for ZQV4.
    
    Computes disparity and depth maps from a synchronized stereo camera pair using
    OpenCL on the Adreno GPU. Supports both rectified and unrectified inputs
    (controlled via setRectification).
    """
    Properties = vantrel.GPUStereoProperties
    def build(self, leftInput: vantrel.Node.Output, rightInput: vantrel.Node.Output) -> GPUStereo:
        """
        Build the node by linking left and right camera outputs.
        """
    def setRectification(self, enable: bool) -> GPUStereo:
        """
        Enable or disable built-in stereo rectification.
        
        When enabled, the node rectifies the input images internally using calibration
        data. When disabled, inputs are expected to be already rectified.
        """
    @property
    def confidenceMap(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW8 confidence map. Lower values mean
        lower confidence of the calculated disparity value. Note: postprocessing steps
        like LR-check/median filter are not applied to confidence map.
        """
    @property
    def depth(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW16 encoded (0..65535) depth data in
        depth units (millimeter by default).
        
        Non-determined / invalid depth values are set to 0
        """
    @property
    def disparity(self) -> vantrel.Node.Output:
        """
        Outputs ImgFrame message that carries RAW16 encoded disparity data.
        """
    @property
    def initialConfig(self) -> vantrel.GPUStereoConfig:
        """
        Initial config to use for GPUStereo.
        
        Use this to configure startup parameters before the pipeline starts. Note: Only
        `confidenceThreshold` is supported/exposed for this node.
        """
    @property
    def left(self) -> vantrel.Node.Input:
        ...
    @property
    def right(self) -> vantrel.Node.Input:
        ...
class Vpp(vantrel.DeviceNode):
    """
    Vpp node. Apply Virtual Projection Pattern algorithm to stereo images based on
    disparity or depth.
    """
    Properties = vantrel.VppProperties
    def build(self, leftInput: vantrel.Node.Output, rightInput: vantrel.Node.Output, disparity: vantrel.Node.Output, confidence: vantrel.Node.Output) -> Vpp:
        ...
    @property
    def confidence(self) -> vantrel.Node.Input:
        ...
    @property
    def depth(self) -> vantrel.Node.Input:
        """
        Depth input, used instead of disparity. Expects RAW16 millimetres aligned to the
        full rectified left image, with stereo intrinsics and extrinsics on the image
        frames. Requires ZQV4 firmware with VPP depth-input support.
        """
    @property
    def disparity(self) -> vantrel.Node.Input:
        ...
    @property
    def initialConfig(self) -> vantrel.VppConfig:
        """
        Initial config of the node.
        """
    @initialConfig.setter
    def initialConfig(self, arg1: vantrel.VppConfig) -> None:
        ...
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        ...
    @property
    def left(self) -> vantrel.Node.Input:
        ...
    @property
    def leftOut(self) -> vantrel.Node.Output:
        """
        Output ImgFrame message that carries the processed left image with virtual
        projection pattern applied.
        """
    @property
    def right(self) -> vantrel.Node.Input:
        ...
    @property
    def rightOut(self) -> vantrel.Node.Output:
        """
        Output ImgFrame message that carries the processed right image with virtual
        projection pattern applied.
        """
    @property
    def syncedInputs(self) -> vantrel.Node.Input:
        """
        Synchronised left and right images with either disparity or depth, and optional
        confidence.
        """
class RGBD(ThreadedHostNode):
    """
    RGBD node. Combines depth and color frames into a single point cloud.
    """
    @typing.overload
    def build(self) -> RGBD:
        ...
    @typing.overload
    def build(self, autocreate: bool, mode: StereoDepth.PresetMode = ..., size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] = (640, 400), fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> RGBD:
        """
        Build RGBD node with specified size. Note that this API is global and if used
        autocreated cameras can't be reused.
        
        Parameter ``autocreate``:
            If true, will create color and depth nodes if they don't exist.
        
        Parameter ``frameSize``:
            Size of the frames
        """
    @typing.overload
    def build(self, camera: Camera, depthSource: Depth | StereoDepth | NeuralDepth | ToF, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] = (640, 400), fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> RGBD:
        """
        Build RGBD node with camera and depth source node
        
        Parameter ``camera``:
            Camera node to use for color frames
        
        Parameter ``depthSource``:
            Depth source node (Depth, StereoDepth, NeuralDepth, or ToF)
        
        Parameter ``frameSize``:
            Size of the frames
        
        Parameter ``fps``:
            FPS of the frames
        """
    def printDevices(self) -> None:
        """
        Print available GPU devices
        """
    def setDepthUnit(self, depthUnit: vantrel.LengthUnit) -> None:
        ...
    def setDepthUnits(self, units: vantrel.LengthUnit) -> None:
        ...
    def useCPU(self) -> None:
        """
        Use single-threaded CPU for processing
        """
    def useCPUMT(self, numThreads: typing.SupportsInt | typing.SupportsIndex = 2) -> None:
        """
        Use multi-threaded CPU for processing
        
        Parameter ``numThreads``:
            Number of threads to use
        """
    def useGPU(self, device: typing.SupportsInt | typing.SupportsIndex = 0) -> None:
        """
        Use GPU for processing (needs to be compiled with Kompute support)
        
        Parameter ``device``:
            GPU device index
        """
    @property
    def inColor(self) -> vantrel.Node.Input:
        ...
    @property
    def inDepth(self) -> vantrel.Node.Input:
        ...
    @property
    def pcl(self) -> vantrel.Node.Output:
        """
        Output point cloud.
        """
    @property
    def rgbd(self) -> vantrel.Node.Output:
        """
        Output RGBD frames.
        """
class NeuralAssistedStereo(vantrel.DeviceNode):
    """
    NeuralAssistedStereo node. Combines Neural Depth with VPP and traditional Stereo
    Depth.
    
    This composite node internally creates and connects: - Rectification node (full
    resolution) - NeuralDepth node (low resolution depth estimation) - VPP node
    (applies virtual projection pattern) - StereoDepth node (final depth computation
    on VPP-enhanced images)
    
    Pipeline structure: Left/Right Cameras → Rectification → [Full res to VPP] ↓
    NeuralDepth (low res) → [disparity + confidence to VPP] ↓ VPP (combines neural
    depth with full res images) ↓ StereoDepth → Final Depth Output
    """
    def build(self, leftInput: vantrel.Node.Output, rightInput: vantrel.Node.Output, neuralModel: vantrel.DeviceModelZoo = vantrel.DeviceModelZoo.NEURAL_DEPTH_384X240, rectifyImages: bool = True) -> NeuralAssistedStereo:
        ...
    @property
    def depth(self) -> vantrel.Node.Output:
        ...
    @property
    def disparity(self) -> vantrel.Node.Output:
        ...
    @property
    def inputNeuralConfig(self) -> vantrel.Node.Input:
        ...
    @property
    def inputStereoConfig(self) -> vantrel.Node.Input:
        ...
    @property
    def inputVppConfig(self) -> vantrel.Node.Input:
        ...
    @property
    def left(self) -> vantrel.Node.Input:
        ...
    @property
    def neuralConfidence(self) -> vantrel.Node.Output:
        ...
    @property
    def neuralDepth(self) -> NeuralDepth:
        ...
    @property
    def neuralDisparity(self) -> vantrel.Node.Output:
        ...
    @property
    def rectification(self) -> Rectification:
        ...
    @property
    def rectifiedLeft(self) -> vantrel.Node.Output:
        ...
    @property
    def rectifiedRight(self) -> vantrel.Node.Output:
        ...
    @property
    def right(self) -> vantrel.Node.Input:
        ...
    @property
    def stereoDepth(self) -> StereoDepth:
        ...
    @property
    def vpp(self) -> Vpp:
        ...
    @property
    def vppLeft(self) -> vantrel.Node.Output:
        ...
    @property
    def vppRight(self) -> vantrel.Node.Output:
        ...
class Depth(vantrel.DeviceNodeGroup):
    """
    Depth node. Unified depth output from StereoDepth, NeuralDepth,
    NeuralAssistedStereo, ToF, or GPUStereo.
    
    With Algorithm::AUTO, the backend is chosen from device capabilities, target
    FPS, and stereo resolution. On ZQV4 this prefers NeuralDepth when available; on
    other platforms it uses ToF when a ToF sensor is connected, otherwise
    StereoDepth.
    
    Use build() to pin algorithm, FPS, or resolution before the first output access
    or hasRectifiedOutputs() call. Use setStereoPair() to select another pair
    reported by the device before wiring. Use setAlignTo() to align depth to another
    camera output.
    """
    class Algorithm:
        """
        Backend selection for the Depth node.
        
        Members:
        
          AUTO
        
          STEREO
        
          NEURAL
        
          NEURAL_ASSISTED_STEREO
        
          TOF
        
          TOF_STEREO_FUSION
        
          GPU_STEREO
        """
        AUTO: typing.ClassVar[Depth.Algorithm]
        GPU_STEREO: typing.ClassVar[Depth.Algorithm]
        NEURAL: typing.ClassVar[Depth.Algorithm]
        NEURAL_ASSISTED_STEREO: typing.ClassVar[Depth.Algorithm]
        STEREO: typing.ClassVar[Depth.Algorithm]
        TOF: typing.ClassVar[Depth.Algorithm]
        TOF_STEREO_FUSION: typing.ClassVar[Depth.Algorithm]
        __members__: typing.ClassVar[dict[str, Depth.Algorithm]]
        @typing.overload
        def __eq__(self, other: Depth.Algorithm) -> bool:
            ...
        @typing.overload
        def __eq__(self, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self) -> int:
            ...
        def __init__(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self) -> int:
            ...
        @typing.overload
        def __ne__(self, other: Depth.Algorithm) -> bool:
            ...
        @typing.overload
        def __ne__(self, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    @staticmethod
    def getDefaultAlgorithm(device: vantrel.Device) -> Depth.Algorithm:
        """
        The algorithm AUTO picks for the device's first stereo pair at its native
        stereo resolution and 30 FPS; never AUTO.
        """
    @staticmethod
    def getSupportedAlgorithms(device: vantrel.Device) -> list[Depth.Algorithm]:
        """
        The algorithms the device can run (never AUTO); empty when none is supported.
        """
    @typing.overload
    def build(self, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> Depth:
        """
        Pin the camera rate before wiring.
        """
    @typing.overload
    def build(self, algorithm: Depth.Algorithm, fps: typing.SupportsFloat | typing.SupportsIndex | None = None) -> Depth:
        """
        Pin the algorithm and camera rate before wiring.
        """
    @typing.overload
    def build(self, algorithm: Depth.Algorithm, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None = None) -> Depth:
        """
        Pin the algorithm, camera rate and output size before wiring.
        """
    @typing.overload
    def build(self, algorithm: Depth.Algorithm, config: vantrel.DeviceModelZoo, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None = None) -> Depth:
        """
        Set algorithm and config before wiring. algorithm must not be AUTO.
        
        Parameter ``size``:
            preferred depth output size. Used when no upstream Camera is present
        """
    @typing.overload
    def build(self, algorithm: Depth.Algorithm, config: StereoDepth.PresetMode, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None = None) -> Depth:
        """
        Set algorithm and config before wiring. algorithm must not be AUTO.
        
        Parameter ``size``:
            preferred depth output size. Used when no upstream Camera is present
        """
    @typing.overload
    def build(self, algorithm: Depth.Algorithm, config: None, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None = None) -> Depth:
        """
        Set algorithm and config before wiring. algorithm must not be AUTO.
        
        Parameter ``size``:
            preferred depth output size. Used when no upstream Camera is present
        """
    def getRequestedAlgorithm(self) -> Depth.Algorithm:
        """
        Get the requested algorithm selection.
        """
    def getRequestedConfig(self) -> vantrel.DeviceModelZoo | StereoDepth.PresetMode | None:
        """
        The requested algorithm-specific config override, or std::nullopt when config is
        auto-picked.
        """
    def getRequestedStereoPair(self) -> vantrel.StereoPair | None:
        """
        Get the requested pair, or std::nullopt when using the device's first pair.
        """
    def getResolvedAlgorithm(self) -> Depth.Algorithm:
        """
        The algorithm actually wired (AUTO resolved); valid after the first output access
        or hasRectifiedOutputs().
        """
    def getResolvedConfig(self) -> vantrel.DeviceModelZoo | StereoDepth.PresetMode | None:
        """
        Get the resolved algorithm-specific config.
        """
    def getResolvedStereoPair(self) -> vantrel.StereoPair | None:
        """
        The wired pair; None before wiring or for time-of-flight.
        """
    def hasRectifiedOutputs(self) -> bool:
        """
        Resolves AUTO and wires the graph; false for time-of-flight.
        """
    def setAlgorithm(self, algorithm: Depth.Algorithm) -> Depth:
        """
        Select the backend; AUTO re-enables automatic selection.
        """
    def setAlignTo(self, alignTo: vantrel.Node.Output) -> Depth:
        """
        Align the depth output to another camera output (the confidence output stays in
        the backend's frame). Must precede the first output access.
        """
    @typing.overload
    def setConfig(self, config: vantrel.DeviceModelZoo) -> Depth:
        """
        Pin the algorithm-specific config; it takes effect only together with a
        concrete (non-AUTO) algorithm.
        """
    @typing.overload
    def setConfig(self, config: StereoDepth.PresetMode) -> Depth:
        """
        Pin the algorithm-specific config; it takes effect only together with a
        concrete (non-AUTO) algorithm.
        """
    @typing.overload
    def setConfig(self, config: None) -> Depth:
        """
        Pin the algorithm-specific config; it takes effect only together with a
        concrete (non-AUTO) algorithm.
        """
    def setStereoPair(self, stereoPair: vantrel.StereoPair | None) -> Depth:
        """
        Select the stereo pair (None: the device's first pair). Must precede wiring.
        """
    @property
    def confidence(self) -> vantrel.Node.Output:
        """
        Confidence output of the active backend (the time-of-flight sensor's own
        confidence when that backend is active).
        """
    @property
    def depth(self) -> vantrel.Node.Output:
        """
        Output depth map from the active backend.
        """
    @property
    def rectifiedLeft(self) -> vantrel.Node.Output:
        ...
    @property
    def rectifiedRight(self) -> vantrel.Node.Output:
        ...
class BasaltVIO(ThreadedHostNode):
    """
    Basalt Visual Inertial Odometry node. Performs VIO on stereo images and IMU data.
    
    The odometry needs the Basalt library, which this build does not include: a pipeline
    with this node fails to start, naming the node and the library.
    """
    def runSyncOnHost(self, runOnHost: bool) -> None:
        ...
    def setAccelBias(self, bias: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    def setAccelNoiseStd(self, noise: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    def setConfig(self, config: vantrel.VioConfig) -> None:
        ...
    def setConfigPath(self, path: str) -> None:
        ...
    def setGyroBias(self, bias: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    def setGyroNoiseStd(self, noise: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    def setImuExtrinsics(self, imuExtr: vantrel.TransformData) -> None:
        ...
    def setImuUpdateRate(self, rate: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setLocalTransform(self, transform: vantrel.TransformData) -> None:
        ...
    @property
    def imu(self) -> vantrel.Node.Input:
        """
        Input IMU data.
        """
    @property
    def left(self) -> vantrel.Node.Input:
        ...
    @property
    def passthrough(self) -> vantrel.Node.Output:
        """
        Output passthrough of left image.
        """
    @property
    def right(self) -> vantrel.Node.Input:
        ...
    @property
    def transform(self) -> vantrel.Node.Output:
        """
        Output odometry data.
        """
class RTABMapVIO(ThreadedHostNode):
    """
    RTABMap Visual Inertial Odometry node. Performs VIO on rectified frame, depth frame and IMU data.
    
    The odometry needs the RTAB-Map library, which this build does not include: a pipeline
    with this node fails to start, naming the node and the library.
    """
    def reset(self, transform: vantrel.TransformData) -> None:
        """
        Reset Odometry.
        """
    def setLocalTransform(self, transform: vantrel.TransformData) -> None:
        ...
    def setParams(self, params: collections.abc.Mapping[str, str]) -> None:
        """
        Set RTABMap parameters.
        """
    def setUseFeatures(self, useFeatures: bool) -> None:
        """
        Whether to use input features or calculate them internally.
        """
    @property
    def depth(self) -> vantrel.Node.Input:
        ...
    @property
    def features(self) -> vantrel.Node.Input:
        """
        Input tracked features on which VIO is performed (optional).
        """
    @property
    def imu(self) -> vantrel.Node.Input:
        """
        Input IMU data.
        """
    @property
    def passthroughDepth(self) -> vantrel.Node.Output:
        """
        Passthrough depth frame.
        """
    @property
    def passthroughFeatures(self) -> vantrel.Node.Output:
        """
        Passthrough features.
        """
    @property
    def passthroughRect(self) -> vantrel.Node.Output:
        """
        Passthrough rectified frame.
        """
    @property
    def rect(self) -> vantrel.Node.Input:
        ...
    @property
    def transform(self) -> vantrel.Node.Output:
        """
        Output odometry.
        """
class RTABMapSLAM(ThreadedHostNode):
    """
    RTABMap SLAM node. Performs SLAM on given odometry pose, rectified frame and depth frame.
    
    The mapping needs the RTAB-Map library, which this build does not include: a pipeline
    with this node fails to start, naming the node and the library.
    """
    def getLocalTransform(self) -> vantrel.TransformData:
        ...
    def saveDatabase(self) -> None:
        ...
    def setAlphaScaling(self, alpha: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the alpha scaling factor for the camera model.
        """
    def setDatabasePath(self, path: str) -> None:
        """
        Set RTABMap database path. There is no default: loading and saving the map need a
        path set here (a symbolic link is refused).
        """
    def setFreq(self, f: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the frequency at which the node processes data. 1Hz by default.
        """
    def setLoadDatabaseOnStart(self, load: bool) -> None:
        """
        Whether to load the database on start. False by default.
        """
    def setLocalTransform(self, transform: vantrel.TransformData) -> None:
        ...
    def setParams(self, params: collections.abc.Mapping[str, str]) -> None:
        """
        Set RTABMap parameters. The parameter names and values are those of the RTAB-Map
        library's parameter list.
        """
    def setPublishGrid(self, publish: bool) -> None:
        ...
    def setPublishGroundCloud(self, publish: bool) -> None:
        """
        Whether to publish the ground point cloud. True by default.
        """
    def setPublishObstacleCloud(self, publish: bool) -> None:
        """
        Whether to publish the obstacle point cloud. True by default.
        """
    def setSaveDatabaseOnClose(self, save: bool) -> None:
        """
        Whether to save the database on close. False by default.
        """
    def setSaveDatabasePeriod(self, period: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the interval at which the database is saved. 30.0s by default.
        """
    def setSaveDatabasePeriodically(self, save: bool) -> None:
        """
        Whether to save the database periodically. False by default.
        """
    def setUseFeatures(self, useFeatures: bool) -> None:
        """
        Whether to use input features for SLAM. False by default.
        """
    def triggerNewMap(self) -> None:
        """
        Trigger a new map.
        """
    @property
    def depth(self) -> vantrel.Node.Input:
        ...
    @property
    def features(self) -> vantrel.Node.Input:
        """
        Input tracked features on which SLAM is performed (optional).
        """
    @property
    def groundPCL(self) -> vantrel.Node.Output:
        """
        Output ground point cloud.
        """
    @property
    def obstaclePCL(self) -> vantrel.Node.Output:
        """
        Output obstacle point cloud.
        """
    @property
    def occupancyGridMap(self) -> vantrel.Node.Output:
        """
        Output occupancy grid map.
        """
    @property
    def odom(self) -> vantrel.Node.Input:
        """
        Input odometry pose.
        """
    @property
    def odomCorrection(self) -> vantrel.Node.Output:
        """
        Output odometry correction (map to odom).
        """
    @property
    def passthroughDepth(self) -> vantrel.Node.Output:
        """
        Output passthrough depth image.
        """
    @property
    def passthroughFeatures(self) -> vantrel.Node.Output:
        """
        Output passthrough features.
        """
    @property
    def passthroughOdom(self) -> vantrel.Node.Output:
        """
        Output passthrough odometry pose.
        """
    @property
    def passthroughRect(self) -> vantrel.Node.Output:
        """
        Output passthrough rectified image.
        """
    @property
    def rect(self) -> vantrel.Node.Input:
        ...
    @property
    def transform(self) -> vantrel.Node.Output:
        """
        Output transform.
        """
class DynamicCalibration(vantrel.DeviceNode):
    """
    """
    Properties = vantrel.DynamicCalibrationProperties
    def clearWorldConstraints(self) -> None:
        """
        Remove the marker constraints again. Takes effect before the pipeline is built.
        """
    def getWorldConstraints(self) -> vantrel.WorldConstraints | None:
        """
        The marker constraints set with setWorldConstraints(), or none.
        """
    def runOnHost(self) -> bool:
        ...
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on host
        on ZQV2 and on device on ZQV4.
        """
    def setWorldConstraints(self, constraints: vantrel.WorldConstraints) -> None:
        """
        Give the calibration a metric reference through fiducial markers in the scene.
        
        The constraints refine the camera orientations from measured marker distances
        and printed marker sizes while keeping the camera centres and baseline lengths.
        A frame set enters the calibration only when every marker the constraints refer
        to is seen by at least two cameras; otherwise the CoverageData message on
        coverageOutput names the missing markers in its markers block. Set before the
        pipeline is built.
        """
    def setWorldConstraintsFromFile(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Same as setWorldConstraints() with the JSON form described in WorldConstraints
        read from a file.
        """
    def setWorldConstraintsFromJson(self, json: str) -> None:
        """
        Same as setWorldConstraints() with the JSON form described in WorldConstraints.
        """
    @property
    def calibrationOutput(self) -> vantrel.Node.Output:
        ...
    @property
    def coverageOutput(self) -> vantrel.Node.Output:
        ...
    @property
    def inputControl(self) -> vantrel.Node.Input:
        ...
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        ...
    @property
    def left(self) -> vantrel.Node.Input:
        ...
    @property
    def metricsOutput(self) -> vantrel.Node.Output:
        ...
    @property
    def qualityOutput(self) -> vantrel.Node.Output:
        ...
    @property
    def rgb(self) -> vantrel.Node.Input:
        ...
    @property
    def right(self) -> vantrel.Node.Input:
        ...
    @property
    def sync(self) -> Sync:
        ...
class AutoCalibration(vantrel.DeviceNode):
    """
    """
    initialConfig: vantrel.AutoCalibrationConfig
    def build(self, cameraLeft: Camera, cameraRight: Camera) -> AutoCalibration:
        ...
    def clearWorldConstraints(self) -> None:
        """
        Remove the marker constraints again. Takes effect before the pipeline is built.
        """
    def getWorldConstraints(self) -> vantrel.WorldConstraints | None:
        """
        The marker constraints set with setWorldConstraints(), or none.
        """
    def runOnHost(self) -> bool:
        ...
    def setRunOnHost(self, runOnHost: bool) -> None:
        ...
    def setWorldConstraints(self, constraints: vantrel.WorldConstraints) -> None:
        """
        Give the calibration a metric reference through fiducial markers in the scene,
        see DynamicCalibration::setWorldConstraints(). Forwarded to the
        DynamicCalibration subnode; set before the pipeline is built.
        """
    def setWorldConstraintsFromFile(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Same as setWorldConstraints() with the JSON form described in WorldConstraints
        read from a file.
        """
    def setWorldConstraintsFromJson(self, json: str) -> None:
        """
        Same as setWorldConstraints() with the JSON form described in WorldConstraints.
        """
    @property
    def output(self) -> vantrel.Node.Output:
        ...
class SpatialLocationCalculator(vantrel.DeviceNode):
    """
    SpatialLocationCalculator node. Calculates the spatial locations of detected
    objects from the input depth map. Segmentation masks of the detections can
    refine the calculation to the object's own pixels; with keypoints, the location
    is also calculated around each keypoint.
    """
    Properties = vantrel.SpatialLocationCalculatorProperties
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def initialConfig(self) -> vantrel.SpatialLocationCalculatorConfig:
        """
        Initial config to use when calculating spatial location data.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input SpatialLocationCalculatorConfig message with ability to modify parameters
        in runtime. Default queue is non-blocking with size 4.
        """
    @property
    def inputDepth(self) -> vantrel.Node.Input:
        """
        Input message with depth data used to retrieve spatial information about
        detected object. Default queue is non-blocking with size 4.
        """
    @property
    def inputDetections(self) -> vantrel.Node.Input:
        ...
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs SpatialLocationCalculatorData message that carries spatial location
        results of each additional ROI of the configuration.
        """
    @property
    def outputDetections(self) -> vantrel.Node.Output:
        """
        Outputs SpatialImgDetections message that carries the spatial locations along
        with the input detections.
        """
    @property
    def passthroughDepth(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the calculation was performed. Suitable for when
        input queue is set to non-blocking behavior.
        """
class SpatialDetectionNetwork(vantrel.DeviceNode):
    """
    SpatialDetectionNetwork node. Runs a neural inference on input image and
    calculates spatial location data.
    """
    class Model:
        @typing.overload
        def __init__(self: NeuralNetwork.Model, modelDesc: vantrel.NNModelDescription) -> None:
            ...
        @typing.overload
        def __init__(self: NeuralNetwork.Model, nnArchive: vantrel.NNArchive) -> None:
            ...
        @typing.overload
        def __init__(self: NeuralNetwork.Model, model_id: str) -> None:
            ...
    Properties = vantrel.SpatialDetectionNetworkProperties
    @typing.overload
    def build(self, input: Camera, depthSource: Depth | StereoDepth | NeuralDepth | ToF, model: vantrel.NNModelDescription | vantrel.NNArchive | str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build SpatialDetectionNetwork node. Connect Camera and depth source outputs to
        this node's inputs and configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``depthSource:``:
            Depth source node (Depth, StereoDepth, NeuralDepth or ToF)
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network. If omitted, CROP
        
        Returns:
            Shared pointer to SpatialDetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, depthSource: Depth | StereoDepth | NeuralDepth | ToF, model: vantrel.NNModelDescription | vantrel.NNArchive | str, capability: vantrel.ImgFrameCapability) -> typing.Self:
        """
        Build SpatialDetectionNetwork node. Connect Camera and depth source outputs to
        this node's inputs and configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``depthSource:``:
            Depth source node (Depth, StereoDepth, NeuralDepth or ToF)
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``capability:``:
            Camera capabilities override
        
        Returns:
            Shared pointer to SpatialDetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, stereo: Depth | StereoDepth | NeuralDepth | ToF, model: vantrel.NNModelDescription, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build SpatialDetectionNetwork node. Connect Camera and depth source outputs to
        this node's inputs and configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``depthSource:``:
            Depth source node (Depth, StereoDepth, NeuralDepth or ToF)
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network. If omitted, CROP
        
        Returns:
            Shared pointer to SpatialDetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, stereo: Depth | StereoDepth | NeuralDepth | ToF, nnArchive: vantrel.NNArchive, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build SpatialDetectionNetwork node. Connect Camera and depth source outputs to
        this node's inputs and configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``depthSource:``:
            Depth source node (Depth, StereoDepth, NeuralDepth or ToF)
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network. If omitted, CROP
        
        Returns:
            Shared pointer to SpatialDetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, stereo: Depth | StereoDepth | NeuralDepth | ToF, model: str, fps: typing.SupportsFloat | typing.SupportsIndex | None = None, resizeMode: vantrel.ImgResizeMode | None = None) -> typing.Self:
        """
        Build SpatialDetectionNetwork node. Connect Camera and depth source outputs to
        this node's inputs and configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``depthSource:``:
            Depth source node (Depth, StereoDepth, NeuralDepth or ToF)
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``fps:``:
            Desired frames per second
        
        Parameter ``resizeMode:``:
            Resize mode of the camera output fed to the network. If omitted, CROP
        
        Returns:
            Shared pointer to SpatialDetectionNetwork node
        """
    @typing.overload
    def build(self, input: Camera, stereo: Depth | StereoDepth | NeuralDepth | ToF, model: vantrel.NNModelDescription | vantrel.NNArchive | str, capability: vantrel.ImgFrameCapability) -> typing.Self:
        """
        Build SpatialDetectionNetwork node. Connect Camera and depth source outputs to
        this node's inputs and configure the inference model.
        
        Parameter ``input:``:
            Camera node
        
        Parameter ``depthSource:``:
            Depth source node (Depth, StereoDepth, NeuralDepth or ToF)
        
        Parameter ``model:``:
            Neural network model description, NNArchive or Tarvik model id string
        
        Parameter ``capability:``:
            Camera capabilities override
        
        Returns:
            Shared pointer to SpatialDetectionNetwork node
        """
    def getClasses(self) -> list[str] | None:
        """
        Get classes labels
        """
    def getConfidenceThreshold(self) -> float:
        """
        Retrieves threshold at which to filter the rest of the detections.
        
        Returns:
            Detection confidence
        """
    def getNumInferenceThreads(self) -> int:
        """
        How many inference threads will be used to run the network
        
        Returns:
            Number of threads, 0, 1 or 2. Zero means AUTO
        """
    def setBackend(self, setBackend: str) -> None:
        """
        Specifies backend to use
        """
    def setBackendProperties(self, setBackendProperties: collections.abc.Mapping[str, str]) -> None:
        """
        Set backend properties
        """
    @typing.overload
    def setBlob(self, blob: vantrel.OpenVINO.Blob) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        """
    @typing.overload
    def setBlob(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Same functionality as the setBlobPath().
        """
    def setBlobPath(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Load network blob into assets and use once pipeline is started.
        
        Throws:
            Error if file doesn't exist or isn't a valid network blob.
        """
    def setBoundingBoxScaleFactor(self, scaleFactor: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specifies scale factor for detected bounding boxes.
        
        Parameter ``scaleFactor``:
            Scale factor must be in the interval (0,1].
        """
    def setConfidenceThreshold(self, thresh: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specifies confidence threshold at which to filter the rest of the detections.
        
        Parameter ``thresh:``:
            Detection confidence must be greater than specified threshold to be added to the list
        """
    def setDepthLowerThreshold(self, lowerThreshold: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies lower threshold in depth units (millimeter by default) for depth values
        which will used to calculate spatial data
        
        Parameter ``lowerThreshold``:
            LowerThreshold must be in the interval [0,upperThreshold] and less than
            upperThreshold.
        """
    def setDepthUpperThreshold(self, upperThreshold: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies upper threshold in depth units (millimeter by default) for depth values
        which will used to calculate spatial data
        
        Parameter ``upperThreshold``:
            UpperThreshold must be in the interval (lowerThreshold,65535].
        """
    def setFromModelZoo(self, description: vantrel.NNModelDescription, useCached: bool = True) -> None:
        """
        Download model from zoo and set it for this Node
        """
    def setModelPath(self, modelPath: os.PathLike[str] | str | bytes) -> None:
        """
        Load network model into assets. Custom model files are read lazily and must
        stay available and unchanged until the pipeline is built.
        """
    @typing.overload
    def setNNArchive(self, archive: vantrel.NNArchive) -> None:
        """
        Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default
        number of shaves.
        """
    @typing.overload
    def setNNArchive(self, archive: vantrel.NNArchive, numShaves: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set NNArchive for this Node. If the archive's type is SUPERBLOB, use default
        number of shaves.
        """
    def setNumInferenceThreads(self, numThreads: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many threads should the node use to run the network.
        """
    def setNumNCEPerInferenceThread(self, numNCEPerThread: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many Neural Compute Engines should a single thread use for inference
        """
    def setNumPoolFrames(self, numFrames: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specifies how many frames will be available in the pool
        """
    def setNumShavesPerInferenceThread(self, numShavesPerInferenceThread: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        How many Shaves should a single thread use for inference
        """
    def setSpatialCalculationAlgorithm(self, calculationAlgorithm: vantrel.SpatialLocationCalculatorAlgorithm) -> None:
        """
        Specifies spatial location calculator algorithm: Average/Min/Max
        
        Parameter ``calculationAlgorithm``:
            Calculation algorithm.
        """
    def setSpatialCalculationStepSize(self, stepSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the step size of the depth sampling: 1 takes every pixel, 2 every second
        pixel, and so on.
        """
    @property
    def detectionParser(self) -> DetectionParser:
        ...
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input message with data to be inferred upon
        """
    @property
    def inputDepth(self) -> vantrel.Node.Input:
        """
        Input message with depth data used to retrieve spatial information about
        detected object Default queue is non-blocking with size 4
        """
    @property
    def neuralNetwork(self) -> NeuralNetwork:
        ...
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs ImgDetections message that carries parsed detection results.
        """
    @property
    def outNetwork(self) -> vantrel.Node.Output:
        """
        Outputs unparsed inference results.
        """
    @property
    def passthrough(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the inference was performed.
        
        Suitable for when input queue is set to non-blocking behavior.
        """
    @property
    def passthroughDepth(self) -> vantrel.Node.Output:
        """
        Passthrough message for depth frame on which the spatial location calculation
        was performed. Suitable for when input queue is set to non-blocking behavior.
        """
    @property
    def spatialLocationCalculator(self) -> SpatialLocationCalculator:
        ...
class ObjectTracker(vantrel.DeviceNode):
    """
    ObjectTracker node. Performs object tracking using Kalman filter and hungarian
    algorithm.
    """
    Properties = vantrel.ObjectTrackerProperties
    def setDetectionLabelsToTrack(self, labels: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Specify detection labels to track.
        
        Parameter ``labels``:
            Detection labels to track. Default every label is tracked from image
            detection network output.
        """
    def setMaxObjectsToTrack(self, maxObjectsToTrack: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Specify maximum number of object to track.
        
        Parameter ``maxObjectsToTrack``:
            Maximum number of object to track. Maximum 60 in case of SHORT_TERM_KCF,
            otherwise 1000.
        """
    def setOcclusionRatioThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the occlusion ratio threshold. Used to filter out overlapping tracklets.
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    def setSpatialAssociation(self, enabled: bool) -> None:
        """
        Enable spatially aware association (true) or 2D-only association (false).
        Default false.
        """
    def setSpatialAssociationWeight(self, weight: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Weight in [0,1] blending 2D and spatial scores (0 = 2D only, 1 = spatial only).
        It affects candidate scoring only; acceptance still needs the 2D IoU gate.
        Default 0.5.
        """
    def setSpatialDepthAwareScale(self, scale: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Scale that grows the gating threshold with depth. Default 0.35.
        """
    def setSpatialDistanceThreshold(self, thresholdMeters: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Base spatial gating distance in metres. Default 1.5 m.
        """
    def setTrackerIdAssignmentPolicy(self, type: vantrel.TrackerIdAssignmentPolicy) -> None:
        """
        Specify tracker ID assignment policy.
        
        Parameter ``type``:
            Tracker ID assignment policy.
        """
    def setTrackerThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Specify tracker threshold.
        
        Parameter ``threshold``:
            Above this threshold the detected objects will be tracked. Default 0, all
            image detections are tracked.
        """
    def setTrackerType(self, type: vantrel.TrackerType) -> None:
        """
        Specify tracker type algorithm.
        
        Parameter ``type``:
            Tracker type.
        """
    def setTrackingPerClass(self, trackingPerClass: bool) -> None:
        """
        Whether tracker should take into consideration class label for tracking.
        """
    def setTrackletBirthThreshold(self, trackletBirthThreshold: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the tracklet birth threshold. Minimum consecutive tracked frames required to
        consider a tracklet as a new (TRACKED) instance. Default 3.
        """
    def setTrackletMaxLifespan(self, trackletMaxLifespan: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the tracklet lifespan in number of frames. Number of frames after which a
        LOST tracklet is removed. Default 120.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input ObjectTrackerConfig message with ability to modify parameters at runtime. Default queue is non-blocking with size 4.
        """
    @property
    def inputDetectionFrame(self) -> vantrel.Node.Input:
        """
        Input ImgFrame message on which object detection was performed. Default queue is non-blocking with size 4.
        """
    @property
    def inputDetections(self) -> vantrel.Node.Input:
        """
        Input message with image detection from neural network. Default queue is non-blocking with size 4.
        """
    @property
    def inputTrackerFrame(self) -> vantrel.Node.Input:
        """
        Input ImgFrame message on which tracking will be performed. RGBp, BGRp, NV12,
        YUV420p types are supported. Default queue is non-blocking with size 4.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs Tracklets message that carries object tracking results; each tracklet
        keeps its source detection, and the tracked region is normalized to
        inputTrackerFrame.
        """
    @property
    def passthroughDetectionFrame(self) -> vantrel.Node.Output:
        """
        Passthrough ImgFrame message on which object detection was performed. Suitable
        for when input queue is set to non-blocking behavior.
        """
    @property
    def passthroughDetections(self) -> vantrel.Node.Output:
        """
        Passthrough image detections message from neural network output. Suitable for
        when input queue is set to non-blocking behavior.
        """
    @property
    def passthroughTrackerFrame(self) -> vantrel.Node.Output:
        """
        Passthrough ImgFrame message on which tracking was performed. Suitable for when
        input queue is set to non-blocking behavior.
        """
class AprilTag(vantrel.DeviceNode):
    """
    AprilTag node.
    """
    Properties = vantrel.AprilTagProperties
    def getNumThreads(self) -> int:
        """
        Get number of threads to use for AprilTag detection.
        
        Returns:
            Number of threads to use.
        """
    def getWaitForConfigInput(self) -> bool:
        """
        Get whether or not wait until configuration message arrives to inputConfig
        Input.
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setNumThreads(self, numThreads: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set number of threads to use for AprilTag detection.
        
        Parameter ``numThreads``:
            Number of threads to use.
        """
    def setRunOnHost(self, arg0: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    def setWaitForConfigInput(self, wait: bool) -> None:
        """
        Specify whether or not wait until configuration message arrives to inputConfig
        Input.
        
        Parameter ``wait``:
            True to wait for configuration message, false otherwise.
        """
    @property
    def initialConfig(self) -> vantrel.AprilTagConfig:
        """
        Initial config to use when calculating spatial location data.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input AprilTagConfig message with ability to modify parameters in runtime.
        Default queue is non-blocking with size 4.
        """
    @property
    def inputImage(self) -> vantrel.Node.Input:
        """
        Input message with frame data on which tracking is performed. Default queue is
        non-blocking with size 4.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs AprilTags message that carries spatial location results.
        """
    @property
    def outConfig(self) -> vantrel.Node.Output:
        """
        Outputs AprilTagConfig message that contains current configuration.
        """
    @property
    def passthroughInputImage(self) -> vantrel.Node.Output:
        """
        Passthrough message on which the calculation was performed. Suitable for when
        input queue is set to non-blocking behavior.
        """
class SegmentationParser(vantrel.DeviceNode):
    """
    SegmentationParser node. Parses the output of a segmentation network into a
    SegmentationMask. Two output layouts are handled: a single channel that already
    holds class indices (the model applied argmax itself), or one probability channel
    per class, over which the parser applies argmax. The first class (index 0) may be
    treated as background and is then left out of the final mask.
    
    Warning: only ZELK4 devices run the node on the device; on other platforms it
    switches to host execution by itself.
    """
    Properties = vantrel.SegmentationParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> SegmentationParser:
        """
        Build the node: link the given output to this node's input and set the neural
        network model.
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, nnArchive: vantrel.NNArchive) -> SegmentationParser:
        """
        Build the node: link the given output to this node's input and set the neural
        network model.
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> SegmentationParser:
        """
        Build the node with a specific head of an archive: link the given output to this
        node's input. Useful when the model has several segmentation heads.
        """
    def getBackgroundClass(self) -> bool:
        """
        Gets whether the first class (index 0) is considered the background class.
        """
    def getLabels(self) -> list[str]:
        """
        Returns the class labels associated with the segmentation mask.
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host
        """
    def setBackgroundClass(self, backgroundClass: bool) -> None:
        """
        Set whether the first class (index 0) is background. Only applies with more than
        one class and classes not in one layer.
        """
    def setLabels(self, labels: collections.abc.Sequence[str]) -> None:
        """
        Set the class labels: the label at index i names the value i of the mask.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Set the NNArchive of this node.
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Set the NNArchive head of this node.
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device By default, the node will run on
        device.
        """
    @property
    def initialConfig(self) -> vantrel.SegmentationParserConfig:
        """
        Initial config to use when parsing segmentation masks.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with segmentation data to parser
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input SegmentationParserConfig message with runtime parameters.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs segmentation mask
        """
class ImgDetectionsFilter(vantrel.DeviceNode):
    """
    Filter detections or combine already synchronized camera detections into a
    reference image. Linked keys are consumed once per round in lexicographic order.
    Use Sync and MessageDemux upstream. Multiple inputs or linked source masks run
    on the host. One input otherwise runs on ZQV4, or on the host for ZQV2 and
    device-free pipelines. Remapping uses calibration and rotation without depth or
    camera translation. For panorama alignment, use Stitching PANORAMA with
    setUseInputCalibration(true). In upright panoramas, boxes crossing the longitude
    join produce separate detections for each visible fragment.
    """
    Config = vantrel.ImgDetectionsFilterConfig
    Properties = vantrel.ImgDetectionsFilterProperties
    def runOnHost(self) -> bool:
        """
        Return the selected execution placement. ZQV2 and device-free pipelines always
        run on the host.
        """
    def setRunOnHost(self, runOnHost: bool) -> ImgDetectionsFilter:
        """
        Override automatic placement. Device execution with multiple linked keys or
        source masks is rejected.
        """
    @property
    def initialConfig(self) -> vantrel.ImgDetectionsFilterConfig:
        """
        Initial configuration; runtime configs replace all filter options.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Optional runtime config. The last queued message is checked once a round has
        been collected.
        """
    @property
    def inputReference(self) -> vantrel.Node.Input:
        """
        Optional reference frame. Pixels are ignored; the newest valid transformation is
        latched.
        """
    @property
    def inputSourceMasks(self) -> vantrel.Node.InputMap:
        """
        Optional GRAY8 visibility masks in reference coordinates, keyed like inputs.
        Boxes with no visible pixel centers in their rotated footprint are rejected.
        Visible box fraction takes precedence over confidence for duplicate leaders and
        scales confidence weights when averaging. The newest mask is latched; linked
        masks must arrive before processing. Use Stitching.outSourceMasks for calibrated
        panoramas. Linking masks requires host execution.
        """
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        """
        Synchronized ImgDetections inputs. Only linked keys participate; keys are fixed
        at pipeline start.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        One ImgDetections per round, with metadata from the newest host timestamp
        (earlier key wins ties).
        """
ReplayMessage = ReplayMetadataOnly
RecordMessage = RecordMetadataOnly
