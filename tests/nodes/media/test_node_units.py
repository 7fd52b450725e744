"""The node-unit shape through real units: creator kinds, Properties, endpoints, members."""

import gc
import weakref
from datetime import timedelta

import pytest
import vantrel as v
from vantrel import node

# (class, creator kind, properties class or None)
UNITS = [
    (node.Sync, "host-capable", v.SyncProperties),
    (node.MessageDemux, "host-capable", v.MessageDemuxProperties),
    (node.Gate, "device", v.GateProperties),
    (node.BenchmarkOut, "host-capable", None),
    (node.BenchmarkIn, "host-capable", None),
]


@pytest.fixture
def other_device(emulated_devices):
    with v.Device(emulated_devices[1]) as opened:
        yield opened


@pytest.mark.parametrize(("cls", "kind", "props"), UNITS)
def test_unit_declares_class_properties_and_creator(cls, kind, props):
    assert cls.__module__ == "vantrel.node"
    assert issubclass(cls, v.DeviceNode)
    assert getattr(cls, "Properties", None) is props
    with pytest.raises(TypeError, match="No constructor defined!"):
        cls()


@pytest.mark.parametrize(("cls", "kind", "props"), UNITS)
def test_creator_kind_on_a_host_only_pipeline(host_pipeline, cls, kind, props):
    if kind == "device":
        with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
            host_pipeline.create(cls)
        assert host_pipeline.getAllNodes() == []
    else:
        created = host_pipeline.create(cls)
        assert type(created) is cls
        assert created.getDevice() is None
        assert created.runOnHost()
        assert host_pipeline.getAllNodes() == [created]


@pytest.mark.timeout(30)
@pytest.mark.parametrize(("cls", "kind", "props"), UNITS)
def test_creator_uses_the_default_or_the_explicit_device(device, other_device, cls, kind, props):
    pipeline = v.Pipeline(device)
    on_default = pipeline.create(cls)
    assert on_default.getDevice() is device
    assert not on_default.runOnHost()
    explicit = pipeline.create(cls, other_device)
    assert explicit.getDevice() is other_device
    keyword = pipeline.create(cls, device=other_device)
    assert keyword.getDevice() is other_device
    assert len(pipeline.getAllNodes()) == 3


def test_endpoints_are_the_nodes_own_and_keep_it_alive(host_pipeline):
    sync = host_pipeline.create(node.Sync)
    first, second = sync.out, sync.out
    assert first.getName() == second.getName() == "out"
    first.setName("renamed")
    assert second.getName() == "renamed"
    host_pipeline.remove(sync)
    watch = weakref.ref(sync)
    inputs = sync.inputs
    del sync
    gc.collect()
    assert watch() is not None  # held by the endpoints
    assert inputs["x"].getMaxSize() == 10 and first.getName() == "renamed"


def test_run_on_host_setters_return_none(host_pipeline):
    for cls in (node.Sync, node.MessageDemux, node.BenchmarkOut, node.BenchmarkIn):
        created = host_pipeline.create(cls)
        assert created.setRunOnHost(True) is None
        assert created.runOnHost()


def test_sync_members(host_pipeline):
    sync = host_pipeline.create(node.Sync)
    assert sync.getSyncAttempts() == -1
    assert sync.getProcessor() == v.ProcessorType.LEON_CSS
    assert sync.getTimestampSource() == v.SyncProperties.TimestampSource.DEFAULT
    assert node.Sync.TimestampSource is v.SyncProperties.TimestampSource
    assert int(v.SyncProperties.TimestampSource.SYSTEM) == 3
    assert v.SyncProperties.TimestampSource(1) == v.SyncProperties.TimestampSource.DEVICE
    sync.setSyncAttempts(maxDataSize=5)
    assert sync.getSyncAttempts() == 5
    with pytest.raises(TypeError):
        sync.setSyncAttempts(syncAttempts=5)
    with pytest.raises(TypeError):
        sync.setSyncAttempts(2**31)
    sync.setSyncAttempts(-1)
    sync.setProcessor(processorType=v.ProcessorType.LEON_MSS)
    assert sync.getProcessor() == v.ProcessorType.LEON_MSS
    sync.setTimestampSource(source=v.SyncProperties.TimestampSource.SYSTEM)
    assert sync.getTimestampSource() == v.SyncProperties.TimestampSource.SYSTEM
    with pytest.raises(TypeError, match="No constructor defined!"):
        v.SyncProperties()
    created_input = sync.inputs["a"]
    assert not created_input.getBlocking() and created_input.getMaxSize() == 10
    assert [(h.datatype, h.descendants) for h in created_input.getPossibleDatatypes()] == [
        (v.DatatypeEnum.Buffer, True)
    ]
    assert [(h.datatype, h.descendants) for h in sync.out.getPossibleDatatypes()] == [
        (v.DatatypeEnum.MessageGroup, False)
    ]


