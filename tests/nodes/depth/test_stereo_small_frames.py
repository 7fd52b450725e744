"""StereoDepth and GPUStereo on frames too narrow for their disparity search, and GPUStereo fed from host input
queues. Each narrow case runs in its own interpreter: a node that aborts the process fails the one case."""

import json
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(120)

WAIT = timedelta(seconds=10)

# Sends one random grey pair of W x H to the node's left and right input queues (sockets CAM_B and CAM_C of the
# device's calibration) and reports what came of it: the depth frame's size, or the pipeline's error.
SEND_A_PAIR = """
import json, time
from datetime import timedelta
import numpy as np
import vantrel as v

report = {}
with v.Device(v.DeviceInfo("EMULATED-0000000001")) as device:
    pipeline = v.Pipeline(device)
    stereo = pipeline.create(getattr(v.node, KIND))
    CONFIGURE(stereo)
    queues = [stereo.left.createInputQueue(), stereo.right.createInputQueue()]
    depth = stereo.depth.createOutputQueue()
    pipeline.start()
    rng = np.random.default_rng(5)
    for socket, queue in zip((v.CameraBoardSocket.CAM_B, v.CameraBoardSocket.CAM_C), queues):
        frame = v.ImgFrame()
        frame.setCvFrame(rng.integers(0, 256, (HEIGHT, WIDTH), dtype=np.uint8), v.ImgFrame.Type.GRAY8)
        frame.setInstanceNum(int(socket))
        frame.setSequenceNum(1)
        queue.send(frame)
    try:
        frame = depth.get(timedelta(seconds=10))
        if frame is not None:
            report["depth"] = [frame.getWidth(), frame.getHeight()]
    except Exception as e:
        report["queue"] = type(e).__name__
    deadline = time.monotonic() + 10
    while "depth" not in report and pipeline.isRunning() and time.monotonic() < deadline:
        time.sleep(0.05)
    if not pipeline.isRunning():
        try:
            pipeline.wait()
        except RuntimeError as e:
            report["error"] = str(e)
    pipeline.stop()
print(json.dumps(report))
"""


def send_a_pair(python_run, kind, width, height, configure="lambda s: None"):
    code = (
        SEND_A_PAIR.replace("KIND", repr(kind))
        .replace("CONFIGURE", f"({configure})")
        .replace("WIDTH", str(width))
        .replace("HEIGHT", str(height))
    )
    result = python_run(code, timeout=90)
    assert result.returncode == 0, f"the process ended with {result.returncode}: {result.stderr[-2000:]}"
    return json.loads(result.stdout.splitlines()[-1])


def refused(report, kind, width, height):
    error = report.get("error", "")
    assert "depth" not in report, report
    assert error.startswith(f"Node '{kind}' (id "), report
    assert f"{width}x{height}" in error and "wider than" in error, report


# The widths of the report (1x1 to 95x60 crashed, 96 was the first refused cleanly), the boundary of the
# 96-disparity search (96 refused, 97 matched), and wider frames.
SIZES = [(1, 1), (16, 16), (64, 400), (80, 50), (95, 60), (96, 60), (97, 60), (160, 100)]


@pytest.mark.parametrize("kind", ["StereoDepth", "GPUStereo"])
@pytest.mark.parametrize("width, height", SIZES, ids=[f"{w}x{h}" for w, h in SIZES])
def test_narrow_frames_from_host_queues_fail_the_node_naming_the_sizes(
    python_run, emulated_devices, kind, width, height
):
    report = send_a_pair(python_run, kind, width, height)
    if width > 96:
        assert report.get("depth") == [width, height], report
    else:
        refused(report, kind, width, height)


@pytest.mark.parametrize(
    "configure, width",
    [
        ("lambda s: s.setExtendedDisparity(True)", 192),
        ("lambda s: s.initialConfig.setDisparityShift(30)", 126),
        ("lambda s: (s.setLeftRightCheck(False), s.setSubpixel(False))", 96),
    ],
    ids=["extended", "shifted", "no-check-no-subpixel"],
)
def test_settings_that_widen_the_search_move_the_boundary(python_run, emulated_devices, configure, width):
    refused(send_a_pair(python_run, "StereoDepth", width, 40, configure), "StereoDepth", width, 40)
    assert send_a_pair(python_run, "StereoDepth", width + 1, 40, configure).get("depth") == [width + 1, 40]


@pytest.mark.parametrize("kind", ["StereoDepth", "GPUStereo"])
def test_emulated_cameras_at_a_small_resolution_fail_the_node(python_run, emulated_devices, kind):
    code = f"""
    import json
    import vantrel as v

    report = {{}}
    with v.Device(v.DeviceInfo("EMULATED-0000000001")) as device:
        pipeline = v.Pipeline(device)
        left = pipeline.create(v.node.Camera).build(v.CameraBoardSocket.CAM_B).requestOutput((80, 50), fps=15)
        right = pipeline.create(v.node.Camera).build(v.CameraBoardSocket.CAM_C).requestOutput((80, 50), fps=15)
        stereo = pipeline.create(v.node.{kind})
        left.link(stereo.left)
        right.link(stereo.right)
        depth = stereo.depth.createOutputQueue()
        pipeline.start()
        try:
            pipeline.wait()
        except RuntimeError as e:
            report["error"] = str(e)
    print(json.dumps(report))
    """
    result = python_run(code, timeout=90)
    assert result.returncode == 0, f"the process ended with {result.returncode}: {result.stderr[-2000:]}"
    refused(json.loads(result.stdout.splitlines()[-1]), kind, 80, 50)


def test_gpu_stereo_takes_host_input_queues_and_produces_depth(device_pipeline):
    gpu = device_pipeline.create(node.GPUStereo)
    queues = [gpu.left.createInputQueue(), gpu.right.createInputQueue()]
    outputs = {name: getattr(gpu, name).createOutputQueue() for name in ("depth", "disparity", "confidenceMap")}
    device_pipeline.start()
    texture = np.random.default_rng(9).integers(0, 256, (100, 172), dtype=np.uint8)
    # The right view is the left one moved by 12 pixels: a surface at one depth.
    views = (texture[:, 12:172], texture[:, 0:160])
    for socket, queue, view in zip((v.CameraBoardSocket.CAM_B, v.CameraBoardSocket.CAM_C), queues, views, strict=True):
        frame = v.ImgFrame()
        frame.setCvFrame(np.ascontiguousarray(view), v.ImgFrame.Type.GRAY8)
        frame.setInstanceNum(int(socket))
        frame.setSequenceNum(7)
        queue.send(frame)
    out = {name: q.get(WAIT) for name, q in outputs.items()}
    assert all(message is not None for message in out.values()), out
    depth = out["depth"]
    assert (depth.getType(), depth.getWidth(), depth.getHeight(), depth.getSequenceNum()) == (
        v.ImgFrame.Type.RAW16,
        160,
        100,
        7,
    )
    assert out["disparity"].getType() == v.ImgFrame.Type.RAW16
    assert out["confidenceMap"].getType() == v.ImgFrame.Type.RAW8
