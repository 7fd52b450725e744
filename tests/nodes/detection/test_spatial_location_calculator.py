"""SpatialLocationCalculator: its unit, and real runs on hand-made depth frames on
the host and on an emulated device."""

import numpy as np
import pytest
import vantrel as v
from support import take
from vantrel import node

pytestmark = pytest.mark.timeout(60)

K = [[4.0, 0.0, 4.0], [0.0, 4.0, 3.0], [0.0, 0.0, 1.0]]


def depth_frame(seq=0, intrinsics=True):
    depth = np.full((6, 8), 2000, np.uint16)
    depth[2:4, 2:4] = [[1000, 1200], [1200, 50]]
    frame = v.ImgFrame()
    frame.setCvFrame(depth, v.ImgFrame.Type.RAW16)
    if intrinsics:
        frame.setTransformation(v.ImgTransformation(8, 6, K))
    frame.setSequenceNum(seq)
    return frame


def test_unit_and_defaults():
    assert node.SpatialLocationCalculator.Properties is v.SpatialLocationCalculatorProperties
    with pytest.raises(TypeError):
        v.SpatialLocationCalculatorProperties()
    p = v.Pipeline(False)
    calc = p.create(node.SpatialLocationCalculator)
    assert p.getAllNodes() == [calc] and calc.runOnHost()
    c = calc.initialConfig
    assert (c.globalLowerThreshold, c.globalUpperThreshold, c.globalStepSize, c.globalKeypointRadius) == (
        100,
        65535,
        -1,
        10,
    )
    assert c.globalCalculationAlgorithm == v.SpatialLocationCalculatorAlgorithm.MEDIAN and c.bBoxScaleFactor == 1.0
    assert c.config == [] and c.calculateSpatialKeypoints and c.useSegmentation and c.segmentationPassthrough
    calc.initialConfig.globalLowerThreshold = 300
    assert calc.initialConfig.globalLowerThreshold == 300
    endpoints = {
        "inputConfig": (False, 4),
        "inputDetections": (True, 1),
        "inputDepth": (False, 4),
    }
    for name, (blocking, size) in endpoints.items():
        endpoint = getattr(calc, name)
        assert (endpoint.getBlocking(), endpoint.getMaxSize()) == (blocking, size)
    for name in ("out", "outputDetections", "passthroughDepth"):
        assert isinstance(getattr(calc, name), v.Node.Output)
    calc.setRunOnHost(True)
    with pytest.raises(AttributeError):
        calc.initialConfig = v.SpatialLocationCalculatorConfig()


def run(pipeline, calc, detections=None, depth=None):
    roi = v.SpatialLocationCalculatorConfigData()
    roi.roi = v.Rect(2, 2, 2, 2)
    roi.stepSize = 1
    calc.initialConfig.setROIs([roi])
    depth_in = calc.inputDepth.createInputQueue()
    detections_in = calc.inputDetections.createInputQueue()
    out, spatial_out = calc.out.createOutputQueue(), calc.outputDetections.createOutputQueue()
    passthrough = calc.passthroughDepth.createOutputQueue()
    pipeline.start()
    depth_in.send(depth or depth_frame(3))
    data = take(out)
    assert isinstance(data, v.SpatialLocationCalculatorData)
    (loc,) = data.spatialLocations
    # 50 lies below the lower threshold: 1000, 1200, 1200 remain.
    assert (loc.depthMin, loc.depthMax, loc.depthAveragePixelCount) == (1000, 1200, 3)
    assert loc.depthMedian == 1200 and loc.depthAverage == pytest.approx(3400 / 3)
    assert isinstance(take(passthrough), v.ImgFrame)
    if detections is not None:
        detections_in.send(detections)
        result = take(spatial_out)
        assert isinstance(result, v.SpatialImgDetections)
        return loc, result
    return loc, None


def detections_message():
    msg = v.ImgDetections()
    d = v.ImgDetection(v.RotatedRect(v.Rect(0.25, 2 / 6, 0.25, 2 / 6)), 0.9, 3)
    msg.detections = [d]
    msg.setSequenceNum(3)
    return msg


def test_regions_and_detections_on_the_host():
    p = v.Pipeline(False)
    calc = p.create(node.SpatialLocationCalculator)
    calc.initialConfig.setStepSize(1)
    loc, result = run(p, calc, detections_message())
    # Centre (3, 3) of the block: X = (3 - 4) * 1200 / 4 = -300, Y = 0.
    assert (loc.spatialCoordinates.x, loc.spatialCoordinates.y, loc.spatialCoordinates.z) == (-300, 0, 1200)
    (d,) = result.detections
    assert d.label == 3 and d.spatialCoordinates.z == 1200 and d.spatialCoordinates.x == -300
    assert d.boundingBoxMapping.roi.width == pytest.approx(2)
    assert result.unit == v.LengthUnit.MILLIMETER
    p.stop()


def test_runs_on_an_emulated_device(device):
    p = v.Pipeline(device)
    calc = p.create(node.SpatialLocationCalculator)
    assert not calc.runOnHost()
    calc.initialConfig.setCalculationAlgorithm(v.SpatialLocationCalculatorAlgorithm.MIN)
    calc.initialConfig.setStepSize(1)
    loc, result = run(p, calc, detections_message())
    assert loc.spatialCoordinates.z == 1200  # the region's own algorithm (MEDIAN) decides
    assert result.detections[0].spatialCoordinates.z == 1000  # detections use the global MIN
    p.stop()


def test_frames_without_intrinsics_give_depth_only():
    p = v.Pipeline(False)
    calc = p.create(node.SpatialLocationCalculator)
    loc, _ = run(p, calc, depth=depth_frame(1, intrinsics=False))
    assert (loc.spatialCoordinates.x, loc.spatialCoordinates.y, loc.spatialCoordinates.z) == (0, 0, 1200)
    p.stop()
