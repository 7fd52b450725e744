"""The media node units: RecordVideo, RecordMetadataOnly, ReplayVideo,
ReplayMetadataOnly, VideoEncoder (with VideoEncoderProperties) and UVC:
creation, defaults, chaining setters, path arguments, argument checks."""

import pathlib

import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

HOST_NODES = [node.RecordVideo, node.RecordMetadataOnly, node.ReplayVideo, node.ReplayMetadataOnly]
Level = v.RecordConfig.CompressionLevel
Props = v.VideoEncoderProperties


def kinds(endpoint):
    return [(h.datatype, h.descendants) for h in endpoint.getPossibleDatatypes()]


@pytest.mark.parametrize("cls", HOST_NODES)
def test_host_nodes_are_created_on_the_host_only(host_pipeline, emulated_devices, cls):
    assert cls.__module__ == "vantrel.node" and issubclass(cls, node.ThreadedHostNode)
    created = host_pipeline.create(cls)
    assert type(created) is cls and host_pipeline.getAllNodes() == [created]
    with v.Device(emulated_devices[0]) as device:
        with pytest.raises(ValueError, match=" is a host node and cannot be created for a specific device$"):
            host_pipeline.create(cls, device)


def test_aliases_name_the_metadata_nodes():
    assert node.RecordMessage is node.RecordMetadataOnly
    assert node.ReplayMessage is node.ReplayMetadataOnly


def test_record_nodes_defaults_and_inputs(host_pipeline):
    video = host_pipeline.create(node.RecordVideo)
    messages = host_pipeline.create(node.RecordMetadataOnly)
    assert video.getCompressionLevel() == messages.getCompressionLevel() == Level.DEFAULT
    assert video.getRecordVideoFile() == video.getRecordMetadataFile() == messages.getRecordFile() == pathlib.Path()
    assert video.input.getBlocking() and video.input.getMaxSize() == 15
    assert kinds(video.input) == [(v.DatatypeEnum.ImgFrame, False), (v.DatatypeEnum.EncodedFrame, False)]
    assert video.input.__class__.__name__ == "Input"
    assert messages.input.getBlocking() and messages.input.getMaxSize() == 15
    assert kinds(messages.input) == [(v.DatatypeEnum.Buffer, True)]


@pytest.mark.parametrize("path", ["clip.mp4", b"clip.mp4", pathlib.Path("clip.mp4")])
def test_setters_chain_and_paths_come_back_as_pathlib(host_pipeline, path):
    video = host_pipeline.create(node.RecordVideo)
    assert (
        video.setRecordVideoFile(path).setRecordMetadataFile(path).setCompressionLevel(Level.SLOW).setFps(25) is video
    )
    assert video.getRecordVideoFile() == pathlib.Path("clip.mp4") and isinstance(
        video.getRecordVideoFile(), pathlib.Path
    )
    assert video.getCompressionLevel() == Level.SLOW
    messages = host_pipeline.create(node.RecordMetadataOnly)
    assert messages.setRecordFile(path).setCompressionLevel(Level.NONE) is messages
    assert messages.getRecordFile() == pathlib.Path("clip.mp4")
    replay = host_pipeline.create(node.ReplayVideo)
    chained = replay.setReplayVideoFile(path).setReplayMetadataFile(path).setOutFrameType(v.ImgFrame.Type.NV12)
    assert chained.setSize(64, 48).setSize((32, 24)).setFps(12.5).setLoop(False) is replay
    assert (replay.getReplayVideoFile(), replay.getReplayMetadataFile()) == (pathlib.Path("clip.mp4"),) * 2
    assert (replay.getSize(), replay.getFps(), replay.getLoop(), replay.getOutFrameType()) == (
        (32, 24),
        12.5,
        False,
        v.ImgFrame.Type.NV12,
    )
    replay_messages = host_pipeline.create(node.ReplayMetadataOnly)
    assert replay_messages.setReplayFile(path).setFps(5.0).setLoop(False) is replay_messages
    assert (replay_messages.getReplayFile(), replay_messages.getFps(), replay_messages.getLoop()) == (
        pathlib.Path("clip.mp4"),
        5.0,
        False,
    )


def test_replay_nodes_defaults_and_outputs(host_pipeline):
    video = host_pipeline.create(node.ReplayVideo)
    messages = host_pipeline.create(node.ReplayMetadataOnly)
    assert (video.getLoop(), video.getFps(), video.getSize(), video.getOutFrameType()) == (
        True,
        None,
        None,
        v.ImgFrame.Type.YUV420p,
    )
    assert video.getReplayVideoFile() == video.getReplayMetadataFile() == pathlib.Path()
    assert (messages.getLoop(), messages.getFps(), messages.getReplayFile()) == (True, None, pathlib.Path())
    assert kinds(video.out) == [(v.DatatypeEnum.ImgFrame, False)]
    assert kinds(messages.out) == [(v.DatatypeEnum.Buffer, True)]


