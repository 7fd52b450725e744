"""pytest plugin of the sanitizer run: every test's timeout, from its marker or
the configuration, scaled by SANITIZE_TIMEOUT_SCALE (default 5). Code under the
address sanitizer runs several times slower, and a timeout sized for the normal
build would report slowness as a hang."""

import os

import pytest

SCALE = float(os.environ.get("SANITIZE_TIMEOUT_SCALE", "5"))


def pytest_collection_modifyitems(config, items):
    default = float(config.getini("timeout") or 0)
    for item in items:
        marker = item.get_closest_marker("timeout")
        seconds = (
            float(marker.args[0])
            if marker and marker.args
            else float(marker.kwargs.get("timeout", default))
            if marker
            else default
        )
        if seconds > 0:
            item.add_marker(pytest.mark.timeout(seconds * SCALE), append=False)
