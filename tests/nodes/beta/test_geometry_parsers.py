"""Keypoint, image-output and lane-detection parsers decoding hand-made tensors
through real pipelines, their settings and the settings they cannot start without."""

import numpy as np
import pytest
import vantrel as v
from parser_helpers import head, image_input, nndata, parse_one
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)


@pytest.mark.parametrize(
    "count, scale, tensor, expected",
    [
        (2, 100.0, [[50, 25, 150, -10]], [(0.5, 0.25, 0.0), (1.0, 0.0, 0.0)]),
        (2, 100.0, [10, 20, 30, 40, 50, 60], [(0.1, 0.2, 0.3), (0.4, 0.5, 0.6)]),
        (1, 1.0, [[[0.3, 0.7]]], [(0.3, 0.7, 0.0)]),
    ],
)
def test_keypoints_decoding(host_or_device_pipeline, count, scale, tensor, expected):
    parser = host_or_device_pipeline.create(bnode.KeypointParser)
    parser.setNumKeypoints(count)
    parser.setScaleFactor(scale)
    parser.setLabelNames(["nose", "eye"][:count])
    if count == 2:
        parser.setEdges([[0, 1]])
    data = nndata(seq=4, kps=tensor)
    data.setTransformation(v.ImgTransformation(100, 100))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert isinstance(result, v.beta.Keypoints) and result.getSequenceNum() == 4
    points = [(k.imageCoordinates.x, k.imageCoordinates.y, k.imageCoordinates.z) for k in result.getKeypoints()]
    assert points == [pytest.approx(p) for p in expected]
    assert [k.labelName for k in result.getKeypoints()] == ["nose", "eye"][:count]
    assert result.getEdges() == ([[0, 1]] if count == 2 else [])
    assert result.getTransformation().getSize() == (100, 100)


def test_keypoint_settings(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.KeypointParser)
    assert parser.getScaleFactor() == 1.0 and parser.getNumKeypoints() is None and parser.getScoreThreshold() is None
    assert parser.getLabelNames() == [] and parser.getEdges() == []
    with pytest.raises(TypeError):
        parser.setEdges([(0, 1, 2)])
    with pytest.raises(TypeError):
        parser.setEdges([(-1, 1)])
    parser.setEdges([(0, 1), (1, 2)])
    assert parser.getEdges() == [[0, 1], [1, 2]]
    for call, value in [(parser.setScaleFactor, 0.0), (parser.setNumKeypoints, 0), (parser.setScoreThreshold, 1.5)]:
        with pytest.raises(ValueError):
            call(value)
    parser.setScoreThreshold(0.5)
    assert parser.getScoreThreshold() == 0.5
    parser.setNNArchive(
        archive_with_heads(head("KeypointParser", outputs=["kp"], n_keypoints=17, scale_factor=256.0), outputs=["kp"])
    )
    assert (parser.getNumKeypoints(), parser.getScaleFactor(), parser.getOutputLayerName()) == (17, 256.0, "kp")


@pytest.mark.parametrize(
    "setup, error",
    [
        (lambda p: None, "the number of keypoints is not set"),
        (
            lambda p: (p.setNumKeypoints(2), p.setEdges([(0, 2)])),
            r"the edge \(0, 2\) does not join two of the 2 keypoints",
        ),
    ],
)
def test_keypoint_parser_refuses_to_start_without_fitting_settings(host_pipeline, setup, error):
    setup(host_pipeline.create(bnode.KeypointParser))
    with pytest.raises(RuntimeError, match=rf"Node 'KeypointParser' \(id \d+\) cannot start: {error}"):
        host_pipeline.start()


def test_keypoints_that_do_not_fit_the_count_stop_the_pipeline(host_pipeline):
    parser = host_pipeline.create(bnode.KeypointParser)
    parser.setNumKeypoints(3)
    inputs = parser.input.createInputQueue()
    host_pipeline.start()
    inputs.send(nndata(kps=np.zeros(8)))
    with pytest.raises(RuntimeError, match="8 values, not 2 or 3 coordinates for each of 3 keypoints"):
        host_pipeline.wait()


RGB = np.array([[[0], [10]], [[20], [30]], [[40], [50]]], np.float32)  # CHW: R, G, B planes of a 2 x 1 image


