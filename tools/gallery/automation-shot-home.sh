#!/bin/sh
# Prepares the support folder DIR for the automation tab's gallery shots (AutomationShot.qml and
# AutomationSheetShot.qml): "flat" four monitored folders of two accounts, one switched off;
# "trees" nine of two accounts, one of them gone; "sheet" labels of one account.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 DIR flat|trees|sheet" >&2; exit 2; }
home=$1
support="$home/Library/Application Support/Dovane"
mkdir -p "$support"

# row KIND FID ACCOUNT PATH VALUE COUNT APPLIED ENABLED
row() {
    printf '%s\t%s\t%s\t%s\t%s\t0\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8"
}

case $2 in
flat)
    {
        row F 11 Lucru "Inbox/Projects/2024" Work 1234 "2026-03-12 08:05" 1
        row Y 12 Lucru "Inbox/Clients" Clients 310 "2026-03-11 17:40" 1
        row S 13 Lucru "Sent Items" "2022,2023" 88 "" 1
        row D 21 "Pe acest Mac" "Inbox" Home 42 "2026-03-03 11:00" 0
    } >"$support/config.tsv"
    ;;
trees)
    {
        row D 11 Lucru "Inbox" Work 1234 "2026-03-12 08:05" 1
        row D 12 Lucru "Inbox/Projects" Work 310 "2026-03-12 08:05" 1
        row F 13 Lucru "Inbox/Projects/2024" Clients 88 "2026-03-11 17:40" 1
        row Y 14 Lucru "Archive/Clients" Clients 57 "" 1
        row S 15 Lucru "Sent Items" "2022,2023" 12 "" 1
        row D 21 "Pe acest Mac" "Inbox" Home 42 "2026-03-03 11:00" 1
        row D 22 "Pe acest Mac" "Bills" Bills 9 "" 0
        row D 23 "Pe acest Mac" "Old/Trips/Rome" Trips 5 "" 1
        row D 24 "Pe acest Mac" "Receipts" Bills 3 "" 1
    } >"$support/config.tsv"
    printf '2026-03-12 08:00\twarn\tfolder-gone\tOld/Trips/Rome\t\t\n' >"$support/history.tsv"
    ;;
sheet)
    {
        row D 11 Lucru "Inbox" Work 1234 "2026-03-12 08:05" 1
        row D 12 Lucru "Inbox/Projects" Work 310 "2026-03-12 08:05" 1
        row F 13 Lucru "Inbox/Projects/2024" Clients 88 "2026-03-11 17:40" 1
        row Y 14 Lucru "Archive/Clients" "Offer accepted" 57 "" 1
        row D 15 Lucru "Bills" Bills 9 "" 1
    } >"$support/config.tsv"
    ;;
*)
    echo "unknown shot: $2" >&2
    exit 2
    ;;
esac
cat >"$support/state.plist" <<EOT
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>lastScan</key><string>2026-03-12 09:00</string>
	<key>lastAuto</key><string>2026-03-12 14:05</string>
</dict>
</plist>
EOT
