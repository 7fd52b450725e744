import math

import pytest
import vantrel as v

OUT_OF_RANGE = "^Edge index out of range\\.$"
SELF_LOOP = "^Self-loop edges are not allowed\\.$"
SIZE_MISMATCH = "^Size of spatialCoordinates must match the number of keypoints\\.$"
F = 1000.0  # focal length of the test cameras, pixels
K = [[F, 0.0, 640.0], [0.0, F, 400.0], [0.0, 0.0, 1.0]]


def xyz(p):
    return (p.x, p.y, p.z)


def image(keypoints):
    return [xyz(k.imageCoordinates) for k in keypoints]


def three_keypoints():
    return [v.Keypoint(v.Point3f(i, i, 0), 0.5, i, f"k{i}") for i in range(3)]


# Keypoint and SpatialKeypoint


def test_keypoint_constructors():
    k = v.Keypoint()
    assert xyz(k.imageCoordinates) == (0, 0, 0) and k.confidence == -1.0 and k.label == 0 and k.labelName == ""
    k = v.Keypoint(v.Point2f(1, 2, True))
    assert xyz(k.imageCoordinates) == (1, 2, 0) and k.confidence == -1.0
    k = v.Keypoint(v.Point3f(1, 2, 3), 0.5, 7, "nose")
    assert (xyz(k.imageCoordinates), k.confidence, k.label, k.labelName) == ((1, 2, 3), 0.5, 7, "nose")
    k = v.Keypoint(1, 2, 3, labelName="eye")
    assert xyz(k.imageCoordinates) == (1, 2, 3) and k.labelName == "eye" and k.confidence == -1.0
    k.label = 2**32 - 1
    for bad in (-1, 2**32):
        with pytest.raises(TypeError):
            k.label = bad


def test_spatial_keypoint_constructors():
    k = v.SpatialKeypoint()
    assert xyz(k.imageCoordinates) == (0, 0, 0) and xyz(k.spatialCoordinates) == (0, 0, 0) and k.confidence == -1.0
    from_2d = v.SpatialKeypoint(v.Point2f(1, 2))
    assert (
        from_2d.confidence == 0.0
        and xyz(from_2d.spatialCoordinates) == (0, 0, 0)
        and xyz(from_2d.imageCoordinates) == (1, 2, 0)
    )
    from_3d = v.SpatialKeypoint(v.Point3f(1, 2, 3))
    assert from_3d.confidence == -1.0
    k = v.SpatialKeypoint(1, 2, 3, 4, 5, 6)
    assert xyz(k.imageCoordinates) == (1, 2, 3) and xyz(k.spatialCoordinates) == (4, 5, 6) and k.confidence == 0.0
    k = v.SpatialKeypoint(v.Point3f(1, 2, 3), v.Point3f(4, 5, 6), 0.9, 3, "hand")
    assert (k.confidence, k.label, k.labelName) == (pytest.approx(0.9), 3, "hand")
    with pytest.raises(TypeError):
        v.SpatialKeypoint(1, 2, 3)


def test_coordinates_are_views_into_the_keypoint():
    k = v.Keypoint(v.Point3f(1, 2, 3))
    k.imageCoordinates.x = 5.0
    assert k.imageCoordinates.x == 5.0
    s = v.SpatialKeypoint()
    coordinates = s.spatialCoordinates
    coordinates.z = 2.0
    del s
    assert coordinates.z == 2.0


# Lists


@pytest.mark.parametrize("List, Item", [(v.KeypointsList, v.Keypoint), (v.SpatialKeypointsList, v.SpatialKeypoint)])
def test_list_construction_and_copies(List, Item):
    empty = List()
    assert empty.getKeypoints() == [] and empty.getEdges() == []
    items = [Item(v.Point3f(i, 0, 0)) for i in range(3)]
    lst = List(items, [[0, 1], (1, 2)])
    assert lst.getEdges() == [[0, 1], [1, 2]] and len(List(items).getKeypoints()) == 3
    items[0].imageCoordinates.x = 99  # passed lists are copied
    read = lst.getKeypoints()
    read[1].imageCoordinates.x = 42  # and so are the results
    assert image(lst.getKeypoints()) == [(0, 0, 0), (1, 0, 0), (2, 0, 0)]
    assert [xyz(p) for p in lst.getPoints3f()] == [(0, 0, 0), (1, 0, 0), (2, 0, 0)]


