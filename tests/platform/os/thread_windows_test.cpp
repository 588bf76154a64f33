// A thread's top-level windows as an add-in looking for its host's main window sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/top_level_window.h"

namespace {

using mev::os::TopLevelWindow;

// The LPARAM carries the address of the caller's vector, which is valid because the enumeration
// finishes before EnumThreadWindows returns. TRUE asks for the next window.
BOOL CALLBACK collect(HWND w, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
  return TRUE;
}

BOOL CALLBACK countAndStop(HWND, LPARAM p) {
  ++*reinterpret_cast<int*>(p);
  return FALSE;
}

std::vector<HWND> threadWindows(DWORD thread) {
  std::vector<HWND> found;
  EnumThreadWindows(thread, collect, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool contains(const std::vector<HWND>& list, HWND w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

// The size passed to GetClassNameA includes the terminator, so at most max - 1 characters come
// back: "XLMAIN" with max 4 gives "XLM". The buffer has at least one byte, and a failed call,
// which returns 0, gives an empty string.
std::string className(HWND w, int max = 256) {
  std::string buffer(static_cast<size_t>(std::max(max, 1)), '\0');
  const int n = GetClassNameA(w, buffer.data(), max);
  return buffer.substr(0, static_cast<size_t>(std::max(n, 0)));
}

TEST(ThreadWindowsTest, EnumerationFindsTheThreadsWindowsOnly) {
  TopLevelWindow excel("XLMAIN");
  TopLevelWindow visio("VISIOA");

  // Another thread with a window of its own, alive until this thread has looked (a thread's
  // windows end with it on Windows).
  std::mutex mutex;
  std::condition_variable changed;
  HWND elsewhere = nullptr;
  DWORD otherThread = 0;
  bool looked = false;
  std::thread other([&] {
    TopLevelWindow window("OtherThreadWindow");
    // The lock is held from here until the wait releases it, so the main thread can't see the
    // handle before the thread id is stored as well. The wait then keeps the window alive.
    std::unique_lock lock(mutex);
    elsewhere = window.Handle();
    otherThread = GetCurrentThreadId();
    changed.notify_all();
    changed.wait(lock, [&] { return looked; });
  });
  {
    std::unique_lock lock(mutex);
    // The predicate covers the case where the other thread has already notified before this wait
    // begins.
    changed.wait(lock, [&] { return elsewhere != nullptr; });
  }

  const auto mine = threadWindows(GetCurrentThreadId());
  EXPECT_TRUE(contains(mine, excel.Handle()));
  EXPECT_TRUE(contains(mine, visio.Handle()));
  EXPECT_FALSE(contains(mine, elsewhere));
  EXPECT_TRUE(contains(threadWindows(otherThread), elsewhere));
  EXPECT_NE(otherThread, GetCurrentThreadId());
  {
    // Setting the flag under the mutex keeps the wake-up from being lost between the other
    // thread's test and its wait. The join must follow, because that thread uses this function's
    // locals.
    std::lock_guard lock(mutex);
    looked = true;
  }
  changed.notify_all();
  other.join();
}

TEST(ThreadWindowsTest, CallbackStopsTheEnumeration) {
  TopLevelWindow a("FirstWindow");
  TopLevelWindow b("SecondWindow");
  int calls = 0;
  // EnumThreadWindows passes on the callback's FALSE, and although two windows exist the callback
  // runs once.
  const BOOL completed =
      EnumThreadWindows(GetCurrentThreadId(), countAndStop, reinterpret_cast<LPARAM>(&calls));
  EXPECT_FALSE(completed);
  EXPECT_EQ(calls, 1);
}

TEST(ThreadWindowsTest, ClassNameIsReadUpToTheBuffer) {
  // 255 characters and the terminator fill className's default buffer of 256 exactly.
  const std::string longest(255, 'C');
  TopLevelWindow excel("XLMAIN");
  TopLevelWindow widest(longest);
  struct Case {
    HWND window;
    int max;
    std::string expected;
  };
  // With max 1 there is room for the terminator alone, so the expected name is empty.
  const Case cases[] = {
      {excel.Handle(), 256, "XLMAIN"},
      {excel.Handle(), 4, "XLM"},
      {excel.Handle(), 1, ""},
      {widest.Handle(), 256, longest},
  };
  for (const Case& c : cases) EXPECT_EQ(className(c.window, c.max), c.expected) << c.max;
}

TEST(ThreadWindowsTest, DestroyedWindowIsGone) {
  HWND handle;
  {
    TopLevelWindow w("ShortLived");
    handle = w.Handle();
    EXPECT_TRUE(IsWindow(handle));
  }
  EXPECT_FALSE(IsWindow(handle));
  char buffer[16] = "unchanged";
  // A handle that no longer names a window makes the call fail with length 0.
  EXPECT_EQ(GetClassNameA(handle, buffer, sizeof buffer), 0);
  EXPECT_FALSE(contains(threadWindows(GetCurrentThreadId()), handle));
}

TEST(ThreadWindowsTest, ClassNameMustFitTheSystemsLimit) {
  EXPECT_THROW(TopLevelWindow(""), std::runtime_error);
  // 256 characters is one more than the longest name accepted in the test above.
  EXPECT_THROW(TopLevelWindow(std::string(256, 'x')), std::runtime_error);
}

}  // namespace
