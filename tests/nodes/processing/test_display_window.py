"""Display under a virtual X server: the window opens, shows the frames, and the
pipeline stops cleanly. The test reads the server's framebuffer (Xvfb -fbdir)."""

import shutil
import subprocess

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


@pytest.fixture
def virtual_screen(tmp_path):
    """A virtual X server on a free display number; yields (DISPLAY, framebuffer file)."""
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
        yield f":{number.decode()}", tmp_path / "Xvfb_screen0"
    finally:
        server.terminate()
        server.wait(timeout=10)
        server.stdout.close()


def test_display_shows_frames_in_a_window(virtual_screen, python_run):
    display, framebuffer = virtual_screen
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
