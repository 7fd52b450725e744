import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
from pathlib import Path

import pytest

# A shell without job control starts background commands with Ctrl-C ignored, and
# an ignored signal stays ignored in every interpreter the tests start, so their
# Ctrl-C tests would hang. A handler (unlike "ignore") is reset by exec.
if signal.getsignal(signal.SIGINT) is signal.SIG_IGN:
    signal.signal(signal.SIGINT, signal.default_int_handler)

_hooks_dir = os.environ.get("VANTREL_TEST_HOOKS_DIR")
TESTS = str(Path(__file__).resolve().parent)
if _hooks_dir:
    sys.path.insert(0, _hooks_dir)


@pytest.fixture
def module_without(tmp_path):
    """A copy of the installed module in tmp_path whose library `name` (beside its core library) is missing;
    returns the path of the missing file. Run code on it with PYTHONPATH set to tmp_path."""

    def copy(name):
        import vantrel

        installed = Path(vantrel.__file__).parent
        shutil.copy2(vantrel.__file__, tmp_path)
        shutil.copytree(installed / "quillan.dylibs", tmp_path / "quillan.dylibs")
        missing = tmp_path / "quillan.dylibs" / name
        missing.unlink()
        return missing

    return copy


def _nobody():
    """The `nobody` account when this process may act as it (it runs as root), else why not."""
    if os.geteuid() != 0:
        return None, "acting as a second account needs root"
    try:
        return pwd.getpwnam("nobody"), ""
    except KeyError:
        return None, "this machine has no 'nobody' account"


@pytest.fixture
def other_account():
    """Runs a shell script as the `nobody` account, as another user of the machine would (skips where the tests
    cannot act as it). The script gets the arguments after it as $1, $2, ..."""
    account, reason = _nobody()
    if account is None:
        pytest.skip(reason)

    def run(script, *args, timeout=30):
        return subprocess.run(
            ["/bin/sh", "-c", script, "sh", *map(str, args)],
            user=account.pw_uid,
            group=account.pw_gid,
            extra_groups=[],
            env={"PATH": "/usr/bin:/bin"},
            cwd="/",
            capture_output=True,
            text=True,
            timeout=timeout,
            check=True,
        )

    run.uid = account.pw_uid
    return run


@pytest.fixture
def shared_folder():
    """A folder every account may write (mode 0777, no sticky bit), outside the test's own private tmp_path."""
    folder = Path(tempfile.mkdtemp(prefix="vantrel-shared-"))
    folder.chmod(0o777)
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture(scope="session")
def hooks():
    """The test-only module that reaches the converter and the core's records."""
    if not _hooks_dir:
        pytest.skip("VANTREL_TEST_HOOKS_DIR is not set (run the tests through scripts/test.sh)")
    # The module first (not in sorted order): the hooks share its core library and register only the
    # classes it lacks.
    import vantrel  # noqa: F401, I001
    import _vantrel_test_hooks

    return _vantrel_test_hooks


def _child_env(env):
    """The environment of a child interpreter: the test hooks and tests/ (for `support`) on its path."""
    full_env = dict(os.environ)
    full_env["PYTHONPATH"] = os.pathsep.join(filter(None, [_hooks_dir, TESTS, full_env.get("PYTHONPATH")]))
    full_env.update(env or {})
    return full_env


def run_python(code, *, env=None, python=sys.executable, timeout=60):
    """Runs code in a fresh interpreter; returns the completed process."""
    return subprocess.run(
        [python, "-c", textwrap.dedent(code)],
        capture_output=True,
        text=True,
        env=_child_env(env),
        timeout=timeout,
    )


def start_python(code, *, env=None, python=sys.executable):
    """Starts code in a fresh interpreter, its output piped as text; returns the running process."""
    return subprocess.Popen(
        [python, "-c", textwrap.dedent(code)],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
        env=_child_env(env),
    )


@pytest.fixture
def python_run():
    return run_python


@pytest.fixture
def python_start():
    return start_python


