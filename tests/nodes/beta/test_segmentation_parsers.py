"""RF-DETR and FastSAM parsers decoding hand-made tensors through real
pipelines, their settings, configuration updates, archives and the tensors
they refuse."""

import math

import numpy as np
import pytest
import vantrel as v
from parser_helpers import head, nndata, parse_one
from support import take
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)

Prompt = v.beta.FastSAMParserConfig.Prompt


def sigmoid(x):
    return 1.0 / (1.0 + math.exp(-x))


def rfdetr_outputs(masks=False):
    """Query 0: box (0.2, 0.2)-(0.8, 0.8), class 1 at sigmoid(1); query 1: box (0, 0)-(0.5, 0.5),
    class 0 at sigmoid(2); query 2: sigmoid(-3). With masks: 4 x 4 logits, all inside but
    query 0's cell (2, 2), which sits at exactly 0.5."""
    tensors = {
        "dets": [[[0.5, 0.5, 0.6, 0.6], [0.25, 0.25, 0.5, 0.5], [0.5, 0.5, 1.0, 1.0]]],
        "labels": [[[-2.0, 1.0], [2.0, 0.0], [-3.0, -3.0]]],
    }
    if masks:
        logits = np.full((1, 3, 4, 4), 5.0)
        logits[0, 0, 2, 2] = 0.0
        tensors["masks"] = logits
    return tensors


def expected_rfdetr_mask():
    # Query 1 (index 0) covers mask cells (0-1, 0-1); query 0 (index 1) cells (1-2, 1-2) but (2, 2),
    # losing (1, 1) to index 0. Every mask cell is 2 x 2 pixels of the 8 x 8 input.
    mask = np.full((8, 8), 255, np.uint8)
    mask[0:4, 0:4] = 0
    mask[2:4, 4:6] = 1
    mask[4:6, 2:4] = 1
    return mask


def test_rfdetr_detections_through_a_pipeline(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.RFDETRParser)
    parser.setLabelNames(["cat"])
    data = nndata(seq=3, **rfdetr_outputs())
    data.setTransformation(v.ImgTransformation(640, 480))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert isinstance(result, v.ImgDetections) and result.getSequenceNum() == 3
    assert result.getTransformation().getSize() == (640, 480)
    assert [(d.label, d.labelName) for d in result.detections] == [(0, "cat"), (1, "class_1")]
    assert [d.confidence for d in result.detections] == pytest.approx([sigmoid(2.0), sigmoid(1.0)])
    assert [(d.xmin, d.ymin, d.xmax, d.ymax) for d in result.detections] == [
        pytest.approx((0.0, 0.0, 0.5, 0.5)),
        pytest.approx((0.2, 0.2, 0.8, 0.8)),
    ]
    assert result.getSegmentationMask() is None


def test_rfdetr_instance_mask_through_a_pipeline(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.RFDETRParser)
    parser.setInputSize(8, 8)
    result = parse_one(host_or_device_pipeline, parser, nndata(**rfdetr_outputs(masks=True)))
    assert len(result.detections) == 2
    assert (result.getSegmentationMaskWidth(), result.getSegmentationMaskHeight()) == (8, 8)
    np.testing.assert_array_equal(result.getCvSegmentationMask(), expected_rfdetr_mask())


# ---- FastSAM: one stride-8 head of 16 x 16 cells (a 128 x 128 input), one prototype
# whose logits are all 5, so each instance is its box.


def fastsam_outputs(cells, grid=16, classes=1):
    """cells: (x, y, left, top, right, bottom, score) in grid units."""
    yolo, coefficients = np.zeros((1, classes + 5, grid, grid)), np.zeros((1, 1, grid, grid))
    for x, y, left, top, right, bottom, score in cells:
        yolo[0, :6, y, x] = [left, top, right, bottom, score, 1.0]
        coefficients[0, 0, y, x] = 1.0
    return {"output1_yolov8": yolo, "output1_masks": coefficients, "protos_output": np.full((1, 1, 32, 32), 5.0)}


