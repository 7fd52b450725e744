"""The free-threaded build's patch of pybind11's headers: applied to the release it was made for, and a build
stopped, saying what to do, where it no longer applies."""

import pathlib
import shutil
import subprocess
import sys

import pybind11
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
PATCH = ROOT / "cmake" / "pybind11-thread-type-cache.patch"


def configure(tmp_path, headers, version):
    """Configures a project that only patches `headers` the way the free-threaded module's build does."""
    (tmp_path / "cmake").mkdir()
    shutil.copy(PATCH, tmp_path / "cmake" / PATCH.name)
    (tmp_path / "CMakeLists.txt").write_text(
        "cmake_minimum_required(VERSION 3.24)\n"
        "project(patch_check NONE)\n"
        "set(VANTREL_FREE_THREADED 1)\n"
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
def test_the_patch_applies_to_the_pybind11_it_is_built_with(tmp_path):
    done = configure(tmp_path, pybind11.get_include(), pybind11.__version__)
    assert done.returncode == 0, done.stdout + done.stderr
    assert (tmp_path / "build" / "pybind11-patched" / "include" / "pybind11" / "pybind11.h").is_file()


@pytest.mark.timeout(150)
def test_a_pybind11_the_patch_does_not_fit_stops_the_build(tmp_path):
    headers = tmp_path / "other-release"
    (headers / "pybind11" / "detail").mkdir(parents=True)
    (headers / "pybind11" / "pybind11.h").write_text("#pragma once\n")
    done = configure(tmp_path, headers, "99.0.0")
    assert done.returncode != 0
    said = " ".join((done.stdout + done.stderr).split())  # CMake wraps its messages
    assert "pybind11-thread-type-cache.patch does not apply to pybind11 99.0.0" in said, said
    assert "Port it" in said
    assert not (tmp_path / "build" / "pybind11-patched").exists()
