"""
Experimental APIs
"""
from __future__ import annotations
import collections.abc
import numpy
import numpy.typing
import os
import typing
import vantrel
from vantrel import ToFStereoFusionConfig
from . import node
__all__: list[str] = ['ClassificationSequenceParserConfig', 'ClassificationSequenceParserProperties', 'Classifications', 'Cluster', 'Clusters', 'FastSAMParserConfig', 'FastSAMParserProperties', 'HRNetParserConfig', 'HRNetParserProperties', 'Keypoints', 'Line', 'Lines', 'MLSDParserConfig', 'MLSDParserProperties', 'MPPalmDetectionParserConfig', 'MPPalmDetectionParserProperties', 'Map2D', 'MapOutputParserConfig', 'MapOutputParserProperties', 'MultiDeviceCalibrationControl', 'MultiDeviceCalibrationHandler', 'MultiDeviceCalibrationResult', 'PPTextDetectionParserConfig', 'PPTextDetectionParserProperties', 'Prediction', 'Predictions', 'RFDETRParserConfig', 'RFDETRParserProperties', 'SCRFDParserConfig', 'SCRFDParserProperties', 'SuperAnimalParserConfig', 'SuperAnimalParserProperties', 'ToFStereoFusionConfig', 'XFeatMonoParserConfig', 'XFeatMonoParserProperties', 'XFeatStereoParserConfig', 'XFeatStereoParserProperties', 'YuNetParserConfig', 'YuNetParserProperties', 'node']
class Classifications(vantrel.Buffer, vantrel.Transformable):
    """
    Classifications message.
    
    Carries class names and their scores. The two vectors are index-aligned;
    parsers emit them sorted in descending order of score, so the first entry is
    the most probable class.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getTopClass(self) -> str:
        """
        Returns the most probable class name: the first entry (assumes descending order
        of score, which holds for parser-emitted messages).
        
        Raises a runtime error when the message holds no classes.
        """
    def getTopScore(self) -> float:
        """
        Returns the score of the most probable class: the first score (assumes
        descending order of score).
        
        Raises a runtime error when the message holds no scores.
        """
    def getVisualizationMessage(self) -> vantrel.ImgAnnotations | vantrel.ImgFrame | None:
        """
        Returns ImgAnnotations with up to the top five classes and their scores; None
        when no transformation metadata is available to lay them out.
        """
    def transformTo(self, target: vantrel.ImgTransformation) -> Classifications:
        """
        Returns a new message whose transformation metadata is replaced by the target.
        
        Parameter ``target``:
            Target image transformation.
        
        Classes and scores are unchanged: classification results carry no spatial data.
        """
    @property
    def classes(self) -> list[str]:
        """
        Class names, index-aligned with the scores vector.
        """
    @classes.setter
    def classes(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def scores(self) -> numpy.typing.NDArray[numpy.float32]:
        """
        Classification scores, index-aligned with the classes vector.
        """
    @scores.setter
    def scores(self, arg1: collections.abc.Sequence[typing.SupportsFloat | typing.SupportsIndex]) -> None:
        ...
class Cluster:
    """
    Cluster of 2D points.
    
    The serialised value type held by the Clusters message.
    """
    def __init__(self) -> None:
        ...
    @property
    def label(self) -> int:
        """
        Label of the cluster.
        """
    @label.setter
    def label(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def points(self) -> vantrel.VectorPoint2f:
        """
        Points in the cluster.
        """
    @points.setter
    def points(self, arg1: vantrel.VectorPoint2f) -> None:
        ...
class Clusters(vantrel.Buffer, vantrel.Transformable):
    """
    Clusters message.
    
    Carries clusters of 2D points, each with an integer label. Parsers emit clusters
    with sequential labels starting at 0 and point image coordinates normalised to
    [0, 1]. A cluster may be empty (for example a lane without enough detected
    points).
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getVisualizationMessage(self) -> vantrel.ImgAnnotations | vantrel.ImgFrame | None:
        """
        Returns ImgAnnotations with each cluster drawn as points in a distinct colour
        sampled from a rainbow colour map.
        
        Raises a runtime error when the message holds more than 255 clusters.
        """
    def transformTo(self, target: vantrel.ImgTransformation) -> Clusters:
        """
        Returns a new message whose cluster point image coordinates are remapped from
        this message's transformation into the target transformation.
        
        Parameter ``target``:
            Target image transformation.
        
        Raises a runtime error when this message carries no transformation.
        """
    @property
    def clusters(self) -> list[Cluster]:
        """
        Detected clusters of points.
        """
    @clusters.setter
    def clusters(self, arg1: collections.abc.Sequence[Cluster]) -> None:
        ...
