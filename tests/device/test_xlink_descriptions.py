"""Device descriptions, the XLink enumerations, XLink connections and the XLink exceptions."""

import numpy as np
import pytest
import vantrel as v

XLINK_ENUMS = [
    (
        v.XLinkDeviceState,
        [
            ("X_LINK_ANY_STATE", 0),
            ("X_LINK_BOOTED", 1),
            ("X_LINK_UNBOOTED", 2),
            ("X_LINK_BOOTLOADER", 3),
            ("X_LINK_FLASH_BOOTED", 4),
            ("X_LINK_BOOTED_NON_EXCLUSIVE", 4),
            ("X_LINK_GATE", 5),
            ("X_LINK_GATE_BOOTED", 6),
            ("X_LINK_GATE_SETUP", 7),
        ],
    ),
    (
        v.XLinkProtocol,
        [
            ("X_LINK_USB_VSC", 0),
            ("X_LINK_USB_CDC", 1),
            ("X_LINK_PCIE", 2),
            ("X_LINK_IPC", 3),
            ("X_LINK_TCP_IP", 4),
            ("X_LINK_LOCAL_SHDMEM", 5),
            ("X_LINK_TCP_IP_OR_LOCAL_SHDMEM", 6),
            ("X_LINK_USB_EP", 7),
            ("X_LINK_NMB_OF_PROTOCOLS", 8),
            ("X_LINK_ANY_PROTOCOL", 9),
        ],
    ),
    (
        v.XLinkPlatform,
        [
            ("X_LINK_ANY_PLATFORM", 0),
            ("X_LINK_MYRIAD_2", 2450),
            ("X_LINK_MYRIAD_X", 2480),
            ("X_LINK_ZQV3", 3000),
            ("X_LINK_ZQV4", 4000),
        ],
    ),
    (
        v.XLinkError_t,
        [
            ("X_LINK_SUCCESS", 0),
            ("X_LINK_ALREADY_OPEN", 1),
            ("X_LINK_COMMUNICATION_NOT_OPEN", 2),
            ("X_LINK_COMMUNICATION_FAIL", 3),
            ("X_LINK_COMMUNICATION_UNKNOWN_ERROR", 4),
            ("X_LINK_DEVICE_NOT_FOUND", 5),
            ("X_LINK_TIMEOUT", 6),
            ("X_LINK_ERROR", 7),
            ("X_LINK_OUT_OF_MEMORY", 8),
            ("X_LINK_INSUFFICIENT_PERMISSIONS", 9),
            ("X_LINK_DEVICE_ALREADY_IN_USE", 10),
            ("X_LINK_NOT_IMPLEMENTED", 11),
            ("X_LINK_INIT_USB_ERROR", 12),
            ("X_LINK_INIT_TCP_IP_ERROR", 13),
            ("X_LINK_INIT_PCIE_ERROR", 16),
        ],
    ),
]


@pytest.mark.parametrize("enum, members", XLINK_ENUMS, ids=lambda p: getattr(p, "__name__", ""))
def test_xlink_enumerations_have_their_members_and_module_attributes(enum, members):
    assert list(enum.__members__) == [name for name, _ in members]
    for name, number in members:
        member = getattr(enum, name)
        assert int(member) == number
        assert member == number  # unscoped: equal to plain integers
        assert getattr(v, name) is member or getattr(v, name) == member


def test_aliased_state_reads_as_the_first_member():
    assert v.X_LINK_BOOTED_NON_EXCLUSIVE == v.X_LINK_FLASH_BOOTED
    assert v.X_LINK_BOOTED_NON_EXCLUSIVE.name == "X_LINK_FLASH_BOOTED"
    assert v.XLinkError_t(16) == v.X_LINK_INIT_PCIE_ERROR
    assert v.XLinkError_t(14).name == "???"
    assert v.X_LINK_TCP_IP == v.XLinkProtocol.X_LINK_TCP_IP
    with pytest.raises(TypeError):
        v.X_LINK_BOOTED < v.X_LINK_UNBOOTED  # noqa: B015  no ordering


