import inspect
import pickle
import warnings

import pytest
import vantrel as v

Socket = v.CameraBoardSocket

DEPRECATED_SOCKETS = [
    ("RGB", "CAM_A", "RGB is deprecated, use CAM_A or address camera by name instead."),
    ("LEFT", "CAM_B", "LEFT is deprecated, use CAM_B or address camera by name  instead."),
    ("RIGHT", "CAM_C", "RIGHT is deprecated, use CAM_C or address camera by name  instead."),
    ("CENTER", "CAM_A", "CENTER is deprecated, use CAM_A or address camera by name  instead."),
]


def test_socket_names_and_aliases():
    assert Socket(0).name == "CAM_A" and Socket(3).name == "CAM_D"
    assert Socket.VERTICAL == Socket.CAM_D and Socket.VERTICAL.name == "CAM_D"
    assert len(Socket.__members__) == 17
    assert list(Socket.__members__)[:4] == ["CAM_I", "CAM_J", "AUTO", "CAM_A"]
    assert v.HousingCoordinateSystem.IMU.value == 30 and v.HousingCoordinateSystem.AUTO.value == -1


@pytest.mark.parametrize("name, target, text", DEPRECATED_SOCKETS)
def test_deprecated_socket_names_warn_on_every_read(name, target, text):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        line = inspect.currentframe().f_lineno + 1
        first = getattr(Socket, name)
        second = getattr(Socket, name)
    assert [(w.category, str(w.message)) for w in caught] == [(DeprecationWarning, text)] * 2
    assert caught[0].filename == __file__ and caught[0].lineno == line  # attributed to the reading line
    assert first == Socket.__members__[target] and first.name == target and second == first


@pytest.mark.parametrize("name, target, text", DEPRECATED_SOCKETS)
def test_deprecated_socket_names_raise_when_warnings_are_errors(name, target, text):
    with warnings.catch_warnings():
        warnings.simplefilter("error", DeprecationWarning)
        with pytest.raises(DeprecationWarning, match=f"^{text}$"):
            getattr(Socket, name)


def test_deprecated_read_under_warning_error_flag_in_a_fresh_interpreter(python_run):
    result = python_run(
        """
        import vantrel
        try:
            vantrel.CameraBoardSocket.LEFT
        except DeprecationWarning as e:
            print("raised", type(e).__name__, e)
        """,
        env={"PYTHONWARNINGS": "error::DeprecationWarning"},
    )
    assert result.returncode == 0, result.stderr
    assert (
        result.stdout.strip()
        == "raised DeprecationWarning LEFT is deprecated, use CAM_B or address camera by name  instead."
    )
    assert "SystemError" not in result.stderr


def test_deprecated_members_stay_in_the_table_without_warning():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        members = Socket.__members__
        assert members["RGB"] == Socket.CAM_A and members["CENTER"].name == "CAM_A"
        assert Socket(1).name == "CAM_B"
        assert pickle.loads(pickle.dumps(members["RIGHT"])).name == "CAM_C"


def test_deprecated_socket_names_are_read_only():
    with pytest.raises(AttributeError):
        Socket.RGB = Socket.CAM_B
    with pytest.warns(DeprecationWarning):
        assert Socket.RGB == Socket.CAM_A


# Records

DEFAULT_TEXTS = [
    (v.StereoPair, "{left: CAM_A, right: CAM_A, baseline: -1, isVertical: 0}"),
    (
        v.CameraSensorConfig,
        "{width: -1, height: -1, minFps: -1, maxFps: -1, type: COLOR, fov: {x:0, y: 0, width: 0, height: 0}, hdr: 0, hfr: 0}",
    ),
    (
        v.CameraFeatures,
        "{socket: AUTO, sensorName: , width: -1, height: -1, supportedTypes: [], hasAutofocus: 0, hasAutofocusIC: 0, name: }",
    ),
]


@pytest.mark.parametrize("cls, text", DEFAULT_TEXTS)
def test_default_records_print(cls, text):
    assert repr(cls()) == text and str(cls()) == text


def test_record_defaults():
    config = v.CameraSensorConfig()
    assert (config.width, config.height, config.minFps, config.maxFps) == (-1, -1, -1.0, -1.0)
    assert config.type == v.CameraSensorType.COLOR and (config.hdr, config.hfr) == (False, False)
    fov = config.fov
    assert (fov.x, fov.y, fov.width, fov.height, fov.normalized, fov.hasNormalized) == (0, 0, 0, 0, False, False)
    features = v.CameraFeatures()
    assert features.socket == Socket.AUTO and features.orientation == v.CameraImageOrientation.AUTO
    assert (features.supportedTypes, features.additionalNames, features.configs) == ([], [], [])
    assert features.calibrationResolution is None and (features.hasAutofocus, features.hasAutofocusIC) == (False, False)
    pair = v.StereoPair()
    assert (pair.left, pair.right, pair.baseline, pair.isVertical) == (Socket.CAM_A, Socket.CAM_A, -1.0, False)


