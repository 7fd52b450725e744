import pytest
import vantrel as v

SDC = v.StereoDepthConfig
Post = SDC.PostProcessing
F = Post.Filter
P = v.filters.params

STEREO_DEFAULTS = {
    "algorithmControl": (
        SDC.AlgorithmControl,
        {
            "depthAlign": SDC.AlgorithmControl.DepthAlign.AUTO,
            "depthUnit": v.LengthUnit.MILLIMETER,
            "customDepthUnitMultiplier": 1000.0,
            "enableLeftRightCheck": True,
            "enableSwLeftRightCheck": False,
            "enableExtended": False,
            "enableSubpixel": True,
            "leftRightCheckThreshold": 10,
            "subpixelFractionalBits": 5,
            "disparityShift": 0,
            "centerAlignmentShiftFactor": None,
            "numInvalidateEdgePixels": 0,
        },
    ),
    "postProcessing": (
        Post,
        {
            "filteringOrder": [F.MEDIAN, F.DECIMATION, F.SPECKLE, F.SPATIAL, F.TEMPORAL],
            "median": P.MedianFilter.MEDIAN_OFF,
            "bilateralSigmaValue": 0,
        },
    ),
    "postProcessing.brightnessFilter": (Post.BrightnessFilter, {"minBrightness": 0, "maxBrightness": 256}),
    "postProcessing.decimationFilter": (
        Post.DecimationFilter,
        {"decimationFactor": 1, "decimationMode": Post.DecimationFilter.DecimationMode.PIXEL_SKIPPING},
    ),
    "postProcessing.holeFilling": (
        Post.HoleFilling,
        {
            "enable": True,
            "highConfidenceThreshold": 210,
            "fillConfidenceThreshold": 200,
            "minValidDisparity": 1,
            "invalidateDisparities": True,
        },
    ),
    "postProcessing.adaptiveMedianFilter": (Post.AdaptiveMedianFilter, {"enable": True, "confidenceThreshold": 200}),
    "postProcessing.spatialFilter": (
        P.SpatialFilter,
        {"enable": False, "holeFillingRadius": 2, "alpha": 0.5, "delta": 3, "numIterations": 1},
    ),
    "postProcessing.speckleFilter": (P.SpeckleFilter, {"enable": False, "speckleRange": 50, "differenceThreshold": 2}),
    "censusTransform": (
        SDC.CensusTransform,
        {
            "kernelSize": SDC.CensusTransform.KernelSize.AUTO,
            "kernelMask": 0,
            "enableMeanMode": True,
            "threshold": 0,
            "noiseThresholdOffset": 1,
            "noiseThresholdScale": 1,
        },
    ),
    "costMatching": (
        SDC.CostMatching,
        {
            "disparityWidth": SDC.CostMatching.DisparityWidth.DISPARITY_96,
            "enableCompanding": False,
            "invalidDisparityValue": 0,
            "confidenceThreshold": 55,
            "enableSwConfidenceThresholding": False,
        },
    ),
    "costMatching.linearEquationParameters": (
        SDC.CostMatching.LinearEquationParameters,
        {"alpha": 0, "beta": 2, "threshold": 127},
    ),
    "costAggregation": (
        SDC.CostAggregation,
        {
            "divisionFactor": 1,
            "horizontalPenaltyCostP1": 250,
            "horizontalPenaltyCostP2": 500,
            "verticalPenaltyCostP1": 250,
            "verticalPenaltyCostP2": 500,
        },
    ),
    "costAggregation.p1Config": (
        SDC.CostAggregation.P1Config,
        {
            "enableAdaptive": True,
            "defaultValue": 11,
            "edgeValue": 10,
            "smoothValue": 22,
            "edgeThreshold": 15,
            "smoothThreshold": 5,
        },
    ),
    "costAggregation.p2Config": (
        SDC.CostAggregation.P2Config,
        {"enableAdaptive": True, "defaultValue": 33, "edgeValue": 22, "smoothValue": 63},
    ),
    "confidenceMetrics": (
        SDC.ConfidenceMetrics,
        {
            "occlusionConfidenceWeight": 20,
            "motionVectorConfidenceWeight": 4,
            "motionVectorConfidenceThreshold": 1,
            "flatnessConfidenceWeight": 8,
            "flatnessConfidenceThreshold": 2,
            "flatnessOverride": False,
        },
    ),
}


def _record(config, path):
    for part in path.split("."):
        config = getattr(config, part)
    return config


