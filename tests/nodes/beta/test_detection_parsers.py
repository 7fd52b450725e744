"""YuNet, SCRFD, palm and text detection parsers decoding hand-made tensors
through real pipelines, their settings, configuration updates, archives and
the tensors they refuse."""

import math

import numpy as np
import pytest
import vantrel as v
from parser_helpers import head, image_input, nndata, parse_one
from support import WAIT, take
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)


def config(cls, confidence, second, maxDetections):
    """A runtime configuration; `second` is the IoU threshold (the mask threshold for text)."""
    made = cls()
    made.setConfidenceThreshold(confidence)
    (made.setMaskThreshold if hasattr(made, "setMaskThreshold") else made.setIouThreshold)(second)
    made.setMaxDetections(maxDetections)
    return made


def sigmoid(x):
    return 1.0 / (1.0 + math.exp(-x))


def corners(detection):
    box = detection.getBoundingBox()
    return (
        box.center.x - box.size.width / 2,
        box.center.y - box.size.height / 2,
        box.center.x + box.size.width / 2,
        box.center.y + box.size.height / 2,
    )


# ---- Hand-made outputs. Each decodes to a result worked out by hand.


def yunet_outputs():
    """A 32 x 32 input has 58 priors. Prior 15 (cell (1, 1), size 10) decodes to the box
    (3, 6)-(23, 16) with score 0.9 and its first keypoint at (12.5, 11.3) -> (12, 11);
    prior 16 (size 16) to (4, 4)-(20, 20) with score 0.8, IoU 0.54 with the first."""
    loc, conf, iou = np.zeros((1, 58, 14)), np.zeros((1, 58, 2)), np.zeros((1, 58, 1))
    loc[0, 15, :6] = [1.0, -1.0, 5 * math.log(2.0), 0.0, 0.5, -0.7]
    conf[0, 15, 1], iou[0, 15, 0] = 0.81, 1.0
    conf[0, 16, 1], iou[0, 16, 0] = 0.64, 1.0
    return {"loc": loc, "conf": conf, "iou": iou}


def scrfd_outputs():
    """A 16 x 16 input at stride 8 with 2 anchors: anchor 6 (centre (8, 8)) scores 0.9 with the
    box (4, 4)-(12, 12); anchor 7 scores 0.7 with (4, 4)-(10, 10) (IoU with +1 areas 0.6);
    anchor 0 scores 0.5 with (0, 0)-(8, 8)."""
    score, bbox, kps = np.full((1, 8, 1), 0.1), np.zeros((1, 8, 4)), np.zeros((1, 8, 10))
    score[0, [6, 7, 0], 0] = [0.9, 0.7, 0.5]
    bbox[0, 6] = [0.5, 0.5, 0.5, 0.5]
    bbox[0, 7] = [0.5, 0.5, 0.25, 0.25]
    bbox[0, 0] = [0.0, 0.0, 1.0, 1.0]
    kps[0, 6, 0] = 0.25
    return {"score_8": score, "bbox_8": bbox, "kps_8": kps}


def palm_outputs():
    """Scale 192 (2016 anchors). Anchor 504 (centre (100, 84)): box centre (104, 80), 40 x 30,
    wrist below the middle finger, raw score 2. Anchor 1548 (stride 16, centre (104, 88)):
    20 x 20, wrist left of the middle finger (turned 90 degrees), raw score 1."""
    boxes, scores = np.zeros((1, 2016, 18)), np.full((1, 2016, 1), -10.0)
    boxes[0, 504, :10] = [4, -4, 40, 30, 0, 20, 0, 0, 0, -20]
    boxes[0, 1548, :10] = [0, 0, 20, 20, -10, 0, 0, 0, 10, 0]
    scores[0, [504, 1548], 0] = [2.0, 1.0]
    return {"boxes": boxes, "scores": scores}


def text_map():
    """Text of probability 0.9 on rows 8-15 and columns 10-29 of a 48 x 64 map."""
    probability = np.zeros((1, 1, 48, 64))
    probability[0, 0, 8:16, 10:30] = 0.9
    return {"map": probability}


def setup_yunet(parser):
    parser.setInputSize(32, 32)


