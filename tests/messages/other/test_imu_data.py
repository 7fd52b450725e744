"""IMU reports, packets and the IMUData message: defaults, views, copies, timestamps."""

import datetime
from datetime import timedelta

import pytest
import vantrel as v

REPORTS = [
    (v.IMUReportAccelerometer, ("x", "y", "z")),
    (v.IMUReportGyroscope, ("x", "y", "z")),
    (v.IMUReportMagneticField, ("x", "y", "z")),
    (v.IMUReportRotationVectorWAcc, ("i", "j", "k", "real", "rotationVectorAccuracy")),
]


def stamp(sec, nsec):
    t = v.Timestamp()
    t.sec, t.nsec = sec, nsec
    return t


def test_a_new_report_is_zero_and_has_no_system_time():
    r = v.IMUReport()
    assert (r.sequence, r.accuracy, r.tsSystem) == (0, v.IMUReport.Accuracy.UNRELIABLE, None)
    assert r.getTimestamp() == timedelta(0) and r.getTimestampDevice() == timedelta(0)
    assert r.getTimestampSystem() is None and r.getSequenceNum() == 0


@pytest.mark.parametrize(
    ("sec", "nsec", "expected"),
    [(1, 999, timedelta(seconds=1)), (1, 1500, timedelta(seconds=1, microseconds=1)), (-1, 0, timedelta(seconds=-1))],
)
def test_steady_timestamps_drop_the_nanoseconds_below_a_microsecond(sec, nsec, expected):
    r = v.IMUReportGyroscope()
    r.timestamp = stamp(sec, nsec)
    r.tsDevice = stamp(sec, nsec)
    assert r.getTimestamp() == expected and r.getTimestampDevice() == expected


def test_system_timestamp_is_a_naive_local_datetime_until_cleared():
    r = v.IMUReport()
    r.tsSystem = stamp(1_700_000_000, 2_500)
    got = r.getTimestampSystem()
    assert got == datetime.datetime.fromtimestamp(1_700_000_000) + timedelta(microseconds=2)
    assert got.tzinfo is None
    assert r.tsSystem.sec == 1_700_000_000
    r.tsSystem = None
    assert r.getTimestampSystem() is None and r.tsSystem is None


def test_timestamp_reads_as_a_view_of_the_report():
    r = v.IMUReport()
    r.timestamp.sec = 3
    assert r.getTimestamp() == timedelta(seconds=3)


@pytest.mark.parametrize(("value", "member"), [(0, "UNRELIABLE"), (1, "LOW"), (2, "MEDIUM"), (3, "HIGH")])
def test_accuracy_members(value, member):
    assert v.IMUReport.Accuracy(value) == getattr(v.IMUReport.Accuracy, member)
    assert int(getattr(v.IMUReport.Accuracy, member)) == value
    assert v.IMUReport.Accuracy(value).name == member


def test_accuracy_refuses_integers_beyond_eight_bits():
    with pytest.raises(TypeError):
        v.IMUReport.Accuracy(256)
    assert not hasattr(v.IMUReport, "HIGH")  # members stay inside the enumeration


@pytest.mark.parametrize(("cls", "fields"), REPORTS)
def test_report_kinds_store_their_floats_as_32_bit(cls, fields):
    r = cls()
    assert isinstance(r, v.IMUReport)
    for name in fields:
        assert getattr(r, name) == 0.0
        setattr(r, name, 0.1)
        assert getattr(r, name) == pytest.approx(0.1, rel=1e-7) and getattr(r, name) != 0.1
    with pytest.raises(TypeError):
        setattr(r, fields[0], "x")


def test_sequence_must_fit_32_bits():
    r = v.IMUReport()
    r.sequence = -(2**31)
    with pytest.raises(TypeError):
        r.sequence = 2**31
    assert r.sequence == -(2**31)


def test_packet_fields_are_views_and_take_only_their_own_kind():
    p = v.IMUPacket()
    p.acceleroMeter.x = 2.5
    assert p.acceleroMeter.x == 2.5
    gyro = v.IMUReportGyroscope()
    gyro.z = 1.0
    p.gyroscope = gyro
    gyro.z = 9.0
    assert p.gyroscope.z == 1.0  # copied in
    with pytest.raises(TypeError):
        p.acceleroMeter = v.IMUReportGyroscope()
    assert p.acceleroMeter.x == 2.5

    class Mine(v.IMUReportMagneticField):
        pass

    mine = Mine()
    mine.y = 4.0
    p.magneticField = mine
    assert p.magneticField.y == 4.0


def test_packets_read_as_views_and_are_assigned_as_copies():
    data = v.IMUData()
    assert data.packets == []
    p = v.IMUPacket()
    data.packets = [p, p, p]
    p.acceleroMeter.x = 5.0
    assert [q.acceleroMeter.x for q in data.packets] == [0.0, 0.0, 0.0]  # three independent copies
    first = data.packets[0]
    first.acceleroMeter.x = 7.0
    assert data.packets[0].acceleroMeter.x == 7.0
    read = data.packets
    read.append(v.IMUPacket())
    assert len(data.packets) == 3
    with pytest.raises(TypeError):
        data.packets = [v.IMUPacket(), None]
    assert len(data.packets) == 3 and data.packets[0].acceleroMeter.x == 7.0
    data.packets = (v.IMUPacket() for _ in range(2))
    assert len(data.packets) == 2
    assert first.acceleroMeter.x == 7.0  # an earlier view keeps its packet
    with pytest.raises(TypeError):
        data.packets = "ab"


def test_a_view_outlives_the_message():
    data = v.IMUData()
    data.packets = [v.IMUPacket()]
    report = data.packets[0].rotationVector
    del data
    report.real = 1.0
    assert report.real == 1.0


def test_message_shape_repr_and_subclass_datatype():
    data = v.IMUData()
    assert isinstance(data, v.Buffer) and isinstance(data, v.ProtoSerializable)
    assert data.getDatatype() == v.DatatypeEnum.IMUData and int(v.DatatypeEnum.IMUData) == 19
    packet = v.IMUPacket()
    packet.acceleroMeter.sequence = 1
    packet.acceleroMeter.z = 9.5
    data.packets = [packet]
    data.setSequenceNum(4)
    assert repr(data) == "IMUData(sequenceNum=4, packets=[IMUPacket(acceleroMeter=(0, 0, 9.5))])"

    class Sub(v.IMUData):
        pass

    assert Sub().getDatatype() == v.DatatypeEnum.IMUData


def test_saved_messages_load_back(tmp_path):
    data = v.IMUData()
    packet = v.IMUPacket()
    packet.gyroscope.y = -0.5
    packet.gyroscope.tsSystem = stamp(5, 0)
    data.packets = [packet]
    data.save(str(tmp_path / "imu.bin"))
    back = v.IMUData()
    back.load(str(tmp_path / "imu.bin"))
    assert back.packets[0].gyroscope.y == -0.5 and back.packets[0].gyroscope.tsSystem.sec == 5
