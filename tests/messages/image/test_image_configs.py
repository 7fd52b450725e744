import pytest
import vantrel as v

FTC = v.FeatureTrackerConfig
SOBEL_H = [[1, 0, -1], [2, 0, -2], [1, 0, -1]]
SOBEL_V = [[1, 2, 1], [0, 0, 0], [-1, -2, -1]]


class Visualized:
    def getVisualizationMessage(self):
        return v.ImgFrame().setWidth(21)


@pytest.mark.parametrize(
    "cls, datatype",
    [
        (v.EdgeDetectorConfig, 15),
        (v.FeatureTrackerConfig, 23),
        (v.ImageManipConfig, 7),
    ],
)
def test_messages_and_their_subclasses(hooks, cls, datatype):
    assert cls.__bases__ == (v.Buffer,)
    plain, sub = cls(), type("Sub", (cls,), {})()
    overriding = type("Overriding", (Visualized, cls), {})()
    for msg in (plain, sub, overriding):
        assert int(msg.getDatatype()) == datatype
        assert hooks.native_datatype(msg) == datatype
    assert hooks.visualization_on_thread(sub) is None
    assert hooks.visualization_on_thread(overriding).getWidth() == 21
    assert len(plain.getData()) == 0 and plain.getSequenceNum() == 0


# ---- EdgeDetectorConfig ----


def test_edge_detector_kernels_start_empty():
    data = v.EdgeDetectorConfigData()
    assert (data.sobelFilterHorizontalKernel, data.sobelFilterVerticalKernel) == ([], [])
    stored = v.EdgeDetectorConfig().getConfigData()
    assert (stored.sobelFilterHorizontalKernel, stored.sobelFilterVerticalKernel) == ([], [])


def test_edge_detector_kernels_round_trip_as_copies():
    c = v.EdgeDetectorConfig()
    assert c.setSobelFilterKernels(tuple(map(tuple, SOBEL_H)), SOBEL_V) is None
    data = c.getConfigData()
    assert (data.sobelFilterHorizontalKernel, data.sobelFilterVerticalKernel) == (SOBEL_H, SOBEL_V)
    rows = data.sobelFilterHorizontalKernel
    rows[0][0] = 99
    assert data.sobelFilterHorizontalKernel[0][0] == 1
    data.sobelFilterVerticalKernel = [[5]]
    assert c.getConfigData().sobelFilterVerticalKernel == SOBEL_V
    assert repr(c) == (
        "EdgeDetectorConfig(sobelFilterHorizontalKernel=[[1, 0, -1], [2, 0, -2], [1, 0, -1]], "
        "sobelFilterVerticalKernel=[[1, 2, 1], [0, 0, 0], [-1, -2, -1]])"
    )


@pytest.mark.parametrize("bad", [["abc"], [[2**31]], "abc", [[1.5]], None])
def test_edge_detector_kernels_refuse_non_integer_rows(bad):
    c = v.EdgeDetectorConfig()
    with pytest.raises(TypeError):
        c.setSobelFilterKernels(bad, SOBEL_V)
    data = v.EdgeDetectorConfigData()
    with pytest.raises(TypeError):
        data.sobelFilterHorizontalKernel = bad
    assert c.getConfigData().sobelFilterVerticalKernel == [] and data.sobelFilterHorizontalKernel == []


# ---- FeatureTrackerConfig ----

DEFAULTS = {
    "cornerDetector": {
        "type": FTC.CornerDetector.Type.HARRIS,
        "cellGridDimension": 4,
        "numTargetFeatures": 320,
        "numMaxFeatures": 0,
        "enableSobel": True,
        "enableSorting": True,
    },
    "cornerDetector.thresholds": {
        "initialValue": 0.0,
        "min": 0.0,
        "max": 0.0,
        "decreaseFactor": 0.8999999761581421,
        "increaseFactor": 1.100000023841858,
    },
    "motionEstimator": {"enable": True, "type": FTC.MotionEstimator.Type.LUCAS_KANADE_OPTICAL_FLOW},
    "motionEstimator.opticalFlow": {
        "pyramidLevels": 0,
        "searchWindowWidth": 5,
        "searchWindowHeight": 5,
        "epsilon": 0.009999999776482582,
        "maxIterations": 9,
    },
    "featureMaintainer": {
        "enable": True,
        "minimumDistanceBetweenFeatures": 50.0,
        "lostFeatureErrorThreshold": 50000.0,
        "trackedFeatureThreshold": 200000.0,
    },
}
RECORD_CLASSES = {
    "cornerDetector": FTC.CornerDetector,
    "cornerDetector.thresholds": FTC.CornerDetector.Thresholds,
    "motionEstimator": FTC.MotionEstimator,
    "motionEstimator.opticalFlow": FTC.MotionEstimator.OpticalFlow,
    "featureMaintainer": FTC.FeatureMaintainer,
}


