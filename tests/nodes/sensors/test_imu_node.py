"""The IMU node unit (sensor enumeration, configuration, properties, creation) and
the node on an emulated device: data at the requested rate, batching, mock input."""

import warnings
from datetime import timedelta

import pytest
import vantrel as v
from vantrel import node

pytestmark = pytest.mark.timeout(60)

S = v.IMUSensor
MEMBERS = [
    ("ACCELEROMETER_RAW", 20),
    ("ACCELEROMETER_UNCALIBRATED", 256),
    ("ACCELEROMETER_CALIBRATED", 1),
    ("ACCELEROMETER", 1),
    ("LINEAR_ACCELERATION", 4),
    ("GRAVITY", 6),
    ("GYROSCOPE_RAW", 21),
    ("GYROSCOPE_CALIBRATED", 2),
    ("GYROSCOPE_UNCALIBRATED", 7),
    ("MAGNETOMETER_RAW", 22),
    ("MAGNETOMETER_CALIBRATED", 3),
    ("MAGNETOMETER_UNCALIBRATED", 15),
    ("ROTATION_VECTOR", 5),
    ("GAME_ROTATION_VECTOR", 8),
    ("GEOMAGNETIC_ROTATION_VECTOR", 9),
    ("ARVR_STABILIZED_ROTATION_VECTOR", 40),
    ("ARVR_STABILIZED_GAME_ROTATION_VECTOR", 41),
]
DEPRECATED = [
    (
        "ACCELEROMETER",
        1,
        "ACCELEROMETER_CALIBRATED",
        "ACCELEROMETER is deprecated, use ACCELEROMETER_CALIBRATED instead.",
    ),
    (
        "LINEAR_ACCELERATION",
        4,
        "LINEAR_ACCELERATION",
        "LINEAR_ACCELERATION is deprecated; use ACCELEROMETER_CALIBRATED and subtract gravity on the host.",
    ),
    ("GRAVITY", 6, "GRAVITY", "GRAVITY is deprecated; use ACCELEROMETER_CALIBRATED and estimate gravity on the host."),
]


def test_the_member_table_lists_every_name():
    assert list(S.__members__) == [name for name, _ in MEMBERS]
    for name, value in MEMBERS:
        assert int(S.__members__[name]) == value
        assert S(value) == S.__members__[name]
    assert S(1).name == "ACCELEROMETER_CALIBRATED"


@pytest.mark.parametrize(("name", "value", "member_name", "text"), DEPRECATED)
def test_deprecated_names_warn_once_per_read(name, value, member_name, text):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        member = getattr(S, name)
    assert [(w.category, str(w.message)) for w in caught] == [(DeprecationWarning, text)]
    assert int(member) == value and member.name == member_name
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert S(value) == member


def test_sensor_config_defaults_and_ranges():
    c = v.IMUSensorConfig()
    assert (c.sensitivityEnabled, c.sensitivityRelative, c.changeSensitivity, c.reportRate, c.sensorId) == (
        False,
        False,
        0,
        100,
        S.ACCELEROMETER_CALIBRATED,
    )
    c.changeSensitivity = 65535
    c.sensorId = S.GYROSCOPE_RAW
    assert c.sensorId == S.GYROSCOPE_RAW
    for field, bad in (("changeSensitivity", 65536), ("reportRate", -1), ("sensorId", 2)):
        with pytest.raises(TypeError):
            setattr(c, field, bad)
    assert c.changeSensitivity == 65535


def test_properties_class_and_creation_need_a_device(no_devices):
    assert node.IMU.Properties is v.IMUProperties
    with pytest.raises(TypeError):
        v.IMUProperties()
    host_only = v.Pipeline(False)
    with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
        host_only.create(node.IMU)
    assert host_only.getAllNodes() == []


