"""BasaltVIO, RTABMapVIO and RTABMapSLAM: creation as host nodes, endpoints,
settings and arguments, and the start that fails naming the missing library."""

import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

NODES = [
    (
        node.BasaltVIO,
        "the Basalt visual-inertial odometry library",
        {"left": "in", "right": "in", "imu": "in", "transform": "out", "passthrough": "out"},
    ),
    (
        node.RTABMapVIO,
        "the RTAB-Map library",
        {
            "rect": "in",
            "depth": "in",
            "imu": "in",
            "features": "in",
            "transform": "out",
            "passthroughRect": "out",
            "passthroughDepth": "out",
            "passthroughFeatures": "out",
        },
    ),
    (
        node.RTABMapSLAM,
        "the RTAB-Map library",
        {
            "rect": "in",
            "depth": "in",
            "features": "in",
            "odom": "in",
            "transform": "out",
            "odomCorrection": "out",
            "obstaclePCL": "out",
            "groundPCL": "out",
            "occupancyGridMap": "out",
            "passthroughRect": "out",
            "passthroughDepth": "out",
            "passthroughFeatures": "out",
            "passthroughOdom": "out",
        },
    ),
]
VIO_FLOATS = [
    "optical_flow_max_recovered_dist2",
    "optical_flow_epipolar_error",
    "optical_flow_recall_max_patch_dist",
    "vio_new_kf_keypoints_thresh",
]
VIO_DOUBLES = [
    "vio_obs_std_dev",
    "mapper_num_frames_to_match",
    "mapper_min_matches",
    "mapper_min_track_length",
    "mapper_max_hamming_distance",
    "mapper_lm_lambda_max",
]
VIO_INTS = ["optical_flow_detection_grid_size", "optical_flow_levels", "vio_max_iterations", "mapper_bow_num_bits"]
VIO_FLAGS = ["optical_flow_detection_nonoverlap", "vio_debug", "mapper_use_lm"]
VIO_ENUMS = [("optical_flow_matching_guess_type", 2), ("vio_linearization_type", 2), ("vio_kf_marg_criteria", 1)]


@pytest.mark.parametrize(("cls", "library", "endpoints"), NODES)
def test_host_nodes_and_their_endpoints(host_pipeline, emulated_devices, cls, library, endpoints):
    created = host_pipeline.create(cls)
    assert isinstance(created, node.ThreadedHostNode) and created.runOnHost()
    for name, kind in endpoints.items():
        assert isinstance(getattr(created, name), v.Node.Input if kind == "in" else v.Node.Output), name
    with v.Device(emulated_devices[0]) as device:
        with pytest.raises(ValueError, match=r" is a host node and cannot be created for a specific device$"):
            host_pipeline.create(cls, device)
    assert host_pipeline.getAllNodes() == [created]


@pytest.mark.parametrize(("cls", "library", "endpoints"), NODES)
def test_start_fails_naming_the_node_and_the_library(host_pipeline, cls, library, endpoints):
    created = host_pipeline.create(cls)
    with pytest.raises(
        RuntimeError,
        match=rf"^Node '{cls.__name__}' \(id {created.id}\) cannot start: it needs {library}, "
        r"which this build does not include$",
    ):
        host_pipeline.start()
    assert not host_pipeline.isRunning()


def test_vio_config_defaults_and_widths():
    c = v.VioConfig()
    assert c.optical_flow_type == "" and c.optical_flow_recall_max_patch_norms == []
    assert all(getattr(c, n) == 0 for n in VIO_FLOATS + VIO_DOUBLES + VIO_INTS + [e for e, _ in VIO_ENUMS])
    assert all(getattr(c, n) is False for n in VIO_FLAGS)
    c.optical_flow_recall_max_patch_norms = [0.1, 2.0]
    assert c.optical_flow_recall_max_patch_norms == [pytest.approx(0.1, rel=1e-7), 2.0]
    assert c.optical_flow_recall_max_patch_norms[0] != 0.1  # stored as 32-bit floats
    c.mapper_min_matches = 2.5
    assert c.mapper_min_matches == 2.5
    c.vio_obs_std_dev = 0.1
    assert c.vio_obs_std_dev == 0.1
    with pytest.raises(TypeError):
        c.vio_max_iterations = 2**31
    with pytest.raises(TypeError):
        c.optical_flow_levels = 1.5


@pytest.mark.parametrize(("name", "top"), VIO_ENUMS)
def test_vio_enumeration_fields_read_and_take_their_member_values(name, top):
    c = v.VioConfig()
    setattr(c, name, top)
    assert getattr(c, name) == top
    with pytest.raises(ValueError, match=f"^VioConfig.{name} has no member of value {top + 1}$"):
        setattr(c, name, top + 1)
    assert getattr(c, name) == top


