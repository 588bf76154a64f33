#!/usr/bin/env bash
# scripts/wine-run.sh against a stand-in for wine that fails as the cases say: only a start
# that Wine itself failed is tried again, and every other failure is the run's result.
set -u
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../scripts/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The stand-in: its first start behaves as $1 says, every later one prints "ran" and exits 0.
cat >"$work/wine" <<'STUB'
#!/usr/bin/env bash
count=$(( $(cat "$STUB_DIR/starts" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$STUB_DIR/starts"
if [ "$count" -gt 1 ]; then echo "ran $*"; exit 0; fi
case $STUB_FIRST in
  server) echo "wine: for some mysterious reason, the wine server never started." >&2; exit 1 ;;
  connect) echo "wine: a wine server seems to be running, but I cannot connect to it." >&2; exit 1 ;;
  client) echo "wine client error:1c: write: Bad file descriptor" >&2; exit 1 ;;
  test) echo "[  FAILED  ] Cases/LaterStarts.MoveAControlBackToItsDesignedPlace/ToTheEnd"; exit 1 ;;
  talked) echo "Running main()"; echo "wine client error:1c: write: Bad file descriptor" >&2; exit 1 ;;
  missing) echo "wine: cannot find L\"C:\\\\nothing.exe\"" >&2; exit 53 ;;
  crash) exit 3 ;;
esac
STUB
chmod +x "$work/wine"

# case, expected exit code, expected number of starts
while read -r name code starts; do
  rm -f "$work/starts"
  output=$(STUB_DIR=$work STUB_FIRST=$name MEV_WINE=$work/wine "$run" prog.exe --flag 2>&1)
  rc=$?
  got=$(cat "$work/starts")
  if [ "$rc" != "$code" ] || [ "$got" != "$starts" ]; then
    echo "FAILED $name: exit $rc (expected $code), $got starts (expected $starts)"
    echo "$output"
    failures=$((failures + 1))
  fi
done <<'CASES'
server 0 2
connect 0 2
client 0 2
test 1 1
talked 1 1
missing 53 1
crash 3 1
CASES

# A start that fails twice is a failure; the program's arguments reach it unchanged.
cat >"$work/wine" <<'STUB'
#!/usr/bin/env bash
echo "$@" >>"$STUB_DIR/arguments"
echo "wine: for some mysterious reason, the wine server failed to run." >&2
exit 1
STUB
rm -f "$work/arguments"
STUB_DIR=$work MEV_WINE=$work/wine "$run" "a b.exe" "c d" >/dev/null 2>&1
rc=$?
if [ "$rc" != 1 ] || [ "$(cat "$work/arguments")" != "$(printf 'a b.exe c d\na b.exe c d')" ]; then
  echo "FAILED twice: exit $rc, arguments $(cat "$work/arguments")"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "wine-run: all cases passed"
exit "$failures"
