"""The Thermal node unit (its refusal to start without a thermal sensor is in test_emulated_tof_thermal.py)."""

import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)


def test_creation_needs_a_device(no_devices):
    assert node.Thermal.Properties is v.ThermalProperties
    for cls in (v.ThermalProperties, node.Thermal):
        with pytest.raises(TypeError):
            cls()
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        v.Pipeline(False).create(node.Thermal)


def test_defaults_endpoints_and_build(device_pipeline):
    thermal = device_pipeline.create(node.Thermal)
    assert thermal.getBoardSocket() == v.CameraBoardSocket.AUTO
    assert thermal.inputConfig.getBlocking() and thermal.inputConfig.getMaxSize() == 3
    assert [(h.datatype, h.descendants) for h in thermal.inputConfig.getPossibleDatatypes()] == [
        (v.DatatypeEnum.ThermalConfig, False)
    ]
    for out in (thermal.temperature, thermal.color):
        assert [(h.datatype, h.descendants) for h in out.getPossibleDatatypes()] == [(v.DatatypeEnum.ImgFrame, False)]
    assert thermal.build() is thermal
    assert thermal.build(v.CameraBoardSocket.CAM_D, 9.0) is thermal
    assert thermal.getBoardSocket() == v.CameraBoardSocket.CAM_D
    with pytest.raises(TypeError):
        thermal.build(3)
    with pytest.raises(ValueError, match="^Thermal frame rate must be finite and positive, got 0$"):
        thermal.setFps(0.0)
    config = thermal.initialConfig
    config.imageParams.brightnessLevel = 100
    assert thermal.initialConfig.imageParams.brightnessLevel == 100  # the node's own object
    for name in ("initialConfig", "inputConfig", "temperature", "color"):
        with pytest.raises(AttributeError):
            setattr(thermal, name, None)
