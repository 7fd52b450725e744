#!/usr/bin/env bash
# Installs everything the build, the demo and the tests need. Idempotent: a
# second run only checks. Makes .venv (CPython 3.13) and .venv-ft (the
# free-threaded CPython 3.13, built once per user where no binary one exists).
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(build-essential git ccache pkg-config
  libopencv-core-dev libopencv-imgproc-dev libopencv-calib3d-dev libopencv-features2d-dev
  libopencv-video-dev nlohmann-json3-dev pybind11-json-dev
  xtensor-dev libspdlog-dev libfmt-dev libgtest-dev
  libarchive-dev nettle-dev libyaml-cpp-dev libcurl4-openssl-dev libopencv-dnn-dev libjpeg-dev libboost-dev chromium
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev zlib1g-dev
  libapriltag-dev libopencv-contrib-dev libopencv-highgui-dev libopencv-stitching-dev libx11-dev xvfb
  clang-format-15)  # the one version scripts/lint.sh formats with
# With the build requirements of pyproject.toml (read below, scripts/build_requirements.py): pybind11 and
# pybind11-stubgen at the exact versions pinned there.
PY_BUILD_PACKAGES=("cmake>=3.24" ninja)
PY_TEST_PACKAGES=("pytest>=8" "pytest-timeout>=2.3" "websockets>=12" "ruff==0.17.7")  # one formatter version: scripts/lint.sh holds whole files to it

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
build_requirements=$("$PY313" scripts/build_requirements.py)
mapfile -t -O ${#PY_BUILD_PACKAGES[@]} PY_BUILD_PACKAGES <<<"$build_requirements"

make_venv() {  # make_venv DIR PYTHON
  local dir=$1 python=$2
  local kind='import sys, sysconfig; print(sys.version_info[:2], bool(sysconfig.get_config_var("Py_GIL_DISABLED")))'
  if [ ! -x "$dir/bin/python" ] || [ "$("$dir/bin/python" -c "$kind" 2>/dev/null)" != "$("$python" -c "$kind")" ]; then
    rm -rf "$dir"
    "$python" -m venv "$dir"
  fi
  # Every package there, the pinned ones at their pins (another version is installed again at the pin).
  if ! "$dir/bin/python" scripts/build_requirements.py --check "${PY_BUILD_PACKAGES[@]}" "${PY_TEST_PACKAGES[@]}" 2>/dev/null
  then
    echo "setup: installing Python packages into $dir"
    "$dir/bin/python" -m pip install -q --upgrade pip >/dev/null
    # Wheels first: the newest NumPy may come only as source for the free-threaded
    # 3.13, and building it costs more than the rest of the set-up.
    "$dir/bin/python" -m pip install -q --prefer-binary "${PY_BUILD_PACKAGES[@]}" "${PY_TEST_PACKAGES[@]}"
  fi
}
make_venv .venv "$PY313"
# onnx checks the models the tests write by hand; it has no free-threaded
# wheel (and does not build from source here), so only the regular venv has it.
if ! .venv/bin/python -c "import onnx" 2>/dev/null; then
  echo "setup: installing onnx into .venv"
  .venv/bin/python -m pip install -q "onnx>=1.16"
fi
# mypy checks a typed program against the module's stubs in tests/api (one
# version, so that its verdicts do not drift). It needs a compiled helper
# without a free-threaded wheel, so only the regular venv has it.
if ! .venv/bin/python -c "import mypy" 2>/dev/null; then
  echo "setup: installing mypy into .venv"
  .venv/bin/python -m pip install -q "mypy==2.4.1"
fi
# pyright checks the examples and the typed program as an editor shows them (one version, for the same reason).
# Its wheel carries the checker and runs it on the machine's Node.js; the tests skip it where there is none.
if ! .venv/bin/python -c "import pyright" 2>/dev/null; then
  echo "setup: installing pyright into .venv"
  .venv/bin/python -m pip install -q "pyright==1.1.414"
fi
# PyAV (FFmpeg's Python bindings) reads recorded files back in the tests as a
# player would, and is the reference of the recording benchmark. Where it has no
# free-threaded wheel, that run skips those tests.
if ! .venv/bin/python -c "import av" 2>/dev/null; then
  echo "setup: installing av into .venv"
  .venv/bin/python -m pip install -q "av>=14"
fi

# OpenCV's Python package, only as the reference of the benchmarks (regular
# interpreter only: its wheels use the stable ABI, which the free-threaded one lacks).
if ! .venv/bin/python -c "import cv2" 2>/dev/null; then
  .venv/bin/python -m pip install -q "opencv-python-headless>=4.10" \
    || echo "setup: opencv-python-headless did not install; the benchmarks run without their OpenCV reference"
fi

# OpenVINO's runtime, the engine of host inference, of the one version core/CMakeLists.txt compiles against. Its
# libraries are not tied to an interpreter and it has no free-threaded wheel: this install serves both builds
# (scripts/build.sh gives its folder to the core's build). onnxruntime only as a reference of the inference benchmark.
OPENVINO_VERSION=2026.5.0
if [ "$(.venv/bin/python -c 'from importlib.metadata import version; print(version("openvino"))' 2>/dev/null)" != "$OPENVINO_VERSION" ]; then
  echo "setup: installing openvino==$OPENVINO_VERSION into .venv"
  .venv/bin/python -m pip install -q "openvino==$OPENVINO_VERSION"
fi
if ! .venv/bin/python -c "import onnxruntime" 2>/dev/null; then
  .venv/bin/python -m pip install -q "onnxruntime>=1.20" \
    || echo "setup: onnxruntime did not install; the inference benchmark runs without it"
fi

# The free-threaded interpreter (python3.13t): a binary one where the system
# or the registries offer it (Debian 13 ships it as python3.13-nogil), else
# built once from the python3.13 source package of Debian 13 into a per-user
# cache outside the repository, shared by every checkout. Its headers are
# needed to build. VANTREL_FREE_THREADED=0 skips it (local use only: CI
# always builds and tests both deliverables).
find_python313t() {
  for c in "$FT_PREFIX/bin/python3.13t" /usr/bin/python3.13t /usr/local/bin/python3.13t \
      "$HOME"/.pyenv/versions/3.13*t/bin/python3.13t; do
    is_python313t "$c" && { echo "$c"; return 0; }
  done
  return 1
}
is_python313t() {
  [ -x "$1" ] && "$1" - <<'PYEOF' 2>/dev/null
import os, sys, sysconfig
ok = (sys.version_info[:2] == (3, 13) and sysconfig.get_config_var("Py_GIL_DISABLED")
      and os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))
if ok:
    import ssl, zlib, ctypes, bz2, lzma, venv, ensurepip  # what pip and the tests need
sys.exit(not ok)
PYEOF
}

