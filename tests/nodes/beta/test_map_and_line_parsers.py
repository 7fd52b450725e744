"""MapOutputParser and MLSDParser: settings, archives, and decoding of hand-made
tensors through real pipelines, on the host and on an emulated device."""

import numpy as np
import pytest
import vantrel as v
from parser_helpers import assert_stops_with, head, image_input, nndata, parse_one
from support import take, until_applied
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)


def test_map_output_parser_settings(host_pipeline):
    parser = host_pipeline.create(bnode.MapOutputParser)
    assert parser.getOutputLayerName() == "" and parser.getMinMaxScaling() is False
    parser.setMinMaxScaling()
    assert parser.getMinMaxScaling() is True and parser.initialConfig.minMaxScaling is True
    parser.setMinMaxScaling(False)
    assert parser.getMinMaxScaling() is False
    parser.initialConfig.minMaxScaling = True  # the node's own configuration, not a copy
    assert parser.getMinMaxScaling() is True
    parser.setOutputLayerName("depth")
    assert parser.getOutputLayerName() == "depth"
    with pytest.raises(TypeError):
        parser.setMinMaxScaling("yes")


def test_mlsd_parser_settings(host_pipeline):
    parser = host_pipeline.create(bnode.MLSDParser)
    assert (parser.getOutputLayerTPMap(), parser.getOutputLayerHeat()) == ("", "")
    assert (parser.getTopK(), parser.getScoreThreshold(), parser.getDistanceThreshold()) == (
        200,
        0.10000000149011612,
        20.0,
    )
    assert parser.getInputSize() == (512, 512)
    parser.setInputSize(320, 240)
    parser.setTopK(topK=5)
    parser.setScoreThreshold(0.25)
    parser.setDistanceThreshold(3)
    assert (parser.getInputSize(), parser.getTopK(), parser.getScoreThreshold(), parser.getDistanceThreshold()) == (
        (320, 240),
        5,
        0.25,
        3.0,
    )
    assert parser.initialConfig.topK == 5


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda p: p.setInputSize(-1, 240), TypeError),
        (lambda p: p.setInputSize(4294967296, 240), TypeError),
        (lambda p: p.setTopK(2.5), TypeError),
        (lambda p: p.setTopK(2**31), TypeError),
        (lambda p: p.setOutputLayerHeat(5), TypeError),
        (lambda p: p.setScoreThreshold("high"), TypeError),
        (lambda p: p.setTopK(0), ValueError),
        (lambda p: p.setInputSize(0, 240), ValueError),
        (lambda p: p.setScoreThreshold(1.5), ValueError),
        (lambda p: p.setDistanceThreshold(-1), ValueError),
    ],
)
def test_mlsd_parser_refuses_bad_settings(host_pipeline, call, error):
    parser = host_pipeline.create(bnode.MLSDParser)
    with pytest.raises(error):
        call(parser)
    assert (parser.getTopK(), parser.getInputSize(), parser.getScoreThreshold()) == (
        200,
        (512, 512),
        pytest.approx(0.1),
    )


def map_data(values, shape, order=None, seq=0):
    data = v.NNData()
    array = np.asarray(values, np.float32).reshape(shape)
    if order is None:
        data.addTensor("map", array, dataType=v.TensorInfo.DataType.FP32)
    else:
        data.addTensor("map", array, order)
    data.setSequenceNum(seq)
    return data


