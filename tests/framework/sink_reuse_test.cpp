// A freed sink's address given to another control's new sink, as any allocator may do. This
// program hands every freed block of a sink's size to the next allocation of that size, so
// the reuse happens at once and on every platform; the sanitizers delay reuse, which is why
// it is a program of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/bars/event_sink.h"
#include "framework/host/host_calls.h"
#include "tests/framework/bar_fixture.h"

namespace {

bool parking = false;        // set while a test wants freed sinks' blocks handed out again
void* parked = nullptr;      // the last freed block of a sink's size
std::size_t parkedSize = 0;  // the size it was allocated with

// Every block carries its size in front of it, so that a delete that is not told the size (as
// compilers without sized deallocation call it) still knows it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  if (parked != nullptr && size == parkedSize) {
    void* block = parked;
    parked = nullptr;
    return block;
  }
  auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (raw == nullptr) throw std::bad_alloc();
  std::memcpy(raw, &size, sizeof size);
  return raw + kHeader;
}

void Free(void* block) noexcept {
  if (block == nullptr) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
  std::size_t size = 0;
  std::memcpy(&size, raw, sizeof size);
  if (parking && parked == nullptr && size == sizeof(mev::TmevEventSink)) {
    parked = block;
    parkedSize = size;
    return;
  }
  std::free(raw);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  Free(block);
}
void operator delete[](void* block) noexcept {
  Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Free(block);
}

namespace mev::test {
namespace {

class SinkReuseTest : public BarHostTest {
 protected:
  void SetUp() override { Boot(); }
  void TearDown() override {
    parking = false;
    if (parked != nullptr) std::free(static_cast<unsigned char*>(parked) - kHeader);
    parked = nullptr;
  }

  // A button whose clicks are counted in Clicks.
  TmevCommandBarButton& CountedButton(TmevCommandBar& bar, const char* caption, int& Clicks) {
    TmevCommandBarButton& button = AddButton(bar, caption);
    button.OnClick = vcl::TNotifyEvent([&Clicks](vcl::TObject*) { ++Clicks; });
    return button;
  }
};

TEST_F(SinkReuseTest, AClickReachesTheControlWhoseSinkTookAFreedSinksAddress) {
  TmevCommandBar& bar = NewBar("Reuse", true);
  int firstClicks = 0;
  int secondClicks = 0;
  TmevCommandBarButton& first = CountedButton(bar, "First", firstClicks);
  Build(bar);
  const TmevEventSink* freed = first.FSink;
  ASSERT_NE(freed, nullptr);

  // The user deletes the first button: the host lets go of its sink, which ends.
  parking = true;
  host_calls::Call(first.FHostControl.get(), "Delete");
  EXPECT_EQ(first.FSink, nullptr);
  EXPECT_TRUE(Module().FEventSinks.empty());

  // The second button's sink is given the freed sink's address.
  TmevCommandBarButton& second = CountedButton(bar, "Second", secondClicks);
  PlaceControl(second, bar, nullptr);
  ASSERT_EQ(second.FSink, freed) << "the allocator did not hand out the freed block";
  parking = false;

  // The first button is placed again (the next build-up); it has no old sink to disconnect.
  PlaceControl(first, bar, nullptr);
  ASSERT_NE(first.FSink, nullptr);
  EXPECT_EQ(Module().FEventSinks.size(), 2u);

  HostControl(second.StoredOfficeTag())->UserClick();
  HostControl(first.StoredOfficeTag())->UserClick();
  EXPECT_EQ(secondClicks, 1);
  EXPECT_EQ(firstClicks, 1);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace mev::test