# The mirror and keyring of the machine's own Debian entry (deb822 .sources or
# one-line .list), printed as "URI KEYRING" (KEYRING may be empty).
debian_mirror() {
  local codename=$1 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v want="$codename" 'BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; key = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          line = $i; sub(/^[ \t]+/, "", line)
          if (line ~ /^#/) continue
          n = index(line, ":"); if (n == 0) continue
          k = tolower(substr(line, 1, n - 1)); v = substr(line, n + 1); sub(/^[ \t]+/, "", v)
          if (k == "types") types = v; else if (k == "uris") uris = v
          else if (k == "suites") suites = v; else if (k == "signed-by") key = v
          else if (k == "enabled") enabled = tolower(v)
        }
        if (enabled == "no" || types !~ /(^| )deb( |$)/) next
        if ((" " suites " ") !~ (" " want " ")) next
        if (key !~ /^\//) key = ""
        split(uris, u, " "); print u[1], key; exit
      }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v want="$codename" '$1 == "deb" {
        key = ""; i = 2
        if ($2 ~ /^\[/) {
          while (i <= NF) { if ($i ~ /^signed-by=/) { key = substr($i, 11); sub(/\]$/, "", key) }
                            if ($i ~ /\]$/) { i++; break }; i++ }
        }
        if ($(i + 1) == want) { print $i, key; exit }
      }' "$f"
  done
}

