"""XFeatMonoParser and XFeatStereoParser: settings, archives, and decoding and
matching of hand-made XFeat outputs through real pipelines, on the host and on an
emulated device."""

from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from parser_helpers import assert_stops_with, head, image_input, nndata
from support import take, until_applied
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)

PARSERS = [bnode.XFeatMonoParser, bnode.XFeatStereoParser]


@pytest.mark.parametrize("cls", PARSERS)
def test_xfeat_parser_settings(host_pipeline, cls):
    parser = host_pipeline.create(cls)
    assert (parser.getOutputLayerFeats(), parser.getOutputLayerKeypoints(), parser.getOutputLayerHeatmaps()) == (
        "feats",
        "keypoints",
        "heatmaps",
    )
    assert (parser.getInputSize(), parser.getOriginalSize(), parser.getMaxKeypoints()) == ((640, 352), None, 4096)
    parser.setOriginalSize(1280, 720)
    parser.setInputSize(width=320, height=176)
    parser.setMaxKeypoints(100)
    parser.setOutputLayerFeats("f")
    assert (
        parser.getOriginalSize(),
        parser.getInputSize(),
        parser.getMaxKeypoints(),
        parser.getOutputLayerFeats(),
    ) == ((1280, 720), (320, 176), 100, "f")
    assert parser.initialConfig.maxKeypoints == 100
    for call, error in [
        (lambda: parser.setOriginalSize(-1, 720), TypeError),
        (lambda: parser.setInputSize(2**32, 1), TypeError),
        (lambda: parser.setMaxKeypoints(2**31), TypeError),
        (lambda: parser.setOriginalSize(0, 720), ValueError),
        (lambda: parser.setMaxKeypoints(0), ValueError),
    ]:
        with pytest.raises(error):
            call()
    assert (parser.getOriginalSize(), parser.getMaxKeypoints()) == ((1280, 720), 100)


def test_the_stereo_parser_has_two_inputs_and_no_trigger():
    assert not hasattr(bnode.XFeatStereoParser, "input") and not hasattr(bnode.XFeatStereoParser, "setTrigger")
    assert hasattr(bnode.XFeatStereoParser, "referenceInput") and hasattr(bnode.XFeatStereoParser, "targetInput")


@pytest.mark.parametrize("cls", PARSERS)
def test_xfeat_parsers_need_an_original_size_to_start(host_pipeline, cls):
    parser = host_pipeline.create(cls)
    with pytest.raises(
        RuntimeError,
        match=rf"Node '{cls.__name__}' \(id {parser.id}\) cannot start: the original image size is not set",
    ):
        host_pipeline.start()