def test_basalt_setters(host_pipeline):
    vio = host_pipeline.create(node.BasaltVIO)
    vio.setImuUpdateRate(400)
    vio.setConfigPath("config.json")
    vio.setConfig(v.VioConfig())
    vio.setAccelBias((0.1, 0.2, 0.3))
    vio.setGyroBias([0, 0, 0])
    vio.setAccelNoiseStd([1, 2, 3])
    vio.setGyroNoiseStd([1.0])
    vio.runSyncOnHost(False)
    vio.setImuExtrinsics(v.TransformData())
    vio.setLocalTransform(v.TransformData())
    for call in (vio.setImuExtrinsics, vio.setLocalTransform):
        with pytest.raises(TypeError, match="needs a TransformData, not None$"):
            call(None)
    with pytest.raises(TypeError):
        vio.setAccelBias(["x"])


def test_rtabmap_vio_setters(host_pipeline):
    vio = host_pipeline.create(node.RTABMapVIO)
    vio.setParams({})
    vio.setParams({"Odom/Strategy": "1", b"Vis/MinInliers": b"12"})
    with pytest.raises(TypeError):
        vio.setParams({"Odom/Strategy": 1})
    vio.setUseFeatures(True)
    vio.setLocalTransform(v.TransformData())
    vio.reset(v.TransformData())
    with pytest.raises(TypeError):
        vio.reset()
    with pytest.raises(TypeError, match=r"^RTABMapVIO.reset needs a TransformData, not None$"):
        vio.reset(None)


def test_rtabmap_slam_settings_and_database(host_pipeline, tmp_path):
    slam = host_pipeline.create(node.RTABMapSLAM)
    assert slam.getLocalTransform() is None
    transform = v.TransformData()
    slam.setLocalTransform(transform)
    assert isinstance(slam.getLocalTransform(), v.TransformData)
    with pytest.raises(TypeError):
        slam.setLocalTransform(None)
    slam.setDatabasePath("")
    with pytest.raises(RuntimeError, match="^RTABMapSLAM has no database path: set one with setDatabasePath"):
        slam.saveDatabase()
    (tmp_path / "link.db").symlink_to(tmp_path / "elsewhere.db")
    slam.setDatabasePath(str(tmp_path / "link.db"))
    with pytest.raises(RuntimeError, match="is a symbolic link; give the file itself$"):
        slam.saveDatabase()
    slam.setDatabasePath(str(tmp_path / "map.db"))
    with pytest.raises(RuntimeError, match="needs the RTAB-Map library, which this build does not include$"):
        slam.saveDatabase()
    assert list(tmp_path.iterdir()) == [tmp_path / "link.db"]
    for call, value in (
        (slam.setLoadDatabaseOnStart, True),
        (slam.setSaveDatabaseOnClose, True),
        (slam.setSaveDatabasePeriodically, False),
        (slam.setSaveDatabasePeriod, 0.1),
        (slam.setFreq, 0.1),
        (slam.setAlphaScaling, 0.0),
        (slam.setPublishGrid, False),
        (slam.setPublishGroundCloud, False),
        (slam.setPublishObstacleCloud, True),
        (slam.setUseFeatures, True),
        (slam.setParams, {"a": "b"}),
    ):
        call(value)
    slam.triggerNewMap()


def test_slam_start_with_a_database_to_load_checks_the_path_first(host_pipeline):
    slam = host_pipeline.create(node.RTABMapSLAM)
    slam.setLoadDatabaseOnStart(True)
    with pytest.raises(RuntimeError, match="^RTABMapSLAM has no database path"):
        host_pipeline.start()


def test_settings_written_from_threads(host_pipeline, hammer, hooks):
    slam = host_pipeline.create(node.RTABMapSLAM)
    vio = host_pipeline.create(node.BasaltVIO)
    hammer(
        lambda: slam.setDatabasePath("a" * 100),
        lambda: slam.setDatabasePath("b" * 300),
        lambda: vio.setConfigPath("c" * 50),
        lambda: vio.setAccelBias([1.0, 2.0, 3.0]),
    )
    # Whole values, each one a writer gave.
    assert hooks.odometry_settings(slam)["databasePath"] in ("a" * 100, "b" * 300)
    assert hooks.odometry_settings(vio) == {"configPath": "c" * 50, "accelBias": [1.0, 2.0, 3.0]}