# A: (32, 32)-(56, 56) at 0.9; B: (36, 36)-(60, 60) at 0.8 (IoU with A 0.53); C: (4, 4)-(28, 28)
# at 0.7, snapped to the border at (0, 0); D under the threshold.
CELLS = [
    (5, 5, 1.5, 1.5, 1.5, 1.5, 0.9),
    (6, 6, 2.0, 2.0, 1.0, 1.0, 0.8),
    (1, 1, 1.0, 1.0, 2.0, 2.0, 0.7),
    (12, 12, 1.0, 1.0, 1.0, 1.0, 0.3),
]
PROBES = [(40, 40), (33, 33), (58, 58), (2, 2), (100, 100)]


def fastsam_parser(pipeline):
    parser = pipeline.create(bnode.FastSAMParser)
    parser.setYoloOutputs(["output1_yolov8"])
    parser.setMaskOutputs(["output1_masks"])
    return parser


@pytest.mark.parametrize(
    "setup, expected",
    [
        ({}, [0, 0, 255, 1, 255]),
        ({"setIouThreshold": (0.6,)}, [1, 0, 1, 2, 255]),  # B kept and drawn over A
        ({"setConfidenceThreshold": (0.75,)}, [0, 0, 255, 255, 255]),
        ({"setPrompt": ("bbox",), "setBoundingBox": ([0, 0, 30, 30],)}, [255, 255, 255, 0, 255]),
        (
            {"setIouThreshold": (0.6,), "setPrompt": ("point",), "setPoints": (40, 40), "setPointLabel": (1,)},
            [0, 0, 0, 255, 255],
        ),
        ({"setPrompt": ("point",), "setPoints": (40, 40), "setPointLabel": (0,)}, [255] * 5),
    ],
    ids=["everything", "later-overwrite", "confidence", "bbox", "point-adds", "point-subtracts"],
)
def test_fastsam_prompts_through_a_pipeline(host_or_device_pipeline, setup, expected):
    parser = fastsam_parser(host_or_device_pipeline)
    for setter, arguments in setup.items():
        getattr(parser, setter)(*arguments)
    data = nndata(seq=5, **fastsam_outputs(CELLS))
    data.setTransformation(v.ImgTransformation(128, 128))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert isinstance(result, v.SegmentationMask) and result.getSequenceNum() == 5
    assert (result.getWidth(), result.getHeight()) == (128, 128)
    assert result.getTransformation().getSize() == (128, 128)
    mask = result.getCvMask()
    assert [int(mask[y, x]) for x, y in PROBES] == expected


def test_fastsam_without_detections_emits_background(host_pipeline):
    parser = fastsam_parser(host_pipeline)
    result = parse_one(host_pipeline, parser, nndata(**fastsam_outputs([(3, 3, 1, 1, 1, 1, 0.2)])))
    assert (result.getCvMask() == 255).all()


def test_configurations_on_inputConfig(host_pipeline):
    fastsam = fastsam_parser(host_pipeline)
    rfdetr = host_pipeline.create(bnode.RFDETRParser)
    for parser in (fastsam, rfdetr):
        parser.inputConfig.setWaitForMessage(True)
    queues = [
        (p.inputConfig.createInputQueue(), p.input.createInputQueue(), p.out.createOutputQueue())
        for p in (fastsam, rfdetr)
    ]
    host_pipeline.start()
    point = v.beta.FastSAMParserConfig()
    point.setPoints(10, 10)
    point.setPointLabel(1)
    point.setPrompt(Prompt.POINT)
    detection = v.beta.RFDETRParserConfig()
    detection.setMaxDetections(1)
    (fastsam_config, fastsam_in, fastsam_out), (rfdetr_config, rfdetr_in, rfdetr_out) = queues
    fastsam_config.send(point)
    fastsam_in.send(nndata(**fastsam_outputs(CELLS)))
    mask = take(fastsam_out).getCvMask()
    assert [int(mask[y, x]) for x, y in PROBES] == [255, 255, 255, 0, 255]  # only C holds (10, 10)
    rfdetr_config.send(detection)
    rfdetr_in.send(nndata(**rfdetr_outputs()))
    assert [d.label for d in take(rfdetr_out).detections] == [0]


