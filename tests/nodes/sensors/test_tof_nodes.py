"""ToFConfig, ToFProperties and the time-of-flight nodes ToFBase and ToF: defaults,
presets, overloads, subnodes, and the start that fails for want of a sensor."""

import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

C = v.ToFConfig
P = v.ImageFiltersPresetMode
MEDIAN = v.filters.params.MedianFilter
OPTIONAL = [
    "enableFPPNCorrection",
    "enableOpticalCorrection",
    "enableTemperatureCorrection",
    "enableWiggleCorrection",
    "enablePhaseUnwrapping",
]


def test_config_defaults():
    c = C()
    assert (c.profile, c.median, c.phaseUnwrappingLevel, c.phaseUnwrapErrorThreshold) == (
        C.Profile.MID_RANGE,
        MEDIAN.MEDIAN_OFF,
        4,
        100,
    )
    assert (
        c.enablePhaseShuffleTemporalFilter,
        c.enableBurstMode,
        c.enableDistortionCorrection,
        c.enableIntermediateDepth,
    ) == (True, False, True, True)
    assert [getattr(c, n) for n in OPTIONAL] == [None] * 5
    assert c.getDatatype() == v.DatatypeEnum.ToFConfig and int(c.getDatatype()) == 25
    assert type("Sub", (C,), {})().getDatatype() == v.DatatypeEnum.ToFConfig


def test_profile_members_are_exported_into_the_class():
    assert int(C.Profile.HIGH_RANGE) == 2 and C.HIGH_RANGE == C.Profile.HIGH_RANGE
    assert list(C.Profile.__members__) == ["LOW_RANGE", "MID_RANGE", "HIGH_RANGE"]


@pytest.mark.parametrize("name", OPTIONAL)
def test_optional_switches(name):
    c = C()
    setattr(c, name, False)
    assert getattr(c, name) is False
    setattr(c, name, None)
    assert getattr(c, name) is None


def test_error_threshold_width():
    c = C()
    c.phaseUnwrapErrorThreshold = 65535
    for bad in (65536, -1):
        with pytest.raises(TypeError):
            c.phaseUnwrapErrorThreshold = bad
    assert c.phaseUnwrapErrorThreshold == 65535


def test_median_setter_returns_a_copy_and_profile_applies_the_preset():
    c = C()
    copy = c.setMedianFilter(MEDIAN.KERNEL_7x7)
    assert c.median == MEDIAN.KERNEL_7x7 and copy.median == MEDIAN.KERNEL_7x7 and copy is not c
    copy.setMedianFilter(MEDIAN.KERNEL_3x3)
    assert c.median == MEDIAN.KERNEL_7x7
    by_property, by_method = C(), C()
    by_property.profile = C.LOW_RANGE
    by_method.setProfilePreset(C.LOW_RANGE)
    assert repr(by_property) == repr(by_method)
    assert by_property.profile == C.LOW_RANGE and by_property.enablePhaseUnwrapping is False
    with pytest.raises(TypeError):
        c.profile = 0


def test_properties_defaults():
    p = v.ToFProperties()
    assert (p.boardSocket, p.cameraName, p.fps, p.imageOrientation) == (
        v.CameraBoardSocket.AUTO,
        "",
        0.0,
        v.CameraImageOrientation.AUTO,
    )
    assert (p.numFramesPoolRaw, p.numFramesPool, p.numShaves, p.warpHwIds, p.enableUndistortion) == (
        3,
        4,
        None,
        [],
        False,
    )
    assert repr(p.initialConfig) == repr(C())
    p.initialConfig.phaseUnwrappingLevel = 2
    assert p.initialConfig.phaseUnwrappingLevel == 2
    assert node.ToFBase.Properties is v.ToFProperties and not hasattr(node.ToF, "Properties")


def test_creation_needs_a_device(no_devices):
    host_only = v.Pipeline(False)
    for cls in (node.ToFBase, node.ToF):
        with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
            host_only.create(cls)
    assert host_only.getAllNodes() == []


def test_tof_base(device_pipeline):
    base = device_pipeline.create(node.ToFBase)
    assert base.inputConfig.getBlocking() and base.inputConfig.getMaxSize() == 3
    assert [(h.datatype, h.descendants) for h in base.inputConfig.getPossibleDatatypes()] == [
        (v.DatatypeEnum.ToFConfig, False)
    ]
    assert [(h.datatype, h.descendants) for h in base.depth.getPossibleDatatypes()] == [
        (v.DatatypeEnum.ImgFrame, False)
    ]
    for name in ("amplitude", "intensity", "confidence", "phase", "raw"):
        assert [(h.datatype, h.descendants) for h in getattr(base, name).getPossibleDatatypes()] == [
            (v.DatatypeEnum.ImgFrame, True)
        ]
    assert base.build() is base and base.getBoardSocket() == v.CameraBoardSocket.AUTO
    assert base.build(v.CameraBoardSocket.CAM_C, C.HIGH_RANGE, 15.0) is base
    assert base.getBoardSocket() == v.CameraBoardSocket.CAM_C and base.initialConfig.profile == C.HIGH_RANGE
    assert base.setOutputUndistortion(True) is base
    with pytest.raises(ValueError, match="^ToF frame rate must be finite and positive, got -1$"):
        base.build(fps=-1.0)


def test_tof_group(device_pipeline):
    tof = device_pipeline.create(node.ToF)
    assert isinstance(tof, v.DeviceNodeGroup) and isinstance(tof.tofBaseNode, node.ToFBase)
    assert isinstance(tof.imageFiltersNode, node.ImageFilters) and tof.imageFiltersNode.runOnHost()
    assert tof.build() is tof
    assert tof.imageFiltersNode.initialConfig.filterParams[0] == MEDIAN.KERNEL_5x5  # TOF_MID_RANGE
    assert tof.build(profile=C.LOW_RANGE) is tof
    assert tof.tofBaseNode.initialConfig.profile == C.LOW_RANGE
    assert tof.build(v.CameraBoardSocket.CAM_A, P.TOF_HIGH_RANGE, 10.0) is tof
    assert tof.tofBaseNode.getBoardSocket() == v.CameraBoardSocket.CAM_A
    assert tof.setOutputUndistortion(False) is tof
    with pytest.raises(TypeError):
        tof.build(v.CameraBoardSocket.CAM_A, 1)
    copy = tof.getInitialConfig()
    copy.phaseUnwrappingLevel = 1
    assert tof.getInitialConfig().phaseUnwrappingLevel != 1
    tof.setInitialConfig(copy)
    assert tof.getInitialConfig().phaseUnwrappingLevel == 1
    for name in ("rawDepth", "depth", "amplitude", "intensity", "phase", "confidence", "raw"):
        assert isinstance(getattr(tof, name), v.Node.Output)
    assert isinstance(tof.tofBaseInputConfig, v.Node.Input) and isinstance(tof.imageFiltersInputConfig, v.Node.Input)
    assert tof.depth.getParent().id == tof.imageFiltersNode.id  # the filtered depth


def test_static_create_belongs_to_no_pipeline(device):
    tof = node.ToF.create(device)
    assert isinstance(tof, node.ToF) and tof.getDevice() is not None
    assert isinstance(node.ToF.create(None), node.ToF)
