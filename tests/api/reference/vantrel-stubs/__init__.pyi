from __future__ import annotations
import collections.abc
import datetime
import numpy
import numpy.typing
import os
import pathlib
import typing
from vantrel.filters.params import MedianFilter
from . import beta
from . import nn_archive
from . import node
from . import modelzoo
from . import filters
from . import utility
__all__: list[str] = ['ADatatype', 'AccelAxisNoiseParams', 'AccelerometerNoiseParams', 'AlignConfig', 'AlignProperties', 'AngleUnit', 'AprilTag', 'AprilTagConfig', 'AprilTagProperties', 'AprilTags', 'ArucoDictionary', 'Asset', 'AssetManager', 'AutoCalibrationConfig', 'AutoCalibrationProperties', 'AutoCalibrationResult', 'Backend', 'BenchmarkReport', 'BlockPipelineEvent', 'BoardConfig', 'Buffer', 'CBACalibrationHandler', 'CalibrationHandler', 'CalibrationMetrics', 'CalibrationQuality', 'CalibrationQualityData', 'CameraBoardSocket', 'CameraControl', 'CameraExposureOffset', 'CameraFeatures', 'CameraImageOrientation', 'CameraInfo', 'CameraModel', 'CameraSensorConfig', 'CameraSensorType', 'Capability', 'CapabilityRangeFloat', 'CapabilityRangeFloatPair', 'CapabilityRangeUint', 'CapabilityRangeUintPair', 'ChipTemperature', 'ChipTemperatureZQV4', 'CircleAnnotation', 'Clock', 'Color', 'ColorCameraProperties', 'Colormap', 'ConnectionInterface', 'CoverageData', 'CpuUsage', 'CrashDump', 'CrashDumpZQV2', 'CrashDumpZQV4', 'DatatypeEnum', 'DepthUnit', 'DetectionNetworkType', 'DetectionParserConfig', 'DetectionParserOptions', 'DetectionParserProperties', 'Device', 'DeviceBase', 'DeviceBootloader', 'DeviceDesc', 'DeviceInfo', 'DeviceModelZoo', 'DeviceNode', 'DeviceNodeGroup', 'DeviceProperties', 'DeviceState', 'DynamicCalibrationControl', 'DynamicCalibrationProperties', 'DynamicCalibrationResult', 'DynamicCalibrationResultData', 'EdgeDetectorConfig', 'EdgeDetectorConfigData', 'EdgeDetectorProperties', 'EepromData', 'EepromError', 'EncodedFrame', 'EventsManager', 'ExternalFrameSyncRole', 'Extrinsics', 'FeatureTrackerConfig', 'FeatureTrackerProperties', 'FileGroup', 'FrameEvent', 'GPUStereoConfig', 'GPUStereoProperties', 'GateControl', 'GateProperties', 'GlobalProperties', 'GyroAxisNoiseParams', 'GyroscopeNoiseParams', 'HealthCheckConfig', 'HealthCheckIssue', 'HealthCheckIssueStage', 'HealthCheckIssueType', 'HealthCheckMetrics', 'HealthCheckResult', 'HousingCoordinateSystem', 'IMUData', 'IMUPacket', 'IMUProperties', 'IMUReport', 'IMUReportAccelerometer', 'IMUReportGyroscope', 'IMUReportMagneticField', 'IMUReportRotationVectorWAcc', 'IMUSensor', 'IMUSensorConfig', 'ImageAlignConfig', 'ImageAlignProperties', 'ImageFiltersConfig', 'ImageFiltersPresetMode', 'ImageFiltersProperties', 'ImageManipConfig', 'ImageManipProperties', 'ImgAnnotation', 'ImgAnnotations', 'ImgDetection', 'ImgDetections', 'ImgDetectionsFilterConfig', 'ImgDetectionsFilterProperties', 'ImgFrame', 'ImgFrameCapability', 'ImgResizeMode', 'ImgTransformation', 'ImuCalibrationParams', 'ImuModelParams', 'ImuNoiseParameters', 'ImuParameters', 'InputQueue', 'Interpolation', 'Keypoint', 'KeypointsList', 'LINE_LIST', 'LINE_LOOP', 'LINE_STRIP', 'LengthUnit', 'LogLevel', 'LogMessage', 'MORVANE_MARKER_ID_MAX', 'MapData', 'MarkerObservationSet', 'MarkerOutline', 'MarkerType', 'MedianFilter', 'MemoryInfo', 'MessageDemuxProperties', 'MessageGroup', 'MessageQueue', 'ModelType', 'MonoCameraProperties', 'MultiDeviceExtrinsics', 'NNArchive', 'NNArchiveConfigVersion', 'NNArchiveEntry', 'NNArchiveOptions', 'NNArchiveVersionedConfig', 'NNData', 'NNModelDescription', 'NeuralDepthConfig', 'NeuralDepthProperties', 'NeuralNetworkProperties', 'Node', 'NodeGroup', 'NodeState', 'NodeStateApi', 'NodesStateApi', 'ObjectTrackerConfig', 'ObjectTrackerProperties', 'Odometry', 'OpenVINO', 'POINTS', 'Pipeline', 'PipelineEvent', 'PipelineState', 'PipelineStateApi', 'Platform', 'Point2f', 'Point3d', 'Point3f', 'Point3fRGBA', 'PointCloudConfig', 'PointCloudData', 'PointCloudProperties', 'PointsAnnotation', 'PointsAnnotationType', 'ProcessorType', 'ProfilingData', 'Properties', 'ProtoSerializable', 'Quaterniond', 'RGBDData', 'RecordConfig', 'Rect', 'RectificationProperties', 'RemoteConnection', 'RotatedRect', 'SPIInProperties', 'SPIOutProperties', 'ScriptProperties', 'SegmentationMask', 'SegmentationParserConfig', 'SegmentationParserProperties', 'SendSnapCallbackResult', 'SendSnapCallbackStatus', 'SerializationType', 'Size2f', 'SlugComponents', 'SpatialDetectionNetworkProperties', 'SpatialImgDetection', 'SpatialImgDetections', 'SpatialKeypoint', 'SpatialKeypointsList', 'SpatialLocationCalculatorAlgorithm', 'SpatialLocationCalculatorConfig', 'SpatialLocationCalculatorConfigData', 'SpatialLocationCalculatorConfigThresholds', 'SpatialLocationCalculatorData', 'SpatialLocationCalculatorProperties', 'SpatialLocations', 'StereoDepthConfig', 'StereoDepthProperties', 'StereoPair', 'StereoRectification', 'StitchingProperties', 'SyncProperties', 'SystemInformation', 'SystemInformationZQV4', 'SystemLoggerProperties', 'TensorInfo', 'TextAnnotation', 'ThermalAmbientParams', 'ThermalConfig', 'ThermalFFCParams', 'ThermalGainMode', 'ThermalImageOrientation', 'ThermalImageParams', 'ThermalProperties', 'ThreadedNode', 'Timestamp', 'ToFConfig', 'ToFDepthConfidenceFilterConfig', 'ToFDepthConfidenceFilterProperties', 'ToFProperties', 'ToFStereoFusionConfig', 'TrackedFeature', 'TrackedFeatures', 'TrackerIdAssignmentPolicy', 'TrackerType', 'Tracklet', 'Tracklets', 'Transform', 'TransformData', 'Transformable', 'TransformableBuffer', 'UNKNOWN', 'UVCProperties', 'UsbGeneration', 'UsbSpeed', 'VectorCircleAnnotation', 'VectorColor', 'VectorImgAnnotation', 'VectorPoint2f', 'VectorPointsAnnotation', 'VectorTextAnnotation', 'VectorUInt8', 'Version', 'VideoEncoderProperties', 'VioConfig', 'VppConfig', 'VppProperties', 'WarpProperties', 'WorldConstraints', 'XLinkConnection', 'XLinkDeviceState', 'XLinkError', 'XLinkError_t', 'XLinkPlatform', 'XLinkProtocol', 'XLinkReadError', 'XLinkWriteError', 'X_LINK_ALREADY_OPEN', 'X_LINK_ANY_PLATFORM', 'X_LINK_ANY_PROTOCOL', 'X_LINK_ANY_STATE', 'X_LINK_BOOTED', 'X_LINK_BOOTED_NON_EXCLUSIVE', 'X_LINK_BOOTLOADER', 'X_LINK_COMMUNICATION_FAIL', 'X_LINK_COMMUNICATION_NOT_OPEN', 'X_LINK_COMMUNICATION_UNKNOWN_ERROR', 'X_LINK_DEVICE_ALREADY_IN_USE', 'X_LINK_DEVICE_NOT_FOUND', 'X_LINK_ERROR', 'X_LINK_FLASH_BOOTED', 'X_LINK_GATE', 'X_LINK_GATE_BOOTED', 'X_LINK_GATE_SETUP', 'X_LINK_INIT_PCIE_ERROR', 'X_LINK_INIT_TCP_IP_ERROR', 'X_LINK_INIT_USB_ERROR', 'X_LINK_INSUFFICIENT_PERMISSIONS', 'X_LINK_IPC', 'X_LINK_LOCAL_SHDMEM', 'X_LINK_MYRIAD_2', 'X_LINK_MYRIAD_X', 'X_LINK_NMB_OF_PROTOCOLS', 'X_LINK_NOT_IMPLEMENTED', 'X_LINK_OUT_OF_MEMORY', 'X_LINK_PCIE', 'X_LINK_SUCCESS', 'X_LINK_TCP_IP', 'X_LINK_TCP_IP_OR_LOCAL_SHDMEM', 'X_LINK_TIMEOUT', 'X_LINK_UNBOOTED', 'X_LINK_USB_CDC', 'X_LINK_USB_EP', 'X_LINK_USB_VSC', 'X_LINK_ZQV3', 'X_LINK_ZQV4', 'YoloDecodingFamily', 'beta', 'connectionInterface', 'createSubnode', 'downloadModelsFromZoo', 'filters', 'getModelFromZoo', 'isDatatypeSubclassOf', 'modelzoo', 'nn_archive', 'node', 'platform2string', 'readModelType', 'string2platform', 'utility']
T = typing.TypeVar("T", bound=Node)
class VectorUInt8:
    __hash__: typing.ClassVar[None] = None
    def __bool__(self) -> bool:
        """
        Check whether the list is nonempty
        """
    def __contains__(self, x: typing.SupportsInt | typing.SupportsIndex) -> bool:
        """
        Return true the container contains ``x``
        """
    @typing.overload
    def __delitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Delete the list elements at index ``i``
        """
    @typing.overload
    def __delitem__(self, arg0: slice) -> None:
        """
        Delete list elements using a slice object
        """
    def __eq__(self, arg0: VectorUInt8) -> bool:
        ...
    @typing.overload
    def __getitem__(self, s: slice) -> VectorUInt8:
        """
        Retrieve list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> int:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: VectorUInt8) -> None:
        """
        Copy constructor
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Iterable) -> None:
        ...
    def __iter__(self) -> collections.abc.Iterator[int]:
        ...
    def __len__(self) -> int:
        ...
    def __ne__(self, arg0: VectorUInt8) -> bool:
        ...
    def __repr__(self) -> str:
        ...
    @typing.overload
    def __setitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __setitem__(self, arg0: slice, arg1: VectorUInt8) -> None:
        """
        Assign list elements using a slice object
        """
    def append(self, x: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Add an item to the end of the list
        """
    def clear(self) -> None:
        """
        Clear the contents
        """
    def count(self, x: typing.SupportsInt | typing.SupportsIndex) -> int:
        """
        Return the number of times ``x`` appears in the list
        """
    @typing.overload
    def extend(self, L: VectorUInt8) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    @typing.overload
    def extend(self, L: collections.abc.Iterable) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    def insert(self, i: typing.SupportsInt | typing.SupportsIndex, x: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Insert an item at a given position.
        """
    @typing.overload
    def pop(self) -> int:
        """
        Remove and return the last item
        """
    @typing.overload
    def pop(self, i: typing.SupportsInt | typing.SupportsIndex) -> int:
        """
        Remove and return the item at index ``i``
        """
    def remove(self, x: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Remove the first item from the list whose value is x. It is an error if there is no such item.
        """
class Timestamp:
    """
    Timestamp structure
    """
    def __init__(self) -> None:
        ...
    def get(self) -> datetime.timedelta:
        ...
    def getSystemClock(self) -> datetime.datetime:
        ...
    @property
    def nsec(self) -> int:
        ...
    @nsec.setter
    def nsec(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def sec(self) -> int:
        ...
    @sec.setter
    def sec(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class Point2f:
    """
    Point2f structure
    
    x and y coordinates that define a 2D point.
    """
    hasNormalized: bool
    normalized: bool
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, normalized: bool) -> None:
        ...
    def isNormalized(self) -> bool:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Point3f:
    """
    Point3f structure
    
    x,y,z coordinates that define a 3D point.
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def z(self) -> float:
        ...
    @z.setter
    def z(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Point3fRGBA:
    """
    Point3fRGBA structure
    
    x,y,z coordinates and RGB color values that define a 3D point with color and
    alpha.
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex, r: typing.SupportsInt | typing.SupportsIndex, g: typing.SupportsInt | typing.SupportsIndex, b: typing.SupportsInt | typing.SupportsIndex, a: typing.SupportsInt | typing.SupportsIndex = 255) -> None:
        ...
    @property
    def a(self) -> int:
        ...
    @a.setter
    def a(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def b(self) -> int:
        ...
    @b.setter
    def b(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def g(self) -> int:
        ...
    @g.setter
    def g(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def r(self) -> int:
        ...
    @r.setter
    def r(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def z(self) -> float:
        ...
    @z.setter
    def z(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Point3d:
    """
    Point3d structure
    
    x,y,z coordinates that define a 3D point.
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def z(self) -> float:
        ...
    @z.setter
    def z(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Quaterniond:
    """
    Quaterniond structure
    
    qx,qy,qz,qw coordinates that define a 3D point orientation.
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, qx: typing.SupportsFloat | typing.SupportsIndex, qy: typing.SupportsFloat | typing.SupportsIndex, qz: typing.SupportsFloat | typing.SupportsIndex, qw: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def qw(self) -> float:
        ...
    @qw.setter
    def qw(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def qx(self) -> float:
        ...
    @qx.setter
    def qx(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def qy(self) -> float:
        ...
    @qy.setter
    def qy(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def qz(self) -> float:
        ...
    @qz.setter
    def qz(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Size2f:
    """
    Size2f structure
    
    width, height values define the size of the shape/frame
    """
    hasNormalized: bool
    normalized: bool
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, width: typing.SupportsFloat | typing.SupportsIndex, height: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, width: typing.SupportsFloat | typing.SupportsIndex, height: typing.SupportsFloat | typing.SupportsIndex, normalized: bool) -> None:
        ...
    def isNormalized(self) -> bool:
        ...
    @property
    def height(self) -> float:
        ...
    @height.setter
    def height(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def width(self) -> float:
        ...
    @width.setter
    def width(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class LengthUnit:
    """
    Measurement unit for depth and calibration data.
    
    Members:
    
      METER
    
      CENTIMETER
    
      MILLIMETER
    
      INCH
    
      FOOT
    
      CUSTOM
    """
    CENTIMETER: typing.ClassVar[LengthUnit]
    CUSTOM: typing.ClassVar[LengthUnit]
    FOOT: typing.ClassVar[LengthUnit]
    INCH: typing.ClassVar[LengthUnit]
    METER: typing.ClassVar[LengthUnit]
    MILLIMETER: typing.ClassVar[LengthUnit]
    __members__: typing.ClassVar[dict[str, LengthUnit]]
    @typing.overload
    def __eq__(self, other: LengthUnit) -> bool:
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
    def __ne__(self, other: LengthUnit) -> bool:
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
class AngleUnit:
    """
    Measurement unit for angular quantities stored in radians.
    
    Members:
    
      RADIAN
    
      DEGREE
    """
    DEGREE: typing.ClassVar[AngleUnit]
    RADIAN: typing.ClassVar[AngleUnit]
    __members__: typing.ClassVar[dict[str, AngleUnit]]
    @typing.overload
    def __eq__(self, other: AngleUnit) -> bool:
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
    def __ne__(self, other: AngleUnit) -> bool:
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
class RotatedRect:
    """
    RotatedRect structure
    """
    center: Point2f
    size: Size2f
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, center: Point2f, size: Size2f, angle: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, rect: Rect, angle: typing.SupportsFloat | typing.SupportsIndex = 0.0) -> None:
        ...
    def denormalize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex, force: bool = False) -> RotatedRect:
        """
        Denormalize the rotated rectangle for a frame of width x height (no rounding).
        An absolute rectangle is returned unchanged unless force is set, which scales
        without evaluating normalization.
        """
    def getOuterCXCYWH(self) -> tuple[Point2f, Size2f]:
        """
        The outer rectangle in YOLO format (xcenter, ycenter, width, height).
        
        For a normalized rectangle the result is geometrically right only when the angle
        is 0 or 180 degrees or the frame is square; otherwise denormalize first or use
        getOuterRectInFrame.
        """
    def getOuterRect(self) -> typing.Annotated[list[float], "FixedSize(4)"]:
        """
        Returns the outer non-rotated rectangle as [minx, miny, maxx, maxy].
        
        For a normalized rectangle the result is geometrically right only when the angle
        is 0 or 180 degrees or the frame is square; otherwise denormalize first or use
        getOuterRectInFrame.
        """
    def getOuterRectInFrame(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> typing.Annotated[list[float], "FixedSize(4)"]:
        """
        The outer non-rotated rectangle [minx, miny, maxx, maxy] computed in the pixels of
        a width x height frame, right for any angle; normalized again for a normalized
        rectangle.
        """
    def getOuterXYWH(self) -> tuple[Point2f, Size2f]:
        """
        The outer rectangle in COCO format (xmin, ymin, width, height).
        
        For a normalized rectangle the result is geometrically right only when the angle
        is 0 or 180 degrees or the frame is square; otherwise denormalize first or use
        getOuterRectInFrame.
        """
    def getPoints(self) -> VectorPoint2f:
        """
        Get the 4 corner points of the rotated rectangle: at angle 0 the top-left,
        top-right, bottom-right and bottom-left corners.
        
        For a normalized rectangle the result is geometrically right only when the angle
        is 0 or 180 degrees or the frame is square; otherwise denormalize first or use
        getOuterRectInFrame.
        """
    def isNormalized(self) -> bool:
        """
        Whether the rectangle is normalized; center and size must agree.
        """
    def normalize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> RotatedRect:
        """
        Normalize the rotated rectangle for a frame of width x height. A normalized
        rectangle is returned unchanged.
        """
    @property
    def angle(self) -> float:
        ...
    @angle.setter
    def angle(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Rect:
    """
    Rect structure
    
    x,y coordinates together with width and height that define a rectangle. Can be
    either normalized [0,1] or absolute representation.
    """
    hasNormalized: bool
    normalized: bool
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, width: typing.SupportsFloat | typing.SupportsIndex, height: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, width: typing.SupportsFloat | typing.SupportsIndex, height: typing.SupportsFloat | typing.SupportsIndex, normalized: bool) -> None:
        ...
    @typing.overload
    def __init__(self, top_left: Point2f, size: Size2f) -> None:
        ...
    @typing.overload
    def __init__(self, top_left: Point2f, size: Size2f, normalized: bool) -> None:
        ...
    @typing.overload
    def __init__(self, point_1: Point2f, point_2: Point2f) -> None:
        ...
    @typing.overload
    def __init__(self, point_1: Point2f, point_2: Point2f, normalized: bool) -> None:
        ...
    def area(self) -> float:
        """
        Area (width*height) of the rectangle.
        """
    def bottomRight(self) -> Point2f:
        """
        The bottom-right corner.
        """
    def contains(self, point: Point2f) -> bool:
        """
        Checks whether the rectangle contains the point; the left and top edges are
        inside, the right and bottom edges outside.
        """
    def denormalize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> Rect:
        """
        Denormalize the rectangle for a frame of width x height: each value scaled and
        rounded to the nearest integer. An absolute rectangle is returned unchanged.
        """
    def empty(self) -> bool:
        """
        True if rectangle is empty (width or height not positive).
        """
    def isNormalized(self) -> bool:
        """
        Whether the rectangle is normalized.
        """
    def normalize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> Rect:
        """
        Normalize the rectangle for a frame of width x height. A normalized rectangle is
        returned unchanged.
        """
    def size(self) -> Size2f:
        """
        Size (width, height) of the rectangle.
        """
    def topLeft(self) -> Point2f:
        """
        The top-left corner.
        """
    @property
    def height(self) -> float:
        ...
    @height.setter
    def height(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def width(self) -> float:
        ...
    @width.setter
    def width(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class CameraBoardSocket:
    """
    Which Camera socket to use.
    
    AUTO denotes that the decision will be made by device
    
    Members:
    
      CAM_I
    
      CAM_J
    
      AUTO
    
      CAM_A
    
      CAM_B
    
      CAM_C
    
      CAM_D
    
      VERTICAL
    
      CAM_E
    
      CAM_F
    
      CAM_G
    
      CAM_H
    
      CBA : Experimental feature. This API might change or be removed in a future release.
    
      RGB : **Deprecated:** Use CAM_A or address camera by name instead
    
      LEFT : **Deprecated:** Use CAM_B or address camera by name instead
    
      RIGHT : **Deprecated:** Use CAM_C or address camera by name instead
    
      CENTER : **Deprecated:** Use CAM_A or address camera by name instead
    """
    AUTO: typing.ClassVar[CameraBoardSocket]
    CAM_A: typing.ClassVar[CameraBoardSocket]
    CAM_B: typing.ClassVar[CameraBoardSocket]
    CAM_C: typing.ClassVar[CameraBoardSocket]
    CAM_D: typing.ClassVar[CameraBoardSocket]
    CAM_E: typing.ClassVar[CameraBoardSocket]
    CAM_F: typing.ClassVar[CameraBoardSocket]
    CAM_G: typing.ClassVar[CameraBoardSocket]
    CAM_H: typing.ClassVar[CameraBoardSocket]
    CAM_I: typing.ClassVar[CameraBoardSocket]
    CAM_J: typing.ClassVar[CameraBoardSocket]
    CBA: typing.ClassVar[CameraBoardSocket]
    CENTER: typing.ClassVar[CameraBoardSocket]
    LEFT: typing.ClassVar[CameraBoardSocket]
    RGB: typing.ClassVar[CameraBoardSocket]
    RIGHT: typing.ClassVar[CameraBoardSocket]
    VERTICAL: typing.ClassVar[CameraBoardSocket]
    __members__: typing.ClassVar[dict[str, CameraBoardSocket]]
    @typing.overload
    def __eq__(self, other: CameraBoardSocket) -> bool:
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
    def __ne__(self, other: CameraBoardSocket) -> bool:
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
class HousingCoordinateSystem:
    """
    Which Housing to use.
    
    AUTO denotes that the decision will be made by device
    
    Members:
    
      AUTO
    
      CAM_A
    
      CAM_B
    
      CAM_C
    
      CAM_D
    
      CAM_E
    
      CAM_F
    
      CAM_G
    
      CAM_H
    
      CAM_I
    
      CAM_J
    
      FRONT_CAM_A
    
      FRONT_CAM_B
    
      FRONT_CAM_C
    
      FRONT_CAM_D
    
      FRONT_CAM_E
    
      FRONT_CAM_F
    
      FRONT_CAM_G
    
      FRONT_CAM_H
    
      FRONT_CAM_I
    
      FRONT_CAM_J
    
      VESA_A
    
      VESA_B
    
      VESA_C
    
      VESA_D
    
      VESA_E
    
      VESA_F
    
      VESA_G
    
      VESA_H
    
      VESA_I
    
      VESA_J
    
      IMU
    """
    AUTO: typing.ClassVar[HousingCoordinateSystem]
    CAM_A: typing.ClassVar[HousingCoordinateSystem]
    CAM_B: typing.ClassVar[HousingCoordinateSystem]
    CAM_C: typing.ClassVar[HousingCoordinateSystem]
    CAM_D: typing.ClassVar[HousingCoordinateSystem]
    CAM_E: typing.ClassVar[HousingCoordinateSystem]
    CAM_F: typing.ClassVar[HousingCoordinateSystem]
    CAM_G: typing.ClassVar[HousingCoordinateSystem]
    CAM_H: typing.ClassVar[HousingCoordinateSystem]
    CAM_I: typing.ClassVar[HousingCoordinateSystem]
    CAM_J: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_A: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_B: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_C: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_D: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_E: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_F: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_G: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_H: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_I: typing.ClassVar[HousingCoordinateSystem]
    FRONT_CAM_J: typing.ClassVar[HousingCoordinateSystem]
    IMU: typing.ClassVar[HousingCoordinateSystem]
    VESA_A: typing.ClassVar[HousingCoordinateSystem]
    VESA_B: typing.ClassVar[HousingCoordinateSystem]
    VESA_C: typing.ClassVar[HousingCoordinateSystem]
    VESA_D: typing.ClassVar[HousingCoordinateSystem]
    VESA_E: typing.ClassVar[HousingCoordinateSystem]
    VESA_F: typing.ClassVar[HousingCoordinateSystem]
    VESA_G: typing.ClassVar[HousingCoordinateSystem]
    VESA_H: typing.ClassVar[HousingCoordinateSystem]
    VESA_I: typing.ClassVar[HousingCoordinateSystem]
    VESA_J: typing.ClassVar[HousingCoordinateSystem]
    __members__: typing.ClassVar[dict[str, HousingCoordinateSystem]]
    @typing.overload
    def __eq__(self, other: HousingCoordinateSystem) -> bool:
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
    def __ne__(self, other: HousingCoordinateSystem) -> bool:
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
class ExternalFrameSyncRole:
    """
    Which external frame sync role the device should have.
    
    AUTO_DETECT denotes that the decision will be made by device. It will choose
    between MASTER and SLAVE.
    
    Members:
    
      AUTO_DETECT
    
      MASTER
    
      SLAVE
    """
    AUTO_DETECT: typing.ClassVar[ExternalFrameSyncRole]
    MASTER: typing.ClassVar[ExternalFrameSyncRole]
    SLAVE: typing.ClassVar[ExternalFrameSyncRole]
    __members__: typing.ClassVar[dict[str, ExternalFrameSyncRole]]
    @typing.overload
    def __eq__(self, other: ExternalFrameSyncRole) -> bool:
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
    def __ne__(self, other: ExternalFrameSyncRole) -> bool:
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
class connectionInterface:
    """
    Members:
    
      USB
    
      ETHERNET
    
      WIFI
    """
    ETHERNET: typing.ClassVar[connectionInterface]
    USB: typing.ClassVar[connectionInterface]
    WIFI: typing.ClassVar[connectionInterface]
    __members__: typing.ClassVar[dict[str, connectionInterface]]
    @typing.overload
    def __eq__(self, other: connectionInterface) -> bool:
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
    def __ne__(self, other: connectionInterface) -> bool:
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
class CameraSensorType:
    """
    Camera sensor type
    
    Members:
    
      AUTO
    
      COLOR
    
      MONO
    
      TOF
    
      THERMAL
    """
    AUTO: typing.ClassVar[CameraSensorType]
    COLOR: typing.ClassVar[CameraSensorType]
    MONO: typing.ClassVar[CameraSensorType]
    THERMAL: typing.ClassVar[CameraSensorType]
    TOF: typing.ClassVar[CameraSensorType]
    __members__: typing.ClassVar[dict[str, CameraSensorType]]
    @typing.overload
    def __eq__(self, other: CameraSensorType) -> bool:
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
    def __ne__(self, other: CameraSensorType) -> bool:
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
class CameraImageOrientation:
    """
    Camera sensor image orientation / pixel readout. This exposes direct sensor
    settings. 90 or 270 degrees rotation is not available.
    
    AUTO denotes that the decision will be made by device (e.g. on ZELK-1/Norvix:
    ROTATE_180_DEG).
    
    Members:
    
      AUTO
    
      NORMAL
    
      HORIZONTAL_MIRROR
    
      VERTICAL_FLIP
    
      ROTATE_180_DEG
    """
    AUTO: typing.ClassVar[CameraImageOrientation]
    HORIZONTAL_MIRROR: typing.ClassVar[CameraImageOrientation]
    NORMAL: typing.ClassVar[CameraImageOrientation]
    ROTATE_180_DEG: typing.ClassVar[CameraImageOrientation]
    VERTICAL_FLIP: typing.ClassVar[CameraImageOrientation]
    __members__: typing.ClassVar[dict[str, CameraImageOrientation]]
    @typing.overload
    def __eq__(self, other: CameraImageOrientation) -> bool:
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
    def __ne__(self, other: CameraImageOrientation) -> bool:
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
class CameraSensorConfig:
    """
    Sensor config
    """
    fov: Rect
    hdr: bool
    hfr: bool
    type: CameraSensorType
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def height(self) -> int:
        ...
    @height.setter
    def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxFps(self) -> float:
        ...
    @maxFps.setter
    def maxFps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def minFps(self) -> float:
        ...
    @minFps.setter
    def minFps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def width(self) -> int:
        ...
    @width.setter
    def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class CameraFeatures:
    """
    CameraFeatures structure
    
    Characterizes detected cameras on board
    """
    calibrationResolution: CameraSensorConfig | None
    hasAutofocus: bool
    hasAutofocusIC: bool
    name: str
    orientation: CameraImageOrientation
    sensorName: str
    socket: CameraBoardSocket
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def additionalNames(self) -> list[str]:
        """
        Additional camera names or aliases
        """
    @additionalNames.setter
    def additionalNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def configs(self) -> list[CameraSensorConfig]:
        ...
    @configs.setter
    def configs(self, arg1: collections.abc.Sequence[CameraSensorConfig]) -> None:
        ...
    @property
    def height(self) -> int:
        ...
    @height.setter
    def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def supportedTypes(self) -> list[CameraSensorType]:
        ...
    @supportedTypes.setter
    def supportedTypes(self, arg1: collections.abc.Sequence[CameraSensorType]) -> None:
        ...
    @property
    def width(self) -> int:
        ...
    @width.setter
    def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class MemoryInfo:
    """
    MemoryInfo structure
    
    Free, remaining and total memory stats
    """
    def __init__(self) -> None:
        ...
    @property
    def remaining(self) -> int:
        ...
    @remaining.setter
    def remaining(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def total(self) -> int:
        ...
    @total.setter
    def total(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def used(self) -> int:
        ...
    @used.setter
    def used(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ChipTemperature:
    """
    Chip temperature information.
    
    Multiple temperature measurement points and their average
    """
    def __init__(self) -> None:
        ...
    @property
    def average(self) -> float:
        ...
    @average.setter
    def average(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def css(self) -> float:
        ...
    @css.setter
    def css(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def dss(self) -> float:
        ...
    @dss.setter
    def dss(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mss(self) -> float:
        ...
    @mss.setter
    def mss(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def upa(self) -> float:
        ...
    @upa.setter
    def upa(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ChipTemperatureZQV4:
    """
    Chip temperature information.
    
    Multiple temperature measurement points and their average
    """
    def __init__(self) -> None:
        ...
    @property
    def average(self) -> float:
        ...
    @average.setter
    def average(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def camera(self) -> float:
        ...
    @camera.setter
    def camera(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def cpuss(self) -> float:
        ...
    @cpuss.setter
    def cpuss(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def ddr(self) -> float:
        ...
    @ddr.setter
    def ddr(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def gpuss(self) -> float:
        ...
    @gpuss.setter
    def gpuss(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mdmss(self) -> float:
        ...
    @mdmss.setter
    def mdmss(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def video(self) -> float:
        ...
    @video.setter
    def video(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class CpuUsage:
    """
    CpuUsage structure
    
    Average usage in percent and time span of the average (since last query)
    """
    def __init__(self) -> None:
        ...
    @property
    def average(self) -> float:
        ...
    @average.setter
    def average(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def msTime(self) -> int:
        ...
    @msTime.setter
    def msTime(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class CameraModel:
    """
    Camera model of an image: the projection surface the image is rendered on,
    together with the lens distortion applied on that surface.
    
    One value fixes projection and distortion together:
    
    - Perspective: pinhole plane; Brown-Conrady distortion: k1, k2, p1, p2, k3, k4,
      k5, k6, s1, s2, s3, s4, taux, tauy.
    - Fisheye: pinhole plane; Kannala-Brandt distortion: k1, k2, k3, k4.
    - Equirectangular: sphere; no distortion.
    - RadialDivision: pinhole plane; radial division distortion (not yet evaluated).
    - Cylindrical: cylinder; no distortion.
    
    Empty or all-zero coefficients mean an undistorted image for the three pinhole
    models, so Perspective without coefficients is a plain pinhole camera. Pinhole
    models project a direction (x, y, z) onto the plane z = 1, apply the model's
    distortion and map with u = fx * x' + cx, v = fy * y' + cy (fx, fy focal lengths
    in pixels, (cx, cy) the principal point). The panorama models carry no
    coefficients and map angles: Equirectangular u = fx * atan2(x, z) + cx,
    v = fy * asin(y / sqrt(x^2 + y^2 + z^2)) + cy; Cylindrical u = fx * atan2(x, z) + cx,
    v = fy * y / sqrt(x^2 + z^2) + cy, with fx, fy the radius of the sphere or cylinder
    in pixels and (cx, cy) the pixel the camera Z axis projects to.
    
    ImgTransformation stores this value as its "distortion model"
    (getDistortionModel / setDistortionModel), a name older than the panorama models.
    
    Members:
    
      Perspective
    
      Fisheye
    
      Equirectangular
    
      RadialDivision
    
      Cylindrical
    """
    Cylindrical: typing.ClassVar[CameraModel]
    Equirectangular: typing.ClassVar[CameraModel]
    Fisheye: typing.ClassVar[CameraModel]
    Perspective: typing.ClassVar[CameraModel]
    RadialDivision: typing.ClassVar[CameraModel]
    __members__: typing.ClassVar[dict[str, CameraModel]]
    @typing.overload
    def __eq__(self, other: CameraModel) -> bool:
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
    def __ne__(self, other: CameraModel) -> bool:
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
class StereoRectification:
    """
    StereoRectification structure
    """
    leftCameraSocket: CameraBoardSocket
    rightCameraSocket: CameraBoardSocket
    def __init__(self) -> None:
        ...
    @property
    def rectifiedRotationLeft(self) -> list[list[float]]:
        ...
    @rectifiedRotationLeft.setter
    def rectifiedRotationLeft(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @property
    def rectifiedRotationRight(self) -> list[list[float]]:
        ...
    @rectifiedRotationRight.setter
    def rectifiedRotationRight(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
class Extrinsics:
    """
    Extrinsics structure
    """
    lengthUnit: LengthUnit
    specTranslation: Point3f
    toCameraSocket: CameraBoardSocket
    toDeviceId: str
    translation: Point3f
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, rotationMatrix: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], translation: Point3f, toCameraSocket: CameraBoardSocket, lengthUnit: LengthUnit = LengthUnit.CENTIMETER) -> None:
        ...
    @typing.overload
    def __init__(self, extrinsicsMatrix: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], toCameraSocket: CameraBoardSocket, lengthUnit: LengthUnit = LengthUnit.CENTIMETER) -> None:
        ...
    def getExtrinsicsTransformationTo(self, to: Extrinsics, useSpecTranslation: bool = False, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        The 4x4 transformation from this record's camera to the camera of the target
        record `to`; sourceUnit is the unit of the resulting translation.
        """
    def getInverseRotationMatrix(self) -> list[list[float]]:
        """
        The inverse of the 3x3 rotation matrix.
        """
    def getInverseTransformationMatrix(self, useSpecTranslation: bool = False, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        The inverse of the transformation matrix: from toCameraSocket back to the owning
        camera.
        """
    def getRotationMatrix(self) -> list[list[float]]:
        """
        The 3x3 rotation matrix (the identity when none is set).
        """
    def getTransformationMatrix(self, useSpecTranslation: bool = False, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        The 4x4 homogeneous transformation matrix to toCameraSocket:
        [r00 r01 r02 Tx], [r10 r11 r12 Ty], [r20 r21 r22 Tz], [0 0 0 1], the translation
        taken from specTranslation when useSpecTranslation is true and expressed in
        unit. The full matrix is only obtainable when both the rotation matrix and the
        translation are set.
        """
    def getTranslationVector(self, useSpecTranslation: bool = False, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[float]:
        """
        The translation, or with useSpecTranslation the specTranslation, in
        unit.
        """
    def hasCompatibleCoordinateSystem(self, to: Extrinsics) -> bool:
        """
        True when no known part of the target coordinate system of `to` differs from
        this record's; unknown device ids and AUTO sockets count as compatible.
        """
    def hasValidRotationMatrix(self) -> bool:
        """
        True when the rotation matrix is a finite, proper 3x3 rotation matrix.
        """
    def isEqualExtrinsics(self, other: Extrinsics, epsilon: typing.SupportsFloat | typing.SupportsIndex = 9.999999974752427e-07) -> bool:
        """
        True when the rotation matrices and translation vectors are equal within
        epsilon.
        """
    def setTransformationMatrix(self, matrix: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], unit: LengthUnit = LengthUnit.CENTIMETER) -> None:
        """
        Stores rotation and translation from a 4x4 homogeneous matrix
        [r00 r01 r02 Tx], [r10 r11 r12 Ty], [r20 r21 r22 Tz], [0 0 0 1] whose Tx, Ty, Tz
        are in unit.
        """
    def setTranslationVector(self, translationVector: Point3f, unit: LengthUnit = LengthUnit.CENTIMETER, useSpecTranslation: bool = False) -> None:
        """
        Stores the translation given in unit; with useSpecTranslation the specTranslation
         instead.
        """
    def withLengthUnit(self, unit: LengthUnit) -> Extrinsics:
        """
        A copy of the record whose translation and specTranslation are
        expressed in unit.
        """
    @property
    def rotationMatrix(self) -> list[list[float]]:
        ...
    @rotationMatrix.setter
    def rotationMatrix(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
class MultiDeviceExtrinsics:
    """
    A directed cross-device calibration edge. The source coordinate system is
    (fromDeviceId, fromSocket); the destination is (extrinsics.toDeviceId,
    extrinsics.toCameraSocket).
    """
    extrinsics: Extrinsics
    fromDeviceId: str
    fromSocket: CameraBoardSocket
    def __init__(self) -> None:
        ...
class CameraInfo:
    """
    CameraInfo structure
    """
    cameraType: CameraModel
    extrinsics: Extrinsics
    def __init__(self) -> None:
        ...
    @property
    def distortionCoeff(self) -> list[float]:
        ...
    @distortionCoeff.setter
    def distortionCoeff(self, arg1: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @property
    def height(self) -> int:
        ...
    @height.setter
    def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def intrinsicMatrix(self) -> list[list[float]]:
        ...
    @intrinsicMatrix.setter
    def intrinsicMatrix(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @property
    def lensPosition(self) -> int:
        ...
    @lensPosition.setter
    def lensPosition(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def specHfovDeg(self) -> float:
        ...
    @specHfovDeg.setter
    def specHfovDeg(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def width(self) -> int:
        ...
    @width.setter
    def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class AccelAxisNoiseParams:
    """
    """
    def __init__(self) -> None:
        ...
    @property
    def biasStability(self) -> float:
        ...
    @biasStability.setter
    def biasStability(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def noiseDensity(self) -> float:
        ...
    @noiseDensity.setter
    def noiseDensity(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def randomWalk(self) -> float:
        ...
    @randomWalk.setter
    def randomWalk(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class GyroAxisNoiseParams:
    """
    """
    def __init__(self) -> None:
        ...
    @property
    def biasStability(self) -> float:
        ...
    @biasStability.setter
    def biasStability(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def noiseDensity(self) -> float:
        ...
    @noiseDensity.setter
    def noiseDensity(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def randomWalk(self) -> float:
        ...
    @randomWalk.setter
    def randomWalk(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class AccelerometerNoiseParams:
    """
    """
    x: AccelAxisNoiseParams
    y: AccelAxisNoiseParams
    z: AccelAxisNoiseParams
    def __init__(self) -> None:
        ...
class GyroscopeNoiseParams:
    """
    """
    x: GyroAxisNoiseParams
    y: GyroAxisNoiseParams
    z: GyroAxisNoiseParams
    def __init__(self) -> None:
        ...
class ImuNoiseParameters:
    """
    Allan-variance-derived IMU noise parameters.
    """
    accelerometer: AccelerometerNoiseParams
    gyroscope: GyroscopeNoiseParams
    name: str
    def __init__(self) -> None:
        ...
class ImuCalibrationParams:
    """
    Complete IMU parameter payload: noise + per-sensor canonical affine calibration.
    """
    noise: ImuNoiseParameters
    def __init__(self) -> None:
        ...
    @property
    def accelerometer(self) -> list[list[float]]:
        ...
    @accelerometer.setter
    def accelerometer(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @property
    def gyroscope(self) -> list[list[float]]:
        ...
    @gyroscope.setter
    def gyroscope(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
class EepromData:
    """
    EepromData structure
    
    Contains the Calibration and Board data stored on device
    """
    boardConf: str
    boardCustom: str
    boardName: str
    boardRev: str
    deviceName: str
    hardwareConf: str
    housingExtrinsics: Extrinsics
    imuCalibrationParams: ImuCalibrationParams
    imuExtrinsics: Extrinsics
    productName: str
    stereoEnableDistortionCorrection: bool
    stereoRectificationData: StereoRectification
    stereoUseSpecTranslation: bool
    verticalCameraSocket: CameraBoardSocket
    def __init__(self) -> None:
        ...
    @property
    def batchName(self) -> str:
        """
        .. deprecated::
            Legacy field retained for compatibility with serialized calibration data.
            Not used or stored in EEPROM. Use an empty string.
        """
    @batchName.setter
    def batchName(self, arg1: str) -> None:
        ...
    @property
    def batchTime(self) -> int:
        ...
    @batchTime.setter
    def batchTime(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def boardOptions(self) -> int:
        ...
    @boardOptions.setter
    def boardOptions(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def cameraData(self) -> dict[CameraBoardSocket, CameraInfo]:
        ...
    @cameraData.setter
    def cameraData(self, arg1: collections.abc.Mapping[CameraBoardSocket, CameraInfo]) -> None:
        ...
    @property
    def miscellaneousData(self) -> VectorUInt8:
        """
        Legacy field retained for compatibility with serialized calibration data.
        
        On ZQV2, Device::flashCalibration() does not persist this field and
        Device::readCalibration() returns it as an empty vector (an empty list in
        Python). This field is not supported for custom user data storage on ZQV2.
        """
    @miscellaneousData.setter
    def miscellaneousData(self, arg1: VectorUInt8) -> None:
        ...
    @property
    def version(self) -> int:
        ...
    @version.setter
    def version(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class UsbSpeed:
    """
    Get USB Speed
    
    Members:
    
      UNKNOWN
    
      LOW
    
      FULL
    
      HIGH
    
      SUPER
    
      SUPER_PLUS
    """
    FULL: typing.ClassVar[UsbSpeed]
    HIGH: typing.ClassVar[UsbSpeed]
    LOW: typing.ClassVar[UsbSpeed]
    SUPER: typing.ClassVar[UsbSpeed]
    SUPER_PLUS: typing.ClassVar[UsbSpeed]
    UNKNOWN: typing.ClassVar[UsbSpeed]
    __members__: typing.ClassVar[dict[str, UsbSpeed]]
    @typing.overload
    def __eq__(self, other: UsbSpeed) -> bool:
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
    def __ne__(self, other: UsbSpeed) -> bool:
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
class ProcessorType:
    """
    Members:
    
      LEON_CSS
    
      LEON_MSS
    
      CPU
    
      DSP
    """
    CPU: typing.ClassVar[ProcessorType]
    DSP: typing.ClassVar[ProcessorType]
    LEON_CSS: typing.ClassVar[ProcessorType]
    LEON_MSS: typing.ClassVar[ProcessorType]
    __members__: typing.ClassVar[dict[str, ProcessorType]]
    @typing.overload
    def __eq__(self, other: ProcessorType) -> bool:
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
    def __ne__(self, other: ProcessorType) -> bool:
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
class DetectionNetworkType:
    """
    Members:
    
      YOLO
    
      MOBILENET
    """
    MOBILENET: typing.ClassVar[DetectionNetworkType]
    YOLO: typing.ClassVar[DetectionNetworkType]
    __members__: typing.ClassVar[dict[str, DetectionNetworkType]]
    @typing.overload
    def __eq__(self, other: DetectionNetworkType) -> bool:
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
    def __ne__(self, other: DetectionNetworkType) -> bool:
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
class YoloDecodingFamily:
    """
    Members:
    
      TLBR
    
      v5AB
    
      v3AB
    
      R1AF
    """
    R1AF: typing.ClassVar[YoloDecodingFamily]
    TLBR: typing.ClassVar[YoloDecodingFamily]
    __members__: typing.ClassVar[dict[str, YoloDecodingFamily]]
    v3AB: typing.ClassVar[YoloDecodingFamily]
    v5AB: typing.ClassVar[YoloDecodingFamily]
    @typing.overload
    def __eq__(self, other: YoloDecodingFamily) -> bool:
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
    def __ne__(self, other: YoloDecodingFamily) -> bool:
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
class SerializationType:
    """
    Members:
    
      LIBNOP
    
      JSON
    
      JSON_MSGPACK
    """
    JSON: typing.ClassVar[SerializationType]
    JSON_MSGPACK: typing.ClassVar[SerializationType]
    LIBNOP: typing.ClassVar[SerializationType]
    __members__: typing.ClassVar[dict[str, SerializationType]]
    @typing.overload
    def __eq__(self, other: SerializationType) -> bool:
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
    def __ne__(self, other: SerializationType) -> bool:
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
class DetectionParserOptions:
    """
    DetectionParserOptions
    
    Specifies how to parse output of detection networks
    """
    def __init__(self) -> None:
        ...
    @property
    def anchorMasks(self) -> dict[str, list[int]]:
        """
        Anchor masks of anchor-based YOLO models
        """
    @anchorMasks.setter
    def anchorMasks(self, arg1: collections.abc.Mapping[str, collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]]) -> None:
        ...
    @property
    def anchors(self) -> list[float]:
        """
        Anchors of anchor-based YOLO models, flattened (older form)
        """
    @anchors.setter
    def anchors(self, arg1: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @property
    def anchorsV2(self) -> list[list[list[float]]]:
        """
        Anchors indexed [layer][anchor][dimension]
        """
    @anchorsV2.setter
    def anchorsV2(self, arg1: collections.abc.Sequence[collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]]) -> None:
        ...
    @property
    def classNames(self) -> list[str] | None:
        """
        Class names, or None
        """
    @classNames.setter
    def classNames(self, arg1: collections.abc.Sequence[str] | None) -> None:
        ...
    @property
    def classes(self) -> int:
        """
        Number of classes
        """
    @classes.setter
    def classes(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def confidenceThreshold(self) -> float:
        """
        Confidence threshold of the detections
        """
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def coordinates(self) -> int:
        """
        Number of box coordinates
        """
    @coordinates.setter
    def coordinates(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def decodeKeypoints(self) -> bool:
        """
        Decode keypoints too
        """
    @decodeKeypoints.setter
    def decodeKeypoints(self, arg1: bool) -> None:
        ...
    @property
    def decodeSegmentation(self) -> bool:
        """
        Decode segmentation masks too
        """
    @decodeSegmentation.setter
    def decodeSegmentation(self, arg1: bool) -> None:
        ...
    @property
    def decodingFamily(self) -> YoloDecodingFamily:
        """
        Decoding family of YOLO outputs
        """
    @decodingFamily.setter
    def decodingFamily(self, arg1: YoloDecodingFamily) -> None:
        ...
    @property
    def iouThreshold(self) -> float:
        """
        Overlap threshold of non-maximum suppression
        """
    @iouThreshold.setter
    def iouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def keypointEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        Skeleton edges as pairs of keypoint indices
        """
    @keypointEdges.setter
    def keypointEdges(self, arg1: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @property
    def keypointLabelNames(self) -> list[str]:
        """
        Names of the keypoints
        """
    @keypointLabelNames.setter
    def keypointLabelNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def nKeypoints(self) -> int | None:
        """
        Number of keypoints per detection, or None
        """
    @nKeypoints.setter
    def nKeypoints(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def nnFamily(self) -> DetectionNetworkType:
        """
        Network family whose output is parsed
        """
    @nnFamily.setter
    def nnFamily(self, arg1: DetectionNetworkType) -> None:
        ...
    @property
    def numKeypoints(self) -> int | None:
        """
        Number of keypoints per detection, or None (same as nKeypoints)
        """
    @numKeypoints.setter
    def numKeypoints(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def outputNames(self) -> list[str]:
        """
        Names of the network outputs to parse (same as outputNamesToUse)
        """
    @outputNames.setter
    def outputNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def outputNamesToUse(self) -> list[str]:
        """
        Names of the network outputs to parse
        """
    @outputNamesToUse.setter
    def outputNamesToUse(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def strides(self) -> list[int]:
        """
        Strides of the YOLO output heads
        """
    @strides.setter
    def strides(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def subtype(self) -> str:
        """
        Decoding subtype within the family, e.g. yolov5 or yolov8
        """
    @subtype.setter
    def subtype(self, arg1: str) -> None:
        ...
class StereoPair:
    """
    Describes which camera sockets can be used for stereo and their baseline.
    """
    isVertical: bool
    left: CameraBoardSocket
    right: CameraBoardSocket
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def baseline(self) -> float:
        ...
    @baseline.setter
    def baseline(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ArucoDictionary:
    """
    ArUco / AprilTag dictionaries supported by the calibration marker detector.
    
    Members:
    
      DICT_4X4_50
    
      DICT_4X4_100
    
      DICT_4X4_250
    
      DICT_4X4_1000
    
      DICT_5X5_50
    
      DICT_5X5_100
    
      DICT_5X5_250
    
      DICT_5X5_1000
    
      DICT_6X6_50
    
      DICT_6X6_100
    
      DICT_6X6_250
    
      DICT_6X6_1000
    
      DICT_7X7_50
    
      DICT_7X7_100
    
      DICT_7X7_250
    
      DICT_7X7_1000
    
      DICT_ARUCO_ORIGINAL
    
      DICT_APRILTAG_16h5
    
      DICT_APRILTAG_25h9
    
      DICT_APRILTAG_36h10
    
      DICT_APRILTAG_36h11
    """
    DICT_4X4_100: typing.ClassVar[ArucoDictionary]
    DICT_4X4_1000: typing.ClassVar[ArucoDictionary]
    DICT_4X4_250: typing.ClassVar[ArucoDictionary]
    DICT_4X4_50: typing.ClassVar[ArucoDictionary]
    DICT_5X5_100: typing.ClassVar[ArucoDictionary]
    DICT_5X5_1000: typing.ClassVar[ArucoDictionary]
    DICT_5X5_250: typing.ClassVar[ArucoDictionary]
    DICT_5X5_50: typing.ClassVar[ArucoDictionary]
    DICT_6X6_100: typing.ClassVar[ArucoDictionary]
    DICT_6X6_1000: typing.ClassVar[ArucoDictionary]
    DICT_6X6_250: typing.ClassVar[ArucoDictionary]
    DICT_6X6_50: typing.ClassVar[ArucoDictionary]
    DICT_7X7_100: typing.ClassVar[ArucoDictionary]
    DICT_7X7_1000: typing.ClassVar[ArucoDictionary]
    DICT_7X7_250: typing.ClassVar[ArucoDictionary]
    DICT_7X7_50: typing.ClassVar[ArucoDictionary]
    DICT_APRILTAG_16h5: typing.ClassVar[ArucoDictionary]
    DICT_APRILTAG_25h9: typing.ClassVar[ArucoDictionary]
    DICT_APRILTAG_36h10: typing.ClassVar[ArucoDictionary]
    DICT_APRILTAG_36h11: typing.ClassVar[ArucoDictionary]
    DICT_ARUCO_ORIGINAL: typing.ClassVar[ArucoDictionary]
    __members__: typing.ClassVar[dict[str, ArucoDictionary]]
    @typing.overload
    def __eq__(self, other: ArucoDictionary) -> bool:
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
    def __ne__(self, other: ArucoDictionary) -> bool:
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
class MarkerType:
    """
    Marker families accepted by the calibration. Marker IDs identify printed targets
    across camera views.
    
    Members:
    
      ARUCO
    
      MORVANE
    """
    ARUCO: typing.ClassVar[MarkerType]
    MORVANE: typing.ClassVar[MarkerType]
    __members__: typing.ClassVar[dict[str, MarkerType]]
    @typing.overload
    def __eq__(self, other: MarkerType) -> bool:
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
    def __ne__(self, other: MarkerType) -> bool:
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
class WorldConstraints:
    """
    Metric reference for dynamic calibration given through fiducial markers placed
    in the scene.
    
    Known distances between marker centers, distances from marker centers to camera
    optical centers, and printed marker sizes refine camera orientations after
    image-based calibration; camera centers and baseline lengths are preserved. A
    marker counts only when at least two calibrated cameras see it in the same
    synchronized frame set and it is at least 25 px across in each image (ArUco:
    shortest side of the square; Morvane Marker: smallest ring diameter). One set
    describes markers of one type. Measurements are fitted together and need not be
    met exactly. Only the markers named by an entry are looked for; any other marker
    in the scene is ignored. Constraints are set before the pipeline is built.
    
    Every distance and size is in meters, in the record and in the JSON form:
    
        {"markerType": "aruco", "arucoDictionary": "DICT_4X4_50",
         "markerDistances": [{"markers": [37, 43], "distance": 0.84}],
         "socketDistances": [{"marker": 37, "socket": "CAM_A", "distance": 1.68}],
         "markerSizes": [{"marker": 37, "size": 0.10}]}
    
    At least one entry is needed for the set to have an effect. Key and enumerator
    names match regardless of case; there is no unit key. Reading is strict: one JSON
    object, no comments, no key given twice, nothing after the document, no key the
    form does not name. For compatibility "dictionary" is accepted for
    "arucoDictionary", a dictionary name without "DICT_", enumerator numbers for
    "markerType" and "arucoDictionary", socket letters or numbers, and "markerA" /
    "markerB" for "markers"; aliases that conflict are rejected. Missing keys take
    their defaults ("aruco", "DICT_4X4_50"); "arucoDictionary" is allowed with
    "aruco" only. Whatever validate() rejects is rejected.
    """
    class MarkerDistance:
        """
        Distance between the reference points of two markers, in meters.
        """
        @typing.overload
        def __init__(self) -> None:
            ...
        @typing.overload
        def __init__(self, markerA: typing.SupportsInt | typing.SupportsIndex, markerB: typing.SupportsInt | typing.SupportsIndex, distance: typing.SupportsFloat | typing.SupportsIndex, unit: LengthUnit = LengthUnit.METER) -> None:
            """
            The distance between two markers, given in unit (meters by default) and stored in meters.
            """
        @property
        def distance(self) -> float:
            """
            Meters
            """
        @distance.setter
        def distance(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def markerA(self) -> int:
            ...
        @markerA.setter
        def markerA(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def markerB(self) -> int:
            ...
        @markerB.setter
        def markerB(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class MarkerSocketDistance:
        """
        Distance between the reference point of a marker and the optical center of a
        camera socket. The socket may be one of the calibrated cameras or any other
        calibrated socket of the device.
        """
        socket: CameraBoardSocket
        @typing.overload
        def __init__(self) -> None:
            ...
        @typing.overload
        def __init__(self, marker: typing.SupportsInt | typing.SupportsIndex, socket: CameraBoardSocket, distance: typing.SupportsFloat | typing.SupportsIndex, unit: LengthUnit = LengthUnit.METER) -> None:
            """
            The distance between a marker and a camera socket, given in unit (meters by default) and stored in meters.
            """
        @property
        def distance(self) -> float:
            """
            Meters
            """
        @distance.setter
        def distance(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def marker(self) -> int:
            ...
        @marker.setter
        def marker(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class MarkerSize:
        """
        Printed size of a marker: ARUCO the length of a side of the black square,
        MORVANE the outer diameter of the ring.
        """
        @typing.overload
        def __init__(self) -> None:
            ...
        @typing.overload
        def __init__(self, marker: typing.SupportsInt | typing.SupportsIndex, size: typing.SupportsFloat | typing.SupportsIndex, unit: LengthUnit = LengthUnit.METER) -> None:
            """
            The printed size of a marker, given in unit (meters by default) and stored in meters.
            """
        @property
        def marker(self) -> int:
            ...
        @marker.setter
        def marker(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def size(self) -> float:
            """
            Meters
            """
        @size.setter
        def size(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
    markerType: MarkerType
    @staticmethod
    def fromFile(path: os.PathLike[str] | str | bytes) -> WorldConstraints:
        """
        Same as fromJson() for a JSON document read from a file; a file that cannot be
        opened is a std::invalid_argument too.
        """
    @staticmethod
    def fromJson(json: str) -> WorldConstraints:
        """
        Reads the JSON form documented above; every rejection raises std::invalid_argument.
        """
    def __init__(self) -> None:
        ...
    def empty(self) -> bool:
        """
        True when neither a distance nor a marker size is given.
        """
    def toJson(self) -> str:
        """
        The JSON form documented above.
        """
    def validate(self) -> None:
        """
        Throws std::invalid_argument when a distance or size is not positive and finite,
        a distance refers to the same marker twice, a pair of markers, a marker and
        socket, or a marker size is measured twice, an entry names a negative marker id
        or the AUTO socket, markerType / arucoDictionary is not one of the enumerators,
        an ARUCO configuration refers to a marker id its dictionary does not contain, or
        a MORVANE configuration refers to a marker id above kMorvaneMarkerIdMax.
        """
    @property
    def arucoDictionary(self) -> ArucoDictionary:
        """
        ARUCO: the dictionary the markers were printed from. Ignored by other marker
        types.
        """
    @arucoDictionary.setter
    def arucoDictionary(self, arg1: ArucoDictionary) -> None:
        ...
    @property
    def markerDistances(self) -> list[WorldConstraints.MarkerDistance]:
        ...
    @markerDistances.setter
    def markerDistances(self, arg1: collections.abc.Sequence[WorldConstraints.MarkerDistance]) -> None:
        ...
    @property
    def markerSizes(self) -> list[WorldConstraints.MarkerSize]:
        ...
    @markerSizes.setter
    def markerSizes(self, arg1: collections.abc.Sequence[WorldConstraints.MarkerSize]) -> None:
        ...
    @property
    def socketDistances(self) -> list[WorldConstraints.MarkerSocketDistance]:
        ...
    @socketDistances.setter
    def socketDistances(self, arg1: collections.abc.Sequence[WorldConstraints.MarkerSocketDistance]) -> None:
        ...
class MarkerOutline:
    """
    Image of a marker's shape in one camera, in pixels: what a known marker size is
    measured against.
    """
    def __init__(self) -> None:
        ...
    @property
    def corners(self) -> list[typing.Annotated[list[float], "FixedSize(2)"]]:
        """
        ARUCO: the 4 corners, clockwise from the marker's top-left corner.
        """
    @corners.setter
    def corners(self, arg1: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @property
    def innerEdge(self) -> list[typing.Annotated[list[float], "FixedSize(2)"]]:
        """
        MORVANE: points on the inner edge of the lens ring.
        """
    @innerEdge.setter
    def innerEdge(self, arg1: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @property
    def outerEdge(self) -> list[typing.Annotated[list[float], "FixedSize(2)"]]:
        """
        MORVANE: points on the outer edge of the lens ring.
        """
    @outerEdge.setter
    def outerEdge(self, arg1: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
class MarkerObservationSet:
    """
    Markers found in one synchronized set of frames, per marker id and camera
    socket: reference points in pixels and, for the markers with a known size, their
    outlines.
    """
    def __init__(self) -> None:
        ...
    @property
    def centers(self) -> dict[int, dict[CameraBoardSocket, typing.Annotated[list[float], "FixedSize(2)"]]]:
        """
        Reference point of each marker in each camera that saw it, in pixels.
        """
    @centers.setter
    def centers(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, collections.abc.Mapping[CameraBoardSocket, typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(2)"]]]) -> None:
        ...
    @property
    def outlines(self) -> dict[int, dict[CameraBoardSocket, MarkerOutline]]:
        """
        Outline of each marker with a configured size in each camera that saw it.
        """
    @outlines.setter
    def outlines(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, collections.abc.Mapping[CameraBoardSocket, MarkerOutline]]) -> None:
        ...
class CameraExposureOffset:
    """
    Members:
    
      START
    
      MIDDLE
    
      END
    """
    END: typing.ClassVar[CameraExposureOffset]
    MIDDLE: typing.ClassVar[CameraExposureOffset]
    START: typing.ClassVar[CameraExposureOffset]
    __members__: typing.ClassVar[dict[str, CameraExposureOffset]]
    @typing.overload
    def __eq__(self, other: CameraExposureOffset) -> bool:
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
    def __ne__(self, other: CameraExposureOffset) -> bool:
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
class Color:
    """
    Color structure
    
    r,g,b,a color values with values in range [0.0, 1.0]
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, r: typing.SupportsFloat | typing.SupportsIndex, g: typing.SupportsFloat | typing.SupportsIndex, b: typing.SupportsFloat | typing.SupportsIndex, a: typing.SupportsFloat | typing.SupportsIndex = 1.0) -> None:
        ...
    @property
    def a(self) -> float:
        ...
    @a.setter
    def a(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def b(self) -> float:
        ...
    @b.setter
    def b(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def g(self) -> float:
        ...
    @g.setter
    def g(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def r(self) -> float:
        ...
    @r.setter
    def r(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Colormap:
    """
    Colormap applied to a grayscale image (see ImageManipConfig.setColormap)
    
    Members:
    
      NONE
    
      JET
    
      TURBO
    
      STEREO_JET
    
      STEREO_TURBO
    """
    JET: typing.ClassVar[Colormap]
    NONE: typing.ClassVar[Colormap]
    STEREO_JET: typing.ClassVar[Colormap]
    STEREO_TURBO: typing.ClassVar[Colormap]
    TURBO: typing.ClassVar[Colormap]
    __members__: typing.ClassVar[dict[str, Colormap]]
    @typing.overload
    def __eq__(self, other: Colormap) -> bool:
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
    def __ne__(self, other: Colormap) -> bool:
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
class FrameEvent:
    """
    Members:
    
      NONE
    
      READOUT_START
    
      READOUT_END
    """
    NONE: typing.ClassVar[FrameEvent]
    READOUT_END: typing.ClassVar[FrameEvent]
    READOUT_START: typing.ClassVar[FrameEvent]
    __members__: typing.ClassVar[dict[str, FrameEvent]]
    @typing.overload
    def __eq__(self, other: FrameEvent) -> bool:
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
    def __ne__(self, other: FrameEvent) -> bool:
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
class ProfilingData:
    """
    """
    @property
    def numBytesRead(self) -> int:
        ...
    @numBytesRead.setter
    def numBytesRead(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numBytesWritten(self) -> int:
        ...
    @numBytesWritten.setter
    def numBytesWritten(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class Interpolation:
    """
    Interpolation type
    
    Members:
    
      AUTO
    
      BILINEAR
    
      BICUBIC
    
      NEAREST_NEIGHBOR
    
      BYPASS
    
      DEFAULT
    
      DEFAULT_DISPARITY_DEPTH
    """
    AUTO: typing.ClassVar[Interpolation]
    BICUBIC: typing.ClassVar[Interpolation]
    BILINEAR: typing.ClassVar[Interpolation]
    BYPASS: typing.ClassVar[Interpolation]
    DEFAULT: typing.ClassVar[Interpolation]
    DEFAULT_DISPARITY_DEPTH: typing.ClassVar[Interpolation]
    NEAREST_NEIGHBOR: typing.ClassVar[Interpolation]
    __members__: typing.ClassVar[dict[str, Interpolation]]
    @typing.overload
    def __eq__(self, other: Interpolation) -> bool:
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
    def __ne__(self, other: Interpolation) -> bool:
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
class DeviceModelZoo:
    """
    On device models, relevant for ZQV4 platform
    
    Members:
    
      TOF_NEURAL_FUSION_672X804
    
      NEURAL_DEPTH_1248X780
    
      NEURAL_DEPTH_1056X660
    
      NEURAL_DEPTH_960X600
    
      NEURAL_DEPTH_864X540
    
      NEURAL_DEPTH_768X480
    
      NEURAL_DEPTH_576X360
    
      NEURAL_DEPTH_480X300
    
      NEURAL_DEPTH_384X240
    
      NEURAL_DEPTH_288X180
    
      NEURAL_DEPTH_192X120
    
      NEURAL_DEPTH_EXTRA_LARGE
    
      NEURAL_DEPTH_LARGE
    
      NEURAL_DEPTH_MEDIUM
    
      NEURAL_DEPTH_SMALL
    
      NEURAL_DEPTH_NANO
    """
    NEURAL_DEPTH_1056X660: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_1248X780: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_192X120: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_288X180: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_384X240: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_480X300: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_576X360: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_768X480: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_864X540: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_960X600: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_EXTRA_LARGE: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_LARGE: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_MEDIUM: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_NANO: typing.ClassVar[DeviceModelZoo]
    NEURAL_DEPTH_SMALL: typing.ClassVar[DeviceModelZoo]
    TOF_NEURAL_FUSION_672X804: typing.ClassVar[DeviceModelZoo]
    __members__: typing.ClassVar[dict[str, DeviceModelZoo]]
    @typing.overload
    def __eq__(self, other: DeviceModelZoo) -> bool:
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
    def __ne__(self, other: DeviceModelZoo) -> bool:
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
class Keypoint:
    imageCoordinates: Point3f
    labelName: str
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, coordinates: Point3f, confidence: typing.SupportsFloat | typing.SupportsIndex = -1.0, label: typing.SupportsInt | typing.SupportsIndex = 0, labelName: str = '') -> None:
        ...
    @typing.overload
    def __init__(self, coordinates: Point2f, confidence: typing.SupportsFloat | typing.SupportsIndex = -1.0, label: typing.SupportsInt | typing.SupportsIndex = 0, labelName: str = '') -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex, confidence: typing.SupportsFloat | typing.SupportsIndex = -1.0, label: typing.SupportsInt | typing.SupportsIndex = 0, labelName: str = '') -> None:
        ...
    def transform(self, source: ImgTransformation, target: ImgTransformation) -> None:
        ...
    @property
    def confidence(self) -> float:
        ...
    @confidence.setter
    def confidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def label(self) -> int:
        ...
    @label.setter
    def label(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class KeypointsList:
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, keypoints: collections.abc.Sequence[Keypoint], edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @typing.overload
    def __init__(self, keypoints: collections.abc.Sequence[Keypoint]) -> None:
        ...
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        The edges, each a pair of keypoint indices.
        """
    def getKeypoints(self) -> list[Keypoint]:
        """
        Copies of the keypoints, in order.
        """
    def getPoints2f(self) -> VectorPoint2f:
        """
        x and y of the image coordinates of the keypoints.
        """
    def getPoints3f(self) -> list[Point3f]:
        """
        The image coordinates of the keypoints.
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Keypoint]) -> None:
        """
        Replaces the keypoints with copies of the given ones; the edges are emptied.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Point3f]) -> None:
        """
        Keypoints at the given image coordinates, with confidence 0, label 0 and no name;
        the edges are emptied.
        """
    @typing.overload
    def setKeypoints(self, keypoints: VectorPoint2f) -> None:
        """
        Keypoints at (x, y, 0) of the given points, with confidence 0, label 0 and no name;
        the edges are emptied.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Keypoint], edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Replaces keypoints and edges. Every edge needs two different indices below the
        number of keypoints, else ValueError is raised and the list keeps its content.
        """
    def transformTo(self, source: ImgTransformation, target: ImgTransformation) -> KeypointsList:
        """
        A new list whose keypoints are remapped from the image of `source` to the image of
        `target` (x and y of each imageCoordinates; z, confidence, labels and edges are
        kept). The list itself is unchanged.
        """
class SpatialKeypoint:
    imageCoordinates: Point3f
    labelName: str
    spatialCoordinates: Point3f
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, imageCoordinates: Point3f, spatialCoordinates: Point3f = ..., confidence: typing.SupportsFloat | typing.SupportsIndex = -1.0, label: typing.SupportsInt | typing.SupportsIndex = 0, labelName: str = '') -> None:
        ...
    @typing.overload
    def __init__(self, imageCoordinates: Point2f, spatialCoordinates: Point3f = ..., confidence: typing.SupportsFloat | typing.SupportsIndex = 0.0, label: typing.SupportsInt | typing.SupportsIndex = 0, labelName: str = '') -> None:
        ...
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex, spatialX: typing.SupportsFloat | typing.SupportsIndex, spatialY: typing.SupportsFloat | typing.SupportsIndex, spatialZ: typing.SupportsFloat | typing.SupportsIndex, confidence: typing.SupportsFloat | typing.SupportsIndex = 0.0, label: typing.SupportsInt | typing.SupportsIndex = 0, labelName: str = '') -> None:
        ...
    @property
    def confidence(self) -> float:
        ...
    @confidence.setter
    def confidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def label(self) -> int:
        ...
    @label.setter
    def label(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SpatialKeypointsList:
    """
    List of spatial keypoints.
    
    All spatialCoordinates of the list are expressed in `unit` units. Mixed spatial
    units within a list are not supported.
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, keypoints: collections.abc.Sequence[SpatialKeypoint], edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @typing.overload
    def __init__(self, keypoints: collections.abc.Sequence[SpatialKeypoint]) -> None:
        ...
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        The edges, each a pair of keypoint indices.
        """
    def getKeypoints(self) -> list[SpatialKeypoint]:
        """
        Copies of the spatial keypoints, in order.
        """
    def getPoints2f(self) -> VectorPoint2f:
        """
        x and y of the image coordinates of the keypoints.
        """
    def getPoints3f(self) -> list[Point3f]:
        """
        The image coordinates (not the spatial ones) of the keypoints.
        """
    def getSpatialCoordinates(self) -> list[Point3f]:
        """
        The spatialCoordinates of the keypoints, in order.
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[SpatialKeypoint]) -> None:
        """
        Replaces the keypoints with copies of the given ones; the edges are emptied.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Point3f]) -> None:
        """
        Keypoints at the given image coordinates, with confidence 0, label 0, no name and
        spatialCoordinates (0, 0, 0); the edges are emptied and the unit is kept.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[SpatialKeypoint], edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Replaces keypoints and edges. Every edge needs two different indices below the
        number of keypoints, else ValueError is raised and the list keeps its content.
        """
    def setSpatialCoordinates(self, spatialCoordinates: collections.abc.Sequence[Point3f], spatialUnit: LengthUnit = LengthUnit.MILLIMETER) -> None:
        """
        Sets the spatialCoordinates of every keypoint, in order, and sets unit to
        spatialUnit; the values are not converted, the unit only labels them. The number
        of points must match the number of keypoints, else ValueError is raised before
        anything changes.
        """
    def transformTo(self, source: ImgTransformation, target: ImgTransformation) -> SpatialKeypointsList:
        """
        A new list transformed from the camera of `source` to the camera of `target`. The
        extrinsics matrix between the two is taken once, in the list's unit. A keypoint
        whose spatialCoordinates have a depth (z > 0) is projected at that depth,
        converted to millimetres, and its spatialCoordinates are transformed by the
        matrix; any other keypoint is only remapped in 2D and keeps its spatialCoordinates.
        z of imageCoordinates, confidence, labels, edges and unit are kept. The list itself
        is unchanged.
        """
    @property
    def unit(self) -> LengthUnit:
        """
        Length unit used by all keypoints' `spatialCoordinates` in this list.
        """
    @unit.setter
    def unit(self, arg1: LengthUnit) -> None:
        ...
class DatatypeEnum:
    """
    Members:
    
      CalibrationMetrics
    
      GateControl
    
      NeuralDepthConfig
    
      ObjectTrackerConfig
    
      PacketizedData
    
      PipelineEventAggregationConfig
    
      COUNT
    
      ADatatype
    
      Buffer
    
      Transformable
    
      ImgFrame
    
      EncodedFrame
    
      NNData
    
      ImageManipConfig
    
      CameraControl
    
      ImgDetections
    
      SpatialImgDetections
    
      DetectionParserConfig
    
      SegmentationParserConfig
    
      SegmentationMask
    
      SystemInformation
    
      SystemInformationZQV4
    
      SpatialLocationCalculatorConfig
    
      SpatialLocationCalculatorData
    
      EdgeDetectorConfig
    
      AprilTagConfig
    
      AprilTags
    
      Tracklets
    
      IMUData
    
      StereoDepthConfig
    
      GPUStereoConfig
    
      FeatureTrackerConfig
    
      ThermalConfig
    
      ToFConfig
    
      VppConfig
    
      TrackedFeatures
    
      BenchmarkReport
    
      MessageGroup
    
      TransformData
    
      Odometry
    
      PointCloudConfig
    
      PointCloudData
    
      ImageAlignConfig
    
      AlignConfig
    
      ImgAnnotations
    
      MapData
    
      RGBDData
    
      PipelineEvent
    
      PipelineState
    
      ImageFiltersConfig
    
      ToFDepthConfidenceFilterConfig
    
      DynamicCalibrationControl
    
      DynamicCalibrationResult
    
      AutoCalibrationConfig
    
      AutoCalibrationResult
    
      CalibrationQuality
    
      ImgDetectionsFilterConfig
    
      Classifications
    
      Keypoints
    
      Clusters
    
      Map2D
    
      Lines
    
      Predictions
    
      FastSAMParserConfig
    
      HRNetParserConfig
    
      MLSDParserConfig
    
      MPPalmDetectionParserConfig
    
      PPTextDetectionParserConfig
    
      RFDETRParserConfig
    
      SCRFDParserConfig
    
      SuperAnimalParserConfig
    
      YuNetParserConfig
    
      ClassificationSequenceParserConfig
    
      MapOutputParserConfig
    
      XFeatMonoParserConfig
    
      XFeatStereoParserConfig
    
      MultiDeviceCalibrationControl
    
      MultiDeviceCalibrationResult
    
      CoverageData
    """
    ADatatype: typing.ClassVar[DatatypeEnum]
    AlignConfig: typing.ClassVar[DatatypeEnum]
    AprilTagConfig: typing.ClassVar[DatatypeEnum]
    AprilTags: typing.ClassVar[DatatypeEnum]
    AutoCalibrationConfig: typing.ClassVar[DatatypeEnum]
    AutoCalibrationResult: typing.ClassVar[DatatypeEnum]
    BenchmarkReport: typing.ClassVar[DatatypeEnum]
    Buffer: typing.ClassVar[DatatypeEnum]
    COUNT: typing.ClassVar[DatatypeEnum]
    CalibrationMetrics: typing.ClassVar[DatatypeEnum]
    CalibrationQuality: typing.ClassVar[DatatypeEnum]
    CameraControl: typing.ClassVar[DatatypeEnum]
    ClassificationSequenceParserConfig: typing.ClassVar[DatatypeEnum]
    Classifications: typing.ClassVar[DatatypeEnum]
    Clusters: typing.ClassVar[DatatypeEnum]
    CoverageData: typing.ClassVar[DatatypeEnum]
    DetectionParserConfig: typing.ClassVar[DatatypeEnum]
    DynamicCalibrationControl: typing.ClassVar[DatatypeEnum]
    DynamicCalibrationResult: typing.ClassVar[DatatypeEnum]
    EdgeDetectorConfig: typing.ClassVar[DatatypeEnum]
    EncodedFrame: typing.ClassVar[DatatypeEnum]
    FastSAMParserConfig: typing.ClassVar[DatatypeEnum]
    FeatureTrackerConfig: typing.ClassVar[DatatypeEnum]
    GPUStereoConfig: typing.ClassVar[DatatypeEnum]
    GateControl: typing.ClassVar[DatatypeEnum]
    HRNetParserConfig: typing.ClassVar[DatatypeEnum]
    IMUData: typing.ClassVar[DatatypeEnum]
    ImageAlignConfig: typing.ClassVar[DatatypeEnum]
    ImageFiltersConfig: typing.ClassVar[DatatypeEnum]
    ImageManipConfig: typing.ClassVar[DatatypeEnum]
    ImgAnnotations: typing.ClassVar[DatatypeEnum]
    ImgDetections: typing.ClassVar[DatatypeEnum]
    ImgDetectionsFilterConfig: typing.ClassVar[DatatypeEnum]
    ImgFrame: typing.ClassVar[DatatypeEnum]
    Keypoints: typing.ClassVar[DatatypeEnum]
    Lines: typing.ClassVar[DatatypeEnum]
    MLSDParserConfig: typing.ClassVar[DatatypeEnum]
    MPPalmDetectionParserConfig: typing.ClassVar[DatatypeEnum]
    Map2D: typing.ClassVar[DatatypeEnum]
    MapData: typing.ClassVar[DatatypeEnum]
    MapOutputParserConfig: typing.ClassVar[DatatypeEnum]
    MessageGroup: typing.ClassVar[DatatypeEnum]
    MultiDeviceCalibrationControl: typing.ClassVar[DatatypeEnum]
    MultiDeviceCalibrationResult: typing.ClassVar[DatatypeEnum]
    NNData: typing.ClassVar[DatatypeEnum]
    NeuralDepthConfig: typing.ClassVar[DatatypeEnum]
    ObjectTrackerConfig: typing.ClassVar[DatatypeEnum]
    Odometry: typing.ClassVar[DatatypeEnum]
    PPTextDetectionParserConfig: typing.ClassVar[DatatypeEnum]
    PacketizedData: typing.ClassVar[DatatypeEnum]
    PipelineEvent: typing.ClassVar[DatatypeEnum]
    PipelineEventAggregationConfig: typing.ClassVar[DatatypeEnum]
    PipelineState: typing.ClassVar[DatatypeEnum]
    PointCloudConfig: typing.ClassVar[DatatypeEnum]
    PointCloudData: typing.ClassVar[DatatypeEnum]
    Predictions: typing.ClassVar[DatatypeEnum]
    RFDETRParserConfig: typing.ClassVar[DatatypeEnum]
    RGBDData: typing.ClassVar[DatatypeEnum]
    SCRFDParserConfig: typing.ClassVar[DatatypeEnum]
    SegmentationMask: typing.ClassVar[DatatypeEnum]
    SegmentationParserConfig: typing.ClassVar[DatatypeEnum]
    SpatialImgDetections: typing.ClassVar[DatatypeEnum]
    SpatialLocationCalculatorConfig: typing.ClassVar[DatatypeEnum]
    SpatialLocationCalculatorData: typing.ClassVar[DatatypeEnum]
    StereoDepthConfig: typing.ClassVar[DatatypeEnum]
    SuperAnimalParserConfig: typing.ClassVar[DatatypeEnum]
    SystemInformation: typing.ClassVar[DatatypeEnum]
    SystemInformationZQV4: typing.ClassVar[DatatypeEnum]
    ThermalConfig: typing.ClassVar[DatatypeEnum]
    ToFConfig: typing.ClassVar[DatatypeEnum]
    ToFDepthConfidenceFilterConfig: typing.ClassVar[DatatypeEnum]
    TrackedFeatures: typing.ClassVar[DatatypeEnum]
    Tracklets: typing.ClassVar[DatatypeEnum]
    TransformData: typing.ClassVar[DatatypeEnum]
    Transformable: typing.ClassVar[DatatypeEnum]
    VppConfig: typing.ClassVar[DatatypeEnum]
    XFeatMonoParserConfig: typing.ClassVar[DatatypeEnum]
    XFeatStereoParserConfig: typing.ClassVar[DatatypeEnum]
    YuNetParserConfig: typing.ClassVar[DatatypeEnum]
    __members__: typing.ClassVar[dict[str, DatatypeEnum]]
    @typing.overload
    def __eq__(self, other: DatatypeEnum) -> bool:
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
    def __ne__(self, other: DatatypeEnum) -> bool:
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
class ADatatype:
    """
    Abstract message
    """
    def __init__(self) -> None:
        ...
    def getDatatype(self) -> DatatypeEnum:
        """
        Get the datatype of this specific message
        
        Returns:
            DatatypeEnum
        """
class Buffer(ADatatype):
    """
    Base message - buffer of binary data
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getData(self) -> numpy.typing.NDArray[numpy.uint8]:
        """
        Get non-owning reference to internal buffer
        
        Returns:
            Reference to internal buffer (a writable view that keeps the bytes alive)
        """
    def getSequenceNum(self) -> int:
        """
        Retrieves sequence number
        """
    def getTimestamp(self) -> datetime.timedelta:
        """
        Retrieves timestamp related to vnt::Clock::now()
        """
    def getTimestampDevice(self) -> datetime.timedelta:
        """
        Retrieves timestamp directly captured from device's monotonic clock,
        not synchronized to host time. Used mostly for debugging
        """
    def getTimestampSystem(self) -> datetime.datetime | None:
        """
        Retrieves timestamp directly captured from device's system clock,
        which can be synchronized using PTP. None when not set.
        """
    def getVisualizationMessage(self) -> ImgAnnotations | ImgFrame | None:
        """
        Get the message to show when this message is visualised.
        
        Returns:
            Annotations or a frame to draw, or None (the default)
        """
    def setBufferMetadataFrom(self, arg0: Buffer) -> None:
        """
        Copies all metadata (sequence number and timestamps) from another message.
        """
    @typing.overload
    def setData(self, arg0: VectorUInt8) -> None:
        """
        Replaces the message's data: installs new memory holding a copy of these bytes. Views of the previous
        memory keep showing the previous bytes.
        
        Parameter ``data``:
            Bytes to copy
        """
    @typing.overload
    def setData(self, arg0: typing.Annotated[numpy.typing.ArrayLike, numpy.uint8]) -> None:
        """
        Replaces the message's data: installs new memory holding a copy of these bytes. Views of the previous
        memory keep showing the previous bytes.
        
        Parameter ``data``:
            Bytes to copy
        """
    @typing.overload
    def setData(self, arg0: bytes) -> None:
        """
        Replaces the message's data: installs new memory holding a copy of these bytes. Views of the previous
        memory keep showing the previous bytes.
        
        Parameter ``data``:
            Bytes to copy
        """
    def setSequenceNum(self, sequenceNum: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets sequence number
        """
    def setTimestamp(self, timestamp: datetime.timedelta) -> None:
        """
        Sets timestamp related to vnt::Clock::now()
        """
    def setTimestampDevice(self, timestampDevice: datetime.timedelta) -> None:
        """
        Sets timestamp related to device's monotonic clock
        """
    def setTimestampSystem(self, arg0: datetime.datetime | None) -> None:
        """
        Sets timestamp related to device's system clock; None clears it
        """
class ProtoSerializable:
    def load(self, path: os.PathLike[str] | str | bytes) -> None:
        ...
    def save(self, path: os.PathLike[str] | str | bytes, metadataOnly: bool = False) -> None:
        ...
class Transformable:
    """
    Interface for messages that carry image transformation metadata and can be
    remapped to another image transformation.
    """
    transformation: ImgTransformation | None
    def getTransformation(self) -> ImgTransformation | None:
        """
        Get the image transformation of the message
        
        Returns:
            A copy of the transformation if set, else None
        """
    def setTransformation(self, transformation: ImgTransformation) -> None:
        """
        Set the image transformation of the message (a copy is stored)
        
        Parameter ``transformation``:
            The transformation of the image the message refers to
        """
class TransformableBuffer(Buffer, Transformable):
    """
    Base message type for custom transformable messages.
    
    This class combines Buffer storage with the Transformable interface and provides
    a virtual transformTo() entry point for host-side polymorphic dispatch. Python
    users should inherit from TransformableBuffer, not Transformable, when
    implementing custom messages that need transformation support.
    """
    def __init__(self) -> None:
        ...
    def transformTo(self, target: ImgTransformation) -> TransformableBuffer:
        """
        Returns a new message remapped to the target transformation.
        
        The base implementation cannot carry the state of a derived message and
        always fails; Python subclasses should override transformTo and return a
        new message of their own type.
        
        Parameter ``target``:
            Transformation to remap to
        """
class AprilTagConfig(Buffer):
    """
    AprilTagConfig message.
    """
    class Family:
        """
        Supported AprilTag families.
        
        Members:
        
          TAG_36H11
        
          TAG_36H10
        
          TAG_25H9
        
          TAG_16H5
        
          TAG_CIR21H7
        
          TAG_STAND41H12
        """
        TAG_16H5: typing.ClassVar[AprilTagConfig.Family]
        TAG_25H9: typing.ClassVar[AprilTagConfig.Family]
        TAG_36H10: typing.ClassVar[AprilTagConfig.Family]
        TAG_36H11: typing.ClassVar[AprilTagConfig.Family]
        TAG_CIR21H7: typing.ClassVar[AprilTagConfig.Family]
        TAG_STAND41H12: typing.ClassVar[AprilTagConfig.Family]
        __members__: typing.ClassVar[dict[str, AprilTagConfig.Family]]
        @typing.overload
        def __eq__(self, other: AprilTagConfig.Family) -> bool:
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
        def __ne__(self, other: AprilTagConfig.Family) -> bool:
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
    class QuadThresholds:
        """
        AprilTag quad threshold parameters.
        """
        def __init__(self) -> None:
            ...
        @property
        def criticalDegree(self) -> float:
            """
            Reject quads where pairs of edges have angles that are close to straight or close to 180
            degrees. Zero means that no quads are rejected. (In degrees).
            """
        @criticalDegree.setter
        def criticalDegree(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def deglitch(self) -> bool:
            """
            Should the thresholded image be deglitched? Only useful for very noisy images
            """
        @deglitch.setter
        def deglitch(self, arg1: bool) -> None:
            ...
        @property
        def maxLineFitMse(self) -> float:
            """
            When fitting lines to the contours, what is the maximum mean squared error allowed?
            """
        @maxLineFitMse.setter
        def maxLineFitMse(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def maxNmaxima(self) -> int:
            """
            How many corner candidates to consider when segmenting a group of pixels into a quad.
            """
        @maxNmaxima.setter
        def maxNmaxima(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def minClusterPixels(self) -> int:
            """
            Reject quads containing too few pixels.
            """
        @minClusterPixels.setter
        def minClusterPixels(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def minWhiteBlackDiff(self) -> int:
            """
            When we build our model of black & white pixels, we add an extra check that the white model
            must be (overall) brighter than the black model. How much brighter? (in pixel values:
            [0,255]).
            """
        @minWhiteBlackDiff.setter
        def minWhiteBlackDiff(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def setFamily(self, family: AprilTagConfig.Family) -> AprilTagConfig:
        """
        Parameter ``family``:
            AprilTag family
        """
    @property
    def decodeSharpening(self) -> float:
        """
        How much sharpening should be done to decoded images? This can help decode small tags but
        may or may not help in odd lighting conditions or low light conditions. The default value is
        0.25.
        """
    @decodeSharpening.setter
    def decodeSharpening(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def family(self) -> AprilTagConfig.Family:
        """
        AprilTag family.
        """
    @family.setter
    def family(self, arg1: AprilTagConfig.Family) -> None:
        ...
    @property
    def maxHammingDistance(self) -> int:
        """
        Max number of error bits that should be corrected. Accepting large numbers of corrected
        errors leads to greatly increased false positive rates. As of this implementation, the
        detector cannot detect tags with a hamming distance greater than 2.
        """
    @maxHammingDistance.setter
    def maxHammingDistance(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def quadDecimate(self) -> int:
        """
        Detection of quads can be done on a lower-resolution image, improving speed at a cost of
        pose accuracy and a slight decrease in detection rate. Decoding the binary payload is still
        done at full resolution.
        """
    @quadDecimate.setter
    def quadDecimate(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def quadSigma(self) -> float:
        """
        What Gaussian blur should be applied to the segmented image. Parameter is the standard
        deviation in pixels. Very noisy images benefit from non-zero values (e.g. 0.8).
        """
    @quadSigma.setter
    def quadSigma(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def quadThresholds(self) -> AprilTagConfig.QuadThresholds:
        """
        AprilTag quad threshold parameters.
        """
    @quadThresholds.setter
    def quadThresholds(self, arg1: AprilTagConfig.QuadThresholds) -> None:
        ...
    @property
    def refineEdges(self) -> bool:
        """
        When non-zero, the edges of the each quad are adjusted to "snap to" strong gradients
        nearby. This is useful when decimation is employed, as it can increase the quality of the
        initial quad estimate substantially. Generally recommended to be on. Very computationally
        inexpensive. Option is ignored if quadDecimate = 1.
        """
    @refineEdges.setter
    def refineEdges(self, arg1: bool) -> None:
        ...
class AprilTag:
    """
    AprilTag structure.
    """
    def __init__(self) -> None:
        ...
    @property
    def bottomLeft(self) -> Point2f:
        """
        The detected bottom left coordinates.
        """
    @bottomLeft.setter
    def bottomLeft(self, arg1: Point2f) -> None:
        ...
    @property
    def bottomRight(self) -> Point2f:
        """
        The detected bottom right coordinates.
        """
    @bottomRight.setter
    def bottomRight(self, arg1: Point2f) -> None:
        ...
    @property
    def decisionMargin(self) -> float:
        """
        A measure of the quality of the binary decoding process; the average difference between the
        intensity of a data bit versus the decision threshold. Higher numbers roughly indicate better
        decodes. This is a reasonable measure of detection accuracy only for very small tags-- not
        effective for larger tags (where we could have sampled anywhere within a bit cell and still
        gotten a good detection.
        """
    @decisionMargin.setter
    def decisionMargin(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def hamming(self) -> int:
        """
        How many error bits were corrected? Note: accepting large numbers of corrected errors leads
        to greatly increased false positive rates. As of this implementation, the detector cannot
        detect tags with a hamming distance greater than 2.
        """
    @hamming.setter
    def hamming(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def id(self) -> int:
        """
        The decoded ID of the tag
        """
    @id.setter
    def id(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def topLeft(self) -> Point2f:
        """
        The detected top left coordinates.
        """
    @topLeft.setter
    def topLeft(self, arg1: Point2f) -> None:
        ...
    @property
    def topRight(self) -> Point2f:
        """
        The detected top right coordinates.
        """
    @topRight.setter
    def topRight(self, arg1: Point2f) -> None:
        ...
class AprilTags(Buffer, Transformable):
    """
    AprilTags message.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def transformTo(self, target: ImgTransformation) -> AprilTags:
        """
        Returns a new message whose tags are transformed into the target image transformation.
        When the target has another coordinate-system source (for example another camera socket)
        the remapping is inaccurate, for lack of depth information.
        
        Parameter ``target``:
            Transformation of the image to remap to
        """
    @property
    def aprilTags(self) -> list[AprilTag]:
        ...
    @aprilTags.setter
    def aprilTags(self, arg1: collections.abc.Sequence[AprilTag]) -> None:
        ...
class EdgeDetectorConfigData:
    """
    """
    def __init__(self) -> None:
        ...
    @property
    def sobelFilterHorizontalKernel(self) -> list[list[int]]:
        """
        Used for horizontal gradient computation in 3x3 Sobel filter Format - 3x3
        matrix, 2nd column must be 0 Default - +1 0 -1; +2 0 -2; +1 0 -1
        """
    @sobelFilterHorizontalKernel.setter
    def sobelFilterHorizontalKernel(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]]) -> None:
        ...
    @property
    def sobelFilterVerticalKernel(self) -> list[list[int]]:
        """
        Used for vertical gradient computation in 3x3 Sobel filter Format - 3x3 matrix,
        2nd row must be 0 Default - +1 +2 +1; 0 0 0; -1 -2 -1
        """
    @sobelFilterVerticalKernel.setter
    def sobelFilterVerticalKernel(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]]) -> None:
        ...
class EdgeDetectorConfig(Buffer):
    """
    EdgeDetectorConfig message. Carries sobel edge filter config.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfigData(self) -> EdgeDetectorConfigData:
        """
        Retrieve configuration data for EdgeDetector
        
        Returns:
            EdgeDetectorConfigData: sobel filter horizontal and vertical 3x3 kernels
        """
    def setSobelFilterKernels(self, horizontalKernel: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]], verticalKernel: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]]) -> None:
        """
        Set sobel filter horizontal and vertical 3x3 kernels
        
        Parameter ``horizontalKernel``:
            Used for horizontal gradient computation in 3x3 Sobel filter
        
        Parameter ``verticalKernel``:
            Used for vertical gradient computation in 3x3 Sobel filter
        """
class FeatureTrackerConfig(Buffer):
    """
    FeatureTrackerConfig message. Carries config for feature tracking algorithm
    """
    class CornerDetector:
        """
        Corner detector configuration structure.
        """
        class Type:
            """
            Members:
            
              HARRIS
            
              SHI_THOMASI
            """
            HARRIS: typing.ClassVar[FeatureTrackerConfig.CornerDetector.Type]
            SHI_THOMASI: typing.ClassVar[FeatureTrackerConfig.CornerDetector.Type]
            __members__: typing.ClassVar[dict[str, FeatureTrackerConfig.CornerDetector.Type]]
            @typing.overload
            def __eq__(self, other: FeatureTrackerConfig.CornerDetector.Type) -> bool:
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
            def __ne__(self, other: FeatureTrackerConfig.CornerDetector.Type) -> bool:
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
        class Thresholds:
            """
            Threshold settings structure for corner detector.
            """
            def __init__(self) -> None:
                ...
            @property
            def decreaseFactor(self) -> float:
                """
                When detected number of features exceeds the maximum in a cell threshold is
                lowered by multiplying its value with this factor.
                """
            @decreaseFactor.setter
            def decreaseFactor(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def increaseFactor(self) -> float:
                """
                When detected number of features doesn't exceed the maximum in a cell,
                threshold is increased by multiplying its value with this factor.
                """
            @increaseFactor.setter
            def increaseFactor(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def initialValue(self) -> float:
                """
                Minimum strength of a feature which will be detected. 0 means automatic
                threshold update. Recommended so the tracker can adapt to different
                scenes/textures. Each cell has its own threshold. Empirical value.
                """
            @initialValue.setter
            def initialValue(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def max(self) -> float:
                """
                Maximum limit for threshold. Applicable when automatic threshold update is
                enabled. 0 means auto. Empirical value.
                """
            @max.setter
            def max(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def min(self) -> float:
                """
                Minimum limit for threshold. Applicable when automatic threshold update is
                enabled. 0 means auto, 6000000 for HARRIS, 1200 for SHI_THOMASI. Empirical
                value.
                """
            @min.setter
            def min(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
        def __init__(self) -> None:
            ...
        @property
        def cellGridDimension(self) -> int:
            """
            Ensures distributed feature detection across the image. Image is divided into
            horizontal and vertical cells, each cell has a target feature count =
            numTargetFeatures / cellGridDimension. Each cell has its own feature threshold.
            A value of 4 means that the image is divided into 4x4 cells of equal
            width/height. Maximum 4, minimum 1.
            """
        @cellGridDimension.setter
        def cellGridDimension(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def enableSobel(self) -> bool:
            """
            Enable 3x3 Sobel operator to smoothen the image whose gradient is to be
            computed. If disabled, a simple 1D row/column differentiator is used for
            gradient.
            """
        @enableSobel.setter
        def enableSobel(self, arg1: bool) -> None:
            ...
        @property
        def enableSorting(self) -> bool:
            """
            Enable sorting detected features based on their score or not.
            """
        @enableSorting.setter
        def enableSorting(self, arg1: bool) -> None:
            ...
        @property
        def numMaxFeatures(self) -> int:
            """
            Hard limit for the maximum number of features that can be detected. 0 means
            auto, will be set to the maximum value based on memory constraints.
            """
        @numMaxFeatures.setter
        def numMaxFeatures(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def numTargetFeatures(self) -> int:
            """
            Target number of features to detect. Maximum number of features is determined
            at runtime based on algorithm type.
            """
        @numTargetFeatures.setter
        def numTargetFeatures(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def thresholds(self) -> FeatureTrackerConfig.CornerDetector.Thresholds:
            """
            Threshold settings. These are advanced settings, suitable for debugging/special
            cases.
            """
        @thresholds.setter
        def thresholds(self, arg1: FeatureTrackerConfig.CornerDetector.Thresholds) -> None:
            ...
        @property
        def type(self) -> FeatureTrackerConfig.CornerDetector.Type:
            """
            Corner detector algorithm type.
            """
        @type.setter
        def type(self, arg1: FeatureTrackerConfig.CornerDetector.Type) -> None:
            ...
    class MotionEstimator:
        """
        Used for feature reidentification between current and previous features.
        """
        class Type:
            """
            Members:
            
              LUCAS_KANADE_OPTICAL_FLOW
            
              HW_MOTION_ESTIMATION
            """
            HW_MOTION_ESTIMATION: typing.ClassVar[FeatureTrackerConfig.MotionEstimator.Type]
            LUCAS_KANADE_OPTICAL_FLOW: typing.ClassVar[FeatureTrackerConfig.MotionEstimator.Type]
            __members__: typing.ClassVar[dict[str, FeatureTrackerConfig.MotionEstimator.Type]]
            @typing.overload
            def __eq__(self, other: FeatureTrackerConfig.MotionEstimator.Type) -> bool:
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
            def __ne__(self, other: FeatureTrackerConfig.MotionEstimator.Type) -> bool:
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
        class OpticalFlow:
            """
            Optical flow configuration structure.
            """
            def __init__(self) -> None:
                ...
            @property
            def epsilon(self) -> float:
                """
                Feature tracking termination criteria. Optical flow will refine the feature
                position on each pyramid level until the displacement between two refinements
                is smaller than this value. Decreasing this number increases runtime.
                """
            @epsilon.setter
            def epsilon(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def maxIterations(self) -> int:
                """
                Feature tracking termination criteria. Optical flow will refine the feature
                position maximum this many times on each pyramid level. If the Epsilon
                criteria described in the previous chapter is not met after this number of
                iterations, the algorithm will continue with the current calculated value.
                Increasing this number increases runtime.
                """
            @maxIterations.setter
            def maxIterations(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def pyramidLevels(self) -> int:
                """
                Number of pyramid levels, only for optical flow. AUTO means it's decided based
                on input resolution: 3 if image width <= 640, else 4. Valid values are either
                3/4 for VGA, 4 for 720p and above.
                """
            @pyramidLevels.setter
            def pyramidLevels(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def searchWindowHeight(self) -> int:
                """
                Image patch height used to track features. Must be an odd number, maximum 9.
                N means the algorithm will be able to track motion at most (N-1)/2 pixels in a
                direction per pyramid level. Increasing this number increases runtime
                """
            @searchWindowHeight.setter
            def searchWindowHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def searchWindowWidth(self) -> int:
                """
                Image patch width used to track features. Must be an odd number, maximum 9. N
                means the algorithm will be able to track motion at most (N-1)/2 pixels in a
                direction per pyramid level. Increasing this number increases runtime
                """
            @searchWindowWidth.setter
            def searchWindowWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        def __init__(self) -> None:
            ...
        @property
        def enable(self) -> bool:
            """
            Enable motion estimation or not.
            """
        @enable.setter
        def enable(self, arg1: bool) -> None:
            ...
        @property
        def opticalFlow(self) -> FeatureTrackerConfig.MotionEstimator.OpticalFlow:
            """
            Optical flow configuration. Takes effect only if MotionEstimator algorithm
            type set to LUCAS_KANADE_OPTICAL_FLOW.
            """
        @opticalFlow.setter
        def opticalFlow(self, arg1: FeatureTrackerConfig.MotionEstimator.OpticalFlow) -> None:
            ...
        @property
        def type(self) -> FeatureTrackerConfig.MotionEstimator.Type:
            """
            Motion estimator algorithm type.
            """
        @type.setter
        def type(self, arg1: FeatureTrackerConfig.MotionEstimator.Type) -> None:
            ...
    class FeatureMaintainer:
        """
        FeatureMaintainer configuration structure.
        """
        def __init__(self) -> None:
            ...
        @property
        def enable(self) -> bool:
            """
            Enable feature maintaining or not.
            """
        @enable.setter
        def enable(self, arg1: bool) -> None:
            ...
        @property
        def lostFeatureErrorThreshold(self) -> float:
            """
            Optical flow measures the tracking error for every feature. If the point can't
            be tracked or it's out of the image it will set this error to a maximum value.
            This threshold defines the level where the tracking accuracy is considered too
            bad to keep the point.
            """
        @lostFeatureErrorThreshold.setter
        def lostFeatureErrorThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def minimumDistanceBetweenFeatures(self) -> float:
            """
            Used to filter out detected feature points that are too close. Requires
            sorting enabled in detector. Unit of measurement is squared euclidean distance
            in pixels.
            """
        @minimumDistanceBetweenFeatures.setter
        def minimumDistanceBetweenFeatures(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def trackedFeatureThreshold(self) -> float:
            """
            Once a feature was detected and we started tracking it, we need to update its
            Harris score on each image. This is needed because a feature point can
            disappear, or it can become too weak to be tracked. This threshold defines the
            point where such a feature must be dropped. As the goal of the algorithm is to
            provide longer tracks, we try to add strong points and track them until they
            are absolutely untrackable. This is why, this value is usually smaller than
            the detection threshold.
            """
        @trackedFeatureThreshold.setter
        def trackedFeatureThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @typing.overload
    def setCornerDetector(self, cornerDetector: FeatureTrackerConfig.CornerDetector.Type) -> FeatureTrackerConfig:
        """
        Set corner detector algorithm type.
        
        Parameter ``cornerDetector``:
            Corner detector type, HARRIS or SHI_THOMASI
        """
    @typing.overload
    def setCornerDetector(self, config: FeatureTrackerConfig.CornerDetector) -> FeatureTrackerConfig:
        """
        Set corner detector full configuration.
        
        Parameter ``config``:
            Corner detector configuration
        """
    @typing.overload
    def setFeatureMaintainer(self, enable: bool) -> FeatureTrackerConfig:
        """
        Enable or disable feature maintainer.
        
        Parameter ``enable``:
        """
    @typing.overload
    def setFeatureMaintainer(self, config: FeatureTrackerConfig.FeatureMaintainer) -> FeatureTrackerConfig:
        """
        Set feature maintainer full configuration.
        
        Parameter ``config``:
            feature maintainer configuration
        """
    def setHwMotionEstimation(self) -> FeatureTrackerConfig:
        """
        Set hardware accelerated motion estimation using block matching. Faster than
        optical flow (software implementation) but might not be as accurate.
        """
    @typing.overload
    def setMotionEstimator(self, enable: bool) -> FeatureTrackerConfig:
        """
        Enable or disable motion estimator.
        
        Parameter ``enable``:
        """
    @typing.overload
    def setMotionEstimator(self, config: FeatureTrackerConfig.MotionEstimator) -> FeatureTrackerConfig:
        """
        Set motion estimator full configuration.
        
        Parameter ``config``:
            Motion estimator configuration
        """
    def setNumTargetFeatures(self, numTargetFeatures: typing.SupportsInt | typing.SupportsIndex) -> FeatureTrackerConfig:
        """
        Set number of target features to detect.
        
        Parameter ``numTargetFeatures``:
            Number of features
        """
    @typing.overload
    def setOpticalFlow(self) -> FeatureTrackerConfig:
        """
        Set optical flow as motion estimation algorithm type.
        """
    @typing.overload
    def setOpticalFlow(self, config: FeatureTrackerConfig.MotionEstimator.OpticalFlow) -> FeatureTrackerConfig:
        """
        Set optical flow full configuration.
        
        Parameter ``config``:
            Optical flow configuration
        """
    @property
    def cornerDetector(self) -> FeatureTrackerConfig.CornerDetector:
        """
        Corner detector configuration. Used for feature detection.
        """
    @cornerDetector.setter
    def cornerDetector(self, arg1: FeatureTrackerConfig.CornerDetector) -> None:
        ...
    @property
    def featureMaintainer(self) -> FeatureTrackerConfig.FeatureMaintainer:
        """
        FeatureMaintainer configuration. Used for feature maintaining.
        """
    @featureMaintainer.setter
    def featureMaintainer(self, arg1: FeatureTrackerConfig.FeatureMaintainer) -> None:
        ...
    @property
    def motionEstimator(self) -> FeatureTrackerConfig.MotionEstimator:
        """
        Motion estimator configuration. Used for feature reidentification between
        current and previous features.
        """
    @motionEstimator.setter
    def motionEstimator(self, arg1: FeatureTrackerConfig.MotionEstimator) -> None:
        ...
class ThermalConfig(Buffer):
    """
    ThermalConfig message. Currently unused.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def ambientParams(self) -> ThermalAmbientParams:
        """
        Ambient factors that affect the temperature measurement of a Thermal sensor.
        """
    @ambientParams.setter
    def ambientParams(self, arg1: ThermalAmbientParams) -> None:
        ...
    @property
    def ffcParams(self) -> ThermalFFCParams:
        """
        Parameters for Flat-Field-Correction.
        """
    @ffcParams.setter
    def ffcParams(self, arg1: ThermalFFCParams) -> None:
        ...
    @property
    def imageParams(self) -> ThermalImageParams:
        """
        Image signal processing parameters on the sensor.
        """
    @imageParams.setter
    def imageParams(self, arg1: ThermalImageParams) -> None:
        ...
class ThermalImageParams:
    def __init__(self) -> None:
        ...
    @property
    def brightnessLevel(self) -> int | None:
        """
        Image brightness level, 0-255.
        """
    @brightnessLevel.setter
    def brightnessLevel(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def contrastLevel(self) -> int | None:
        """
        Image contrast level, 0-255.
        """
    @contrastLevel.setter
    def contrastLevel(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def digitalDetailEnhanceLevel(self) -> int | None:
        """
        0-4 Digital etail enhance level.
        """
    @digitalDetailEnhanceLevel.setter
    def digitalDetailEnhanceLevel(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def orientation(self) -> ThermalImageOrientation | None:
        """
        Orientation of the image. Computed on the sensor.
        """
    @orientation.setter
    def orientation(self, arg1: ThermalImageOrientation | None) -> None:
        ...
    @property
    def spatialNoiseFilterLevel(self) -> int | None:
        """
        0-3. Spatial noise filter level.
        """
    @spatialNoiseFilterLevel.setter
    def spatialNoiseFilterLevel(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def timeNoiseFilterLevel(self) -> int | None:
        """
        0-3. Time noise filter level. Filters out the noise that appears over time.
        """
    @timeNoiseFilterLevel.setter
    def timeNoiseFilterLevel(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
class ThermalFFCParams:
    def __init__(self) -> None:
        ...
    @property
    def antiFallProtectionThresholdHighGainMode(self) -> int | None:
        ...
    @antiFallProtectionThresholdHighGainMode.setter
    def antiFallProtectionThresholdHighGainMode(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def antiFallProtectionThresholdLowGainMode(self) -> int | None:
        ...
    @antiFallProtectionThresholdLowGainMode.setter
    def antiFallProtectionThresholdLowGainMode(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def autoFFC(self) -> bool | None:
        """
        Auto Flat-Field-Correction. Controls whether the shutter is controlled by the sensor module automatically
        or not.
        """
    @autoFFC.setter
    def autoFFC(self, arg1: bool | None) -> None:
        ...
    @property
    def autoFFCTempThreshold(self) -> int | None:
        """
        Auto FFC trigger threshold. The condition for triggering the auto FFC is that the change of Vtemp value
        exceeds a certain threshold.
        """
    @autoFFCTempThreshold.setter
    def autoFFCTempThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def closeManualShutter(self) -> bool | None:
        """
        Set this to True/False to close/open the shutter when autoFFC is disabled.
        """
    @closeManualShutter.setter
    def closeManualShutter(self, arg1: bool | None) -> None:
        ...
    @property
    def fallProtection(self) -> bool | None:
        """
        The shutter blade may open/close abnormally during strong mechanical shock (such as fall), and a
        monitoring process is designed in the firmware to correct the abnormal shutter switch in time. Turn on
        or off the fall protect mechanism.
        """
    @fallProtection.setter
    def fallProtection(self, arg1: bool | None) -> None:
        ...
    @property
    def maxFFCInterval(self) -> int | None:
        """
        Maximum FFC interval when auto FFC is enabled. The time interval between two FFC should not be more than
        this value.
        """
    @maxFFCInterval.setter
    def maxFFCInterval(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def minFFCInterval(self) -> int | None:
        """
        Minimum FFC interval when auto FFC is enabled. The time interval between two FFC should not be less than
        this value.
        """
    @minFFCInterval.setter
    def minFFCInterval(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def minShutterInterval(self) -> int | None:
        """
        Frequent FFC will cause shutter heating, resulting in abnormal image. Lower limit of the interval
        between corrections, whatever triggers them.
        """
    @minShutterInterval.setter
    def minShutterInterval(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
class ThermalAmbientParams:
    """
    Ambient factors that affect the temperature measurement of a Thermal sensor.
    """
    def __init__(self) -> None:
        ...
    @property
    def atmosphericTemperature(self) -> int | None:
        """
        Atmospheric temperature. unit:K, range:230-500(high gain), 230-900(low gain)
        """
    @atmosphericTemperature.setter
    def atmosphericTemperature(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def atmosphericTransmittance(self) -> int | None:
        """
        Atmospheric transmittance. unit:1/128, range:1-128(0.01-1)
        """
    @atmosphericTransmittance.setter
    def atmosphericTransmittance(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def distance(self) -> int | None:
        """
        Distance to the measured object. unit:cnt(128cnt=1m), range:0-25600(0-200m)
        """
    @distance.setter
    def distance(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def gainMode(self) -> ThermalGainMode | None:
        """
        Gain mode, low or high.
        """
    @gainMode.setter
    def gainMode(self, arg1: ThermalGainMode | None) -> None:
        ...
    @property
    def reflectionTemperature(self) -> int | None:
        """
        Reflection temperature. unit:K, range:230-500(high gain), 230-900(low gain)
        """
    @reflectionTemperature.setter
    def reflectionTemperature(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def targetEmissivity(self) -> int | None:
        """
        Emissivity. unit:1/128, range:1-128(0.01-1)
        """
    @targetEmissivity.setter
    def targetEmissivity(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
class ThermalGainMode:
    """
    Thermal sensor gain mode. Use low gain in high energy environments.
    
    Members:
    
      LOW
    
      HIGH
    """
    HIGH: typing.ClassVar[ThermalGainMode]
    LOW: typing.ClassVar[ThermalGainMode]
    __members__: typing.ClassVar[dict[str, ThermalGainMode]]
    @typing.overload
    def __eq__(self, other: ThermalGainMode) -> bool:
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
    def __ne__(self, other: ThermalGainMode) -> bool:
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
class ThermalImageOrientation:
    """
    Orientation of the image.
    
    Members:
    
      Normal
    
      Mirror
    
      Flip
    
      MirrorFlip
    """
    Flip: typing.ClassVar[ThermalImageOrientation]
    Mirror: typing.ClassVar[ThermalImageOrientation]
    MirrorFlip: typing.ClassVar[ThermalImageOrientation]
    Normal: typing.ClassVar[ThermalImageOrientation]
    __members__: typing.ClassVar[dict[str, ThermalImageOrientation]]
    @typing.overload
    def __eq__(self, other: ThermalImageOrientation) -> bool:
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
    def __ne__(self, other: ThermalImageOrientation) -> bool:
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
class ToFConfig(Buffer):
    class Profile:
        """
        Members:
        
          LOW_RANGE
        
          MID_RANGE
        
          HIGH_RANGE
        """
        HIGH_RANGE: typing.ClassVar[ToFConfig.Profile]
        LOW_RANGE: typing.ClassVar[ToFConfig.Profile]
        MID_RANGE: typing.ClassVar[ToFConfig.Profile]
        __members__: typing.ClassVar[dict[str, ToFConfig.Profile]]
        @typing.overload
        def __eq__(self, other: ToFConfig.Profile) -> bool:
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
        def __ne__(self, other: ToFConfig.Profile) -> bool:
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
    HIGH_RANGE: typing.ClassVar[ToFConfig.Profile]
    LOW_RANGE: typing.ClassVar[ToFConfig.Profile]
    MID_RANGE: typing.ClassVar[ToFConfig.Profile]
    enableBurstMode: bool
    enableDistortionCorrection: bool
    enableFPPNCorrection: bool | None
    enableIntermediateDepth: bool
    enableOpticalCorrection: bool | None
    enablePhaseShuffleTemporalFilter: bool
    enablePhaseUnwrapping: bool | None
    enableTemperatureCorrection: bool | None
    enableWiggleCorrection: bool | None
    profile: ToFConfig.Profile
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def setMedianFilter(self, arg0: filters.params.MedianFilter) -> ToFConfig:
        """
        Parameter ``median``:
            Set kernel size for median filtering, or disable
        """
    def setProfilePreset(self, arg0: ToFConfig.Profile) -> None:
        """
        Set preset mode for ToFConfig.
        
        Parameter ``presetMode``:
            Preset mode
        """
    @property
    def median(self) -> filters.params.MedianFilter:
        """
        Set kernel size for depth median filtering, or disable
        """
    @median.setter
    def median(self, arg1: filters.params.MedianFilter) -> None:
        ...
    @property
    def phaseUnwrapErrorThreshold(self) -> int:
        ...
    @phaseUnwrapErrorThreshold.setter
    def phaseUnwrapErrorThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def phaseUnwrappingLevel(self) -> int:
        ...
    @phaseUnwrappingLevel.setter
    def phaseUnwrappingLevel(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ImageManipConfig(Buffer):
    """
    ImageManipConfig message. Specifies image manipulation options like:
    
    - Crop
    
    - Resize
    
    - Warp
    
    - ...
    """
    class ResizeMode:
        """
        Members:
        
          NONE
        
          LETTERBOX
        
          CENTER_CROP
        
          STRETCH
        """
        CENTER_CROP: typing.ClassVar[ImageManipConfig.ResizeMode]
        LETTERBOX: typing.ClassVar[ImageManipConfig.ResizeMode]
        NONE: typing.ClassVar[ImageManipConfig.ResizeMode]
        STRETCH: typing.ClassVar[ImageManipConfig.ResizeMode]
        __members__: typing.ClassVar[dict[str, ImageManipConfig.ResizeMode]]
        @typing.overload
        def __eq__(self, other: ImageManipConfig.ResizeMode) -> bool:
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
        def __ne__(self, other: ImageManipConfig.ResizeMode) -> bool:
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
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @typing.overload
    def addCrop(self, x: typing.SupportsInt | typing.SupportsIndex, y: typing.SupportsInt | typing.SupportsIndex, w: typing.SupportsInt | typing.SupportsIndex, h: typing.SupportsInt | typing.SupportsIndex) -> ImageManipConfig:
        """
        Crops the image to the specified rectangle
        
        Parameter ``x``:
            X coordinate of the top-left corner
        
        Parameter ``y``:
            Y coordinate of the top-left corner
        
        Parameter ``w``:
            Width of the rectangle
        
        Parameter ``h``:
            Height of the rectangle
        """
    @typing.overload
    def addCrop(self, rect: Rect, normalizedCoords: bool = False) -> ImageManipConfig:
        """
        Crops the image to the specified rectangle
        
        Parameter ``x``:
            X coordinate of the top-left corner
        
        Parameter ``y``:
            Y coordinate of the top-left corner
        
        Parameter ``w``:
            Width of the rectangle
        
        Parameter ``h``:
            Height of the rectangle
        """
    def addCropRotatedRect(self, rect: RotatedRect, normalizedCoords: bool = False) -> ImageManipConfig:
        """
        Crops the image to the specified (rotated) rectangle
        
        Parameter ``rect``:
            RotatedRect to crop
        
        Parameter ``normalizedCoords``:
            If true, the coordinates are normalized to range [0, 1] where 1 maps to the
            width/height of the image
        """
    def addFlipHorizontal(self) -> ImageManipConfig:
        """
        Flips the image horizontally
        """
    def addFlipVertical(self) -> ImageManipConfig:
        """
        Flips the image vertically
        """
    @typing.overload
    def addRotateDeg(self, angle: typing.SupportsFloat | typing.SupportsIndex) -> ImageManipConfig:
        """
        Rotates the image around its center (or the given point) by the specified angle in degrees
        
        Parameter ``angle``:
            Angle in degrees
        
        Parameter ``center``:
            Center of the rotation using normalized coordinates
        """
    @typing.overload
    def addRotateDeg(self, angle: typing.SupportsFloat | typing.SupportsIndex, center: Point2f) -> ImageManipConfig:
        """
        Rotates the image around its center (or the given point) by the specified angle in degrees
        
        Parameter ``angle``:
            Angle in degrees
        
        Parameter ``center``:
            Center of the rotation using normalized coordinates
        """
    @typing.overload
    def addScale(self, scale: typing.SupportsFloat | typing.SupportsIndex) -> ImageManipConfig:
        """
        Rescales the image using the specified factors
        
        Parameter ``scaleX``:
            Scale factor for the X axis
        
        Parameter ``scaleY``:
            Scale factor for the Y axis. If not specified, scaleX is used
        """
    @typing.overload
    def addScale(self, scaleX: typing.SupportsFloat | typing.SupportsIndex, scaleY: typing.SupportsFloat | typing.SupportsIndex) -> ImageManipConfig:
        """
        Rescales the image using the specified factors
        
        Parameter ``scaleX``:
            Scale factor for the X axis
        
        Parameter ``scaleY``:
            Scale factor for the Y axis. If not specified, scaleX is used
        """
    def addTransformAffine(self, mat: typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(4)"]) -> ImageManipConfig:
        """
        Applies an affine transformation to the image
        
        Parameter ``matrix``:
            an array containing a 2x2 matrix representing the affine transformation
        """
    def addTransformFourPoints(self, src: typing.Annotated[collections.abc.Sequence[Point2f], "FixedSize(4)"], dst: typing.Annotated[collections.abc.Sequence[Point2f], "FixedSize(4)"], normalizedCoords: bool = False) -> ImageManipConfig:
        """
        Applies a perspective transformation to the image
        
        Parameter ``src``:
            Source points
        
        Parameter ``dst``:
            Destination points
        
        Parameter ``normalizedCoords``:
            If true, the coordinates are normalized to range [0, 1] where 1 maps to the
            width/height of the image
        """
    def addTransformPerspective(self, mat: typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(9)"]) -> ImageManipConfig:
        """
        Applies a perspective transformation to the image
        
        Parameter ``matrix``:
            an array containing a 3x3 matrix representing the perspective transformation
        """
    def clearOps(self) -> ImageManipConfig:
        """
        Removes all operations from the list (does not affect output configuration)
        """
    def getReusePreviousImage(self) -> bool:
        """
        Instruct ImageManip to not remove current image from its queue and use the same for next message.
        """
    def getSkipCurrentImage(self) -> bool:
        """
        Instructs ImageManip to skip current image and wait for next in queue.
        """
    def getUndistort(self) -> bool:
        """
        Gets the undistort flag
        
        Returns:
            True if undistort is enabled
        """
    @typing.overload
    def setBackgroundColor(self, r: typing.SupportsInt | typing.SupportsIndex, g: typing.SupportsInt | typing.SupportsIndex, b: typing.SupportsInt | typing.SupportsIndex) -> ImageManipConfig:
        """
        Sets the rgb background color of the output image
        
        Parameter ``red``:
            Red component of the background color
        
        Parameter ``green``:
            Green component of the background color
        
        Parameter ``blue``:
            Blue component of the background color
        """
    @typing.overload
    def setBackgroundColor(self, val: typing.SupportsInt | typing.SupportsIndex) -> ImageManipConfig:
        """
        Sets the rgb background color of the output image
        
        Parameter ``red``:
            Red component of the background color
        
        Parameter ``green``:
            Green component of the background color
        
        Parameter ``blue``:
            Blue component of the background color
        """
    def setColormap(self, colormap: Colormap) -> ImageManipConfig:
        """
        Sets the colormap to be applied to a grayscale image
        
        Parameter ``colormap``:
            Colormap type to be applied
        """
    def setFrameType(self, type: ImgFrame.Type) -> ImageManipConfig:
        """
        Sets the frame type of the output image
        
        Parameter ``frameType``:
            Frame type of the output image
        """
    def setOutputCenter(self, c: bool = True) -> ImageManipConfig:
        """
        Centers the content in the output image
        
        Parameter ``c``:
            Whether to center the content
        """
    def setOutputSize(self, w: typing.SupportsInt | typing.SupportsIndex, h: typing.SupportsInt | typing.SupportsIndex, mode: ImageManipConfig.ResizeMode = ImageManipConfig.ResizeMode.STRETCH) -> ImageManipConfig:
        """
        Sets the output size of the image
        
        Parameter ``w``:
            Width of the output image
        
        Parameter ``h``:
            Height of the output image
        
        Parameter ``mode``:
            Resize mode. NONE - no resize, STRETCH - stretch to fit, LETTERBOX - keep aspect
            ratio and pad with background color, CENTER_CROP - keep aspect ratio and crop
        """
    def setReusePreviousImage(self, reuse: bool) -> ImageManipConfig:
        """
        Instruct ImageManip to not remove current image from its queue and use the same for next message.
        
        Parameter ``reuse``:
            True to enable reuse, false otherwise
        """
    def setSkipCurrentImage(self, skip: bool) -> ImageManipConfig:
        """
        Instructs ImageManip to skip current image and wait for next in queue.
        
        Parameter ``skip``:
            True to skip current image, false otherwise
        """
    def setUndistort(self, undistort: bool) -> ImageManipConfig:
        """
        Sets the undistort flag
        
        Parameter ``undistort``:
            Whether to undistort the image
        """
class NeuralDepthConfig(Buffer):
    """
    NeuralDepthConfig message.
    """
    class AlgorithmControl:
        """
        """
        DepthUnit = LengthUnit
        def __init__(self) -> None:
            ...
        @property
        def customDepthUnitMultiplier(self) -> float:
            """
            Custom depth unit multiplier, if custom depth unit is enabled, relative to 1
            meter. A multiplier of 1000 effectively means depth unit in millimeter.
            """
        @customDepthUnitMultiplier.setter
        def customDepthUnitMultiplier(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def depthUnit(self) -> LengthUnit:
            """
            Measurement unit for depth data. Depth data is integer value, multiple of depth
            unit.
            """
        @depthUnit.setter
        def depthUnit(self, arg1: LengthUnit) -> None:
            ...
    class PostProcessing:
        """
        """
        class TemporalFilter:
            """
            Temporal filtering with optional persistence.
            """
            class PersistencyMode:
                """
                Persistency algorithm type.
                
                Members:
                
                  PERSISTENCY_OFF
                
                  VALID_8_OUT_OF_8
                
                  VALID_2_IN_LAST_3
                
                  VALID_2_IN_LAST_4
                
                  VALID_2_OUT_OF_8
                
                  VALID_1_IN_LAST_2
                
                  VALID_1_IN_LAST_5
                
                  VALID_1_IN_LAST_8
                
                  PERSISTENCY_INDEFINITELY
                """
                PERSISTENCY_INDEFINITELY: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                PERSISTENCY_OFF: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_1_IN_LAST_2: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_1_IN_LAST_5: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_1_IN_LAST_8: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_2_IN_LAST_3: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_2_IN_LAST_4: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_2_OUT_OF_8: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_8_OUT_OF_8: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                __members__: typing.ClassVar[dict[str, filters.params.TemporalFilter.PersistencyMode]]
                @typing.overload
                def __eq__(self: filters.params.TemporalFilter.PersistencyMode, other: filters.params.TemporalFilter.PersistencyMode) -> bool:
                    ...
                @typing.overload
                def __eq__(self: filters.params.TemporalFilter.PersistencyMode, other: typing.Any) -> bool:
                    ...
                def __getstate__(self) -> int:
                    ...
                def __hash__(self) -> int:
                    ...
                def __index__(self: filters.params.TemporalFilter.PersistencyMode) -> int:
                    ...
                def __init__(self: filters.params.TemporalFilter.PersistencyMode, value: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
                def __int__(self: filters.params.TemporalFilter.PersistencyMode) -> int:
                    ...
                @typing.overload
                def __ne__(self: filters.params.TemporalFilter.PersistencyMode, other: filters.params.TemporalFilter.PersistencyMode) -> bool:
                    ...
                @typing.overload
                def __ne__(self: filters.params.TemporalFilter.PersistencyMode, other: typing.Any) -> bool:
                    ...
                def __repr__(self) -> str:
                    ...
                def __setstate__(self: filters.params.TemporalFilter.PersistencyMode, state: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
                def __str__(self) -> str:
                    ...
                @property
                def name(self) -> str:
                    ...
                @property
                def value(self) -> int:
                    ...
            def __init__(self: filters.params.TemporalFilter) -> None:
                ...
            def __str__(self: filters.params.TemporalFilter) -> str:
                ...
            @property
            def alpha(self) -> float:
                """
                The Alpha factor in an exponential moving average with Alpha=1 - no filter.
                Alpha = 0 - infinite filter. Determines the extent of the temporal history that
                should be averaged.
                """
            @alpha.setter
            def alpha(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def delta(self) -> int:
                """
                Step-size boundary. Establishes the threshold used to preserve surfaces (edges).
                If the disparity value between neighboring pixels exceed the disparity threshold
                set by this delta parameter, then filtering will be temporarily disabled.
                Default value 0 means auto: 3 disparity integer levels. In case of subpixel mode
                it's 3*number of subpixel levels.
                """
            @delta.setter
            def delta(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def enable(self) -> bool:
                """
                Whether to enable or disable the filter.
                """
            @enable.setter
            def enable(self, arg1: bool) -> None:
                ...
            @property
            def persistencyMode(self) -> NeuralDepthConfig.PostProcessing.TemporalFilter.PersistencyMode:
                """
                Persistency mode. If the current disparity/depth value is invalid, it will be
                replaced by an older value, based on persistency mode.
                """
            @persistencyMode.setter
            def persistencyMode(self, arg1: NeuralDepthConfig.PostProcessing.TemporalFilter.PersistencyMode) -> None:
                ...
        class ThresholdFilter:
            """
            Threshold filtering. Filters out distances outside of a given interval.
            """
            def __init__(self: filters.params.ThresholdFilter) -> None:
                ...
            def __str__(self: filters.params.ThresholdFilter) -> str:
                ...
            @property
            def maxRange(self) -> int:
                """
                Maximum range in depth units. Depth values over this value are invalidated.
                """
            @maxRange.setter
            def maxRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def minRange(self) -> int:
                """
                Minimum range in depth units. Depth values under this value are invalidated.
                """
            @minRange.setter
            def minRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        def __init__(self) -> None:
            ...
        @property
        def confidenceThreshold(self) -> int:
            """
            Confidence threshold for disparity calculation, Confidences above this value
            will be considered valid. Valid range is [0,255].
            """
        @confidenceThreshold.setter
        def confidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def edgeThreshold(self) -> int:
            """
            Edge threshold for disparity calculation, Pixels with edge magnitude below this
            value will be considered invalid. Valid range is [0,255].
            """
        @edgeThreshold.setter
        def edgeThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def temporalFilter(self) -> filters.params.TemporalFilter:
            """
            Temporal filtering with optional persistence.
            """
        @temporalFilter.setter
        def temporalFilter(self, arg1: filters.params.TemporalFilter) -> None:
            ...
        @property
        def thresholdFilter(self) -> filters.params.ThresholdFilter:
            """
            Threshold filtering. Filters out distances outside of a given interval.
            """
        @thresholdFilter.setter
        def thresholdFilter(self, arg1: filters.params.ThresholdFilter) -> None:
            ...
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> int:
        """
        Get confidence threshold for disparity calculation
        """
    def getCustomDepthUnitMultiplier(self) -> float:
        """
        Get custom depth unit multiplier relative to 1 meter.
        """
    def getDepthUnit(self) -> LengthUnit:
        """
        Get depth unit of depth map.
        """
    def getEdgeThreshold(self) -> int:
        """
        Get edge threshold for disparity calculation
        """
    def setConfidenceThreshold(self, confidenceThreshold: typing.SupportsInt | typing.SupportsIndex) -> NeuralDepthConfig:
        """
        Confidence threshold for disparity calculation
        
        Parameter ``confThr``:
            Confidence threshold value 0..255
        """
    def setCustomDepthUnitMultiplier(self, customDepthUnitMultiplier: typing.SupportsFloat | typing.SupportsIndex) -> NeuralDepthConfig:
        """
        Set custom depth unit multiplier relative to 1 meter.
        """
    def setDepthUnit(self, depthUnit: LengthUnit) -> NeuralDepthConfig:
        """
        Set depth unit of depth map.
        """
    def setEdgeThreshold(self, edgeThreshold: typing.SupportsInt | typing.SupportsIndex) -> NeuralDepthConfig:
        """
        Set edge threshold for disparity calculation
        
        Parameter ``edgeThr``:
            Edge threshold value 0..255
        """
    @property
    def algorithmControl(self) -> NeuralDepthConfig.AlgorithmControl:
        """
        Controls the flow of stereo algorithm - left-right check, subpixel etc.
        """
    @algorithmControl.setter
    def algorithmControl(self, arg1: NeuralDepthConfig.AlgorithmControl) -> None:
        ...
    @property
    def postProcessing(self) -> NeuralDepthConfig.PostProcessing:
        """
        Controls the postprocessing of disparity and/or depth map.
        """
    @postProcessing.setter
    def postProcessing(self, arg1: NeuralDepthConfig.PostProcessing) -> None:
        ...
class GPUStereoConfig(Buffer):
    """
    Configuration for the GPUStereo node.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> int:
        """
        Get the confidence threshold for disparity filtering.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsInt | typing.SupportsIndex) -> GPUStereoConfig:
        """
        Set the confidence threshold for disparity filtering.
        
        Pixels with a matching cost above this threshold are invalidated.
        
        Parameter ``threshold``:
            Value in range [0, 255]. 0 disables the filter. Values outside the range are
            clamped.
        """
    @property
    def confidenceThreshold(self) -> int:
        """
        Confidence threshold for disparity filtering.
        
        Value in range [0, 255]. 0 disables the filter.
        """
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class StereoDepthConfig(Buffer):
    """
    StereoDepthConfig message.
    """
    class ConfidenceMetrics:
        """
        Confidence metrics settings. ZQV4 only.
        """
        def __init__(self) -> None:
            ...
        @property
        def flatnessConfidenceThreshold(self) -> int:
            """
            Threshold for flatness check in SGM block. Valid range is [1,7].
            """
        @flatnessConfidenceThreshold.setter
        def flatnessConfidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def flatnessConfidenceWeight(self) -> int:
            """
            Weight used with flatness estimation to generate final confidence map. Valid
            range is [0,32].
            """
        @flatnessConfidenceWeight.setter
        def flatnessConfidenceWeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def flatnessOverride(self) -> bool:
            """
            Flag to indicate whether final confidence value will be overidden by flatness
            value.
            """
        @flatnessOverride.setter
        def flatnessOverride(self, arg1: bool) -> None:
            ...
        @property
        def motionVectorConfidenceThreshold(self) -> int:
            """
            Threshold offset for MV variance in confidence generation. A value of 0 allows
            most variance. Valid range is [0,3].
            """
        @motionVectorConfidenceThreshold.setter
        def motionVectorConfidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def motionVectorConfidenceWeight(self) -> int:
            """
            Weight used with local neighborhood motion vector variance estimation to
            generate final confidence map. Valid range is [0,32].
            """
        @motionVectorConfidenceWeight.setter
        def motionVectorConfidenceWeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def occlusionConfidenceWeight(self) -> int:
            """
            Weight used with occlusion estimation to generate final confidence map. Valid
            range is [0,32]
            """
        @occlusionConfidenceWeight.setter
        def occlusionConfidenceWeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class AlgorithmControl:
        """
        """
        class DepthAlign:
            """
            Align the disparity/depth to the perspective of a rectified output, or center it
            
            Members:
            
              AUTO
            
              RECTIFIED_RIGHT : 
            
              RECTIFIED_LEFT : 
            
              CENTER : 
            
              RIGHT
            
              LEFT
            """
            AUTO: typing.ClassVar[StereoDepthConfig.AlgorithmControl.DepthAlign]
            CENTER: typing.ClassVar[StereoDepthConfig.AlgorithmControl.DepthAlign]
            LEFT: typing.ClassVar[StereoDepthConfig.AlgorithmControl.DepthAlign]
            RECTIFIED_LEFT: typing.ClassVar[StereoDepthConfig.AlgorithmControl.DepthAlign]
            RECTIFIED_RIGHT: typing.ClassVar[StereoDepthConfig.AlgorithmControl.DepthAlign]
            RIGHT: typing.ClassVar[StereoDepthConfig.AlgorithmControl.DepthAlign]
            __members__: typing.ClassVar[dict[str, StereoDepthConfig.AlgorithmControl.DepthAlign]]
            @typing.overload
            def __eq__(self, other: StereoDepthConfig.AlgorithmControl.DepthAlign) -> bool:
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
            def __ne__(self, other: StereoDepthConfig.AlgorithmControl.DepthAlign) -> bool:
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
        DepthUnit = LengthUnit
        def __init__(self) -> None:
            ...
        @property
        def centerAlignmentShiftFactor(self) -> float | None:
            ...
        @centerAlignmentShiftFactor.setter
        def centerAlignmentShiftFactor(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
            ...
        @property
        def customDepthUnitMultiplier(self) -> float:
            """
            Custom depth unit multiplier, if custom depth unit is enabled, relative to 1
            meter. A multiplier of 1000 effectively means depth unit in millimeter.
            """
        @customDepthUnitMultiplier.setter
        def customDepthUnitMultiplier(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def depthAlign(self) -> StereoDepthConfig.AlgorithmControl.DepthAlign:
            """
            Set the disparity/depth alignment to the perspective of a rectified output, or
            center it
            """
        @depthAlign.setter
        def depthAlign(self, arg1: StereoDepthConfig.AlgorithmControl.DepthAlign) -> None:
            ...
        @property
        def depthUnit(self) -> LengthUnit:
            """
            Measurement unit for depth data. Depth data is integer value, multiple of depth
            unit.
            """
        @depthUnit.setter
        def depthUnit(self, arg1: LengthUnit) -> None:
            ...
        @property
        def disparityShift(self) -> int:
            """
            Shift input frame by a number of pixels to increase minimum depth. For example
            shifting by 48 will change effective disparity search range from (0,95] to
            [48,143]. An alternative approach to reducing the minZ. We normally only
            recommend doing this when it is known that there will be no objects farther
            away than MaxZ, such as having a depth camera mounted above a table pointing
            down at the table surface. ZQV2 only.
            """
        @disparityShift.setter
        def disparityShift(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def enableExtended(self) -> bool:
            """
            Disparity range increased from 95 to 190, combined from full resolution and
            downscaled images. Suitable for short range objects
            """
        @enableExtended.setter
        def enableExtended(self, arg1: bool) -> None:
            ...
        @property
        def enableLeftRightCheck(self) -> bool:
            """
            Computes and combines disparities in both L-R and R-L directions, and combine
            them. For better occlusion handling
            """
        @enableLeftRightCheck.setter
        def enableLeftRightCheck(self, arg1: bool) -> None:
            ...
        @property
        def enableSubpixel(self) -> bool:
            """
            Computes disparity with sub-pixel interpolation (5 fractional bits), suitable
            for long range ZQV2 only.
            """
        @enableSubpixel.setter
        def enableSubpixel(self, arg1: bool) -> None:
            ...
        @property
        def enableSwLeftRightCheck(self) -> bool:
            """
            Enables software left right check. ZQV4 only.
            """
        @enableSwLeftRightCheck.setter
        def enableSwLeftRightCheck(self, arg1: bool) -> None:
            ...
        @property
        def leftRightCheckThreshold(self) -> int:
            """
            Left-right check threshold for left-right, right-left disparity map combine,
            0..128 Used only when left-right check mode is enabled. Defines the maximum
            difference between the confidence of pixels from left-right and right-left
            confidence maps
            """
        @leftRightCheckThreshold.setter
        def leftRightCheckThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def numInvalidateEdgePixels(self) -> int:
            """
            Invalidate X amount of pixels at the edge of disparity frame. For right and
            center alignment X pixels will be invalidated from the right edge, for left
            alignment from the left edge. ZQV2 only.
            """
        @numInvalidateEdgePixels.setter
        def numInvalidateEdgePixels(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def subpixelFractionalBits(self) -> int:
            """
            Number of fractional bits for subpixel mode Valid values: 3,4,5 Defines the
            number of fractional disparities: 2^x Median filter postprocessing is
            supported only for 3 fractional bits ZQV2 only.
            """
        @subpixelFractionalBits.setter
        def subpixelFractionalBits(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class PostProcessing:
        """
        Post-processing filters, all the filters are applied in disparity domain.
        """
        class BrightnessFilter:
            """
            Brightness filtering. If input frame pixel is too dark or too bright, disparity
            will be invalidated. The idea is that for too dark/too bright pixels we have low
            confidence, since that area was under/over exposed and details were lost.
            """
            def __init__(self) -> None:
                ...
            @property
            def maxBrightness(self) -> int:
                """
                Maximum range in depth units. If input pixel is less or equal than this value
                the depth value is invalidated.
                """
            @maxBrightness.setter
            def maxBrightness(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def minBrightness(self) -> int:
                """
                Minimum pixel brightness. If input pixel is less or equal than this value the
                depth value is invalidated.
                """
            @minBrightness.setter
            def minBrightness(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        class DecimationFilter:
            """
            Decimation filter. Reduces the depth scene complexity. The filter runs on kernel
            sizes [2x2] to [8x8] pixels.
            """
            class DecimationMode:
                """
                Decimation algorithm type.
                
                Members:
                
                  PIXEL_SKIPPING
                
                  NON_ZERO_MEDIAN
                
                  NON_ZERO_MEAN
                """
                NON_ZERO_MEAN: typing.ClassVar[StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode]
                NON_ZERO_MEDIAN: typing.ClassVar[StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode]
                PIXEL_SKIPPING: typing.ClassVar[StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode]
                __members__: typing.ClassVar[dict[str, StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode]]
                @typing.overload
                def __eq__(self, other: StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode) -> bool:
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
                def __ne__(self, other: StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode) -> bool:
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
            def __init__(self) -> None:
                ...
            @property
            def decimationFactor(self) -> int:
                """
                Decimation factor. Valid values are 1,2,3,4. Disparity/depth map x/y resolution
                will be decimated with this value.
                """
            @decimationFactor.setter
            def decimationFactor(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def decimationMode(self) -> StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode:
                """
                Decimation algorithm type.
                """
            @decimationMode.setter
            def decimationMode(self, arg1: StereoDepthConfig.PostProcessing.DecimationFilter.DecimationMode) -> None:
                ...
        class HoleFilling:
            """
            Hole-filling configuration. ZQV4 only.
            """
            def __init__(self) -> None:
                ...
            @property
            def enable(self) -> bool:
                """
                Flag to enable post-processing hole-filling.
                """
            @enable.setter
            def enable(self, arg1: bool) -> None:
                ...
            @property
            def fillConfidenceThreshold(self) -> int:
                """
                Pixels with confidence below this value will be filled with the average
                disparity of their corresponding superpixel. Valid range is [1,255].
                """
            @fillConfidenceThreshold.setter
            def fillConfidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def highConfidenceThreshold(self) -> int:
                """
                Pixels with confidence higher than this value are used to calculate an average
                disparity per superpixel. Valid range is [1,255]
                """
            @highConfidenceThreshold.setter
            def highConfidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def invalidateDisparities(self) -> bool:
                """
                If enabled, sets to 0 the disparity of pixels with confidence below
                nFillConfThresh, which did not pass nMinValidPixels criteria.
                """
            @invalidateDisparities.setter
            def invalidateDisparities(self, arg1: bool) -> None:
                ...
            @property
            def minValidDisparity(self) -> int:
                """
                Represents the required percentange of pixels with confidence value above
                nHighConfThresh that are used to calculate average disparity per superpixel,
                where 1 means 50% or half, 2 means 25% or a quarter and 3 means 12.5% or an
                eighth. If the required number of pixels are not found, the holes will not be
                filled.
                """
            @minValidDisparity.setter
            def minValidDisparity(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        class AdaptiveMedianFilter:
            """
            Adaptive median filter configuration. ZQV4 only.
            """
            def __init__(self) -> None:
                ...
            @property
            def confidenceThreshold(self) -> int:
                """
                Confidence threshold for adaptive median filtering. Should be less than
                nFillConfThresh value used in evaDfsHoleFillConfig. Valid range is [0,255].
                """
            @confidenceThreshold.setter
            def confidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def enable(self) -> bool:
                """
                Flag to enable adaptive median filtering for a final pass of filtering on low
                confidence pixels.
                """
            @enable.setter
            def enable(self, arg1: bool) -> None:
                ...
        class Filter:
            """
            Members:
            
              NONE
            
              DECIMATION
            
              SPECKLE
            
              MEDIAN
            
              SPATIAL
            
              TEMPORAL
            """
            DECIMATION: typing.ClassVar[StereoDepthConfig.PostProcessing.Filter]
            MEDIAN: typing.ClassVar[StereoDepthConfig.PostProcessing.Filter]
            NONE: typing.ClassVar[StereoDepthConfig.PostProcessing.Filter]
            SPATIAL: typing.ClassVar[StereoDepthConfig.PostProcessing.Filter]
            SPECKLE: typing.ClassVar[StereoDepthConfig.PostProcessing.Filter]
            TEMPORAL: typing.ClassVar[StereoDepthConfig.PostProcessing.Filter]
            __members__: typing.ClassVar[dict[str, StereoDepthConfig.PostProcessing.Filter]]
            @typing.overload
            def __eq__(self, other: StereoDepthConfig.PostProcessing.Filter) -> bool:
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
            def __ne__(self, other: StereoDepthConfig.PostProcessing.Filter) -> bool:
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
        class MedianFilter:
            """
            Members:
            
              MEDIAN_OFF
            
              KERNEL_3x3
            
              KERNEL_5x5
            
              KERNEL_7x7
            """
            KERNEL_3x3: typing.ClassVar[filters.params.MedianFilter]
            KERNEL_5x5: typing.ClassVar[filters.params.MedianFilter]
            KERNEL_7x7: typing.ClassVar[filters.params.MedianFilter]
            MEDIAN_OFF: typing.ClassVar[filters.params.MedianFilter]
            __members__: typing.ClassVar[dict[str, filters.params.MedianFilter]]
            @typing.overload
            def __eq__(self: filters.params.MedianFilter, other: filters.params.MedianFilter) -> bool:
                ...
            @typing.overload
            def __eq__(self: filters.params.MedianFilter, other: typing.Any) -> bool:
                ...
            def __getstate__(self) -> int:
                ...
            def __hash__(self) -> int:
                ...
            def __index__(self: filters.params.MedianFilter) -> int:
                ...
            def __init__(self: filters.params.MedianFilter, value: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            def __int__(self: filters.params.MedianFilter) -> int:
                ...
            @typing.overload
            def __ne__(self: filters.params.MedianFilter, other: filters.params.MedianFilter) -> bool:
                ...
            @typing.overload
            def __ne__(self: filters.params.MedianFilter, other: typing.Any) -> bool:
                ...
            def __repr__(self) -> str:
                ...
            def __setstate__(self: filters.params.MedianFilter, state: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            def __str__(self) -> str:
                ...
            @property
            def name(self) -> str:
                ...
            @property
            def value(self) -> int:
                ...
        class SpatialFilter:
            def __init__(self: filters.params.SpatialFilter) -> None:
                ...
            def __str__(self: filters.params.SpatialFilter) -> str:
                ...
            @property
            def alpha(self) -> float:
                """
                The Alpha factor in an exponential moving average with Alpha=1 - no filter.
                Alpha = 0 - infinite filter. Determines the amount of smoothing.
                """
            @alpha.setter
            def alpha(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def delta(self) -> int:
                """
                Step-size boundary. Establishes the threshold used to preserve "edges". If the
                disparity value between neighboring pixels exceed the disparity threshold set
                by this delta parameter, then filtering will be temporarily disabled. Default
                value 0 means auto: 3 disparity integer levels. In case of subpixel mode it's
                3*number of subpixel levels.
                """
            @delta.setter
            def delta(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def enable(self) -> bool:
                """
                Whether to enable or disable the filter.
                """
            @enable.setter
            def enable(self, arg1: bool) -> None:
                ...
            @property
            def holeFillingRadius(self) -> int:
                """
                An in-place heuristic symmetric hole-filling mode applied horizontally during
                the filter passes. Intended to rectify minor artefacts with minimal performance
                impact. Search radius for hole filling.
                """
            @holeFillingRadius.setter
            def holeFillingRadius(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def numIterations(self) -> int:
                """
                Number of iterations over the image in both horizontal and vertical direction.
                """
            @numIterations.setter
            def numIterations(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        class TemporalFilter:
            """
            Temporal filtering with optional persistence.
            """
            class PersistencyMode:
                """
                Persistency algorithm type.
                
                Members:
                
                  PERSISTENCY_OFF
                
                  VALID_8_OUT_OF_8
                
                  VALID_2_IN_LAST_3
                
                  VALID_2_IN_LAST_4
                
                  VALID_2_OUT_OF_8
                
                  VALID_1_IN_LAST_2
                
                  VALID_1_IN_LAST_5
                
                  VALID_1_IN_LAST_8
                
                  PERSISTENCY_INDEFINITELY
                """
                PERSISTENCY_INDEFINITELY: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                PERSISTENCY_OFF: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_1_IN_LAST_2: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_1_IN_LAST_5: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_1_IN_LAST_8: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_2_IN_LAST_3: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_2_IN_LAST_4: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_2_OUT_OF_8: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                VALID_8_OUT_OF_8: typing.ClassVar[filters.params.TemporalFilter.PersistencyMode]
                __members__: typing.ClassVar[dict[str, filters.params.TemporalFilter.PersistencyMode]]
                @typing.overload
                def __eq__(self: filters.params.TemporalFilter.PersistencyMode, other: filters.params.TemporalFilter.PersistencyMode) -> bool:
                    ...
                @typing.overload
                def __eq__(self: filters.params.TemporalFilter.PersistencyMode, other: typing.Any) -> bool:
                    ...
                def __getstate__(self) -> int:
                    ...
                def __hash__(self) -> int:
                    ...
                def __index__(self: filters.params.TemporalFilter.PersistencyMode) -> int:
                    ...
                def __init__(self: filters.params.TemporalFilter.PersistencyMode, value: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
                def __int__(self: filters.params.TemporalFilter.PersistencyMode) -> int:
                    ...
                @typing.overload
                def __ne__(self: filters.params.TemporalFilter.PersistencyMode, other: filters.params.TemporalFilter.PersistencyMode) -> bool:
                    ...
                @typing.overload
                def __ne__(self: filters.params.TemporalFilter.PersistencyMode, other: typing.Any) -> bool:
                    ...
                def __repr__(self) -> str:
                    ...
                def __setstate__(self: filters.params.TemporalFilter.PersistencyMode, state: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
                def __str__(self) -> str:
                    ...
                @property
                def name(self) -> str:
                    ...
                @property
                def value(self) -> int:
                    ...
            def __init__(self: filters.params.TemporalFilter) -> None:
                ...
            def __str__(self: filters.params.TemporalFilter) -> str:
                ...
            @property
            def alpha(self) -> float:
                """
                The Alpha factor in an exponential moving average with Alpha=1 - no filter.
                Alpha = 0 - infinite filter. Determines the extent of the temporal history that
                should be averaged.
                """
            @alpha.setter
            def alpha(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def delta(self) -> int:
                """
                Step-size boundary. Establishes the threshold used to preserve surfaces (edges).
                If the disparity value between neighboring pixels exceed the disparity threshold
                set by this delta parameter, then filtering will be temporarily disabled.
                Default value 0 means auto: 3 disparity integer levels. In case of subpixel mode
                it's 3*number of subpixel levels.
                """
            @delta.setter
            def delta(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def enable(self) -> bool:
                """
                Whether to enable or disable the filter.
                """
            @enable.setter
            def enable(self, arg1: bool) -> None:
                ...
            @property
            def persistencyMode(self) -> NeuralDepthConfig.PostProcessing.TemporalFilter.PersistencyMode:
                """
                Persistency mode. If the current disparity/depth value is invalid, it will be
                replaced by an older value, based on persistency mode.
                """
            @persistencyMode.setter
            def persistencyMode(self, arg1: NeuralDepthConfig.PostProcessing.TemporalFilter.PersistencyMode) -> None:
                ...
        class ThresholdFilter:
            """
            Threshold filtering. Filters out distances outside of a given interval.
            """
            def __init__(self: filters.params.ThresholdFilter) -> None:
                ...
            def __str__(self: filters.params.ThresholdFilter) -> str:
                ...
            @property
            def maxRange(self) -> int:
                """
                Maximum range in depth units. Depth values over this value are invalidated.
                """
            @maxRange.setter
            def maxRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def minRange(self) -> int:
                """
                Minimum range in depth units. Depth values under this value are invalidated.
                """
            @minRange.setter
            def minRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        class SpeckleFilter:
            def __init__(self: filters.params.SpeckleFilter) -> None:
                ...
            def __str__(self: filters.params.SpeckleFilter) -> str:
                ...
            @property
            def differenceThreshold(self) -> int:
                """
                Maximum difference between neighbor disparity pixels to put them into the same
                blob. Units in disparity integer levels.
                """
            @differenceThreshold.setter
            def differenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def enable(self) -> bool:
                """
                Whether to enable or disable the filter.
                """
            @enable.setter
            def enable(self, arg1: bool) -> None:
                ...
            @property
            def speckleRange(self) -> int:
                """
                Speckle search range.
                """
            @speckleRange.setter
            def speckleRange(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        def __init__(self) -> None:
            ...
        @property
        def adaptiveMedianFilter(self) -> StereoDepthConfig.PostProcessing.AdaptiveMedianFilter:
            """
            Adaptive median filter configuration. ZQV4 only.
            """
        @adaptiveMedianFilter.setter
        def adaptiveMedianFilter(self, arg1: StereoDepthConfig.PostProcessing.AdaptiveMedianFilter) -> None:
            ...
        @property
        def bilateralSigmaValue(self) -> int:
            """
            Sigma value for bilateral filter. 0 means disabled. A larger value of the
            parameter means that farther colors within the pixel neighborhood will be mixed
            together. ZQV2 only.
            """
        @bilateralSigmaValue.setter
        def bilateralSigmaValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def brightnessFilter(self) -> StereoDepthConfig.PostProcessing.BrightnessFilter:
            """
            Brightness filtering. If input frame pixel is too dark or too bright, disparity
            will be invalidated. The idea is that for too dark/too bright pixels we have low
            confidence, since that area was under/over exposed and details were lost.
            """
        @brightnessFilter.setter
        def brightnessFilter(self, arg1: StereoDepthConfig.PostProcessing.BrightnessFilter) -> None:
            ...
        @property
        def decimationFilter(self) -> StereoDepthConfig.PostProcessing.DecimationFilter:
            """
            Decimation filter. Reduces disparity/depth map x/y complexity, reducing runtime
            complexity for other filters.
            """
        @decimationFilter.setter
        def decimationFilter(self, arg1: StereoDepthConfig.PostProcessing.DecimationFilter) -> None:
            ...
        @property
        def filteringOrder(self) -> typing.Annotated[list[StereoDepthConfig.PostProcessing.Filter], "FixedSize(5)"]:
            """
            Order of filters to be applied if filtering is enabled.
            """
        @filteringOrder.setter
        def filteringOrder(self, arg1: typing.Annotated[collections.abc.Sequence[StereoDepthConfig.PostProcessing.Filter], "FixedSize(5)"]) -> None:
            ...
        @property
        def holeFilling(self) -> StereoDepthConfig.PostProcessing.HoleFilling:
            """
            Hole-filling configuration. ZQV4 only.
            """
        @holeFilling.setter
        def holeFilling(self, arg1: StereoDepthConfig.PostProcessing.HoleFilling) -> None:
            ...
        @property
        def median(self) -> filters.params.MedianFilter:
            """
            Set kernel size for disparity/depth median filtering, or disable
            """
        @median.setter
        def median(self, arg1: filters.params.MedianFilter) -> None:
            ...
        @property
        def spatialFilter(self) -> filters.params.SpatialFilter:
            """
            Edge-preserving filtering: This type of filter will smooth the depth noise while
            attempting to preserve edges.
            """
        @spatialFilter.setter
        def spatialFilter(self, arg1: filters.params.SpatialFilter) -> None:
            ...
        @property
        def speckleFilter(self) -> filters.params.SpeckleFilter:
            """
            Speckle filtering. Removes speckle noise.
            """
        @speckleFilter.setter
        def speckleFilter(self, arg1: filters.params.SpeckleFilter) -> None:
            ...
        @property
        def temporalFilter(self) -> filters.params.TemporalFilter:
            """
            Temporal filtering with optional persistence.
            """
        @temporalFilter.setter
        def temporalFilter(self, arg1: filters.params.TemporalFilter) -> None:
            ...
        @property
        def thresholdFilter(self) -> filters.params.ThresholdFilter:
            """
            Threshold filtering. Filters out distances outside of a given interval.
            """
        @thresholdFilter.setter
        def thresholdFilter(self, arg1: filters.params.ThresholdFilter) -> None:
            ...
    class CostAggregation:
        """
        Cost Aggregation is based on Semi Global Block Matching (SGBM). This algorithm
        uses a semi global technique to aggregate the cost map. Ultimately the idea is
        to build inertia into the stereo algorithm. If a pixel has very little texture
        information, then odds are the correct disparity for this pixel is close to
        that of the previous pixel considered. This means that we get improved results
        in areas with low texture.
        """
        class P1Config:
            """
            Adaptive P1 penalty configuration. ZQV4 only.
            """
            def __init__(self) -> None:
                ...
            @property
            def defaultValue(self) -> int:
                """
                Used as the default penalty value when nAdapEnable is disabled. A bigger value
                enforces higher smoothness and reduced noise at the cost of lower edge accuracy.
                This value must be smaller than P2 default penalty. Valid range is [10,50].
                """
            @defaultValue.setter
            def defaultValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def edgeThreshold(self) -> int:
                """
                Threshold value on edges when nAdapEnable is enabled. A bigger value permits
                higher neighboring feature dissimilarity tolerance. This value is shared with P2
                penalty configuration. Valid range is [8,16].
                """
            @edgeThreshold.setter
            def edgeThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def edgeValue(self) -> int:
                """
                Penalty value on edges when nAdapEnable is enabled. A smaller penalty value
                permits higher change in disparity. This value must be smaller than or equal to
                P2 edge penalty. Valid range is [10,50].
                """
            @edgeValue.setter
            def edgeValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def enableAdaptive(self) -> bool:
                """
                Used to disable/enable adaptive penalty.
                """
            @enableAdaptive.setter
            def enableAdaptive(self, arg1: bool) -> None:
                ...
            @property
            def smoothThreshold(self) -> int:
                """
                Threshold value on low texture regions when nAdapEnable is enabled. A bigger
                value permits higher neighboring feature dissimilarity tolerance. This value is
                shared with P2 penalty configuration. Valid range is [2,12].
                """
            @smoothThreshold.setter
            def smoothThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def smoothValue(self) -> int:
                """
                Penalty value on low texture regions when nAdapEnable is enabled. A smaller
                penalty value permits higher change in disparity. This value must be smaller
                than or equal to P2 smoothness penalty. Valid range is [10,50].
                """
            @smoothValue.setter
            def smoothValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        class P2Config:
            """
            Adaptive P2 penalty configuration. ZQV4 only.
            """
            def __init__(self) -> None:
                ...
            @property
            def defaultValue(self) -> int:
                """
                Used as the default penalty value when nAdapEnable is disabled. A bigger value
                enforces higher smoothness and reduced noise at the cost of lower edge accuracy.
                This value must be larger than P1 default penalty. Valid range is [20,100].
                """
            @defaultValue.setter
            def defaultValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def edgeValue(self) -> int:
                """
                Penalty value on edges when nAdapEnable is enabled. A smaller penalty value
                permits higher change in disparity. This value must be larger than or equal to
                P1 edge penalty. Valid range is [20,100].
                """
            @edgeValue.setter
            def edgeValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def enableAdaptive(self) -> bool:
                """
                Used to disable/enable adaptive penalty.
                """
            @enableAdaptive.setter
            def enableAdaptive(self, arg1: bool) -> None:
                ...
            @property
            def smoothValue(self) -> int:
                """
                Penalty value on low texture regions when nAdapEnable is enabled. A smaller
                penalty value permits higher change in disparity. This value must be larger
                than or equal to P1 smoothness penalty. Valid range is [20,100].
                """
            @smoothValue.setter
            def smoothValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        def __init__(self) -> None:
            ...
        @property
        def divisionFactor(self) -> int:
            """
            Cost calculation linear equation parameters. ZQV2 only.
            """
        @divisionFactor.setter
        def divisionFactor(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def horizontalPenaltyCostP1(self) -> int:
            """
            Horizontal P1 penalty cost parameter. ZQV2 only.
            """
        @horizontalPenaltyCostP1.setter
        def horizontalPenaltyCostP1(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def horizontalPenaltyCostP2(self) -> int:
            """
            Horizontal P2 penalty cost parameter. ZQV2 only.
            """
        @horizontalPenaltyCostP2.setter
        def horizontalPenaltyCostP2(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def p1Config(self) -> StereoDepthConfig.CostAggregation.P1Config:
            """
            Adaptive P1 penalty configuration. ZQV4 only.
            """
        @p1Config.setter
        def p1Config(self, arg1: StereoDepthConfig.CostAggregation.P1Config) -> None:
            ...
        @property
        def p2Config(self) -> StereoDepthConfig.CostAggregation.P2Config:
            """
            Adaptive P2 penalty configuration. ZQV4 only.
            """
        @p2Config.setter
        def p2Config(self, arg1: StereoDepthConfig.CostAggregation.P2Config) -> None:
            ...
        @property
        def verticalPenaltyCostP1(self) -> int:
            """
            Vertical P1 penalty cost parameter. ZQV2 only.
            """
        @verticalPenaltyCostP1.setter
        def verticalPenaltyCostP1(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def verticalPenaltyCostP2(self) -> int:
            """
            Vertical P2 penalty cost parameter. ZQV2 only.
            """
        @verticalPenaltyCostP2.setter
        def verticalPenaltyCostP2(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class CostMatching:
        """
        The matching cost is way of measuring the similarity of image locations in
        stereo correspondence algorithm. Based on the configuration parameters and based
        on the descriptor type, a linear equation is applied to computing the cost for
        each candidate disparity at each pixel.
        """
        class LinearEquationParameters:
            """
            The linear equation applied for computing the cost is: COMB_COST = α*AD +
            β*(CTC<<3). CLAMP(COMB_COST >> 5, threshold). Where AD is the Absolute
            Difference between 2 pixels values. CTC is the Census Transform Cost between 2
            pixels, based on Hamming distance (xor). The α and β parameters are subject to
            fine tuning by the user. ZQV2 only.
            """
            def __init__(self) -> None:
                ...
            @property
            def alpha(self) -> int:
                ...
            @alpha.setter
            def alpha(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def beta(self) -> int:
                ...
            @beta.setter
            def beta(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def threshold(self) -> int:
                ...
            @threshold.setter
            def threshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        class DisparityWidth:
            """
            Disparity search range: 64 or 96 pixels are supported by the HW.
            
            Members:
            
              DISPARITY_64
            
              DISPARITY_96
            """
            DISPARITY_64: typing.ClassVar[StereoDepthConfig.CostMatching.DisparityWidth]
            DISPARITY_96: typing.ClassVar[StereoDepthConfig.CostMatching.DisparityWidth]
            __members__: typing.ClassVar[dict[str, StereoDepthConfig.CostMatching.DisparityWidth]]
            @typing.overload
            def __eq__(self, other: StereoDepthConfig.CostMatching.DisparityWidth) -> bool:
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
            def __ne__(self, other: StereoDepthConfig.CostMatching.DisparityWidth) -> bool:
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
        def __init__(self) -> None:
            ...
        @property
        def confidenceThreshold(self) -> int:
            """
            Disparities with confidence value over this threshold are accepted.
            """
        @confidenceThreshold.setter
        def confidenceThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def disparityWidth(self) -> StereoDepthConfig.CostMatching.DisparityWidth:
            """
            Disparity search range, default 96 pixels. ZQV2 only.
            """
        @disparityWidth.setter
        def disparityWidth(self, arg1: StereoDepthConfig.CostMatching.DisparityWidth) -> None:
            ...
        @property
        def enableCompanding(self) -> bool:
            """
            Disparity companding using sparse matching. Matching pixel by pixel for N
            disparities. Matching every 2nd pixel for M disparitites. Matching every 4th
            pixel for T disparities. In case of 96 disparities: N=48, M=32, T=16. This way
            the search range is extended to 176 disparities, by sparse matching. Note: when
            enabling this flag only depth map will be affected, disparity map is not. ZQV2
            only.
            """
        @enableCompanding.setter
        def enableCompanding(self, arg1: bool) -> None:
            ...
        @property
        def enableSwConfidenceThresholding(self) -> bool:
            """
            Enable software confidence thresholding. ZQV4 only.
            """
        @enableSwConfidenceThresholding.setter
        def enableSwConfidenceThresholding(self, arg1: bool) -> None:
            ...
        @property
        def invalidDisparityValue(self) -> int:
            """
            Used only for debug purposes, SW postprocessing handled only invalid value of 0
            properly. ZQV2 only.
            """
        @invalidDisparityValue.setter
        def invalidDisparityValue(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def linearEquationParameters(self) -> StereoDepthConfig.CostMatching.LinearEquationParameters:
            """
            Cost calculation linear equation parameters. ZQV2 only.
            """
        @linearEquationParameters.setter
        def linearEquationParameters(self, arg1: StereoDepthConfig.CostMatching.LinearEquationParameters) -> None:
            ...
    class CensusTransform:
        """
        The basic cost function used by the Stereo Accelerator for matching the left and
        right images is the Census Transform. It works on a block of pixels and computes
        a bit vector which represents the structure of the image in that block. There
        are two types of Census Transform based on how the middle pixel is used: Classic
        Approach and Modified Census. The comparisons that are made between pixels can
        be or not thresholded. In some cases a mask can be applied to filter out only
        specific bits from the entire bit stream. All these approaches are: Classic CT,
        Modified CT, Classic CT with Threshold, Modified CT with Threshold, Classic CT
        with Mask, Modified CT with Mask.
        """
        class KernelSize:
            """
            Census transform kernel size possible values.
            
            Members:
            
              AUTO
            
              KERNEL_5x5
            
              KERNEL_7x7
            
              KERNEL_7x9
            """
            AUTO: typing.ClassVar[StereoDepthConfig.CensusTransform.KernelSize]
            KERNEL_5x5: typing.ClassVar[StereoDepthConfig.CensusTransform.KernelSize]
            KERNEL_7x7: typing.ClassVar[StereoDepthConfig.CensusTransform.KernelSize]
            KERNEL_7x9: typing.ClassVar[StereoDepthConfig.CensusTransform.KernelSize]
            __members__: typing.ClassVar[dict[str, StereoDepthConfig.CensusTransform.KernelSize]]
            @typing.overload
            def __eq__(self, other: StereoDepthConfig.CensusTransform.KernelSize) -> bool:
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
            def __ne__(self, other: StereoDepthConfig.CensusTransform.KernelSize) -> bool:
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
        def __init__(self) -> None:
            ...
        @property
        def enableMeanMode(self) -> bool:
            """
            If enabled, each pixel in the window is compared with the mean window value
            instead of the central pixel. ZQV2 only.
            """
        @enableMeanMode.setter
        def enableMeanMode(self, arg1: bool) -> None:
            ...
        @property
        def kernelMask(self) -> int:
            """
            Census transform mask, default - auto, mask is set based on resolution and
            kernel size. Disabled for 400p input resolution. Enabled for 720p. 0XA82415 for
            5x5 census transform kernel. 0XAA02A8154055 for 7x7 census transform kernel.
            0X2AA00AA805540155 for 7x9 census transform kernel. Empirical values. ZQV2 only.
            """
        @kernelMask.setter
        def kernelMask(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def kernelSize(self) -> StereoDepthConfig.CensusTransform.KernelSize:
            """
            Census transform kernel size. ZQV2 only.
            """
        @kernelSize.setter
        def kernelSize(self, arg1: StereoDepthConfig.CensusTransform.KernelSize) -> None:
            ...
        @property
        def noiseThresholdOffset(self) -> int:
            """
            Used to reduce small fixed levels of noise across all luminance values in the
            current image. Valid range is [0,127]. Default value is 1. ZQV4 only.
            """
        @noiseThresholdOffset.setter
        def noiseThresholdOffset(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def noiseThresholdScale(self) -> int:
            """
            Used to reduce noise values that increase with luminance in the current image.
            Valid range is [-128,127]. Default value is 1. ZQV4 only.
            """
        @noiseThresholdScale.setter
        def noiseThresholdScale(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def threshold(self) -> int:
            """
            Census transform comparison threshold value. ZQV2 only.
            """
        @threshold.setter
        def threshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class MedianFilter:
        """
        Members:
        
          MEDIAN_OFF
        
          KERNEL_3x3
        
          KERNEL_5x5
        
          KERNEL_7x7
        """
        KERNEL_3x3: typing.ClassVar[filters.params.MedianFilter]
        KERNEL_5x5: typing.ClassVar[filters.params.MedianFilter]
        KERNEL_7x7: typing.ClassVar[filters.params.MedianFilter]
        MEDIAN_OFF: typing.ClassVar[filters.params.MedianFilter]
        __members__: typing.ClassVar[dict[str, filters.params.MedianFilter]]
        @typing.overload
        def __eq__(self: filters.params.MedianFilter, other: filters.params.MedianFilter) -> bool:
            ...
        @typing.overload
        def __eq__(self: filters.params.MedianFilter, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self: filters.params.MedianFilter) -> int:
            ...
        def __init__(self: filters.params.MedianFilter, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self: filters.params.MedianFilter) -> int:
            ...
        @typing.overload
        def __ne__(self: filters.params.MedianFilter, other: filters.params.MedianFilter) -> bool:
            ...
        @typing.overload
        def __ne__(self: filters.params.MedianFilter, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self: filters.params.MedianFilter, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getBilateralFilterSigma(self) -> int:
        """
        Get sigma value for 5x5 bilateral filter
        """
    def getConfidenceThreshold(self) -> int:
        """
        Get confidence threshold for disparity calculation
        """
    def getCustomDepthUnitMultiplier(self) -> float:
        """
        Get custom depth unit multiplier relative to 1 meter.
        """
    def getDepthUnit(self) -> LengthUnit:
        """
        Get depth unit of depth map.
        """
    def getExtendedDisparity(self) -> bool:
        """
        Get extended disparity setting
        """
    def getFiltersComputeBackend(self) -> ProcessorType:
        """
        Get filters compute backend ZQV4 only.
        """
    def getLeftRightCheck(self) -> bool:
        """
        Get left-right check setting
        """
    def getLeftRightCheckThreshold(self) -> int:
        """
        Get threshold for left-right check combine
        """
    def getMaxDisparity(self) -> float:
        """
        Useful for normalization of the disparity map.
        
        Returns:
            Maximum disparity value that the node can return
        """
    def getMedianFilter(self) -> filters.params.MedianFilter:
        """
        Get median filter setting
        """
    def getSubpixel(self) -> bool:
        """
        Get subpixel setting
        """
    def getSubpixelFractionalBits(self) -> int:
        """
        Get number of fractional bits for subpixel mode
        """
    def setBilateralFilterSigma(self, sigma: typing.SupportsInt | typing.SupportsIndex) -> StereoDepthConfig:
        """
        A larger value of the parameter means that farther colors within the pixel
        neighborhood will be mixed together, resulting in larger areas of semi-equal
        color.
        
        Parameter ``sigma``:
            Set sigma value for 5x5 bilateral filter. 0..65535
        """
    def setConfidenceThreshold(self, confThr: typing.SupportsInt | typing.SupportsIndex) -> StereoDepthConfig:
        """
        Confidence threshold for disparity calculation
        
        Parameter ``confThr``:
            Confidence threshold value 0..255
        """
    def setCustomDepthUnitMultiplier(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> StereoDepthConfig:
        """
        Set custom depth unit multiplier relative to 1 meter.
        """
    def setDepthAlign(self, align: StereoDepthConfig.AlgorithmControl.DepthAlign) -> StereoDepthConfig:
        """
        Parameter ``align``:
            Set the disparity/depth alignment: centered (between the 'left' and 'right'
            inputs), or from the perspective of a rectified output stream
        """
    def setDepthUnit(self, arg0: LengthUnit) -> StereoDepthConfig:
        """
        Set depth unit of depth map.
        
        Meter, centimeter, millimeter, inch, foot or custom unit is available.
        """
    def setDisparityShift(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> StereoDepthConfig:
        """
        Shift input frame by a number of pixels to increase minimum depth. For example
        shifting by 48 will change effective disparity search range from (0,95] to
        [48,143]. An alternative approach to reducing the minZ. We normally only
        recommend doing this when it is known that there will be no objects farther
        away than MaxZ, such as having a depth camera mounted above a table pointing
        down at the table surface.
        """
    def setExtendedDisparity(self, enable: bool) -> StereoDepthConfig:
        """
        Disparity range increased from 95 to 190, combined from full resolution and
        downscaled images.
        
        Suitable for short range objects
        """
    def setFiltersComputeBackend(self, filtersBackend: ProcessorType) -> StereoDepthConfig:
        """
        Set filters compute backend ZQV4 only.
        """
    def setLeftRightCheck(self, enable: bool) -> StereoDepthConfig:
        """
        Computes and combines disparities in both L-R and R-L directions, and combine
        them.
        
        For better occlusion handling, discarding invalid disparity values
        """
    def setLeftRightCheckThreshold(self, sigma: typing.SupportsInt | typing.SupportsIndex) -> StereoDepthConfig:
        """
        Parameter ``threshold``:
            Set threshold for left-right, right-left disparity map combine, 0..255
        """
    def setMedianFilter(self, median: filters.params.MedianFilter) -> StereoDepthConfig:
        """
        Parameter ``median``:
            Set kernel size for disparity/depth median filtering, or disable
        """
    def setNumInvalidateEdgePixels(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> StereoDepthConfig:
        """
        Invalidate X amount of pixels at the edge of disparity frame. For right and
        center alignment X pixels will be invalidated from the right edge, for left
        alignment from the left edge.
        """
    def setSubpixel(self, enable: bool) -> StereoDepthConfig:
        """
        Computes disparity with sub-pixel interpolation (3 fractional bits by default).
        
        Suitable for long range. Currently incompatible with extended disparity
        """
    def setSubpixelFractionalBits(self, subpixelFractionalBits: typing.SupportsInt | typing.SupportsIndex) -> StereoDepthConfig:
        """
        Number of fractional bits for subpixel mode. Default value: 5. Valid values:
        3,4,5. Defines the number of fractional disparities: 2^x. Median filter
        postprocessing is supported only for 3 fractional bits.
        """
    @property
    def algorithmControl(self) -> StereoDepthConfig.AlgorithmControl:
        """
        Controls the flow of stereo algorithm - left-right check, subpixel etc.
        """
    @algorithmControl.setter
    def algorithmControl(self, arg1: StereoDepthConfig.AlgorithmControl) -> None:
        ...
    @property
    def censusTransform(self) -> StereoDepthConfig.CensusTransform:
        """
        Census transform settings.
        """
    @censusTransform.setter
    def censusTransform(self, arg1: StereoDepthConfig.CensusTransform) -> None:
        ...
    @property
    def confidenceMetrics(self) -> StereoDepthConfig.ConfidenceMetrics:
        """
        Confidence metrics settings. ZQV4 only.
        """
    @confidenceMetrics.setter
    def confidenceMetrics(self, arg1: StereoDepthConfig.ConfidenceMetrics) -> None:
        ...
    @property
    def costAggregation(self) -> StereoDepthConfig.CostAggregation:
        """
        Cost aggregation settings.
        """
    @costAggregation.setter
    def costAggregation(self, arg1: StereoDepthConfig.CostAggregation) -> None:
        ...
    @property
    def costMatching(self) -> StereoDepthConfig.CostMatching:
        """
        Cost matching settings.
        """
    @costMatching.setter
    def costMatching(self, arg1: StereoDepthConfig.CostMatching) -> None:
        ...
    @property
    def filtersBackend(self) -> ProcessorType:
        """
        Compute backend for post-processing filters. ZQV4 only.
        """
    @filtersBackend.setter
    def filtersBackend(self, arg1: ProcessorType) -> None:
        ...
    @property
    def postProcessing(self) -> StereoDepthConfig.PostProcessing:
        """
        Controls the postprocessing of disparity and/or depth map.
        """
    @postProcessing.setter
    def postProcessing(self, arg1: StereoDepthConfig.PostProcessing) -> None:
        ...
class ImgDetections(Buffer, ProtoSerializable, Transformable):
    """
    ImgDetections message. Carries normalized detections and optional segmentation
    mask. The segmentation mask is stored as a single-channel INT8 2-d array, where
    the value represents the instance index in the list of detections. The value 255
    is treated as a background pixel (no instance).
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getCvSegmentationMask(self) -> numpy.ndarray | None:
        """
        Returns a copy of the segmentation mask (height x width, uint8), or None if no mask is set.
        """
    def getCvSegmentationMaskByClass(self, semantic_class: typing.SupportsInt | typing.SupportsIndex) -> numpy.ndarray | None:
        """
        Returns a mask of ones where the pixel belongs to a detection whose label is semantic_class
        and zeros elsewhere, or None if no mask is set.
        """
    def getCvSegmentationMaskByIndex(self, index: typing.SupportsInt | typing.SupportsIndex) -> numpy.ndarray | None:
        """
        Returns a mask of ones where the pixel belongs to instance index and zeros elsewhere, or None
        if no mask is set.
        """
    def getMaskData(self) -> numpy.typing.NDArray[numpy.uint8] | None:
        """
        Returns a copy of the segmentation mask bytes, or None if no mask is set.
        """
    def getSegmentationMask(self) -> ImgFrame | None:
        """
        Returns the segmentation mask as a GRAY8 frame, or None if no mask is set.
        """
    def getSegmentationMaskHeight(self) -> int:
        """
        Returns the height of the segmentation mask.
        """
    def getSegmentationMaskWidth(self) -> int:
        """
        Returns the width of the segmentation mask.
        """
    def getTransformation(self) -> ImgTransformation | None:
        """
        Retrieves image transformation data
        """
    def setCvSegmentationMask(self, mask: numpy.ndarray) -> None:
        """
        Sets the segmentation mask from a single-channel 8-bit array (copied).
        """
    def setSegmentationMask(self, frame: ImgFrame) -> None:
        """
        Sets the segmentation mask from a GRAY8 (or RAW8) frame: its pixels are copied and its size
        becomes the mask's size.
        """
    def setTransformation(self, transformation: ImgTransformation | None) -> None:
        """
        Specifies image transformation data (a copy is stored); None clears it.
        """
    def transformTo(self, target: ImgTransformation) -> ImgDetections:
        """
        Returns a new message whose detections are remapped into the target transformation; this
        message is unchanged. When the target has another source coordinate system (for example
        another camera socket) the remapping is inaccurate, for lack of depth information. The
        segmentation mask is not transformed.
        """
    @property
    def detections(self) -> list[ImgDetection]:
        ...
    @detections.setter
    def detections(self, arg1: collections.abc.Sequence[ImgDetection]) -> None:
        ...
    @property
    def segmentationMaskHeight(self) -> int:
        ...
    @segmentationMaskHeight.setter
    def segmentationMaskHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def segmentationMaskWidth(self) -> int:
        ...
    @segmentationMaskWidth.setter
    def segmentationMaskWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ImgDetection:
    """
    """
    labelName: str
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, labelName: str, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, keypoints: KeypointsList, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, keypoints: KeypointsList, labelName: str, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getAngle(self) -> float:
        ...
    def getBoundingBox(self) -> RotatedRect:
        ...
    def getCenterX(self) -> float:
        ...
    def getCenterY(self) -> float:
        ...
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        The edges between keypoints as index pairs (empty if none were set).
        """
    def getHeight(self) -> float:
        ...
    def getKeypoints(self) -> list[Keypoint]:
        """
        Returns a list of Keypoint objects, or empty list if no keypoints were set.
        """
    def getKeypoints2f(self) -> VectorPoint2f:
        """
        The x and y image coordinates of the keypoints (empty if none were set).
        """
    def getKeypoints3f(self) -> list[Point3f]:
        """
        The image coordinates of the keypoints (empty if none were set).
        """
    def getOuterBoundingBox(self) -> list[float]:
        """
        Returns the outer rectangle as [xmin, ymin, xmax, ymax]: the legacy coordinates when they
        are not all 0, else the outer rectangle of the bounding box.
        """
    def getWidth(self) -> float:
        ...
    @typing.overload
    def setBoundingBox(self, boundingBox: RotatedRect) -> None:
        """
        Sets the bounding box and the legacy coordinates (its outer rectangle). For a normalized
        box the legacy coordinates are right only when the angle is 0 or 180 degrees or the frame
        is square; otherwise pass the frame size.
        """
    @typing.overload
    def setBoundingBox(self, boundingBox: RotatedRect, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the bounding box, and the legacy coordinates to its outer rectangle in a frame of
        width x height pixels (right for any angle).
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @typing.overload
    def setKeypoints(self, keypoints: KeypointsList) -> None:
        ...
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Keypoint]) -> None:
        ...
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Keypoint], edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Point3f]) -> None:
        ...
    @typing.overload
    def setKeypoints(self, keypoints: VectorPoint2f) -> None:
        ...
    def setOuterBoundingBox(self, xmin: typing.SupportsFloat | typing.SupportsIndex, ymin: typing.SupportsFloat | typing.SupportsIndex, xmax: typing.SupportsFloat | typing.SupportsIndex, ymax: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    def transform(self, source: ImgTransformation, target: ImgTransformation) -> None:
        """
        Remaps the detection from the image of source to the image of target: the bounding box,
        the legacy coordinates and the keypoints.
        """
    @property
    def confidence(self) -> float:
        ...
    @confidence.setter
    def confidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def label(self) -> int:
        ...
    @label.setter
    def label(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def xmax(self) -> float:
        ...
    @xmax.setter
    def xmax(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def xmin(self) -> float:
        ...
    @xmin.setter
    def xmin(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def ymax(self) -> float:
        ...
    @ymax.setter
    def ymax(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def ymin(self) -> float:
        ...
    @ymin.setter
    def ymin(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class VectorPoint2f:
    def __bool__(self) -> bool:
        """
        Check whether the list is nonempty
        """
    @typing.overload
    def __delitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Delete the list elements at index ``i``
        """
    @typing.overload
    def __delitem__(self, arg0: slice) -> None:
        """
        Delete list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, s: slice) -> VectorPoint2f:
        """
        Retrieve list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> Point2f:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: VectorPoint2f) -> None:
        """
        Copy constructor
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Iterable) -> None:
        ...
    def __iter__(self) -> collections.abc.Iterator:
        ...
    def __len__(self) -> int:
        ...
    @typing.overload
    def __setitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: Point2f) -> None:
        ...
    @typing.overload
    def __setitem__(self, arg0: slice, arg1: VectorPoint2f) -> None:
        """
        Assign list elements using a slice object
        """
    def append(self, x: Point2f) -> None:
        """
        Add an item to the end of the list
        """
    def clear(self) -> None:
        """
        Clear the contents
        """
    @typing.overload
    def extend(self, L: VectorPoint2f) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    @typing.overload
    def extend(self, L: collections.abc.Iterable) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    def insert(self, i: typing.SupportsInt | typing.SupportsIndex, x: Point2f) -> None:
        """
        Insert an item at a given position.
        """
    @typing.overload
    def pop(self) -> Point2f:
        """
        Remove and return the last item
        """
    @typing.overload
    def pop(self, i: typing.SupportsInt | typing.SupportsIndex) -> Point2f:
        """
        Remove and return the item at index ``i``
        """
class ImgFrame(Buffer, ProtoSerializable):
    """
    """
    class Type:
        """
        Members:
        
          YUV422i
        
          YUV444p
        
          YUV420p
        
          YUV422p
        
          YUV400p
        
          RGBA8888
        
          RGB161616
        
          RGB888p
        
          BGR888p
        
          RGB888i
        
          BGR888i
        
          RGBF16F16F16p
        
          BGRF16F16F16p
        
          RGBF16F16F16i
        
          BGRF16F16F16i
        
          GRAY8
        
          GRAYF16
        
          LUT2
        
          LUT4
        
          LUT16
        
          RAW16
        
          RAW14
        
          RAW12
        
          RAW10
        
          RAW8
        
          PACK10
        
          PACK12
        
          YUV444i
        
          NV12
        
          NV21
        
          BITSTREAM
        
          HDR
        
          RAW32
        
          NONE
        """
        BGR888i: typing.ClassVar[ImgFrame.Type]
        BGR888p: typing.ClassVar[ImgFrame.Type]
        BGRF16F16F16i: typing.ClassVar[ImgFrame.Type]
        BGRF16F16F16p: typing.ClassVar[ImgFrame.Type]
        BITSTREAM: typing.ClassVar[ImgFrame.Type]
        GRAY8: typing.ClassVar[ImgFrame.Type]
        GRAYF16: typing.ClassVar[ImgFrame.Type]
        HDR: typing.ClassVar[ImgFrame.Type]
        LUT16: typing.ClassVar[ImgFrame.Type]
        LUT2: typing.ClassVar[ImgFrame.Type]
        LUT4: typing.ClassVar[ImgFrame.Type]
        NONE: typing.ClassVar[ImgFrame.Type]
        NV12: typing.ClassVar[ImgFrame.Type]
        NV21: typing.ClassVar[ImgFrame.Type]
        PACK10: typing.ClassVar[ImgFrame.Type]
        PACK12: typing.ClassVar[ImgFrame.Type]
        RAW10: typing.ClassVar[ImgFrame.Type]
        RAW12: typing.ClassVar[ImgFrame.Type]
        RAW14: typing.ClassVar[ImgFrame.Type]
        RAW16: typing.ClassVar[ImgFrame.Type]
        RAW32: typing.ClassVar[ImgFrame.Type]
        RAW8: typing.ClassVar[ImgFrame.Type]
        RGB161616: typing.ClassVar[ImgFrame.Type]
        RGB888i: typing.ClassVar[ImgFrame.Type]
        RGB888p: typing.ClassVar[ImgFrame.Type]
        RGBA8888: typing.ClassVar[ImgFrame.Type]
        RGBF16F16F16i: typing.ClassVar[ImgFrame.Type]
        RGBF16F16F16p: typing.ClassVar[ImgFrame.Type]
        YUV400p: typing.ClassVar[ImgFrame.Type]
        YUV420p: typing.ClassVar[ImgFrame.Type]
        YUV422i: typing.ClassVar[ImgFrame.Type]
        YUV422p: typing.ClassVar[ImgFrame.Type]
        YUV444i: typing.ClassVar[ImgFrame.Type]
        YUV444p: typing.ClassVar[ImgFrame.Type]
        __members__: typing.ClassVar[dict[str, ImgFrame.Type]]
        @typing.overload
        def __eq__(self, other: ImgFrame.Type) -> bool:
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
        def __ne__(self, other: ImgFrame.Type) -> bool:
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
    class Fsync:
        """
        Members:
        
          NONE
        
          INPUT
        
          OUTPUT
        
          PTP
        """
        INPUT: typing.ClassVar[ImgFrame.Fsync]
        NONE: typing.ClassVar[ImgFrame.Fsync]
        OUTPUT: typing.ClassVar[ImgFrame.Fsync]
        PTP: typing.ClassVar[ImgFrame.Fsync]
        __members__: typing.ClassVar[dict[str, ImgFrame.Fsync]]
        @typing.overload
        def __eq__(self, other: ImgFrame.Fsync) -> bool:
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
        def __ne__(self, other: ImgFrame.Fsync) -> bool:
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
    class CameraSettings:
        """
        """
        fsync: ImgFrame.Fsync
        def __init__(self) -> None:
            ...
        @property
        def exposureTimeUs(self) -> int:
            ...
        @exposureTimeUs.setter
        def exposureTimeUs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def fps(self) -> float:
            ...
        @fps.setter
        def fps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def lensPosition(self) -> int:
            ...
        @lensPosition.setter
        def lensPosition(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def lensPositionRaw(self) -> float:
            ...
        @lensPositionRaw.setter
        def lensPositionRaw(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def sensitivityIso(self) -> int:
            ...
        @sensitivityIso.setter
        def sensitivityIso(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def sensorMode(self) -> int:
            ...
        @sensorMode.setter
        def sensorMode(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def sensorTemperatureC(self) -> float | None:
            ...
        @sensorTemperatureC.setter
        def sensorTemperatureC(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
            ...
        @property
        def wbColorTemp(self) -> int:
            ...
        @wbColorTemp.setter
        def wbColorTemp(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class Specs:
        """
        """
        type: ImgFrame.Type
        def __init__(self) -> None:
            ...
        @property
        def bytesPP(self) -> int:
            ...
        @bytesPP.setter
        def bytesPP(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def height(self) -> int:
            ...
        @height.setter
        def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def p1Offset(self) -> int:
            ...
        @p1Offset.setter
        def p1Offset(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def p2Offset(self) -> int:
            ...
        @p2Offset.setter
        def p2Offset(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def p3Offset(self) -> int:
            ...
        @p3Offset.setter
        def p3Offset(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def stride(self) -> int:
            ...
        @stride.setter
        def stride(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def width(self) -> int:
            ...
        @width.setter
        def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    cam: ImgFrame.CameraSettings
    event: FrameEvent
    fb: ImgFrame.Specs
    sourceFb: ImgFrame.Specs
    transformation: ImgTransformation
    @staticmethod
    def isInterleaved(type: ImgFrame.Type) -> bool:
        ...
    @staticmethod
    def remapPointBetweenFrames(originPoint: Point2f, originFrame: ImgFrame, destFrame: ImgFrame) -> Point2f:
        """
        Remap a point from one frame to another.
        
        Parameter ``originPoint``:
            Point to remap
        
        Parameter ``originFrame``:
            Frame the point belongs to
        
        Parameter ``destFrame``:
            Frame to remap the point to
        """
    @staticmethod
    def remapRectBetweenFrames(originRect: Rect, originFrame: ImgFrame, destFrame: ImgFrame) -> Rect:
        """
        Remap a rectangle from one frame to another.
        
        Parameter ``originRect``:
            Rectangle to remap
        
        Parameter ``originFrame``:
            Frame the rectangle belongs to
        
        Parameter ``destFrame``:
            Frame to remap the rectangle to
        """
    @staticmethod
    def toInterleaved(type: ImgFrame.Type) -> ImgFrame.Type:
        ...
    @staticmethod
    def toPlanar(type: ImgFrame.Type) -> ImgFrame.Type:
        ...
    @staticmethod
    def typeToBpp(type: ImgFrame.Type) -> int:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def clone(self) -> ImgFrame:
        """
        Returns a deep copy of the frame: its metadata and a copy of its data
        """
    def copyDataFrom(self, sourceFrame: ImgFrame) -> ImgFrame:
        """
        Copies the pixel data of another frame.
        
        Parameter ``sourceFrame``:
            Frame to copy the data from
        """
    def getBytesPerPixel(self) -> float:
        """
        Retrieves image bytes per pixel
        """
    def getCategory(self) -> int:
        """
        Retrieves image category
        """
    def getColorTemperature(self) -> int:
        """
        Retrieves white-balance color temperature of the light source, in kelvins
        """
    def getCvFrame(self) -> numpy.ndarray | None:
        """
        @note This API only available if OpenCV support is enabled
        
        Retrieves the frame converted for common OpenCV use: colour and YUV types as BGR (height x width x 3,
        uint8), GRAY8, RAW8 and YUV400p as grey (uint8), RAW10..RAW16 as grey (uint16, values as stored),
        the half-float types as float32 BGR or grey.
        
        Returns:
            NumPy array with the converted image, or None for a frame of zero width or height
        """
    def getExposureTime(self) -> datetime.timedelta:
        """
        Retrieves exposure time
        """
    def getFps(self) -> float:
        """
        Retrieves sensor FPS for this frame.
        """
    def getFrame(self) -> numpy.ndarray | None:
        """
        @note This API only available if OpenCV support is enabled
        
        Retrieves data as a NumPy array shaped by the frame's width, height, stride and type: a copy of
        the frame's pixels (colour types as height x width x channels, planar types as
        planes x height x width, NV12, NV21 and YUV420p as one (height * 3 / 2) x width array).
        
        Parameter ``copy``:
            Always true here: the array owns its pixels
        
        Returns:
            NumPy array with the pixels, or None for a frame of zero width or height
        """
    def getFsync(self) -> ImgFrame.Fsync:
        """
        Retrieves effective frame sync mode for this frame.
        """
    def getHeight(self) -> int:
        """
        Retrieves image height in pixels
        """
    def getInstanceNum(self) -> int:
        """
        Retrieves instance number
        """
    def getLensPosition(self) -> int:
        """
        Retrieves lens position, range 0..255. Returns -1 if not available
        """
    def getLensPositionRaw(self) -> float:
        """
        Retrieves lens position, range 0.0f..1.0f. Returns -1 if not available
        """
    def getPlaneHeight(self) -> int:
        """
        Retrieves image plane height in lines
        """
    def getPlaneStride(self, planeIndex: typing.SupportsInt | typing.SupportsIndex = 0) -> int:
        """
        Retrieves image plane stride (offset to next plane) in bytes
        
        Parameter ``planeIndex``:
            0 for the first plane, 1 for the second
        """
    def getSensitivity(self) -> int:
        """
        Retrieves sensitivity, as an ISO value
        """
    def getSensorMode(self) -> int:
        """
        Retrieves selected sensor mode index for this frame.
        """
    def getSensorTemperature(self) -> float | None:
        """
        Retrieves sensor temperature in degrees Celsius. Returns None if
        not available.
        """
    def getSourceDFov(self) -> float:
        """
        Retrieves the diagonal field of view of the source image in degrees, from the transformation
        """
    def getSourceHFov(self) -> float:
        """
        Retrieves the horizontal field of view of the source image in degrees, from the transformation
        """
    def getSourceHeight(self) -> int:
        """
        Retrieves source image height in pixels
        """
    def getSourceVFov(self) -> float:
        """
        Retrieves the vertical field of view of the source image in degrees, from the transformation
        """
    def getSourceWidth(self) -> int:
        """
        Retrieves source image width in pixels
        """
    def getStride(self) -> int:
        """
        Retrieves image line stride in bytes
        """
    @typing.overload
    def getTimestamp(self) -> datetime.timedelta:
        """
        Retrieves timestamp related to vnt::Clock::now()
        """
    @typing.overload
    def getTimestamp(self, offset: CameraExposureOffset) -> datetime.timedelta:
        """
        Retrieves the timestamp at the given point of the exposure (the stored timestamps mark its end).
        
        Parameter ``offset``:
            START, MIDDLE or END of the exposure
        """
    @typing.overload
    def getTimestampDevice(self) -> datetime.timedelta:
        """
        Retrieves timestamp directly captured from device's monotonic clock,
        not synchronized to host time. Used mostly for debugging
        """
    @typing.overload
    def getTimestampDevice(self, offset: CameraExposureOffset) -> datetime.timedelta:
        """
        Retrieves the timestamp at the given point of the exposure (the stored timestamps mark its end).
        
        Parameter ``offset``:
            START, MIDDLE or END of the exposure
        """
    @typing.overload
    def getTimestampSystem(self) -> datetime.datetime | None:
        """
        Retrieves timestamp directly captured from device's system clock,
        which can be synchronized using PTP. None when not set.
        """
    @typing.overload
    def getTimestampSystem(self, offset: CameraExposureOffset) -> datetime.datetime | None:
        """
        Retrieves the timestamp at the given point of the exposure (the stored timestamps mark its end).
        
        Parameter ``offset``:
            START, MIDDLE or END of the exposure
        """
    def getTransformation(self) -> ImgTransformation:
        """
        Retrieves image transformation data
        """
    def getType(self) -> ImgFrame.Type:
        """
        Retrieves image type
        """
    def getWidth(self) -> int:
        """
        Retrieves image width in pixels
        """
    def remapPointFromSource(self, point: Point2f) -> Point2f:
        """
        Remap a point from the source frame to this frame.
        
        Parameter ``point``:
            Point to remap
        
        Returns:
            The remapped point
        """
    def remapPointToSource(self, point: Point2f) -> Point2f:
        """
        Remap a point from this frame to the source frame.
        
        Parameter ``point``:
            Point to remap
        
        Returns:
            The remapped point
        """
    def remapRectFromSource(self, rect: Rect) -> Rect:
        """
        Remap a rectangle from the source frame to this frame.
        
        Parameter ``rect``:
            Rectangle to remap
        
        Returns:
            The bounding rectangle of the remapped corners
        """
    def remapRectToSource(self, rect: Rect) -> Rect:
        """
        Remap a rectangle from this frame to the source frame.
        
        Parameter ``rect``:
            Rectangle to remap
        
        Returns:
            The bounding rectangle of the remapped corners
        """
    def setCategory(self, category: typing.SupportsInt | typing.SupportsIndex) -> ImgFrame:
        """
        Specifies image category
        
        Parameter ``category``:
            Image category
        """
    def setCvFrame(self, array: numpy.ndarray, type: ImgFrame.Type) -> ImgFrame:
        """
        @note This API only available if OpenCV support is enabled
        
        Converts an image (BGR, grey or BGRA uint8; uint16 grey for the RAW types; any numeric type for the
        half-float types) into the given frame type and stores it; width, height, stride and type are set
        to the packed layout of the result.
        
        Parameter ``frame``:
            Input image
        
        Parameter ``type``:
            Frame type to store
        """
    def setFrame(self, array: numpy.ndarray) -> ImgFrame:
        """
        @note This API only available if OpenCV support is enabled
        
        Copies array data to internal buffer (rows in order, without padding); width, height, stride
        and type stay as they are.
        
        Parameter ``frame``:
            Input image
        """
    def setHeight(self, height: typing.SupportsInt | typing.SupportsIndex) -> ImgFrame:
        """
        Specifies frame height
        
        Parameter ``height``:
            frame height
        """
    def setInstanceNum(self, instance: typing.SupportsInt | typing.SupportsIndex) -> ImgFrame:
        """
        Instance number relates to the origin of the frame (which camera)
        
        Parameter ``instance``:
            Instance number
        """
    def setMetadata(self, sourceFrame: ImgFrame) -> ImgFrame:
        """
        Copies the metadata of another frame (everything but its data).
        
        Parameter ``sourceFrame``:
            Frame to copy the metadata from
        """
    @typing.overload
    def setSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> ImgFrame:
        """
        Specifies frame size
        
        Parameter ``width``:
            frame width
        
        Parameter ``height``:
            frame height
        """
    @typing.overload
    def setSize(self, sizer: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> ImgFrame:
        """
        Specifies frame size
        
        Parameter ``sizer``:
            frame size (width, height)
        """
    @typing.overload
    def setSourceSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> ImgFrame:
        """
        Set the source size of the frame: the size of the image it was derived from.
        
        Parameter ``width``:
            Source width in pixels
        
        Parameter ``height``:
            Source height in pixels
        """
    @typing.overload
    def setSourceSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> ImgFrame:
        """
        Set the source size of the frame: the size of the image it was derived from.
        
        Parameter ``width``:
            Source width in pixels
        
        Parameter ``height``:
            Source height in pixels
        """
    def setStride(self, stride: typing.SupportsInt | typing.SupportsIndex) -> ImgFrame:
        """
        Specifies frame stride
        
        Parameter ``stride``:
            frame stride in bytes (0: rows packed without padding)
        """
    def setTransformation(self, transformation: ImgTransformation) -> ImgFrame:
        """
        Specifies the image transformation (a copy is stored)
        
        Parameter ``transformation``:
            Image transformation
        """
    def setType(self, type: ImgFrame.Type) -> ImgFrame:
        """
        Specifies frame type
        
        Parameter ``type``:
            Type of image
        """
    def setWidth(self, width: typing.SupportsInt | typing.SupportsIndex) -> ImgFrame:
        """
        Specifies frame width
        
        Parameter ``width``:
            frame width
        """
    def validateTransformations(self) -> bool:
        """
        Checks that the frame's transformation describes it: valid, with the frame's size and source size
        """
    @property
    def category(self) -> int:
        ...
    @category.setter
    def category(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def instanceNum(self) -> int:
        ...
    @instanceNum.setter
    def instanceNum(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ImgTransformation:
    """
    ImgTransformation struct. Holds information of how a ImgFrame or related message
    was transformed from their source. Useful for remapping from one ImgFrame to
    another.
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, srcWidth: typing.SupportsInt | typing.SupportsIndex, srcHeight: typing.SupportsInt | typing.SupportsIndex, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex, sourceIntrinsicMatrix: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]], "FixedSize(3)"]) -> None:
        ...
    @typing.overload
    def __init__(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex, sourceIntrinsicMatrix: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]], "FixedSize(3)"], distortionModel: CameraModel, distortionCoefficients: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def __init__(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex, sourceIntrinsicMatrix: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]], "FixedSize(3)"], distortionModel: CameraModel, distortionCoefficients: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], extrinsics: Extrinsics) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def addCrop(self, x: typing.SupportsInt | typing.SupportsIndex, y: typing.SupportsInt | typing.SupportsIndex, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> ImgTransformation:
        """
        Add a crop transformation.
        
        Parameter ``x``:
            X coordinate of the top-left corner of the crop
        
        Parameter ``y``:
            Y coordinate of the top-left corner of the crop
        
        Parameter ``width``:
            Width of the crop
        
        Parameter ``height``:
            Height of the crop
        """
    def addFlipHorizontal(self) -> ImgTransformation:
        """
        Add a horizontal flip transformation.
        """
    def addFlipVertical(self) -> ImgTransformation:
        """
        Add a vertical flip transformation.
        """
    def addPadding(self, x: typing.SupportsInt | typing.SupportsIndex, y: typing.SupportsInt | typing.SupportsIndex, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> ImgTransformation:
        """
        Add a padding transformation.
        
        Parameter ``x``:
            Padding on the top
        
        Parameter ``y``:
            Padding on the bottom
        
        Parameter ``width``:
            Padding on the left
        
        Parameter ``height``:
            Padding on the right
        """
    def addRotation(self, angle: typing.SupportsFloat | typing.SupportsIndex, rotationPoint: Point2f) -> ImgTransformation:
        """
        Add a rotation transformation.
        
        Parameter ``angle``:
            Angle in degrees, clockwise on screen
        
        Parameter ``rotationPoint``:
            Point around which to rotate (pixels, or normalized to the image size)
        """
    def addScale(self, scaleX: typing.SupportsFloat | typing.SupportsIndex, scaleY: typing.SupportsFloat | typing.SupportsIndex) -> ImgTransformation:
        """
        Add a scale transformation.
        
        Parameter ``scaleX``:
            Scale factor in the horizontal direction
        
        Parameter ``scaleY``:
            Scale factor in the vertical direction
        """
    def addSrcCrops(self, crops: collections.abc.Sequence[RotatedRect]) -> ImgTransformation:
        ...
    def addTransformation(self, matrix: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]], "FixedSize(3)"]) -> ImgTransformation:
        """
        Add a new transformation, applied after the current one.
        
        Parameter ``matrix``:
            Transformation matrix (3x3), source pixels to image pixels
        """
    def getDFov(self, source: bool = False) -> float:
        ...
    def getDistortionCoefficients(self) -> list[float]:
        """
        Retrieves the distortion coefficients of the source camera
        """
    def getDistortionModel(self) -> CameraModel:
        """
        Retrieves the camera model of the source (see CameraModel)
        """
    def getDstMaskPt(self, x: typing.SupportsInt | typing.SupportsIndex, y: typing.SupportsInt | typing.SupportsIndex) -> bool:
        """
        Returns true if the pixel (x, y) of this image shows source content: it comes from inside the source
        image and every recorded crop
        """
    def getExtrinsics(self) -> Extrinsics:
        """
        Retrieves the extrinsics of the source camera (a copy)
        """
    def getExtrinsicsTransformationMatrixTo(self, to: ImgTransformation, useSpecTranslation: bool = False, sourceUnit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        Get the 4x4 transformation of 3D points from this image's camera to another image's camera.
        
        Parameter ``to``:
            Transformation of the target image
        
        Parameter ``useSpecTranslation``:
            Use the design translation instead of the calibrated one
        
        Parameter ``sourceUnit``:
            Unit of the translation in the result
        """
    def getHFov(self, source: bool = False) -> float:
        ...
    def getIntrinsicMatrix(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        """
        Retrieves the intrinsic matrix of the image: the transformation matrix times the source intrinsic matrix
        """
    def getIntrinsicMatrixInv(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        """
        Retrieves the inverse of the intrinsic matrix of the image
        """
    def getMatrix(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        ...
    def getMatrixInv(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        ...
    def getRotationMatrixTo(self, to: ImgTransformation) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        """
        Get the rotation from this image's camera to another image's camera.
        
        Parameter ``to``:
            Transformation of the target image
        """
    def getSize(self) -> tuple[int, int]:
        """
        Retrieves the size of the image: width, height
        """
    def getSourceIntrinsicMatrix(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        ...
    def getSourceIntrinsicMatrixInv(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        ...
    def getSourceSize(self) -> tuple[int, int]:
        """
        Retrieves the size of the source image: width, height
        """
    def getSrcCrops(self) -> list[RotatedRect]:
        ...
    def getSrcMaskPt(self, x: typing.SupportsInt | typing.SupportsIndex, y: typing.SupportsInt | typing.SupportsIndex) -> bool:
        """
        Returns true if the source pixel (x, y) is visible in this image: inside every recorded crop and
        mapped inside the image
        """
    def getTransformationMatrix(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        ...
    def getTransformationMatrixInv(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(3)"]], "FixedSize(3)"]:
        ...
    def getTranslationVectorTo(self, to: ImgTransformation, useSpecTranslation: bool = False, sourceUnit: LengthUnit = LengthUnit.CENTIMETER) -> list[float]:
        """
        Get the translation from this image's camera to another image's camera.
        
        Parameter ``to``:
            Transformation of the target image
        
        Parameter ``useSpecTranslation``:
            Use the design translation instead of the calibrated one
        
        Parameter ``sourceUnit``:
            Unit of the result
        """
    def getVFov(self, source: bool = False) -> float:
        ...
    def invTransformPoint(self, point: Point2f) -> Point2f:
        """
        Transform a point from the current frame to the source frame.
        
        Parameter ``point``:
            Point to transform
        
        Returns:
            Transformed point
        """
    def invTransformRect(self, rect: RotatedRect) -> RotatedRect:
        """
        Transform a rotated rect from the current frame to the source frame.
        
        Parameter ``rect``:
            Rectangle to transform
        
        Returns:
            Transformed rectangle
        """
    def isAlignedTo(self, to: ImgTransformation) -> bool:
        """
        Returns true if both images are pixel-aligned: same size, intrinsics and camera model, and no
        rotation or translation between the cameras
        """
    def isEqualTransformation(self, other: ImgTransformation) -> bool:
        """
        Returns true if both transformations hold the same content
        """
    def isValid(self) -> bool:
        """
        Returns true if the transformation can be used: sizes set, matrices finite and their inverses
        consistent, camera model usable
        """
    def project3DPoint(self, point: Point3f) -> Point2f:
        """
        Project a 3D point (in this image's camera coordinates) onto this image.
        
        Parameter ``point``:
            3D point
        
        Returns:
            The image point, in pixels
        """
    def project3DPointFrom(self, from_: ImgTransformation, /, point: Point3f) -> Point2f:
        """
        Project a 3D point of another image's camera (millimetres) onto this image.
        
        Parameter ``from``:
            Transformation of the image the point belongs to
        
        Parameter ``point``:
            3D point
        """
    def project3DPointTo(self, to: ImgTransformation, point: Point3f) -> Point2f:
        """
        Project a 3D point of this image's camera (millimetres) onto another image.
        
        Parameter ``to``:
            Transformation of the target image
        
        Parameter ``point``:
            3D point
        """
    def projectPointTo(self, to: ImgTransformation, point: Point2f, depth: typing.SupportsFloat | typing.SupportsIndex) -> Point2f:
        """
        Project a point of this image, seen at a depth, into another image.
        
        Parameter ``to``:
            Transformation of the target image
        
        Parameter ``point``:
            Point of this image
        
        Parameter ``depth``:
            Depth of the point in millimetres
        """
    def projectRectTo(self, to: ImgTransformation, rect: RotatedRect, depth: typing.SupportsFloat | typing.SupportsIndex) -> RotatedRect:
        """
        Project a rotated rect of this image, seen at a depth, into another image.
        
        Parameter ``to``:
            Transformation of the target image
        
        Parameter ``rect``:
            Rectangle of this image
        
        Parameter ``depth``:
            Depth of the rectangle in millimetres
        """
    def rebaseExtrinsics(self, localOriginToTarget: Extrinsics) -> ImgTransformation:
        """
        Re-expresses the extrinsics in another target coordinate system, given the transformation from the
        current target (the local origin) to the new one.
        
        Parameter ``localOriginToTarget``:
            Extrinsics from the current target to the new target
        """
    def remap3DPointFrom(self, from_: ImgTransformation, /, point: Point3f) -> Point3f:
        """
        Remap a 3D point (millimetres) from another image's camera coordinates to this image's.
        
        Parameter ``from``:
            Transformation of the image the point belongs to
        
        Parameter ``point``:
            3D point
        """
    def remap3DPointTo(self, to: ImgTransformation, point: Point3f) -> Point3f:
        """
        Remap a 3D point (millimetres) from this image's camera coordinates to another image's.
        
        Parameter ``to``:
            Transformation of the target image
        
        Parameter ``point``:
            3D point
        """
    def remapPointFrom(self, from_: ImgTransformation, /, point: Point2f) -> Point2f:
        """
        Remap a point to this transformation from another. If the intrinsics are different (e.g. different
        camera), the function will also use the intrinsics to remap the point.
        
        Parameter ``from``:
            Transformation to remap from
        
        Parameter ``point``:
            Point to remap
        """
    def remapPointTo(self, to: ImgTransformation, point: Point2f) -> Point2f:
        """
        Remap a point from this transformation to another. If the intrinsics are different (e.g. different
        camera), the function will also use the intrinsics to remap the point.
        
        Parameter ``to``:
            Transformation to remap to
        
        Parameter ``point``:
            Point to remap
        """
    def remapRectFrom(self, from_: ImgTransformation, /, rect: RotatedRect) -> RotatedRect:
        """
        Remap a rotated rect to this transformation from another.
        
        Parameter ``from``:
            Transformation to remap from
        
        Parameter ``rect``:
            RotatedRect to remap
        """
    def remapRectTo(self, to: ImgTransformation, rect: RotatedRect) -> RotatedRect:
        """
        Remap a rotated rect from this transformation to another.
        
        Parameter ``to``:
            Transformation to remap to
        
        Parameter ``rect``:
            RotatedRect to remap
        """
    def setDistortionCoefficients(self, coefficients: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> ImgTransformation:
        ...
    def setDistortionModel(self, model: CameraModel) -> ImgTransformation:
        """
        Sets the camera model of the source
        """
    def setExtrinsics(self, extrinsics: Extrinsics) -> ImgTransformation:
        ...
    def setIntrinsicMatrix(self, intrinsicMatrix: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]], "FixedSize(3)"]) -> ImgTransformation:
        ...
    def setSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> ImgTransformation:
        ...
    def setSourceSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> ImgTransformation:
        ...
    def transformPoint(self, point: Point2f) -> Point2f:
        """
        Transform a point from the source frame to the current frame.
        
        Parameter ``point``:
            Point to transform
        
        Returns:
            Transformed point
        """
    def transformRect(self, rect: RotatedRect) -> RotatedRect:
        """
        Transform a rotated rect from the source frame to the current frame.
        
        Parameter ``rect``:
            Rectangle to transform
        
        Returns:
            Transformed rectangle
        """
class EncodedFrame(Buffer, ProtoSerializable):
    """
    """
    class Profile:
        """
        Members:
        
          JPEG
        
          AVC
        
          HEVC
        """
        AVC: typing.ClassVar[EncodedFrame.Profile]
        HEVC: typing.ClassVar[EncodedFrame.Profile]
        JPEG: typing.ClassVar[EncodedFrame.Profile]
        __members__: typing.ClassVar[dict[str, EncodedFrame.Profile]]
        @typing.overload
        def __eq__(self, other: EncodedFrame.Profile) -> bool:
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
        def __ne__(self, other: EncodedFrame.Profile) -> bool:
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
    class FrameType:
        """
        Members:
        
          I
        
          P
        
          B
        
          Unknown
        """
        B: typing.ClassVar[EncodedFrame.FrameType]
        I: typing.ClassVar[EncodedFrame.FrameType]
        P: typing.ClassVar[EncodedFrame.FrameType]
        Unknown: typing.ClassVar[EncodedFrame.FrameType]
        __members__: typing.ClassVar[dict[str, EncodedFrame.FrameType]]
        @typing.overload
        def __eq__(self, other: EncodedFrame.FrameType) -> bool:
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
        def __ne__(self, other: EncodedFrame.FrameType) -> bool:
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
    cam: ImgFrame.CameraSettings
    lossless: bool
    profile: EncodedFrame.Profile
    transformation: ImgTransformation
    type: EncodedFrame.FrameType
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getBitrate(self) -> int:
        """
        Retrieves the encoding bitrate
        """
    def getColorTemperature(self) -> int:
        """
        Retrieves white-balance color temperature of the light source, in kelvins
        """
    def getExposureTime(self) -> datetime.timedelta:
        """
        Retrieves exposure time
        """
    def getFps(self) -> float:
        """
        Retrieves sensor FPS for this frame.
        """
    def getFrameType(self) -> EncodedFrame.FrameType:
        """
        Retrieves frame type (H26x only)
        """
    def getFsync(self) -> ImgFrame.Fsync:
        """
        Retrieves effective frame sync mode for this frame.
        """
    def getHeight(self) -> int:
        """
        Retrieves image height in pixels
        """
    def getImgFrameMeta(self) -> ImgFrame:
        ...
    def getInstanceNum(self) -> int:
        """
        Retrieves instance number
        """
    def getLensPosition(self) -> int:
        """
        Retrieves lens position, range 0..255. Returns -1 if not available
        """
    def getLensPositionRaw(self) -> float:
        """
        Retrieves lens position, range 0.0f..1.0f. Returns -1 if not available
        """
    def getLossless(self) -> bool:
        """
        Returns true if encoding is lossless (JPEG only)
        """
    def getProfile(self) -> EncodedFrame.Profile:
        """
        Retrieves the encoding profile (JPEG, AVC or HEVC)
        """
    def getQuality(self) -> int:
        """
        Retrieves the encoding quality
        """
    def getSensitivity(self) -> int:
        """
        Retrieves sensitivity, as an ISO value
        """
    def getSensorMode(self) -> int:
        """
        Retrieves selected sensor mode index for this frame.
        """
    def getSensorTemperature(self) -> float | None:
        """
        Retrieves sensor temperature in degrees Celsius. Returns an empty optional if
        not available.
        """
    def getTransformation(self) -> ImgTransformation:
        ...
    def getWidth(self) -> int:
        """
        Retrieves image width in pixels
        """
    def setBitrate(self, bitrate: typing.SupportsInt | typing.SupportsIndex) -> EncodedFrame:
        """
        Specifies the encoding bitrate
        
        Parameter ``bitrate``:
            Encoding bitrate
        """
    def setFrameType(self, frameType: EncodedFrame.FrameType) -> EncodedFrame:
        """
        Specifies the frame type (H26x only)
        
        Parameter ``frameType``:
            Type of h26x frame (I, P, B)
        """
    def setHeight(self, height: typing.SupportsInt | typing.SupportsIndex) -> EncodedFrame:
        """
        Specifies frame height
        
        Parameter ``height``:
            frame height
        """
    def setInstanceNum(self, instance: typing.SupportsInt | typing.SupportsIndex) -> EncodedFrame:
        """
        Instance number relates to the origin of the frame (which camera)
        
        Parameter ``instance``:
            Instance number
        """
    def setLossless(self, lossless: bool) -> EncodedFrame:
        """
        Specifies if encoding is lossless (JPEG only)
        
        Parameter ``lossless``:
            True if lossless
        """
    def setProfile(self, profile: EncodedFrame.Profile) -> EncodedFrame:
        """
        Specifies the encoding profile
        
        Parameter ``profile``:
            Encoding profile
        """
    def setQuality(self, quality: typing.SupportsInt | typing.SupportsIndex) -> EncodedFrame:
        """
        Specifies the encoding quality
        
        Parameter ``quality``:
            Encoding quality
        """
    @typing.overload
    def setSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> EncodedFrame:
        """
        Specifies frame size
        
        Parameter ``width``:
            frame width
        
        Parameter ``height``:
            frame height
        """
    @typing.overload
    def setSize(self, sizer: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> EncodedFrame:
        """
        Specifies frame size
        
        Parameter ``sizer``:
            frame size (width, height)
        """
    def setTransformation(self, arg0: ImgTransformation) -> None:
        ...
    def setWidth(self, width: typing.SupportsInt | typing.SupportsIndex) -> EncodedFrame:
        """
        Specifies frame width
        
        Parameter ``width``:
            frame width
        """
    @property
    def bitrate(self) -> int:
        ...
    @bitrate.setter
    def bitrate(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def frameOffset(self) -> int:
        ...
    @frameOffset.setter
    def frameOffset(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def frameSize(self) -> int:
        ...
    @frameSize.setter
    def frameSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def height(self) -> int:
        ...
    @height.setter
    def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def instanceNum(self) -> int:
        ...
    @instanceNum.setter
    def instanceNum(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def quality(self) -> int:
        ...
    @quality.setter
    def quality(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def width(self) -> int:
        ...
    @width.setter
    def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class IMUReport:
    class Accuracy:
        """
        Members:
        
          UNRELIABLE
        
          LOW
        
          MEDIUM
        
          HIGH
        """
        HIGH: typing.ClassVar[IMUReport.Accuracy]
        LOW: typing.ClassVar[IMUReport.Accuracy]
        MEDIUM: typing.ClassVar[IMUReport.Accuracy]
        UNRELIABLE: typing.ClassVar[IMUReport.Accuracy]
        __members__: typing.ClassVar[dict[str, IMUReport.Accuracy]]
        @typing.overload
        def __eq__(self, other: IMUReport.Accuracy) -> bool:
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
        def __ne__(self, other: IMUReport.Accuracy) -> bool:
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
    accuracy: IMUReport.Accuracy
    timestamp: Timestamp
    tsDevice: Timestamp
    def __init__(self) -> None:
        ...
    def getSequenceNum(self) -> int:
        """
        Retrieves IMU report sequence number
        """
    def getTimestamp(self) -> datetime.timedelta:
        """
        Retrieves timestamp related to vnt::Clock::now()
        """
    def getTimestampDevice(self) -> datetime.timedelta:
        """
        Retrieves timestamp directly captured from device's monotonic clock, not
        synchronized to host time. Used mostly for debugging
        """
    def getTimestampSystem(self) -> datetime.datetime | None:
        """
        Retrieves timestamp directly captured from device's system clock, can be
        synchronized with PTP
        """
    @property
    def sequence(self) -> int:
        ...
    @sequence.setter
    def sequence(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def tsSystem(self) -> Timestamp | None:
        """
        Generation timestamp, direct device system clock
        """
    @tsSystem.setter
    def tsSystem(self, arg1: Timestamp | None) -> None:
        ...
class IMUReportAccelerometer(IMUReport):
    """
    Accelerometer
    
    Units are [m/s^2]
    """
    def __init__(self) -> None:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def z(self) -> float:
        ...
    @z.setter
    def z(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class IMUReportGyroscope(IMUReport):
    """
    Gyroscope
    
    Units are [rad/s]
    """
    def __init__(self) -> None:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def z(self) -> float:
        ...
    @z.setter
    def z(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class IMUReportMagneticField(IMUReport):
    """
    Magnetic field
    
    Units are [uTesla]
    """
    def __init__(self) -> None:
        ...
    @property
    def x(self) -> float:
        ...
    @x.setter
    def x(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def y(self) -> float:
        ...
    @y.setter
    def y(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def z(self) -> float:
        ...
    @z.setter
    def z(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class IMUReportRotationVectorWAcc(IMUReport):
    """
    Rotation Vector with Accuracy
    
    Contains quaternion components: i,j,k,real
    """
    def __init__(self) -> None:
        ...
    @property
    def i(self) -> float:
        ...
    @i.setter
    def i(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def j(self) -> float:
        ...
    @j.setter
    def j(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def k(self) -> float:
        ...
    @k.setter
    def k(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def real(self) -> float:
        ...
    @real.setter
    def real(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def rotationVectorAccuracy(self) -> float:
        ...
    @rotationVectorAccuracy.setter
    def rotationVectorAccuracy(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class IMUPacket:
    """
    IMU output
    
    Contains combined output for all possible modes. Only the enabled outputs are
    populated.
    """
    acceleroMeter: IMUReportAccelerometer
    gyroscope: IMUReportGyroscope
    magneticField: IMUReportMagneticField
    rotationVector: IMUReportRotationVectorWAcc
    def __init__(self) -> None:
        ...
class IMUData(Buffer, ProtoSerializable):
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def packets(self) -> list[IMUPacket]:
        ...
    @packets.setter
    def packets(self, arg1: collections.abc.Sequence[IMUPacket]) -> None:
        ...
class CameraControl(Buffer):
    """
    CameraControl message. Specifies various camera control commands like:
    
    - Still capture
    
    - Auto/manual focus
    
    - Auto/manual white balance
    
    - Auto/manual exposure
    
    - Anti banding
    
    - ...
    
    By default the camera enables 3A, with auto-focus in `CONTINUOUS_VIDEO` mode,
    auto-white-balance in `AUTO` mode, and auto-exposure with anti-banding for 50Hz
    mains frequency.
    """
    class ManualExposureParams:
        def __init__(self) -> None:
            ...
        @property
        def exposureTimeUs(self) -> int:
            ...
        @exposureTimeUs.setter
        def exposureTimeUs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def frameDurationUs(self) -> int:
            ...
        @frameDurationUs.setter
        def frameDurationUs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def sensitivityIso(self) -> int:
            ...
        @sensitivityIso.setter
        def sensitivityIso(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class RegionParams:
        def __init__(self) -> None:
            ...
        @property
        def height(self) -> int:
            ...
        @height.setter
        def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def priority(self) -> int:
            ...
        @priority.setter
        def priority(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def width(self) -> int:
            ...
        @width.setter
        def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def x(self) -> int:
            ...
        @x.setter
        def x(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def y(self) -> int:
            ...
        @y.setter
        def y(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class Command:
        """
        Members:
        
          AF_LENS_RANGE
        
          EXTERNAL_TRIGGER
        
          FRAME_SYNC
        
          HDR
        
          MOVE_LENS_RAW
        
          STROBE_CONFIG
        
          STROBE_TIMINGS
        
          START_STREAM
        
          STOP_STREAM
        
          STILL_CAPTURE
        
          MOVE_LENS
        
          AF_TRIGGER
        
          AE_MANUAL
        
          AE_AUTO
        
          AWB_MODE
        
          SCENE_MODE
        
          ANTIBANDING_MODE
        
          EXPOSURE_COMPENSATION
        
          AE_LOCK
        
          AE_TARGET_FPS_RANGE
        
          AWB_LOCK
        
          CAPTURE_INTENT
        
          CONTROL_MODE
        
          FRAME_DURATION
        
          SENSITIVITY
        
          EFFECT_MODE
        
          AF_MODE
        
          NOISE_REDUCTION_STRENGTH
        
          SATURATION
        
          BRIGHTNESS
        
          STREAM_FORMAT
        
          RESOLUTION
        
          SHARPNESS
        
          CUSTOM_USECASE
        
          CUSTOM_CAPT_MODE
        
          CUSTOM_EXP_BRACKETS
        
          CUSTOM_CAPTURE
        
          CONTRAST
        
          AE_REGION
        
          AF_REGION
        
          LUMA_DENOISE
        
          CHROMA_DENOISE
        
          WB_COLOR_TEMP
        
          AE_MAX_ISO
        """
        AE_AUTO: typing.ClassVar[CameraControl.Command]
        AE_LOCK: typing.ClassVar[CameraControl.Command]
        AE_MANUAL: typing.ClassVar[CameraControl.Command]
        AE_MAX_ISO: typing.ClassVar[CameraControl.Command]
        AE_REGION: typing.ClassVar[CameraControl.Command]
        AE_TARGET_FPS_RANGE: typing.ClassVar[CameraControl.Command]
        AF_LENS_RANGE: typing.ClassVar[CameraControl.Command]
        AF_MODE: typing.ClassVar[CameraControl.Command]
        AF_REGION: typing.ClassVar[CameraControl.Command]
        AF_TRIGGER: typing.ClassVar[CameraControl.Command]
        ANTIBANDING_MODE: typing.ClassVar[CameraControl.Command]
        AWB_LOCK: typing.ClassVar[CameraControl.Command]
        AWB_MODE: typing.ClassVar[CameraControl.Command]
        BRIGHTNESS: typing.ClassVar[CameraControl.Command]
        CAPTURE_INTENT: typing.ClassVar[CameraControl.Command]
        CHROMA_DENOISE: typing.ClassVar[CameraControl.Command]
        CONTRAST: typing.ClassVar[CameraControl.Command]
        CONTROL_MODE: typing.ClassVar[CameraControl.Command]
        CUSTOM_CAPTURE: typing.ClassVar[CameraControl.Command]
        CUSTOM_CAPT_MODE: typing.ClassVar[CameraControl.Command]
        CUSTOM_EXP_BRACKETS: typing.ClassVar[CameraControl.Command]
        CUSTOM_USECASE: typing.ClassVar[CameraControl.Command]
        EFFECT_MODE: typing.ClassVar[CameraControl.Command]
        EXPOSURE_COMPENSATION: typing.ClassVar[CameraControl.Command]
        EXTERNAL_TRIGGER: typing.ClassVar[CameraControl.Command]
        FRAME_DURATION: typing.ClassVar[CameraControl.Command]
        FRAME_SYNC: typing.ClassVar[CameraControl.Command]
        HDR: typing.ClassVar[CameraControl.Command]
        LUMA_DENOISE: typing.ClassVar[CameraControl.Command]
        MOVE_LENS: typing.ClassVar[CameraControl.Command]
        MOVE_LENS_RAW: typing.ClassVar[CameraControl.Command]
        NOISE_REDUCTION_STRENGTH: typing.ClassVar[CameraControl.Command]
        RESOLUTION: typing.ClassVar[CameraControl.Command]
        SATURATION: typing.ClassVar[CameraControl.Command]
        SCENE_MODE: typing.ClassVar[CameraControl.Command]
        SENSITIVITY: typing.ClassVar[CameraControl.Command]
        SHARPNESS: typing.ClassVar[CameraControl.Command]
        START_STREAM: typing.ClassVar[CameraControl.Command]
        STILL_CAPTURE: typing.ClassVar[CameraControl.Command]
        STOP_STREAM: typing.ClassVar[CameraControl.Command]
        STREAM_FORMAT: typing.ClassVar[CameraControl.Command]
        STROBE_CONFIG: typing.ClassVar[CameraControl.Command]
        STROBE_TIMINGS: typing.ClassVar[CameraControl.Command]
        WB_COLOR_TEMP: typing.ClassVar[CameraControl.Command]
        __members__: typing.ClassVar[dict[str, CameraControl.Command]]
        @typing.overload
        def __eq__(self, other: CameraControl.Command) -> bool:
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
        def __ne__(self, other: CameraControl.Command) -> bool:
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
    class AutoFocusMode:
        """
        Members:
        
          OFF
        
          AUTO
        
          MACRO
        
          CONTINUOUS_VIDEO
        
          CONTINUOUS_PICTURE
        
          EDOF
        """
        AUTO: typing.ClassVar[CameraControl.AutoFocusMode]
        CONTINUOUS_PICTURE: typing.ClassVar[CameraControl.AutoFocusMode]
        CONTINUOUS_VIDEO: typing.ClassVar[CameraControl.AutoFocusMode]
        EDOF: typing.ClassVar[CameraControl.AutoFocusMode]
        MACRO: typing.ClassVar[CameraControl.AutoFocusMode]
        OFF: typing.ClassVar[CameraControl.AutoFocusMode]
        __members__: typing.ClassVar[dict[str, CameraControl.AutoFocusMode]]
        @typing.overload
        def __eq__(self, other: CameraControl.AutoFocusMode) -> bool:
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
        def __ne__(self, other: CameraControl.AutoFocusMode) -> bool:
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
    class AutoWhiteBalanceMode:
        """
        Members:
        
          OFF
        
          AUTO
        
          INCANDESCENT
        
          FLUORESCENT
        
          WARM_FLUORESCENT
        
          DAYLIGHT
        
          CLOUDY_DAYLIGHT
        
          TWILIGHT
        
          SHADE
        """
        AUTO: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        CLOUDY_DAYLIGHT: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        DAYLIGHT: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        FLUORESCENT: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        INCANDESCENT: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        OFF: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        SHADE: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        TWILIGHT: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        WARM_FLUORESCENT: typing.ClassVar[CameraControl.AutoWhiteBalanceMode]
        __members__: typing.ClassVar[dict[str, CameraControl.AutoWhiteBalanceMode]]
        @typing.overload
        def __eq__(self, other: CameraControl.AutoWhiteBalanceMode) -> bool:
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
        def __ne__(self, other: CameraControl.AutoWhiteBalanceMode) -> bool:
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
    class SceneMode:
        """
        Members:
        
          UNSUPPORTED
        
          FACE_PRIORITY
        
          ACTION
        
          PORTRAIT
        
          LANDSCAPE
        
          NIGHT
        
          NIGHT_PORTRAIT
        
          THEATRE
        
          BEACH
        
          SNOW
        
          SUNSET
        
          STEADYPHOTO
        
          FIREWORKS
        
          SPORTS
        
          PARTY
        
          CANDLELIGHT
        
          BARCODE
        """
        ACTION: typing.ClassVar[CameraControl.SceneMode]
        BARCODE: typing.ClassVar[CameraControl.SceneMode]
        BEACH: typing.ClassVar[CameraControl.SceneMode]
        CANDLELIGHT: typing.ClassVar[CameraControl.SceneMode]
        FACE_PRIORITY: typing.ClassVar[CameraControl.SceneMode]
        FIREWORKS: typing.ClassVar[CameraControl.SceneMode]
        LANDSCAPE: typing.ClassVar[CameraControl.SceneMode]
        NIGHT: typing.ClassVar[CameraControl.SceneMode]
        NIGHT_PORTRAIT: typing.ClassVar[CameraControl.SceneMode]
        PARTY: typing.ClassVar[CameraControl.SceneMode]
        PORTRAIT: typing.ClassVar[CameraControl.SceneMode]
        SNOW: typing.ClassVar[CameraControl.SceneMode]
        SPORTS: typing.ClassVar[CameraControl.SceneMode]
        STEADYPHOTO: typing.ClassVar[CameraControl.SceneMode]
        SUNSET: typing.ClassVar[CameraControl.SceneMode]
        THEATRE: typing.ClassVar[CameraControl.SceneMode]
        UNSUPPORTED: typing.ClassVar[CameraControl.SceneMode]
        __members__: typing.ClassVar[dict[str, CameraControl.SceneMode]]
        @typing.overload
        def __eq__(self, other: CameraControl.SceneMode) -> bool:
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
        def __ne__(self, other: CameraControl.SceneMode) -> bool:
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
    class ControlMode:
        """
        Members:
        
          OFF
        
          AUTO
        
          USE_SCENE_MODE
        """
        AUTO: typing.ClassVar[CameraControl.ControlMode]
        OFF: typing.ClassVar[CameraControl.ControlMode]
        USE_SCENE_MODE: typing.ClassVar[CameraControl.ControlMode]
        __members__: typing.ClassVar[dict[str, CameraControl.ControlMode]]
        @typing.overload
        def __eq__(self, other: CameraControl.ControlMode) -> bool:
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
        def __ne__(self, other: CameraControl.ControlMode) -> bool:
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
    class CaptureIntent:
        """
        Members:
        
          CUSTOM
        
          PREVIEW
        
          STILL_CAPTURE
        
          VIDEO_RECORD
        
          VIDEO_SNAPSHOT
        
          ZERO_SHUTTER_LAG
        """
        CUSTOM: typing.ClassVar[CameraControl.CaptureIntent]
        PREVIEW: typing.ClassVar[CameraControl.CaptureIntent]
        STILL_CAPTURE: typing.ClassVar[CameraControl.CaptureIntent]
        VIDEO_RECORD: typing.ClassVar[CameraControl.CaptureIntent]
        VIDEO_SNAPSHOT: typing.ClassVar[CameraControl.CaptureIntent]
        ZERO_SHUTTER_LAG: typing.ClassVar[CameraControl.CaptureIntent]
        __members__: typing.ClassVar[dict[str, CameraControl.CaptureIntent]]
        @typing.overload
        def __eq__(self, other: CameraControl.CaptureIntent) -> bool:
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
        def __ne__(self, other: CameraControl.CaptureIntent) -> bool:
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
    class AntiBandingMode:
        """
        Members:
        
          OFF
        
          MAINS_50_HZ
        
          MAINS_60_HZ
        
          AUTO
        """
        AUTO: typing.ClassVar[CameraControl.AntiBandingMode]
        MAINS_50_HZ: typing.ClassVar[CameraControl.AntiBandingMode]
        MAINS_60_HZ: typing.ClassVar[CameraControl.AntiBandingMode]
        OFF: typing.ClassVar[CameraControl.AntiBandingMode]
        __members__: typing.ClassVar[dict[str, CameraControl.AntiBandingMode]]
        @typing.overload
        def __eq__(self, other: CameraControl.AntiBandingMode) -> bool:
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
        def __ne__(self, other: CameraControl.AntiBandingMode) -> bool:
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
    class EffectMode:
        """
        Members:
        
          OFF
        
          MONO
        
          NEGATIVE
        
          SOLARIZE
        
          SEPIA
        
          POSTERIZE
        
          WHITEBOARD
        
          BLACKBOARD
        
          AQUA
        """
        AQUA: typing.ClassVar[CameraControl.EffectMode]
        BLACKBOARD: typing.ClassVar[CameraControl.EffectMode]
        MONO: typing.ClassVar[CameraControl.EffectMode]
        NEGATIVE: typing.ClassVar[CameraControl.EffectMode]
        OFF: typing.ClassVar[CameraControl.EffectMode]
        POSTERIZE: typing.ClassVar[CameraControl.EffectMode]
        SEPIA: typing.ClassVar[CameraControl.EffectMode]
        SOLARIZE: typing.ClassVar[CameraControl.EffectMode]
        WHITEBOARD: typing.ClassVar[CameraControl.EffectMode]
        __members__: typing.ClassVar[dict[str, CameraControl.EffectMode]]
        @typing.overload
        def __eq__(self, other: CameraControl.EffectMode) -> bool:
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
        def __ne__(self, other: CameraControl.EffectMode) -> bool:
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
    class FrameSyncMode:
        """
        Members:
        
          AUTO
        
          OFF
        
          OUTPUT
        
          INPUT
        
          TIME_PTP
        """
        AUTO: typing.ClassVar[CameraControl.FrameSyncMode]
        INPUT: typing.ClassVar[CameraControl.FrameSyncMode]
        OFF: typing.ClassVar[CameraControl.FrameSyncMode]
        OUTPUT: typing.ClassVar[CameraControl.FrameSyncMode]
        TIME_PTP: typing.ClassVar[CameraControl.FrameSyncMode]
        __members__: typing.ClassVar[dict[str, CameraControl.FrameSyncMode]]
        @typing.overload
        def __eq__(self, other: CameraControl.FrameSyncMode) -> bool:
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
        def __ne__(self, other: CameraControl.FrameSyncMode) -> bool:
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
    aeLockMode: bool
    aeRegion: CameraControl.RegionParams
    afRegion: CameraControl.RegionParams
    antiBandingMode: CameraControl.AntiBandingMode
    autoFocusMode: CameraControl.AutoFocusMode
    awbLockMode: bool
    awbMode: CameraControl.AutoWhiteBalanceMode
    captureIntent: CameraControl.CaptureIntent
    controlMode: CameraControl.ControlMode
    effectMode: CameraControl.EffectMode
    enableHdr: bool
    expManual: CameraControl.ManualExposureParams
    frameSyncMode: CameraControl.FrameSyncMode
    sceneMode: CameraControl.SceneMode
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def clearCommand(self, arg0: CameraControl.Command) -> None:
        """
        Clear the command's bit of cmdMask.
        """
    def clearMiscControls(self) -> None:
        """
        Clear the list of miscellaneous controls set by `setMisc`
        """
    def getCaptureStill(self) -> bool:
        """
        Check whether command to capture a still is set
        """
    def getCommand(self, arg0: CameraControl.Command) -> bool:
        """
        Whether the command's bit of cmdMask is set.
        """
    def getExposureTime(self) -> datetime.timedelta:
        """
        Retrieves exposure time
        """
    def getHdr(self) -> bool:
        """
        Whether or not HDR (High Dynamic Range) mode is enabled
        """
    def getLensPosition(self) -> int:
        """
        Retrieves lens position, range 0..255. Returns -1 if not available
        """
    def getLensPositionRaw(self) -> float:
        """
        Retrieves lens position, range 0.0f..1.0f.
        """
    def getMiscControls(self) -> list[tuple[str, str]]:
        """
        Get the list of miscellaneous controls set by `setMisc`
        """
    def getSensitivity(self) -> int:
        """
        Retrieves sensitivity, as an ISO value
        """
    def setAntiBandingMode(self, mode: CameraControl.AntiBandingMode) -> CameraControl:
        """
        Set a command to specify anti-banding mode. Anti-banding / anti-flicker works in
        auto-exposure mode, by controlling the exposure time to be applied in multiples
        of half the mains period, for example in multiple of 10ms for 50Hz (period
        20ms) AC-powered illumination sources.
        """
    def setAutoExposureCompensation(self, compensation: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to specify auto exposure compensation
        
        Parameter ``compensation``:
            Compensation value between -9..9, default 0
        """
    def setAutoExposureEnable(self) -> CameraControl:
        """
        Set a command to enable auto exposure
        """
    @typing.overload
    def setAutoExposureLimit(self, maxExposureTimeUs: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to specify the maximum exposure time limit for auto-exposure
        
        Parameter ``maxExposureTimeUs``:
            Maximum exposure time in microseconds
        """
    @typing.overload
    def setAutoExposureLimit(self, maxExposureTime: datetime.timedelta) -> CameraControl:
        """
        Set a command to specify the maximum exposure time limit for auto-exposure
        
        Parameter ``maxExposureTime``:
            Maximum exposure time
        """
    def setAutoExposureLock(self, lock: bool) -> CameraControl:
        """
        Set a command to specify lock auto exposure
        
        Parameter ``lock``:
            Auto exposure lock mode enabled or disabled
        """
    def setAutoExposureMaxISO(self, aeMaxISO: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to specify the maximum ISO auto-exposure may use
        """
    @typing.overload
    def setAutoExposureRegion(self, startX: typing.SupportsInt | typing.SupportsIndex, startY: typing.SupportsInt | typing.SupportsIndex, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to specify auto exposure region in pixels. Note: the region
        should be mapped to the configured sensor resolution, before ISP scaling
        """
    @typing.overload
    def setAutoExposureRegion(self, rect: Rect, transformation: ImgTransformation) -> CameraControl:
        """
        Set a command to specify auto exposure region from a rectangle in a frame and
        that frame's transformation
        """
    def setAutoFocusLensRange(self, infinityPosition: typing.SupportsInt | typing.SupportsIndex, macroPosition: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set autofocus lens range, `infinityPosition < macroPosition`, valid values
        `0..255`. May help to improve autofocus in case the lens adjustment is not
        typical/tuned
        """
    def setAutoFocusMode(self, mode: CameraControl.AutoFocusMode) -> CameraControl:
        """
        Set a command to specify autofocus mode
        """
    @typing.overload
    def setAutoFocusRegion(self, startX: typing.SupportsInt | typing.SupportsIndex, startY: typing.SupportsInt | typing.SupportsIndex, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to specify focus region in pixels. Note: the region should be
        mapped to the configured sensor resolution, before ISP scaling
        """
    @typing.overload
    def setAutoFocusRegion(self, rect: Rect, transformation: ImgTransformation) -> CameraControl:
        """
        Set a command to specify focus region from a rectangle in a frame (pixels or
        normalized) and that frame's transformation; the region is mapped back to the
        source frame and clamped to it
        """
    def setAutoFocusTrigger(self) -> CameraControl:
        """
        Set a command to trigger autofocus
        """
    def setAutoWhiteBalanceLock(self, lock: bool) -> CameraControl:
        """
        Set a command to specify auto white balance lock
        """
    def setAutoWhiteBalanceMode(self, mode: CameraControl.AutoWhiteBalanceMode) -> CameraControl:
        """
        Set a command to specify auto white balance mode
        """
    def setBrightness(self, value: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to adjust image brightness
        
        Parameter ``value``:
            Brightness, range -10..10, default 0
        """
    def setCaptureIntent(self, mode: CameraControl.CaptureIntent) -> CameraControl:
        """
        Set a command to specify capture intent mode
        """
    def setCaptureStill(self, capture: bool) -> CameraControl:
        """
        Set a command to capture a still image (False withdraws the request)
        """
    def setChromaDenoise(self, value: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to adjust chroma denoise amount
        
        Parameter ``value``:
            Chroma denoise amount, range 0..4, default 1
        """
    def setCommand(self, cmd: CameraControl.Command, value: bool = True) -> None:
        """
        Set (value True) or clear (False) the command's bit of cmdMask. Commands are
        bits 0..63: a larger value raises ValueError.
        """
    def setContrast(self, value: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to adjust image contrast
        
        Parameter ``value``:
            Contrast, range -10..10, default 0
        """
    def setControlMode(self, mode: CameraControl.ControlMode) -> CameraControl:
        """
        Set a command to specify control mode
        """
    def setEffectMode(self, mode: CameraControl.EffectMode) -> CameraControl:
        """
        Set a command to specify effect mode
        """
    def setExternalTrigger(self, numFramesBurst: typing.SupportsInt | typing.SupportsIndex, numFramesDiscard: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to enable external trigger snapshot mode
        
        A rising edge on the sensor FSIN pin will make it capture a sequence of
        `numFramesBurst` frames. First `numFramesDiscard` will be skipped as configured
        (can be set to 0 as well), as they may have degraded quality
        """
    def setFrameSyncMode(self, mode: CameraControl.FrameSyncMode) -> CameraControl:
        """
        Set the frame sync mode for continuous streaming operation mode, translating
        to how the camera pin FSIN/FSYNC is used: input/output/disabled
        """
    def setHdr(self, enable: bool) -> CameraControl:
        """
        Whether or not to enable HDR (High Dynamic Range) mode
        """
    def setLumaDenoise(self, value: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to adjust luma denoise amount
        
        Parameter ``value``:
            Luma denoise amount, range 0..4, default 1
        """
    @typing.overload
    def setManualExposure(self, exposureTimeUs: typing.SupportsInt | typing.SupportsIndex, sensitivityIso: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to manually specify exposure
        
        Parameter ``exposureTimeUs``:
            Exposure time in microseconds
        
        Parameter ``sensitivityIso``:
            Sensitivity as ISO value, usual range 100..1600
        """
    @typing.overload
    def setManualExposure(self, exposureTime: datetime.timedelta, sensitivityIso: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to manually specify exposure
        
        Parameter ``exposureTime``:
            Exposure time
        
        Parameter ``sensitivityIso``:
            Sensitivity as ISO value, usual range 100..1600
        """
    def setManualFocus(self, lensPosition: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to specify manual focus position
        
        Parameter ``lensPosition``:
            specify lens position 0..255
        """
    def setManualFocusRaw(self, lensPositionRaw: typing.SupportsFloat | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to specify manual focus position (more precise control).
        
        Parameter ``lensPositionRaw``:
            specify lens position 0.0f .. 1.0f
        """
    def setManualWhiteBalance(self, colorTemperatureK: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to manually specify white-balance color correction
        
        Parameter ``colorTemperatureK``:
            Light source color temperature in kelvins, range 1000..12000
        """
    @typing.overload
    def setMisc(self, control: str, value: str) -> CameraControl:
        """
        Set a miscellaneous control. The controls set by this function get appended
        to a list, processed after the standard controls
        """
    @typing.overload
    def setMisc(self, control: str, value: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a miscellaneous control, the value given as an integer
        """
    @typing.overload
    def setMisc(self, control: str, value: typing.SupportsFloat | typing.SupportsIndex) -> CameraControl:
        """
        Set a miscellaneous control, the value given as a float
        """
    def setSaturation(self, value: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to adjust image saturation
        
        Parameter ``value``:
            Saturation, range -10..10, default 0
        """
    def setSceneMode(self, mode: CameraControl.SceneMode) -> CameraControl:
        """
        Set a command to specify scene mode
        """
    def setSharpness(self, value: typing.SupportsInt | typing.SupportsIndex) -> CameraControl:
        """
        Set a command to adjust image sharpness
        
        Parameter ``value``:
            Sharpness, range 0..4, default 1
        """
    def setStartStreaming(self) -> CameraControl:
        """
        Set a command to start streaming
        """
    def setStopStreaming(self) -> CameraControl:
        """
        Set a command to stop streaming
        """
    def setStrobeDisable(self) -> CameraControl:
        """
        Disable STROBE output
        """
    def setStrobeExternal(self, gpioNumber: typing.SupportsInt | typing.SupportsIndex, activeLevel: typing.SupportsInt | typing.SupportsIndex = 1) -> CameraControl:
        """
        Enable STROBE output driven by a GPIO of the device's processor. Timing normally
        needs a frame-sync or trigger input on the processor (usually GPIO 41)
        """
    def setStrobeSensor(self, activeLevel: typing.SupportsInt | typing.SupportsIndex = 1) -> CameraControl:
        """
        Enable STROBE output on sensor pin. For normal streaming mode, the strobe will
        be active for the exposure of each frame. Many sensors only support high-active
        """
    @property
    def aeMaxExposureTimeUs(self) -> int:
        ...
    @aeMaxExposureTimeUs.setter
    def aeMaxExposureTimeUs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def aeMaxISO(self) -> int:
        ...
    @aeMaxISO.setter
    def aeMaxISO(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def brightness(self) -> int:
        ...
    @brightness.setter
    def brightness(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def chromaDenoise(self) -> int:
        ...
    @chromaDenoise.setter
    def chromaDenoise(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def cmdMask(self) -> int:
        ...
    @cmdMask.setter
    def cmdMask(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def contrast(self) -> int:
        ...
    @contrast.setter
    def contrast(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def expCompensation(self) -> int:
        ...
    @expCompensation.setter
    def expCompensation(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def lensPosAutoInfinity(self) -> int:
        ...
    @lensPosAutoInfinity.setter
    def lensPosAutoInfinity(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def lensPosAutoMacro(self) -> int:
        ...
    @lensPosAutoMacro.setter
    def lensPosAutoMacro(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def lensPosition(self) -> int:
        ...
    @lensPosition.setter
    def lensPosition(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def lensPositionRaw(self) -> float:
        ...
    @lensPositionRaw.setter
    def lensPositionRaw(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def lowPowerNumFramesBurst(self) -> int:
        ...
    @lowPowerNumFramesBurst.setter
    def lowPowerNumFramesBurst(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def lowPowerNumFramesDiscard(self) -> int:
        ...
    @lowPowerNumFramesDiscard.setter
    def lowPowerNumFramesDiscard(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def lumaDenoise(self) -> int:
        ...
    @lumaDenoise.setter
    def lumaDenoise(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def miscControls(self) -> list[tuple[str, str]]:
        ...
    @miscControls.setter
    def miscControls(self, arg1: collections.abc.Sequence[tuple[str, str]]) -> None:
        ...
    @property
    def saturation(self) -> int:
        ...
    @saturation.setter
    def saturation(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def sharpness(self) -> int:
        ...
    @sharpness.setter
    def sharpness(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def wbColorTemp(self) -> int:
        ...
    @wbColorTemp.setter
    def wbColorTemp(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class MessageGroup(Buffer):
    class _Iterator:
        def __iter__(self) -> typing.Self:
            ...
        def __next__(self) -> tuple[str, ADatatype]:
            ...
    def __contains__(self, arg0: typing.Any) -> bool:
        ...
    def __getitem__(self, arg0: str) -> ADatatype:
        ...
    def __init__(self) -> None:
        ...
    def __iter__(self) -> MessageGroup._Iterator:
        ...
    def __repr__(self) -> str:
        ...
    def __setitem__(self, arg0: str, arg1: ADatatype) -> None:
        ...
    def getIntervalNs(self) -> int:
        """
        Retrieves interval between the first and the last message in the group,
        measured with the timestamp source that produced the group.
        """
    def getMessageNames(self) -> list[str]:
        """
        Gets the names of messages in the group
        """
    def getNumMessages(self) -> int:
        ...
    def getTimestampSource(self) -> SyncProperties.TimestampSource:
        """
        Get the timestamp source this group was synced with.
        """
    def isSynced(self, thresholdNs: typing.SupportsInt | typing.SupportsIndex) -> bool:
        """
        True if all messages in the group are in the interval
        
        Parameter ``thresholdNs``:
            Maximal interval between messages
        """
    def setTimestampSource(self, source: SyncProperties.TimestampSource) -> None:
        """
        Set the timestamp source this group was synced with. Used by the host Sync node;
        groups received from a device keep the DEVICE default.
        """
class TensorInfo:
    """
    TensorInfo structure
    """
    class DataType:
        """
        Members:
        
          FP16
        
          U8F
        
          U16F
        
          INT
        
          FP32
        
          I8
        
          FP64
        """
        FP16: typing.ClassVar[TensorInfo.DataType]
        FP32: typing.ClassVar[TensorInfo.DataType]
        FP64: typing.ClassVar[TensorInfo.DataType]
        I8: typing.ClassVar[TensorInfo.DataType]
        INT: typing.ClassVar[TensorInfo.DataType]
        U16F: typing.ClassVar[TensorInfo.DataType]
        U8F: typing.ClassVar[TensorInfo.DataType]
        __members__: typing.ClassVar[dict[str, TensorInfo.DataType]]
        @typing.overload
        def __eq__(self, other: TensorInfo.DataType) -> bool:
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
        def __ne__(self, other: TensorInfo.DataType) -> bool:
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
    class StorageOrder:
        """
        Members:
        
          NHWC
        
          NHCW
        
          NCHW
        
          HWC
        
          CHW
        
          WHC
        
          HCW
        
          WCH
        
          CWH
        
          NC
        
          CN
        
          C
        
          H
        
          W
        """
        C: typing.ClassVar[TensorInfo.StorageOrder]
        CHW: typing.ClassVar[TensorInfo.StorageOrder]
        CN: typing.ClassVar[TensorInfo.StorageOrder]
        CWH: typing.ClassVar[TensorInfo.StorageOrder]
        H: typing.ClassVar[TensorInfo.StorageOrder]
        HCW: typing.ClassVar[TensorInfo.StorageOrder]
        HWC: typing.ClassVar[TensorInfo.StorageOrder]
        NC: typing.ClassVar[TensorInfo.StorageOrder]
        NCHW: typing.ClassVar[TensorInfo.StorageOrder]
        NHCW: typing.ClassVar[TensorInfo.StorageOrder]
        NHWC: typing.ClassVar[TensorInfo.StorageOrder]
        W: typing.ClassVar[TensorInfo.StorageOrder]
        WCH: typing.ClassVar[TensorInfo.StorageOrder]
        WHC: typing.ClassVar[TensorInfo.StorageOrder]
        __members__: typing.ClassVar[dict[str, TensorInfo.StorageOrder]]
        @typing.overload
        def __eq__(self, other: TensorInfo.StorageOrder) -> bool:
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
        def __ne__(self, other: TensorInfo.StorageOrder) -> bool:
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
    dataType: TensorInfo.DataType
    name: str
    order: TensorInfo.StorageOrder
    quantization: bool
    def __init__(self) -> None:
        ...
    def getChannelStride(self) -> int:
        ...
    def getChannels(self) -> int:
        ...
    def getDataTypeSize(self) -> int:
        ...
    def getHeight(self) -> int:
        ...
    def getHeightStride(self) -> int:
        ...
    def getTensorSize(self) -> int:
        ...
    def getWidth(self) -> int:
        ...
    def getWidthStride(self) -> int:
        ...
    def validateStorageOrder(self) -> None:
        ...
    @property
    def dims(self) -> list[int]:
        ...
    @dims.setter
    def dims(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def numDimensions(self) -> int:
        ...
    @numDimensions.setter
    def numDimensions(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def offset(self) -> int:
        ...
    @offset.setter
    def offset(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def qpScale(self) -> float:
        ...
    @qpScale.setter
    def qpScale(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def qpZp(self) -> float:
        ...
    @qpZp.setter
    def qpZp(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def strides(self) -> list[int]:
        ...
    @strides.setter
    def strides(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class NNData(Buffer, ProtoSerializable):
    """
    NNData message. Carries tensors and their metadata
    """
    @typing.overload
    def __init__(self) -> None:
        """
        Construct NNData message.
        """
    @typing.overload
    def __init__(self, size: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @typing.overload
    def addTensor(self, name: str, tensor: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], storageOrder: TensorInfo.StorageOrder) -> NNData:
        """
        Add a tensor to this NNData object. The provided array is stored as a 1xN tensor
        where N is the length of the array.
        
        Args:
            name: Name of the tensor
            data: array
        
        Returns:
            NNData&: reference to this object
        """
    @typing.overload
    def addTensor(self, name: str, tensor: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], storageOrder: TensorInfo.StorageOrder) -> NNData:
        """
        Add a tensor to this NNData object. The provided array is stored as a 1xN tensor
        where N is the length of the array.
        
        Args:
            name: Name of the tensor
            data: array
        
        Returns:
            NNData&: reference to this object
        """
    @typing.overload
    def addTensor(self, name: str, tensor: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], storageOrder: TensorInfo.StorageOrder) -> NNData:
        """
        Add a tensor to this NNData object. The provided array is stored as a 1xN tensor
        where N is the length of the array.
        
        Args:
            name: Name of the tensor
            data: array
        
        Returns:
            NNData&: reference to this object
        """
    @typing.overload
    def addTensor(self, name: str, tensor: typing.Annotated[numpy.typing.ArrayLike, numpy.int32], storageOrder: TensorInfo.StorageOrder) -> NNData:
        ...
    @typing.overload
    def addTensor(self, name: str, tensor: typing.Annotated[numpy.typing.ArrayLike, numpy.float32], storageOrder: TensorInfo.StorageOrder) -> NNData:
        ...
    @typing.overload
    def addTensor(self, name: str, tensor: typing.Annotated[numpy.typing.ArrayLike, numpy.float64], storageOrder: TensorInfo.StorageOrder) -> NNData:
        ...
    @typing.overload
    def addTensor(self, name: str, tensor: typing.Any, dataType: TensorInfo.DataType) -> None:
        """
        Add a tensor to this NNData object. The provided array is stored as a 1xN tensor
        where N is the length of the array.
        
        Args:
            name: Name of the tensor
            data: array
        
        Returns:
            NNData&: reference to this object
        """
    @typing.overload
    def addTensor(self, name: str, tensor: typing.Any) -> None:
        ...
    def getAllLayerNames(self) -> list[str]:
        """
        Returns:
            Names of all layers added
        """
    def getAllLayers(self) -> list[TensorInfo]:
        """
        Returns:
            All layers and their information
        """
    @typing.overload
    def getFirstTensor(self, dequantize: bool = False) -> numpy.ndarray:
        """
        Convenience function to retrieve values from the first tensor
        
        Returns:
            numpy.ndarray: the tensor's values, int32 for integer tensors (float32 when dequantized),
            float64 for FP64 tensors and float32 otherwise
        """
    @typing.overload
    def getFirstTensor(self, storageOrder: TensorInfo.StorageOrder, dequantize: bool = False) -> numpy.ndarray:
        """
        Convenience function to retrieve values from the first tensor
        
        Returns:
            numpy.ndarray: the tensor's values, int32 for integer tensors (float32 when dequantized),
            float64 for FP64 tensors and float32 otherwise
        """
    def getFirstTensorDatatype(self) -> TensorInfo.DataType:
        """
        Get the datatype of the first tensor
        """
    @typing.overload
    def getLayerDatatype(self, name: str) -> TensorInfo.DataType | None:
        """
        Retrieve datatype of a layers tensor
        
        Parameter ``name``:
            Name of the layer
        
        Parameter ``datatype``:
            Datatype of layer's tensor (an object of your own; it is changed in place)
        
        Returns:
            True if layer exists, false otherwise
        """
    @typing.overload
    def getLayerDatatype(self, name: str, datatype: TensorInfo.DataType) -> bool:
        """
        Retrieve datatype of a layers tensor
        
        Parameter ``name``:
            Name of the layer
        
        Parameter ``datatype``:
            Datatype of layer's tensor (an object of your own; it is changed in place)
        
        Returns:
            True if layer exists, false otherwise
        """
    @typing.overload
    def getTensor(self, name: str, dequantize: bool = False) -> numpy.ndarray:
        """
        Convenience function to retrieve values from a tensor
        
        Returns:
            numpy.ndarray: the tensor's values, int32 for integer tensors (float32 when dequantized),
            float64 for FP64 tensors and float32 otherwise
        """
    @typing.overload
    def getTensor(self, name: str, storageOrder: TensorInfo.StorageOrder, dequantize: bool = False) -> numpy.ndarray:
        """
        Convenience function to retrieve values from a tensor
        
        Returns:
            numpy.ndarray: the tensor's values, int32 for integer tensors (float32 when dequantized),
            float64 for FP64 tensors and float32 otherwise
        """
    def getTensorDatatype(self, name: str) -> TensorInfo.DataType:
        """
        Get the datatype of a given tensor
        """
    def getTensorInfo(self, name: str) -> TensorInfo | None:
        """
        Retrieve tensor information
        
        Parameter ``name``:
            Name of the tensor
        
        Returns:
            Tensor information, or None when no tensor has that name
        """
    def getTransformation(self) -> ImgTransformation | None:
        ...
    def hasLayer(self, name: str) -> bool:
        """
        Checks if given layer exists
        
        Parameter ``name``:
            Name of the layer
        
        Returns:
            True if layer exists, false otherwise
        """
    def setTransformation(self, transformation: ImgTransformation | None) -> None:
        """
        Specifies image transformation data
        """
class DetectionParserConfig(Buffer):
    """
    Runtime thresholds for DetectionParser. Send to inputConfig to update subsequent
    detections. Model layout, labels and decoding family remain configured on the
    node.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> float:
        """
        Get the minimum detection confidence.
        """
    def getIouThreshold(self) -> float:
        """
        Get the IoU threshold for non-maximum suppression.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the minimum detection confidence.
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the IoU threshold for non-maximum suppression.
        """
    @property
    def confidenceThreshold(self) -> float:
        """
        Minimum detection confidence. Default matches DetectionParser's startup
        threshold.
        """
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def iouThreshold(self) -> float:
        """
        IoU threshold for YOLO non-maximum suppression. Not used by Mobilenet-SSD or
        end-to-end YOLO models.
        """
    @iouThreshold.setter
    def iouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class SystemInformation(Buffer):
    """
    SystemInformation message. Carries memory usage, cpu usage and chip temperatures.
    """
    chipTemperature: ChipTemperature
    cmxMemoryUsage: MemoryInfo
    ddrMemoryUsage: MemoryInfo
    leonCssCpuUsage: CpuUsage
    leonCssMemoryUsage: MemoryInfo
    leonMssCpuUsage: CpuUsage
    leonMssMemoryUsage: MemoryInfo
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
class SystemInformationZQV4(Buffer):
    """
    SystemInformation message for the fourth platform generation. Carries memory and cpu usage, chip temperatures, accelerator activity and power readings.
    """
    chipTemperature: ChipTemperatureZQV4
    cpuAvgUsage: CpuUsage
    ddrMemoryUsage: MemoryInfo
    processCpuAvgUsage: CpuUsage
    def __init__(self) -> None:
        ...
    @property
    def cpuUsages(self) -> list[CpuUsage]:
        ...
    @cpuUsages.setter
    def cpuUsages(self, arg1: collections.abc.Sequence[CpuUsage]) -> None:
        ...
    @property
    def dspHmxActivityPercent(self) -> float:
        """
        DSP HMX activity in percent over the vendor's sampling window; neither awake residency nor total NPU utilization. -1 if unavailable.
        """
    @dspHmxActivityPercent.setter
    def dspHmxActivityPercent(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def dspHvxActivityPercent(self) -> float:
        """
        DSP HVX activity in percent over the vendor's sampling window; neither awake residency nor total NPU utilization. -1 if unavailable.
        """
    @dspHvxActivityPercent.setter
    def dspHvxActivityPercent(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def dspQ6LoadKcps(self) -> float:
        """
        DSP Q6 load in KCPS over the vendor's sampling window; neither awake residency nor total NPU utilization. -1 if unavailable.
        """
    @dspQ6LoadKcps.setter
    def dspQ6LoadKcps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def gpuUtilizationPercent(self) -> float:
        """
        Whole-GPU utilization in percent over the vendor's sampling window; -1 if unavailable.
        """
    @gpuUtilizationPercent.setter
    def gpuUtilizationPercent(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def powerPoeWatts(self) -> float:
        """
        Power of the PoE rail in watts (converted from microwatts); -1 if unavailable.
        """
    @powerPoeWatts.setter
    def powerPoeWatts(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def powerProcessorWatts(self) -> float:
        """
        Power of the vdd_3v9 processor rail in watts (converted from microwatts); -1 if unavailable.
        """
    @powerProcessorWatts.setter
    def powerProcessorWatts(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def powerSystemWatts(self) -> float:
        """
        Power of the vdd_5v0 system rail in watts (converted from microwatts); -1 if unavailable. Rail readings are independent and not additive.
        """
    @powerSystemWatts.setter
    def powerSystemWatts(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def powerTofWatts(self) -> float:
        """
        Power of the ToF rail in watts (converted from microwatts); -1 if unavailable.
        """
    @powerTofWatts.setter
    def powerTofWatts(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def processMemoryUsage(self) -> int:
        ...
    @processMemoryUsage.setter
    def processMemoryUsage(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class TrackedFeature:
    """
    TrackedFeature structure: one tracked image feature.
    """
    def __init__(self) -> None:
        ...
    @property
    def age(self) -> int:
        """
        Feature age in frames
        """
    @age.setter
    def age(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def descriptor(self) -> typing.Annotated[list[int], "FixedSize(32)"]:
        """
        Feature descriptor: 32 bytes
        """
    @descriptor.setter
    def descriptor(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(32)"]) -> None:
        ...
    @property
    def harrisScore(self) -> float:
        """
        Feature harris score
        """
    @harrisScore.setter
    def harrisScore(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def id(self) -> int:
        """
        Feature ID. Persistent between frames if motion estimation is enabled.
        """
    @id.setter
    def id(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def position(self) -> Point2f:
        """
        x, y position of the detected feature
        """
    @position.setter
    def position(self, arg1: Point2f) -> None:
        ...
    @property
    def trackingError(self) -> float:
        """
        Feature tracking error
        """
    @trackingError.setter
    def trackingError(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class TrackedFeatures(Buffer):
    """
    TrackedFeatures message. Carries position (X, Y) of tracked features and their ID.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def trackedFeatures(self) -> list[TrackedFeature]:
        ...
    @trackedFeatures.setter
    def trackedFeatures(self, arg1: collections.abc.Sequence[TrackedFeature]) -> None:
        ...
class Tracklet:
    """
    Tracklet structure
    
    Contains tracklets from object tracker output.
    """
    class TrackingStatus:
        """
        Members:
        
          NEW
        
          TRACKED
        
          LOST
        
          REMOVED
        """
        LOST: typing.ClassVar[Tracklet.TrackingStatus]
        NEW: typing.ClassVar[Tracklet.TrackingStatus]
        REMOVED: typing.ClassVar[Tracklet.TrackingStatus]
        TRACKED: typing.ClassVar[Tracklet.TrackingStatus]
        __members__: typing.ClassVar[dict[str, Tracklet.TrackingStatus]]
        @typing.overload
        def __eq__(self, other: Tracklet.TrackingStatus) -> bool:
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
        def __ne__(self, other: Tracklet.TrackingStatus) -> bool:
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
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def transform(self, source: ImgTransformation, target: ImgTransformation, lengthUnit: LengthUnit = LengthUnit.MILLIMETER) -> None:
        """
        Remaps the tracklet in place from the image of `source` to the image of `target`: the roi is
        projected at the depth spatialCoordinates.z and fitted with the smallest enclosing rotated
        rectangle, whose outer rectangle becomes the roi; without a positive depth it is remapped along
        viewing rays. The source detection is remapped like a detection; spatialCoordinates move into
        the target camera's coordinates and the velocity turns with it.
        
        Parameter ``lengthUnit``:
            Unit of spatialCoordinates; CUSTOM cannot be converted and raises ValueError
        """
    @property
    def age(self) -> int:
        """
        Number of frames it is being tracked for.
        """
    @age.setter
    def age(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def id(self) -> int:
        """
        Tracklet's ID.
        """
    @id.setter
    def id(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def label(self) -> int:
        """
        Tracklet's label ID.
        """
    @label.setter
    def label(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def roi(self) -> Rect:
        """
        Tracked region of interest.
        """
    @roi.setter
    def roi(self, arg1: Rect) -> None:
        ...
    @property
    def spatialCoordinates(self) -> Point3f:
        """
        Spatial coordinates of tracklet.
        """
    @spatialCoordinates.setter
    def spatialCoordinates(self, arg1: Point3f) -> None:
        ...
    @property
    def speed(self) -> float | None:
        """
        Speed of tracklet; None when not provided.
        """
    @speed.setter
    def speed(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
        ...
    @property
    def srcImgDetection(self) -> ImgDetection:
        """
        Image detection that is tracked.
        """
    @srcImgDetection.setter
    def srcImgDetection(self, arg1: ImgDetection) -> None:
        ...
    @property
    def status(self) -> Tracklet.TrackingStatus:
        """
        Status of tracklet.
        """
    @status.setter
    def status(self, arg1: Tracklet.TrackingStatus) -> None:
        ...
    @property
    def velocity(self) -> Point3f:
        """
        Velocity vector of tracklet; None when not provided.
        """
    @velocity.setter
    def velocity(self, arg1: Point3f | None) -> None:
        ...
class Tracklets(Buffer, Transformable):
    """
    Tracklets message. Carries object tracking information.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getTransformation(self) -> ImgTransformation:
        """
        A copy of the image transformation of the tracklets; RuntimeError when none is set.
        """
    def setTransformation(self, arg0: ImgTransformation) -> None:
        """
        Sets the image transformation of the tracklets (a copy is stored).
        """
    def transformTo(self, target: ImgTransformation) -> Tracklets:
        """
        Returns a new message whose tracklets are remapped into the target image transformation;
        this message is unchanged. Each bounding box is placed on a plane parallel to the image
        plane at the depth spatialCoordinates.z of its tracklet, all four corners are projected
        with that one depth, and the transformed corners are fitted with the smallest enclosing
        rotated rectangle, whose outer rectangle becomes the new roi. Tracklets without a positive
        depth are remapped along viewing rays. spatialCoordinates move into the target camera's
        coordinates and velocities turn with it.
        
        Parameter ``target``:
            Transformation of the image to remap to
        """
    @property
    def tracklets(self) -> list[Tracklet]:
        """
        Retrieve data for Tracklets.
        """
    @tracklets.setter
    def tracklets(self, arg1: collections.abc.Sequence[Tracklet]) -> None:
        ...
    @property
    def unit(self) -> LengthUnit:
        """
        Measurement unit used by all tracklets' spatialCoordinates in this list.
        """
    @unit.setter
    def unit(self, arg1: LengthUnit) -> None:
        ...
class BenchmarkReport(Buffer):
    """
    BenchmarkReport message.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def averageLatency(self) -> float:
        ...
    @property
    def fps(self) -> float:
        ...
    @property
    def latencies(self) -> list[float]:
        ...
    @property
    def numMessagesReceived(self) -> float:
        ...
    @property
    def timeTotal(self) -> float:
        ...
class PointCloudConfig(Buffer):
    """
    PointCloudConfig message. Carries point cloud output settings.
    """
    class CoordinateSystemType:
        """
        Members:
        
          DEFAULT
        
          CAMERA_SOCKET
        
          HOUSING
        """
        CAMERA_SOCKET: typing.ClassVar[PointCloudConfig.CoordinateSystemType]
        DEFAULT: typing.ClassVar[PointCloudConfig.CoordinateSystemType]
        HOUSING: typing.ClassVar[PointCloudConfig.CoordinateSystemType]
        __members__: typing.ClassVar[dict[str, PointCloudConfig.CoordinateSystemType]]
        @typing.overload
        def __eq__(self, other: PointCloudConfig.CoordinateSystemType) -> bool:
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
        def __ne__(self, other: PointCloudConfig.CoordinateSystemType) -> bool:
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
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getCoordinateSystemType(self) -> PointCloudConfig.CoordinateSystemType:
        """
        Which kind of target is set.
        """
    def getLengthUnit(self) -> LengthUnit:
        """
        Unit of the output point coordinates.
        """
    def getOrganized(self) -> bool:
        ...
    def getSparse(self) -> bool:
        """
        **Deprecated:** Use getOrganized() instead (sparse == !organized).
        """
    def getTargetCameraSocket(self) -> CameraBoardSocket:
        """
        The target socket; valid when the type is CAMERA_SOCKET.
        """
    def getTargetDeviceId(self) -> str:
        """
        Device ID of the device owning the target coordinate system; empty when it lives on the
        device owning the reference camera of the depth frame.
        """
    def getTargetHousingCS(self) -> HousingCoordinateSystem:
        """
        The target housing coordinate system; valid when the type is HOUSING.
        """
    def getTransformationMatrix(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(4)"]], "FixedSize(4)"]:
        """
        The row-major 4x4 matrix applied to every output point (identity by default).
        """
    def getUseSpecTranslation(self) -> bool:
        ...
    def setLengthUnit(self, arg0: LengthUnit) -> PointCloudConfig:
        """
        Set the unit of the output point coordinates.
        """
    def setOrganized(self, arg0: bool) -> PointCloudConfig:
        """
        Set whether the point cloud is organized: when true all width x height points stay in
        the output, when false only points with z > 0 are emitted.
        """
    def setSparse(self, sparse: bool) -> PointCloudConfig:
        """
        **Deprecated:** Use setOrganized() instead (sparse == !organized).
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetCamera: CameraBoardSocket) -> PointCloudConfig:
        """
        Target: another camera socket of the device owning the reference camera of the depth
        frame (the frame extrinsics' toDeviceId).
        """
    @typing.overload
    def setTargetCoordinateSystem(self, housingCS: HousingCoordinateSystem) -> PointCloudConfig:
        """
        Target: a housing coordinate system of the device owning the reference camera.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetDeviceId: str, targetCamera: CameraBoardSocket) -> PointCloudConfig:
        """
        Target: a camera socket of any device of the pipeline. When that device differs from the
        device owning the reference camera of a depth frame, the transformation between them comes
        from the pipeline's multi-device calibration (Pipeline.setMultiDeviceCalibration), which has
        to connect both devices. An empty ID selects the device owning the reference camera.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetDeviceId: str, housingCS: HousingCoordinateSystem) -> PointCloudConfig:
        """
        Target: a housing coordinate system of any device of the pipeline (see the camera form).
        """
    @typing.overload
    def setTargetCoordinateSystem(self, targetCamera: CameraBoardSocket, useSpecTranslation: bool) -> PointCloudConfig:
        """
        **Deprecated:** Use setTargetCoordinateSystem(targetCamera) instead.
        """
    @typing.overload
    def setTargetCoordinateSystem(self, housingCS: HousingCoordinateSystem, useSpecTranslation: bool) -> PointCloudConfig:
        """
        **Deprecated:** Use setTargetCoordinateSystem(housingCS) instead.
        """
    @typing.overload
    def setTransformationMatrix(self, arg0: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]], "FixedSize(3)"]) -> PointCloudConfig:
        """
        Set the 4x4 transformation matrix applied to every output point (identity by default).
        A 3x3 matrix fills the upper-left block of the identity (no translation).
        
        Changes this configuration and returns a new copy of it, not the configuration itself:
        later changes to one do not reach the other.
        """
    @typing.overload
    def setTransformationMatrix(self, arg0: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(4)"]], "FixedSize(4)"]) -> PointCloudConfig:
        """
        Set the 4x4 transformation matrix applied to every output point (identity by default).
        A 3x3 matrix fills the upper-left block of the identity (no translation).
        
        Changes this configuration and returns a new copy of it, not the configuration itself:
        later changes to one do not reach the other.
        """
class ObjectTrackerConfig(Buffer):
    """
    ObjectTrackerConfig message. Carries configuration for the object tracker at run time.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def forceRemoveID(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> ObjectTrackerConfig:
        """
        Asks the tracker to remove one tracklet: adds its ID to trackletIdsToRemove unless listed.
        
        Parameter ``id``:
            Tracklet ID to remove
        """
    def forceRemoveIDs(self, arg0: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> ObjectTrackerConfig:
        """
        Asks the tracker to remove tracklets: adds each ID not yet listed, in order.
        
        Parameter ``ids``:
            Tracklet IDs to remove
        """
    @property
    def trackletIdsToRemove(self) -> list[int]:
        """
        Tracklet IDs the tracker is to remove (they pass into the REMOVED state). Reads as a new list.
        """
    @trackletIdsToRemove.setter
    def trackletIdsToRemove(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class ImgDetectionsFilterConfig(Buffer):
    """
    Configuration shared by all inputs of ImgDetectionsFilter. Runtime messages
    replace the full configuration.
    """
    class OverlapMode:
        """
        Duplicate handling between different inputs with the same label.
        
        Members:
        
          OFF
        
          NMS
        
          AVERAGE
        """
        AVERAGE: typing.ClassVar[ImgDetectionsFilterConfig.OverlapMode]
        NMS: typing.ClassVar[ImgDetectionsFilterConfig.OverlapMode]
        OFF: typing.ClassVar[ImgDetectionsFilterConfig.OverlapMode]
        __members__: typing.ClassVar[dict[str, ImgDetectionsFilterConfig.OverlapMode]]
        @typing.overload
        def __eq__(self, other: ImgDetectionsFilterConfig.OverlapMode) -> bool:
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
        def __ne__(self, other: ImgDetectionsFilterConfig.OverlapMode) -> bool:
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
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def hasGeometryFilters(self) -> bool:
        """
        Return whether any output pixel geometry limit is active.
        """
    def setConfidenceRange(self, min: typing.SupportsFloat | typing.SupportsIndex = 0.0, max: typing.SupportsFloat | typing.SupportsIndex = 1.0) -> ImgDetectionsFilterConfig:
        """
        Set the inclusive confidence range. Validation occurs at pipeline start or
        receipt.
        """
    def setHeightRange(self, min: typing.SupportsFloat | typing.SupportsIndex = 0.0, max: typing.SupportsFloat | typing.SupportsIndex = 3.4028234663852886e+38) -> ImgDetectionsFilterConfig:
        """
        Set the inclusive box height range in output pixels.
        """
    def setSizeRange(self, min: typing.SupportsFloat | typing.SupportsIndex = 0.0, max: typing.SupportsFloat | typing.SupportsIndex = 3.4028234663852886e+38) -> ImgDetectionsFilterConfig:
        """
        Set the inclusive box area range in output pixels squared.
        """
    def setWidthRange(self, min: typing.SupportsFloat | typing.SupportsIndex = 0.0, max: typing.SupportsFloat | typing.SupportsIndex = 3.4028234663852886e+38) -> ImgDetectionsFilterConfig:
        """
        Set the inclusive box width range in output pixels.
        """
    def validate(self) -> bool:
        """
        Validate ordered ranges, a finite nonnegative IoU threshold, and pixel ROI
        coordinates.
        """
    @property
    def labelsToKeep(self) -> list[int] | None:
        """
        Only these labels pass; an empty list keeps nothing.
        """
    @labelsToKeep.setter
    def labelsToKeep(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
    @property
    def labelsToReject(self) -> list[int] | None:
        """
        These labels are rejected, including when labelsToKeep is set.
        """
    @labelsToReject.setter
    def labelsToReject(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
    @property
    def maxArea(self) -> float:
        """
        Inclusive area range in output pixels squared.
        """
    @maxArea.setter
    def maxArea(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxConfidence(self) -> float:
        """
        Inclusive confidence range. Default endpoints impose no limit.
        """
    @maxConfidence.setter
    def maxConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxDetections(self) -> int | None:
        """
        Keep the highest confidence detections without changing their order. Zero keeps
        none.
        """
    @maxDetections.setter
    def maxDetections(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def maxHeight(self) -> float:
        """
        Inclusive height range in output pixels, measured in standard box form.
        """
    @maxHeight.setter
    def maxHeight(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxWidth(self) -> float:
        """
        Inclusive width range in output pixels, measured in standard box form.
        """
    @maxWidth.setter
    def maxWidth(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def minArea(self) -> float:
        """
        Inclusive area range in output pixels squared.
        """
    @minArea.setter
    def minArea(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def minConfidence(self) -> float:
        """
        Inclusive confidence range. Default endpoints impose no limit.
        """
    @minConfidence.setter
    def minConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def minHeight(self) -> float:
        """
        Inclusive height range in output pixels, measured in standard box form.
        """
    @minHeight.setter
    def minHeight(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def minWidth(self) -> float:
        """
        Inclusive width range in output pixels, measured in standard box form.
        """
    @minWidth.setter
    def minWidth(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def overlapIouThreshold(self) -> float:
        """
        Finite nonnegative threshold; rotated rectangle IoU must be strictly greater.
        Values above 1 disable suppression.
        """
    @overlapIouThreshold.setter
    def overlapIouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def overlapMode(self) -> ImgDetectionsFilterConfig.OverlapMode:
        """
        Duplicate handling; has no effect with one input.
        """
    @overlapMode.setter
    def overlapMode(self, arg1: ImgDetectionsFilterConfig.OverlapMode) -> None:
        ...
    @property
    def reference(self) -> ImgTransformation | None:
        """
        Latched reference, superseded permanently by the first valid inputReference
        frame.
        """
    @reference.setter
    def reference(self, arg1: ImgTransformation | None) -> None:
        ...
    @property
    def regionOfInterest(self) -> Rect | None:
        """
        All four box corners must lie inside this rectangle in output pixels. Normalized
        rectangles are rejected.
        """
    @regionOfInterest.setter
    def regionOfInterest(self, arg1: Rect | None) -> None:
        ...
    @property
    def sortByConfidence(self) -> bool:
        """
        Sort by descending confidence, preserving ties.
        """
    @sortByConfidence.setter
    def sortByConfidence(self, arg1: bool) -> None:
        ...
class SpatialImgDetection:
    """
    SpatialImgDetection structure
    
    Contains image detection results together with spatial location data.
    """
    boundingBox: RotatedRect | None
    boundingBoxMapping: SpatialLocationCalculatorConfigData
    labelName: str
    spatialCoordinates: Point3f
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, spatialCoordinates: Point3f, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, spatialCoordinates: Point3f, labelName: str, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, spatialCoordinates: Point3f, keypoints: SpatialKeypointsList, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def __init__(self, boundingBox: RotatedRect, spatialCoordinates: Point3f, keypoints: SpatialKeypointsList, labelName: str, confidence: typing.SupportsFloat | typing.SupportsIndex, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getAngle(self) -> float:
        ...
    def getBoundingBox(self) -> RotatedRect:
        """
        The bounding box; without one, an axis-aligned box of the legacy coordinates
        (normalized when all of them are 1 or less).
        """
    def getCenterX(self) -> float:
        ...
    def getCenterY(self) -> float:
        ...
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        The edges (empty when no keypoints were set).
        """
    def getHeight(self) -> float:
        ...
    def getImgDetection(self) -> ImgDetection:
        """
        The detection without its spatial data.
        """
    def getKeypointSpatialCoordinates(self) -> list[Point3f]:
        """
        The spatial position of each keypoint (empty when none were set).
        """
    def getKeypoints(self) -> list[SpatialKeypoint]:
        """
        Copies of the keypoints (empty when none were set).
        """
    def getOuterBoundingBox(self) -> list[float]:
        """
        The outer rectangle as [xmin, ymin, xmax, ymax]: the legacy coordinates when
        they are not all 0, else the outer rectangle of the box.
        """
    def getWidth(self) -> float:
        ...
    @typing.overload
    def setBoundingBox(self, boundingBox: RotatedRect) -> None:
        """
        Sets the bounding box and the legacy coordinates (its outer rectangle). For a
        normalized box the legacy coordinates are exact only at angle 0 or 180 degrees
        or in a square frame; otherwise pass the frame size.
        """
    @typing.overload
    def setBoundingBox(self, boundingBox: RotatedRect, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the bounding box, and the legacy coordinates to its outer rectangle in a
        frame of width x height pixels.
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Sets the edges between keypoints; fails when no keypoints were set.
        """
    @typing.overload
    def setKeypoints(self, keypoints: SpatialKeypointsList) -> None:
        """
        Replaces any existing keypoints and edges with those of the list.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[SpatialKeypoint]) -> None:
        """
        Replaces any existing keypoints and edges with the given keypoints.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[SpatialKeypoint], edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Replaces any existing keypoints and edges with the given ones.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[Point3f]) -> None:
        """
        Replaces any existing keypoints and edges with keypoints at the given spatial positions.
        """
    def setOuterBoundingBox(self, xmin: typing.SupportsFloat | typing.SupportsIndex, ymin: typing.SupportsFloat | typing.SupportsIndex, xmax: typing.SupportsFloat | typing.SupportsIndex, ymax: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the box and the legacy coordinates from the top-left and bottom-right corners.
        """
    def setSpatialCoordinate(self, spatialCoordinates: Point3f) -> None:
        """
        Sets the spatial coordinates of the detection.
        """
    def transform(self, source: ImgTransformation, target: ImgTransformation, lengthUnit: LengthUnit = LengthUnit.MILLIMETER) -> None:
        """
        Maps the detection in place from the image of source to the image of target.
        
        Parameter ``lengthUnit``:
            Unit of spatialCoordinates
        """
    @property
    def confidence(self) -> float:
        ...
    @confidence.setter
    def confidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def label(self) -> int:
        ...
    @label.setter
    def label(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def xmax(self) -> float:
        """
        Deprecation warning: use boundingBox instead
        """
    @xmax.setter
    def xmax(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def xmin(self) -> float:
        """
        Deprecation warning: use boundingBox instead
        """
    @xmin.setter
    def xmin(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def ymax(self) -> float:
        """
        Deprecation warning: use boundingBox instead
        """
    @ymax.setter
    def ymax(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def ymin(self) -> float:
        """
        Deprecation warning: use boundingBox instead
        """
    @ymin.setter
    def ymin(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class SpatialImgDetections(Buffer, ProtoSerializable, Transformable):
    """
    SpatialImgDetections message. Carries detection results together with spatial
    location data
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getCvSegmentationMask(self) -> numpy.ndarray | None:
        """
        Returns a copy of the segmentation mask (height x width, uint8), or None if no mask is set.
        """
    def getCvSegmentationMaskByClass(self, semantic_class: typing.SupportsInt | typing.SupportsIndex) -> numpy.ndarray | None:
        """
        Returns a mask of ones where the pixel belongs to a detection whose label is semantic_class
        and zeros elsewhere, or None if no mask is set.
        """
    def getCvSegmentationMaskByIndex(self, index: typing.SupportsInt | typing.SupportsIndex) -> numpy.ndarray | None:
        """
        Returns a mask of ones where the pixel belongs to instance index and zeros elsewhere, or None
        if no mask is set.
        """
    def getMaskData(self) -> numpy.typing.NDArray[numpy.uint8] | None:
        """
        Returns a copy of the segmentation mask bytes, or None if no mask is set.
        """
    def getSegmentationMask(self) -> ImgFrame | None:
        """
        Returns the segmentation mask as a GRAY8 frame, or None if no mask is set.
        """
    def getSegmentationMaskHeight(self) -> int:
        """
        Returns the height of the segmentation mask.
        """
    def getSegmentationMaskWidth(self) -> int:
        """
        Returns the width of the segmentation mask.
        """
    def getTransformation(self) -> ImgTransformation | None:
        """
        Retrieves image transformation data
        """
    def setCvSegmentationMask(self, mask: numpy.ndarray) -> None:
        """
        Sets the segmentation mask from a single-channel 8-bit array (copied).
        """
    def setSegmentationMask(self, frame: ImgFrame) -> None:
        """
        Sets the segmentation mask from a GRAY8 (or RAW8) frame: its pixels are copied and its size
        becomes the mask's size.
        """
    def setTransformation(self, transformation: ImgTransformation | None) -> None:
        """
        Specifies image transformation data (a copy is stored); None clears it.
        """
    def transformTo(self, target: ImgTransformation) -> SpatialImgDetections:
        """
        Returns a new message whose detections are mapped into the target
        transformation: each box is taken to lie on the plane parallel to the image at
        the depth of its spatialCoordinates. This message is unchanged.
        """
    @property
    def detections(self) -> list[SpatialImgDetection]:
        ...
    @detections.setter
    def detections(self, arg1: collections.abc.Sequence[SpatialImgDetection]) -> None:
        ...
    @property
    def unit(self) -> LengthUnit:
        """
        Length unit used by all imgDetections' `spatialCoordinates` in this list.
        """
    @unit.setter
    def unit(self, arg1: LengthUnit) -> None:
        ...
class SegmentationParserConfig(Buffer):
    """
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> float:
        """
        Get confidence threshold
        """
    def getStepSize(self) -> int:
        """
        Gets the step size for segmentation parsing.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence threshold: pixels whose confidence is below it get the
        background class 255. The default -1.0 means no thresholding. Applies only
        when the output classes are not in a single layer.
        """
    def setStepSize(self, stepSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the step size: 1 processes every pixel, 2 every second pixel, and so on,
        trading mask resolution for speed.
        """
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def stepSize(self) -> int:
        ...
    @stepSize.setter
    def stepSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SegmentationMask(Buffer, ProtoSerializable, Transformable):
    """
    SegmentationMask message.
    
    Segmentation mask of an image is stored as a single-channel UINT8 array, where
    each value represents a class or instance index. The value 255 is treated as
    background pixels (no class/instance).
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, mask: VectorUInt8, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getArea(self, index: typing.SupportsInt | typing.SupportsIndex) -> int | None:
        """
        Number of pixels with value index; None when the value is absent.
        """
    def getBoundingBoxes(self, index: typing.SupportsInt | typing.SupportsIndex, calculateRotation: bool = False) -> list[RotatedRect]:
        """
        One box per continuous region of value index, in pixels: rotated boxes when
        calculateRotation is true, else outer axis-aligned boxes.
        """
    def getCentroid(self, index: typing.SupportsInt | typing.SupportsIndex) -> Point2f | None:
        """
        Normalized centroid (x, y) of the pixels with value index; None when absent.
        """
    def getContour(self, index: typing.SupportsInt | typing.SupportsIndex) -> list[VectorPoint2f]:
        """
        One point list per outer contour of the pixels with value index, in pixel
        coordinates; empty when no data is set.
        """
    def getCvMask(self) -> numpy.ndarray | None:
        """
        Returns the mask as a height x width uint8 array, or None when no data is set
        (no allocator argument from Python).
        """
    def getCvMaskByIndex(self, index: typing.SupportsInt | typing.SupportsIndex) -> numpy.ndarray | None:
        """
        Returns the 0/1 mask of index as a height x width uint8 array, or None when no
        data is set (no allocator argument from Python).
        """
    def getFrame(self) -> ImgFrame:
        """
        Returns the mask as a GRAY8 frame with the mask's metadata.
        """
    def getHeight(self) -> int:
        ...
    def getLabels(self) -> list[str]:
        """
        Returns the class labels (empty when none are set).
        """
    def getMaskByIndex(self, index: typing.SupportsInt | typing.SupportsIndex) -> numpy.typing.NDArray[numpy.uint8]:
        """
        Returns a mask of ones where the pixel value equals index, zeros elsewhere.
        """
    def getMaskByLabel(self, label: str) -> numpy.typing.NDArray[numpy.uint8]:
        """
        Returns the 0/1 mask of the value whose label is label (empty when labels are
        unset or it is not among them).
        """
    def getMaskData(self) -> numpy.typing.NDArray[numpy.uint8]:
        """
        Returns a copy of the mask bytes as a uint8 array (height x width when the size
        matches the data, else flat).
        """
    def getTransformation(self) -> ImgTransformation | None:
        """
        Retrieves image transformation data
        """
    def getUniqueIndices(self) -> list:
        ...
    def getWidth(self) -> int:
        ...
    def hasValidMask(self) -> bool:
        """
        True when the data is not empty and holds exactly width x height bytes.
        """
    def prepareMask(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> numpy.typing.NDArray[numpy.uint8]:
        """
        Makes a fresh zeroed storage of width x height bytes for the mask, sets its size
        and returns a writable view of it; writing into the view fills the mask.
        """
    def setCvMask(self, mask: numpy.ndarray) -> None:
        """
        Copies a single-channel 8-bit array into the mask; its shape becomes the mask's
        size.
        """
    def setLabels(self, labels: collections.abc.Sequence[str]) -> None:
        """
        Sets the class labels: the label at position i names the pixel value i.
        """
    @typing.overload
    def setMask(self, mask: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the mask from values in [0, 255] (one per pixel, row by row) and its size.
        """
    @typing.overload
    def setMask(self, frame: ImgFrame) -> None:
        """
        Sets the mask from a GRAY8 frame; the frame's size becomes the mask's.
        """
    def setSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the size of the mask. Use with caution as it sets the
        metadata of the mask without allocating or resizing the underlying data array.
        """
    def setTransformation(self, transformation: ImgTransformation) -> None:
        """
        Specifies image transformation data (a copy is stored).
        """
    def transformTo(self, target: ImgTransformation) -> SegmentationMask:
        """
        Segmentation mask remapping is not implemented.
        """
class SpatialLocationCalculatorConfigThresholds:
    """
    SpatialLocation configuration thresholds structure
    
    Contains configuration data for lower and upper threshold in depth units
    (millimeter by default) for ROI. Values outside of threshold range will be
    ignored when calculating spatial coordinates from depth map.
    """
    def __init__(self) -> None:
        ...
    @property
    def lowerThreshold(self) -> int:
        ...
    @lowerThreshold.setter
    def lowerThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def upperThreshold(self) -> int:
        ...
    @upperThreshold.setter
    def upperThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SpatialLocationCalculatorAlgorithm:
    """
    SpatialLocationCalculatorAlgorithm configuration modes
    
    Contains calculation method used to obtain spatial locations.
    
    Members:
    
      AVERAGE
    
      MEAN
    
      MIN
    
      MAX
    
      MODE
    
      MEDIAN
    """
    AVERAGE: typing.ClassVar[SpatialLocationCalculatorAlgorithm]
    MAX: typing.ClassVar[SpatialLocationCalculatorAlgorithm]
    MEAN: typing.ClassVar[SpatialLocationCalculatorAlgorithm]
    MEDIAN: typing.ClassVar[SpatialLocationCalculatorAlgorithm]
    MIN: typing.ClassVar[SpatialLocationCalculatorAlgorithm]
    MODE: typing.ClassVar[SpatialLocationCalculatorAlgorithm]
    __members__: typing.ClassVar[dict[str, SpatialLocationCalculatorAlgorithm]]
    @typing.overload
    def __eq__(self, other: SpatialLocationCalculatorAlgorithm) -> bool:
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
    def __ne__(self, other: SpatialLocationCalculatorAlgorithm) -> bool:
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
class SpatialLocationCalculatorConfigData:
    """
    SpatialLocation configuration data structure
    """
    def __init__(self) -> None:
        ...
    @property
    def calculationAlgorithm(self) -> SpatialLocationCalculatorAlgorithm:
        """
        Calculation method used to obtain spatial locations Average/mean: the average of
        ROI is used for calculation. Min: the minimum value inside ROI is used for
        calculation. Max: the maximum value inside ROI is used for calculation. Mode:
        the most frequent value inside ROI is used for calculation. Median: the median
        value inside ROI is used for calculation. Default: median.
        """
    @calculationAlgorithm.setter
    def calculationAlgorithm(self, arg1: SpatialLocationCalculatorAlgorithm) -> None:
        ...
    @property
    def depthThresholds(self) -> SpatialLocationCalculatorConfigThresholds:
        """
        Upper and lower thresholds for depth values to take into consideration.
        """
    @depthThresholds.setter
    def depthThresholds(self, arg1: SpatialLocationCalculatorConfigThresholds) -> None:
        ...
    @property
    def roi(self) -> Rect:
        """
        Region of interest for spatial location calculation.
        """
    @roi.setter
    def roi(self, arg1: Rect) -> None:
        ...
    @property
    def stepSize(self) -> int:
        """
        Step size for calculation. Step size 1 means that every pixel is taken into
        calculation, size 2 means every second etc. Default value AUTO: for AVERAGE,
        MIN, MAX step size is 1; for MODE/MEDIAN it's 2.
        """
    @stepSize.setter
    def stepSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SpatialLocationCalculatorConfig(Buffer):
    """
    Configuration for SpatialLocationCalculator.
    
    Holds global parameters and optional per-ROI entries used to compute 3D spatial
    locations from a depth map.
    
    Global parameters (defaults): - Lower depth threshold [mm]: 0 - Upper depth
    threshold [mm]: 65535 - Calculation algorithm: MEDIAN - Step size: AUTO -
    Keypoint radius [px]: 10 - Calculate spatial keypoints: true - Use segmentation
    for ImgDetections: true - Segmentation passthrough: true - Bounding box scale
    factor: 1.0
    
    An optional list of per-ROI configurations is available via `config`. ROI
    settings override the corresponding global values where specified.
    """
    calculateSpatialKeypoints: bool
    globalCalculationAlgorithm: SpatialLocationCalculatorAlgorithm
    segmentationPassthrough: bool
    useSegmentation: bool
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def addROI(self, ROI: SpatialLocationCalculatorConfigData) -> None:
        """
        Add a new ROI to configuration data.
        
        Parameter ``roi``:
            Configuration parameters for ROI (region of interest)
        """
    def getBoundingBoxScaleFactor(self) -> float:
        """
        Retrieve scale factor for bounding boxes used in spatial calculations.
        """
    def getCalculateSpatialKeypoints(self) -> bool:
        """
        Retrieve whether keypoints are used for spatial location calculation.
        """
    def getCalculationAlgorithm(self) -> SpatialLocationCalculatorAlgorithm:
        ...
    def getConfigData(self) -> list[SpatialLocationCalculatorConfigData]:
        """
        Retrieve configuration data for SpatialLocationCalculator
        
        Returns:
            Vector of configuration parameters for ROIs (region of interests)
        """
    def getDepthThresholds(self) -> tuple[int, int]:
        ...
    def getKeypointRadius(self) -> int:
        """
        Retrieve radius around keypoints used to calculate spatial coordinates.
        """
    def getSegmentationPassthrough(self) -> bool:
        """
        Retrieve whether segmentation is passed through along with spatial detections.
        """
    def getStepSize(self) -> int:
        ...
    def getUseSegmentation(self) -> bool:
        """
        Retrieve whether segmentation is used for spatial location calculation.
        """
    def setBoundingBoxScaleFactor(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set scale factor for bounding boxes used in spatial calculations.
        
        Scale factor must be in the interval (0,1].
        """
    def setCalculateSpatialKeypoints(self, arg0: bool) -> None:
        """
        If false, spatial coordinates of keypoints will not be calculated.
        """
    def setCalculationAlgorithm(self, arg0: SpatialLocationCalculatorAlgorithm) -> None:
        """
        Set spatial location calculation algorithm. Possible values:
        
        - MEDIAN: Median of all depth values in the ROI
        - AVERAGE: Average of all depth values in the ROI
        - MIN: Minimum depth value in the ROI
        - MAX: Maximum depth value in the ROI
        - MODE: Most frequent depth value in the ROI
        """
    def setDepthThresholds(self, lowerThreshold: typing.SupportsInt | typing.SupportsIndex = 100, upperThreshold: typing.SupportsInt | typing.SupportsIndex = 65535) -> None:
        """
        Set the lower and upper depth value thresholds to be used in the spatial
        calculations.
        
        Parameter ``lowerThreshold``:
            Lower threshold in depth units (millimeter by default).
        
        Parameter ``upperThreshold``:
            Upper threshold in depth units (millimeter by default).
        """
    def setKeypointRadius(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set radius around keypoints to calculate spatial coordinates.
        
        Parameter ``radius``:
            Radius in pixels.
        """
    def setROIs(self, ROIs: collections.abc.Sequence[SpatialLocationCalculatorConfigData]) -> None:
        """
        Set a vector of ROIs as configuration data.
        
        Parameter ``ROIs``:
            Vector of configuration parameters for ROIs (region of interests)
        """
    def setSegmentationPassthrough(self, arg0: bool) -> None:
        """
        Specify whether to passthrough segmentation mask along with spatial detections.
        """
    def setStepSize(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set step size for spatial location calculation. Step size 1 means that every
        pixel is taken into calculation, size 2 means every second etc. for AVERAGE,
        MIN, MAX step size is 1; for MODE/MEDIAN it's 2.
        """
    def setUseSegmentation(self, arg0: bool) -> None:
        """
        Specify whether to consider only segmented pixels within a detection bounding
        box for spatial calculations.
        """
    @property
    def bBoxScaleFactor(self) -> float:
        ...
    @bBoxScaleFactor.setter
    def bBoxScaleFactor(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def config(self) -> list[SpatialLocationCalculatorConfigData]:
        ...
    @config.setter
    def config(self, arg1: collections.abc.Sequence[SpatialLocationCalculatorConfigData]) -> None:
        ...
    @property
    def globalKeypointRadius(self) -> int:
        ...
    @globalKeypointRadius.setter
    def globalKeypointRadius(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def globalLowerThreshold(self) -> int:
        ...
    @globalLowerThreshold.setter
    def globalLowerThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def globalStepSize(self) -> int:
        ...
    @globalStepSize.setter
    def globalStepSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def globalUpperThreshold(self) -> int:
        ...
    @globalUpperThreshold.setter
    def globalUpperThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SpatialLocationCalculatorData(Buffer):
    """
    SpatialLocationCalculatorData message. Carries spatial information (X,Y,Z) and
    their configuration parameters
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getSpatialLocations(self) -> list[SpatialLocations]:
        """
        Retrieve configuration data for SpatialLocationCalculatorData.
        
        Returns:
            Vector of spatial location data, carrying spatial information (X,Y,Z)
        """
    @property
    def spatialLocations(self) -> list[SpatialLocations]:
        ...
    @spatialLocations.setter
    def spatialLocations(self, arg1: collections.abc.Sequence[SpatialLocations]) -> None:
        ...
class SpatialLocations:
    """
    SpatialLocations structure
    
    Contains configuration data, average depth for the calculated ROI on depth map.
    Together with spatial coordinates: x,y,z relative to the center of depth map.
    Units are in depth units (millimeter by default).
    """
    def __init__(self) -> None:
        ...
    @property
    def config(self) -> SpatialLocationCalculatorConfigData:
        """
        Configuration for selected ROI
        """
    @config.setter
    def config(self, arg1: SpatialLocationCalculatorConfigData) -> None:
        ...
    @property
    def depthAverage(self) -> float:
        """
        Average of depth values inside the ROI between the specified thresholds in
        config. Calculated only if calculation method is set to AVERAGE or MIN oR MAX.
        """
    @depthAverage.setter
    def depthAverage(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def depthAveragePixelCount(self) -> int:
        """
        Number of depth values used in calculations.
        """
    @depthAveragePixelCount.setter
    def depthAveragePixelCount(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def depthMax(self) -> int:
        """
        Maximum of depth values inside the ROI between the specified thresholds in
        config. Calculated only if calculation method is set to AVERAGE or MIN oR MAX.
        """
    @depthMax.setter
    def depthMax(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def depthMedian(self) -> float:
        """
        Median of depth values inside the ROI between the specified thresholds in
        config. Calculated only if calculation method is set to MEDIAN.
        """
    @depthMedian.setter
    def depthMedian(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def depthMin(self) -> int:
        """
        Minimum of depth values inside the ROI between the specified thresholds in
        config. Calculated only if calculation method is set to AVERAGE or MIN oR MAX.
        """
    @depthMin.setter
    def depthMin(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def depthMode(self) -> float:
        """
        Most frequent of depth values inside the ROI between the specified thresholds in
        config. Calculated only if calculation method is set to MODE.
        """
    @depthMode.setter
    def depthMode(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def spatialCoordinates(self) -> Point3f:
        """
        Spatial coordinates - x,y,z; x,y are the relative positions of the center of ROI
        to the center of depth map
        """
    @spatialCoordinates.setter
    def spatialCoordinates(self, arg1: Point3f) -> None:
        ...
class PointCloudData(Buffer, ProtoSerializable, Transformable):
    """
    PointCloudData message. Carries point cloud data.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getHeight(self) -> int:
        ...
    def getInstanceNum(self) -> int:
        ...
    def getMaxX(self) -> float:
        ...
    def getMaxY(self) -> float:
        ...
    def getMaxZ(self) -> float:
        ...
    def getMinX(self) -> float:
        ...
    def getMinY(self) -> float:
        ...
    def getMinZ(self) -> float:
        ...
    def getPoints(self) -> numpy.typing.NDArray[numpy.float32]:
        """
        The points as a new (N, 3) float32 array (without colours).
        """
    def getPointsRGB(self) -> tuple[numpy.typing.NDArray[numpy.float32], numpy.typing.NDArray[numpy.uint8]]:
        """
        The points and colours as new arrays: (N, 3) float32 and (N, 4) uint8 (r, g, b, a).
        Raises RuntimeError when the cloud has no colour.
        """
    def getTransformation(self) -> ImgTransformation | None:
        """
        The image transformation of the cloud, as a view of the message's own (None when unset).
        """
    def getWidth(self) -> int:
        ...
    def isColor(self) -> bool:
        ...
    def isOrganized(self) -> bool:
        ...
    def isSparse(self) -> bool:
        """
        **Deprecated:** Use isOrganized() instead. Sparse means a height of 1 (sparse == !organized).
        """
    def setColor(self, val: bool) -> PointCloudData:
        """
        Sets whether the cloud carries colour: 16-byte records (x, y, z, r, g, b, a) instead of
        12-byte ones (x, y, z). The stored bytes are not converted.
        """
    def setHeight(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> PointCloudData:
        ...
    def setInstanceNum(self, instanceNum: typing.SupportsInt | typing.SupportsIndex) -> PointCloudData:
        """
        Sets the instance number of the cloud.
        """
    def setMaxX(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> PointCloudData:
        ...
    def setMaxY(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> PointCloudData:
        ...
    def setMaxZ(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> PointCloudData:
        ...
    def setMinX(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> PointCloudData:
        ...
    def setMinY(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> PointCloudData:
        ...
    def setMinZ(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> PointCloudData:
        ...
    def setPoints(self, arg0: typing.Annotated[numpy.typing.ArrayLike, numpy.float32]) -> None:
        """
        Stores the points of an (N, 3) array (converted to float32) and clears the colour flag.
        When width x height does not match N, the size becomes N x 1.
        """
    def setPointsRGB(self, arg0: typing.Annotated[numpy.typing.ArrayLike, numpy.float32], arg1: typing.Annotated[numpy.typing.ArrayLike, numpy.uint8]) -> None:
        """
        Stores the points of an (N, 3) array with the colours of an (N, 4) array (r, g, b, a;
        cast to uint8) and sets the colour flag. When width x height does not match N, the size
        becomes N x 1.
        """
    @typing.overload
    def setSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> PointCloudData:
        """
        Sets the width and height of the cloud.
        """
    @typing.overload
    def setSize(self, size: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> PointCloudData:
        """
        Sets the size of the cloud from a (width, height) tuple.
        """
    def setTransformation(self, transformation: ImgTransformation) -> PointCloudData:
        ...
    def setWidth(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> PointCloudData:
        ...
    def transformTo(self, target: ImgTransformation) -> PointCloudData:
        """
        Returns an unchanged copy of the point cloud: remapping a point cloud to another image
        transformation is not implemented. Generate point clouds from already aligned source
        messages instead (Align on the source inputs).
        """
    def updateBoundingBox(self) -> PointCloudData:
        """
        Recomputes the bounds from all stored points, whatever their z; all six bounds are 0 for
        an empty cloud.
        """
class PipelineEvent(Buffer):
    """
    Pipeline event message.
    """
    class Type:
        """
        Members:
        
          CUSTOM
        
          LOOP
        
          INPUT
        
          OUTPUT
        
          INPUT_BLOCK
        
          OUTPUT_BLOCK
        """
        CUSTOM: typing.ClassVar[PipelineEvent.Type]
        INPUT: typing.ClassVar[PipelineEvent.Type]
        INPUT_BLOCK: typing.ClassVar[PipelineEvent.Type]
        LOOP: typing.ClassVar[PipelineEvent.Type]
        OUTPUT: typing.ClassVar[PipelineEvent.Type]
        OUTPUT_BLOCK: typing.ClassVar[PipelineEvent.Type]
        __members__: typing.ClassVar[dict[str, PipelineEvent.Type]]
        @typing.overload
        def __eq__(self, other: PipelineEvent.Type) -> bool:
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
        def __ne__(self, other: PipelineEvent.Type) -> bool:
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
    class Interval:
        """
        Members:
        
          NONE
        
          START
        
          END
        """
        END: typing.ClassVar[PipelineEvent.Interval]
        NONE: typing.ClassVar[PipelineEvent.Interval]
        START: typing.ClassVar[PipelineEvent.Interval]
        __members__: typing.ClassVar[dict[str, PipelineEvent.Interval]]
        @typing.overload
        def __eq__(self, other: PipelineEvent.Interval) -> bool:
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
        def __ne__(self, other: PipelineEvent.Interval) -> bool:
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
    class Status:
        """
        Members:
        
          SUCCESS
        
          BLOCKED
        
          CANCELLED
        """
        BLOCKED: typing.ClassVar[PipelineEvent.Status]
        CANCELLED: typing.ClassVar[PipelineEvent.Status]
        SUCCESS: typing.ClassVar[PipelineEvent.Status]
        __members__: typing.ClassVar[dict[str, PipelineEvent.Status]]
        @typing.overload
        def __eq__(self, other: PipelineEvent.Status) -> bool:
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
        def __ne__(self, other: PipelineEvent.Status) -> bool:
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
    interval: PipelineEvent.Interval
    source: str
    status: PipelineEvent.Status
    type: PipelineEvent.Type
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def nodeId(self) -> int:
        ...
    @nodeId.setter
    def nodeId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def queueSize(self) -> int | None:
        ...
    @queueSize.setter
    def queueSize(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
class NodeState:
    """
    """
    class DurationEvent:
        """
        """
        startEvent: PipelineEvent
        def __init__(self) -> None:
            ...
        def __repr__(self) -> str:
            ...
        @property
        def durationUs(self) -> int:
            ...
        @durationUs.setter
        def durationUs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class DurationStats:
        """
        """
        def __init__(self) -> None:
            ...
        def __repr__(self) -> str:
            ...
        @property
        def averageMicrosRecent(self) -> int:
            ...
        @averageMicrosRecent.setter
        def averageMicrosRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def maxMicros(self) -> int:
            ...
        @maxMicros.setter
        def maxMicros(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def maxMicrosRecent(self) -> int:
            ...
        @maxMicrosRecent.setter
        def maxMicrosRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def medianMicrosRecent(self) -> int:
            ...
        @medianMicrosRecent.setter
        def medianMicrosRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def minMicros(self) -> int:
            ...
        @minMicros.setter
        def minMicros(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def minMicrosRecent(self) -> int:
            ...
        @minMicrosRecent.setter
        def minMicrosRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def stdDevMicrosRecent(self) -> int:
            ...
        @stdDevMicrosRecent.setter
        def stdDevMicrosRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class Timing:
        """
        """
        durationStats: NodeState.DurationStats
        def __init__(self) -> None:
            ...
        def __repr__(self) -> str:
            ...
        def isValid(self) -> bool:
            ...
        @property
        def fps(self) -> float:
            ...
        @fps.setter
        def fps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
    class QueueStats:
        """
        """
        def __init__(self) -> None:
            ...
        def __repr__(self) -> str:
            ...
        @property
        def maxQueued(self) -> int:
            ...
        @maxQueued.setter
        def maxQueued(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def maxQueuedRecent(self) -> int:
            ...
        @maxQueuedRecent.setter
        def maxQueuedRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def medianQueuedRecent(self) -> int:
            ...
        @medianQueuedRecent.setter
        def medianQueuedRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def minQueuedRecent(self) -> int:
            ...
        @minQueuedRecent.setter
        def minQueuedRecent(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class InputQueueState:
        """
        """
        class State:
            """
            Members:
            
              IDLE
            
              WAITING
            
              BLOCKED
            """
            BLOCKED: typing.ClassVar[NodeState.InputQueueState.State]
            IDLE: typing.ClassVar[NodeState.InputQueueState.State]
            WAITING: typing.ClassVar[NodeState.InputQueueState.State]
            __members__: typing.ClassVar[dict[str, NodeState.InputQueueState.State]]
            @typing.overload
            def __eq__(self, other: NodeState.InputQueueState.State) -> bool:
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
            def __ne__(self, other: NodeState.InputQueueState.State) -> bool:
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
        queueStats: NodeState.QueueStats
        state: NodeState.InputQueueState.State
        timing: NodeState.Timing
        def __init__(self) -> None:
            ...
        def __repr__(self) -> str:
            ...
        def isValid(self) -> bool:
            ...
        @property
        def numQueued(self) -> int:
            ...
        @numQueued.setter
        def numQueued(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class OutputQueueState:
        """
        """
        class State:
            """
            Members:
            
              IDLE
            
              SENDING
            """
            IDLE: typing.ClassVar[NodeState.OutputQueueState.State]
            SENDING: typing.ClassVar[NodeState.OutputQueueState.State]
            __members__: typing.ClassVar[dict[str, NodeState.OutputQueueState.State]]
            @typing.overload
            def __eq__(self, other: NodeState.OutputQueueState.State) -> bool:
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
            def __ne__(self, other: NodeState.OutputQueueState.State) -> bool:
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
        state: NodeState.OutputQueueState.State
        timing: NodeState.Timing
        def __init__(self) -> None:
            ...
        def __repr__(self) -> str:
            ...
        def isValid(self) -> bool:
            ...
    class State:
        """
        Members:
        
          IDLE
        
          GETTING_INPUTS
        
          PROCESSING
        
          SENDING_OUTPUTS
        
          FAILED
        """
        FAILED: typing.ClassVar[NodeState.State]
        GETTING_INPUTS: typing.ClassVar[NodeState.State]
        IDLE: typing.ClassVar[NodeState.State]
        PROCESSING: typing.ClassVar[NodeState.State]
        SENDING_OUTPUTS: typing.ClassVar[NodeState.State]
        __members__: typing.ClassVar[dict[str, NodeState.State]]
        @typing.overload
        def __eq__(self, other: NodeState.State) -> bool:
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
        def __ne__(self, other: NodeState.State) -> bool:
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
    inputsGetTiming: NodeState.Timing
    mainLoopTiming: NodeState.Timing
    outputsSendTiming: NodeState.Timing
    state: NodeState.State
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def events(self) -> list[NodeState.DurationEvent]:
        ...
    @events.setter
    def events(self, arg1: collections.abc.Sequence[NodeState.DurationEvent]) -> None:
        ...
    @property
    def inputStates(self) -> dict[str, NodeState.InputQueueState]:
        ...
    @inputStates.setter
    def inputStates(self, arg1: collections.abc.Mapping[str, NodeState.InputQueueState]) -> None:
        ...
    @property
    def otherTimings(self) -> dict[str, NodeState.Timing]:
        ...
    @otherTimings.setter
    def otherTimings(self, arg1: collections.abc.Mapping[str, NodeState.Timing]) -> None:
        ...
    @property
    def outputStates(self) -> dict[str, NodeState.OutputQueueState]:
        ...
    @outputStates.setter
    def outputStates(self, arg1: collections.abc.Mapping[str, NodeState.OutputQueueState]) -> None:
        ...
class PipelineState(Buffer):
    """
    Pipeline event message.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def toJson(self) -> dict[str, typing.Any]:
        ...
    @property
    def configSequenceNum(self) -> int:
        ...
    @configSequenceNum.setter
    def configSequenceNum(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def nodeStates(self) -> dict[int, NodeState]:
        ...
    @nodeStates.setter
    def nodeStates(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, NodeState]) -> None:
        ...
class Transform:
    def __init__(self) -> None:
        ...
    @property
    def matrix(self) -> typing.Annotated[list[typing.Annotated[list[float], "FixedSize(4)"]], "FixedSize(4)"]:
        ...
    @matrix.setter
    def matrix(self, arg1: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(4)"]], "FixedSize(4)"]) -> None:
        ...
class TransformData(Buffer):
    """
    TransformData message. Carries transform in x,y,z,qx,qy,qz,qw format.
    """
    @typing.overload
    def __init__(self) -> None:
        """
        Construct TransformData message.
        """
    @typing.overload
    def __init__(self, transform: Transform) -> None:
        """
        Construct TransformData message from a copy of a Transform.
        """
    @typing.overload
    def __init__(self, data: typing.Annotated[collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(4)"]], "FixedSize(4)"]) -> None:
        """
        Construct TransformData message from a 4x4 homogeneous matrix (rows).
        """
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex, qx: typing.SupportsFloat | typing.SupportsIndex, qy: typing.SupportsFloat | typing.SupportsIndex, qz: typing.SupportsFloat | typing.SupportsIndex, qw: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Construct TransformData message from a translation and a rotation quaternion, which is
        normalised; a zero or non-finite quaternion raises ValueError.
        """
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex, roll: typing.SupportsFloat | typing.SupportsIndex, pitch: typing.SupportsFloat | typing.SupportsIndex, yaw: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Construct TransformData message from a translation and Euler angles in radians.
        """
    def __repr__(self) -> str:
        ...
    def getQuaternion(self) -> Quaterniond:
        """
        The rotation as a unit quaternion (qx, qy, qz, qw), qw the scalar part and >= 0.
        Raises RuntimeError when the matrix holds no rotation.
        """
    def getRotationEuler(self) -> Point3d:
        """
        The rotation as Euler angles in radians: roll in x, pitch in y, yaw in z, turns about the
        fixed X, Y and Z axes in that order (R = Rz(yaw) Ry(pitch) Rx(roll)). Roll and yaw lie
        in [-pi, pi], pitch in [-pi/2, pi/2]; at pitch +-pi/2 roll is 0 and the turn is all yaw.
        Raises RuntimeError when the matrix holds no rotation.
        """
    def getTranslation(self) -> Point3d:
        """
        The translation (x, y, z) of the pose. Poses map body points into the reference frame:
        p_ref = R p + t.
        """
    @property
    def transform(self) -> Transform:
        """
        Transform
        """
    @transform.setter
    def transform(self, arg1: Transform) -> None:
        ...
class Odometry(TransformData):
    """
    Odometry message. Carries the pose of a tracked body and its linear velocity. The pose
    is the TransformData part; the velocity is in m/s, in the reference coordinate system of
    the pose translation.
    """
    velocity: Point3d
    @typing.overload
    def __init__(self) -> None:
        """
        Construct an Odometry message with an identity pose and zero velocity.
        """
    @typing.overload
    def __init__(self, x: typing.SupportsFloat | typing.SupportsIndex, y: typing.SupportsFloat | typing.SupportsIndex, z: typing.SupportsFloat | typing.SupportsIndex, qx: typing.SupportsFloat | typing.SupportsIndex, qy: typing.SupportsFloat | typing.SupportsIndex, qz: typing.SupportsFloat | typing.SupportsIndex, qw: typing.SupportsFloat | typing.SupportsIndex, velocity: Point3d) -> None:
        """
        Construct an Odometry message from a translation, a rotation quaternion (normalised; a
        zero or non-finite one raises ValueError) and a copy of the velocity in m/s.
        """
    def __repr__(self) -> str:
        ...
class ImageAlignConfig(Buffer):
    """
    ImageAlignConfig configuration structure
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def staticDepthPlane(self) -> int:
        """
        Optional static depth plane to align to, in depth units, by default millimeters
        """
    @staticDepthPlane.setter
    def staticDepthPlane(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class AlignConfig(Buffer):
    """
    AlignConfig configuration structure
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def staticDepthPlane(self) -> int:
        """
        Optional static depth plane to align to, in depth units, by default millimeters
        """
    @staticDepthPlane.setter
    def staticDepthPlane(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ImgAnnotations(Buffer, ProtoSerializable):
    annotations: VectorImgAnnotation
    @typing.overload
    def __init__(self) -> None:
        """
        Construct ImgAnnotations message.
        """
    @typing.overload
    def __init__(self, annotations: VectorImgAnnotation) -> None:
        ...
    def getTransformation(self) -> ImgTransformation | None:
        ...
    def setTransformation(self, transformation: ImgTransformation | None) -> None:
        ...
class CircleAnnotation:
    fillColor: Color
    outlineColor: Color
    position: Point2f
    def __init__(self) -> None:
        ...
    @property
    def diameter(self) -> float:
        ...
    @diameter.setter
    def diameter(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def thickness(self) -> float:
        ...
    @thickness.setter
    def thickness(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class PointsAnnotationType:
    """
    Members:
    
      UNKNOWN
    
      POINTS
    
      LINE_LOOP
    
      LINE_STRIP
    
      LINE_LIST
    """
    LINE_LIST: typing.ClassVar[PointsAnnotationType]
    LINE_LOOP: typing.ClassVar[PointsAnnotationType]
    LINE_STRIP: typing.ClassVar[PointsAnnotationType]
    POINTS: typing.ClassVar[PointsAnnotationType]
    UNKNOWN: typing.ClassVar[PointsAnnotationType]
    __members__: typing.ClassVar[dict[str, PointsAnnotationType]]
    @typing.overload
    def __eq__(self, other: PointsAnnotationType) -> bool:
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
    def __ne__(self, other: PointsAnnotationType) -> bool:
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
class PointsAnnotation:
    fillColor: Color
    outlineColor: Color
    outlineColors: VectorColor
    points: VectorPoint2f
    type: PointsAnnotationType
    def __init__(self) -> None:
        ...
    @property
    def thickness(self) -> float:
        ...
    @thickness.setter
    def thickness(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class TextAnnotation:
    backgroundColor: Color
    position: Point2f
    text: str
    textColor: Color
    def __init__(self) -> None:
        ...
    @property
    def fontSize(self) -> float:
        ...
    @fontSize.setter
    def fontSize(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ImgAnnotation:
    circles: VectorCircleAnnotation
    points: VectorPointsAnnotation
    texts: VectorTextAnnotation
    def __init__(self) -> None:
        ...
class VectorColor:
    def __bool__(self) -> bool:
        """
        Check whether the list is nonempty
        """
    @typing.overload
    def __delitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Delete the list elements at index ``i``
        """
    @typing.overload
    def __delitem__(self, arg0: slice) -> None:
        """
        Delete list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, s: slice) -> VectorColor:
        """
        Retrieve list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> Color:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: VectorColor) -> None:
        """
        Copy constructor
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Iterable) -> None:
        ...
    def __iter__(self) -> collections.abc.Iterator:
        ...
    def __len__(self) -> int:
        ...
    @typing.overload
    def __setitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: Color) -> None:
        ...
    @typing.overload
    def __setitem__(self, arg0: slice, arg1: VectorColor) -> None:
        """
        Assign list elements using a slice object
        """
    def append(self, x: Color) -> None:
        """
        Add an item to the end of the list
        """
    def clear(self) -> None:
        """
        Clear the contents
        """
    @typing.overload
    def extend(self, L: VectorColor) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    @typing.overload
    def extend(self, L: collections.abc.Iterable) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    def insert(self, i: typing.SupportsInt | typing.SupportsIndex, x: Color) -> None:
        """
        Insert an item at a given position.
        """
    @typing.overload
    def pop(self) -> Color:
        """
        Remove and return the last item
        """
    @typing.overload
    def pop(self, i: typing.SupportsInt | typing.SupportsIndex) -> Color:
        """
        Remove and return the item at index ``i``
        """
class VectorCircleAnnotation:
    def __bool__(self) -> bool:
        """
        Check whether the list is nonempty
        """
    @typing.overload
    def __delitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Delete the list elements at index ``i``
        """
    @typing.overload
    def __delitem__(self, arg0: slice) -> None:
        """
        Delete list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, s: slice) -> VectorCircleAnnotation:
        """
        Retrieve list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> CircleAnnotation:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: VectorCircleAnnotation) -> None:
        """
        Copy constructor
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Iterable) -> None:
        ...
    def __iter__(self) -> collections.abc.Iterator:
        ...
    def __len__(self) -> int:
        ...
    @typing.overload
    def __setitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: CircleAnnotation) -> None:
        ...
    @typing.overload
    def __setitem__(self, arg0: slice, arg1: VectorCircleAnnotation) -> None:
        """
        Assign list elements using a slice object
        """
    def append(self, x: CircleAnnotation) -> None:
        """
        Add an item to the end of the list
        """
    def clear(self) -> None:
        """
        Clear the contents
        """
    @typing.overload
    def extend(self, L: VectorCircleAnnotation) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    @typing.overload
    def extend(self, L: collections.abc.Iterable) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    def insert(self, i: typing.SupportsInt | typing.SupportsIndex, x: CircleAnnotation) -> None:
        """
        Insert an item at a given position.
        """
    @typing.overload
    def pop(self) -> CircleAnnotation:
        """
        Remove and return the last item
        """
    @typing.overload
    def pop(self, i: typing.SupportsInt | typing.SupportsIndex) -> CircleAnnotation:
        """
        Remove and return the item at index ``i``
        """
class VectorPointsAnnotation:
    def __bool__(self) -> bool:
        """
        Check whether the list is nonempty
        """
    @typing.overload
    def __delitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Delete the list elements at index ``i``
        """
    @typing.overload
    def __delitem__(self, arg0: slice) -> None:
        """
        Delete list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, s: slice) -> VectorPointsAnnotation:
        """
        Retrieve list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> PointsAnnotation:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: VectorPointsAnnotation) -> None:
        """
        Copy constructor
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Iterable) -> None:
        ...
    def __iter__(self) -> collections.abc.Iterator:
        ...
    def __len__(self) -> int:
        ...
    @typing.overload
    def __setitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: PointsAnnotation) -> None:
        ...
    @typing.overload
    def __setitem__(self, arg0: slice, arg1: VectorPointsAnnotation) -> None:
        """
        Assign list elements using a slice object
        """
    def append(self, x: PointsAnnotation) -> None:
        """
        Add an item to the end of the list
        """
    def clear(self) -> None:
        """
        Clear the contents
        """
    @typing.overload
    def extend(self, L: VectorPointsAnnotation) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    @typing.overload
    def extend(self, L: collections.abc.Iterable) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    def insert(self, i: typing.SupportsInt | typing.SupportsIndex, x: PointsAnnotation) -> None:
        """
        Insert an item at a given position.
        """
    @typing.overload
    def pop(self) -> PointsAnnotation:
        """
        Remove and return the last item
        """
    @typing.overload
    def pop(self, i: typing.SupportsInt | typing.SupportsIndex) -> PointsAnnotation:
        """
        Remove and return the item at index ``i``
        """
class VectorTextAnnotation:
    def __bool__(self) -> bool:
        """
        Check whether the list is nonempty
        """
    @typing.overload
    def __delitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Delete the list elements at index ``i``
        """
    @typing.overload
    def __delitem__(self, arg0: slice) -> None:
        """
        Delete list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, s: slice) -> VectorTextAnnotation:
        """
        Retrieve list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> TextAnnotation:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: VectorTextAnnotation) -> None:
        """
        Copy constructor
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Iterable) -> None:
        ...
    def __iter__(self) -> collections.abc.Iterator:
        ...
    def __len__(self) -> int:
        ...
    @typing.overload
    def __setitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: TextAnnotation) -> None:
        ...
    @typing.overload
    def __setitem__(self, arg0: slice, arg1: VectorTextAnnotation) -> None:
        """
        Assign list elements using a slice object
        """
    def append(self, x: TextAnnotation) -> None:
        """
        Add an item to the end of the list
        """
    def clear(self) -> None:
        """
        Clear the contents
        """
    @typing.overload
    def extend(self, L: VectorTextAnnotation) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    @typing.overload
    def extend(self, L: collections.abc.Iterable) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    def insert(self, i: typing.SupportsInt | typing.SupportsIndex, x: TextAnnotation) -> None:
        """
        Insert an item at a given position.
        """
    @typing.overload
    def pop(self) -> TextAnnotation:
        """
        Remove and return the last item
        """
    @typing.overload
    def pop(self, i: typing.SupportsInt | typing.SupportsIndex) -> TextAnnotation:
        """
        Remove and return the item at index ``i``
        """
class VectorImgAnnotation:
    def __bool__(self) -> bool:
        """
        Check whether the list is nonempty
        """
    @typing.overload
    def __delitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Delete the list elements at index ``i``
        """
    @typing.overload
    def __delitem__(self, arg0: slice) -> None:
        """
        Delete list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, s: slice) -> VectorImgAnnotation:
        """
        Retrieve list elements using a slice object
        """
    @typing.overload
    def __getitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> ImgAnnotation:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: VectorImgAnnotation) -> None:
        """
        Copy constructor
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Iterable) -> None:
        ...
    def __iter__(self) -> collections.abc.Iterator:
        ...
    def __len__(self) -> int:
        ...
    @typing.overload
    def __setitem__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: ImgAnnotation) -> None:
        ...
    @typing.overload
    def __setitem__(self, arg0: slice, arg1: VectorImgAnnotation) -> None:
        """
        Assign list elements using a slice object
        """
    def append(self, x: ImgAnnotation) -> None:
        """
        Add an item to the end of the list
        """
    def clear(self) -> None:
        """
        Clear the contents
        """
    @typing.overload
    def extend(self, L: VectorImgAnnotation) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    @typing.overload
    def extend(self, L: collections.abc.Iterable) -> None:
        """
        Extend the list by appending all the items in the given list
        """
    def insert(self, i: typing.SupportsInt | typing.SupportsIndex, x: ImgAnnotation) -> None:
        """
        Insert an item at a given position.
        """
    @typing.overload
    def pop(self) -> ImgAnnotation:
        """
        Remove and return the last item
        """
    @typing.overload
    def pop(self, i: typing.SupportsInt | typing.SupportsIndex) -> ImgAnnotation:
        """
        Remove and return the item at index ``i``
        """
class RGBDData(Buffer, ProtoSerializable):
    """
    RGBD message. Carries RGB and Depth frames. Frames can be either of type
    ImgFrame or EncodedFrame.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getDepthFrame(self) -> ImgFrame | EncodedFrame | None:
        ...
    def getRGBFrame(self) -> ImgFrame | EncodedFrame | None:
        ...
    def setDepthFrame(self, frame: ImgFrame | EncodedFrame) -> None:
        ...
    def setRGBFrame(self, frame: ImgFrame | EncodedFrame) -> None:
        ...
class MapData(Buffer):
    """
    MapData message. Carries grid map data and minX/minY messages to help place it
    in 3D space.
    """
    map: ImgFrame
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def minX(self) -> float:
        ...
    @minX.setter
    def minX(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def minY(self) -> float:
        ...
    @minY.setter
    def minY(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class VppConfig(Buffer):
    """
    VppConfig message. Carries config for Virtual Projection Pattern algorithm
    """
    class PatchColoringType:
        """
        Members:
        
          RANDOM : Random patch coloring
        
          MAXDIST : Color with most distant color
        """
        MAXDIST: typing.ClassVar[VppConfig.PatchColoringType]
        RANDOM: typing.ClassVar[VppConfig.PatchColoringType]
        __members__: typing.ClassVar[dict[str, VppConfig.PatchColoringType]]
        @typing.overload
        def __eq__(self, other: VppConfig.PatchColoringType) -> bool:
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
        def __ne__(self, other: VppConfig.PatchColoringType) -> bool:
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
    class InjectionParameters:
        useInjection: bool
        useMorphology: bool
        def __init__(self) -> None:
            ...
        def __repr__(self) -> str:
            ...
        def getConfidenceThreshold(self) -> float:
            ...
        def getKernelSize(self) -> int:
            ...
        def getMorphologyIterations(self) -> int:
            ...
        def getTextureThreshold(self) -> float:
            ...
        def getUseInjection(self) -> bool:
            ...
        def isUseMorphology(self) -> bool:
            ...
        def setConfidenceThreshold(self, value: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        def setKernelSize(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def setMorphologyIterations(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def setTextureThreshold(self, value: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        def setUseInjection(self, value: bool) -> None:
            ...
        def setUseMorphology(self, value: bool) -> None:
            ...
        @property
        def confidenceThreshold(self) -> float:
            ...
        @confidenceThreshold.setter
        def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def kernelSize(self) -> int:
            ...
        @kernelSize.setter
        def kernelSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def morphologyIterations(self) -> int:
            ...
        @morphologyIterations.setter
        def morphologyIterations(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def textureThreshold(self) -> float:
            ...
        @textureThreshold.setter
        def textureThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
    MAXDIST: typing.ClassVar[VppConfig.PatchColoringType]
    RANDOM: typing.ClassVar[VppConfig.PatchColoringType]
    injectionParameters: VppConfig.InjectionParameters
    patchColoringType: VppConfig.PatchColoringType
    uniformPatch: bool
    def __init__(self) -> None:
        """
        A configuration with the default settings. Its getDatatype() reports DatatypeEnum.Buffer,
        not DatatypeEnum.VppConfig; node inputs declared for VppConfig accept it all the same.
        """
    def __repr__(self) -> str:
        ...
    def getBlending(self) -> float:
        ...
    def getDistanceGamma(self) -> float:
        ...
    def getInjectionParameters(self) -> VppConfig.InjectionParameters:
        """
        Returns a copy of the current injection parameters.
        """
    def getMaxFPS(self) -> int:
        ...
    def getMaxNumThreads(self) -> int:
        ...
    def getMaxPatchSize(self) -> int:
        """
        Returns the maximum patch size.
        """
    def getPatchColoringType(self) -> VppConfig.PatchColoringType:
        """
        Returns the current patch coloring type.
        """
    def getUniformPatch(self) -> bool:
        """
        Returns true when uniform patching is enabled.
        """
    def setBlending(self, value: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    def setDistanceGamma(self, value: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    def setInjectionParameters(self, params: VppConfig.InjectionParameters) -> None:
        """
        Sets the injection parameters (copied).
        """
    def setMaxFPS(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setMaxNumThreads(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setMaxPatchSize(self, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum patch size (0 to 255).
        """
    def setPatchColoringType(self, type: VppConfig.PatchColoringType) -> None:
        """
        Sets the patch coloring type.
        """
    def setUniformPatch(self, value: bool) -> None:
        """
        Enables or disables uniform patching.
        """
    @property
    def blending(self) -> float:
        ...
    @blending.setter
    def blending(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def distanceGamma(self) -> float:
        ...
    @distanceGamma.setter
    def distanceGamma(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxFPS(self) -> int:
        ...
    @maxFPS.setter
    def maxFPS(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxNumThreads(self) -> int:
        ...
    @maxNumThreads.setter
    def maxNumThreads(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxPatchSize(self) -> int:
        ...
    @maxPatchSize.setter
    def maxPatchSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class GateControl(Buffer):
    open: bool
    @staticmethod
    def closeGate() -> GateControl:
        ...
    @staticmethod
    @typing.overload
    def openGate(numMessages: typing.SupportsInt | typing.SupportsIndex, fps: typing.SupportsInt | typing.SupportsIndex = -1) -> GateControl:
        ...
    @staticmethod
    @typing.overload
    def openGate() -> GateControl:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, open: bool, numMessages: typing.SupportsInt | typing.SupportsIndex, fps: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def getDatatype(self) -> DatatypeEnum:
        ...
    @property
    def fps(self) -> int:
        ...
    @fps.setter
    def fps(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numMessages(self) -> int:
        ...
    @numMessages.setter
    def numMessages(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class CoverageData(Buffer):
    class MarkerCoverage:
        """
        Marker status of one frame set when world constraints are configured.
        
        A frame set is accepted for the calibration only when every marker the
        constraints refer to is seen by at least two of the calibrated cameras, at or
        above the minimum marker size. Rejected sets are not loaded.
        """
        accepted: bool
        def __init__(self) -> None:
            ...
        @property
        def markersAcquired(self) -> float:
            ...
        @markersAcquired.setter
        def markersAcquired(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
            ...
        @property
        def missingMarkers(self) -> list[int]:
            ...
        @missingMarkers.setter
        def missingMarkers(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
            ...
        @property
        def observationSets(self) -> int:
            ...
        @observationSets.setter
        def observationSets(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def requiredMarkers(self) -> list[int]:
            ...
        @requiredMarkers.setter
        def requiredMarkers(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
            ...
        @property
        def seenBy(self) -> dict[int, list[CameraBoardSocket]]:
            ...
        @seenBy.setter
        def seenBy(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, collections.abc.Sequence[CameraBoardSocket]]) -> None:
            ...
        @property
        def tooSmallPx(self) -> dict[int, float]:
            ...
        @tooSmallPx.setter
        def tooSmallPx(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]) -> None:
            ...
    def __init__(self) -> None:
        ...
    @property
    def coverageAcquired(self) -> float:
        ...
    @coverageAcquired.setter
    def coverageAcquired(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def coveragePerCell(self) -> dict[CameraBoardSocket, list[list[float]]]:
        ...
    @coveragePerCell.setter
    def coveragePerCell(self, arg1: collections.abc.Mapping[CameraBoardSocket, collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]]) -> None:
        ...
    @property
    def coveragePerCellA(self) -> list[list[float]]:
        ...
    @coveragePerCellA.setter
    def coveragePerCellA(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @property
    def coveragePerCellB(self) -> list[list[float]]:
        ...
    @coveragePerCellB.setter
    def coveragePerCellB(self, arg1: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @property
    def dataAcquired(self) -> float:
        ...
    @dataAcquired.setter
    def dataAcquired(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def markers(self) -> CoverageData.MarkerCoverage | None:
        """
        Marker status of the frame set this message belongs to; set only when world
        constraints are configured.
        """
    @markers.setter
    def markers(self, arg1: CoverageData.MarkerCoverage | None) -> None:
        ...
    @property
    def meanCoverage(self) -> float:
        ...
    @meanCoverage.setter
    def meanCoverage(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class CalibrationQualityData:
    def __init__(self) -> None:
        ...
    @property
    def depthErrorDifference(self) -> list[float]:
        ...
    @depthErrorDifference.setter
    def depthErrorDifference(self, arg1: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @property
    def pairwiseRotationDifference(self) -> dict[tuple[CameraBoardSocket, CameraBoardSocket], list[float]]:
        ...
    @pairwiseRotationDifference.setter
    def pairwiseRotationDifference(self, arg1: collections.abc.Mapping[tuple[CameraBoardSocket, CameraBoardSocket], collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @property
    def rotationChange(self) -> typing.Annotated[list[float], "FixedSize(3)"]:
        ...
    @rotationChange.setter
    def rotationChange(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], "FixedSize(3)"]) -> None:
        ...
    @property
    def sampsonErrorCurrent(self) -> float:
        ...
    @sampsonErrorCurrent.setter
    def sampsonErrorCurrent(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def sampsonErrorNew(self) -> float:
        ...
    @sampsonErrorNew.setter
    def sampsonErrorNew(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class CalibrationQuality(Buffer):
    info: str
    qualityData: CalibrationQualityData | None
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, qualityData: CalibrationQualityData, info: str) -> None:
        ...
    @typing.overload
    def __init__(self, info: str) -> None:
        ...
class CalibrationMetrics(Buffer):
    def __init__(self) -> None:
        ...
    @property
    def calibrationConfidence(self) -> float:
        ...
    @calibrationConfidence.setter
    def calibrationConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def dataConfidence(self) -> float:
        ...
    @dataConfidence.setter
    def dataConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class DynamicCalibrationResultData:
    calibrationDifference: CalibrationQualityData
    currentCalibration: CalibrationHandler
    newCalibration: CalibrationHandler
    def __init__(self) -> None:
        ...
    @property
    def dataConfidence(self) -> float:
        ...
    @dataConfidence.setter
    def dataConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class DynamicCalibrationResult(Buffer):
    calibrationData: DynamicCalibrationResultData | None
    info: str
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, data: DynamicCalibrationResultData, info: str) -> None:
        ...
    @typing.overload
    def __init__(self, info: str) -> None:
        ...
class DynamicCalibrationControl(Buffer):
    class Commands:
        class Calibrate:
            force: bool
            keepCameraCenters: bool
            def __init__(self, force: bool = False, keepCameraCenters: bool = True) -> None:
                ...
        class ComputeCalibrationMetrics:
            calibration: CalibrationHandler
            def __init__(self, calibration: CalibrationHandler) -> None:
                ...
        class CalibrationQuality:
            force: bool
            def __init__(self, force: bool = False) -> None:
                ...
        class StartCalibration:
            keepCameraCenters: bool
            def __init__(self, loadImagePeriod: typing.SupportsFloat | typing.SupportsIndex = 0.5, calibrationPeriod: typing.SupportsFloat | typing.SupportsIndex = 5.0, keepCameraCenters: bool = True) -> None:
                ...
            @property
            def calibrationPeriod(self) -> float:
                ...
            @calibrationPeriod.setter
            def calibrationPeriod(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
            @property
            def loadImagePeriod(self) -> float:
                ...
            @loadImagePeriod.setter
            def loadImagePeriod(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
                ...
        class StopCalibration:
            def __init__(self) -> None:
                ...
        class LoadImage:
            def __init__(self) -> None:
                ...
        class ApplyCalibration:
            calibration: CalibrationHandler
            flash: bool
            @typing.overload
            def __init__(self) -> None:
                ...
            @typing.overload
            def __init__(self, calibration: CalibrationHandler, flash: bool = False) -> None:
                ...
        class ResetData:
            def __init__(self) -> None:
                ...
        class SetPerformanceMode:
            performanceMode: DynamicCalibrationControl.PerformanceMode
            def __init__(self, performanceMode: DynamicCalibrationControl.PerformanceMode) -> None:
                ...
    class PerformanceMode:
        """
        Members:
        
          DEFAULT
        
          STATIC_SCENERY
        
          OPTIMIZE_SPEED
        
          OPTIMIZE_PERFORMANCE
        
          SKIP_CHECKS
        
          RELAXED_COVERAGE
        """
        DEFAULT: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
        OPTIMIZE_PERFORMANCE: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
        OPTIMIZE_SPEED: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
        RELAXED_COVERAGE: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
        SKIP_CHECKS: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
        STATIC_SCENERY: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
        __members__: typing.ClassVar[dict[str, DynamicCalibrationControl.PerformanceMode]]
        @typing.overload
        def __eq__(self, other: DynamicCalibrationControl.PerformanceMode) -> bool:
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
        def __ne__(self, other: DynamicCalibrationControl.PerformanceMode) -> bool:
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
    DEFAULT: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
    OPTIMIZE_PERFORMANCE: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
    OPTIMIZE_SPEED: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
    RELAXED_COVERAGE: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
    SKIP_CHECKS: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
    STATIC_SCENERY: typing.ClassVar[DynamicCalibrationControl.PerformanceMode]
    @staticmethod
    def applyCalibration(calibration: CalibrationHandler, flash: bool = False) -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with an ApplyCalibration command.
        """
    @staticmethod
    def calibrate(force: bool = False, keepCameraCenters: bool = True) -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with a Calibrate command.
        """
    @staticmethod
    def calibrationQuality(force: bool = False) -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with a CalibrationQuality command.
        """
    @staticmethod
    def computeCalibrationMetrics(calibration: CalibrationHandler) -> DynamicCalibrationControl:
        """
        Comute metrics on the given calibration.
        """
    @staticmethod
    def loadImage() -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with a LoadImage command.
        """
    @staticmethod
    def resetData() -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with a ResetData command.
        """
    @staticmethod
    def setPerformanceMode(mode: DynamicCalibrationControl.PerformanceMode = DynamicCalibrationControl.PerformanceMode.DEFAULT) -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with a SetPerformanceMode command.
        """
    @staticmethod
    def startCalibration(loadImagePeriod: typing.SupportsFloat | typing.SupportsIndex = 0.5, calibrationPeriod: typing.SupportsFloat | typing.SupportsIndex = 5.0, keepCameraCenters: bool = True) -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with a StartCalibration command.
        """
    @staticmethod
    def stopCalibration() -> DynamicCalibrationControl:
        """
        Create a DynamicCalibrationControl with a StopCalibration command.
        """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.Calibrate) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.CalibrationQuality) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.StartCalibration) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.StopCalibration) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.LoadImage) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.ApplyCalibration) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.ResetData) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DynamicCalibrationControl.Commands.SetPerformanceMode) -> None:
        ...
class AutoCalibrationConfig(Buffer):
    """
    Configuration of the automatic camera-calibration algorithm, with parameters for
    periodic or one-time recalibration of the camera sensors.
    """
    class Mode:
        """
        Defines when the auto-calibration process should be triggered.
        
        Members:
        
          ON_START
        
          CONTINUOUS
        """
        CONTINUOUS: typing.ClassVar[AutoCalibrationConfig.Mode]
        ON_START: typing.ClassVar[AutoCalibrationConfig.Mode]
        __members__: typing.ClassVar[dict[str, AutoCalibrationConfig.Mode]]
        @typing.overload
        def __eq__(self, other: AutoCalibrationConfig.Mode) -> bool:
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
        def __ne__(self, other: AutoCalibrationConfig.Mode) -> bool:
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
    CONTINUOUS: typing.ClassVar[AutoCalibrationConfig.Mode]
    ON_START: typing.ClassVar[AutoCalibrationConfig.Mode]
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, mode: AutoCalibrationConfig.Mode, sleepingTime: typing.SupportsInt | typing.SupportsIndex, calibrationConfidenceThreshold: typing.SupportsFloat | typing.SupportsIndex, dataConfidenceThreshold: typing.SupportsFloat | typing.SupportsIndex, maxIterations: typing.SupportsInt | typing.SupportsIndex, maxImagesPerRecalibration: typing.SupportsInt | typing.SupportsIndex, validationSetSize: typing.SupportsInt | typing.SupportsIndex, flashCalibration: bool) -> None:
        ...
    def __repr__(self) -> str:
        ...
    @property
    def calibrationConfidenceThreshold(self) -> float:
        """
        Minimum confidence score (0.0 to 1.0) required to apply a new calibration.
        """
    @calibrationConfidenceThreshold.setter
    def calibrationConfidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def dataConfidenceThreshold(self) -> float:
        """
        Minimum quality threshold (0.0 to 1.0) for input features to be used. A value
        below 0 selects the default based on the lens model.
        """
    @dataConfidenceThreshold.setter
    def dataConfidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def flashCalibration(self) -> bool:
        """
        If true, saves successful calibration to non-volatile memory (EEPROM);
        otherwise, keeps in RAM only.
        """
    @flashCalibration.setter
    def flashCalibration(self, arg1: bool) -> None:
        ...
    @property
    def maxImagesPerRecalibration(self) -> int:
        """
        Maximum number of images to collect for one recalibration event.
        """
    @maxImagesPerRecalibration.setter
    def maxImagesPerRecalibration(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxIterations(self) -> int:
        """
        Maximum number of optimization iterations per calibration cycle.
        """
    @maxIterations.setter
    def maxIterations(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def mode(self) -> AutoCalibrationConfig.Mode:
        """
        Calibration trigger mode (ON_START or CONTINUOUS).
        """
    @mode.setter
    def mode(self, arg1: AutoCalibrationConfig.Mode) -> None:
        ...
    @property
    def sleepingTime(self) -> int:
        """
        Seconds to sleep between calibration cycles in CONTINUOUS mode.
        """
    @sleepingTime.setter
    def sleepingTime(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def validationSetSize(self) -> int:
        """
        Number of images used for validating the calibration result.
        """
    @validationSetSize.setter
    def validationSetSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class AutoCalibrationResult(Buffer):
    calibration: CalibrationHandler
    passed: bool
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, dataConfidence: typing.SupportsFloat | typing.SupportsIndex, calibrationConfidence: typing.SupportsFloat | typing.SupportsIndex, passed: bool, calibration: CalibrationHandler) -> None:
        ...
    @property
    def calibrationConfidence(self) -> float:
        ...
    @calibrationConfidence.setter
    def calibrationConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def dataConfidence(self) -> float:
        ...
    @dataConfidence.setter
    def dataConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ModelType:
    """
    Neural network model type
    
    Members:
    
      BLOB
    
      SUPERBLOB
    
      DLC
    
      NNARCHIVE
    
      OTHER
    """
    BLOB: typing.ClassVar[ModelType]
    DLC: typing.ClassVar[ModelType]
    NNARCHIVE: typing.ClassVar[ModelType]
    OTHER: typing.ClassVar[ModelType]
    SUPERBLOB: typing.ClassVar[ModelType]
    __members__: typing.ClassVar[dict[str, ModelType]]
    @typing.overload
    def __eq__(self, other: ModelType) -> bool:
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
    def __ne__(self, other: ModelType) -> bool:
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
class LogLevel:
    """
    Members:
    
      TRACE
    
      DEBUG
    
      INFO
    
      WARN
    
      ERR
    
      CRITICAL
    
      OFF
    """
    CRITICAL: typing.ClassVar[LogLevel]
    DEBUG: typing.ClassVar[LogLevel]
    ERR: typing.ClassVar[LogLevel]
    INFO: typing.ClassVar[LogLevel]
    OFF: typing.ClassVar[LogLevel]
    TRACE: typing.ClassVar[LogLevel]
    WARN: typing.ClassVar[LogLevel]
    __members__: typing.ClassVar[dict[str, LogLevel]]
    @typing.overload
    def __eq__(self, other: LogLevel) -> bool:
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
    def __ne__(self, other: LogLevel) -> bool:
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
class LogMessage:
    level: LogLevel
    nodeIdName: str
    payload: str
    time: Timestamp
    @property
    def colorRangeEnd(self) -> int:
        ...
    @colorRangeEnd.setter
    def colorRangeEnd(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def colorRangeStart(self) -> int:
        ...
    @colorRangeStart.setter
    def colorRangeStart(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class Version:
    """
    Version structure
    """
    class PreReleaseType:
        """
        Members:
        
          ALPHA
        
          BETA
        
          RC
        
          NONE
        """
        ALPHA: typing.ClassVar[Version.PreReleaseType]
        BETA: typing.ClassVar[Version.PreReleaseType]
        NONE: typing.ClassVar[Version.PreReleaseType]
        RC: typing.ClassVar[Version.PreReleaseType]
        __members__: typing.ClassVar[dict[str, Version.PreReleaseType]]
        @typing.overload
        def __eq__(self, other: Version.PreReleaseType) -> bool:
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
        def __ne__(self, other: Version.PreReleaseType) -> bool:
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
    __hash__: typing.ClassVar[None] = None
    def __eq__(self, arg0: Version) -> bool:
        ...
    def __ge__(self, arg0: Version) -> bool:
        ...
    def __gt__(self, arg0: Version) -> bool:
        ...
    @typing.overload
    def __init__(self, v: str) -> None:
        """
        Construct Version from string
        """
    @typing.overload
    def __init__(self, major: typing.SupportsInt | typing.SupportsIndex, minor: typing.SupportsInt | typing.SupportsIndex, patch: typing.SupportsInt | typing.SupportsIndex, type: Version.PreReleaseType = Version.PreReleaseType.NONE, preReleaseVersion: typing.SupportsInt | typing.SupportsIndex | None = None, buildInfo: str = '') -> None:
        """
        Construct Version major, minor, patch, and pre-release information
        """
    @typing.overload
    def __init__(self, major: typing.SupportsInt | typing.SupportsIndex, minor: typing.SupportsInt | typing.SupportsIndex, patch: typing.SupportsInt | typing.SupportsIndex, buildInfo: str) -> None:
        ...
    def __le__(self, arg0: Version) -> bool:
        ...
    def __lt__(self, arg0: Version) -> bool:
        ...
    def __str__(self) -> str:
        """
        Convert Version to string
        """
    def getBuildInfo(self) -> str:
        """
        Get build info
        """
    def toString(self) -> str:
        """
        Convert Version to string
        """
    def toStringSemver(self) -> str:
        """
        Convert Version to semver (no build information) string
        """
class MessageQueue:
    """
    Thread safe queue to send messages between nodes
    """
    class QueueException(Exception):
        pass
    @staticmethod
    @typing.overload
    def getAny(queues: collections.abc.Mapping[str, MessageQueue]) -> dict:
        """
        Takes at most one message from each of the given queues, waiting until
        at least one is available.
        
        Parameter ``queues``:
            Queues by name
        
        Returns:
            Messages by the name of the queue they came from; empty when every queue is closed or the time ran out
        """
    @staticmethod
    @typing.overload
    def getAny(queues: collections.abc.Mapping[str, MessageQueue], timeout: datetime.timedelta | float) -> dict:
        """
        Takes at most one message from each of the given queues, waiting until
        at least one is available.
        
        Parameter ``queues``:
            Queues by name
        
        Returns:
            Messages by the name of the queue they came from; empty when every queue is closed or the time ran out
        """
    @staticmethod
    @typing.overload
    def waitAny(queues: collections.abc.Sequence[MessageQueue]) -> bool:
        """
        Waits until any of the given queues holds a message.
        
        Parameter ``queues``:
            Queues to wait on
        
        Returns:
            True when an open queue holds a message; false when every queue is closed or the time ran out
        """
    @staticmethod
    @typing.overload
    def waitAny(queues: collections.abc.Sequence[MessageQueue], timeout: datetime.timedelta | float) -> bool:
        """
        Waits until any of the given queues holds a message.
        
        Parameter ``queues``:
            Queues to wait on
        
        Returns:
            True when an open queue holds a message; false when every queue is closed or the time ran out
        """
    @typing.overload
    def __init__(self, name: str) -> None:
        ...
    @typing.overload
    def __init__(self, name: str = '', maxSize: typing.SupportsInt | typing.SupportsIndex = 16, blocking: bool = True) -> None:
        ...
    def addCallback(self, callback: collections.abc.Callable) -> int:
        """
        Adds a callback on message received
        
        Parameter ``callback``:
            Callback function with queue name and message pointer
        
        Returns:
            Callback id
        """
    def close(self) -> None:
        """
        Closes the queue and unblocks any waiting consumers or producers
        """
    def front(self) -> ADatatype | None:
        """
        Gets first message in the queue.
        
        Returns:
            Message of type T or nullptr if no message available
        """
    @typing.overload
    def get(self) -> ADatatype:
        """
        Block until a message is available.
        
        Returns:
            Message of type T or nullptr if no message available
        """
    @typing.overload
    def get(self, timeout: datetime.timedelta | float) -> ADatatype | None:
        """
        Block until a message is available with a timeout.
        
        Parameter ``timeout``:
            Duration for which the function should block
        
        Returns:
            Message of type T otherwise returns nullptr if message isn't type T or timeout occurred
        """
    def getAll(self) -> list[ADatatype]:
        """
        Block until at least one message in the queue.
        Then return all messages from the queue.
        
        Returns:
            Vector of messages which can either be of type T or nullptr
        """
    def getBlocking(self) -> bool:
        """
        Gets current queue behavior when full (maxSize)
        
        Returns:
            True if blocking, false otherwise
        """
    def getMaxSize(self) -> int:
        """
        Gets queue maximum size
        
        Returns:
            Maximum queue size
        """
    def getName(self) -> str:
        """
        Get name of the queue
        """
    def getSize(self) -> int:
        """
        Gets queue current size
        
        Returns:
            Current queue size
        """
    def has(self) -> bool:
        """
        Check whether front of the queue has message of type T
        
        Returns:
            True if queue isn't empty and the first element is of type T, false otherwise
        """
    def isClosed(self) -> bool:
        """
        Check whether queue is closed
        """
    def isFull(self) -> int:
        """
        Gets whether queue is full
        
        Returns:
            Nonzero if queue is full, 0 otherwise
        """
    def removeCallback(self, callbackId: typing.SupportsInt | typing.SupportsIndex) -> bool:
        """
        Removes a callback
        
        Parameter ``callbackId``:
            Id of callback to be removed
        
        Returns:
            True if callback was removed, false otherwise
        """
    @typing.overload
    def send(self, msg: ADatatype) -> None:
        """
        Adds a message to the queue, which will be picked up and sent to the device.
        Can either block if 'blocking' behavior is true or overwrite oldest
        
        Parameter ``msg``:
            Message to add to the queue
        """
    @typing.overload
    def send(self, msg: ADatatype, timeout: datetime.timedelta | float) -> bool:
        """
        Adds message to the queue, which will be picked up and sent to the device.
        Can either block until timeout if 'blocking' behavior is true or overwrite oldest
        
        Parameter ``msg``:
            Message to add to the queue
        
        Parameter ``timeout``:
            Maximum duration to block in milliseconds
        
        Returns:
            True if the message was added, false if the time ran out first
        """
    def setBlocking(self, blocking: bool) -> None:
        """
        Sets queue behavior when full (maxSize)
        
        Parameter ``blocking``:
            Specifies if block or overwrite the oldest message in the queue
        """
    def setMaxSize(self, maxSize: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets queue maximum size
        
        Parameter ``maxSize``:
            Specifies maximum number of messages in the queue
        """
    def setName(self, name: str) -> None:
        """
        Set the name of the queue
        """
    def tryGet(self) -> ADatatype | None:
        """
        Try to retrieve message T from queue. If message isn't of type T it returns nullptr
        
        Returns:
            Message of type T or nullptr if no message available
        """
    def tryGetAll(self) -> list[ADatatype]:
        """
        Try to retrieve all messages in the queue.
        
        Returns:
            Vector of messages which can either be of type T or nullptr
        """
    def trySend(self, msg: ADatatype) -> bool:
        """
        Tries sending a message
        
        Parameter ``msg``:
            message to send
        
        Returns:
            True if the message was added; false when a blocking queue is full
        """
class OpenVINO:
    """
    Support for basic OpenVINO related actions like version identification of neural
    network blobs,...
    """
    class Version:
        """
        OpenVINO Version supported version information
        
        Members:
        
          VERSION_2020_3
        
          VERSION_2020_4
        
          VERSION_2021_1
        
          VERSION_2021_2
        
          VERSION_2021_3
        
          VERSION_2021_4
        
          VERSION_2022_1
        
          VERSION_UNIVERSAL
        """
        VERSION_2020_3: typing.ClassVar[OpenVINO.Version]
        VERSION_2020_4: typing.ClassVar[OpenVINO.Version]
        VERSION_2021_1: typing.ClassVar[OpenVINO.Version]
        VERSION_2021_2: typing.ClassVar[OpenVINO.Version]
        VERSION_2021_3: typing.ClassVar[OpenVINO.Version]
        VERSION_2021_4: typing.ClassVar[OpenVINO.Version]
        VERSION_2022_1: typing.ClassVar[OpenVINO.Version]
        VERSION_UNIVERSAL: typing.ClassVar[OpenVINO.Version]
        __members__: typing.ClassVar[dict[str, OpenVINO.Version]]
        @typing.overload
        def __eq__(self, other: OpenVINO.Version) -> bool:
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
        def __ne__(self, other: OpenVINO.Version) -> bool:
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
    class Blob:
        """
        OpenVINO Blob
        """
        @typing.overload
        def __init__(self, arg0: bytes) -> None:
            """
            Construct a new Blob from data in memory.
            """
        @typing.overload
        def __init__(self, arg0: VectorUInt8) -> None:
            """
            Construct a new Blob from data in memory.
            
            Parameter ``data:``:
                In memory blob
            """
        @typing.overload
        def __init__(self, arg0: os.PathLike[str] | str | bytes) -> None:
            """
            Construct a new Blob by loading from a filesystem path
            
            Parameter ``path:``:
                Filesystem path to the blob
            """
        @property
        def data(self) -> VectorUInt8:
            """
            Blob data
            """
        @data.setter
        def data(self, arg1: VectorUInt8) -> None:
            ...
        @property
        def device(self) -> OpenVINO.Device:
            """
            Device for which the blob is compiled for
            """
        @device.setter
        def device(self, arg1: OpenVINO.Device) -> None:
            ...
        @property
        def networkInputs(self) -> dict[str, TensorInfo]:
            """
            Map of input names to additional information
            """
        @networkInputs.setter
        def networkInputs(self, arg1: collections.abc.Mapping[str, TensorInfo]) -> None:
            ...
        @property
        def networkOutputs(self) -> dict[str, TensorInfo]:
            """
            Map of output names to additional information
            """
        @networkOutputs.setter
        def networkOutputs(self, arg1: collections.abc.Mapping[str, TensorInfo]) -> None:
            ...
        @property
        def numShaves(self) -> int:
            """
            Number of shaves the blob was compiled for
            """
        @numShaves.setter
        def numShaves(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def numSlices(self) -> int:
            """
            Number of CMX slices the blob was compiled for
            """
        @numSlices.setter
        def numSlices(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def stageCount(self) -> int:
            """
            Number of network stages
            """
        @stageCount.setter
        def stageCount(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def version(self) -> OpenVINO.Version:
            """
            OpenVINO version
            """
        @version.setter
        def version(self, arg1: OpenVINO.Version) -> None:
            ...
    class SuperBlob:
        """
        A superblob is an efficient way of storing generated blobs for all different
        number of shaves.
        """
        NUMBER_OF_PATCHES: typing.ClassVar[int] = 16
        @typing.overload
        def __init__(self, superblobBytes: bytes) -> None:
            """
            Construct a new SuperBlob object from in-memory superblob data
            """
        @typing.overload
        def __init__(self, superblobBytes: VectorUInt8) -> None:
            """
            Construct a new SuperBlob object
            
            Parameter ``superblobBytes:``:
                Bytes of the superblob
            """
        @typing.overload
        def __init__(self, pathToSuperBlobFile: str) -> None:
            """
            Construct a new SuperBlob object
            
            Parameter ``pathToSuperBlobFile:``:
                Path to the superblob file
            """
        def getBlobWithNumShaves(self, numShaves: typing.SupportsInt | typing.SupportsIndex) -> OpenVINO.Blob:
            """
            Generate a blob with a specific number of shaves
            
            Parameter ``numShaves:``:
                Number of shaves to generate the blob for. Must be between 1 and
                NUMBER_OF_PATCHES.
            
            Returns:
                Blob: Blob with the specified number of shaves
            """
    class Device:
        """
        Members:
        
          VPU
        
          VPUX
        """
        VPU: typing.ClassVar[OpenVINO.Device]
        VPUX: typing.ClassVar[OpenVINO.Device]
        __members__: typing.ClassVar[dict[str, OpenVINO.Device]]
        @typing.overload
        def __eq__(self, other: OpenVINO.Device) -> bool:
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
        def __ne__(self, other: OpenVINO.Device) -> bool:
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
    DEFAULT_VERSION: typing.ClassVar[OpenVINO.Version]
    VERSION_2020_3: typing.ClassVar[OpenVINO.Version]
    VERSION_2020_4: typing.ClassVar[OpenVINO.Version]
    VERSION_2021_1: typing.ClassVar[OpenVINO.Version]
    VERSION_2021_2: typing.ClassVar[OpenVINO.Version]
    VERSION_2021_3: typing.ClassVar[OpenVINO.Version]
    VERSION_2021_4: typing.ClassVar[OpenVINO.Version]
    VERSION_2022_1: typing.ClassVar[OpenVINO.Version]
    VERSION_UNIVERSAL: typing.ClassVar[OpenVINO.Version]
    @staticmethod
    def areVersionsBlobCompatible(v1: OpenVINO.Version, v2: OpenVINO.Version) -> bool:
        """
        Checks whether two blob versions are compatible
        """
    @staticmethod
    def getBlobLatestSupportedVersion(majorVersion: typing.SupportsInt | typing.SupportsIndex, minorVersion: typing.SupportsInt | typing.SupportsIndex) -> OpenVINO.Version:
        """
        Returns latest potentially supported version by a given blob version.
        
        Parameter ``majorVersion:``:
            Major version from OpenVINO blob
        
        Parameter ``minorVersion:``:
            Minor version from OpenVINO blob
        
        Returns:
            Latest potentially supported version
        """
    @staticmethod
    def getBlobSupportedVersions(majorVersion: typing.SupportsInt | typing.SupportsIndex, minorVersion: typing.SupportsInt | typing.SupportsIndex) -> list[OpenVINO.Version]:
        """
        Returns a list of potentially supported versions for a specified blob major
        and minor versions.
        
        Parameter ``majorVersion:``:
            Major version from OpenVINO blob
        
        Parameter ``minorVersion:``:
            Minor version from OpenVINO blob
        
        Returns:
            Vector of potentially supported versions
        """
    @staticmethod
    def getBlobVersion(majorVersion: typing.SupportsInt | typing.SupportsIndex, minorVersion: typing.SupportsInt | typing.SupportsIndex) -> OpenVINO.Version:
        """
        Returns OpenVINO version of a given blob minor/major revision.
        
        Parameter ``majorVersion:``:
            Major version from OpenVINO blob
        
        Parameter ``minorVersion:``:
            Minor version from OpenVINO blob
        
        Returns:
            Version of OpenVINO the blob was compiled with
        """
    @staticmethod
    def getVersionName(version: OpenVINO.Version) -> str:
        """
        Returns string representation of a given version
        
        Parameter ``version:``:
            OpenVINO version
        
        Returns:
            Name of a given version
        """
    @staticmethod
    def getVersions() -> list[OpenVINO.Version]:
        """
        Returns:
            Supported versions
        """
    @staticmethod
    def parseVersionName(versionString: str) -> OpenVINO.Version:
        """
        Creates Version from string representation. Throws if not possible.
        
        Parameter ``versionString:``:
            Version as string
        
        Returns:
            Version object if successful
        """
class NNArchive:
    @typing.overload
    def __init__(self, archivePath: os.PathLike[str] | str | bytes, compression: NNArchiveEntry.Compression = NNArchiveEntry.Compression.AUTO) -> None:
        """
        Construct a new NNArchive object - a container holding a model and its
        configuration
        
        Parameter ``archivePath:``:
            Path to the archive file
        
        Parameter ``options:``:
            Archive options such as compression, number of shaves, etc. See
            NNArchiveOptions.
        """
    @typing.overload
    def __init__(self, archivePath: os.PathLike[str] | str | bytes, options: NNArchiveOptions = ...) -> None:
        """
        Construct a new NNArchive object - a container holding a model and its
        configuration
        
        Parameter ``archivePath:``:
            Path to the archive file
        
        Parameter ``options:``:
            Archive options such as compression, number of shaves, etc. See
            NNArchiveOptions.
        """
    def getBlob(self) -> OpenVINO.Blob | None:
        """
        Return a SuperVINO::Blob from the archive if getModelType() returns BLOB,
        nothing otherwise
        
        Returns:
            std::optional<OpenVINO::Blob>: Model blob
        """
    def getConfig(self) -> nn_archive.v1.Config:
        """
        Get NNArchive config.
        
        Template parameter ``T:``:
            Type of config to get
        
        Returns:
            const T&: Config
        """
    def getConfigV1(self) -> nn_archive.v1.Config:
        """
        Get NNArchive config.
        
        Template parameter ``T:``:
            Type of config to get
        
        Returns:
            const T&: Config
        """
    def getHeadConfig(self, index: typing.SupportsInt | typing.SupportsIndex = 0) -> nn_archive.v1.Head:
        """
        Get specific head configuration from NNArchive.
        
        Parameter ``headIndex:``:
            Index of the head to retrieve
        
        Returns:
            vnt::nn_archive::v1::Head: Head configuration
        """
    def getInputHeight(self, index: typing.SupportsInt | typing.SupportsIndex = 0) -> int | None:
        """
        Get inputHeight of the model
        
        Parameter ``index:``:
            Index of input
        
        Returns:
            int: inputHeight
        """
    def getInputResizeMode(self, index: typing.SupportsInt | typing.SupportsIndex = 0) -> ImgResizeMode | None:
        """
        Get resize mode of the model input
        
        Parameter ``index:``:
            Index of input
        
        Returns:
            std::optional<ImgResizeMode>: Resize mode, or nullopt if the archive does
            not specify one
        """
    def getInputSize(self, index: typing.SupportsInt | typing.SupportsIndex = 0) -> tuple[int, int] | None:
        """
        Get inputSize of the model
        
        Parameter ``index:``:
            Index of input @note this function is only valid for models with NCHW and
            NHWC input formats
        
        Returns:
            std::vector<std::pair<int, int>>: inputSize
        """
    def getInputWidth(self, index: typing.SupportsInt | typing.SupportsIndex = 0) -> int | None:
        """
        Get inputWidth of the model
        
        Parameter ``index:``:
            Index of input
        
        Returns:
            int: inputWidth
        """
    def getModelType(self) -> ModelType:
        """
        Get type of model contained in NNArchive
        
        Returns:
            model::ModelType: type of model in archive
        """
    def getOtherModelFormat(self) -> bytes | None:
        """
        Return a model from the archive if getModelType() returns OTHER or DLC, nothing
        otherwise
        
        Returns:
            std::optional<std::vector<uint8_t>>: Model
        """
    def getSuperBlob(self) -> OpenVINO.SuperBlob | None:
        """
        Return a SuperVINO::SuperBlob from the archive if getModelType() returns
        SUPERBLOB, nothing otherwise
        
        Returns:
            std::optional<OpenVINO::SuperBlob>: Model superblob
        """
    def getSupportedPlatforms(self) -> list[Platform]:
        """
        Get supported platforms
        
        Returns:
            std::vector<vnt::Platform>: Supported platforms
        """
    def getVersionedConfig(self) -> NNArchiveVersionedConfig:
        """
        Get NNArchive config wrapper
        
        Returns:
            NNArchiveVersionedConfig: Archive config
        """
class NNArchiveOptions:
    compression: NNArchiveEntry.Compression
    def __init__(self) -> None:
        ...
class NNArchiveVersionedConfig:
    @typing.overload
    def __init__(self, data: bytes, compression: NNArchiveEntry.Compression = NNArchiveEntry.Compression.AUTO) -> None:
        """
        @data Should point to a whole compressed NNArchive read to memory if compression
        is not set to RAW_FS. If compression is set to RAW_FS, then this should point to
        just the config.json file read to memory.
        """
    @typing.overload
    def __init__(self, path: os.PathLike[str] | str | bytes, compression: NNArchiveEntry.Compression = NNArchiveEntry.Compression.AUTO) -> None:
        """
        @data Should point to a whole compressed NNArchive read to memory if compression
        is not set to RAW_FS. If compression is set to RAW_FS, then this should point to
        just the config.json file read to memory.
        """
    @typing.overload
    def __init__(self, data: VectorUInt8, compression: NNArchiveEntry.Compression = NNArchiveEntry.Compression.AUTO) -> None:
        """
        @data Should point to a whole compressed NNArchive read to memory if compression
        is not set to RAW_FS. If compression is set to RAW_FS, then this should point to
        just the config.json file read to memory.
        """
    @typing.overload
    def __init__(self, arg0: collections.abc.Callable[[], typing.SupportsInt | typing.SupportsIndex], arg1: collections.abc.Callable[[], VectorUInt8], arg2: collections.abc.Callable[[int, NNArchiveEntry.Seek], typing.SupportsInt | typing.SupportsIndex], arg3: collections.abc.Callable[[int], typing.SupportsInt | typing.SupportsIndex], arg4: collections.abc.Callable[[], typing.SupportsInt | typing.SupportsIndex], arg5: NNArchiveEntry.Compression) -> None:
        ...
    def getConfig(self) -> nn_archive.v1.Config:
        """
        Get stored config cast to a specific version.
        
        Template parameter ``T:``:
            Config type to cast to.
        """
    def getConfigV1(self) -> nn_archive.v1.Config:
        """
        Get stored config cast to a specific version.
        
        Template parameter ``T:``:
            Config type to cast to.
        """
    def getVersion(self) -> NNArchiveConfigVersion:
        """
        Get version of the underlying config.
        """
class NNArchiveConfigVersion:
    """
    Members:
    
      V1
    """
    V1: typing.ClassVar[NNArchiveConfigVersion]
    __members__: typing.ClassVar[dict[str, NNArchiveConfigVersion]]
    @typing.overload
    def __eq__(self, other: NNArchiveConfigVersion) -> bool:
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
    def __ne__(self, other: NNArchiveConfigVersion) -> bool:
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
class NNArchiveEntry:
    class Compression:
        """
        Members:
        
          AUTO
        
          RAW_FS
        
          TAR
        
          TAR_GZ
        
          TAR_XZ
        """
        AUTO: typing.ClassVar[NNArchiveEntry.Compression]
        RAW_FS: typing.ClassVar[NNArchiveEntry.Compression]
        TAR: typing.ClassVar[NNArchiveEntry.Compression]
        TAR_GZ: typing.ClassVar[NNArchiveEntry.Compression]
        TAR_XZ: typing.ClassVar[NNArchiveEntry.Compression]
        __members__: typing.ClassVar[dict[str, NNArchiveEntry.Compression]]
        @typing.overload
        def __eq__(self, other: NNArchiveEntry.Compression) -> bool:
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
        def __ne__(self, other: NNArchiveEntry.Compression) -> bool:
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
    class Seek:
        """
        Members:
        
          SET
        
          CUR
        
          END
        """
        CUR: typing.ClassVar[NNArchiveEntry.Seek]
        END: typing.ClassVar[NNArchiveEntry.Seek]
        SET: typing.ClassVar[NNArchiveEntry.Seek]
        __members__: typing.ClassVar[dict[str, NNArchiveEntry.Seek]]
        @typing.overload
        def __eq__(self, other: NNArchiveEntry.Seek) -> bool:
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
        def __ne__(self, other: NNArchiveEntry.Seek) -> bool:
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
class Capability:
    def getName(self) -> str:
        ...
class CapabilityRangeUint:
    def discrete(self, arg0: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    def fixed(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class CapabilityRangeUintPair:
    def discrete(self, arg0: collections.abc.Sequence[tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]]) -> None:
        ...
    def fixed(self, arg0: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex], tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex], tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex], arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class CapabilityRangeFloat:
    def discrete(self, arg0: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    def fixed(self, arg0: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: typing.SupportsFloat | typing.SupportsIndex, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class CapabilityRangeFloatPair:
    def discrete(self, arg0: collections.abc.Sequence[tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    def fixed(self, arg0: tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex], tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex], tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        ...
    @typing.overload
    def minMax(self, arg0: tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex], arg1: tuple[typing.SupportsFloat | typing.SupportsIndex, typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
class ImgFrameCapability(Capability):
    """
    """
    enableUndistortion: bool | None
    fps: CapabilityRangeFloat
    ispOutput: bool
    resizeMode: ImgResizeMode
    size: CapabilityRangeUintPair
    type: ImgFrame.Type | None
    def __init__(self) -> None:
        ...
    @property
    def alphaScaling(self) -> float | None:
        ...
    @alphaScaling.setter
    def alphaScaling(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
        ...
class ImgResizeMode:
    """
    Members:
    
      CROP
    
      STRETCH
    
      LETTERBOX
    """
    CROP: typing.ClassVar[ImgResizeMode]
    LETTERBOX: typing.ClassVar[ImgResizeMode]
    STRETCH: typing.ClassVar[ImgResizeMode]
    __members__: typing.ClassVar[dict[str, ImgResizeMode]]
    @typing.overload
    def __eq__(self, other: ImgResizeMode) -> bool:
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
    def __ne__(self, other: ImgResizeMode) -> bool:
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
class Node:
    """
    Abstract Node
    """
    class Input(MessageQueue):
        """
        """
        class Type:
            """
            Members:
            
              SReceiver
            
              MReceiver
            """
            MReceiver: typing.ClassVar[Node.Input.Type]
            SReceiver: typing.ClassVar[Node.Input.Type]
            __members__: typing.ClassVar[dict[str, Node.Input.Type]]
            @typing.overload
            def __eq__(self, other: Node.Input.Type) -> bool:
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
            def __ne__(self, other: Node.Input.Type) -> bool:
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
        def __init__(self, parent: Node, name: str = '', group: str = '', blocking: bool = True, queueSize: typing.SupportsInt | typing.SupportsIndex = 3, types: collections.abc.Sequence[Node.DatatypeHierarchy] = ..., waitForMessage: bool = False) -> None:
            ...
        def createInputQueue(self, maxSize: typing.SupportsInt | typing.SupportsIndex = 16, blocking: bool = False) -> InputQueue:
            """
            Create an shared pointer to an input queue that can be used to send messages
            to this input from onhost
            
            Parameter ``maxSize:``:
                Maximum size of the input queue
            
            Parameter ``blocking:``:
                Whether the input queue should block when full
            
            Returns:
                std::shared_ptr<InputQueue>: shared pointer to an input queue
            """
        def getGroup(self) -> str:
            """
            Get group of the input
            """
        @typing.overload
        def getParent(self) -> Node:
            ...
        @typing.overload
        def getParent(self) -> Node:
            ...
        def getPossibleDatatypes(self) -> list[Node.DatatypeHierarchy]:
            """
            Get possible datatypes that can be received
            """
        def getReusePreviousMessage(self) -> bool:
            """
            Equivalent to getWaitForMessage but with inverted logic.
            """
        def getSourceDevice(self) -> Device | None:
            """
            The device that produces this input's data, resolved when the pipeline is
            built.
            
            Returns:
                The device, or None for an input fed from the host
            """
        def getType(self) -> Node.Input.Type:
            ...
        def getWaitForMessage(self) -> bool:
            """
            Get behavior whether to wait for this input when a Node processes certain data
            or not
            
            Returns:
                Whether to wait for message to arrive to this input or not
            """
        def getXLinkBridge(self) -> node.internal.XLinkInBridge:
            """
            Get the XLink bridge of this input (set when the pipeline is built)
            
            Returns:
                The bridge, or None when the input is not bridged
            """
        def isConnected(self) -> bool:
            """
            Check if this input is connected
            
            Returns:
                True if connected, false otherwise
            """
        def setGroup(self, group: str) -> None:
            """
            Set group name for this input
            """
        @typing.overload
        def setPossibleDatatypes(self, types: collections.abc.Sequence[Node.DatatypeHierarchy]) -> None:
            """
            Set possible datatypes that can be received
            
            Parameter ``types``:
                Vector of possible datatypes
            """
        @typing.overload
        def setPossibleDatatypes(self, types: collections.abc.Sequence[tuple[DatatypeEnum, bool]]) -> None:
            """
            Set possible datatypes that can be received
            
            Parameter ``types``:
                Vector of possible datatypes
            """
        def setReusePreviousMessage(self, reusePreviousMessage: bool) -> None:
            """
            Equivalent to setWaitForMessage but with inverted logic.
            """
        def setWaitForMessage(self, waitForMessage: bool) -> None:
            """
            Overrides default wait for message behavior. Applicable for nodes with
            multiple inputs. Specifies behavior whether to wait for this input when a
            Node processes certain data or not.
            
            Parameter ``waitForMessage``:
                Whether to wait for message to arrive to this input or not
            """
        @property
        def possibleDatatypes(self) -> list[Node.DatatypeHierarchy]:
            ...
        @possibleDatatypes.setter
        def possibleDatatypes(self, arg1: collections.abc.Sequence[Node.DatatypeHierarchy]) -> None:
            ...
    class Output:
        """
        """
        class Type:
            """
            Members:
            
              MSender
            
              SSender
            """
            MSender: typing.ClassVar[Node.Output.Type]
            SSender: typing.ClassVar[Node.Output.Type]
            __members__: typing.ClassVar[dict[str, Node.Output.Type]]
            @typing.overload
            def __eq__(self, other: Node.Output.Type) -> bool:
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
            def __ne__(self, other: Node.Output.Type) -> bool:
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
        def __init__(self, parent: Node, name: str = '', group: str = '', possibleDatatypes: collections.abc.Sequence[Node.DatatypeHierarchy] = ...) -> None:
            ...
        def canConnect(self, input: Node.Input) -> bool:
            """
            Check if connection is possible
            
            Parameter ``in``:
                Input to connect to
            
            Returns:
                True if connection is possible, false otherwise
            """
        def createOutputQueue(self, maxSize: typing.SupportsInt | typing.SupportsIndex = 16, blocking: bool = False) -> MessageQueue:
            """
            Construct and return a shared pointer to an output message queue
            
            Parameter ``maxSize:``:
                Maximum size of the output queue
            
            Parameter ``blocking:``:
                Whether the output queue should block when full
            
            Returns:
                Shared pointer to an output queue
            """
        def getGroup(self) -> str:
            ...
        def getName(self) -> str:
            ...
        @typing.overload
        def getParent(self) -> Node:
            ...
        @typing.overload
        def getParent(self) -> Node:
            ...
        def getPossibleDatatypes(self) -> list[Node.DatatypeHierarchy]:
            """
            Get possible datatypes that can be sent
            """
        def getType(self) -> Node.Output.Type:
            """
            Get type of the output
            """
        def getXLinkBridge(self) -> node.internal.XLinkOutBridge:
            """
            Get the XLink bridge of this output (set when the pipeline is built)
            
            Returns:
                The bridge, or None when the output is not bridged
            """
        def isSamePipeline(self, input: Node.Input) -> bool:
            """
            Check if this output and given input are on the same pipeline.
            
            See also:
                canConnect for checking if connection is possible
            
            Returns:
                True if output and input are on the same pipeline
            """
        def link(self, input: Node.Input) -> None:
            """
            Link current output to input.
            
            Throws an error if this output cannot be linked to given input, or if they are
            already linked
            
            Parameter ``in``:
                Input to link to
            """
        def send(self, msg: ADatatype) -> None:
            """
            Sends a Message to all connected inputs
            
            Parameter ``msg``:
                Message to send to all connected inputs
            """
        def setGroup(self, group: str) -> None:
            ...
        def setName(self, name: str) -> None:
            ...
        @typing.overload
        def setPossibleDatatypes(self, types: collections.abc.Sequence[Node.DatatypeHierarchy]) -> None:
            """
            Set possible datatypes that can be sent
            
            Parameter ``types``:
                Vector of possible datatypes
            """
        @typing.overload
        def setPossibleDatatypes(self, types: collections.abc.Sequence[tuple[DatatypeEnum, bool]]) -> None:
            """
            Set possible datatypes that can be sent
            
            Parameter ``types``:
                Vector of possible datatypes
            """
        def trySend(self, msg: ADatatype) -> bool:
            """
            Try sending a message to all connected inputs
            
            Parameter ``msg``:
                Message to send to all connected inputs
            
            Returns:
                True if ALL connected inputs got the message, false otherwise
            """
        def unlink(self, input: Node.Input) -> None:
            """
            Unlink a previously linked connection
            
            Throws an error if not linked.
            
            Parameter ``in``:
                Input from which to unlink from
            """
    class DatatypeHierarchy:
        """
        """
        datatype: DatatypeEnum
        descendants: bool
        def __init__(self, arg0: DatatypeEnum, arg1: bool) -> None:
            ...
    class Id:
        """
        Node identificator. Unique for every node on a single Pipeline
        """
    class Connection:
        """
        Connection between an Input and Output
        """
        inputGroup: str
        inputName: str
        outputGroup: str
        outputName: str
        @property
        def inputId(self) -> int:
            ...
        @inputId.setter
        def inputId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def outputId(self) -> int:
            ...
        @outputId.setter
        def outputId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class InputMap:
        def __bool__(self) -> bool:
            """
            Check whether the map is nonempty
            """
        @typing.overload
        def __contains__(self, name: str) -> bool:
            ...
        @typing.overload
        def __contains__(self, key: tuple[str, str]) -> bool:
            ...
        @typing.overload
        def __delitem__(self, name: str) -> None:
            ...
        @typing.overload
        def __delitem__(self, key: tuple[str, str]) -> None:
            ...
        @typing.overload
        def __getitem__(self, name: str) -> Node.Input:
            ...
        @typing.overload
        def __getitem__(self, key: tuple[str, str]) -> Node.Input:
            ...
        def __iter__(self) -> Node._MapIterator:
            ...
        def __len__(self) -> int:
            ...
        def __setitem__(self, key: tuple[str, str], value: Node.Input) -> None:
            ...
        def getSourceDevices(self) -> dict[str, Device | None]:
            """
            Resolves, at pipeline build, the device that produces the data of each input
            of the map; None for inputs fed from the host. Inputs created with a group
            are keyed "<group>/<name>".
            """
        def items(self) -> Node._MapIterator:
            ...
    class OutputMap:
        def __bool__(self) -> bool:
            """
            Check whether the map is nonempty
            """
        @typing.overload
        def __contains__(self, name: str) -> bool:
            ...
        @typing.overload
        def __contains__(self, key: tuple[str, str]) -> bool:
            ...
        @typing.overload
        def __delitem__(self, name: str) -> None:
            ...
        @typing.overload
        def __delitem__(self, key: tuple[str, str]) -> None:
            ...
        @typing.overload
        def __getitem__(self, name: str) -> Node.Output:
            ...
        @typing.overload
        def __getitem__(self, key: tuple[str, str]) -> Node.Output:
            ...
        def __iter__(self) -> Node._MapIterator:
            ...
        def __len__(self) -> int:
            ...
        def __setitem__(self, key: tuple[str, str], value: Node.Output) -> None:
            ...
        def items(self) -> Node._MapIterator:
            ...
    class _MapIterator:
        def __iter__(self) -> typing.Self:
            ...
        def __next__(self) -> typing.Any:
            ...
    def add(self, node: Node) -> None:
        """
        Add existing node to nodeMap
        """
    def getAlias(self) -> str:
        """
        Get alias
        """
    def getAllNodes(self) -> list[Node]:
        """
        Get the subnodes of this node
        """
    @typing.overload
    def getAssetManager(self) -> AssetManager:
        """
        Get node AssetManager as a const reference
        """
    @typing.overload
    def getAssetManager(self) -> AssetManager:
        """
        Get node AssetManager as a reference
        """
    def getInputMapRef(self, group: str) -> Node.InputMap:
        """
        Retrieves reference to specific input map
        """
    def getInputMapRefs(self) -> list[Node.InputMap]:
        """
        Retrieves reference to node input maps
        """
    @typing.overload
    def getInputRef(self, name: str) -> Node.Input:
        """
        Retrieves reference to node inputs
        """
    @typing.overload
    def getInputRef(self, group: str, name: str) -> Node.Input:
        """
        Retrieves reference to node inputs
        """
    @typing.overload
    def getInputRefs(self) -> list[Node.Input]:
        """
        Retrieves reference to node inputs
        """
    @typing.overload
    def getInputRefs(self) -> list[Node.Input]:
        """
        Retrieves reference to node inputs
        """
    def getInputs(self) -> list:
        """
        Retrieves all nodes inputs
        """
    def getName(self) -> str:
        ...
    def getOutputMapRef(self, group: str) -> Node.OutputMap:
        """
        Retrieves reference to specific output map
        """
    def getOutputMapRefs(self) -> list[Node.OutputMap]:
        """
        Retrieves reference to node output maps
        """
    @typing.overload
    def getOutputRef(self, name: str) -> Node.Output:
        """
        Retrieves reference to node outputs
        """
    @typing.overload
    def getOutputRef(self, group: str, name: str) -> Node.Output:
        """
        Retrieves reference to node outputs
        """
    @typing.overload
    def getOutputRefs(self) -> list[Node.Output]:
        """
        Retrieves reference to node outputs
        """
    @typing.overload
    def getOutputRefs(self) -> list[Node.Output]:
        """
        Retrieves reference to node outputs
        """
    def getOutputs(self) -> list:
        """
        Retrieves all nodes outputs
        """
    @typing.overload
    def getParentPipeline(self) -> Pipeline:
        """
        The pipeline this node belongs to
        """
    @typing.overload
    def getParentPipeline(self) -> Pipeline:
        """
        The pipeline this node belongs to
        """
    def isBuiltInNode(self) -> bool:
        ...
    def isSourceNode(self) -> bool:
        ...
    def runOnHost(self) -> bool:
        ...
    def setAlias(self, alias: str) -> None:
        """
        Set alias
        """
    def stopPipeline(self) -> None:
        """
        Stops the pipeline the node belongs to. Returns at once; safe to call from
        node threads and pipeline tasks. The pipeline's run and wait return only after
        the stop has completed.
        """
    @property
    def id(self) -> int:
        """
        Id of node. Assigned after being placed on the pipeline
        """
class Properties:
    """
    Base Properties structure
    """
class InputQueue:
    """
    """
    def send(self, msg: ADatatype) -> None:
        """
        Send a message to the connected input
        
        Parameter ``msg:``:
            Message to send
        """
    def trySend(self, msg: ADatatype) -> bool:
        """
        Try to send a message to the connected input
        
        Parameter ``msg:``:
            Message to send
        
        Returns:
            True when the message was queued, false when the queue was full
        """
class NodeGroup(Node):
    pass
class ThreadedNode(Node):
    def blockEvent(self, type: PipelineEvent.Type, source: str) -> BlockPipelineEvent:
        ...
    def critical(self, arg0: str) -> None:
        ...
    def debug(self, arg0: str) -> None:
        ...
    def error(self, arg0: str) -> None:
        ...
    def getLogLevel(self) -> LogLevel:
        """
        Gets the logging severity level for this node.
        
        Returns:
            Logging severity level
        """
    def info(self, arg0: str) -> None:
        ...
    def inputBlockEvent(self) -> BlockPipelineEvent:
        ...
    def isRunning(self) -> bool:
        ...
    def mainLoop(self) -> bool:
        ...
    def outputBlockEvent(self) -> BlockPipelineEvent:
        ...
    def setLogLevel(self, arg0: LogLevel) -> None:
        """
        Sets the logging severity level for this node.
        
        Parameter ``level``:
            Logging severity level
        """
    def trace(self, arg0: str) -> None:
        ...
    def warn(self, arg0: str) -> None:
        ...
    @property
    def pipelineEventOutput(self) -> Node.Output:
        ...
class DeviceNode(ThreadedNode):
    def getDevice(self) -> Device | None:
        """
        Get device for this node
        """
class BlockPipelineEvent:
    def __enter__(self) -> typing.Self:
        ...
    def __exit__(self, arg0: typing.Any, arg1: typing.Any, arg2: typing.Any) -> None:
        ...
    def cancel(self) -> None:
        ...
    def setEndTimestamp(self, timestamp: datetime.timedelta) -> None:
        ...
    def setQueueSize(self, size: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class DeviceNodeGroup(DeviceNode):
    pass
class NeuralNetworkProperties:
    """
    Specify properties for NeuralNetwork such as blob path, ...
    """
    class ModelSource:
        """
        Specify where the node should source the model
        
        Members:
        
          BLOB
        
          CUSTOM_MODEL
        """
        BLOB: typing.ClassVar[NeuralNetworkProperties.ModelSource]
        CUSTOM_MODEL: typing.ClassVar[NeuralNetworkProperties.ModelSource]
        __members__: typing.ClassVar[dict[str, NeuralNetworkProperties.ModelSource]]
        @typing.overload
        def __eq__(self, other: NeuralNetworkProperties.ModelSource) -> bool:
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
        def __ne__(self, other: NeuralNetworkProperties.ModelSource) -> bool:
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
    blobUri: str
    modelSource: NeuralNetworkProperties.ModelSource
    def __init__(self) -> None:
        ...
    @property
    def backend(self) -> str:
        """
        Specify which backend is used. "" = auto
        """
    @backend.setter
    def backend(self, arg1: str) -> None:
        ...
    @property
    def backendProperties(self) -> dict[str, str]:
        """
        Specify backend properties
        """
    @backendProperties.setter
    def backendProperties(self, arg1: collections.abc.Mapping[str, str]) -> None:
        ...
    @property
    def blobSize(self) -> int | None:
        ...
    @blobSize.setter
    def blobSize(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def deviceModel(self) -> DeviceModelZoo | None:
        """
        Device model from device model zoo
        """
    @deviceModel.setter
    def deviceModel(self, arg1: DeviceModelZoo | None) -> None:
        ...
    @property
    def modelUri(self) -> str:
        """
        Uri which points to the model description
        """
    @modelUri.setter
    def modelUri(self, arg1: str) -> None:
        ...
    @property
    def numFrames(self) -> int:
        ...
    @numFrames.setter
    def numFrames(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numNCEPerThread(self) -> int:
        ...
    @numNCEPerThread.setter
    def numNCEPerThread(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numShavesPerThread(self) -> int:
        """
        Number of Shaves per inference thread. 0 = auto
        """
    @numShavesPerThread.setter
    def numShavesPerThread(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numThreads(self) -> int:
        ...
    @numThreads.setter
    def numThreads(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class VideoEncoderProperties:
    """
    Specify properties for VideoEncoder such as profile, bitrate, ...
    """
    class Profile:
        """
        Encoding profile, H264 (AVC), H265 (HEVC) or MJPEG
        
        Members:
        
          H264_BASELINE
        
          H264_HIGH
        
          H264_MAIN
        
          H265_MAIN
        
          MJPEG
        """
        H264_BASELINE: typing.ClassVar[VideoEncoderProperties.Profile]
        H264_HIGH: typing.ClassVar[VideoEncoderProperties.Profile]
        H264_MAIN: typing.ClassVar[VideoEncoderProperties.Profile]
        H265_MAIN: typing.ClassVar[VideoEncoderProperties.Profile]
        MJPEG: typing.ClassVar[VideoEncoderProperties.Profile]
        __members__: typing.ClassVar[dict[str, VideoEncoderProperties.Profile]]
        @typing.overload
        def __eq__(self, other: VideoEncoderProperties.Profile) -> bool:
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
        def __ne__(self, other: VideoEncoderProperties.Profile) -> bool:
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
    class RateControlMode:
        """
        Rate control mode specifies if constant or variable bitrate should be used
        (H264 / H265)
        
        Members:
        
          CBR
        
          VBR
        """
        CBR: typing.ClassVar[VideoEncoderProperties.RateControlMode]
        VBR: typing.ClassVar[VideoEncoderProperties.RateControlMode]
        __members__: typing.ClassVar[dict[str, VideoEncoderProperties.RateControlMode]]
        @typing.overload
        def __eq__(self, other: VideoEncoderProperties.RateControlMode) -> bool:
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
        def __ne__(self, other: VideoEncoderProperties.RateControlMode) -> bool:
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
    profile: VideoEncoderProperties.Profile
    rateCtrlMode: VideoEncoderProperties.RateControlMode
    def __init__(self) -> None:
        ...
    @property
    def bitrate(self) -> int:
        ...
    @bitrate.setter
    def bitrate(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def frameRate(self) -> float:
        """
        Frame rate
        """
    @frameRate.setter
    def frameRate(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def keyframeFrequency(self) -> int:
        ...
    @keyframeFrequency.setter
    def keyframeFrequency(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def lossless(self) -> bool:
        """
        Lossless mode ([M]JPEG only)
        """
    @lossless.setter
    def lossless(self, arg1: bool) -> None:
        ...
    @property
    def maxBitrate(self) -> int:
        ...
    @maxBitrate.setter
    def maxBitrate(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numBFrames(self) -> int:
        ...
    @numBFrames.setter
    def numBFrames(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        ...
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outputFrameSize(self) -> int:
        ...
    @outputFrameSize.setter
    def outputFrameSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def quality(self) -> int:
        ...
    @quality.setter
    def quality(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class PointCloudProperties:
    """
    Specify properties for PointCloud
    """
    class ComputeMethod:
        """
        How the points are computed (PointCloud::useCPU / useCPUMT / useGPU)
        
        Members:
        
          CPU
        
          CPU_MT
        
          GPU
        """
        CPU: typing.ClassVar[PointCloudProperties.ComputeMethod]
        CPU_MT: typing.ClassVar[PointCloudProperties.ComputeMethod]
        GPU: typing.ClassVar[PointCloudProperties.ComputeMethod]
        __members__: typing.ClassVar[dict[str, PointCloudProperties.ComputeMethod]]
        @typing.overload
        def __eq__(self, other: PointCloudProperties.ComputeMethod) -> bool:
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
        def __ne__(self, other: PointCloudProperties.ComputeMethod) -> bool:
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
    class Backend:
        """
        Members:
        
          HW
        
          CPU
        
          GPU
        
          AUTO
        """
        AUTO: typing.ClassVar[ImageManipProperties.Backend]
        CPU: typing.ClassVar[ImageManipProperties.Backend]
        GPU: typing.ClassVar[ImageManipProperties.Backend]
        HW: typing.ClassVar[ImageManipProperties.Backend]
        __members__: typing.ClassVar[dict[str, ImageManipProperties.Backend]]
        @typing.overload
        def __eq__(self: ImageManipProperties.Backend, other: ImageManipProperties.Backend) -> bool:
            ...
        @typing.overload
        def __eq__(self: ImageManipProperties.Backend, other: typing.Any) -> bool:
            ...
        def __getstate__(self) -> int:
            ...
        def __hash__(self) -> int:
            ...
        def __index__(self: ImageManipProperties.Backend) -> int:
            ...
        def __init__(self: ImageManipProperties.Backend, value: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __int__(self: ImageManipProperties.Backend) -> int:
            ...
        @typing.overload
        def __ne__(self: ImageManipProperties.Backend, other: ImageManipProperties.Backend) -> bool:
            ...
        @typing.overload
        def __ne__(self: ImageManipProperties.Backend, other: typing.Any) -> bool:
            ...
        def __repr__(self) -> str:
            ...
        def __setstate__(self: ImageManipProperties.Backend, state: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __str__(self) -> str:
            ...
        @property
        def name(self) -> str:
            ...
        @property
        def value(self) -> int:
            ...
    computeMethod: PointCloudProperties.ComputeMethod
    initialConfig: PointCloudConfig
    @property
    def gpuDevice(self) -> int:
        """
        GPU device index for ComputeMethod::GPU
        """
    @gpuDevice.setter
    def gpuDevice(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        ...
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numThreads(self) -> int:
        """
        Threads per depth stream for ComputeMethod::CPU_MT
        """
    @numThreads.setter
    def numThreads(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ImageManipProperties:
    """
    Specify properties for ImageManip
    """
    class PerformanceMode:
        """
        Members:
        
          BALANCED
        
          PERFORMANCE
        
          LOW_POWER
        """
        BALANCED: typing.ClassVar[ImageManipProperties.PerformanceMode]
        LOW_POWER: typing.ClassVar[ImageManipProperties.PerformanceMode]
        PERFORMANCE: typing.ClassVar[ImageManipProperties.PerformanceMode]
        __members__: typing.ClassVar[dict[str, ImageManipProperties.PerformanceMode]]
        @typing.overload
        def __eq__(self, other: ImageManipProperties.PerformanceMode) -> bool:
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
        def __ne__(self, other: ImageManipProperties.PerformanceMode) -> bool:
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
    class Backend:
        """
        Members:
        
          HW
        
          CPU
        
          GPU
        
          AUTO
        """
        AUTO: typing.ClassVar[ImageManipProperties.Backend]
        CPU: typing.ClassVar[ImageManipProperties.Backend]
        GPU: typing.ClassVar[ImageManipProperties.Backend]
        HW: typing.ClassVar[ImageManipProperties.Backend]
        __members__: typing.ClassVar[dict[str, ImageManipProperties.Backend]]
        @typing.overload
        def __eq__(self, other: ImageManipProperties.Backend) -> bool:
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
        def __ne__(self, other: ImageManipProperties.Backend) -> bool:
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
    backend: ImageManipProperties.Backend
    initialConfig: ImageManipConfig
    performanceMode: ImageManipProperties.PerformanceMode
    @property
    def maxPoolSize(self) -> int:
        ...
    @maxPoolSize.setter
    def maxPoolSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        ...
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outputFrameSize(self) -> int:
        ...
    @outputFrameSize.setter
    def outputFrameSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class WarpProperties:
    """
    Specify properties for Warp
    """
    interpolation: Interpolation
    def __init__(self) -> None:
        ...
    @property
    def meshHeight(self) -> int:
        """
        Custom warp mesh height. Set to zero to disable.
        """
    @meshHeight.setter
    def meshHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def meshUri(self) -> str:
        """
        Custom warp mesh uri. Set to empty string to disable.
        """
    @meshUri.setter
    def meshUri(self, arg1: str) -> None:
        ...
    @property
    def meshWidth(self) -> int:
        """
        Custom warp mesh width. Set to zero to disable
        """
    @meshWidth.setter
    def meshWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outputFrameSize(self) -> int:
        """
        Maximum output frame size in bytes (eg: 300x300 BGR image -> 300*300*3 bytes)
        """
    @outputFrameSize.setter
    def outputFrameSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outputHeight(self) -> int:
        """
        Output height
        """
    @outputHeight.setter
    def outputHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outputWidth(self) -> int:
        """
        Output width
        """
    @outputWidth.setter
    def outputWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def warpHwIds(self) -> list[int]:
        """
        Warp HW IDs to use, if empty, use auto/default
        """
    @warpHwIds.setter
    def warpHwIds(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class SPIOutProperties:
    """
    Specify properties for SPIOut node
    """
    streamName: str
    @property
    def busId(self) -> int:
        ...
    @busId.setter
    def busId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SPIInProperties:
    """
    Properties for SPIIn node
    """
    streamName: str
    @property
    def busId(self) -> int:
        ...
    @busId.setter
    def busId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxDataSize(self) -> int:
        ...
    @maxDataSize.setter
    def maxDataSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFrames(self) -> int:
        ...
    @numFrames.setter
    def numFrames(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SystemLoggerProperties:
    """
    SystemLoggerProperties structure
    """
    @property
    def rateHz(self) -> float:
        ...
    @rateHz.setter
    def rateHz(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ScriptProperties:
    """
    Specify ScriptProperties options such as script uri, script name, ...
    """
    @property
    def processor(self) -> ProcessorType:
        """
        Which processor should execute the script
        """
    @processor.setter
    def processor(self, arg1: ProcessorType) -> None:
        ...
    @property
    def scriptName(self) -> str:
        """
        Name of script
        """
    @scriptName.setter
    def scriptName(self, arg1: str) -> None:
        ...
    @property
    def scriptUri(self) -> str:
        """
        Uri which points to actual script
        """
    @scriptUri.setter
    def scriptUri(self, arg1: str) -> None:
        ...
class IMUSensor:
    """
    Available IMU sensors. More details on each sensor are in the sensor's datasheet
    (BNO080/BNO085/BNO086 datasheet, sections 2.1 and 2.2).
    
    Members:
    
      ACCELEROMETER_RAW : Section 2.1.1
    
    Raw accelerometer measurement in the sensor's native frame: no IMU extrinsics and no
    affine calibration applied. Units are [m/s^2]. Earlier firmware delivered frame-aligned
    data on this stream (what ACCELEROMETER_UNCALIBRATED gives now); it now gives the
    unprocessed sensor output.
    
      ACCELEROMETER_UNCALIBRATED : Vantrel synthetic accelerometer stream.
    
    Acceleration including gravity, aligned to the Vantrel IMU frame, without the stored
    affine calibration. Units are [m/s^2].
    
      ACCELEROMETER_CALIBRATED : Section 2.1.1
    
    Acceleration including gravity, aligned to the Vantrel IMU frame and corrected with the
    stored affine calibration. Units are [m/s^2].
    
      ACCELEROMETER : Deprecated: use ACCELEROMETER_CALIBRATED
    
      LINEAR_ACCELERATION : Deprecated: calibration is incorrect for this gravity-stripped output; use ACCELEROMETER_CALIBRATED and subtract gravity on the host
    
      GRAVITY : Deprecated: calibration is incorrect for this gravity-only output; use ACCELEROMETER_CALIBRATED and estimate gravity on the host
    
      GYROSCOPE_RAW : Section 2.1.2
    
    Raw gyroscope measurement in the sensor's native frame: no IMU extrinsics and no affine
    calibration applied. Units are [rad/s].
    
      GYROSCOPE_CALIBRATED : Section 2.1.2
    
    Angular velocity aligned to the Vantrel IMU frame and corrected with the stored affine
    calibration. Units are [rad/s].
    
      GYROSCOPE_UNCALIBRATED : Section 2.1.2
    
    Angular velocity aligned to the Vantrel IMU frame, without the stored affine calibration.
    Units are [rad/s].
    
      MAGNETOMETER_RAW : Section 2.1.3
    
    Raw magnetometer measurement in the sensor's native frame, no IMU extrinsics applied.
    Units are [uTesla].
    
      MAGNETOMETER_CALIBRATED : Section 2.1.3
    
    Magnetic field aligned to the Vantrel IMU frame. Units are [uTesla].
    
      MAGNETOMETER_UNCALIBRATED : Section 2.1.3
    
    Magnetic field aligned to the Vantrel IMU frame, without the hard-iron offset applied.
    Units are [uTesla].
    
      ROTATION_VECTOR : Section 2.2
    
    Orientation quaternion referenced to magnetic north and gravity, fused from the
    accelerometer, gyroscope and magnetometer. The most accurate orientation estimate.
    
      GAME_ROTATION_VECTOR : Section 2.2
    
    Orientation quaternion without a heading reference (roll and pitch against gravity),
    fused from the accelerometer and gyroscope only. Drifts in yaw over time, but has no
    jumps from magnetic corrections.
    
      GEOMAGNETIC_ROTATION_VECTOR : Section 2.2
    
    Orientation quaternion referenced to magnetic north and gravity, fused from the
    accelerometer and magnetometer without the gyroscope: less power, less responsive, more
    errors in varying magnetic fields.
    
      ARVR_STABILIZED_ROTATION_VECTOR : Section 2.2
    
    Rotation vector whose corrections are smoothed, taking the sensor's velocity into
    account, so that no sudden jumps occur.
    
      ARVR_STABILIZED_GAME_ROTATION_VECTOR : Section 2.2
    
    Game rotation vector smoothed the same way against jumps from corrections of the
    gravity estimate.
    """
    ACCELEROMETER: typing.ClassVar[IMUSensor]
    ACCELEROMETER_CALIBRATED: typing.ClassVar[IMUSensor]
    ACCELEROMETER_RAW: typing.ClassVar[IMUSensor]
    ACCELEROMETER_UNCALIBRATED: typing.ClassVar[IMUSensor]
    ARVR_STABILIZED_GAME_ROTATION_VECTOR: typing.ClassVar[IMUSensor]
    ARVR_STABILIZED_ROTATION_VECTOR: typing.ClassVar[IMUSensor]
    GAME_ROTATION_VECTOR: typing.ClassVar[IMUSensor]
    GEOMAGNETIC_ROTATION_VECTOR: typing.ClassVar[IMUSensor]
    GRAVITY: typing.ClassVar[IMUSensor]
    GYROSCOPE_CALIBRATED: typing.ClassVar[IMUSensor]
    GYROSCOPE_RAW: typing.ClassVar[IMUSensor]
    GYROSCOPE_UNCALIBRATED: typing.ClassVar[IMUSensor]
    LINEAR_ACCELERATION: typing.ClassVar[IMUSensor]
    MAGNETOMETER_CALIBRATED: typing.ClassVar[IMUSensor]
    MAGNETOMETER_RAW: typing.ClassVar[IMUSensor]
    MAGNETOMETER_UNCALIBRATED: typing.ClassVar[IMUSensor]
    ROTATION_VECTOR: typing.ClassVar[IMUSensor]
    __members__: typing.ClassVar[dict[str, IMUSensor]]
    @typing.overload
    def __eq__(self, other: IMUSensor) -> bool:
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
    def __ne__(self, other: IMUSensor) -> bool:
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
class IMUSensorConfig:
    sensitivityEnabled: bool
    sensitivityRelative: bool
    sensorId: IMUSensor
    def __init__(self) -> None:
        ...
    @property
    def changeSensitivity(self) -> int:
        ...
    @changeSensitivity.setter
    def changeSensitivity(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def reportRate(self) -> int:
        ...
    @reportRate.setter
    def reportRate(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class IMUProperties:
    """
    """
    @property
    def batchReportThreshold(self) -> int:
        ...
    @batchReportThreshold.setter
    def batchReportThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def enableFirmwareUpdate(self) -> bool | None:
        """
        Whether to perform firmware update or not. Default value: false.
        """
    @enableFirmwareUpdate.setter
    def enableFirmwareUpdate(self, arg1: bool | None) -> None:
        ...
    @property
    def imuSensors(self) -> list[IMUSensorConfig]:
        ...
    @imuSensors.setter
    def imuSensors(self, arg1: collections.abc.Sequence[IMUSensorConfig]) -> None:
        ...
    @property
    def maxBatchReports(self) -> int:
        ...
    @maxBatchReports.setter
    def maxBatchReports(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class EdgeDetectorProperties:
    """
    Specify properties for EdgeDetector
    """
    @property
    def initialConfig(self) -> EdgeDetectorConfig:
        """
        Initial edge detector config
        """
    @initialConfig.setter
    def initialConfig(self, arg1: EdgeDetectorConfig) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outputFrameSize(self) -> int:
        """
        Maximum output frame size in bytes (eg: 300x300 BGR image -> 300*300*3 bytes)
        """
    @outputFrameSize.setter
    def outputFrameSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class FeatureTrackerProperties:
    """
    Specify properties for FeatureTracker
    """
    @property
    def initialConfig(self) -> FeatureTrackerConfig:
        """
        Initial feature tracker config
        """
    @initialConfig.setter
    def initialConfig(self, arg1: FeatureTrackerConfig) -> None:
        ...
    @property
    def numMemorySlices(self) -> int:
        """
        Number of memory slices reserved for feature tracking. Optical flow can use 1 or
        2 memory slices, while for corner detection only 1 is enough. Maximum number of
        features depends on the number of allocated memory slices. Hardware motion
        estimation doesn't require memory slices. Maximum 2, minimum 1.
        """
    @numMemorySlices.setter
    def numMemorySlices(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numShaves(self) -> int:
        """
        Number of shaves reserved for feature tracking. Optical flow can use 1 or 2
        shaves, while for corner detection only 1 is enough. Hardware motion estimation
        doesn't require shaves. Maximum 2, minimum 1.
        """
    @numShaves.setter
    def numShaves(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class DetectionParserProperties:
    """
    Specify properties for DetectionParser
    """
    def __init__(self) -> None:
        ...
    @property
    def networkInputs(self) -> dict[str, TensorInfo]:
        """
        Network inputs
        """
    @networkInputs.setter
    def networkInputs(self, arg1: collections.abc.Mapping[str, TensorInfo]) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def parser(self) -> DetectionParserOptions:
        """
        Options for parser
        """
    @parser.setter
    def parser(self, arg1: DetectionParserOptions) -> None:
        ...
class ThermalProperties:
    """
    Specify properties for Thermal
    """
    @property
    def boardSocket(self) -> CameraBoardSocket:
        """
        Which socket will color camera use
        """
    @boardSocket.setter
    def boardSocket(self, arg1: CameraBoardSocket) -> None:
        ...
    @property
    def fps(self) -> float:
        """
        Camera sensor FPS
        """
    @fps.setter
    def fps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def initialConfig(self) -> ThermalConfig:
        """
        Initial Thermal config
        """
    @initialConfig.setter
    def initialConfig(self, arg1: ThermalConfig) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ToFProperties:
    """
    Specify properties for ToF
    """
    def __init__(self) -> None:
        ...
    @property
    def boardSocket(self) -> CameraBoardSocket:
        """
        Which socket will color camera use
        """
    @boardSocket.setter
    def boardSocket(self, arg1: CameraBoardSocket) -> None:
        ...
    @property
    def cameraName(self) -> str:
        """
        Which camera name will color camera use
        """
    @cameraName.setter
    def cameraName(self, arg1: str) -> None:
        ...
    @property
    def enableUndistortion(self) -> bool:
        """
        Undistort depth and auxiliary outputs before publishing them.
        """
    @enableUndistortion.setter
    def enableUndistortion(self, arg1: bool) -> None:
        ...
    @property
    def fps(self) -> float:
        """
        Camera sensor FPS
        """
    @fps.setter
    def fps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def imageOrientation(self) -> CameraImageOrientation:
        """
        Camera sensor image orientation / pixel readout
        """
    @imageOrientation.setter
    def imageOrientation(self, arg1: CameraImageOrientation) -> None:
        ...
    @property
    def initialConfig(self) -> ToFConfig:
        """
        Initial ToF config
        """
    @initialConfig.setter
    def initialConfig(self, arg1: ToFConfig) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPoolRaw(self) -> int:
        """
        Pool sizes
        """
    @numFramesPoolRaw.setter
    def numFramesPoolRaw(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numShaves(self) -> int | None:
        """
        Number of shaves reserved for ToF decoding.
        """
    @numShaves.setter
    def numShaves(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def warpHwIds(self) -> list[int]:
        """
        Warp HW IDs to use for undistortion, if empty, use auto/default
        """
    @warpHwIds.setter
    def warpHwIds(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class SyncProperties:
    """
    Specify properties for Sync.
    """
    class TimestampSource:
        """
        Members:
        
          DEFAULT
        
          DEVICE
        
          HOST
        
          SYSTEM
        """
        DEFAULT: typing.ClassVar[SyncProperties.TimestampSource]
        DEVICE: typing.ClassVar[SyncProperties.TimestampSource]
        HOST: typing.ClassVar[SyncProperties.TimestampSource]
        SYSTEM: typing.ClassVar[SyncProperties.TimestampSource]
        __members__: typing.ClassVar[dict[str, SyncProperties.TimestampSource]]
        @typing.overload
        def __eq__(self, other: SyncProperties.TimestampSource) -> bool:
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
        def __ne__(self, other: SyncProperties.TimestampSource) -> bool:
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
    @property
    def processor(self) -> ProcessorType:
        """
        Which processor should execute the node.
        """
    @processor.setter
    def processor(self, arg1: ProcessorType) -> None:
        ...
    @property
    def syncAttempts(self) -> int:
        """
        The number of syncing attempts before fail (num of replaced messages).
        """
    @syncAttempts.setter
    def syncAttempts(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def syncThresholdNs(self) -> int:
        """
        The maximal interval the messages can be apart in nanoseconds.
        """
    @syncThresholdNs.setter
    def syncThresholdNs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def timestampSource(self) -> SyncProperties.TimestampSource:
        """
        Which timestamp to use for synchronization.
        On device the default is DEVICE, on host the default is HOST.
        """
    @timestampSource.setter
    def timestampSource(self, arg1: SyncProperties.TimestampSource) -> None:
        ...
class MessageDemuxProperties:
    """
    Specify properties for MessageDemux.
    """
    @property
    def processor(self) -> ProcessorType:
        """
        Which processor should execute the node.
        """
    @processor.setter
    def processor(self, arg1: ProcessorType) -> None:
        ...
class UVCProperties:
    """
    Properties for UVC node
    """
    @property
    def gpioInit(self) -> dict[int, int]:
        ...
    @gpioInit.setter
    def gpioInit(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def gpioStreamOff(self) -> dict[int, int]:
        ...
    @gpioStreamOff.setter
    def gpioStreamOff(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def gpioStreamOn(self) -> dict[int, int]:
        ...
    @gpioStreamOn.setter
    def gpioStreamOn(self, arg1: collections.abc.Mapping[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class ImageFiltersProperties:
    """
    """
    def __init__(self) -> None:
        ...
    @property
    def initialConfig(self) -> ImageFiltersConfig:
        """
        Initial config for the filter pipeline
        """
    @initialConfig.setter
    def initialConfig(self, arg1: ImageFiltersConfig) -> None:
        ...
class ToFDepthConfidenceFilterProperties:
    """
    """
    def __init__(self) -> None:
        ...
    @property
    def initialConfig(self) -> ToFDepthConfidenceFilterConfig:
        """
        Initial config for the ToF depth confidence filter
        """
    @initialConfig.setter
    def initialConfig(self, arg1: ToFDepthConfidenceFilterConfig) -> None:
        ...
class ImageFiltersConfig(Buffer):
    def __init__(self) -> None:
        ...
    def insertFilter(self, params: filters.params.MedianFilter | filters.params.SpatialFilter | filters.params.SpeckleFilter | filters.params.TemporalFilter) -> ImageFiltersConfig:
        """
        Insert filter parameters describing how a new filter should be inserted
        
        Parameter ``params``:
            Parameters of the filter to be inserted
        """
    def setProfilePreset(self, arg0: ImageFiltersPresetMode) -> None:
        """
        Set preset mode for ImageFiltersConfig.
        
        Parameter ``presetMode``:
            Preset mode
        """
    def updateFilterAtIndex(self, index: typing.SupportsInt | typing.SupportsIndex, params: filters.params.MedianFilter | filters.params.SpatialFilter | filters.params.SpeckleFilter | filters.params.TemporalFilter) -> ImageFiltersConfig:
        """
        Accessor for the filter parameters at the given index
        
        Parameter ``index``:
            Index of the filter
        
        Parameter ``params``:
            Parameters describing how the filter at ``index`` should be updated
        """
    @property
    def filterIndices(self) -> list[int]:
        """
        Index of the filter to be applied
        """
    @filterIndices.setter
    def filterIndices(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def filterParams(self) -> list:
        """
        Parameters of the filter to be applied
        """
    @filterParams.setter
    def filterParams(self, arg1: collections.abc.Sequence[filters.params.MedianFilter | filters.params.SpatialFilter | filters.params.SpeckleFilter | filters.params.TemporalFilter]) -> None:
        ...
class ToFDepthConfidenceFilterConfig(Buffer):
    def __init__(self) -> None:
        ...
    def setProfilePreset(self, arg0: ImageFiltersPresetMode) -> None:
        """
        Set preset mode for ImageFiltersPresetMode.
        
        Parameter ``presetMode``:
            Preset mode
        """
    @property
    def confidenceThreshold(self) -> float:
        """
        Threshold for the confidence filter
        """
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ImageAlignProperties:
    """
    Specify properties for ImageAlign
    """
    initialConfig: ImageAlignConfig
    @property
    def alignHeight(self) -> int:
        """
        Optional output height
        """
    @alignHeight.setter
    def alignHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def alignWidth(self) -> int:
        """
        Optional output width
        """
    @alignWidth.setter
    def alignWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def interpolation(self) -> Interpolation:
        """
        Interpolation type to use
        """
    @interpolation.setter
    def interpolation(self, arg1: Interpolation) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numShaves(self) -> int:
        """
        Number of shaves reserved.
        """
    @numShaves.setter
    def numShaves(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outKeepAspectRatio(self) -> bool:
        """
        Whether to keep aspect ratio of the input or not
        """
    @outKeepAspectRatio.setter
    def outKeepAspectRatio(self, arg1: bool) -> None:
        ...
    @property
    def warpHwIds(self) -> list[int]:
        """
        Warp HW IDs to use, if empty, use auto/default
        """
    @warpHwIds.setter
    def warpHwIds(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class StitchingProperties:
    """
    Serializable properties for the Stitching node.
    """
    cameraModel: CameraModel
    continuous: bool
    mode: node.Stitching.Mode
    plane: node.Stitching.Plane | None
    seamFinder: node.Stitching.SeamFinder
    useInputCalibration: bool
    view: node.Stitching.VirtualCamera | None
    @property
    def estimationFrames(self) -> int:
        ...
    @estimationFrames.setter
    def estimationFrames(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxPanoramaHeight(self) -> int:
        ...
    @maxPanoramaHeight.setter
    def maxPanoramaHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxPanoramaWidth(self) -> int:
        ...
    @maxPanoramaWidth.setter
    def maxPanoramaWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxRange(self) -> float:
        ...
    @maxRange.setter
    def maxRange(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxViewHeight(self) -> int:
        ...
    @maxViewHeight.setter
    def maxViewHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def maxViewWidth(self) -> int:
        ...
    @maxViewWidth.setter
    def maxViewWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def minIncidenceAngle(self) -> float:
        ...
    @minIncidenceAngle.setter
    def minIncidenceAngle(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def numInputs(self) -> int:
        ...
    @numInputs.setter
    def numInputs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def panoConfidenceThreshold(self) -> float:
        ...
    @panoConfidenceThreshold.setter
    def panoConfidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class AlignProperties:
    """
    Specify properties for Align
    """
    initialConfig: AlignConfig
    @property
    def interpolation(self) -> Interpolation:
        """
        Image interpolation. AUTO preserves the existing backend default.
        """
    @interpolation.setter
    def interpolation(self, arg1: Interpolation) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class GateProperties:
    """
    Specify properties for Gate.
    """
    initialConfig: GateControl
    def __init__(self) -> None:
        ...
class ToFStereoFusionConfig:
    cropToOverlap: bool
    def __init__(self) -> None:
        ...
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> ToFStereoFusionConfig:
        """
        Set the confidence threshold of the fusion, between 0 and 1 (inclusive).
        """
    def setCropToOverlap(self, enabled: bool) -> ToFStereoFusionConfig:
        """
        Crop depth and confidence to the largest rectangle inside their geometric overlap, computed with
        projection at infinity, independently of the measured depth. The outputs keep their native pixel
        resolution with updated intrinsics and unchanged camera extrinsics. Disabled by default; set it on
        initialConfig before the pipeline starts. The crop is computed from the first synchronised input pair
        and reused until the input transformation or dimensions change; an empty overlap makes the node
        throw an error while processing that pair.
        """
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ColorCameraProperties:
    """
    Specify properties for ColorCamera such as camera ID, ...
    """
    class SensorResolution:
        """
        Select the camera sensor resolution
        
        Members:
        
          THE_1080_P
        
          THE_1200_P
        
          THE_4_K
        
          THE_5_MP
        
          THE_12_MP
        
          THE_4000X3000
        
          THE_13_MP
        
          THE_5312X6000
        
          THE_48_MP
        
          THE_720_P
        
          THE_800_P
        
          THE_240X180
        
          THE_1280X962
        
          THE_2000X1500
        
          THE_2028X1520
        
          THE_2104X1560
        
          THE_1440X1080
        
          THE_1352X1012
        
          THE_2024X1520
        """
        THE_1080_P: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_1200_P: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_1280X962: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_12_MP: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_1352X1012: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_13_MP: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_1440X1080: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_2000X1500: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_2024X1520: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_2028X1520: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_2104X1560: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_240X180: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_4000X3000: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_48_MP: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_4_K: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_5312X6000: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_5_MP: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_720_P: typing.ClassVar[ColorCameraProperties.SensorResolution]
        THE_800_P: typing.ClassVar[ColorCameraProperties.SensorResolution]
        __members__: typing.ClassVar[dict[str, ColorCameraProperties.SensorResolution]]
        @typing.overload
        def __eq__(self, other: ColorCameraProperties.SensorResolution) -> bool:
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
        def __ne__(self, other: ColorCameraProperties.SensorResolution) -> bool:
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
    class ColorOrder:
        """
        For 24 bit color these can be either RGB or BGR
        
        Members:
        
          BGR
        
          RGB
        """
        BGR: typing.ClassVar[ColorCameraProperties.ColorOrder]
        RGB: typing.ClassVar[ColorCameraProperties.ColorOrder]
        __members__: typing.ClassVar[dict[str, ColorCameraProperties.ColorOrder]]
        @typing.overload
        def __eq__(self, other: ColorCameraProperties.ColorOrder) -> bool:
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
        def __ne__(self, other: ColorCameraProperties.ColorOrder) -> bool:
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
    class WarpMeshSource:
        """
        Warp mesh source
        
        Members:
        
          AUTO
        
          NONE
        
          CALIBRATION
        
          URI
        """
        AUTO: typing.ClassVar[ColorCameraProperties.WarpMeshSource]
        CALIBRATION: typing.ClassVar[ColorCameraProperties.WarpMeshSource]
        NONE: typing.ClassVar[ColorCameraProperties.WarpMeshSource]
        URI: typing.ClassVar[ColorCameraProperties.WarpMeshSource]
        __members__: typing.ClassVar[dict[str, ColorCameraProperties.WarpMeshSource]]
        @typing.overload
        def __eq__(self, other: ColorCameraProperties.WarpMeshSource) -> bool:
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
        def __ne__(self, other: ColorCameraProperties.WarpMeshSource) -> bool:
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
    class IspScale:
        """
        ISP output scaling: horizontal and vertical numerator and denominator
        """
        def __init__(self) -> None:
            ...
        @property
        def horizDenominator(self) -> int:
            ...
        @horizDenominator.setter
        def horizDenominator(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def horizNumerator(self) -> int:
            ...
        @horizNumerator.setter
        def horizNumerator(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def vertDenominator(self) -> int:
            ...
        @vertDenominator.setter
        def vertDenominator(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def vertNumerator(self) -> int:
            ...
        @vertNumerator.setter
        def vertNumerator(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    boardSocket: CameraBoardSocket
    imageOrientation: CameraImageOrientation
    initialControl: CameraControl
    ispScale: ColorCameraProperties.IspScale
    previewKeepAspectRatio: bool
    resolution: ColorCameraProperties.SensorResolution
    warpMeshSource: ColorCameraProperties.WarpMeshSource
    warpMeshUri: str
    @property
    def calibAlpha(self) -> float:
        ...
    @calibAlpha.setter
    def calibAlpha(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def eventFilter(self) -> list[FrameEvent]:
        ...
    @eventFilter.setter
    def eventFilter(self, arg1: collections.abc.Sequence[FrameEvent]) -> None:
        ...
    @property
    def fps(self) -> float:
        ...
    @fps.setter
    def fps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def isp3aFps(self) -> int:
        ...
    @isp3aFps.setter
    def isp3aFps(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPoolIsp(self) -> int:
        ...
    @numFramesPoolIsp.setter
    def numFramesPoolIsp(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPoolPreview(self) -> int:
        ...
    @numFramesPoolPreview.setter
    def numFramesPoolPreview(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPoolRaw(self) -> int:
        ...
    @numFramesPoolRaw.setter
    def numFramesPoolRaw(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPoolStill(self) -> int:
        ...
    @numFramesPoolStill.setter
    def numFramesPoolStill(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPoolVideo(self) -> int:
        ...
    @numFramesPoolVideo.setter
    def numFramesPoolVideo(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def previewHeight(self) -> int:
        ...
    @previewHeight.setter
    def previewHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def previewWidth(self) -> int:
        ...
    @previewWidth.setter
    def previewWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def sensorCropX(self) -> float:
        ...
    @sensorCropX.setter
    def sensorCropX(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def sensorCropY(self) -> float:
        ...
    @sensorCropY.setter
    def sensorCropY(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def stillHeight(self) -> int:
        ...
    @stillHeight.setter
    def stillHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def stillWidth(self) -> int:
        ...
    @stillWidth.setter
    def stillWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def videoHeight(self) -> int:
        ...
    @videoHeight.setter
    def videoHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def videoWidth(self) -> int:
        ...
    @videoWidth.setter
    def videoWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def warpMeshHeight(self) -> int:
        ...
    @warpMeshHeight.setter
    def warpMeshHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def warpMeshStepHeight(self) -> int:
        ...
    @warpMeshStepHeight.setter
    def warpMeshStepHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def warpMeshStepWidth(self) -> int:
        ...
    @warpMeshStepWidth.setter
    def warpMeshStepWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def warpMeshWidth(self) -> int:
        ...
    @warpMeshWidth.setter
    def warpMeshWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class MonoCameraProperties:
    """
    Specify properties for MonoCamera such as camera ID, ...
    """
    class SensorResolution:
        """
        Select the camera sensor resolution: 1280x720, 1280x800, 640x400, 640x480, 1920x1200, ...
        
        Members:
        
          THE_720_P
        
          THE_800_P
        
          THE_400_P
        
          THE_480_P
        
          THE_1200_P
        
          THE_4000X3000
        
          THE_4224X3136
        """
        THE_1200_P: typing.ClassVar[MonoCameraProperties.SensorResolution]
        THE_4000X3000: typing.ClassVar[MonoCameraProperties.SensorResolution]
        THE_400_P: typing.ClassVar[MonoCameraProperties.SensorResolution]
        THE_4224X3136: typing.ClassVar[MonoCameraProperties.SensorResolution]
        THE_480_P: typing.ClassVar[MonoCameraProperties.SensorResolution]
        THE_720_P: typing.ClassVar[MonoCameraProperties.SensorResolution]
        THE_800_P: typing.ClassVar[MonoCameraProperties.SensorResolution]
        __members__: typing.ClassVar[dict[str, MonoCameraProperties.SensorResolution]]
        @typing.overload
        def __eq__(self, other: MonoCameraProperties.SensorResolution) -> bool:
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
        def __ne__(self, other: MonoCameraProperties.SensorResolution) -> bool:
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
    boardSocket: CameraBoardSocket
    initialControl: CameraControl
    resolution: MonoCameraProperties.SensorResolution
    @property
    def eventFilter(self) -> list[FrameEvent]:
        ...
    @eventFilter.setter
    def eventFilter(self, arg1: collections.abc.Sequence[FrameEvent]) -> None:
        ...
    @property
    def fps(self) -> float:
        ...
    @fps.setter
    def fps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def isp3aFps(self) -> int:
        ...
    @isp3aFps.setter
    def isp3aFps(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        ...
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numFramesPoolRaw(self) -> int:
        ...
    @numFramesPoolRaw.setter
    def numFramesPoolRaw(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class StereoDepthProperties:
    """
    Specify properties for StereoDepth
    """
    class RectificationMesh:
        """
        """
        @property
        def meshLeftUri(self) -> str:
            """
            Uri which points to the mesh array for 'left' input rectification
            """
        @meshLeftUri.setter
        def meshLeftUri(self, arg1: str) -> None:
            ...
        @property
        def meshRightUri(self) -> str:
            """
            Uri which points to the mesh array for 'right' input rectification
            """
        @meshRightUri.setter
        def meshRightUri(self, arg1: str) -> None:
            ...
        @property
        def meshSize(self) -> int | None:
            """
            Mesh array size in bytes, for each of 'left' and 'right' (need to match)
            """
        @meshSize.setter
        def meshSize(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
            ...
        @property
        def stepHeight(self) -> int:
            """
            Distance between mesh points, in the vertical direction
            """
        @stepHeight.setter
        def stepHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def stepWidth(self) -> int:
            """
            Distance between mesh points, in the horizontal direction
            """
        @stepWidth.setter
        def stepWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    def __init__(self) -> None:
        ...
    @property
    def alphaScaling(self) -> float | None:
        """
        Free scaling parameter between 0 (when all the pixels in the undistorted image
        are valid) and 1 (when all the source image pixels are retained in the
        undistorted image). On some high distortion lenses, and/or due to rectification
        (image rotated) invalid areas may appear even with alpha=0, in these cases
        alpha < 0.0 helps removing invalid areas. See getOptimalNewCameraMatrix from
        opencv for more details.
        """
    @alphaScaling.setter
    def alphaScaling(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
        ...
    @property
    def baseline(self) -> float | None:
        """
        Override baseline from calibration. Used only in disparity to depth conversion.
        Units are centimeters.
        """
    @baseline.setter
    def baseline(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
        ...
    @property
    def depthAlignCamera(self) -> CameraBoardSocket:
        """
        Which camera to align disparity/depth to. When configured (not AUTO), takes
        precedence over 'depthAlign'
        """
    @depthAlignCamera.setter
    def depthAlignCamera(self, arg1: CameraBoardSocket) -> None:
        ...
    @property
    def depthAlignmentUseSpecTranslation(self) -> bool | None:
        """
        Use baseline information for depth alignment from specs (design data) or from
        calibration. Suitable for debugging. Utilizes calibrated value as default
        """
    @depthAlignmentUseSpecTranslation.setter
    def depthAlignmentUseSpecTranslation(self, arg1: bool | None) -> None:
        ...
    @property
    def disparityToDepthUseSpecTranslation(self) -> bool | None:
        """
        Use baseline information for disparity to depth conversion from specs (design
        data) or from calibration. Suitable for debugging. Utilizes calibrated value as
        default
        """
    @disparityToDepthUseSpecTranslation.setter
    def disparityToDepthUseSpecTranslation(self, arg1: bool | None) -> None:
        ...
    @property
    def enableFrameSync(self) -> bool:
        """
        Whether to enable frame syncing inside stereo node or not. Suitable if inputs
        are known to be synced. ZQV3 only.
        """
    @enableFrameSync.setter
    def enableFrameSync(self, arg1: bool) -> None:
        ...
    @property
    def enableRectification(self) -> bool:
        """
        Enable stereo rectification/dewarp or not. Useful to disable when replaying
        (recorded) rectified frames.
        """
    @enableRectification.setter
    def enableRectification(self, arg1: bool) -> None:
        ...
    @property
    def enableRuntimeStereoModeSwitch(self) -> bool:
        """
        Whether to enable switching stereo modes at runtime or not. E.g. standard to
        subpixel, standard+LR-check to subpixel + LR-check. Note: It will allocate
        resources for worst cases scenario, should be enabled only if dynamic mode
        switch is required. Default value: false. ZQV2 only.
        """
    @enableRuntimeStereoModeSwitch.setter
    def enableRuntimeStereoModeSwitch(self, arg1: bool) -> None:
        ...
    @property
    def focalLength(self) -> float | None:
        """
        Override focal length from calibration. Used only in disparity to depth
        conversion. Units are pixels.
        """
    @focalLength.setter
    def focalLength(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
        ...
    @property
    def focalLengthFromCalibration(self) -> bool:
        """
        Whether to use horizontal focal length from calibration intrinsics (fx) or
        calculate based on calibration FOV. Default value is true. If set to false it's
        calculated from FOV and image resolution: focalLength = calib.width / (2.f *
        tan(calib.fov / 2 / 180.f * pi));
        """
    @focalLengthFromCalibration.setter
    def focalLengthFromCalibration(self, arg1: bool) -> None:
        ...
    @property
    def height(self) -> int | None:
        """
        Input frame height. Optional (taken from MonoCamera nodes if they exist)
        """
    @height.setter
    def height(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def initialConfig(self) -> StereoDepthConfig:
        """
        Initial stereo config
        """
    @initialConfig.setter
    def initialConfig(self, arg1: StereoDepthConfig) -> None:
        ...
    @property
    def mesh(self) -> StereoDepthProperties.RectificationMesh:
        """
        Specify a direct warp mesh to be used for rectification, instead of intrinsics +
        extrinsic matrices
        """
    @mesh.setter
    def mesh(self, arg1: StereoDepthProperties.RectificationMesh) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Num frames in output pool
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numPostProcessingMemorySlices(self) -> int:
        """
        Number of memory slices reserved for stereo depth post processing. -1 means
        auto, memory will be allocated based on initial stereo settings and number of
        shaves. 0 means that it will reuse the memory slices assigned for main stereo
        algorithm. For optimal performance it's recommended to allocate more than 0, so
        post processing will run in parallel with main stereo algorithm. Minimum 1,
        maximum 6. ZQV2 only.
        """
    @numPostProcessingMemorySlices.setter
    def numPostProcessingMemorySlices(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def numPostProcessingShaves(self) -> int:
        """
        Number of shaves reserved for stereo depth post processing. Post processing can
        use multiple shaves to increase performance. -1 means auto, resources will be
        allocated based on enabled filters. 0 means that it will reuse the shave
        assigned for main stereo algorithm. For optimal performance it's recommended to
        allocate more than 0, so post processing will run in parallel with main stereo
        algorithm. Minimum 1, maximum 10. ZQV2 only.
        """
    @numPostProcessingShaves.setter
    def numPostProcessingShaves(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outHeight(self) -> int | None:
        """
        Output disparity/depth height. Currently only used when aligning to RGB
        """
    @outHeight.setter
    def outHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def outKeepAspectRatio(self) -> bool:
        """
        Whether to keep aspect ratio of the input (rectified) or not
        """
    @outKeepAspectRatio.setter
    def outKeepAspectRatio(self, arg1: bool) -> None:
        ...
    @property
    def outWidth(self) -> int | None:
        """
        Output disparity/depth width. Currently only used when aligning to RGB
        """
    @outWidth.setter
    def outWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def rectificationUseSpecTranslation(self) -> bool | None:
        """
        Obtain rectification matrices using spec translation (design data) or from
        calibration in calculations. Suitable for debugging. Default: false
        """
    @rectificationUseSpecTranslation.setter
    def rectificationUseSpecTranslation(self, arg1: bool | None) -> None:
        ...
    @property
    def rectifyEdgeFillColor(self) -> int:
        """
        Fill color for missing data at frame edges - grayscale 0..255, or -1 to
        replicate pixels
        """
    @rectifyEdgeFillColor.setter
    def rectifyEdgeFillColor(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def useHomographyRectification(self) -> bool | None:
        """
        Use 3x3 homography matrix for stereo rectification instead of sparse mesh
        generated on device. Default behaviour is AUTO, for lenses with FOV over 85
        degrees sparse mesh is used, otherwise 3x3 homography. If custom mesh data is
        provided through loadMeshData or loadMeshFiles this option is ignored. true: 3x3
        homography matrix generated from calibration data is used for stereo
        rectification, can't correct lens distortion. false: sparse mesh is generated
        on-device from calibration data with mesh step specified with setMeshStep
        (Default: (16, 16)), can correct lens distortion. Implementation for generating
        the mesh is same as opencv's initUndistortRectifyMap function. Only the first 8
        distortion coefficients are used from calibration data.
        """
    @useHomographyRectification.setter
    def useHomographyRectification(self, arg1: bool | None) -> None:
        ...
    @property
    def width(self) -> int | None:
        """
        Input frame width. Optional (taken from MonoCamera nodes if they exist)
        """
    @width.setter
    def width(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
class RectificationProperties:
    """
    """
    enableRectification: bool
    def __init__(self) -> None:
        ...
    @property
    def outputHeight(self) -> int | None:
        ...
    @outputHeight.setter
    def outputHeight(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def outputWidth(self) -> int | None:
        ...
    @outputWidth.setter
    def outputWidth(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
class NeuralDepthProperties:
    """
    Specify properties for NeuralDepth
    """
    initialConfig: NeuralDepthConfig
    def __init__(self) -> None:
        ...
class GPUStereoProperties:
    """
    """
    initialConfig: GPUStereoConfig
class VppProperties:
    """
    Specify properties for Vpp node
    """
    @property
    def initialConfig(self) -> VppConfig:
        """
        Initial VPP configuration
        """
    @initialConfig.setter
    def initialConfig(self, arg1: VppConfig) -> None:
        ...
    @property
    def numFramesPool(self) -> int:
        """
        Number of frames in pool for output frames
        """
    @numFramesPool.setter
    def numFramesPool(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class VioConfig:
    mapper_no_factor_weights: bool
    mapper_use_factors: bool
    mapper_use_lm: bool
    optical_flow_detection_nonoverlap: bool
    optical_flow_recall_all_cams: bool
    optical_flow_recall_enable: bool
    optical_flow_recall_num_points_cell: bool
    optical_flow_recall_over_tracking: bool
    optical_flow_recall_update_patch_viewpoint: bool
    optical_flow_type: str
    vio_debug: bool
    vio_enforce_realtime: bool
    vio_extended_logging: bool
    vio_fix_long_term_keyframes: bool
    vio_marg_lost_landmarks: bool
    vio_scale_jacobian: bool
    vio_sqrt_marg: bool
    vio_use_lm: bool
    def __init__(self) -> None:
        ...
    @property
    def mapper_bow_num_bits(self) -> int:
        ...
    @mapper_bow_num_bits.setter
    def mapper_bow_num_bits(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_detection_num_points(self) -> int:
        ...
    @mapper_detection_num_points.setter
    def mapper_detection_num_points(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_frames_to_match_threshold(self) -> float:
        ...
    @mapper_frames_to_match_threshold.setter
    def mapper_frames_to_match_threshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_lm_lambda_max(self) -> float:
        ...
    @mapper_lm_lambda_max.setter
    def mapper_lm_lambda_max(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_lm_lambda_min(self) -> float:
        ...
    @mapper_lm_lambda_min.setter
    def mapper_lm_lambda_min(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_max_hamming_distance(self) -> float:
        ...
    @mapper_max_hamming_distance.setter
    def mapper_max_hamming_distance(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_min_matches(self) -> float:
        ...
    @mapper_min_matches.setter
    def mapper_min_matches(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_min_track_length(self) -> float:
        ...
    @mapper_min_track_length.setter
    def mapper_min_track_length(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_min_triangulation_dist(self) -> float:
        ...
    @mapper_min_triangulation_dist.setter
    def mapper_min_triangulation_dist(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_num_frames_to_match(self) -> float:
        ...
    @mapper_num_frames_to_match.setter
    def mapper_num_frames_to_match(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_obs_huber_thresh(self) -> float:
        ...
    @mapper_obs_huber_thresh.setter
    def mapper_obs_huber_thresh(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_obs_std_dev(self) -> float:
        ...
    @mapper_obs_std_dev.setter
    def mapper_obs_std_dev(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_ransac_threshold(self) -> float:
        ...
    @mapper_ransac_threshold.setter
    def mapper_ransac_threshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def mapper_second_best_test_ratio(self) -> float:
        ...
    @mapper_second_best_test_ratio.setter
    def mapper_second_best_test_ratio(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_detection_grid_size(self) -> int:
        ...
    @optical_flow_detection_grid_size.setter
    def optical_flow_detection_grid_size(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_detection_max_threshold(self) -> int:
        ...
    @optical_flow_detection_max_threshold.setter
    def optical_flow_detection_max_threshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_detection_min_threshold(self) -> int:
        ...
    @optical_flow_detection_min_threshold.setter
    def optical_flow_detection_min_threshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_detection_num_points_cell(self) -> int:
        ...
    @optical_flow_detection_num_points_cell.setter
    def optical_flow_detection_num_points_cell(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_epipolar_error(self) -> float:
        ...
    @optical_flow_epipolar_error.setter
    def optical_flow_epipolar_error(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_image_safe_radius(self) -> float:
        ...
    @optical_flow_image_safe_radius.setter
    def optical_flow_image_safe_radius(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_levels(self) -> int:
        ...
    @optical_flow_levels.setter
    def optical_flow_levels(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_matching_default_depth(self) -> float:
        ...
    @optical_flow_matching_default_depth.setter
    def optical_flow_matching_default_depth(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_matching_guess_type(self) -> int:
        ...
    @optical_flow_matching_guess_type.setter
    def optical_flow_matching_guess_type(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_max_iterations(self) -> int:
        ...
    @optical_flow_max_iterations.setter
    def optical_flow_max_iterations(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_max_recovered_dist2(self) -> float:
        ...
    @optical_flow_max_recovered_dist2.setter
    def optical_flow_max_recovered_dist2(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_pattern(self) -> int:
        ...
    @optical_flow_pattern.setter
    def optical_flow_pattern(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_recall_max_patch_dist(self) -> float:
        ...
    @optical_flow_recall_max_patch_dist.setter
    def optical_flow_recall_max_patch_dist(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def optical_flow_recall_max_patch_norms(self) -> list[float]:
        ...
    @optical_flow_recall_max_patch_norms.setter
    def optical_flow_recall_max_patch_norms(self, arg1: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    @property
    def optical_flow_skip_frames(self) -> int:
        ...
    @optical_flow_skip_frames.setter
    def optical_flow_skip_frames(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_init_ba_weight(self) -> float:
        ...
    @vio_init_ba_weight.setter
    def vio_init_ba_weight(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_init_bg_weight(self) -> float:
        ...
    @vio_init_bg_weight.setter
    def vio_init_bg_weight(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_init_pose_weight(self) -> float:
        ...
    @vio_init_pose_weight.setter
    def vio_init_pose_weight(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_kf_marg_criteria(self) -> int:
        ...
    @vio_kf_marg_criteria.setter
    def vio_kf_marg_criteria(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_kf_marg_feature_ratio(self) -> float:
        ...
    @vio_kf_marg_feature_ratio.setter
    def vio_kf_marg_feature_ratio(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_linearization_type(self) -> int:
        ...
    @vio_linearization_type.setter
    def vio_linearization_type(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_lm_lambda_initial(self) -> float:
        ...
    @vio_lm_lambda_initial.setter
    def vio_lm_lambda_initial(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_lm_lambda_max(self) -> float:
        ...
    @vio_lm_lambda_max.setter
    def vio_lm_lambda_max(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_lm_lambda_min(self) -> float:
        ...
    @vio_lm_lambda_min.setter
    def vio_lm_lambda_min(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_max_iterations(self) -> int:
        ...
    @vio_max_iterations.setter
    def vio_max_iterations(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_max_kfs(self) -> int:
        ...
    @vio_max_kfs.setter
    def vio_max_kfs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_max_states(self) -> int:
        ...
    @vio_max_states.setter
    def vio_max_states(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_min_frames_after_kf(self) -> int:
        ...
    @vio_min_frames_after_kf.setter
    def vio_min_frames_after_kf(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_min_triangulation_dist(self) -> float:
        ...
    @vio_min_triangulation_dist.setter
    def vio_min_triangulation_dist(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_new_kf_keypoints_thresh(self) -> float:
        ...
    @vio_new_kf_keypoints_thresh.setter
    def vio_new_kf_keypoints_thresh(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_obs_huber_thresh(self) -> float:
        ...
    @vio_obs_huber_thresh.setter
    def vio_obs_huber_thresh(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def vio_obs_std_dev(self) -> float:
        ...
    @vio_obs_std_dev.setter
    def vio_obs_std_dev(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class DynamicCalibrationProperties:
    """
    Specify properties for Dynamic calibration.
    """
class AutoCalibrationProperties:
    """
    """
    initialConfig: AutoCalibrationConfig
    def __init__(self) -> None:
        ...
class SpatialLocationCalculatorProperties:
    """
    Specify properties for SpatialLocationCalculator
    """
    roiConfig: SpatialLocationCalculatorConfig
class SpatialDetectionNetworkProperties:
    """
    Specify properties for SpatialDetectionNetwork
    """
    calculationAlgorithm: SpatialLocationCalculatorAlgorithm
    depthThresholds: SpatialLocationCalculatorConfigThresholds
    @property
    def detectedBBScaleFactor(self) -> float:
        ...
    @detectedBBScaleFactor.setter
    def detectedBBScaleFactor(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def stepSize(self) -> int:
        ...
    @stepSize.setter
    def stepSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class TrackerType:
    """
    Members:
    
      SHORT_TERM_KCF : Kernelized Correlation Filter tracking
    
      SHORT_TERM_IMAGELESS : Short term tracking without using image data
    
      ZERO_TERM_IMAGELESS : Ability to track the objects without accessing image data.
    
      ZERO_TERM_COLOR_HISTOGRAM : Tracking using image data too.
    """
    SHORT_TERM_IMAGELESS: typing.ClassVar[TrackerType]
    SHORT_TERM_KCF: typing.ClassVar[TrackerType]
    ZERO_TERM_COLOR_HISTOGRAM: typing.ClassVar[TrackerType]
    ZERO_TERM_IMAGELESS: typing.ClassVar[TrackerType]
    __members__: typing.ClassVar[dict[str, TrackerType]]
    @typing.overload
    def __eq__(self, other: TrackerType) -> bool:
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
    def __ne__(self, other: TrackerType) -> bool:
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
class TrackerIdAssignmentPolicy:
    """
    Members:
    
      UNIQUE_ID
    
      SMALLEST_ID
    """
    SMALLEST_ID: typing.ClassVar[TrackerIdAssignmentPolicy]
    UNIQUE_ID: typing.ClassVar[TrackerIdAssignmentPolicy]
    __members__: typing.ClassVar[dict[str, TrackerIdAssignmentPolicy]]
    @typing.overload
    def __eq__(self, other: TrackerIdAssignmentPolicy) -> bool:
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
    def __ne__(self, other: TrackerIdAssignmentPolicy) -> bool:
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
class ObjectTrackerProperties:
    """
    Specify properties for ObjectTracker
    """
    def __init__(self) -> None:
        ...
    @property
    def detectionLabelsToTrack(self) -> list[int]:
        """
        Which detections labels to track. Default all labels are tracked.
        """
    @detectionLabelsToTrack.setter
    def detectionLabelsToTrack(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def maxObjectsToTrack(self) -> int:
        """
        Maximum number of objects to track. Maximum 60 for SHORT_TERM_KCF, maximum 1000
        for other tracking methods. Default 60.
        """
    @maxObjectsToTrack.setter
    def maxObjectsToTrack(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def occlusionRatioThreshold(self) -> float:
        """
        Occlusion ratio threshold. Used to filter out overlapping tracklets.
        """
    @occlusionRatioThreshold.setter
    def occlusionRatioThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def spatialAssociation(self) -> bool:
        """
        Whether to use spatial coordinates in association when available.
        """
    @spatialAssociation.setter
    def spatialAssociation(self, arg1: bool) -> None:
        ...
    @property
    def spatialAssociationWeight(self) -> float:
        """
        Weight for spatial distance in association cost [0,1].
        """
    @spatialAssociationWeight.setter
    def spatialAssociationWeight(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def spatialDepthAwareScale(self) -> float:
        """
        Depth-aware gating scale: the gate grows as base * (1 + scale * depth in
        metres).
        """
    @spatialDepthAwareScale.setter
    def spatialDepthAwareScale(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def spatialDistanceThreshold(self) -> float:
        """
        Base 3D gating threshold in meters used for spatial association.
        """
    @spatialDistanceThreshold.setter
    def spatialDistanceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def trackerIdAssignmentPolicy(self) -> TrackerIdAssignmentPolicy:
        """
        New ID assignment policy.
        """
    @trackerIdAssignmentPolicy.setter
    def trackerIdAssignmentPolicy(self, arg1: TrackerIdAssignmentPolicy) -> None:
        ...
    @property
    def trackerThreshold(self) -> float:
        """
        Confidence threshold for tracklets. Above this threshold detections will be
        tracked. Default 0, all detections are tracked.
        """
    @trackerThreshold.setter
    def trackerThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def trackerType(self) -> TrackerType:
        """
        Tracking method.
        """
    @trackerType.setter
    def trackerType(self, arg1: TrackerType) -> None:
        ...
    @property
    def trackingPerClass(self) -> bool:
        """
        Whether tracker should take into consideration class label for tracking.
        """
    @trackingPerClass.setter
    def trackingPerClass(self, arg1: bool) -> None:
        ...
    @property
    def trackletBirthThreshold(self) -> int:
        """
        Tracklet birth threshold. Minimum consecutive tracked frames required to
        consider a tracklet as a new instance.
        """
    @trackletBirthThreshold.setter
    def trackletBirthThreshold(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def trackletMaxLifespan(self) -> int:
        """
        Tracklet lifespan in number of frames. Number of frames after which a LOST
        tracklet is removed.
        """
    @trackletMaxLifespan.setter
    def trackletMaxLifespan(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class AprilTagProperties:
    """
    Specify properties for AprilTag
    """
    initialConfig: AprilTagConfig
    @property
    def inputConfigSync(self) -> bool:
        """
        Whether to wait for config at 'inputConfig' IO
        """
    @inputConfigSync.setter
    def inputConfigSync(self, arg1: bool) -> None:
        ...
    @property
    def numThreads(self) -> int:
        """
        How many threads to use for AprilTag detection
        """
    @numThreads.setter
    def numThreads(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SegmentationParserProperties:
    """
    Specify properties for SegmentationParser
    """
    backgroundClass: bool
    classesInOneLayer: bool
    networkOutputName: str
    @property
    def labels(self) -> list[str]:
        ...
    @labels.setter
    def labels(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
class ImgDetectionsFilterProperties:
    """
    Properties for ImgDetectionsFilter.
    """
    @property
    def initialConfig(self) -> ImgDetectionsFilterConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @initialConfig.setter
    def initialConfig(self, arg1: ImgDetectionsFilterConfig) -> None:
        ...
class Asset:
    """
    Asset is identified with string key and can store arbitrary binary data
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: str) -> None:
        ...
    def getData(self) -> VectorUInt8:
        ...
    def getRelativeUri(self) -> str:
        ...
    def getSize(self) -> int:
        ...
    def setData(self, data: VectorUInt8) -> None:
        ...
    def setFile(self, path: os.PathLike[str] | str | bytes, size: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the backing file and its expected size. The file must remain available and
        unchanged until the asset is materialized or serialized.
        """
    @property
    def alignment(self) -> int:
        ...
    @alignment.setter
    def alignment(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def data(self) -> numpy.ndarray:
        """
        Mutable view of asset data. Replacing the storage invalidates existing views; use getData() for an owned copy.
        """
    @data.setter
    def data(self, arg1: typing.Annotated[numpy.typing.ArrayLike, numpy.uint8]) -> None:
        ...
    @property
    def key(self) -> str:
        ...
class AssetManager:
    """
    AssetManager can store assets and serialize
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: str) -> None:
        ...
    def addExisting(self, assets: collections.abc.Sequence[Asset]) -> None:
        ...
    def get(self, key: str) -> Asset:
        ...
    def getAll(self) -> list[Asset]:
        ...
    def getRootPath(self) -> str:
        ...
    def getSerializedSize(self, offset: typing.SupportsInt | typing.SupportsIndex = 0) -> int:
        """
        Calculates the size of the serialized data
        """
    def remove(self, key: str) -> None:
        ...
    @typing.overload
    def set(self, asset: Asset) -> Asset:
        ...
    @typing.overload
    def set(self, key: str, asset: Asset) -> Asset:
        ...
    @typing.overload
    def set(self, key: str, data: bytes, alignment: typing.SupportsInt | typing.SupportsIndex = 64) -> Asset:
        """
        Parameter ``alignment:``:
            [Optional] alignment of asset data in asset storage. Default is 64B
        """
    @typing.overload
    def set(self, key: str, path: os.PathLike[str] | str | bytes, alignment: typing.SupportsInt | typing.SupportsIndex = 64) -> Asset:
        ...
    @typing.overload
    def set(self, key: str, data: VectorUInt8, alignment: typing.SupportsInt | typing.SupportsIndex = 64) -> Asset:
        """
        Parameter ``alignment:``:
            [Optional] alignment of asset data in asset storage. Default is 64B
        """
    def setLazy(self, key: str, path: os.PathLike[str] | str | bytes, alignment: typing.SupportsInt | typing.SupportsIndex = 64) -> Asset:
        ...
    def setRootPath(self, rootPath: str) -> None:
        ...
    def size(self) -> int:
        ...
class GlobalProperties:
    """
    Specify properties which apply for whole pipeline
    """
    pipelineName: str | None
    pipelineVersion: str | None
    def __init__(self) -> None:
        ...
    @property
    def multiDeviceCalibration(self) -> list[MultiDeviceExtrinsics] | None:
        ...
    @multiDeviceCalibration.setter
    def multiDeviceCalibration(self, arg1: collections.abc.Sequence[MultiDeviceExtrinsics] | None) -> None:
        ...
class DeviceProperties:
    """
    Specify properties which apply for a device
    """
    def __init__(self) -> None:
        ...
    def setFrom(self, other: DeviceProperties) -> DeviceProperties:
        ...
    @property
    def calibData(self) -> EepromData | None:
        """
        Calibration data sent through pipeline
        """
    @calibData.setter
    def calibData(self, arg1: EepromData | None) -> None:
        ...
    @property
    def cameraSocketTuningBlobSize(self) -> dict[CameraBoardSocket, int]:
        """
        Socket specific camera tuning blob size in bytes
        """
    @cameraSocketTuningBlobSize.setter
    def cameraSocketTuningBlobSize(self, arg1: collections.abc.Mapping[CameraBoardSocket, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def cameraSocketTuningBlobUri(self) -> dict[CameraBoardSocket, str]:
        """
        Socket specific camera tuning blob uri
        """
    @cameraSocketTuningBlobUri.setter
    def cameraSocketTuningBlobUri(self, arg1: collections.abc.Mapping[CameraBoardSocket, str]) -> None:
        ...
    @property
    def cameraTuningBlobSize(self) -> int | None:
        """
        Camera tuning blob size in bytes
        """
    @cameraTuningBlobSize.setter
    def cameraTuningBlobSize(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def cameraTuningBlobUri(self) -> str:
        """
        Uri which points to camera tuning blob
        """
    @cameraTuningBlobUri.setter
    def cameraTuningBlobUri(self, arg1: str) -> None:
        ...
    @property
    def eepromId(self) -> int:
        """
        Unique identifier for the eeprom data in the pipeline.
        """
    @eepromId.setter
    def eepromId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def leonCssFrequencyHz(self) -> float:
        ...
    @leonCssFrequencyHz.setter
    def leonCssFrequencyHz(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def leonMssFrequencyHz(self) -> float:
        ...
    @leonMssFrequencyHz.setter
    def leonMssFrequencyHz(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def sippBufferSize(self) -> int:
        """
        SIPP (Signal Image Processing Pipeline) internal memory pool. SIPP is a
        framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.
        Changing the size of this pool is meant for advanced use cases, pushing the
        limits of the HW. By default memory is allocated in high speed CMX memory.
        Setting to 0 will allocate in DDR 256 kilobytes. Units are bytes.
        """
    @sippBufferSize.setter
    def sippBufferSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def sippDmaBufferSize(self) -> int:
        """
        SIPP (Signal Image Processing Pipeline) internal DMA memory pool. SIPP is a
        framework used to schedule HW filters, e.g. ISP, Warp, Median filter etc.
        Changing the size of this pool is meant for advanced use cases, pushing the
        limits of the HW. Memory is allocated in high speed CMX memory Units are bytes.
        """
    @sippDmaBufferSize.setter
    def sippDmaBufferSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def xlinkChunkSize(self) -> int:
        """
        Chunk size for splitting device-sent XLink packets, in bytes. A larger value
        could increase performance, with 0 disabling chunking. A negative value won't
        modify the device defaults - configured per protocol, currently 64*1024 for both
        USB and Ethernet.
        """
    @xlinkChunkSize.setter
    def xlinkChunkSize(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class RecordConfig:
    """
    Configuration for recording and replaying messages
    """
    class VideoEncoding:
        enabled: bool
        lossless: bool
        profile: VideoEncoderProperties.Profile
        def __init__(self) -> None:
            ...
        @property
        def bitrate(self) -> int:
            ...
        @bitrate.setter
        def bitrate(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def quality(self) -> int:
            ...
        @quality.setter
        def quality(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class RecordReplayState:
        """
        Members:
        
          NONE
        
          RECORD
        
          REPLAY
        """
        NONE: typing.ClassVar[RecordConfig.RecordReplayState]
        RECORD: typing.ClassVar[RecordConfig.RecordReplayState]
        REPLAY: typing.ClassVar[RecordConfig.RecordReplayState]
        __members__: typing.ClassVar[dict[str, RecordConfig.RecordReplayState]]
        @typing.overload
        def __eq__(self, other: RecordConfig.RecordReplayState) -> bool:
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
        def __ne__(self, other: RecordConfig.RecordReplayState) -> bool:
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
    class CompressionLevel:
        """
        Members:
        
          NONE
        
          FASTEST
        
          FAST
        
          DEFAULT
        
          SLOW
        
          SLOWEST
        """
        DEFAULT: typing.ClassVar[RecordConfig.CompressionLevel]
        FAST: typing.ClassVar[RecordConfig.CompressionLevel]
        FASTEST: typing.ClassVar[RecordConfig.CompressionLevel]
        NONE: typing.ClassVar[RecordConfig.CompressionLevel]
        SLOW: typing.ClassVar[RecordConfig.CompressionLevel]
        SLOWEST: typing.ClassVar[RecordConfig.CompressionLevel]
        __members__: typing.ClassVar[dict[str, RecordConfig.CompressionLevel]]
        @typing.overload
        def __eq__(self, other: RecordConfig.CompressionLevel) -> bool:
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
        def __ne__(self, other: RecordConfig.CompressionLevel) -> bool:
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
    compressionLevel: RecordConfig.CompressionLevel
    state: RecordConfig.RecordReplayState
    syncCameraOutputs: bool
    videoEncoding: RecordConfig.VideoEncoding
    def __init__(self) -> None:
        ...
    @property
    def outputDir(self) -> pathlib.Path:
        ...
    @outputDir.setter
    def outputDir(self, arg1: os.PathLike[str] | str | bytes) -> None:
        ...
class PipelineStateApi:
    """
    """
    @typing.overload
    def nodes(self) -> NodesStateApi:
        ...
    @typing.overload
    def nodes(self, nodeIds: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> NodesStateApi:
        ...
    @typing.overload
    def nodes(self, nodeId: typing.SupportsInt | typing.SupportsIndex) -> NodeStateApi:
        ...
    def stateAsync(self, callback: collections.abc.Callable | None, config: None = None) -> None:
        ...
class DeviceState:
    """
    State of a device that is part of a running pipeline.
    
    Members:
    
      RUNNING
    
      DISCONNECTED
    
      RECONNECTING
    
      FAILED
    """
    DISCONNECTED: typing.ClassVar[DeviceState]
    FAILED: typing.ClassVar[DeviceState]
    RECONNECTING: typing.ClassVar[DeviceState]
    RUNNING: typing.ClassVar[DeviceState]
    __members__: typing.ClassVar[dict[str, DeviceState]]
    @typing.overload
    def __eq__(self, other: DeviceState) -> bool:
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
    def __ne__(self, other: DeviceState) -> bool:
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
class NodesStateApi:
    """
    pipeline.getState().nodes({nodeId1}).summary() -> std::unordered_map<Node::Id, NodeState>;
    pipeline.getState().nodes({nodeId1}).detailed() -> std::unordered_map<Node::Id, NodeState>;
    pipeline.getState().nodes(nodeId1).detailed() -> NodeState;
    pipeline.getState().nodes({nodeId1}).outputs() -> std::unordered_map<Node::Id, std::unordered_map<std::string, OutputQueueState>>;
    pipeline.getState().nodes({nodeId1}).outputs({outputName1}) -> std::unordered_map<Node::Id, std::unordered_map<std::string, OutputQueueState>>;
    pipeline.getState().nodes(nodeId1).outputs(outputName) -> OutputQueueState;
    pipeline.getState().nodes({nodeId1}).events();
    pipeline.getState().nodes(nodeId1).inputs() -> std::unordered_map<std::string, InputQueueState>;
    pipeline.getState().nodes(nodeId1).otherTimings() -> std::unordered_map<std::string, Timing>;
    """
    def detailed(self) -> PipelineState:
        ...
    def inputs(self) -> dict[int, dict[str, NodeState.InputQueueState]]:
        ...
    def otherTimings(self) -> dict[int, dict[str, NodeState.Timing]]:
        ...
    def outputs(self) -> dict[int, dict[str, NodeState.OutputQueueState]]:
        ...
    def summary(self) -> PipelineState:
        ...
class NodeStateApi:
    """
    """
    def detailed(self) -> NodeState:
        ...
    def events(self) -> list[NodeState.DurationEvent]:
        ...
    @typing.overload
    def inputs(self) -> dict[str, NodeState.InputQueueState]:
        ...
    @typing.overload
    def inputs(self, inputNames: collections.abc.Sequence[str]) -> dict[str, NodeState.InputQueueState]:
        ...
    @typing.overload
    def inputs(self, inputName: str) -> NodeState.InputQueueState:
        ...
    @typing.overload
    def otherTimings(self) -> dict[str, NodeState.Timing]:
        ...
    @typing.overload
    def otherTimings(self, timingNames: collections.abc.Sequence[str]) -> dict[str, NodeState.Timing]:
        ...
    @typing.overload
    def otherTimings(self, timingName: str) -> NodeState.Timing:
        ...
    @typing.overload
    def outputs(self) -> dict[str, NodeState.OutputQueueState]:
        ...
    @typing.overload
    def outputs(self, outputNames: collections.abc.Sequence[str]) -> dict[str, NodeState.OutputQueueState]:
        ...
    @typing.overload
    def outputs(self, outputName: str) -> NodeState.OutputQueueState:
        ...
    def summary(self) -> NodeState:
        ...
class Pipeline:
    class AutoCalibrationMode:
        """
        Members:
        
          OFF
        
          ON_START
        
          CONTINUOUS
        """
        CONTINUOUS: typing.ClassVar[Pipeline.AutoCalibrationMode]
        OFF: typing.ClassVar[Pipeline.AutoCalibrationMode]
        ON_START: typing.ClassVar[Pipeline.AutoCalibrationMode]
        __members__: typing.ClassVar[dict[str, Pipeline.AutoCalibrationMode]]
        @typing.overload
        def __eq__(self, other: Pipeline.AutoCalibrationMode) -> bool:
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
        def __ne__(self, other: Pipeline.AutoCalibrationMode) -> bool:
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
    def __enter__(self) -> typing.Self:
        ...
    def __exit__(self, arg0: typing.Any, arg1: typing.Any, arg2: typing.Any) -> None:
        ...
    @typing.overload
    def __init__(self, createImplicitDevice: bool = True) -> None:
        """
        Creates a pipeline
        
        Parameter ``createImplicitDevice``:
            If true, creates a default device; false makes a host-only pipeline
        """
    @typing.overload
    def __init__(self, defaultDevice: Device) -> None:
        ...
    def add(self, arg0: Node) -> None:
        ...
    @typing.overload
    def addDevice(self, device: Device) -> Device:
        """
        Add a device to the pipeline
        """
    @typing.overload
    def addDevice(self, idOrIpOrName: str) -> Device:
        """
        Connect to a device by id, IP or name and add it to the pipeline
        """
    def build(self) -> None:
        ...
    def clearAutoCalibrationWorldConstraints(self) -> None:
        """
        Clear the world constraints of automatic calibration
        """
    def clearMultiDeviceCalibration(self) -> None:
        """
        Clear the cross-device calibration graph
        """
    def create(self, arg0: type[T], *args: typing.Any, **kwargs: typing.Any) -> T:
        ...
    def enableHolisticRecord(self, recordConfig: RecordConfig) -> None:
        """
        Record all messages of the pipeline
        """
    def enableHolisticReplay(self, recordingPath: str) -> None:
        """
        Replay the messages of a recording
        """
    def enablePipelineDebugging(self, enable: bool = True) -> None:
        """
        Switches pipeline events and state tracking of every node on or off
        """
    def getAllNodes(self) -> list[Node]:
        """
        Get a vector of all nodes
        """
    @typing.overload
    def getAssetManager(self) -> AssetManager:
        """
        Get pipelines AssetManager as reference
        """
    @typing.overload
    def getAssetManager(self) -> AssetManager:
        """
        Get pipelines AssetManager as reference
        """
    def getAutoCalibrationMode(self) -> Pipeline.AutoCalibrationMode:
        """
        Get the automatic calibration mode
        """
    def getAutoCalibrationWorldConstraints(self) -> WorldConstraints | None:
        """
        The world constraints of automatic calibration, or None when none are set
        """
    @typing.overload
    def getBoardConfig(self) -> BoardConfig:
        """
        The board configuration of the default device; a default one when none was set
        """
    @typing.overload
    def getBoardConfig(self, device: Device) -> BoardConfig:
        """
        The board configuration of the given device; a default one when none was set
        """
    @typing.overload
    def getCalibrationData(self) -> CalibrationHandler:
        """
        The calibration data sent with the pipeline.
        
        Raises RuntimeError when none is set
        """
    @typing.overload
    def getCalibrationData(self, device: Device) -> CalibrationHandler:
        """
        The calibration data of the given device.
        
        Raises RuntimeError when none is set
        """
    def getConnections(self) -> list[Node.Connection]:
        """
        Get all connections
        """
    def getDefaultDevice(self) -> Device | None:
        """
        Get the default device
        """
    def getDefaultDeviceProperties(self) -> DeviceProperties | None:
        """
        Gets a copy of default device properties. If pipeline is in host only mode,
        returns host properties, otherwise returns device properties
        """
    @typing.overload
    def getDeviceConfig(self) -> Device.Config:
        """
        The configuration the default device needs for this pipeline: the forced OpenVINO
        version (else the universal one) and the board configuration set for it
        """
    @typing.overload
    def getDeviceConfig(self, device: Device) -> Device.Config:
        """
        The configuration the given device needs for this pipeline
        """
    def getDeviceProperties(self, device: Device) -> DeviceProperties:
        """
        Gets device properties of the given pipeline device
        """
    def getDeviceState(self, device: Device) -> DeviceState:
        """
        Get the state of a device of the pipeline
        """
    def getDevices(self) -> list[Device]:
        """
        Get all devices of the pipeline
        """
    @typing.overload
    def getEepromData(self) -> EepromData | None:
        """
        The EEPROM data, or None when none is set
        """
    @typing.overload
    def getEepromData(self, device: Device) -> EepromData | None:
        """
        The EEPROM data of the given device, or None when none is set
        """
    @typing.overload
    def getEepromId(self) -> int:
        """
        Unique identifier of the EEPROM data in the pipeline
        """
    @typing.overload
    def getEepromId(self, device: Device) -> int:
        """
        Unique identifier of the EEPROM data of the given device
        """
    def getGlobalProperties(self) -> GlobalProperties:
        """
        Returns:
            Global properties of current pipeline
        """
    def getMultiDeviceCalibration(self) -> list[MultiDeviceExtrinsics] | None:
        """
        The cross-device calibration graph, or None when none is set
        """
    def getNode(self, arg0: typing.SupportsInt | typing.SupportsIndex) -> Node:
        """
        Get node with id if it exists, nullptr otherwise
        """
    def getPipelineState(self) -> PipelineStateApi:
        """
        Query interface over the state of the pipeline's nodes
        """
    def getPipelineStateOut(self) -> MessageQueue:
        """
        Queue on which pipeline states arrive
        """
    def getPipelineStateRequest(self) -> InputQueue:
        """
        Queue that takes pipeline state requests
        """
    def getSourceNodes(self) -> list[Node]:
        ...
    def getStopOnDeviceLoss(self) -> bool:
        """
        Whether the pipeline stops when one of its devices is lost
        """
    def isBuilt(self) -> bool:
        ...
    @typing.overload
    def isCalibrationDataAvailable(self) -> bool:
        """
        Whether calibration data is set for the pipeline
        """
    @typing.overload
    def isCalibrationDataAvailable(self, device: Device) -> bool:
        """
        Whether calibration data is set for the given device
        """
    def isHolisticRecordEnabled(self) -> bool:
        """
        Whether holistic record is enabled
        """
    def isHolisticReplayEnabled(self) -> bool:
        """
        Whether holistic replay is enabled
        """
    def isPipelineDebuggingEnabled(self) -> bool:
        """
        Whether pipeline debugging is enabled
        """
    def isRunning(self) -> bool:
        ...
    def processTasks(self, waitForTasks: bool = False, timeoutSeconds: typing.SupportsFloat | typing.SupportsIndex = -1.0) -> None:
        ...
    def remove(self, node: Node) -> None:
        """
        Removes a node from pipeline
        """
    def run(self) -> None:
        ...
    def serializeToJson(self, includeAssets: bool = True) -> dict[str, typing.Any]:
        """
        Returns whole pipeline represented as JSON
        """
    def setAutoCalibrationMode(self, mode: Pipeline.AutoCalibrationMode) -> None:
        """
        Set the automatic calibration mode
        """
    def setAutoCalibrationWorldConstraints(self, constraints: WorldConstraints) -> None:
        """
        Set the world constraints of automatic calibration
        """
    def setAutoCalibrationWorldConstraintsFromFile(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Set the world constraints of automatic calibration from a JSON file
        """
    def setAutoCalibrationWorldConstraintsFromJson(self, json: str) -> None:
        """
        Set the world constraints of automatic calibration from a JSON text
        """
    @typing.overload
    def setBoardConfig(self, arg0: BoardConfig) -> None:
        """
        Sets the board configuration of the default device
        """
    @typing.overload
    def setBoardConfig(self, device: Device, board: BoardConfig) -> None:
        """
        Sets the board configuration of the given device
        """
    @typing.overload
    def setCalibrationData(self, calibrationDataHandler: CalibrationHandler) -> None:
        """
        Sets the calibration data sent with the pipeline (the handler's EEPROM data)
        """
    @typing.overload
    def setCalibrationData(self, device: Device, calibrationDataHandler: CalibrationHandler) -> None:
        """
        Sets the calibration data of the given device (the handler's EEPROM data)
        """
    @typing.overload
    def setCameraTuningBlobPath(self, path: os.PathLike[str] | str | bytes) -> None:
        """
        Set a camera IQ (Image Quality) tuning blob, used for all cameras
        """
    @typing.overload
    def setCameraTuningBlobPath(self, socket: CameraBoardSocket, path: os.PathLike[str] | str | bytes) -> None:
        """
        Set a camera IQ (Image Quality) tuning blob, used for the camera on the given socket
        """
    @typing.overload
    def setCameraTuningBlobPath(self, device: Device, path: os.PathLike[str] | str | bytes) -> None:
        """
        Set a camera IQ (Image Quality) tuning blob for the cameras of the given device
        """
    @typing.overload
    def setCameraTuningBlobPath(self, device: Device, socket: CameraBoardSocket, path: os.PathLike[str] | str | bytes) -> None:
        """
        Set a camera IQ (Image Quality) tuning blob for the camera on the given socket of the given device
        """
    def setDefaultDeviceProperties(self, deviceProperties: DeviceProperties) -> None:
        """
        Sets default device properties
        """
    def setDeviceProperties(self, device: Device, deviceProperties: DeviceProperties) -> None:
        """
        Sets device properties of the given pipeline device
        """
    def setDeviceStateCallback(self, callback: collections.abc.Callable) -> None:
        """
        Set a callback called with the device and its new state when a device changes state
        """
    @typing.overload
    def setEepromData(self, eepromData: EepromData | None) -> None:
        """
        Sets the EEPROM data sent with the pipeline; None clears it
        """
    @typing.overload
    def setEepromData(self, device: Device, eepromData: EepromData | None) -> None:
        """
        Sets the EEPROM data of the given device; None clears it
        """
    def setGlobalProperties(self, globalProperties: GlobalProperties) -> None:
        """
        Sets global properties of pipeline
        """
    def setMultiDeviceCalibration(self, graph: collections.abc.Sequence[MultiDeviceExtrinsics]) -> None:
        """
        Set the cross-device calibration graph.
        
        Raises ValueError for an invalid graph structure (an edge without a source or
        target device id, an edge from a camera to itself, the same edge twice)
        """
    def setOpenVINOVersion(self, version: OpenVINO.Version) -> None:
        """
        Forces the OpenVINO version the pipeline's devices are configured for
        """
    @typing.overload
    def setSippBufferSize(self, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        SIPP (Signal Image Processing Pipeline) internal memory pool.
        """
    @typing.overload
    def setSippBufferSize(self, device: Device, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        SIPP (Signal Image Processing Pipeline) internal memory pool.
        """
    @typing.overload
    def setSippDmaBufferSize(self, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        SIPP (Signal Image Processing Pipeline) internal DMA memory pool.
        """
    @typing.overload
    def setSippDmaBufferSize(self, device: Device, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        SIPP (Signal Image Processing Pipeline) internal DMA memory pool.
        """
    def setStopOnDeviceLoss(self, stop: bool) -> None:
        """
        Whether the pipeline stops when one of its devices is lost. Can be changed while
        the pipeline runs
        """
    @typing.overload
    def setXLinkChunkSize(self, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set chunk size for splitting device-sent XLink packets, in bytes. A larger value
        could increase performance, with 0 disabling chunking. A negative value won't
        modify the device defaults - configured per protocol, currently 64*1024 for both
        USB and Ethernet.
        """
    @typing.overload
    def setXLinkChunkSize(self, device: Device, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set chunk size for splitting device-sent XLink packets, in bytes. A larger value
        could increase performance, with 0 disabling chunking. A negative value won't
        modify the device defaults - configured per protocol, currently 64*1024 for both
        USB and Ethernet.
        """
    def start(self) -> None:
        ...
    def stop(self) -> None:
        ...
    def wait(self) -> None:
        ...
class DeviceInfo:
    """
    Describes a connected device
    """
    deviceId: str
    name: str
    platform: XLinkPlatform
    protocol: XLinkProtocol
    state: XLinkDeviceState
    status: XLinkError_t
    @staticmethod
    def local() -> DeviceInfo:
        """
        Returns the description of the local device: the device on which the pipeline process
        itself runs, reached over shared memory (booted, protocol X_LINK_LOCAL_SHDMEM)
        """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, name: str, deviceId: str, state: XLinkDeviceState, protocol: XLinkProtocol, platform: XLinkPlatform, status: XLinkError_t) -> None:
        ...
    @typing.overload
    def __init__(self, deviceIdOrName: str) -> None:
        """
        Creates a DeviceInfo by checking whether supplied parameter is a DeviceID or IP/USB name
        
        Parameter ``deviceIdOrName``:
            Either DeviceId, IP Address or USB port name
        
        Note:
            Name in dotted-quad IPv4 form sets protocol X_LINK_TCP_IP; any other name keeps
            X_LINK_ANY_PROTOCOL, and the device search still finds a USB port path that
            looks like an IPv4 address
        """
    @typing.overload
    def __init__(self, arg0: DeviceDesc) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getDeviceId(self) -> str:
        ...
    def getXLinkDeviceDesc(self) -> DeviceDesc:
        ...
class DeviceDesc:
    mxid: str
    name: str
    platform: XLinkPlatform
    protocol: XLinkProtocol
    state: XLinkDeviceState
    status: XLinkError_t
    def __init__(self) -> None:
        ...
class XLinkDeviceState:
    """
    Members:
    
      X_LINK_ANY_STATE
    
      X_LINK_BOOTED
    
      X_LINK_UNBOOTED
    
      X_LINK_BOOTLOADER
    
      X_LINK_FLASH_BOOTED
    
      X_LINK_BOOTED_NON_EXCLUSIVE
    
      X_LINK_GATE
    
      X_LINK_GATE_BOOTED
    
      X_LINK_GATE_SETUP
    """
    X_LINK_ANY_STATE: typing.ClassVar[XLinkDeviceState]
    X_LINK_BOOTED: typing.ClassVar[XLinkDeviceState]
    X_LINK_BOOTED_NON_EXCLUSIVE: typing.ClassVar[XLinkDeviceState]
    X_LINK_BOOTLOADER: typing.ClassVar[XLinkDeviceState]
    X_LINK_FLASH_BOOTED: typing.ClassVar[XLinkDeviceState]
    X_LINK_GATE: typing.ClassVar[XLinkDeviceState]
    X_LINK_GATE_BOOTED: typing.ClassVar[XLinkDeviceState]
    X_LINK_GATE_SETUP: typing.ClassVar[XLinkDeviceState]
    X_LINK_UNBOOTED: typing.ClassVar[XLinkDeviceState]
    __members__: typing.ClassVar[dict[str, XLinkDeviceState]]
    @typing.overload
    def __eq__(self, other: XLinkDeviceState) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
    def __ne__(self, other: XLinkDeviceState) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
class XLinkProtocol:
    """
    Members:
    
      X_LINK_USB_VSC
    
      X_LINK_USB_CDC
    
      X_LINK_PCIE
    
      X_LINK_IPC
    
      X_LINK_TCP_IP
    
      X_LINK_LOCAL_SHDMEM
    
      X_LINK_TCP_IP_OR_LOCAL_SHDMEM
    
      X_LINK_USB_EP
    
      X_LINK_NMB_OF_PROTOCOLS
    
      X_LINK_ANY_PROTOCOL
    """
    X_LINK_ANY_PROTOCOL: typing.ClassVar[XLinkProtocol]
    X_LINK_IPC: typing.ClassVar[XLinkProtocol]
    X_LINK_LOCAL_SHDMEM: typing.ClassVar[XLinkProtocol]
    X_LINK_NMB_OF_PROTOCOLS: typing.ClassVar[XLinkProtocol]
    X_LINK_PCIE: typing.ClassVar[XLinkProtocol]
    X_LINK_TCP_IP: typing.ClassVar[XLinkProtocol]
    X_LINK_TCP_IP_OR_LOCAL_SHDMEM: typing.ClassVar[XLinkProtocol]
    X_LINK_USB_CDC: typing.ClassVar[XLinkProtocol]
    X_LINK_USB_EP: typing.ClassVar[XLinkProtocol]
    X_LINK_USB_VSC: typing.ClassVar[XLinkProtocol]
    __members__: typing.ClassVar[dict[str, XLinkProtocol]]
    @typing.overload
    def __eq__(self, other: XLinkProtocol) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
    def __ne__(self, other: XLinkProtocol) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
class XLinkPlatform:
    """
    Members:
    
      X_LINK_ANY_PLATFORM
    
      X_LINK_MYRIAD_2
    
      X_LINK_MYRIAD_X
    
      X_LINK_ZQV3
    
      X_LINK_ZQV4
    """
    X_LINK_ANY_PLATFORM: typing.ClassVar[XLinkPlatform]
    X_LINK_MYRIAD_2: typing.ClassVar[XLinkPlatform]
    X_LINK_MYRIAD_X: typing.ClassVar[XLinkPlatform]
    X_LINK_ZQV3: typing.ClassVar[XLinkPlatform]
    X_LINK_ZQV4: typing.ClassVar[XLinkPlatform]
    __members__: typing.ClassVar[dict[str, XLinkPlatform]]
    @typing.overload
    def __eq__(self, other: XLinkPlatform) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
    def __ne__(self, other: XLinkPlatform) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
class XLinkError_t:
    """
    Members:
    
      X_LINK_SUCCESS
    
      X_LINK_ALREADY_OPEN
    
      X_LINK_COMMUNICATION_NOT_OPEN
    
      X_LINK_COMMUNICATION_FAIL
    
      X_LINK_COMMUNICATION_UNKNOWN_ERROR
    
      X_LINK_DEVICE_NOT_FOUND
    
      X_LINK_TIMEOUT
    
      X_LINK_ERROR
    
      X_LINK_OUT_OF_MEMORY
    
      X_LINK_INSUFFICIENT_PERMISSIONS
    
      X_LINK_DEVICE_ALREADY_IN_USE
    
      X_LINK_NOT_IMPLEMENTED
    
      X_LINK_INIT_USB_ERROR
    
      X_LINK_INIT_TCP_IP_ERROR
    
      X_LINK_INIT_PCIE_ERROR
    """
    X_LINK_ALREADY_OPEN: typing.ClassVar[XLinkError_t]
    X_LINK_COMMUNICATION_FAIL: typing.ClassVar[XLinkError_t]
    X_LINK_COMMUNICATION_NOT_OPEN: typing.ClassVar[XLinkError_t]
    X_LINK_COMMUNICATION_UNKNOWN_ERROR: typing.ClassVar[XLinkError_t]
    X_LINK_DEVICE_ALREADY_IN_USE: typing.ClassVar[XLinkError_t]
    X_LINK_DEVICE_NOT_FOUND: typing.ClassVar[XLinkError_t]
    X_LINK_ERROR: typing.ClassVar[XLinkError_t]
    X_LINK_INIT_PCIE_ERROR: typing.ClassVar[XLinkError_t]
    X_LINK_INIT_TCP_IP_ERROR: typing.ClassVar[XLinkError_t]
    X_LINK_INIT_USB_ERROR: typing.ClassVar[XLinkError_t]
    X_LINK_INSUFFICIENT_PERMISSIONS: typing.ClassVar[XLinkError_t]
    X_LINK_NOT_IMPLEMENTED: typing.ClassVar[XLinkError_t]
    X_LINK_OUT_OF_MEMORY: typing.ClassVar[XLinkError_t]
    X_LINK_SUCCESS: typing.ClassVar[XLinkError_t]
    X_LINK_TIMEOUT: typing.ClassVar[XLinkError_t]
    __members__: typing.ClassVar[dict[str, XLinkError_t]]
    @typing.overload
    def __eq__(self, other: XLinkError_t) -> bool:
        ...
    @typing.overload
    def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
    def __ne__(self, other: XLinkError_t) -> bool:
        ...
    @typing.overload
    def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
class XLinkConnection:
    """
    Represents connection between host and device over XLink protocol
    """
    @staticmethod
    def bootBootloader(devInfo: DeviceInfo) -> DeviceInfo:
        ...
    @staticmethod
    def getAllConnectedDevices(state: XLinkDeviceState = XLinkDeviceState.X_LINK_ANY_STATE, skipInvalidDevices: bool = True, timeoutMs: typing.SupportsInt | typing.SupportsIndex = 500) -> list[DeviceInfo]:
        ...
    @staticmethod
    def getDeviceById(deviceId: str, state: XLinkDeviceState = XLinkDeviceState.X_LINK_ANY_STATE, skipInvalidDevice: bool = True) -> tuple[bool, DeviceInfo]:
        ...
    @staticmethod
    def getFirstDevice(state: XLinkDeviceState = XLinkDeviceState.X_LINK_ANY_STATE, skipInvalidDevice: bool = True) -> tuple[bool, DeviceInfo]:
        ...
    @staticmethod
    def getGlobalProfilingData() -> ProfilingData:
        """
        Get current accumulated profiling data
        
        Returns:
            ProfilingData from all connections
        """
    @typing.overload
    def __init__(self, arg0: DeviceInfo, arg1: VectorUInt8) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DeviceInfo, arg1: str) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: DeviceInfo) -> None:
        ...
    def getDeviceInfo(self) -> DeviceInfo:
        """
        Get the DeviceInfo of the connection
        
        Returns:
            DeviceInfo of the open link; its protocol is the protocol actually in use, so a
            requested X_LINK_TCP_IP_OR_LOCAL_SHDMEM comes back as the transport in use
        """
class XLinkError(RuntimeError):
    pass
class XLinkReadError(XLinkError):
    pass
class XLinkWriteError(XLinkError):
    pass
class Platform:
    """
    Hardware platform type
    
    Members:
    
      ZQV2
    
      ZQV3
    
      ZQV4
    """
    ZQV2: typing.ClassVar[Platform]
    ZQV3: typing.ClassVar[Platform]
    ZQV4: typing.ClassVar[Platform]
    __members__: typing.ClassVar[dict[str, Platform]]
    @typing.overload
    def __eq__(self, other: Platform) -> bool:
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
    def __ne__(self, other: Platform) -> bool:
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
class CrashDump:
    """
    Crash dump: the record the library collects when a device crashes.
    
    Serialized as a tar archive (crash_dump.tar.gz) holding:
    - metadata.json: basic crash information, specific to this SDK
    - extra.json: user-defined extra information (the ``extra`` field)
    - platform-specific files
    """
    crashdumpTimestamp: str
    deviceId: str
    extra: dict
    osPlatform: str
    vantrelBootloaderVersion: str
    vantrelBuildDatetime: str
    vantrelCommitDatetime: str
    vantrelCommitHash: str
    vantrelDeviceVersion: str
    vantrelDeviceZQV3Version: str
    vantrelDeviceZQV4Version: str
    vantrelVersion: str
    vantrelVersionBuildInfo: str
    vantrelVersionMajor: str
    vantrelVersionMinor: str
    vantrelVersionPatch: str
    vantrelVersionPreReleaseType: str
    vantrelVersionPreReleaseVersion: str
    @staticmethod
    def fromBytes(bytes: bytes) -> CrashDump:
        """
        Create the appropriate CrashDump subclass from the bytes of an archive
        
        Returns:
            The crash dump, or None for empty input
        """
    @staticmethod
    def load(tarPath: os.PathLike[str] | str | bytes) -> CrashDump:
        """
        Factory method to create a crash dump from a tar file
        
        Parameter ``tarPath``:
            Path of the archive to read
        
        Returns:
            The appropriate CrashDump subclass, or None
        """
    def __contains__(self, key: str) -> bool:
        ...
    def __delitem__(self, key: str) -> None:
        ...
    def __getitem__(self, key: str) -> typing.Any:
        ...
    def __len__(self) -> int:
        ...
    def __setitem__(self, key: str, value: typing.Any) -> None:
        ...
    def fromTar(self, tarPath: os.PathLike[str] | str | bytes) -> None:
        """
        Deserialize a crash dump from a tar file into this object
        
        Parameter ``tarPath``:
            Path of the archive to read
        """
    def getCrashDumpVersion(self) -> str:
        """
        Get the version of the crash dump format
        """
    def getPlatform(self) -> Platform:
        """
        Identifies the platform the crash dump corresponds to
        """
    def toBytes(self) -> bytes:
        """
        Get the bytes that would be in the file system after toTar
        """
    def toTar(self, tarPath: os.PathLike[str] | str | bytes) -> None:
        """
        Serialize the crash dump to a tar file
        
        Parameter ``tarPath``:
            Path of the archive to write
        """
class CrashDumpZQV2(CrashDump):
    """
    """
    class CrashReportCollection:
        """
        """
        deviceId: str
        vantrelCommitHash: str
        def __init__(self) -> None:
            ...
        @property
        def crashReports(self) -> list[CrashDumpZQV2.CrashReport]:
            ...
        @crashReports.setter
        def crashReports(self, arg1: collections.abc.Sequence[CrashDumpZQV2.CrashReport]) -> None:
            ...
    class CrashReport:
        """
        """
        class ErrorSourceInfo:
            """
            """
            class AssertContext:
                """
                """
                fileName: str
                functionName: str
                def __init__(self) -> None:
                    ...
                @property
                def line(self) -> int:
                    ...
                @line.setter
                def line(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
            class TrapContext:
                """
                """
                trapName: str
                def __init__(self) -> None:
                    ...
                @property
                def trapAddress(self) -> int:
                    ...
                @trapAddress.setter
                def trapAddress(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
                @property
                def trapNumber(self) -> int:
                    ...
                @trapNumber.setter
                def trapNumber(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
            assertContext: CrashDumpZQV2.CrashReport.ErrorSourceInfo.AssertContext
            trapContext: CrashDumpZQV2.CrashReport.ErrorSourceInfo.TrapContext
            def __init__(self) -> None:
                ...
            @property
            def errorId(self) -> int:
                ...
            @errorId.setter
            def errorId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        class ThreadCallstack:
            """
            """
            class CallstackContext:
                """
                """
                context: str
                def __init__(self) -> None:
                    ...
                @property
                def callSite(self) -> int:
                    ...
                @callSite.setter
                def callSite(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
                @property
                def calledTarget(self) -> int:
                    ...
                @calledTarget.setter
                def calledTarget(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
                @property
                def framePointer(self) -> int:
                    ...
                @framePointer.setter
                def framePointer(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                    ...
            threadName: str
            threadStatus: str
            def __init__(self) -> None:
                ...
            @property
            def callStack(self) -> list[CrashDumpZQV2.CrashReport.ThreadCallstack.CallstackContext]:
                ...
            @callStack.setter
            def callStack(self, arg1: collections.abc.Sequence[CrashDumpZQV2.CrashReport.ThreadCallstack.CallstackContext]) -> None:
                ...
            @property
            def instructionPointer(self) -> int:
                ...
            @instructionPointer.setter
            def instructionPointer(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def stackBottom(self) -> int:
                ...
            @stackBottom.setter
            def stackBottom(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def stackPointer(self) -> int:
                ...
            @stackPointer.setter
            def stackPointer(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def stackTop(self) -> int:
                ...
            @stackTop.setter
            def stackTop(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
            @property
            def threadId(self) -> int:
                ...
            @threadId.setter
            def threadId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
                ...
        errorSource: str
        errorSourceInfo: CrashDumpZQV2.CrashReport.ErrorSourceInfo
        processor: ProcessorType
        def __init__(self) -> None:
            ...
        @property
        def crashedThreadId(self) -> int:
            ...
        @crashedThreadId.setter
        def crashedThreadId(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def prints(self) -> list[str]:
            """
            Device print/log lines captured around the crash.
            """
        @prints.setter
        def prints(self, arg1: collections.abc.Sequence[str]) -> None:
            ...
        @property
        def statusFlags(self) -> int:
            """
            Platform-specific crash/status flags captured with the report.
            """
        @statusFlags.setter
        def statusFlags(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def threadCallstack(self) -> list[CrashDumpZQV2.CrashReport.ThreadCallstack]:
            ...
        @threadCallstack.setter
        def threadCallstack(self, arg1: collections.abc.Sequence[CrashDumpZQV2.CrashReport.ThreadCallstack]) -> None:
            ...
        @property
        def timerRaw(self) -> int:
            """
            Raw device timer value captured in the crash report.
            """
        @timerRaw.setter
        def timerRaw(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def uptimeNs(self) -> int:
            """
            Device uptime in nanoseconds at crash-report capture time.
            """
        @uptimeNs.setter
        def uptimeNs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    crashReports: CrashDumpZQV2.CrashReportCollection
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, tarFile: os.PathLike[str] | str | bytes) -> None:
        ...
class CrashDumpZQV4(CrashDump):
    """
    """
    data: bytes
    filename: str
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, tarFile: os.PathLike[str] | str | bytes) -> None:
        ...
class DeviceBase:
    """
    """
    @staticmethod
    def getAllAvailableDevices() -> list[DeviceInfo]:
        """
        Returns all available devices
        
        Returns:
            Vector of available devices
        """
    @staticmethod
    def getAllConnectedDevices() -> list[DeviceInfo]:
        """
        Returns information of all connected devices with given state.
        
        Returns:
            Vector of connected device information, both those that can be
            connected to and those already connected to
        """
    @staticmethod
    @typing.overload
    def getAnyAvailableDevice(timeout: datetime.timedelta) -> tuple[bool, DeviceInfo]:
        """
        Waits for any available device with a timeout
        
        Parameter ``timeout``:
            duration of time to wait for the any device
        
        Returns:
            a tuple of bool and DeviceInfo. Bool specifies if device was found.
            DeviceInfo specifies the found device
        """
    @staticmethod
    @typing.overload
    def getAnyAvailableDevice() -> tuple[bool, DeviceInfo]:
        """
        Gets any available device
        
        Returns:
            a tuple of bool and DeviceInfo. Bool specifies if device was found.
            DeviceInfo specifies the found device
        """
    @staticmethod
    def getDefaultSearchTime() -> datetime.timedelta:
        """
        Default search time in milliseconds
        """
    @staticmethod
    def getDeviceById(deviceId: str) -> tuple[bool, DeviceInfo]:
        """
        Finds a device by Device ID
        
        Parameter ``deviceId``:
            Device ID which uniquely specifies a device
        
        Returns:
            Tuple of bool and DeviceInfo. Bool specifies if device was found.
            DeviceInfo specifies the found device
        """
    @staticmethod
    def getDeviceByIdOrName(deviceIdOrName: str) -> tuple[bool, DeviceInfo]:
        """
        Resolves an IP address, name or device ID to a DeviceInfo without connecting to
        the device
        
        Parameter ``deviceIdOrName``:
            IP address, name or device ID
        
        Returns:
            Tuple of bool and DeviceInfo. Bool specifies if device was found.
        """
    @staticmethod
    @typing.overload
    def getEmbeddedDeviceBinary(usb2Mode: bool, version: OpenVINO.Version = OpenVINO.Version.VERSION_UNIVERSAL) -> VectorUInt8:
        """
        Gets device firmware binary for a specific OpenVINO version
        
        Parameter ``usb2Mode``:
            USB2 mode firmware
        
        Parameter ``version``:
            Version of OpenVINO which firmware will support
        
        Returns:
            Firmware binary
        """
    @staticmethod
    @typing.overload
    def getEmbeddedDeviceBinary(config: Device.Config) -> VectorUInt8:
        """
        Gets device firmware binary for a specific configuration
        
        Parameter ``config``:
            FW with applied configuration
        
        Returns:
            Firmware binary
        """
    @staticmethod
    def getFirstAvailableDevice(skipInvalidDevices: bool = True) -> tuple[bool, DeviceInfo]:
        """
        Gets first available device. Device can be either in XLINK_UNBOOTED or
        XLINK_BOOTLOADER state
        
        Returns:
            a tuple of bool and DeviceInfo. Bool specifies if device was found.
            DeviceInfo specifies the found device
        """
    @staticmethod
    def getGlobalProfilingData() -> ProfilingData:
        """
        Get current global accumulated profiling data
        
        Returns:
            ProfilingData from all devices
        """
    @staticmethod
    def isInSetupMode(deviceIdOrName: str) -> bool | None:
        """
        Checks whether a device is in setup mode without connecting to it
        
        Parameter ``deviceIdOrName``:
            IP address, name or device ID
        
        Returns:
            Empty when the device cannot be resolved, otherwise whether it is in
            X_LINK_GATE_SETUP state
        """
    @staticmethod
    def performHealthCheck(deviceInfo: DeviceInfo, config: HealthCheckConfig = ...) -> HealthCheckMetrics:
        """
        Performs a device health check. It connects to the supplied device, gathers device
        properties, and runs a short diagnostic pipeline for the checks enabled in the config.
        
        Parameter ``devInfo``:
            Device to check
        
        Parameter ``config``:
            Health-check steps to execute
        
        Returns:
            HealthCheckMetrics with per-check pass/fail status and measured values
        """
    def __enter__(self) -> typing.Self:
        ...
    def __exit__(self, arg0: typing.Any, arg1: typing.Any, arg2: typing.Any) -> None:
        ...
    @typing.overload
    def __init__(self) -> None:
        """
        Connects to any available device with a DEFAULT_SEARCH_TIME timeout. Uses
        OpenVINO version OpenVINO::VERSION_UNIVERSAL
        """
    @typing.overload
    def __init__(self, maxUsbSpeed: UsbSpeed) -> None:
        """
        Connects to any available device with a DEFAULT_SEARCH_TIME timeout.
        
        Parameter ``maxUsbSpeed``:
            Maximum allowed USB speed
        """
    @typing.overload
    def __init__(self, deviceInfo: DeviceInfo, maxUsbSpeed: UsbSpeed) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``deviceInfo``:
            DeviceInfo which specifies which device to connect to
        
        Parameter ``maxUsbSpeed``:
            Maximum allowed USB speed
        """
    @typing.overload
    def __init__(self, deviceDesc: DeviceInfo, pathToCmd: os.PathLike[str] | str | bytes) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``deviceDesc``:
            DeviceInfo which specifies which device to connect to
        
        Parameter ``pathToCmd``:
            Path to custom device firmware
        """
    @typing.overload
    def __init__(self, config: Device.Config) -> None:
        """
        Connects to any available device with custom config.
        
        Parameter ``config``:
            Device custom configuration to boot with
        """
    @typing.overload
    def __init__(self, config: Device.Config, deviceInfo: DeviceInfo) -> None:
        """
        Connects to device 'devInfo' with custom config.
        
        Parameter ``config``:
            Device custom configuration to boot with
        
        Parameter ``deviceInfo``:
            DeviceInfo which specifies which device to connect to
        """
    @typing.overload
    def __init__(self, deviceInfo: DeviceInfo) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``deviceInfo``:
            DeviceInfo which specifies which device to connect to
        """
    @typing.overload
    def __init__(self, nameOrDeviceId: str) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``nameOrDeviceId``:
            Creates DeviceInfo with nameOrDeviceId to connect to
        """
    @typing.overload
    def __init__(self, nameOrDeviceId: str, maxUsbSpeed: UsbSpeed) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``nameOrDeviceId``:
            Creates DeviceInfo with nameOrDeviceId to connect to
        
        Parameter ``maxUsbSpeed``:
            Maximum allowed USB speed
        """
    def addLogCallback(self, callback: collections.abc.Callable[[LogMessage], None]) -> int:
        """
        Add a callback for device logging. The callback will be called from a separate
        thread with the LogMessage being passed.
        
        Parameter ``callback``:
            Callback to call whenever a log message arrives
        
        Returns:
            Id which can be used to later remove the callback
        """
    def close(self) -> None:
        """
        Closes the connection to device. Better alternative is the usage of context manager: `with
        vantrel.Device() as device:`
        """
    def crashDevice(self) -> None:
        """
        Crashes the device
        
        Warning:
            ONLY FOR TESTING PURPOSES, it causes an unrecoverable crash on the device
        """
    def factoryResetCBACalibration(self, camSocket: CameraBoardSocket) -> None:
        """
        Factory reset the EEPROM data of the camera board assembly at camSocket if a factory backup is available.
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def factoryResetCalibration(self) -> None:
        """
        Factory reset EEPROM data if factory backup is available.
        
        Throws:
            std::runtime_error If factory reset was unsuccessful
        """
    def flashCBACalibration(self, calibrationDataHandler: CBACalibrationHandler, camSocket: CameraBoardSocket) -> None:
        """
        Stores the calibration to the EEPROM of the camera board assembly at camSocket
        
        Throws:
            if failed to flash
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def flashCBAEepromClear(self, camSocket: CameraBoardSocket) -> None:
        """
        Destructive action, deletes the User area of the camera board assembly EEPROM at camSocket.
        Requires PROTECTED permissions
        
        Returns:
            True on successful flash, false on failure
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def flashCalibration(self, arg0: CalibrationHandler) -> None:
        """
        Stores the Calibration and Device information to the Device EEPROM
        
        Parameter ``calibrationObj``:
            CalibrationHandler object which is loaded with calibration information.
        
        Throws:
            std::runtime_error if failed to flash the calibration
        """
    def flashEepromClear(self) -> None:
        """
        Destructive action, deletes User area EEPROM contents Requires PROTECTED
        permissions
        
        Throws:
            std::runtime_error if failed to flash the calibration
        
        Returns:
            True on successful flash, false on failure
        """
    def flashFactoryCBACalibration(self, calibrationHandler: CBACalibrationHandler, camSocket: CameraBoardSocket) -> None:
        """
        Stores the calibration to the Factory area of the camera board assembly EEPROM at camSocket
        To perform this action, the environment variable VANTREL_ALLOW_FACTORY_FLASHING must be set
        
        Returns:
            True on successful flash, false on failure
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def flashFactoryCBAEepromClear(self, camSocket: CameraBoardSocket) -> None:
        """
        Destructive action, deletes the Factory area of the camera board assembly EEPROM at camSocket.
        Requires FACTORY PROTECTED permissions
        
        Returns:
            True on successful flash, false on failure
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def flashFactoryCalibration(self, arg0: CalibrationHandler) -> None:
        """
        Stores the Calibration and Device information to the Device EEPROM in Factory area
        To perform this action, the environment variable VANTREL_ALLOW_FACTORY_FLASHING must be set
        
        Throws:
            std::runtime_error if failed to flash the calibration
        
        Returns:
            True on successful flash, false on failure
        """
    def flashFactoryEepromClear(self) -> None:
        """
        Destructive action, deletes Factory area EEPROM contents Requires FACTORY
        PROTECTED permissions
        
        Throws:
            std::runtime_error if failed to flash the calibration
        
        Returns:
            True on successful flash, false on failure
        """
    def getAvailableStereoPairs(self) -> list[StereoPair]:
        """
        Get stereo pairs taking into account the calibration and connected cameras.
        
        Note:
            This method will always return a subset of `getStereoPairs`.
        
        Returns:
            Vector of stereo pairs
        """
    def getBootloaderVersion(self) -> Version | None:
        """
        Gets Bootloader version if it was booted through Bootloader
        
        Returns:
            DeviceBootloader::Version if booted through Bootloader or none otherwise
        """
    def getCalibration(self) -> CalibrationHandler:
        """
        Retrieves the CalibrationHandler object containing the non-persistent calibration
        
        Throws:
            If calibration could not be retrieved
        
        Returns:
            The CalibrationHandler object containing the non-persistent calibration
        """
    def getCameraSensorNames(self) -> dict[CameraBoardSocket, str]:
        """
        Get sensor names for cameras that are connected to the device
        
        Returns:
            Map/dictionary with camera sensor names, indexed by socket
        """
    def getChipTemperature(self) -> ChipTemperature:
        """
        Retrieves current chip temperature as measured by device
        
        Returns:
            Temperature of various onboard sensors
        """
    def getCmxMemoryUsage(self) -> MemoryInfo:
        """
        Retrieves current CMX memory information from device
        
        Returns:
            Used, remaining and total cmx memory
        """
    def getConnectedCameraFeatures(self) -> list[CameraFeatures]:
        """
        Get cameras that are connected to the device with their features
        
        Returns:
            Vector of connected camera features
        """
    @typing.overload
    def getConnectedCameras(self) -> list[CameraBoardSocket]:
        """
        Get cameras that are connected to the device
        
        Returns:
            Vector of connected cameras
        """
    @typing.overload
    def getConnectedCameras(self, type: CameraSensorType) -> list[CameraBoardSocket]:
        """
        Get cameras that are connected to the device and support the given sensor type
        
        Parameter ``type``:
            Sensor type
        
        Returns:
            Vector of connected cameras of that type
        """
    def getConnectedIMU(self) -> str:
        """
        Get connected IMU type
        
        Returns:
            IMU type
        """
    def getConnectionInterfaces(self) -> list[connectionInterface]:
        """
        Get connection interfaces for device
        
        Returns:
            Vector of connection type
        """
    def getCrashDump(self, clearCrashDump: bool = True) -> CrashDump:
        """
        Retrieves crash dump for debugging.
        
        Parameter ``clearCrashDump``:
            Clears the cached crash dump on the device after collection
        
        Returns:
            The crash dump; its platform-specific payload may be empty if no crash dump is available
        """
    def getDdrMemoryUsage(self) -> MemoryInfo:
        """
        Retrieves current DDR memory information from device
        
        Returns:
            Used, remaining and total ddr memory
        """
    def getDeviceId(self) -> str:
        """
        Get DeviceId of device
        
        Returns:
            DeviceId of connected device
        """
    def getDeviceInfo(self) -> DeviceInfo:
        """
        Get the Device Info object o the device which is currently running
        
        Returns:
            DeviceInfo of the current device in execution
        """
    def getDeviceName(self) -> str:
        """
        Get device name if available
        
        Returns:
            device name or empty string if not available
        """
    def getDeviceState(self) -> DeviceState:
        """
        The state of the device from the point of view of the pipeline it belongs to:
        RUNNING while connected, DISCONNECTED or RECONNECTING while a lost connection is
        being re-established, FAILED once it is gone for good, RUNNING for a device that
        is not part of a pipeline. Safe to call from any thread, including node threads.
        """
    def getEmbeddedIMUFirmwareVersion(self) -> Version:
        """
        Get embedded IMU firmware version to which IMU can be upgraded
        
        Returns:
            Embedded IMU firmware version to which IMU can be upgraded.
        """
    def getEmmcMemorySize(self) -> int:
        """
        Retrieves the physical eMMC capacity in bytes on ZQV2. eMMC must be enabled with
        the ``emmc`` field of the board configuration before the device is opened.
        
        Returns:
            eMMC capacity in bytes, 0 if eMMC is unavailable or not initialised
        """
    def getEthernetLinkDuplex(self) -> int:
        """
        Get the Ethernet link duplex (1 for full duplex, 0 otherwise)
        """
    def getEthernetLinkSpeed(self) -> int:
        """
        Get the Ethernet link speed in Mbps
        """
    def getExternalFrameSyncRole(self) -> ExternalFrameSyncRole:
        """
        Gets the external frame sync role for the device
        
        Returns:
            External frame sync role
        """
    def getIMUFirmwareUpdateStatus(self) -> tuple[bool, float]:
        """
        Get IMU firmware update status
        
        Returns:
            Whether IMU firmware update is done and last firmware update progress as
            percentage. return value true and 100 means that the update was successful return
            value true and other than 100 means that the update failed
        """
    def getIMUFirmwareVersion(self) -> Version:
        """
        Get connected IMU firmware version
        
        Returns:
            IMU firmware version
        """
    def getIrDrivers(self) -> list[tuple[str, int, int]]:
        """
        Retrieves detected IR laser/LED drivers.
        
        Returns:
            Vector of tuples containing: driver name, I2C bus, I2C address. For the
            emulated board: [{"LM3644", 2, 0x63}]
        """
    def getLeonCssCpuUsage(self) -> CpuUsage:
        """
        Retrieves average CSS Leon CPU usage
        
        Returns:
            Average CPU usage and sampling duration
        """
    def getLeonCssHeapUsage(self) -> MemoryInfo:
        """
        Retrieves current CSS Leon CPU heap information from device
        
        Returns:
            Used, remaining and total heap memory
        """
    def getLeonMssCpuUsage(self) -> CpuUsage:
        """
        Retrieves average MSS Leon CPU usage
        
        Returns:
            Average CPU usage and sampling duration
        """
    def getLeonMssHeapUsage(self) -> MemoryInfo:
        """
        Retrieves current MSS Leon CPU heap information from device
        
        Returns:
            Used, remaining and total heap memory
        """
    def getLogLevel(self) -> LogLevel:
        """
        Gets current logging severity level of the device.
        
        Returns:
            Logging severity level
        """
    def getLogOutputLevel(self) -> LogLevel:
        """
        Gets logging level which decides printing level to standard output.
        
        Returns:
            Standard output printing severity
        """
    def getMxId(self) -> str:
        """
        Get MxId of device
        
        Returns:
            MxId of connected device
        """
    def getNodeLogLevel(self, id: typing.SupportsInt | typing.SupportsIndex) -> LogLevel:
        """
        Gets the logging severity level for a specific node
        
        Parameter ``id``:
            Node id
        
        Returns:
            Logging severity level
        """
    def getOSVersion(self) -> str:
        """
        Get the OS version of the connected device, if supported
        
        Returns:
            OS version string, e.g. "1.32.0"
        """
    def getPlatform(self) -> Platform:
        """
        Get the platform of the connected device
        
        Returns:
            Platform enum
        """
    def getPlatformAsString(self) -> str:
        """
        Get the platform of the connected device as string
        
        Returns:
            std::string String representation of Platform
        """
    def getProcessMemoryUsage(self) -> int:
        """
        Retrieves current Rss memory usage of the device process
        
        Returns:
            Current Rss memory used
        """
    def getProductName(self) -> str:
        """
        Get product name if available
        
        Returns:
            product name or empty string if not available
        """
    def getProfilingData(self) -> ProfilingData:
        """
        Get current accumulated profiling data
        
        Returns:
            ProfilingData from the specific device
        """
    def getProperties(self) -> DeviceProperties:
        """
        Gets the device properties. Unsupported properties have default values.
        
        Returns:
            Device properties
        """
    def getProtocol(self) -> XLinkProtocol:
        """
        Get the transport protocol in use, such as X_LINK_USB_VSC or X_LINK_TCP_IP
        
        Returns:
            XLinkProtocol in use
        """
    def getState(self) -> CrashDump:
        """
        Retrieves the current device state in crash-dump form. It halts the device
        temporarily and may affect the running pipeline, so closing the device afterwards
        is advised.
        
        Note:
            Supported only on ZQV2.
        """
    def getStereoPairs(self) -> list[StereoPair]:
        """
        Get stereo pairs based on the device type.
        
        Returns:
            Vector of stereo pairs
        """
    def getSupportedDeviceModels(self) -> list[DeviceModelZoo]:
        """
        Get the subset of device zoo models currently available on the device
        """
    def getSystemInformationLoggingRate(self) -> float:
        """
        Gets current rate of system information logging ("info" severity) in Hz.
        
        Returns:
            Logging rate in Hz
        """
    def getUsbSpeed(self) -> UsbSpeed:
        """
        Retrieves USB connection speed
        
        Returns:
            USB connection speed of connected device if applicable. Unknown otherwise.
        """
    def getXLinkChunkSize(self) -> int:
        """
        Gets current XLink chunk size.
        
        Returns:
            XLink chunk size in bytes
        """
    def hasCrashDump(self) -> bool:
        """
        Retrieves whether the is crash dump stored on device or not.
        
        Returns:
            True if a crash dump is stored on the device
        """
    def hasCrashed(self) -> bool:
        """
        Checks whether the device has crashed
        
        Returns:
            True if the device has crashed (watchdog timeout detected)
        """
    def hasGPU(self) -> bool:
        """
        Check if the device has a GPU
        
        Note:
            Only meaningful on ZQV4 platforms
        """
    def isCBAEepromAvailable(self, camSocket: CameraBoardSocket) -> bool:
        """
        Check if the camera board assembly at camSocket has an EEPROM
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def isCalibrationAvailable(self) -> bool:
        """
        Checks whether the device has calibration
        
        Returns:
            True if device has calibration, false otherwise
        """
    def isClosed(self) -> bool:
        """
        Is the device already closed (or disconnected)
        
        Warning:
            This function is thread-unsafe and may return outdated incorrect values. It is
            only meant for use in simple single-threaded code. Well written code should
            handle exceptions when calling any device method to handle hardware events and
            multithreaded use.
        """
    def isEepromAvailable(self) -> bool:
        """
        Check if EEPROM is available
        
        Returns:
            True if EEPROM is present on board, false otherwise
        """
    def isGpuStereoSupported(self) -> bool:
        """
        Check if GPU stereo is supported on the device
        
        Note:
            Only meaningful on ZQV4 platforms
        """
    def isNeuralDepthSupported(self) -> bool:
        """
        Check if neural depth is supported on the device
        """
    def isPipelineRunning(self) -> bool:
        """
        Checks if devices pipeline is already running
        
        Returns:
            True if running, false otherwise
        """
    def readCBACalibration(self, camSocket: CameraBoardSocket) -> CBACalibrationHandler:
        """
        Fetches the EEPROM data from the camera board assembly at camSocket and loads it
        into a CBACalibrationHandler object. If no calibration is flashed, it returns default
        
        Returns:
            The CBACalibrationHandler object containing the calibration of the assembly
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def readCBACalibration2(self, camSocket: CameraBoardSocket) -> CBACalibrationHandler:
        """
        Fetches the EEPROM data from the camera board assembly at camSocket
        
        Throws:
            if no calibration is flashed
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def readCBACalibrationOrDefault(self, camSocket: CameraBoardSocket) -> CBACalibrationHandler:
        """
        Fetches the EEPROM data from the camera board assembly at camSocket. If no calibration is
        flashed, it returns default
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def readCalibration(self) -> CalibrationHandler:
        """
        Fetches the EEPROM data from the device and loads it into CalibrationHandler
        object If no calibration is flashed, it returns default
        
        Returns:
            The CalibrationHandler object containing the calibration currently flashed on
            device EEPROM
        """
    def readCalibration2(self) -> CalibrationHandler:
        """
        Fetches the EEPROM data from the device and loads it into CalibrationHandler
        object
        
        Throws:
            if no calibration is flashed
        
        Returns:
            The CalibrationHandler object containing the calibration currently flashed on
            device EEPROM
        """
    def readCalibrationOrDefault(self) -> CalibrationHandler:
        """
        Fetches the EEPROM data from the device and loads it into CalibrationHandler
        object If no calibration is flashed, it returns default
        
        Returns:
            The CalibrationHandler object containing the calibration currently flashed on
            device EEPROM
        """
    def readCalibrationRaw(self) -> bytes:
        """
        Fetches the raw EEPROM data from User area
        
        Throws:
            if any error occurred
        
        Returns:
            Binary dump of User area EEPROM data
        """
    def readCcmEepromRaw(self, socket: CameraBoardSocket, size: typing.SupportsInt | typing.SupportsIndex, offset: typing.SupportsInt | typing.SupportsIndex = 0) -> bytes:
        """
        Reads raw bytes from the EEPROM of the compact camera module at socket (only some
        modules, such as time-of-flight ones, have one)
        
        Parameter ``socket``:
            Camera socket
        
        Parameter ``size``:
            Number of bytes to read
        
        Parameter ``offset``:
            Absolute offset to read from
        
        Throws:
            if any error occurred
        """
    def readFactoryCBACalibration(self, camSocket: CameraBoardSocket) -> CBACalibrationHandler:
        """
        Fetches the Factory area EEPROM data of the camera board assembly at camSocket
        
        Throws:
            if no calibration is flashed
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def readFactoryCBACalibrationOrDefault(self, camSocket: CameraBoardSocket) -> CBACalibrationHandler:
        """
        Fetches the Factory area EEPROM data of the camera board assembly at camSocket. If no
        calibration is flashed, it returns default
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def readFactoryCalibration(self) -> CalibrationHandler:
        """
        Fetches the EEPROM data from Factory area and loads it into CalibrationHandler
        object
        
        Throws:
            if no calibration is flashed
        
        Returns:
            The CalibrationHandler object containing the calibration currently flashed on
            device EEPROM in Factory Area
        """
    def readFactoryCalibrationOrDefault(self) -> CalibrationHandler:
        """
        Fetches the EEPROM data from Factory area and loads it into CalibrationHandler
        object If no calibration is flashed, it returns default
        
        Returns:
            The CalibrationHandler object containing the calibration currently flashed on
            device EEPROM in Factory Area
        """
    def readFactoryCalibrationRaw(self) -> bytes:
        """
        Fetches the raw EEPROM data from Factory area
        
        Throws:
            if any error occurred
        
        Returns:
            Binary dump of Factory area EEPROM data
        """
    def registerCrashdumpCallback(self, callback: collections.abc.Callable[[CrashDump], None]) -> None:
        """
        Registers a callback that is called when the device crashes and a crash dump is
        collected. The callback receives the crash dump, which it can modify before it is
        stored. Only one callback can be registered at a time.
        
        Parameter ``callback``:
            Callback taking the crash dump
        """
    def removeCrashdumpCallback(self) -> None:
        """
        Removes the registered crash-dump callback
        """
    def removeLogCallback(self, callbackId: typing.SupportsInt | typing.SupportsIndex) -> bool:
        """
        Removes a callback
        
        Parameter ``callbackId``:
            Id of callback to be removed
        
        Returns:
            True if callback was removed, false otherwise
        """
    @typing.overload
    def setCalibration(self, arg0: CalibrationHandler) -> None:
        """
        Sets the Calibration at runtime. This is not persistent and will be lost after
        device reset.
        
        Throws:
            std::runtime_exception if failed to set the calibration
        """
    @typing.overload
    def setCalibration(self, eepromData: EepromData | None) -> None:
        """
        Sets the Calibration at runtime from a calibration record. This is not persistent
        and will be lost after device reset; None makes the device run with its EEPROM
        calibration again.
        
        Throws:
            std::runtime_exception if failed to set the calibration
        """
    def setCameraSocketTuningBlob(self, socket: CameraBoardSocket, uri: str, size: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the camera socket specific tuning blob for the device.
        
        Parameter ``socket``:
            Camera socket
        
        Parameter ``uri``:
            URI of the tuning blob, as retrieved through the asset manager
        
        Parameter ``size``:
            size of the tuning blob in bytes
        """
    def setCameraSocketTuningBlobs(self, blobs: collections.abc.Mapping[CameraBoardSocket, tuple[str, typing.SupportsInt | typing.SupportsIndex]]) -> None:
        """
        Sets the camera socket specific tuning blobs for the device.
        
        Parameter ``blobs``:
            Map of camera socket to the URI and the size in bytes of its tuning blob
        """
    def setCameraTuningBlob(self, uri: str, size: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the camera tuning blob for the device.
        
        Parameter ``uri``:
            URI of the tuning blob, as retrieved through the asset manager
        
        Parameter ``size``:
            size of the tuning blob in bytes
        """
    def setExternalFrameSyncRole(self, role: ExternalFrameSyncRole = ExternalFrameSyncRole.AUTO_DETECT) -> tuple[bool, str]:
        """
        Sets the external frame sync role for the device
        
        Parameter ``role``:
            External frame sync role to be set, AUTO_DETECT by default
        
        Returns:
            Tuple of bool and string. Bool specifies if role was set without failures.
            String is the error message describing the failure reason.
        """
    @typing.overload
    def setExternalStrobeEnable(self, enable: bool) -> None:
        """
        Enables or disables the external strobe signal. The signal is low for the duration
        of exposure and high for the rest of the frame
        
        Parameter ``enable``:
            Enable or disable the external strobe
        """
    @typing.overload
    def setExternalStrobeEnable(self, exposureMasterSocket: CameraBoardSocket) -> None:
        """
        Selects the camera whose exposure controls the external strobe, and enables the strobe
        
        Parameter ``exposureMasterSocket``:
            Socket of the camera
        """
    def setExternalStrobeRelativeLimits(self, min: typing.SupportsFloat | typing.SupportsIndex, max: typing.SupportsFloat | typing.SupportsIndex) -> tuple[bool, str]:
        """
        Sets the external strobe relative limits. The rising edge of the strobe signal is
        always synchronized to the end of exposure; the falling edge is limited by min and
        max. Default values are 0.005 and 0.995
        
        Parameter ``min``:
            Minimum strobe duration, as a fraction of the frame period (0 always off, 1 always on)
        
        Parameter ``max``:
            Maximum strobe duration, as a fraction of the frame period
        
        Returns:
            Tuple of bool and string. Bool specifies if the limits were set without failures.
            String is the error message describing the failure reason.
        """
    def setIrFloodLightIntensity(self, intensity: typing.SupportsFloat | typing.SupportsIndex, mask: typing.SupportsInt | typing.SupportsIndex = -1) -> bool:
        """
        Sets the intensity of the IR Flood Light. Limits: Intensity is directly normalized
        to 0 - 1500mA current. The duty cycle is 30% when exposure time is longer than 30%
        frame time. Otherwise, duty cycle is 100% of exposure time. The duty cycle is
        controlled by the `left` camera STROBE, aligned to start of exposure. The emitter
        is turned off by default
        
        Parameter ``intensity``:
            Intensity on range 0 to 1, that will determine brightness, 0 or negative to turn off
        
        Parameter ``mask``:
            Optional mask to modify only Left (0x1) or Right (0x2) sides on boards that
            drive them separately
        
        Returns:
            True on success, false if not found or other failure
        """
    def setIrLaserDotProjectorIntensity(self, intensity: typing.SupportsFloat | typing.SupportsIndex, mask: typing.SupportsInt | typing.SupportsIndex = -1) -> bool:
        """
        Sets the intensity of the IR Laser Dot Projector. Limits: up to 765mA at 30% frame
        time duty cycle when exposure time is longer than 30% frame time. Otherwise, duty
        cycle is 100% of exposure time, with current increased up to max 1200mA to make up
        for shorter duty cycle. The duty cycle is controlled by `left` camera STROBE,
        aligned to start of exposure. The emitter is turned off by default
        
        Parameter ``intensity``:
            Intensity on range 0 to 1, that will determine brightness. 0 or negative to turn off
        
        Parameter ``mask``:
            Optional mask to modify only Left (0x1) or Right (0x2) sides on boards that
            drive them separately
        
        Returns:
            True on success, false if not found or other failure
        """
    def setLogLevel(self, level: LogLevel) -> None:
        """
        Sets the devices logging severity level. This level affects which logs are
        transferred from device to host.
        
        Parameter ``level``:
            Logging severity
        """
    def setLogOutputLevel(self, level: LogLevel) -> None:
        """
        Sets logging level which decides printing level to standard output. If lower than
        setLogLevel, no messages will be printed
        
        Parameter ``level``:
            Standard output printing severity
        """
    def setMaxReconnectionAttempts(self, maxAttempts: typing.SupportsInt | typing.SupportsIndex, callback: collections.abc.Callable[[Device.ReconnectionStatus], None] | None = None) -> None:
        """
        Sets max number of automatic reconnection attempts
        
        Parameter ``maxAttempts``:
            Maximum number of reconnection attempts, 0 to disable reconnection
        
        Parameter ``callBack``:
            Callback to be called when reconnection is attempted
        """
    def setMultiDeviceCalibration(self, graph: collections.abc.Sequence[MultiDeviceExtrinsics] | None) -> None:
        """
        Sets the cross-device calibration graph at runtime. This is not persistent and
        will be lost after device reset. The device checks it against its own calibration
        first; None removes the graph.
        
        Throws:
            if the graph is refused
        """
    def setNodeLogLevel(self, id: typing.SupportsInt | typing.SupportsIndex, level: LogLevel) -> None:
        """
        Sets the logging severity level for a specific node
        
        Parameter ``id``:
            Node id
        
        Parameter ``level``:
            Logging severity level
        """
    def setProperties(self, properties: DeviceProperties) -> None:
        """
        Sets the device properties. Only properties that the device supports and whose
        values differ from the current ones are applied; some are applied only before the
        pipeline starts.
        
        Parameter ``properties``:
            Device properties
        """
    def setSippBufferSize(self, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        SIPP (Signal Image Processing Pipeline) internal memory pool. Device default is 18 * 1024 bytes.
        
        Parameter ``sizeBytes``:
            Size in bytes
        """
    def setSippDmaBufferSize(self, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        SIPP (Signal Image Processing Pipeline) internal DMA memory pool. Device default is 16 * 1024 bytes.
        
        Parameter ``sizeBytes``:
            Size in bytes
        """
    def setSystemInformationLoggingRate(self, rateHz: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets rate of system information logging ("info" severity). Default 1Hz If
        parameter is less or equal to zero, then system information logging will be
        disabled
        
        Parameter ``rateHz``:
            Logging rate in Hz
        """
    @typing.overload
    def setTimesync(self, arg0: datetime.timedelta, arg1: typing.SupportsInt | typing.SupportsIndex, arg2: bool) -> None:
        """
        Configures Timesync service on device. It keeps host and device clocks in sync
        First time timesync is started it waits until the initial sync is completed
        Afterwards the function changes the following parameters
        
        Parameter ``period``:
            Interval between timesync runs
        
        Parameter ``numSamples``:
            Number of timesync samples per run which are used to compute a
            better value. Set to zero to disable timesync
        
        Parameter ``random``:
            If true partial timesync requests will be performed at random intervals,
            otherwise at fixed intervals
        """
    @typing.overload
    def setTimesync(self, enable: bool) -> None:
        """
        Enables or disables Timesync service on device. It keeps host and device clocks in
        sync.
        
        Parameter ``enable``:
            Enables or disables consistent timesyncing
        """
    def setXLinkChunkSize(self, sizeBytes: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the chunk size for splitting device-sent XLink packets. A larger value could
        increase performance, and 0 disables chunking. A negative value is ignored.
        Device defaults are configured per protocol, currently 64*1024 for both USB and
        Ethernet.
        
        Parameter ``sizeBytes``:
            XLink chunk size in bytes
        """
    def setXLinkRateLimit(self, maxRateBytesPerSecond: typing.SupportsInt | typing.SupportsIndex, burstSize: typing.SupportsInt | typing.SupportsIndex = 0, waitUs: typing.SupportsInt | typing.SupportsIndex = 0) -> None:
        """
        Sets the maximum transmission rate for the XLink connection on device side, using
        a simple token bucket algorithm. Useful for bandwidth throttling
        
        Parameter ``maxRateBytesPerSecond``:
            Rate limit in Bytes/second
        
        Parameter ``burstSize``:
            Size in Bytes for how much to attempt to send once, 0 = auto
        
        Parameter ``waitUs``:
            Time in microseconds to wait for replenishing tokens, 0 = auto
        """
    def startIMUFirmwareUpdate(self, forceUpdate: bool = False) -> bool:
        """
        Starts IMU firmware update asynchronously only if IMU node is not running. If
        current firmware version is the same as embedded firmware version then it's no-
        op. Can be overridden by forceUpdate parameter. State of firmware update can be
        monitored using getIMUFirmwareUpdateStatus API.
        
        Parameter ``forceUpdate``:
            Force firmware update or not. Will perform FW update regardless of
            current version and embedded firmware version.
        
        Returns:
            Returns whether firmware update can be started. Returns false if IMU node is started.
        """
    def tryFlashCBACalibration(self, calibrationDataHandler: CBACalibrationHandler, camSocket: CameraBoardSocket) -> bool:
        """
        Stores the calibration to the EEPROM of the camera board assembly at camSocket
        
        Returns:
            true on successful flash, false on failure
        
        Warning:
            Experimental feature. This API might change or be removed in a future release.
        """
    def tryFlashCalibration(self, calibrationDataHandler: CalibrationHandler) -> bool:
        """
        Stores the Calibration and Device information to the Device EEPROM
        
        Parameter ``calibrationObj``:
            CalibrationHandler object which is loaded with calibration information.
        
        Returns:
            true on successful flash, false on failure
        """
    def tryGetCalibration(self) -> CalibrationHandler | None:
        """
        Retrieves the CalibrationHandler object containing the non-persistent calibration
        
        Returns:
            The CalibrationHandler object containing the non-persistent calibration, or None
        """
    def writeCcmEepromRaw(self, socket: CameraBoardSocket, data: bytes, offset: typing.SupportsInt | typing.SupportsIndex = 0) -> None:
        """
        Writes raw bytes at an absolute offset of the EEPROM of the compact camera module at
        socket. Requires FACTORY PROTECTED permissions
        
        Throws:
            on any error
        """
class Device(DeviceBase):
    """
    Represents the device with the methods to interact with it. Implements the host-side queues to
    connect with XLinkIn and XLinkOut nodes
    """
    class Config:
        """
        Device specific configuration
        """
        board: BoardConfig
        logLevel: LogLevel | None
        nonExclusiveMode: bool
        outputLogLevel: LogLevel | None
        version: OpenVINO.Version
        def __init__(self) -> None:
            ...
        @property
        def dangerousIrPowerOverride(self) -> bool:
            """
            DANGEROUS: Lift the shared power budget of the IR dot projector and flood illuminator on
            ZQV2 boards that enforce one (certain KX7731 ZELK-ToF variants among them). The limits on
            each emitter's current and duty cycle still apply. The flag neither switches the emitters
            on nor controls time-of-flight illumination. The override lasts until firmware reboot.
            A device or firmware without support for it fails to initialize.
            
            Warning:
                Full dot and flood power can cause power instability and device crashes.
            """
        @dangerousIrPowerOverride.setter
        def dangerousIrPowerOverride(self, arg1: bool) -> None:
            ...
    class ReconnectionStatus:
        """
        Members:
        
          RECONNECT_FAILED
        
          RECONNECTED
        
          RECONNECTING
        """
        RECONNECTED: typing.ClassVar[Device.ReconnectionStatus]
        RECONNECTING: typing.ClassVar[Device.ReconnectionStatus]
        RECONNECT_FAILED: typing.ClassVar[Device.ReconnectionStatus]
        __members__: typing.ClassVar[dict[str, Device.ReconnectionStatus]]
        @typing.overload
        def __eq__(self, other: Device.ReconnectionStatus) -> bool:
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
        def __ne__(self, other: Device.ReconnectionStatus) -> bool:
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
    @typing.overload
    def __init__(self) -> None:
        """
        Connects to any available device with a DEFAULT_SEARCH_TIME timeout. Uses
        OpenVINO version OpenVINO::VERSION_UNIVERSAL
        """
    @typing.overload
    def __init__(self, maxUsbSpeed: UsbSpeed) -> None:
        """
        Connects to any available device with a DEFAULT_SEARCH_TIME timeout.
        
        Parameter ``maxUsbSpeed``:
            Maximum allowed USB speed
        """
    @typing.overload
    def __init__(self, deviceInfo: DeviceInfo, maxUsbSpeed: UsbSpeed) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``deviceInfo``:
            DeviceInfo which specifies which device to connect to
        
        Parameter ``maxUsbSpeed``:
            Maximum allowed USB speed
        """
    @typing.overload
    def __init__(self, deviceDesc: DeviceInfo, pathToCmd: os.PathLike[str] | str | bytes) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``deviceDesc``:
            DeviceInfo which specifies which device to connect to
        
        Parameter ``pathToCmd``:
            Path to custom device firmware
        """
    @typing.overload
    def __init__(self, config: Device.Config) -> None:
        """
        Connects to any available device with custom config.
        
        Parameter ``config``:
            Device custom configuration to boot with
        """
    @typing.overload
    def __init__(self, config: Device.Config, deviceInfo: DeviceInfo) -> None:
        """
        Connects to device 'devInfo' with custom config.
        
        Parameter ``config``:
            Device custom configuration to boot with
        
        Parameter ``deviceInfo``:
            DeviceInfo which specifies which device to connect to
        """
    @typing.overload
    def __init__(self, deviceInfo: DeviceInfo) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``deviceInfo``:
            DeviceInfo which specifies which device to connect to
        """
    @typing.overload
    def __init__(self, nameOrDeviceId: str) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``nameOrDeviceId``:
            Creates DeviceInfo with nameOrDeviceId to connect to
        """
    @typing.overload
    def __init__(self, nameOrDeviceId: str, maxUsbSpeed: UsbSpeed) -> None:
        """
        Connects to device specified by devInfo.
        
        Parameter ``nameOrDeviceId``:
            Creates DeviceInfo with nameOrDeviceId to connect to
        
        Parameter ``maxUsbSpeed``:
            Maximum allowed USB speed
        """
class HealthCheckConfig:
    """
    Configures which device health-check steps should run.
    """
    checkUsbGeneration: bool
    measureBandwidth: bool
    powerSupplyCheckDuration: datetime.timedelta
    verifyCameraCalibration: bool
    verifyCameraFunctionality: bool
    verifyImuCalibration: bool
    verifyImuFunctionality: bool
    verifyPowerSupply: bool
    def __init__(self, checkUsbGeneration: bool = True, measureBandwidth: bool = True, verifyCameraFunctionality: bool = True, verifyCameraCalibration: bool = True, verifyImuFunctionality: bool = True, verifyImuCalibration: bool = True, verifyPowerSupply: bool = True, powerSupplyCheckDuration: datetime.timedelta = ...) -> None:
        ...
class HealthCheckIssue:
    """
    Health check issue, which contains the details of the issue
    """
    message: str
    stage: HealthCheckIssueStage
    type: HealthCheckIssueType
    def __init__(self, type: HealthCheckIssueType, stage: HealthCheckIssueStage, message: str) -> None:
        ...
class HealthCheckMetrics:
    """
    Device health-check results.
    """
    cameraCalibration: HealthCheckResult
    cameraFunctionality: HealthCheckResult
    deviceInSetupMode: bool
    deviceInUse: bool
    imuCalibration: HealthCheckResult
    imuFunctionality: HealthCheckResult
    missingUdevRules: bool
    powerSupplyFunctionality: HealthCheckResult
    usbGeneration: UsbGeneration
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def __str__(self) -> str:
        ...
    def toString(self) -> str:
        ...
    @property
    def bandwidthMbps(self) -> float:
        ...
    @bandwidthMbps.setter
    def bandwidthMbps(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def issues(self) -> list[HealthCheckIssue]:
        ...
    @issues.setter
    def issues(self, arg1: collections.abc.Sequence[HealthCheckIssue]) -> None:
        ...
class HealthCheckIssueType:
    """
    Health check issue type
    
    Members:
    
      Warning
    
      Error
    """
    Error: typing.ClassVar[HealthCheckIssueType]
    Warning: typing.ClassVar[HealthCheckIssueType]
    __members__: typing.ClassVar[dict[str, HealthCheckIssueType]]
    @typing.overload
    def __eq__(self, other: HealthCheckIssueType) -> bool:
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
    def __ne__(self, other: HealthCheckIssueType) -> bool:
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
class HealthCheckIssueStage:
    """
    Health check issue stage
    
    Members:
    
      Connection
    
      DeviceAvailability
    
      UsbGeneration
    
      Bandwidth
    
      CameraFunctionality
    
      CameraCalibration
    
      ImuFunctionality
    
      ImuCalibration
    
      PowerSupply
    """
    Bandwidth: typing.ClassVar[HealthCheckIssueStage]
    CameraCalibration: typing.ClassVar[HealthCheckIssueStage]
    CameraFunctionality: typing.ClassVar[HealthCheckIssueStage]
    Connection: typing.ClassVar[HealthCheckIssueStage]
    DeviceAvailability: typing.ClassVar[HealthCheckIssueStage]
    ImuCalibration: typing.ClassVar[HealthCheckIssueStage]
    ImuFunctionality: typing.ClassVar[HealthCheckIssueStage]
    PowerSupply: typing.ClassVar[HealthCheckIssueStage]
    UsbGeneration: typing.ClassVar[HealthCheckIssueStage]
    __members__: typing.ClassVar[dict[str, HealthCheckIssueStage]]
    @typing.overload
    def __eq__(self, other: HealthCheckIssueStage) -> bool:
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
    def __ne__(self, other: HealthCheckIssueStage) -> bool:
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
class UsbGeneration:
    """
    USB generation reported by the device health check.
    
    Members:
    
      UNKNOWN
    
      USB_1_0
    
      USB_1_1
    
      USB_2_0
    
      USB_3_0
    
      USB_3_1
    """
    UNKNOWN: typing.ClassVar[UsbGeneration]
    USB_1_0: typing.ClassVar[UsbGeneration]
    USB_1_1: typing.ClassVar[UsbGeneration]
    USB_2_0: typing.ClassVar[UsbGeneration]
    USB_3_0: typing.ClassVar[UsbGeneration]
    USB_3_1: typing.ClassVar[UsbGeneration]
    __members__: typing.ClassVar[dict[str, UsbGeneration]]
    @typing.overload
    def __eq__(self, other: UsbGeneration) -> bool:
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
    def __ne__(self, other: UsbGeneration) -> bool:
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
class HealthCheckResult:
    """
    Health check result reported by the device health check.
    
    Members:
    
      NOT_RUN
    
      PASS
    
      FAIL
    """
    FAIL: typing.ClassVar[HealthCheckResult]
    NOT_RUN: typing.ClassVar[HealthCheckResult]
    PASS: typing.ClassVar[HealthCheckResult]
    __members__: typing.ClassVar[dict[str, HealthCheckResult]]
    @typing.overload
    def __eq__(self, other: HealthCheckResult) -> bool:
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
    def __ne__(self, other: HealthCheckResult) -> bool:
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
class BoardConfig:
    """
    """
    class Camera:
        """
        Camera description
        """
        name: str
        orientation: CameraImageOrientation | None
        sensorType: CameraSensorType | None
        def __init__(self) -> None:
            ...
    class IMU:
        """
        """
        def __init__(self) -> None:
            ...
        @property
        def boot(self) -> int:
            ...
        @boot.setter
        def boot(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def bus(self) -> int:
            ...
        @bus.setter
        def bus(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def csGpio(self) -> int:
            ...
        @csGpio.setter
        def csGpio(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def interrupt(self) -> int:
            ...
        @interrupt.setter
        def interrupt(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def reset(self) -> int:
            ...
        @reset.setter
        def reset(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def wake(self) -> int:
            ...
        @wake.setter
        def wake(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class USB:
        """
        USB related config
        """
        manufacturer: str
        maxSpeed: UsbSpeed
        productName: str
        def __init__(self) -> None:
            ...
        @property
        def flashBootedPid(self) -> int:
            ...
        @flashBootedPid.setter
        def flashBootedPid(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def flashBootedVid(self) -> int:
            ...
        @flashBootedVid.setter
        def flashBootedVid(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def pid(self) -> int:
            ...
        @pid.setter
        def pid(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def vid(self) -> int:
            ...
        @vid.setter
        def vid(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class Network:
        """
        Network configuration
        """
        forceEnable: bool
        xlinkTcpNoDelay: bool
        def __init__(self) -> None:
            ...
        @property
        def mtu(self) -> int:
            ...
        @mtu.setter
        def mtu(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class GPIO:
        """
        GPIO config
        """
        class Mode:
            """
            Members:
            
              ALT_MODE_0
            
              ALT_MODE_1
            
              ALT_MODE_2
            
              ALT_MODE_3
            
              ALT_MODE_4
            
              ALT_MODE_5
            
              ALT_MODE_6
            
              DIRECT
            """
            ALT_MODE_0: typing.ClassVar[BoardConfig.GPIO.Mode]
            ALT_MODE_1: typing.ClassVar[BoardConfig.GPIO.Mode]
            ALT_MODE_2: typing.ClassVar[BoardConfig.GPIO.Mode]
            ALT_MODE_3: typing.ClassVar[BoardConfig.GPIO.Mode]
            ALT_MODE_4: typing.ClassVar[BoardConfig.GPIO.Mode]
            ALT_MODE_5: typing.ClassVar[BoardConfig.GPIO.Mode]
            ALT_MODE_6: typing.ClassVar[BoardConfig.GPIO.Mode]
            DIRECT: typing.ClassVar[BoardConfig.GPIO.Mode]
            __members__: typing.ClassVar[dict[str, BoardConfig.GPIO.Mode]]
            @typing.overload
            def __eq__(self, other: BoardConfig.GPIO.Mode) -> bool:
                ...
            @typing.overload
            def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
            def __ne__(self, other: BoardConfig.GPIO.Mode) -> bool:
                ...
            @typing.overload
            def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
        class Direction:
            """
            Members:
            
              INPUT
            
              OUTPUT
            """
            INPUT: typing.ClassVar[BoardConfig.GPIO.Direction]
            OUTPUT: typing.ClassVar[BoardConfig.GPIO.Direction]
            __members__: typing.ClassVar[dict[str, BoardConfig.GPIO.Direction]]
            @typing.overload
            def __eq__(self, other: BoardConfig.GPIO.Direction) -> bool:
                ...
            @typing.overload
            def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
            def __ne__(self, other: BoardConfig.GPIO.Direction) -> bool:
                ...
            @typing.overload
            def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
        class Level:
            """
            Members:
            
              LOW
            
              HIGH
            """
            HIGH: typing.ClassVar[BoardConfig.GPIO.Level]
            LOW: typing.ClassVar[BoardConfig.GPIO.Level]
            __members__: typing.ClassVar[dict[str, BoardConfig.GPIO.Level]]
            @typing.overload
            def __eq__(self, other: BoardConfig.GPIO.Level) -> bool:
                ...
            @typing.overload
            def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
            def __ne__(self, other: BoardConfig.GPIO.Level) -> bool:
                ...
            @typing.overload
            def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
        class Pull:
            """
            Members:
            
              NO_PULL
            
              PULL_UP
            
              PULL_DOWN
            
              BUS_KEEPER
            """
            BUS_KEEPER: typing.ClassVar[BoardConfig.GPIO.Pull]
            NO_PULL: typing.ClassVar[BoardConfig.GPIO.Pull]
            PULL_DOWN: typing.ClassVar[BoardConfig.GPIO.Pull]
            PULL_UP: typing.ClassVar[BoardConfig.GPIO.Pull]
            __members__: typing.ClassVar[dict[str, BoardConfig.GPIO.Pull]]
            @typing.overload
            def __eq__(self, other: BoardConfig.GPIO.Pull) -> bool:
                ...
            @typing.overload
            def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
            def __ne__(self, other: BoardConfig.GPIO.Pull) -> bool:
                ...
            @typing.overload
            def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
        class Drive:
            """
            Drive strength in mA (2, 4, 8 and 12mA)
            
            Members:
            
              MA_2
            
              MA_4
            
              MA_8
            
              MA_12
            """
            MA_12: typing.ClassVar[BoardConfig.GPIO.Drive]
            MA_2: typing.ClassVar[BoardConfig.GPIO.Drive]
            MA_4: typing.ClassVar[BoardConfig.GPIO.Drive]
            MA_8: typing.ClassVar[BoardConfig.GPIO.Drive]
            __members__: typing.ClassVar[dict[str, BoardConfig.GPIO.Drive]]
            @typing.overload
            def __eq__(self, other: BoardConfig.GPIO.Drive) -> bool:
                ...
            @typing.overload
            def __eq__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
            def __ne__(self, other: BoardConfig.GPIO.Drive) -> bool:
                ...
            @typing.overload
            def __ne__(self, other: typing.SupportsInt | typing.SupportsIndex) -> bool:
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
        ALT_MODE_0: typing.ClassVar[BoardConfig.GPIO.Mode]
        ALT_MODE_1: typing.ClassVar[BoardConfig.GPIO.Mode]
        ALT_MODE_2: typing.ClassVar[BoardConfig.GPIO.Mode]
        ALT_MODE_3: typing.ClassVar[BoardConfig.GPIO.Mode]
        ALT_MODE_4: typing.ClassVar[BoardConfig.GPIO.Mode]
        ALT_MODE_5: typing.ClassVar[BoardConfig.GPIO.Mode]
        ALT_MODE_6: typing.ClassVar[BoardConfig.GPIO.Mode]
        BUS_KEEPER: typing.ClassVar[BoardConfig.GPIO.Pull]
        DIRECT: typing.ClassVar[BoardConfig.GPIO.Mode]
        HIGH: typing.ClassVar[BoardConfig.GPIO.Level]
        INPUT: typing.ClassVar[BoardConfig.GPIO.Direction]
        LOW: typing.ClassVar[BoardConfig.GPIO.Level]
        MA_12: typing.ClassVar[BoardConfig.GPIO.Drive]
        MA_2: typing.ClassVar[BoardConfig.GPIO.Drive]
        MA_4: typing.ClassVar[BoardConfig.GPIO.Drive]
        MA_8: typing.ClassVar[BoardConfig.GPIO.Drive]
        NO_PULL: typing.ClassVar[BoardConfig.GPIO.Pull]
        OUTPUT: typing.ClassVar[BoardConfig.GPIO.Direction]
        PULL_DOWN: typing.ClassVar[BoardConfig.GPIO.Pull]
        PULL_UP: typing.ClassVar[BoardConfig.GPIO.Pull]
        direction: BoardConfig.GPIO.Direction
        drive: BoardConfig.GPIO.Drive
        level: BoardConfig.GPIO.Level
        mode: BoardConfig.GPIO.Mode
        pull: BoardConfig.GPIO.Pull
        schmitt: bool
        slewFast: bool
        @typing.overload
        def __init__(self) -> None:
            ...
        @typing.overload
        def __init__(self, arg0: BoardConfig.GPIO.Direction) -> None:
            ...
        @typing.overload
        def __init__(self, arg0: BoardConfig.GPIO.Direction, arg1: BoardConfig.GPIO.Level) -> None:
            ...
        @typing.overload
        def __init__(self, arg0: BoardConfig.GPIO.Direction, arg1: BoardConfig.GPIO.Level, arg2: BoardConfig.GPIO.Pull) -> None:
            ...
        @typing.overload
        def __init__(self, arg0: BoardConfig.GPIO.Direction, arg1: BoardConfig.GPIO.Mode) -> None:
            ...
        @typing.overload
        def __init__(self, arg0: BoardConfig.GPIO.Direction, arg1: BoardConfig.GPIO.Mode, arg2: BoardConfig.GPIO.Pull) -> None:
            ...
    class UART:
        """
        UART instance config
        """
        def __init__(self) -> None:
            ...
        @property
        def tmp(self) -> int:
            ...
        @tmp.setter
        def tmp(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class UVC:
        """
        UVC configuration for USB descriptor
        """
        cameraName: str
        enable: bool
        frameType: ImgFrame.Type
        @typing.overload
        def __init__(self) -> None:
            ...
        @typing.overload
        def __init__(self, arg0: typing.SupportsInt | typing.SupportsIndex, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def height(self) -> int:
            ...
        @height.setter
        def height(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def width(self) -> int:
            ...
        @width.setter
        def width(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class GPIOMap:
        def __bool__(self) -> bool:
            """
            Check whether the map is nonempty
            """
        @typing.overload
        def __contains__(self, key: typing.SupportsInt | typing.SupportsIndex) -> bool:
            ...
        @typing.overload
        def __contains__(self, arg0: typing.Any) -> bool:
            ...
        def __delitem__(self, key: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __getitem__(self, key: typing.SupportsInt | typing.SupportsIndex) -> BoardConfig.GPIO:
            ...
        def __init__(self) -> None:
            ...
        def __iter__(self) -> Node._MapIterator:
            ...
        def __len__(self) -> int:
            ...
        def __setitem__(self, key: typing.SupportsInt | typing.SupportsIndex, value: BoardConfig.GPIO) -> None:
            ...
        def items(self) -> BoardConfig.ItemsView:
            ...
        def keys(self) -> BoardConfig.KeysView:
            ...
        def values(self) -> BoardConfig.ValuesView:
            ...
    class UARTMap:
        def __bool__(self) -> bool:
            """
            Check whether the map is nonempty
            """
        @typing.overload
        def __contains__(self, key: typing.SupportsInt | typing.SupportsIndex) -> bool:
            ...
        @typing.overload
        def __contains__(self, arg0: typing.Any) -> bool:
            ...
        def __delitem__(self, key: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        def __getitem__(self, key: typing.SupportsInt | typing.SupportsIndex) -> BoardConfig.UART:
            ...
        def __init__(self) -> None:
            ...
        def __iter__(self) -> Node._MapIterator:
            ...
        def __len__(self) -> int:
            ...
        def __setitem__(self, key: typing.SupportsInt | typing.SupportsIndex, value: BoardConfig.UART) -> None:
            ...
        def items(self) -> BoardConfig.ItemsView:
            ...
        def keys(self) -> BoardConfig.KeysView:
            ...
        def values(self) -> BoardConfig.ValuesView:
            ...
    class CameraMap:
        def __bool__(self) -> bool:
            """
            Check whether the map is nonempty
            """
        @typing.overload
        def __contains__(self, key: CameraBoardSocket) -> bool:
            ...
        @typing.overload
        def __contains__(self, arg0: typing.Any) -> bool:
            ...
        def __delitem__(self, key: CameraBoardSocket) -> None:
            ...
        def __getitem__(self, key: CameraBoardSocket) -> BoardConfig.Camera:
            ...
        @typing.overload
        def __init__(self) -> None:
            ...
        @typing.overload
        def __init__(self, arg0: dict) -> None:
            ...
        def __iter__(self) -> Node._MapIterator:
            ...
        def __len__(self) -> int:
            ...
        def __setitem__(self, key: CameraBoardSocket, value: BoardConfig.Camera) -> None:
            ...
        def items(self) -> BoardConfig.ItemsView:
            ...
        def keys(self) -> BoardConfig.KeysView:
            ...
        def values(self) -> BoardConfig.ValuesView:
            ...
    class KeysView:
        def __contains__(self, arg0: typing.Any) -> bool:
            ...
        def __iter__(self) -> collections.abc.Iterator:
            ...
        def __len__(self) -> int:
            ...
    class ValuesView:
        def __iter__(self) -> collections.abc.Iterator:
            ...
        def __len__(self) -> int:
            ...
    class ItemsView:
        def __iter__(self) -> collections.abc.Iterator:
            ...
        def __len__(self) -> int:
            ...
    camera: BoardConfig.CameraMap
    gpio: BoardConfig.GPIOMap
    imu: BoardConfig.IMU | None
    network: BoardConfig.Network
    nonExclusiveMode: bool
    usb: BoardConfig.USB
    uvc: BoardConfig.UVC | None
    def __init__(self) -> None:
        ...
    @property
    def defaultImuExtr(self) -> dict[str, Extrinsics]:
        ...
    @defaultImuExtr.setter
    def defaultImuExtr(self, arg1: collections.abc.Mapping[str, Extrinsics]) -> None:
        ...
    @property
    def eepromData(self) -> EepromData | None:
        """
        Override EEPROM data in memory before ZQV2 board and camera initialization. Does
        not write to the physical EEPROM.
        """
    @eepromData.setter
    def eepromData(self, arg1: EepromData | None) -> None:
        ...
    @property
    def emmc(self) -> bool | None:
        """
        eMMC config
        """
    @emmc.setter
    def emmc(self, arg1: bool | None) -> None:
        ...
    @property
    def logDevicePrints(self) -> bool | None:
        """
        log device prints
        """
    @logDevicePrints.setter
    def logDevicePrints(self, arg1: bool | None) -> None:
        ...
    @property
    def logPath(self) -> str | None:
        """
        log path
        """
    @logPath.setter
    def logPath(self, arg1: str | None) -> None:
        ...
    @property
    def logSizeMax(self) -> int | None:
        """
        Max log size
        """
    @logSizeMax.setter
    def logSizeMax(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def logVerbosity(self) -> LogLevel | None:
        """
        log verbosity
        """
    @logVerbosity.setter
    def logVerbosity(self, arg1: LogLevel | None) -> None:
        ...
    @property
    def mipi4LaneRgb(self) -> bool | None:
        """
        MIPI 4Lane RGB config
        """
    @mipi4LaneRgb.setter
    def mipi4LaneRgb(self, arg1: bool | None) -> None:
        ...
    @property
    def pcieInternalClock(self) -> bool | None:
        """
        PCIe config
        """
    @pcieInternalClock.setter
    def pcieInternalClock(self, arg1: bool | None) -> None:
        ...
    @property
    def sysctl(self) -> list[str]:
        """
        Optional list of FreeBSD sysctl parameters to be set (system, network, etc.).
        For example: "net.inet.tcp.delayed_ack=0" (this one is also set by default)
        """
    @sysctl.setter
    def sysctl(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def uart(self) -> BoardConfig.UARTMap:
        """
        UART instance map
        """
    @uart.setter
    def uart(self, arg1: BoardConfig.UARTMap) -> None:
        ...
    @property
    def usb3PhyInternalClock(self) -> bool | None:
        """
        USB3 phy config
        """
    @usb3PhyInternalClock.setter
    def usb3PhyInternalClock(self, arg1: bool | None) -> None:
        ...
    @property
    def watchdogInitialDelayMs(self) -> int | None:
        ...
    @watchdogInitialDelayMs.setter
    def watchdogInitialDelayMs(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def watchdogTimeoutMs(self) -> int | None:
        """
        Watchdog config
        """
    @watchdogTimeoutMs.setter
    def watchdogTimeoutMs(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
class Clock:
    @staticmethod
    def now() -> datetime.timedelta:
        ...
class EepromError(RuntimeError):
    pass
class DeviceBootloader:
    """
    Represents the DeviceBootloader and the methods to interact with it.
    """
    class Type:
        """
        Members:
        
          AUTO
        
          USB
        
          NETWORK
        """
        AUTO: typing.ClassVar[DeviceBootloader.Type]
        NETWORK: typing.ClassVar[DeviceBootloader.Type]
        USB: typing.ClassVar[DeviceBootloader.Type]
        __members__: typing.ClassVar[dict[str, DeviceBootloader.Type]]
        @typing.overload
        def __eq__(self, other: DeviceBootloader.Type) -> bool:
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
        def __ne__(self, other: DeviceBootloader.Type) -> bool:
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
    class Memory:
        """
        Members:
        
          AUTO
        
          FLASH
        
          EMMC
        """
        AUTO: typing.ClassVar[DeviceBootloader.Memory]
        EMMC: typing.ClassVar[DeviceBootloader.Memory]
        FLASH: typing.ClassVar[DeviceBootloader.Memory]
        __members__: typing.ClassVar[dict[str, DeviceBootloader.Memory]]
        @typing.overload
        def __eq__(self, other: DeviceBootloader.Memory) -> bool:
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
        def __ne__(self, other: DeviceBootloader.Memory) -> bool:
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
    class Section:
        """
        Members:
        
          AUTO
        
          HEADER
        
          BOOTLOADER
        
          BOOTLOADER_CONFIG
        
          APPLICATION
        """
        APPLICATION: typing.ClassVar[DeviceBootloader.Section]
        AUTO: typing.ClassVar[DeviceBootloader.Section]
        BOOTLOADER: typing.ClassVar[DeviceBootloader.Section]
        BOOTLOADER_CONFIG: typing.ClassVar[DeviceBootloader.Section]
        HEADER: typing.ClassVar[DeviceBootloader.Section]
        __members__: typing.ClassVar[dict[str, DeviceBootloader.Section]]
        @typing.overload
        def __eq__(self, other: DeviceBootloader.Section) -> bool:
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
        def __ne__(self, other: DeviceBootloader.Section) -> bool:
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
    class UsbConfig:
        def __init__(self) -> None:
            ...
        @property
        def maxUsbSpeed(self) -> int:
            ...
        @maxUsbSpeed.setter
        def maxUsbSpeed(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def pid(self) -> int:
            ...
        @pid.setter
        def pid(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def timeoutMs(self) -> int:
            ...
        @timeoutMs.setter
        def timeoutMs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def vid(self) -> int:
            ...
        @vid.setter
        def vid(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class NetworkConfig:
        staticIpv4: bool
        staticIpv6: bool
        def __init__(self) -> None:
            ...
        @property
        def ipv4(self) -> int:
            ...
        @ipv4.setter
        def ipv4(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def ipv4Dns(self) -> int:
            ...
        @ipv4Dns.setter
        def ipv4Dns(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def ipv4DnsAlt(self) -> int:
            ...
        @ipv4DnsAlt.setter
        def ipv4DnsAlt(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def ipv4Gateway(self) -> int:
            ...
        @ipv4Gateway.setter
        def ipv4Gateway(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def ipv4Mask(self) -> int:
            ...
        @ipv4Mask.setter
        def ipv4Mask(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def ipv6(self) -> typing.Annotated[list[int], "FixedSize(4)"]:
            ...
        @ipv6.setter
        def ipv6(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(4)"]) -> None:
            ...
        @property
        def ipv6Dns(self) -> typing.Annotated[list[int], "FixedSize(4)"]:
            ...
        @ipv6Dns.setter
        def ipv6Dns(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(4)"]) -> None:
            ...
        @property
        def ipv6DnsAlt(self) -> typing.Annotated[list[int], "FixedSize(4)"]:
            ...
        @ipv6DnsAlt.setter
        def ipv6DnsAlt(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(4)"]) -> None:
            ...
        @property
        def ipv6Gateway(self) -> typing.Annotated[list[int], "FixedSize(4)"]:
            ...
        @ipv6Gateway.setter
        def ipv6Gateway(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(4)"]) -> None:
            ...
        @property
        def ipv6Prefix(self) -> int:
            ...
        @ipv6Prefix.setter
        def ipv6Prefix(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
        @property
        def mac(self) -> typing.Annotated[list[int], "FixedSize(6)"]:
            ...
        @mac.setter
        def mac(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(6)"]) -> None:
            ...
        @property
        def timeoutMs(self) -> int:
            ...
        @timeoutMs.setter
        def timeoutMs(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    class Config:
        appMem: DeviceBootloader.Memory
        network: DeviceBootloader.NetworkConfig
        usb: DeviceBootloader.UsbConfig
        @staticmethod
        def fromJson(arg0: typing.Any) -> DeviceBootloader.Config:
            ...
        def __init__(self) -> None:
            ...
        def getDnsAltIPv4(self) -> str:
            ...
        def getDnsIPv4(self) -> str:
            ...
        def getIPv4(self) -> str:
            ...
        def getIPv4Gateway(self) -> str:
            ...
        def getIPv4Mask(self) -> str:
            ...
        def getMacAddress(self) -> str:
            ...
        def getNetworkTimeout(self) -> datetime.timedelta:
            ...
        def getUsbMaxSpeed(self) -> UsbSpeed:
            ...
        def getUsbTimeout(self) -> datetime.timedelta:
            ...
        def isStaticIPV4(self) -> bool:
            ...
        def setDnsIPv4(self, dns: str, dnsAlt: str = '') -> None:
            """
            Set IPv4 DNS options
            """
        def setDynamicIPv4(self, arg0: str, arg1: str, arg2: str) -> None:
            ...
        def setMacAddress(self, arg0: str) -> None:
            ...
        def setNetworkTimeout(self, arg0: datetime.timedelta) -> None:
            ...
        def setStaticIPv4(self, arg0: str, arg1: str, arg2: str) -> None:
            ...
        def setUsbMaxSpeed(self, arg0: UsbSpeed) -> None:
            ...
        def setUsbTimeout(self, arg0: datetime.timedelta) -> None:
            ...
        def toJson(self) -> dict[str, typing.Any]:
            ...
    class ApplicationInfo:
        applicationName: str
        firmwareVersion: str
        hasApplication: bool
        memory: DeviceBootloader.Memory
        def __init__(self) -> None:
            ...
    class MemoryInfo:
        available: bool
        info: str
        def __init__(self) -> None:
            ...
        @property
        def size(self) -> int:
            ...
        @size.setter
        def size(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
            ...
    @staticmethod
    def getAllAvailableDevices() -> list[DeviceInfo]:
        """
        Searches for devices that are unbooted or wait in their bootloader.
        
        Returns:
            Descriptions of every device found
        """
    @staticmethod
    def getEmbeddedBootloaderBinary(type: DeviceBootloader.Type = DeviceBootloader.Type.USB) -> VectorUInt8:
        """
        Returns:
            Firmware of the bootloader this library carries, for the given bootloader
            type
        """
    @staticmethod
    def getEmbeddedBootloaderVersion() -> Version:
        """
        Returns:
            Version of the bootloader this library carries
        """
    @staticmethod
    def getFirstAvailableDevice() -> tuple[bool, DeviceInfo]:
        """
        Searches for a device that is unbooted or waits in its bootloader.
        
        Returns:
            Tuple of whether one was found and its description
        """
    def __enter__(self) -> typing.Self:
        ...
    def __exit__(self, arg0: typing.Any, arg1: typing.Any, arg2: typing.Any) -> None:
        ...
    @typing.overload
    def __init__(self, devInfo: DeviceInfo, allowFlashingBootloader: bool = False) -> None:
        """
        Connects to the bootloader of the described device, booting the bootloader this
        library carries into it first when the device runs none.
        
        Parameter ``devInfo``:
            Description of the device to connect to
        
        Parameter ``allowFlashingBootloader``:
            Whether this connection may flash the bootloader itself
        """
    @typing.overload
    def __init__(self, devInfo: DeviceInfo, pathToCmd: os.PathLike[str] | str | bytes, allowFlashingBootloader: bool = False) -> None:
        """
        Connects to the bootloader of the described device, booting the bootloader
        firmware read from a file into it.
        
        Parameter ``devInfo``:
            Description of the device to connect to
        
        Parameter ``pathToCmd``:
            Path of the bootloader firmware to boot
        
        Parameter ``allowFlashingBootloader``:
            Whether this connection may flash the bootloader itself
        """
    @typing.overload
    def __init__(self, nameOrDeviceId: str, allowFlashingBootloader: bool = False) -> None:
        """
        Connects to the bootloader of the device with the given name or device id (for
        example a network address).
        
        Parameter ``nameOrDeviceId``:
            Name or device id the device description is made from
        
        Parameter ``allowFlashingBootloader``:
            Whether this connection may flash the bootloader itself
        """
    def bootMemory(self, fw: VectorUInt8) -> None:
        """
        Boots a firmware image into the device's memory. Device firmware takes the
        device out of its bootloader and closes this connection.
        
        Parameter ``fw``:
            The firmware image
        """
    def bootUsbRomBootloader(self) -> None:
        """
        Switches the device to its read-only-memory bootloader in USB mode, closing this connection
        """
    def close(self) -> None:
        """
        Closes the connection to the bootloader. The device stays in its bootloader.
        """
    def flashBootHeader(self, memory: DeviceBootloader.Memory, frequency: typing.SupportsInt | typing.SupportsIndex = -1, location: typing.SupportsInt | typing.SupportsIndex = -1, dummyCycles: typing.SupportsInt | typing.SupportsIndex = -1, offset: typing.SupportsInt | typing.SupportsIndex = -1) -> tuple:
        """
        Flashes an optimised boot header.
        
        Parameter ``memory``:
            Memory to flash the header to
        
        Parameter ``frequency``:
            SPI frequency in MHz; -1 for the default
        
        Parameter ``location``:
            Location the header boots; -1 for the bootloader's
        
        Parameter ``dummyCycles``:
            SPI dummy cycles; -1 for the default
        
        Parameter ``offset``:
            Where in memory the header is written; -1 for its usual place
        
        Returns:
            Tuple of success and a message
        """
    @typing.overload
    def flashBootloader(self, progressCallback: typing.Callable[[float], None], path: os.PathLike[str] | str | bytes = '') -> tuple:
        """
        Flashes the bootloader.
        
        Parameter ``progressCallback``:
            Called with the fraction flashed so far, from 0 to 1
        
        Parameter ``path``:
            Bootloader firmware file to flash; empty for the one this library carries
        
        Returns:
            Tuple of success and a message
        """
    @typing.overload
    def flashBootloader(self, memory: DeviceBootloader.Memory, type: DeviceBootloader.Type, progressCallback: typing.Callable[[float], None], path: os.PathLike[str] | str | bytes = '') -> tuple:
        """
        Flashes the bootloader of the given type into the given memory.
        
        Parameter ``memory``:
            Memory to flash
        
        Parameter ``type``:
            Bootloader type to flash
        
        Parameter ``progressCallback``:
            Called with the fraction flashed so far, from 0 to 1
        
        Parameter ``path``:
            Bootloader firmware file to flash; empty for the one this library carries
        
        Returns:
            Tuple of success and a message
        """
    def flashClear(self, memory: DeviceBootloader.Memory = DeviceBootloader.Memory.AUTO) -> tuple:
        """
        Clears the flashed application by removing its boot structure; a fast-boot
        header still boots.
        
        Parameter ``memory``:
            Memory to clear it in
        
        Returns:
            Tuple of success and a message
        """
    def flashConfig(self, config: DeviceBootloader.Config, memory: DeviceBootloader.Memory = DeviceBootloader.Memory.AUTO, type: DeviceBootloader.Type = DeviceBootloader.Type.AUTO) -> tuple:
        """
        Flashes a configuration record as the bootloader configuration.
        
        Parameter ``config``:
            The configuration record
        
        Parameter ``memory``:
            Memory to flash it to
        
        Parameter ``type``:
            Bootloader type the configuration is for
        
        Returns:
            Tuple of success and a message
        """
    def flashConfigClear(self, memory: DeviceBootloader.Memory = DeviceBootloader.Memory.AUTO, type: DeviceBootloader.Type = DeviceBootloader.Type.AUTO) -> tuple:
        """
        Clears the bootloader configuration.
        
        Parameter ``memory``:
            Memory to clear it in
        
        Parameter ``type``:
            Bootloader type the configuration is for
        
        Returns:
            Tuple of success and a message
        """
    def flashConfigData(self, configData: typing.Any, memory: DeviceBootloader.Memory = DeviceBootloader.Memory.AUTO, type: DeviceBootloader.Type = DeviceBootloader.Type.AUTO) -> tuple:
        """
        Flashes unstructured data as the bootloader configuration.
        
        Parameter ``configData``:
            The configuration as a JSON value
        
        Parameter ``memory``:
            Memory to flash it to
        
        Parameter ``type``:
            Bootloader type the configuration is for
        
        Returns:
            Tuple of success and a message
        """
    def flashConfigFile(self, configData: os.PathLike[str] | str | bytes, memory: DeviceBootloader.Memory = DeviceBootloader.Memory.AUTO, type: DeviceBootloader.Type = DeviceBootloader.Type.AUTO) -> tuple:
        """
        Flashes a JSON file as the bootloader configuration.
        
        Parameter ``configData``:
            Path of the configuration file
        
        Parameter ``memory``:
            Memory to flash it to
        
        Parameter ``type``:
            Bootloader type the configuration is for
        
        Returns:
            Tuple of success and a message
        """
    @typing.overload
    def flashCustom(self, memory: DeviceBootloader.Memory, offset: typing.SupportsInt | typing.SupportsIndex, data: VectorUInt8, progressCallback: typing.Callable[[float], None] = None) -> tuple:
        """
        Writes data at an offset of a memory.
        
        Parameter ``memory``:
            Memory to write to
        
        Parameter ``offset``:
            Byte offset to write at
        
        Parameter ``data``:
            Bytes to write (bytes and bytearrays are always data, never a file name)
        
        Parameter ``filename``:
            File whose contents to write (a str)
        
        Parameter ``progressCallback``:
            Called with the fraction written so far, from 0 to 1
        
        Returns:
            Tuple of success and a message
        """
    @typing.overload
    def flashCustom(self, memory: DeviceBootloader.Memory, offset: typing.SupportsInt | typing.SupportsIndex, filename: str, progressCallback: typing.Callable[[float], None] = None) -> tuple:
        """
        Writes data at an offset of a memory.
        
        Parameter ``memory``:
            Memory to write to
        
        Parameter ``offset``:
            Byte offset to write at
        
        Parameter ``data``:
            Bytes to write (bytes and bytearrays are always data, never a file name)
        
        Parameter ``filename``:
            File whose contents to write (a str)
        
        Parameter ``progressCallback``:
            Called with the fraction written so far, from 0 to 1
        
        Returns:
            Tuple of success and a message
        """
    def flashFastBootHeader(self, memory: DeviceBootloader.Memory, frequency: typing.SupportsInt | typing.SupportsIndex = -1, location: typing.SupportsInt | typing.SupportsIndex = -1, dummyCycles: typing.SupportsInt | typing.SupportsIndex = -1, offset: typing.SupportsInt | typing.SupportsIndex = -1) -> tuple:
        """
        Flashes a fast boot header. What it boots must already be in memory, or its
        location given.
        
        Parameter ``memory``:
            Memory to flash the header to
        
        Parameter ``frequency``:
            SPI frequency in MHz; -1 for the default
        
        Parameter ``location``:
            Location the header boots; -1 for the bootloader's
        
        Parameter ``dummyCycles``:
            SPI dummy cycles; -1 for the default
        
        Parameter ``offset``:
            Where in memory the header is written; -1 for its usual place
        
        Returns:
            Tuple of success and a message
        """
    def flashGpioModeBootHeader(self, memory: DeviceBootloader.Memory, mode: typing.SupportsInt | typing.SupportsIndex) -> tuple:
        """
        Flashes a boot header that boots the device as the given GPIO boot mode would.
        
        Parameter ``memory``:
            Memory to flash the header to
        
        Parameter ``mode``:
            The GPIO boot mode
        
        Returns:
            Tuple of success and a message
        """
    def flashUsbRecoveryBootHeader(self, memory: DeviceBootloader.Memory) -> tuple:
        """
        Flashes a USB recovery boot header, which makes the device switch to its USB
        read-only-memory bootloader.
        
        Parameter ``memory``:
            Memory to flash the header to
        
        Returns:
            Tuple of success and a message
        """
    def flashUserBootloader(self, progressCallback: typing.Callable[[float], None], path: os.PathLike[str] | str | bytes = '') -> tuple:
        """
        Flashes the user bootloader, which the bootloader starts when it is intact.
        
        Parameter ``progressCallback``:
            Called with the fraction flashed so far, from 0 to 1
        
        Parameter ``path``:
            Bootloader firmware file to flash; empty for the one this library carries
        
        Returns:
            Tuple of success and a message
        """
    def getMemoryInfo(self, memory: DeviceBootloader.Memory) -> DeviceBootloader.MemoryInfo:
        """
        Availability, size and description of a memory.
        
        Parameter ``memory``:
            Memory to look at
        """
    def getType(self) -> DeviceBootloader.Type:
        """
        Returns:
            Type of the running bootloader
        """
    def getVersion(self) -> Version:
        """
        Returns:
            Version of the running bootloader
        """
    def isAllowedFlashingBootloader(self) -> bool:
        """
        Returns:
            Whether this connection may flash the bootloader
        """
    def isClosed(self) -> bool:
        """
        Whether the connection is closed (or the device lost). A snapshot: code that
        shares the object between threads should rely on the exceptions of the
        operations instead.
        """
    def isEmbeddedVersion(self) -> bool:
        """
        Returns:
            True when the running bootloader is the one this library carries, booted
            by this connection; false when it already ran on the device
        """
    def isUserBootloader(self) -> bool:
        """
        Whether the running bootloader is the user bootloader (the second of an A/B pair)
        """
    def isUserBootloaderSupported(self) -> bool:
        """
        Whether the running bootloader can start a user bootloader
        """
    def readApplicationInfo(self, memory: DeviceBootloader.Memory) -> DeviceBootloader.ApplicationInfo:
        """
        Reads what is flashed as application in a memory.
        
        Parameter ``memory``:
            Memory to look at
        """
    def readConfig(self, memory: DeviceBootloader.Memory = DeviceBootloader.Memory.AUTO, type: DeviceBootloader.Type = DeviceBootloader.Type.AUTO) -> DeviceBootloader.Config:
        """
        Reads the bootloader configuration.
        
        Parameter ``memory``:
            Memory to read it from
        
        Parameter ``type``:
            Bootloader type whose configuration to read
        
        Returns:
            The configuration record
        """
    def readConfigData(self, memory: DeviceBootloader.Memory = DeviceBootloader.Memory.AUTO, type: DeviceBootloader.Type = DeviceBootloader.Type.AUTO) -> typing.Any:
        """
        Reads the bootloader configuration as unstructured data.
        
        Parameter ``memory``:
            Memory to read it from
        
        Parameter ``type``:
            Bootloader type whose configuration to read
        
        Returns:
            The configuration as a JSON value
        """
    @typing.overload
    def readCustom(self, memory: DeviceBootloader.Memory, offset: typing.SupportsInt | typing.SupportsIndex, size: typing.SupportsInt | typing.SupportsIndex, filename: str, progressCallback: typing.Callable[[float], None] = None) -> tuple:
        """
        Reads bytes at an offset of a memory.
        
        Parameter ``memory``:
            Memory to read from
        
        Parameter ``offset``:
            Byte offset to read at
        
        Parameter ``size``:
            Number of bytes to read
        
        Parameter ``filename``:
            File to write them to; without it they are returned
        
        Parameter ``progressCallback``:
            Called with the fraction read so far, from 0 to 1
        
        Returns:
            Tuple of success, a message and, without a file name, the bytes read
        """
    @typing.overload
    def readCustom(self, memory: DeviceBootloader.Memory, offset: typing.SupportsInt | typing.SupportsIndex, size: typing.SupportsInt | typing.SupportsIndex, progressCallback: typing.Callable[[float], None] = None) -> tuple[bool, str, VectorUInt8]:
        """
        Reads bytes at an offset of a memory.
        
        Parameter ``memory``:
            Memory to read from
        
        Parameter ``offset``:
            Byte offset to read at
        
        Parameter ``size``:
            Number of bytes to read
        
        Parameter ``filename``:
            File to write them to; without it they are returned
        
        Parameter ``progressCallback``:
            Called with the fraction read so far, from 0 to 1
        
        Returns:
            Tuple of success, a message and, without a file name, the bytes read
        """
class CalibrationHandler:
    @staticmethod
    def fromJson(eepromDataJson: typing.Any, validateExtrinsics: bool | None = None) -> CalibrationHandler:
        """
        Construct a new Calibration Handler object from JSON EepromData.
        
        Parameter ``eepromDataJson``:
            EepromData as JSON
        
        Parameter ``validateExtrinsics``:
            Check the extrinsics links (loops, links to missing cameras); None checks them
        """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, eepromDataPath: os.PathLike[str] | str | bytes, validateExtrinsics: bool | None = None) -> None:
        """
        Construct a new Calibration Handler object using the eeprom json file created
        from calibration procedure.
        
        Parameter ``eepromDataPath``:
            takes the full path to the json file containing the calibration and device
            info.
        """
    @typing.overload
    def __init__(self, calibrationDataPath: os.PathLike[str] | str | bytes, boardConfigPath: os.PathLike[str] | str | bytes, validateExtrinsics: bool | None = None) -> None:
        """
        Construct a new Calibration Handler object using the board config json file and
        .calib binary files created using gen1 calibration.
        
        First-generation .calib files are an unsupported format: the constructor raises
        RuntimeError.
        """
    @typing.overload
    def __init__(self, eepromData: EepromData, validateExtrinsics: bool | None = None) -> None:
        """
        Construct a new Calibration Handler object from EepromData object.
        
        Parameter ``eepromData``:
            EepromData data structure containing the calibration data.
        """
    def eepromToJson(self) -> dict[str, typing.Any]:
        """
        Get JSON representation of calibration data
        
        Returns:
            JSON structure
        """
    def eepromToJsonFile(self, destPath: os.PathLike[str] | str | bytes) -> bool:
        """
        Write raw calibration/board data to json file.
        
        Parameter ``destPath``:
            Full path to the json file in which raw calibration data will be stored
        
        Returns:
            True on success, false otherwise
        """
    def getAccelerometerCalibration(self) -> list[list[float]]:
        """
        The accelerometer's 3x4 [Q|b] calibration.
        """
    def getBaselineDistance(self, cam1: CameraBoardSocket = CameraBoardSocket.CAM_C, cam2: CameraBoardSocket = CameraBoardSocket.CAM_B, useSpecTranslation: bool = True, unit: LengthUnit = LengthUnit.CENTIMETER) -> float:
        """
        Get the baseline distance between two cameras.
        """
    def getCameraExtrinsics(self, srcCamera: CameraBoardSocket, dstCamera: CameraBoardSocket, useSpecTranslation: bool = False, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        Get the Camera Extrinsics object between two cameras: the 4x4 transformation
        from srcCamera to dstCamera along the extrinsics links.
        
        Parameter ``useSpecTranslation``:
            take the translations from the board design
        """
    @typing.overload
    def getCameraIntrinsics(self, cameraId: CameraBoardSocket, resizeWidth: typing.SupportsInt | typing.SupportsIndex = -1, resizeHeight: typing.SupportsInt | typing.SupportsIndex = -1, topLeftPixelId: Point2f = ..., bottomRightPixelId: Point2f = ..., keepAspectRatio: bool = True) -> list[list[float]]:
        """
        Get the Camera Intrinsics object
        
        Parameter ``cameraId``:
            Uses the cameraId to identify which camera intrinsics to return
        
        Parameter ``resizewidth``:
            resized width of the image for which intrinsics is requested. resizewidth = -1
            represents width is same as default intrinsics
        
        Parameter ``resizeHeight``:
            resized height of the image for which intrinsics is requested. resizeHeight =
            -1 represents height is same as default intrinsics
        
        Parameter ``topLeftPixelId``:
            (x, y) point represents the top left corner coordinates of the cropped image.
        
        Parameter ``bottomRightPixelId``:
            (x, y) point represents the bottom right corner coordinates of the cropped image.
        
        Parameter ``keepAspectRatio``:
            Enabling this will scale on width or height depending on which provides the max
            resolution and crops the remaining part of the other side
        
        Returns:
            Represents the 3x3 intrinsics matrix of the respective camera at the requested
            size and crop dimensions.
        """
    @typing.overload
    def getCameraIntrinsics(self, cameraId: CameraBoardSocket, destShape: Size2f, topLeftPixelId: Point2f = ..., bottomRightPixelId: Point2f = ..., keepAspectRatio: bool = True) -> list[list[float]]:
        """
        Get the Camera Intrinsics object
        
        Parameter ``cameraId``:
            Uses the cameraId to identify which camera intrinsics to return
        
        Parameter ``resizewidth``:
            resized width of the image for which intrinsics is requested. resizewidth = -1
            represents width is same as default intrinsics
        
        Parameter ``resizeHeight``:
            resized height of the image for which intrinsics is requested. resizeHeight =
            -1 represents height is same as default intrinsics
        
        Parameter ``topLeftPixelId``:
            (x, y) point represents the top left corner coordinates of the cropped image.
        
        Parameter ``bottomRightPixelId``:
            (x, y) point represents the bottom right corner coordinates of the cropped image.
        
        Parameter ``keepAspectRatio``:
            Enabling this will scale on width or height depending on which provides the max
            resolution and crops the remaining part of the other side
        
        Returns:
            Represents the 3x3 intrinsics matrix of the respective camera at the requested
            size and crop dimensions.
        """
    @typing.overload
    def getCameraIntrinsics(self, cameraId: CameraBoardSocket, destShape: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex], topLeftPixelId: Point2f = ..., bottomRightPixelId: Point2f = ..., keepAspectRatio: bool = True) -> list[list[float]]:
        """
        Get the Camera Intrinsics object
        
        Parameter ``cameraId``:
            Uses the cameraId to identify which camera intrinsics to return
        
        Parameter ``resizewidth``:
            resized width of the image for which intrinsics is requested. resizewidth = -1
            represents width is same as default intrinsics
        
        Parameter ``resizeHeight``:
            resized height of the image for which intrinsics is requested. resizeHeight =
            -1 represents height is same as default intrinsics
        
        Parameter ``topLeftPixelId``:
            (x, y) point represents the top left corner coordinates of the cropped image.
        
        Parameter ``bottomRightPixelId``:
            (x, y) point represents the bottom right corner coordinates of the cropped image.
        
        Parameter ``keepAspectRatio``:
            Enabling this will scale on width or height depending on which provides the max
            resolution and crops the remaining part of the other side
        
        Returns:
            Represents the 3x3 intrinsics matrix of the respective camera at the requested
            size and crop dimensions.
        """
    def getCameraRotationMatrix(self, srcCamera: CameraBoardSocket, dstCamera: CameraBoardSocket) -> list[list[float]]:
        """
        Get the 3x3 rotation from srcCamera to dstCamera.
        """
    def getCameraToImuExtrinsics(self, cameraId: CameraBoardSocket, useSpecTranslation: bool = False, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        Get the 4x4 transformation from the camera to the IMU.
        """
    def getCameraTranslationVector(self, srcCamera: CameraBoardSocket, dstCamera: CameraBoardSocket, useSpecTranslation: bool = True, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[float]:
        """
        Get the translation vector [x, y, z] from srcCamera to dstCamera.
        """
    def getCameraWithLowestId(self) -> CameraBoardSocket:
        """
        The lowest camera socket present.
        """
    def getDefaultIntrinsics(self, cameraId: CameraBoardSocket) -> tuple[list[list[float]], int, int]:
        """
        Get the Default Intrinsics object
        
        Returns:
            (3x3 intrinsics matrix, width, height) as calibrated
        """
    def getDistortionCoefficients(self, cameraId: CameraBoardSocket) -> list[float]:
        """
        Get the Distortion Coefficients
        
        Returns:
            [k1, k2, p1, p2, k3, k4, k5, k6, s1, s2, s3, s4, tx, ty] for Perspective,
            [k1, k2, k3, k4] for Fisheye
        """
    def getDistortionModel(self, cameraId: CameraBoardSocket) -> CameraModel:
        """
        The camera's model.
        """
    def getEepromData(self) -> EepromData:
        """
        Get the Eeprom Data object
        
        Returns:
            EepromData object which contains the raw calibration data
        """
    def getExtrinsicsToOrigin(self, cameraId: CameraBoardSocket, useSpecTranslation: bool = False) -> tuple[list, CameraBoardSocket]:
        """
        Get the transformation matrix from the camera to the calibration origin (the
        camera at the end of its chain of extrinsics links).
        
        Returns:
            (4x4 transformation matrix, socket of the origin camera)
        """
    def getFov(self, cameraId: CameraBoardSocket, useSpec: bool = True) -> float:
        """
        Get the Fov of the camera
        
        Parameter ``useSpec``:
            True: the datasheet value; False: computed from the intrinsics
        
        Returns:
            horizontal field of view in degrees
        """
    def getGyroscopeCalibration(self) -> list[list[float]]:
        """
        The gyroscope's 3x4 [Q|b] calibration.
        """
    def getHousingCalibration(self, srcCamera: CameraBoardSocket, housingCS: HousingCoordinateSystem, useSpecTranslation: bool = True, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        Get the 4x4 transformation from the camera's coordinate system into the housing
        coordinate system.
        """
    def getImuNoiseParameters(self) -> ImuNoiseParameters:
        """
        A copy of the IMU noise parameters.
        """
    def getImuParameters(self) -> ImuCalibrationParams:
        """
        A copy of the whole IMU payload: noise and both calibrations.
        """
    def getImuToCameraExtrinsics(self, cameraId: CameraBoardSocket, useSpecTranslation: bool = False, unit: LengthUnit = LengthUnit.CENTIMETER) -> list[list[float]]:
        """
        Get the 4x4 transformation from the IMU to the camera.
        """
    def getLensPosition(self, cameraId: CameraBoardSocket) -> int:
        """
        The lens position at which the camera was calibrated.
        """
    def getSourceHeight(self, cameraId: CameraBoardSocket) -> int:
        """
        The camera's source height from the calibration.
        """
    def getSourceWidth(self, cameraId: CameraBoardSocket) -> int:
        """
        The camera's source width from the calibration.
        """
    def getStereoLeftCameraId(self) -> CameraBoardSocket:
        """
        The camera used as the left camera of the stereo pair.
        """
    def getStereoLeftRectificationRotation(self) -> list[list[float]]:
        """
        The left camera's 3x3 rectification rotation.
        """
    def getStereoRightCameraId(self) -> CameraBoardSocket:
        """
        The camera used as the right camera of the stereo pair.
        """
    def getStereoRightRectificationRotation(self) -> list[list[float]]:
        """
        The right camera's 3x3 rectification rotation.
        """
    def hasCalibrationData(self) -> bool:
        """
        Whether the record holds calibration data: its version is at least 4 and it
        holds at least one camera.
        """
    def hasCameraCalibration(self, cameraId: CameraBoardSocket) -> bool:
        """
        Whether the calibration holds data of the camera (and hasCalibrationData()).
        """
    def setAccelerometerCalibration(self, calibration: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        """
        Set the accelerometer's 3x4 [Q|b] calibration.
        """
    @typing.overload
    def setBoardInfo(self, boardName: str, boardRev: str) -> None:
        """
        Set the Board Info object
        
        Parameter ``boardName``:
            board name
        
        Parameter ``boardRev``:
            board revision
        """
    @typing.overload
    def setBoardInfo(self, productName: str, boardName: str, boardRev: str, boardConf: str, hardwareConf: str, batchName: str, batchTime: typing.SupportsInt | typing.SupportsIndex, boardOptions: typing.SupportsInt | typing.SupportsIndex, boardCustom: str = '') -> None:
        """
        Set the Board Info of a version 7 record; batchName is deprecated and ignored.
        """
    @typing.overload
    def setBoardInfo(self, deviceName: str, productName: str, boardName: str, boardRev: str, boardConf: str, hardwareConf: str, batchName: str, batchTime: typing.SupportsInt | typing.SupportsIndex, boardOptions: typing.SupportsInt | typing.SupportsIndex, boardCustom: str = '') -> None:
        """
        Set the Board Info of a version 7 record with the device name; batchName is
        deprecated and ignored.
        """
    def setCameraExtrinsics(self, srcCameraId: CameraBoardSocket, destCameraId: CameraBoardSocket, rotationMatrix: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], translation: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], specTranslation: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex] = [0.0, 0.0, 0.0]) -> None:
        """
        Set the Camera Extrinsics object: the link from srcCameraId to destCameraId
        (translations in centimetres).
        """
    @typing.overload
    def setCameraIntrinsics(self, cameraId: CameraBoardSocket, intrinsics: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], frameSize: Size2f) -> None:
        """
        Set the Camera Intrinsics object and the frame size they were computed at.
        """
    @typing.overload
    def setCameraIntrinsics(self, cameraId: CameraBoardSocket, intrinsics: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the Camera Intrinsics object and the frame size they were computed at.
        """
    @typing.overload
    def setCameraIntrinsics(self, cameraId: CameraBoardSocket, intrinsics: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], frameSize: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Set the Camera Intrinsics object and the frame size they were computed at.
        """
    def setCameraType(self, cameraId: CameraBoardSocket, cameraModel: CameraModel) -> None:
        """
        Set the Camera Type object
        """
    def setDeviceName(self, deviceName: str) -> None:
        """
        Set the deviceName which responses to getDeviceName on Device
        """
    def setDistortionCoefficients(self, cameraId: CameraBoardSocket, distortionCoefficients: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        """
        Sets the distortion Coefficients obtained from camera calibration
        """
    def setFov(self, cameraId: CameraBoardSocket, hfov: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the Fov of the Camera (from the datasheet)
        """
    def setGyroscopeCalibration(self, calibration: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        """
        Set the gyroscope's 3x4 [Q|b] calibration.
        """
    def setImuExtrinsics(self, destCameraId: CameraBoardSocket, rotationMatrix: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], translation: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex], specTranslation: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex] = [0.0, 0.0, 0.0]) -> None:
        """
        Set the Imu to Camera Extrinsics object (translations in centimetres).
        """
    def setImuParameters(self, imuParameters: ImuCalibrationParams) -> None:
        """
        Store a copy of the whole IMU payload.
        """
    def setLensPosition(self, cameraId: CameraBoardSocket, lensPosition: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the distortion Coefficients obtained from camera calibration
        """
    def setProductName(self, productName: str) -> None:
        """
        Set the productName which acts as alisas for users to identify the device
        """
    def setStereoLeft(self, cameraId: CameraBoardSocket, rectifiedRotation: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        """
        Set the Stereo Left Rectification object
        """
    def setStereoRight(self, cameraId: CameraBoardSocket, rectifiedRotation: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]) -> None:
        """
        Set the Stereo Right Rectification object
        """
    def updateCameraExtrinsics(self, srcCameraId: CameraBoardSocket, destCameraId: CameraBoardSocket, rotationMatrix: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], translation: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        """
        Overwrite the rotation and translation (centimetres) of the existing extrinsics
        link from srcCameraId to destCameraId.
        """
    def validateCalibrationHandler(self, throwOnError: bool = True) -> None:
        """
        Validate the calibration: loops, missing and dangling extrinsics links, cameras
        without a common origin, malformed intrinsics, rotations and distortion, stereo
        and IMU links to missing cameras.
        
        Parameter ``throwOnError``:
            Raise RuntimeError listing every problem when one is found
        """
    def validateCameraArray(self) -> bool:
        """
        Walk the extrinsics links starting at the left camera.
        
        Returns:
            True when every camera is connected to one origin and no loop exists
        """
class CBACalibrationHandler:
    """
    Single-camera calibration interface for calibration data read from a CBA
    EEPROM. It preserves the EepromData layout, cameraData map included; the
    camera-specific operations use the CBA socket as the logical single-camera key
    without requiring the caller to pass it.
    
    Experimental feature. This API might change or be removed in a future release.
    """
    @staticmethod
    def fromJson(eepromDataJson: typing.Any, validateExtrinsics: bool | None = None) -> CBACalibrationHandler:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, eepromData: EepromData, validateExtrinsics: bool | None = None) -> None:
        ...
    def eepromToJson(self) -> dict[str, typing.Any]:
        """
        Get JSON representation of calibration data
        
        Returns:
            JSON structure
        """
    def eepromToJsonFile(self, destPath: os.PathLike[str] | str | bytes) -> bool:
        """
        Write raw calibration/board data to json file.
        
        Parameter ``destPath``:
            Full path to the json file in which raw calibration data will be stored
        
        Returns:
            True on success, false otherwise
        """
    @typing.overload
    def getCameraIntrinsics(self, resizeWidth: typing.SupportsInt | typing.SupportsIndex = -1, resizeHeight: typing.SupportsInt | typing.SupportsIndex = -1, topLeftPixelId: Point2f = ..., bottomRightPixelId: Point2f = ..., keepAspectRatio: bool = True) -> list[list[float]]:
        ...
    @typing.overload
    def getCameraIntrinsics(self, destShape: Size2f, topLeftPixelId: Point2f = ..., bottomRightPixelId: Point2f = ..., keepAspectRatio: bool = True) -> list[list[float]]:
        ...
    @typing.overload
    def getCameraIntrinsics(self, destShape: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex], topLeftPixelId: Point2f = ..., bottomRightPixelId: Point2f = ..., keepAspectRatio: bool = True) -> list[list[float]]:
        ...
    def getDefaultIntrinsics(self) -> tuple[list[list[float]], int, int]:
        ...
    def getDistortionCoefficients(self) -> list[float]:
        ...
    def getDistortionModel(self) -> CameraModel:
        ...
    def getEepromData(self) -> EepromData:
        """
        Get the Eeprom Data object
        
        Returns:
            EepromData object which contains the raw calibration data
        """
    def getFov(self, useSpec: bool = True) -> float:
        ...
    def getLensPosition(self) -> int:
        ...
    def getSourceHeight(self) -> int:
        ...
    def getSourceWidth(self) -> int:
        ...
    def hasCalibrationData(self) -> bool:
        """
        Whether the record holds calibration data: its version is at least 4 and it
        holds at least one camera.
        """
    def hasCameraCalibration(self) -> bool:
        ...
    @typing.overload
    def setCameraIntrinsics(self, intrinsics: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], frameSize: Size2f) -> None:
        ...
    @typing.overload
    def setCameraIntrinsics(self, intrinsics: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @typing.overload
    def setCameraIntrinsics(self, intrinsics: collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]], frameSize: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    def setCameraType(self, cameraModel: CameraModel) -> None:
        ...
    def setDistortionCoefficients(self, distortionCoefficients: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
    def setFov(self, hfov: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    def setLensPosition(self, lensPosition: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def validateCalibrationHandler(self, throwOnError: bool = True) -> None:
        """
        Validate the calibration: loops, missing and dangling extrinsics links, cameras
        without a common origin, malformed intrinsics, rotations and distortion, stereo
        and IMU links to missing cameras.
        
        Parameter ``throwOnError``:
            Raise RuntimeError listing every problem when one is found
        """
class NNModelDescription:
    """
    """
    @staticmethod
    def fromYamlFile(yamlPath: os.PathLike[str] | str | bytes, modelsPath: os.PathLike[str] | str | bytes = '') -> NNModelDescription:
        """
        Initialize NNModelDescription from yaml file If modelName is a relative path
        (e.g. ./yolo.yaml), it is used as is. If modelName is a full path (e.g.
        /home/user/models/yolo.yaml), it is used as is. If modelName is a model name
        (e.g. yolo) or a model yaml file (e.g. yolo.yaml), the function will use
        modelsPath if provided or the VANTREL_ZOO_MODELS_PATH environment variable and
        use a path made by combining the modelsPath and the model name to the yaml
        file. For instance, yolo -> ./vantrel_models/yolo.yaml (if modelsPath or
        VANTREL_ZOO_MODELS_PATH are ./vantrel_models)
        
        Parameter ``modelName:``:
            model name or yaml file path (string is implicitly converted to
            path)
        
        Parameter ``modelsPath:``:
            Path to the models folder, use environment variable
            VANTREL_ZOO_MODELS_PATH if not provided
        
        Returns:
            NNModelDescription
        """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, model: str, platform: str = '', optimizationLevel: str = '', compressionLevel: str = '', snpeVersion: str = '', modelPrecisionType: str = '') -> None:
        ...
    @typing.overload
    def __init__(self, model: str) -> None:
        ...
    def __str__(self) -> str:
        """
        Convert NNModelDescription to string for printing purposes. This can be used
        for debugging.
        
        Returns:
            std::string: String representation
        """
    def check(self) -> bool:
        """
        Check if the model description is valid (contains all required fields)
        
        Returns:
            bool: True if the model description is valid, false otherwise
        """
    def saveToYamlFile(self, yamlPath: os.PathLike[str] | str | bytes) -> None:
        """
        Save NNModelDescription to yaml file
        
        Parameter ``yamlPath:``:
            Path to yaml file
        """
    def toString(self) -> str:
        """
        Convert NNModelDescription to string for printing purposes. This can be used
        for debugging.
        
        Returns:
            std::string: String representation
        """
    @property
    def compressionLevel(self) -> str:
        """
        Compression level = OPTIONAL parameter
        """
    @compressionLevel.setter
    def compressionLevel(self, arg1: str) -> None:
        ...
    @property
    def globalMetadataEntryName(self) -> str:
        """
        Name of the entry in the global metadata file
        """
    @globalMetadataEntryName.setter
    def globalMetadataEntryName(self, arg1: str) -> None:
        ...
    @property
    def model(self) -> str:
        """
        Model slug = REQUIRED parameter
        """
    @model.setter
    def model(self, arg1: str) -> None:
        ...
    @property
    def modelPrecisionType(self) -> str:
        """
        modelPrecisionType = OPTIONAL parameter
        """
    @modelPrecisionType.setter
    def modelPrecisionType(self, arg1: str) -> None:
        ...
    @property
    def optimizationLevel(self) -> str:
        """
        Optimization level = OPTIONAL parameter
        """
    @optimizationLevel.setter
    def optimizationLevel(self, arg1: str) -> None:
        ...
    @property
    def platform(self) -> str:
        """
        Hardware platform - ZQV2, ZQV3, ZQV4, ... = REQUIRED parameter
        """
    @platform.setter
    def platform(self, arg1: str) -> None:
        ...
    @property
    def snpeVersion(self) -> str:
        """
        SNPE version = OPTIONAL parameter
        """
    @snpeVersion.setter
    def snpeVersion(self, arg1: str) -> None:
        ...
class SlugComponents:
    """
    """
    modelRef: str
    modelSlug: str
    modelVariantSlug: str
    teamName: str
    @staticmethod
    def split(slug: str) -> SlugComponents:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, teamName: str = '', modelSlug: str = '', modelVariantSlug: str = '', modelRef: str = '') -> None:
        ...
    def merge(self) -> str:
        ...
class RemoteConnection:
    def __init__(self, address: str = '127.0.0.1', webSocketPort: typing.SupportsInt | typing.SupportsIndex = 8765, serveFrontend: bool = True, httpPort: typing.SupportsInt | typing.SupportsIndex = 8082, *, allowedHosts: collections.abc.Sequence[str] = []) -> None:
        """
        Endpoint of a remote viewer: a WebSocket server (topics, services, key presses) and,
        with serveFrontend, an HTTP server with the viewer page. Listens on 127.0.0.1 unless another address is given;
        any other address is logged as a warning, since every machine that reaches it can then connect.
        
        Every request must carry the connection's random token (getViewerUrl() gives the address with it), and
        name in its Host this machine (an address of it, its host name, localhost) or one of allowedHosts.
        """
    @typing.overload
    def addTopic(self, topicName: str, output: Node.Output, group: str = '', useVisualizationIfAvailable: bool = True) -> None:
        """
        Adds a topic to the remote connection.
        
        Parameter ``topicName``:
            The name of the topic.
        
        Parameter ``output``:
            The output to link to the topic (without it: the topic is fed through the returned queue).
        
        Parameter ``group``:
            The group to which the topic belongs.
        
        Parameter ``maxSize``:
            The capacity of the returned queue.
        
        Parameter ``blocking``:
            Whether sends into the returned queue wait for room.
        
        Parameter ``useVisualizationIfAvailable``:
            Whether to use visualization if available.
        """
    @typing.overload
    def addTopic(self, topicName: str, group: str = '', maxSize: typing.SupportsInt | typing.SupportsIndex = 16, blocking: bool = False, useVisualizationIfAvailable: bool = True) -> MessageQueue:
        """
        Adds a topic to the remote connection.
        
        Parameter ``topicName``:
            The name of the topic.
        
        Parameter ``output``:
            The output to link to the topic (without it: the topic is fed through the returned queue).
        
        Parameter ``group``:
            The group to which the topic belongs.
        
        Parameter ``maxSize``:
            The capacity of the returned queue.
        
        Parameter ``blocking``:
            Whether sends into the returned queue wait for room.
        
        Parameter ``useVisualizationIfAvailable``:
            Whether to use visualization if available.
        """
    def getHttpPort(self) -> int:
        """
        The HTTP port actually bound (useful with port 0); 0 without a front end.
        """
    def getToken(self) -> str:
        """
        The random token every request must carry (as ?token=... or an 'Authorization: token ...' header).
        """
    def getViewerUrl(self) -> str:
        """
        The address to open, token included: the viewer page's, or the WebSocket's without a front end.
        """
    def getWebSocketPort(self) -> int:
        """
        The WebSocket port actually bound (useful with port 0).
        """
    def registerBinaryService(self, serviceName: str, callback: typing.Any) -> None:
        """
        Registers a binary service with the remote connection.
        
        Parameter ``serviceName``:
            The name of the service.
        
        Parameter ``callback``:
            The callback function to handle requests (bytes in, bytes out).
        """
    def registerPipeline(self, pipeline: Pipeline) -> None:
        """
        Registers a pipeline with the remote connection.
        
        Parameter ``pipeline``:
            The pipeline to register.
        """
    def registerService(self, serviceName: str, callback: collections.abc.Callable | None) -> None:
        """
        Registers a service with the remote connection.
        
        Parameter ``serviceName``:
            The name of the service.
        
        Parameter ``callback``:
            The callback function to handle requests (JSON in, JSON out).
        """
    def removeTopic(self, topicName: str) -> bool:
        """
        Removes a topic from the remote connection; its queue is closed.
        
        Parameter ``topicName``:
            The name of the topic to remove.
        
        Returns:
            True if the topic was successfully removed, false otherwise.
        """
    def waitKey(self, delay: typing.SupportsInt | typing.SupportsIndex) -> int:
        """
        Waits for a key event.
        
        Parameter ``delayMs``:
            The delay in milliseconds to wait for a key press (0 or less: until one comes).
        
        Returns:
            The key code of the pressed key, or -1 when none came in time.
        """
class FileGroup:
    def __init__(self) -> None:
        ...
    @typing.overload
    def addFile(self, fileTag: str, data: str, mimeType: str) -> None:
        ...
    @typing.overload
    def addFile(self, fileTag: str, filePath: os.PathLike[str] | str) -> None:
        ...
    @typing.overload
    def addFile(self, fileTag: str | None, imgFrame: ImgFrame) -> None:
        ...
    @typing.overload
    def addFile(self, fileTag: str | None, encodedFrame: EncodedFrame) -> None:
        ...
    @typing.overload
    def addFile(self, fileTag: str | None, imgDetections: ImgDetections) -> None:
        ...
    @typing.overload
    def addImageDetectionsPair(self, fileTag: str | None, imgFrame: ImgFrame, imgDetections: ImgDetections) -> None:
        ...
    @typing.overload
    def addImageDetectionsPair(self, fileTag: str | None, encodedFrame: EncodedFrame, imgDetections: ImgDetections) -> None:
        ...
class SendSnapCallbackStatus:
    """
    Members:
    
      SUCCESS
    
      FILE_BATCH_PREPARATION_FAILED
    
      GROUP_CONTAINS_REJECTED_FILES
    
      FILE_UPLOAD_FAILED
    
      SEND_EVENT_FAILED
    
      EVENT_REJECTED
    """
    EVENT_REJECTED: typing.ClassVar[SendSnapCallbackStatus]
    FILE_BATCH_PREPARATION_FAILED: typing.ClassVar[SendSnapCallbackStatus]
    FILE_UPLOAD_FAILED: typing.ClassVar[SendSnapCallbackStatus]
    GROUP_CONTAINS_REJECTED_FILES: typing.ClassVar[SendSnapCallbackStatus]
    SEND_EVENT_FAILED: typing.ClassVar[SendSnapCallbackStatus]
    SUCCESS: typing.ClassVar[SendSnapCallbackStatus]
    __members__: typing.ClassVar[dict[str, SendSnapCallbackStatus]]
    @typing.overload
    def __eq__(self, other: SendSnapCallbackStatus) -> bool:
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
    def __ne__(self, other: SendSnapCallbackStatus) -> bool:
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
class SendSnapCallbackResult:
    def __init__(self) -> None:
        ...
    @property
    def snapHubID(self) -> str | None:
        ...
    @property
    def snapLocalID(self) -> str:
        ...
    @property
    def snapName(self) -> str:
        ...
    @property
    def snapPayload(self) -> str:
        ...
    @property
    def snapTimestamp(self) -> int:
        ...
    @property
    def uploadStatus(self) -> SendSnapCallbackStatus:
        ...
class EventsManager:
    @typing.overload
    def __init__(self, uploadCachedOnStart: bool = False) -> None:
        """
        Events client. The events service's base URL is read from the environment variable
        VANTREL_EVENTS_URL when the manager is made; without it nothing is sent.
        """
    @typing.overload
    def __init__(self, apiKey: str = '', uploadCachedOnStart: bool = False) -> None:
        """
        Events client. The events service's base URL is read from the environment variable
        VANTREL_EVENTS_URL when the manager is made; without it nothing is sent.
        """
    def sendEvent(self, name: str, tags: collections.abc.Sequence[str] = [], extras: collections.abc.Mapping[str, str] = {}, associateFiles: collections.abc.Sequence[str] = []) -> str | None:
        """
        Send an event to the events service
        
        Parameter ``name``:
            Name of the event
        
        Parameter ``tags``:
            List of tags to send
        
        Parameter ``extras``:
            Extra data to send
        
        Parameter ``associateFiles``:
            List of associate files with ids
        
        Returns:
            LocalID of the sent Event
        """
    @typing.overload
    def sendSnap(self, name: str, fileGroup: FileGroup = None, tags: collections.abc.Sequence[str] = [], extras: collections.abc.Mapping[str, str] = {}, successCallback: collections.abc.Callable | None = None, failureCallback: collections.abc.Callable | None = None) -> str | None:
        """
        Send a snap to the events service. Snaps should be used for sending images and other files
        
        Parameter ``name``:
            Name of the snap
        
        Parameter ``fileGroup``:
            FileGroup containing FileData objects to send
        
        Parameter ``tags``:
            List of tags to send
        
        Parameter ``extras``:
            Extra data to send
        
        Parameter ``successCallback``:
            Callback to be called when the snap is successfully uploaded
        
        Parameter ``failureCallback``:
            Callback to be called if the snap upload fails
        
        Returns:
            LocalID of the sent Snap
        """
    @typing.overload
    def sendSnap(self, name: str, fileTag: str | None, imgFrame: ImgFrame, imgDetections: ImgDetections, tags: collections.abc.Sequence[str] = [], extras: collections.abc.Mapping[str, str] = {}, successCallback: collections.abc.Callable | None = None, failureCallback: collections.abc.Callable | None = None) -> str | None:
        """
        Send a snap to the events service. Snaps should be used for sending images and other files
        
        Parameter ``name``:
            Name of the snap
        
        Parameter ``fileGroup``:
            FileGroup containing FileData objects to send
        
        Parameter ``tags``:
            List of tags to send
        
        Parameter ``extras``:
            Extra data to send
        
        Parameter ``successCallback``:
            Callback to be called when the snap is successfully uploaded
        
        Parameter ``failureCallback``:
            Callback to be called if the snap upload fails
        
        Returns:
            LocalID of the sent Snap
        """
    def setCacheDir(self, cacheDir: str) -> None:
        """
        Set the cache directory for storing cached data. The cache is kept in a folder of its
        own made inside it, vantrel-events (private and marked); a folder other users may change
        is refused, never changed. By default, the cache directory is a private per-user folder
        (${XDG_CACHE_HOME:-~/.cache}/vantrel/events, else $XDG_RUNTIME_DIR/vantrel/events), made with mode 0700
        
        Parameter ``cacheDir``:
            Cache directory
        """
    def setCacheIfCannotSend(self, cacheIfCannotUpload: bool) -> None:
        """
        Set whether to cache data if it cannot be sent. By default,
        cacheIfCannotSend is set to false
        
        Parameter ``cacheIfCannotSend``:
            bool
        """
    def setLogResponse(self, logResponse: bool) -> None:
        """
        Set whether to log the responses from the server
        
        Parameter ``logResponse``:
            bool
        """
    def setVerifySsl(self, verifySsl: bool) -> None:
        """
        Set whether to verify the SSL certificate (on until turned off)
        
        Parameter ``verifySsl``:
            bool
        """
    def waitForPendingUploads(self, timeoutMs: typing.SupportsInt | typing.SupportsIndex = 0) -> bool:
        """
        Wait until all pending snaps and events are uploaded
        
        Parameter ``timeoutMs``:
            Timeout in milliseconds (0: no limit)
        
        Returns:
            True when everything pending was uploaded before the timeout; false on timeout, failed uploads or shutdown
        """
class ImageFiltersPresetMode:
    """
    Members:
    
      TOF_LOW_RANGE
    
      TOF_MID_RANGE
    
      TOF_HIGH_RANGE
    """
    TOF_HIGH_RANGE: typing.ClassVar[ImageFiltersPresetMode]
    TOF_LOW_RANGE: typing.ClassVar[ImageFiltersPresetMode]
    TOF_MID_RANGE: typing.ClassVar[ImageFiltersPresetMode]
    __members__: typing.ClassVar[dict[str, ImageFiltersPresetMode]]
    @typing.overload
    def __eq__(self, other: ImageFiltersPresetMode) -> bool:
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
    def __ne__(self, other: ImageFiltersPresetMode) -> bool:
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
class Backend:
    """
    Members:
    
      HW
    
      CPU
    
      GPU
    
      AUTO
    """
    AUTO: typing.ClassVar[ImageManipProperties.Backend]
    CPU: typing.ClassVar[ImageManipProperties.Backend]
    GPU: typing.ClassVar[ImageManipProperties.Backend]
    HW: typing.ClassVar[ImageManipProperties.Backend]
    __members__: typing.ClassVar[dict[str, ImageManipProperties.Backend]]
    @typing.overload
    def __eq__(self: ImageManipProperties.Backend, other: ImageManipProperties.Backend) -> bool:
        ...
    @typing.overload
    def __eq__(self: ImageManipProperties.Backend, other: typing.Any) -> bool:
        ...
    def __getstate__(self) -> int:
        ...
    def __hash__(self) -> int:
        ...
    def __index__(self: ImageManipProperties.Backend) -> int:
        ...
    def __init__(self: ImageManipProperties.Backend, value: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __int__(self: ImageManipProperties.Backend) -> int:
        ...
    @typing.overload
    def __ne__(self: ImageManipProperties.Backend, other: ImageManipProperties.Backend) -> bool:
        ...
    @typing.overload
    def __ne__(self: ImageManipProperties.Backend, other: typing.Any) -> bool:
        ...
    def __repr__(self) -> str:
        ...
    def __setstate__(self: ImageManipProperties.Backend, state: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def __str__(self) -> str:
        ...
    @property
    def name(self) -> str:
        ...
    @property
    def value(self) -> int:
        ...
def __init_subclass__(cls) -> None:
    ...
def createSubnode(self, class_: type[T], *args: typing.Any, **kwargs: typing.Any) -> T:
    ...
def downloadModelsFromZoo(path: os.PathLike[str] | str | bytes, cacheDirectory: os.PathLike[str] | str | bytes = '', apiKey: str = '', progressFormat: str = 'none') -> bool:
    """
    Helper function allowing one to download all models specified in yaml files in
    the given path and store them in the cache directory
    
    Parameter ``path:``:
        Path to the directory containing yaml files
    
    Parameter ``cacheDirectory:``:
        Cache directory where the cached models are stored, default is
        "". If cacheDirectory is set to "", this function checks the
        VANTREL_ZOO_CACHE_PATH environment variable and uses that if set,
        otherwise the default cache path (see getDefaultCachePath).
    
    Parameter ``apiKey:``:
        API key for the model zoo, default is "". If apiKey is set to "",
        this function checks the VANTREL_ZOO_API_KEY environment variable and
        uses that if set. Otherwise, no API key is used.
    
    Parameter ``progressFormat:``:
        Format to use for progress output (possible values: pretty,
        json, none), default is "pretty"
    
    Returns:
        bool: True if all models were downloaded successfully, false otherwise
    """
def getModelFromZoo(modelDescription: NNModelDescription, useCached: bool = True, cacheDirectory: os.PathLike[str] | str | bytes = '', apiKey: str = '', progressFormat: str = 'none') -> pathlib.Path:
    """
    Get model from model zoo
    
    Parameter ``modelDescription:``:
        Model description
    
    Parameter ``useCached:``:
        Use cached model if present, default is true
    
    Parameter ``cacheDirectory:``:
        Cache directory where the cached models are stored, default is
        "". If cacheDirectory is set to "", this function checks the
        VANTREL_ZOO_CACHE_PATH environment variable and uses that if set,
        otherwise the default cache path (see getDefaultCachePath).
    
    Parameter ``apiKey:``:
        API key for the model zoo, default is "". If apiKey is set to "",
        this function checks the VANTREL_ZOO_API_KEY environment variable and
        uses that if set. Otherwise, no API key is used.
    
    Parameter ``progressFormat:``:
        Format to use for progress output (possible values: pretty,
        json, none), default is "pretty"
    
    Returns:
        std::filesystem::path: Path to the model in cache
    """
def isDatatypeSubclassOf(arg0: DatatypeEnum, arg1: DatatypeEnum) -> bool:
    """
    Whether a message type descends from another in the message class hierarchy. A type counts as its own
    descendant.
    
    Parameter ``parent``:
        The type that should be an ancestor
    
    Parameter ``child``:
        The type to test
    
    Returns:
        True if child is parent or derives from it
    """
def platform2string(arg0: Platform) -> str:
    """
    Convert Platform enum to string
    
    Parameter ``platform``:
        Platform enum
    
    Returns:
        std::string String representation of Platform
    """
def readModelType(modelPath: os.PathLike[str] | str | bytes) -> ModelType:
    """
    Read the model type from the model path
    
    Parameter ``modelPath``:
        Path to model
    
    Returns:
        ModelType
    """
def string2platform(arg0: str) -> Platform:
    """
    Convert string to Platform enum
    
    Parameter ``platform``:
        String representation of Platform
    
    Returns:
        Platform Platform enum
    """
LINE_LIST: PointsAnnotationType
LINE_LOOP: PointsAnnotationType
LINE_STRIP: PointsAnnotationType
MORVANE_MARKER_ID_MAX: int = 5
POINTS: PointsAnnotationType
UNKNOWN: PointsAnnotationType
X_LINK_ALREADY_OPEN: XLinkError_t
X_LINK_ANY_PLATFORM: XLinkPlatform
X_LINK_ANY_PROTOCOL: XLinkProtocol
X_LINK_ANY_STATE: XLinkDeviceState
X_LINK_BOOTED: XLinkDeviceState
X_LINK_BOOTED_NON_EXCLUSIVE: XLinkDeviceState
X_LINK_BOOTLOADER: XLinkDeviceState
X_LINK_COMMUNICATION_FAIL: XLinkError_t
X_LINK_COMMUNICATION_NOT_OPEN: XLinkError_t
X_LINK_COMMUNICATION_UNKNOWN_ERROR: XLinkError_t
X_LINK_DEVICE_ALREADY_IN_USE: XLinkError_t
X_LINK_DEVICE_NOT_FOUND: XLinkError_t
X_LINK_ERROR: XLinkError_t
X_LINK_FLASH_BOOTED: XLinkDeviceState
X_LINK_GATE: XLinkDeviceState
X_LINK_GATE_BOOTED: XLinkDeviceState
X_LINK_GATE_SETUP: XLinkDeviceState
X_LINK_INIT_PCIE_ERROR: XLinkError_t
X_LINK_INIT_TCP_IP_ERROR: XLinkError_t
X_LINK_INIT_USB_ERROR: XLinkError_t
X_LINK_INSUFFICIENT_PERMISSIONS: XLinkError_t
X_LINK_IPC: XLinkProtocol
X_LINK_LOCAL_SHDMEM: XLinkProtocol
X_LINK_MYRIAD_2: XLinkPlatform
X_LINK_MYRIAD_X: XLinkPlatform
X_LINK_NMB_OF_PROTOCOLS: XLinkProtocol
X_LINK_NOT_IMPLEMENTED: XLinkError_t
X_LINK_OUT_OF_MEMORY: XLinkError_t
X_LINK_PCIE: XLinkProtocol
X_LINK_SUCCESS: XLinkError_t
X_LINK_TCP_IP: XLinkProtocol
X_LINK_TCP_IP_OR_LOCAL_SHDMEM: XLinkProtocol
X_LINK_TIMEOUT: XLinkError_t
X_LINK_UNBOOTED: XLinkDeviceState
X_LINK_USB_CDC: XLinkProtocol
X_LINK_USB_EP: XLinkProtocol
X_LINK_USB_VSC: XLinkProtocol
X_LINK_ZQV3: XLinkPlatform
X_LINK_ZQV4: XLinkPlatform
__bootloader_version__: str = '0.0.28'
__build_datetime__: str
__commit__: str
__commit_datetime__: str
__device_version__: str = '5e1b2c7d9a04f3e8b6c0d1a2f4e5b7c8d9e0a1b2'
__device_zqv3_version__: str = '0.0.1+8c3f1a2b4d5e6f708192a3b4c5d6e7f801234567'
__device_zqv4_version__: str = '0.0.4+1f2e3d4c5b6a79880716253443526170a9b8c7d6'
__version__: str
DepthUnit = LengthUnit
ConnectionInterface = connectionInterface
ImuParameters = ImuCalibrationParams
ImuModelParams = ImuNoiseParameters
