#!/usr/bin/env bash
# The main job with the Windows build under Wine: the sample DLL registered with Wine's own
# regsvr32, and the road of one click run by the simulated Outlook started as a Windows
# program. Needs the win64 build (./scripts/test-windows.sh makes it) and uses the Wine prefix
# in WINEPREFIX, or a fresh one.
source "$(dirname "$0")/lib.sh"
bin=$MEV_ROOT/build/win64/bin
[ -f "$bin/mevPellorn.dll" ] || { mev_need_native; mev_need_windows; mev_build win64; }
[ -n "${WINEPREFIX:-}" ] || mev_wine_prefix
export WINEDEBUG=-all

profiles=$(mktemp -d)
dll=$(winepath -w "$bin/mevPellorn.dll")
echo "== Outlook is installed in the Wine prefix"
echo "host outlook" | wine "$bin/mevhost.exe" run - --machine "$(winepath -w "$profiles")" >/dev/null
echo
echo "== regsvr32 registers mevPellorn.dll"
wine regsvr32 /s "$dll"
wine reg query 'HKCR\mevPellorn.MEV_Pellorn\CLSID' >/dev/null
echo
echo "== The road of one click in Outlook, under Wine"
status=0
wine "$bin/mevhost.exe" run "$(winepath -w "$MEV_ROOT/examples/outlook_one_click.scenario")" \
  --machine "$(winepath -w "$profiles")" | tr -d '\r' || status=$?
echo
echo "== regsvr32 /u removes it again"
wine regsvr32 /s /u "$dll"
rm -rf "$profiles"
exit $status