@pytest.mark.parametrize(
    "tensor, bgr, frame_type, pixels",
    [
        # 0..50 maps to 0..255; RGB swapped to BGR. Pixels as getCvFrame gives them (interleaved BGR).
        (RGB[np.newaxis], False, v.ImgFrame.Type.BGR888i, [[[204, 102, 0]], [[255, 153, 51]]]),
        (RGB, True, v.ImgFrame.Type.BGR888i, [[[0, 102, 204]], [[51, 153, 255]]]),
        (RGB.transpose(1, 2, 0), False, v.ImgFrame.Type.BGR888i, [[[204, 102, 0]], [[255, 153, 51]]]),
        (np.array([[[[-1.0, 0.0], [1.0, 3.0]]]]), False, v.ImgFrame.Type.GRAY8, [[0, 64], [128, 255]]),
    ],
)
def test_image_output_decoding(host_or_device_pipeline, tensor, bgr, frame_type, pixels):
    parser = host_or_device_pipeline.create(bnode.ImageOutputParser)
    assert not parser.getBGROutput()
    if bgr:
        parser.setBGROutput()
        assert parser.getBGROutput()
    data = nndata(seq=2, image=tensor)
    width, height = len(pixels[0]), len(pixels)
    data.setTransformation(v.ImgTransformation(width * 2, height * 2))
    frame = parse_one(host_or_device_pipeline, parser, data)
    device = host_or_device_pipeline.getDefaultDevice()
    if frame_type == v.ImgFrame.Type.BGR888i and device is not None and device.getPlatform() == v.Platform.ZQV2:
        frame_type = v.ImgFrame.Type.BGR888p  # planar for a ZQV2 device
    assert isinstance(frame, v.ImgFrame) and frame.getType() == frame_type
    assert (frame.getWidth(), frame.getHeight(), frame.getSequenceNum()) == (width, height, 2)
    np.testing.assert_array_equal(frame.getCvFrame(), np.array(pixels, np.uint8))
    # The input's transformation, scaled to the output image.
    assert frame.getTransformation().getSize() == (width, height)


def test_image_output_refuses_a_tensor_that_is_no_image(host_pipeline):
    parser = host_pipeline.create(bnode.ImageOutputParser)
    inputs = parser.input.createInputQueue()
    host_pipeline.start()
    inputs.send(nndata(image=np.zeros((2, 4, 4))))
    with pytest.raises(
        RuntimeError, match=r"ImageOutputParser: tensor 'image' of shape \(2, 4, 4\) is no image of 1 or 3 channels"
    ):
        host_pipeline.wait()


def lane_tensor():
    """(1, 4, 3, 2): griding 3, three row anchors, two lanes. Lane 0 sits in cell 1 on every row; lane 1 is seen on one row only."""
    values = np.full((1, 4, 3, 2), -100.0, np.float32)
    values[0, 1, :, 0] = 100.0
    values[0, 0, 0, 1] = 100.0
    values[0, 3, 1:, 1] = 100.0
    return values


def configure_lanes(parser):
    parser.setGridingNum(3)
    parser.setClsNumPerLane(3)
    parser.setRowAnchors([11, 21, 31])
    parser.setInputSize(101, 41)


def test_lane_decoding(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.LaneDetectionParser)
    configure_lanes(parser)
    lanes = parse_one(host_or_device_pipeline, parser, nndata(seq=6, lanes=lane_tensor()))
    assert isinstance(lanes, v.beta.Clusters) and lanes.getSequenceNum() == 6
    first, second = lanes.clusters
    # Column 2 * (101 - 1) / (3 - 1) - 1 = 99 of 101; rows 31 - 1, 21 - 1, 11 - 1 of 41, from the bottom up.
    assert [(p.x, p.y) for p in first.points] == [pytest.approx((99 / 101, y / 41)) for y in (30, 20, 10)]
    assert (second.label, list(second.points)) == (1, [])


def test_lane_settings(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.LaneDetectionParser)
    assert parser.getRowAnchors() == [] and parser.getGridingNum() is None
    assert parser.getClsNumPerLane() is None and parser.getInputSize() is None
    parser.setInputSize(width=800, height=288)
    assert parser.getInputSize() == (800, 288)
    for call, args in [
        (parser.setGridingNum, (1,)),
        (parser.setClsNumPerLane, (0,)),
        (parser.setRowAnchors, ([],)),
        (parser.setInputSize, (0, 5)),
    ]:
        with pytest.raises(ValueError):
            call(*args)
    with pytest.raises(TypeError):
        parser.setInputSize(-1, 5)
    archive = archive_with_heads(
        head("LaneDetectionParser", outputs=["lanes"], row_anchors=[1, 2], griding_num=100, cls_num_per_lane=2),
        inputs=[image_input([1, 320, 640, 3], "NHWC")],
        outputs=["lanes"],
    )
    parser.setNNArchiveHead(archive.getHeadConfig(0))
    assert parser.getInputSize() == (800, 288)  # a head carries no input size
    parser.setNNArchive(archive)
    assert (parser.getRowAnchors(), parser.getGridingNum(), parser.getClsNumPerLane()) == ([1, 2], 100, 2)
    assert parser.getInputSize() == (640, 320)


@pytest.mark.parametrize(
    "skip, error",
    [
        ("setGridingNum", "the griding number is not set"),
        ("setInputSize", "the input size is not set"),
        ("setRowAnchors", "it has 0 row anchors for 3 points per lane"),
    ],
)
def test_lane_parser_refuses_to_start_without_its_settings(host_pipeline, skip, error):
    parser = host_pipeline.create(bnode.LaneDetectionParser)
    calls = {
        "setGridingNum": (3,),
        "setClsNumPerLane": (3,),
        "setRowAnchors": ([11, 21, 31],),
        "setInputSize": (101, 41),
    }
    for name, args in calls.items():
        if name != skip:
            getattr(parser, name)(*args)
    with pytest.raises(RuntimeError, match=rf"Node 'LaneDetectionParser' \(id \d+\) cannot start: {error}"):
        host_pipeline.start()
