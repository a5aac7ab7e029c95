#!/usr/bin/env bash
# Runs the tests of the main build and the sanitized mail checks side by side: the checks are
# mostly fuzz runs of a fixed length on a few cores, which would otherwise add their length to
# the whole. Each suite's report is printed whole once it ends; the exit status fails when
# either suite failed.
set -uo pipefail
build=$1
sanitized=$2
jobs=$3

sanitized_jobs=$(( jobs / 2 + 1 ))
log=$(mktemp)
trap 'rm -f "$log"' EXIT

(cd "$sanitized" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure \
  -L 'mail|fuzz|sanitized' -j "$sanitized_jobs" --timeout 600) >"$log" 2>&1 &
sanitized_pid=$!

(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600)
main_status=$?

wait "$sanitized_pid"
sanitized_status=$?
echo
echo "== The sanitized mail checks ($sanitized)"
cat "$log"

if (( main_status != 0 || sanitized_status != 0 )); then
  echo "FAILED: main tests exit $main_status, sanitized checks exit $sanitized_status" >&2
  exit 1
fi
