"""Board configuration, its maps and GPIO enumerations, and the device boot configuration."""

import gc

import pytest
import vantrel as v

BC = v.BoardConfig
GPIO = BC.GPIO


def test_new_board_config_defaults():
    board = BC()
    usb = board.usb
    assert (usb.vid, usb.pid, usb.flashBootedVid, usb.flashBootedPid) == (999, 63035, 999, 63037)
    assert (usb.maxSpeed, usb.productName, usb.manufacturer) == (v.UsbSpeed.SUPER, "", "")
    assert (board.network.mtu, board.network.xlinkTcpNoDelay, board.network.forceEnable) == (0, True, False)
    assert board.nonExclusiveMode is False
    assert board.sysctl == [] and board.defaultImuExtr == {}
    assert len(board.camera) == len(board.gpio) == len(board.uart) == 0
    for field in (
        "imu",
        "uvc",
        "eepromData",
        "watchdogTimeoutMs",
        "watchdogInitialDelayMs",
        "pcieInternalClock",
        "usb3PhyInternalClock",
        "mipi4LaneRgb",
        "emmc",
        "logPath",
        "logSizeMax",
        "logVerbosity",
        "logDevicePrints",
    ):
        assert getattr(board, field) is None, field


def test_nested_record_defaults():
    imu = BC.IMU()
    assert (imu.bus, imu.interrupt, imu.wake, imu.csGpio, imu.boot, imu.reset) == (0, 53, 34, 8, 46, 45)
    camera = BC.Camera()
    assert (camera.name, camera.sensorType, camera.orientation) == ("", None, None)
    assert BC.UART().tmp == 0
    uvc = BC.UVC()
    assert (uvc.cameraName, uvc.width, uvc.height, uvc.frameType, uvc.enable) == (
        "",
        1920,
        1080,
        v.ImgFrame.Type.NV12,
        True,
    )
    assert int(uvc.frameType) == 22
    small = BC.UVC(1280, 720)
    assert (small.width, small.height, small.frameType, small.enable) == (1280, 720, v.ImgFrame.Type.NV12, True)
    with pytest.raises(TypeError):
        BC.UVC(70000, 720)


@pytest.mark.parametrize(
    "args, expected",
    [
        ((), (GPIO.DIRECT, GPIO.INPUT, GPIO.LOW, GPIO.NO_PULL)),
        ((GPIO.OUTPUT,), (GPIO.DIRECT, GPIO.OUTPUT, GPIO.LOW, GPIO.NO_PULL)),
        ((GPIO.OUTPUT, GPIO.HIGH), (GPIO.DIRECT, GPIO.OUTPUT, GPIO.HIGH, GPIO.NO_PULL)),
        ((GPIO.OUTPUT, GPIO.HIGH, GPIO.PULL_UP), (GPIO.DIRECT, GPIO.OUTPUT, GPIO.HIGH, GPIO.PULL_UP)),
        ((GPIO.OUTPUT, GPIO.ALT_MODE_3), (GPIO.ALT_MODE_3, GPIO.OUTPUT, GPIO.LOW, GPIO.NO_PULL)),
        ((GPIO.INPUT, GPIO.ALT_MODE_1, GPIO.BUS_KEEPER), (GPIO.ALT_MODE_1, GPIO.INPUT, GPIO.LOW, GPIO.BUS_KEEPER)),
    ],
)
def test_gpio_constructors(args, expected):
    gpio = GPIO(*args)
    assert (gpio.mode, gpio.direction, gpio.level, gpio.pull) == expected
    assert (gpio.drive, gpio.schmitt, gpio.slewFast) == (GPIO.MA_2, False, False)


def test_gpio_arguments_are_positional_only():
    with pytest.raises(TypeError):
        GPIO(direction=GPIO.OUTPUT)


@pytest.mark.parametrize(
    "enum, members",
    [
        (GPIO.Mode, [("ALT_MODE_%d" % i, i) for i in range(7)] + [("DIRECT", 7)]),
        (GPIO.Direction, [("INPUT", 0), ("OUTPUT", 1)]),
        (GPIO.Level, [("LOW", 0), ("HIGH", 1)]),
        (GPIO.Pull, [("NO_PULL", 0), ("PULL_UP", 1), ("PULL_DOWN", 2), ("BUS_KEEPER", 3)]),
        (GPIO.Drive, [("MA_2", 2), ("MA_4", 4), ("MA_8", 8), ("MA_12", 12)]),
    ],
)
def test_gpio_enumerations(enum, members):
    assert list(enum.__members__) == [name for name, _ in members]
    for name, number in members:
        member = getattr(enum, name)
        assert int(member) == number and member == number
        assert getattr(GPIO, name) is member  # exported into BoardConfig.GPIO


def test_gpio_enumeration_comparisons():
    assert int(GPIO.BUS_KEEPER) == 3
    assert GPIO.DIRECT == 7 and GPIO.DIRECT != "DIRECT"
    assert GPIO.MA_12 == 12
    with pytest.raises(TypeError):
        GPIO.Mode(200)


