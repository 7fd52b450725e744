"""Fixtures of the parser node tests: pipelines on the host and on an emulated
device, hand-made tensors and model archives with the heads a test needs."""
import pytest

import vantrel as v
from parser_helpers import archive_bytes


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


@pytest.fixture(params=["host", "device"])
def pipeline(request):
    """A host-only pipeline, and one whose parsers run on an emulated device."""
    return request.getfixturevalue(f"{request.param}_pipeline")


@pytest.fixture
def make_archive(archive_from_bytes):
    """An NNArchive holding the given heads (dicts made by head())."""
    return lambda *heads, **kwargs: archive_from_bytes(archive_bytes(list(heads), **kwargs))
