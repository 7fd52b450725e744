"""Fixtures of the parser node tests: model archives with the heads a test needs."""

import pytest
from parser_helpers import archive_bytes


@pytest.fixture
def archive_with_heads(archive_from_bytes):
    """An NNArchive holding the given heads (dicts made by head())."""
    return lambda *heads, **kwargs: archive_from_bytes(archive_bytes(list(heads), **kwargs))
