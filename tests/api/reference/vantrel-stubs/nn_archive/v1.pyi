from __future__ import annotations
import collections.abc
import typing
__all__: list[str] = ['Config', 'DataType', 'Head', 'Input', 'InputType', 'Metadata', 'MetadataClass', 'Model', 'Output', 'PreprocessingBlock']
class Config:
    """
    The main class of the multi/single-stage model config scheme (multi- stage
    models consists of interconnected single-stage models).
    
    @type config_version: str @ivar config_version: String representing config
    schema version in format 'x.y' where x is major version and y is minor version
    @type model: Model @ivar model: A Model object representing the neural network
    used in the archive.
    """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, configVersion: str, model: Model) -> None:
        ...
    @property
    def configVersion(self) -> str | None:
        """
        String representing config schema version in format 'x.y' where x is major
        version and y is minor version.
        """
    @configVersion.setter
    def configVersion(self, arg1: str | None) -> None:
        ...
    @property
    def model(self) -> Model:
        """
        A Model object representing the neural network used in the archive.
        """
    @model.setter
    def model(self, arg1: Model) -> None:
        ...
class Model:
    """
    A Model object representing the neural network used in the archive.
    
    Class defining a single-stage model config scheme.
    
    @type metadata: Metadata @ivar metadata: Metadata object defining the model
    metadata. @type inputs: list @ivar inputs: List of Input objects defining the
    model inputs. @type outputs: list @ivar outputs: List of Output objects defining
    the model outputs. @type heads: list @ivar heads: List of Head objects defining
    the model heads. If not defined, we assume a raw output.
    """
    def __init__(self) -> None:
        ...
    @property
    def heads(self) -> list[Head] | None:
        """
        List of Head objects defining the model heads. If not defined, we assume a raw
        output.
        """
    @heads.setter
    def heads(self, arg1: collections.abc.Sequence[Head] | None) -> None:
        ...
    @property
    def inputs(self) -> list[Input]:
        """
        List of Input objects defining the model inputs.
        """
    @inputs.setter
    def inputs(self, arg1: collections.abc.Sequence[Input]) -> None:
        ...
    @property
    def metadata(self) -> MetadataClass:
        """
        Metadata object defining the model metadata.
        """
    @metadata.setter
    def metadata(self, arg1: MetadataClass) -> None:
        ...
    @property
    def outputs(self) -> list[Output]:
        """
        List of Output objects defining the model outputs.
        """
    @outputs.setter
    def outputs(self, arg1: collections.abc.Sequence[Output]) -> None:
        ...
class Head:
    """
    Represents head of a model.
    
    @type name: str | None @ivar name: Optional name of the head. @type parser: str
    @ivar parser: Name of the parser responsible for processing the models output.
    @type outputs: List[str] | None @ivar outputs: Specify which outputs are fed
    into the parser. If None, all outputs are fed. @type metadata: C{HeadMetadata} |
    C{HeadObjectDetectionMetadata} | C{HeadClassificationMetadata} |
    C{HeadObjectDetectionSSDMetadata} | C{HeadSegmentationMetadata} |
    C{HeadYOLOMetadata} @ivar metadata: Metadata of the parser.
    """
    def __getstate__(self) -> str:
        ...
    def __init__(self) -> None:
        ...
    def __setstate__(self, arg0: typing.Any) -> None:
        ...
    @property
    def metadata(self) -> Metadata:
        """
        Metadata of the parser.
        """
    @metadata.setter
    def metadata(self, arg1: Metadata) -> None:
        ...
    @property
    def name(self) -> str | None:
        """
        Optional name of the head.
        """
    @name.setter
    def name(self, arg1: str | None) -> None:
        ...
    @property
    def outputs(self) -> list[str] | None:
        """
        Specify which outputs are fed into the parser. If None, all outputs are fed.
        """
    @outputs.setter
    def outputs(self, arg1: collections.abc.Sequence[str] | None) -> None:
        ...
    @property
    def parser(self) -> str:
        """
        Name of the parser responsible for processing the models output.
        """
    @parser.setter
    def parser(self, arg1: str) -> None:
        ...
