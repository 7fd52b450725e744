import datetime
import math

import pytest
import vantrel as v

F32_0_1 = 0.10000000149011612  # 0.1 stored in single precision


@pytest.mark.parametrize(
    "x, y, expected",
    [
        (0.5, 0.5, True),
        (0, 0, False),
        (1, 1, False),
        (0, 1, False),
        (1, 0, False),
        (0, 0.5, True),
        (1, 0.25, True),
        (2, 0.5, False),
        (-0.1, 0.5, False),
        (math.nan, 0.5, False),
    ],
)
def test_point2f_infers_normalization(x, y, expected):
    p = v.Point2f(x, y)
    assert (p.normalized, p.hasNormalized) == (False, False)
    assert p.isNormalized() is expected


@pytest.mark.parametrize(
    "width, height, expected", [(1, 1, False), (0.5, 1, True), (0, 0, False), (0.3, 0.7, True), (1.5, 0.5, False)]
)
def test_size2f_infers_normalization(width, height, expected):
    assert v.Size2f(width, height).isNormalized() is expected


@pytest.mark.parametrize("cls", [v.Point2f, v.Size2f])
def test_explicit_normalization_flag_wins(cls):
    absolute = cls(0.5, 0.5, False)
    assert (absolute.normalized, absolute.hasNormalized) == (False, True)
    assert absolute.isNormalized() is False
    assert cls(5, 5, True).isNormalized() is True
    absolute.hasNormalized = False
    assert absolute.isNormalized() is True


@pytest.mark.parametrize(
    "cls, fields",
    [
        (v.Timestamp, {"sec": 0, "nsec": 0}),
        (v.Point2f, {"x": 0.0, "y": 0.0, "normalized": False, "hasNormalized": False}),
        (v.Point3f, {"x": 0.0, "y": 0.0, "z": 0.0}),
        (v.Point3fRGBA, {"x": 0.0, "y": 0.0, "z": 0.0, "r": 0, "g": 0, "b": 0, "a": 255}),
        (v.Point3d, {"x": 0.0, "y": 0.0, "z": 0.0}),
        (v.Quaterniond, {"qx": 0.0, "qy": 0.0, "qz": 0.0, "qw": 1.0}),
        (v.Size2f, {"width": 0.0, "height": 0.0, "normalized": False, "hasNormalized": False}),
        (v.Color, {"r": 0.0, "g": 0.0, "b": 0.0, "a": 0.0}),
    ],
)
def test_default_values(cls, fields):
    obj = cls()
    assert {name: getattr(obj, name) for name in fields} == fields


def test_constructors_store_values():
    assert (v.Point3f(1, 2, 3).x, v.Point3f(1, 2, 3).z) == (1.0, 3.0)
    q = v.Quaterniond(1, 2, 3, 4)  # stored as given, not normalised
    assert (q.qx, q.qy, q.qz, q.qw) == (1.0, 2.0, 3.0, 4.0)
    d = v.Point3d(0.1, 0.2, 0.3)
    assert d.x == 0.1  # double precision
    p = v.Point3f(0.1, 0, 0)
    assert p.x == F32_0_1  # single precision


def test_point3f_rgba_keeps_low_eight_bits():
    p = v.Point3fRGBA(0, 0, 0, 300, -1, 10)
    assert (p.r, p.g, p.b, p.a) == (44, 255, 10, 255)
    assert v.Point3fRGBA(0, 0, 0, 1, 2, 3, 256).a == 0
    with pytest.raises(TypeError):
        p.r = 300
    with pytest.raises(TypeError):
        v.Point3fRGBA(0, 0, 0, 2**31, 0, 0)
    p.r = 255
    assert p.r == 255


@pytest.mark.parametrize("components", [(1.0000005, 0, 0), (0, 0, 0, 1), (-0.0000009, 0, 0), (math.nan, 0, 0)])
def test_color_accepts_values_within_tolerance(components):
    c = v.Color(*components)
    if not math.isnan(components[0]):
        assert c.r == pytest.approx(components[0], abs=1e-7)


def test_color_keeps_values_unclamped_and_defaults_alpha():
    c = v.Color(1.0000005, 0, 0)
    assert c.r > 1.0 and c.a == 1.0
    assert v.Color().a == 0.0
    c.r = 5.0  # attribute writes are not checked
    assert c.r == 5.0


@pytest.mark.parametrize("components", [(1.01, 0, 0), (0, -0.5, 0), (0, 0, 2), (0, 0, 0, 1.1), (0, 0, 0, -1)])
def test_color_rejects_out_of_range(components):
    with pytest.raises(ValueError, match=r"^Color values should be in range \[0\.0, 1\.0\]$"):
        v.Color(*components)


def test_timestamp_conversions():
    t = v.Timestamp()
    t.sec, t.nsec = 2, 500_000_000
    assert t.get() == datetime.timedelta(seconds=2.5)
    t.sec, t.nsec = 0, -999  # truncation toward zero: the epoch itself
    assert t.getSystemClock() == datetime.datetime.fromtimestamp(0)
    t.sec, t.nsec = 1, 1500
    assert t.getSystemClock() == datetime.datetime.fromtimestamp(0) + datetime.timedelta(seconds=1, microseconds=1)


def test_integer_fields_refuse_floats_and_out_of_range():
    t = v.Timestamp()
    with pytest.raises(TypeError):
        t.sec = 1.5
    with pytest.raises(TypeError):
        t.nsec = 2**63
    t.sec = -(2**63)
    assert t.sec == -(2**63)
    with pytest.raises(TypeError):
        v.Point2f("a", 1)


@pytest.mark.parametrize("value", [b"\x01\x02", bytearray(b"\x05"), [1, 2, 3], bytearray()])
def test_vector_uint8_converts_implicitly(value):
    record = v.EepromData()
    record.miscellaneousData = value
    assert isinstance(record.miscellaneousData, v.VectorUInt8)
    assert list(record.miscellaneousData) == list(value)


def test_vector_uint8_refuses_bytes_out_of_range():
    record = v.EepromData()
    with pytest.raises(TypeError):
        record.miscellaneousData = [256]
    with pytest.raises(TypeError):
        record.miscellaneousData = "text"


def test_vector_uint8_list_interface():
    vec = v.VectorUInt8([1, 2, 3])
    vec.append(4)
    vec.extend(b"\x05")
    assert list(vec) == [1, 2, 3, 4, 5]
    assert vec.pop() == 5 and vec.pop(0) == 1
    assert vec[1:] == v.VectorUInt8([3, 4])
    del vec[0]
    vec.insert(0, 9)
    assert vec == v.VectorUInt8([9, 3, 4]) and vec.count(3) == 1 and 4 in vec
    assert repr(vec) == "VectorUInt8[9, 3, 4]"
    vec.clear()
    assert not vec and len(vec) == 0
    with pytest.raises(TypeError):
        vec.append(-1)
