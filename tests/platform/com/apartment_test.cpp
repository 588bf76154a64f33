// Apartment initialisation is counted per thread and keeps its first model.
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/com.h"

namespace {
TEST(Apartment, CountsAndKeepsItsModel) {
  std::thread worker([] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "already initialised";
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();
    // Fully uninitialised: a new model may be chosen.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  });
  worker.join();
}

TEST(Apartment, TaskMemoryResizes) {
  auto* p = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(p, nullptr);
  p[0] = 'x';
  p = static_cast<char*>(CoTaskMemRealloc(p, 4096));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 'x') << "resizing keeps the contents";
  CoTaskMemFree(p);
  CoTaskMemFree(nullptr);
}
}  // namespace
