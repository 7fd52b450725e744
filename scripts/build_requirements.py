"""The build requirements of pyproject.toml: the one list of them, which pip's isolated build reads and
scripts/setup.sh and scripts/sanitize.sh install into their environments. pybind11 is pinned exactly (the patches of
its headers fit one release; scripts/check_pybind11_patches.py tries them on another), and so is pybind11-stubgen
(its output is compared with the reviewed stubs).

    python scripts/build_requirements.py                 # prints them, one a line
    python scripts/build_requirements.py --check REQ...  # exit status 1 unless this interpreter has every REQ
                                                         # (an exact pin at its version; other forms: installed)
"""

import pathlib
import re
import sys
import tomllib
from importlib.metadata import PackageNotFoundError, version

PYPROJECT = pathlib.Path(__file__).resolve().parents[1] / "pyproject.toml"


def build_requirements():
    with PYPROJECT.open("rb") as file:
        return tomllib.load(file)["build-system"]["requires"]


def installed(requirement):
    name = re.split(r"[<>=!~ ]", requirement, maxsplit=1)[0]
    try:
        found = version(name)
    except PackageNotFoundError:
        return False
    return "==" not in requirement or found == requirement.split("==", 1)[1]


if __name__ == "__main__":
    if sys.argv[1:2] == ["--check"]:
        sys.exit(0 if all(installed(requirement) for requirement in sys.argv[2:]) else 1)
    print("\n".join(build_requirements()))