def test_default_device_info_and_device_desc_differ_in_protocol():
    info = v.DeviceInfo()
    assert (info.name, info.deviceId) == ("", "")
    assert (info.state, info.protocol, info.platform, info.status) == (
        v.X_LINK_ANY_STATE,
        v.X_LINK_ANY_PROTOCOL,
        v.X_LINK_ANY_PLATFORM,
        v.X_LINK_SUCCESS,
    )
    desc = v.DeviceDesc()
    assert desc.protocol == v.X_LINK_USB_VSC
    assert (desc.platform, desc.state, desc.status, desc.name, desc.mxid) == (
        v.X_LINK_ANY_PLATFORM,
        v.X_LINK_ANY_STATE,
        v.X_LINK_SUCCESS,
        "",
        "",
    )


def test_device_info_constructors():
    info = v.DeviceInfo("dev", "ID1", v.X_LINK_BOOTED, v.X_LINK_TCP_IP, v.X_LINK_MYRIAD_X, v.X_LINK_TIMEOUT)
    assert (info.name, info.deviceId, info.state, info.protocol, info.platform, info.status) == (
        "dev",
        "ID1",
        v.X_LINK_BOOTED,
        v.X_LINK_TCP_IP,
        v.X_LINK_MYRIAD_X,
        v.X_LINK_TIMEOUT,
    )
    with pytest.raises(TypeError):
        v.DeviceInfo("dev", "ID1", 1, 4, 2480, 0)
    assert v.DeviceInfo("192.168.1.44").protocol == v.X_LINK_TCP_IP
    assert v.DeviceInfo("192.168.1.44").name == "192.168.1.44"
    assert v.DeviceInfo("1.3-ma2480").protocol == v.X_LINK_ANY_PROTOCOL
    assert v.DeviceInfo(b"EMULATED-0000000007").deviceId == "EMULATED-0000000007"
    local = v.DeviceInfo.local()
    assert (local.state, local.protocol) == (v.X_LINK_BOOTED, v.X_LINK_LOCAL_SHDMEM)
    with pytest.raises(TypeError):
        info.state = 1


def test_device_info_from_desc_and_back():
    desc = v.DeviceDesc()
    desc.name = "1.1"
    desc.mxid = "ABC"
    desc.state = v.X_LINK_UNBOOTED
    desc.protocol = v.X_LINK_USB_VSC
    info = v.DeviceInfo(desc)
    assert (info.name, info.deviceId, info.getDeviceId(), info.state) == ("1.1", "ABC", "ABC", v.X_LINK_UNBOOTED)
    back = info.getXLinkDeviceDesc()
    assert (back.name, back.mxid, back.state) == ("1.1", "ABC", v.X_LINK_UNBOOTED)


def test_device_info_has_identity_equality_and_a_core_repr():
    a, b = v.DeviceInfo("X"), v.DeviceInfo("X")
    assert a != b
    assert repr(a) == str(a)
    assert repr(a).startswith("DeviceInfo(")


@pytest.mark.parametrize(
    "field, value, expected",
    [
        ("name", "n" * 70, "n" * 64),
        ("mxid", "m" * 32, "m" * 32),
        ("mxid", "m" * 40, "m" * 32),
        ("name", "ab\0cd", "ab"),
        ("name", b"raw", "raw"),
        ("mxid", bytearray(b"arr"), "arr"),
    ],
)
def test_fixed_text_fields_are_bounded(field, value, expected):
    desc = v.DeviceDesc()
    setattr(desc, field, value)
    assert getattr(desc, field) == expected
    # The neighbouring field is untouched by a full-length write.
    assert desc.state == v.X_LINK_ANY_STATE


def test_a_cut_multibyte_character_cannot_be_read():
    desc = v.DeviceDesc()
    desc.mxid = "a" * 31 + "é"  # the cut at 32 bytes splits the character
    with pytest.raises(UnicodeDecodeError):
        desc.mxid  # noqa: B018 (the read itself is what the test checks)


