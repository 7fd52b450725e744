import gc
import weakref

import pytest
import vantrel as v

RANGES = [v.CapabilityRangeUint, v.CapabilityRangeUintPair, v.CapabilityRangeFloat, v.CapabilityRangeFloatPair]


@pytest.mark.parametrize("cls", RANGES + [v.Capability])
def test_ranges_and_the_base_have_no_constructor(cls):
    with pytest.raises(TypeError):
        cls()


def test_frame_capability_defaults_and_name():
    c = v.ImgFrameCapability()
    assert (c.ispOutput, c.type, c.resizeMode, c.enableUndistortion, c.alphaScaling) == (
        False,
        None,
        v.ImgResizeMode.CROP,
        None,
        None,
    )
    assert isinstance(c, v.Capability)
    assert c.getName() == "ImgFrameCapability"
    assert isinstance(c.size, v.CapabilityRangeUintPair) and isinstance(c.fps, v.CapabilityRangeFloat)


def test_resize_mode_members():
    assert {n: int(m) for n, m in v.ImgResizeMode.__members__.items()} == {"CROP": 0, "STRETCH": 1, "LETTERBOX": 2}
    assert v.ImgResizeMode(1) == v.ImgResizeMode.STRETCH
    assert not hasattr(v, "LETTERBOX")


@pytest.mark.parametrize(
    "field, value", [("type", v.ImgFrame.Type.BGR888i), ("enableUndistortion", True), ("alphaScaling", 0.25)]
)
def test_optional_fields_set_and_empty(field, value):
    c = v.ImgFrameCapability()
    setattr(c, field, value)
    assert getattr(c, field) == value
    setattr(c, field, None)
    assert getattr(c, field) is None


def test_reads_of_enum_fields_are_copies():
    c = v.ImgFrameCapability()
    c.type = v.ImgFrame.Type.BGR888i
    mode, kind = c.resizeMode, c.type
    c.resizeMode = v.ImgResizeMode.LETTERBOX
    c.type = None
    assert mode == v.ImgResizeMode.CROP and kind == v.ImgFrame.Type.BGR888i and int(kind) == 10


def test_ranges_are_views_that_keep_the_capability_alive(hooks):
    c = v.ImgFrameCapability()
    size = c.size
    size.fixed((1280, 720))
    assert hooks.capability_size(c) == ("fixed", (1280, 720))  # the setter reached the capability
    other = v.ImgFrameCapability()
    other.size = c.size  # copies the value
    assert hooks.capability_size(other) == ("fixed", (1280, 720))
    ref = weakref.ref(c)
    del c
    gc.collect()
    assert ref() is not None  # the view holds it
    size.minMax((1, 2), (3, 4))
    assert hooks.capability_size(ref()) == ("minMax", ((1, 2), (3, 4)))
    # The copy is independent: a setter on either does not reach the other.
    other.size.discrete([(640, 480)])
    size.fixed((5, 5))
    assert hooks.capability_size(other) == ("discrete", [(640, 480)])
    assert hooks.capability_size(ref()) == ("fixed", (5, 5))
    del size
    gc.collect()
    assert ref() is None


@pytest.mark.parametrize(
    "cls, calls",
    [
        (
            v.CapabilityRangeUintPair,
            [
                ("fixed", ((1920, 1080),)),
                ("minMax", ((640, 480), (1920, 1080))),
                ("minMax", (((640, 480), (1920, 1080)),)),
                ("discrete", ([(1, 2)],)),
            ],
        ),
        (
            v.CapabilityRangeFloat,
            [
                ("fixed", (30,)),
                ("minMax", (1.5, 60.0)),
                ("minMax", ((60.0, 1.5),)),
                ("discrete", ([],)),
                ("discrete", ((15.0, 30.0, 15.0),)),
            ],
        ),
    ],
)
def test_setters_accept_their_forms(cls, calls):
    owner = v.ImgFrameCapability()
    target = {v.CapabilityRangeUintPair: owner.size, v.CapabilityRangeFloat: owner.fps}[cls]
    for name, args in calls:
        assert getattr(target, name)(*args) is None


@pytest.mark.parametrize(
    "call",
    [
        lambda r: r.fixed((-1, 5)),
        lambda r: r.fixed((1, 2, 3)),
        lambda r: r.minMax("ab"),
        lambda r: r.discrete("ab"),
        lambda r: r.fixed((2**32, 1)),
    ],
)
def test_unconvertible_values_raise_type_error(call):
    with pytest.raises(TypeError):
        call(v.ImgFrameCapability().size)


def test_wrong_types_for_properties():
    c = v.ImgFrameCapability()
    with pytest.raises(TypeError):
        c.fps = "fast"
    with pytest.raises(TypeError):
        c.resizeMode = 1
