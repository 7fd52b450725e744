import math

import pytest
import vantrel as v

MIXED = "Cannot determine normalization as size and center have mixed normalization."
ZERO_FRAME = "Width and height must be non-zero to denormalize RotatedRect"


def values(rect):
    return (rect.x, rect.y, rect.width, rect.height)


def flags(obj):
    return (obj.normalized, obj.hasNormalized)


# Rect


def test_default_rect_is_empty_and_normalized():
    r = v.Rect()
    assert values(r) == (0, 0, 0, 0) and flags(r) == (False, False)
    assert r.empty() and r.isNormalized()


@pytest.mark.parametrize(
    "args, expected",
    [
        ((-5, -5, 2, 2), True),  # no lower bound
        ((0.5, 0.5, 0.6, 0.1), False),  # x + width = 1.1
        ((0.5, 0.5, 0.5, 0.5), True),
        ((10, 10, 0.5, 0.5, True), True),
        ((0.1, 0.1, 0.1, 0.1, False), False),
        ((math.nan, 0, 0, 0), False),
    ],
)
def test_rect_normalization(args, expected):
    assert v.Rect(*args).isNormalized() is expected


def test_denormalize_leaves_an_absolute_rect_unchanged():
    r = v.Rect(10, 10, 0.5, 0.5, False)
    d = r.denormalize(640, 480)
    assert values(d) == (10, 10, 0.5, 0.5) and flags(d) == (False, True)
    plain = v.Rect(10, 10, 20, 20).denormalize(640, 480)
    assert values(plain) == (10, 10, 20, 20) and flags(plain) == (False, False)


def test_denormalize_scales_and_flags():
    d = v.Rect(0.25, 0.5, 0.5, 0.25).denormalize(640, 480)
    assert values(d) == (160, 240, 320, 120) and flags(d) == (False, True)


@pytest.mark.parametrize("product, rounded", [(1.5, 2), (-1.5, -2), (2.5, 3), (-2.5, -3), (0.49, 0), (2.4, 2)])
def test_denormalize_rounds_halves_away_from_zero(product, rounded):
    d = v.Rect(product, product, 0.1, 0.1, True).denormalize(1, 1)
    assert (d.x, d.y) == (rounded, rounded)


def test_denormalize_rounds_each_value_independently():
    # x * 15 = 1.5 -> 2 and width * 15 = 1.5 -> 2, although the right edge 3 minus 2 would be 1.
    d = v.Rect(0.1, 0, 0.1, 0.1, True).denormalize(15, 10)
    assert (d.x, d.width) == (2, 2)


def test_denormalize_accepts_negative_frame_sizes():
    d = v.Rect(0.5, 0.5, 0.25, 0.25).denormalize(-10, 10)
    assert values(d) == (-5, 5, -3, 3)  # -2.5 rounds to -3


def test_normalize():
    n = v.Rect(160, 240, 320, 120).normalize(640, 480)
    assert values(n) == (0.25, 0.5, 0.5, 0.25) and flags(n) == (True, True)
    unchanged = v.Rect(0.1, 0.1, 0.1, 0.1).normalize(640, 480)
    assert values(unchanged) == pytest.approx((0.1, 0.1, 0.1, 0.1)) and flags(unchanged) == (False, False)


def test_normalize_with_zero_frame_size_gives_nan_and_infinity():
    n = v.Rect(0, 0, 20, 10).normalize(0, 10)
    assert math.isnan(n.x) and math.isinf(n.width) and n.y == 0 and n.height == 1


def test_rect_from_points_and_from_corner_and_size():
    r = v.Rect(v.Point2f(3, 4), v.Point2f(1, 1))
    assert values(r) == (1, 1, 2, 3) and flags(r) == (False, False)
    flagged = v.Rect(v.Point2f(0.3, 0.4, True), v.Point2f(0.1, 0.1), False)
    assert values(flagged) == pytest.approx((0.1, 0.1, 0.2, 0.3)) and flags(flagged) == (False, True)
    r = v.Rect(top_left=v.Point2f(1, 2, True), size=v.Size2f(3, 4, True))
    assert values(r) == (1, 2, 3, 4) and flags(r) == (False, False)
    r = v.Rect(v.Point2f(1, 2), v.Size2f(3, 4), True)
    assert flags(r) == (True, True)


