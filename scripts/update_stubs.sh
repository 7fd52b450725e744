#!/usr/bin/env bash
# Rewrites the reviewed copy of the module's type stubs (tests/api/reference/
# vantrel-stubs) from the module installed in .venv by scripts/build.sh. Run it
# after an intended API change and commit the reference diff with the change.
set -euo pipefail
cd "$(dirname "$0")/.."
.venv/bin/python scripts/generate_stubs.py tests/api/reference
git status --short tests/api/reference 2>/dev/null || true
