"""Dynamic- and auto-calibration messages: defaults, copies, optional records and commands."""

import pytest
import vantrel as v

DT = v.DatatypeEnum
DCC = v.DynamicCalibrationControl
C = DCC.Commands


@pytest.mark.parametrize(
    ("cls", "datatype"),
    [
        (v.CoverageData, DT.CoverageData),
        (v.CalibrationQuality, DT.CalibrationQuality),
        (v.CalibrationMetrics, DT.CalibrationMetrics),
        (v.DynamicCalibrationResult, DT.DynamicCalibrationResult),
        (v.DynamicCalibrationControl, DT.DynamicCalibrationControl),
        (v.AutoCalibrationConfig, DT.AutoCalibrationConfig),
        (v.AutoCalibrationResult, DT.AutoCalibrationResult),
    ],
)
def test_datatypes_and_subclasses(cls, datatype):
    class Mine(cls):
        def getVisualizationMessage(self):
            return v.ImgAnnotations([v.ImgAnnotation()])

    assert cls().getDatatype() == datatype and Mine().getDatatype() == datatype
    queue = v.MessageQueue(maxSize=1)
    queue.send(Mine())
    assert len(queue.get().getVisualizationMessage().annotations) == 1


def test_coverage_and_markers():
    c = v.CoverageData()
    assert (c.coveragePerCellA, c.coveragePerCellB, c.coveragePerCell) == ([], [], {})
    assert (c.meanCoverage, c.coverageAcquired, c.dataAcquired, c.markers) == (0.0, 0.0, 0.0, None)
    m = v.CoverageData.MarkerCoverage()
    m.seenBy = {3: [v.CameraBoardSocket.CAM_B], 1: [v.CameraBoardSocket.CAM_C]}
    m.observationSets = 2**32 - 1
    assert list(m.seenBy) == [1, 3]
    with pytest.raises(TypeError):
        m.observationSets = 2**32
    c.markers = m
    view = c.markers
    m.accepted = True
    assert view.accepted is False  # the message holds a copy
    c.markers = None
    assert c.markers is None
    assert view.observationSets == 2**32 - 1  # a view outlives the cleared field


def test_quality_and_result_records():
    q = v.CalibrationQuality()
    assert q.qualityData is None and q.info == ""
    assert v.CalibrationQuality("x").qualityData is None
    data = v.CalibrationQualityData()
    assert data.rotationChange == [0.0, 0.0, 0.0]
    with pytest.raises(TypeError):
        data.rotationChange = [1.0, 2.0]
    data.pairwiseRotationDifference = {
        (v.CameraBoardSocket.CAM_C, v.CameraBoardSocket.CAM_B): [0.5],
        (v.CameraBoardSocket.CAM_B, v.CameraBoardSocket.CAM_C): [1.0],
    }
    assert list(data.pairwiseRotationDifference) == [
        (v.CameraBoardSocket.CAM_B, v.CameraBoardSocket.CAM_C),
        (v.CameraBoardSocket.CAM_C, v.CameraBoardSocket.CAM_B),
    ]
    assert v.CalibrationQuality(data, "y").qualityData.sampsonErrorNew == 0.0

    record = v.DynamicCalibrationResultData()
    assert record.newCalibration.getEepromData().version == 7
    result = v.DynamicCalibrationResult(record, "done")
    record.dataConfidence = 0.5
    assert result.calibrationData.dataConfidence == 0.0
    result.calibrationData.dataConfidence = 0.25
    assert result.calibrationData.dataConfidence == 0.25
    view = result.calibrationData
    result.calibrationData = None
    assert result.calibrationData is None and view.dataConfidence == 0.25
    handler = v.CalibrationHandler()
    handler.setProductName("new")
    record.newCalibration = handler
    handler.setProductName("later")
    assert record.newCalibration.getEepromData().productName == "new"


