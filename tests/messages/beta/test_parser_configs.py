"""Parser configuration messages of the beta submodule: defaults, fields, setters, validate."""

import numpy as np
import pytest
import vantrel as v

b = v.beta

F32 = lambda x: float(np.float32(x))  # noqa: E731

# class, datatype, {field: default}
CONFIGS = [
    (b.YuNetParserConfig, 69, {"confidenceThreshold": F32(0.8), "iouThreshold": F32(0.3), "maxDetections": 5000}),
    (b.MPPalmDetectionParserConfig, 64, {"confidenceThreshold": 0.5, "iouThreshold": 0.5, "maxDetections": 100}),
    (b.PPTextDetectionParserConfig, 65, {"confidenceThreshold": 0.5, "maskThreshold": 0.25, "maxDetections": 100}),
    (b.RFDETRParserConfig, 66, {"confidenceThreshold": 0.5, "maxDetections": 300, "maskConfidence": 0.5}),
    (b.SCRFDParserConfig, 67, {"confidenceThreshold": 0.5, "iouThreshold": 0.5, "maxDetections": 100}),
    (b.MLSDParserConfig, 63, {"topK": 200, "scoreThreshold": F32(0.1), "distanceThreshold": 20.0}),
    (b.SuperAnimalParserConfig, 68, {"scoreThreshold": 0.5}),
    (b.HRNetParserConfig, 62, {"scoreThreshold": 0.5}),
    (b.XFeatMonoParserConfig, 72, {"maxKeypoints": 4096}),
    (b.XFeatStereoParserConfig, 73, {"maxKeypoints": 4096}),
    (b.MapOutputParserConfig, 71, {"minMaxScaling": False}),
    (
        b.ClassificationSequenceParserConfig,
        70,
        {"ignoredIndexes": [], "removeDuplicates": False, "concatenateClasses": False},
    ),
    (
        b.FastSAMParserConfig,
        61,
        {
            "confidenceThreshold": 0.5,
            "iouThreshold": 0.5,
            "maskConfidence": 0.5,
            "prompt": b.FastSAMParserConfig.Prompt.EVERYTHING,
            "points": None,
            "pointLabel": None,
            "boundingBox": None,
        },
    ),
]
IDS = [c[0].__name__ for c in CONFIGS]


def accessor(name, prefix):
    return prefix + name[0].upper() + name[1:]


@pytest.mark.parametrize("cls, datatype, fields", CONFIGS, ids=IDS)
def test_defaults_datatype_and_shape(cls, datatype, fields):
    config = cls()
    assert cls.__module__ == "vantrel.beta"
    assert isinstance(config, v.Buffer)
    for name, default in fields.items():
        assert getattr(config, name) == default
        assert getattr(config, accessor(name, "get"))() == default
    assert config.validate() is True
    assert int(config.getDatatype()) == datatype

    class Sub(cls):
        pass

    assert int(Sub().getDatatype()) == datatype
    assert cls.__name__ in repr(config)
    with pytest.raises(TypeError):
        cls(1)
    with pytest.raises(AttributeError):
        config.notAField = 1


@pytest.mark.parametrize("cls, datatype, fields", CONFIGS, ids=IDS)
def test_setters_and_properties_share_a_field(cls, datatype, fields):
    config = cls()
    for name, default in fields.items():
        if isinstance(default, float):
            value = 0.1
            assert getattr(config, accessor(name, "set"))(value) is None
            assert getattr(config, name) == F32(0.1)
            setattr(config, name, 0.4)
            assert getattr(config, accessor(name, "get"))() == F32(0.4)
        elif isinstance(default, bool):
            getattr(config, accessor(name, "set"))(1)
            assert getattr(config, name) is True
            setattr(config, name, None)
            assert getattr(config, accessor(name, "get"))() is False
            with pytest.raises(TypeError):
                getattr(config, accessor(name, "set"))("yes")
        elif isinstance(default, int):
            getattr(config, accessor(name, "set"))(7)
            assert getattr(config, name) == 7
            for bad in (2**31, 2.5):
                with pytest.raises(TypeError):
                    getattr(config, accessor(name, "set"))(bad)
            assert getattr(config, name) == 7


