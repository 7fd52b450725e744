"""Nodes of every family configured from several threads at once: the methods
that read or change a node's settings follow each other on the node, so no
setter tears or frees what another call reads, and the node ends in one of
the states written."""

import pytest
import vantrel
from vantrel import node

SHORT = ["cat", "dog"]
LONG = [f"a class name long enough to live on the heap, number {i}" for i in range(48)]
FEW_ANCHORS = [10.0, 13.0, 16.0, 30.0]
MANY_ANCHORS = [float(i) for i in range(144)]


def parsers(pipeline, request):
    parser = pipeline.create(vantrel.beta.node.ClassificationParser)

    def read():
        assert parser.getClasses() in ([], SHORT, LONG)

    def check(counts):
        assert parser.getClasses() in (SHORT, LONG)

    return [lambda: parser.setClasses(SHORT), lambda: parser.setClasses(LONG), read, read], check


def cameras(pipeline, request):
    camera = pipeline.create(node.Camera).build()
    before = len(camera.getOutputs())

    def read():
        assert camera.getMaxRequestedWidth() in (0, 320, 640)

    def check(counts):
        assert len(camera.getOutputs()) == before + counts[0] + counts[1]
        assert camera.getMaxRequestedWidth() == (640 if counts[1] else 320)

    def small():
        camera.requestOutput((320, 200))

    def large():
        camera.requestOutput((640, 400), vantrel.ImgFrame.Type.BGR888i)

    return [small, large, read], check


def nn(pipeline, request):
    parser = pipeline.create(node.DetectionParser)
    network = pipeline.create(node.NeuralNetwork)

    def write_few():
        parser.setClasses(SHORT)
        parser.setAnchors(FEW_ANCHORS)
        network.setNumInferenceThreads(1)

    def write_many():
        parser.setClasses(LONG)
        parser.setAnchors(MANY_ANCHORS)
        network.setNumInferenceThreads(2)

    def read():
        assert parser.getClasses() in (None, SHORT, LONG)
        assert parser.getAnchors() in ([], FEW_ANCHORS, MANY_ANCHORS)
        assert network.getNumInferenceThreads() in (0, 1, 2)

    def check(counts):
        # setClasses sets the names and their count together.
        assert (parser.getClasses(), parser.getNumClasses()) in ((SHORT, len(SHORT)), (LONG, len(LONG)))
        assert parser.getAnchors() in (FEW_ANCHORS, MANY_ANCHORS)
        assert network.getNumInferenceThreads() in (1, 2)

    return [write_few, write_many, read, read], check


def depth(pipeline, request):
    hooks = request.getfixturevalue("hooks")
    stereo = pipeline.create(node.StereoDepth)
    presets = list(node.StereoDepth.PresetMode.__members__.values())

    def write(size, out, preset):
        def call():
            stereo.setInputResolution(*size)
            stereo.setOutputSize(*out)
            stereo.setRectifyEdgeFillColor(size[0] % 256)
            stereo.setDefaultProfilePreset(preset)

        return call

    def check(counts):
        properties = hooks.node_properties(stereo)
        assert (properties.width, properties.height) in ((640, 400), (1280, 800))
        assert (properties.outWidth, properties.outHeight) in ((320, 200), (1280, 800))

    return [write((640, 400), (320, 200), presets[0]), write((1280, 800), (1280, 800), presets[-1])], check


def processing(pipeline, request):
    hooks = request.getfixturevalue("hooks")
    manip = pipeline.create(node.ImageManip)

    def write(size, frames):
        def call():
            manip.setMaxOutputFrameSize(size)
            manip.setNumFramesPool(frames)

        return call

    def check(counts):
        properties = hooks.node_properties(manip)
        assert properties.outputFrameSize in (1000, 2000000)
        assert properties.numFramesPool in (2, 8)

    return [write(1000, 2), write(2000000, 8)], check


