"""The time-of-flight and thermal modules of emulated devices, seen through their nodes: the emulated scene's
panel (1 m) and wall (2 m) in ToF depth within the sensor's stated error of 1 %, the configuration honoured on a
live stream, the nodes built on a ToF source, and a plausible thermal frame. Every wait has a timeout."""

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(90)

Socket = v.CameraBoardSocket
P = v.ImageFiltersPresetMode
# The ToF module (CAM_D, 640x480, f = 457 px) sits 3.75 cm right of and 2 cm below the left camera: the panel
# covers about columns 206..434 and rows 162..299; the wall around it is 2 m away. Depth is along the optical axis.
TOF_PANEL = (slice(180, 280), slice(230, 410))
TOF_WALL = (slice(180, 280), slice(40, 180))
# The thermal module (CAM_E, 256x192, f = 274 px) 2 cm above the colour camera: the panel covers about columns
# 60..196 and rows 61..142.
THERMAL_PANEL = (slice(75, 130), slice(75, 180))
THERMAL_WALL = (slice(75, 130), slice(5, 45))
STATED_ERROR = 0.01


def median_valid(image, region):
    values = image[region]
    valid = values[values > 0]
    assert valid.size > 0.9 * values.size, "too few valid pixels"
    return float(np.median(valid))


def within_stated_error(image, region, truth):
    values = image[region].astype(float)
    return float(np.mean(np.abs(values - truth) <= STATED_ERROR * truth))


def test_tof_measures_the_panel_and_the_wall(device_pipeline):
    tof = device_pipeline.create(node.ToF).build(Socket.AUTO, P.TOF_MID_RANGE, 15)
    names = ("depth", "rawDepth", "amplitude", "intensity", "confidence", "phase", "raw")
    queues = {name: getattr(tof, name).createOutputQueue(4, False) for name in names}
    device_pipeline.start()
    out = {name: take(q) for name, q in queues.items()}
    T = v.ImgFrame.Type
    assert [out[n].getType() for n in names] == [T.RAW16, T.RAW16, T.RAW16, T.RAW16, T.RAW8, T.RAW16, T.RAW16]
    raw = out["rawDepth"]
    assert (raw.getWidth(), raw.getHeight(), raw.getInstanceNum()) == (640, 480, int(Socket.CAM_D))
    assert out["raw"].getHeight() == 8 * 480  # four correlation samples of each frequency
    assert raw.getTransformation().getIntrinsicMatrix()[0][0] == pytest.approx(457.0, rel=0.01)
    # Every decoded pixel within the stated error, before and after the host filters.
    for name in ("rawDepth", "depth"):
        image = out[name].getFrame()
        assert median_valid(image, TOF_PANEL) == pytest.approx(1000, rel=STATED_ERROR)
        assert median_valid(image, TOF_WALL) == pytest.approx(2000, rel=STATED_ERROR)
    assert within_stated_error(raw.getFrame(), TOF_PANEL, 1000) > 0.99
    assert within_stated_error(raw.getFrame(), TOF_WALL, 2000) > 0.99
    amplitude = out["amplitude"].getFrame()
    assert np.median(amplitude[TOF_PANEL]) > 3 * np.median(amplitude[TOF_WALL])


def test_a_config_on_the_live_stream_turns_phase_unwrapping_off(device_pipeline):
    tof = device_pipeline.create(node.ToF).build(Socket.CAM_D, P.TOF_MID_RANGE, 15)
    depth = tof.rawDepth.createOutputQueue(2, False)
    config_in = tof.inputConfig.createInputQueue()
    device_pipeline.start()
    assert median_valid(take(depth).getFrame(), TOF_WALL) == pytest.approx(2000, rel=STATED_ERROR)
    config = tof.getInitialConfig()
    config.enablePhaseUnwrapping = False
    config_in.send(config)
    # The wall (2.1 to 2.3 m from the module along the rays) lies beyond the 80 MHz range of 1.874 m: without
    # unwrapping it folds to a few decimetres, while the panel at 1 m stays where it is.
    for _ in range(30):
        image = take(depth).getFrame()
        wall = float(np.median(image[TOF_WALL]))
        if wall < 500:
            break
    assert 150 < wall < 450
    assert median_valid(image, TOF_PANEL) == pytest.approx(1000, rel=STATED_ERROR)


# (intermediate depth, burst mode, phase unwrapping) -> step of the depth frames' capture numbers: the module
# captures one of its two frequencies per frame time, and depth that waits for a whole stack comes every second time.
CADENCES = [
    ((True, False, None), 1),
    ((False, False, None), 2),
    ((True, True, None), 2),
    ((False, False, False), 1),  # one frequency is all depth uses without unwrapping
]