build_python313t() {
  local cache=$1 prefix=$2 codename mirror key log stage aptdir src
  codename=$(. /etc/os-release 2>/dev/null; echo "${VERSION_CODENAME:-}")
  read -r mirror key < <(debian_mirror "$codename" | head -n 1) || true
  if [ -z "$codename" ] || [ -z "$mirror" ] || ! command -v apt-get >/dev/null; then
    echo "setup: no free-threaded CPython 3.13 here, and no Debian package source to build one from" >&2
    echo "setup: (looked for a 'deb' entry of '${codename:-?}' in /etc/apt; set VANTREL_FREE_THREADED=0 to skip it)" >&2
    return 1
  fi
  [ -z "$key" ] && [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] && key=/usr/share/keyrings/debian-archive-keyring.gpg

  local build_deps=(build-essential dpkg-dev xz-utils libssl-dev zlib1g-dev libffi-dev libbz2-dev
    liblzma-dev libsqlite3-dev uuid-dev libreadline-dev libncurses-dev)
  local missing=() p
  for p in "${build_deps[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing what building CPython needs: ${missing[*]}"
    apt_install "${missing[@]}"
  fi

  # A private apt state (sources, lists, cache) so the system's package lists
  # stay as they are; only the source package of Debian 13 is listed there.
  aptdir="$cache/apt"
  mkdir -p "$aptdir/parts" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  echo "deb-src ${key:+[signed-by=$key] }$mirror trixie main" >"$aptdir/sources.list"
  local apt_opts=(-o "Dir::Etc::SourceList=$aptdir/sources.list" -o "Dir::Etc::SourceParts=$aptdir/parts"
    -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache")
  [ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")

  # Leftovers of a build that was stopped half-way; the lock says none runs now.
  rm -rf "$cache"/.python3.13t-build.*
  stage=$(mktemp -d "$cache/.python3.13t-build.XXXXXX")
  log="$cache/python3.13t-build.log"
  : >"$log"
  local start=$SECONDS
  echo "setup: building a free-threaded CPython 3.13 into $prefix (once per user; log: $log)"
  if ! (
    set -e
    apt-get "${apt_opts[@]}" -q update
    mkdir "$stage/download" && cd "$stage/download"
    apt-get "${apt_opts[@]}" -q source --download-only python3.13
    # The upstream source as released: Debian's own patches fit its system layout,
    # not an interpreter living in a user's folder.
    src=$(ls -- *.orig.tar.* | grep -v '\.asc$' | head -n 1)
    mkdir "$stage/src" && tar -xf "$src" -C "$stage/src" --strip-components=1
    cd "$stage/src"
    ./configure --prefix="$prefix" --disable-gil --disable-test-modules --with-ensurepip=no
    make -j"$(nproc)"
    make install DESTDIR="$stage/root"
  ) >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "setup: building the free-threaded CPython 3.13 failed (full log: $log)" >&2
    rm -rf "$stage"
    return 1
  fi
  if ! is_python313t "$stage/root$prefix/bin/python3.13t"; then
    echo "setup: the free-threaded CPython 3.13 built but lacks a module pip or the tests need (log: $log)" >&2
    rm -rf "$stage"
    return 1
  fi
  rm -rf "$prefix"
  mv "$stage/root$prefix" "$prefix"
  rm -rf "$stage"
  echo "setup: free-threaded CPython 3.13 built in $((SECONDS - start)) s"
}

FT_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/vantrel"
FT_PREFIX="$FT_CACHE/python3.13t"
PY313T=""
if [ "${VANTREL_FREE_THREADED:-1}" != 0 ]; then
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
  if [ -z "$PY313T" ]; then
    mkdir -p "$FT_CACHE"
    # One build at a time per user: other checkouts wait and then reuse it.
    exec 9>"$FT_CACHE/python3.13t.lock"
    flock 9
    PY313T=$(find_python313t || true)
    if [ -z "$PY313T" ]; then
      build_python313t "$FT_CACHE" "$FT_PREFIX" || exit 1
      PY313T=$(find_python313t || true)
    fi
    exec 9>&-
  fi
  if [ -z "$PY313T" ]; then
    echo "setup: no free-threaded CPython 3.13 could be installed; set VANTREL_FREE_THREADED=0 to skip it" >&2
    exit 1
  fi
  make_venv .venv-ft "$PY313T"
  # PyAV only as a ready wheel (no source build); without one the tests that use it skip.
  if ! .venv-ft/bin/python -c "import av" 2>/dev/null; then
    .venv-ft/bin/python -m pip install -q --only-binary :all: "av>=14" 2>/dev/null \
      || echo "setup: no free-threaded PyAV wheel; its tests skip in .venv-ft"
  fi
else
  # Skipping keeps what is there: a .venv-ft made earlier is used again once the variable is unset.
  echo "setup: VANTREL_FREE_THREADED=0: the free-threaded interpreter is skipped"
fi