def test_endpoints_and_settings(device_pipeline):
    imu = device_pipeline.create(node.IMU)
    assert (imu.getBatchReportThreshold(), imu.getMaxBatchReports()) == (1, 5)
    for endpoint in (imu.out, imu.mockIn):
        assert [(h.datatype, h.descendants) for h in endpoint.getPossibleDatatypes()] == [
            (v.DatatypeEnum.IMUData, False)
        ]
    assert imu.mockIn.getBlocking() and imu.mockIn.getMaxSize() == 3
    imu.setBatchReportThreshold(4)
    imu.setMaxBatchReports(9)
    assert (imu.getBatchReportThreshold(), imu.getMaxBatchReports()) == (4, 9)
    with pytest.raises(TypeError):
        imu.setBatchReportThreshold(2**31)
    imu.enableFirmwareUpdate(True)
    with pytest.raises(TypeError):
        imu.enableFirmwareUpdate(enable=True)  # positional only


@pytest.mark.parametrize(
    "args",
    [
        (v.IMUSensorConfig(),),
        ([v.IMUSensorConfig(), v.IMUSensorConfig()],),
        (S.GYROSCOPE_RAW, 200),
        ([S.GYROSCOPE_RAW, S.MAGNETOMETER_RAW], 50),
    ],
)
def test_enable_overloads(device_pipeline, args):
    device_pipeline.create(node.IMU).enableIMUSensor(*args)


@pytest.mark.parametrize("args", [(S.GYROSCOPE_RAW,), (S.GYROSCOPE_RAW, -1), (2, 100), ([S.GYROSCOPE_RAW],)])
def test_enable_refuses_missing_or_bad_arguments(device_pipeline, args):
    with pytest.raises(TypeError):
        device_pipeline.create(node.IMU).enableIMUSensor(*args)


def test_enable_refuses_rates_the_sensor_cannot_report(device_pipeline):
    imu = device_pipeline.create(node.IMU)
    with pytest.raises(ValueError, match="^IMU report rate of GYROSCOPE_RAW must be between 1 and 1000 Hz, got 0$"):
        imu.enableIMUSensor(S.GYROSCOPE_RAW, 0)


def test_data_arrives_at_the_requested_rate(device_pipeline):
    imu = device_pipeline.create(node.IMU)
    imu.enableIMUSensor([S.ACCELEROMETER_CALIBRATED, S.GYROSCOPE_CALIBRATED], 100)
    imu.enableIMUSensor(S.ROTATION_VECTOR, 100)
    imu.setBatchReportThreshold(4)
    imu.setMaxBatchReports(8)
    queue = imu.out.createOutputQueue(64, True)
    device_pipeline.start()
    packets, sequence = [], []
    while len(packets) < 100:
        data = queue.get(timedelta(seconds=5))
        assert isinstance(data, v.IMUData)
        assert 4 <= len(data.packets) <= 8
        sequence.append(data.getSequenceNum())
        assert data.getTimestamp() == data.packets[-1].acceleroMeter.getTimestamp()
        packets.extend(data.packets)
    assert sequence == list(range(len(sequence)))
    stamps = [p.acceleroMeter.getTimestamp() for p in packets]
    spacing = (stamps[-1] - stamps[0]) / (len(stamps) - 1)
    assert abs(spacing.total_seconds() - 0.01) < 0.001  # 100 Hz
    first = packets[0]
    assert [p.acceleroMeter.sequence for p in packets[:5]] == [0, 1, 2, 3, 4]
    assert first.acceleroMeter.getTimestampDevice() == first.acceleroMeter.getTimestamp()
    assert first.acceleroMeter.accuracy == v.IMUReport.Accuracy.HIGH
    mean_z = sum(p.acceleroMeter.z for p in packets) / len(packets)
    assert mean_z == pytest.approx(9.80665, abs=0.02)
    assert all(abs(p.gyroscope.x) < 0.02 for p in packets)
    q = packets[-1].rotationVector
    assert q.i**2 + q.j**2 + q.k**2 + q.real**2 == pytest.approx(1.0, abs=1e-5)


def test_mock_input_is_replayed(device_pipeline):
    imu = device_pipeline.create(node.IMU)
    mock = imu.mockIn.createInputQueue()
    out = imu.out.createOutputQueue()
    device_pipeline.start()
    sent = v.IMUData()
    packet = v.IMUPacket()
    packet.magneticField.x = 33.0
    sent.packets = [packet]
    mock.send(sent)
    got = out.get(timedelta(seconds=5))
    assert isinstance(got, v.IMUData) and got.packets[0].magneticField.x == 33.0
