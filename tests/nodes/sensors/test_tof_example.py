"""The ToF example runs on an emulated device and prints the panel's distance."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

EXAMPLE = pathlib.Path(__file__).resolve().parents[3] / "examples" / "tof_depth.py"


@pytest.mark.timeout(90)
def test_tof_example_prints_the_panel_distance():
    env = dict(os.environ, VANTREL_EMULATED_DEVICES="1", VANTREL_SEARCH_TIMEOUT="300")
    done = subprocess.run(
        [sys.executable, str(EXAMPLE), "--frames", "3"], env=env, capture_output=True, text=True, timeout=80
    )
    assert done.returncode == 0, done.stderr
    centres = [int(m) for m in re.findall(r"centre (\d+) mm", done.stdout)]
    assert len(centres) == 3 and all(abs(c - 1000) <= 10 for c in centres), done.stdout
    # The wall at the edge returns too little light for the confidence filter.
    assert "left edge too dark" in done.stdout
