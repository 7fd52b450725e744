"""Device searches, opening by search, the interpreter lock around searches, Ctrl-C, the host clock."""

import datetime
import threading
import time

import pytest
import vantrel as v
from support import ticks_during


class TestEmptySearches:
    @pytest.mark.timeout(30)
    @pytest.mark.parametrize("timeout", [datetime.timedelta(milliseconds=400), 0.4])
    def test_timed_search_waits_its_time_with_the_lock_released(self, no_devices, timeout):
        (found, info), elapsed, counted = ticks_during(lambda: v.DeviceBase.getAnyAvailableDevice(timeout))
        assert found is False and isinstance(info, v.DeviceInfo)
        assert 0.38 <= elapsed < 5
        assert counted > 0  # the other thread ran during the search

    @pytest.mark.timeout(30)
    def test_searching_constructor_fails_after_the_default_search_time(self, no_devices):
        assert v.DeviceBase.getDefaultSearchTime() == datetime.timedelta(milliseconds=200)
        for cls in (v.Device, v.DeviceBase):

            def attempt():
                with pytest.raises(RuntimeError) as raised:
                    cls()  # noqa: B023 (called within this iteration)
                assert str(raised.value) == "No available devices"  # its notes stand beside the text

            _, elapsed, counted = ticks_during(attempt)
            assert elapsed >= 0.19 and counted > 0

    # The text stays the search's own; the hint for a newcomer stands beside it.
    @pytest.mark.timeout(30)
    @pytest.mark.parametrize("search", [v.Device, v.DeviceBase, v.Pipeline], ids=lambda cls: cls.__name__)
    def test_no_device_says_how_to_get_emulated_devices(self, no_devices, search):
        with pytest.raises(RuntimeError) as raised:
            search()
        assert str(raised.value) == "No available devices"
        (note,) = raised.value.__notes__
        assert "no device transport" in note and "VANTREL_EMULATED_DEVICES=1" in note

    @pytest.mark.timeout(30)
    def test_every_search_finds_nothing(self, no_devices):
        assert v.DeviceBase.getAnyAvailableDevice()[0] is False
        assert v.Device.getFirstAvailableDevice()[0] is False
        assert v.DeviceBase.getAllAvailableDevices() == []
        assert v.DeviceBase.getAllConnectedDevices() == []
        assert v.DeviceBase.getDeviceById("EMULATED-0000000001")[0] is False
        assert v.Device.getDeviceByIdOrName("emulated-1")[0] is False
        assert v.DeviceBase.isInSetupMode("192.168.1.1") is None

    def test_integer_timeouts_are_refused(self, no_devices):
        with pytest.raises(TypeError):
            v.DeviceBase.getAnyAvailableDevice(2)

    @pytest.mark.timeout(30)
    def test_a_sub_millisecond_timeout_truncates(self, no_devices):
        start = time.monotonic()
        assert v.DeviceBase.getAnyAvailableDevice(datetime.timedelta(microseconds=1999))[0] is False
        assert time.monotonic() - start < 1.0


def test_default_search_time_is_a_timedelta(monkeypatch):
    monkeypatch.delenv("VANTREL_SEARCH_TIMEOUT", raising=False)
    assert v.DeviceBase.getDefaultSearchTime() == datetime.timedelta(seconds=3)
    assert v.Device.getDefaultSearchTime() == v.DeviceBase.getDefaultSearchTime()


def test_host_clock():
    first = v.Clock.now()
    second = v.Clock.now()
    assert isinstance(first, datetime.timedelta)
    assert second >= first
    with pytest.raises(TypeError):
        v.Clock()


def test_embedded_device_binary():
    image = v.DeviceBase.getEmbeddedDeviceBinary(False)
    assert isinstance(image, v.VectorUInt8)
    text = bytes(image).decode()
    assert "openvino=universal" in text and "usb2Mode=0" in text
    assert (
        bytes(v.DeviceBase.getEmbeddedDeviceBinary(True, v.OpenVINO.Version.VERSION_2021_4))
        .decode()
        .count("openvino=2021.4")
        == 1
    )
    config = v.Device.Config()
    config.board.usb.maxSpeed = v.UsbSpeed.HIGH
    assert "usb2Mode=1" in bytes(v.DeviceBase.getEmbeddedDeviceBinary(config)).decode()
    assert config.board.usb.maxSpeed == v.UsbSpeed.HIGH


