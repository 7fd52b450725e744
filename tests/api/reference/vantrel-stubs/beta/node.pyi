"""
Experimental nodes
"""
from __future__ import annotations
import collections.abc
import typing
import vantrel
import vantrel.beta
import vantrel.nn_archive.v1
import vantrel.node
__all__: list[str] = ['ClassificationParser', 'ClassificationSequenceParser', 'EmbeddingsParser', 'FastSAMParser', 'HRNetParser', 'ImageOutputParser', 'KeypointParser', 'LaneDetectionParser', 'MLSDParser', 'MPPalmDetectionParser', 'MapOutputParser', 'MultiDeviceCalibration', 'PPTextDetectionParser', 'RFDETRParser', 'RegressionParser', 'SCRFDParser', 'SuperAnimalParser', 'ToFStereoFusion', 'XFeatMonoParser', 'XFeatStereoParser', 'YuNetParser']
class ToFStereoFusion(vantrel.DeviceNode):
    """
    Experimental node that fuses aligned time-of-flight depth with neural stereo depth.
    
    Built from a left and a right camera, it configures its internal ToF, neural-depth,
    alignment, synchronisation and fusion-network stages. Supported on ZQV4 devices
    only: creating it for a ZQV2 device raises an exception.
    """
    def build(self, left: vantrel.node.Camera, right: vantrel.node.Camera, fps: typing.SupportsFloat | typing.SupportsIndex = 30.0) -> ToFStereoFusion:
        """
        Configure the fusion from a synchronised left and right camera pair. Supported on
        ZQV4 devices only.
        
        Parameter ``left``:
            Left camera node
        
        Parameter ``right``:
            Right camera node
        
        Parameter ``fps``:
            Frame rate of the neural-depth camera inputs and of the time-of-flight
            subnode; must be finite and positive. Defaults to 30.
        
        Returns:
            The node itself
        """
    @property
    def confidence(self) -> vantrel.Node.Output:
        """
        Confidence output produced by the ToF-neural fusion network, with the same
        optional crop and transformation as depth.
        """
    @property
    def depth(self) -> vantrel.Node.Output:
        """
        Fused depth output, aligned to the ToF sensor. Optional cropping updates
        intrinsics and preserves the ToF camera pose.
        """
    @property
    def initialConfig(self) -> vantrel.ToFStereoFusionConfig:
        ...
    @property
    def inputLeft(self) -> vantrel.Node.Input:
        """
        Left camera input used when the node runs outside the ZQV4 device build.
        """
    @property
    def inputRight(self) -> vantrel.Node.Input:
        """
        Right camera input used when the node runs outside the ZQV4 device build.
        """
    @property
    def neuralDepth(self) -> vantrel.node.NeuralDepth:
        ...
    @property
    def neuralNetwork(self) -> vantrel.node.NeuralNetwork:
        ...
    @property
    def tof(self) -> vantrel.node.ToF:
        ...
class ClassificationParser(vantrel.DeviceNode):
    """
    ClassificationParser node. Turns the raw output of a classification network
    into a Classifications message with class names and scores sorted in
    descending order of score.
    
    The parser consumes a single output tensor: when the incoming NNData holds
    exactly one tensor it is selected automatically, otherwise the output layer
    name must be set explicitly or through an archive head. Raw scores are
    dequantized and flattened; when the model output is not already softmaxed,
    softmax turns the scores into probabilities.
    """
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> ClassificationParser:
        """
        Build ClassificationParser node. Links the output to the node's input and
        configures the parser from the model's ClassificationParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> ClassificationParser:
        """
        Build ClassificationParser node with a specific head of an NNArchive, for models
        with several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getClasses(self) -> list[str]:
        """
        Returns the class names to link with the classification scores.
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def getSoftmax(self) -> bool:
        """
        Returns whether the model output is treated as already softmaxed.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setClasses(self, classes: collections.abc.Sequence[str]) -> None:
        """
        Sets the class names to link with the classification scores.
        
        The names are expected in the order of the network's output, and their
        number must match the number of scores that the model produces.
        
        Parameter ``classes``:
            Vector of class names
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        ClassificationParser head; use setNNArchiveHead() to select a head of a
        multi-head archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a
        ClassificationParser head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    def setSoftmax(self, isSoftmax: bool) -> None:
        """
        Sets whether the model output is already softmaxed.
        
        When false, the parser applies softmax to turn the raw scores into
        probabilities.
        
        Parameter ``isSoftmax``:
            True when the model output is already softmaxed
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with classification data to parse.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs a Classifications message with classes and scores sorted in
        descending order of score.
        """
class ClassificationSequenceParser(vantrel.DeviceNode):
    """
    ClassificationSequenceParser node. Turns the raw output of a classification
    sequence network into a Classifications message with class names and scores
    ordered by their position in the sequence.
    
    The model predicts a class several times and returns the list of predicted
    classes, one per relative step of the sequence. Besides time series
    classification the parser serves text recognition models, where a word is
    read as a sequence of characters (classes). It consumes a single output tensor
    of shape (sequenceLength, nClasses), (1, sequenceLength, nClasses) or
    (sequenceLength, nClasses, 1); tensor selection works as for
    ClassificationParser. Raw scores are dequantized and, when the model output is
    not already softmaxed, softmax is applied along each sequence step.
    """
    Properties = vantrel.beta.ClassificationSequenceParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> ClassificationSequenceParser:
        """
        Build ClassificationSequenceParser node. Links the output to the node's input
        and configures the parser from the model's ClassificationSequenceParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> ClassificationSequenceParser:
        """
        Build ClassificationSequenceParser node with a specific head of an NNArchive,
        for models with several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getClasses(self) -> list[str]:
        """
        Returns the class names to link with the per-step classification scores.
        """
    def getConcatenateClasses(self) -> bool:
        """
        Returns whether the remaining classes are concatenated.
        """
    def getIgnoredIndexes(self) -> list[int]:
        """
        Returns the class indexes ignored during classification sequence generation.
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def getRemoveDuplicates(self) -> bool:
        """
        Returns whether consecutive duplicate classes are removed from the sequence.
        """
    def getSoftmax(self) -> bool:
        """
        Returns whether the model output is treated as already softmaxed.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setClasses(self, classes: collections.abc.Sequence[str]) -> None:
        """
        Sets the class names to link with the per-step classification scores.
        
        The names are expected in the order of the network's output, and their
        number must match the number of scores the model produces at each sequence
        step.
        
        Parameter ``classes``:
            Vector of class names
        """
    def setConcatenateClasses(self, concatenateClasses: bool) -> None:
        """
        Sets whether the remaining classes are concatenated, mostly for text: when
        every class name is at most one character long they are joined and split
        into words at whitespace, each word scored by the mean of its characters;
        otherwise all names are joined with spaces into one class with the mean
        score.
        
        Parameter ``concatenateClasses``:
            True to concatenate the classes
        
        Note:
            Configures the startup behaviour; a ClassificationSequenceParserConfig sent
            to inputConfig changes it after the pipeline starts.
        """
    def setIgnoredIndexes(self, ignoredIndexes: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Sets the class indexes to ignore while the sequence is generated, for
        example a background class or a blank: steps whose most probable class
        index is listed are dropped. Every index must lie in [0, nClasses - 1].
        
        Parameter ``ignoredIndexes``:
            Vector of class indexes to ignore
        
        Note:
            Configures the startup behaviour; a ClassificationSequenceParserConfig sent
            to inputConfig changes it after the pipeline starts.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        ClassificationSequenceParser head; use setNNArchiveHead() to select a head of a
        multi-head archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a
        ClassificationSequenceParser head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRemoveDuplicates(self, removeDuplicates: bool) -> None:
        """
        Sets whether consecutive duplicate classes are removed from the sequence.
        
        Only consecutive duplicates go; repeats separated by other classes stay.
        
        Parameter ``removeDuplicates``:
            True to remove consecutive duplicates
        
        Note:
            Configures the startup behaviour; a ClassificationSequenceParserConfig sent
            to inputConfig changes it after the pipeline starts.
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    def setSoftmax(self, isSoftmax: bool) -> None:
        """
        Sets whether the model output is already softmaxed.
        
        When false, softmax is applied along each sequence step.
        
        Parameter ``isSoftmax``:
            True when the model output is already softmaxed
        """
    @property
    def initialConfig(self) -> vantrel.beta.ClassificationSequenceParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with classification sequence data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: when synchronized, one configuration is
        consumed per frame; otherwise all queued configurations are drained and the
        newest valid one is used.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs a Classifications message with classes and scores ordered by their
        position in the sequence.
        """
class EmbeddingsParser(vantrel.DeviceNode):
    """
    EmbeddingsParser node. Checks the raw output of an embeddings model head and
    forwards it unchanged as an NNData message.
    
    It expects a single output tensor carrying the embedding vector: when the
    output layer name is left unset, every incoming NNData must contain exactly
    one tensor, else the message is rejected. The message is forwarded without
    modification, so all tensors, the sequence number, the timestamps and the
    image transformation metadata are kept.
    """
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> EmbeddingsParser:
        """
        Build EmbeddingsParser node. Links the output to the node's input and configures
        the parser from the model's EmbeddingsParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> EmbeddingsParser:
        """
        Build EmbeddingsParser node with a specific head of an NNArchive, for models
        with several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer carrying the embeddings.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        EmbeddingsParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a EmbeddingsParser
        head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer carrying the embeddings.
        
        When left empty, the parser requires the incoming NNData to contain exactly
        one tensor and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with embeddings data to validate and forward.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs the unchanged NNData message containing the embeddings output layer.
        """
