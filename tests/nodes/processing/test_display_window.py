"""Display under a virtual X server: the window opens, shows the frames, and the
pipeline stops cleanly. The test reads the server's framebuffer (Xvfb -fbdir).
Endpoints that are no X server, and a server that goes away, fail the node and
leave the process alive; a process ends cleanly however soon after a Display
starts."""

import collections
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import threading

import pytest

pytestmark = pytest.mark.timeout(120)

# Runs in a fresh interpreter with DISPLAY set; FBFILE is the server's screen file (XWD).
SHOW_FRAMES = """
import os, sys, time
import numpy as np
import vantrel as v
from vantrel import node

COLOUR_BGR = (40, 180, 220)
H, W = 48, 64

def count_colour(path):
    data = open(path, "rb").read()
    header = np.frombuffer(data[:100], ">u4")
    size, height, bytes_per_line, ncolors = int(header[0]), int(header[5]), int(header[12]), int(header[19])
    pixels = np.frombuffer(data, "<u4", count=height * bytes_per_line // 4, offset=size + 12 * ncolors)
    pixels = pixels.reshape(height, bytes_per_line // 4)
    wanted = (COLOUR_BGR[2] << 16) | (COLOUR_BGR[1] << 8) | COLOUR_BGR[0]
    return int(np.count_nonzero((pixels & 0xFFFFFF) == wanted))

image = np.empty((H, W, 3), np.uint8)
image[:] = COLOUR_BGR
p = v.Pipeline(False)
display = p.create(node.Display)
queue = display.input.createInputQueue()
p.start()
before = count_colour(os.environ["FBFILE"])
shown, sent, deadline = 0, 0, time.monotonic() + 60
while shown < H * W and time.monotonic() < deadline:
    frame = v.ImgFrame()
    frame.setCvFrame(image, v.ImgFrame.Type.BGR888i)
    frame.setSequenceNum(sent)
    queue.send(frame)
    sent += 1
    time.sleep(0.05)
    shown = count_colour(os.environ["FBFILE"])
running = p.isRunning()
p.stop()
print("before", before, "shown", shown, "running", running, "stopped", not p.isRunning())
"""


VirtualScreen = collections.namedtuple("VirtualScreen", "display framebuffer server")


@pytest.fixture
def virtual_screen(tmp_path):
    """A virtual X server on a free display number; yields its DISPLAY, framebuffer file and process."""
    xvfb = shutil.which("Xvfb")
    if xvfb is None:
        pytest.skip("Xvfb is not installed (scripts/setup.sh installs it)")
    server = subprocess.Popen(
        [xvfb, "-displayfd", "1", "-screen", "0", "320x240x24", "-fbdir", str(tmp_path), "-nolisten", "tcp"],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
    )
    try:
        number = server.stdout.readline().strip()  # the server names the display it chose once it is ready
        if not number:
            pytest.skip("Xvfb did not start")
        yield VirtualScreen(f":{number.decode()}", tmp_path / "Xvfb_screen0", server)
    finally:
        server.terminate()
        server.wait(timeout=10)
        server.stdout.close()


def test_display_shows_frames_in_a_window(virtual_screen, python_run):
    display, framebuffer, _ = virtual_screen
    result = python_run(SHOW_FRAMES, env={"DISPLAY": display, "FBFILE": str(framebuffer)}, timeout=100)
    assert result.returncode == 0, result.stderr
    words = result.stdout.split()
    values = dict(zip(words[::2], words[1::2], strict=True))
    assert values["before"] == "0"
    assert int(values["shown"]) >= 48 * 64  # the whole frame (the toolkit may scale the window's picture up)
    assert values["running"] == "True" and values["stopped"] == "True"


def test_display_refuses_an_unreachable_x_server(python_run, tmp_path):
    code = """
    import vantrel as v
    from vantrel import node
    p = v.Pipeline(False)
    p.create(node.Display).input.createInputQueue()
    p.start()
    try:
        p.wait()
    except RuntimeError as error:
        print(error)
    """
    result = python_run(code, env={"DISPLAY": ":9876"}, timeout=60)
    assert "cannot reach the X server of DISPLAY=:9876" in result.stdout, result.stderr


# Starts a Display on DISPLAY; the scenarios below go on from there.
START_DISPLAY = """
import os, sys, time
import numpy as np
import vantrel as v
from vantrel import node
p = v.Pipeline(False)
queue = p.create(node.Display).input.createInputQueue()
p.start()
frame = v.ImgFrame()
frame.setCvFrame(np.full((48, 64, 3), 200, np.uint8), v.ImgFrame.Type.BGR888i)
"""

# The window toolkit starts on the first frame; a node that failed already has closed its input.
SEND_ONE_FRAME = """
try:
    queue.send(frame)
except v.MessageQueue.QueueException:
    pass
"""

# Prints how the pipeline ended, then that the process lives.
REPORT_END = """
try:
    p.wait()
except RuntimeError as error:
    print(error)
print("alive")
"""