def _record(config, path):
    for part in path.split("."):
        config = getattr(config, part)
    return config


@pytest.mark.parametrize("path", sorted(DEFAULTS))
def test_feature_tracker_defaults_in_messages_and_records(path):
    for record in (_record(FTC(), path), RECORD_CLASSES[path]()):
        assert {name: getattr(record, name) for name in DEFAULTS[path]} == DEFAULTS[path]


def test_feature_tracker_surface():
    assert FTC.CornerDetector.Type(1) == FTC.CornerDetector.Type.SHI_THOMASI
    assert int(FTC.MotionEstimator.Type.HW_MOTION_ESTIMATION) == 1
    assert not hasattr(FTC.CornerDetector, "HARRIS")
    assert [
        n for n in ("cornerDetector", "featureMaintainer", "motionEstimator") if isinstance(getattr(FTC, n), property)
    ] == ["cornerDetector", "featureMaintainer", "motionEstimator"]


def test_feature_tracker_enum_reads_are_copies():
    c = FTC()
    kind = c.motionEstimator.type
    c.motionEstimator.type = FTC.MotionEstimator.Type.HW_MOTION_ESTIMATION
    assert kind == FTC.MotionEstimator.Type.LUCAS_KANADE_OPTICAL_FLOW


@pytest.mark.parametrize("cells", [0, -1, 5, 65536, 2**31 - 1])
def test_corner_grid_outside_its_range_is_refused_where_it_is_set(cells):
    # The detector visits cells * cells cells of every frame: 65536 overflowed that count to 0, 2**31 - 1 never ended.
    c = FTC()
    for detector in (c.cornerDetector, FTC.CornerDetector()):
        with pytest.raises(ValueError, match=rf"^FeatureTrackerConfig: cellGridDimension must be 1 to 4, not {cells}$"):
            detector.cellGridDimension = cells
        assert detector.cellGridDimension == 4
    for cells in (1, 4):
        c.cornerDetector.cellGridDimension = cells
        assert c.cornerDetector.cellGridDimension == cells


def test_feature_tracker_setters():
    c = FTC()
    assert c.setNumTargetFeatures(64) is c and c.cornerDetector.numTargetFeatures == 64
    with pytest.raises(TypeError):
        c.setNumTargetFeatures(2**31)
    assert c.cornerDetector.numTargetFeatures == 64
    assert c.setCornerDetector(FTC.CornerDetector.Type.SHI_THOMASI) is c
    assert c.cornerDetector.type == FTC.CornerDetector.Type.SHI_THOMASI
    detector = FTC.CornerDetector()
    detector.cellGridDimension = 2
    assert c.setCornerDetector(config=detector).cornerDetector.cellGridDimension == 2
    assert c.setMotionEstimator(False).motionEstimator.enable is False
    assert c.setHwMotionEstimation() is c
    assert (c.motionEstimator.enable, c.motionEstimator.type) == (True, FTC.MotionEstimator.Type.HW_MOTION_ESTIMATION)
    flow = FTC.MotionEstimator.OpticalFlow()
    flow.pyramidLevels = 4
    assert c.setOpticalFlow(flow) is c
    assert (c.motionEstimator.type, c.motionEstimator.opticalFlow.pyramidLevels) == (
        FTC.MotionEstimator.Type.LUCAS_KANADE_OPTICAL_FLOW,
        4,
    )
    estimator = FTC.MotionEstimator()
    estimator.enable = False
    assert c.setMotionEstimator(config=estimator).motionEstimator.enable is False
    assert c.setOpticalFlow().motionEstimator.enable is True
    maintainer = FTC.FeatureMaintainer()
    maintainer.lostFeatureErrorThreshold = 1.5
    assert c.setFeatureMaintainer(maintainer).featureMaintainer.lostFeatureErrorThreshold == 1.5
    assert c.setFeatureMaintainer(enable=False).featureMaintainer.enable is False
    assert '"numTargetFeatures":320' in repr(FTC())


@pytest.mark.parametrize(
    "field, bad", [("numTargetFeatures", 2.0), ("numTargetFeatures", 2**31), ("enableSobel", "yes"), ("type", 1)]
)
def test_feature_tracker_fields_refuse_bad_values(field, bad):
    record = FTC.CornerDetector()
    with pytest.raises(TypeError):
        setattr(record, field, bad)


def test_float_fields_store_the_nearest_32_bit_float():
    t = FTC.CornerDetector.Thresholds()
    t.decreaseFactor = 0.1
    assert t.decreaseFactor == 0.10000000149011612
    t.min = 3
    assert t.min == 3.0


# ---- ImageManipConfig ----


