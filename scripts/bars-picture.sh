#!/usr/bin/env bash
# Draws the bars of a mail's inspector with mevPellorn loaded, as Office 2003 draws them:
# docs/pictures/inspector-bars.svg, and the PNG that the README shows (rsvg-convert, Debian's
# librsvg2-bin). The demo runs it; run it alone to make the picture again.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_packages librsvg2-bin
mev_build release
bin=$MEV_ROOT/build/release/bin
out=$MEV_ROOT/docs/pictures

export MEV_MACHINE
MEV_MACHINE=$(mktemp -d)
trap 'rm -rf "$MEV_MACHINE"' EXIT
echo "host outlook" | "$bin/mevhost" run - >/dev/null
"$bin/mevregsvr" /s "$bin/mevPellorn.so"
mkdir -p "$out"
"$bin/mevhost" show --svg "$out/inspector-bars.svg" "$MEV_ROOT/examples/outlook_inspector_bars.scenario"
rsvg-convert "$out/inspector-bars.svg" -o "$out/inspector-bars.png"
echo "$out/inspector-bars.png"
"$bin/mevregsvr" /s /u "$bin/mevPellorn.so"
