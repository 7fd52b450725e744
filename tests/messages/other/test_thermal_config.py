"""ThermalConfig: its parameter groups, optional fields with their widths, the
two enumerations, views and copies of the groups, subclasses."""

import pytest
import vantrel as v

GROUPS = {
    v.ThermalAmbientParams: {
        "distance": 16,
        "reflectionTemperature": 16,
        "atmosphericTemperature": 16,
        "targetEmissivity": 8,
        "atmosphericTransmittance": 8,
        "gainMode": "enum",
    },
    v.ThermalFFCParams: {
        "autoFFC": "bool",
        "minFFCInterval": 16,
        "maxFFCInterval": 16,
        "autoFFCTempThreshold": 16,
        "fallProtection": "bool",
        "minShutterInterval": 16,
        "closeManualShutter": "bool",
        "antiFallProtectionThresholdHighGainMode": 16,
        "antiFallProtectionThresholdLowGainMode": 16,
    },
    v.ThermalImageParams: {
        "timeNoiseFilterLevel": 8,
        "spatialNoiseFilterLevel": 8,
        "digitalDetailEnhanceLevel": 8,
        "brightnessLevel": 8,
        "contrastLevel": 8,
        "orientation": "enum",
    },
}
FIELDS = [(cls, name, kind) for cls, fields in GROUPS.items() for name, kind in fields.items()]


def test_a_new_config_has_every_parameter_unset():
    config = v.ThermalConfig()
    groups = (config.ambientParams, config.ffcParams, config.imageParams)
    values = [getattr(g, name) for g in groups for name in GROUPS[type(g)]]
    assert len(values) == 21 and values == [None] * 21
    assert config.getDatatype() == v.DatatypeEnum.ThermalConfig and int(v.DatatypeEnum.ThermalConfig) == 24


@pytest.mark.parametrize(("cls", "name", "kind"), [f for f in FIELDS if isinstance(f[2], int)])
def test_integer_fields_take_their_width(cls, name, kind):
    group = cls()
    top = 2**kind - 1
    setattr(group, name, top)
    assert getattr(group, name) == top
    for bad in (top + 1, -1, 1.0, "1"):
        with pytest.raises(TypeError):
            setattr(group, name, bad)
    assert getattr(group, name) == top
    setattr(group, name, None)
    assert getattr(group, name) is None


@pytest.mark.parametrize(("cls", "name"), [(c, n) for c, n, k in FIELDS if k == "bool"])
def test_switches_take_truth_values(cls, name):
    group = cls()
    setattr(group, name, False)
    assert getattr(group, name) is False
    setattr(group, name, 1)
    assert getattr(group, name) is True


def test_out_of_range_values_stored():
    image = v.ThermalImageParams()
    image.timeNoiseFilterLevel = 10  # the documented range is the sensor's, not the record's
    assert image.timeNoiseFilterLevel == 10


def test_enumerations():
    assert list(v.ThermalGainMode.__members__) == ["LOW", "HIGH"]
    assert v.ThermalImageOrientation(3) == v.ThermalImageOrientation.MirrorFlip
    assert [int(m) for m in v.ThermalImageOrientation.__members__.values()] == [0, 1, 2, 3]
    ambient = v.ThermalAmbientParams()
    ambient.gainMode = v.ThermalGainMode.HIGH
    assert int(ambient.gainMode) == 1
    with pytest.raises(TypeError):
        ambient.gainMode = 1
    ambient.gainMode = None
    assert ambient.gainMode is None


def test_groups_read_as_views_and_are_assigned_as_copies():
    config = v.ThermalConfig()
    config.ffcParams.autoFFC = False
    assert config.ffcParams.autoFFC is False
    fresh = v.ThermalFFCParams()
    config.ffcParams = fresh
    fresh.autoFFC = True
    assert config.ffcParams.autoFFC is None
    with pytest.raises(TypeError):
        config.ffcParams = v.ThermalImageParams()


def test_repr_lists_the_set_parameters():
    config = v.ThermalConfig()
    config.imageParams.brightnessLevel = 200
    config.ffcParams.autoFFC = True
    assert (
        repr(config) == "ThermalConfig(ambientParams=(), ffcParams=(autoFFC=true), imageParams=(brightnessLevel=200))"
    )
