"""Fixtures of the sensor-node tests."""
import pytest

import vantrel as v


@pytest.fixture(params=["host", "emulated device"])
def place(request):
    """Where a host-capable node runs: a host-only pipeline, or a pipeline on an emulated device."""
    if request.param == "host":
        pipeline = v.Pipeline(False)
        yield pipeline
        pipeline.stop()
        return
    devices = request.getfixturevalue("emulated_devices")
    with v.Device(devices[0]) as device:
        pipeline = v.Pipeline(device)
        yield pipeline
        pipeline.stop()


@pytest.fixture
def device_pipeline(emulated_devices):
    """A pipeline on the first emulated device."""
    with v.Device(emulated_devices[0]) as device:
        pipeline = v.Pipeline(device)
        yield pipeline
        pipeline.stop()
