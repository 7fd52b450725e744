import sys

import numpy as np
import pytest
import vantrel as v

T = v.ImgFrame.Type

# OpenCV's COLORMAP_JET (colormap 2) at the indices 0, 128 and 255, as BGR.
JET = {0: (128, 0, 0), 128: (126, 255, 130), 255: (0, 0, 128)}


def ramp(dtype=np.uint16):
    """Depths 1000, 2000, ... 5000 along a row; the first pixel of the second row invalid (0)."""
    depth = np.tile(np.array([1000, 2000, 3000, 4000, 5000], dtype=np.float64), (2, 1)).astype(dtype)
    depth[1, 0] = 0
    return depth


def test_submodule():
    assert [name for name in dir(v.utility) if not name.startswith("_")] == ["colorizeDepthFrame"]


@pytest.mark.parametrize("dtype", [np.uint16, np.float32])
def test_linear_ramp_maps_the_range_onto_the_colormap(dtype):
    out = v.utility.colorizeDepthFrame(ramp(dtype), 1000, 5000, 2, False)
    assert out.shape == (2, 5, 3) and out.dtype == np.uint8
    assert tuple(out[0, 0]) == JET[0]
    assert tuple(out[0, 2]) == JET[128]  # halfway, 127.5 rounds up
    assert tuple(out[0, 4]) == JET[255]
    assert tuple(out[1, 0]) == (0, 0, 0)  # invalid depth is black
    assert (out[0] == out[1])[1:].all()


def test_logarithmic_mapping_spends_more_colours_on_near_depths():
    linear = v.utility.colorizeDepthFrame(ramp(), 1000, 5000, 2, False)
    log = v.utility.colorizeDepthFrame(ramp(), 1000, 5000, 2, True)
    assert tuple(log[0, 0]) == JET[0] and tuple(log[0, 4]) == JET[255]
    # ln(1 + 2000/1000) / ln(1 + 4000/1000) = 0.683: index 174, past the linear 128.
    assert tuple(log[0, 2]) != tuple(linear[0, 2])
    index_174 = v.utility.colorizeDepthFrame(np.array([[174.0]], np.float32), 0.0, 255.0, 2, False)
    assert tuple(log[0, 2]) == tuple(index_174[0, 0])


def test_defaults_are_300_12000_jet_log():
    depth = np.array([[300, 1000, 4000, 12000, 20000]], np.uint16)
    assert (v.utility.colorizeDepthFrame(depth) == v.utility.colorizeDepthFrame(depth, 300.0, 12000.0, 2, True)).all()
    assert not (
        v.utility.colorizeDepthFrame(depth) == v.utility.colorizeDepthFrame(depth, 300.0, 12000.0, 2, False)
    ).all()


def test_percentile_rule_when_no_range_is_given():
    depth = np.arange(1, 101, dtype=np.float32).reshape(10, 10)
    depth[0, 0] = np.nan
    out = v.utility.colorizeDepthFrame(depth, 0, 0, 2, False)
    valid = np.arange(2, 101, dtype=np.float32)
    lo, hi = np.percentile(valid, 3), np.percentile(valid, 95)
    expected = v.utility.colorizeDepthFrame(depth, float(lo), float(hi), 2, False)
    assert (out == expected).all()
    assert tuple(out[0, 0]) == (0, 0, 0)


def test_frame_form_returns_a_new_bgr_frame_with_the_metadata():
    frame = v.ImgFrame()
    frame.setCvFrame(ramp(), T.RAW16)
    frame.setSequenceNum(17)
    colored = v.utility.colorizeDepthFrame(frame, 1000, 5000, 2, False)
    assert isinstance(colored, v.ImgFrame) and colored is not frame
    assert (colored.getType(), colored.getWidth(), colored.getHeight(), colored.getSequenceNum()) == (
        T.BGR888i,
        5,
        2,
        17,
    )
    assert (colored.getCvFrame() == v.utility.colorizeDepthFrame(ramp(), 1000, 5000, 2, False)).all()
    assert frame.getType() == T.RAW16
    gray = v.ImgFrame()
    gray.setCvFrame(np.array([[10, 20]], np.uint8), T.GRAY8)
    assert v.utility.colorizeDepthFrame(gray, 10, 20, 2, False).getCvFrame()[0, 1].tolist() == list(JET[255])


def test_frame_form_refuses_colour_frames():
    frame = v.ImgFrame()
    frame.setCvFrame(np.zeros((2, 2, 3), np.uint8), T.BGR888i)
    with pytest.raises(RuntimeError, match="BGR888i is not a single-channel depth type"):
        v.utility.colorizeDepthFrame(frame)


@pytest.mark.parametrize("use_log", [np.bool_(True), np.bool_(False), None, 0, 1])
def test_use_log_takes_the_usual_bool_conversions(use_log):
    depth = ramp()
    expected = v.utility.colorizeDepthFrame(depth, 1000, 5000, 2, bool(use_log))
    assert (v.utility.colorizeDepthFrame(depth, 1000, 5000, 2, use_log) == expected).all()


def test_integer_bounds_are_converted():
    depth = ramp()
    assert (v.utility.colorizeDepthFrame(depth, 500, 6000) == v.utility.colorizeDepthFrame(depth, 500.0, 6000.0)).all()


@pytest.mark.parametrize(
    "args, error",
    [
        (([1, 2, 3],), TypeError),
        ((ramp(), "near"), TypeError),
        ((ramp(), 300, 12000, 2.5), TypeError),
        ((ramp(), 300, 12000, 2, "yes"), TypeError),
        ((ramp(), 300, 12000, 2**31), TypeError),
        ((ramp(), 300, 12000, 99), ValueError),
        ((np.zeros((2, 2, 3), np.uint16),), RuntimeError),
    ],
)
def test_bad_arguments(args, error):
    with pytest.raises(error):
        v.utility.colorizeDepthFrame(*args)


def test_none_and_empty_arrays_give_none():
    assert v.utility.colorizeDepthFrame(None) is None
    assert v.utility.colorizeDepthFrame(np.zeros((0, 4), np.uint16)) is None


def test_array_form_keeps_no_reference_and_returns_numpy_memory():
    depth = ramp()
    before = sys.getrefcount(depth)
    out = v.utility.colorizeDepthFrame(depth)
    assert sys.getrefcount(depth) == before
    assert out.base is None and out.flags.owndata and not np.shares_memory(out, depth)
