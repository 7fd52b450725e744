import gc
import warnings

import numpy as np
import pytest
import vantrel as v

SHAPE_TEXT = "Input must be a 2D numpy array of points with the shape of (N, 3)"
POINTS_TEXT = "Points input must be a 2D numpy array of points with the shape of (N, 3)"
COLORS_TEXT = "Colors input must be a 2D numpy array of colors with the shape of (N, 4)"
ROWS_TEXT = "Points and Colors must have the same number of rows"


def packed(points, colors=None):
    """The message bytes of these points: 12-byte records, 16 with colours."""
    pts = np.ascontiguousarray(points, dtype=np.float32)
    if colors is None:
        return pts.tobytes()
    records = np.zeros(len(pts), dtype=[("xyz", np.float32, 3), ("rgba", np.uint8, 4)])
    records["xyz"], records["rgba"] = pts, colors
    return records.tobytes()


def test_new_cloud():
    c = v.PointCloudData()
    pts = c.getPoints()
    assert pts.shape == (0, 3) and pts.dtype == np.float32
    assert (c.getWidth(), c.getHeight(), c.getInstanceNum(), c.isColor(), c.isOrganized()) == (0, 0, 0, False, False)


BASE = np.arange(24, dtype=np.float64).reshape(8, 3) * 0.5


@pytest.mark.parametrize(
    "points",
    [
        BASE.astype(np.float32),
        BASE,
        BASE.tolist(),
        np.repeat(BASE, 2, axis=0)[::2],
        np.hstack([BASE, np.ones((8, 1))])[:, :3],
        np.ascontiguousarray(BASE[::-1])[::-1],
        BASE.astype(np.int64) * 2 / 2,
    ],
    ids=["float32", "float64", "lists", "every-second-row", "first-three-columns", "reversed-view", "from-ints"],
)
def test_set_points_packs_12_byte_records(points):
    c = v.PointCloudData()
    assert c.setPoints(points) is None
    expected = np.asarray(points, dtype=np.float32)
    assert bytes(c.getData()) == packed(expected)
    assert np.array_equal(c.getPoints(), expected)
    assert (c.getWidth(), c.getHeight(), c.isColor()) == (8, 1, False)


@pytest.mark.parametrize("bad", [np.zeros((4, 4)), np.zeros(3), np.zeros((2, 3, 3)), [[1, 2]]])
def test_set_points_refuses_other_shapes(bad):
    c = v.PointCloudData()
    c.setPoints(np.ones((2, 3)))
    with pytest.raises(RuntimeError) as info:
        c.setPoints(bad)
    assert str(info.value) == SHAPE_TEXT
    assert c.getPoints().shape == (2, 3)


def test_empty_points_and_unconvertible_input():
    c = v.PointCloudData()
    c.setPoints(np.zeros((0, 3)))
    assert len(c.getData()) == 0
    with pytest.raises(TypeError):
        c.setPoints(object())


def test_rgb_points_pack_16_byte_records():
    c = v.PointCloudData()
    pts = np.arange(12, dtype=np.float32).reshape(4, 3)
    cols = np.arange(16, dtype=np.uint8).reshape(4, 4) * 10
    assert c.setPointsRGB(pts, cols) is None
    assert c.isColor() and bytes(c.getData()) == packed(pts, cols)
    got_pts, got_cols = c.getPointsRGB()
    assert np.array_equal(got_pts, pts) and np.array_equal(got_cols, cols) and got_cols.dtype == np.uint8
    assert np.array_equal(c.getPoints(), pts)  # coordinates only
    # Strided inputs of other types give the same records.
    c2 = v.PointCloudData()
    c2.setPointsRGB(np.repeat(pts.astype(np.float64), 2, axis=0)[::2], np.hstack([cols.astype(np.int32), cols])[:, :4])
    assert bytes(c2.getData()) == bytes(c.getData())


def test_rgb_colours_are_force_cast():
    c = v.PointCloudData()
    c.setPointsRGB(np.zeros((1, 3)), np.array([[1.9, 300, -1, 255]]))
    assert c.getPointsRGB()[1].tolist() == [[1, 44, 255, 255]]


@pytest.mark.parametrize(
    "pts, cols, text",
    [
        (np.zeros((2, 3)), np.zeros((3, 4)), ROWS_TEXT),
        (np.zeros((2, 3)), np.zeros((2, 3)), COLORS_TEXT),
        (np.zeros((2, 4)), np.zeros((2, 3)), POINTS_TEXT),
        (np.zeros(3), np.zeros((1, 4)), POINTS_TEXT),
    ],
)
def test_set_points_rgb_validation_order(pts, cols, text):
    c = v.PointCloudData()
    with pytest.raises(RuntimeError) as info:
        c.setPointsRGB(pts, cols)
    assert str(info.value) == text
    assert not c.isColor()


