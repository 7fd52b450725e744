"""The example programs run on an emulated device, as a newcomer runs them."""

import ast
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time
import urllib.error
import urllib.request

import pytest

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def environment():
    hooks = os.environ.get("VANTREL_TEST_HOOKS_DIR")
    env = dict(os.environ, VANTREL_EMULATED_DEVICES="1", VANTREL_SEARCH_TIMEOUT="300")
    if hooks:
        env["PYTHONPATH"] = os.pathsep.join(filter(None, [hooks, env.get("PYTHONPATH")]))
    return env


def run_example(name, *args, cwd, timeout=150):
    """Runs a copy of the example alone in cwd, as a user who copied it out runs it."""
    copy = shutil.copy(EXAMPLES / name, cwd)
    done = subprocess.run(
        [sys.executable, str(copy), *args],
        env=environment(),
        cwd=cwd,
        capture_output=True,
        text=True,
        timeout=timeout,
    )
    assert done.returncode == 0, done.stderr
    return done.stdout


DEMO_SCRIPT = EXAMPLES.parent / "scripts" / "demo.sh"


def usage_lines(path):
    """The command lines of an example's docstring (its indented lines)."""
    doc = ast.get_docstring(ast.parse(path.read_text()), clean=True)
    return [line.strip() for line in doc.splitlines() if line.startswith("    ")]


# A newcomer runs an example as its docstring says: that line must work on a
# machine without cameras, where only emulated devices can be opened.
@pytest.mark.parametrize("path", sorted(EXAMPLES.glob("*.py")), ids=lambda path: path.name)
def test_each_usage_line_runs_the_example_as_written(path):
    source = path.read_text()
    opens_a_device = re.search(r"vantrel\.(Pipeline\(\)|Device\()", source) is not None
    lines = usage_lines(path)
    assert lines, "the docstring shows no command line"
    for line in lines:
        if line.startswith("scripts/demo.sh"):
            demo = DEMO_SCRIPT.read_text()
            runs_it = re.search(rf"^exec \S*python examples/{re.escape(path.name)} ", demo, re.MULTILINE)
            assert runs_it and "VANTREL_EMULATED_DEVICES" in demo, line
            continue
        assert f"examples/{path.name}" in line, line
        if opens_a_device:
            assert line.startswith("VANTREL_EMULATED_DEVICES=1 "), line
    assert "emulated one by default" not in source


# What an editor shows for the examples: no errors from mypy (its untyped-defs check on) or pyright (its basic
# mode), which read the module's API from the installed stubs.
@pytest.mark.timeout(600)
def test_the_examples_pass_mypy(tmp_path):
    pytest.importorskip(
        "mypy", reason="mypy has no build for this interpreter (scripts/setup.sh installs it into .venv)"
    )
    done = subprocess.run(
        [
            sys.executable,
            "-m",
            "mypy",
            "--check-untyped-defs",
            "--follow-imports=silent",
            "--no-error-summary",
            "--no-color-output",
            f"--cache-dir={tmp_path / '.mypy_cache'}",
            *sorted(str(path) for path in EXAMPLES.glob("*.py")),
        ],
        cwd=tmp_path,
        capture_output=True,
        text=True,
        timeout=540,
    )
    assert done.returncode == 0, done.stdout + done.stderr


@pytest.mark.timeout(600)
def test_the_examples_pass_pyright(tmp_path):
    pytest.importorskip("pyright", reason="pyright is installed into .venv only (scripts/setup.sh)")
    if shutil.which("node") is None:
        pytest.skip("pyright runs on Node.js, and this machine has none")
    (tmp_path / "pyrightconfig.json").write_text(json.dumps({"typeCheckingMode": "basic", "pythonVersion": "3.13"}))
    done = subprocess.run(
        [
            sys.executable,
            "-m",
            "pyright",
            "--outputjson",
            "--pythonpath",
            sys.executable,
            "--project",
            str(tmp_path),
            *sorted(str(path) for path in EXAMPLES.glob("*.py")),
        ],
        cwd=tmp_path,
        env=dict(os.environ, PYRIGHT_PYTHON_GLOBAL_NODE="1"),
        capture_output=True,
        text=True,
        timeout=540,
    )
    assert done.stdout.startswith("{"), done.stdout + done.stderr  # pyright ran and reported
    report = json.loads(done.stdout)
    errors = [d for d in report["generalDiagnostics"] if d["severity"] == "error"]
    assert errors == [] and report["summary"]["errorCount"] == 0, json.dumps(errors, indent=1)


# The README's first program, copied out of it, runs as it reads on an emulated device.
@pytest.mark.timeout(120)
def test_the_readme_program_runs(tmp_path):
    readme = (EXAMPLES.parent / "README.md").read_text()
    program = re.search(r"^```python\n(.*?)^```$", readme, re.MULTILINE | re.DOTALL)
    assert program, "the README shows no Python program"
    assert "with vantrel.Device() as device:\n    with vantrel.Pipeline(device) as pipeline:" in program[1]
    (tmp_path / "first.py").write_text(program[1])
    done = subprocess.run(
        [sys.executable, "first.py"], env=environment(), cwd=tmp_path, capture_output=True, text=True, timeout=100
    )
    assert done.returncode == 0, done.stderr
    assert re.fullmatch(r"\d+ \(400, 640, 3\)\n", done.stdout), done.stdout