@pytest.mark.parametrize(
    "kind, caught, not_caught",
    [
        ("write", (v.XLinkWriteError, v.XLinkError, RuntimeError), v.XLinkReadError),
        ("read", (v.XLinkReadError, v.XLinkError, RuntimeError), v.XLinkWriteError),
        ("xlink", (v.XLinkError, RuntimeError), v.XLinkReadError),
    ],
)
def test_xlink_errors_are_translated_by_type(hooks, kind, caught, not_caught):
    for cls in caught:
        with pytest.raises(cls):
            hooks.raise_core_error(kind, "boom")
    try:
        hooks.raise_core_error(kind, "boom")
    except not_caught:
        pytest.fail("caught as the wrong XLink error")
    except v.XLinkError:
        pass


def test_xlink_exception_hierarchy_and_names():
    assert issubclass(v.XLinkError, RuntimeError)
    assert issubclass(v.XLinkReadError, v.XLinkError) and issubclass(v.XLinkWriteError, v.XLinkError)
    assert not issubclass(v.XLinkWriteError, v.XLinkReadError)
    assert v.XLinkError.__module__ == "vantrel"
    assert v.XLinkWriteError.__name__ == "XLinkWriteError"


def test_write_error_message_is_the_core_text(hooks):
    with pytest.raises(v.XLinkWriteError, match=r"^Couldn't write data to stream: 'stream'"):
        hooks.raise_core_error("write", "")


class TestXLinkConnection:
    def test_searches_with_no_devices_return_empty_results(self, no_devices):
        assert v.XLinkConnection.getAllConnectedDevices(timeoutMs=50) == []
        found, info = v.XLinkConnection.getFirstDevice(skipInvalidDevice=np.bool_(False))
        assert found is False and isinstance(info, v.DeviceInfo)
        assert v.XLinkConnection.getDeviceById("EMULATED-0000000001", skipInvalidDevice=None)[0] is False

    @pytest.mark.parametrize(
        "call",
        [
            lambda: v.XLinkConnection.getAllConnectedDevices(timeoutMs=1.0),
            lambda: v.XLinkConnection.getAllConnectedDevices(state=1),
            lambda: v.XLinkConnection.getFirstDevice(skipInvalidDevice="no"),
            lambda: v.XLinkConnection.getAllConnectedDevices(timeoutMs=2**31),
        ],
    )
    def test_bad_arguments_are_refused(self, call):
        with pytest.raises(TypeError):
            call()

    def test_connecting_to_a_real_device_fails_without_a_transport(self, no_devices):
        with pytest.raises(v.XLinkError, match="no device transport"):
            v.XLinkConnection(v.DeviceInfo("10.0.0.2"))
        with pytest.raises(v.XLinkError):
            v.XLinkConnection.bootBootloader(v.DeviceInfo("10.0.0.2"))

    def test_connections_to_emulated_devices(self, emulated_devices, tmp_path):
        info = emulated_devices[0]
        connection = v.XLinkConnection(info)
        opened = connection.getDeviceInfo()
        assert (opened.deviceId, opened.state) == ("EMULATED-0000000001", v.X_LINK_BOOTED)
        states = {d.deviceId: d.state for d in v.XLinkConnection.getAllConnectedDevices()}
        assert states == {"EMULATED-0000000001": v.X_LINK_BOOTED, "EMULATED-0000000002": v.X_LINK_UNBOOTED}
        with pytest.raises(v.XLinkError, match="already in use"):
            v.XLinkConnection(info)
        del connection
        # Firmware as a list of integers reaches the byte-vector overload; bytes
        # are taken as a path.
        firmware = v.XLinkConnection(info, [1, 2, 3])
        del firmware
        path = tmp_path / "fw.bin"
        path.write_bytes(b"\x01")
        v.XLinkConnection(info, str(path))
        with pytest.raises(RuntimeError, match="Cannot read device firmware file"):
            v.XLinkConnection(info, bytes(str(tmp_path / "missing.bin"), "utf-8"))

    def test_global_profiling_data(self):
        data = v.XLinkConnection.getGlobalProfilingData()
        assert data.numBytesWritten >= 0 and data.numBytesRead >= 0
