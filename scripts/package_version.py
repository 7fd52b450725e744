"""The package's version for its metadata, as the module's `__version__` says it: the release that
CMakeLists.txt gives the project, a plus sign and the source commit (40 zeros outside a git checkout,
as cmake/VersionInfo.cmake writes it), so that `importlib.metadata.version("vantrel")` and
`vantrel.__version__` agree. scikit-build-core calls it for the dynamic field `version`.
"""

import re
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
NO_COMMIT = "0" * 40


def release():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"^project\(vantrel VERSION (\d+\.\d+\.\d+)\b", text, re.MULTILINE).group(1)


def commit():
    try:
        done = subprocess.run(
            ["git", "rev-parse", "HEAD"], cwd=ROOT, capture_output=True, text=True, timeout=30, check=False
        )
    except OSError:
        return NO_COMMIT
    found = done.stdout.strip()
    return found if done.returncode == 0 and re.fullmatch(r"[0-9a-f]{40}", found) else NO_COMMIT


def dynamic_metadata(field, settings=None):
    if field != "version":
        raise ValueError(f"package_version provides the version only, not {field!r}")
    return f"{release()}+{commit()}"