def test_record_count_of_raw_data():
    c = v.PointCloudData()
    c.setData(np.arange(40, dtype=np.uint8))
    assert c.getPoints().shape == (3, 3)
    with pytest.raises(RuntimeError, match="^PointCloudData does not contain color data$"):
        c.getPointsRGB()
    assert c.setColor(True) is c
    pts, cols = c.getPointsRGB()
    assert pts.shape == (2, 3) and cols.tolist() == [[12, 13, 14, 15], [28, 29, 30, 31]]


@pytest.mark.parametrize(
    "counts",
    [(8, 8, 8), (8, 6, 8), (6, 8), (8, 1, 8), (0, 4, 0)],
    ids=["same", "smaller-then-back", "larger", "much-smaller", "from-and-to-empty"],
)
@pytest.mark.parametrize("colour", [False, True])
def test_refilled_cloud_holds_exactly_the_last_points(counts, colour):
    c = v.PointCloudData()
    for i, n in enumerate(counts):
        pts = np.arange(n * 3, dtype=np.float32).reshape(n, 3) + 100 * i
        cols = (np.arange(n * 4).reshape(n, 4) + i).astype(np.uint8)
        if colour and i % 2:
            c.setPointsRGB(pts, cols)
            assert bytes(c.getData()) == packed(pts, cols)
        else:
            c.setPoints(pts)
            assert bytes(c.getData()) == packed(pts)


def test_large_clouds_round_trip():
    # Sets of several megabytes live in memory of their own kind (huge pages where the system has them).
    rng = np.random.default_rng(5)
    pts = rng.standard_normal((400_000, 3)).astype(np.float32)
    cols = rng.integers(0, 256, (400_000, 4), dtype=np.uint8)
    c = v.PointCloudData()
    c.setPoints(pts)
    assert np.array_equal(c.getPoints(), pts)
    c.setPointsRGB(pts[:300_000], cols[:300_000])
    got_pts, got_cols = c.getPointsRGB()
    assert np.array_equal(got_pts, pts[:300_000]) and np.array_equal(got_cols, cols[:300_000])


def test_new_points_leave_a_held_data_view_alone():
    c = v.PointCloudData()
    c.setPoints(np.ones((4, 3)))
    view = c.getData()
    c.setPoints(np.full((4, 3), 2.0))
    assert bytes(view) == packed(np.ones((4, 3)))
    assert np.array_equal(c.getPoints(), np.full((4, 3), 2.0))


def test_returned_arrays_are_copies():
    c = v.PointCloudData()
    c.setPoints(np.ones((2, 3)))
    pts = c.getPoints()
    pts[0, 0] = 7
    assert c.getPoints()[0, 0] == 1


def test_array_members_convert_self_late():
    with pytest.raises(RuntimeError):
        v.PointCloudData.getPoints(v.Buffer())
    with pytest.raises(RuntimeError, match="shape of"):
        v.PointCloudData.setPoints(v.Buffer(), np.zeros((1, 4)))  # the shape check comes first
    with pytest.raises(RuntimeError, match="cast"):
        v.PointCloudData.setPoints(v.Buffer(), np.zeros((1, 3)))


def test_setters_chain_and_bounding_box():
    c = v.PointCloudData()
    assert c.setWidth(4).setHeight(2).setInstanceNum(3).setMinX(-1.0).setMaxZ(2.0) is c
    assert c.setSize(5, 6) is c and (c.getWidth(), c.getHeight()) == (5, 6)
    assert c.setSize((7, 8)) is c and (c.getWidth(), c.getHeight()) == (7, 8)
    assert c.isOrganized()
    for bad in ((1, 2, 3), (-1, 2), ("a", 1)):
        with pytest.raises(TypeError):
            c.setSize(bad)
    c.setPoints([[1, -2, 0], [-3, 4, -5], [2, 0, 7]])
    assert c.updateBoundingBox() is c
    assert [c.getMinX(), c.getMinY(), c.getMinZ(), c.getMaxX(), c.getMaxY(), c.getMaxZ()] == [-3, -2, -5, 2, 4, 7]
    c.setPoints(np.zeros((0, 3)))
    c.updateBoundingBox()
    assert c.getMaxZ() == 0.0


def test_is_sparse_warns_once_and_negates():
    c = v.PointCloudData()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert c.isSparse() is True
    assert [str(w.message) for w in caught] == [
        "isSparse() is deprecated, use isOrganized() instead (note: sparse == !organized)."
    ]
    assert caught[0].category is DeprecationWarning
    c.setSize(2, 2)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        assert c.isSparse() is False
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(DeprecationWarning):
            c.isSparse()


def test_transformation_view_keeps_the_cloud_alive():
    c = v.PointCloudData()
    assert c.getTransformation() is None
    assert c.setTransformation(v.ImgTransformation(64, 48)) is c
    view = c.getTransformation()
    del c
    gc.collect()
    assert view.getSize() == (64, 48)


def test_transform_to_returns_an_unchanged_copy():
    c = v.PointCloudData()
    c.setPoints(np.ones((3, 3)))
    c.setInstanceNum(5)
    copy = c.transformTo(v.ImgTransformation(10, 10))
    assert copy is not c and type(copy) is v.PointCloudData
    assert np.array_equal(copy.getPoints(), c.getPoints()) and copy.getInstanceNum() == 5