def test_rect_corners_and_size():
    r = v.Rect(0.1, 0.2, 0.3, 0.4, True)
    tl, br, size = r.topLeft(), r.bottomRight(), r.size()
    assert (tl.x, tl.y) == pytest.approx((0.1, 0.2)) and flags(tl) == (True, True)
    assert (br.x, br.y) == pytest.approx((0.4, 0.6)) and flags(br) == (True, True)
    assert (size.width, size.height) == pytest.approx((0.3, 0.4)) and flags(size) == (False, False)
    absolute = v.Rect(10, 20, 30, 40)
    assert flags(absolute.topLeft()) == (False, True)
    assert absolute.area() == 1200 and not absolute.empty()
    assert v.Rect(0, 0, 5, 0).empty() and v.Rect(0, 0, -1, 5).empty()


@pytest.mark.parametrize(
    "point, inside",
    [
        ((0, 0), True),
        ((5, 0), True),
        ((0, 5), True),
        ((10, 5), False),
        ((5, 10), False),
        ((9.99, 9.99), True),
        ((-0.01, 5), False),
    ],
)
def test_contains_includes_left_and_top_edges_only(point, inside):
    assert v.Rect(0, 0, 10, 10).contains(v.Point2f(*point)) is inside


def test_rect_attributes_are_writable_without_checks():
    r = v.Rect()
    r.x, r.width, r.normalized, r.hasNormalized = 5, -3, True, True
    assert (r.x, r.width, r.isNormalized()) == (5, -3, True)


# RotatedRect


def center_size(rr):
    return (rr.center.x, rr.center.y, rr.size.width, rr.size.height)


def test_default_rotated_rect_is_not_normalized():
    rr = v.RotatedRect()
    assert center_size(rr) == (0, 0, 0, 0) and rr.angle == 0
    assert flags(rr.center) == (False, False) and flags(rr.size) == (False, False)
    assert rr.isNormalized() is False


def test_rotated_rect_refuses_mixed_normalization():
    with pytest.raises(RuntimeError, match="^Cannot create RotatedRect with mixed normalization$"):
        v.RotatedRect(v.Point2f(0.5, 0.5), v.Size2f(100, 50), 0)
    rr = v.RotatedRect(v.Point2f(1, 1), v.Size2f(1, 1), 30)
    assert rr.isNormalized() is False and rr.angle == 30


def test_rotated_rect_copies_center_and_size_with_flags():
    rr = v.RotatedRect(center=v.Point2f(0.5, 0.5, True), size=v.Size2f(0.2, 0.2, True), angle=10)
    assert flags(rr.center) == (True, True) and rr.isNormalized()


def test_rotated_rect_from_rect():
    rr = v.RotatedRect(v.Rect(0.25, 0.25, 0.5, 0.5))
    assert center_size(rr) == (0.5, 0.5, 0.5, 0.5) and rr.angle == 0
    assert flags(rr.center) == (True, True) and flags(rr.size) == (True, True)
    absolute = v.RotatedRect(v.Rect(10, 20, 30, 40), 45)
    assert center_size(absolute) == (25, 40, 30, 40) and absolute.angle == 45
    assert flags(absolute.center) == (False, True)


def test_normalize_tests_the_frame_size_first():
    normalized = v.RotatedRect(v.Rect(0.25, 0.25, 0.5, 0.5))
    for call in (lambda: normalized.normalize(0, 480), lambda: normalized.denormalize(640, 0)):
        with pytest.raises(RuntimeError, match=f"^{ZERO_FRAME}$"):
            call()
    same = normalized.normalize(640, 480)
    assert center_size(same) == center_size(normalized) and flags(same.size) == (True, True)


def test_normalize_and_denormalize():
    rr = v.RotatedRect(v.Point2f(320, 240), v.Size2f(64, 48), 30)
    n = rr.normalize(640, 480)
    assert center_size(n) == pytest.approx((0.5, 0.5, 0.1, 0.1)) and n.angle == 30
    assert flags(n.center) == (True, True) and flags(n.size) == (True, True)
    d = n.denormalize(640, 480)
    assert center_size(d) == pytest.approx((320, 240, 64, 48)) and flags(d.center) == (False, True)
    unrounded = v.RotatedRect(v.Point2f(0.5, 0.5, True), v.Size2f(0.3, 0.3, True), 0).denormalize(5, 5)
    assert center_size(unrounded) == pytest.approx((2.5, 2.5, 1.5, 1.5))
    same = rr.denormalize(640, 480)
    assert center_size(same) == (320, 240, 64, 48) and flags(same.center) == (False, False)


