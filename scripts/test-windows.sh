#!/usr/bin/env bash
# Builds both Windows targets with mingw-w64 and runs the x86_64 tests under Wine.
# Debian packages: g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine64
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_windows
mev_build win64
mev_build win32
mev_wine_prefix
cd "$MEV_ROOT"
# Every failing test fails the run. A program that Wine itself failed to start gets one more
# try from the emulator, scripts/wine-run.sh, which recognises that case alone.
ctest --preset win64 -j "$MEV_JOBS"
# The main job with the Windows build: regsvr32 registers the sample, mevhost.exe is Outlook.
"$MEV_ROOT/scripts/demo-windows.sh"
wineserver -k || true
