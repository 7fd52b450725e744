"""Sync, MessageDemux, Gate and the benchmark nodes in real pipelines: on the
host, and on an emulated device behind its XLink bridges. Messages go in
through input queues and come out of output queues; every wait has a timeout."""

import time
from datetime import timedelta

import pytest
import vantrel as v
from support import benchmark_through_sync, take
from vantrel import node

pytestmark = pytest.mark.timeout(60)


def buffer(seq, ms, device_ms=None):
    b = v.Buffer()
    b.setSequenceNum(seq)
    b.setTimestamp(timedelta(milliseconds=ms))
    b.setTimestampDevice(timedelta(milliseconds=ms if device_ms is None else device_ms))
    return b


def nothing(queue, seconds=0.2):
    return queue.tryGet() if seconds == 0 else queue.get(timedelta(seconds=seconds))


def test_sync_groups_within_the_threshold(host_or_device_pipeline):
    sync = host_or_device_pipeline.create(node.Sync)
    sync.setSyncThreshold(timedelta(milliseconds=5))
    a = sync.inputs["a"].createInputQueue(8, True)
    b = sync.inputs["b"].createInputQueue(8, True)
    sync.inputs["never"]  # exists, never linked: left out
    out = sync.out.createOutputQueue()
    host_or_device_pipeline.start()
    a.send(buffer(1, 100))
    a.send(buffer(2, 200))
    b.send(buffer(10, 201))
    group = take(out)
    assert isinstance(group, v.MessageGroup)
    assert sorted(group.getMessageNames()) == ["a", "b"]
    assert group["a"].getSequenceNum() == 2 and group["b"].getSequenceNum() == 10
    expected = v.SyncProperties.TimestampSource.HOST if sync.runOnHost() else v.SyncProperties.TimestampSource.DEVICE
    assert group.getTimestampSource() == expected


@pytest.mark.parametrize(("attempts", "expected_a", "synced"), [(0, 1, False), (1, 2, False), (-1, 3, True)])
def test_sync_attempts(host_or_device_pipeline, attempts, expected_a, synced):
    sync = host_or_device_pipeline.create(node.Sync)
    sync.setSyncThreshold(timedelta(milliseconds=1))
    sync.setSyncAttempts(attempts)
    a = sync.inputs["a"].createInputQueue(8, True)
    b = sync.inputs["b"].createInputQueue(8, True)
    out = sync.out.createOutputQueue()
    host_or_device_pipeline.start()
    for seq, ms in ((1, 100), (2, 200), (3, 300)):
        a.send(buffer(seq, ms))
    # The group can only form once b has its message; by then a holds all three.
    assert nothing(out) is None
    b.send(buffer(10, 300))
    group = take(out)
    assert group["a"].getSequenceNum() == expected_a
    assert group.isSynced(1_000_000) is synced


def test_sync_uses_the_chosen_timestamp(host_or_device_pipeline):
    sync = host_or_device_pipeline.create(node.Sync)
    sync.setSyncThreshold(timedelta(milliseconds=15))
    sync.setTimestampSource(v.SyncProperties.TimestampSource.HOST)
    a = sync.inputs["a"].createInputQueue(8, True)
    b = sync.inputs["b"].createInputQueue(8, True)
    out = sync.out.createOutputQueue()
    host_or_device_pipeline.start()
    # Host timestamps 10 ms apart (synced), device timestamps a second apart.
    a.send(buffer(1, 100, device_ms=0))
    b.send(buffer(2, 110, device_ms=1000))
    group = take(out)
    assert group.getTimestampSource() == v.SyncProperties.TimestampSource.HOST
    assert (group["a"].getSequenceNum(), group["b"].getSequenceNum()) == (1, 2)


def test_message_demux_splits_groups_by_name(host_or_device_pipeline):
    demux = host_or_device_pipeline.create(node.MessageDemux)
    feed = demux.input.createInputQueue()
    left = demux.outputs["left"].createOutputQueue()
    right = demux.outputs["right"].createOutputQueue()
    host_or_device_pipeline.start()
    for seq in range(3):
        group = v.MessageGroup()
        group["left"] = buffer(seq, 1)
        group["right"] = buffer(100 + seq, 1)
        group["ignored"] = buffer(200 + seq, 1)
        feed.send(group)
    assert [take(left).getSequenceNum() for _ in range(3)] == [0, 1, 2]
    assert [take(right).getSequenceNum() for _ in range(3)] == [100, 101, 102]


def test_sync_into_demux_round_trip(host_or_device_pipeline):
    sync = host_or_device_pipeline.create(node.Sync)
    demux = host_or_device_pipeline.create(node.MessageDemux)
    sync.out.link(demux.input)
    a = sync.inputs["a"].createInputQueue()
    b = sync.inputs["b"].createInputQueue()
    out_a = demux.outputs["a"].createOutputQueue()
    out_b = demux.outputs["b"].createOutputQueue()
    host_or_device_pipeline.start()
    a.send(buffer(5, 50))
    b.send(buffer(6, 50))
    assert take(out_a).getSequenceNum() == 5
    assert take(out_b).getSequenceNum() == 6


