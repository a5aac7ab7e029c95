#!/bin/sh
# Prepares the support folder DIR for the labeling shots (LabelingShot.qml): the demo mailbox,
# and with "done" an engine that answers the labeling run with folders of three accounts, one
# of them gone and one with messages it could not label.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 DIR [done]" >&2; exit 2; }
home=$1
here=$(dirname "$0")
python3 "$here/../demo/make_demo_mailbox.py" "$home/Mailbox" >/dev/null
[ "${2:-}" = done ] || exit 0
answer='OK\t1284'
row() { answer="$answer\\n$1"; }
row 'R\tInbox\t912\t0\tLucru\t40\t952\tLucru'
row 'R\tInbox/Clienți/Arhivă 2019–2021 (proiecte închise, facturi și corespondență)\t57\t0\tLucru\t3\t60\tClienți'
row 'R\tSent Items\t188\t3\tLucru\t0\t191\t2023,2024,2025'
row 'E\tProiecte vechi\tnot found\tLucru'
row 'R\tInbox\t120\t0\tana.ionescu@example.net\t0\t120\tana.ionescu'
row 'R\tNewsletters\t0\t0\tana.ionescu@example.net\t75\t75\tNewsletters'
row 'R\tInbox\t7\t0\tPe acest Mac\t0\t7\tPe acest Mac'
row 'R\tImport\t0\t0'
printf 'apply\tanswer\t%s\n' "$answer" >"$home/Mailbox/standin-faults.tsv"
