#!/usr/bin/env bash
# Sets up, builds and runs the camera demo: a camera output processed in a
# Python host node, with progress, the frame rate and a saved annotated PNG.
# Without camera hardware it runs on an emulated device. The older host-only
# demo: .venv/bin/python examples/host_pipeline_demo.py
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh  # one line per phase; nothing is rebuilt when nothing changed
export VANTREL_EMULATED_DEVICES="${VANTREL_EMULATED_DEVICES:-1}"
exec .venv/bin/python examples/camera_demo.py "$@"
