#pragma once
// Under Wine the host calls that a build-up makes still depend on what earlier test programs
// left in the prefix's shared registry, which the tests do not isolate yet: the tests that
// count those calls run natively and under the sanitizers, where each test has a registry of
// its own.
#include <gtest/gtest.h>

#ifdef _WIN32
#define MEV_COUNTS_HOST_CALLS() \
  GTEST_SKIP() << "counts host calls, which under Wine depend on the shared registry"
#else
#define MEV_COUNTS_HOST_CALLS() static_cast<void>(0)
#endif