@pytest.mark.parametrize("on_host", [False, True], ids=["on the device", "run on host"])
def test_gate_follows_control_messages(device_pipeline, on_host):
    gate = device_pipeline.create(node.Gate)
    gate.setRunOnHost(on_host)
    closed = v.GateControl()
    closed.open = False
    gate.initialConfig = closed
    data = gate.input.createInputQueue(1, True)
    control = gate.inputControl.createInputQueue(4, True)
    out = gate.output.createOutputQueue()
    device_pipeline.start()
    data.send(buffer(1, 1))
    assert nothing(out) is None  # closed from the start

    opened = v.GateControl()
    opened.open, opened.numMessages = True, 2
    control.send(opened)
    # Messages keep coming; exactly two pass once the control message is applied, then the gate is closed again.
    # They come until two passed (the control message travels on a queue of its own, and a loaded machine may
    # apply it late), and a hundred more after that.
    passed, seq, more = [], 2, 100
    deadline = time.monotonic() + 20
    while more > 0 and time.monotonic() < deadline:
        data.send(buffer(seq, 1))
        seq += 1
        time.sleep(0.01)
        while (message := out.tryGet()) is not None:
            passed.append(message.getSequenceNum())
        if len(passed) >= 2:
            more -= 1
    while (message := out.get(timedelta(milliseconds=300))) is not None:
        passed.append(message.getSequenceNum())
    assert len(passed) == 2 and passed[0] < passed[1], passed


def test_gate_rate_limit(device_pipeline):
    gate = device_pipeline.create(node.Gate)
    limited = v.GateControl()
    limited.open, limited.numMessages, limited.fps = True, -1, 5  # one message per 200 ms at most
    gate.initialConfig = limited
    data = gate.input.createInputQueue(1, True)
    out = gate.output.createOutputQueue(64, False)
    device_pipeline.start()
    # Every message the gate lets through, it takes between the first send and the last receive here: in that
    # window it lets one through and one more per 200 ms at most, however late any thread runs. Sending goes on
    # for a second and until a second one came through.
    start = time.monotonic()
    seq, passed = 0, 0
    while (time.monotonic() - start < 1.0 or passed < 2) and time.monotonic() - start < 20:
        data.send(buffer(seq, 1))
        seq += 1
        time.sleep(0.005)
        while out.tryGet() is not None:
            passed += 1
    while out.get(timedelta(milliseconds=300)) is not None:
        passed += 1
    window = time.monotonic() - start
    assert 2 <= passed <= 1 + window / 0.2, (passed, window)


def test_benchmark_out_resends_and_benchmark_in_reports(host_or_device_pipeline):
    fps = 200
    source = host_or_device_pipeline.create(node.BenchmarkOut)
    source.setNumMessagesToSend(20)  # the first message counts: two reports of ten
    source.setFps(fps)
    sink = host_or_device_pipeline.create(node.BenchmarkIn)
    sink.sendReportEveryNMessages(10)
    sink.input.setBlocking(True)  # none dropped however late the receiver starts
    source.out.link(sink.input)
    feed = source.input.createInputQueue()
    passthrough = sink.passthrough.createOutputQueue(64, False)
    reports = sink.report.createOutputQueue()
    host_or_device_pipeline.start()
    seed = v.Buffer()
    seed.setData(bytes(range(8)))
    # What holds however loaded the machine is: message k leaves no sooner than k periods after the seed
    # arrives, and every send and arrival falls between the seed's send and the report's arrival here. The
    # rate the receiver measures is not checked: a receiver run late takes queued messages at once.
    seeded = time.monotonic()
    feed.send(seed)
    for i in range(2):
        report = take(reports)
        since = time.monotonic() - seeded
        assert isinstance(report, v.BenchmarkReport)
        assert report.numMessagesReceived == 10 and len(report.latencies) == 10
        assert since >= (10 * i + 9) / fps  # paced: the report follows message 9 (then 19)
        assert 0 < report.timeTotal <= since
        assert report.timeTotal == pytest.approx(10 / report.fps, rel=0.01)
        assert 0 <= report.averageLatency <= since
        assert all(0 <= latency <= since for latency in report.latencies)
    assert take(passthrough).getData().tobytes() == bytes(range(8))
    assert nothing(reports, 0.3) is None


@pytest.mark.parametrize("every, sent, counts", [(1, 3, [1, 1, 1]), (3, 3, [3]), (2, 5, [2, 2]), (4, 3, [])])
def test_benchmark_in_counts_the_first_message(host_or_device_pipeline, every, sent, counts):
    sink = host_or_device_pipeline.create(node.BenchmarkIn)
    sink.sendReportEveryNMessages(every)
    sink.input.setBlocking(True)
    feed = sink.input.createInputQueue()
    reports = sink.report.createOutputQueue()
    host_or_device_pipeline.start()
    for seq in range(sent):
        feed.send(buffer(seq, 1))
    assert [take(reports).numMessagesReceived for _ in counts] == counts
    assert nothing(reports, 0.3) is None


def test_benchmark_through_sync(host_or_device_pipeline):
    sink, feeds = benchmark_through_sync(host_or_device_pipeline, 20)
    reports = sink.report.createOutputQueue()
    groups = sink.passthrough.createOutputQueue(4, False)
    host_or_device_pipeline.start()
    for feed in feeds:
        feed.send(v.Buffer())
    report = take(reports)
    assert report.numMessagesReceived == 20 and report.fps > 0 and report.latencies == []
    assert isinstance(take(groups), v.MessageGroup)
