#!/bin/sh
# Prepares the support folder DIR for the pro mode's gallery shots (ShellShot with --mode pro):
# the history of history-shot-home.sh with moves out of Outlook over several months, and free
# space turned on.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
home=$1
here=$(dirname "$0")
sh "$here/history-shot-home.sh" "$home" unlocked
support="$home/Library/Application Support/Dovane"
tab=$(printf '\t')
{
  printf '2025-11-14 10:00%scleanup%s120%s1%s%sWork\n' "$tab" "$tab" "$tab" "$tab" "$tab"
  printf '2026-01-09 10:00%scleanup%s64%s1%s%sWork\n' "$tab" "$tab" "$tab" "$tab" "$tab"
  printf '2026-02-03 10:00%scleanup%s210%s1%s%sHome\n' "$tab" "$tab" "$tab" "$tab" "$tab"
} >"$support/history.before"
cat "$support/history.before" "$support/history.tsv" >"$support/history.sorted"
mv "$support/history.sorted" "$support/history.tsv"
rm "$support/history.before"
sed -i 's|</dict>|\t<key>cleanupOn</key><string>1</string>\n</dict>|' \
  "$support/state.plist"