class FastSAMParser(vantrel.DeviceNode):
    """
    FastSAMParser node. Decodes the outputs of the FastSAM segmentation network into
    a SegmentationMask message in which every pixel holds the index of the instance
    it belongs to and 255 marks background; a prompt selects the emitted instances:
    everything, a bounding box or a point.
    
    The parser consumes the model's YOLO detection outputs (NCHW tensors of shape
    (1, numClasses + 5, gridH, gridW)), sorted by layer name and decoded
    anchor-free with the strides 8, 16 and 32 in that order; the per-head
    mask-coefficient outputs ((1, numPrototypes, gridH, gridW)), sorted by layer
    name and paired with the YOLO outputs; and the prototype-masks output
    ((1, numPrototypes, protoH, protoW)). The model input size is the grid of the
    first YOLO output times 8. The boxes pass confidence filtering and non-maximum
    suppression; boxes within 20 pixels of the image border are snapped to it, and
    a box overlapping the whole image with an IoU above 0.9 becomes the whole
    image. Each kept detection's mask is combined from the prototypes, resized to
    the input size with nearest-neighbour interpolation, cropped to its box and
    binarized with the mask confidence. "everything" keeps all detections (later,
    lower-confidence instances overwrite earlier ones on shared pixels); "bbox"
    keeps the one mask with the highest IoU against the prompt box; "point"
    combines the masks that contain the prompt point, adding them for point label 1
    and subtracting them for 0. With no detections the mask is background only.
    """
    Properties = vantrel.beta.FastSAMParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> FastSAMParser:
        """
        Build FastSAMParser node. Links the output to the node's input and configures
        the parser from the model's FastSAMParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> FastSAMParser:
        """
        Build FastSAMParser node with a specific head of an NNArchive, for models with
        several heads. The head's output layer names containing "_yolo" set the YOLO
        output layers and those containing "_masks" the mask output layers, each only
        when at least one name matches; the confidence threshold, the number of classes,
        the NMS threshold, the mask confidence, the prompt, the point, the point label
        and the bounding box are read from the head metadata when present.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getBoundingBox(self) -> typing.Annotated[list[int], "FixedSize(4)"] | None:
        """
        Returns the prompt bounding box as (x1, y1, x2, y2), or None when it is not
        set.
        """
    def getConfidenceThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected objects.
        """
    def getIouThreshold(self) -> float:
        """
        Returns the non-maximum suppression overlap threshold.
        """
    def getMaskConfidence(self) -> float:
        """
        Returns the mask confidence threshold.
        """
    def getMaskOutputs(self) -> list[str]:
        """
        Returns the names of the model's mask-coefficient output layers.
        """
    def getNumClasses(self) -> int:
        """
        Returns the number of classes in the model.
        """
    def getPointLabel(self) -> int | None:
        """
        Returns the prompt point label, or None when it is not set.
        """
    def getPoints(self) -> tuple[int, int] | None:
        """
        Returns the prompt point as (x, y), or None when it is not set.
        """
    def getPrompt(self) -> str:
        """
        Returns the prompt type.
        """
    def getProtosOutput(self) -> str:
        """
        Returns the name of the model's prototype-masks output layer.
        """
    def getYoloOutputs(self) -> list[str]:
        """
        Returns the names of the model's YOLO output layers.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setBoundingBox(self, bbox: typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(4)"]) -> None:
        """
        Sets the prompt bounding box as (x1, y1, x2, y2) in model-input pixels, used by
        the "bbox" prompt, which requires it; its x2 and y2 must not be 0. Unset by
        default.
        
        Parameter ``bbox``:
            Bounding box (x1, y1, x2, y2)
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            FastSAMParserConfig to inputConfig instead.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected objects.
        
        Detections whose score is strictly greater than the threshold are kept.
        Defaults to 0.5.
        
        Parameter ``threshold``:
            Confidence score threshold between 0 and 1
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            FastSAMParserConfig to inputConfig instead.
        """
    def setIouThreshold(self, iouThreshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the non-maximum suppression overlap threshold.
        
        Boxes whose overlap with a kept box is strictly greater than the threshold are
        suppressed. Defaults to 0.5.
        
        Parameter ``iouThreshold``:
            Overlap threshold between 0 and 1
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            FastSAMParserConfig to inputConfig instead.
        """
    def setMaskConfidence(self, maskConfidence: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the mask confidence threshold used to binarize instance masks.
        
        Mask pixels with a sigmoid probability strictly greater than the threshold
        belong to the instance. Defaults to 0.5.
        
        Parameter ``maskConfidence``:
            Mask confidence threshold between 0 and 1
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            FastSAMParserConfig to inputConfig instead.
        """
    def setMaskOutputs(self, maskOutputs: collections.abc.Sequence[str]) -> None:
        """
        Sets the names of the mask-coefficient output layers.
        
        Only names containing "mask" are used, sorted by name and index-aligned with
        the sorted YOLO output layers; when empty, all layer names of the incoming
        NNData containing "mask" are used. Defaults to ["output1_masks",
        "output2_masks", "output3_masks"].
        
        Parameter ``maskOutputs``:
            Mask-coefficient output layer names
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        FastSAMParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a FastSAMParser
        head. The head's output layer names containing "_yolo" set the YOLO output
        layers and those containing "_masks" the mask output layers, each only when at
        least one name matches; the confidence threshold, the number of classes, the NMS
        threshold, the mask confidence, the prompt, the point, the point label and the
        bounding box are read from the head metadata when present.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setNumClasses(self, numClasses: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the number of classes in the model.
        
        The YOLO output tensors must have numClasses + 5 channels. Defaults to 1.
        
        Parameter ``numClasses``:
            Number of classes, greater than 0
        """
    def setPointLabel(self, pointLabel: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the prompt point label used by the "point" prompt, which requires it.
        
        1 adds the instance masks containing the point, 0 subtracts them. Unset by
        default.
        
        Parameter ``pointLabel``:
            Point label, 1 or 0
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            FastSAMParserConfig to inputConfig instead.
        """
    def setPoints(self, x: typing.SupportsInt | typing.SupportsIndex, y: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the prompt point as (x, y) in model-input pixels, used by the "point"
        prompt, which requires it. Unset by default.
        
        Parameter ``x``:
            Horizontal coordinate
        
        Parameter ``y``:
            Vertical coordinate
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            FastSAMParserConfig to inputConfig instead.
        """
    def setPrompt(self, prompt: str) -> None:
        """
        Sets the prompt type.
        
        "everything" emits every detected instance, "bbox" the single instance mask
        with the highest IoU against the prompt bounding box (see setBoundingBox()),
        and "point" the combination of the instance masks containing the prompt point
        (see setPoints() and setPointLabel()). Defaults to "everything".
        
        Parameter ``prompt``:
            One of "everything", "bbox" or "point"
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            FastSAMParserConfig to inputConfig instead.
        """
    def setProtosOutput(self, protosOutput: str) -> None:
        """
        Sets the name of the prototype-masks output layer.
        
        When empty, "protos_output" is used. Defaults to "protos_output".
        
        Parameter ``protosOutput``:
            Prototype-masks output layer name
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    def setYoloOutputs(self, yoloOutputs: collections.abc.Sequence[str]) -> None:
        """
        Sets the names of the model's YOLO output layers.
        
        The layers are processed sorted by name, so the stride-8 head must come first
        in sort order. Defaults to ["output1_yolov8", "output2_yolov8",
        "output3_yolov8"].
        
        Parameter ``yoloOutputs``:
            YOLO output layer names
        """
    @property
    def initialConfig(self) -> vantrel.beta.FastSAMParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with FastSAM data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: when synchronized, one configuration is
        consumed per frame; otherwise all queued configurations are drained and the
        newest valid one is used.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs the SegmentationMask message with the resulting segmentation masks
        given the prompt.
        """
class HRNetParser(vantrel.DeviceNode):
    """
    HRNetParser node. Decodes the heat-map output of an HRNet human pose
    estimation network into one Keypoints message per input.
    
    The parser consumes a single output tensor: when the incoming NNData contains
    exactly one tensor it is selected automatically, otherwise the output layer
    name must be configured, explicitly or through an NNArchive head. The tensor
    is read in NCHW orientation regardless of its stored order; after squeezing a
    leading batch dimension of 1 it must be a 3-dimensional tensor of shape
    (numKeypoints, height, width). For each heat map, the keypoint is the
    position of the maximum value normalized by the heat-map size, and its score
    is that maximum clipped to [0, 1]. Keypoints with a score strictly below the
    score threshold are dropped, and the skeleton edges are remapped to the kept
    keypoints.
    """
    Properties = vantrel.beta.HRNetParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> HRNetParser:
        """
        Build HRNetParser node. Links the output to the node's input and configures the
        parser from the model's HRNetParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> HRNetParser:
        """
        Build HRNetParser node with a specific head of an NNArchive, for models with
        several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        Returns the skeleton edges as pairs of keypoint indices.
        """
    def getLabelNames(self) -> list[str]:
        """
        Returns the label names for the keypoints.
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def getScoreThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected keypoints.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Sets the skeleton edges as pairs of keypoint indices.
        
        They are used for visualizing the skeleton: {{0, 1}, {1, 2}, {2, 3}, {3, 0}}
        connects keypoint 0 to keypoint 1, keypoint 1 to keypoint 2, and so on.
        
        Parameter ``edges``:
            Pairs of keypoint indices
        """
    def setLabelNames(self, labelNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the label names for the keypoints, indexed by keypoint index.
        
        Parameter ``labelNames``:
            Keypoint names
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        HRNetParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a HRNetParser head
        with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    def setScoreThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected keypoints.
        
        Keypoints with a score strictly below it are dropped. Must be between 0 and
        1. This configures startup behaviour: after the pipeline starts, send a
        HRNetParserConfig to inputConfig.
        
        Parameter ``threshold``:
            Score threshold
        """
    @property
    def initialConfig(self) -> vantrel.beta.HRNetParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with heatmaps data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs Keypoints message with the detected body keypoints.
        """
class ImageOutputParser(vantrel.DeviceNode):
    """
    ImageOutputParser node. Turns the output of image-to-image models whose
    output is a modified image (for example DnCNN3 and zero-dce: denoised,
    enhanced) into an ImgFrame message.
    
    It consumes a single output tensor, selected automatically when the incoming
    NNData holds exactly one tensor, read in its stored order. After squeezing a
    leading batch dimension of 1 it must be a 3D image tensor in CHW or HWC
    orientation whose channel dimension is 1 (grayscale) or 3 (colour); the values
    are min-max normalized and scaled to the 8-bit range [0, 255]. A grayscale
    image is sent as a GRAY8 frame; a colour image as a BGR888p frame when the
    pipeline's device platform is ZQV2 and as a BGR888i frame otherwise, a
    pipeline without a device included. The model output is taken as RGB and
    converted to BGR unless the BGR-output flag marks it as BGR already.
    """
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> ImageOutputParser:
        """
        Build ImageOutputParser node. Links the output to the node's input and
        configures the parser from the model's ImageOutputParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> ImageOutputParser:
        """
        Build ImageOutputParser node with a specific head of an NNArchive, for models
        with several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getBGROutput(self) -> bool:
        """
        Returns whether the model output image is in BGR channel order.
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setBGROutput(self, outputIsBGR: bool = True) -> None:
        """
        Sets whether the model output image is in BGR (blue-green-red) channel order.
        
        While false (the default state) a colour output is taken as RGB and its
        channels are swapped to BGR before it is sent.
        
        Parameter ``outputIsBGR``:
            True when the model output is BGR, defaults to true
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        ImageOutputParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a ImageOutputParser
        head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with image tensor data to parse.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs an ImgFrame message with the model's output image, for example a
        denoised or enhanced image.
        """
class KeypointParser(vantrel.DeviceNode):
    """
    KeypointParser node. Turns the raw output of a 2D or 3D keypoint network into
    a Keypoints message.
    
    It consumes a single output tensor: when the incoming NNData holds exactly one
    tensor it is selected automatically, otherwise the output layer name must be
    set explicitly or through an archive head. The number of keypoints must be
    configured before the pipeline starts; the number of coordinates per keypoint
    (2 or 3) follows from the tensor size and that number. Coordinates are divided
    by the scale factor and clipped to [0, 1].
    """
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> KeypointParser:
        """
        Build KeypointParser node. Links the output to the node's input and configures
        the parser from the model's KeypointParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> KeypointParser:
        """
        Build KeypointParser node with a specific head of an NNArchive, for models with
        several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        Returns the skeleton edges as pairs of keypoint indices.
        """
    def getLabelNames(self) -> list[str]:
        """
        Returns the label names for the keypoints.
        """
    def getNumKeypoints(self) -> int | None:
        """
        Returns the number of keypoints the model detects.
        
        Returns:
            The number of keypoints, or None while not configured
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def getScaleFactor(self) -> float:
        """
        Returns the scale factor to divide the keypoint coordinates by.
        """
    def getScoreThreshold(self) -> float | None:
        """
        Returns the confidence score threshold for detected keypoints.
        
        Returns:
            The threshold, or None while not configured
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Sets the skeleton edges as pairs of keypoint indices used to draw the
        skeleton; {{0, 1}, {1, 2}, {2, 3}, {3, 0}} connects keypoint 0 to 1, 1 to 2
        and so on.
        
        Parameter ``edges``:
            Vector of keypoint index pairs
        """
    def setLabelNames(self, labelNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the label names for the keypoints, indexed by keypoint index.
        
        Parameter ``labelNames``:
            Vector of label names
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        KeypointParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a KeypointParser
        head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setNumKeypoints(self, nKeypoints: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the number of keypoints the model detects.
        
        It must be set before the pipeline starts, explicitly or through an archive
        head.
        
        Parameter ``nKeypoints``:
            Number of keypoints, must be greater than 0
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    def setScaleFactor(self, scaleFactor: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the scale factor to divide the keypoint coordinates by.
        
        Parameter ``scaleFactor``:
            Scale factor, must be greater than 0
        """
    def setScoreThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected keypoints.
        
        Parameter ``threshold``:
            Score threshold between 0 and 1
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with keypoints data to parse.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs Keypoints message with the parsed 2D or 3D keypoints.
        """
class LaneDetectionParser(vantrel.DeviceNode):
    """
    LaneDetectionParser node. Turns the output of an Ultra-Fast-Lane-Detection
    (UFLD) network (CULane and TuSimple variants) into a Clusters message with one
    cluster of normalized points per lane, empty clusters included for lanes
    without enough detected points.
    
    It consumes a single output tensor, read in its stored order; the tensor must
    be 4D with shape (batch, gridingNum + 1, clsNumPerLane, numLanes), and the
    first batch entry is decoded. The row anchors, the griding number and the
    number of points per lane must be configured before the pipeline starts,
    explicitly or through an archive head. The input size must be configured
    before the start too: building from a whole archive derives it from the
    declared shape and layout (NHWC or NCHW) of the model input, while building
    from a specific head needs setInputSize(), because a head carries no metadata
    of the model input.
    """
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> LaneDetectionParser:
        """
        Build LaneDetectionParser node. Links the output to the node's input and
        configures the parser from the model's LaneDetectionParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> LaneDetectionParser:
        """
        Build LaneDetectionParser node with a specific head of an NNArchive, for models
        with several heads. A head carries no metadata of the model input, so the input
        size must also be set with setInputSize().
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getClsNumPerLane(self) -> int | None:
        """
        Returns the number of points per lane.
        
        Returns:
            The number of points per lane, or None while not configured
        """
    def getGridingNum(self) -> int | None:
        """
        Returns the griding number.
        
        Returns:
            The griding number, or None while not configured
        """
    def getInputSize(self) -> tuple[int, int] | None:
        """
        Returns the input size as (width, height).
        
        Returns:
            The input size, or None while not configured
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def getRowAnchors(self) -> list[int]:
        """
        Returns the row anchors, or an empty vector when not configured.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setClsNumPerLane(self, clsNumPerLane: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the number of points per lane.
        
        Set before the start, explicitly or through an archive head.
        
        Parameter ``clsNumPerLane``:
            Number of points per lane, must be greater than 0
        """
    def setGridingNum(self, gridingNum: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the griding number, the number of column samples over which the model
        predicts lane positions; set before the start, explicitly or through an
        archive head.
        
        Parameter ``gridingNum``:
            Griding number, must be greater than 1
        """
    def setInputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the model input image size against which the points are computed and
        normalized; set before the start. Configuring from a whole archive derives it
        from the model input's declared shape and layout, and the most recent
        configuration wins.
        
        Parameter ``width``:
            Input image width, must be greater than 0
        
        Parameter ``height``:
            Input image height, must be greater than 0
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        LaneDetectionParser head; use setNNArchiveHead() to select a head of a
        multi-head archive. The archive must also have exactly one model input; the
        input size is derived from its declared shape and layout (NHWC or NCHW).
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a
        LaneDetectionParser head with exactly one output layer. A head carries no
        metadata of the model input, so the input size must also be set with
        setInputSize().
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRowAnchors(self, rowAnchors: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Sets the row anchors, the image rows at which the model predicts lane
        positions. They must be set before the pipeline starts, explicitly or through
        an archive head, must not be empty, and must hold at least as many entries as
        there are points per lane.
        
        Parameter ``rowAnchors``:
            Vector of row anchors
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with lane detection data to parse.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs a Clusters message with the detected lanes as clusters of points.
        """
class MapOutputParser(vantrel.DeviceNode):
    """
    MapOutputParser node. Turns the single map-shaped output of a network (depth
    maps such as those of DepthAnything models, density maps such as those of
    DM-Count models, heat maps and the like) into one Map2D message per input,
    optionally min-max scaled to [0, 1].
    
    The parser consumes a single output tensor: when the incoming NNData contains
    exactly one tensor it is selected automatically, otherwise the output layer
    name must be configured, explicitly or through an archive head. The tensor is
    read in its stored order with the dimensions of its runtime descriptor.
    Leading dimensions of size 1 are squeezed; the tensor must then be a
    two-dimensional HW map, or a three-dimensional HWN map whose trailing
    dimension is 1 and is squeezed as well. When min-max scaling is enabled the
    values are scaled to [0, 1]; a constant map is left unchanged.
    """
    Properties = vantrel.beta.MapOutputParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> MapOutputParser:
        """
        Build MapOutputParser node. Links the output to the node's input and configures
        the parser from the model's MapOutputParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> MapOutputParser:
        """
        Build MapOutputParser node with a specific head of an NNArchive, for models with
        several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getMinMaxScaling(self) -> bool:
        """
        Returns the flag indicating whether the map is scaled to the [0, 1] range.
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setMinMaxScaling(self, minMaxScaling: bool = True) -> None:
        """
        Sets the flag indicating whether the map is scaled to the [0, 1] range.
        
        When true, the map values are min-max scaled to [0, 1]; a constant map is
        left unchanged. The setting defaults to false, the argument to true. This
        configures startup behaviour: after the pipeline starts, send a
        MapOutputParserConfig to inputConfig.
        
        Parameter ``minMaxScaling``:
            Whether to min-max scale the map
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        MapOutputParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a MapOutputParser
        head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def initialConfig(self) -> vantrel.beta.MapOutputParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with map tensor data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs Map2D message with the parsed 2D map, e.g. a depth or density map.
        """
class MLSDParser(vantrel.DeviceNode):
    """
    MLSDParser node. Turns the two outputs of the M-LSD line-segment detection
    network into one Lines message per input: the detected lines with their
    confidence scores, ordered by descending score, in coordinates normalized by
    the model input size.
    
    The tpMap and heat output layer names must be configured before the pipeline
    starts, explicitly or through an archive head. The tpMap tensor is read in
    NCHW orientation as (batch, channels, height, width); channels 1 to 4 of the
    first batch entry hold the line displacement maps. The heat tensor is
    flattened to one score per (height, width) grid position. The topK
    highest-scoring positions (at most as many as the heat map has) are decoded
    into candidate lines, equal scores in grid order. A candidate is kept when
    its score is strictly above the score threshold and its length, in heat-map
    grid units, strictly above the distance threshold. Coordinates are normalized
    by the model input size: x by the width, y by the height.
    """
    Properties = vantrel.beta.MLSDParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> MLSDParser:
        """
        Build MLSDParser node. Links the output to the node's input and configures the
        parser from the model's MLSDParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> MLSDParser:
        """
        Build MLSDParser node with a specific head of an NNArchive, for models with
        several heads. The layer whose name contains "tpMap" becomes the tpMap layer and
        the layer whose name contains "heat" the heat layer. A head carries no model
        input metadata, so the input size keeps its current value (512x512 by default);
        setInputSize() serves models with another input size.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getDistanceThreshold(self) -> float:
        """
        Returns the distance threshold for detected lines.
        """
    def getInputSize(self) -> tuple[int, int]:
        """
        Returns the model input image size as (width, height).
        """
    def getOutputLayerHeat(self) -> str:
        """
        Returns the name of the output layer containing the heat tensor.
        
        Returns:
            The layer name, or an empty string when not configured
        """
    def getOutputLayerTPMap(self) -> str:
        """
        Returns the name of the output layer containing the tpMap tensor.
        
        Returns:
            The layer name, or an empty string when not configured
        """
    def getScoreThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected lines.
        """
    def getTopK(self) -> int:
        """
        Returns the number of top candidates to keep.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setDistanceThreshold(self, distanceThreshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the distance threshold for detected lines.
        
        Candidates whose length in heat-map grid units is strictly above the
        threshold are kept. This configures startup behaviour: after the pipeline
        starts, send an MLSDParserConfig to inputConfig instead.
        
        Parameter ``distanceThreshold``:
            Nonnegative distance threshold
        """
    def setInputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the model input image size by which the line coordinates are normalized.
        
        x coordinates are normalized by the width and y coordinates by the height.
        Defaults to 512x512, the input size of all known M-LSD models. Configuring
        from a full archive derives it from the model input's declared shape and
        layout; the most recent configuration wins.
        
        Parameter ``width``:
            Input width, greater than 0
        
        Parameter ``height``:
            Input height, greater than 0
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        MLSDParser head; use setNNArchiveHead() to select a head of a multi-head
        archive. The archive must contain exactly one model input; the input size is
        derived from its declared shape and layout (NHWC or NCHW).
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be an MLSDParser head
        with exactly two output layers. The layer whose name contains "tpMap" becomes
        the tpMap layer and the layer whose name contains "heat" the heat layer. A head
        carries no model input metadata, so the input size keeps its current value
        (512x512 by default); setInputSize() serves models with another input size.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerHeat(self, outputLayerHeat: str) -> None:
        """
        Sets the name of the output layer containing the heat tensor.
        
        It must be configured before the pipeline starts, explicitly or through an
        archive head.
        
        Parameter ``outputLayerHeat``:
            Name of the heat output layer
        """
    def setOutputLayerTPMap(self, outputLayerTPMap: str) -> None:
        """
        Sets the name of the output layer containing the tpMap tensor.
        
        It must be configured before the pipeline starts, explicitly or through an
        archive head.
        
        Parameter ``outputLayerTPMap``:
            Name of the tpMap output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    def setScoreThreshold(self, scoreThreshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected lines.
        
        Candidates with a heat score strictly above the threshold are kept. This
        configures startup behaviour: after the pipeline starts, send an
        MLSDParserConfig to inputConfig instead.
        
        Parameter ``scoreThreshold``:
            Score threshold in [0, 1]
        """
    def setTopK(self, topK: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the number of top candidates to keep.
        
        The number of candidates is capped at the heat map size when decoding. Must
        be positive. This configures startup behaviour: after the pipeline starts,
        send an MLSDParserConfig to inputConfig instead.
        
        Parameter ``topK``:
            Number of candidates
        """
    @property
    def initialConfig(self) -> vantrel.beta.MLSDParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with line detection data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs Lines message with the detected lines and confidence scores.
        """
class MPPalmDetectionParser(vantrel.DeviceNode):
    """
    MPPalmDetectionParser node. Decodes the outputs of the MediaPipe palm detection
    model into an ImgDetections message with the rotated bounding boxes, labels and
    confidence scores of the detected hands, normalized to [0, 1]. The decoding
    follows the public MediaPipe palm detection graph (SSD anchors, tensor-to-
    detection decoding and detection-to-rectangle rotation).
    
    The parser consumes two output tensors, told apart by their last dimension: the
    one with the larger last dimension holds the raw boxes, read as (numAnchors, 18)
    rows of box centre and size followed by 7 palm keypoint coordinate pairs; the
    other holds the raw scores, flattened to (numAnchors,). The scores pass a
    sigmoid; rows scoring strictly above the confidence threshold are decoded
    against the model's SSD anchors, generated from the scale (the model input
    size). Each box becomes a square of its longer side, rotated so that the
    direction from the wrist to the middle finger lies along its y-axis.
    Non-maximum suppression with the IoU threshold keeps at most the maximum number
    of detections; every detection carries label 0 and the first label name, if
    any.
    """
    Properties = vantrel.beta.MPPalmDetectionParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> MPPalmDetectionParser:
        """
        Build MPPalmDetectionParser node. Links the output to the node's input and
        configures the parser from the model's MPPalmDetectionParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> MPPalmDetectionParser:
        """
        Build MPPalmDetectionParser node with a specific head of an NNArchive, for
        models with several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getConfidenceThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected hands.
        """
    def getIouThreshold(self) -> float:
        """
        Returns the non-maximum suppression (IoU) threshold.
        """
    def getLabelNames(self) -> list[str]:
        """
        Returns the label names for the detected hands.
        """
    def getMaxDetections(self) -> int:
        """
        Returns the maximum number of detections to keep.
        """
    def getOutputLayerNames(self) -> list[str]:
        """
        Returns the names of the model output layers relevant to the parser.
        """
    def getScale(self) -> int:
        """
        Returns the scale of the model input image in pixels.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected hands.
        
        Detections with a sigmoid score strictly above the threshold are kept.
        
        Parameter ``threshold``:
            Confidence score threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            MPPalmDetectionParserConfig to inputConfig instead.
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the non-maximum suppression (IoU) threshold.
        
        Parameter ``threshold``:
            IoU threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            MPPalmDetectionParserConfig to inputConfig instead.
        """
    def setLabelNames(self, labelNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the label names for the detected hands.
        
        The first label name is assigned to every detection and all detections carry
        label 0; with an empty list no label name is assigned.
        
        Parameter ``labelNames``:
            Label names
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of detections to keep.
        
        Parameter ``maxDetections``:
            Maximum number of detections
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            MPPalmDetectionParserConfig to inputConfig instead.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        MPPalmDetectionParser head; use setNNArchiveHead() to select a head of a
        multi-head archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be an
        MPPalmDetectionParser head with exactly two output layers.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerNames(self, outputLayerNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the names of the model output layers relevant to the parser.
        
        Exactly two layer names are required.
        
        Parameter ``outputLayerNames``:
            The two output layer names
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    def setScale(self, scale: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the scale of the model input image in pixels (192 for a 192x192 model).
        
        The SSD anchors used for decoding are generated from the scale; a scale that
        does not match the model input size makes decoding fail with an anchor count
        mismatch.
        
        Parameter ``scale``:
            Model input size in pixels, greater than 0
        """
    @property
    def initialConfig(self) -> vantrel.beta.MPPalmDetectionParserConfig:
        """
        Configuration used when the parser starts.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with palm detection data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs an ImgDetections message with the rotated bounding boxes, labels and
        confidence scores of the detected hands.
        """
class MultiDeviceCalibration(vantrel.node.ThreadedHostNode):
    """
    Estimates a metric calibration across several devices from synchronised camera
    images: the directed cross-device edges from a camera of one device to a camera
    of another. Configure it before the start command (cameras, sample count, known
    distances, initial guesses, stereo pairs, device calibrations); it runs once per
    cycle, sends a pure-data MultiDeviceCalibrationResult and a reset command permits
    another run. The calibration board is a chessboard of 9 x 6 inner corners with
    4 cm squares, its top-left square dark, seen whole by cameras of at least two
    devices at once.
    """
    @typing.overload
    def addCamera(self, cameraOutput: vantrel.Node.Output) -> None:
        ...
    @typing.overload
    def addCamera(self, deviceId: str, socket: vantrel.CameraBoardSocket, cameraOutput: vantrel.Node.Output) -> None:
        ...
    def getSampleCount(self) -> int:
        ...
    def setDeviceCalibration(self, deviceId: str, calibration: vantrel.CalibrationHandler) -> None:
        ...
    def setInitialGuess(self, guess: vantrel.MultiDeviceExtrinsics) -> None:
        ...
    @typing.overload
    def setInitialGuesses(self, guesses: collections.abc.Sequence[vantrel.MultiDeviceExtrinsics]) -> None:
        ...
    @typing.overload
    def setInitialGuesses(self, previous: vantrel.beta.MultiDeviceCalibrationHandler) -> None:
        ...
    def setKnownDistance(self, fromDeviceId: str, fromSocket: vantrel.CameraBoardSocket, toDeviceId: str, toSocket: vantrel.CameraBoardSocket, distance: typing.SupportsFloat | typing.SupportsIndex, unit: vantrel.LengthUnit = vantrel.LengthUnit.CENTIMETER) -> None:
        ...
    def setSampleCount(self, sampleCount: typing.SupportsInt | typing.SupportsIndex) -> None:
        ...
    def setStereoPair(self, deviceId: str, leftSocket: vantrel.CameraBoardSocket, rightSocket: vantrel.CameraBoardSocket) -> None:
        ...
    @property
    def calibrationOutput(self) -> vantrel.Node.Output:
        ...
    @property
    def inputControl(self) -> vantrel.Node.Input:
        ...
    @property
    def inputs(self) -> vantrel.Node.InputMap:
        ...
    @property
    def sync(self) -> vantrel.node.Sync:
        ...
    @property
    def syncInput(self) -> vantrel.Node.Input:
        ...
class PPTextDetectionParser(vantrel.DeviceNode):
    """
    PPTextDetectionParser node. Decodes the probability map of the PaddlePaddle OCR
    text detection model into an ImgDetections message with the rotated bounding
    boxes and confidence scores of the detected text, normalized to [0, 1].
    
    The parser consumes a single probability-map tensor of shape (1, 1, H, W) or
    (1, H, W, 1). The map is thresholded with the mask threshold into a binary text
    mask (probabilities strictly above the threshold belong to it), the mask is
    dilated and its contours become rotated-rectangle candidates; when more
    contours than the maximum number of detections remain, the largest by area are
    kept. Rectangles smaller than 8 pixels on their smaller side are dropped. Each
    candidate is scored with the mean probability inside its slightly shrunk corner
    polygon, and candidates scoring below the confidence threshold are dropped. The
    kept rectangles are expanded by sqrt(2) in both dimensions and normalized, with
    angles in degrees rounded to whole numbers; the detections carry no labels.
    """
    Properties = vantrel.beta.PPTextDetectionParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> PPTextDetectionParser:
        """
        Build PPTextDetectionParser node. Links the output to the node's input and
        configures the parser from the model's PPTextDetectionParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> PPTextDetectionParser:
        """
        Build PPTextDetectionParser node with a specific head of an NNArchive, for
        models with several heads. The head sets the confidence threshold, the mask
        threshold and the maximum number of detections where its metadata holds them
        (conf_threshold, mask_threshold, max_det). The output names the head declares
        are not used: the parser resolves the single output tensor of each result itself
        (or uses the configured output layer name).
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getConfidenceThreshold(self) -> float:
        """
        Returns the confidence score threshold for the detected text bounding boxes.
        """
    def getMaskThreshold(self) -> float:
        """
        Returns the mask threshold for building the binary text mask from the
        model's output probabilities.
        """
    def getMaxDetections(self) -> int:
        """
        Returns the maximum number of candidate bounding boxes.
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer holding the text probability map.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for the detected text bounding boxes.
        
        Candidates with a score strictly below the threshold are dropped.
        
        Parameter ``threshold``:
            Confidence score threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            PPTextDetectionParserConfig to inputConfig instead.
        """
    def setMaskThreshold(self, maskThreshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the mask threshold for building the binary text mask from the model's
        output probabilities.
        
        Probabilities strictly above the threshold belong to the mask.
        
        Parameter ``maskThreshold``:
            Mask threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            PPTextDetectionParserConfig to inputConfig instead.
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of candidate bounding boxes.
        
        When more candidate contours are found, only the largest by area are kept.
        
        Parameter ``maxDetections``:
            Maximum number of candidates
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            PPTextDetectionParserConfig to inputConfig instead.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        PPTextDetectionParser head; use setNNArchiveHead() to select a head of a
        multi-head archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a
        PPTextDetectionParser head. The head sets the confidence threshold, the mask
        threshold and the maximum number of detections where its metadata holds them
        (conf_threshold, mask_threshold, max_det). The output names the head declares
        are not used: the parser resolves the single output tensor of each result itself
        (or uses the configured output layer name).
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer holding the text probability map.
        
        When empty (the default), the layer is resolved automatically from
        single-tensor results; results with several tensors require an explicit
        name.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def initialConfig(self) -> vantrel.beta.PPTextDetectionParserConfig:
        """
        Configuration used when the parser starts.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with text detection probability map to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs an ImgDetections message with the rotated bounding boxes and confidence
        scores of the detected text.
        """
class RegressionParser(vantrel.DeviceNode):
    """
    RegressionParser node. Turns the output of a model with regression output
    (for example age and gender) into a Predictions message with the predicted
    values in the order the model emitted them.
    
    The parser consumes a single output tensor: when the incoming NNData holds
    exactly one tensor it is selected automatically, otherwise the output layer
    name must be set explicitly or through an archive head. The tensor is
    dequantized and all its dimensions of size 1 are squeezed out; the remaining
    values become the predictions. So any tensor with at most one dimension larger
    than 1 is accepted, whatever its rank ((1, 1, 1, 3), (1, 1) and (1,) alike),
    and an empty tensor yields a message with no predictions. A tensor with more
    than one dimension larger than 1 is rejected.
    """
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> RegressionParser:
        """
        Build RegressionParser node. Links the output to the node's input and configures
        the parser from the model's RegressionParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> RegressionParser:
        """
        Build RegressionParser node with a specific head of an NNArchive, for models
        with several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        RegressionParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a RegressionParser
        head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with regression data to parse.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs Predictions message with the predicted value(s).
        """
class RFDETRParser(vantrel.DeviceNode):
    """
    RFDETRParser node. Decodes the outputs of an RF-DETR object detection network
    into an ImgDetections message with bounding boxes, labels and confidence
    scores, and, when the network also has a mask head (segmentation mode), an
    instance segmentation mask.
    
    The parser consumes 2 output tensors for detection (boxes, class logits) or 3
    for instance segmentation (boxes, class logits, mask logits), in that order:
    the layers named by the output layer names, or all layers of the incoming
    NNData in their reported order. The boxes tensor squeezes to (N, 4) normalized
    (xCenter, yCenter, width, height) boxes; the class logits have the shape
    (1, N, C); the mask logits squeeze to (N, maskHeight, maskWidth). The class
    probabilities are the sigmoid of the logits; a query's score is its maximum
    probability and its label that class. Detections are ordered by descending
    score, truncated to the maximum number of detections (in segmentation mode to
    at most 255 as well) and kept when their score is strictly greater than the
    confidence threshold; each carries its box, label, label name ("class_<label>"
    beyond the label names, none when they are empty) and score, normalized to
    [0, 1]. In segmentation mode the message also carries the instance mask at the
    model input size: each detection's mask logits pass a sigmoid, are cropped to
    its box, binarized with the mask confidence (strictly greater belongs to the
    instance) and resized with nearest-neighbour interpolation; every pixel that no
    higher-scoring detection has claimed receives the detection's index, and 255
    marks background.
    """
    Properties = vantrel.beta.RFDETRParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> RFDETRParser:
        """
        Build RFDETRParser node. Links the output to the node's input and configures the
        parser from the model's RFDETRParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> RFDETRParser:
        """
        Build RFDETRParser node with a specific head of an NNArchive, for models with
        several heads. A head carries no model input metadata, so the input size keeps
        its current value; segmentation mode then needs setInputSize() when the input
        size is not set yet.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getConfidenceThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected objects.
        """
    def getInputSize(self) -> tuple[int, int] | None:
        """
        Returns the model input image size as (width, height), or None when it is
        not set.
        """
    def getLabelNames(self) -> list[str]:
        """
        Returns the label names for the detected objects.
        """
    def getMaskConfidence(self) -> float:
        """
        Returns the mask confidence threshold.
        """
    def getMaxDetections(self) -> int:
        """
        Returns the maximum number of detections to keep.
        """
    def getOutputLayerNames(self) -> list[str]:
        """
        Returns the names of the model output layers.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected objects.
        
        Detections with a score strictly greater than the threshold are kept.
        Defaults to 0.5.
        
        Parameter ``threshold``:
            Confidence score threshold between 0 and 1
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            RFDETRParserConfig to inputConfig instead.
        """
    def setInputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the model input image size the segmentation mask is emitted at.
        
        Unset by default; segmentation mode requires it, configured from an archive
        or with this setter, before the parser processes messages; detection mode
        does not use it. Configuring from a full archive derives it from the first
        model input's declared shape and layout, and the most recent configuration
        wins.
        
        Parameter ``width``:
            Input width in pixels, greater than 0
        
        Parameter ``height``:
            Input height in pixels, greater than 0
        """
    def setLabelNames(self, labelNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the label names for the detected objects, indexed by the class label.
        
        A detection whose label is out of range receives the name "class_<label>"
        (its label number in place of <label>); when empty, no label names are
        assigned. Defaults to empty.
        
        Parameter ``labelNames``:
            Label names
        """
    def setMaskConfidence(self, maskConfidence: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the mask confidence threshold used to binarize instance segmentation
        masks in segmentation mode.
        
        Mask pixels with a sigmoid probability strictly greater than the threshold
        belong to the instance. Defaults to 0.5.
        
        Parameter ``maskConfidence``:
            Mask confidence threshold between 0 and 1
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            RFDETRParserConfig to inputConfig instead.
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of detections to keep.
        
        It applies to the detections ordered by descending score; in segmentation
        mode the limit is also capped at 255, the most instances the segmentation mask
        can encode. Defaults to 300.
        
        Parameter ``maxDetections``:
            Maximum number of detections, greater than 0
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            RFDETRParserConfig to inputConfig instead.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        RFDETRParser head; use setNNArchiveHead() to select a head of a multi-head
        archive. The input size is derived from the first model input's declared shape
        and layout (NHWC or NCHW).
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be an RFDETRParser
        head with 2 output layers (boxes, class logits) for detection or 3 (boxes, class
        logits, mask logits) for segmentation. A head carries no model input metadata,
        so the input size keeps its current value; segmentation mode then needs
        setInputSize() when the input size is not set yet.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerNames(self, outputLayerNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the names of the model output layers, positionally: the boxes layer, the
        class-logits layer and, in segmentation mode, the mask-logits layer.
        
        Must hold 2 or 3 names; when left empty, all layer names of the incoming
        NNData are used in their reported order.
        
        Parameter ``outputLayerNames``:
            Output layer names
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def initialConfig(self) -> vantrel.beta.RFDETRParserConfig:
        """
        Configuration used when the parser starts.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with RF-DETR detection data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs the ImgDetections message with the bounding boxes, labels and
        confidence scores of the detected objects and, in segmentation mode, the
        instance segmentation mask.
        """
class SCRFDParser(vantrel.DeviceNode):
    """
    SCRFDParser node. Decodes the outputs of an SCRFD detector (face detection, or
    another SCRFD detection model such as person detection) into an ImgDetections
    message with a bounding box, a label, a confidence score and five keypoints per
    detection, everything normalized to [0, 1].
    
    The parser consumes three output tensors per feature stride, named
    score_{stride}, bbox_{stride} and kps_{stride} and looked up in the output layer
    names. The score tensor is flattened; the bbox tensor is read as 4 values per
    score (distances of the left, top, right and bottom edges from the anchor
    centre) and the kps tensor as 10 values per score (5 keypoint coordinate
    pairs); batched (1, N, C) and unbatched (N, C) tensors are both accepted.
    Scores greater than or equal to the confidence threshold are kept and decoded
    against the anchor centres of the input size, stride and number of anchors.
    The candidates are sorted by descending score and suppressed with SCRFD's own
    non-maximum suppression (box areas with a +1 offset; a candidate survives when
    its overlap with every kept box is at most the IoU threshold). At most the
    maximum number of detections are kept; every detection carries label 0 and the
    first label name, if any. The anchor centres are cached and computed again when
    the input size, the strides or the number of anchors change.
    """
    Properties = vantrel.beta.SCRFDParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> SCRFDParser:
        """
        Build SCRFDParser node. Links the output to the node's input and configures the
        parser from the model's SCRFDParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> SCRFDParser:
        """
        Build SCRFDParser node with a specific head of an NNArchive, for models with
        several heads. A head carries no model input metadata, so the input size keeps
        its current value; set it with setInputSize() when it differs from the default.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getConfidenceThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected objects.
        """
    def getFeatStrideFPN(self) -> list[int]:
        """
        Returns the feature strides of the FPN.
        """
    def getInputSize(self) -> tuple[int, int]:
        """
        Returns the model input image size as (width, height).
        """
    def getIouThreshold(self) -> float:
        """
        Returns the non-maximum suppression (IoU) threshold.
        """
    def getLabelNames(self) -> list[str]:
        """
        Returns the label names for the detected objects.
        """
    def getMaxDetections(self) -> int:
        """
        Returns the maximum number of detections to keep.
        """
    def getNumAnchors(self) -> int:
        """
        Returns the number of anchors per feature map position.
        """
    def getOutputLayerNames(self) -> list[str]:
        """
        Returns the names of the model output layers relevant to the parser.
        """
    def runOnHost(self) -> bool:
        """
        Returns true when this node runs on the host.
        
        Host-only pipelines always run the node on the host.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected objects.
        
        Detections with a score greater than or equal to the threshold are kept.
        
        Parameter ``threshold``:
            Confidence score threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            SCRFDParserConfig to inputConfig instead.
        """
    def setFeatStrideFPN(self, featStrideFpn: collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex]) -> None:
        """
        Sets the feature strides of the FPN.
        
        One score_{stride}, bbox_{stride} and kps_{stride} layer triple is parsed per
        stride. Defaults to (8, 16, 32); every stride must be greater than 0.
        
        Parameter ``featStrideFpn``:
            Feature strides
        """
    def setInputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the model input size that the anchor centres are computed for and the
        emitted coordinates are normalized by.
        
        Defaults to (640, 640). Configuring from a full archive derives it from the
        model input's declared shape and layout; the most recent configuration
        wins.
        
        Parameter ``width``:
            Input width in pixels, greater than 0
        
        Parameter ``height``:
            Input height in pixels, greater than 0
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the non-maximum suppression (IoU) threshold.
        
        Candidates whose overlap with a kept detection is at most the threshold
        (inclusive) survive suppression.
        
        Parameter ``threshold``:
            IoU threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            SCRFDParserConfig to inputConfig instead.
        """
    def setLabelNames(self, labelNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the label names for the detected objects.
        
        The first label name is assigned to every detection and all detections carry
        label 0; with an empty list no label name is assigned. Defaults to ["Face"].
        
        Parameter ``labelNames``:
            Label names
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of detections to keep.
        
        Parameter ``maxDetections``:
            Maximum number of detections
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            SCRFDParserConfig to inputConfig instead.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        SCRFDParser head; use setNNArchiveHead() to select a head of a multi-head
        archive. The input size is derived from the declared shape and layout (NHWC or
        NCHW) of the model's one input, which the archive must have.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be an SCRFDParser head
        with equal numbers of score, bbox and kps output layers. A head carries no model
        input metadata, so the input size keeps its current value; set it with
        setInputSize() when it differs from the default.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setNumAnchors(self, numAnchors: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the number of anchors per feature map position.
        
        Defaults to 2; values of 1 or less yield one anchor per position.
        
        Parameter ``numAnchors``:
            Number of anchors per position
        """
    def setOutputLayerNames(self, outputLayerNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the names of the model output layers relevant to the parser.
        
        The parser looks up the per-stride names score_{stride}, bbox_{stride} and
        kps_{stride} in this list; when it is left empty, the list is taken from the
        layer names of the first incoming NNData.
        
        Parameter ``outputLayerNames``:
            Output layer names
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Select whether the node runs on the host or device.
        """
    @property
    def initialConfig(self) -> vantrel.beta.SCRFDParserConfig:
        """
        Configuration used when the parser starts.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with SCRFD detection data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs an ImgDetections message with the bounding boxes, labels, confidence
        scores and keypoints of the detected objects.
        """
class SuperAnimalParser(vantrel.DeviceNode):
    """
    SuperAnimalParser node. Decodes the heat-map output of the SuperAnimal animal
    landmark network into one Keypoints message per input.
    
    The parser consumes a single output tensor: when the incoming NNData contains
    exactly one tensor it is selected automatically, otherwise the output layer
    name must be configured, explicitly or through an NNArchive head. The tensor
    is read in its stored order and must be a 4-dimensional tensor of shape
    (batch, height, width, numKeypoints) with a batch size of exactly 1. The
    number of keypoints and the heat-map size are derived from the tensor shape;
    the configured number of keypoints is informational only. For each keypoint,
    the position is the position of the maximum heat-map value with a 0.5-pixel
    centre offset, mapped to input-image pixels and normalized by the configured
    scale factor, without clipping; the score is the heat-map value at that
    position, which must lie in [0, 1]. Keypoints with a score strictly below the
    score threshold are dropped, and the skeleton edges are remapped to the kept
    keypoints.
    """
    Properties = vantrel.beta.SuperAnimalParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> SuperAnimalParser:
        """
        Build SuperAnimalParser node. Links the output to the node's input and
        configures the parser from the model's SuperAnimalParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> SuperAnimalParser:
        """
        Build SuperAnimalParser node with a specific head of an NNArchive, for models
        with several heads.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getEdges(self) -> list[typing.Annotated[list[int], "FixedSize(2)"]]:
        """
        Returns the skeleton edges as pairs of keypoint indices.
        """
    def getLabelNames(self) -> list[str]:
        """
        Returns the label names for the keypoints.
        """
    def getNumKeypoints(self) -> int:
        """
        Returns the number of keypoints the model detects.
        """
    def getOutputLayerName(self) -> str:
        """
        Returns the name of the model output layer to parse.
        """
    def getScaleFactor(self) -> float:
        """
        Returns the scale factor the keypoint coordinates are scaled and normalized
        by.
        """
    def getScoreThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected keypoints.
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host.
        """
    def setEdges(self, edges: collections.abc.Sequence[typing.Annotated[collections.abc.Sequence[typing.SupportsInt | typing.SupportsIndex], "FixedSize(2)"]]) -> None:
        """
        Sets the skeleton edges as pairs of keypoint indices.
        
        They are used for visualizing the skeleton: {{0, 1}, {1, 2}, {2, 3}, {3, 0}}
        connects keypoint 0 to keypoint 1, keypoint 1 to keypoint 2, and so on.
        
        Parameter ``edges``:
            Pairs of keypoint indices
        """
    def setLabelNames(self, labelNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the label names for the keypoints, indexed by keypoint index.
        
        Parameter ``labelNames``:
            Keypoint names
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        SuperAnimalParser head; use setNNArchiveHead() to select a head of a multi-head
        archive.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a SuperAnimalParser
        head with exactly one output layer.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setNumKeypoints(self, nKeypoints: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the number of keypoints the model detects.
        
        Informational only: the decoding derives the number from the heat-map
        tensor's last dimension. Must be greater than 0.
        
        Parameter ``nKeypoints``:
            Number of keypoints
        """
    def setOutputLayerName(self, outputLayerName: str) -> None:
        """
        Sets the name of the model output layer to parse.
        
        When left empty, the parser selects the tensor automatically if the incoming
        NNData contains exactly one tensor, and fails otherwise.
        
        Parameter ``outputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device.
        
        By default, the node will run on device.
        """
    def setScaleFactor(self, scaleFactor: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the scale factor the keypoint coordinates are scaled and normalized by.
        
        Typically the model input size. Must be greater than 0.
        
        Parameter ``scaleFactor``:
            Scale factor
        """
    def setScoreThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected keypoints.
        
        Keypoints with a score strictly below it are dropped. Must be between 0 and
        1. This configures startup behaviour: after the pipeline starts, send a
        SuperAnimalParserConfig to inputConfig.
        
        Parameter ``threshold``:
            Score threshold
        """
    @property
    def initialConfig(self) -> vantrel.beta.SuperAnimalParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with heatmaps data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs Keypoints message with the detected animal keypoints.
        """
class XFeatMonoParser(vantrel.DeviceNode):
    """
    XFeatMonoParser node. Decodes the outputs of the XFeat feature model (feature
    map, keypoint logits and reliability heat map) of one source into keypoints
    with descriptors and matches each frame against a stored reference frame,
    sending one TrackedFeatures message per decoded frame.
    
    The three tensors are assigned from an NNArchive head by name substring
    ("feats", "keypoints", "heatmaps") or configured explicitly; they are read in
    NCHW orientation. The strongest keypoints, up to the maximum keypoint count,
    with a positive score are kept, and their positions are scaled from the model
    input size to the original image size. Matching pairs keypoints by mutual
    nearest-neighbour cosine similarity of their descriptors; match i is emitted
    as the position in the reference frame with id i and age 0, then the matched
    position in the current frame with id i and age 1. A frame without keypoint
    candidates, and every frame while no reference is stored, yields an empty
    message. After setTrigger(), the next frame with candidates becomes the
    reference once its own message is emitted.
    """
    Properties = vantrel.beta.XFeatMonoParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> XFeatMonoParser:
        """
        Build XFeatMonoParser node. Links the output to the node's input and configures
        the parser from the model's XFeatMonoParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> XFeatMonoParser:
        """
        Build XFeatMonoParser node with a specific head of an NNArchive, for models with
        several heads. The layer whose name contains "feats" becomes the feature-map
        layer, the one containing "keypoints" the keypoint-logit layer and the one
        containing "heatmaps" the reliability heat-map layer; the original size, input
        size and maximum keypoint count are read from the head metadata keys
        "original_size", "input_size" and "max_keypoints", and missing keys keep the
        current values.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getInputSize(self) -> tuple[int, int]:
        """
        Returns the model input image size as (width, height).
        """
    def getMaxKeypoints(self) -> int:
        """
        Returns the maximum number of keypoints to keep per frame.
        """
    def getOriginalSize(self) -> tuple[int, int] | None:
        """
        Returns the original image size as (width, height).
        
        Returns:
            The size, or None when it is not configured
        """
    def getOutputLayerFeats(self) -> str:
        """
        Returns the name of the output layer containing the feature map.
        """
    def getOutputLayerHeatmaps(self) -> str:
        """
        Returns the name of the output layer containing the reliability heat map.
        """
    def getOutputLayerKeypoints(self) -> str:
        """
        Returns the name of the output layer containing the keypoint logits.
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host.
        """
    def setInputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the model input image size the keypoint positions are decoded in.
        
        Defaults to 640x352. Configuring from a full NNArchive takes it from the head
        metadata or derives it from the model input's declared shape and layout; the
        most recent configuration wins. Width and height must be greater than 0.
        
        Parameter ``width``:
            Model input width
        
        Parameter ``height``:
            Model input height
        """
    def setMaxKeypoints(self, maxKeypoints: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of keypoints to keep per frame.
        
        This configures startup behaviour: after the pipeline starts, send an
        XFeatMonoParserConfig to inputConfig.
        
        Parameter ``maxKeypoints``:
            Maximum keypoint count
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        XFeatMonoParser head; use setNNArchiveHead() to select a head of a multi-head
        archive. When the head metadata carries no input size, the input size is derived
        from the model input's declared shape and layout (NHWC or NCHW).
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be an XFeatMonoParser
        head with exactly three output layers. The layer whose name contains "feats"
        becomes the feature-map layer, the one containing "keypoints" the keypoint-logit
        layer and the one containing "heatmaps" the reliability heat-map layer; the
        original size, input size and maximum keypoint count are read from the head
        metadata keys "original_size", "input_size" and "max_keypoints", and missing
        keys keep the current values.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOriginalSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the original image size the emitted keypoint positions are scaled to.
        
        It must be configured before the pipeline starts, explicitly or through head
        metadata. Width and height must be greater than 0.
        
        Parameter ``width``:
            Original image width
        
        Parameter ``height``:
            Original image height
        """
    def setOutputLayerFeats(self, outputLayerFeats: str) -> None:
        """
        Sets the name of the output layer containing the feature map.
        
        Parameter ``outputLayerFeats``:
            Name of the feature-map output layer
        """
    def setOutputLayerHeatmaps(self, outputLayerHeatmaps: str) -> None:
        """
        Sets the name of the output layer containing the reliability heat map.
        
        Parameter ``outputLayerHeatmaps``:
            Name of the heat-map output layer
        """
    def setOutputLayerKeypoints(self, outputLayerKeypoints: str) -> None:
        """
        Sets the name of the output layer containing the keypoint logits.
        
        Parameter ``outputLayerKeypoints``:
            Name of the keypoint-logit output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device.
        
        By default, the node will run on device.
        """
    def setTrigger(self) -> None:
        """
        Requests the reference frame update.
        
        After the next decoded frame's message is emitted, that frame's keypoints
        become the reference the following frames are matched against. May be called
        at any time while the pipeline runs.
        """
    @property
    def initialConfig(self) -> vantrel.beta.XFeatMonoParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with XFeat data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs TrackedFeatures message with the matched keypoint pairs.
        """
class XFeatStereoParser(vantrel.DeviceNode):
    """
    XFeatStereoParser node. Decodes the outputs of the XFeat feature model (feature
    map, keypoint logits and reliability heat map) of two sources, for example a
    left and a right camera, and matches each reference frame against the target
    frame that follows it, sending one TrackedFeatures message per frame pair.
    
    Each iteration reads one message from referenceInput, then one message from
    targetInput (two sequential blocking reads, no other synchronization); a pair
    whose timestamps differ by more than one frame period is logged as out of
    step. Both sources share one configuration of layer names, sizes and maximum
    keypoint count. Match i is emitted as the reference position with id i and
    age 0, then the target position with id i and age 1, in a message carrying the
    target frame's timestamps and the reference frame's sequence number. When
    the reference frame, else the target frame, has no keypoint candidates, the
    message is empty and carries that frame's timestamps.
    """
    Properties = vantrel.beta.XFeatStereoParserProperties
    @typing.overload
    def build(self, reference: vantrel.Node.Output, target: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> XFeatStereoParser:
        """
        Build XFeatStereoParser node. Links the reference output to referenceInput and
        the target output to targetInput and configures the parser from the model's
        XFeatStereoParser head; when the head metadata carries no input size, the
        input size is derived from the model input's declared shape and layout.
        
        Parameter ``reference``:
            Output of the reference source to link
        
        Parameter ``target``:
            Output of the target source to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, reference: vantrel.Node.Output, target: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> XFeatStereoParser:
        """
        Build XFeatStereoParser node with a specific head of an NNArchive, for models
        with several heads.
        
        Parameter ``reference``:
            Output of the reference source to link
        
        Parameter ``target``:
            Output of the target source to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getInputSize(self) -> tuple[int, int]:
        """
        Returns the model input image size as (width, height).
        """
    def getMaxKeypoints(self) -> int:
        """
        Returns the maximum number of keypoints to keep per frame.
        """
    def getOriginalSize(self) -> tuple[int, int] | None:
        """
        Returns the original image size as (width, height).
        
        Returns:
            The size, or None when it is not configured
        """
    def getOutputLayerFeats(self) -> str:
        """
        Returns the name of the output layer containing the feature map.
        """
    def getOutputLayerHeatmaps(self) -> str:
        """
        Returns the name of the output layer containing the reliability heat map.
        """
    def getOutputLayerKeypoints(self) -> str:
        """
        Returns the name of the output layer containing the keypoint logits.
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host.
        """
    def setInputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the model input image size the keypoint positions are decoded in.
        
        Defaults to 640x352. Configuring from a full NNArchive takes it from the head
        metadata or derives it from the model input's declared shape and layout; the
        most recent configuration wins. Width and height must be greater than 0.
        
        Parameter ``width``:
            Model input width
        
        Parameter ``height``:
            Model input height
        """
    def setMaxKeypoints(self, maxKeypoints: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of keypoints to keep per frame.
        
        This configures startup behaviour: after the pipeline starts, send an
        XFeatStereoParserConfig to inputConfig.
        
        Parameter ``maxKeypoints``:
            Maximum keypoint count
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        XFeatStereoParser head; use setNNArchiveHead() to select a head of a
        multi-head archive. When the head metadata carries no input size, the input
        size is derived from the model input's declared shape and layout (NHWC or
        NCHW).
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be an
        XFeatStereoParser head with exactly three output layers. The layer whose name
        contains "feats" becomes the feature-map layer, the one containing
        "keypoints" the keypoint-logit layer and the one containing "heatmaps" the
        reliability heat-map layer; the original size, input size and maximum
        keypoint count are read from the head metadata keys "original_size",
        "input_size" and "max_keypoints", and missing keys keep the current values.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOriginalSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the original image size the emitted keypoint positions are scaled to.
        
        It must be configured before the pipeline starts, explicitly or through head
        metadata. Width and height must be greater than 0.
        
        Parameter ``width``:
            Original image width
        
        Parameter ``height``:
            Original image height
        """
    def setOutputLayerFeats(self, outputLayerFeats: str) -> None:
        """
        Sets the name of the output layer containing the feature map.
        
        Parameter ``outputLayerFeats``:
            Name of the feature-map output layer
        """
    def setOutputLayerHeatmaps(self, outputLayerHeatmaps: str) -> None:
        """
        Sets the name of the output layer containing the reliability heat map.
        
        Parameter ``outputLayerHeatmaps``:
            Name of the heat-map output layer
        """
    def setOutputLayerKeypoints(self, outputLayerKeypoints: str) -> None:
        """
        Sets the name of the output layer containing the keypoint logits.
        
        Parameter ``outputLayerKeypoints``:
            Name of the keypoint-logit output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device.
        
        By default, the node will run on device.
        """
    @property
    def initialConfig(self) -> vantrel.beta.XFeatStereoParserConfig:
        """
        Configuration used until a message is received on inputConfig.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Input for runtime parser configuration. When synchronized, one configuration
        is consumed per frame pair; otherwise all queued configurations are drained
        and the newest valid one is used.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs TrackedFeatures message with the matched keypoint pairs.
        """
    @property
    def referenceInput(self) -> vantrel.Node.Input:
        """
        NN results of the reference source (for example the left camera) with
        XFeat data to parse.
        """
    @property
    def targetInput(self) -> vantrel.Node.Input:
        """
        NN results of the target source (for example the right camera) with XFeat
        data to parse.
        """
class YuNetParser(vantrel.DeviceNode):
    """
    YuNetParser node. Decodes the outputs of a YuNet face detector into an
    ImgDetections message with a bounding box, a label, a confidence score and five
    keypoints per face, everything normalized to [0, 1]. The decoding follows the
    public YuNet reference decoder of OpenCV's face detection module.
    
    The parser consumes three output tensors. The loc tensor carries 14 values per
    anchor: 2 offsets of the box centre, 2 box size values and 5 pairs of keypoint
    offsets; the conf tensor 2 values per anchor (non-face and face score); the iou
    tensor 1 value per anchor. A layer name left empty is resolved from the
    incoming NNData as the single layer name starting with "loc", "conf" or
    "iou". A candidate's score is the square root of the face score times the IoU
    score clipped to [0, 1]; candidates scoring strictly above the confidence
    threshold are decoded against the YuNet anchors of the input size and go
    through non-maximum suppression as cv2.dnn.NMSBoxes does it, with the maximum
    number of detections as its top-k limit (none when 0 or negative). Detections
    come in descending score order; keypoints are truncated to whole pixels before
    they are normalized. The anchors are cached and generated again when the input
    size changes.
    """
    Properties = vantrel.beta.YuNetParserProperties
    @typing.overload
    def build(self, input: vantrel.Node.Output, model: vantrel.NNModelDescription | vantrel.NNArchive | str) -> YuNetParser:
        """
        Build YuNetParser node. Links the output to the node's input and configures the
        parser from the model's YuNetParser head.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``model``:
            Neural network model
        
        Returns:
            The node itself
        """
    @typing.overload
    def build(self, input: vantrel.Node.Output, head: vantrel.nn_archive.v1.Head) -> YuNetParser:
        """
        Build YuNetParser node with a specific head of an NNArchive, for models with
        several heads. Every output layer name of the head must contain "loc", "conf" or
        "iou" and sets the matching layer name. A head carries no model input metadata,
        so the input size keeps its current value; set it with setInputSize() when it is
        not set yet.
        
        Parameter ``nnInput``:
            Output to link
        
        Parameter ``head``:
            Specific head from NNArchive to use for this parser
        
        Returns:
            The node itself
        """
    def getConfidenceThreshold(self) -> float:
        """
        Returns the confidence score threshold for detected faces.
        """
    def getInputSize(self) -> tuple[int, int] | None:
        """
        Returns the model input size as (width, height), or None while it is not
        set.
        """
    def getIouThreshold(self) -> float:
        """
        Returns the non-maximum suppression (IoU) threshold.
        """
    def getLabelNames(self) -> list[str]:
        """
        Returns the label names for the detected faces.
        """
    def getMaxDetections(self) -> int:
        """
        Returns the maximum number of detections to keep.
        """
    def getOutputLayerConf(self) -> str:
        """
        Returns the name of the output layer containing the confidence predictions.
        """
    def getOutputLayerIou(self) -> str:
        """
        Returns the name of the output layer containing the IoU predictions.
        """
    def getOutputLayerLoc(self) -> str:
        """
        Returns the name of the output layer containing the location predictions.
        """
    def runOnHost(self) -> bool:
        """
        Check if the node is set to run on host.
        """
    def setConfidenceThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the confidence score threshold for detected faces.
        
        Detections with a score strictly greater than the threshold are kept.
        
        Parameter ``threshold``:
            Confidence score threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            YuNetParserConfig to inputConfig instead.
        """
    def setInputSize(self, width: typing.SupportsInt | typing.SupportsIndex, height: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the model input size that the anchors are computed for and the emitted
        coordinates are normalized by.
        
        Unset by default, it must be set from an archive or with this setter before
        the parser processes messages. Configuring from a full archive derives it
        from the model input's declared shape and layout; the most recent
        configuration wins.
        
        Parameter ``width``:
            Input width in pixels, greater than 0
        
        Parameter ``height``:
            Input height in pixels, greater than 0
        """
    def setIouThreshold(self, threshold: typing.SupportsFloat | typing.SupportsIndex) -> None:
        """
        Sets the non-maximum suppression (IoU) threshold.
        
        Candidates whose overlap with a kept detection is at most the threshold
        (inclusive) survive suppression.
        
        Parameter ``threshold``:
            IoU threshold
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            YuNetParserConfig to inputConfig instead.
        """
    def setLabelNames(self, labelNames: collections.abc.Sequence[str]) -> None:
        """
        Sets the label names for the detected faces.
        
        The first label name is assigned to every detection and all detections carry
        label 0; with an empty list no label name is assigned. Defaults to ["Face"].
        
        Parameter ``labelNames``:
            Label names
        """
    def setMaxDetections(self, maxDetections: typing.SupportsInt | typing.SupportsIndex) -> None:
        """
        Sets the maximum number of detections to keep.
        
        It is the top-k limit of the non-maximum suppression; 0 or a negative value
        means no limit.
        
        Parameter ``maxDetections``:
            Maximum number of detections
        
        Note:
            Configures the startup behaviour; after the pipeline starts, send a
            YuNetParserConfig to inputConfig instead.
        """
    def setNNArchive(self, nnArchive: vantrel.NNArchive) -> None:
        """
        Configures the parser from an NNArchive, which must contain exactly one
        YuNetParser head; use setNNArchiveHead() to select a head of a multi-head
        archive. The input size is derived from the declared shape and layout (NHWC or
        NCHW) of the model's one input, which the archive must have.
        
        Parameter ``nnArchive``:
            NNArchive to set
        """
    def setNNArchiveHead(self, head: vantrel.nn_archive.v1.Head) -> None:
        """
        Configures the parser from one NNArchive head, which must be a YuNetParser head.
        Every output layer name of the head must contain "loc", "conf" or "iou" and sets
        the matching layer name. A head carries no model input metadata, so the input
        size keeps its current value; set it with setInputSize() when it is not set yet.
        
        Parameter ``head``:
            NNArchive head to set
        """
    def setOutputLayerConf(self, confOutputLayerName: str) -> None:
        """
        Sets the name of the output layer containing the confidence predictions.
        
        When left empty, the name is detected from the incoming NNData as the single
        layer name starting with "conf".
        
        Parameter ``confOutputLayerName``:
            Name of the output layer
        """
    def setOutputLayerIou(self, iouOutputLayerName: str) -> None:
        """
        Sets the name of the output layer containing the IoU predictions.
        
        When left empty, the name is detected from the incoming NNData as the single
        layer name starting with "iou".
        
        Parameter ``iouOutputLayerName``:
            Name of the output layer
        """
    def setOutputLayerLoc(self, locOutputLayerName: str) -> None:
        """
        Sets the name of the output layer containing the location predictions.
        
        When left empty, the name is detected from the incoming NNData as the single
        layer name starting with "loc".
        
        Parameter ``locOutputLayerName``:
            Name of the output layer
        """
    def setRunOnHost(self, runOnHost: bool) -> None:
        """
        Specify whether to run on host or device.
        
        By default the node runs on the device.
        """
    @property
    def initialConfig(self) -> vantrel.beta.YuNetParserConfig:
        """
        Configuration used when the parser starts.
        """
    @property
    def input(self) -> vantrel.Node.Input:
        """
        Input NN results with YuNet detection data to parse.
        """
    @property
    def inputConfig(self) -> vantrel.Node.Input:
        """
        Runtime parser configuration: in synchronized mode one configuration is
        consumed per input frame; otherwise all queued configurations are drained and
        the newest valid one is retained.
        """
    @property
    def out(self) -> vantrel.Node.Output:
        """
        Outputs an ImgDetections message with the bounding boxes, labels, confidence
        scores and keypoints of the detected faces.
        """
def __getattr__(name: str) -> typing.Any:
    ...
