"""HRNetParser and SuperAnimalParser: settings, archives, and decoding of
hand-made heat maps through real pipelines, on the host and on an emulated device."""

import numpy as np
import pytest
import vantrel as v
from parser_helpers import assert_stops_with, head, nndata, parse_one
from support import take, until_applied
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)

PARSERS = [bnode.HRNetParser, bnode.SuperAnimalParser]


@pytest.mark.parametrize("cls", PARSERS)
def test_keypoint_parser_settings(host_pipeline, cls):
    parser = host_pipeline.create(cls)
    assert (parser.getOutputLayerName(), parser.getScoreThreshold(), parser.getLabelNames(), parser.getEdges()) == (
        "",
        0.5,
        [],
        [],
    )
    parser.setEdges([(0, 1), [1, 2]])
    assert parser.getEdges() == [[0, 1], [1, 2]]
    parser.getEdges().append([5, 6])
    parser.setLabelNames(("nose", "ear"))
    names = parser.getLabelNames()
    names.append("tail")
    assert parser.getEdges() == [[0, 1], [1, 2]] and parser.getLabelNames() == ["nose", "ear"]
    parser.setScoreThreshold(threshold=0.25)
    assert parser.getScoreThreshold() == 0.25 and parser.initialConfig.scoreThreshold == 0.25
    for bad in ([(0, 1, 2)], [(0, -1)], [(0, 2**32)], ["ab"]):
        with pytest.raises(TypeError):
            parser.setEdges(bad)
    with pytest.raises(TypeError):
        parser.setLabelNames(["a", 3])
    with pytest.raises(ValueError):
        parser.setScoreThreshold(1.5)
    assert parser.getEdges() == [[0, 1], [1, 2]] and parser.getScoreThreshold() == 0.25


def test_super_animal_settings_and_what_hrnet_lacks(host_pipeline):
    parser = host_pipeline.create(bnode.SuperAnimalParser)
    assert (parser.getScaleFactor(), parser.getNumKeypoints()) == (256.0, 39)
    parser.setScaleFactor(128)
    parser.setNumKeypoints(nKeypoints=17)
    assert (parser.getScaleFactor(), parser.getNumKeypoints()) == (128.0, 17)
    with pytest.raises(ValueError):
        parser.setScaleFactor(0)
    with pytest.raises(ValueError):
        parser.setNumKeypoints(0)
    for member in ("setScaleFactor", "getScaleFactor", "setNumKeypoints", "getNumKeypoints"):
        assert not hasattr(bnode.HRNetParser, member)
    for field in ("scaleFactor", "nKeypoints"):
        assert not hasattr(v.beta.HRNetParserProperties, field) and hasattr(v.beta.SuperAnimalParserProperties, field)


def keypoint_values(message):
    return [
        (k.imageCoordinates.x, k.imageCoordinates.y, k.confidence, k.label, k.labelName) for k in message.getKeypoints()
    ]


# Three 2 x 4 heat maps: keypoint 0 peaks 0.9 at (3, 1), keypoint 1 peaks 1.7 at (0, 0)
# (clipped to 1), keypoint 2 peaks 0.2 at (1, 0) and again at (2, 1) (the first wins).
def hrnet_maps():
    maps = np.zeros((1, 3, 2, 4), np.float32)
    maps[0, 0, 1, 3], maps[0, 1, 0, 0], maps[0, 2, 0, 1], maps[0, 2, 1, 2] = 0.9, 1.7, 0.2, 0.2
    return maps


@pytest.mark.parametrize(
    "threshold, expected, edges",
    [
        (0.5, [(0.75, 0.5, 0.9, 0, "nose"), (0.0, 0.0, 1.0, 1, "neck")], [[0, 1]]),
        (
            0.2,
            [(0.75, 0.5, 0.9, 0, "nose"), (0.0, 0.0, 1.0, 1, "neck"), (0.25, 0.0, 0.2, 2, "")],
            [[0, 1], [1, 2], [2, 0]],
        ),
    ],
)
def test_hrnet_parser_through_a_pipeline(host_or_device_pipeline, threshold, expected, edges):
    parser = host_or_device_pipeline.create(bnode.HRNetParser)
    parser.setScoreThreshold(threshold)
    parser.setLabelNames(["nose", "neck"])
    parser.setEdges([(0, 1), (1, 2), (2, 0), (0, 5)])
    data = nndata(seq=3, heatmaps=hrnet_maps())
    data.setTransformation(v.ImgTransformation(192, 256))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert isinstance(result, v.beta.Keypoints)
    assert keypoint_values(result) == [pytest.approx(k) for k in expected]
    assert result.getEdges() == edges
    assert result.getSequenceNum() == 3 and result.getTransformation().getSize() == (192, 256)


