#!/usr/bin/env bash
# The fuzz targets under libFuzzer with the sanitizers (clang): each runs a short, fixed time
# from the corpus in fuzz/corpus/ (MEV_FUZZ_SECONDS, default 15). They come from the sanitizer
# build (preset "asan", as test-asan.sh makes it), or from MEV_FUZZ_PRESET=fuzz, optimised and
# with only the targets and their libraries, for long runs. A crash, a sanitizer report or a
# broken round trip fails the step; libFuzzer prints the input. The corpus is also replayed by
# the suites of scripts/test.sh and scripts/test-asan.sh.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_fuzz
preset=${MEV_FUZZ_PRESET:-asan}
if [ "$preset" = asan ]; then
  mev_build_asan
else
  mev_build "$preset"
fi
cd "$MEV_ROOT"
seconds=${MEV_FUZZ_SECONDS:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_target() {
  local corpus=$1 target=$2 work=$3 seconds=$4
  mkdir -p "$work/$corpus" "$work/$corpus-found"
  if "$MEV_FUZZ_BIN/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -rss_limit_mb=2048 -artifact_prefix="$work/$corpus-found/" \
      "$work/$corpus" "$MEV_ROOT/fuzz/corpus/$corpus" >"$work/$corpus.log" 2>&1; then
    echo "== $target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$corpus.log" |
      grep -o '[0-9]*$' || echo ?) inputs, nothing found"
  else
    echo "== $target: FOUND"
    tail -n 60 "$work/$corpus.log"
    return 1
  fi
}
export -f run_target
export MEV_ROOT
export MEV_FUZZ_BIN=$MEV_ROOT/build/$preset/bin
# The targets run $MEV_JOBS at a time.
for t in fuzz/corpus/*/; do
  corpus=$(basename "$t")
  echo "$corpus ${corpus}_fuzz"
done | xargs -P "$MEV_JOBS" -L 1 bash -c 'run_target "$0" "$1" "'"$work"'" "'"$seconds"'"'
