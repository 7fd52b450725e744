"""Fixtures of the media node tests: pipelines on the host and on an emulated device."""
import pytest

import vantrel as v


@pytest.fixture
def host_pipeline():
    p = v.Pipeline(False)
    yield p
    p.stop()


@pytest.fixture
def device(emulated_devices):
    with v.Device(emulated_devices[0]) as opened:
        yield opened


@pytest.fixture
def device_pipeline(device):
    p = v.Pipeline(device)
    yield p
    p.stop()