class Keypoints(vantrel.Buffer, vantrel.Transformable):
    """
    Keypoints message.
    
    A streamable wrapper around the native KeypointsList: 2D or 3D keypoints
    together with optional skeleton edges. The keypoint parsers normalise keypoint
    image coordinates to [0, 1]; 2D keypoints carry a z coordinate of 0.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        Returns the skeleton edges as pairs of keypoint indices.
        """
    def getKeypoints(self) -> list[vantrel.Keypoint]:
        """
        Returns the keypoints.
        """
    def getPoints2f(self) -> vantrel.VectorPoint2f:
        """
        Returns the 2D image coordinates of the keypoints, dropping the z axis values.
        """
    def getPoints3f(self) -> list[vantrel.Point3f]:
        """
        Returns the 3D image coordinates of the keypoints.
        
        2D keypoints carry a z coordinate of 0.
        """
    def getVisualizationMessage(self) -> vantrel.ImgAnnotations | vantrel.ImgFrame | None:
        """
        Returns ImgAnnotations with the keypoints drawn as points and the skeleton edges
        drawn as lines.
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Sets the skeleton edges.
        
        Parameter ``edges``:
            Pairs of keypoint indices to connect.
        
        Raises ValueError when an edge index is out of range or an edge connects a
        keypoint to itself; the message then keeps its edges.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[vantrel.Keypoint]) -> None:
        """
        Sets the keypoints.
        
        This clears any existing keypoints and edges.
        
        Parameter ``keypoints``:
            The keypoints to set.
        """
    @typing.overload
    def setKeypoints(self, keypoints: collections.abc.Sequence[vantrel.Keypoint], edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Sets the keypoints together with the skeleton edges connecting them.
        
        Parameter ``keypoints``:
            The keypoints to set.
        
        Parameter ``edges``:
            Pairs of keypoint indices to connect: (0, 1) and (1, 2) connect keypoint 0
            to keypoint 1 and keypoint 1 to keypoint 2.
        
        Raises ValueError when an edge index is out of range or an edge connects a
        keypoint to itself; the message then keeps its keypoints and edges.
        """
    def transformTo(self, target: vantrel.ImgTransformation) -> Keypoints:
        """
        Returns a new message whose keypoint image coordinates are remapped from this
        message's transformation into the target transformation.
        
        Parameter ``target``:
            Target image transformation.
        
        Raises a runtime error when this message carries no transformation.
        """
    @property
    def keypointsList(self) -> vantrel.KeypointsList:
        """
        Native keypoints list carrying the keypoints and the skeleton edges connecting
        them.
        """
    @keypointsList.setter
    def keypointsList(self, arg1: vantrel.KeypointsList) -> None:
        ...
class Line:
    """
    Detected line segment.
    
    The serialised value type held by the Lines message.
    """
    def __init__(self) -> None:
        ...
    @property
    def confidence(self) -> float:
        """
        Confidence of the line, in [0, 1].
        """
    @confidence.setter
    def confidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def endPoint(self) -> vantrel.Point2f:
        """
        End point of the line with x and y coordinate.
        """
    @endPoint.setter
    def endPoint(self, arg1: vantrel.Point2f) -> None:
        ...
    @property
    def startPoint(self) -> vantrel.Point2f:
        """
        Start point of the line with x and y coordinate.
        """
    @startPoint.setter
    def startPoint(self, arg1: vantrel.Point2f) -> None:
        ...
class Lines(vantrel.Buffer, vantrel.Transformable):
    """
    Lines message.
    
    Carries detected line segments, each with a start point, an end point and a
    confidence score. Parsers emit line point image coordinates normalised to
    [0, 1] and confidences clipped to [0, 1]; the message carries no lines when
    nothing passes the detection thresholds.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getVisualizationMessage(self) -> vantrel.ImgAnnotations | vantrel.ImgFrame | None:
        """
        Returns ImgAnnotations with each line drawn as a two-point line strip.
        """
    def transformTo(self, target: vantrel.ImgTransformation) -> Lines:
        """
        Returns a new message whose line point image coordinates are remapped from this
        message's transformation into the target transformation.
        
        Parameter ``target``:
            Target image transformation.
        
        Raises a runtime error when this message carries no transformation.
        """
    @property
    def lines(self) -> list[Line]:
        """
        Detected lines.
        """
    @lines.setter
    def lines(self, arg1: collections.abc.Sequence[Line]) -> None:
        ...
class Map2D(vantrel.Buffer, vantrel.Transformable):
    """
    Map2D message.
    
    Carries a dense 2D map of 32-bit floats, such as a depth map, a density map or a
    heat map, together with image transformation metadata. The values are stored
    row-major in the buffer payload; the dimensions are carried in the serialized
    metadata.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getHeight(self) -> int:
        """
        Returns the height of the 2D map.
        """
    def getMap(self) -> numpy.ndarray:
        """
        Returns a copy of the map values in row-major order.
        
        Returns:
            A float32 array of shape (height, width); an empty array when no map is set
        """
    def getVisualizationMessage(self) -> vantrel.ImgAnnotations | vantrel.ImgFrame | None:
        """
        Returns an ImgFrame visualization of the map coloured with a plasma colormap.
        
        When every finite value lies in [0, 1] the values are scaled by 255, so that maps
        normalised to [0, 1] use the full colormap range; the values are then clamped to
        [0, 255] (NaN as 0), truncated to 8-bit indices into the colormap and emitted as
        an interleaved BGR frame.
        """
    def getWidth(self) -> int:
        """
        Returns the width of the 2D map.
        """
    def setMap(self, map: numpy.ndarray) -> None:
        """
        Sets the map; the values are copied into the buffer payload.
        
        Parameter ``map``:
            2D float32 array: its rows become the map's rows (values in row-major
            order, width values per row, height rows)
        
        Raises a runtime error when the value count is not width x height.
        """
    def transformTo(self, target: vantrel.ImgTransformation) -> Map2D:
        """
        Returns a new Map2D message with the transformation metadata replaced by the
        target transformation; values and dimensions are unchanged.
        
        Parameter ``target``:
            Target image transformation.
        
        Raises a runtime error when this message carries no transformation metadata.
        """
