import pathlib
import pickle

import pytest
import vantrel as v


@pytest.mark.parametrize(
    "enum, members",
    [
        (v.LogLevel, {"TRACE": 0, "DEBUG": 1, "INFO": 2, "WARN": 3, "ERR": 4, "CRITICAL": 5, "OFF": 6}),
        (v.Version.PreReleaseType, {"ALPHA": 0, "BETA": 1, "RC": 2, "NONE": 3}),
        (v.Platform, {"ZQV2": 0, "ZQV3": 1, "ZQV4": 2}),
        (v.ModelType, {"BLOB": 0, "SUPERBLOB": 1, "DLC": 2, "NNARCHIVE": 3, "OTHER": 4}),
        (v.SyncProperties.TimestampSource, {"DEFAULT": 0, "DEVICE": 1, "HOST": 2, "SYSTEM": 3}),
    ],
)
def test_enumeration_members(enum, members):
    assert {name: int(member) for name, member in enum.__members__.items()} == members
    assert list(enum.__members__) == list(members)  # registration order
    for name, value in members.items():
        member = getattr(enum, name)
        assert enum(value) == member
        assert pickle.loads(pickle.dumps(member)) == member
        assert [0, 1, 2, 3, 4, 5, 6][member] == value
    with pytest.raises(TypeError):
        enum("1")


def test_members_are_not_exported():
    for name in ("TRACE", "ZQV2", "BLOB", "ALPHA"):
        assert not hasattr(v, name)
    assert not hasattr(v.Version, "ALPHA")


def test_log_message_fields(hooks):
    record = hooks.make_log_message("hello")
    assert (record.nodeIdName, record.level, record.payload) == ("node", v.LogLevel.INFO, "hello")
    assert (record.colorRangeStart, record.colorRangeEnd) == (0, 5)
    record.level = v.LogLevel.WARN
    assert record.level == v.LogLevel.WARN
    record.colorRangeEnd = 2**64 - 1
    assert record.colorRangeEnd == 2**64 - 1
    for bad in (-1, 2**64):
        with pytest.raises(TypeError):
            record.colorRangeStart = bad
    with pytest.raises(TypeError):
        record.level = 3
    record.payload = "päyload"
    assert record.payload == "päyload"
    with pytest.raises(TypeError, match="No constructor defined"):
        v.LogMessage()


@pytest.mark.skipif(not hasattr(v, "Timestamp"), reason="the Timestamp class belongs to the common value types")
def test_log_message_time_is_a_view(hooks):
    record = hooks.make_log_message("x")
    t = record.time
    assert (t.sec, t.nsec) == (12, 34)
    t.sec = 99
    assert record.time.sec == 99
    del record
    assert t.sec == 99


def test_version_constructors():
    assert str(v.Version("1.2.3")) == "1.2.3"
    v3 = v.Version(1, 2, 3)
    assert v3.toString() == "1.2.3" and v3.getBuildInfo() == ""
    assert v3 == v.Version(1, 2, 3, v.Version.PreReleaseType.NONE, None, "")
    with_build = v.Version(1, 2, 3, "abc")  # taken by the third constructor
    assert with_build.getBuildInfo() == "abc"
    assert with_build.toString() == "1.2.3+abc" == str(with_build)
    assert with_build.toStringSemver() == "1.2.3"
    rc = v.Version(2, 0, 0, v.Version.PreReleaseType.RC, 3, "b7")
    assert rc.toString() == "2.0.0-rc.3+b7"
    assert v.Version(major=1, minor=0, patch=0, buildInfo="x").getBuildInfo() == "x"


@pytest.mark.parametrize("args", [(-1, 0, 0), (2**32, 0, 0), (1, 2, 3, v.Version.PreReleaseType.RC, 65536), (1, 2)])
def test_version_refuses_out_of_range_numbers(args):
    with pytest.raises(TypeError):
        v.Version(*args)


@pytest.mark.parametrize("text", ["", "1.2", "a.b.c", "1.2.3-gamma"])
def test_version_refuses_unparsable_text(text):
    with pytest.raises(ValueError, match="Invalid version string"):
        v.Version(text)


@pytest.mark.parametrize(
    "low, high",
    [
        ("1.2.3", "1.2.4"),
        ("1.2.3-alpha", "1.2.3-beta"),
        ("1.2.3-rc.1", "1.2.3-rc.2"),
        ("1.2.3-rc.9", "1.2.3"),
        ("0.9.9", "1.0.0"),
    ],
)
def test_version_ordering(low, high):
    a, b = v.Version(low), v.Version(high)
    assert (a < b, a <= b, a > b, a >= b) == (True, True, False, False)
    assert (b < a, b <= a, b > a, b >= a) == (False, False, True, True)
    same = v.Version(low)
    assert (a == same, a != same, a <= same, a >= same, a < same, a > same) == (True, False, True, True, False, False)


def test_version_comparison_with_other_types_and_hashing():
    a = v.Version("1.0.0")
    with pytest.raises(TypeError):
        a < 5  # noqa: B015
    with pytest.raises(TypeError):
        a == "1.0.0"  # noqa: B015
    with pytest.raises(TypeError):
        a < None  # noqa: B015
    with pytest.raises(TypeError, match="unhashable"):
        {a}  # noqa: B018 (hashing is what raises)


def test_platform_functions():
    assert v.platform2string(v.Platform.ZQV3) == "ZQV3"
    assert v.string2platform("ZQV4") == v.Platform.ZQV4
    with pytest.raises(TypeError):
        v.platform2string(platform=v.Platform.ZQV2)
    with pytest.raises(TypeError):
        v.platform2string(1)
    with pytest.raises(TypeError):
        v.string2platform(v.Platform.ZQV2)
    with pytest.raises(ValueError, match="Unknown platform"):
        v.string2platform("ZQV9")


def test_read_model_type(tmp_path):
    path = tmp_path / "net.blob"
    assert v.readModelType(str(path)) == v.readModelType(path) == v.ModelType.BLOB
    assert v.readModelType(modelPath=tmp_path / "a.tar.xz") == v.ModelType.NNARCHIVE
    assert v.readModelType(pathlib.Path("x.dlc")) == v.ModelType.DLC
    assert v.readModelType(b"x.onnx") == v.ModelType.OTHER
    with pytest.raises(TypeError):
        v.readModelType(3)
