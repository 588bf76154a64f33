#!/usr/bin/env bash
# The main job with the Windows build under Wine: the sample DLL registered with Wine's own
# regsvr32, and the road of one click run by the simulated Outlook started as a Windows
# program. `demo-windows.sh win32` does it with the i686 build, the 32-bit regsvr32 and
# 32-bit programs throughout, as 32-bit Office sees the add-in. Needs that build
# (./scripts/test-windows.sh makes both) and uses the Wine prefix in WINEPREFIX, or a fresh one.
source "$(dirname "$0")/lib.sh"
preset=${1:-win64}
case $preset in
  win64) system='C:\windows\system32' ;;
  win32) system='C:\windows\syswow64' ;;
  *) echo "usage: demo-windows.sh [win64|win32]" >&2; exit 2 ;;
esac
bin=$MEV_ROOT/build/$preset/bin
[ -f "$bin/mevPellorn.dll" ] || { mev_need_native; mev_need_windows; mev_build "$preset"; }
[ -n "${WINEPREFIX:-}" ] || mev_wine_prefix
export WINEDEBUG=-all

profiles=$(mktemp -d)
dll=$(winepath -w "$bin/mevPellorn.dll")
echo "== Outlook is installed in the Wine prefix ($preset)"
echo "host outlook" | wine "$bin/mevhost.exe" run - --machine "$(winepath -w "$profiles")" >/dev/null
echo
echo "== $system\\regsvr32 registers mevPellorn.dll"
wine "$system\\regsvr32.exe" /s "$dll"
wine "$system\\reg.exe" query 'HKCR\mevPellorn.MEV_Pellorn\CLSID' >/dev/null
echo
echo "== The road of one click in Outlook, under Wine"
status=0
wine "$bin/mevhost.exe" run "$(winepath -w "$MEV_ROOT/examples/outlook_one_click.scenario")" \
  --machine "$(winepath -w "$profiles")" | tr -d '\r' || status=$?
echo
echo "== regsvr32 /u removes it again"
wine "$system\\regsvr32.exe" /s /u "$dll"
rm -rf "$profiles"
exit $status