def test_camera_features_text_form():
    features = v.CameraFeatures()
    features.socket = Socket.VERTICAL
    features.sensorName = "IMX378"
    features.width, features.height = 4056, 3040
    features.supportedTypes = [v.CameraSensorType.MONO, v.CameraSensorType.COLOR, v.CameraSensorType(9)]
    features.hasAutofocus = True
    features.name = "color"
    assert repr(features) == (
        "{socket: CAM_D, sensorName: IMX378, width: 4056, height: 3040, "
        "supportedTypes: [MONO, COLOR, UNKNOWN], hasAutofocus: 1, hasAutofocusIC: 0, name: color}"
    )
    # Fields outside the text form do not change it.
    before = repr(features)
    features.orientation = v.CameraImageOrientation.ROTATE_180_DEG
    features.additionalNames = ["rgb"]
    features.configs = [v.CameraSensorConfig()]
    features.calibrationResolution = v.CameraSensorConfig()
    assert repr(features) == before


@pytest.mark.parametrize(
    "socket, text", [(Socket(42), "UNKNOWN"), (Socket.CBA, "CBA"), (Socket.CAM_J, "CAM_J"), (Socket.AUTO, "AUTO")]
)
def test_stereo_pair_writes_socket_names(socket, text):
    pair = v.StereoPair()
    pair.left = socket
    assert repr(pair).startswith(f"{{left: {text}, right: CAM_A,")


@pytest.mark.parametrize("baseline, text", [(7.5, "7.5"), (0.00001, "1e-05"), (1234567.0, "1.23457e+06"), (-2.0, "-2")])
def test_stereo_pair_writes_floats_as_percent_g(baseline, text):
    pair = v.StereoPair()
    pair.baseline, pair.isVertical = baseline, True
    assert repr(pair) == f"{{left: CAM_A, right: CAM_A, baseline: {text}, isVertical: 1}}"


def test_sensor_config_fov_is_a_view():
    config = v.CameraSensorConfig()
    fov = config.fov
    fov.x, fov.width = 0.25, 0.5
    assert "fov: {x:0.25, y: 0, width: 0.5, height: 0}" in repr(config)
    del config
    assert fov.x == 0.25  # the view keeps its record alive
    config = v.CameraSensorConfig()
    config.fov = v.Rect(1, 2, 3, 4)
    config.type, config.minFps, config.maxFps, config.hdr = v.CameraSensorType.TOF, 0.5, 60, True
    assert repr(config) == (
        "{width: -1, height: -1, minFps: 0.5, maxFps: 60, type: TOF, fov: {x:1, y: 2, width: 3, height: 4}, hdr: 1, hfr: 0}"
    )


def test_list_fields_read_as_copies():
    features = v.CameraFeatures()
    features.configs.append(v.CameraSensorConfig())
    features.additionalNames.append("x")
    features.supportedTypes.append(v.CameraSensorType.MONO)
    assert (features.configs, features.additionalNames, features.supportedTypes) == ([], [], [])
    config = v.CameraSensorConfig()
    config.width = 640
    features.configs = (config,)
    read = features.configs
    assert len(read) == 1 and read[0].width == 640
    read[0].width = 1  # a copy: the record keeps its value
    assert features.configs[0].width == 640
    features.configs = []  # the earlier copies stay valid
    assert read[0].width == 1


def test_calibration_resolution_is_optional_and_bound():
    features = v.CameraFeatures()
    config = v.CameraSensorConfig()
    config.width = 1280
    features.calibrationResolution = config
    bound = features.calibrationResolution
    assert bound.width == 1280
    bound.height = 800
    assert features.calibrationResolution.height == 800
    features.calibrationResolution = None
    assert features.calibrationResolution is None


@pytest.mark.parametrize(
    "cls, field, value",
    [
        (v.CameraFeatures, "socket", 0),
        (v.CameraFeatures, "width", 2**31),
        (v.CameraFeatures, "width", 1.5),
        (v.CameraFeatures, "supportedTypes", [1]),
        (v.CameraFeatures, "configs", [v.StereoPair()]),
        (v.CameraFeatures, "calibrationResolution", v.StereoPair()),
        (v.CameraSensorConfig, "type", 1),
        (v.StereoPair, "left", v.CameraSensorType.COLOR),
        (v.StereoPair, "isVertical", "yes"),
    ],
)
def test_fields_refuse_values_of_other_types(cls, field, value):
    record = cls()
    before = repr(record)
    with pytest.raises(TypeError):
        setattr(record, field, value)
    assert repr(record) == before


def test_invalid_utf8_text_raises_on_read():
    features = v.CameraFeatures()
    features.sensorName = b"\xff\xfe"  # bytes are stored as given
    with pytest.raises(UnicodeDecodeError):
        features.sensorName  # noqa: B018 (the read itself is what the test checks)
    with pytest.raises(UnicodeDecodeError):
        repr(features)


@pytest.mark.parametrize("cls", [v.StereoPair, v.CameraSensorConfig, v.CameraFeatures])
def test_records_have_one_constructor_no_pickling_and_identity_equality(cls):
    with pytest.raises(TypeError):
        cls(1)
    with pytest.raises(TypeError):
        pickle.dumps(cls())
    a, b = cls(), cls()
    assert a != b and a == a
