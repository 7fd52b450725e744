import pytest
import vantrel as v

P = v.filters.params
PM = P.TemporalFilter.PersistencyMode

DEFAULT_TEXTS = [
    (P.SpatialFilter, "SpatialFilter(enable=False, holeFillingRadius=2, alpha=0.5, delta=3, numIterations=1)"),
    (
        P.TemporalFilter,
        "TemporalFilter(enable=False, persistencyMode=PersistencyMode.VALID_2_IN_LAST_4, "
        "alpha=0.4000000059604645, delta=3)",
    ),
    (P.ThresholdFilter, "ThresholdFilter(minRange=0, maxRange=65535)"),
    (P.SpeckleFilter, "SpeckleFilter(enable=False, speckleRange=50, differenceThreshold=2)"),
]


def test_submodules():
    import sys

    assert sys.modules["vantrel.filters"] is v.filters and sys.modules["vantrel.filters.params"] is P
    assert [n for n in dir(v.filters) if not n.startswith("__")] == ["params"]


@pytest.mark.parametrize("cls, text", DEFAULT_TEXTS)
def test_default_texts_and_generic_repr(cls, text):
    obj = cls()
    assert str(obj) == text
    assert repr(obj).startswith(f"<vantrel.filters.params.{cls.__name__} object at ")


def test_classes_without_a_docstring():
    assert P.SpatialFilter.__doc__ is None and P.SpeckleFilter.__doc__ is None


@pytest.mark.parametrize(
    "cls, members",
    [
        (P.MedianFilter, [("MEDIAN_OFF", 0), ("KERNEL_3x3", 3), ("KERNEL_5x5", 5), ("KERNEL_7x7", 7)]),
        (
            PM,
            [
                ("PERSISTENCY_OFF", 0),
                ("VALID_8_OUT_OF_8", 1),
                ("VALID_2_IN_LAST_3", 2),
                ("VALID_2_IN_LAST_4", 3),
                ("VALID_2_OUT_OF_8", 4),
                ("VALID_1_IN_LAST_2", 5),
                ("VALID_1_IN_LAST_5", 6),
                ("VALID_1_IN_LAST_8", 7),
                ("PERSISTENCY_INDEFINITELY", 8),
            ],
        ),
    ],
)
def test_enumerations(cls, members):
    assert [(name, int(member)) for name, member in cls.__members__.items()] == members
    for name, value in members:
        assert cls(value) == getattr(cls, name) and cls(value).name == name
    assert not hasattr(P, members[1][0]) and not hasattr(P.TemporalFilter, members[1][0])


def test_median_value_without_member():
    assert P.MedianFilter(5) == P.MedianFilter.KERNEL_5x5
    assert str(P.MedianFilter(4)).endswith("???")
    assert P.MedianFilter.KERNEL_5x5 != 5


@pytest.mark.parametrize(
    "cls, field, good, bad",
    [
        (P.SpatialFilter, "holeFillingRadius", 255, 256),
        (P.SpatialFilter, "holeFillingRadius", 0, -1),
        (P.SpatialFilter, "delta", -(2**31), 2**31),
        (P.SpatialFilter, "numIterations", 2**31 - 1, 1.5),
        (P.SpatialFilter, "enable", True, "yes"),
        (P.SpeckleFilter, "speckleRange", 2**32 - 1, -1),
        (P.SpeckleFilter, "differenceThreshold", 7, -1),
        (P.ThresholdFilter, "minRange", -5, 2**31),
        (P.ThresholdFilter, "maxRange", 2**31 - 1, "x"),
        (P.TemporalFilter, "persistencyMode", PM.PERSISTENCY_OFF, 3),
        (P.TemporalFilter, "alpha", 1, "x"),
    ],
)
def test_fields_accept_their_range_only(cls, field, good, bad):
    obj = cls()
    setattr(obj, field, good)
    assert getattr(obj, field) == good
    with pytest.raises(TypeError):
        setattr(obj, field, bad)
    assert getattr(obj, field) == good


def test_float_field_reads_back_as_float():
    f = P.SpatialFilter()
    f.alpha = 1
    assert f.alpha == 1.0 and isinstance(f.alpha, float)
    t = P.TemporalFilter()
    t.persistencyMode = PM.VALID_1_IN_LAST_5
    assert "persistencyMode=PersistencyMode.VALID_1_IN_LAST_5" in str(t)


def test_no_constructor_arguments():
    with pytest.raises(TypeError):
        P.SpatialFilter(enable=True)
    with pytest.raises(TypeError):
        P.ThresholdFilter(1, 2)


@pytest.mark.parametrize(
    "owner, name, cls",
    [
        (v, "MedianFilter", P.MedianFilter),
        (v.StereoDepthConfig, "MedianFilter", P.MedianFilter),
        (v.StereoDepthConfig.PostProcessing, "MedianFilter", P.MedianFilter),
        (v.StereoDepthConfig.PostProcessing, "SpatialFilter", P.SpatialFilter),
        (v.StereoDepthConfig.PostProcessing, "TemporalFilter", P.TemporalFilter),
        (v.StereoDepthConfig.PostProcessing, "ThresholdFilter", P.ThresholdFilter),
        (v.StereoDepthConfig.PostProcessing, "SpeckleFilter", P.SpeckleFilter),
        (v.NeuralDepthConfig.PostProcessing, "TemporalFilter", P.TemporalFilter),
        (v.NeuralDepthConfig.PostProcessing, "ThresholdFilter", P.ThresholdFilter),
    ],
)
def test_aliases_are_the_same_classes(owner, name, cls):
    assert getattr(owner, name) is cls
    assert cls.__module__ == "vantrel.filters.params"


def test_neural_post_processing_gets_two_aliases_only():
    assert not hasattr(v.NeuralDepthConfig.PostProcessing, "SpatialFilter")
    assert not hasattr(v.NeuralDepthConfig.PostProcessing, "MedianFilter")
    assert P.TemporalFilter.PersistencyMode.__qualname__ == "TemporalFilter.PersistencyMode"
