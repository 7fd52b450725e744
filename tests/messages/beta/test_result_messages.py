"""Map2D, Predictions and Classifications of the beta submodule."""

import numpy as np
import pytest
import vantrel as v

b = v.beta


def test_map2d_round_trip_and_layout():
    m = b.Map2D()
    empty = m.getMap()
    assert empty.dtype == np.float32 and empty.shape == (0,)
    base = np.arange(12, dtype=np.float32).reshape(3, 4)
    view = base.T[::2]  # strided and transposed: (2, 3)
    m.setMap(view)
    got = m.getMap()
    assert got.dtype == np.float32 and got.shape == (2, 3) and got.flags.c_contiguous and got.flags.owndata
    np.testing.assert_array_equal(got, view)
    assert (m.getWidth(), m.getHeight()) == (3, 2)
    view[0, 0] = 99
    got[0, 1] = 99
    assert m.getMap()[0, 0] == 0 and m.getMap()[0, 1] == 4
    assert m.getMap() is not m.getMap()
    m.setMap(np.zeros((0, 5), np.float32))
    assert m.getMap().shape == (0,)


@pytest.mark.parametrize(
    "array, text",
    [
        (np.zeros(4, np.float32), "2D map must be a 2D array"),
        (np.zeros((2, 2, 2), np.float32), "2D map must be a 2D array"),
        (np.zeros((2, 2, 2), np.float64), "2D map must be a 2D array"),
        (np.zeros((2, 2), np.float64), "2D map must be an array of floats"),
        (
            np.zeros((2, 2), np.dtype(">f4") if np.little_endian else np.dtype("<f4")),
            "2D map must be an array of floats",
        ),
        (np.zeros((2, 2), np.int32), "2D map must be an array of floats"),
    ],
)
def test_map2d_refuses(array, text):
    m = b.Map2D()
    m.setMap(np.ones((1, 1), np.float32))
    with pytest.raises(ValueError, match=text):
        m.setMap(array)
    assert m.getMap().shape == (1, 1)
    with pytest.raises(TypeError):
        m.setMap([[1.0]])


def test_map2d_payload_is_not_shared_after_set_map():
    m = b.Map2D()
    m.setMap(np.full((2, 2), 1.0, np.float32))
    before = m.getData()
    m.setTransformation(v.ImgTransformation(2, 2))
    other = m.transformTo(v.ImgTransformation(4, 4))
    m.setMap(np.full((2, 2), 2.0, np.float32))
    assert before.view(np.float32).tolist() == [1.0] * 4
    np.testing.assert_array_equal(other.getMap(), np.full((2, 2), 1.0, np.float32))
    assert other.getTransformation().getSize() == (4, 4) and m.getTransformation().getSize() == (2, 2)


def test_map2d_transform_to_needs_a_transformation_and_returns_plain_class():
    class Mine(b.Map2D):
        pass

    mine = Mine()
    with pytest.raises(RuntimeError):
        mine.transformTo(v.ImgTransformation(4, 4))
    mine.setTransformation(v.ImgTransformation(2, 2))
    out = mine.transformTo(v.ImgTransformation(4, 4))
    assert type(out) is b.Map2D and mine.getTransformation().getSize() == (2, 2)
    assert int(mine.getDatatype()) == 58


@pytest.mark.parametrize(
    "values, expected_index",
    [
        ([[0.0, 1.0]], [0, 255]),  # every value in [0, 1]: scaled by 255
        ([[0.0, 200.0]], [0, 200]),  # real units: taken as indexes (not saturated by the 0)
        ([[float("nan"), 300.0]], [0, 255]),  # NaN as 0, clamped at 255
        ([[-5.0, 0.5]], [0, 0]),  # clamped at 0, 0.5 truncated
    ],
)
def test_map2d_visualization_indexes(values, expected_index):
    table = b.Map2D()
    table.setMap(np.arange(256, dtype=np.float32).reshape(1, 256))  # real units: value i is index i
    colors = table.getVisualizationMessage().getCvFrame()[0]
    assert len({tuple(c) for c in colors}) > 200  # a colormap, not one colour

    m = b.Map2D()
    m.setMap(np.array(values, np.float32))
    frame = m.getVisualizationMessage()
    assert isinstance(frame, v.ImgFrame) and frame.getType() == v.ImgFrame.Type.BGR888i
    np.testing.assert_array_equal(frame.getCvFrame()[0], colors[expected_index])
    assert b.Map2D().getVisualizationMessage() is None


