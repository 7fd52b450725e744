"""Python subclasses of message classes whose visualisation override the core
reaches from a native thread, one table over the message areas."""

import pytest
import vantrel as v

MESSAGES = [
    # nn
    v.NNData,
    v.ImgDetections,
    v.AprilTagConfig,
    v.AprilTags,
    v.DetectionParserConfig,
    v.SegmentationMask,
    v.SpatialImgDetections,
    # other
    v.TransformData,
    v.Odometry,
    v.RGBDData,
    v.ImageAlignConfig,
    v.AlignConfig,
    v.VppConfig,
    v.TrackedFeatures,
    v.Tracklets,
    v.ObjectTrackerConfig,
    v.PointCloudConfig,
    v.PointCloudData,
    v.SystemInformation,
    v.SystemInformationZQV4,
    v.BenchmarkReport,
    v.IMUData,
    v.ThermalConfig,
]


@pytest.mark.parametrize("cls", MESSAGES, ids=lambda cls: cls.__name__)
def test_the_core_reaches_a_visualisation_override(hooks, cls):
    class Drawn(cls):
        def getVisualizationMessage(self):
            frame = v.ImgFrame()
            frame.setWidth(7)
            return frame

    result = hooks.visualization_on_thread(Drawn())
    assert isinstance(result, v.ImgFrame) and result.getWidth() == 7
    assert hooks.visualization_on_thread(cls()) is None