@pytest.mark.parametrize("path", sorted(STEREO_DEFAULTS))
def test_stereo_defaults_in_message_and_records(path):
    cls, defaults = STEREO_DEFAULTS[path]
    for record in (_record(SDC(), path), cls()):
        assert {name: getattr(record, name) for name in defaults} == defaults


@pytest.mark.parametrize("cls, datatype", [(SDC, 20), (v.NeuralDepthConfig, 1), (v.GPUStereoConfig, 1)])
def test_messages_and_subclasses(hooks, cls, datatype):
    class Visualized(cls):
        def getVisualizationMessage(self):
            return v.ImgFrame().setWidth(21)

    assert cls.__bases__ == (v.Buffer,)
    for msg in (cls(), type("Sub", (cls,), {})(), Visualized()):
        assert int(msg.getDatatype()) == datatype and hooks.native_datatype(msg) == datatype
    assert hooks.visualization_on_thread(Visualized()).getWidth() == 21


@pytest.mark.parametrize(
    "cls, name, members",
    [
        (
            SDC.AlgorithmControl.DepthAlign,
            "DepthAlign",
            [("AUTO", 0), ("RECTIFIED_RIGHT", 1), ("RECTIFIED_LEFT", 2), ("CENTER", 3), ("RIGHT", 4), ("LEFT", 5)],
        ),
        (F, "Filter", [("NONE", 0), ("DECIMATION", 1), ("SPECKLE", 2), ("MEDIAN", 3), ("SPATIAL", 4), ("TEMPORAL", 5)]),
        (
            Post.DecimationFilter.DecimationMode,
            "DecimationMode",
            [("PIXEL_SKIPPING", 0), ("NON_ZERO_MEDIAN", 1), ("NON_ZERO_MEAN", 2)],
        ),
        (
            SDC.CensusTransform.KernelSize,
            "KernelSize",
            [("AUTO", -1), ("KERNEL_5x5", 0), ("KERNEL_7x7", 1), ("KERNEL_7x9", 2)],
        ),
        (SDC.CostMatching.DisparityWidth, "DisparityWidth", [("DISPARITY_64", 0), ("DISPARITY_96", 1)]),
    ],
)
def test_stereo_enumerations(cls, name, members):
    assert cls.__name__ == name
    assert [(n, int(m)) for n, m in cls.__members__.items()] == members
    assert cls(members[0][1]).name == members[0][0]


def test_stereo_surface():
    assert SDC.AlgorithmControl.DepthUnit is v.LengthUnit


def test_filtering_order_is_a_copied_fixed_list():
    post = SDC().postProcessing
    order = post.filteringOrder
    order[0] = F.NONE
    assert post.filteringOrder[0] == F.MEDIAN
    for bad in ([F.NONE] * 4, [F.NONE] * 6, [0] * 5):
        with pytest.raises(TypeError):
            post.filteringOrder = bad
    post.filteringOrder = (F.TEMPORAL,) * 5
    assert post.filteringOrder == [F.TEMPORAL] * 5


def test_optional_and_width_checked_fields():
    c = SDC()
    c.algorithmControl.centerAlignmentShiftFactor = 0.5
    assert c.algorithmControl.centerAlignmentShiftFactor == 0.5
    c.algorithmControl.centerAlignmentShiftFactor = None
    assert c.algorithmControl.centerAlignmentShiftFactor is None
    census = c.censusTransform
    census.noiseThresholdScale = -128
    assert census.noiseThresholdScale == -128
    for record, field, bad in (
        (census, "noiseThresholdScale", -129),
        (c.costMatching, "confidenceThreshold", 256),
        (c.costAggregation, "horizontalPenaltyCostP1", 65536),
        (census, "kernelMask", -1),
        (c.algorithmControl, "depthAlign", 1),
        (c, "filtersBackend", None),
    ):
        before = getattr(record, field)
        with pytest.raises(TypeError):
            setattr(record, field, bad)
        assert getattr(record, field) == before
    assert SDC.CensusTransform.KernelSize(-1) == SDC.CensusTransform.KernelSize.AUTO
    census.kernelMask = 2**64 - 1
    assert c.censusTransform.kernelMask == 2**64 - 1