@pytest.mark.parametrize(
    ("call", "error"),
    [
        (lambda n: n.setFps(-1), TypeError),
        (lambda n: n.setFps(0), ValueError),
        (lambda n: n.setRecordVideoFile(3), TypeError),
    ],
)
def test_record_argument_checks(host_pipeline, call, error):
    with pytest.raises(error):
        call(host_pipeline.create(node.RecordVideo))


@pytest.mark.parametrize(
    ("call", "error"),
    [
        (lambda n: n.setSize((1, 2, 3)), TypeError),
        (lambda n: n.setSize(0, 10), ValueError),
        (lambda n: n.setFps(float("nan")), ValueError),
        (lambda n: n.setFps(-2.0), ValueError),
        (lambda n: n.setOutFrameType(3), TypeError),
    ],
)
def test_replay_argument_checks(host_pipeline, call, error):
    with pytest.raises(error):
        call(host_pipeline.create(node.ReplayVideo))


# ---- VideoEncoder ----------------------------------------------------------------------------------------------

DEFAULTS = {
    "bitrate": 0,
    "keyframeFrequency": 30,
    "maxBitrate": 0,
    "numBFrames": 0,
    "numFramesPool": 0,
    "outputFrameSize": 0,
    "profile": Props.Profile.H264_BASELINE,
    "quality": 80,
    "lossless": False,
    "rateCtrlMode": Props.RateControlMode.CBR,
    "frameRate": 30.0,
}


def test_video_encoder_properties_defaults_and_enumerations():
    props = Props()
    assert {name: getattr(props, name) for name in DEFAULTS} == DEFAULTS
    assert node.VideoEncoder.Properties is Props
    assert [(n, int(m)) for n, m in Props.Profile.__members__.items()] == [
        ("H264_BASELINE", 0),
        ("H264_HIGH", 1),
        ("H264_MAIN", 2),
        ("H265_MAIN", 3),
        ("MJPEG", 4),
    ]
    assert [(n, int(m)) for n, m in Props.RateControlMode.__members__.items()] == [("CBR", 0), ("VBR", 1)]
    assert not hasattr(node.VideoEncoder, "Profile")


@pytest.mark.parametrize(
    ("field", "value", "ok"),
    [
        ("numFramesPool", 4294967295, True),
        ("numFramesPool", -1, False),
        ("quality", 2**31, False),
        ("bitrate", 1.5, False),
        ("profile", Props.Profile.MJPEG, True),
        ("frameRate", 12.5, True),
    ],
)
def test_video_encoder_properties_fields(field, value, ok):
    props = Props()
    if ok:
        setattr(props, field, value)
        assert getattr(props, field) == value
    else:
        with pytest.raises(TypeError):
            setattr(props, field, value)


def test_video_encoder_node_unit(host_pipeline, device_pipeline):
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        host_pipeline.create(node.VideoEncoder)
    encoder = device_pipeline.create(node.VideoEncoder)
    assert (
        encoder.getBitrate(),
        encoder.getKeyframeFrequency(),
        encoder.getNumBFrames(),
        encoder.getNumFramesPool(),
        encoder.getMaxOutputFrameSize(),
        encoder.getProfile(),
        encoder.getQuality(),
        encoder.getLossless(),
        encoder.getRateControlMode(),
        encoder.getFrameRate(),
    ) == (0, 30, 0, 0, 0, Props.Profile.H264_BASELINE, 80, False, Props.RateControlMode.CBR, 30.0)
    assert encoder.input.getBlocking() and encoder.input.getMaxSize() == 3
    assert kinds(encoder.input) == [(v.DatatypeEnum.ImgFrame, True)]
    assert kinds(encoder.bitstream) == [(v.DatatypeEnum.ImgFrame, False)]
    assert kinds(encoder.out) == [(v.DatatypeEnum.EncodedFrame, False)]
    assert (encoder.getName(), encoder.runOnHost()) == ("VideoEncoder", False)
    cam = device_pipeline.create(node.Camera).build()
    source = cam.requestOutput((320, 240))
    encoder.setQuality(10)
    encoder.setProfile(Props.Profile.MJPEG)
    encoder.setLossless(True)
    assert encoder.build(source) is encoder
    assert (
        encoder.getBitrate(),
        encoder.getFrameRate(),
        encoder.getProfile(),
        encoder.getKeyframeFrequency(),
        encoder.getLossless(),
        encoder.getQuality(),
    ) == (0, 30.0, Props.Profile.H264_BASELINE, 30, False, 80)
    assert encoder.input.isConnected()