def media(pipeline, request):
    encoder = pipeline.create(node.VideoEncoder)
    profiles = [vantrel.VideoEncoderProperties.Profile.H264_MAIN, vantrel.VideoEncoderProperties.Profile.MJPEG]

    def write(profile, bitrate):
        def call():
            encoder.setDefaultProfilePreset(30.0, profile)
            encoder.setBitrate(bitrate)

        return call

    def read():
        assert encoder.getProfile() in profiles
        assert encoder.getFrameRate() == 30.0

    def check(counts):
        assert encoder.getProfile() in profiles
        assert encoder.getBitrate() in (1000, 8000000)

    encoder.setDefaultProfilePreset(30.0, profiles[0])
    return [write(profiles[0], 1000), write(profiles[1], 8000000), read], check


def sensors(pipeline, request):
    hooks = request.getfixturevalue("hooks")
    imu = pipeline.create(node.IMU)
    kind = vantrel.IMUSensor
    few = [kind.ACCELEROMETER_RAW]
    many = [kind.ACCELEROMETER_RAW, kind.GYROSCOPE_RAW, kind.MAGNETOMETER_RAW, kind.ROTATION_VECTOR]

    def write(sensors, threshold):
        def call():
            imu.enableIMUSensor(sensors, 100)
            imu.setBatchReportThreshold(threshold)

        return call

    def read():
        assert imu.getBatchReportThreshold() in (1, 5, 10)

    def check(counts):
        assert imu.getBatchReportThreshold() in (5, 10)
        # Each call adds its whole list: the sensors read as one block per call, in some order.
        enabled = [sensor.sensorId for sensor in hooks.node_properties(imu).imuSensors]
        # Walked by position: tens of thousands of calls on a fast machine, too many to slice the list per block.
        blocks = start = 0
        while start < len(enabled):
            block = many if enabled[start : start + len(many)] == many else few
            assert enabled[start : start + len(block)] == block
            start += len(block)
            blocks += 1
        assert blocks == counts[0] + counts[1]

    return [write(few, 5), write(many, 10), read], check


@pytest.mark.timeout(60)
@pytest.mark.parametrize("family", [parsers, cameras, nn, depth, processing, media, sensors], ids=lambda f: f.__name__)
def test_node_configured_from_several_threads(family, device_pipeline, hammer, request):
    workers, check = family(device_pipeline, request)
    counts = hammer(*workers, seconds=0.2)
    check(counts)


def image_manip_config(pipeline):
    small, large = vantrel.ImageManipConfig(), vantrel.ImageManipConfig()
    small.addRotateDeg(45.0)
    small.setOutputSize(320, 200)
    for i in range(64):
        large.addCrop(i, i, 100, 100)
    return pipeline.create(node.ImageManip), small, large


def sequence_parser_config(pipeline):
    small, large = vantrel.beta.ClassificationSequenceParserConfig(), vantrel.beta.ClassificationSequenceParserConfig()
    small.setIgnoredIndexes([1])
    small.setRemoveDuplicates(True)
    large.setIgnoredIndexes(list(range(256)))
    return pipeline.create(vantrel.beta.node.ClassificationSequenceParser), small, large


def gate_config(pipeline):
    import numpy as np

    small, large = vantrel.GateControl(), vantrel.GateControl()
    small.open = False
    small.setSequenceNum(1)
    large.setData(np.zeros(4096, np.uint8))
    large.setSequenceNum(2)
    return pipeline.create(node.Gate), small, large


@pytest.mark.timeout(60)
@pytest.mark.parametrize("make", [image_manip_config, sequence_parser_config, gate_config], ids=lambda f: f.__name__)
def test_properties_initial_config_assigned_and_read_from_several_threads(make, device_pipeline, hooks, hammer):
    # The configuration message inside a node's properties record: assigning a whole message and reading it
    # (its repr reads every field at once) from several threads never shows a mix of two messages.
    created, small, large = make(device_pipeline)
    properties = hooks.node_properties(created)
    start = repr(properties.initialConfig)
    written = (repr(small), repr(large))

    def assign(config):
        def call():
            properties.initialConfig = config

        return call

    def read():
        assert repr(properties.initialConfig) in (start, *written)

    hammer(assign(small), assign(large), read, read)
    assert repr(properties.initialConfig) in written
