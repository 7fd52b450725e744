"""Classification, classification-sequence and embeddings parsers decoding
hand-made tensors through real pipelines, with runtime configuration updates."""

import math
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from parser_helpers import head, nndata, parse_one
from support import take, until_applied
from vantrel.beta import node as bnode

pytestmark = pytest.mark.timeout(60)


@pytest.mark.parametrize(
    "classes, softmax, scores, expected_classes, expected_scores",
    [
        (["cat", "dog", "fox"], True, [[0.2, 0.5, 0.3]], ["dog", "fox", "cat"], [0.5, 0.3, 0.2]),
        # softmax(ln 1, ln 3, ln 1, ln 5) = (0.1, 0.3, 0.1, 0.5); equal scores keep the output order.
        ([], False, [0.0, math.log(3), 0.0, math.log(5)], ["3", "1", "0", "2"], [0.5, 0.3, 0.1, 0.1]),
        (["a", "b"], True, [[[[0.7]], [[0.3]]]], ["a", "b"], [0.7, 0.3]),
    ],
)
def test_classification_sorts_scores(
    host_or_device_pipeline, classes, softmax, scores, expected_classes, expected_scores
):
    parser = host_or_device_pipeline.create(bnode.ClassificationParser)
    parser.setClasses(classes)
    parser.setSoftmax(isSoftmax=softmax)
    result = parse_one(host_or_device_pipeline, parser, nndata(seq=5, scores=scores))
    assert isinstance(result, v.beta.Classifications) and result.getSequenceNum() == 5
    assert result.classes == expected_classes
    assert list(result.scores) == pytest.approx(expected_scores, abs=1e-6)


def test_classification_settings_and_head(host_pipeline, archive_with_heads):
    parser = host_pipeline.create(bnode.ClassificationParser)
    assert (parser.getClasses(), parser.getSoftmax(), parser.getOutputLayerName()) == ([], True, "")
    parser.setClasses(("x", "y"))
    assert parser.getClasses() == ["x", "y"]
    parser.setNNArchive(
        archive_with_heads(head("ClassificationParser", outputs=["logits"], classes=["p", "q"], is_softmax=False))
    )
    assert (parser.getClasses(), parser.getSoftmax(), parser.getOutputLayerName()) == (["p", "q"], False, "logits")


def test_classification_names_must_match_the_scores(host_pipeline):
    parser = host_pipeline.create(bnode.ClassificationParser)
    parser.setClasses(["a", "b", "c"])
    inputs = parser.input.createInputQueue()
    host_pipeline.start()
    inputs.send(nndata(scores=[0.5, 0.5]))
    with pytest.raises(RuntimeError, match=r"Node 'ClassificationParser' .* 2 scores for 3 class names"):
        host_pipeline.wait()


LETTERS = ["-", "h", "i", " "]


def sequence_scores(winners, best):
    """One row per step: the winner gets its score, the next class a quarter of the rest."""
    rows = np.zeros((len(winners), len(LETTERS)), np.float32)
    for step, (winner, score) in enumerate(zip(winners, best, strict=True)):
        rows[step, winner] = score
        rows[step, (winner + 1) % len(LETTERS)] = (1 - score) / 4
    return rows


# h, h, -, i, ' ', -, i (blank '-' is class 0) scored 0.9 down to 0.3.
STEPS = sequence_scores([1, 1, 0, 2, 3, 0, 2], [0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3])


@pytest.mark.parametrize(
    "ignored, dedupe, concatenate, expected_classes, expected_scores",
    [
        ([], False, False, ["h", "h", "-", "i", " ", "-", "i"], [0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3]),
        ([0], True, False, ["h", "i", " ", "i"], [0.9, 0.6, 0.5, 0.3]),
        ([0], True, True, ["hi", "i"], [0.75, 0.3]),
    ],
)
@pytest.mark.parametrize("shape", [(7, 4), (1, 7, 4), (7, 4, 1)])
def test_sequence_decoding(
    host_or_device_pipeline, shape, ignored, dedupe, concatenate, expected_classes, expected_scores
):
    parser = host_or_device_pipeline.create(bnode.ClassificationSequenceParser)
    parser.setClasses(LETTERS)
    parser.setIgnoredIndexes(ignored)
    parser.setRemoveDuplicates(removeDuplicates=dedupe)
    parser.setConcatenateClasses(concatenateClasses=concatenate)
    result = parse_one(host_or_device_pipeline, parser, nndata(seq=3, scores=STEPS.reshape(shape)))
    assert result.classes == expected_classes
    assert list(result.scores) == pytest.approx(expected_scores, abs=1e-6)


