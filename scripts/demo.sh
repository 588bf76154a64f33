#!/usr/bin/env bash
# The main job: builds everything, registers the sample add-in mevPellorn in a fresh simulated
# machine (a temporary folder) and runs the road of one click in the simulated Outlook.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_build release
bin=$MEV_ROOT/build/release/bin

export MEV_MACHINE
MEV_MACHINE=$(mktemp -d)
trap 'rm -rf "$MEV_MACHINE"' EXIT

echo "== Outlook is installed in a fresh simulated machine"
echo "host outlook" | "$bin/mevhost" run - >/dev/null
echo
echo "== mevPellorn is registered"
"$bin/mevregsvr" "$bin/mevPellorn.so"
echo
echo "== The road of one click in Outlook ($MEV_ROOT/examples/outlook_one_click.scenario)"
"$bin/mevhost" run "$MEV_ROOT/examples/outlook_one_click.scenario"
echo
echo "== mevPellorn is unregistered"
"$bin/mevregsvr" /u "$bin/mevPellorn.so"
echo
echo "== The inspector's bars, drawn as Office 2003 draws them (the README's picture)"
"$MEV_ROOT/scripts/bars-picture.sh"
