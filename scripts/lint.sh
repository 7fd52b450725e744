#!/usr/bin/env bash
# Lints the tree: ruff over the Python code ([tool.ruff] in pyproject.toml), and
# clang-format (the version scripts/setup.sh installs, so everyone formats
# alike) over the C++ lines changed since the branch left main (or
# VANTREL_LINT_BASE): new and changed lines follow .clang-format, older ones
# are left as they are. Changed lines are found with rename detection, so a
# moved file counts only the lines that changed in it. On main itself nothing
# has changed, so the step passes there. VANTREL_LINT_FORMAT=0 skips it.
# Prints what differs and fails when anything does.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=clang-format-15
status=0

.venv/bin/python -m ruff check . || status=1

# A checkout without a local main (a CI clone of a branch) compares with the remote's.
base=${VANTREL_LINT_BASE:-main}
if [ -z "${VANTREL_LINT_BASE:-}" ] && ! git rev-parse -q --verify main >/dev/null 2>&1; then
  base=origin/main
fi
if [ "${VANTREL_LINT_FORMAT:-1}" = 0 ]; then
  :
elif ! command -v "$CLANG_FORMAT" >/dev/null || ! command -v git >/dev/null; then
  echo "lint: $CLANG_FORMAT is missing; run scripts/setup.sh" >&2
  status=1
elif ! since=$(git merge-base HEAD "$base" 2>/dev/null); then
  echo "lint: no common commit with $base; set VANTREL_LINT_BASE to the branch to compare with" >&2
  status=1
elif ! .venv/bin/python scripts/format_changed_lines.py "$since" --clang-format "$CLANG_FORMAT"; then
  echo "lint: the changed C++ lines above differ from .clang-format (apply: scripts/format_changed_lines.py $since --fix)" >&2
  status=1
fi
exit $status