# An input of 16 x 8 pixels: logits of 2 x 1 cells of 8 x 8 pixels (65 channels, the last one
# "no keypoint"), a reliability map of ones and a feature map whose two cells are (3, 4) and (0, 2).
# Hot pixels given as (x, y) pairs; a frame without any has no keypoint candidate (1/65 is below 0.05).
def xfeat_data(pixels=(), seq=0, ms=0):
    logits = np.zeros((1, 65, 1, 2), np.float32)
    for x, y in pixels:
        logits[0, (y % 8) * 8 + x % 8, 0, x // 8] = 10.0
    data = nndata(seq=seq, feats=[[[[3.0, 0.0]], [[4.0, 2.0]]]], keypoints=logits, heatmaps=np.ones((1, 1, 1, 2)))
    data.setTimestamp(timedelta(milliseconds=ms))
    return data


def configured(pipeline, cls):
    parser = pipeline.create(cls)
    parser.setInputSize(16, 8)
    parser.setOriginalSize(32, 16)  # positions are doubled
    return parser


def features(message):
    assert isinstance(message, v.TrackedFeatures)
    return [(f.position.x, f.position.y, f.id, f.age) for f in message.trackedFeatures]


def test_mono_parser_matches_against_the_triggered_reference(host_or_device_pipeline):
    parser = configured(host_or_device_pipeline, bnode.XFeatMonoParser)
    inputs, out = parser.input.createInputQueue(), parser.out.createOutputQueue()
    host_or_device_pipeline.start()
    inputs.send(xfeat_data([(5, 3)], seq=1))
    first = take(out)
    assert features(first) == [] and first.getSequenceNum() == 1  # no reference yet
    parser.setTrigger()
    inputs.send(xfeat_data())  # no candidates: the trigger stays pending
    assert features(take(out)) == []
    inputs.send(xfeat_data([(5, 3)]))  # becomes the reference after its own (empty) message
    assert features(take(out)) == []
    inputs.send(xfeat_data([(6, 3)], seq=4))
    matched = take(out)
    assert features(matched) == [(10.0, 6.0, 0, 0), (12.0, 6.0, 0, 1)]
    assert matched.getSequenceNum() == 4


def test_mono_parser_trigger_from_threads_while_frames_flow(host_pipeline, hammer):
    parser = configured(host_pipeline, bnode.XFeatMonoParser)
    inputs, out = parser.input.createInputQueue(), parser.out.createOutputQueue()
    host_pipeline.start()
    sizes = set()

    def frame():
        inputs.send(xfeat_data([(5, 3)]))
        sizes.add(len(features(take(out))))

    hammer(parser.setTrigger, parser.setTrigger, frame)
    assert sizes <= {0, 2} and 2 in sizes


def test_mono_parser_takes_configurations_on_input_config(host_or_device_pipeline):
    parser = configured(host_or_device_pipeline, bnode.XFeatMonoParser)
    parser.setTrigger()
    inputs, configs, out = (
        parser.input.createInputQueue(),
        parser.inputConfig.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_or_device_pipeline.start()
    two = [(5, 3), (12, 4)]  # one keypoint in each cell, with different descriptors
    inputs.send(xfeat_data(two))
    take(out)
    inputs.send(xfeat_data(two))
    assert len(features(take(out))) == 4
    config = v.beta.XFeatMonoParserConfig()
    config.setMaxKeypoints(1)
    configs.send(config)

    def exchange():
        inputs.send(xfeat_data(two))
        return len(features(take(out)))

    assert until_applied(exchange, lambda count: count == 2) == 2


def test_stereo_parser_matches_reference_to_target(host_or_device_pipeline):
    parser = configured(host_or_device_pipeline, bnode.XFeatStereoParser)
    left, right = parser.referenceInput.createInputQueue(), parser.targetInput.createInputQueue()
    out = parser.out.createOutputQueue()
    host_or_device_pipeline.start()
    left.send(xfeat_data([(5, 3)], seq=7, ms=100))
    right.send(xfeat_data([(6, 3)], seq=9, ms=101))
    matched = take(out)
    assert features(matched) == [(10.0, 6.0, 0, 0), (12.0, 6.0, 0, 1)]
    assert matched.getSequenceNum() == 7 and matched.getTimestamp() == timedelta(milliseconds=101)
    # The reference frame has no candidates: an empty message with its timestamps.
    left.send(xfeat_data([], seq=8, ms=133))
    right.send(xfeat_data([(6, 3)], seq=10, ms=134))
    empty = take(out)
    assert features(empty) == [] and empty.getSequenceNum() == 8 and empty.getTimestamp() == timedelta(milliseconds=133)


def test_stereo_parser_build_links_both_inputs(host_pipeline, archive_with_heads):
    source = host_pipeline.create(bnode.EmbeddingsParser)
    other = host_pipeline.create(bnode.EmbeddingsParser)
    archive = archive_with_heads(
        head(
            "XFeatStereoParser",
            outputs=["x_feats", "x_keypoints", "x_heatmaps"],
            original_size=[1280, 720],
            max_keypoints=512,
        ),
        inputs=[image_input([1, 3, 240, 320])],
    )
    parser = host_pipeline.create(bnode.XFeatStereoParser)
    assert parser.build(source.out, other.out, archive) is parser
    assert parser.referenceInput.isConnected() and parser.targetInput.isConnected()
    assert (parser.getOutputLayerFeats(), parser.getOutputLayerKeypoints(), parser.getOutputLayerHeatmaps()) == (
        "x_feats",
        "x_keypoints",
        "x_heatmaps",
    )
    # No input size in the head metadata: the model input's (NCHW) gives it.
    assert (parser.getOriginalSize(), parser.getInputSize(), parser.getMaxKeypoints()) == ((1280, 720), (320, 240), 512)
    headed = host_pipeline.create(bnode.XFeatStereoParser)
    assert headed.build(reference=source.out, target=other.out, head=archive.getHeadConfig(0)) is headed
    assert headed.getInputSize() == (640, 352)


@pytest.mark.parametrize(
    "outputs, metadata, error",
    [
        (["feats", "keypoints"], {}, "exactly three output layers"),
        (["feats", "keypoints", "other"], {}, "heatmaps"),
        (["feats", "keypoints", "heatmaps"], {"input_size": [640]}, r"\[width, height\]"),
    ],
)
def test_xfeat_heads_that_do_not_fit_are_refused(host_pipeline, archive_with_heads, outputs, metadata, error):
    parser = host_pipeline.create(bnode.XFeatMonoParser)
    with pytest.raises(ValueError, match=error):
        parser.setNNArchiveHead(
            archive_with_heads(head("XFeatMonoParser", outputs=outputs, **metadata)).getHeadConfig(0)
        )
    assert parser.getOutputLayerFeats() == "feats" and parser.getInputSize() == (640, 352)


def test_a_frame_that_does_not_fit_the_input_size_stops_the_pipeline(host_pipeline):
    parser = host_pipeline.create(bnode.XFeatMonoParser)
    parser.setOriginalSize(32, 16)  # the input size stays 640 x 352
    assert_stops_with(host_pipeline, parser, xfeat_data([(5, 3)]), "the keypoint logits cover 16x8 pixels")
