"""Pipelines on emulated devices: the implicit device, the device forms of the accessors, device nodes and device loss."""

import queue
import time

import pytest
import vantrel as v


class Ticker(v.node.ThreadedHostNode):
    """Keeps the pipeline running until it is stopped."""

    def run(self):
        while self.isRunning():
            time.sleep(0.005)


def wait_until(condition, timeout=5.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.01)
    return condition()


def test_implicit_device_is_the_first_available(emulated_devices):
    pipeline = v.Pipeline()
    device = pipeline.getDefaultDevice()
    assert type(device) is v.Device and device.getDeviceId() == "EMULATED-0000000001"
    assert pipeline.getDefaultDevice() is device
    assert pipeline.getDevices() == [device]
    second = v.Pipeline()
    assert second.getDefaultDevice().getDeviceId() == "EMULATED-0000000002"
    with pytest.raises(RuntimeError) as raised:
        v.Pipeline()
    assert str(raised.value) == "No available devices (2 connected, but in use)"  # its notes stand beside the text
    del pipeline, second, device


# A loop of `with Pipeline()` blocks: leaving a block stops its pipeline, but the
# pipeline keeps its device while the object lives, so the next search finds
# it in use. The note names the holder and how to let go, and the advice works.
@pytest.mark.timeout(60)
@pytest.mark.parametrize("let_go", ["close", "del"])
def test_a_pipeline_still_alive_is_named_as_the_holder_of_its_device(emulated_devices, monkeypatch, let_go):
    monkeypatch.setenv("VANTREL_EMULATED_DEVICES", "1")
    with v.Pipeline() as pipeline:
        pass
    try:
        with pytest.raises(RuntimeError) as raised:
            v.Pipeline()
    finally:  # let go before anything fails: a pipeline kept by a failure would hold the device for later tests
        if let_go == "close":
            pipeline.getDefaultDevice().close()
        else:
            del pipeline
    assert str(raised.value) == "No available devices (1 connected, but in use)"
    (note,) = raised.value.__notes__
    for part in ("emulated-1 (EMULATED-0000000001)", "Pipeline", "close()", "del"):
        assert part in note
    del raised  # its traceback holds this frame: the pipeline below would live until a collection
    with v.Pipeline() as again:
        assert again.getDefaultDevice().getDeviceId() == "EMULATED-0000000001"


def test_pipeline_on_a_given_device(device):
    pipeline = v.Pipeline(device)
    assert pipeline.getDefaultDevice() is device
    assert pipeline.getDeviceState(device) == v.DeviceState.RUNNING
    pipeline.setXLinkChunkSize(device, 4096)
    properties = pipeline.getDeviceProperties(device)
    assert properties.xlinkChunkSize == 4096
    added = pipeline.addDevice("EMULATED-0000000002")
    assert added.getDeviceId() == "EMULATED-0000000002"
    assert pipeline.getDevices() == [device, added]
    added.close()


def test_device_properties_reach_the_device(device):
    properties = device.getProperties()
    assert isinstance(properties, v.DeviceProperties)
    assert (properties.xlinkChunkSize, properties.sippBufferSize) == (64 * 1024, 18 * 1024)
    properties.xlinkChunkSize = 1024
    properties.sippBufferSize = 8 * 1024
    device.setProperties(properties)
    assert device.getXLinkChunkSize() == 1024
    assert device.getProperties().sippBufferSize == 8 * 1024
    with pytest.raises(TypeError):
        device.setProperties(None)


def test_device_state_outside_a_pipeline_is_running(device):
    device.setMaxReconnectionAttempts(0)
    device.crashDevice()
    assert wait_until(device.isClosed)
    assert device.getDeviceState() == v.DeviceState.RUNNING


@pytest.mark.timeout(30)
def test_device_node_on_an_emulated_device(device, hooks):
    pipeline = v.Pipeline(device)
    node = hooks.create_device_sync_node(pipeline, device)
    assert isinstance(node, v.DeviceNode)
    assert node.getDevice() is device
    pipeline.create(Ticker)
    assert not device.isPipelineRunning()
    pipeline.start()
    assert device.isPipelineRunning()
    assert device.startIMUFirmwareUpdate() is False  # the IMU belongs to the running pipeline
    pipeline.stop()
    assert not device.isPipelineRunning()


def test_create_accepts_the_device_argument(device):
    pipeline = v.Pipeline(device)
    with pytest.raises(ValueError, match="is not a subclass of vantrel.node"):
        pipeline.create(v.DeviceNode, device)
    with pytest.raises(TypeError, match="connect it first"):
        pipeline.create(v.DeviceNode, v.DeviceInfo("EMULATED-0000000001"))


@pytest.mark.timeout(30)
def test_losing_the_device_stops_the_pipeline(device):
    pipeline = v.Pipeline(device)
    states = queue.Queue()
    pipeline.setDeviceStateCallback(lambda d, state: states.put((d, state)))
    pipeline.create(Ticker)
    device.setMaxReconnectionAttempts(0)
    pipeline.start()
    device.crashDevice()
    seen = [states.get(timeout=5), states.get(timeout=5)]
    assert [state for _, state in seen] == [v.DeviceState.DISCONNECTED, v.DeviceState.FAILED]
    assert all(d is device for d, _ in seen)
    assert wait_until(lambda: not pipeline.isRunning())
    assert pipeline.getDeviceState(device) == v.DeviceState.FAILED
    pipeline.stop()


@pytest.mark.timeout(30)
def test_a_reconnected_device_keeps_the_pipeline_running(device):
    pipeline = v.Pipeline(device)
    states = queue.Queue()
    pipeline.setDeviceStateCallback(lambda d, state: states.put(state))
    pipeline.create(Ticker)
    device.setMaxReconnectionAttempts(2)
    pipeline.start()
    device.crashDevice()
    assert [states.get(timeout=5) for _ in range(3)] == [
        v.DeviceState.DISCONNECTED,
        v.DeviceState.RECONNECTING,
        v.DeviceState.RUNNING,
    ]
    assert pipeline.isRunning()
    pipeline.stop()
