#!/usr/bin/env bash
# Starts the program from the build tree with its own base folder, so the demo never touches the real home.
set -euo pipefail
build=${1:-build}
export DOVANE_HOME=${DOVANE_HOME:-$PWD/$build/demo-home}
mkdir -p "$DOVANE_HOME"
exec "$build/bin/dovane"
