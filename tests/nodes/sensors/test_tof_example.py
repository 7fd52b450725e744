"""The ToF example runs on an emulated device and prints the distances of the panel and the wall."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

EXAMPLE = pathlib.Path(__file__).resolve().parents[3] / "examples" / "tof_depth.py"


@pytest.mark.timeout(90)
def test_tof_example_prints_the_panel_and_the_wall():
    env = dict(os.environ, VANTREL_EMULATED_DEVICES="1", VANTREL_SEARCH_TIMEOUT="300")
    done = subprocess.run(
        [sys.executable, str(EXAMPLE), "--frames", "3"], env=env, capture_output=True, text=True, timeout=80
    )
    assert done.returncode == 0, done.stderr
    centres = [int(m) for m in re.findall(r"centre (\d+) mm", done.stdout)]
    assert len(centres) == 3 and all(abs(c - 1000) <= 10 for c in centres), done.stdout
    # The wall 2 m away, beside the panel, is what the docstring promises at the edge.
    edges = [int(m) for m in re.findall(r"left edge (\d+) mm", done.stdout)]
    assert len(edges) == 3 and all(abs(e - 2000) <= 20 for e in edges), done.stdout
