import pytest
import vantrel as v

Algorithm = v.SpatialLocationCalculatorAlgorithm


@pytest.mark.parametrize(
    "name, value", [("AVERAGE", 0), ("MEAN", 0), ("MIN", 1), ("MAX", 2), ("MODE", 3), ("MEDIAN", 4)]
)
def test_algorithm_members(name, value):
    member = getattr(Algorithm, name)
    assert int(member) == value and Algorithm(value) == member
    assert member != value
    assert name in Algorithm.__members__
    assert not hasattr(v, name) or getattr(v, name) is not member


def test_mean_is_a_second_name_of_average():
    assert Algorithm.MEAN == Algorithm.AVERAGE and Algorithm.MEAN.name == "AVERAGE"


def test_defaults():
    c = v.SpatialLocationCalculatorConfig()
    assert (c.globalStepSize, c.globalLowerThreshold, c.globalUpperThreshold) == (-1, 100, 65535)
    assert c.globalCalculationAlgorithm == Algorithm.MEDIAN and c.globalKeypointRadius == 10
    assert c.calculateSpatialKeypoints and c.useSegmentation and c.segmentationPassthrough
    assert (
        c.bBoxScaleFactor == 1.0
        and c.config == []
        and c.getDatatype() == v.DatatypeEnum.SpatialLocationCalculatorConfig
    )
    d = v.SpatialLocationCalculatorConfigData()
    assert (d.roi.x, d.roi.y, d.roi.width, d.roi.height) == (0, 0, 0, 0)
    assert (d.depthThresholds.lowerThreshold, d.depthThresholds.upperThreshold, d.stepSize) == (100, 65535, -1)
    t = v.SpatialLocationCalculatorConfigThresholds()
    assert (t.lowerThreshold, t.upperThreshold) == (100, 65535)

    class Mine(v.SpatialLocationCalculatorConfig):
        pass

    assert Mine().globalLowerThreshold == 100 and Mine().getDatatype() == v.DatatypeEnum.SpatialLocationCalculatorConfig


def test_setters_and_getters():
    c = v.SpatialLocationCalculatorConfig()
    c.setDepthThresholds()
    assert c.getDepthThresholds() == (100, 65535)
    c.setDepthThresholds(upperThreshold=5000)
    assert c.getDepthThresholds() == (100, 5000)
    with pytest.raises(TypeError):
        c.setStepSize(stepSize=3)
    c.setStepSize(3)
    c.setCalculationAlgorithm(Algorithm.MODE)
    c.setKeypointRadius(4)
    c.setCalculateSpatialKeypoints(False)
    c.setUseSegmentation(False)
    c.setSegmentationPassthrough(False)
    c.setBoundingBoxScaleFactor(0.5)
    assert (c.getStepSize(), c.getCalculationAlgorithm(), c.getKeypointRadius()) == (3, Algorithm.MODE, 4)
    assert not (c.getCalculateSpatialKeypoints() or c.getUseSegmentation() or c.getSegmentationPassthrough())
    assert c.getBoundingBoxScaleFactor() == 0.5
    with pytest.raises(ValueError):
        c.setBoundingBoxScaleFactor(0.0)
    for value in (5.0, 0):
        c.bBoxScaleFactor = value
        assert c.bBoxScaleFactor == value
    c.bBoxScaleFactor = 0.1
    assert c.bBoxScaleFactor == 0.10000000149011612
    with pytest.raises(TypeError):
        c.globalLowerThreshold = -1
    c.globalStepSize = -1
    with pytest.raises(TypeError):
        c.setCalculationAlgorithm(4)


