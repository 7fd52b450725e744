"""Log, crash-dump and reconnection callbacks of emulated devices, crash dumps fetched from them."""

import json
import queue
import stat
import tarfile
import threading
import time

import pytest
import vantrel as v

Status = v.Device.ReconnectionStatus


def wait_for(items, count, timeout=5.0):
    got = []
    for _ in range(count):
        got.append(items.get(timeout=timeout))
    return got


def test_reconnection_status_enumeration():
    assert [(name, int(member)) for name, member in Status.__members__.items()] == [
        ("RECONNECT_FAILED", 2),
        ("RECONNECTED", 0),
        ("RECONNECTING", 1),
    ]
    assert not hasattr(v.DeviceBase, "ReconnectionStatus")
    assert not hasattr(v.Device, "RECONNECTED")


class TestLogCallbacks:
    @pytest.mark.timeout(30)
    def test_messages_arrive_on_another_thread_at_the_set_level(self, device):
        received = queue.Queue()
        main = threading.get_ident()

        def callback(message):
            received.put((threading.get_ident(), message))
            return "ignored"

        first = device.addLogCallback(callback)
        second = device.addLogCallback(callback)
        assert first != second
        device.setLogLevel(v.LogLevel.INFO)
        device.setSystemInformationLoggingRate(50)
        (thread, message), _ = wait_for(received, 2)
        assert thread != main
        assert isinstance(message, v.LogMessage)
        assert message.level == v.LogLevel.INFO and message.nodeIdName == "system"
        assert message.payload.startswith("Memory Usage - DDR:")
        assert device.removeLogCallback(first) is True
        assert device.removeLogCallback(first) is False
        assert device.removeLogCallback(12345) is False
        with pytest.raises(TypeError):
            device.removeLogCallback(2**31)

    @pytest.mark.timeout(30)
    def test_nothing_below_the_device_level_is_delivered(self, device):
        received = queue.Queue()
        device.setSystemInformationLoggingRate(100)
        device.setLogLevel(v.LogLevel.WARN)
        device.addLogCallback(received.put)
        with pytest.raises(queue.Empty):
            received.get(timeout=0.3)
        device.crashDevice()  # a critical message passes the level
        message = received.get(timeout=5)
        assert message.level == v.LogLevel.CRITICAL and "crashDevice" in message.payload

    @pytest.mark.parametrize("callback", [None, 5, "text"])
    def test_non_callables_are_refused(self, device, callback):
        with pytest.raises(TypeError):
            device.addLogCallback(callback)

    @pytest.mark.timeout(30)
    def test_closing_from_inside_a_callback(self, device):
        closed = threading.Event()

        def callback(message):
            device.close()
            closed.set()

        device.addLogCallback(callback)
        device.setLogLevel(v.LogLevel.INFO)
        device.setSystemInformationLoggingRate(100)
        assert closed.wait(5)
        assert device.isClosed()