@pytest.mark.timeout(180)
def test_stereo_point_cloud_saves_a_png_and_a_ply(tmp_path):
    out = run_example("stereo_point_cloud.py", "--png", "depth.png", "--ply", "cloud.ply", cwd=tmp_path)
    # The panel 1 m in front of the camera fills the centre; a figure of 0 is a hole, not a distance.
    centre = re.search(r"(\d+) mm at the centre \(median of \d+x\d+ pixels, (\d+)% holes\)", out)
    assert centre, out
    assert abs(int(centre[1]) - 1000) <= 50 and int(centre[2]) < 50, out
    assert (tmp_path / "depth.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    lines = (tmp_path / "cloud.ply").read_text().splitlines()
    count = int(next(line for line in lines if line.startswith("element vertex")).split()[-1])
    body = lines[lines.index("end_header") + 1 :]
    assert count > 1000 and len(body) == count
    # The rendered scene lies between 0.5 and 3 m of the camera.
    depths = sorted(float(line.split()[2]) for line in body[:: max(1, count // 500)])
    assert 500 < depths[len(depths) // 2] < 3000


@pytest.mark.timeout(180)
def test_record_and_replay_without_a_device(tmp_path):
    out = run_example("record_and_replay.py", "--frames", "20", "--video", "clip.mp4", cwd=tmp_path)
    assert "recorded at least 20 H.264 frames" in out and (tmp_path / "clip.mp4").stat().st_size > 0
    replayed = next(line for line in out.splitlines() if line.startswith("replayed"))
    assert int(replayed.split()[1]) >= 20 and "640x400" in replayed


@pytest.mark.timeout(120)
def test_imu_readings_show_gravity_and_stillness(tmp_path):
    out = run_example("imu_readings.py", "--batches", "3", cwd=tmp_path)
    batches = re.findall(
        r"batch \d+: (\d+) samples over (\d+) ms, acceleration \((\S+), (\S+), (\S+)\) m/s\^2, rotation \((\S+), (\S+), (\S+)\) rad/s",
        out,
    )
    assert len(batches) == 3, out
    for count, span, ax, ay, az, *rotation in batches:
        assert 1 <= int(count) <= 10 and abs(int(span) - (int(count) - 1) * 10) <= 2, out  # samples at 100 Hz
        assert abs(float(az) - 9.81) < 0.05 and abs(float(ax)) < 0.05 and abs(float(ay)) < 0.05, out
        assert all(abs(float(r)) < 0.02 for r in rotation), out


@pytest.mark.timeout(120)
def test_device_calibration_prints_each_camera_and_the_baseline(tmp_path):
    out = run_example("device_calibration.py", cwd=tmp_path)
    cameras = re.findall(
        r"^(CAM_\w) (\d+)x(\d+): fx ([\d.]+), fy ([\d.]+), centre \(([\d.]+), ([\d.]+)\)", out, re.MULTILINE
    )
    assert {socket for socket, *_ in cameras} >= {"CAM_A", "CAM_B", "CAM_C"}, out
    for _, width, height, fx, fy, cx, cy in cameras:
        # The matrix is for the sensor's size: its centre lies in the image.
        assert float(fx) > 0 and float(fy) > 0, out
        assert 0 < float(cx) < int(width) and 0 < float(cy) < int(height), out
    baseline = re.search(r"^stereo pair CAM_\w and CAM_\w, baseline ([\d.]+) cm$", out, re.MULTILINE)
    assert baseline and float(baseline[1]) > 0, out


@pytest.mark.timeout(120)
def test_remote_viewer_serves_on_the_loopback_address(tmp_path):
    # Port 0: the server binds whatever port is free and prints the address it got.
    server = subprocess.Popen(
        [sys.executable, str(EXAMPLES / "remote_viewer.py"), "--seconds", "20", "--http-port", "0", "--ws-port", "0"],
        env=environment(),
        cwd=tmp_path,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )
    try:
        line = server.stdout.readline()
        printed = re.match(r"viewer at (http://127\.0\.0\.1:(\d+)/\?token=[0-9a-f]{48}) ", line)
        assert printed, line + server.stderr.read()
        url, http = printed.group(1), printed.group(2)
        deadline = time.monotonic() + 30
        while True:
            try:
                with urllib.request.urlopen(url, timeout=5) as page:
                    assert page.status == 200
                    break
            except OSError:
                assert time.monotonic() < deadline, "the viewer page was never served"
                time.sleep(0.2)
        # The address without its token opens nothing.
        with pytest.raises(urllib.error.HTTPError) as refused:
            urllib.request.urlopen(f"http://127.0.0.1:{http}/", timeout=5)
        refused.value.close()
        assert refused.value.code == 403
    finally:
        server.terminate()
        server.communicate(timeout=30)  # reads and closes both pipes
