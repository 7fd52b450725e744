#!/usr/bin/env bash
# Lints the tree: ruff over the Python code ([tool.ruff] in pyproject.toml), and,
# with VANTREL_LINT_FORMAT=1, clang-format (the version scripts/setup.sh
# installs, so everyone formats alike) over the C++ lines changed since the
# branch left main (or VANTREL_LINT_BASE): new and changed lines follow
# .clang-format, older ones are left as they are. The format step is not on by
# default yet: .clang-format still differs from the tree's own layout (access
# specifiers, comment alignment), and git clang-format counts a moved file as
# all new lines. Prints what differs and fails when anything does.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=clang-format-15
status=0

.venv/bin/python -m ruff check . || status=1

base=${VANTREL_LINT_BASE:-main}
if [ "${VANTREL_LINT_FORMAT:-0}" != 1 ]; then
  :
elif ! command -v "$CLANG_FORMAT" >/dev/null || ! command -v git >/dev/null; then
  echo "lint: $CLANG_FORMAT is missing; run scripts/setup.sh" >&2
  status=1
elif ! since=$(git merge-base HEAD "$base" 2>/dev/null); then
  echo "lint: no common commit with $base; set VANTREL_LINT_BASE to the branch to compare with" >&2
  status=1
else
  # git clang-format formats only the changed lines; --diff shows instead of writing.
  out=$(git "$CLANG_FORMAT" --binary "$(command -v "$CLANG_FORMAT")" --diff "$since" -- \
          '*.cpp' '*.hpp' '*.h' '*.cc' 2>&1) || true
  case "$out" in
    *"no modified files to format"*|*"did not modify any files"*|"") ;;
    *) echo "$out"; echo "lint: the changed C++ lines above differ from .clang-format (apply: git $CLANG_FORMAT --binary $CLANG_FORMAT $since)" >&2; status=1 ;;
  esac
fi
exit $status
