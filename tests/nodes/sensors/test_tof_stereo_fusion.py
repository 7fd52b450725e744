"""ToFStereoFusionConfig: defaults, the checked threshold setter (NaN included), the
unchecked property, setters that return copies, the beta alias."""
import math

import pytest

import vantrel as v


def test_defaults_and_beta_alias():
    c = v.ToFStereoFusionConfig()
    assert (c.confidenceThreshold, c.cropToOverlap) == (0.5, False)
    assert v.beta.ToFStereoFusionConfig is v.ToFStereoFusionConfig
    assert v.beta.__doc__ == "Experimental APIs"


@pytest.mark.parametrize("value", [0.0, 1.0, 0.25])
def test_threshold_setter_accepts_the_unit_range(value):
    c = v.ToFStereoFusionConfig()
    copy = c.setConfidenceThreshold(value)
    assert c.confidenceThreshold == value and copy.confidenceThreshold == value and copy is not c


@pytest.mark.parametrize("value", [-0.01, 1.01, math.nan, math.inf])
def test_threshold_setter_refuses_values_outside_it(value):
    c = v.ToFStereoFusionConfig()
    with pytest.raises(ValueError, match="^confidence threshold must be between 0 and 1$"):
        c.setConfidenceThreshold(value)
    assert c.confidenceThreshold == 0.5


def test_property_is_unchecked_and_setters_return_copies():
    c = v.ToFStereoFusionConfig()
    c.confidenceThreshold = 1.5
    assert c.confidenceThreshold == 1.5
    copy = c.setCropToOverlap(True)
    assert c.cropToOverlap and copy.cropToOverlap and copy is not c
    copy.setCropToOverlap(False)
    assert c.cropToOverlap  # chained on the copy: the first record keeps its flag
    with pytest.raises(TypeError):
        c.setConfidenceThreshold("x")
