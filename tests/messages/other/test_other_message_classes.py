"""What every message class of this area shares: datatypes and argument-free
constructors (visualisation overrides: tests/messages/test_visualisation_overrides.py)."""

import pytest
import vantrel as v

D = v.DatatypeEnum

MESSAGES = [
    (v.TransformData, D.TransformData),
    (v.Odometry, D.Odometry),
    (v.RGBDData, D.RGBDData),
    (v.ImageAlignConfig, D.ImageAlignConfig),
    (v.AlignConfig, D.AlignConfig),
    (v.VppConfig, D.Buffer),  # VppConfig reports Buffer as its type, not VppConfig
    (v.TrackedFeatures, D.TrackedFeatures),
    (v.Tracklets, D.Tracklets),
    (v.ObjectTrackerConfig, D.ObjectTrackerConfig),
    (v.PointCloudConfig, D.PointCloudConfig),
    (v.PointCloudData, D.PointCloudData),
    (v.SystemInformation, D.SystemInformation),
    (v.SystemInformationZQV4, D.SystemInformationZQV4),
    (v.BenchmarkReport, D.BenchmarkReport),
    (v.IMUData, D.IMUData),
    (v.ThermalConfig, D.ThermalConfig),
]


@pytest.mark.parametrize("cls, datatype", MESSAGES)
def test_plain_and_subclass_report_the_datatype(cls, datatype):
    sub = type("Sub" + cls.__name__, (cls,), {})
    assert cls().getDatatype() == datatype
    assert sub().getDatatype() == datatype
    assert isinstance(cls(), v.Buffer)


@pytest.mark.parametrize(
    "cls",
    [
        v.RGBDData,
        v.ImageAlignConfig,
        v.AlignConfig,
        v.VppConfig,
        v.VppConfig.InjectionParameters,
        v.SystemInformation,
        v.SystemInformationZQV4,
        v.BenchmarkReport,
        v.ImgFrameCapability,
    ],
)
def test_constructors_take_no_arguments(cls):
    with pytest.raises(TypeError):
        cls(1)


def test_odometry_derives_from_transform_data_and_data_messages_from_their_bases():
    assert v.Odometry.__bases__ == (v.TransformData,)
    assert v.RGBDData.__bases__ == (v.Buffer, v.ProtoSerializable)
    assert v.Tracklets.__bases__ == (v.Buffer, v.Transformable)
    assert v.PointCloudData.__bases__ == (v.Buffer, v.ProtoSerializable, v.Transformable)
    assert not isinstance(v.ImageAlignConfig(), v.AlignConfig) and not isinstance(v.AlignConfig(), v.ImageAlignConfig)


@pytest.mark.parametrize(
    "cls",
    [v.SystemInformationZQV4, v.Buffer],
)
def test_classes_without_their_own_repr_show_the_buffer_text(cls):
    assert repr(cls()) == repr(v.Buffer())