def test_stereo_setters_chain_and_forward():
    c = SDC()
    assert c.setSubpixel(True).setSubpixelFractionalBits(4) is c
    assert (c.getSubpixel(), c.getSubpixelFractionalBits()) == (True, 4)
    assert c.getMaxDisparity() == 95 * 16
    c.setExtendedDisparity(True)
    assert c.getExtendedDisparity() and c.getMaxDisparity() == 190 * 16
    c.setSubpixel(False).setExtendedDisparity(False)
    assert c.getMaxDisparity() == 95
    c.costMatching.disparityWidth = SDC.CostMatching.DisparityWidth.DISPARITY_64
    assert c.getMaxDisparity() == 63
    assert c.setConfidenceThreshold(confThr=300).getConfidenceThreshold() == 255
    assert c.setConfidenceThreshold(200).costMatching.confidenceThreshold == 200
    assert c.setMedianFilter(P.MedianFilter.KERNEL_5x5).getMedianFilter() == v.MedianFilter.KERNEL_5x5
    assert c.setBilateralFilterSigma(7).getBilateralFilterSigma() == 7
    assert c.setLeftRightCheckThreshold(sigma=20).getLeftRightCheckThreshold() == 20
    with pytest.raises(TypeError):
        c.setLeftRightCheckThreshold(threshold=20)
    assert c.setLeftRightCheck(False).getLeftRightCheck() is False
    assert (
        c.setDepthAlign(SDC.AlgorithmControl.DepthAlign.CENTER).algorithmControl.depthAlign
        == SDC.AlgorithmControl.DepthAlign.CENTER
    )
    assert c.setDepthUnit(v.LengthUnit.METER).getDepthUnit() == v.LengthUnit.METER
    assert c.setCustomDepthUnitMultiplier(2.5).getCustomDepthUnitMultiplier() == 2.5
    assert c.setDisparityShift(48).algorithmControl.disparityShift == 48
    assert c.setNumInvalidateEdgePixels(3).algorithmControl.numInvalidateEdgePixels == 3
    for positional in (
        c.setDisparityShift,
        c.setNumInvalidateEdgePixels,
        c.setDepthUnit,
        c.setCustomDepthUnitMultiplier,
    ):
        with pytest.raises(TypeError):
            positional(value=1)
    assert c.setFiltersComputeBackend(v.ProcessorType.DSP).getFiltersComputeBackend() == v.ProcessorType.DSP
    with pytest.raises(ValueError, match="3, 4 or 5"):
        c.setSubpixelFractionalBits(6)
    assert "StereoDepthConfig(" in repr(c)


# ---- NeuralDepthConfig and GPUStereoConfig ----


def test_neural_defaults_and_views():
    c = v.NeuralDepthConfig()
    assert (c.getDepthUnit(), c.getCustomDepthUnitMultiplier(), c.getConfidenceThreshold(), c.getEdgeThreshold()) == (
        v.LengthUnit.MILLIMETER,
        1000.0,
        125,
        10,
    )
    post = c.postProcessing
    assert (post.thresholdFilter.minRange, post.thresholdFilter.maxRange) == (0, 65535)
    t = post.temporalFilter
    assert (t.enable, t.persistencyMode, t.alpha, t.delta) == (
        False,
        P.TemporalFilter.PersistencyMode.VALID_2_IN_LAST_4,
        pytest.approx(0.4),
        3,
    )
    post.confidenceThreshold = 7
    assert c.getConfidenceThreshold() == 7
    mine = v.NeuralDepthConfig.PostProcessing()
    c.postProcessing = mine
    mine.edgeThreshold = 99
    assert c.getEdgeThreshold() == 10
    assert c.setConfidenceThreshold(3).setEdgeThreshold(4) is c and (
        c.getConfidenceThreshold(),
        c.getEdgeThreshold(),
    ) == (3, 4)
    for bad in (256, -1):
        with pytest.raises(TypeError):
            c.setConfidenceThreshold(bad)
        with pytest.raises(TypeError):
            post.edgeThreshold = bad
    assert (
        c.setDepthUnit(v.LengthUnit.CUSTOM).setCustomDepthUnitMultiplier(2.0).algorithmControl.customDepthUnitMultiplier
        == 2.0
    )
    assert v.NeuralDepthConfig.AlgorithmControl.DepthUnit is v.LengthUnit
    assert v.NeuralDepthConfig.AlgorithmControl().depthUnit == v.LengthUnit.MILLIMETER
    assert "NeuralDepthConfig(" in repr(c)


def test_gpu_stereo_config():
    c = v.GPUStereoConfig()
    assert c.confidenceThreshold == 10 and c.getConfidenceThreshold() == 10
    assert c.setConfidenceThreshold(300) is c and c.confidenceThreshold == 255
    assert c.setConfidenceThreshold(threshold=-4).getConfidenceThreshold() == 0
    with pytest.raises(TypeError):
        c.confidenceThreshold = 300
    with pytest.raises(TypeError):
        c.setConfidenceThreshold(2**31)
    assert repr(c) == "GPUStereoConfig(confidenceThreshold=0)"