@pytest.mark.parametrize(
    "name, setup, tensors, error",
    [
        ("RFDETRParser", {}, {"dets": np.zeros((1, 3, 4))}, "expected 2 output layers"),
        (
            "RFDETRParser",
            {},
            {"dets": np.zeros((1, 3, 4)), "labels": np.zeros((1, 2, 2))},
            "class logits layer 'labels'",
        ),
        (
            "RFDETRParser",
            {"setInputSize": (8, 8)},
            dict(rfdetr_outputs(), masks=np.zeros((1, 2, 4, 4))),
            "mask logits layer 'masks'",
        ),
        ("FastSAMParser", {"setNumClasses": (2,)}, fastsam_outputs(CELLS), "has 6 channels; 2 classes need 7"),
        ("FastSAMParser", {}, fastsam_outputs(CELLS), "no output layer 'output2_yolov8'"),  # three heads by default
        (
            "FastSAMParser",
            {"setYoloOutputs": (["output1_yolov8"],), "setMaskOutputs": (["output1_masks"],)},
            {
                "output1_yolov8": np.zeros((1, 6, 4, 4)),
                "output1_masks": np.zeros((1, 2, 4, 4)),
                "protos_output": np.zeros((1, 1, 8, 8)),
            },
            "mask-coefficient layer 'output1_masks'",
        ),
    ],
)
def test_a_message_that_does_not_fit_stops_the_pipeline(host_pipeline, name, setup, tensors, error):
    parser = host_pipeline.create(getattr(bnode, name))
    for setter, arguments in setup.items():
        getattr(parser, setter)(*arguments)
    inputs = parser.input.createInputQueue()
    host_pipeline.start()
    inputs.send(nndata(**tensors))
    with pytest.raises(RuntimeError, match=rf"^Node '{name}' \(id {parser.id}\) failed: {name}: .*{error}"):
        host_pipeline.wait()


@pytest.mark.parametrize(
    "name, setup, error",
    [
        ("RFDETRParser", {"setOutputLayerNames": (["a", "b", "c"],)}, "segmentation needs the input size"),
        ("FastSAMParser", {"setPrompt": ("point",)}, "its configuration is not valid"),
        ("FastSAMParser", {"setPrompt": ("bbox",)}, "its configuration is not valid"),
    ],
)
def test_settings_a_parser_cannot_start_without(host_pipeline, name, setup, error):
    parser = host_pipeline.create(getattr(bnode, name))
    for setter, arguments in setup.items():
        getattr(parser, setter)(*arguments)
    with pytest.raises(RuntimeError, match=rf"Node '{name}' \(id {parser.id}\) cannot start: {error}"):
        host_pipeline.start()


def test_fresh_parsers_report_their_defaults(host_or_device_pipeline):
    rfdetr = host_or_device_pipeline.create(bnode.RFDETRParser)
    assert (rfdetr.getConfidenceThreshold(), rfdetr.getMaxDetections(), rfdetr.getMaskConfidence()) == (0.5, 300, 0.5)
    assert (rfdetr.getLabelNames(), rfdetr.getOutputLayerNames(), rfdetr.getInputSize()) == ([], [], None)
    fastsam = host_or_device_pipeline.create(bnode.FastSAMParser)
    assert (fastsam.getConfidenceThreshold(), fastsam.getIouThreshold(), fastsam.getMaskConfidence()) == (0.5, 0.5, 0.5)
    assert (fastsam.getNumClasses(), fastsam.getPrompt()) == (1, "everything")
    assert (fastsam.getPoints(), fastsam.getPointLabel(), fastsam.getBoundingBox()) == (None, None, None)
    assert fastsam.getYoloOutputs() == ["output1_yolov8", "output2_yolov8", "output3_yolov8"]
    assert fastsam.getMaskOutputs() == ["output1_masks", "output2_masks", "output3_masks"]
    assert fastsam.getProtosOutput() == "protos_output"
    assert fastsam.initialConfig.getPrompt() == Prompt.EVERYTHING


