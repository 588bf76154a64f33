#!/usr/bin/env bash
# The fault sweep of every scenario in examples/ and tests/ that loads an add-in: each call
# its add-ins make into the host fails in turn, under the sanitizers (the build of
# scripts/test-asan.sh). Fails when a run did not survive.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_fuzz
mev_build_asan
cd "$MEV_ROOT"
bin=$MEV_ROOT/build/asan/bin
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT

status=0
while IFS= read -r scenario; do
  # A scenario whose add-in misbehaves on purpose says so in a line "# sweep: skip, WHY".
  if why=$(grep -m1 -E '^# sweep: skip' "$scenario"); then
    echo "== $scenario: not swept (${why#\# sweep: skip, })"
    continue
  fi
  rm -rf "$machine" && mkdir -p "$machine"
  if grep -qE '^[[:space:]]*register ' "$scenario"; then
    : # it registers its add-in itself
  elif grep -q 'mevPellorn' "$scenario"; then
    # The sample, registered beforehand as an installer does (scripts/demo.sh).
    echo "host outlook" | "$bin/mevhost" run - --machine "$machine" >/dev/null
    MEV_MACHINE=$machine "$bin/mevregsvr" "$bin/mevPellorn.so" >/dev/null
  else
    continue  # no add-in: nothing to sweep
  fi
  echo "== $scenario"
  "$bin/mevhost" sweep "$scenario" --machine "$machine" --jobs "$MEV_JOBS" || status=1
done < <(find examples tests -name '*.scenario' | sort)
exit $status