def test_frame_sizes_of_rotated_rect_are_unsigned():
    with pytest.raises(TypeError):
        v.RotatedRect().normalize(-1, 10)
    with pytest.raises(TypeError):
        v.RotatedRect().getOuterRectInFrame(10, -1)


def test_corner_order_at_angle_zero():
    rr = v.RotatedRect(v.Point2f(10, 20), v.Size2f(4, 2), 0)
    points = rr.getPoints()
    assert [(p.x, p.y) for p in points] == [(8, 19), (12, 19), (12, 21), (8, 21)]
    assert all(flags(p) == (False, True) for p in points)


def test_corners_turn_clockwise_with_positive_angle():
    rr = v.RotatedRect(v.Point2f(0, 0), v.Size2f(4, 2), 90)
    first = rr.getPoints()[0]  # top-left corner moves to the top right when y points down
    assert (first.x, first.y) == pytest.approx((1, -2), abs=1e-5)
    assert rr.getOuterRect() == pytest.approx([-1, -2, 1, 2], abs=1e-5)
    at90 = v.RotatedRect(v.Point2f(10, 20), v.Size2f(4, 2), 90)
    assert at90.getOuterRect() == pytest.approx([9, 18, 11, 22], abs=1e-5)


def test_outer_rect_in_frame():
    normalized = v.RotatedRect(v.Point2f(0.5, 0.5, True), v.Size2f(0.2, 0.1, True), 0)
    assert normalized.getOuterRectInFrame(640, 480) == pytest.approx(normalized.getOuterRect(), abs=1e-6)
    absolute = v.RotatedRect(v.Point2f(10, 20), v.Size2f(4, 2), 33)
    assert absolute.getOuterRectInFrame(640, 480) == absolute.getOuterRect()
    assert absolute.getOuterRectInFrame(0, 0) == absolute.getOuterRect()
    # At 90 degrees on a non-square frame the pixel computation differs from the normalized one.
    turned = v.RotatedRect(v.Point2f(0.5, 0.5, True), v.Size2f(0.2, 0.1, True), 90)
    assert turned.getOuterRectInFrame(200, 100) == pytest.approx([0.475, 0.3, 0.525, 0.7], abs=1e-6)
    with pytest.raises(RuntimeError, match=f"^{ZERO_FRAME}$"):
        turned.getOuterRectInFrame(0, 100)


def test_outer_formats():
    rr = v.RotatedRect(v.Point2f(10, 20), v.Size2f(4, 2), 0)
    top_left, size = rr.getOuterXYWH()
    assert (top_left.x, top_left.y, size.width, size.height) == (8, 19, 4, 2)
    assert flags(top_left) == (False, True) and flags(size) == (False, True)
    center, size = rr.getOuterCXCYWH()
    assert (center.x, center.y, size.width, size.height) == (10, 20, 4, 2)
    n_center, n_size = v.RotatedRect(v.Rect(0.2, 0.2, 0.4, 0.2)).getOuterCXCYWH()
    assert (n_center.x, n_center.y) == pytest.approx((0.4, 0.3)) and flags(n_size) == (True, True)


def test_mixed_normalization_after_assignment():
    rr = v.RotatedRect(v.Point2f(100, 100), v.Size2f(20, 10), 0)
    rr.center = v.Point2f(0.5, 0.5, True)  # assignment is not checked
    for method in ("isNormalized", "getPoints", "getOuterRect", "getOuterXYWH", "getOuterCXCYWH"):
        with pytest.raises(RuntimeError, match=f"^{MIXED}$"):
            getattr(rr, method)()
    with pytest.raises(RuntimeError, match=f"^{MIXED}$"):
        rr.normalize(640, 480)
    with pytest.raises(RuntimeError, match=f"^{MIXED}$"):
        rr.denormalize(640, 480)
    with pytest.raises(RuntimeError, match=f"^{MIXED}$"):
        rr.getOuterRectInFrame(640, 480)
    forced = rr.denormalize(640, 480, force=True)
    assert center_size(forced) == (320, 240, 12800, 4800)
    assert (rr.center.x, rr.size.width) == (0.5, 20)  # failed calls leave it unchanged


def test_center_and_size_are_views_into_the_rectangle():
    rr = v.RotatedRect(v.Point2f(1, 2), v.Size2f(3, 4), 0)
    center = rr.center
    center.x = 7
    rr.size.height = 9
    del rr
    assert center.x == 7
    rr = v.RotatedRect(v.Point2f(1, 2), v.Size2f(3, 4), 0)
    rr.center.x = 7
    rr.size.height = 9
    assert center_size(rr) == (7, 2, 3, 9)
