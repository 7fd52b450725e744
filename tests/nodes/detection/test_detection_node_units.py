"""The detection node units: classes, properties, creators, endpoints and defaults."""

import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

UNITS = [
    (node.SpatialLocationCalculator, v.SpatialLocationCalculatorProperties),
    (node.AprilTag, v.AprilTagProperties),
    (node.ImgDetectionsFilter, v.ImgDetectionsFilterProperties),
    (node.ObjectTracker, v.ObjectTrackerProperties),
    (node.SegmentationParser, v.SegmentationParserProperties),
]

# node class -> {endpoint: (blocking, queue size, waits for a message)} for inputs, None for outputs
ENDPOINTS = {
    node.AprilTag: {
        "inputConfig": (False, 4, False),
        "inputImage": (False, 4, False),
        "out": None,
        "outConfig": None,
        "passthroughInputImage": None,
    },
    node.ObjectTracker: {
        "inputTrackerFrame": (False, 4, True),
        "inputDetectionFrame": (False, 4, True),
        "inputDetections": (False, 4, True),
        "inputConfig": (False, 4, False),
        "out": None,
        "passthroughTrackerFrame": None,
        "passthroughDetectionFrame": None,
        "passthroughDetections": None,
    },
    node.SegmentationParser: {"input": (True, 5, True), "inputConfig": (False, 4, False), "out": None},
    node.ImgDetectionsFilter: {"inputReference": (False, 1, False), "inputConfig": (False, 4, False), "out": None},
}


@pytest.mark.parametrize(("cls", "props"), UNITS)
def test_unit_classes(cls, props):
    assert cls.__module__ == "vantrel.node" and issubclass(cls, v.DeviceNode)
    assert cls.Properties is props
    with pytest.raises(TypeError):
        cls()


@pytest.mark.parametrize(("cls", "props"), UNITS)
@pytest.mark.parametrize("where", ["host", "device"])
def test_host_capable_creation(cls, props, where, request):
    pipeline = v.Pipeline(request.getfixturevalue("device")) if where == "device" else v.Pipeline(False)
    created = pipeline.create(cls)
    assert type(created) is cls and pipeline.getAllNodes() == [created]
    assert created.runOnHost() == (where == "host")
    for name, spec in ENDPOINTS.get(cls, {}).items():
        endpoint = getattr(created, name)
        if spec is None:
            assert isinstance(endpoint, v.Node.Output)
        else:
            assert (endpoint.getBlocking(), endpoint.getMaxSize(), endpoint.getWaitForMessage()) == spec, name


def test_apriltag_members():
    tag = v.Pipeline(False).create(node.AprilTag)
    assert (tag.getNumThreads(), tag.getWaitForConfigInput()) == (1, False)
    assert tag.initialConfig.family == v.AprilTagConfig.Family.TAG_36H11
    tag.initialConfig.quadDecimate = 2
    assert tag.initialConfig.quadDecimate == 2
    tag.setNumThreads(3)
    tag.setWaitForConfigInput(True)
    assert (tag.getNumThreads(), tag.getWaitForConfigInput()) == (3, True)
    with pytest.raises(TypeError):
        tag.setRunOnHost(runOnHost=True)
    tag.setRunOnHost(True)
    with pytest.raises(TypeError):
        tag.setNumThreads(2**40)


def test_filter_members():
    f = v.Pipeline(False).create(node.ImgDetectionsFilter)
    assert node.ImgDetectionsFilter.Config is v.ImgDetectionsFilterConfig
    assert f.initialConfig.overlapMode == v.ImgDetectionsFilterConfig.OverlapMode.NMS
    f.initialConfig.sortByConfidence = True
    assert f.initialConfig.sortByConfidence
    assert f.setRunOnHost(True) is f
    key = f.inputs["camA"]
    assert (key.getBlocking(), key.getMaxSize(), key.getWaitForMessage()) == (True, 3, True)
    mask = f.inputSourceMasks["camA"]
    assert (mask.getBlocking(), mask.getMaxSize()) == (False, 1)
    with pytest.raises(AttributeError):
        f.initialConfig = v.ImgDetectionsFilterConfig()
    with pytest.warns(DeprecationWarning):
        assert v.beta.node.ImgDetectionsFilter is node.ImgDetectionsFilter
    with pytest.warns(DeprecationWarning):
        assert v.beta.ImgDetectionsFilterConfig is v.ImgDetectionsFilterConfig


@pytest.mark.parametrize(
    ("name", "value"),
    [("SHORT_TERM_KCF", 1), ("SHORT_TERM_IMAGELESS", 3), ("ZERO_TERM_IMAGELESS", 5), ("ZERO_TERM_COLOR_HISTOGRAM", 6)],
)
def test_tracker_types(name, value):
    assert int(getattr(v.TrackerType, name)) == value and v.TrackerType(value) == getattr(v.TrackerType, name)


def test_tracker_properties_and_setters():
    p = v.ObjectTrackerProperties()
    assert (p.maxObjectsToTrack, p.trackerType, p.trackingPerClass) == (60, v.TrackerType.SHORT_TERM_IMAGELESS, True)
    assert p.occlusionRatioThreshold == pytest.approx(0.2) and p.occlusionRatioThreshold != 0.2
    assert (p.trackletMaxLifespan, p.trackletBirthThreshold, p.spatialAssociation) == (120, 3, False)
    assert (p.spatialAssociationWeight, p.spatialDistanceThreshold) == (0.5, 1.5)
    assert p.spatialDepthAwareScale == pytest.approx(0.35) and int(v.TrackerIdAssignmentPolicy.SMALLEST_ID) == 1
    p.detectionLabelsToTrack.append(3)
    assert p.detectionLabelsToTrack == []
    p.detectionLabelsToTrack = [1, 2]
    assert p.detectionLabelsToTrack == [1, 2]
    tracker = v.Pipeline(False).create(node.ObjectTracker)
    tracker.setTrackerType(v.TrackerType.ZERO_TERM_IMAGELESS)
    tracker.setTrackerIdAssignmentPolicy(v.TrackerIdAssignmentPolicy.SMALLEST_ID)
    tracker.setDetectionLabelsToTrack([4])
    tracker.setTrackletBirthThreshold(1)
    for bad in (
        lambda: tracker.setTrackerType(3),
        lambda: tracker.setTrackletMaxLifespan(-1),
        lambda: tracker.setMaxObjectsToTrack(1.5),
    ):
        with pytest.raises(TypeError):
            bad()


def test_segmentation_parser_members():
    parser = v.Pipeline(False).create(node.SegmentationParser)
    assert (parser.getLabels(), parser.getBackgroundClass()) == ([], False)
    assert (parser.initialConfig.confidenceThreshold, parser.initialConfig.stepSize) == (-1.0, 1)
    parser.initialConfig.setConfidenceThreshold(0.3)
    assert parser.initialConfig.getConfidenceThreshold() == pytest.approx(0.3)
    parser.setLabels(["a", "b"])
    parser.setBackgroundClass(True)
    assert (parser.getLabels(), parser.getBackgroundClass()) == (["a", "b"], True)
    with pytest.raises(TypeError):
        parser.build(parser.out, 5)
    with pytest.raises(TypeError):
        v.SegmentationParserProperties()