def setup_scrfd(parser):
    parser.setInputSize(16, 16)
    parser.setFeatStrideFPN([8])


def check_yunet(result):
    assert [d.confidence for d in result.detections] == pytest.approx([0.9])
    face = result.detections[0]
    assert corners(face) == pytest.approx((3 / 32, 6 / 32, 23 / 32, 16 / 32), abs=1e-6)
    assert (face.label, face.labelName) == (0, "Face")
    points = face.getKeypoints2f()
    assert len(points) == 5 and (points[0].x, points[0].y) == pytest.approx((12 / 32, 11 / 32))


def check_scrfd(result):
    assert [d.confidence for d in result.detections] == pytest.approx([0.9, 0.5])
    assert corners(result.detections[0]) == pytest.approx((0.25, 0.25, 0.75, 0.75))
    assert corners(result.detections[1]) == pytest.approx((0.0, 0.0, 0.5, 0.5))
    assert (result.detections[0].getKeypoints2f()[0].x, result.detections[0].labelName) == (
        pytest.approx(10 / 16),
        "Face",
    )


def check_palm(result):
    assert [d.confidence for d in result.detections] == pytest.approx([sigmoid(2.0), sigmoid(1.0)])
    upright, turned = (d.getBoundingBox() for d in result.detections)
    assert (
        upright.center.x,
        upright.center.y,
        upright.size.width,
        upright.size.height,
        upright.angle,
    ) == pytest.approx((104 / 192, 80 / 192, 40 / 192, 40 / 192, 0.0), abs=1e-5)
    assert (turned.center.x, turned.center.y, turned.angle) == pytest.approx((104 / 192, 88 / 192, 90.0), abs=1e-5)
    assert {d.labelName for d in result.detections} == {"Palm"}


def check_text(result):
    assert len(result.detections) == 1
    text = result.detections[0]
    box = text.getBoundingBox()
    # The dilated mask spans a 20 x 8 rectangle of pixel centres around (20, 12), grown by sqrt(2).
    assert (box.center.x, box.center.y) == pytest.approx((20 / 64, 12 / 48))
    assert (box.size.width, box.size.height) == pytest.approx((20 * math.sqrt(2) / 64, 8 * math.sqrt(2) / 48))
    assert box.angle == 0.0 and text.confidence == pytest.approx(0.9) and text.labelName == ""


DECODING = [
    ("YuNetParser", setup_yunet, yunet_outputs, check_yunet),
    ("SCRFDParser", setup_scrfd, scrfd_outputs, check_scrfd),
    ("MPPalmDetectionParser", lambda parser: None, palm_outputs, check_palm),
    ("PPTextDetectionParser", lambda parser: None, text_map, check_text),
]


@pytest.mark.parametrize("name, setup, outputs, check", DECODING, ids=[row[0] for row in DECODING])
def test_decoding_through_a_pipeline(host_or_device_pipeline, name, setup, outputs, check):
    parser = host_or_device_pipeline.create(getattr(bnode, name))
    setup(parser)
    data = nndata(seq=7, **outputs())
    data.setTransformation(v.ImgTransformation(640, 480))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert isinstance(result, v.ImgDetections)
    assert result.getSequenceNum() == 7 and result.getTimestamp() == data.getTimestamp()
    assert result.getTransformation().getSize() == (640, 480)
    check(result)


# ---- Runtime configuration.


