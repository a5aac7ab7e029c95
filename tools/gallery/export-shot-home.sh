#!/bin/sh
# Prepares the support folder DIR for the export page's gallery shot (ExportShot.qml): a last
# export that is complete on disk, an earlier one that is there and one whose folder is gone,
# from two accounts.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
home=$1
support="$home/Library/Application Support/Dovane"
exports="$home/Documents/Dovane Exports"
mkdir -p "$support" "$exports"

# make_export NAME COUNT: an export folder with COUNT messages and its manifest.
make_export() {
    dir="$exports/$1"
    mkdir -p "$dir/Work/Inbox"
    printf 'path,sha256\n' >"$dir/MANIFEST.csv"
    i=0
    while [ "$i" -lt "$2" ]; do
        i=$((i + 1))
        printf 'Subject: message %s\n\nHello.\n' "$i" >"$dir/Work/Inbox/$i.eml"
        printf 'Work/Inbox/%s.eml,0\n' "$i" >>"$dir/MANIFEST.csv"
    done
}

make_export Dovane-Export_2026-03-10_0915 12
make_export Dovane-Export_2026-02-20_1740 7
last="$exports/Dovane-Export_2026-03-10_0915/"
tab=$(printf '\t')
cat >"$support/history.tsv" <<EOT
2026-01-05 08:30${tab}exportBad${tab}4${tab}Documents${tab}$exports/Dovane-Export_2026-01-05_0830/${tab}Work, Home
2026-02-20 17:40${tab}export${tab}7${tab}Documents${tab}$exports/Dovane-Export_2026-02-20_1740/${tab}Work
2026-03-10 09:15${tab}export${tab}12${tab}Documents${tab}$last${tab}Work
EOT
cat >"$support/state.plist" <<EOT
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>lastExportAt</key><string>2026-03-10 09:15</string>
	<key>lastExportCount</key><string>12</string>
	<key>lastExportDest</key><string>Documents</string>
	<key>lastExportRoot</key><string>$last</string>
	<key>lastExportOk</key><string>1</string>
	<key>exportAcc</key><string>Work</string>
</dict>
</plist>
EOT
