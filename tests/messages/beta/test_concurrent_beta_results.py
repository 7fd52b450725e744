"""Clusters, Keypoints and Lines used from several threads at once."""

import vantrel as v

b = v.beta


def test_keypoints_writers_and_readers(hammer):
    message = b.Keypoints()
    message.setTransformation(v.ImgTransformation(100, 100))
    three = [v.Keypoint(0.1, 0.1, 0.0), v.Keypoint(0.2, 0.2, 0.0), v.Keypoint(0.3, 0.3, 0.0)]
    message.setKeypoints(three[:1])

    def write_with_edges():
        message.setKeypoints(three, [(0, 1), (1, 2)])

    def write_alone():
        message.setKeypoints(three[:1])

    def read():
        assert len(message.getKeypoints()) in (1, 3)
        assert all(max(edge) < 3 for edge in message.getEdges())
        message.transformTo(v.ImgTransformation(100, 100))
        message.getVisualizationMessage()
        repr(message)

    hammer(write_with_edges, write_alone, read, read)
    # The keypoints and edges of one call, never one call's keypoints with another's edges.
    keypoints, edges = message.getKeypoints(), message.getEdges()
    assert (len(keypoints), [tuple(e) for e in edges]) in ((1, []), (3, [(0, 1), (1, 2)]))


def test_list_fields_writers_and_readers(hammer):
    clusters, lines = b.Clusters(), b.Lines()
    cluster = b.Cluster()
    cluster.points = [v.Point2f(0.5, 0.5)]

    def write():
        clusters.clusters = [cluster] * 3
        lines.lines = [b.Line(), b.Line()]

    def clear():
        clusters.clusters = []
        lines.lines = []

    def read():
        assert len(clusters.clusters) in (0, 3) and len(lines.lines) in (0, 2)
        clusters.getVisualizationMessage()
        lines.getVisualizationMessage()

    hammer(write, clear, read, read)
    assert len(clusters.clusters) in (0, 3) and len(lines.lines) in (0, 2)
    assert all([(p.x, p.y) for p in c.points] == [(0.5, 0.5)] for c in clusters.clusters)
