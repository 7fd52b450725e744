#!/usr/bin/env bash
# Installs everything the build, the demo and the tests need. Idempotent: a
# second run only checks. Makes .venv (CPython 3.13) and, where a free-threaded
# CPython 3.13 can be installed, .venv-ft.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(build-essential git ccache pkg-config
  libopencv-core-dev libopencv-imgproc-dev nlohmann-json3-dev pybind11-json-dev
  xtensor-dev libspdlog-dev libfmt-dev libgtest-dev)
PY_BUILD_PACKAGES=("pybind11>=3.0.3" "numpy>=2.1" "scikit-build-core>=0.10" "cmake>=3.24" ninja)
PY_TEST_PACKAGES=("pytest>=8" "pytest-timeout>=2.3")

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

apt_updated=0
apt_install() {
  if [ $apt_updated -eq 0 ]; then as_root apt-get update -q >/dev/null; apt_updated=1; fi
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "$@" >/dev/null
}

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing system packages: ${missing[*]}"
  apt_install "${missing[@]}"
fi

# CPython 3.13: a system one (Debian 13), else pyenv's, else Debian's package.
find_python313() {
  for c in /usr/bin/python3.13 /usr/local/bin/python3.13 "$HOME"/.pyenv/versions/3.13*/bin/python3.13; do
    if [ -x "$c" ] && "$c" -c 'import sys, sysconfig; sys.exit(not (sys.version_info[:2] == (3, 13) and not sysconfig.get_config_var("Py_GIL_DISABLED")))' 2>/dev/null; then
      echo "$c"; return 0
    fi
  done
  return 1
}
PY313=$(find_python313 || true)
if [ -z "$PY313" ]; then
  echo "setup: installing python3.13 from the system packages"
  apt_install python3.13 python3.13-venv python3.13-dev || true
  PY313=$(find_python313 || true)
fi
if [ -z "$PY313" ]; then
  echo "setup: no CPython 3.13 found or installable; vantrel needs it" >&2
  exit 1
fi

make_venv() {  # make_venv DIR PYTHON
  local dir=$1 python=$2
  if [ ! -x "$dir/bin/python" ] || ! "$dir/bin/python" -c 'import sys; sys.exit(sys.version_info[:2] != (3, 13))' 2>/dev/null; then
    rm -rf "$dir"
    "$python" -m venv "$dir"
  fi
  if ! "$dir/bin/python" - "${PY_BUILD_PACKAGES[@]}" "${PY_TEST_PACKAGES[@]}" <<'PYEOF' 2>/dev/null
import sys
from importlib.metadata import version, PackageNotFoundError
import re
for req in sys.argv[1:]:
    name = re.split(r"[<>=]", req)[0]
    try:
        version(name)
    except PackageNotFoundError:
        sys.exit(1)
PYEOF
  then
    echo "setup: installing Python packages into $dir"
    "$dir/bin/python" -m pip install -q --upgrade pip >/dev/null
    "$dir/bin/python" -m pip install -q "${PY_BUILD_PACKAGES[@]}" "${PY_TEST_PACKAGES[@]}"
  fi
}
make_venv .venv "$PY313"

# The free-threaded interpreter (python3.13t) where the registries offer one
# (Debian 13 ships it as python3.13-nogil); its headers are needed to build.
find_python313t() {
  for c in /usr/bin/python3.13t /usr/local/bin/python3.13t "$HOME"/.pyenv/versions/3.13*t/bin/python3.13t; do
    [ -x "$c" ] && "$c" - <<'PYEOF' 2>/dev/null && { echo "$c"; return 0; }
import os, sys, sysconfig
ok = sysconfig.get_config_var("Py_GIL_DISABLED") and os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h"))
sys.exit(not ok)
PYEOF
  done
  return 1
}
PY313T=$(find_python313t || true)
if [ -z "$PY313T" ] && apt-cache show python3.13-nogil >/dev/null 2>&1; then
  echo "setup: installing the free-threaded python3.13-nogil"
  ft_packages=(python3.13-nogil)
  for p in libpython3.13-nogil-dev python3.13-nogil-dev python3.13-venv; do
    apt-cache show "$p" >/dev/null 2>&1 && ft_packages+=("$p")
  done
  apt_install "${ft_packages[@]}" || true
  PY313T=$(find_python313t || true)
fi
if [ -n "$PY313T" ]; then
  make_venv .venv-ft "$PY313T"
else
  rm -rf .venv-ft
fi
