"""StereoDepth and Rectification: units, members, errors, and depth computed on an emulated device from the
emulated stereo scene (a textured panel 1 m in front of a wall 2 m away). Every wait has a timeout."""

import gc
import weakref

import numpy as np
import pytest
import vantrel as v
from support import take, wait_for_stop
from vantrel import node

pytestmark = pytest.mark.timeout(90)

SD = node.StereoDepth
Preset = SD.PresetMode
# The emulated scene, seen by the left camera at 640x400 (f = 381.4 px, centre 320, 200): the panel covers
# roughly columns 239..430 and rows 143..257 at 1000 mm; the wall behind it is at 2000 mm.
PANEL = (slice(170, 230), slice(290, 380))
WALL_LEFT = (slice(170, 230), slice(120, 200))
WALL_RIGHT = (slice(170, 230), slice(480, 560))


def stereo_pair(pipeline, size=(640, 400), fps=15):
    left = pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_B)
    right = pipeline.create(node.Camera).build(v.CameraBoardSocket.CAM_C)
    return left.requestOutput(size, fps=fps), right.requestOutput(size, fps=fps)


# ---- the unit ---------------------------------------------------------------------------------------------------

PROPERTY_DEFAULTS = {
    "depthAlignCamera": v.CameraBoardSocket.AUTO,
    "enableRectification": True,
    "rectifyEdgeFillColor": 0,
    "width": None,
    "height": None,
    "outWidth": None,
    "outHeight": None,
    "outKeepAspectRatio": True,
    "enableRuntimeStereoModeSwitch": False,
    "numFramesPool": 3,
    "numPostProcessingShaves": -1,
    "numPostProcessingMemorySlices": -1,
    "focalLengthFromCalibration": True,
    "useHomographyRectification": None,
    "enableFrameSync": True,
    "baseline": None,
    "focalLength": None,
    "disparityToDepthUseSpecTranslation": None,
    "rectificationUseSpecTranslation": None,
    "depthAlignmentUseSpecTranslation": None,
    "alphaScaling": None,
}


def test_properties_defaults_and_mesh():
    props = v.StereoDepthProperties()
    assert {name: getattr(props, name) for name in PROPERTY_DEFAULTS} == PROPERTY_DEFAULTS
    mesh = props.mesh
    assert (mesh.meshLeftUri, mesh.meshRightUri, mesh.meshSize, mesh.stepWidth, mesh.stepHeight) == (
        "",
        "",
        None,
        16,
        16,
    )
    mesh.stepWidth = 8
    assert props.mesh.stepWidth == 8
    with pytest.raises(TypeError, match="No constructor defined"):
        v.StereoDepthProperties.RectificationMesh()
    assert props.initialConfig.getConfidenceThreshold() == 55
    assert SD.Properties is v.StereoDepthProperties


def test_preset_enumeration():
    assert [(n, int(m)) for n, m in Preset.__members__.items()] == [
        ("FAST_ACCURACY", 0),
        ("FAST_DENSITY", 1),
        ("DEFAULT", 2),
        ("FACE", 3),
        ("HIGH_DETAIL", 4),
        ("ROBOTICS", 5),
        ("DENSITY", 6),
        ("ACCURACY", 7),
    ]
    assert Preset(7) == Preset.ACCURACY and int(Preset.DEFAULT) == 2


def test_creation_needs_a_device():
    with pytest.raises(RuntimeError, match="Pipeline is host only, cannot create device node"):
        v.Pipeline(False).create(SD)


def test_node_members(device_pipeline):
    stereo = device_pipeline.create(SD)
    assert stereo.initialConfig.getConfidenceThreshold() == 55
    stereo.initialConfig.setConfidenceThreshold(99)
    assert stereo.initialConfig.getConfidenceThreshold() == 99
    assert stereo.inputAlignTo.getBlocking() is False and stereo.inputAlignTo.getMaxSize() == 1
    assert stereo.inputAlignTo.getWaitForMessage() is True
    assert stereo.left.getBlocking() and stereo.left.getMaxSize() == 3
    with pytest.raises(TypeError):
        stereo.setNumFramesPool(numFramesPool=4)
    stereo.setNumFramesPool(5)
    stereo.setSubpixel(enable=False)
    assert stereo.initialConfig.getSubpixel() is False
    stereo.setInputResolution((640, 400))
    stereo.setDepthAlign(v.CameraBoardSocket.CAM_A)
    stereo.enableDistortionCorrection(True)
    stereo.setBaseline(7.5)
    node_ref = weakref.ref(stereo)
    depth = stereo.depth
    del stereo
    gc.collect()
    assert node_ref() is not None and depth.getParent() is not None


