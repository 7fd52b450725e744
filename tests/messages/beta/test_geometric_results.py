"""Clusters, Keypoints and Lines of the beta submodule."""

import pytest
import vantrel as v

b = v.beta


def f32(x):
    import struct

    return struct.unpack("f", struct.pack("f", x))[0]


def cropped_and_scaled():
    """200x100 cropped at (20, 10) to 100x50, then scaled by 2: (x, y) -> (2 (x - 20), 2 (y - 10))."""
    t = v.ImgTransformation(200, 100)
    t.addCrop(20, 10, 100, 50)
    t.addScale(2.0, 2.0)
    return t


def test_value_classes_defaults_and_views():
    cluster = b.Cluster()
    assert cluster.label == 0 and len(cluster.points) == 0 and isinstance(cluster.points, v.VectorPoint2f)
    points = cluster.points
    points.append(v.Point2f(1, 2))
    assert len(cluster.points) == 1  # the view writes through
    cluster.points = [v.Point2f(3, 4), v.Point2f(5, 6)]
    assert [(p.x, p.y) for p in cluster.points] == [(3, 4), (5, 6)]
    with pytest.raises(TypeError):
        cluster.label = 2**31

    line = b.Line()
    assert line.confidence == 0.0 and (line.startPoint.x, line.startPoint.y, line.endPoint.x, line.endPoint.y) == (
        0,
        0,
        0,
        0,
    )
    line.confidence = 0.1
    assert line.confidence == 0.10000000149011612
    line.startPoint.x = 7.0
    assert line.startPoint.x == 7.0
    line.endPoint = v.Point2f(1, 1)
    assert line.endPoint.y == 1.0


@pytest.mark.parametrize(
    "cls, datatype, empty",
    [
        (b.Clusters, 57, lambda m: m.clusters == []),
        (b.Keypoints, 56, lambda m: m.getKeypoints() == [] and m.getEdges() == []),
        (b.Lines, 59, lambda m: m.lines == []),
    ],
)
def test_messages_defaults_datatype_and_subclass(cls, datatype, empty, hooks):
    class Mine(cls):
        def getVisualizationMessage(self):
            return v.ImgAnnotations([v.ImgAnnotation(), v.ImgAnnotation()])

    for message in (cls(), Mine()):
        assert empty(message) and message.getTransformation() is None
        assert isinstance(message, v.Buffer) and isinstance(message, v.Transformable)
        assert int(message.getDatatype()) == datatype and hooks.native_datatype(message) == datatype
        assert isinstance(repr(message), str)
    native = hooks.visualization_on_thread(Mine())  # the core asks a Python subclass
    assert len(native.annotations) == 2
    assert isinstance(hooks.visualization_on_thread(cls()), v.ImgAnnotations)
    queue = v.MessageQueue(maxSize=1)
    mine = Mine()
    queue.send(mine)
    assert queue.get() is mine


def test_list_fields_are_copied_in_and_out():
    message = b.Clusters()
    first, second = b.Cluster(), b.Cluster()
    first.label, second.label = 1, 2
    message.clusters = [first, second]
    first.label = 9
    assert [c.label for c in message.clusters] == [1, 2]
    message.clusters.append(b.Cluster())
    assert len(message.clusters) == 2
    with pytest.raises(TypeError):
        message.clusters = [first, 3]
    assert len(message.clusters) == 2

    lines = b.Lines()
    line = b.Line()
    line.confidence = 0.5
    lines.lines = (line,)
    assert [x.confidence for x in lines.lines] == [0.5]
    with pytest.raises(TypeError):
        lines.lines = [None]
    assert len(lines.lines) == 1


def keypoint(x, y, z=0.0):
    return v.Keypoint(x, y, z)


def test_keypoints_setters_getters_and_edges():
    message = b.Keypoints()
    message.setKeypoints([keypoint(0.1, 0.2), keypoint(0.3, 0.4, 5.0), keypoint(0.5, 0.6)], [(0, 1), [1, 2]])
    assert message.getEdges() == [[0, 1], [1, 2]]
    points2 = message.getPoints2f()
    assert isinstance(points2, v.VectorPoint2f) and [round(p.x, 6) for p in points2] == [0.1, 0.3, 0.5]
    points3 = message.getPoints3f()
    assert isinstance(points3, list) and [p.z for p in points3] == [0.0, 5.0, 0.0]
    assert isinstance(message.getKeypoints(), list) and len(message.getKeypoints()) == 3
    message.setEdges([(2, 0)])
    assert message.getEdges() == [[2, 0]]
    message.setKeypoints(keypoints=[keypoint(1, 1), keypoint(2, 2)])
    assert message.getEdges() == [] and len(message.getKeypoints()) == 2  # keypoints alone clear the edges
    assert len(message.keypointsList.getKeypoints()) == 2