@pytest.mark.parametrize(
    ("value", "expected"),
    [
        (timedelta(milliseconds=10), timedelta(milliseconds=10)),
        (0.0015, timedelta(microseconds=1500)),
        (0.0000015, timedelta(microseconds=1)),
        (-0.000001, timedelta(days=-1, seconds=86399, microseconds=999999)),
    ],
)
def test_sync_threshold_conversions(host_pipeline, value, expected):
    sync = host_pipeline.create(node.Sync)
    sync.setSyncThreshold(value)
    assert sync.getSyncThreshold() == expected


@pytest.mark.parametrize(
    ("value", "error"),
    [
        (10, TypeError),
        ("1", TypeError),
        (None, TypeError),
        (timedelta(days=200000), OverflowError),
        (-(2.0**64), OverflowError),
        (float("nan"), OverflowError),
        (float("inf"), OverflowError),
    ],
)
def test_sync_threshold_refuses_other_types_and_overflow(host_pipeline, value, error):
    sync = host_pipeline.create(node.Sync)
    before = sync.getSyncThreshold()
    with pytest.raises(error):
        sync.setSyncThreshold(value)
    assert sync.getSyncThreshold() == before


def test_message_demux_members(host_pipeline):
    demux = host_pipeline.create(node.MessageDemux)
    assert demux.getProcessor() == v.ProcessorType.LEON_CSS
    assert demux.input.getBlocking() and demux.input.getMaxSize() == 3
    assert [(h.datatype, h.descendants) for h in demux.input.getPossibleDatatypes()] == [
        (v.DatatypeEnum.MessageGroup, False)
    ]
    demux.setProcessor(v.ProcessorType.LEON_MSS)
    assert demux.getProcessor() == v.ProcessorType.LEON_MSS
    with pytest.raises(TypeError):
        demux.setProcessor(type=v.ProcessorType.LEON_CSS)
    with pytest.raises(TypeError, match="No constructor defined!"):
        v.MessageDemuxProperties()


def test_benchmark_members(host_pipeline):
    out = host_pipeline.create(node.BenchmarkOut)
    bench_in = host_pipeline.create(node.BenchmarkIn)
    assert out.input.getBlocking() and out.input.getMaxSize() == 1
    assert not bench_in.input.getBlocking() and bench_in.input.getMaxSize() == 4
    for endpoint in (out.out, out.input, bench_in.input, bench_in.passthrough):
        assert [(h.datatype, h.descendants) for h in endpoint.getPossibleDatatypes()] == [(v.DatatypeEnum.Buffer, True)]
    assert [(h.datatype, h.descendants) for h in bench_in.report.getPossibleDatatypes()] == [
        (v.DatatypeEnum.BenchmarkReport, False)
    ]
    assert out.setNumMessagesToSend(-1) is None and out.setFps(0.0) is None
    assert bench_in.logReportsAsWarnings(True) is None and bench_in.sendReportEveryNMessages(2**32 - 1) is None
    assert bench_in.measureIndividualLatencies(attachLatencies=True) is None
    with pytest.raises(TypeError):
        bench_in.measureIndividualLatencies(measureIndividualLatencies=True)
    assert not hasattr(bench_in, "attachLatencies")


