"""The sanitizer run (scripts/sanitize.sh) judges by the report files it finds,
so every runtime's report must reach its file, and its stack must name files
and lines. Runs under that script's preloaded runtimes; skipped elsewhere."""

import os
import re
import subprocess
from pathlib import Path

import pytest

pytestmark = pytest.mark.skipif(
    "libubsan" not in os.environ.get("LD_PRELOAD", ""), reason="runs under scripts/sanitize.sh only"
)


def loaded(name):
    """The path of the one loaded library whose path contains `name`."""
    lines = Path("/proc/self/maps").read_text().splitlines()
    paths = {line.split()[-1] for line in lines if "/" in line and name in line.split()[-1]}
    assert len(paths) == 1, paths
    return paths.pop()


def require_instrumented(path):
    dynamic = subprocess.run(["readelf", "-d", "-W", path], capture_output=True, text=True, timeout=60, check=True)
    if "libubsan" not in dynamic.stdout:
        pytest.skip(f"{path} is not instrumented (SANITIZE_MODULE=0 runs the normal module)")


@pytest.mark.timeout(120)
def test_an_undefined_behaviour_report_reaches_its_log_path(hooks, python_run, tmp_path):
    require_instrumented(hooks.__file__)
    # The report goes to a file of the test's own, not to the run's reports: the run stays clean.
    result = python_run(
        """
        import vantrel, _vantrel_test_hooks as hooks
        print(hooks.shift_left(1, 40))
        """,
        env={"UBSAN_OPTIONS": f"print_stacktrace=1:log_path={tmp_path / 'ubsan'}"},
    )
    assert result.returncode == 0, result.stderr
    assert "runtime error" not in result.stderr
    reports = sorted(tmp_path.glob("ubsan.*"))
    assert len(reports) == 1, f"no report file; standard error was:\n{result.stderr}"
    report = reports[0].read_text()
    assert "shift exponent 40 is too large" in report
    # The first line names the place whatever the build; a frame of the stack does so only from line tables.
    assert re.search(r"#0 0x[0-9a-f]+ in .*CoreTestHooks\.cpp:\d+", report), report


@pytest.mark.parametrize("name", ["/vantrel.", "/libvantrel-core.so"])
def test_the_instrumented_binaries_keep_their_line_tables(hooks, name):
    path = loaded(name)
    require_instrumented(path)
    sections = subprocess.run(["readelf", "-S", "-W", path], capture_output=True, text=True, timeout=60, check=True)
    assert ".debug_line" in sections.stdout, f"{path} has no line tables: a report's stack could not name lines"
