#!/usr/bin/env bash
# Sets up, builds, and runs every test: the core library's unit tests (ctest)
# and the Python tests, for each deliverable that could be built.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

scripts/setup.sh
status=0
# The include check compiles with the build's flags, so it runs once the build made them.
scripts/lint.sh --without-includes || { status=1; echo "test: lint failed (scripts/lint.sh); the tests run all the same" >&2; }
scripts/build.sh
.venv/bin/python scripts/check_includes.py --changed-since main --jobs "$(nproc)" \
  || { status=1; echo "test: a changed C++ file does not include what it uses (scripts/check_includes.py)" >&2; }

ctest --test-dir build/core --output-on-failure --timeout 300 -j "$(nproc)" || status=1

ran=()
run_pytest() {  # run_pytest NAME VENV BUILD_DIR [pytest arguments]
  local name=$1 venv=$2 dir=$3 result=passed
  shift 3
  echo "test: the $name deliverable, $("$venv/bin/python" -c 'import sys; print(sys.version.split()[0], "with the GIL", "on" if sys._is_gil_enabled() else "off")')"
  VANTREL_TEST_HOOKS_DIR="$PWD/$dir/test-hooks" "$venv/bin/python" -m pytest -p no:cacheprovider "$@" || { status=1; result=failed; }
  ran+=("$name: $result")
}
run_pytest regular .venv build/cp313 "$@"
if [ "${VANTREL_FREE_THREADED:-1}" != 0 ] && [ -x .venv-ft/bin/python ]; then
  PYTHON_GIL=0 run_pytest free-threaded .venv-ft build/cp313t "$@"
else
  ran+=("free-threaded: not run (skipped by VANTREL_FREE_THREADED=0)")
  if [ -n "${CI:-}" ]; then
    echo "test: CI runs both deliverables, but no free-threaded environment was made" >&2
    status=1
  fi
fi

for line in "${ran[@]}"; do echo "test: $line"; done
echo "test: total time $((SECONDS - start)) s"
exit $status
