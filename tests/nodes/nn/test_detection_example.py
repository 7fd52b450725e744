"""The detections example runs a model archive on an emulated camera and prints what its parser found."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

EXAMPLE = pathlib.Path(__file__).resolve().parents[3] / "examples" / "detections.py"

# SSD rows (image, label, confidence, xmin, ymin, xmax, ymax) the model answers with whatever it sees; the last
# one ends the list, the second is below the archive's threshold.
ROWS = [
    [0, 1, 0.9, 0.1, 0.2, 0.3, 0.4],
    [0, 0, 0.3, 0.5, 0.5, 0.9, 0.9],
    [0, 0, 0.7, 0.6, 0.1, 0.8, 0.3],
    [-1, 0, 0, 0, 0, 0, 0],
]


@pytest.fixture
def constant_ssd_file(tmp_path, make_archive, make_onnx_graph, archive_config):
    config = archive_config("ssd.onnx")
    config["model"]["inputs"][0].update(shape=[1, 1, 4, 7], layout="NCHW")
    config["model"]["heads"] = [{"parser": "SSD", "metadata": {"conf_threshold": 0.4, "classes": ["cat", "dog"]}}]
    model = make_onnx_graph(
        [("Mul", ["input", "zero"], ["zeros"]), ("Add", ["zeros", "rows"], ["output"])],
        [("input", (1, 1, 4, 7))],
        [("output", (1, 1, 4, 7))],
        [("zero", [0.0], [1]), ("rows", [v for row in ROWS for v in row], [1, 1, 4, 7])],
    )
    path = tmp_path / "ssd.tar"
    path.write_bytes(make_archive(model=model, model_path="ssd.onnx", config=config))
    return path


@pytest.mark.timeout(120)
def test_detections_example_prints_the_parsed_boxes(constant_ssd_file, tmp_path):
    env = dict(os.environ, VANTREL_EMULATED_DEVICES="1", VANTREL_SEARCH_TIMEOUT="300")
    done = subprocess.run(
        [sys.executable, str(EXAMPLE), "--model", str(constant_ssd_file), "--frames", "2"],
        env=env,
        cwd=tmp_path,
        capture_output=True,
        text=True,
        timeout=100,
    )
    assert done.returncode == 0, done.stderr
    assert "classes ['cat', 'dog'], confidence threshold 0.40" in done.stdout
    frames = re.findall(r"^frame \d+: (.*)$", done.stdout, re.MULTILINE)
    assert frames == ["dog 0.90 at (0.10, 0.20)-(0.30, 0.40), cat 0.70 at (0.60, 0.10)-(0.80, 0.30)"] * 2, done.stdout