@pytest.mark.parametrize("List, Item", [(v.KeypointsList, v.Keypoint), (v.SpatialKeypointsList, v.SpatialKeypoint)])
def test_setting_keypoints_empties_edges(List, Item):
    lst = List([Item(v.Point3f(i, 0, 0)) for i in range(3)], [[0, 1]])
    lst.setKeypoints([v.Point3f(1, 2, 3), v.Point3f(4, 5, 6)])
    assert lst.getEdges() == []
    keypoints = lst.getKeypoints()
    assert image(keypoints) == [(1, 2, 3), (4, 5, 6)]
    assert [(k.confidence, k.label, k.labelName) for k in keypoints] == [(0.0, 0, "")] * 2  # confidence 0, not -1
    lst.setEdges([[0, 1]])
    lst.setKeypoints([Item(v.Point3f(0, 0, 0))] * 2)
    assert lst.getEdges() == [] and len(lst.getKeypoints()) == 2


def test_keypoints_from_2d_points():
    lst = v.KeypointsList()
    lst.setKeypoints(v.VectorPoint2f([v.Point2f(1, 2, True)]))
    assert image(lst.getKeypoints()) == [(1, 2, 0)] and lst.getKeypoints()[0].confidence == 0.0
    lst.setKeypoints([v.Point2f(3, 4), v.Point2f(5, 6)])  # a list converts implicitly
    assert image(lst.getKeypoints()) == [(3, 4, 0), (5, 6, 0)]
    points = lst.getPoints2f()
    assert isinstance(points, v.VectorPoint2f) and [(p.x, p.y, p.normalized, p.hasNormalized) for p in points] == [
        (3, 4, False, False),
        (5, 6, False, False),
    ]
    assert isinstance(v.KeypointsList().getPoints2f(), v.VectorPoint2f) and len(v.KeypointsList().getPoints2f()) == 0
    with pytest.raises(TypeError):
        v.SpatialKeypointsList().setKeypoints([v.Point2f(1, 2)])  # no 2D overload there


EDGE_ERRORS = [
    (3, [[0, 3]], OUT_OF_RANGE),
    (3, [[3, 0]], OUT_OF_RANGE),
    (3, [[1, 1]], SELF_LOOP),
    (0, [[0, 0]], OUT_OF_RANGE),  # the range test comes first
    (3, [[1, 1], [0, 9]], SELF_LOOP),  # the first failing edge decides
    (3, [[0, 1], [0, 9], [2, 2]], OUT_OF_RANGE),
]


@pytest.mark.parametrize("List, Item", [(v.KeypointsList, v.Keypoint), (v.SpatialKeypointsList, v.SpatialKeypoint)])
@pytest.mark.parametrize("count, edges, message", EDGE_ERRORS)
def test_edge_rule(List, Item, count, edges, message):
    items = [Item(v.Point3f(i, 0, 0)) for i in range(count)]
    with pytest.raises(ValueError, match=message):
        List(items, edges)
    lst = List(items)
    with pytest.raises(ValueError, match=message):
        lst.setEdges(edges)
    with pytest.raises(ValueError, match=message):
        lst.setKeypoints(items, edges)


@pytest.mark.parametrize("List, Item", [(v.KeypointsList, v.Keypoint), (v.SpatialKeypointsList, v.SpatialKeypoint)])
def test_refused_edges_leave_the_list_unchanged(List, Item):
    lst = List([Item(v.Point3f(i, 0, 0)) for i in range(3)], [[0, 1], [1, 2]])
    with pytest.raises(ValueError):
        lst.setEdges([[0, 5]])
    with pytest.raises(ValueError):
        lst.setKeypoints([Item(v.Point3f(7, 7, 7))], [[0, 1]])
    assert lst.getEdges() == [[0, 1], [1, 2]] and image(lst.getKeypoints()) == [(0, 0, 0), (1, 0, 0), (2, 0, 0)]


def test_accepted_edges():
    lst = v.KeypointsList(three_keypoints(), [[0, 1], [1, 0], [0, 1]])  # repeats and both directions
    assert lst.getEdges() == [[0, 1], [1, 0], [0, 1]]
    lst.setEdges([])
    assert lst.getEdges() == []