@pytest.mark.parametrize(
    ("method", "value"),
    [
        ("setNumMessagesToSend", 2**31),
        ("setNumMessagesToSend", -(2**31) - 1),
        ("sendReportEveryNMessages", -1),
        ("sendReportEveryNMessages", 2**32),
    ],
)
def test_benchmark_counts_out_of_range(host_pipeline, method, value):
    created = host_pipeline.create(node.BenchmarkOut if method == "setNumMessagesToSend" else node.BenchmarkIn)
    with pytest.raises(TypeError):
        getattr(created, method)(value)


@pytest.mark.timeout(30)
def test_gate_members(device):
    pipeline = v.Pipeline(device)
    gate = pipeline.create(node.Gate)
    config = gate.initialConfig
    assert (config.open, config.numMessages, config.fps) == (True, -1, -1)
    mine = v.GateControl()
    mine.open = False
    gate.initialConfig = mine
    assert gate.initialConfig is mine
    mine.numMessages = 3
    assert gate.initialConfig.numMessages == 3
    with pytest.raises(TypeError):
        gate.initialConfig = None
    with pytest.raises(TypeError):
        gate.initialConfig = v.Buffer()
    assert gate.initialConfig is mine
    assert not gate.input.getBlocking() and gate.input.getMaxSize() == 1
    assert not gate.inputControl.getBlocking() and gate.inputControl.getMaxSize() == 4
    assert not gate.input.getWaitForMessage() and not gate.inputControl.getWaitForMessage()
    assert gate.setRunOnHost(True) is None and gate.runOnHost()


def test_gate_properties_copy_in_and_refer_out():
    props = v.GateProperties()
    config = props.initialConfig
    assert (config.open, config.numMessages, config.fps) == (True, -1, -1)
    config.open = False
    assert props.initialConfig.open is False
    assigned = v.GateControl()
    assigned.numMessages = 7
    props.initialConfig = assigned
    assigned.numMessages = 8
    assert props.initialConfig.numMessages == 7
    with pytest.raises(TypeError):
        props.initialConfig = None


# (kind, host-only pipeline succeeds, post-construction steps on success)
KINDS = [("device", False, 1), ("host-capable", True, 1), ("host", True, 1), ("device-group", False, 0)]


@pytest.mark.parametrize(("kind", "host_only_ok", "steps"), KINDS)
def test_creator_kinds_without_a_device(hooks, host_pipeline, kind, host_only_ok, steps):
    if not host_only_ok:
        with pytest.raises(RuntimeError, match="^Pipeline is host only, cannot create device node$"):
            hooks.create_with_kind(host_pipeline, kind, node.Sync, None)
        assert host_pipeline.getAllNodes() == []
        return
    created, ran = hooks.create_with_kind(host_pipeline, kind, node.Sync, None)
    assert ran == steps
    assert created.getDevice() is None and created.runOnHost()
    assert len(host_pipeline.getAllNodes()) == 1


@pytest.mark.timeout(30)
@pytest.mark.parametrize(("kind", "host_only_ok", "steps"), KINDS)
def test_creator_kinds_with_devices(hooks, device, other_device, kind, host_only_ok, steps):
    pipeline = v.Pipeline(device)
    if kind == "host":
        with pytest.raises(ValueError) as raised:
            hooks.create_with_kind(pipeline, kind, node.Sync, other_device)
        assert str(raised.value) == str(node.Sync) + " is a host node and cannot be created for a specific device"
        assert pipeline.getAllNodes() == []
        created, ran = hooks.create_with_kind(pipeline, kind, node.Sync, None)
        assert created.getDevice() is None and ran == 1
        return
    on_default, ran = hooks.create_with_kind(pipeline, kind, node.Sync, None)
    assert on_default.getDevice() is device and ran == steps
    explicit, ran = hooks.create_with_kind(pipeline, kind, node.Sync, other_device)
    assert explicit.getDevice() is other_device and ran == steps