def _answer_junk(connection):
    connection.recv(12)
    connection.sendall(b"SSH-2.0-not-an-x-server\r\n" * 4)


def _answer_nothing(connection):
    connection.recv(12)
    connection.recv(1)  # holds the connection until the other side gives up


def _refuse_like_an_x_server(connection):
    # An X server's "Failed" answer: status 0, reason length, protocol 11.0, then the reason.
    connection.recv(12)
    reason = b"no access"
    connection.sendall(bytes([0, len(reason), 11, 0, 0, 0, 1 + len(reason) // 4, 0]) + reason.ljust(12, b"\0"))


@pytest.fixture
def fake_x_endpoint():
    """Listens on a free TCP display of 127.0.0.1 and answers every connection with `answer(connection)`;
    yields a function that takes the answer and returns the DISPLAY value."""
    listener = socket.socket()
    for number in range(150, 400):
        try:
            listener.bind(("127.0.0.1", 6000 + number))
            break
        except OSError:
            continue
    else:
        pytest.skip("no free X display port on 127.0.0.1")
    listener.listen(8)
    listener.settimeout(0.2)
    stop = threading.Event()
    behaviour = {}

    def serve():
        while not stop.is_set():
            try:
                connection, _ = listener.accept()
            except TimeoutError:
                continue
            with connection:
                connection.settimeout(10)
                try:
                    behaviour["answer"](connection)
                except OSError:
                    pass

    server = threading.Thread(target=serve, daemon=True)
    server.start()

    def endpoint(answer):
        behaviour["answer"] = answer
        return f"127.0.0.1:{number}"

    yield endpoint
    stop.set()
    server.join(timeout=10)
    listener.close()


@pytest.mark.parametrize(
    "answer, expected",
    [
        (lambda connection: None, "no working X server (it closed the connection)"),
        (_answer_junk, "no working X server (its answer is not the X protocol's)"),
        (_answer_nothing, "no working X server (it did not answer the connection set-up within 5000 ms)"),
        (_refuse_like_an_x_server, "refused the connection"),
    ],
    ids=["closes", "junk", "silent", "refuses"],
)
def test_display_fails_cleanly_on_an_endpoint_that_is_no_working_x_server(
    fake_x_endpoint, python_run, answer, expected
):
    display = fake_x_endpoint(answer)
    result = python_run(START_DISPLAY + SEND_ONE_FRAME + REPORT_END, env={"DISPLAY": display}, timeout=60)
    assert result.returncode == 0, result.stderr
    assert "Display 'Display' " in result.stdout and expected in result.stdout, result.stdout + result.stderr
    assert result.stdout.rstrip().endswith("alive")


# Ends the process DELAY seconds after the first frame, the pipeline still running: by the end of the script
# (the interpreter stops it at exit), or by the C library's exit() at once (no interpreter shutdown first, as a
# native caller or a crash handler ends it).
EXIT_SOON = (
    START_DISPLAY
    + """
import ctypes
queue.send(frame)
time.sleep(float(os.environ["DELAY"]))
print("ending", flush=True)
if os.environ["END"] == "exit":
    ctypes.CDLL(None).exit(0)
"""
)


# The toolkit takes about a tenth of a second to start: the delays fall before, during and after that.
@pytest.mark.parametrize("delay", [0.0, 0.1, 0.2, 0.3])
@pytest.mark.parametrize("end", ["script", "exit"])
def test_a_process_ends_cleanly_soon_after_a_display_starts(virtual_screen, python_run, end, delay):
    for _ in range(3):
        env = {"DISPLAY": virtual_screen.display, "DELAY": str(delay), "END": end}
        result = python_run(EXIT_SOON, env=env, timeout=30)
        assert (result.returncode, result.stdout) == (0, "ending\n"), result.stderr


# Says when its window is up, and once the test has ended the X server, goes on sending frames until the node
# fails (which closes its input).
SERVER_GOES_AWAY = (
    START_DISPLAY
    + """
queue.send(frame)
time.sleep(1.0)
print("shown", flush=True)
sys.stdin.readline()  # the test ends the X server, then writes a line
from support import wait_for_stop
try:
    wait_for_stop(p, meanwhile=lambda: (queue.send(frame), time.sleep(0.05)))
except v.MessageQueue.QueueException:
    pass
"""
    + REPORT_END
)


def test_display_fails_cleanly_when_the_x_server_goes_away(virtual_screen):
    tests = pathlib.Path(__file__).resolve().parents[2]  # the child imports support
    env = dict(os.environ, DISPLAY=virtual_screen.display, PYTHONPATH=str(tests))
    child = subprocess.Popen(
        [sys.executable, "-c", SERVER_GOES_AWAY],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
        env=env,
    )
    try:
        assert child.stdout.readline() == "shown\n"
        virtual_screen.server.kill()
        virtual_screen.server.wait(timeout=10)
        out, err = child.communicate("go\n", timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert child.returncode == 0, err
    assert "Display 'Display' lost its window on DISPLAY=" + virtual_screen.display in out, out + err
    assert out.rstrip().endswith("alive")


# The toolkits and their client libraries, OpenCV's window module over them, and the X extensions, VA-API and VDPAU
# clients and image loader FFmpeg links (its libraries are loaded only by the media nodes). Xlib and xcb themselves
# are not here: OpenCV's core links them through libGLX, and loads them without a connection.
WINDOW_TOOLKITS = (
    "libQt",
    "libgtk-",
    "libgdk-",
    "libgdk_pixbuf",
    "libwayland-",
    "libopencv_highgui",
    "libX11-xcb",
    "libxcb-",
    "libva.",
    "libva-",
    "libvdpau",
)


def test_import_loads_no_window_toolkit(python_run):
    code = """
    import numpy
    import vantrel
    print("\\n".join(sorted({line.split()[-1] for line in open("/proc/self/maps") if ".so" in line})))
    """
    result = python_run(code, env={"DISPLAY": ""})
    assert result.returncode == 0, result.stderr
    loaded = [path for path in result.stdout.split() if any(name in path for name in WINDOW_TOOLKITS)]
    assert loaded == []


# A frame past the image bound between two that fit: the window skips it with a warning and shows the next one.
SKIP_A_WIDE_FRAME = (
    START_DISPLAY
    + """
queue.send(frame)
wide = v.ImgFrame()
wide.setCvFrame(np.zeros((1, 16385, 3), np.uint8), v.ImgFrame.Type.BGR888i)
queue.send(wide)
time.sleep(0.5)
for _ in range(10):
    queue.send(frame)
    time.sleep(0.05)
print("running", p.isRunning(), flush=True)
p.stop()
"""
)


def test_display_skips_a_frame_past_the_image_bound(virtual_screen, python_run):
    result = python_run(SKIP_A_WIDE_FRAME, env={"DISPLAY": virtual_screen.display}, timeout=60)
    assert (result.returncode, result.stdout) == (0, "running True\n"), result.stderr
    assert result.stderr.count("16385x1") == 1, result.stderr


def _window_program():
    import vantrel

    return os.path.join(os.path.dirname(vantrel.__file__), "quillan.dylibs", "vantrel-window")


FRAME_MAGIC = 0x56574631
CV_8UC4, CV_64FC4 = 24, 30


# Frame headers that are well formed but past what the window program may take, or more than its memory holds
# (the address space is limited to 1 GiB): each is answered with an error line, and the program ends by itself.
@pytest.mark.parametrize(
    "rows, cols, cv_type, element_bytes, expected",
    [
        (16384, 16384, CV_64FC4, 32, "needs 8589934592 bytes"),
        (16384, 16384, CV_8UC4, 4, "cannot hold a 16384x16384 frame"),
    ],
    ids=["past the cap", "past the memory"],
)
def test_window_program_answers_a_frame_it_cannot_hold_with_an_error(
    virtual_screen, rows, cols, cv_type, element_bytes, expected
):
    import resource
    import struct

    node_end, program_end = socket.socketpair()
    limit = 1 << 30

    def set_up():
        # The program's socket is descriptor 3; every other descriptor of this process is closed on exec.
        os.dup2(program_end.fileno(), 3)
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    program = subprocess.Popen(
        [_window_program(), "window", virtual_screen.display],
        preexec_fn=set_up,
        close_fds=False,
        stderr=subprocess.DEVNULL,
    )
    program_end.close()
    try:
        node_end.settimeout(30)
        assert node_end.recv(64) == b"ready\n"
        node_end.sendall(struct.pack("<IiiiQ", FRAME_MAGIC, rows, cols, cv_type, rows * cols * element_bytes))
        answer = node_end.recv(4096).decode()
        status = program.wait(timeout=30)
    finally:
        node_end.close()
        if program.poll() is None:
            program.kill()
            program.wait()
    assert answer.startswith("error: ") and expected in answer, answer
    assert status == 1


# Eight Displays started together on a server that resets when its last client leaves (Xvfb's default), three rounds
# one after the other: every window opens each time.
EIGHT_DISPLAYS = """
import time
import numpy as np
import vantrel as v
from vantrel import node
frame = v.ImgFrame()
frame.setCvFrame(np.full((48, 64, 3), 200, np.uint8), v.ImgFrame.Type.BGR888i)
for round in range(3):
    p = v.Pipeline(False)
    queues = [p.create(node.Display).input.createInputQueue() for n in range(8)]
    p.start()
    deadline = time.monotonic() + 3
    while time.monotonic() < deadline and p.isRunning():
        for queue in queues:
            queue.send(frame)
        time.sleep(0.1)
    running = p.isRunning()
    try:
        p.stop()
        p.wait()
    except RuntimeError as error:
        print(error)
    print("round", round, "running", running, flush=True)
"""


def test_displays_started_together_on_a_server_that_resets(virtual_screen, python_run):
    result = python_run(EIGHT_DISPLAYS, env={"DISPLAY": virtual_screen.display}, timeout=100)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [f"round {n} running True" for n in range(3)], result.stdout + result.stderr