def test_build_from_outputs_returns_the_node(device_pipeline):
    left, right = stereo_pair(device_pipeline)
    stereo = device_pipeline.create(SD)
    assert stereo.build(left, right) is stereo
    assert stereo.initialConfig.getSubpixelFractionalBits() == 3  # the DEFAULT preset


def test_legacy_constructors(device):
    with pytest.raises(RuntimeError, match="No implicit pipeline was found"):
        SD(True)
    with v.Pipeline(device) as p:
        left, right = stereo_pair(p)
        stereo = SD(left, right)
        assert any(n.id == stereo.id for n in p.getAllNodes())
        assert stereo.initialConfig.getSubpixelFractionalBits() == 3  # the DEFAULT preset
        built = SD(True, Preset.ACCURACY)
        assert built.initialConfig.getConfidenceThreshold() == 40
    with v.Pipeline(False) as host_only:
        count = len(host_only.getAllNodes())
        with pytest.raises(RuntimeError, match="Pipeline is host only"):
            SD(True)
        assert len(host_only.getAllNodes()) == count


def test_mesh_loading(device_pipeline, tmp_path):
    stereo = device_pipeline.create(SD)
    with pytest.raises(RuntimeError, match="must match"):
        stereo.loadMeshData(b"\0" * 8, b"\0" * 16)
    left, right = tmp_path / "l.bin", tmp_path / "r.bin"
    left.write_bytes(b"\0" * 16)
    right.write_bytes(b"\0" * 16)
    stereo.loadMeshFiles(left, str(right))
    with pytest.raises(RuntimeError, match="cannot read"):
        stereo.loadMeshFiles(tmp_path / "missing", right)


# ---- depth from the emulated scene ------------------------------------------------------------------------------


def run_stereo(pipeline, configure=lambda stereo: None, outputs=("depth",)):
    left, right = stereo_pair(pipeline)
    stereo = pipeline.create(SD)
    stereo.build(left, right)
    configure(stereo)
    queues = {name: getattr(stereo, name).createOutputQueue(4, False) for name in outputs}
    pipeline.start()
    return stereo, {name: take(q) for name, q in queues.items()}


def median_mm(frame, region):
    values = frame.getFrame()[region]
    valid = values[values > 0]
    assert valid.size > 0.5 * values.size, "too few valid pixels"
    return float(np.median(valid))


def test_depth_matches_the_scene(device_pipeline):
    _, out = run_stereo(device_pipeline, outputs=("depth", "disparity", "confidenceMap", "rectifiedLeft", "outConfig"))
    depth = out["depth"]
    assert (depth.getType(), depth.getWidth(), depth.getHeight()) == (v.ImgFrame.Type.RAW16, 640, 400)
    assert depth.getInstanceNum() == int(v.CameraBoardSocket.CAM_B)
    assert median_mm(depth, PANEL) == pytest.approx(1000, rel=0.03)
    assert median_mm(depth, WALL_LEFT) == pytest.approx(2000, rel=0.04)
    assert median_mm(depth, WALL_RIGHT) == pytest.approx(2000, rel=0.04)
    disparity = out["disparity"]
    assert disparity.getType() == v.ImgFrame.Type.RAW16  # subpixel, 3 fractional bits
    # f * B / Z = 381.4 px * 7.5 cm / 100 cm = 28.6 px, in eighths of a pixel.
    assert median_mm(disparity, PANEL) == pytest.approx(28.6 * 8, rel=0.03)
    assert out["confidenceMap"].getType() == v.ImgFrame.Type.RAW8
    assert out["rectifiedLeft"].getType() == v.ImgFrame.Type.RAW8
    assert isinstance(out["outConfig"], v.StereoDepthConfig)
    intrinsics = depth.getTransformation().getIntrinsicMatrix()
    assert intrinsics[0][0] == pytest.approx(381.4, rel=0.01)


