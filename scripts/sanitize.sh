#!/usr/bin/env bash
# Builds the core library, its tests and the regular module with the address
# and undefined-behaviour sanitizers (VANTREL_SANITIZE) in build/sanitize, with
# a virtual environment of their own (.venv-sanitize), so the normal build is
# left alone; then runs the core tests and the Python suite under them.
#
# Every sanitizer report goes to a file under build/sanitize/reports (a report
# printed to stderr would be swallowed by a passing test); the script lists the
# files and fails when there is any, whatever the tests themselves said. The
# undefined-behaviour runtime is given its log_path by the instrumented core
# library (core/sanitize/UbsanReportPath.cpp), which every run loads.
#
# Usage: scripts/sanitize.sh [pytest arguments]   (default: the whole tests/ tree)
#        SANITIZE_SKIP_CORE_TESTS=1 scripts/sanitize.sh tests/device   (the Python part only)
#        SANITIZE_SKIP_BUILD=1 SANITIZE_SKIP_CORE_TESTS=1 SANITIZE_TAG=nodes scripts/sanitize.sh tests/nodes
#        (a part of the suite over the last build, beside other parts under other tags)
#        SANITIZE_FREE_THREADED=1 scripts/sanitize.sh tests/pipeline   (the free-threaded module, built
#        with the interpreter of .venv-ft in build/sanitize/cp313t and .venv-sanitize-ft, run with PYTHON_GIL=0)
#        SANITIZE_MODULE=0 scripts/sanitize.sh   (the suite runs the normal module of .venv,
#        as scripts/build.sh left it, over the instrumented core library: the core and every
#        allocation are still checked, and the module's own instrumented build, about an hour
#        on two cores, is saved)
set -euo pipefail
cd "$(dirname "$0")/.."

root=build/sanitize
# SANITIZE_TAG names the reports and logs of one run, so that runs over different parts of the suite can go side by side.
tag="${SANITIZE_TAG:+-$SANITIZE_TAG}"
reports="$PWD/$root/reports$tag"
venv=.venv-sanitize
base_venv=.venv
module=cp313
if [ -n "${SANITIZE_FREE_THREADED:-}" ]; then
  venv=.venv-sanitize-ft
  base_venv=.venv-ft
  module=cp313t
fi
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="$PWD"
export PATH="$PWD/.venv/bin:$PATH"  # cmake and ninja of the build requirements
# Reports do not stop a test run: every fault of the run is reported, not the first one.
export CXXFLAGS="${CXXFLAGS:-} -fsanitize-recover=address"

if [ ! -x .venv/bin/python ] || [ ! -x "$base_venv/bin/python" ]; then
  echo "sanitize: run scripts/setup.sh first (it makes $base_venv)" >&2
  exit 1
fi

# The environment: the interpreter of .venv (or .venv-ft), with the build and test packages.
if [ ! -x "$venv/bin/python" ]; then
  base=$("$base_venv/bin/python" -c 'import sys; print(sys._base_executable)')
  "$base" -m venv "$venv"
