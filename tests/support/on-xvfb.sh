#!/bin/sh
# Runs a test program on an X server of its own: Xvfb picks a free display itself (-displayfd),
# so tests run side by side, here and in other checkouts, never share or race for one.
set -u
dir=$(mktemp -d) || exit 1
mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
server=$!
cleanup() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM
read -r display <"$dir/display"
if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
