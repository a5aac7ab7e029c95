#!/bin/sh
# Prepares the support folder DIR for the pro mode's gallery shots (ShellShot with --mode pro):
# the labels of automation-shot-home.sh, the history of history-shot-home.sh with moves out of
# Outlook over the last months, and free space turned on.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
home=$1
here=$(dirname "$0")
sh "$here/automation-shot-home.sh" "$home" trees
sh "$here/history-shot-home.sh" "$home" unlocked
support="$home/Library/Application Support/Dovane"
tab=$(printf '\t')
# moved N MONTHS: a move of N messages out of Outlook MONTHS months before this one
moved() {
    printf '%s 10:00%scleanup%s%s%s1%s%sWork\n' "$(date -d "$(date +%Y-%m-15) -$2 month" +%Y-%m-%d)" \
        "$tab" "$tab" "$1" "$tab" "$tab" "$tab"
}
{
    moved 120 5
    moved 64 3
    moved 210 2
    moved 35 0
} >"$support/history.before"
cat "$support/history.before" "$support/history.tsv" >"$support/history.sorted"
mv "$support/history.sorted" "$support/history.tsv"
rm "$support/history.before"
sed -i 's|</dict>|\t<key>cleanupOn</key><string>1</string>\n</dict>|' \
  "$support/state.plist"