class DataType:
    """
    Data type of the input data (e.g., 'float32').
    
    Represents all existing data types used in i/o streams of the model.
    
    Precision of the model weights.
    
    Data type of the output data (e.g., 'float32').
    
    Members:
    
      BOOLEAN
    
      FLOAT16
    
      FLOAT32
    
      FLOAT64
    
      INT4
    
      INT8
    
      INT16
    
      INT32
    
      INT64
    
      UINT4
    
      UINT8
    
      UINT16
    
      UINT32
    
      UINT64
    
      STRING
    """
    BOOLEAN: typing.ClassVar[DataType]
    FLOAT16: typing.ClassVar[DataType]
    FLOAT32: typing.ClassVar[DataType]
    FLOAT64: typing.ClassVar[DataType]
    INT16: typing.ClassVar[DataType]
    INT32: typing.ClassVar[DataType]
    INT4: typing.ClassVar[DataType]
    INT64: typing.ClassVar[DataType]
    INT8: typing.ClassVar[DataType]
    STRING: typing.ClassVar[DataType]
    UINT16: typing.ClassVar[DataType]
    UINT32: typing.ClassVar[DataType]
    UINT4: typing.ClassVar[DataType]
    UINT64: typing.ClassVar[DataType]
    UINT8: typing.ClassVar[DataType]
    __members__: typing.ClassVar[dict[str, DataType]]
    @typing.overload
    def __eq__(self, other: DataType) -> bool:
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
    def __ne__(self, other: DataType) -> bool:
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
class InputType:
    """
    Members:
    
      IMAGE
    
      RAW
    """
    IMAGE: typing.ClassVar[InputType]
    RAW: typing.ClassVar[InputType]
    __members__: typing.ClassVar[dict[str, InputType]]
    @typing.overload
    def __eq__(self, other: InputType) -> bool:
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
    def __ne__(self, other: InputType) -> bool:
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
class Input:
    """
    Represents input stream of a model.
    
    @type name: str @ivar name: Name of the input layer.
    
    @type dtype: DataType @ivar dtype: Data type of the input data (e.g.,
    'float32').
    
    @type input_type: InputType @ivar input_type: Type of input data (e.g.,
    'image').
    
    @type shape: list @ivar shape: Shape of the input data as a list of integers
    (e.g. [H,W], [H,W,C], [N,H,W,C], ...).
    
    @type layout: str @ivar layout: Lettercode interpretation of the input data
    dimensions (e.g., 'NCHW').
    
    @type preprocessing: PreprocessingBlock @ivar preprocessing: Preprocessing steps
    applied to the input data.
    """
    def __init__(self) -> None:
        ...
    @property
    def dtype(self) -> DataType:
        """
        Data type of the input data (e.g., 'float32').
        """
    @dtype.setter
    def dtype(self, arg1: DataType) -> None:
        ...
    @property
    def inputType(self) -> InputType:
        """
        Type of input data (e.g., 'image').
        """
    @inputType.setter
    def inputType(self, arg1: InputType) -> None:
        ...
    @property
    def layout(self) -> str | None:
        """
        Lettercode interpretation of the input data dimensions (e.g., 'NCHW')
        """
    @layout.setter
    def layout(self, arg1: str | None) -> None:
        ...
    @property
    def name(self) -> str:
        """
        Name of the input layer.
        """
    @name.setter
    def name(self, arg1: str) -> None:
        ...
    @property
    def preprocessing(self) -> PreprocessingBlock:
        """
        Preprocessing steps applied to the input data.
        """
    @preprocessing.setter
    def preprocessing(self, arg1: PreprocessingBlock) -> None:
        ...
    @property
    def shape(self) -> list[int]:
        """
        Shape of the input data as a list of integers (e.g. [H,W], [H,W,C], [N,H,W,C],
        ...).
        """
    @shape.setter
    def shape(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class Metadata:
    """
    Metadata of the parser.
    """
    def __getstate__(self) -> str:
        ...
    def __init__(self) -> None:
        ...
    def __setstate__(self, arg0: typing.Any) -> None:
        ...
    @property
    def anchors(self) -> list[list[list[float]]] | None:
        """
        Predefined bounding boxes of different sizes and aspect ratios. The innermost
        lists are length 2 tuples of box sizes. The middle lists are anchors for each
        output. The outmost lists go from smallest to largest output.
        """
    @anchors.setter
    def anchors(self, arg1: collections.abc.Sequence[collections.abc.Sequence[collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]]] | None) -> None:
        ...
    @property
    def anglesOutputs(self) -> list[str] | None:
        """
        A list of output names for the angles.
        """
    @anglesOutputs.setter
    def anglesOutputs(self, arg1: collections.abc.Sequence[str] | None) -> None:
        ...
    @property
    def backgroundClass(self) -> bool | None:
        """
        True, if class index 0 is treated as background.
        """
    @backgroundClass.setter
    def backgroundClass(self, arg1: bool | None) -> None:
        ...
    @property
    def boxesOutputs(self) -> str | None:
        """
        Output name corresponding to predicted bounding box coordinates.
        """
    @boxesOutputs.setter
    def boxesOutputs(self, arg1: str | None) -> None:
        ...
    @property
    def classes(self) -> list[str] | None:
        """
        Names of object classes recognized by the model.
        """
    @classes.setter
    def classes(self, arg1: collections.abc.Sequence[str] | None) -> None:
        ...
    @property
    def confThreshold(self) -> float | None:
        """
        Confidence score threshold above which a detected object is considered valid.
        """
    @confThreshold.setter
    def confThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
        ...
    @property
    def extraParams(self) -> typing.Any:
        """
        Additional parameters
        """
    @extraParams.setter
    def extraParams(self, arg1: typing.Any) -> None:
        ...
    @property
    def iouThreshold(self) -> float | None:
        """
        Non-max supression threshold limiting boxes intersection.
        """
    @iouThreshold.setter
    def iouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex | None) -> None:
        ...
    @property
    def isSoftmax(self) -> bool | None:
        """
        True, if output is already softmaxed.
        
        True, if output is already softmaxed in YOLO instance segmentation.
        """
    @isSoftmax.setter
    def isSoftmax(self, arg1: bool | None) -> None:
        ...
    @property
    def keypointsOutputs(self) -> list[str] | None:
        """
        A list of output names for the keypoints.
        """
    @keypointsOutputs.setter
    def keypointsOutputs(self, arg1: collections.abc.Sequence[str] | None) -> None:
        ...
    @property
    def maskOutputs(self) -> list[str] | None:
        """
        A list of output names for each mask output.
        """
    @maskOutputs.setter
    def maskOutputs(self, arg1: collections.abc.Sequence[str] | None) -> None:
        ...
    @property
    def maxDet(self) -> int | None:
        """
        Maximum detections per image.
        """
    @maxDet.setter
    def maxDet(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def nClasses(self) -> int | None:
        """
        Number of object classes recognized by the model.
        """
    @nClasses.setter
    def nClasses(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def nKeypoints(self) -> int | None:
        """
        Number of keypoints per bbox in YOLO keypoint detection.
        """
    @nKeypoints.setter
    def nKeypoints(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def nPrototypes(self) -> int | None:
        """
        Number of prototypes per bbox in YOLO instance segmnetation.
        """
    @nPrototypes.setter
    def nPrototypes(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def postprocessorPath(self) -> str | None:
        """
        Path to the postprocessor.
        """
    @postprocessorPath.setter
    def postprocessorPath(self, arg1: str | None) -> None:
        ...
    @property
    def protosOutputs(self) -> str | None:
        """
        Output name for the protos.
        """
    @protosOutputs.setter
    def protosOutputs(self, arg1: str | None) -> None:
        ...
    @property
    def scoresOutputs(self) -> str | None:
        """
        Output name corresponding to predicted bounding box confidence scores.
        """
    @scoresOutputs.setter
    def scoresOutputs(self, arg1: str | None) -> None:
        ...
    @property
    def strides(self) -> list[int] | None:
        """
        Strides for each YOLO output.
        """
    @strides.setter
    def strides(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
    @property
    def subtype(self) -> str | None:
        """
        YOLO family decoding subtype (e.g. yolov5, yolov6, yolov7 etc.).
        """
    @subtype.setter
    def subtype(self, arg1: str | None) -> None:
        ...
    @property
    def yoloOutputs(self) -> list[str] | None:
        """
        A list of output names for each of the different YOLO grid sizes.
        """
    @yoloOutputs.setter
    def yoloOutputs(self, arg1: collections.abc.Sequence[str] | None) -> None:
        ...
class MetadataClass:
    """
    Metadata object defining the model metadata.
    
    Represents metadata of a model.
    
    @type name: str @ivar name: Name of the model. @type path: str @ivar path:
    Relative path to the model executable.
    """
    def __init__(self) -> None:
        ...
    @property
    def name(self) -> str:
        """
        Name of the model.
        """
    @name.setter
    def name(self, arg1: str) -> None:
        ...
    @property
    def path(self) -> str:
        """
        Relative path to the model executable.
        """
    @path.setter
    def path(self, arg1: str) -> None:
        ...
    @property
    def precision(self) -> DataType | None:
        """
        Precision of the model weights.
        """
    @precision.setter
    def precision(self, arg1: DataType | None) -> None:
        ...
class Output:
    """
    Represents output stream of a model.
    
    @type name: str @ivar name: Name of the output layer. @type dtype: DataType
    @ivar dtype: Data type of the output data (e.g., 'float32').
    """
    def __init__(self) -> None:
        ...
    @property
    def dtype(self) -> DataType:
        """
        Data type of the output data (e.g., 'float32').
        """
    @dtype.setter
    def dtype(self, arg1: DataType) -> None:
        ...
    @property
    def layout(self) -> str | None:
        """
        List of letters describing the output layout (e.g. 'NC').
        """
    @layout.setter
    def layout(self, arg1: str | None) -> None:
        ...
    @property
    def name(self) -> str:
        """
        Name of the output layer.
        """
    @name.setter
    def name(self, arg1: str) -> None:
        ...
    @property
    def shape(self) -> list[int] | None:
        """
        Shape of the output as a list of integers (e.g. [1, 1000]).
        """
    @shape.setter
    def shape(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
class PreprocessingBlock:
    """
    Preprocessing steps applied to the input data.
    
    Represents preprocessing operations applied to the input data.
    
    @type mean: list | None @ivar mean: Mean values in channel order. Order depends
    on the order in which the model was trained on. @type scale: list | None @ivar
    scale: Standardization values in channel order. Order depends on the order in
    which the model was trained on. @type reverse_channels: bool | None @ivar
    reverse_channels: If True input to the model is RGB else BGR. @type
    interleaved_to_planar: bool | None @ivar interleaved_to_planar: If True input to
    the model is interleaved (NHWC) else planar (NCHW). @type vnt_type: str | None
    @ivar vnt_type: Vantrel input type which is read by Vantrel to automatically
    setup the pipeline.
    """
    def __init__(self) -> None:
        ...
    @property
    def interleavedToPlanar(self) -> bool | None:
        """
        If True input to the model is interleaved (NHWC) else planar (NCHW).
        """
    @interleavedToPlanar.setter
    def interleavedToPlanar(self, arg1: bool | None) -> None:
        ...
    @property
    def mean(self) -> list[float] | None:
        """
        Mean values in channel order. Order depends on the order in which the model was
        trained on.
        """
    @mean.setter
    def mean(self, arg1: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex] | None) -> None:
        ...
    @property
    def resizeMode(self) -> str | None:
        """
        Image resize policy: CROP (center crop), STRETCH, or LETTERBOX (aspect-
        preserving padding). Unspecified leaves the policy to the consumer. Camera-based
        build methods default to CROP.
        """
    @resizeMode.setter
    def resizeMode(self, arg1: str | None) -> None:
        ...
    @property
    def reverseChannels(self) -> bool | None:
        """
        If True input to the model is RGB else BGR.
        """
    @reverseChannels.setter
    def reverseChannels(self, arg1: bool | None) -> None:
        ...
    @property
    def scale(self) -> list[float] | None:
        """
        Standardization values in channel order. Order depends on the order in which the
        model was trained on.
        """
    @scale.setter
    def scale(self, arg1: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex] | None) -> None:
        ...
    @property
    def vntType(self) -> str | None:
        """
        Vantrel input type which is read by Vantrel to automatically setup the pipeline.
        """
    @vntType.setter
    def vntType(self, arg1: str | None) -> None:
        ...
