"""The one bound on image sizes (16384 pixels a side) where a setting or a
message, not pixels anyone holds, sizes what a node allocates: refused where
the value is set, and at run time the node fails naming itself and the size.
Every size here passes the bound by little, so that a node that let it through
allocates megabytes, not gigabytes."""

import re
from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

OUTSIDE = r"is outside 1 to 16384 pixels a side$"


def view_of(width, height):
    view = node.Stitching.VirtualCamera()
    view.width, view.height = width, height
    return view


SETTERS = [
    (
        "ImageManipConfig output",
        lambda p: v.ImageManipConfig().setOutputSize(16385, 1),
        r"^ImageManipConfig: the output size 16385x1 is larger than 16384 on a side$",
    ),
    (
        "ImageManipConfig output, one side kept",
        lambda p: v.ImageManipConfig().setOutputSize(0, 65535),
        r"^ImageManipConfig: the output size 0x65535 is larger than 16384 on a side$",
    ),
    (
        "Warp output",
        lambda p: p.create(node.Warp).setOutputSize(16385, 2),
        rf"^Warp: the output size 16385x2 {OUTSIDE}",
    ),
    (
        "Warp output pair",
        lambda p: p.create(node.Warp).setOutputSize((2, 16385)),
        rf"^Warp: the output size 2x16385 {OUTSIDE}",
    ),
    (
        "ImageAlign output",
        lambda p: p.create(node.ImageAlign).setOutputSize(16385, 2),
        rf"^ImageAlign: the output size 16385x2 {OUTSIDE}",
    ),
    (
        "StereoDepth output",
        lambda p: p.create(node.StereoDepth).setOutputSize(60000, 60000),
        rf"^StereoDepth: the output size 60000x60000 {OUTSIDE}",
    ),
    (
        "Stitching view",
        lambda p: p.create(node.Stitching).setView(view_of(16385, 16385)),
        rf"^Stitching: the view camera's image size 16385x16385 {OUTSIDE}",
    ),
    (
        "Stitching largest view",
        lambda p: p.create(node.Stitching).setMaxViewSize(16385, 10),
        rf"^Stitching: the largest view size 16385x10 {OUTSIDE}",
    ),
]


@pytest.mark.parametrize("call, message", [row[1:] for row in SETTERS], ids=[row[0] for row in SETTERS])
def test_sizes_past_the_bound_are_refused_where_they_are_set(device_pipeline, call, message):
    with pytest.raises(ValueError, match=message):
        call(device_pipeline)


def test_sizes_at_the_bound_are_taken(device_pipeline, hooks):
    v.ImageManipConfig().setOutputSize(16384, 0)
    warp = device_pipeline.create(node.Warp)
    warp.setOutputSize(16384, 16384)
    assert (hooks.node_properties(warp).outputWidth, hooks.node_properties(warp).outputHeight) == (16384, 16384)
    stitching = device_pipeline.create(node.Stitching)
    stitching.setView(view_of(16384, 1))
    stitching.setMaxViewSize(16384, 16384)
    assert stitching.getView().width == 16384


def frame_of(width, height, transformation=None):
    frame = v.ImgFrame()
    frame.setCvFrame(np.zeros((height, width), np.uint8), v.ImgFrame.Type.GRAY8)
    frame.setTransformation(transformation or v.ImgTransformation(width, height))
    return frame


def image_manip_scaled_past_the_bound(pipeline, hooks):
    manip = pipeline.create(node.ImageManip)
    manip.initialConfig.addScale(2100, 1)  # 8x2 becomes 16800x2
    images = manip.inputImage.createInputQueue()
    return (
        manip,
        lambda: images.send(frame_of(8, 2)),
        r"ImageManip: the scaled image would be 16800 pixels wide or high",
    )


def warp_record_past_the_bound(pipeline, hooks):
    warp = pipeline.create(node.Warp)
    record = hooks.node_properties(warp)  # written directly, past the setter
    record.outputWidth, record.outputHeight = 16385, 2
    images = warp.inputImage.createInputQueue()
    return warp, lambda: images.send(frame_of(8, 2)), rf"Warp: the output size 16385x2 {OUTSIDE}"


def align_to_a_frame_declaring_past_the_bound(pipeline, hooks):
    align = pipeline.create(node.ImageAlign)
    align.setRunOnHost(True)
    images = align.input.createInputQueue()
    targets = align.inputAlignTo.createInputQueue()

    def send():
        # Eight by two pixels that say they are 16385 wide.
        targets.send(frame_of(8, 2, v.ImgTransformation(16385, 2)))
        images.send(frame_of(8, 2))

    return align, send, rf"Align: the output size 16385x2 {OUTSIDE}"


RUNS = [image_manip_scaled_past_the_bound, warp_record_past_the_bound, align_to_a_frame_declaring_past_the_bound]


@pytest.mark.parametrize("make", RUNS, ids=[make.__name__ for make in RUNS])
def test_sizes_past_the_bound_stop_the_node_at_run_time(device_pipeline, hooks, make):
    made, send, message = make(device_pipeline, hooks)
    device_pipeline.start()
    send()
    with pytest.raises(RuntimeError) as e:
        device_pipeline.wait()
    assert re.match(rf"^Node '{made.getName()}' \(id {made.id}\) failed: .*{message}", str(e.value)), str(e.value)


def test_a_size_at_the_bound_still_runs(device_pipeline):
    manip = device_pipeline.create(node.ImageManip)
    manip.initialConfig.addScale(2048, 1)
    images = manip.inputImage.createInputQueue()
    out = manip.out.createOutputQueue()
    device_pipeline.start()
    images.send(frame_of(8, 2))
    result = out.get(timedelta(seconds=10))
    assert result is not None and (result.getWidth(), result.getHeight()) == (16384, 2)