class TestCrashHandling:
    @pytest.mark.timeout(30)
    def test_crash_callback_changes_reach_the_stored_dump(self, device, hooks):
        delivered = queue.Queue()

        def callback(dump):
            dump["by_item"] = 1
            dump.extra["in_place"] = [1, 2]  # pending until the write-back after the call
            delivered.put(dump)

        statuses = queue.Queue()
        device.registerCrashdumpCallback(callback)
        device.setMaxReconnectionAttempts(1, statuses.put)
        assert device.hasCrashed() is False
        device.crashDevice()
        dump = delivered.get(timeout=5)
        assert type(dump) is v.CrashDumpZQV2
        assert dump.deviceId == "EMULATED-0000000001"
        assert dump.crashReports.crashReports[0].errorSource == "EMULATED_CRASH"
        assert wait_for(statuses, 2) == [Status.RECONNECTING, Status.RECONNECTED]
        assert all(isinstance(s, Status) for s in (Status.RECONNECTING,))
        assert hooks.last_collected_crash_extra(device) == {"by_item": 1, "in_place": [1, 2]}
        assert device.isClosed() is False and device.hasCrashed() is False

    @pytest.mark.timeout(30)
    def test_a_raising_crash_callback_skips_the_write_back(self, device, hooks):
        called = threading.Event()

        def callback(dump):
            dump.extra["pending"] = True
            called.set()
            raise RuntimeError("callback failed on purpose")

        statuses = queue.Queue()
        device.registerCrashdumpCallback(callback)
        device.setMaxReconnectionAttempts(1, statuses.put)
        device.crashDevice()
        assert called.wait(5)
        assert wait_for(statuses, 2) == [Status.RECONNECTING, Status.RECONNECTED]
        assert hooks.last_collected_crash_extra(device) == {}

    def test_crash_callback_must_be_callable(self, device):
        with pytest.raises(TypeError):
            device.registerCrashdumpCallback(None)
        device.registerCrashdumpCallback(lambda dump: None)
        assert device.removeCrashdumpCallback() is None

    def test_reconnection_limit_is_checked(self, device):
        device.setMaxReconnectionAttempts(0)
        device.setMaxReconnectionAttempts(3, None)
        with pytest.raises(TypeError):
            device.setMaxReconnectionAttempts(2147483648)
        with pytest.raises(TypeError):
            device.setMaxReconnectionAttempts(1, "not callable")

    @pytest.mark.timeout(30)
    def test_without_reconnection_a_crash_closes_and_the_dump_stays(self, emulated_devices):
        device = v.Device(emulated_devices[0])
        device.setLogOutputLevel(v.LogLevel.OFF)
        device.setMaxReconnectionAttempts(0)
        device.crashDevice()
        for _ in range(500):
            if device.isClosed():
                break
            threading.Event().wait(0.01)
        assert device.isClosed() and device.hasCrashed()
        with v.Device(emulated_devices[0]) as again:
            assert again.hasCrashDump() is True
            dump = again.getCrashDump(False)
            assert type(dump) is v.CrashDumpZQV2 and again.hasCrashDump() is True
            assert again.getCrashDump().crashReports.crashReports[0].errorSource == "EMULATED_CRASH"
            assert again.hasCrashDump() is False
            empty = again.getCrashDump()
            assert type(empty) is v.CrashDumpZQV2 and empty.crashReports.crashReports == []

    def test_state_snapshot(self, device):
        state = device.getState()
        assert type(state) is v.CrashDumpZQV2
        assert [r.errorSource for r in state.crashReports.crashReports] == ["STATE_SNAPSHOT", "STATE_SNAPSHOT"]

    @pytest.mark.timeout(30)
    def test_collected_dumps_are_stored_in_the_crash_dump_folder(self, device, tmp_path, monkeypatch):
        monkeypatch.setenv("VANTREL_CRASHDUMP_DIR", str(tmp_path))
        statuses = queue.Queue()
        device.registerCrashdumpCallback(lambda dump: dump.__setitem__("note", "from the callback"))
        device.setMaxReconnectionAttempts(1, statuses.put)
        device.crashDevice()
        wait_for(statuses, 2)
        (stored,) = tmp_path.iterdir()
        with tarfile.open(stored) as archive:
            extra = json.load(archive.extractfile("extra.json"))
            metadata = json.load(archive.extractfile("metadata.json"))
        assert extra == {"note": "from the callback"}
        assert metadata["deviceId"] == "EMULATED-0000000001"
        assert type(v.CrashDump.load(stored)) is v.CrashDumpZQV2

    @pytest.mark.timeout(60)
    def test_a_stored_dump_never_follows_a_link_planted_at_its_name(
        self, device, tmp_path, monkeypatch, shared_folder, other_account
    ):
        # The folder is shared: another account plants links at the names of the next half minute's dumps.
        victim = tmp_path / "settings.conf"
        victim.write_text("the user's own settings\n")
        now = int(time.time())
        names = [
            time.strftime("crashdump_EMULATED-0000000001_%Y-%m-%dT%H:%M:%SZ.tar", time.gmtime(now + s))
            for s in range(-2, 30)
        ]
        other_account(
            'cd "$1" && victim=$2 && shift 2 && for n in "$@"; do ln -s "$victim" "$n"; done',
            shared_folder,
            victim,
            *names,
        )
        monkeypatch.setenv("VANTREL_CRASHDUMP_DIR", str(shared_folder))
        statuses = queue.Queue()
        device.setMaxReconnectionAttempts(1, statuses.put)
        device.crashDevice()
        wait_for(statuses, 2)
        assert victim.read_text() == "the user's own settings\n"
        (stored,) = [p for p in shared_folder.iterdir() if not p.is_symlink()]
        assert stored.name.startswith("crashdump_EMULATED-0000000001_") and stored.suffix == ".tar"
        assert stat.S_IMODE(stored.stat().st_mode) == 0o600
        assert type(v.CrashDump.load(stored)) is v.CrashDumpZQV2


