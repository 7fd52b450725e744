"""ToFStereoFusionConfig: defaults, the checked threshold setter (NaN included), the
unchecked property, setters that return copies, the beta alias; the ToFStereoFusion node:
creation on ZQV4 only, members, build and its refusals, the start that fails for want of a
time-of-flight sensor."""

import math

import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)


def test_defaults_and_beta_alias():
    c = v.ToFStereoFusionConfig()
    assert (c.confidenceThreshold, c.cropToOverlap) == (0.5, False)
    assert v.beta.ToFStereoFusionConfig is v.ToFStereoFusionConfig


@pytest.mark.parametrize("value", [0.0, 1.0, 0.25])
def test_threshold_setter_accepts_the_unit_range(value):
    c = v.ToFStereoFusionConfig()
    copy = c.setConfidenceThreshold(value)
    assert c.confidenceThreshold == value and copy.confidenceThreshold == value and copy is not c


@pytest.mark.parametrize("value", [-0.01, 1.01, math.nan, math.inf])
def test_threshold_setter_refuses_values_outside_it(value):
    c = v.ToFStereoFusionConfig()
    with pytest.raises(ValueError, match="^confidence threshold must be between 0 and 1$"):
        c.setConfidenceThreshold(value)
    assert c.confidenceThreshold == 0.5


def test_property_is_unchecked_and_setters_return_copies():
    c = v.ToFStereoFusionConfig()
    c.confidenceThreshold = 1.5
    assert c.confidenceThreshold == 1.5
    copy = c.setCropToOverlap(True)
    assert c.cropToOverlap and copy.cropToOverlap and copy is not c
    copy.setCropToOverlap(False)
    assert c.cropToOverlap  # chained on the copy: the first record keeps its flag
    with pytest.raises(TypeError):
        c.setConfidenceThreshold("x")


# ---- the node ----

FUSION_START_ERROR = (
    r"^Node 'ToFStereoFusion' \(id \d+\) cannot run on device emulated-1: "
    r"the neural stereo and fusion network weights are not available$"
)


@pytest.fixture
def zqv4_pipeline(monkeypatch, request):
    """A pipeline on an emulated device that reports the ZQV4 chip."""
    monkeypatch.setenv("VANTREL_EMULATED_PLATFORM", "ZQV4")
    # Asked for after the variable is set: the device reads it when it opens.
    return request.getfixturevalue("device_pipeline")


@pytest.fixture
def pair(zqv4_pipeline):
    cameras = [
        zqv4_pipeline.create(node.Camera).build(s) for s in (v.CameraBoardSocket.CAM_B, v.CameraBoardSocket.CAM_C)
    ]
    return zqv4_pipeline, cameras


def test_creation_refused_off_zqv4(device_pipeline):
    with pytest.raises(
        RuntimeError, match="^ToFStereoFusion is supported on ZQV4 devices only; device emulated-1 is ZQV2$"
    ):
        device_pipeline.create(v.beta.node.ToFStereoFusion)
    assert device_pipeline.getAllNodes() == []
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        v.Pipeline(False).create(v.beta.node.ToFStereoFusion)


def test_node_members(zqv4_pipeline):
    fusion = zqv4_pipeline.create(v.beta.node.ToFStereoFusion)
    assert isinstance(fusion, v.DeviceNode) and not hasattr(v.node, "ToFStereoFusion")
    assert (
        type(fusion.tof) is node.ToF
        and type(fusion.neuralDepth) is node.NeuralDepth
        and type(fusion.neuralNetwork) is node.NeuralNetwork
    )
    assert [n.id for n in fusion.getAllNodes()] == [fusion.tof.id, fusion.neuralDepth.id, fusion.neuralNetwork.id]
    # The shared configuration: a change through one read is seen by the next.
    fusion.initialConfig.confidenceThreshold = 0.75
    assert fusion.initialConfig.confidenceThreshold == 0.75
    assert [(h.datatype, h.descendants) for h in fusion.depth.getPossibleDatatypes()] == [
        (v.DatatypeEnum.ImgFrame, False)
    ]
    assert [fusion.depth.getName(), fusion.confidence.getName()] == ["depth", "confidence"]
    assert fusion.inputLeft.getParent() is fusion.neuralDepth.left.getParent()
    assert (fusion.inputLeft.getName(), fusion.inputRight.getName()) == (
        fusion.neuralDepth.left.getName(),
        fusion.neuralDepth.right.getName(),
    )
    links = {(c.outputId, c.outputName, c.inputId, c.inputName, c.inputGroup) for c in zqv4_pipeline.getConnections()}
    network, stereo = fusion.neuralNetwork.id, fusion.neuralDepth.id
    assert {
        (fusion.tof.imageFiltersNode.id, "output", network, "tofDepth", "inputs"),
        (stereo, "depth", network, "stereoDepth", "inputs"),
        (stereo, "confidence", network, "stereoConfidence", "inputs"),
        (network, "out", fusion.id, "fusionInput", ""),
    } <= links


