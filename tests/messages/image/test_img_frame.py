import datetime
import gc
import weakref

import numpy as np
import pytest
import vantrel as v

T = v.ImgFrame.Type

PUBLISHED_TYPES = [
    ("YUV422i", 0),
    ("YUV444p", 1),
    ("YUV420p", 2),
    ("YUV422p", 3),
    ("YUV400p", 4),
    ("RGBA8888", 5),
    ("RGB161616", 6),
    ("RGB888p", 7),
    ("BGR888p", 8),
    ("RGB888i", 9),
    ("BGR888i", 10),
    ("RGBF16F16F16p", 26),
    ("BGRF16F16F16p", 27),
    ("RGBF16F16F16i", 28),
    ("BGRF16F16F16i", 29),
    ("GRAY8", 30),
    ("GRAYF16", 31),
    ("LUT2", 11),
    ("LUT4", 12),
    ("LUT16", 13),
    ("RAW16", 14),
    ("RAW14", 15),
    ("RAW12", 16),
    ("RAW10", 17),
    ("RAW8", 18),
    ("PACK10", 19),
    ("PACK12", 20),
    ("YUV444i", 21),
    ("NV12", 22),
    ("NV21", 23),
    ("BITSTREAM", 24),
    ("HDR", 25),
    ("RAW32", 32),
    ("NONE", 33),
]


def test_type_members_in_published_order():
    assert [(name, int(member)) for name, member in T.__members__.items()] == PUBLISHED_TYPES
    assert T(33) == T.NONE and T.RGBF16F16F16p.value == 26
    assert [(n, int(m)) for n, m in v.ImgFrame.Fsync.__members__.items()] == [
        ("NONE", 0),
        ("INPUT", 1),
        ("OUTPUT", 2),
        ("PTP", 3),
    ]


def test_record_defaults():
    cam = v.ImgFrame.CameraSettings()
    assert (cam.exposureTimeUs, cam.sensitivityIso, cam.lensPosition, cam.wbColorTemp) == (0, 0, 0, 0)
    assert (cam.lensPositionRaw, cam.fsync, cam.sensorMode, cam.fps, cam.sensorTemperatureC) == (
        0.0,
        v.ImgFrame.Fsync.NONE,
        -1,
        -1.0,
        None,
    )
    specs = v.ImgFrame.Specs()
    assert specs.type == T.NONE
    assert [
        getattr(specs, f) for f in ("width", "height", "stride", "bytesPP", "p1Offset", "p2Offset", "p3Offset")
    ] == [0] * 7
    f = v.ImgFrame()
    assert (f.category, f.instanceNum, f.event) == (0, 0, v.FrameEvent.NONE)
    assert repr(f) == "ImgFrame(sequenceNum=0, width=0, height=0, type=NONE, size=0)"
    assert v.ImgFrame(12).getData().tolist() == [0] * 12


@pytest.mark.parametrize("argument", [-1, 1.5, "3", None])
def test_sized_constructor_refuses_non_sizes(argument):
    with pytest.raises(TypeError):
        v.ImgFrame(argument)


def test_record_fields_convert_with_their_widths():
    cam = v.ImgFrame.CameraSettings()
    cam.sensorTemperatureC = 41.25
    cam.lensPositionRaw = 0.1
    assert (
        cam.sensorTemperatureC == 41.25
        and cam.lensPositionRaw == pytest.approx(0.1, abs=1e-7)
        and cam.lensPositionRaw != 0.1
    )
    cam.sensorTemperatureC = None
    assert cam.sensorTemperatureC is None
    specs = v.ImgFrame.Specs()
    for bad in (-1, 2**32):
        with pytest.raises(TypeError):
            specs.width = bad
    with pytest.raises(TypeError):
        specs.type = 10  # a plain integer is not a member
    with pytest.raises(TypeError):
        cam.fsync = 1


def test_record_properties_are_views_that_keep_the_frame_alive():
    f = v.ImgFrame()
    cam = f.cam
    cam.exposureTimeUs = 1500
    assert f.getExposureTime() == datetime.timedelta(microseconds=1500)
    fb = f.fb
    fb.width = 7
    assert f.getWidth() == 7
    ref = weakref.ref(f)
    del f
    gc.collect()
    assert ref() is not None  # the views hold it
    cam.fps = 30.0
    assert ref().getFps() == 30.0
    del cam, fb
    gc.collect()
    assert ref() is None


