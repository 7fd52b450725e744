"""Messages of this area used from several threads at once: no crash, no torn state."""

import numpy as np
import vantrel as v


def test_point_cloud_points_replaced_while_read(hammer):
    cloud = v.PointCloudData()
    plain = np.arange(300, dtype=np.float32).reshape(100, 3)
    colored, colors = plain[:40] + 1000, np.full((40, 4), 7, np.uint8)
    cloud.setPoints(plain)

    def write():
        cloud.setPoints(plain)
        cloud.setPointsRGB(colored, colors)

    def read():
        points = cloud.getPoints()
        # Either whole point set, read with its own record size.
        assert points.shape in ((100, 3), (40, 3)) and points[0, 0] in (0.0, 1000.0)
        cloud.updateBoundingBox()
        try:
            pts, cols = cloud.getPointsRGB()
            assert pts.shape == (40, 3) and (cols == 7).all()
        except RuntimeError as error:
            assert str(error) == "PointCloudData does not contain color data"

    def write_plain():
        cloud.setPoints(plain)

    def write_colored():
        cloud.setPointsRGB(colored, colors)

    hammer(write, write, read, read)
    points, cols = cloud.getPointsRGB()  # each writer ends with the coloured set
    assert np.array_equal(points, colored) and (cols == 7).all()
    hammer(write_plain, write_colored, read, read)
    # Points and colours of one call: the plain set without colours, or the coloured set with its own.
    points = cloud.getPoints()
    if points.shape == (100, 3):
        assert np.array_equal(points, plain) and not cloud.isColor()
    else:
        assert np.array_equal(points, colored) and cloud.isColor() and (cloud.getPointsRGB()[1] == 7).all()


def test_tracklets_and_configs_changed_while_read(hammer):
    tracklets = v.Tracklets()
    tracklets.setTransformation(v.ImgTransformation(640, 400))
    target = v.ImgTransformation(640, 400)
    target.addFlipHorizontal()
    config = v.PointCloudConfig()
    odometry = v.Odometry()

    def write():
        tracklets.tracklets = [v.Tracklet() for _ in range(5)]
        config.setTargetCoordinateSystem("dev", v.CameraBoardSocket.CAM_B)
        config.setTransformationMatrix(np.eye(4))
        odometry.transform = v.TransformData(1, 2, 3, 0, 0, 0.5).transform

    def read():
        moved = tracklets.transformTo(target)
        assert len(moved.tracklets) in (0, 5)
        repr(tracklets)
        assert config.getTargetDeviceId() in ("", "dev")
        repr(config)
        odometry.getTranslation()
        repr(odometry)

    hammer(write, write, read, read)
    assert len(tracklets.tracklets) == 5 and config.getTargetDeviceId() == "dev"
    t = odometry.getTranslation()
    assert (t.x, t.y, t.z) == (1, 2, 3)


def test_rgbd_frames_and_fields_replaced_while_read(hammer):
    rgbd = v.RGBDData()
    frames = [v.ImgFrame(), v.ImgFrame()]
    vpp = v.VppConfig()
    info = v.SystemInformationZQV4()
    usage = v.MemoryInfo()
    usage.used = 7

    def write():
        rgbd.setRGBFrame(frames[0])
        rgbd.setDepthFrame(frames[1])
        vpp.maxPatchSize = 3
        vpp.setBlending(0.5)
        info.ddrMemoryUsage = usage
        info.cpuUsages = [v.CpuUsage()] * 3

    def read():
        repr(rgbd)
        assert rgbd.getRGBFrame() in (None, frames[0])
        assert vpp.maxPatchSize in (vpp.getMaxPatchSize(), 3)
        assert info.ddrMemoryUsage.used in (0, 7)
        assert len(info.cpuUsages) in (0, 3)
        repr(vpp)

    hammer(write, write, read, read)
    assert rgbd.getRGBFrame() is frames[0] and rgbd.getDepthFrame() is frames[1]
    assert (vpp.maxPatchSize, info.ddrMemoryUsage.used, len(info.cpuUsages)) == (3, 7, 3)


def test_imu_packets_replaced_while_read(hammer):
    data = v.IMUData()
    three, one = [v.IMUPacket() for _ in range(3)], [v.IMUPacket()]
    for p in three:
        p.acceleroMeter.z = 9.5
    data.packets = one

    def write():
        data.packets = three
        data.packets = one

    def read():
        packets = data.packets
        assert len(packets) in (1, 3)
        for p in packets:
            assert p.acceleroMeter.z in (0.0, 9.5)
        repr(data)

    hammer(write, write, read, read)
    assert len(data.packets) == 1 and data.packets[0].acceleroMeter.z == 0.0  # each writer ends with `one`


def test_like_sized_point_sets_are_read_whole(hammer):
    # Like-sized sets reuse the cloud's records when no one else holds them: a
    # reader copying them out must still see one whole set, never a mix.
    cloud = v.PointCloudData()
    ones, twos = np.ones((5000, 3), np.float32), np.full((5000, 3), 2, np.float32)
    colored, colors = np.full((3750, 3), 3, np.float32), np.full((3750, 4), 3, np.uint8)
    cloud.setPoints(ones)

    def read():
        points = cloud.getPoints()
        assert (points == points[0, 0]).all()
        view = np.frombuffer(cloud.getData(), np.uint8).copy()
        assert len(view) == 60000

    hammer(
        lambda: cloud.setPoints(ones),
        lambda: cloud.setPoints(twos),
        lambda: cloud.setPointsRGB(colored, colors),
        read,
        read,
    )
