#!/usr/bin/env bash
# Ctrl-C in mevhost shell while it waits for a line: the host shuts down as at quit (the
# add-ins hear it, the ledger is written) and the shell ends. Arguments: MEVHOST WORK.
set -euo pipefail
mevhost=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
mkfifo "$work/in"
"$mevhost" shell --machine "$work/machine" <"$work/in" >"$work/out" 2>&1 &
pid=$!
exec 3>"$work/in"
printf 'host excel\nstart\n' >&3
for _ in $(seq 200); do
  grep -q "Excel 11 starts" "$work/out" && break
  sleep 0.05
done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
exec 3>&-
cat "$work/out"
[ "$status" -eq 0 ] || { echo "exit $status"; exit 1; }
grep -q "interrupted: the host shuts down" "$work/out"
grep -q "ledger: 0 references" "$work/out"
grep -q "Excel has quit" "$work/out"
rm -rf "$work"