@pytest.mark.parametrize(
    "shape, order, scaling, expected",
    [
        ((2, 3), None, False, [[0, 1, 2], [3, 4, 5]]),
        ((1, 1, 2, 3), None, True, [[0, 0.2, 0.4], [0.6, 0.8, 1.0]]),
        ((1, 2, 3, 1), v.TensorInfo.StorageOrder.NHWC, False, [[0, 1, 2], [3, 4, 5]]),
        ((1, 1, 3, 1), v.TensorInfo.StorageOrder.NHWC, False, [[0, 1, 2]]),
    ],
)
def test_map_output_parser_through_a_pipeline(host_or_device_pipeline, shape, order, scaling, expected):
    parser = host_or_device_pipeline.create(bnode.MapOutputParser)
    parser.setMinMaxScaling(scaling)
    data = map_data(np.arange(np.prod(shape)), shape, order, seq=4)
    data.setTransformation(v.ImgTransformation(64, 48))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert isinstance(result, v.beta.Map2D)
    np.testing.assert_allclose(result.getMap(), expected, rtol=1e-6)
    assert (result.getWidth(), result.getHeight()) == (len(expected[0]), len(expected))
    assert result.getSequenceNum() == 4 and result.getTransformation().getSize() == (64, 48)


def test_map_output_parser_takes_configurations_on_input_config(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.MapOutputParser)
    inputs, configs, out = (
        parser.input.createInputQueue(),
        parser.inputConfig.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_or_device_pipeline.start()
    inputs.send(map_data([2, 4, 6, 10], (2, 2)))
    np.testing.assert_allclose(take(out).getMap(), [[2, 4], [6, 10]])
    config = v.beta.MapOutputParserConfig()
    config.setMinMaxScaling(True)
    configs.send(config)

    # The configuration travels on its own link: it applies from some message on.
    def exchange():
        inputs.send(map_data([2, 4, 6, 10], (2, 2)))
        return take(out).getMap()

    result = until_applied(exchange, lambda result: result[1][1] == 1.0)
    np.testing.assert_allclose(result, [[0, 0.25], [0.5, 1]])


@pytest.mark.parametrize(
    "tensors, error",
    [
        ({"map": np.ones((2, 2, 2))}, r"is not a map"),
        ({"a": np.ones((2, 2)), "b": np.ones((2, 2))}, "2 tensors; set the output layer name"),
    ],
)
def test_map_output_parser_stops_on_a_tensor_that_does_not_fit(host_pipeline, tensors, error):
    assert_stops_with(host_pipeline, host_pipeline.create(bnode.MapOutputParser), nndata(**tensors), error)


# M-LSD on a 2 x 3 grid. Heat: 0.9 0.05 0.5 / 0.5 0.95 0.2. The segments start and end at
# (grid position + displacement): cell 4 (0, 0)-(31, 1), cell 0 (0, 0)-(10, 0) (too short),
# cell 2 (0, 0)-(22, 1), cell 3 (0, 1)-(25, 1). Grid units are 2 input pixels; the input is 64 x 32.
def mlsd_data(seq=0):
    tp = np.zeros((1, 5, 2, 3), np.float32)
    for cell, (xs, ys, xe, ye) in {4: (-1, -1, 30, 0), 0: (0, 0, 10, 0), 2: (-2, 0, 20, 1), 3: (0, 0, 25, 0)}.items():
        tp[0, 1:5, cell // 3, cell % 3] = (xs, ys, xe, ye)
    return nndata(seq=seq, lines_tpMap=tp, lines_heat=np.array([[[[0.9, 0.05, 0.5], [0.5, 0.95, 0.2]]]]))


def mlsd_parser(pipeline, top_k):
    parser = pipeline.create(bnode.MLSDParser)
    parser.setOutputLayerTPMap("lines_tpMap")
    parser.setOutputLayerHeat("lines_heat")
    parser.setInputSize(64, 32)
    parser.setTopK(top_k)
    return parser


def line_values(lines):
    return [
        (line.startPoint.x, line.startPoint.y, line.endPoint.x, line.endPoint.y, line.confidence)
        for line in lines.lines
    ]


@pytest.mark.parametrize(
    "top_k, expected",
    [
        # Equal scores of cells 2 and 3 are taken in grid order: topK 3 keeps cell 2, not cell 3.
        (3, [(0, 0, 62 / 64, 2 / 32, 0.95), (0, 0, 44 / 64, 2 / 32, 0.5)]),
        (200, [(0, 0, 62 / 64, 2 / 32, 0.95), (0, 0, 44 / 64, 2 / 32, 0.5), (0, 2 / 32, 50 / 64, 2 / 32, 0.5)]),
    ],
)
def test_mlsd_parser_through_a_pipeline(host_or_device_pipeline, top_k, expected):
    parser = mlsd_parser(host_or_device_pipeline, top_k)
    result = parse_one(host_or_device_pipeline, parser, mlsd_data(seq=8))
    assert isinstance(result, v.beta.Lines)
    assert line_values(result) == [pytest.approx(line) for line in expected]
    assert result.getSequenceNum() == 8


def test_mlsd_parser_takes_configurations_on_input_config(host_or_device_pipeline):
    parser = mlsd_parser(host_or_device_pipeline, 200)
    inputs, configs, out = (
        parser.input.createInputQueue(),
        parser.inputConfig.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_or_device_pipeline.start()
    inputs.send(mlsd_data())
    assert len(take(out).lines) == 3
    config = v.beta.MLSDParserConfig()
    config.setScoreThreshold(0.5)  # strictly above: the 0.5 candidates go
    configs.send(config)

    def exchange():
        inputs.send(mlsd_data())
        return take(out).lines

    lines = until_applied(exchange, lambda lines: len(lines) == 1)
    assert len(lines) == 1 and lines[0].confidence == pytest.approx(0.95)


@pytest.mark.parametrize(
    "tensors, error",
    [
        (
            {"lines_tpMap": np.zeros((1, 5, 2, 3)), "lines_heat": np.zeros((1, 1, 2, 2))},
            "one score per tpMap grid position",
        ),
        ({"lines_tpMap": np.zeros((1, 4, 2, 3)), "lines_heat": np.zeros((1, 1, 2, 3))}, "at least 5 channels"),
        ({"lines_tpMap": np.zeros((1, 5, 2, 3))}, "no heat output layer 'lines_heat'"),
    ],
)
def test_mlsd_parser_stops_on_tensors_that_do_not_fit(host_pipeline, tensors, error):
    assert_stops_with(host_pipeline, mlsd_parser(host_pipeline, 10), nndata(**tensors), error)


def test_mlsd_parser_without_layers_refuses_to_start(host_pipeline):
    parser = host_pipeline.create(bnode.MLSDParser)
    parser.input.createInputQueue()
    with pytest.raises(
        RuntimeError, match=rf"Node 'MLSDParser' \(id {parser.id}\) cannot start: its tpMap and heat output layers"
    ):
        host_pipeline.start()


def test_mlsd_parser_from_archives_and_heads(host_pipeline, archive_with_heads):
    inputs = [image_input([1, 240, 320, 3], "NHWC")]
    archive = archive_with_heads(head("MLSDParser", outputs=["out_heat", "out_tpMap"]), inputs=inputs)
    parser = host_pipeline.create(bnode.MLSDParser)
    parser.setNNArchive(archive)
    assert (parser.getOutputLayerTPMap(), parser.getOutputLayerHeat(), parser.getInputSize()) == (
        "out_tpMap",
        "out_heat",
        (320, 240),
    )
    # A head alone keeps the input size.
    other = host_pipeline.create(bnode.MLSDParser)
    other.setInputSize(100, 50)
    other.setNNArchiveHead(archive.getHeadConfig(0))
    assert other.getInputSize() == (100, 50) and other.getOutputLayerHeat() == "out_heat"
    with pytest.raises(ValueError, match="exactly two output layers"):
        other.setNNArchiveHead(archive_with_heads(head("MLSDParser", outputs=["a_tpMap"])).getHeadConfig(0))
    with pytest.raises(ValueError, match="tpMap"):
        other.setNNArchiveHead(archive_with_heads(head("MLSDParser", outputs=["a", "b"])).getHeadConfig(0))


def test_map_output_parser_from_a_head(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.MapOutputParser)
    parser.setNNArchive(archive_with_heads(head("MapOutputParser", outputs=["depth"])))
    assert parser.getOutputLayerName() == "depth"