class TestMaps:
    def test_gpio_map_protocol(self):
        board = BC()
        board.gpio[5] = GPIO(GPIO.OUTPUT)
        entry = board.gpio[5]
        entry.level = GPIO.HIGH
        assert board.gpio[5].level == GPIO.HIGH
        assert len(board.gpio) == 1 and bool(board.gpio)
        with pytest.raises(KeyError) as error:
            board.gpio[6]
        assert error.value.args == (6,)
        assert 200 not in board.gpio and "x" not in board.gpio and 5 in board.gpio
        with pytest.raises(TypeError):
            board.gpio[200]
        board.gpio[-1] = GPIO()
        assert sorted(board.gpio) == [-1, 5]
        assert sorted(board.gpio.keys()) == [-1, 5] and len(board.gpio.keys()) == 2 and 5 in board.gpio.keys()
        assert sorted(k for k, _ in board.gpio.items()) == [-1, 5]
        assert all(isinstance(value, GPIO) for value in board.gpio.values())
        del board.gpio[-1]
        with pytest.raises(KeyError):
            del board.gpio[-1]
        assert list(board.gpio) == [5]

    def test_views_are_live(self):
        board = BC()
        keys = board.uart.keys()
        board.uart[1] = BC.UART()
        assert list(keys) == [1]

    def test_setitem_copies_the_value_in(self):
        board = BC()
        gpio = GPIO(GPIO.OUTPUT)
        board.gpio[1] = gpio
        gpio.level = GPIO.HIGH
        assert board.gpio[1].level == GPIO.LOW

    @pytest.mark.parametrize("field", ["gpio", "uart"])
    def test_only_their_own_map_type_is_assigned(self, field):
        board = BC()
        with pytest.raises(TypeError):
            setattr(board, field, {})
        other = BC()
        getattr(other, field)[3] = GPIO() if field == "gpio" else BC.UART()
        setattr(board, field, getattr(other, field))
        assert list(getattr(board, field)) == [3]

    def test_camera_map_from_dict(self):
        board = BC()
        camera = BC.Camera()
        camera.name = "front"
        board.camera = {v.CameraBoardSocket.CAM_A: camera}
        assert len(board.camera) == 1
        board.camera[v.CameraBoardSocket.CAM_A].name = "renamed"
        assert board.camera[v.CameraBoardSocket.CAM_A].name == "renamed"
        assert camera.name == "front"
        board.camera = {}
        assert len(board.camera) == 0
        with pytest.raises(TypeError):
            board.camera = {v.CameraBoardSocket.CAM_A: None}
        with pytest.raises(RuntimeError):
            BC.CameraMap({v.CameraBoardSocket.CAM_A: None})
        with pytest.raises(RuntimeError):
            BC.CameraMap({"CAM_A": BC.Camera()})

    def test_camera_map_first_item_of_a_socket_wins(self):
        first, second = BC.Camera(), BC.Camera()
        first.name, second.name = "first", "second"
        # CAM_A and its deprecated alias RGB name the same socket.
        cameras = BC.CameraMap({v.CameraBoardSocket.CAM_A: first, v.CameraBoardSocket.CAM_B: second})
        assert cameras[v.CameraBoardSocket.CAM_A].name == "first"

    @pytest.mark.parametrize("field, make", [("gpio", GPIO), ("uart", BC.UART), ("camera", BC.Camera)])
    def test_an_entry_outlives_its_deletion_and_the_board(self, field, make):
        board = BC()
        key = v.CameraBoardSocket.CAM_B if field == "camera" else 7
        getattr(board, field)[key] = make()
        entry = getattr(board, field)[key]
        del getattr(board, field)[key]
        del board
        gc.collect()
        repr(entry)  # still a valid object: it co-owns the deleted value
        if field == "uart":
            entry.tmp = 5
            assert entry.tmp == 5
        elif field == "gpio":
            entry.level = GPIO.HIGH
            assert entry.level == GPIO.HIGH
        else:
            entry.name = "kept"
            assert entry.name == "kept"

    def test_replaced_map_entry_shows_the_new_value(self):
        board = BC()
        board.gpio[1] = GPIO(GPIO.INPUT)
        entry = board.gpio[1]
        board.gpio[1] = GPIO(GPIO.OUTPUT)
        assert entry.direction == GPIO.OUTPUT

    def test_assigning_a_whole_map_detaches_old_entries(self):
        board = BC()
        board.gpio[1] = GPIO(GPIO.OUTPUT)
        entry = board.gpio[1]
        board.gpio = BC().gpio
        assert len(board.gpio) == 0
        assert entry.direction == GPIO.OUTPUT


