#!/bin/sh
# Prepares the support folder DIR for the history and about tabs' gallery shots (HistoryShot.qml,
# AboutShot.qml): a history of every kind of line, two exports of which one folder is gone,
# labels applied once; with "unlocked" the working modes were unlocked too.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 DIR [unlocked]" >&2; exit 2; }
home=$1
unlocked=""
[ "${2:-}" = unlocked ] && unlocked="<key>modeUnlocked</key><string>1</string>"
support="$home/Library/Application Support/Dovane"
exports="$home/Documents/Dovane Exports"
kept="$exports/Dovane-Export_2026-03-10_0915/"
mkdir -p "$support" "$kept"
printf 'path,sha256\n' >"$kept/MANIFEST.csv"
tab=$(printf '\t')
cat >"$support/history.tsv" <<EOT
2026-02-20 17:40${tab}scan${tab}48${tab}
2026-02-20 17:52${tab}apply${tab}1200${tab}${tab}${tab}Work, Home
2026-02-27 09:00${tab}canceled${tab}scan${tab}
2026-03-02 11:00${tab}auto${tab}0${tab}${tab}${tab}Work
2026-03-05 08:30${tab}exportBad${tab}4${tab}USB Backup${tab}/media/usb/Dovane-Export_2026-03-05_0830/${tab}Home
2026-03-08 06:00${tab}warn${tab}gap${tab}9
2026-03-10 09:15${tab}export${tab}312${tab}Documents${tab}$kept${tab}Work
2026-03-11 10:20${tab}labelRename${tab}Bills${tab}Invoices${tab}${tab}Work
2026-03-12 14:05${tab}cleanup${tab}280${tab}2${tab}${tab}Work
EOT
cat >"$support/state.plist" <<EOT
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>firstRun</key><string>2026-02-20 17:52</string>
	<key>lastScan</key><string>2026-02-20 17:40</string>
	$unlocked
</dict>
</plist>
EOT