_CTRL_C_HARNESS = """
import json, os, signal, threading, time
import vantrel as v
{setup}
report = {{}}
threading.Timer({delay}, os.kill, (os.getpid(), signal.SIGINT)).start()
start = time.monotonic()
try:
{call}
    report["outcome"] = "returned"
except KeyboardInterrupt:
    report["outcome"] = "interrupted"
report["elapsed"] = time.monotonic() - start
{after}
print(json.dumps(report))
"""


def run_with_ctrl_c(call, *, setup="", after="", delay=0.3, env=None, timeout=50):
    """Runs `call` in a fresh interpreter (`vantrel` imported as `v`, after
    `setup`) and presses Ctrl-C `delay` seconds into it.

    Returns the report the child prints: "outcome" ("interrupted" or
    "returned"), "elapsed" seconds from the start of the call, and whatever
    `after` stores in `report`. A hang fails only the one test.
    """
    code = _CTRL_C_HARNESS.format(
        setup=textwrap.dedent(setup),
        call=textwrap.indent(textwrap.dedent(call).strip(), "    "),
        after=textwrap.dedent(after),
        delay=delay,
    )
    result = run_python(code, env=env, timeout=timeout)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout.splitlines()[-1])


@pytest.fixture
def ctrl_c_run():
    return run_with_ctrl_c


@pytest.fixture
def emulated_devices(monkeypatch):
    """Two emulated devices (VANTREL_EMULATED_DEVICES=2) and a short search time.

    Yields the descriptions of both; the core reads the variables on every
    search, so setting them for one test is enough. What the devices keep
    across reboots (EEPROMs, crash dumps) is put back afterwards, when the
    test hooks are available.
    """
    import vantrel

    monkeypatch.setenv("VANTREL_EMULATED_DEVICES", "2")
    monkeypatch.setenv("VANTREL_SEARCH_TIMEOUT", "300")
    yield [vantrel.DeviceInfo("EMULATED-0000000001"), vantrel.DeviceInfo("EMULATED-0000000002")]
    if _hooks_dir:
        import _vantrel_test_hooks

        _vantrel_test_hooks.reset_emulated_devices()


@pytest.fixture
def device(emulated_devices):
    """The first emulated device, open for the test."""
    import vantrel

    with vantrel.Device(emulated_devices[0]) as opened:
        yield opened


@pytest.fixture
def host_pipeline():
    """A host-only pipeline, stopped at the end of the test."""
    import vantrel

    p = vantrel.Pipeline(False)
    yield p
    p.stop()


@pytest.fixture
def device_pipeline(device):
    """A pipeline on the first emulated device, stopped at the end of the test."""
    import vantrel

    p = vantrel.Pipeline(device)
    yield p
    p.stop()


@pytest.fixture(params=["host", "emulated device"])
def host_or_device_pipeline(request):
    """A host-only pipeline, then one on the first emulated device; stopped at the end of the test."""
    return request.getfixturevalue("host_pipeline" if request.param == "host" else "device_pipeline")


def _record_clip(path, images, interval_ms=20):
    """Writes BGR images (H x W x 3, uint8) as a clip with RecordVideo, one
    frame every interval_ms, numbered from 0; returns the path."""
    import time
    from datetime import timedelta

    import vantrel

    with vantrel.Pipeline(False) as pipeline:
        rec = pipeline.create(vantrel.node.RecordVideo).setRecordVideoFile(path)
        queue = rec.input.createInputQueue(len(images), True)
        pipeline.start()
        for i, image in enumerate(images):
            f = vantrel.ImgFrame()
            f.setCvFrame(image, vantrel.ImgFrame.Type.BGR888i)
            f.setSequenceNum(i)
            f.setTimestamp(timedelta(milliseconds=interval_ms * i))
            queue.send(f)
        while rec.input.getSize() > 0:
            time.sleep(0.01)
        time.sleep(0.3)
        pipeline.stop()
    return path


@pytest.fixture
def record_clip():
    """Writes images as a video clip for replays (see _record_clip)."""
    return _record_clip