@pytest.mark.parametrize(
    "edges, error",
    [
        ([(0, 0)], ValueError),
        ([(0, 2)], ValueError),  # index equal to the number of keypoints
        ([(0, 1), (1, 1)], ValueError),  # checked before anything is stored
        ([(0, -1)], TypeError),
        ([(0, 1, 1)], TypeError),
        ([(0, 2**32)], TypeError),
        ([None], TypeError),
    ],
)
def test_keypoints_refused_edges_keep_the_message(edges, error):
    message = b.Keypoints()
    message.setKeypoints([keypoint(0.1, 0.1), keypoint(0.2, 0.2)], [(1, 0)])
    with pytest.raises(error):
        message.setEdges(edges)
    with pytest.raises(error):
        message.setKeypoints([keypoint(0.5, 0.5), keypoint(0.6, 0.6)], edges)
    assert message.getEdges() == [[1, 0]]
    assert [round(p.x, 6) for p in message.getPoints2f()] == [0.1, 0.2]


def test_keypoints_list_field_is_a_live_view():
    message = b.Keypoints()
    view = message.keypointsList
    view.setKeypoints([keypoint(0.25, 0.5)])
    assert len(message.getKeypoints()) == 1
    message.keypointsList = v.KeypointsList([keypoint(1, 2), keypoint(3, 4)], [(0, 1)])
    assert message.getEdges() == [[0, 1]]
    del message
    assert len(view.getKeypoints()) == 2  # the view keeps its owner alive


def make_clusters():
    message = b.Clusters()
    cluster = b.Cluster()
    cluster.label = 3
    cluster.points = [v.Point2f(60, 30, False), v.Point2f(0.3, 0.3, True)]
    message.clusters = [cluster]
    return message


def make_keypoints():
    message = b.Keypoints()
    message.setKeypoints([v.Keypoint(70, 35, 7), v.Keypoint(120, 60, 0)], [(0, 1)])
    return message


def make_lines():
    message = b.Lines()
    line = b.Line()
    line.startPoint = v.Point2f(20, 10, False)
    line.endPoint = v.Point2f(120, 60, False)
    line.confidence = 0.5
    message.lines = [line]
    return message


def cluster_points(m):
    return [c for p in m.clusters[0].points for c in (p.x, p.y)]


def keypoint_points(m):
    return [c for p in m.getPoints3f() for c in (p.x, p.y, p.z)]


def line_points(m):
    return [c for x in m.lines for c in (x.startPoint.x, x.startPoint.y, x.endPoint.x, x.endPoint.y)]


@pytest.mark.parametrize(
    "make, read, expected",
    [
        (make_clusters, cluster_points, [80, 40, 0.4, 0.4]),  # absolute, and normalised as a fraction of 200x100
        (make_keypoints, keypoint_points, [100, 50, 7, 200, 100, 0]),  # z is kept
        (make_lines, line_points, [0, 0, 200, 100]),
    ],
)
def test_transform_to_remaps_coordinates(make, read, expected):
    message = make()
    with pytest.raises(RuntimeError):
        message.transformTo(cropped_and_scaled())
    before = read(message)

    class Mine(type(message)):
        pass

    mine = Mine()
    mine.setTransformation(v.ImgTransformation(200, 100))
    if isinstance(message, b.Keypoints):
        mine.keypointsList = message.keypointsList
    elif isinstance(message, b.Clusters):
        mine.clusters = message.clusters
    else:
        mine.lines = message.lines
    moved = mine.transformTo(target=cropped_and_scaled())
    assert type(moved) is type(message)
    assert read(moved) == pytest.approx(expected, abs=1e-5)
    assert read(mine) == before and mine.getTransformation().getSize() == (200, 100)
    assert moved.getTransformation().getSize() == cropped_and_scaled().getSize()
    with pytest.raises(TypeError):
        mine.transformTo(None)


def test_visualisations():
    clusters = b.Clusters()
    clusters.clusters = [b.Cluster() for _ in range(255)]
    layer = clusters.getVisualizationMessage().annotations[0]
    colours = {(p.outlineColor.r, p.outlineColor.g, p.outlineColor.b) for p in layer.points}
    assert len(layer.points) == 255 and len(colours) == 255
    clusters.clusters = [b.Cluster() for _ in range(256)]
    with pytest.raises(RuntimeError):
        clusters.getVisualizationMessage()

    lines = make_lines()
    lines.setTransformation(v.ImgTransformation(200, 100))
    annotations = lines.getVisualizationMessage()
    strip = annotations.annotations[0].points[0]
    assert strip.type == v.PointsAnnotationType.LINE_STRIP
    assert [(p.x, p.y) for p in strip.points] == [(20, 10), (120, 60)]
    assert annotations.getTransformation().getSize() == (200, 100)

    kinds = {p.type: len(p.points) for p in make_keypoints().getVisualizationMessage().annotations[0].points}
    assert kinds == {v.PointsAnnotationType.POINTS: 2, v.PointsAnnotationType.LINE_LIST: 2}