def test_assigning_a_record_copies_it_and_enum_reads_are_copies():
    f = v.ImgFrame()
    specs = v.ImgFrame.Specs()
    specs.width = 5
    f.fb = specs
    specs.width = 9
    assert f.getWidth() == 5
    f.event = v.FrameEvent.READOUT_START
    event = f.event
    f.event = v.FrameEvent.READOUT_END
    assert event == v.FrameEvent.READOUT_START


def test_setters_return_the_same_object_and_do_not_keep_it_alive():
    f = v.ImgFrame()
    assert f.setWidth(4).setHeight(3) is f
    assert f.setSize(8, 6) is f and (f.getWidth(), f.getHeight()) == (8, 6)
    assert f.setSize((10, 12)) is f and f.getHeight() == 12
    assert f.setSize(sizer=(2, 3)) is f and f.getWidth() == 2
    with pytest.raises(TypeError):
        f.setSize(size=(2, 3))
    assert f.setSourceSize(1920, 1080) is f
    assert f.setSourceSize(size=(1280, 720)) is f and f.getSourceWidth() == 1280
    other = v.ImgFrame()
    assert f.setMetadata(other) is f and f.copyDataFrom(other) is f
    assert f.setType(T.NV12).setStride(16).setCategory(3).setInstanceNum(2) is f
    assert (f.getType(), f.getStride(), f.getCategory(), f.getInstanceNum()) == (T.NV12, 16, 3, 2)
    assert f.setTransformation(v.ImgTransformation(4, 4)) is f
    ref = weakref.ref(f)
    del f
    gc.collect()
    assert ref() is None


@pytest.mark.parametrize("bad", [-1, 2**32, 1.0, None])
def test_unsigned_arguments_refuse_bad_values(bad):
    f = v.ImgFrame()
    with pytest.raises(TypeError):
        f.setWidth(bad)
    assert f.getWidth() == 0


def test_transformation_property_is_a_view_and_getter_a_copy():
    f = v.ImgFrame()
    copy = f.getTransformation()
    copy.setSize(5, 5)
    assert f.getTransformation().getSize() == (0, 0)
    view = f.transformation
    view.setSourceSize(640, 480).setSize(320, 240)
    assert f.getTransformation().getSize() == (320, 240)
    replacement = v.ImgTransformation(10, 10)
    f.transformation = replacement
    replacement.setSize(1, 1)
    assert f.getTransformation().getSize() == (10, 10)
    assert view.getSize() == (10, 10)  # the view shows the frame's current transformation
    del f
    gc.collect()
    assert view.getSize() == (10, 10)


def test_timestamps_and_exposure_offsets():
    f = v.ImgFrame()
    assert f.getTimestamp() == datetime.timedelta(0)
    assert f.getTimestampSystem() is None
    assert f.getTimestampSystem(v.CameraExposureOffset.START) is None
    f.cam.exposureTimeUs = 20000
    f.setTimestamp(datetime.timedelta(seconds=3))
    f.setTimestampDevice(datetime.timedelta(days=1, seconds=1))
    assert f.getTimestamp(v.CameraExposureOffset.END) == datetime.timedelta(seconds=3)
    assert f.getTimestamp(v.CameraExposureOffset.MIDDLE) == datetime.timedelta(seconds=2.99)
    assert f.getTimestampDevice(v.CameraExposureOffset.START) == datetime.timedelta(days=1, seconds=0.98)
    now = datetime.datetime(2024, 5, 6, 7, 8, 9, 500000)
    f.setTimestampSystem(now)
    assert f.getTimestampSystem() == now
    assert f.getTimestampSystem(v.CameraExposureOffset.START) == now - datetime.timedelta(milliseconds=20)


def test_camera_setting_getters():
    f = v.ImgFrame()
    cam = f.cam
    cam.sensitivityIso, cam.wbColorTemp, cam.lensPosition, cam.lensPositionRaw = 400, 5600, 120, 0.5
    cam.fsync, cam.sensorMode, cam.sensorTemperatureC = v.ImgFrame.Fsync.PTP, 2, 38.5
    assert (f.getSensitivity(), f.getColorTemperature(), f.getLensPosition(), f.getLensPositionRaw()) == (
        400,
        5600,
        120,
        0.5,
    )
    assert (f.getFsync(), f.getSensorMode(), f.getSensorTemperature()) == (v.ImgFrame.Fsync.PTP, 2, 38.5)


def test_plane_geometry_getters():
    f = v.ImgFrame().setType(T.NV12).setSize(640, 480).setStride(640)
    f.fb.p2Offset = 640 * 480
    assert f.getPlaneStride() == f.getPlaneStride(0) == 640 * 480
    assert f.getPlaneHeight() == 480
    assert f.getBytesPerPixel() == 1.5
    assert v.ImgFrame().getPlaneHeight() == 0


