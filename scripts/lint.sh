#!/usr/bin/env bash
# Lints the whole tree: ruff's checks and formatter over the Python code
# ([tool.ruff] in pyproject.toml), and clang-format (the version
# scripts/setup.sh installs, so everyone formats alike) over every C++ file git
# tracks, then the tree check (cmake/check_tree.py, which the build runs too),
# then the include check (scripts/check_includes.py) over the C++ files changed
# since the merge base with main and those that include them, compiled alone
# with the flags of the build trees scripts/build.sh made (`--without-includes`
# leaves it out). Prints what differs and how to apply the fix; fails when
# anything does.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=clang-format-15
PYTHON=.venv/bin/python
RUFF=("$PYTHON" -m ruff)
status=0
includes=1
[ "${1:-}" != --without-includes ] || includes=0

"${RUFF[@]}" check . || status=1
if ! "${RUFF[@]}" format --check --diff . >&2; then
  echo "lint: Python files differ from the format (apply: ${RUFF[*]} format .)" >&2
  status=1
fi

if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "lint: $CLANG_FORMAT is missing; run scripts/setup.sh" >&2
  status=1
else
  # One warning per differing place; the file names are what the fix needs.
  differing=$(git ls-files -z -- '*.cpp' '*.hpp' '*.h' '*.cc' \
    | xargs -0 -r -P "$(nproc)" -n 40 "$CLANG_FORMAT" --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
  if [ -n "$differing" ]; then
    printf 'lint: differs from .clang-format: %s\n' $differing >&2
    echo "lint: apply: $CLANG_FORMAT -i" $differing >&2
    status=1
  fi
fi
# Names shared by batched units and the house rules: the check names each place and what to do.
if ! "$PYTHON" cmake/check_tree.py --root .; then
  echo "lint: the tree check failed (cmake/check_tree.py)" >&2
  status=1
fi
if [ $includes = 1 ]; then
  if [ ! -f build/core/compile_commands.json ] || [ ! -f build/cp313/compile_commands.json ]; then
    echo "lint: the include check needs the build trees: run scripts/build.sh, then scripts/lint.sh again" >&2
    status=1
  elif ! "$PYTHON" scripts/check_includes.py --changed-since main --jobs "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"; then
    echo "lint: a changed C++ file does not include what it uses (scripts/check_includes.py)" >&2
    status=1
  fi
fi
exit $status
