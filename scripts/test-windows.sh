#!/usr/bin/env bash
# Builds both Windows targets with mingw-w64 and runs the tests of both under Wine: the
# x86_64 build with wine64, the i686 build (the DLL that 32-bit Office loads) with wine32,
# each in a fresh prefix of its own, both at once; then the main job with each build.
# Debian packages: g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64
# wine32 (of the i386 architecture)
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_windows
# The forms are converted by the native build's mevform when test.sh made one; otherwise each
# Windows build makes its own natively.
tools=()
[ -x "$MEV_ROOT/build/debug/bin/mevform" ] && tools=(-DMEV_HOST_TOOLS_DIR="$MEV_ROOT/build/debug/bin")
mev_build win64 "${tools[@]}"
mev_build win32 "${tools[@]}"
cd "$MEV_ROOT"
# The two suites share nothing (a registry each), so they run side by side. Inside a suite the
# tests run one at a time: under Wine every program of a prefix shares its registry, where the
# test add-in's settings (one that throws, one that is slow) would reach a test beside it.
mev_wine_prefix
prefix64=$WINEPREFIX
mev_wine_prefix
prefix32=$WINEPREFIX
# Every failing test fails the run. A program that Wine itself failed to start gets one more
# try from the emulator, scripts/wine-run.sh, which recognises that case alone.
WINEPREFIX=$prefix64 ctest --preset win64 -j 1 >"$prefix64.log" 2>&1 &
run64=$!
WINEPREFIX=$prefix32 ctest --preset win32 -j 1 >"$prefix32.log" 2>&1 &
run32=$!
status=0
wait $run64 || status=1
wait $run32 || status=1
echo "== x86_64 tests under Wine"
cat "$prefix64.log"
echo "== i686 tests under Wine (wine32)"
cat "$prefix32.log"
[ $status -eq 0 ] || exit 1
# The COM runtime and the registry case by case against the system's under Wine.
WINEPREFIX=$prefix64 "$MEV_ROOT/scripts/test-differential.sh"
# The main job with the Windows builds: regsvr32 registers the sample, mevhost.exe is Outlook.
WINEPREFIX=$prefix64 "$MEV_ROOT/scripts/demo-windows.sh" win64
WINEPREFIX=$prefix32 "$MEV_ROOT/scripts/demo-windows.sh" win32
