"""Records inside configuration messages, one table: reading one gives a view
that writes through to the message and keeps it alive; assigning one copies
it, and a view shows the message's record of the moment."""

import gc
import weakref
from operator import attrgetter

import pytest
import vantrel as v

# (message class, path of the record, a field of it, a value other than its default)
RECORDS = [
    (v.StereoDepthConfig, "algorithmControl", "disparityShift", 4),
    (v.StereoDepthConfig, "algorithmControl", "enableExtended", True),
    (v.StereoDepthConfig, "postProcessing.spatialFilter", "enable", True),
    (v.FeatureTrackerConfig, "cornerDetector", "numTargetFeatures", 100),
    (v.FeatureTrackerConfig, "cornerDetector.thresholds", "max", 5.0),
    (v.AprilTagConfig, "quadThresholds", "minClusterPixels", 42),
    (v.VppConfig, "injectionParameters", "kernelSize", 7),
    (v.ThermalConfig, "ambientParams", "distance", 12),
    (v.CameraControl, "aeRegion", "width", 50),
    (v.CameraControl, "afRegion", "height", 77),
]


def assign(message, path, record):
    *parents, name = path.split(".")
    setattr(attrgetter(".".join(parents))(message) if parents else message, name, record)


IDS = [f"{cls.__name__}.{path}.{field}" for cls, path, field, _ in RECORDS]


@pytest.mark.parametrize("cls, path, field, value", RECORDS, ids=IDS)
def test_a_record_view_writes_through_and_keeps_the_message(cls, path, field, value):
    message = cls()
    view = attrgetter(path)(message)
    default = getattr(view, field)
    setattr(view, field, value)
    assert getattr(attrgetter(path)(message), field) == value
    ref = weakref.ref(message)
    del message
    gc.collect()
    assert ref() is not None  # the view holds it
    setattr(view, field, default)
    assert getattr(attrgetter(path)(ref()), field) == default
    del view
    gc.collect()
    assert ref() is None  # and nothing else does


@pytest.mark.parametrize("cls, path, field, value", RECORDS, ids=IDS)
def test_assigning_a_record_copies_it(cls, path, field, value):
    message = cls()
    view = attrgetter(path)(message)
    mine = type(view)()
    default = getattr(mine, field)
    setattr(mine, field, value)
    assign(message, path, mine)
    setattr(mine, field, default)  # after the assignment: reaches only the caller's record
    assert getattr(attrgetter(path)(message), field) == value
    assert getattr(view, field) == value  # the earlier view shows the assigned record
