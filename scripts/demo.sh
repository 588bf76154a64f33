#!/usr/bin/env bash
# Sets up, builds and runs the main job.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_build release
"$MEV_ROOT/build/release/bin/mevhost" --version
