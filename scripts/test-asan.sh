#!/usr/bin/env bash
# The native suite under AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_build asan
cd "$MEV_ROOT"
ctest --preset asan -j "$MEV_JOBS"