def test_image_manip_surface_and_defaults():
    RM = v.ImageManipConfig.ResizeMode
    assert [(n, int(m)) for n, m in RM.__members__.items()] == [
        ("NONE", 0),
        ("LETTERBOX", 2),
        ("CENTER_CROP", 3),
        ("STRETCH", 1),
    ]
    c = v.ImageManipConfig()
    assert (c.getReusePreviousImage(), c.getSkipCurrentImage(), c.getUndistort()) == (False, False, False)
    assert repr(c) == (
        "ImageManipConfig(operations=[], outputSize=0x0, resizeMode=STRETCH, center=true, background=(0, 0, 0), "
        "colormap=NONE, frameType=NONE, undistort=false, reusePreviousImage=false, skipCurrentImage=false)"
    )


def ops(config):
    text = repr(config)
    return text[text.index("[") + 1 : text.index("], outputSize")]


def test_image_manip_operations_chain_and_keep_their_order():
    c = v.ImageManipConfig()
    assert c.addCrop(0, 0, 100, 100) is c
    assert c.addScale(2.0) is c and c.addScale(2.0, 3.0) is c
    assert c.addFlipHorizontal().addFlipVertical() is c
    assert ops(c) == (
        "Crop(x=0, y=0, width=100, height=100, normalized=false), Resize(scaleX=2, scaleY=0), "
        "Resize(scaleX=2, scaleY=3), Flip(HORIZONTAL), Flip(VERTICAL)"
    )
    assert c.clearOps() is c and ops(c) == ""


def test_image_manip_argument_defaults():
    c = v.ImageManipConfig()
    c.addCrop(v.Rect(0.1, 0.2, 0.3, 0.4)).addCrop(v.Rect(1, 2, 3, 4), True)
    c.addCropRotatedRect(v.RotatedRect(v.Point2f(5, 6, False), v.Size2f(7, 8, False), 9))
    c.addRotateDeg(30).addRotateDeg(45, v.Point2f(0.25, 0.75))
    c.addTransformAffine([1, 2, 3, 4]).addTransformPerspective(range(9))
    c.addTransformFourPoints([v.Point2f(i, i) for i in range(4)], [v.Point2f(i, 0) for i in range(4)])
    assert ops(c).split(", C")[0].startswith("Crop(x=0.1, y=0.2, width=0.3, height=0.4, normalized=false)")
    text = ops(c)
    for part in (
        "Crop(x=1, y=2, width=3, height=4, normalized=true)",
        "CropRotated(center=(5, 6), size=(7, 8), angle=9, normalized=false)",
        "Rotate(angle=30, center=(0.5, 0.5))",
        "Rotate(angle=45, center=(0.25, 0.75))",
        "Affine(matrix=[1, 2, 3, 4])",
        "Perspective(matrix=[0, 1, 2, 3, 4, 5, 6, 7, 8])",
        "FourPoints(src=[(0, 0), (1, 1), (2, 2), (3, 3)], dst=[(0, 0), (1, 0), (2, 0), (3, 0)], normalized=false)",
    ):
        assert part in text
    assert c.setOutputSize(300, 200) is c and "resizeMode=STRETCH" in repr(c)
    c.setOutputSize(300, 200, v.ImageManipConfig.ResizeMode.LETTERBOX)
    assert "outputSize=300x200, resizeMode=LETTERBOX" in repr(c)
    c.setOutputCenter(False)
    assert "center=false" in repr(c)
    assert "center=true" in repr(c.setOutputCenter())


def test_image_manip_output_settings():
    c = v.ImageManipConfig()
    assert c.setColormap(v.Colormap.TURBO).setBackgroundColor(1, 2, 3).setFrameType(v.ImgFrame.Type.NV12) is c
    assert c.setUndistort(True).setReusePreviousImage(True).setSkipCurrentImage(True) is c
    assert (c.getUndistort(), c.getReusePreviousImage(), c.getSkipCurrentImage()) == (True, True, True)
    assert "background=(1, 2, 3), colormap=TURBO, frameType=NV12" in repr(c)
    c.setBackgroundColor(7)
    assert "background=(7, 7, 7)" in repr(c)
    with pytest.raises(ValueError, match="0..255"):
        c.setBackgroundColor(256)


@pytest.mark.parametrize(
    "call",
    [
        lambda c: c.addTransformAffine([1, 2, 3]),
        lambda c: c.addTransformAffine([1, 2, 3, 4, 5]),
        lambda c: c.addTransformPerspective(range(8)),
        lambda c: c.addCrop(-1, 0, 10, 10),
        lambda c: c.addTransformFourPoints([v.Point2f()] * 3, [v.Point2f()] * 4),
        lambda c: c.setFrameType(22),
        lambda c: c.setBackgroundColor(-1),
        lambda c: c.setColormap(1),
    ],
)
def test_image_manip_bad_arguments_change_nothing(call):
    c = v.ImageManipConfig()
    before = repr(c)
    with pytest.raises(TypeError):
        call(c)
    assert repr(c) == before