@pytest.mark.parametrize("switches, step", CADENCES, ids=["intermediate", "whole stacks", "burst", "no unwrapping"])
def test_intermediate_depth_and_burst_mode_set_the_depth_cadence(device_pipeline, switches, step):
    tof = device_pipeline.create(node.ToF).build(Socket.CAM_D, P.TOF_MID_RANGE, 30)
    config = tof.getInitialConfig()
    config.enableIntermediateDepth, config.enableBurstMode, config.enablePhaseUnwrapping = switches
    tof.setInitialConfig(config)
    depth = tof.rawDepth.createOutputQueue(16, True)
    device_pipeline.start()
    frames = [take(depth) for _ in range(8)]
    numbers = [frame.getSequenceNum() for frame in frames]
    # A frame time the loaded machine misses leaves a gap of whole steps; most gaps are one step.
    gaps = np.diff(numbers)
    assert gaps.min() == step and np.all(gaps % step == 0), numbers
    if step == 2:
        assert all(n % 2 == 1 for n in numbers)  # the second time of each stack
    if switches[2] is None:
        assert median_valid(frames[-1].getFrame(), TOF_WALL) == pytest.approx(2000, rel=STATED_ERROR)


def test_confidence_filter_on_the_live_stream_keeps_the_bright_panel(device_pipeline):
    tof = device_pipeline.create(node.ToF).build(Socket.CAM_D, P.TOF_MID_RANGE, 15)
    confidence_filter = device_pipeline.create(node.ToFDepthConfidenceFilter)
    confidence_filter.build(tof.rawDepth, tof.amplitude, P.TOF_LOW_RANGE)
    filtered = confidence_filter.filteredDepth.createOutputQueue(4, False)
    device_pipeline.start()
    image = take(filtered).getFrame()
    assert median_valid(image, TOF_PANEL) == pytest.approx(1000, rel=STATED_ERROR)
    assert not image[TOF_WALL].any()  # the wall returns too little light for the threshold


@pytest.mark.parametrize("emissivity, panel_celsius", [(None, (35.0, 37.0)), (96, (38.0, 45.0))])
def test_thermal_frame_shows_a_warm_panel_on_a_room_temperature_wall(device_pipeline, emissivity, panel_celsius):
    thermal = device_pipeline.create(node.Thermal).build(Socket.AUTO, 10.0)
    if emissivity is not None:
        thermal.initialConfig.ambientParams.targetEmissivity = emissivity
    temperature = thermal.temperature.createOutputQueue(4, False)
    grey = thermal.color.createOutputQueue(4, False)
    device_pipeline.start()
    frame = take(temperature)
    assert (frame.getType(), frame.getWidth(), frame.getHeight()) == (v.ImgFrame.Type.GRAYF16, 256, 192)
    assert frame.getInstanceNum() == int(Socket.CAM_E)
    celsius = frame.getCvFrame()
    low, high = panel_celsius
    assert low < float(np.median(celsius[THERMAL_PANEL])) < high
    assert 21.0 < float(np.median(celsius[THERMAL_WALL])) < 23.0
    image = take(grey)
    assert image.getType() == v.ImgFrame.Type.YUV422i
    shown = image.getCvFrame()
    assert shown[THERMAL_PANEL].mean() > shown[THERMAL_WALL].mean() + 60


@pytest.mark.parametrize(
    "cls, socket, name, word",
    [
        # A colour camera's socket, then the socket of the other kind of module.
        (node.Thermal, Socket.CAM_A, "Thermal", "thermal"),
        (node.ToF, Socket.CAM_A, "ToFBase", "time-of-flight"),
        (node.Thermal, Socket.CAM_D, "Thermal", "thermal"),
        (node.ToF, Socket.CAM_E, "ToFBase", "time-of-flight"),
    ],
)
def test_start_fails_naming_the_node_and_the_missing_sensor(device_pipeline, cls, socket, name, word):
    created = device_pipeline.create(cls).build(socket)
    (created.depth if cls is node.ToF else created.temperature).createOutputQueue()
    with pytest.raises(
        RuntimeError,
        match=rf"^Node '{name}' \(id \d+\) cannot run on device emulated-1: "
        rf"the device has no {word} sensor on socket {socket.name}$",
    ):
        device_pipeline.start()
    assert not device_pipeline.isRunning()


def test_rgbd_takes_a_tof_as_its_depth_source(device_pipeline):
    camera = device_pipeline.create(node.Camera).build(Socket.CAM_A)
    tof = device_pipeline.create(node.ToF).build(Socket.CAM_D, P.TOF_MID_RANGE, 15)
    rgbd = device_pipeline.create(node.RGBD)
    assert rgbd.build(camera, tof, size=(320, 240), fps=15) is rgbd
    pcl = rgbd.pcl.createOutputQueue(4, False)
    device_pipeline.start()
    cloud = take(pcl)
    z = cloud.getPoints()[:, 2]
    assert cloud.isColor() and z.size > 1000
    # The panel (1 m) and the wall (2 m), seen by the time-of-flight module.
    assert np.any(np.abs(z - 1000) < 20) and np.any(np.abs(z - 2000) < 40)