class Prediction:
    """
    Single predicted value.
    
    The serialised value type held by Predictions.
    """
    def __init__(self) -> None:
        ...
    @property
    def prediction(self) -> float:
        """
        The predicted value.
        """
    @prediction.setter
    def prediction(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class Predictions(vantrel.Buffer, vantrel.Transformable):
    """
    Predictions message.
    
    Carries the predicted value or values of a regression model, in the order the
    model emitted them. Carries no predictions when the parsed tensor is empty.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getFirstPrediction(self) -> float:
        """
        Returns the first predicted value, for single-prediction models.
        
        Raises a runtime error when the message holds no predictions.
        """
    def getVisualizationMessage(self) -> vantrel.ImgAnnotations | vantrel.ImgFrame | None:
        """
        Returns ImgAnnotations with each predicted value drawn as text, one below the
        other; None when no transformation metadata is available to lay them out.
        """
    def transformTo(self, target: vantrel.ImgTransformation) -> Predictions:
        """
        Returns a new message whose transformation metadata is replaced by the target.
        
        Parameter ``target``:
            Target image transformation.
        
        The predictions are unchanged: regression results carry no spatial data.
        """
    @property
    def predictions(self) -> list[Prediction]:
        """
        Predicted values, in the order the model emitted them.
        """
    @predictions.setter
    def predictions(self, arg1: collections.abc.Sequence[Prediction]) -> None:
        ...
class MultiDeviceCalibrationControl(vantrel.Buffer):
    """
    One-shot lifecycle commands for the MultiDeviceCalibration node.
    
    Configuration belongs to the node and must be set on it before start. The
    control message contains no performance or device-mutation commands.
    """
    class Commands:
        class Start:
            def __init__(self) -> None:
                ...
        class Stop:
            def __init__(self) -> None:
                ...
        class Reset:
            def __init__(self) -> None:
                ...
    @staticmethod
    def reset() -> MultiDeviceCalibrationControl:
        ...
    @staticmethod
    def start() -> MultiDeviceCalibrationControl:
        ...
    @staticmethod
    def stop() -> MultiDeviceCalibrationControl:
        ...
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: MultiDeviceCalibrationControl.Commands.Start) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: MultiDeviceCalibrationControl.Commands.Stop) -> None:
        ...
    @typing.overload
    def __init__(self, arg0: MultiDeviceCalibrationControl.Commands.Reset) -> None:
        ...
class MultiDeviceCalibrationResult(vantrel.Buffer):
    """
    Final result of running multi-device calibration.
    
    The result includes the estimated cross-device calibration graph (only when the
    run passed), metrics evaluating the reliability of the estimate (dataConfidence)
    and the quality of the data used to compute it (sampsonError), and a
    human-readable description of why a run did not pass (info). The graph is a
    snapshot that the node never applies to a device or pipeline: getHandler()
    resolves it, and the pipeline's setMultiDeviceCalibration stores it on a pipeline.
    """
    info: str
    passed: bool
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, info: str) -> None:
        ...
    def getHandler(self) -> MultiDeviceCalibrationHandler | None:
        """
        Build a MultiDeviceCalibrationHandler from the calibration graph.
        
        Returns:
            The handler, or None when the result carries no graph
        """
    @property
    def dataConfidence(self) -> float:
        ...
    @dataConfidence.setter
    def dataConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def graph(self) -> list[vantrel.MultiDeviceExtrinsics] | None:
        ...
    @graph.setter
    def graph(self, arg1: collections.abc.Sequence[vantrel.MultiDeviceExtrinsics] | None) -> None:
        ...
    @property
    def sampsonError(self) -> float:
        ...
    @sampsonError.setter
    def sampsonError(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class ClassificationSequenceParserConfig(vantrel.Buffer):
    """
    Runtime configuration for ClassificationSequenceParser.
    """
    concatenateClasses: bool
    removeDuplicates: bool
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConcatenateClasses(self) -> bool:
        """
        Gets whether decoded class labels are concatenated.
        
        Returns:
            Whether class labels are concatenated
        """
    def getIgnoredIndexes(self) -> list[int]:
        """
        Gets the class indexes ignored while decoding the sequence.
        
        Returns:
            Ignored class indexes
        """
    def getRemoveDuplicates(self) -> bool:
        """
        Gets whether consecutive duplicate classes are removed.
        
        Returns:
            Whether duplicate classes are removed
        """
    def setConcatenateClasses(self, enabled: bool) -> None:
        """
        Sets whether decoded class labels are concatenated.
        
        Parameter ``concatenateClasses``:
            Whether class labels are concatenated
        """
    def setIgnoredIndexes(self, indexes: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Sets the class indexes ignored while decoding the sequence.
        
        Parameter ``indexes``:
            Nonnegative class indexes to ignore
        """
    def setRemoveDuplicates(self, enabled: bool) -> None:
        """
        Sets whether consecutive duplicate classes are removed.
        
        Parameter ``removeDuplicates``:
            Whether duplicate classes are removed
        """
    def validate(self) -> bool:
        """
        Validates this configuration.
        
        Returns:
            True when every ignored index is nonnegative (an empty list passes)
        """
    @property
    def ignoredIndexes(self) -> list[int]:
        ...
    @ignoredIndexes.setter
    def ignoredIndexes(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class FastSAMParserConfig(vantrel.Buffer):
    """
    Runtime configuration for FastSAMParser.
    """
    class Prompt:
        """
        Prompt mode used to select emitted segmentation masks.
        
        Members:
        
          EVERYTHING : Keep all detected instances.
        
          POINT : Select instances using a point and point label.
        
          BOUNDING_BOX : Select an instance using a bounding box.
        """
        BOUNDING_BOX: typing.ClassVar[FastSAMParserConfig.Prompt]
        EVERYTHING: typing.ClassVar[FastSAMParserConfig.Prompt]
        POINT: typing.ClassVar[FastSAMParserConfig.Prompt]
        __members__: typing.ClassVar[dict[str, FastSAMParserConfig.Prompt]]
        @typing.overload
        def __eq__(self, other: FastSAMParserConfig.Prompt) -> bool:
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
        def __ne__(self, other: FastSAMParserConfig.Prompt) -> bool:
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
    prompt: FastSAMParserConfig.Prompt
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getBoundingBox(self) -> typing.Annotated[list[int], "FixedSize(4)"] | None:
        """
        Gets the prompt bounding box.
        
        Returns:
            Optional bounding box as {x1, y1, x2, y2}
        """
    def getConfidenceThreshold(self) -> float:
        """
        Gets the minimum detection confidence.
        
        Returns:
            Confidence threshold
        """
    def getIouThreshold(self) -> float:
        """
        Gets the intersection-over-union threshold.
        
        Returns:
            IoU threshold
        """
    def getMaskConfidence(self) -> float:
        """
        Gets the threshold used to binarize instance masks.
        
        Returns:
            Mask confidence threshold
        """
    def getPointLabel(self) -> int | None:
        """
        Gets the prompt point label.
        
        Returns:
            Optional point label
        """
    def getPoints(self) -> tuple[int, int] | None:
        """
        Gets the prompt point.
        
        Returns:
            Optional prompt point as (x, y)
        """
    def getPrompt(self) -> FastSAMParserConfig.Prompt:
        """
        Gets the prompt mode.
        
        Returns:
            Prompt mode
        """
    def setBoundingBox(self, boundingBox: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(4)"]) -> None:
        """
        Sets the prompt bounding box.
        
        Parameter ``boundingBox``:
            Bounding box as {x1, y1, x2, y2}, with ordered coordinates and
            positive x2/y2
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the minimum detection confidence.
        
        Parameter ``threshold``:
            Confidence threshold in the range [0, 1]
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the intersection-over-union threshold used by non-maximum suppression.
        
        Parameter ``threshold``:
            IoU threshold in the range [0, 1]
        """
    def setMaskConfidence(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the threshold used to binarize instance masks.
        
        Parameter ``threshold``:
            Mask confidence threshold in the range [0, 1]
        """
    def setPointLabel(self, label: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the prompt point label.
        
        Parameter ``label``:
            Point label, 0 for negative or 1 for positive
        """
    def setPoints(self, x: typing.SupportsInt | typing.SupportsIndex, y: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the prompt point.
        
        Parameter ``x``:
            Point x coordinate
        
        Parameter ``y``:
            Point y coordinate
        """
    def setPrompt(self, prompt: FastSAMParserConfig.Prompt) -> None:
        """
        Sets the prompt mode.
        
        Parameter ``prompt``:
            Prompt mode. The point (and point label) or bounding box that the
            mode requires must already be set.
        """
    def validate(self) -> bool:
        """
        Validates thresholds, prompt payload, point label, and bounding-box coordinates.
        
        Returns:
            True if the complete configuration is valid
        """
    @property
    def boundingBox(self) -> typing.Annotated[list[int], "FixedSize(4)"] | None:
        ...
    @boundingBox.setter
    def boundingBox(self, arg1: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(4)"] | None) -> None:
        ...
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def iouThreshold(self) -> float:
        ...
    @iouThreshold.setter
    def iouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maskConfidence(self) -> float:
        ...
    @maskConfidence.setter
    def maskConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def pointLabel(self) -> int | None:
        ...
    @pointLabel.setter
    def pointLabel(self, arg1: typing.SupportsInt | typing.SupportsIndex | None) -> None:
        ...
    @property
    def points(self) -> tuple[int, int] | None:
        ...
    @points.setter
    def points(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
class HRNetParserConfig(vantrel.Buffer):
    """
    Runtime configuration for HRNetParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getScoreThreshold(self) -> float:
        """
        Gets the minimum keypoint score.
        
        Returns:
            Score threshold
        """
    def setScoreThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the minimum keypoint score.
        
        Parameter ``threshold``:
            Score threshold in the range [0, 1]
        """
    def validate(self) -> bool:
        """
        Validates this configuration.
        
        Returns:
            True when the score threshold lies in [0, 1]
        """
    @property
    def scoreThreshold(self) -> float:
        ...
    @scoreThreshold.setter
    def scoreThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class MLSDParserConfig(vantrel.Buffer):
    """
    Runtime configuration for MLSDParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getDistanceThreshold(self) -> float:
        """
        Gets the distance threshold used while decoding line segments.
        
        Returns:
            Distance threshold
        """
    def getScoreThreshold(self) -> float:
        """
        Gets the minimum candidate score.
        
        Returns:
            Score threshold
        """
    def getTopK(self) -> int:
        """
        Gets the number of highest-scoring candidates retained for decoding.
        
        Returns:
            Candidate count
        """
    def setDistanceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the distance threshold used while decoding line segments.
        
        Parameter ``threshold``:
            Nonnegative distance threshold
        """
    def setScoreThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the minimum candidate score.
        
        Parameter ``threshold``:
            Score threshold in the range [0, 1]
        """
    def setTopK(self, topK: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the number of highest-scoring candidates retained for decoding.
        
        Parameter ``topK``:
            Positive candidate count
        """
    def validate(self) -> bool:
        """
        Validates this configuration.
        
        Returns:
            True when the candidate count is positive, the score threshold lies in
            [0, 1] and the distance threshold is nonnegative
        """
    @property
    def distanceThreshold(self) -> float:
        ...
    @distanceThreshold.setter
    def distanceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def scoreThreshold(self) -> float:
        ...
    @scoreThreshold.setter
    def scoreThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def topK(self) -> int:
        ...
    @topK.setter
    def topK(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class MPPalmDetectionParserConfig(vantrel.Buffer):
    """
    Runtime configuration for MPPalmDetectionParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> float:
        """
        Gets the minimum detection confidence.
        
        Returns:
            Confidence threshold
        """
    def getIouThreshold(self) -> float:
        """
        Gets the intersection-over-union threshold.
        
        Returns:
            IoU threshold
        """
    def getMaxDetections(self) -> int:
        """
        Gets the maximum number of emitted detections.
        
        Returns:
            Maximum detection count
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the minimum detection confidence.
        
        Parameter ``threshold``:
            Confidence threshold in the range [0, 1]
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the intersection-over-union threshold used by non-maximum suppression.
        
        Parameter ``threshold``:
            IoU threshold in the range [0, 1]
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of emitted detections.
        
        Parameter ``maxDetections``:
            Positive maximum detection count
        """
    def validate(self) -> bool:
        """
        Validates this configuration.
        
        Returns:
            True when both thresholds lie in [0, 1] and the maximum detection count
            is positive
        """
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def iouThreshold(self) -> float:
        ...
    @iouThreshold.setter
    def iouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxDetections(self) -> int:
        ...
    @maxDetections.setter
    def maxDetections(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class MapOutputParserConfig(vantrel.Buffer):
    """
    Runtime configuration for MapOutputParser.
    """
    minMaxScaling: bool
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getMinMaxScaling(self) -> bool:
        """
        Gets whether output values are scaled using their minimum and maximum.
        
        Returns:
            Whether min-max scaling is enabled
        """
    def setMinMaxScaling(self, enabled: bool) -> None:
        """
        Sets whether output values are scaled using their minimum and maximum.
        
        Parameter ``enabled``:
            Whether min-max scaling is enabled
        """
    def validate(self) -> bool:
        """
        Validates this configuration.
        
        Returns:
            True because every value of the boolean option is valid
        """
class PPTextDetectionParserConfig(vantrel.Buffer):
    """
    Runtime configuration for PPTextDetectionParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> float:
        """
        Gets the minimum detection confidence.
        
        Returns:
            Confidence threshold
        """
    def getMaskThreshold(self) -> float:
        """
        Gets the threshold applied to the text probability mask.
        
        Returns:
            Mask threshold
        """
    def getMaxDetections(self) -> int:
        """
        Gets the maximum number of emitted detections.
        
        Returns:
            Maximum detection count
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the minimum detection confidence.
        
        Parameter ``threshold``:
            Confidence threshold in the range [0, 1]
        """
    def setMaskThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the threshold applied to the text probability mask.
        
        Parameter ``threshold``:
            Mask threshold in the range [0, 1]
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of emitted detections.
        
        Parameter ``maxDetections``:
            Positive maximum detection count
        """
    def validate(self) -> bool:
        """
        Validates this configuration.
        
        Returns:
            True when both thresholds lie in [0, 1] and the maximum detection count
            is positive
        """
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maskThreshold(self) -> float:
        ...
    @maskThreshold.setter
    def maskThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxDetections(self) -> int:
        ...
    @maxDetections.setter
    def maxDetections(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class RFDETRParserConfig(vantrel.Buffer):
    """
    Runtime configuration for RFDETRParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> float:
        """
        Get the minimum detection confidence.
        
        Returns:
            Confidence threshold in the inclusive range [0, 1]
        """
    def getMaskConfidence(self) -> float:
        """
        Get the minimum per-pixel confidence used when creating instance masks.
        
        Returns:
            Mask confidence threshold in the inclusive range [0, 1]
        """
    def getMaxDetections(self) -> int:
        """
        Get the maximum number of detections to retain.
        
        Returns:
            Maximum detection count
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the minimum detection confidence.
        
        Parameter ``threshold``:
            Confidence threshold in the inclusive range [0, 1]
        """
    def setMaskConfidence(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the minimum per-pixel confidence used when creating instance masks.
        
        Parameter ``threshold``:
            Mask confidence threshold in the inclusive range [0, 1]
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the maximum number of detections to retain.
        
        Parameter ``maxDetections``:
            Maximum detection count, which must be positive
        """
    def validate(self) -> bool:
        """
        Check whether all configuration values are valid.
        
        Returns:
            True when both confidence thresholds lie in [0, 1] and the maximum
            detection count is positive
        """
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maskConfidence(self) -> float:
        ...
    @maskConfidence.setter
    def maskConfidence(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxDetections(self) -> int:
        ...
    @maxDetections.setter
    def maxDetections(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SCRFDParserConfig(vantrel.Buffer):
    """
    Runtime configuration for SCRFDParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> float:
        """
        Get the minimum detection confidence.
        
        Returns:
            Confidence threshold in the inclusive range [0, 1]
        """
    def getIouThreshold(self) -> float:
        """
        Get the non-maximum suppression intersection-over-union threshold.
        
        Returns:
            Intersection-over-union threshold in the inclusive range [0, 1]
        """
    def getMaxDetections(self) -> int:
        """
        Get the maximum number of post-suppression detections to retain.
        
        Returns:
            Maximum post-suppression detection count
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the minimum detection confidence.
        
        Parameter ``threshold``:
            Confidence threshold in the inclusive range [0, 1]
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the non-maximum suppression intersection-over-union threshold.
        
        Parameter ``threshold``:
            Intersection-over-union threshold in the inclusive range [0, 1]
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the maximum number of post-suppression detections to retain.
        
        Parameter ``maxDetections``:
            Maximum detection count, which must be positive
        """
    def validate(self) -> bool:
        """
        Check whether all configuration values are valid.
        
        Returns:
            True when both thresholds lie in [0, 1] and the maximum detection count
            is positive
        """
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def iouThreshold(self) -> float:
        ...
    @iouThreshold.setter
    def iouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxDetections(self) -> int:
        ...
    @maxDetections.setter
    def maxDetections(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class SuperAnimalParserConfig(vantrel.Buffer):
    """
    Runtime configuration for SuperAnimalParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getScoreThreshold(self) -> float:
        """
        Get the minimum keypoint score.
        
        Returns:
            Score threshold in the inclusive range [0, 1]
        """
    def setScoreThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the minimum keypoint score.
        
        Parameter ``threshold``:
            Score threshold in the inclusive range [0, 1]
        """
    def validate(self) -> bool:
        """
        Check whether all configuration values are valid.
        
        Returns:
            True when the score threshold lies in [0, 1]
        """
    @property
    def scoreThreshold(self) -> float:
        ...
    @scoreThreshold.setter
    def scoreThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class XFeatMonoParserConfig(vantrel.Buffer):
    """
    Runtime configuration for XFeatMonoParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getMaxKeypoints(self) -> int:
        """
        Get the maximum number of keypoints to retain per frame.
        
        Returns:
            Maximum keypoint count
        """
    def setMaxKeypoints(self, maxKeypoints: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the maximum number of keypoints to retain per frame.
        
        Parameter ``maxKeypoints``:
            Maximum keypoint count, which must be positive
        """
    def validate(self) -> bool:
        """
        Check whether all configuration values are valid.
        
        Returns:
            True when the maximum keypoint count is positive
        """
    @property
    def maxKeypoints(self) -> int:
        ...
    @maxKeypoints.setter
    def maxKeypoints(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class XFeatStereoParserConfig(vantrel.Buffer):
    """
    Runtime configuration for XFeatStereoParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getMaxKeypoints(self) -> int:
        """
        Get the maximum number of keypoints to retain from each frame in the stereo
        pair.
        
        Returns:
            Maximum keypoint count applied to each frame
        """
    def setMaxKeypoints(self, maxKeypoints: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the maximum number of keypoints to retain from each frame in the stereo
        pair.
        
        Parameter ``maxKeypoints``:
            Maximum keypoint count, which must be positive
        """
    def validate(self) -> bool:
        """
        Check whether all configuration values are valid.
        
        Returns:
            True when the maximum keypoint count is positive
        """
    @property
    def maxKeypoints(self) -> int:
        ...
    @maxKeypoints.setter
    def maxKeypoints(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class YuNetParserConfig(vantrel.Buffer):
    """
    Runtime configuration for YuNetParser.
    """
    def __init__(self) -> None:
        ...
    def __repr__(self) -> str:
        ...
    def getConfidenceThreshold(self) -> float:
        """
        Get the minimum face detection confidence.
        
        Returns:
            Confidence threshold in the inclusive range [0, 1]
        """
    def getIouThreshold(self) -> float:
        """
        Get the non-maximum suppression intersection-over-union threshold.
        
        Returns:
            Intersection-over-union threshold in the inclusive range [0, 1]
        """
    def getMaxDetections(self) -> int:
        """
        Get the maximum number of detections to retain.
        
        Returns:
            Maximum detection count; a value less than or equal to zero means
            unlimited
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the minimum face detection confidence.
        
        Parameter ``threshold``:
            Confidence threshold in the inclusive range [0, 1]
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Set the non-maximum suppression intersection-over-union threshold.
        
        Parameter ``threshold``:
            Intersection-over-union threshold in the inclusive range [0, 1]
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Set the maximum number of detections to retain.
        
        Parameter ``maxDetections``:
            Maximum detection count; a value less than or equal to zero means
            unlimited
        """
    def validate(self) -> bool:
        """
        Check whether all configuration values are valid.
        
        Returns:
            True when both thresholds lie in [0, 1]; any maximum detection count is
            valid
        """
    @property
    def confidenceThreshold(self) -> float:
        ...
    @confidenceThreshold.setter
    def confidenceThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def iouThreshold(self) -> float:
        ...
    @iouThreshold.setter
    def iouThreshold(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
    @property
    def maxDetections(self) -> int:
        ...
    @maxDetections.setter
    def maxDetections(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class ClassificationSequenceParserProperties:
    initialConfig: ClassificationSequenceParserConfig
    isSoftmax: bool
    outputLayerName: str
    @property
    def classes(self) -> list[str]:
        ...
    @classes.setter
    def classes(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def nClasses(self) -> int:
        ...
    @nClasses.setter
    def nClasses(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class FastSAMParserProperties:
    initialConfig: FastSAMParserConfig
    protosOutput: str
    @property
    def maskOutputs(self) -> list[str]:
        ...
    @maskOutputs.setter
    def maskOutputs(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def numClasses(self) -> int:
        ...
    @numClasses.setter
    def numClasses(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def yoloOutputs(self) -> list[str]:
        ...
    @yoloOutputs.setter
    def yoloOutputs(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
class HRNetParserProperties:
    initialConfig: HRNetParserConfig
    outputLayerName: str
    @property
    def edges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        ...
    @edges.setter
    def edges(self, arg1: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @property
    def labelNames(self) -> list[str]:
        ...
    @labelNames.setter
    def labelNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
class MapOutputParserProperties:
    initialConfig: MapOutputParserConfig
    outputLayerName: str
class MLSDParserProperties:
    initialConfig: MLSDParserConfig
    outputLayerHeat: str
    outputLayerTPMap: str
    @property
    def inputSize(self) -> tuple[int, int]:
        ...
    @inputSize.setter
    def inputSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
class MPPalmDetectionParserProperties:
    initialConfig: MPPalmDetectionParserConfig
    @property
    def labelNames(self) -> list[str]:
        ...
    @labelNames.setter
    def labelNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def outputLayerNames(self) -> list[str]:
        ...
    @outputLayerNames.setter
    def outputLayerNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def scale(self) -> int:
        ...
    @scale.setter
    def scale(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
class PPTextDetectionParserProperties:
    initialConfig: PPTextDetectionParserConfig
    outputLayerName: str
class RFDETRParserProperties:
    initialConfig: RFDETRParserConfig
    @property
    def inputSize(self) -> tuple[int, int] | None:
        ...
    @inputSize.setter
    def inputSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
    @property
    def labelNames(self) -> list[str]:
        ...
    @labelNames.setter
    def labelNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def outputLayerNames(self) -> list[str]:
        ...
    @outputLayerNames.setter
    def outputLayerNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
class SCRFDParserProperties:
    initialConfig: SCRFDParserConfig
    @property
    def featStrideFpn(self) -> list[int]:
        ...
    @featStrideFpn.setter
    def featStrideFpn(self, arg1: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def inputSize(self) -> tuple[int, int]:
        ...
    @inputSize.setter
    def inputSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def labelNames(self) -> list[str]:
        ...
    @labelNames.setter
    def labelNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def numAnchors(self) -> int:
        ...
    @numAnchors.setter
    def numAnchors(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def outputLayerNames(self) -> list[str]:
        ...
    @outputLayerNames.setter
    def outputLayerNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
class SuperAnimalParserProperties:
    initialConfig: SuperAnimalParserConfig
    outputLayerName: str
    @property
    def edges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        ...
    @edges.setter
    def edges(self, arg1: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        ...
    @property
    def labelNames(self) -> list[str]:
        ...
    @labelNames.setter
    def labelNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
    @property
    def nKeypoints(self) -> int:
        ...
    @nKeypoints.setter
    def nKeypoints(self, arg1: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    @property
    def scaleFactor(self) -> float:
        ...
    @scaleFactor.setter
    def scaleFactor(self, arg1: typing.SupportsFloat | typing.SupportsIndex) -> None:
        ...
class XFeatMonoParserProperties:
    initialConfig: XFeatMonoParserConfig
    outputLayerFeats: str
    outputLayerHeatmaps: str
    outputLayerKeypoints: str
    @property
    def inputSize(self) -> tuple[int, int]:
        ...
    @inputSize.setter
    def inputSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def originalSize(self) -> tuple[int, int] | None:
        ...
    @originalSize.setter
    def originalSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
class XFeatStereoParserProperties:
    initialConfig: XFeatStereoParserConfig
    outputLayerFeats: str
    outputLayerHeatmaps: str
    outputLayerKeypoints: str
    @property
    def inputSize(self) -> tuple[int, int]:
        ...
    @inputSize.setter
    def inputSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex]) -> None:
        ...
    @property
    def originalSize(self) -> tuple[int, int] | None:
        ...
    @originalSize.setter
    def originalSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
class YuNetParserProperties:
    confOutputLayerName: str
    initialConfig: YuNetParserConfig
    iouOutputLayerName: str
    locOutputLayerName: str
    @property
    def inputSize(self) -> tuple[int, int] | None:
        ...
    @inputSize.setter
    def inputSize(self, arg1: tuple[typing.SupportsInt | typing.SupportsIndex, typing.SupportsInt | typing.SupportsIndex] | None) -> None:
        ...
    @property
    def labelNames(self) -> list[str]:
        ...
    @labelNames.setter
    def labelNames(self, arg1: collections.abc.Sequence[str]) -> None:
        ...
class MultiDeviceCalibrationHandler:
    """
    Resolves cross-device calibration edges into a common origin for each connected
    component.
    
    The input graph is a forest, and every edge endpoint must be a device's local
    calibration origin (each device takes part with one socket). The origin of each
    connected component is selected automatically as the lowest (device ID, socket)
    coordinate-system pair.
    """
    @staticmethod
    def fromJson(calibrationDataJson: typing.Any) -> MultiDeviceCalibrationHandler:
        """
        Construct and validate a handler from its JSON representation.
        """
    @typing.overload
    def __init__(self) -> None:
        ...
    @typing.overload
    def __init__(self, graph: collections.abc.Sequence[vantrel.MultiDeviceExtrinsics]) -> None:
        ...
    @typing.overload
    def __init__(self, calibrationDataPath: os.PathLike[str] | str | bytes) -> None:
        """
        Construct and validate a handler from a JSON file.
        """
    def getDeviceSocket(self, deviceId: str) -> vantrel.CameraBoardSocket | None:
        """
        Get the local calibration-origin socket used by a device in the graph.
        
        Returns:
            The socket, or None when the device takes no part in the graph
        """
    def getExtrinsicsToOrigin(self, deviceId: str, localOriginSocket: vantrel.CameraBoardSocket) -> vantrel.Extrinsics | None:
        """
        Get the transform from a device's local calibration origin to its connected
        component's automatically selected origin.
        
        Returns:
            Meter-normalized extrinsics, or None when the device takes no part in the
            graph
        
        Raises ValueError when the graph is invalid or the given local socket does not
        match the graph.
        """
    def getGraph(self) -> list[vantrel.MultiDeviceExtrinsics]:
        """
        Return the validated, meter-normalized calibration edges.
        """
    def toJson(self) -> dict[str, typing.Any]:
        """
        Return the handler's JSON representation with translations in centimeters.
        """
    def toJsonFile(self, destPath: os.PathLike[str] | str | bytes) -> bool:
        """
        Write the handler's centimeter-normalized JSON representation to a file.
        """
def __getattr__(name: str) -> typing.Any:
    ...