def test_hrnet_parser_reads_nhwc_maps_in_nchw_orientation(host_pipeline):
    parser = host_pipeline.create(bnode.HRNetParser)
    data = v.NNData()
    data.addTensor("heatmaps", np.ascontiguousarray(hrnet_maps().transpose(0, 2, 3, 1)), v.TensorInfo.StorageOrder.NHWC)
    result = parse_one(host_pipeline, parser, data)
    # Stored as half floats: 0.9 reads back as 0.8999.
    assert [k[:3] for k in keypoint_values(result)] == [
        pytest.approx((0.75, 0.5, 0.9), abs=1e-3),
        pytest.approx((0.0, 0.0, 1.0)),
    ]


def test_hrnet_parser_takes_configurations_on_input_config(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.HRNetParser)
    inputs, configs, out = (
        parser.input.createInputQueue(),
        parser.inputConfig.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_or_device_pipeline.start()
    inputs.send(nndata(heatmaps=hrnet_maps()))
    assert len(take(out).getKeypoints()) == 2
    config = v.beta.HRNetParserConfig()
    config.setScoreThreshold(0.1)
    configs.send(config)

    def exchange():
        inputs.send(nndata(heatmaps=hrnet_maps()))
        return len(take(out).getKeypoints())

    assert until_applied(exchange, lambda count: count == 3) == 3


# SuperAnimal: (1, height 2, width 2, 2 keypoints); keypoint 0 peaks 0.75 at (1, 0), keypoint 1
# 0.375 at (0, 1) (both exact as the half floats an ordered tensor is stored in).
def super_animal_maps(peak=0.75):
    maps = np.zeros((1, 2, 2, 2), np.float32)
    maps[0, 0, 1, 0], maps[0, 1, 0, 1] = peak, 0.375
    return maps


@pytest.mark.parametrize(
    "input_size, expected",
    [
        # Without a transformation the input is a square of the scale factor (256): cells of 128 pixels.
        (None, [(1.5 * 128 / 256, 0.5 * 128 / 256, 0.75), (0.5 * 128 / 256, 1.5 * 128 / 256, 0.375)]),
        # A 512 x 256 input: cells of 256 x 128 pixels, normalized by 256 and not clipped.
        ((512, 256), [(1.5, 0.25, 0.75), (0.5, 0.75, 0.375)]),
    ],
)
def test_super_animal_parser_through_a_pipeline(host_or_device_pipeline, input_size, expected):
    parser = host_or_device_pipeline.create(bnode.SuperAnimalParser)
    parser.setScoreThreshold(0.25)
    parser.setEdges([(0, 1)])
    data = v.NNData()
    data.addTensor("heatmaps", super_animal_maps(), v.TensorInfo.StorageOrder.NHWC)
    if input_size:
        data.setTransformation(v.ImgTransformation(*input_size))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert [k[:3] for k in keypoint_values(result)] == [pytest.approx(k) for k in expected]
    assert [k[3] for k in keypoint_values(result)] == [0, 1] and result.getEdges() == [[0, 1]]


@pytest.mark.parametrize(
    "cls, maps, error",
    [
        (bnode.SuperAnimalParser, super_animal_maps(peak=1.5), r"outside \[0, 1\]"),
        (bnode.SuperAnimalParser, np.zeros((2, 2, 2, 2)), r"is not \(1, height, width, keypoints\)"),
        (bnode.HRNetParser, np.zeros((2, 3, 2, 2)), "batch of more than one image"),
        (bnode.HRNetParser, np.zeros((3, 4)), "has 2 dimensions"),
    ],
)
def test_keypoint_parsers_stop_on_a_tensor_that_does_not_fit(host_pipeline, cls, maps, error):
    data = v.NNData()
    if cls is bnode.SuperAnimalParser:
        data.addTensor("h", np.asarray(maps, np.float32), v.TensorInfo.StorageOrder.NHWC)
    else:
        data.addTensor("h", np.asarray(maps, np.float32), dataType=v.TensorInfo.DataType.FP32)
    assert_stops_with(host_pipeline, host_pipeline.create(cls), data, error)


@pytest.mark.parametrize("cls", PARSERS)
def test_keypoint_parsers_from_a_head(host_pipeline, archive_with_heads, cls):
    parser = host_pipeline.create(cls)
    parser.setNNArchive(archive_with_heads(head(cls.__name__, outputs=["heatmaps"], n_keypoints=17)))
    assert parser.getOutputLayerName() == "heatmaps"
    if cls is bnode.SuperAnimalParser:
        assert parser.getNumKeypoints() == 17
    with pytest.raises(ValueError, match="exactly one output layer"):
        parser.setNNArchiveHead(archive_with_heads(head(cls.__name__, outputs=["a", "b"])).getHeadConfig(0))
