// Memory blocks as the clipboard's users handle them.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/win_api.h"

namespace {

// Follows the lock count through 0, 2, 1 and 0, and then one unlock too many.
TEST(GlobalMemoryTest, MovableBlockCountsItsLocks) {
  HGLOBAL block = GlobalAlloc(GHND, 10);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 10u);
  // The lock count is the low part of the flags value, so the mask is needed before comparing.
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);

  auto* first = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(first[i], 0) << "GHND zeroes the block";
  void* second = GlobalLock(block);
  // A second lock raises the count but gives the same address, since a locked block stays where it
  // is.
  EXPECT_EQ(second, first);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(first), block);

  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  // A made-up error code, so that the NO_ERROR below must have been written by GlobalUnlock. FALSE
  // alone is ambiguous: it means either that the count reached 0 or that the block was not locked.
  SetLastError(12345);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked now, no failure";
  SetLastError(0);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_EQ(GlobalFree(block), nullptr);
}

// For fixed memory the handle is the pointer, so locking returns the same value and no unlock is
// needed before freeing.
TEST(GlobalMemoryTest, FixedBlockIsItsOwnAddress) {
  HGLOBAL block = GlobalAlloc(GPTR, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_EQ(GlobalSize(block), 4u);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemoryTest, ReallocatingKeepsTheContentAndTheMovableHandle) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "abcd", 4);
  GlobalUnlock(block);

  // The block is unlocked at this point, so its memory may move while the handle stays the same.
  // An address from an earlier lock would no longer be usable, so it is locked again below.
  HGLOBAL grown = GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_EQ(grown, block);
  EXPECT_EQ(GlobalSize(grown), 4096u);
  const auto* p = static_cast<const char*>(GlobalLock(grown));
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  // GMEM_ZEROINIT covers only the added part, bytes 4 to 4095; the last one stands for them.
  EXPECT_EQ(p[4095], 0);
  GlobalUnlock(grown);

  HGLOBAL shrunk = GlobalReAlloc(grown, 2, 0);
  ASSERT_EQ(shrunk, block);
  EXPECT_EQ(GlobalSize(shrunk), 2u);
  EXPECT_EQ(GlobalFree(shrunk), nullptr);
}

#ifndef _WIN32
// On Windows a stale handle is undefined behaviour; this runtime recognises it.
TEST(GlobalMemoryTest, StaleHandleIsRefused) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  ASSERT_EQ(GlobalFree(block), nullptr);
  // GlobalFree reports failure by returning the handle it was given, where success gives null.
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalReAlloc(block, 16, GMEM_MOVEABLE), nullptr);
}

TEST(GlobalMemoryTest, LockedBlockDoesNotMoveUnlessAllowed) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  void* address = GlobalLock(block);
  // Growing from 4 bytes to 1 MiB with no flags gives no permission to move a locked block, so the
  // call fails and leaves the block as it was.
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
  // This check takes a second lock, which is why two unlocks follow.
  EXPECT_EQ(GlobalLock(block), address) << "the holder's address stays valid";
  GlobalUnlock(block);
  GlobalUnlock(block);
  EXPECT_EQ(GlobalFree(block), nullptr);
}
#endif

}  // namespace
