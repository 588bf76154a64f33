#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator through which ctest and the test scripts
# start the programs of the Windows build. When Wine itself failed to start the program (its
# server did not come up for it), the program gets one more try. That case is recognised
# exactly: the program wrote nothing, Wine ended with an error, and Wine's error output holds
# one of the errors of its start-up. Every other failure is the program's own and is its
# result.
set -u
# What Wine's loader writes when it cannot start or reach its server.
readonly start_failure='^wine: (for some mysterious reason, the wine server (never started|failed to run)\.|a wine server seems to be running, but I cannot connect to it\.|could not exec wineserver)|^wine client error:[0-9a-f]+: '
wine=${MEV_WINE:-wine}

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for try in 1 2; do
  # The program's output goes on at once (a test that hangs shows how far it came); Wine's
  # and the program's error output follows when it has ended.
  "$wine" "$@" 2>"$err" | tee "$out"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ] && [ "$try" -eq 1 ] && [ ! -s "$out" ] &&
    grep -qE "$start_failure" "$err"; then
    cat "$err" >&2
    echo "wine-run: Wine failed to start $1; it gets one more try" >&2
    continue
  fi
  cat "$err" >&2
  exit "$status"
done
