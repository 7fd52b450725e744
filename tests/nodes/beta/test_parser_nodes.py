"""The shape every parser node shares (creation, endpoints, builds from archives,
heads and the zoo, the run loop), and the regression parser decoding for real."""

import gc
import weakref

import numpy as np
import pytest
import vantrel as v
from parser_helpers import archive_bytes, head, nndata, parse_one
from support import plant_zoo_model
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)

CONFIGURABLE = [
    "ClassificationSequenceParser",
    "FastSAMParser",
    "HRNetParser",
    "MapOutputParser",
    "MLSDParser",
    "MPPalmDetectionParser",
    "PPTextDetectionParser",
    "RFDETRParser",
    "SCRFDParser",
    "SuperAnimalParser",
    "XFeatMonoParser",
    "XFeatStereoParser",
    "YuNetParser",
]
PLAIN = [
    "ClassificationParser",
    "EmbeddingsParser",
    "ImageOutputParser",
    "KeypointParser",
    "LaneDetectionParser",
    "RegressionParser",
]


@pytest.mark.parametrize("name", CONFIGURABLE + PLAIN)
def test_every_parser_class_has_the_common_shape(name):
    cls = getattr(bnode, name)
    assert issubclass(cls, v.DeviceNode)
    for member in ("out", "build", "setNNArchive", "setNNArchiveHead", "setRunOnHost", "runOnHost"):
        assert hasattr(cls, member), member
    with pytest.raises(TypeError, match=rf"^vantrel.beta.node.{name}: No constructor defined!$"):
        cls()
    if name in CONFIGURABLE:
        assert cls.__dict__["Properties"] is getattr(v.beta, f"{name}Properties")
        assert hasattr(cls, "inputConfig") and hasattr(cls, "initialConfig")
        with pytest.raises(TypeError, match="No constructor defined!"):
            cls.Properties()
    else:
        assert "Properties" not in cls.__dict__ and not hasattr(cls, "inputConfig")


def test_creation_takes_the_given_or_default_device_or_none(host_pipeline, emulated_devices):
    parser = host_pipeline.create(bnode.RegressionParser)
    assert parser.getDevice() is None and parser.runOnHost()
    assert parser.getOutputLayerName() == ""
    with v.Device(emulated_devices[0]) as first, v.Device(emulated_devices[1]) as second:
        pipeline = v.Pipeline(first)
        on_default = pipeline.create(bnode.RegressionParser)
        assert on_default.getDevice().getDeviceId() == first.getDeviceId()
        assert not on_default.runOnHost()
        on_default.setRunOnHost(runOnHost=True)
        assert on_default.runOnHost()
        given = pipeline.create(bnode.RegressionParser, second)
        assert given.getDevice().getDeviceId() == second.getDeviceId()


def test_endpoints_are_the_nodes_own_and_keep_it_alive(host_pipeline):
    parser = host_pipeline.create(bnode.RegressionParser)
    assert parser.input is parser.input and parser.out is parser.out
    assert (parser.input.getName(), parser.out.getName()) == ("input", "out")
    assert parser.input.getBlocking() and parser.input.getMaxSize() == 3
    alive = weakref.ref(parser)
    kept = parser.out
    del parser
    gc.collect()
    assert alive() is not None and kept.getParent() is alive()


def test_build_forms_link_and_configure_from_the_head(host_pipeline, archive_with_heads, tmp_path, monkeypatch):
    source = host_pipeline.create(bnode.EmbeddingsParser)  # any node with an NNData output
    archive = archive_with_heads(head("RegressionParser", outputs=["age"]))
    parser = host_pipeline.create(bnode.RegressionParser)
    assert parser.build(source.out, archive) is parser
    assert parser.getOutputLayerName() == "age" and parser.input.isConnected()
    other = host_pipeline.create(bnode.RegressionParser)
    assert other.build(input=source.out, head=archive.getHeadConfig(0)) is other
    assert other.getOutputLayerName() == "age"
    # A description or a model name goes through the zoo, cache first.
    plant_zoo_model(
        tmp_path / "zoo", "tiny", "ZQV4", "tiny.tar", archive_bytes([head("RegressionParser", outputs=["g"])])
    )
    monkeypatch.setenv("VANTREL_ZOO_CACHE_PATH", str(tmp_path / "zoo"))
    zoo = host_pipeline.create(bnode.RegressionParser)
    assert zoo.build(source.out, v.NNModelDescription("tiny", "ZQV4")) is zoo
    assert zoo.getOutputLayerName() == "g"
    with pytest.raises(ValueError, match="model and platform are required"):
        zoo.build(source.out, "tiny")  # no device, so no platform
    with pytest.raises(TypeError):
        zoo.build(source.out, 3)


@pytest.mark.parametrize(
    "heads, error",
    [
        ([head("ClassificationParser")], "no RegressionParser head"),
        ([head("RegressionParser"), head("RegressionParser")], "2 RegressionParser heads"),
        ([head("RegressionParser", outputs=["a", "b"])], "exactly one output layer"),
    ],
)
def test_archives_without_one_fitting_head_are_refused(host_pipeline, archive_with_heads, heads, error):
    parser = host_pipeline.create(bnode.RegressionParser)
    with pytest.raises(ValueError, match=error):
        parser.setNNArchive(archive_with_heads(*heads))
    assert parser.getOutputLayerName() == ""


def test_a_head_of_another_parser_is_refused(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.RegressionParser)
    with pytest.raises(ValueError, match="not a RegressionParser head"):
        parser.setNNArchiveHead(archive_with_heads(head("KeypointParser")).getHeadConfig(0))


@pytest.mark.parametrize(
    "tensor, expected",
    [
        (np.array([[[[0.25, 31.0, -2.0]]]]), [0.25, 31.0, -2.0]),
        (np.array([[7.5]]), [7.5]),
        (np.array([3.0]), [3.0]),
        (np.zeros((1, 0)), []),
    ],
)
def test_regression_results_through_a_pipeline(host_or_device_pipeline, tensor, expected):
    parser = host_or_device_pipeline.create(bnode.RegressionParser)
    data = nndata(seq=9, out=tensor)
    data.setTransformation(v.ImgTransformation(320, 240))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert isinstance(result, v.beta.Predictions)
    assert [p.prediction for p in result.predictions] == pytest.approx(expected)
    assert result.getSequenceNum() == 9
    assert result.getTimestamp() == data.getTimestamp()
    assert result.getTransformation().getSize() == (320, 240)


def test_the_named_layer_is_parsed_among_several(host_pipeline):
    parser = host_pipeline.create(bnode.RegressionParser)
    parser.setOutputLayerName("gender")
    result = parse_one(host_pipeline, parser, nndata(age=[[31.0]], gender=[[0.1, 0.9]]))
    assert [p.prediction for p in result.predictions] == pytest.approx([0.1, 0.9])


@pytest.mark.parametrize(
    "tensors, error",
    [
        ({"out": np.ones((2, 3))}, "more than one dimension larger than 1"),
        ({"a": [1.0], "b": [2.0]}, "2 tensors; set the output layer name"),
    ],
)
def test_a_message_that_does_not_fit_stops_the_pipeline_naming_the_node(host_pipeline, tensors, error):
    parser = host_pipeline.create(bnode.RegressionParser)
    inputs = parser.input.createInputQueue()
    host_pipeline.start()
    inputs.send(nndata(**tensors))
    with pytest.raises(
        RuntimeError, match=rf"^Node 'RegressionParser' \(id {parser.id}\) failed: RegressionParser: .*{error}"
    ):
        host_pipeline.wait()
