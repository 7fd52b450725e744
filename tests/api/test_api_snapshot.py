"""The module's API as its type stubs show it (names, signatures, default values,
docstrings), held against the reviewed copy in tests/api/reference: an API change
shows as one diff there."""

import ast
import difflib
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
REFERENCE = Path(__file__).parent / "reference" / "vantrel-stubs"
UPDATE = "scripts/update_stubs.sh"


def stub_files(package):
    return {path.relative_to(package).as_posix(): path.read_text() for path in sorted(package.rglob("*.pyi"))}


@pytest.fixture(scope="module")
def fresh_stubs(tmp_path_factory):
    """Stubs written now from the installed module."""
    out = tmp_path_factory.mktemp("stubs")
    result = subprocess.run(
        [sys.executable, str(ROOT / "scripts" / "generate_stubs.py"), str(out)],
        capture_output=True,
        text=True,
        timeout=300,
    )
    assert result.returncode == 0, "the stub generator failed:\n" + result.stderr[-6000:]
    return stub_files(out / "vantrel-stubs")


def test_stubs_match_the_reviewed_reference(fresh_stubs):
    reference = stub_files(REFERENCE)
    diff = []
    for name in sorted(reference.keys() | fresh_stubs.keys()):
        diff += difflib.unified_diff(
            reference.get(name, "").splitlines(keepends=True),
            fresh_stubs.get(name, "").splitlines(keepends=True),
            f"reference/vantrel-stubs/{name}",
            f"module/vantrel-stubs/{name}",
        )
    text = "".join(diff)
    if len(text) > 20000:
        text = text[:20000] + "\n[... diff cut ...]\n"
    assert not diff, (
        f"The module's API differs from tests/api/reference:\n{text}\n"
        f"If the change is intended, run {UPDATE} (after scripts/build.sh) and commit the reference with it."
    )


def test_stubs_are_valid_python(fresh_stubs):
    for name, text in fresh_stubs.items():
        ast.parse(text, filename=name)


def test_installed_stubs_are_the_module_s(fresh_stubs):
    """The stubs installed beside the module, which editors and type checkers read."""
    import vantrel

    installed = Path(vantrel.__file__).parent / "vantrel-stubs"
    assert installed.is_dir()
    assert stub_files(installed) == fresh_stubs, (
        "the installed stubs are not the module's: scripts/build.sh writes them"
    )
