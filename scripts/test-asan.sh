#!/usr/bin/env bash
# The native suite under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang (the
# build that also links the fuzz targets with libFuzzer, for scripts/test-fuzz.sh).
source "$(dirname "$0")/lib.sh"
mev_need_native
mev_need_fuzz
mev_build_asan
cd "$MEV_ROOT"
ctest --preset asan -j "$MEV_JOBS"