def test_save_and_load(tmp_path):
    c = v.PointCloudData()
    c.setPointsRGB(np.ones((2, 3)), np.full((2, 4), 9))
    c.setInstanceNum(4)
    c.save(str(tmp_path / "cloud.bin"))
    back = v.PointCloudData()
    back.load(str(tmp_path / "cloud.bin"))
    assert back.isColor() and back.getInstanceNum() == 4 and back.getPointsRGB()[1].tolist() == [[9] * 4] * 2


# ---- PointCloudConfig ----

IDENTITY = [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def test_config_defaults():
    c = v.PointCloudConfig()
    assert (
        c.getOrganized(),
        c.getTransformationMatrix(),
        c.getLengthUnit(),
        c.getCoordinateSystemType(),
        c.getTargetCameraSocket(),
        c.getTargetHousingCS(),
        c.getTargetDeviceId(),
        c.getUseSpecTranslation(),
    ) == (
        False,
        IDENTITY,
        v.LengthUnit.MILLIMETER,
        v.PointCloudConfig.CoordinateSystemType.DEFAULT,
        v.CameraBoardSocket.AUTO,
        v.HousingCoordinateSystem.AUTO,
        "",
        False,
    )
    assert {n: int(m) for n, m in v.PointCloudConfig.CoordinateSystemType.__members__.items()} == {
        "DEFAULT": 0,
        "CAMERA_SOCKET": 1,
        "HOUSING": 2,
    }


def test_sparse_accessors_warn_and_invert():
    c = v.PointCloudConfig()
    with pytest.warns(DeprecationWarning, match=r"^getSparse\(\) is deprecated") as record:
        assert c.getSparse() is True
    assert len(record) == 1
    with pytest.warns(DeprecationWarning, match=r"^setSparse\(\) is deprecated, use setOrganized\(\) instead"):
        assert c.setSparse(False) is c
    assert c.getOrganized() is True
    with pytest.warns(DeprecationWarning):
        c.setSparse(sparse=True)
    assert c.getOrganized() is False
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(DeprecationWarning):
            c.setSparse(False)
    assert c.getOrganized() is False


@pytest.mark.parametrize("matrix", [[[2, 0, 0, 1], [0, 2, 0, 2], [0, 0, 2, 3], [0, 0, 0, 1]], np.eye(4) * 3])
def test_set_transformation_matrix_changes_and_returns_a_copy(matrix):
    class Sub(v.PointCloudConfig):
        pass

    for c in (v.PointCloudConfig(), Sub()):
        c.setOrganized(True)
        copy = c.setTransformationMatrix(matrix)
        assert copy is not c and type(copy) is v.PointCloudConfig
        assert c.getTransformationMatrix() == np.asarray(matrix, dtype=float).tolist() == copy.getTransformationMatrix()
        copy.setOrganized(False)
        assert c.getOrganized() is True


def test_three_by_three_matrix_and_bad_shapes():
    c = v.PointCloudConfig()
    c.setTransformationMatrix([[0, -1, 0], [1, 0, 0], [0, 0, 1]])
    assert c.getTransformationMatrix() == [[0, -1, 0, 0], [1, 0, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
    for bad in ([[1, 2, 3, 4]] * 3, [[1, 0], [0, 1]], "abc"):
        with pytest.raises(TypeError):
            c.setTransformationMatrix(bad)


def test_target_coordinate_system_forms():
    c = v.PointCloudConfig()
    S, H, T = v.CameraBoardSocket, v.HousingCoordinateSystem, v.PointCloudConfig.CoordinateSystemType
    assert c.setTargetCoordinateSystem(S.CAM_B) is c
    assert (c.getCoordinateSystemType(), c.getTargetCameraSocket()) == (T.CAMERA_SOCKET, S.CAM_B)
    c.setTargetCoordinateSystem(housingCS=H.VESA_A)
    assert (c.getCoordinateSystemType(), c.getTargetHousingCS()) == (T.HOUSING, H.VESA_A)
    c.setTargetCoordinateSystem("dev-2", S.CAM_C)
    assert (c.getTargetDeviceId(), c.getTargetCameraSocket(), c.getUseSpecTranslation()) == ("dev-2", S.CAM_C, False)
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # the deprecated forms are documented only
        c.setTargetCoordinateSystem(S.CAM_A, True)
    assert (c.getTargetDeviceId(), c.getUseSpecTranslation()) == ("", True)
    c.setTargetCoordinateSystem("", S.CAM_A)
    assert c.getUseSpecTranslation() is False
    with pytest.raises(TypeError):
        c.setTargetCoordinateSystem(1)
    with pytest.raises(ValueError, match="is not a CameraBoardSocket"):
        c.setTargetCoordinateSystem(S(42))
    assert c.getTargetCameraSocket() == S.CAM_A
