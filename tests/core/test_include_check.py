"""The include check: every source and header compiles alone, as no unity batch lets it."""

import json
import pathlib
import shutil
import subprocess
import sys

import pytest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_includes.py"

SIZE = "#pragma once\nnamespace vnt {\nstruct Size {\n    int width = 0;\n};\n}  // namespace vnt\n"
# Uses Size, which only the batch's earlier source brought in.
FRAME = "#pragma once\n{include}namespace vnt {{\nstruct Frame {{\n    Size size;\n}};\n}}  // namespace vnt\n"
# Declares its Size itself, so that the unity batch compiles even where Frame.hpp does not alone.
SIZE_USER = '#include "vantrel/Size.hpp"\nint widthOf(const vnt::Size& s) { return s.width; }\n'
FRAME_USER = '#include "vantrel/Frame.hpp"\nint frameWidth(const vnt::Frame& f) { return f.size.width; }\n'


def fixture_tree(root: pathlib.Path, frame_includes_size: bool) -> None:
    include = root / "core" / "include" / "vantrel"
    source = root / "core" / "src"
    include.mkdir(parents=True)
    source.mkdir(parents=True)
    (include / "Size.hpp").write_text(SIZE)
    (include / "Frame.hpp").write_text(
        FRAME.format(include='#include "vantrel/Size.hpp"\n' if frame_includes_size else "")
    )
    (source / "SizeUser.cpp").write_text(SIZE_USER)
    (source / "FrameUser.cpp").write_text(FRAME_USER)
    # The build's batch, in the order that hides the missing include, and its compile command.
    unity = root / "build" / "core" / "CMakeFiles" / "fixture.dir" / "Unity"
    unity.mkdir(parents=True)
    batch = unity / "unity_0_cxx.cxx"
    batch.write_text("".join(f'#include "{source / name}"\n' for name in ("SizeUser.cpp", "FrameUser.cpp")))
    command = (
        f"g++ -I{root / 'core' / 'include'} -std=c++20 -o CMakeFiles/fixture.dir/Unity/unity_0_cxx.cxx.o -c {batch}"
    )
    (root / "build" / "core" / "compile_commands.json").write_text(
        json.dumps([{"directory": str(root / "build" / "core"), "command": command, "file": str(batch)}])
    )


def run_check(root: pathlib.Path, *args: str) -> subprocess.CompletedProcess:
    return subprocess.run(
        [sys.executable, str(CHECK), "--root", str(root), "--build-dir", "build/core", "--jobs", "2", *args],
        capture_output=True,
        text=True,
        timeout=60,
    )


@pytest.mark.timeout(120)
@pytest.mark.skipif(shutil.which("g++") is None, reason="no g++")
@pytest.mark.parametrize("fixed", [False, True], ids=["missing-include", "fixed"])
def test_a_header_that_uses_a_name_it_does_not_include_is_named(tmp_path, fixed):
    fixture_tree(tmp_path, frame_includes_size=fixed)
    result = run_check(tmp_path)
    if fixed:
        assert result.returncode == 0, result.stdout + result.stderr
        assert "4 files compiled alone" in result.stderr
    else:
        # The batch compiles: SizeUser.cpp brings Size in before Frame.hpp is read.
        batch = next(tmp_path.glob("build/core/**/unity_0_cxx.cxx"))
        hidden = subprocess.run(
            ["g++", f"-I{tmp_path / 'core' / 'include'}", "-std=c++20", "-fsyntax-only", str(batch)],
            capture_output=True,
            text=True,
            timeout=60,
        )
        assert hidden.returncode == 0, hidden.stderr
        assert result.returncode == 1
        # The header itself, and the source that meets it first in its own batch of one.
        assert (
            "core/include/vantrel/Frame.hpp: does not compile alone: core/include/vantrel/Frame.hpp:4: 'Size'"
            in result.stdout
        )
        assert "core/src/FrameUser.cpp: does not compile alone: core/include/vantrel/Frame.hpp:4" in result.stdout
        assert "SizeUser.cpp" not in result.stdout
        assert "Size.hpp:" not in result.stdout


@pytest.mark.timeout(120)
@pytest.mark.skipif(shutil.which("g++") is None or shutil.which("git") is None, reason="no g++ or git")
def test_a_changed_header_is_checked_with_the_sources_that_include_it(tmp_path):
    fixture_tree(tmp_path, frame_includes_size=True)
    git = ["git", "-C", str(tmp_path), "-c", "user.name=t", "-c", "user.email=t@t"]
    subprocess.run([*git, "init", "-q", "-b", "main"], check=True, timeout=30)
    subprocess.run([*git, "add", "core"], check=True, timeout=30)
    subprocess.run([*git, "commit", "-qm", "fixture"], check=True, timeout=30)
    (tmp_path / "core" / "include" / "vantrel" / "Frame.hpp").write_text(FRAME.format(include=""))
    result = run_check(tmp_path, "--changed-since", "main")
    assert result.returncode == 1
    assert "2 files compiled alone" in result.stderr
    assert "Frame.hpp: does not compile alone" in result.stdout
    assert "FrameUser.cpp: does not compile alone" in result.stdout
