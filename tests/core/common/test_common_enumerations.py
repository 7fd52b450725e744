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
        [("CAM_I", 8), ("CAM_J", 9), ("AUTO", -1), ("CAM_A", 0), ("CAM_B", 1), ("CAM_C", 2), ("CAM_D", 3), ("VERTICAL", 3),
         ("CAM_E", 4), ("CAM_F", 5), ("CAM_G", 6), ("CAM_H", 7), ("CBA", 10), ("RGB", 0), ("LEFT", 1), ("RIGHT", 2), ("CENTER", 0)],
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
    (v.LengthUnit, [("METER", 0), ("CENTIMETER", 1), ("MILLIMETER", 2), ("INCH", 3), ("FOOT", 4), ("CUSTOM", 5)], INT32),
    (v.AngleUnit, [("RADIAN", 0), ("DEGREE", 1)], INT32),
    (v.MarkerType, [("ARUCO", 0), ("MORVANE", 1)], INT32),
    (
        v.ArucoDictionary,
        [(f"DICT_{s}X{s}_{n}", 4 * (s - 4) + i) for s in (4, 5, 6, 7) for i, n in enumerate((50, 100, 250, 1000))]
        + [("DICT_ARUCO_ORIGINAL", 16), ("DICT_APRILTAG_16h5", 17), ("DICT_APRILTAG_25h9", 18), ("DICT_APRILTAG_36h10", 19),
           ("DICT_APRILTAG_36h11", 20)],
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
        [("AUTO", -1), ("BILINEAR", 0), ("BICUBIC", 1), ("NEAREST_NEIGHBOR", 2), ("BYPASS", 2), ("DEFAULT", 1),
         ("DEFAULT_DISPARITY_DEPTH", 2)],
        INT32,
    ),
    (
        v.DeviceModelZoo,
        [("TOF_NEURAL_FUSION_672X804", 10), ("NEURAL_DEPTH_1248X780", 0), ("NEURAL_DEPTH_1056X660", 5),
         ("NEURAL_DEPTH_960X600", 6), ("NEURAL_DEPTH_864X540", 7), ("NEURAL_DEPTH_768X480", 1), ("NEURAL_DEPTH_576X360", 2),
         ("NEURAL_DEPTH_480X300", 3), ("NEURAL_DEPTH_384X240", 4), ("NEURAL_DEPTH_288X180", 8), ("NEURAL_DEPTH_192X120", 9),
         ("NEURAL_DEPTH_EXTRA_LARGE", 0), ("NEURAL_DEPTH_LARGE", 1), ("NEURAL_DEPTH_MEDIUM", 2), ("NEURAL_DEPTH_SMALL", 3),
         ("NEURAL_DEPTH_NANO", 4)],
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
    listed = doc[doc.index("Members:"):]
    positions = [listed.index(f"\n\n  {name}") for name, _ in members]
    assert positions == sorted(positions)


@pytest.mark.parametrize(
    "enum, doc",
    [
        (v.CameraBoardSocket, "Which Camera socket to use.\n\nAUTO denotes that the decision will be made by device"),
        (v.HousingCoordinateSystem, "Which Housing to use.\n\nAUTO denotes that the decision will be made by device"),
        (v.ExternalFrameSyncRole, "Which external frame sync role the device should have.\n\nAUTO_DETECT denotes that the decision will be made by device. It will choose\nbetween MASTER and SLAVE."),
        (v.connectionInterface, ""),
        (v.CameraSensorType, "Camera sensor type"),
        (v.CameraImageOrientation, "Camera sensor image orientation / pixel readout. This exposes direct sensor\nsettings. 90 or 270 degrees rotation is not available.\n\nAUTO denotes that the decision will be made by device (e.g. on ZELK-1/Norvix:\nROTATE_180_DEG)."),
        (v.LengthUnit, "Measurement unit for depth and calibration data."),
        (v.AngleUnit, "Measurement unit for angular quantities stored in radians."),
        (v.MarkerType, "Marker families accepted by the calibration. Marker IDs identify printed targets\nacross camera views."),
        (v.ArucoDictionary, "ArUco / AprilTag dictionaries supported by the calibration marker detector."),
        (v.UsbSpeed, "Get USB Speed"),
        (v.FrameEvent, ""),
        (v.Interpolation, "Interpolation type"),
        (v.DeviceModelZoo, "On device models, relevant for ZQV4 platform"),
        (v.ProcessorType, None),
        (v.SerializationType, None),
        (v.CameraExposureOffset, None),
        (v.DetectionNetworkType, None),
        (v.YoloDecodingFamily, None),
    ],
    ids=lambda x: getattr(x, "__name__", "doc"),
)
def test_type_docstrings(enum, doc):
    expected_start = "Members:" if doc is None else doc + "\n\nMembers:"
    assert enum.__doc__.startswith(expected_start)


def test_camera_model_docstring_describes_the_models():
    assert v.CameraModel.__doc__.startswith(
        "Camera model of an image: the projection surface the image is rendered on,\n"
        "together with the lens distortion applied on that surface."
    )


def test_member_docstrings_of_camera_board_socket():
    doc = v.CameraBoardSocket.__doc__
    assert "\n\n  CBA : Experimental feature. This API might change or be removed in a future release." in doc
    for name, target in [("RGB", "CAM_A"), ("LEFT", "CAM_B"), ("RIGHT", "CAM_C"), ("CENTER", "CAM_A")]:
        assert f"\n\n  {name} : **Deprecated:** Use {target} or address camera by name instead" in doc
    assert "\n\n  CAM_A\n" in doc  # no docstring for ordinary members


def test_module_aliases_of_enumerations():
    assert v.ConnectionInterface is v.connectionInterface
    assert repr(v.ConnectionInterface.USB) == "<connectionInterface.USB: 0>"
    assert v.DepthUnit is v.LengthUnit and v.DepthUnit.MILLIMETER is v.LengthUnit.MILLIMETER


def test_same_value_in_two_enumerations_is_unequal():
    assert v.FrameEvent.NONE.value == v.Colormap.NONE.value == 0
    assert v.FrameEvent.NONE != v.Colormap.NONE
    assert v.UsbSpeed.HIGH != 3 and v.UsbSpeed(3) == v.UsbSpeed.HIGH
