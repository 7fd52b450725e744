import datetime
import gc
import weakref

import pytest
import vantrel as v

E = v.EncodedFrame


def test_enumerations():
    assert [(n, int(m)) for n, m in E.Profile.__members__.items()] == [("JPEG", 0), ("AVC", 1), ("HEVC", 2)]
    assert [(n, int(m)) for n, m in E.FrameType.__members__.items()] == [("I", 0), ("P", 1), ("B", 2), ("Unknown", 3)]
    assert int(E.FrameType.Unknown) == 3 and E.Profile(2) == E.Profile.HEVC


def test_new_frame_defaults():
    f = E()
    assert [
        getattr(f, name)
        for name in ("width", "height", "quality", "bitrate", "instanceNum", "frameOffset", "frameSize")
    ] == [0] * 7
    assert (f.profile, f.type, f.lossless) == (E.Profile.JPEG, E.FrameType.I, False)
    assert (f.cam.sensorMode, f.cam.fps, f.cam.sensorTemperatureC, f.cam.exposureTimeUs) == (-1, -1.0, None, 0)
    t = f.transformation
    assert t.getSize() == (0, 0) and t.getTransformationMatrix() == [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    assert len(f.getData()) == 0 and f.getSequenceNum() == 0
    assert E.__bases__ == (v.Buffer, v.ProtoSerializable)
    assert repr(f) == "EncodedFrame(sequenceNum=0, width=0, height=0, profile=JPEG, type=I, size=0)"


def test_setters_chain_on_the_same_object():
    f = E()
    assert f.setWidth(640).setHeight(480) is f
    assert f.setQuality(90).setBitrate(8000).setInstanceNum(2).setLossless(True) is f
    assert f.setProfile(E.Profile.AVC).setFrameType(E.FrameType.P) is f
    assert (f.getWidth(), f.getHeight(), f.getQuality(), f.getBitrate(), f.getInstanceNum()) == (640, 480, 90, 8000, 2)
    assert (f.getLossless(), f.getProfile(), f.getFrameType()) == (True, E.Profile.AVC, E.FrameType.P)
    assert f.setTransformation(v.ImgTransformation(4, 4)) is None
    ref = weakref.ref(f)
    del f
    gc.collect()
    assert ref() is None


@pytest.mark.parametrize(
    "call",
    [
        lambda f: f.setSize(640, 480),
        lambda f: f.setSize((640, 480)),
        lambda f: f.setSize(sizer=(640, 480)),
        lambda f: f.setSize([640, 480]),
    ],
)
def test_set_size_forms(call):
    f = E()
    assert call(f) is f
    assert (f.width, f.height) == (640, 480)


def test_set_size_refuses_the_keyword_size():
    with pytest.raises(TypeError):
        E().setSize(size=(640, 480))


@pytest.mark.parametrize("bad", [-1, 2**32, 1.5, "1"])
def test_unsigned_properties_refuse_bad_values(bad):
    f = E()
    f.width = 5
    with pytest.raises(TypeError):
        f.width = bad
    assert f.width == 5


def test_camera_settings_and_transformation_are_views():
    f = E()
    f.cam.exposureTimeUs = 2500
    f.cam.sensitivityIso = 800
    f.cam.fsync = v.ImgFrame.Fsync.INPUT
    assert f.getExposureTime() == datetime.timedelta(microseconds=2500)
    assert (f.getSensitivity(), f.getFsync(), f.getSensorTemperature()) == (800, v.ImgFrame.Fsync.INPUT, None)
    f.transformation.setSize(10, 20)
    assert f.getTransformation().getSize() == (10, 20)
    copy = f.getTransformation()
    copy.setSize(1, 1)
    assert f.transformation.getSize() == (10, 20)
    given = v.ImgTransformation(3, 3)
    f.setTransformation(given)
    given.setSize(9, 9)
    assert f.getTransformation().getSize() == (3, 3)
    cam = f.cam
    ref = weakref.ref(f)
    del f
    gc.collect()
    assert ref() is not None
    cam.wbColorTemp = 5000
    assert ref().getColorTemperature() == 5000


def test_getters_of_camera_settings():
    f = E()
    f.cam.lensPosition, f.cam.lensPositionRaw, f.cam.sensorMode, f.cam.fps = 100, 0.25, 3, 30.0
    f.cam.sensorTemperatureC = 40.5
    assert (f.getLensPosition(), f.getLensPositionRaw(), f.getSensorMode(), f.getFps(), f.getSensorTemperature()) == (
        100,
        0.25,
        3,
        30.0,
        40.5,
    )


# Annex B streams: start code, NAL header, then the first bits of the slice header.
H264_P = b"\x00\x00\x00\x01\x41\xc0"
H264_B = b"\x00\x00\x00\x01\x41\xa0"
H264_IDR = b"\x00\x00\x00\x01\x67\x42\x00\x1e\x00\x00\x00\x01\x65\x88"
HEVC_P = b"\x00\x00\x01\x02\x01\xd0"
HEVC_IDR = b"\x00\x00\x01\x26\x01\xaf"


@pytest.mark.parametrize(
    "profile, stream, expected",
    [
        (E.Profile.AVC, H264_P, E.FrameType.P),
        (E.Profile.AVC, H264_B, E.FrameType.B),
        (E.Profile.AVC, H264_IDR, E.FrameType.I),
        (E.Profile.HEVC, HEVC_P, E.FrameType.P),
        (E.Profile.HEVC, HEVC_IDR, E.FrameType.I),
        (E.Profile.AVC, b"\x00\x01\x02", E.FrameType.Unknown),
        (E.Profile.JPEG, b"\xff\xd8", E.FrameType.I),
    ],
)
def test_unknown_frame_types_are_read_from_the_slice_header(profile, stream, expected):
    f = E().setProfile(profile).setFrameType(E.FrameType.Unknown)
    f.setData(stream)
    assert f.getFrameType() == expected
    if profile != E.Profile.JPEG:
        assert f.type == expected  # stored


def test_image_frame_metadata():
    f = E().setSize(640, 480).setInstanceNum(1)
    f.cam.exposureTimeUs = 100
    f.setSequenceNum(8)
    f.transformation = v.ImgTransformation(1280, 960, 640, 480)
    meta = f.getImgFrameMeta()
    assert isinstance(meta, v.ImgFrame)
    assert (meta.getWidth(), meta.getHeight(), meta.getType(), meta.getSequenceNum()) == (
        640,
        480,
        v.ImgFrame.Type.BITSTREAM,
        8,
    )
    assert (meta.getSourceWidth(), meta.getInstanceNum(), meta.getExposureTime()) == (
        1280,
        1,
        datetime.timedelta(microseconds=100),
    )


class Tagged(v.EncodedFrame):
    def getVisualizationMessage(self):
        return v.ImgFrame().setWidth(self.width)


def test_subclass_is_built_on_the_trampoline(hooks):
    sub = Tagged()
    sub.width = 12
    assert sub.getDatatype() == v.DatatypeEnum.EncodedFrame
    assert hooks.native_datatype(sub) == 3
    assert hooks.visualization_on_thread(sub).getWidth() == 12
    assert hooks.visualization_on_thread(E()) is None


def test_saved_frame_loads_back(tmp_path):
    f = E().setSize(32, 16).setProfile(E.Profile.HEVC).setFrameType(E.FrameType.B).setQuality(70)
    f.setData(b"\x00\x00\x01\x02\x01")
    f.cam.sensorTemperatureC = 30.0
    f.save(str(tmp_path / "frame.bin"))
    back = E()
    back.load(str(tmp_path / "frame.bin"))
    assert (back.width, back.height, back.profile, back.type, back.quality) == (
        32,
        16,
        E.Profile.HEVC,
        E.FrameType.B,
        70,
    )
    assert bytes(back.getData()) == b"\x00\x00\x01\x02\x01" and back.cam.sensorTemperatureC == 30.0
    with pytest.raises(RuntimeError):
        v.ImgFrame().load(str(tmp_path / "frame.bin"))


def test_a_saved_message_with_deeply_nested_metadata_is_refused(tmp_path):
    E().save(str(tmp_path / "frame.bin"))
    saved = (tmp_path / "frame.bin").read_bytes()
    length = int.from_bytes(saved[16:24], "little")
    deep = b"[" * 100_000 + b"]" * 100_000
    (tmp_path / "deep.bin").write_bytes(saved[:16] + len(deep).to_bytes(8, "little") + deep + saved[24 + length :])
    with pytest.raises(
        ValueError, match="^The metadata of a serialized message nests arrays and objects deeper than 256 levels$"
    ):
        E().load(str(tmp_path / "deep.bin"))