@pytest.mark.parametrize(
    "name, setup, outputs, runtime, expected",
    [
        ("YuNetParser", setup_yunet, yunet_outputs, config(v.beta.YuNetParserConfig, 0.5, 0.6, 5000), [0.9, 0.8]),
        ("YuNetParser", setup_yunet, yunet_outputs, config(v.beta.YuNetParserConfig, 0.85, 0.6, 5000), [0.9]),
        ("SCRFDParser", setup_scrfd, scrfd_outputs, config(v.beta.SCRFDParserConfig, 0.5, 0.7, 2), [0.9, 0.7]),
        (
            "MPPalmDetectionParser",
            lambda parser: None,
            palm_outputs,
            config(v.beta.MPPalmDetectionParserConfig, 0.8, 0.5, 100),
            [sigmoid(2.0)],
        ),
        (
            "PPTextDetectionParser",
            lambda parser: None,
            text_map,
            config(v.beta.PPTextDetectionParserConfig, 0.95, 0.25, 100),
            [],
        ),
    ],
)
def test_a_configuration_on_inputConfig_applies_to_the_next_message(
    host_pipeline, name, setup, outputs, runtime, expected
):
    parser = host_pipeline.create(getattr(bnode, name))
    setup(parser)
    parser.inputConfig.setWaitForMessage(True)  # one configuration per message: no race with the data
    configs, inputs, out = (
        parser.inputConfig.createInputQueue(),
        parser.input.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_pipeline.start()
    configs.send(runtime)
    inputs.send(nndata(**outputs()))
    assert [d.confidence for d in take(out).detections] == pytest.approx(expected)


def test_an_invalid_configuration_is_dropped_and_the_last_valid_one_stays(host_pipeline):
    parser = host_pipeline.create(bnode.SCRFDParser)
    setup_scrfd(parser)
    parser.inputConfig.setWaitForMessage(True)
    configs, inputs, out = (
        parser.inputConfig.createInputQueue(),
        parser.input.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_pipeline.start()
    for runtime in (config(v.beta.SCRFDParserConfig, 0.5, 0.7, 100), config(v.beta.SCRFDParserConfig, 0.5, 0.5, 0)):
        configs.send(runtime)  # the second fails validate() and is dropped
        inputs.send(nndata(**scrfd_outputs()))
        assert [d.confidence for d in take(out).detections] == pytest.approx([0.9, 0.7, 0.5])


def test_setters_change_the_startup_configuration(host_pipeline):
    parser = host_pipeline.create(bnode.YuNetParser)
    setup_yunet(parser)
    parser.setConfidenceThreshold(0.5)
    parser.setIouThreshold(0.6)
    parser.setMaxDetections(0)  # no limit
    assert parser.initialConfig.getIouThreshold() == pytest.approx(0.6)
    assert [
        d.confidence for d in parse_one(host_pipeline, parser, nndata(**yunet_outputs())).detections
    ] == pytest.approx([0.9, 0.8])


# ---- Tensors that do not fit stop the pipeline, naming the node.


@pytest.mark.parametrize(
    "name, setup, tensors, error",
    [
        (
            "YuNetParser",
            setup_yunet,
            {"loc": np.zeros((1, 57, 14)), "conf": np.zeros((1, 58, 2)), "iou": np.zeros((1, 58, 1))},
            "layer 'loc' of shape \\(1, 57, 14\\) holds 798 values",
        ),
        (
            "YuNetParser",
            setup_yunet,
            {"loc_a": [0.0], "loc_b": [0.0]},
            "exactly one layer whose name starts with 'loc'",
        ),
        (
            "SCRFDParser",
            setup_scrfd,
            {"score_8": np.zeros(8), "bbox_8": np.zeros((8, 3)), "kps_8": np.zeros((8, 10))},
            "layer 'bbox_8'",
        ),
        ("SCRFDParser", setup_scrfd, {"score_16": [0.0]}, "no output layer named 'score_8'"),
        (
            "MPPalmDetectionParser",
            lambda parser: None,
            {"boxes": np.zeros((896, 18)), "scores": np.zeros((896, 1))},
            "anchor count mismatch",
        ),
        ("MPPalmDetectionParser", lambda parser: None, {"only": np.zeros(3)}, "the result has 1 layers"),
        ("PPTextDetectionParser", lambda parser: None, {"map": np.zeros((1, 2, 4, 4))}, "expected \\(1, 1, H, W\\)"),
        ("PPTextDetectionParser", lambda parser: None, {"a": [0.0], "b": [0.0]}, "2 tensors"),
    ],
)
def test_a_message_that_does_not_fit_stops_the_pipeline(host_pipeline, name, setup, tensors, error):
    parser = host_pipeline.create(getattr(bnode, name))
    setup(parser)
    inputs = parser.input.createInputQueue()
    host_pipeline.start()
    inputs.send(nndata(**tensors))
    with pytest.raises(RuntimeError, match=rf"^Node '{name}' \(id {parser.id}\) failed: {name}: .*{error}"):
        host_pipeline.wait()


def test_yunet_without_an_input_size_cannot_start(host_pipeline):
    parser = host_pipeline.create(bnode.YuNetParser)
    with pytest.raises(
        RuntimeError, match=rf"Node 'YuNetParser' \(id {parser.id}\) cannot start: the input size is not set"
    ):
        host_pipeline.start()


# ---- Settings.


@pytest.mark.parametrize(
    "name, getters, defaults",
    [
        (
            "YuNetParser",
            {
                "getInputSize": None,
                "getLabelNames": ["Face"],
                "getOutputLayerLoc": "",
                "getOutputLayerConf": "",
                "getOutputLayerIou": "",
            },
            (0.8, 0.3, 5000),
        ),
        (
            "SCRFDParser",
            {
                "getInputSize": (640, 640),
                "getFeatStrideFPN": [8, 16, 32],
                "getNumAnchors": 2,
                "getLabelNames": ["Face"],
                "getOutputLayerNames": [],
            },
            (0.5, 0.5, 100),
        ),
        (
            "MPPalmDetectionParser",
            {"getScale": 192, "getLabelNames": ["Palm"], "getOutputLayerNames": []},
            (0.5, 0.5, 100),
        ),
        ("PPTextDetectionParser", {"getOutputLayerName": ""}, (0.5, 0.25, 100)),
    ],
)
def test_fresh_parsers_report_their_defaults(host_or_device_pipeline, name, getters, defaults):
    parser = host_or_device_pipeline.create(getattr(bnode, name))
    for getter, expected in getters.items():
        assert getattr(parser, getter)() == expected, getter
    initial = parser.initialConfig
    second = initial.getMaskThreshold() if name == "PPTextDetectionParser" else initial.getIouThreshold()
    assert (initial.getConfidenceThreshold(), second, initial.getMaxDetections()) == pytest.approx(defaults)
    initial.setConfidenceThreshold(0.25)  # the node's own configuration, not a copy
    assert parser.getConfidenceThreshold() == pytest.approx(0.25)


@pytest.mark.parametrize("name", ["YuNetParser", "SCRFDParser"])
def test_input_size_round_trip_and_refusals(host_pipeline, name):
    parser = host_pipeline.create(getattr(bnode, name))
    parser.setInputSize(640, 480)
    assert parser.getInputSize() == (640, 480)
    for width, height in [(-1, 480), (2**32, 480), (640.0, 480)]:
        with pytest.raises(TypeError):
            parser.setInputSize(width, height)
    with pytest.raises(ValueError, match="greater than 0"):
        parser.setInputSize(0, 480)
    assert parser.getInputSize() == (640, 480)


def test_setter_arguments(host_pipeline):
    scrfd = host_pipeline.create(bnode.SCRFDParser)
    for anchors in (0, 1):
        scrfd.setNumAnchors(anchors)
        assert scrfd.getNumAnchors() == anchors
    with pytest.raises(ValueError, match="greater than 0"):
        scrfd.setFeatStrideFPN([8, 0])
    with pytest.raises(TypeError):
        scrfd.setFeatStrideFPN([8.5])
    with pytest.raises(TypeError):
        scrfd.setLabelNames("Face")
    names = scrfd.getLabelNames()
    names.append("x")
    assert scrfd.getLabelNames() == ["Face"]
    palm = host_pipeline.create(bnode.MPPalmDetectionParser)
    with pytest.raises(TypeError):
        palm.setScale(2**31)
    palm.setScale(256)
    assert palm.getScale() == 256
    with pytest.raises(ValueError, match="exactly two"):
        palm.setOutputLayerNames(["a"])
    text = host_pipeline.create(bnode.PPTextDetectionParser)
    text.setMaskThreshold(maskThreshold=0.4)
    assert text.getMaskThreshold() == pytest.approx(0.4)
    yunet = host_pipeline.create(bnode.YuNetParser)
    yunet.setOutputLayerLoc(locOutputLayerName="boxes")
    assert yunet.getOutputLayerLoc() == "boxes"


# ---- Archives and heads.


def test_yunet_archive_sets_layers_and_input_size(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.YuNetParser)
    source = host_pipeline.create(bnode.EmbeddingsParser)
    inputs = [image_input([1, 120, 160, 3], "NHWC")]
    archive = archive_with_heads(head("YuNetParser", outputs=["loc_out", "conf_out", "iou_out"]), inputs=inputs)
    assert parser.build(input=source.out, model=archive) is parser
    assert (parser.getOutputLayerLoc(), parser.getOutputLayerConf(), parser.getOutputLayerIou()) == (
        "loc_out",
        "conf_out",
        "iou_out",
    )
    assert parser.getInputSize() == (160, 120)
    other = host_pipeline.create(bnode.YuNetParser)
    other.build(source.out, head=archive.getHeadConfig(0))
    assert other.getInputSize() is None and other.getOutputLayerLoc() == "loc_out"
    with pytest.raises(TypeError):
        other.build(nnInput=source.out, model=archive)


@pytest.mark.parametrize(
    "name, bad_head, error",
    [
        ("YuNetParser", head("YuNetParser", outputs=["loc", "boxes"]), "names no loc, conf or iou layer"),
        ("SCRFDParser", head("SCRFDParser", outputs=["score_8", "bbox_8"]), "as many score as bbox and kps"),
        ("MPPalmDetectionParser", head("MPPalmDetectionParser", outputs=["a", "b", "c"]), "exactly two output layers"),
    ],
)
def test_heads_that_do_not_fit_are_refused(host_pipeline, archive_with_heads, name, bad_head, error):
    parser = host_pipeline.create(getattr(bnode, name))
    with pytest.raises(ValueError, match=error):
        parser.setNNArchiveHead(archive_with_heads(bad_head).getHeadConfig(0))


def test_heads_carry_names_and_thresholds(host_pipeline, archive_with_heads):
    scrfd = host_pipeline.create(bnode.SCRFDParser)
    names = ["score_8", "bbox_8", "kps_8"]
    scrfd.setNNArchive(archive_with_heads(head("SCRFDParser", outputs=names, conf_threshold=0.6)))
    assert scrfd.getOutputLayerNames() == names and scrfd.getConfidenceThreshold() == pytest.approx(0.6)
    assert scrfd.getInputSize() == (800, 288)  # the archive's NCHW input
    palm = host_pipeline.create(bnode.MPPalmDetectionParser)
    palm.setNNArchiveHead(
        archive_with_heads(head("MPPalmDetectionParser", outputs=["b", "s"], iou_threshold=0.3)).getHeadConfig(0)
    )
    assert palm.getOutputLayerNames() == ["b", "s"] and palm.getIouThreshold() == pytest.approx(0.3)
    text = host_pipeline.create(bnode.PPTextDetectionParser)
    text.setNNArchiveHead(
        archive_with_heads(
            head("PPTextDetectionParser", outputs=["declared"], conf_threshold=0.7, mask_threshold=0.2, max_det=5)
        ).getHeadConfig(0)
    )
    assert (text.getConfidenceThreshold(), text.getMaskThreshold(), text.getMaxDetections()) == pytest.approx(
        (0.7, 0.2, 5)
    )
    assert text.getOutputLayerName() == ""


def test_palm_layers_named_in_either_order(host_pipeline):
    parser = host_pipeline.create(bnode.MPPalmDetectionParser)
    parser.setOutputLayerNames(["scores", "boxes"])
    outputs = palm_outputs()
    data = nndata(scores=outputs["scores"], boxes=outputs["boxes"], extra=[1.0])
    check_palm(parse_one(host_pipeline, parser, data))


def test_results_keep_coming_one_per_message(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.SCRFDParser)
    setup_scrfd(parser)
    inputs, out = parser.input.createInputQueue(), parser.out.createOutputQueue()
    host_or_device_pipeline.start()
    for seq in range(3):
        inputs.send(nndata(seq=seq, **scrfd_outputs()))
    assert [out.get(WAIT).getSequenceNum() for _ in range(3)] == [0, 1, 2]
