"""The README's main command: the camera demo runs on an emulated device and saves a PNG."""

import os
import pathlib
import subprocess
import sys

import pytest

DEMO = pathlib.Path(__file__).resolve().parents[3] / "examples" / "camera_demo.py"


@pytest.mark.timeout(90)
def test_camera_demo_runs_and_saves_an_annotated_png(tmp_path):
    png = tmp_path / "frame.png"
    env = dict(os.environ, VANTREL_EMULATED_DEVICES="1", VANTREL_SEARCH_TIMEOUT="300")
    done = subprocess.run(
        [sys.executable, str(DEMO), "--frames", "20", "--png", str(png)],
        env=env,
        capture_output=True,
        text=True,
        timeout=80,
    )
    assert done.returncode == 0, done.stderr
    assert "frames/s" in done.stdout and "square at" in done.stdout
    data = png.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and b"IHDR" in data[:16]
