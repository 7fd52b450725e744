import gc

import numpy as np
import pytest
import vantrel as v


def test_rgbd_slots_start_empty_and_share_frames():
    m = v.RGBDData()
    assert m.getRGBFrame() is None and m.getDepthFrame() is None
    frame = v.ImgFrame()
    m.setRGBFrame(frame)
    assert m.getRGBFrame() is frame
    frame.setWidth(33)
    assert m.getRGBFrame().getWidth() == 33
    encoded = v.EncodedFrame()
    m.setDepthFrame(frame=encoded)
    assert m.getDepthFrame() is encoded and m.getRGBFrame() is frame


def test_either_slot_takes_either_frame_type_and_subclasses_survive():
    class Tagged(v.ImgFrame):
        pass

    m = v.RGBDData()
    m.setRGBFrame(v.EncodedFrame())
    tagged = Tagged()
    tagged.label = "depth"
    m.setDepthFrame(tagged)
    del tagged
    gc.collect()
    assert isinstance(m.getRGBFrame(), v.EncodedFrame)
    assert m.getDepthFrame().label == "depth"


def test_none_is_accepted_and_empties_the_slot():
    m = v.RGBDData()
    m.setRGBFrame(v.ImgFrame())
    m.setRGBFrame(None)
    assert m.getRGBFrame() is None


@pytest.mark.parametrize("bad", [v.TransformData(), np.zeros((2, 2), np.uint8), 3])
def test_rgbd_refuses_other_objects(bad):
    m = v.RGBDData()
    frame = v.ImgFrame()
    m.setRGBFrame(frame)
    with pytest.raises(TypeError):
        m.setRGBFrame(bad)
    assert m.getRGBFrame() is frame


def test_rgbd_saves_and_loads_both_frames(tmp_path):
    m = v.RGBDData()
    frame = v.ImgFrame()
    frame.setCvFrame(np.full((2, 3), 7, np.uint8), v.ImgFrame.Type.GRAY8)
    m.setRGBFrame(frame)
    m.setSequenceNum(9)
    m.save(str(tmp_path / "rgbd.bin"))
    back = v.RGBDData()
    back.load(tmp_path / "rgbd.bin")
    assert back.getSequenceNum() == 9 and back.getDepthFrame() is None
    assert back.getRGBFrame().getCvFrame().tolist() == [[7, 7, 7], [7, 7, 7]]
    assert "RGBDData(sequenceNum=9, rgbFrame=ImgFrame(" in repr(m)


@pytest.mark.parametrize("cls", [v.ImageAlignConfig, v.AlignConfig])
def test_static_depth_plane(cls):
    c = cls()
    assert c.staticDepthPlane == 0
    c.staticDepthPlane = 65535
    for bad in (65536, -1, 1.5, "1"):
        with pytest.raises(TypeError):
            c.staticDepthPlane = bad
    assert c.staticDepthPlane == 65535
    assert repr(c) == f"{cls.__name__}(staticDepthPlane=65535)"


def test_vpp_defaults():
    c = v.VppConfig()
    assert (
        c.getBlending(),
        c.getDistanceGamma(),
        c.getMaxPatchSize(),
        c.getPatchColoringType(),
        c.getUniformPatch(),
        c.getMaxNumThreads(),
        c.getMaxFPS(),
    ) == (0.5, 0.30000001192092896, 3, v.VppConfig.RANDOM, True, 1, 0)
    p = c.getInjectionParameters()
    assert (
        p.useInjection,
        p.kernelSize,
        p.textureThreshold,
        p.confidenceThreshold,
        p.morphologyIterations,
        p.useMorphology,
    ) == (True, 3, 0.5, 0.5, 5, True)


def test_vpp_coloring_members_are_exported_into_the_class():
    assert v.VppConfig.RANDOM is v.VppConfig.PatchColoringType.RANDOM
    assert int(v.VppConfig.MAXDIST) == 1
    c = v.VppConfig()
    with pytest.raises(TypeError):
        c.setPatchColoringType(1)
    c.setPatchColoringType(v.VppConfig.PatchColoringType(1))
    assert c.patchColoringType == v.VppConfig.MAXDIST


def test_vpp_injection_parameters_getter_and_setter_copy():
    c = v.VppConfig()
    copy = c.getInjectionParameters()
    copy.kernelSize = 9
    assert c.getInjectionParameters().kernelSize == 3
    c.injectionParameters.kernelSize = 7
    assert c.getInjectionParameters().kernelSize == 7 and c.injectionParameters.getKernelSize() == 7
    other = v.VppConfig()
    other.setInjectionParameters(copy)
    copy.kernelSize = 1
    assert other.injectionParameters.kernelSize == 9
    with pytest.raises(TypeError):
        other.injectionParameters = None


def test_vpp_injection_repr_and_setters():
    p = v.VppConfig.InjectionParameters()
    assert repr(p) == "<VppInjectionParameters useInjection=1...>"
    assert p.setUseInjection(False) is None
    assert repr(p) == "<VppInjectionParameters useInjection=0...>"
    p.setUseMorphology(value=False)
    assert p.isUseMorphology() is False


@pytest.mark.parametrize(
    "setter, value, ok",
    [
        ("setMaxPatchSize", 255, True),
        ("setMaxPatchSize", 256, False),
        ("setMaxPatchSize", -1, False),
        ("setMaxFPS", -5, True),
        ("setMaxNumThreads", 2**31, False),
        ("setMaxNumThreads", 1.0, False),
    ],
)
def test_vpp_setter_ranges(setter, value, ok):
    c = v.VppConfig()
    if ok:
        assert getattr(c, setter)(value) is None
        assert getattr(c, "g" + setter[1:])() == value
    else:
        with pytest.raises(TypeError):
            getattr(c, setter)(value)