def test_build_links_the_pair_and_defaults_to_30_fps(pair, hooks):
    pipeline, (left, right) = pair
    fusion = pipeline.create(v.beta.node.ToFStereoFusion)
    assert fusion.build(left, right) is fusion
    assert hooks.node_properties(fusion.tof.tofBaseNode).fps == 30.0
    assert fusion.inputLeft.isConnected() and fusion.inputRight.isConnected()
    assert fusion.build(right=left, left=right, fps=12) is fusion
    assert hooks.node_properties(fusion.tof.tofBaseNode).fps == 12.0


@pytest.mark.parametrize(
    "args, error, text",
    [
        (lambda left, r, u: (None, r), TypeError, "^ToFStereoFusion.build needs two Camera nodes, not None$"),
        (lambda left, r, u: (left, None), TypeError, "^ToFStereoFusion.build needs two Camera nodes, not None$"),
        (lambda left, r, u: (left, "camera"), TypeError, "incompatible function arguments"),
        (lambda left, r, u: (left, r, "fast"), TypeError, "incompatible function arguments"),
        (
            lambda left, r, u: (left, left),
            ValueError,
            "^ToFStereoFusion.build: the left and right cameras are the same node$",
        ),
        (
            lambda left, r, u: (left, u),
            RuntimeError,
            "^ToFStereoFusion.build: call build\\(\\) on the right camera first$",
        ),
        (
            lambda left, r, u: (left, r, 0.0),
            ValueError,
            "^ToFStereoFusion.build: fps must be finite and positive, got 0$",
        ),
        (
            lambda left, r, u: (left, r, math.nan),
            ValueError,
            "^ToFStereoFusion.build: fps must be finite and positive, got nan$",
        ),
        (
            lambda left, r, u: (left, r, -math.inf),
            ValueError,
            "^ToFStereoFusion.build: fps must be finite and positive, got -inf$",
        ),
    ],
)
def test_build_refuses_bad_arguments_and_changes_nothing(pair, args, error, text):
    pipeline, (left, right) = pair
    unbuilt = pipeline.create(node.Camera)
    fusion = pipeline.create(v.beta.node.ToFStereoFusion)
    with pytest.raises(error, match=text):
        fusion.build(*args(left, right, unbuilt))
    assert not fusion.inputLeft.isConnected() and not fusion.inputRight.isConnected()


def test_build_refuses_a_camera_of_another_pipeline(pair, emulated_devices):
    pipeline, (left, _) = pair
    with v.Device(emulated_devices[1]) as other:
        stranger = v.Pipeline(other).create(node.Camera).build(v.CameraBoardSocket.CAM_C)
        fusion = pipeline.create(v.beta.node.ToFStereoFusion)
        with pytest.raises(
            ValueError,
            match="^ToFStereoFusion.build: the right camera 'Camera' and this node are in different pipelines$",
        ):
            fusion.build(left, stranger)


def test_start_fails_for_want_of_network_weights(pair):
    pipeline, (left, right) = pair
    pipeline.create(v.beta.node.ToFStereoFusion).build(left, right)
    with pytest.raises(RuntimeError, match=FUSION_START_ERROR):
        pipeline.start()
    assert not pipeline.isRunning()