def test_setter_arguments(host_pipeline):
    rfdetr = host_pipeline.create(bnode.RFDETRParser)
    rfdetr.setInputSize(640, 480)
    assert rfdetr.getInputSize() == (640, 480)
    for width in (-1, 2**32):
        with pytest.raises(TypeError):
            rfdetr.setInputSize(width, 480)
    for call, value in [
        (rfdetr.setConfidenceThreshold, 1.5),
        (rfdetr.setMaskConfidence, -0.1),
        (rfdetr.setMaxDetections, 0),
        (rfdetr.setOutputLayerNames, ["a"]),
    ]:
        with pytest.raises(ValueError):
            call(value)
    names = rfdetr.getOutputLayerNames()
    names.append("x")
    assert rfdetr.getOutputLayerNames() == []
    fastsam = host_pipeline.create(bnode.FastSAMParser)
    fastsam.setBoundingBox((1, 2, 30, 40))
    assert fastsam.getBoundingBox() == [1, 2, 30, 40]
    for box in ((1, 2, 3), (1, 2, 3, 4, 5)):
        with pytest.raises(TypeError):
            fastsam.setBoundingBox(box)
    fastsam.setPoints(10, 20)
    fastsam.setPointLabel(0)
    assert (fastsam.getPoints(), fastsam.getPointLabel()) == ((10, 20), 0)
    fastsam.setPrompt("bbox")
    assert fastsam.initialConfig.getPrompt() == Prompt.BOUNDING_BOX and fastsam.getPrompt() == "bbox"
    for call, value, error in [
        (fastsam.setPrompt, "box", ValueError),
        (fastsam.setNumClasses, 0, ValueError),
        (fastsam.setNumClasses, 2**31, TypeError),
        (fastsam.setYoloOutputs, [3], TypeError),
    ]:
        with pytest.raises(error):
            call(value)
    yolo = fastsam.getYoloOutputs()
    yolo.clear()
    assert len(fastsam.getYoloOutputs()) == 3


def test_rfdetr_archive_and_heads(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.RFDETRParser)
    archive = archive_with_heads(
        head("RFDETRParser", outputs=["dets", "labels", "masks"], classes=["cat", "dog"], conf_threshold=0.4)
    )
    parser.setNNArchive(archive)
    assert parser.getOutputLayerNames() == ["dets", "labels", "masks"] and parser.getLabelNames() == ["cat", "dog"]
    assert parser.getInputSize() == (800, 288) and parser.getConfidenceThreshold() == pytest.approx(0.4)
    parser.setInputSize(64, 64)
    parser.setNNArchiveHead(archive.getHeadConfig(0))
    assert parser.getInputSize() == (64, 64)  # a head leaves the input size as it is
    with pytest.raises(ValueError, match="2 output layers"):
        parser.setNNArchiveHead(archive_with_heads(head("RFDETRParser", outputs=["a"])).getHeadConfig(0))


def test_fastsam_head_sets_layers_and_prompt(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.FastSAMParser)
    outputs = ["output1_yolov8", "protos_output", "output1_masks"]
    parser.setNNArchiveHead(
        archive_with_heads(
            head(
                "FastSAMParser",
                outputs=outputs,
                conf_threshold=0.3,
                n_classes=2,
                iou_threshold=0.7,
                mask_conf=0.6,
                prompt="point",
                points=[4, 5],
                point_label=1,
            )
        ).getHeadConfig(0)
    )
    assert (parser.getYoloOutputs(), parser.getMaskOutputs(), parser.getNumClasses()) == (
        ["output1_yolov8"],
        ["output1_masks"],
        2,
    )
    assert (parser.getConfidenceThreshold(), parser.getIouThreshold(), parser.getMaskConfidence()) == pytest.approx(
        (0.3, 0.7, 0.6)
    )
    assert (parser.getPrompt(), parser.getPoints(), parser.getPointLabel()) == ("point", (4, 5), 1)
    with pytest.raises(ValueError, match="prompt must be"):
        parser.setNNArchiveHead(
            archive_with_heads(head("FastSAMParser", prompt="all", conf_threshold=0.9)).getHeadConfig(0)
        )
    assert parser.getConfidenceThreshold() == pytest.approx(0.3)  # a refused head changes nothing
