#!/usr/bin/env bash
# Builds the core library and its unit tests once (build/core), then the module
# for .venv (and .venv-ft where it exists) with the test hooks, each linking
# that one core and installed into its environment. Incremental: the build
# trees stay in build/ and objects are cached by ccache outside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="$PWD"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export PATH="$PWD/.venv/bin:$PATH"  # cmake and ninja from the build requirements
core_dir=build/core

build_core() {
  local log="$core_dir.log" start=$SECONDS
  mkdir -p build
  if ! { cmake -S . -B "$core_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_PYTHON=OFF \
           -DVANTREL_BUILD_TESTS=ON -DVANTREL_LEAN=ON && cmake --build "$core_dir"; } >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "build: the core library failed (full log: $log)" >&2
    return 1
  fi
  echo "build: core library and its tests built in $((SECONDS - start)) s"
}

build_into() {  # build_into VENV BUILD_DIR
  local venv=$1 dir=$2 log
  log="$dir.log"
  mkdir -p "$(dirname "$log")"
  local start=$SECONDS
  if ! "$venv/bin/python" -m pip install --no-build-isolation --no-deps -v . \
      -C build-dir="$dir" \
      -C cmake.define.VANTREL_PREBUILT_CORE="$PWD/$core_dir" \
      -C cmake.define.VANTREL_BUILD_TESTS=ON \
      -C cmake.define.VANTREL_LEAN=ON >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "build: failed for $venv (full log: $log)" >&2
    return 1
  fi
  echo "build: $venv built in $((SECONDS - start)) s"
}

build_core
build_into .venv build/cp313
if [ -x .venv-ft/bin/python ]; then
  build_into .venv-ft build/cp313t
else
  echo "build: no free-threaded CPython 3.13 can be installed here; the free-threaded module is skipped"
fi
command -v ccache >/dev/null && ccache --show-stats 2>/dev/null | grep -iE "hits|misses" | head -3 || true