def test_global_profiling_data():
    assert isinstance(v.DeviceBase.getGlobalProfilingData(), v.ProfilingData)


class TestEmulatedSearches:
    def test_searches_find_the_emulated_devices(self, emulated_devices):
        found, info = v.DeviceBase.getAnyAvailableDevice()
        assert found and info.deviceId == "EMULATED-0000000001" and info.state == v.X_LINK_UNBOOTED
        assert [d.name for d in v.DeviceBase.getAllAvailableDevices()] == ["emulated-1", "emulated-2"]
        assert v.DeviceBase.getDeviceByIdOrName("emulated-2")[1].deviceId == "EMULATED-0000000002"
        assert v.DeviceBase.isInSetupMode("emulated-2") is False

    @pytest.mark.timeout(30)
    def test_devices_in_use_are_counted(self, emulated_devices):
        with v.Device(emulated_devices[0]), v.Device(emulated_devices[1]):
            with pytest.raises(RuntimeError) as raised:
                v.Device()
            assert len(v.DeviceBase.getAllConnectedDevices()) == 2
        assert str(raised.value) == "No available devices (2 connected, but in use)"
        (note,) = raised.value.__notes__
        assert "emulated-1 (EMULATED-0000000001), emulated-2 (EMULATED-0000000002)" in note

    def test_searching_constructors_open_the_first_available_device(self, emulated_devices):
        with v.Device() as first, v.DeviceBase(v.UsbSpeed.HIGH) as second:
            assert type(first) is v.Device and type(second) is v.DeviceBase
            assert isinstance(first, v.DeviceBase)
            assert (first.getDeviceId(), second.getDeviceId()) == ("EMULATED-0000000001", "EMULATED-0000000002")
            assert second.getUsbSpeed() == v.UsbSpeed.HIGH

    # Four searches at once over four free devices: a search that finds a device another one opens first moves on
    # to the next free one. Enough rounds that a lost race shows.
    @pytest.mark.timeout(120)
    @pytest.mark.parametrize(
        "open_one, device_of",
        [
            (v.Device, lambda device: device),
            (lambda: v.DeviceBase(v.UsbSpeed.HIGH), lambda device: device),
            (v.Pipeline, lambda pipeline: pipeline.getDefaultDevice()),
        ],
        ids=["Device", "DeviceBase(maxUsbSpeed)", "Pipeline"],
    )
    def test_concurrent_searches_each_open_a_free_device(self, emulated_devices, monkeypatch, open_one, device_of):
        monkeypatch.setenv("VANTREL_EMULATED_DEVICES", "4")
        for _ in range(15):
            barrier = threading.Barrier(4)
            opened, failed = [], []

            def search(barrier=barrier, opened=opened, failed=failed):
                barrier.wait()
                try:
                    opened.append(device_of(open_one()))
                except RuntimeError as e:
                    failed.append(str(e))

            threads = [threading.Thread(target=search) for _ in range(4)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            ids = sorted(device.getDeviceId() for device in opened)
            for device in opened:
                device.close()
            assert failed == []
            assert ids == [f"EMULATED-000000000{n}" for n in range(1, 5)]

    @pytest.mark.timeout(30)
    def test_a_named_device_in_use_still_fails(self, emulated_devices):
        with v.Device(emulated_devices[0]):
            with pytest.raises(RuntimeError, match="already in use"):
                v.Device(emulated_devices[0])


# Ctrl-C ends a search on the main thread with KeyboardInterrupt, long before
# its time is over; Pipeline() searches for its device the same way, and so
# does every static search.
@pytest.mark.timeout(60)
@pytest.mark.parametrize(
    "call",
    [
        "v.Device()",
        "v.DeviceBase()",
        "v.Pipeline()",
        "v.DeviceBase.getAnyAvailableDevice()",
        "v.Device.getAnyAvailableDevice(datetime.timedelta(seconds=20))",
        "v.XLinkConnection.getAllConnectedDevices(timeoutMs=20000)",
    ],
)
def test_ctrl_c_aborts_a_search(ctrl_c_run, call):
    report = ctrl_c_run(
        call, setup="import datetime", env={"VANTREL_EMULATED_DEVICES": "", "VANTREL_SEARCH_TIMEOUT": "20000"}
    )
    assert report["outcome"] == "interrupted"
    assert report["elapsed"] < 5