@pytest.mark.parametrize("edge", [[0, 1, 2], [-1, 0], [0, 2**32], "ab", [0.5, 1]])
def test_malformed_edges_are_type_errors(edge):
    with pytest.raises(TypeError):
        v.KeypointsList(three_keypoints(), [edge])
    with pytest.raises(TypeError):
        v.KeypointsList(three_keypoints()).setEdges([edge])


def test_spatial_coordinates_and_unit():
    lst = v.SpatialKeypointsList([v.SpatialKeypoint(), v.SpatialKeypoint()])
    assert lst.unit == v.LengthUnit.MILLIMETER and v.SpatialKeypointsList().getSpatialCoordinates() == []
    lst.setSpatialCoordinates([v.Point3f(1, 2, 3), v.Point3f(4, 5, 6)], v.LengthUnit.METER)
    assert lst.unit == v.LengthUnit.METER and [xyz(p) for p in lst.getSpatialCoordinates()] == [(1, 2, 3), (4, 5, 6)]
    with pytest.raises(ValueError, match=SIZE_MISMATCH):
        lst.setSpatialCoordinates([v.Point3f(0, 0, 0)] * 3, v.LengthUnit.CENTIMETER)
    assert lst.unit == v.LengthUnit.METER and [xyz(p) for p in lst.getSpatialCoordinates()] == [(1, 2, 3), (4, 5, 6)]
    lst.setSpatialCoordinates([v.Point3f(7, 8, 9), v.Point3f(1, 1, 1)])  # default unit, values not scaled
    assert lst.unit == v.LengthUnit.MILLIMETER and xyz(lst.getSpatialCoordinates()[0]) == (7, 8, 9)
    lst.unit = v.LengthUnit.FOOT  # relabels only
    lst.setKeypoints([v.Point3f(0, 0, 0)])
    assert lst.unit == v.LengthUnit.FOOT and xyz(lst.getSpatialCoordinates()[0]) == (0, 0, 0)
    assert [xyz(p) for p in lst.getPoints3f()] == [(0, 0, 0)]
    with pytest.raises(TypeError):
        lst.unit = 1


def test_spatial_points3f_are_image_coordinates():
    lst = v.SpatialKeypointsList([v.SpatialKeypoint(1, 2, 3, 4, 5, 6)])
    assert [xyz(p) for p in lst.getPoints3f()] == [(1, 2, 3)]
    assert [(p.x, p.y) for p in lst.getPoints2f()] == [(1, 2)]


# Transforms between images


@pytest.fixture
def cameras(hooks):
    """Two 1280x800 pinhole images: the target camera 10 cm to the left of the source (along x)."""
    source = hooks.img_transformation(1280, 800, K)
    to_source = v.Extrinsics([[1.0, 0, 0], [0, 1.0, 0], [0, 0, 1.0]], v.Point3f(-10, 0, 0), v.CameraBoardSocket.CAM_A)
    target = hooks.img_transformation(1280, 800, K, to_source)
    return hooks, source, target


def test_keypoint_transform_within_one_camera(hooks):
    source = hooks.img_transformation(1280, 800, K)
    half = hooks.img_transformation(1280, 800, K, matrix=[[0.5, 0, 0], [0, 0.5, 0], [0, 0, 1]])
    k = v.Keypoint(v.Point3f(100, 200, 7), 0.25, 3, "wrist")
    k.transform(source, half)
    assert xyz(k.imageCoordinates) == pytest.approx((50, 100, 7), abs=1e-4) and (
        k.confidence,
        k.label,
        k.labelName,
    ) == (0.25, 3, "wrist")
    lst = v.KeypointsList([v.Keypoint(v.Point3f(10, 20, 1)), v.Keypoint(v.Point3f(30, 40, 2))], [[0, 1]])
    moved = lst.transformTo(source, half)
    assert image(moved.getKeypoints()) == [pytest.approx(p, abs=1e-4) for p in [(5, 10, 1), (15, 20, 2)]]
    assert moved.getEdges() == [[0, 1]]
    assert image(lst.getKeypoints()) == [(10, 20, 1), (30, 40, 2)]  # the input is unchanged
    back = moved.transformTo(half, source)
    assert image(back.getKeypoints()) == [pytest.approx(p, abs=1e-3) for p in image(lst.getKeypoints())]