@pytest.mark.parametrize("threshold", [10, 0])
def test_gpu_stereo_depth_matches_the_scene(device_pipeline, threshold):
    left, right = stereo_pair(device_pipeline)
    gpu = device_pipeline.create(node.GPUStereo).build(left, right)
    gpu.initialConfig.confidenceThreshold = threshold
    queues = {name: getattr(gpu, name).createOutputQueue(4, False) for name in ("depth", "disparity", "confidenceMap")}
    device_pipeline.start()
    out = {name: take(q) for name, q in queues.items()}
    depth = out["depth"]
    assert (depth.getType(), depth.getWidth(), depth.getHeight()) == (v.ImgFrame.Type.RAW16, 640, 400)
    assert median_mm(depth, PANEL) == pytest.approx(1000, rel=0.03)
    assert median_mm(depth, WALL_LEFT) == pytest.approx(2000, rel=0.04)
    assert median_mm(out["disparity"], PANEL) == pytest.approx(28.6 * 8, rel=0.03)
    confidence = out["confidenceMap"]
    assert confidence.getType() == v.ImgFrame.Type.RAW8
    # Pixels below the threshold are invalid; a threshold of 0 keeps every match.
    low = confidence.getFrame() < threshold
    assert not depth.getFrame()[low].any()


@pytest.mark.parametrize(
    "configure, unit_scale",
    [
        (lambda s: s.initialConfig.setDepthUnit(v.LengthUnit.CENTIMETER), 0.1),
        (lambda s: s.initialConfig.setSubpixel(False), 1.0),
    ],
)
def test_depth_units_and_integer_disparity(device_pipeline, configure, unit_scale):
    _, out = run_stereo(device_pipeline, configure, outputs=("depth", "disparity"))
    assert median_mm(out["depth"], PANEL) == pytest.approx(1000 * unit_scale, rel=0.05)


def test_threshold_filter_and_alignment_to_the_colour_camera(device_pipeline):
    def configure(stereo):
        stereo.initialConfig.postProcessing.thresholdFilter.maxRange = 1500
        stereo.setDepthAlign(v.CameraBoardSocket.CAM_A)
        stereo.setOutputSize(640, 360)

    _, out = run_stereo(device_pipeline, configure)
    depth = out["depth"]
    assert (depth.getWidth(), depth.getHeight(), depth.getInstanceNum()) == (640, 360, int(v.CameraBoardSocket.CAM_A))
    image = depth.getFrame()
    assert not image[:, :60].any()  # the wall at 2 m is cut off
    # The colour camera sits 3.75 cm right of the left one: the panel's centre moves left by f * 3.75 / 100 px.
    cols = np.nonzero((image > 0).any(axis=0))[0]
    assert cols.size > 0 and 150 < cols.mean() < 400


# ---- Rectification ----------------------------------------------------------------------------------------------


def test_rectification_unit(device_pipeline):
    props = v.RectificationProperties()
    assert (props.enableRectification, props.outputWidth, props.outputHeight) == (True, None, None)
    props.outputWidth = 5
    props.outputWidth = None
    assert props.outputWidth is None
    with pytest.raises(TypeError):
        props.outputWidth = -1
    host = v.Pipeline(False).create(node.Rectification)
    assert host.getDevice() is None
    rect = device_pipeline.create(node.Rectification)
    assert rect.setOutputSize((640, 400)) is rect and rect.setOutputSize(640, 400) is rect
    assert rect.enableRectification(False) is rect
    assert node.Rectification.Properties is v.RectificationProperties
    with pytest.raises(TypeError):
        rect.setOutputSize(-1, 400)