def test_remapping_between_source_and_frame():
    f = v.ImgFrame().setSourceSize(1920, 1080).setSize(960, 540)
    p = f.remapPointFromSource(v.Point2f(100, 200, False))
    assert (p.x, p.y) == pytest.approx((50, 100))
    q = f.remapPointToSource(v.Point2f(0.5, 0.5))
    assert (q.x, q.y) == pytest.approx((0.5, 0.5))
    r = f.remapRectToSource(v.Rect(10, 10, 20, 30))
    assert (r.x, r.y, r.width, r.height) == pytest.approx((20, 20, 40, 60))
    crop = v.ImgTransformation(1920, 1080).addCrop(960, 0, 960, 1080)
    right = v.ImgFrame().setSourceSize(1920, 1080).setSize(960, 1080).setTransformation(crop)
    assert right.validateTransformations()
    whole = v.ImgFrame().setTransformation(v.ImgTransformation(1920, 1080))
    moved = v.ImgFrame.remapPointBetweenFrames(v.Point2f(40, 5, False), right, whole)
    assert (moved.x, moved.y) == pytest.approx((1000, 5))
    box = v.ImgFrame.remapRectBetweenFrames(v.Rect(1000, 0, 10, 10), whole, right)
    assert (box.x, box.width) == pytest.approx((40, 10))
    with pytest.raises(RuntimeError, match="no valid transformation"):
        v.ImgFrame().remapPointFromSource(v.Point2f(1, 1))
    with pytest.raises(TypeError):
        f.remapPointFromSource(None)


def test_clone_copy_data_and_metadata():
    f = v.ImgFrame(6).setType(T.GRAY8).setSize(3, 2)
    f.setSequenceNum(5)
    f.getData()[:] = [1, 2, 3, 4, 5, 6]
    c = f.clone()
    assert type(c) is v.ImgFrame and c is not f
    assert c.getSequenceNum() == 5 and c.getData().tolist() == [1, 2, 3, 4, 5, 6]
    c.getData()[0] = 99
    assert f.getData()[0] == 1  # the clone owns its bytes
    meta = v.ImgFrame().setMetadata(f)
    assert (meta.getSequenceNum(), meta.getWidth(), meta.getType()) == (5, 3, T.GRAY8) and len(meta.getData()) == 0
    meta.copyDataFrom(f)
    assert meta.getData().tolist() == [1, 2, 3, 4, 5, 6]


def test_source_fields_of_view_come_from_the_transformation():
    k = [[1000, 0, 640], [0, 1000, 400], [0, 0, 1]]
    f = v.ImgFrame().setTransformation(v.ImgTransformation(1280, 800, k))
    assert f.getSourceHFov() == pytest.approx(65.2385, abs=1e-3)
    assert f.getSourceVFov() == pytest.approx(43.6028, abs=1e-3)
    assert f.getSourceDFov() > f.getSourceHFov()
    with pytest.raises(RuntimeError, match="no size"):
        v.ImgFrame().getSourceHFov()


class Annotated(v.ImgFrame):
    def getVisualizationMessage(self):
        return v.ImgFrame().setWidth(self.getWidth() * 2)


def test_subclass_uses_the_trampoline(hooks):
    sub = Annotated().setWidth(4)
    assert isinstance(sub, Annotated)
    assert sub.getDatatype() == v.DatatypeEnum.ImgFrame
    assert hooks.native_datatype(sub) == int(v.DatatypeEnum.ImgFrame)
    assert hooks.visualization_on_thread(sub).getWidth() == 8
    assert hooks.visualization_on_thread(type("Plain", (v.ImgFrame,), {})()) is None
    assert hooks.visualization_on_thread(v.ImgFrame()) is None


def test_saved_frame_loads_with_metadata_and_pixels(tmp_path):
    f = v.ImgFrame()
    f.setCvFrame(np.full((4, 6, 3), 7, dtype=np.uint8), T.BGR888i)
    f.cam.sensorMode = 3
    f.setSequenceNum(12)
    f.transformation = v.ImgTransformation(1280, 720, 6, 4)
    f.save(str(tmp_path / "frame.bin"))
    back = v.ImgFrame()
    back.load(str(tmp_path / "frame.bin"))
    assert (back.getSequenceNum(), back.getWidth(), back.getType(), back.getSensorMode()) == (12, 6, T.BGR888i, 3)
    assert back.getTransformation().isEqualTransformation(f.getTransformation())
    assert (back.getCvFrame() == 7).all()