def test_prediction_and_predictions():
    p = b.Prediction()
    assert p.prediction == 0.0
    p.prediction = 0.1
    assert p.prediction == float(np.float32(0.1))
    msg = b.Predictions()
    assert msg.predictions == [] and msg.getVisualizationMessage() is None
    with pytest.raises(RuntimeError):
        msg.getFirstPrediction()
    msg.predictions = (p, b.Prediction())
    assert [x.prediction for x in msg.predictions] == [float(np.float32(0.1)), 0.0]
    assert msg.getFirstPrediction() == float(np.float32(0.1))
    with pytest.raises(TypeError):
        msg.predictions = [p, 3]
    assert len(msg.predictions) == 2
    msg.setTransformation(v.ImgTransformation(640, 480))
    annotations = msg.getVisualizationMessage()
    assert isinstance(annotations, v.ImgAnnotations)
    assert [t.text for t in annotations.annotations[0].texts] == ["0.1", "0"]
    assert isinstance(msg, v.Buffer) and isinstance(msg, v.Transformable) and int(msg.getDatatype()) == 60


def test_classifications_fields_and_errors():
    msg = b.Classifications()
    assert msg.classes == [] and msg.scores.dtype == np.float32 and msg.scores.shape == (0,)
    for call in (msg.getTopClass, msg.getTopScore):
        with pytest.raises(RuntimeError):
            call()
    msg.classes = ["cat"]
    msg.scores = [0.75, 0.25]  # unequal lengths are accepted
    scores = msg.scores
    scores[0] = 0.0
    assert msg.getTopScore() == 0.75 and msg.getTopClass() == "cat"
    with pytest.raises(TypeError):
        msg.scores = "0.5"
    np.testing.assert_array_equal(msg.scores, np.array([0.75, 0.25], np.float32))
    msg.scores = np.array([0.5], np.float64)
    assert msg.scores.tolist() == [0.5]
    assert isinstance(msg, v.Transformable) and int(msg.getDatatype()) == 55


def test_classifications_visualization_shows_what_both_lists_hold():
    msg = b.Classifications()
    msg.classes = [f"c{i}" for i in range(7)]
    msg.scores = [0.9, 0.8]
    assert msg.getVisualizationMessage() is None
    msg.setTransformation(v.ImgTransformation(100, 100))
    texts = [t.text for t in msg.getVisualizationMessage().annotations[0].texts]
    assert texts == ["c0: 0.90", "c1: 0.80"]
    msg.scores = [0.1] * 7
    assert len(msg.getVisualizationMessage().annotations[0].texts) == 5


@pytest.mark.parametrize("cls", [b.Predictions, b.Classifications])
def test_transform_to_and_subclass_visualization(cls):
    class Mine(cls):
        def getVisualizationMessage(self):
            return v.ImgAnnotations([v.ImgAnnotation()])

    mine = Mine()
    mine.setTransformation(v.ImgTransformation(2, 2))
    out = mine.transformTo(target=v.ImgTransformation(8, 8))
    assert type(out) is cls and out.getTransformation().getSize() == (8, 8)
    assert mine.getTransformation().getSize() == (2, 2)
    with pytest.raises(TypeError):
        mine.transformTo(None)
    queue = v.MessageQueue(maxSize=1)
    queue.send(mine)
    assert len(queue.get().getVisualizationMessage().annotations) == 1