# A Python exception in any callback is reported and the process goes on.
RAISING_CALLBACKS = """
import queue, vantrel as v
device = v.Device(v.DeviceInfo("EMULATED-0000000001"))
device.setLogOutputLevel(v.LogLevel.OFF)
delivered = queue.Queue()
def log(message):
    delivered.put(message)
    raise ValueError("log callback failed on purpose")
def crash(dump):
    raise KeyError("crash callback failed on purpose")
statuses = queue.Queue()
def reconnection(status):
    statuses.put(status)
    raise RuntimeError("reconnection callback failed on purpose")
device.addLogCallback(log)
device.registerCrashdumpCallback(crash)
device.setMaxReconnectionAttempts(1, reconnection)
device.setLogLevel(v.LogLevel.INFO)
device.setSystemInformationLoggingRate(50)
for _ in range(3):
    delivered.get(timeout=5)
device.crashDevice()
print([statuses.get(timeout=5).name for _ in range(2)])
print("open" if not device.isClosed() else "closed")
device.close()
print("done")
"""


@pytest.mark.timeout(60)
def test_exceptions_in_callbacks_never_end_the_process(python_run):
    result = python_run(RAISING_CALLBACKS, env={"VANTREL_EMULATED_DEVICES": "1"}, timeout=50)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split("\n")[:3] == ["['RECONNECTING', 'RECONNECTED']", "open", "done"]
    for text in (
        "Log callback raised",
        "log callback failed on purpose",
        "Crash dump callback raised",
        "crash callback failed on purpose",
        "Reconnection callback raised",
    ):
        assert text in result.stderr


# The device's thread waits for the interpreter lock inside a callback while
# the main thread, holding the lock, drops the last reference to the device.
DESTROY_WHILE_CALLING_BACK = """
import gc, threading, time, vantrel as v
for round in range(20):
    device = v.Device(v.DeviceInfo("EMULATED-0000000001"))
    device.setLogOutputLevel(v.LogLevel.OFF)
    seen = threading.Event()
    device.addLogCallback(lambda message: seen.set())
    device.setLogLevel(v.LogLevel.INFO)
    device.setSystemInformationLoggingRate(1000)
    seen.wait(5)
    end = time.monotonic() + 0.02
    while time.monotonic() < end:  # keep the lock busy so the callback has to wait
        pass
    del device
    gc.collect()
print("no deadlock")
"""


@pytest.mark.timeout(60)
def test_destroying_a_device_does_not_deadlock_with_its_callbacks(python_run):
    result = python_run(DESTROY_WHILE_CALLING_BACK, env={"VANTREL_EMULATED_DEVICES": "1"}, timeout=40)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "no deadlock"


# Devices still open at exit, with callbacks firing: they are closed while the
# interpreter can still run their callbacks, so exit is clean.
EXIT_WITH_OPEN_DEVICES = """
import time, vantrel as v
device = v.Device(v.DeviceInfo("EMULATED-0000000001"))
pipeline = v.Pipeline(v.Device(v.DeviceInfo("EMULATED-0000000002")))
for d in (device, pipeline.getDefaultDevice()):
    d.setLogOutputLevel(v.LogLevel.OFF)
    d.addLogCallback(lambda message: None)
    d.registerCrashdumpCallback(lambda dump: None)
    d.setLogLevel(v.LogLevel.INFO)
    d.setSystemInformationLoggingRate(1000)
time.sleep(0.05)
print("exiting")
"""


@pytest.mark.timeout(120)
def test_exit_with_devices_open_and_callbacks_running(python_run):
    for _ in range(5):
        result = python_run(EXIT_WITH_OPEN_DEVICES, env={"VANTREL_EMULATED_DEVICES": "2"}, timeout=20)
        assert result.returncode == 0, result.stderr
        assert result.stdout.strip() == "exiting"