def test_sequence_configuration_follows_input_config(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.ClassificationSequenceParser)
    parser.setClasses(LETTERS)
    parser.initialConfig.setIgnoredIndexes([0])  # the node's own message, not a copy
    assert parser.getIgnoredIndexes() == [0] and parser.initialConfig.getIgnoredIndexes() == [0]
    inputs, configs, out = (
        parser.input.createInputQueue(),
        parser.inputConfig.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_or_device_pipeline.start()
    inputs.send(nndata(scores=STEPS))
    assert take(out).classes == ["h", "h", "i", " ", "i"]
    update = v.beta.ClassificationSequenceParserConfig()
    update.setRemoveDuplicates(True)
    invalid = v.beta.ClassificationSequenceParserConfig()
    invalid.setIgnoredIndexes([-1])  # fails validation: dropped, the update stays
    configs.send(update)
    configs.send(invalid)
    deduped = ["h", "-", "i", " ", "-", "i"]

    def exchange():
        inputs.send(nndata(scores=STEPS))
        return take(out).classes

    assert until_applied(exchange, lambda classes: classes == deduped) == deduped, (
        "the configuration update never applied"
    )
    for _ in range(3):
        inputs.send(nndata(scores=STEPS))
        assert take(out).classes == deduped


def test_synchronized_configuration_is_taken_one_per_message(host_pipeline):
    parser = host_pipeline.create(bnode.ClassificationSequenceParser)
    parser.setClasses(LETTERS)
    parser.inputConfig.setWaitForMessage(True)
    inputs, configs, out = (
        parser.input.createInputQueue(),
        parser.inputConfig.createInputQueue(),
        parser.out.createOutputQueue(),
    )
    host_pipeline.start()
    inputs.send(nndata(seq=1, scores=STEPS))
    assert out.get(timedelta(milliseconds=300)) is None  # waits for its configuration
    for dedupe in (True, False):
        config = v.beta.ClassificationSequenceParserConfig()
        config.setRemoveDuplicates(dedupe)
        config.setIgnoredIndexes([0])
        configs.send(config)
    first = take(out)
    inputs.send(nndata(seq=2, scores=STEPS))
    second = take(out)
    assert (first.getSequenceNum(), first.classes) == (1, ["h", "i", " ", "i"])
    assert (second.getSequenceNum(), second.classes) == (2, ["h", "h", "i", " ", "i"])


def test_ignored_indexes_outside_the_classes_refuse_the_start(host_pipeline):
    parser = host_pipeline.create(bnode.ClassificationSequenceParser)
    parser.setClasses(LETTERS)
    parser.setIgnoredIndexes((4,))
    with pytest.raises(
        RuntimeError, match=r"Node 'ClassificationSequenceParser' \(id \d+\) cannot start: the ignored class index 4"
    ):
        host_pipeline.start()


def test_sequence_parser_properties_class(host_pipeline):
    assert bnode.ClassificationSequenceParser.Properties is v.beta.ClassificationSequenceParserProperties
    parser = host_pipeline.create(bnode.ClassificationSequenceParser)
    config = parser.initialConfig
    assert config.getIgnoredIndexes() == [] and not config.getRemoveDuplicates() and not config.getConcatenateClasses()
    parser.setRemoveDuplicates(True)
    assert config.getRemoveDuplicates() and parser.initialConfig.getRemoveDuplicates()


def test_embeddings_are_forwarded_unchanged(host_or_device_pipeline):
    parser = host_or_device_pipeline.create(bnode.EmbeddingsParser)
    data = nndata(seq=11, embedding=np.arange(8, dtype=np.float32).reshape(1, 8))
    data.setTransformation(v.ImgTransformation(64, 32))
    result = parse_one(host_or_device_pipeline, parser, data)
    assert type(result) is v.NNData and result.getSequenceNum() == 11
    np.testing.assert_array_equal(result.getTensor("embedding"), np.arange(8).reshape(1, 8))
    assert result.getTransformation().getSize() == (64, 32)
    assert bnode.EmbeddingsParser.__dict__.get("Properties") is None
    assert parser.out.getPossibleDatatypes()[0].datatype == v.DatatypeEnum.NNData


def test_embeddings_need_the_named_layer_or_one_tensor(host_pipeline):
    parser = host_pipeline.create(bnode.EmbeddingsParser)
    parser.setOutputLayerName("emb")
    inputs = parser.input.createInputQueue()
    host_pipeline.start()
    inputs.send(nndata(other=[1.0]))
    with pytest.raises(RuntimeError, match=r"Node 'EmbeddingsParser' .* no output layer 'emb'"):
        host_pipeline.wait()
