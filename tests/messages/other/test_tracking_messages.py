import gc

import pytest
import vantrel as v

Status = v.Tracklet.TrackingStatus


def test_tracked_feature_defaults_and_descriptor():
    f = v.TrackedFeature()
    assert (f.id, f.age, f.harrisScore, f.trackingError, f.descriptor) == (0, 0, 0.0, 0.0, [0] * 32)
    f.descriptor = list(range(32))
    read = f.descriptor
    read[0] = 99
    assert f.descriptor == list(range(32))
    for bad in ([0] * 31, [0] * 33, [256] + [0] * 31, [-1] + [0] * 31):
        with pytest.raises(TypeError):
            f.descriptor = bad
    assert f.descriptor == list(range(32))
    for bad in (-1, 2**32):
        with pytest.raises(TypeError):
            f.id = bad


def test_tracked_feature_position_is_a_view():
    f = v.TrackedFeature()
    f.position.x = 2.5
    assert f.position.x == 2.5


def test_tracked_features_list_items():
    m = v.TrackedFeatures()
    assert m.trackedFeatures == []
    a, b = v.TrackedFeature(), v.TrackedFeature()
    m.trackedFeatures = [a, b]
    a.age = 100
    assert m.trackedFeatures[0].age == 0
    item = m.trackedFeatures[1]
    item.age = 5
    assert m.trackedFeatures[1].age == 5
    with pytest.raises(TypeError):
        m.trackedFeatures = [a, 3]
    assert len(m.trackedFeatures) == 2


def test_list_items_survive_a_replaced_list_and_the_message():
    m = v.Tracklets()
    m.tracklets = [v.Tracklet(), v.Tracklet()]
    old = m.tracklets[0]
    m.tracklets = [v.Tracklet()]
    old.id = 5  # the item it was taken from, not freed storage
    assert m.tracklets[0].id == 0
    item = m.tracklets[0]
    del m
    gc.collect()
    item.age = 3
    assert item.age == 3


def test_tracklet_defaults_and_status_members():
    t = v.Tracklet()
    assert (t.status, t.id, t.velocity, t.speed) == (Status.LOST, 0, None, None)
    assert int(Status.REMOVED) == 3 and Status(0) == Status.NEW
    assert not hasattr(v.Tracklet, "LOST")


def test_tracklet_optional_fields():
    t = v.Tracklet()
    t.velocity = v.Point3f(1, 2, 3)
    t.velocity.y = 7.0  # a view of the stored point
    assert (t.velocity.x, t.velocity.y) == (1.0, 7.0)
    t.velocity = None
    assert t.velocity is None
    t.speed = 2.5
    assert t.speed == 2.5
    t.speed = None
    assert t.speed is None


def test_tracklet_record_fields_are_views():
    t = v.Tracklet()
    t.roi.width = 0.5
    t.spatialCoordinates.z = 1000.0
    t.srcImgDetection.label = 4
    assert (t.roi.width, t.spatialCoordinates.z, t.srcImgDetection.label) == (0.5, 1000.0, 4)
    status = t.status
    t.status = Status.TRACKED
    assert status == Status.LOST


def test_tracklets_defaults_and_list_assignment():
    m = v.Tracklets()
    assert m.unit == v.LengthUnit.MILLIMETER and m.tracklets == []
    first, second = v.Tracklet(), v.Tracklet()
    m.tracklets = [first, second]
    first.id = 1
    assert m.tracklets[0].id == 0
    m.tracklets[0].id = 9
    assert m.tracklets[0].id == 9
    assert m.tracklets is not m.tracklets
    with pytest.raises(TypeError):
        m.tracklets = [first, None]
    assert [t.id for t in m.tracklets] == [9, 0]


def test_tracklets_transformation_accessors():
    m = v.Tracklets()
    with pytest.raises(RuntimeError, match="^Transformation is not set$"):
        m.getTransformation()
    m.setTransformation(v.ImgTransformation(640, 400))
    got = m.getTransformation()
    assert got.getSize() == (640, 400)
    got.setSize(1, 1)
    assert m.getTransformation().getSize() == (640, 400)
    m.setTransformation(v.ImgTransformation(320, 200))
    assert m.getTransformation().getSize() == (320, 200)


def test_tracklet_transform_by_hand():
    source = v.ImgTransformation(1280, 800)
    target = v.ImgTransformation(1280, 800)
    target.addCrop(100, 0, 1080, 800).addScale(0.5, 0.5)
    t = v.Tracklet()
    t.roi = v.Rect(300, 200, 200, 100, False)
    t.transform(source, target)
    assert (t.roi.x, t.roi.y, t.roi.width, t.roi.height) == pytest.approx((100, 100, 100, 50), abs=1e-3)
    with pytest.raises(ValueError, match="CUSTOM"):
        t.transform(source, target, v.LengthUnit.CUSTOM)


def test_tracklets_transform_to_projects_at_depth():
    k = [[500, 0, 320], [0, 500, 200], [0, 0, 1]]
    source, target = v.ImgTransformation(640, 400, k), v.ImgTransformation(640, 400, k)
    identity = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    cm = v.LengthUnit.CENTIMETER
    source.setExtrinsics(v.Extrinsics(identity, v.Point3f(0, 0, 0), v.CameraBoardSocket.CAM_A, cm))
    # The target camera sits 10 cm along -x of the source.
    target.setExtrinsics(v.Extrinsics(identity, v.Point3f(-10, 0, 0), v.CameraBoardSocket.CAM_A, cm))
    m = v.Tracklets()
    m.unit = v.LengthUnit.METER
    t = v.Tracklet()
    t.roi = v.Rect(300, 180, 40, 40, False)
    t.spatialCoordinates = v.Point3f(0, 0, 2)
    m.tracklets = [t]
    with pytest.raises(RuntimeError, match="no transformation"):
        m.transformTo(target)
    m.setTransformation(source)
    moved = m.transformTo(target)
    r = moved.tracklets[0].roi
    assert (r.x, r.y, r.width, r.height) == pytest.approx((325, 180, 40, 40), abs=1e-3)  # 500 px * 0.1 m / 2 m
    assert moved.tracklets[0].spatialCoordinates.x == pytest.approx(0.1)
    assert m.tracklets[0].roi.x == 300
    assert moved is not m and moved.getTransformation().isEqualTransformation(target)


def test_object_tracker_config():
    c = v.ObjectTrackerConfig()
    assert c.trackletIdsToRemove == []
    c.trackletIdsToRemove.append(1)
    assert c.trackletIdsToRemove == []
    c.trackletIdsToRemove = [3, 4, 5]
    assert c.trackletIdsToRemove == [3, 4, 5]
    assert c.forceRemoveID(7).forceRemoveIDs([4, 8]) is c
    assert c.trackletIdsToRemove == [3, 4, 5, 7, 8]
    for call in (
        lambda: c.forceRemoveID(2**31),
        lambda: c.forceRemoveIDs([1, "2"]),
        lambda: setattr(c, "trackletIdsToRemove", 5),
    ):
        with pytest.raises(TypeError):
            call()
    assert c.trackletIdsToRemove == [3, 4, 5, 7, 8]
    assert repr(c) == "ObjectTrackerConfig(trackletIdsToRemove=[3, 4, 5, 7, 8])"

    class Sub(v.ObjectTrackerConfig):
        pass

    s = Sub()
    assert s.forceRemoveID(1) is s
