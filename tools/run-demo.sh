#!/usr/bin/env bash
# Starts the program from the build tree with its own base folder, so the demo never touches the real home.
set -euo pipefail
build=${1:-build}
export DOVANE_HOME=${DOVANE_HOME:-$PWD/$build/demo-home}
mkdir -p "$DOVANE_HOME"
# The stand-in engine's mailbox: generated once, then kept with whatever the demo did to it.
export DOVANE_MAILBOX=${DOVANE_MAILBOX:-$DOVANE_HOME/Mailbox}
if [[ ! -d "$DOVANE_MAILBOX" ]]; then
  echo "generating the demo mailbox in $DOVANE_MAILBOX"
  python3 "$(dirname "$0")/demo/make_demo_mailbox.py" "$DOVANE_MAILBOX"
fi
exec "$build/bin/dovane"