def test_config_items_are_views_and_assignments_copy():
    c = v.SpatialLocationCalculatorConfig()
    a, b = v.SpatialLocationCalculatorConfigData(), v.SpatialLocationCalculatorConfigData()
    c.config = [a, b]
    a.stepSize = 9
    assert [e.stepSize for e in c.config] == [-1, -1]
    items = c.config
    items[0].stepSize = 4
    items.append(v.SpatialLocationCalculatorConfigData())
    assert [e.stepSize for e in c.config] == [4, -1]
    items[0].roi.width = 12
    items[0].depthThresholds.lowerThreshold = 7
    assert c.config[0].roi.width == 12 and c.config[0].depthThresholds.lowerThreshold == 7
    c.config = (a,)
    assert items[0].stepSize == 4  # a replaced item stays readable
    copies = c.getConfigData()
    copies[0].stepSize = 1
    assert c.config[0].stepSize == 9
    c.addROI(b)
    c.setROIs([a, b, a])
    assert len(c.config) == 3
    with pytest.raises(TypeError):
        c.config = "ab"


def test_results_message():
    data = v.SpatialLocationCalculatorData()
    assert data.spatialLocations == [] and data.getSpatialLocations() == []
    assert data.getDatatype() == v.DatatypeEnum.SpatialLocationCalculatorData
    loc = v.SpatialLocations()
    assert (loc.depthAverage, loc.depthMin, loc.depthMax, loc.depthAveragePixelCount) == (0, 0, 0, 0)
    assert loc.config.calculationAlgorithm == Algorithm.MEDIAN
    loc.depthMin = 65535
    loc.depthAveragePixelCount = 4294967295
    for bad in (65536, -1, 1.5):
        with pytest.raises(TypeError):
            loc.depthMax = bad
    data.spatialLocations = [loc, v.SpatialLocations()]
    items = data.spatialLocations
    items[0].depthAverage = 12.5
    items[0].spatialCoordinates.z = 3
    items[0].config.stepSize = 2
    items.append(v.SpatialLocations())
    assert len(data.spatialLocations) == 2
    assert data.spatialLocations[0].depthAverage == 12.5 and data.spatialLocations[0].spatialCoordinates.z == 3
    assert data.spatialLocations[0].config.stepSize == 2
    got = data.getSpatialLocations()
    got[0].depthAverage = 1
    assert data.spatialLocations[0].depthAverage == 12.5
    assert "SpatialLocationCalculatorData" in repr(data)


def test_filter_config():
    c = v.ImgDetectionsFilterConfig()
    assert c.labelsToKeep is None and c.labelsToReject is None and c.regionOfInterest is None
    assert c.maxDetections is None and c.reference is None and not c.sortByConfidence
    assert (c.minConfidence, c.maxConfidence) == (0.0, 1.0)
    assert c.maxArea == c.maxWidth == c.maxHeight == 3.4028234663852886e38
    assert c.overlapMode == v.ImgDetectionsFilterConfig.OverlapMode.NMS and c.overlapIouThreshold == 0.4000000059604645
    assert c.getDatatype() == v.DatatypeEnum.ImgDetectionsFilterConfig
    c.maxConfidence = 0.7
    assert c.setConfidenceRange(0.5) is c and (c.minConfidence, c.maxConfidence) == (0.5, 1.0)
    assert c.setSizeRange(1).setSizeRange() is c and (c.minArea, c.maxArea) == (0.0, 3.4028234663852886e38)
    c.labelsToKeep = [1, 2]
    c.labelsToKeep.append(3)
    assert c.labelsToKeep == [1, 2]
    c.labelsToKeep = []
    assert c.labelsToKeep == []
    r = v.Rect(0, 0, 10, 10)
    c.regionOfInterest = r
    c.regionOfInterest.width = 20
    r.width = 30
    assert c.regionOfInterest.width == 20
    c.maxDetections = 0
    assert c.maxDetections == 0
    with pytest.raises(TypeError):
        c.maxDetections = -1
    assert v.ImgDetectionsFilterConfig.OverlapMode(2) == v.ImgDetectionsFilterConfig.OverlapMode.AVERAGE
    assert int(v.ImgDetectionsFilterConfig.OverlapMode.OFF) == 0
    with pytest.raises(TypeError):
        c.overlapMode = 1
    assert c.validate() and c.hasGeometryFilters()
    c.setWidthRange(5, 1)
    assert not c.validate()