@pytest.mark.parametrize(
    "unit, depth",
    [
        (v.LengthUnit.METER, 1.5),
        (v.LengthUnit.CENTIMETER, 150.0),
        (v.LengthUnit.MILLIMETER, 1500.0),
        (v.LengthUnit.CUSTOM, 1.5),
    ],
)
def test_spatial_transform_projects_at_depth_in_millimetres(cameras, unit, depth):
    hooks, source, target = cameras
    lst = v.SpatialKeypointsList([v.SpatialKeypoint(640, 400, 5, 0, 0, depth, 0.7, 1, "a")], [])
    lst.unit = unit
    moved = lst.transformTo(source, target)
    k = moved.getKeypoints()[0]
    # 100 mm of baseline seen at 1500 mm: 1000 * 100 / 1500 pixels.
    assert xyz(k.imageCoordinates) == pytest.approx((640 + 1000 * 100 / 1500, 400, 5), abs=1e-3)
    assert (k.imageCoordinates.x, k.imageCoordinates.y) == pytest.approx(
        hooks.project_point(source, target, 640, 400, 1500.0)
    )
    # Spatial coordinates move by the extrinsics in the list's unit (CUSTOM converts nothing: 10 of the record's cm).
    shift = {
        v.LengthUnit.METER: 0.1,
        v.LengthUnit.CENTIMETER: 10.0,
        v.LengthUnit.MILLIMETER: 100.0,
        v.LengthUnit.CUSTOM: 0.1,
    }[unit]
    assert xyz(k.spatialCoordinates) == pytest.approx((shift, 0, depth), rel=1e-6)
    assert moved.unit == unit and (k.confidence, k.label, k.labelName) == (pytest.approx(0.7), 1, "a")


@pytest.mark.parametrize("z", [0.0, -1.0, math.nan])
def test_spatial_transform_without_depth_only_remaps(cameras, z):
    hooks, source, target = cameras
    lst = v.SpatialKeypointsList([v.SpatialKeypoint(100, 200, 3, 1, 2, z)], [])
    k = lst.transformTo(source, target).getKeypoints()[0]
    assert (k.imageCoordinates.x, k.imageCoordinates.y) == pytest.approx(hooks.remap_point(source, target, 100, 200))
    assert (k.spatialCoordinates.x, k.spatialCoordinates.y) == (1, 2) and k.imageCoordinates.z == 3
    assert (math.isnan(z) and math.isnan(k.spatialCoordinates.z)) or k.spatialCoordinates.z == z


def test_spatial_transform_keeps_edges_and_input(cameras):
    _, source, target = cameras
    lst = v.SpatialKeypointsList(
        [v.SpatialKeypoint(1, 2, 3, 0, 0, 1000), v.SpatialKeypoint(4, 5, 6, 0, 0, 0)], [[0, 1]]
    )
    moved = lst.transformTo(source, target)
    assert moved.getEdges() == [[0, 1]] and [p.z for p in moved.getPoints3f()] == [3, 6]
    assert image(lst.getKeypoints()) == [(1, 2, 3), (4, 5, 6)] and lst.getSpatialCoordinates()[0].z == 1000


def test_extrinsics_failure_surfaces_also_for_an_empty_list(hooks):
    on_a = v.Extrinsics([], v.Point3f(), v.CameraBoardSocket.CAM_A)
    on_b = v.Extrinsics([], v.Point3f(), v.CameraBoardSocket.CAM_B)
    source = hooks.img_transformation(640, 400, extrinsics=on_a)
    target = hooks.img_transformation(640, 400, extrinsics=on_b)
    with pytest.raises(RuntimeError):
        v.SpatialKeypointsList().transformTo(source, target)
    k = v.Keypoint(v.Point3f(1, 2, 3))
    with pytest.raises(RuntimeError):
        k.transform(source, target)
    assert xyz(k.imageCoordinates) == (1, 2, 3)  # unchanged after a failed transform
    lst = v.KeypointsList([k])
    with pytest.raises(RuntimeError):
        lst.transformTo(source, target)
    assert image(lst.getKeypoints()) == [(1, 2, 3)]
