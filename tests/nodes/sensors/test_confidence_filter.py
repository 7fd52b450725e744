"""ToFDepthConfidenceFilter and its configuration: defaults, presets, the node on the
host and on an emulated device with hand-made depth and amplitude frames."""

from datetime import timedelta

import numpy as np
import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

P = v.ImageFiltersPresetMode


def frame(array, kind, seq):
    f = v.ImgFrame()
    f.setCvFrame(array, kind)
    f.setSequenceNum(seq)
    return f


@pytest.mark.parametrize(("name", "value"), [("TOF_LOW_RANGE", 0), ("TOF_MID_RANGE", 1), ("TOF_HIGH_RANGE", 2)])
def test_preset_members(name, value):
    assert int(getattr(P, name)) == value and P(value) == getattr(P, name)
    assert not hasattr(v, name)


def test_config_defaults_presets_and_subclass():
    config = v.ToFDepthConfidenceFilterConfig()
    assert config.confidenceThreshold == 0.10000000149011612
    assert config.getDatatype() == v.DatatypeEnum.ToFDepthConfidenceFilterConfig and int(config.getDatatype()) == 37
    for value in (0.5, 2, -1):
        config.confidenceThreshold = value
        assert config.confidenceThreshold == value
    config.setProfilePreset(P.TOF_HIGH_RANGE)
    assert config.confidenceThreshold == pytest.approx(0.05)
    with pytest.raises(TypeError):
        config.setProfilePreset(presetMode=P.TOF_LOW_RANGE)
    with pytest.raises(TypeError):
        config.setProfilePreset(1)
    assert (
        type("Sub", (v.ToFDepthConfidenceFilterConfig,), {})().getDatatype()
        == v.DatatypeEnum.ToFDepthConfidenceFilterConfig
    )
    props = v.ToFDepthConfidenceFilterProperties()
    assert props.initialConfig.confidenceThreshold == 0.10000000149011612
    source = v.ToFDepthConfidenceFilterConfig()
    props.initialConfig = source
    source.confidenceThreshold = 0.9
    assert props.initialConfig.confidenceThreshold == 0.10000000149011612


def test_node_shape(host_or_device_pipeline):
    f = host_or_device_pipeline.create(node.ToFDepthConfidenceFilter)
    assert not hasattr(node.ToFDepthConfidenceFilter, "Properties")
    assert f.initialConfig.confidenceThreshold == 0.10000000149011612
    f.initialConfig.confidenceThreshold = 0.3
    assert f.initialConfig.confidenceThreshold == pytest.approx(0.3)
    for name in ("depth", "amplitude", "inputConfig"):
        endpoint = getattr(f, name)
        assert endpoint.getBlocking() and endpoint.getMaxSize() == 3
    assert [(h.datatype, h.descendants) for h in f.inputConfig.getPossibleDatatypes()] == [
        (v.DatatypeEnum.ToFDepthConfidenceFilterConfig, True)
    ]
    assert f.build() is f and f.initialConfig.confidenceThreshold == pytest.approx(0.1)
    assert f.build(P.TOF_LOW_RANGE) is f and f.initialConfig.confidenceThreshold == pytest.approx(0.2)
    f.setRunOnHost(1)
    assert f.runOnHost()
    f.setRunOnHost(None)
    assert f.runOnHost() == (f.getDevice() is None)  # without a device it runs on the host anyway


def test_filters_depth_by_amplitude(host_or_device_pipeline):
    # A first filter at threshold 0 passes the depth on and turns the 8-bit amplitude into a
    # RAW16 confidence of the same ratio; the second, built on those two outputs, thresholds it.
    source = host_or_device_pipeline.create(node.ToFDepthConfidenceFilter)
    source.initialConfig.confidenceThreshold = 0.0
    f = host_or_device_pipeline.create(node.ToFDepthConfidenceFilter)
    assert f.build(source.filteredDepth, source.confidence, P.TOF_MID_RANGE) is f
    depth_in = source.depth.createInputQueue()
    amplitude_in = source.amplitude.createInputQueue()
    filtered = f.filteredDepth.createOutputQueue()
    confidence = f.confidence.createOutputQueue()
    host_or_device_pipeline.start()
    depth = np.array([[1000, 2000, 3000]], dtype=np.uint16)
    amplitude = np.array([[255, 10, 26]], dtype=np.uint8)  # confidence 1, 0.039, 0.102 against 0.1
    depth_in.send(frame(depth, v.ImgFrame.Type.RAW16, 7))
    amplitude_in.send(frame(amplitude, v.ImgFrame.Type.RAW8, 7))
    out = filtered.get(timedelta(seconds=5))
    assert out.getSequenceNum() == 7 and out.getType() == v.ImgFrame.Type.RAW16
    assert out.getFrame().tolist() == [[1000, 0, 3000]]
    assert confidence.get(timedelta(seconds=5)).getFrame().tolist() == [[65535, 2570, 6682]]
