"""The set-up script and the files the demo and examples leave behind, as a developer meets them."""

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.mark.timeout(60)
@pytest.mark.parametrize(
    "written",
    [
        "camera_demo.png",  # scripts/demo.sh, examples/camera_demo.py
        "depth.png",  # examples/stereo_point_cloud.py
        "cloud.ply",
        "clip.mp4",  # examples/record_and_replay.py
        "clip.mp4.meta",
        "examples/camera_demo.png",  # the same, run from the examples' folder
    ],
)
def test_what_the_demo_and_examples_write_is_ignored(written):
    if shutil.which("git") is None or not (ROOT / ".git").exists():
        pytest.skip("not a git checkout")
    done = subprocess.run(["git", "check-ignore", "-q", "--no-index", written], cwd=ROOT, timeout=30)
    assert done.returncode == 0, f"{written} would show as untracked in the repository"


@pytest.mark.timeout(180)
def test_skipping_the_free_threaded_set_up_keeps_its_environment(tmp_path):
    """VANTREL_FREE_THREADED=0 skips the free-threaded interpreter; a .venv-ft made earlier stays."""
    venv = ROOT / ".venv"
    if not (venv / "bin" / "python").exists():
        pytest.skip("no .venv (run the tests through scripts/test.sh)")
    # A checkout of the script alone (with the build requirements it reads), whose .venv is the one set up
    # already, so nothing is installed.
    (tmp_path / "scripts").mkdir()
    for name in ["scripts/setup.sh", "scripts/build_requirements.py", "pyproject.toml"]:
        shutil.copy(ROOT / name, tmp_path / name)
    (tmp_path / ".venv").symlink_to(venv)
    kept = tmp_path / ".venv-ft" / "bin" / "python"
    kept.parent.mkdir(parents=True)
    kept.write_text("made by an earlier set-up\n")

    # PYTHON_GIL=0 (the free-threaded test run) would stop the regular interpreter the script looks for.
    env = {k: v for k, v in os.environ.items() if k != "PYTHON_GIL"} | {"VANTREL_FREE_THREADED": "0"}
    done = subprocess.run(
        ["bash", str(tmp_path / "scripts" / "setup.sh")], env=env, capture_output=True, text=True, timeout=150
    )
    assert done.returncode == 0, done.stdout + done.stderr
    assert "the free-threaded interpreter is skipped" in done.stdout
    assert kept.read_text() == "made by an earlier set-up\n"
