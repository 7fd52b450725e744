#!/usr/bin/env bash
# Sets up, builds and runs the host-side pipeline demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh >/dev/null
exec .venv/bin/python examples/host_pipeline_demo.py "$@"
