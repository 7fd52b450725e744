"""Tries the patches of pybind11's headers on another pybind11 release and names every hunk that does not apply.

    .venv/bin/python scripts/check_pybind11_patches.py 3.2.0        # a release, fetched from the package index
    .venv/bin/python scripts/check_pybind11_patches.py --headers DIR  # headers at hand (DIR/pybind11/pybind11.h)

Run it when a new pybind11 appears, before moving the pin in pyproject.toml. The patches are tried in the order the
build applies them (cmake/PatchedPybind11.cmake), each on the headers the ones before it left, as the build does and
with its settings (no fuzz: a hunk whose context moved fails rather than lands elsewhere). A hunk that fails is
left out and the rest go on, so one run lists everything to port. Exit status 0 when every hunk applies, 1 when one
does not. BUILDING.md says how to port a hunk.
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
PATCHES_CMAKE = ROOT / "cmake" / "PatchedPybind11.cmake"


def patches_in_build_order():
    """The patches every build applies, then those of the free-threaded build, as the CMake file lists them."""
    text = PATCHES_CMAKE.read_text()
    names = []
    for kind in ("EVERY_BUILD", "FREE_THREADED"):
        found = re.search(rf"set\(VANTREL_PYBIND11_PATCHES_{kind}((?:\s+[\w-]+)+)\s*\)", text)
        if found is None:
            raise SystemExit(f"{PATCHES_CMAKE} lists no VANTREL_PYBIND11_PATCHES_{kind}")
        names += found.group(1).split()
    return [ROOT / "cmake" / f"pybind11-{name}.patch" for name in names]


def fetch_release(version, into):
    """The headers of pybind11 `version` from its wheel, fetched by pip."""
    subprocess.run(
        [sys.executable, "-m", "pip", "download", "-q", "--no-deps", "--only-binary", ":all:", "-d", str(into)]
        + [f"pybind11=={version}"],
        check=True,
        timeout=300,
    )
    (wheel,) = into.glob("pybind11-*.whl")
    with zipfile.ZipFile(wheel) as archive:
        archive.extractall(into / "wheel")
    return into / "wheel" / "pybind11" / "include"


def failed_hunks(patch_output, headings):
    """(file, hunk number, line) for each hunk patch reports as failed; every hunk of a file the release lacks (line
    None)."""
    failures, current = [], "?"
    for line in patch_output.splitlines():
        if found := re.match(r"(?:patching|checking) file '?([^']+)'?$", line):
            current = found.group(1)
        elif found := re.match(r"\|\+\+\+ b/(\S+)", line):
            current = found.group(1)  # named by the patch for a file that is missing
        elif found := re.match(r"Hunk #(\d+) FAILED at (\d+)", line):
            failures.append((current, int(found.group(1)), int(found.group(2))))
        elif re.match(r"\d+ out of \d+ hunks? ignored", line):
            failures += [(file, number, None) for file, number in headings if file == current]
    return failures


def hunk_headings(patch):
    """The `@@` line of every hunk, by (file, hunk number)."""
    headings, current, number = {}, None, 0
    for line in patch.read_text().splitlines():
        if line.startswith("+++ "):
            current, number = line[4:].split("\t")[0].removeprefix("b/"), 0
        elif line.startswith("@@") and current is not None:
            number += 1
            headings[(current, number)] = line
    return headings


def plural(count, noun):
    return f"{count} {noun}{'' if count == 1 else 's'}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("version", nargs="?", help="the pybind11 release to try")
    parser.add_argument("--headers", type=pathlib.Path, help="a directory holding pybind11/ (instead of a release)")
    arguments = parser.parse_args()
    if (arguments.version is None) == (arguments.headers is None):
        parser.error("give either a pybind11 version or --headers")
    patch_program = shutil.which("patch")
    if patch_program is None:
        raise SystemExit("the program 'patch' is not installed")

    with tempfile.TemporaryDirectory(prefix="pybind11-patches-") as scratch:
        scratch = pathlib.Path(scratch)
        headers = arguments.headers or fetch_release(arguments.version, scratch / "release")
        if not (headers / "pybind11" / "pybind11.h").is_file():
            raise SystemExit(f"{headers} holds no pybind11/pybind11.h")
        tree = scratch / "tree"
        shutil.copytree(headers / "pybind11", tree / "pybind11")
        release = arguments.version or str(headers)
        total = 0
        for patch in patches_in_build_order():
            done = subprocess.run(
                [patch_program, "-p1", "--batch", "--forward", "--fuzz=0", "--no-backup-if-mismatch"]
                + ["--reject-file=-", "-i", str(patch)],
                cwd=tree,
                capture_output=True,
                text=True,
                timeout=60,
            )
            headings = hunk_headings(patch)
            failures = failed_hunks(done.stdout + done.stderr, headings)
            if done.returncode != 0 and not failures:
                print(f"{patch.name}: does not apply to pybind11 {release}:\n{done.stdout}{done.stderr}")
                total += 1
                continue
            print(f"{patch.name}: {plural(len(failures), 'hunk')} failed" if failures else f"{patch.name}: applies")
            for file, number, line in failures:
                where = "the file is missing" if line is None else f"expected near line {line}"
                print(f"  {file} hunk #{number} ({headings.get((file, number), '?')}), {where}")
            total += len(failures)
        print(f"pybind11 {release}: {'every patch applies' if total == 0 else plural(total, 'hunk') + ' to port'}")
        return 0 if total == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
