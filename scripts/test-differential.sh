#!/usr/bin/env bash
# The differential: the same table of COM and registry cases printed by the native build and
# by the Windows build under Wine, compared against tests/differential/known_differences.txt.
# Run by test-windows.sh inside its Wine prefix; alone it makes a prefix of its own.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_windows
cd "$MEV_ROOT"
for preset in debug win64; do
  [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$MEV_JOBS" --target mev_differential >/dev/null
done
[ -n "${WINEPREFIX:-}" ] || mev_wine_prefix
export WINEDEBUG=${WINEDEBUG:--all}
out=$(mktemp -d)
./build/debug/bin/mev_differential >"$out/native.txt"
# The user's locale under Wine comes from the environment: en-US, as on a fresh simulated
# machine. Only a program that Wine itself failed to start gets one more try (wine-run.sh).
env LC_ALL=en_US.UTF-8 "$MEV_ROOT/scripts/wine-run.sh" build/win64/bin/mev_differential.exe \
  >"$out/wine.txt"
if ! awk -v known=tests/differential/known_differences.txt -f tests/differential/compare.awk \
    "$out/native.txt" "$out/wine.txt"; then
  echo "differential: the tables are in $out"
  exit 1
fi
rm -rf "$out"
