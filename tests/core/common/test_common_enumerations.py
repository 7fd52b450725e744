"""One table of every enumeration of the common types, and the semantics they share."""

import operator
import pickle

import pytest
import vantrel as v

INT32 = (-(2**31), 2**31 - 1)
INT8 = (-128, 127)

# (type, members in registration order as (name, value), underlying range)
ENUMERATIONS = [
    (
        v.CameraBoardSocket,
        [
            ("CAM_I", 8),
            ("CAM_J", 9),
            ("AUTO", -1),
            ("CAM_A", 0),
            ("CAM_B", 1),
            ("CAM_C", 2),
            ("CAM_D", 3),
            ("VERTICAL", 3),
            ("CAM_E", 4),
            ("CAM_F", 5),
            ("CAM_G", 6),
            ("CAM_H", 7),
            ("CBA", 10),
            ("RGB", 0),
            ("LEFT", 1),
            ("RIGHT", 2),
            ("CENTER", 0),
        ],
        INT32,
    ),
    (
        v.HousingCoordinateSystem,
        [("AUTO", -1)]
        + [(f"CAM_{c}", i) for i, c in enumerate("ABCDEFGHIJ")]
        + [(f"FRONT_CAM_{c}", 10 + i) for i, c in enumerate("ABCDEFGHIJ")]
        + [(f"VESA_{c}", 20 + i) for i, c in enumerate("ABCDEFGHIJ")]
        + [("IMU", 30)],
        INT32,
    ),
    (v.ExternalFrameSyncRole, [("AUTO_DETECT", -1), ("MASTER", 0), ("SLAVE", 1)], INT32),
    (v.connectionInterface, [("USB", 0), ("ETHERNET", 1), ("WIFI", 2)], INT32),
    (v.CameraSensorType, [("AUTO", -1), ("COLOR", 0), ("MONO", 1), ("TOF", 2), ("THERMAL", 3)], INT32),
    (
        v.CameraImageOrientation,
        [("AUTO", -1), ("NORMAL", 0), ("HORIZONTAL_MIRROR", 1), ("VERTICAL_FLIP", 2), ("ROTATE_180_DEG", 3)],
        INT32,
    ),
    (
        v.LengthUnit,
        [("METER", 0), ("CENTIMETER", 1), ("MILLIMETER", 2), ("INCH", 3), ("FOOT", 4), ("CUSTOM", 5)],
        INT32,
    ),
    (v.AngleUnit, [("RADIAN", 0), ("DEGREE", 1)], INT32),
    (v.MarkerType, [("ARUCO", 0), ("MORVANE", 1)], INT32),
    (
        v.ArucoDictionary,
        [(f"DICT_{s}X{s}_{n}", 4 * (s - 4) + i) for s in (4, 5, 6, 7) for i, n in enumerate((50, 100, 250, 1000))]
        + [
            ("DICT_ARUCO_ORIGINAL", 16),
            ("DICT_APRILTAG_16h5", 17),
            ("DICT_APRILTAG_25h9", 18),
            ("DICT_APRILTAG_36h10", 19),
            ("DICT_APRILTAG_36h11", 20),
        ],
        INT32,
    ),
    (
        v.CameraModel,
        [("Perspective", 0), ("Fisheye", 1), ("Equirectangular", 2), ("RadialDivision", 3), ("Cylindrical", 4)],
        INT8,
    ),
    (v.DetectionNetworkType, [("YOLO", 0), ("MOBILENET", 1)], INT32),
    (v.YoloDecodingFamily, [("TLBR", 0), ("v5AB", 2), ("v3AB", 3), ("R1AF", 1)], INT32),
    (v.UsbSpeed, [("UNKNOWN", 0), ("LOW", 1), ("FULL", 2), ("HIGH", 3), ("SUPER", 4), ("SUPER_PLUS", 5)], INT32),
    (v.ProcessorType, [("LEON_CSS", 0), ("LEON_MSS", 1), ("CPU", 2), ("DSP", 3)], INT32),
    (v.SerializationType, [("LIBNOP", 0), ("JSON", 1), ("JSON_MSGPACK", 2)], INT32),
    (v.CameraExposureOffset, [("START", 0), ("MIDDLE", 1), ("END", 2)], INT32),
    (v.Colormap, [("NONE", 0), ("JET", 2), ("TURBO", 1), ("STEREO_JET", 4), ("STEREO_TURBO", 3)], INT32),
    (v.FrameEvent, [("NONE", 0), ("READOUT_START", 1), ("READOUT_END", 2)], INT32),
    (
        v.Interpolation,
        [
            ("AUTO", -1),
            ("BILINEAR", 0),
            ("BICUBIC", 1),
            ("NEAREST_NEIGHBOR", 2),
            ("BYPASS", 2),
            ("DEFAULT", 1),
            ("DEFAULT_DISPARITY_DEPTH", 2),
        ],
        INT32,
    ),
    (
        v.DeviceModelZoo,
        [
            ("TOF_NEURAL_FUSION_672X804", 10),
            ("NEURAL_DEPTH_1248X780", 0),
            ("NEURAL_DEPTH_1056X660", 5),
            ("NEURAL_DEPTH_960X600", 6),
            ("NEURAL_DEPTH_864X540", 7),
            ("NEURAL_DEPTH_768X480", 1),
            ("NEURAL_DEPTH_576X360", 2),
            ("NEURAL_DEPTH_480X300", 3),
            ("NEURAL_DEPTH_384X240", 4),
            ("NEURAL_DEPTH_288X180", 8),
            ("NEURAL_DEPTH_192X120", 9),
            ("NEURAL_DEPTH_EXTRA_LARGE", 0),
            ("NEURAL_DEPTH_LARGE", 1),
            ("NEURAL_DEPTH_MEDIUM", 2),
            ("NEURAL_DEPTH_SMALL", 3),
            ("NEURAL_DEPTH_NANO", 4),
        ],
        INT32,
    ),
]