fi
# onnx and av as in .venv: without them the model and recording tests would be skipped (the
# free-threaded interpreter has no wheels of them, as in .venv-ft); the module's stubs are
# written by pybind11-stubgen, as in the normal build.
# The build requirements are those of pyproject.toml (pybind11 and pybind11-stubgen at their pins).
build_requirements=$("$base_venv/bin/python" scripts/build_requirements.py)
packages=("pytest>=8" "pytest-timeout>=2.3" "websockets>=12")
mapfile -t -O ${#packages[@]} packages <<<"$build_requirements"
imports=pybind11,numpy,pytest,pytest_timeout,websockets,scikit_build_core,pybind11_stubgen
if [ -z "${SANITIZE_FREE_THREADED:-}" ]; then
  packages+=("onnx>=1.16" "av>=14")
  imports=$imports,onnx,av
fi
if ! "$venv/bin/python" -c "import $imports" 2>/dev/null \
    || ! "$venv/bin/python" scripts/build_requirements.py --check "${packages[@]}"; then
  echo "sanitize: installing Python packages into $venv"
  "$venv/bin/python" -m pip install -q --prefer-binary "${packages[@]}"
fi

mkdir -p "$root"
start=$SECONDS
# SANITIZE_SKIP_BUILD=1 runs over what the last run built: runs over parts of the
# suite can then go side by side (two builds in one tree at once would spoil it).
build=1
[ -n "${SANITIZE_SKIP_BUILD:-}" ] && build=0
# The core tests are built only when they run: the Python part alone needs the library and the files
# installed beside it (the window program, the on-demand libraries).
core_targets=(--target vantrel-core-files)
[ -z "${SANITIZE_SKIP_CORE_TESTS:-}" ] && core_targets=()
if [ "$build" = 1 ] && ! { cmake -S . -B "$root/core" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_PYTHON=OFF -DVANTREL_BUILD_TESTS=ON \
         -DVANTREL_LEAN=ON -DVANTREL_SANITIZE=ON && cmake --build "$root/core" "${core_targets[@]}"; } >"$root/core.log" 2>&1; then
  tail -n 60 "$root/core.log"
  echo "sanitize: the core library failed to build (full log: $root/core.log)" >&2
  exit 1
fi
python="$PWD/$venv/bin/python"
hooks="$PWD/$root/$module/test-hooks"
library_path="${LD_LIBRARY_PATH:-}"
if [ "${SANITIZE_MODULE:-1}" = 0 ]; then
  if [ -n "${SANITIZE_FREE_THREADED:-}" ]; then
    echo "sanitize: SANITIZE_MODULE=0 runs the regular module only" >&2
    exit 1
  fi
  if [ ! -d build/cp313/test-hooks ]; then
    echo "sanitize: SANITIZE_MODULE=0 runs the module of scripts/build.sh; build it first" >&2
    exit 1
  fi
  python="$PWD/.venv/bin/python"
  hooks="$PWD/build/cp313/test-hooks"
  # Found before the module's own copy of the core library.
  library_path="$PWD/$root/core/core${library_path:+:$library_path}"
elif [ "$build" = 0 ]; then
  if [ ! -d "$root/$module/test-hooks" ]; then
    echo "sanitize: SANITIZE_SKIP_BUILD=1 needs a run that built the module first" >&2
    exit 1
  fi
# Installed unstripped (scikit-build-core strips release builds): the stacks of reports name files and lines.
elif ! "$venv/bin/python" -m pip install --no-build-isolation --no-deps -v . -C build-dir="$root/$module" \
       -C cmake.define.VANTREL_PREBUILT_CORE="$PWD/$root/core" -C cmake.define.VANTREL_BUILD_TESTS=ON \
       -C cmake.define.VANTREL_LEAN=ON -C cmake.define.VANTREL_SANITIZE=ON -C install.strip=false \
       >"$root/$module.log" 2>&1; then
  tail -n 60 "$root/$module.log"
  echo "sanitize: the module failed to build (full log: $root/$module.log)" >&2
  exit 1
fi
echo "sanitize: built in $((SECONDS - start)) s"

rm -rf "$reports"
mkdir -p "$reports"
# The core tests: leaks are errors there. The module under an interpreter
# that is not instrumented: leak checking is off (the interpreter keeps its
# objects to the end by design), the sanitizer runtimes come first.
asan_common="halt_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
# Freed memory is overwritten: a library that is not instrumented (OpenCV, FFmpeg)
# reading through a view of freed memory then computes with garbage, and the
# test fails, where the old values would have passed unseen.
asan_common="$asan_common:max_free_fill_size=1048576"
# The list of suppressions used is no report: it is not written to the report files.
asan_common="$asan_common:suppressions=$PWD/scripts/sanitize/asan.supp:print_suppressions=0"
ubsan="halt_on_error=0:print_stacktrace=1:suppressions=$PWD/scripts/sanitize/ubsan.supp:log_path=$reports/ubsan"
status=0

if [ -z "${SANITIZE_SKIP_CORE_TESTS:-}" ]; then
  ASAN_OPTIONS="${asan_common}:detect_leaks=1:log_path=$reports/asan-core" UBSAN_OPTIONS="$ubsan-core" \
    LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize/lsan.supp" \
    ctest --test-dir "$root/core" -j "$CMAKE_BUILD_PARALLEL_LEVEL" --output-on-failure >"$root/ctest.log" 2>&1 || status=1
  tail -n 3 "$root/ctest.log"
fi

preload="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libubsan.so)"
# Python's own allocator is bypassed so that the sanitizer sees every object. The free-threaded
# interpreter has no other allocator than its own (mimalloc): there the sanitizer sees the memory of
# the module and the libraries, not the interpreter's objects. PYTHON_GIL is set for the run only:
# cmake and ninja of .venv run under the regular interpreter, which refuses it.
interpreter=(PYTHONMALLOC=malloc)
[ -n "${SANITIZE_FREE_THREADED:-}" ] && interpreter=(PYTHON_GIL=0)
env "${interpreter[@]}" LD_PRELOAD="$preload" \
  ASAN_OPTIONS="${asan_common}:detect_leaks=0:log_path=$reports/asan-python" UBSAN_OPTIONS="$ubsan-python" \
  VANTREL_TEST_HOOKS_DIR="$hooks" LD_LIBRARY_PATH="$library_path" \
  PYTHONPATH="$PWD/scripts/sanitize${PYTHONPATH:+:$PYTHONPATH}" \
  "$python" -m pytest -p no:cacheprovider -p slow_timeouts -q "${@:-tests}" >"$root/pytest$tag.log" 2>&1 || status=1
tail -n 3 "$root/pytest$tag.log"

found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
  echo "sanitize: reports:"
  for file in $found; do
    echo "== $file"
    head -n 40 "$file"
  done
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "sanitize: no sanitizer reports, but tests failed (logs: $root/ctest.log, $root/pytest$tag.log)" >&2
  exit 1
fi
echo "sanitize: clean"
