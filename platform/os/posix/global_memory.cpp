// Memory blocks with the Global* functions. A fixed block's handle is its address; a movable
// block's handle is a number that never repeats (and is never an address), so a stale
// handle is recognised instead of reaching freed memory. Blocks live in one process-wide
// table.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/os/win_api.h"

namespace {

struct Block {
  std::unique_ptr<std::byte[]> data;
  size_t size = 0;
  size_t capacity = 0;
  UINT flags = 0;
  UINT locks = 0;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<const void*, Block> blocks;           // by handle
  std::unordered_map<const void*, const void*> byAddress;  // movable blocks: address -> handle
  uintptr_t nextToken = 1;
};

// Never destroyed: blocks owned by the clipboard may be freed during static destruction.
Table& table() {
  static Table* t = new Table;
  return *t;
}

bool isMovable(UINT flags) {
  return (flags & GMEM_MOVEABLE) != 0;
}

std::unique_ptr<std::byte[]> allocate(size_t bytes, bool zero) {
  // One byte at least, so that an empty block still has an address of its own.
  auto data =
      std::unique_ptr<std::byte[]>(new (std::nothrow) std::byte[std::max<size_t>(bytes, 1)]);
  if (data && zero) std::memset(data.get(), 0, std::max<size_t>(bytes, 1));
  return data;
}

Block* find(Table& t, HGLOBAL memory) {
  auto it = t.blocks.find(memory);
  return it == t.blocks.end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  Table& t = table();
  auto data = allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard lock(t.mutex);
  const void* handle = data.get();
  if (isMovable(flags)) {
    handle = reinterpret_cast<const void*>(t.nextToken++ << 4 | 0x4);
    t.byAddress.emplace(data.get(), handle);
  }
  t.blocks.emplace(handle, Block{std::move(data), bytes, std::max<size_t>(bytes, 1),
                                 flags & (GMEM_MOVEABLE | GMEM_DDESHARE), 0});
  return const_cast<void*>(handle);
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = find(t, memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (flags & GMEM_MODIFY) {
    // Attributes only. A fixed block is not turned into a movable one: its handle is its
    // address, which callers may already hold.
    block->flags = (block->flags & ~GMEM_DDESHARE) | (flags & GMEM_DDESHARE);
    return memory;
  }
  if (bytes <= block->capacity) {
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
      std::memset(block->data.get() + block->size, 0, bytes - block->size);
    block->size = bytes;
    return memory;
  }
  // Growing moves the data. A locked movable block, or a fixed block, may only move when the
  // caller allows it, since a caller holds its address.
  const bool mayMove =
      (flags & GMEM_MOVEABLE) != 0 || (isMovable(block->flags) && block->locks == 0);
  if (!mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto data = allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(data.get(), block->data.get(), block->size);
  if (isMovable(block->flags)) {
    t.byAddress.erase(block->data.get());
    t.byAddress.emplace(data.get(), memory);
    block->data = std::move(data);
    block->size = bytes;
    block->capacity = bytes;
    return memory;
  }
  Block moved{std::move(data), bytes, bytes, block->flags, 0};
  const void* handle = moved.data.get();
  t.blocks.erase(memory);
  t.blocks.emplace(handle, std::move(moved));
  return const_cast<void*>(handle);
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  if (!memory) return nullptr;
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = find(t, memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  if (isMovable(block->flags)) t.byAddress.erase(block->data.get());
  t.blocks.erase(memory);
  return nullptr;
}

void* GlobalLock(HGLOBAL memory) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = find(t, memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (isMovable(block->flags) && (block->locks & GMEM_LOCKCOUNT) != GMEM_LOCKCOUNT) ++block->locks;
  return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = find(t, memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!isMovable(block->flags)) return TRUE;
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--block->locks == 0) {
    SetLastError(NO_ERROR);
    return FALSE;
  }
  return TRUE;
}

size_t GlobalSize(HGLOBAL memory) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = find(t, memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return block->size;
}

UINT GlobalFlags(HGLOBAL memory) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  Block* block = find(t, memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GMEM_INVALID_HANDLE;
  }
  return (block->flags & GMEM_DDESHARE) | (block->locks & GMEM_LOCKCOUNT);
}

HGLOBAL GlobalHandle(const void* pointer) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (auto it = t.byAddress.find(pointer); it != t.byAddress.end())
    return const_cast<void*>(it->second);
  if (t.blocks.count(pointer)) return const_cast<void*>(pointer);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}
