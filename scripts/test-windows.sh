#!/usr/bin/env bash
# Builds both Windows targets with mingw-w64 and runs the x86_64 tests under Wine.
# Debian packages: g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_windows
# The forms are converted by the native build's mevform when test.sh made one; otherwise each
# Windows build makes its own natively.
tools=()
[ -x "$MEV_ROOT/build/debug/bin/mevform" ] && tools=(-DMEV_HOST_TOOLS_DIR="$MEV_ROOT/build/debug/bin")
mev_build win64 "${tools[@]}"
mev_build win32 "${tools[@]}"
mev_wine_prefix
cd "$MEV_ROOT"
# Every failing test fails the run. A program that Wine itself failed to start gets one more
# try from the emulator, scripts/wine-run.sh, which recognises that case alone.
ctest --preset win64 -j "$MEV_JOBS"
# The COM runtime and the registry case by case against the system's under Wine.
"$MEV_ROOT/scripts/test-differential.sh"
# The main job with the Windows build: regsvr32 registers the sample, mevhost.exe is Outlook.
"$MEV_ROOT/scripts/demo-windows.sh"
wineserver -k || true
