#!/usr/bin/env bash
# Sets up, builds and runs every native test.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_build debug
cd "$MEV_ROOT"
ctest --preset debug -j "$MEV_JOBS"