def test_rectification_runs_on_the_host_with_the_device_calibration(device_pipeline):
    left, right = stereo_pair(device_pipeline)
    rect = device_pipeline.create(node.Rectification)
    rect.setRunOnHost(True)
    rect.setOutputSize(320, 200)
    left.link(rect.input1)
    right.link(rect.input2)
    q1, q2 = rect.output1.createOutputQueue(4, False), rect.output2.createOutputQueue(4, False)
    device_pipeline.start()
    a, b = take(q1), take(q2)
    assert (a.getWidth(), a.getHeight(), b.getWidth()) == (320, 200, 320)
    # The emulated pair is already parallel: rectification keeps the focal length, scaled to the output.
    assert a.getTransformation().getIntrinsicMatrix()[0][0] == pytest.approx(381.4 / 2, rel=0.02)


# ---- frames from host queues ------------------------------------------------------------------------------------


def host_fed_stereo(pipeline, configure=lambda s: None):
    """A StereoDepth node on grey pairs from host queues (CAM_B left, CAM_C right), unrectified; its queues."""
    stereo = pipeline.create(SD)
    stereo.setRectification(False)
    configure(stereo)
    for side in (stereo.left, stereo.right):
        side.setBlocking(True)
        side.setMaxSize(8)
    inputs = [side.createInputQueue(maxSize=8, blocking=True) for side in (stereo.left, stereo.right)]
    outputs = [stereo.depth.createOutputQueue(16, True), stereo.outConfig.createOutputQueue(16, True)]
    return inputs, outputs


def send_pair(inputs, images, seq):
    for socket, queue, image in zip(
        (v.CameraBoardSocket.CAM_B, v.CameraBoardSocket.CAM_C), inputs, images, strict=True
    ):
        frame = v.ImgFrame()
        frame.setCvFrame(image, v.ImgFrame.Type.GRAY8)
        frame.setInstanceNum(int(socket))
        frame.setSequenceNum(seq)
        queue.send(frame)


def textured_pairs(count, width=320, height=200):
    """Pairs of one blurred noise texture, the right view shifted by a disparity that grows from pair to pair."""
    rng = np.random.default_rng(11)
    noise = rng.integers(0, 256, (height, width + 40), dtype=np.uint8).astype(np.uint16)
    texture = ((noise[:, :-2] + 2 * noise[:, 1:-1] + noise[:, 2:]) // 4).astype(np.uint8)
    return [
        (np.ascontiguousarray(texture[:, 20 + i : 20 + i + width]), np.ascontiguousarray(texture[:, :width]))
        for i in range(count)
    ]


def test_streamed_pairs_give_what_pairs_sent_one_at_a_time_give(device_pipeline):
    # The temporal filter carries each frame's result into the next: a stream whose frames overlap in the node
    # must still filter them one after the other, in order, into the same bytes as frames sent one by one.
    def configure(stereo):
        stereo.initialConfig.postProcessing.temporalFilter.enable = True
        stereo.initialConfig.postProcessing.spatialFilter.enable = True

    streamed_in, streamed_out = host_fed_stereo(device_pipeline, configure)
    single_in, single_out = host_fed_stereo(device_pipeline, configure)
    device_pipeline.start()
    pairs = textured_pairs(6)
    for seq, images in enumerate(pairs):
        send_pair(streamed_in, images, seq)
    single = []
    for seq, images in enumerate(pairs):
        send_pair(single_in, images, seq)
        single.append([take(q) for q in single_out])
    streamed = [[take(q) for q in streamed_out] for _ in pairs]
    for seq, (a, b) in enumerate(zip(streamed, single, strict=True)):
        assert [a[0].getSequenceNum(), a[1].getSequenceNum()] == [seq, seq]
        assert np.array_equal(a[0].getFrame(), b[0].getFrame()), f"depth of frame {seq} differs"
    assert len({bytes(s[0].getFrame()) for s in single}) > 1, "the pairs should give different depth"


def test_a_failure_after_matching_fails_the_node_without_another_pair(device_pipeline):
    # Depth aligned to a camera the calibration does not know fails after the match; the node must fail then,
    # not wait for a next pair that never comes.
    inputs, _ = host_fed_stereo(device_pipeline, lambda s: s.setDepthAlign(v.CameraBoardSocket.CAM_H))
    device_pipeline.start()
    send_pair(inputs, textured_pairs(1)[0], 0)
    assert wait_for_stop(device_pipeline), "the node did not fail"
    with pytest.raises(RuntimeError, match="cannot align depth to CAM_H"):
        device_pipeline.wait()
