#!/usr/bin/env bash
# Sets up, builds, and runs every test: the core library's unit tests (ctest)
# and the Python tests, for each deliverable that could be built.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS

scripts/setup.sh
scripts/build.sh

status=0
ctest --test-dir build/core --output-on-failure --timeout 300 -j "$(nproc)" || status=1

run_pytest() {  # run_pytest VENV BUILD_DIR
  VANTREL_TEST_HOOKS_DIR="$PWD/$2/test-hooks" "$1/bin/python" -m pytest -p no:cacheprovider "${@:3}" || status=1
}
run_pytest .venv build/cp313 "$@"
if [ -x .venv-ft/bin/python ]; then
  echo "test: running the suite under the free-threaded interpreter"
  PYTHON_GIL=0 run_pytest .venv-ft build/cp313t "$@"
fi

echo "test: total time $((SECONDS - start)) s"
exit $status