@pytest.mark.parametrize(
    "cls, values, valid",
    [
        (b.YuNetParserConfig, {"confidenceThreshold": 0.0, "iouThreshold": 1.0}, True),
        (b.YuNetParserConfig, {"confidenceThreshold": 1.5}, False),
        (b.YuNetParserConfig, {"maxDetections": 0}, True),
        (b.YuNetParserConfig, {"maxDetections": -1}, True),
        (b.MPPalmDetectionParserConfig, {"maxDetections": 0}, False),
        (b.PPTextDetectionParserConfig, {"maxDetections": 0}, False),
        (b.RFDETRParserConfig, {"maxDetections": 0}, False),
        (b.RFDETRParserConfig, {"maskConfidence": -0.1}, False),
        (b.SCRFDParserConfig, {"maxDetections": 0}, False),
        (b.MLSDParserConfig, {"distanceThreshold": 0.0}, True),
        (b.MLSDParserConfig, {"distanceThreshold": -0.1}, False),
        (b.MLSDParserConfig, {"topK": 0}, False),
        (b.HRNetParserConfig, {"scoreThreshold": 1.5}, False),
        (b.SuperAnimalParserConfig, {"scoreThreshold": -0.1}, False),
        (b.XFeatMonoParserConfig, {"maxKeypoints": 1}, True),
        (b.XFeatStereoParserConfig, {"maxKeypoints": 0}, False),
        (b.XFeatStereoParserConfig, {"maxKeypoints": -1}, False),
        (b.MapOutputParserConfig, {"minMaxScaling": True}, True),
        (b.ClassificationSequenceParserConfig, {"ignoredIndexes": [0, 5]}, True),
        (b.ClassificationSequenceParserConfig, {"ignoredIndexes": [3, -1]}, False),
        (b.FastSAMParserConfig, {"prompt": b.FastSAMParserConfig.Prompt.POINT}, False),
        (
            b.FastSAMParserConfig,
            {"points": (3, 4), "pointLabel": 1, "prompt": b.FastSAMParserConfig.Prompt.POINT},
            True,
        ),
        (b.FastSAMParserConfig, {"pointLabel": 2}, False),
        (
            b.FastSAMParserConfig,
            {"boundingBox": [1, 2, 3, 4], "prompt": b.FastSAMParserConfig.Prompt.BOUNDING_BOX},
            True,
        ),
        (b.FastSAMParserConfig, {"boundingBox": [5, 2, 3, 4]}, False),
    ],
)
def test_validate_rules(cls, values, valid):
    config = cls()
    for name, value in values.items():
        setattr(config, name, value)
        expected = tuple(value) if name == "points" else value
        assert getattr(config, name) == (pytest.approx(expected) if isinstance(expected, float) else expected)
    assert config.validate() is valid


def test_ignored_indexes_conversions():
    config = b.ClassificationSequenceParserConfig()
    config.ignoredIndexes = (3, 1, 3)
    assert config.ignoredIndexes == [3, 1, 3]
    config.ignoredIndexes = {4}
    assert config.getIgnoredIndexes() == [4]
    config.setIgnoredIndexes(indexes=(i for i in range(2)))
    assert config.ignoredIndexes == [0, 1]
    for bad in ("12", [1.5], [2**31]):
        with pytest.raises(TypeError):
            config.ignoredIndexes = bad
    assert config.ignoredIndexes == [0, 1]
    read = config.ignoredIndexes
    read.append(9)
    assert config.ignoredIndexes == [0, 1] and config.ignoredIndexes is not config.ignoredIndexes
    config.setRemoveDuplicates(enabled=True)
    assert config.removeDuplicates is True
    with pytest.raises(TypeError):
        config.setRemoveDuplicates(removeDuplicates=True)


def test_fast_sam_prompt_and_optional_fields():
    Prompt = b.FastSAMParserConfig.Prompt
    assert Prompt(2) == Prompt.BOUNDING_BOX and int(Prompt.POINT) == 1
    assert not hasattr(b.FastSAMParserConfig, "POINT")
    config = b.FastSAMParserConfig()
    config.points = [3, 4]
    assert config.points == (3, 4) and config.getPoints() == (3, 4)
    assert config.prompt == Prompt.EVERYTHING  # writing a point leaves the mode alone
    config.setPoints(5, 6)
    assert config.points == (5, 6)
    config.boundingBox = (1, 2, 3, 4)
    assert config.boundingBox == [1, 2, 3, 4] and config.getBoundingBox() == [1, 2, 3, 4]
    for bad in ((1, 2, 3), (1, 2, 3, 4, 5)):
        with pytest.raises(TypeError):
            config.boundingBox = bad
    assert config.boundingBox == [1, 2, 3, 4]
    config.setPointLabel(1)
    config.pointLabel = None
    assert config.getPointLabel() is None
    with pytest.raises(TypeError):
        config.prompt = 1
    with pytest.raises(TypeError):
        config.setPoints(None, 1)
    config.prompt = Prompt(1)
    assert config.getPrompt() == Prompt.POINT


def test_config_reaches_the_core_as_a_subclass():
    class Mine(b.YuNetParserConfig):
        def getVisualizationMessage(self):
            return v.ImgAnnotations()

    queue = v.MessageQueue(maxSize=1)
    config = Mine()
    queue.send(config)
    got = queue.get()
    assert got is config and isinstance(got.getVisualizationMessage(), v.ImgAnnotations)