DEPRECATED = {"CameraBoardSocket": {"RGB", "LEFT", "RIGHT", "CENTER"}}

table = pytest.mark.parametrize("enum, members, bounds", ENUMERATIONS, ids=[e[0].__name__ for e in ENUMERATIONS])


def canonical_names(members):
    """The name reported for each value: that of the member registered first."""
    names = {}
    for name, value in members:
        names.setdefault(value, name)
    return names


def member(enum, name):
    return enum.__members__[name]  # no deprecation warning this way


@table
def test_members_in_registration_order(enum, members, bounds):
    assert [(name, m.value) for name, m in enum.__members__.items()] == members
    for name, value in members:
        m = member(enum, name)
        assert type(m) is enum and int(m) == value and operator.index(m) == value
        if name not in DEPRECATED.get(enum.__name__, ()):
            assert getattr(enum, name) is m  # members are class attributes


@table
def test_names_of_aliases_are_those_registered_first(enum, members, bounds):
    names = canonical_names(members)
    for name, value in members:
        m = member(enum, name)
        assert m.name == names[value]
        assert str(m) == f"{enum.__name__}.{names[value]}"
        assert repr(m) == f"<{enum.__name__}.{names[value]}: {value}>"


@table
def test_construction_from_integers(enum, members, bounds):
    names = canonical_names(members)
    for value, name in names.items():
        assert enum(value) == member(enum, name) and enum(value=value).name == name
    unused = max(names) + 1
    assert enum(unused).value == unused and enum(unused).name == "???"
    assert enum(bounds[0]).value == bounds[0] and enum(bounds[1]).value == bounds[1]
    assert enum(member(enum, members[0][0])) == member(enum, members[0][0])  # a member is an index


@table
@pytest.mark.parametrize("bad", ["float", "str", "none", "below", "above"])
def test_construction_refuses_non_integers_and_out_of_range(enum, members, bounds, bad):
    value = {"float": 1.0, "str": "1", "none": None, "below": bounds[0] - 1, "above": bounds[1] + 1}[bad]
    with pytest.raises(TypeError):
        enum(value)


@table
def test_equality_only_with_the_same_type(enum, members, bounds):
    name, value = members[-1]
    m = member(enum, name)
    assert m == enum(value) and not (m != enum(value))
    assert m != value and not (m == value)
    assert m != None  # noqa: E711
    for other, other_members, _ in ENUMERATIONS:
        if other is not enum:
            same_value = [n for n, val in other_members if val == value]
            if same_value:
                assert m != member(other, same_value[0])
    with pytest.raises(TypeError):
        m < m  # noqa: B015  no ordering
    with pytest.raises(TypeError):
        m | m  # no bit operators


@table
def test_hashing_follows_the_integer(enum, members, bounds):
    for name, value in members:
        assert hash(member(enum, name)) == hash(value)
    assert len({member(enum, name) for name, _ in members}) == len(canonical_names(members))


@table
def test_pickling_through_the_integer(enum, members, bounds):
    for name, value in members:
        m = member(enum, name)
        assert m.__getstate__() == value
        copy = pickle.loads(pickle.dumps(m))
        assert type(copy) is enum and copy == m and copy.name == canonical_names(members)[value]
    assert pickle.loads(pickle.dumps(enum(bounds[1]))).value == bounds[1]


@table
def test_members_are_not_module_attributes(enum, members, bounds):
    module_names = set(dir(v))
    # A module attribute of the same name may belong to another enumeration (PointsAnnotationType's UNKNOWN).
    exported = [name for name, _ in members if name in module_names and isinstance(getattr(v, name), enum)]
    assert exported == []


@table
def test_doc_lists_the_members(enum, members, bounds):
    doc = enum.__doc__
    listed = doc[doc.index("Members:") :]
    positions = [listed.index(f"\n\n  {name}") for name, _ in members]
    assert positions == sorted(positions)


# The texts are in the API snapshot (tests/api), which shows an empty type docstring and none alike.
@pytest.mark.parametrize(
    "enum, empty",
    [
        (v.connectionInterface, True),
        (v.FrameEvent, True),
        (v.ProcessorType, False),
        (v.SerializationType, False),
        (v.CameraExposureOffset, False),
        (v.DetectionNetworkType, False),
        (v.YoloDecodingFamily, False),
    ],
    ids=lambda x: getattr(x, "__name__", ""),
)
def test_empty_and_missing_type_docstrings(enum, empty):
    assert enum.__doc__.startswith("\n\nMembers:" if empty else "Members:")


def test_module_aliases_of_enumerations():
    assert v.ConnectionInterface is v.connectionInterface
    assert repr(v.ConnectionInterface.USB) == "<connectionInterface.USB: 0>"
    assert v.DepthUnit is v.LengthUnit and v.DepthUnit.MILLIMETER is v.LengthUnit.MILLIMETER


def test_same_value_in_two_enumerations_is_unequal():
    assert v.FrameEvent.NONE.value == v.Colormap.NONE.value == 0
    assert v.FrameEvent.NONE != v.Colormap.NONE
    assert v.UsbSpeed.HIGH != 3 and v.UsbSpeed(3) == v.UsbSpeed.HIGH