@pytest.mark.parametrize(
    ("bitrate", "applied"),
    [(1000000.7, 1000000), (8000000.9, 8000001), (20000001, 20000000), (123456789, 123456792), (-5.5, -5)],
)
def test_bitrate_is_narrowed_through_float32(device_pipeline, bitrate, applied):
    encoder = device_pipeline.create(node.VideoEncoder)
    cam = device_pipeline.create(node.Camera).build()
    encoder.build(cam.requestOutput((320, 240)), bitrate=bitrate)
    assert encoder.getBitrate() == applied


@pytest.mark.parametrize("bitrate", [float("nan"), float("inf"), 2.0**31, -(2.0**32), 1e300])
def test_bitrates_outside_the_range_raise(device_pipeline, bitrate):
    encoder = device_pipeline.create(node.VideoEncoder)
    cam = device_pipeline.create(node.Camera).build()
    with pytest.raises(OverflowError):
        encoder.build(cam.requestOutput((320, 240)), bitrate=bitrate)
    nodes = len(device_pipeline.getAllNodes())
    with device_pipeline:
        with pytest.raises(OverflowError):
            node.VideoEncoder(cam.requestOutput((320, 240)), bitrate)
    assert len(device_pipeline.getAllNodes()) == nodes  # nothing half-made left behind


def test_video_encoder_setters_and_argument_checks(device_pipeline):
    encoder = device_pipeline.create(node.VideoEncoder)
    encoder.setBitrateKbps(2500)
    assert (encoder.getBitrate(), encoder.getBitrateKbps()) == (2500000, 2500)
    encoder.setRateControlMode(Props.RateControlMode.VBR)
    encoder.setNumBFrames(2)
    encoder.setMaxOutputFrameSize(100000)
    encoder.setNumFramesPool(-1)
    assert (encoder.getRateControlMode(), encoder.getNumBFrames(), encoder.getMaxOutputFrameSize()) == (
        Props.RateControlMode.VBR,
        2,
        100000,
    )
    encoder.setDefaultProfilePreset(60.0, Props.Profile.H265_MAIN)
    assert (encoder.getFrameRate(), encoder.getProfile()) == (60.0, Props.Profile.H265_MAIN)
    encoder.setLossless(True)
    assert encoder.getLossless()
    with pytest.raises(TypeError):
        encoder.setLossless(lossless=True)
    with pytest.raises(TypeError):
        encoder.setQuality(2**31)
    with pytest.raises(TypeError):
        encoder.setKeyframeFrequency(2.5)
    with pytest.raises(OverflowError):
        encoder.setBitrateKbps(2**30)


def test_implicit_pipeline_constructor(emulated_devices):
    some_output = v.Pipeline(False).create(node.ReplayVideo).out
    with pytest.raises(RuntimeError, match="^No implicit pipeline was found"):
        node.VideoEncoder(some_output)
    with v.Device(emulated_devices[0]) as device:
        pipeline = v.Pipeline(device)
        with pipeline:
            cam = pipeline.create(node.Camera).build()
            source = cam.requestOutput((320, 240))
            encoder = node.VideoEncoder(source, profile=Props.Profile.MJPEG, quality=55)
        assert encoder.input.isConnected()
        assert [n for n in pipeline.getAllNodes() if isinstance(n, node.VideoEncoder)] == [encoder]
        assert (encoder.getProfile(), encoder.getQuality()) == (Props.Profile.MJPEG, 55)
        with v.Pipeline(False) as host_only:
            with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
                node.VideoEncoder(source)
            assert host_only.getAllNodes() == []


# ---- UVC -------------------------------------------------------------------------------------------------------


def test_uvc_unit(host_pipeline, device_pipeline):
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        host_pipeline.create(node.UVC)
    uvc = device_pipeline.create(node.UVC)
    assert node.UVC.Properties is v.UVCProperties
    with pytest.raises(TypeError):
        v.UVCProperties()
    assert uvc.input.getName() == "in" and uvc.input.getBlocking() and uvc.input.getMaxSize() == 8
    assert kinds(uvc.input) == [(v.DatatypeEnum.Buffer, True)]
    assert [k for k, p in v.UVCProperties.__dict__.items() if isinstance(p, property)] == [
        "gpioInit",
        "gpioStreamOn",
        "gpioStreamOff",
    ]
    assert uvc.setGpiosOnInit({1: 0}) is None
    uvc.setGpiosOnStreamOn(list={58: 1})
    uvc.setGpiosOnStreamOff({})
    for bad in ({"a": 1}, {1: "x"}, [(1, 2)]):
        with pytest.raises(TypeError):
            uvc.setGpiosOnInit(bad)


def test_uvc_refuses_to_start_naming_the_node(device_pipeline):
    uvc = device_pipeline.create(node.UVC)
    cam = device_pipeline.create(node.Camera).build()
    cam.requestOutput((320, 240)).link(uvc.input)
    with pytest.raises(RuntimeError, match="Node 'UVC' .*USB video gadget"):
        device_pipeline.start()
