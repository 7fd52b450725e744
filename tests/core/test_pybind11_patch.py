"""The patches of pybind11's headers (every build's, and the free-threaded build's on top): applied to the release
they were made for, which the build requirements pin, and a build stopped, saying what to do, where one no longer
applies; the maintainer's script names every hunk that does not."""

import pathlib
import shutil
import subprocess
import sys
from importlib.metadata import version

import pybind11
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PATCHES = sorted((ROOT / "cmake").glob("pybind11-*.patch"))
CHECK_PATCHES = ROOT / "scripts" / "check_pybind11_patches.py"


def configure(tmp_path, headers, version, free_threaded=1):
    """Configures a project that only patches `headers` the way the module's build does."""
    (tmp_path / "cmake").mkdir()
    for patch in PATCHES:
        shutil.copy(patch, tmp_path / "cmake" / patch.name)
    (tmp_path / "CMakeLists.txt").write_text(
        "cmake_minimum_required(VERSION 3.24)\n"
        "project(patch_check NONE)\n"
        f"set(VANTREL_FREE_THREADED {free_threaded})\n"
        f'set(pybind11_INCLUDE_DIR "{headers}")\n'
        f'set(pybind11_DIR "{headers}")\n'
        f'set(pybind11_VERSION "{version}")\n'
        f'include("{ROOT / "cmake" / "PatchedPybind11.cmake"}")\n'
    )
    cmake = shutil.which("cmake", path=str(pathlib.Path(sys.executable).parent)) or "cmake"
    return subprocess.run(
        [cmake, "-S", str(tmp_path), "-B", str(tmp_path / "build")], capture_output=True, text=True, timeout=120
    )


@pytest.mark.timeout(150)
@pytest.mark.parametrize(
    ("free_threaded", "marks"), [(0, ["sibling_of"]), (1, ["sibling_of", "wrapper_creation_lock"])]
)
def test_the_patches_apply_to_the_pybind11_it_is_built_with(tmp_path, free_threaded, marks):
    done = configure(tmp_path, pybind11.get_include(), pybind11.__version__, free_threaded)
    assert done.returncode == 0, done.stdout + done.stderr
    headers = tmp_path / "build" / "pybind11-patched" / "include" / "pybind11"
    text = "".join(path.read_text() for path in headers.rglob("*.h"))
    for mark in ["sibling_of", "wrapper_creation_lock"]:
        assert (mark in text) == (mark in marks), mark


@pytest.mark.timeout(150)
def test_a_pybind11_the_patch_does_not_fit_stops_the_build(tmp_path):
    headers = tmp_path / "other-release"
    (headers / "pybind11" / "detail").mkdir(parents=True)
    (headers / "pybind11" / "pybind11.h").write_text("#pragma once\n")
    done = configure(tmp_path, headers, "99.0.0")
    assert done.returncode != 0
    said = " ".join((done.stdout + done.stderr).split())  # CMake wraps its messages
    assert "pybind11-import-speed.patch does not apply to pybind11 99.0.0" in said, said
    assert "Port it" in said
    assert not (tmp_path / "build" / "pybind11-patched").exists()


def test_the_build_requirements_pin_the_pybind11_in_use():
    """A pybind11 release published later cannot reach a user's build; the stub generator, whose output the reviewed
    stubs are compared with, is pinned too. The set-up scripts install these same requirements."""
    sys.path.insert(0, str(ROOT / "scripts"))
    try:
        import build_requirements  # noqa: PLC0415
    finally:
        sys.path.remove(str(ROOT / "scripts"))
    pins = dict(r.split("==") for r in build_requirements.build_requirements() if "==" in r)
    assert pins == {"pybind11": pybind11.__version__, "pybind11-stubgen": version("pybind11-stubgen")}
    for script in ["setup.sh", "sanitize.sh"]:
        assert "scripts/build_requirements.py" in (ROOT / "scripts" / script).read_text()


def run_check(*arguments):
    return subprocess.run([sys.executable, str(CHECK_PATCHES), *arguments], capture_output=True, text=True, timeout=120)


@pytest.mark.timeout(150)
def test_the_patch_check_names_the_hunks_a_release_fails(tmp_path):
    done = run_check("--headers", pybind11.get_include())
    assert done.returncode == 0, done.stdout + done.stderr
    assert done.stdout.splitlines()[-1].endswith("every patch applies")

    # A release whose instance-map code moved on: the one hunk there fails, the rest still apply.
    headers = tmp_path / "release"
    shutil.copytree(pathlib.Path(pybind11.get_include()) / "pybind11", headers / "pybind11")
    internals = headers / "pybind11" / "detail" / "internals.h"
    text = internals.read_text()
    assert text.count("addr >> 20") == 1
    internals.write_text(text.replace("addr >> 20", "addr >> 21"))
    done = run_check("--headers", str(headers))
    assert done.returncode == 1, done.stdout + done.stderr
    said = done.stdout.splitlines()
    assert "pybind11-instance-shards.patch: 1 hunk failed" in said, said
    assert any(line.startswith("  pybind11/detail/internals.h hunk #2 (@@ ") for line in said), said
    assert said[-1].endswith("1 hunk to port"), said