class TestBoardFields:
    def test_records_read_as_views(self):
        board = BC()
        usb = board.usb
        usb.pid = 0x1234
        assert board.usb.pid == 0x1234
        network = board.network
        del board
        gc.collect()
        assert network.xlinkTcpNoDelay is True  # the view keeps the board alive

    def test_lists_and_dicts_read_as_new_containers(self):
        board = BC()
        board.sysctl.append("a=1")
        assert board.sysctl == []
        board.sysctl = ("net.inet.tcp.delayed_ack=0",)
        assert board.sysctl == ["net.inet.tcp.delayed_ack=0"]
        board.defaultImuExtr["x"] = v.Extrinsics()
        assert board.defaultImuExtr == {}

    def test_default_imu_extrinsics_values_are_views(self):
        board = BC()
        board.defaultImuExtr = {"left": v.Extrinsics()}
        view = board.defaultImuExtr["left"]
        view.toCameraSocket = v.CameraBoardSocket.CAM_C
        assert board.defaultImuExtr["left"].toCameraSocket == v.CameraBoardSocket.CAM_C
        board.defaultImuExtr = {}
        del board
        gc.collect()
        assert view.toCameraSocket == v.CameraBoardSocket.CAM_C  # co-owned, never dangling

    @pytest.mark.parametrize(
        "field, make, change",
        [
            ("imu", BC.IMU, lambda r: setattr(r, "bus", 3)),
            ("uvc", BC.UVC, lambda r: setattr(r, "width", 640)),
            ("eepromData", v.EepromData, lambda r: setattr(r, "boardName", "B")),
        ],
    )
    def test_optional_records(self, field, make, change):
        board = BC()
        setattr(board, field, make())
        view = getattr(board, field)
        change(view)
        assert getattr(getattr(board, field), {"imu": "bus", "uvc": "width", "eepromData": "boardName"}[field]) in (
            3,
            640,
            "B",
        )
        setattr(board, field, None)
        assert getattr(board, field) is None
        # The view of the emptied record stays usable and keeps its last value.
        change(view)
        del board
        gc.collect()
        repr(view)

    def test_eeprom_data_assignment_copies(self):
        board = BC()
        data = v.EepromData()
        data.boardName = "X"
        board.eepromData = data
        data.boardName = "Y"
        assert board.eepromData.boardName == "X"

    @pytest.mark.parametrize(
        "field, good, bad",
        [
            ("watchdogTimeoutMs", 4294967295, -1),
            ("watchdogInitialDelayMs", 0, 4294967296),
            ("logSizeMax", 2**64 - 1, -1),
            ("pcieInternalClock", True, "yes"),
            ("logPath", "/tmp/log", 5),
            ("logVerbosity", v.LogLevel.WARN, 3),
        ],
    )
    def test_optional_scalars(self, field, good, bad):
        board = BC()
        setattr(board, field, good)
        assert getattr(board, field) == good
        with pytest.raises(TypeError):
            setattr(board, field, bad)
        assert getattr(board, field) == good
        setattr(board, field, None)
        assert getattr(board, field) is None

    @pytest.mark.parametrize(
        "record, field, bad",
        [(BC.IMU, "bus", 128), (BC.USB, "vid", 65536), (BC.Network, "mtu", -1), (BC.UART, "tmp", 1.0)],
    )
    def test_integer_widths(self, record, field, bad):
        with pytest.raises(TypeError):
            setattr(record(), field, bad)


class TestDeviceConfig:
    def test_defaults(self):
        config = v.Device.Config()
        assert config.version == v.OpenVINO.Version.VERSION_UNIVERSAL and int(config.version) == 7
        assert config.nonExclusiveMode is False and config.dangerousIrPowerOverride is False
        assert config.outputLogLevel is None and config.logLevel is None
        assert not hasattr(v.DeviceBase, "Config") and not hasattr(v, "Config")
        with pytest.raises(TypeError):
            v.Device.Config(nonExclusiveMode=True)

    def test_optional_log_levels(self):
        config = v.Device.Config()
        config.logLevel = v.LogLevel.WARN
        assert config.logLevel == v.LogLevel.WARN
        config.logLevel = None
        assert config.logLevel is None

    def test_board_is_a_view_that_keeps_the_config_alive(self):
        config = v.Device.Config()
        board = config.board
        board.usb.maxSpeed = v.UsbSpeed.HIGH
        assert config.board.usb.maxSpeed == v.UsbSpeed.HIGH
        del config
        gc.collect()
        assert board.usb.maxSpeed == v.UsbSpeed.HIGH

    def test_assigning_a_board_copies_it(self):
        first, second = v.Device.Config(), v.Device.Config()
        second.board = first.board
        first.board.nonExclusiveMode = True
        assert second.board.nonExclusiveMode is False
        seen = first.board
        first.board = second.board
        assert seen.nonExclusiveMode is False  # a view shows the new value

    def test_eeprom_view_through_the_config_never_dangles(self):
        config = v.Device.Config()
        config.board.eepromData = v.EepromData()
        data = config.board.eepromData
        config.board.eepromData = None
        config.board = v.BoardConfig()
        del config
        gc.collect()
        data.boardName = "still valid"
        assert data.boardName == "still valid"
