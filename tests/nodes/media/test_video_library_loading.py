"""The media nodes' video library (FFmpeg and what it links) is loaded when a media node first needs it, never by
the import, and a library that cannot be loaded is named by the error of the node that needed it. The import loads
none of the other libraries the core loads on first use either (archives, HTTP)."""

import json

import pytest

VIDEO_LIBRARIES = ("libvantrel-video", "libavcodec", "libavformat", "libswscale", "libavutil")
ON_DEMAND_LIBRARIES = (*VIDEO_LIBRARIES, "libvantrel-archive", "libarchive", "libvantrel-http", "libcurl")

# Prints the video libraries mapped after the import, then starts a VideoEncoder fed from a host queue and prints
# what it sent back (or the error of the start) and the video libraries mapped then.
ENCODE_ONE_FRAME = f"""
import json, numpy
import vantrel as v

def mapped():
    names = {{line.split()[-1].rsplit("/", 1)[-1] for line in open("/proc/self/maps") if ".so" in line}}
    return sorted({{name.split(".so")[0] for name in names if name.startswith({ON_DEMAND_LIBRARIES!r})}})

report = {{"after import": mapped()}}
with v.Device() as device, v.Pipeline(device) as pipeline:
    encoder = pipeline.create(v.node.VideoEncoder)
    encoder.setDefaultProfilePreset(30, v.VideoEncoderProperties.Profile.MJPEG)
    frames = encoder.input.createInputQueue()
    packets = encoder.out.createOutputQueue()
    try:
        pipeline.start()
        image = v.ImgFrame()
        image.setCvFrame(numpy.zeros((64, 64, 3), numpy.uint8), v.ImgFrame.Type.BGR888i)
        frames.send(image)
        report["sent back"] = type(packets.get()).__name__
    except RuntimeError as error:
        report["error"] = str(error)
report["after start"] = mapped()
print(json.dumps(report))
"""


def encode_one_frame(python_run, pythonpath=None):
    env = {"VANTREL_EMULATED_DEVICES": "1", "VANTREL_SEARCH_TIMEOUT": "300"}
    if pythonpath:
        env["PYTHONPATH"] = str(pythonpath)
    result = python_run(ENCODE_ONE_FRAME, env=env, timeout=90)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


def test_video_library_is_loaded_by_the_first_media_node(python_run):
    report = encode_one_frame(python_run)
    assert report["after import"] == []
    assert report["sent back"] == "EncodedFrame"
    assert {"libvantrel-video", "libavcodec"} <= set(report["after start"])


def test_missing_video_library_is_named_by_the_node_start(python_run, module_without, tmp_path):
    missing = module_without("libvantrel-video.so")
    report = encode_one_frame(python_run, pythonpath=tmp_path)
    assert report["error"].startswith(f"Cannot load the video library {missing}: "), report
    assert "sent back" not in report
    assert report["after start"] == []


pytestmark = pytest.mark.timeout(120)