def _message_source():
    import threading

    import vantrel

    class MessageSource(vantrel.node.ThreadedHostNode):
        """Sends the messages given on `output` (each send returns once the linked input holds it), then sets `sent`."""

        def __init__(self, messages):
            super().__init__()
            self.messages = list(messages)
            kinds = {m.getDatatype() for m in self.messages}
            self.output = self.createOutput(possibleDatatypes=[vantrel.Node.DatatypeHierarchy(k, False) for k in kinds])
            self.sent = threading.Event()

        def run(self):
            for message in self.messages:
                self.output.send(message)
            self.sent.set()

    return MessageSource


@pytest.fixture
def message_source():
    """A host node class that sends a list of messages: `pipeline.create(message_source, messages)`."""
    return _message_source()


@pytest.fixture
def archive_from_bytes(tmp_path):
    """Opens archive bytes as an NNArchive through a file of their own (NNArchive takes paths)."""
    import itertools

    import vantrel

    names = itertools.count()

    def open_archive(data, *args, **kwargs):
        path = tmp_path / f"archive-{next(names)}.bin"
        path.write_bytes(data)
        return vantrel.NNArchive(path, *args, **kwargs)

    return open_archive


@pytest.fixture
def no_devices(monkeypatch):
    """No emulated devices and a short search time: searches find nothing."""
    monkeypatch.delenv("VANTREL_EMULATED_DEVICES", raising=False)
    monkeypatch.setenv("VANTREL_SEARCH_TIMEOUT", "200")


def _hammer(*workers, seconds=0.25, allowed=(), ends=(), then=None):
    """Runs every worker (a callable) in a thread of its own, all started
    together through a threading.Barrier, each calling it over and over for
    `seconds`. The interpreter switches threads as often as it can meanwhile.

    `then`, when given, runs in the caller's thread as soon as the workers
    start (closing what they use); a worker that raises one of `ends` stops
    there, its documented end. Fails on any exception that is not an instance
    of `allowed` or `ends`; returns how many calls each worker made, in order.
    """
    import threading
    import time

    barrier = threading.Barrier(len(workers) + (then is not None))
    counts = [0] * len(workers)
    errors = []

    def run(index, work):
        try:
            barrier.wait(timeout=10)
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                try:
                    work()
                except allowed:
                    pass
                except ends:
                    return
                counts[index] += 1
        except BaseException as error:  # noqa: BLE001  reported below, with its worker
            errors.append((work, error))

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    try:
        threads = [threading.Thread(target=run, args=(i, w), daemon=True) for i, w in enumerate(workers)]
        for thread in threads:
            thread.start()
        if then is not None:
            barrier.wait(timeout=10)
            then()
        for thread in threads:
            thread.join(timeout=seconds + 30)
        assert not any(thread.is_alive() for thread in threads), "a worker hangs"
    finally:
        sys.setswitchinterval(interval)
    if errors:
        work, error = errors[0]
        raise AssertionError(f"{getattr(work, '__name__', work)} raised {error!r}") from error
    return counts


def _read_together(objects, read, workers=4):
    """Reads each of `objects` with `read(object)` from `workers` threads at
    once: the threads meet at a threading.Barrier before each object. Returns,
    for each object, what each thread's read returned, in thread order."""
    import threading

    barrier = threading.Barrier(workers)
    seen = [[None] * workers for _ in objects]

    def run(index):
        # The same threads for every object: starting threads is slow on a loaded machine.
        for at, target in enumerate(objects):
            barrier.wait(timeout=10)
            seen[at][index] = read(target)

    threads = [threading.Thread(target=run, args=(i,), daemon=True) for i in range(workers)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(timeout=60)
    assert not any(thread.is_alive() for thread in threads), "a reader hangs"
    return seen


@pytest.fixture
def read_together():
    """Reads objects from several threads at once (see _read_together)."""
    return _read_together


@pytest.fixture
def hammer():
    """Runs writers and readers on one object from several threads at once (see _hammer)."""
    return _hammer