def test_control_commands_and_factories():
    assert DCC.startCalibration() is not None
    start = C.StartCalibration(0.1, 2.0)
    assert start.loadImagePeriod == pytest.approx(0.1, abs=1e-8) and start.loadImagePeriod != 0.1
    assert DCC.SKIP_CHECKS is DCC.PerformanceMode.SKIP_CHECKS
    assert int(DCC.OPTIMIZE_PERFORMANCE) == 3 and DCC.OPTIMIZE_SPEED == DCC.PerformanceMode.OPTIMIZE_SPEED
    for record in (
        C.Calibrate(),
        C.CalibrationQuality(),
        start,
        C.StopCalibration(),
        C.LoadImage(),
        C.ApplyCalibration(),
        C.ResetData(),
        C.SetPerformanceMode(DCC.PerformanceMode.RELAXED_COVERAGE),
    ):
        assert type(DCC(record)) is DCC
    handler = v.CalibrationHandler()
    metrics = C.ComputeCalibrationMetrics(handler)
    with pytest.raises(TypeError):
        DCC(metrics)
    assert type(DCC.computeCalibrationMetrics(handler)) is DCC
    with pytest.raises(TypeError):
        C()
    with pytest.raises(TypeError):
        C.SetPerformanceMode()
    with pytest.raises(TypeError):
        DCC.applyCalibration()
    assert DCC.setPerformanceMode(mode=DCC.RELAXED_COVERAGE) is not None
    apply = C.ApplyCalibration(handler, flash=True)
    apply.calibration.setProductName("through the view")
    assert apply.calibration.getEepromData().productName == "through the view"
    assert handler.getEepromData().productName == ""


def test_auto_calibration_config():
    c = v.AutoCalibrationConfig()
    assert repr(c) == "<AutoCalibrationConfig mode=1 sleepingTime=30>"
    assert (
        c.calibrationConfidenceThreshold,
        c.dataConfidenceThreshold,
        c.maxIterations,
        c.maxImagesPerRecalibration,
        c.validationSetSize,
        c.flashCalibration,
    ) == (0.9, -1.0, 5, 10, 5, True)
    c.mode = v.AutoCalibrationConfig.CONTINUOUS
    c.sleepingTime = 5
    assert repr(c) == "<AutoCalibrationConfig mode=2 sleepingTime=5>"
    assert (
        int(v.AutoCalibrationConfig.Mode.ON_START) == 1
        and v.AutoCalibrationConfig.CONTINUOUS is v.AutoCalibrationConfig.Mode.CONTINUOUS
    )
    args = dict(
        mode=v.AutoCalibrationConfig.Mode.CONTINUOUS,
        sleepingTime=3,
        calibrationConfidenceThreshold=0.5,
        dataConfidenceThreshold=0.2,
        maxIterations=2,
        maxImagesPerRecalibration=4,
        validationSetSize=1,
        flashCalibration=False,
    )
    by_keyword = v.AutoCalibrationConfig(**dict(reversed(list(args.items()))))
    assert repr(by_keyword) == repr(v.AutoCalibrationConfig(*args.values())) and by_keyword.validationSetSize == 1
    with pytest.raises(TypeError):
        v.AutoCalibrationConfig(*list(args.values())[:-1])
    with pytest.raises(TypeError):
        c.maxIterations = -1
    c.sleepingTime = -1
    assert c.sleepingTime == -1


def test_auto_calibration_result():
    r = v.AutoCalibrationResult()
    assert (r.dataConfidence, r.calibrationConfidence, r.passed) == (0.0, 0.0, False)
    assert r.calibration.getEepromData().version == 7
    handler = v.CalibrationHandler()
    r = v.AutoCalibrationResult(0.5, 0.75, True, handler)
    handler.setProductName("later")
    assert r.calibration.getEepromData().productName == ""
    r.calibration.setProductName("view")
    assert r.calibration.getEepromData().productName == "view"
    with pytest.raises(TypeError):
        v.AutoCalibrationResult(0.5, 0.75, True, None)
