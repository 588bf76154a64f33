// The clipboard as an application sees it: who may open it, what it owns, which formats it
// offers and how the text formats are made from each other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ole/strings.h"
#include "platform/os/bitmap_handle.h"
#include "platform/os/metafile.h"
#include "platform/os/top_level_window.h"
#include "platform/os/win_api.h"
#include "tests/platform/os/small_metafile.h"

namespace {

// Copies size bytes into a new movable block, the kind the clipboard requires for memory handles.
// The caller owns the result until SetClipboardData accepts it; after that the clipboard frees it.
HGLOBAL blockWith(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  void* p = GlobalLock(block);
  std::memcpy(p, bytes, size);
  // Unlocked before it is returned, since a block must not be locked when it is handed to the
  // clipboard.
  GlobalUnlock(block);
  return block;
}

// The extra byte is the terminator that c_str() guarantees, so "kept" becomes a block of 5 bytes.
HGLOBAL narrowBlock(const std::string& text) {
  return blockWith(text.c_str(), text.size() + 1);
}

// GlobalAlloc counts bytes, not characters: "unicode" has 7 characters plus a terminator, which
// makes 8 * 2 = 16 bytes.
HGLOBAL wideBlock(const mev::WideString& text) {
  return blockWith(text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
}

std::string readNarrow(HANDLE data) {
  if (!data) return "<none>";
  const char* p = static_cast<const char*>(GlobalLock(data));
  // strnlen stops at the block's end, so a block without a terminator is not read past its size.
  std::string text(p, strnlen(p, GlobalSize(data)));
  GlobalUnlock(data);
  return text;
}

// Copies the whole block before unlocking it, then cuts the copy at its first zero.
mev::WideString readWide(HANDLE data) {
  if (!data) return mev::ToWide("<none>");
  const OLECHAR* p = static_cast<const OLECHAR*>(GlobalLock(data));
  mev::WideString text(p, GlobalSize(data) / sizeof(OLECHAR));
  GlobalUnlock(data);
  // Without a zero, find gives npos and substr keeps the full text.
  return text.substr(0, text.find(OLECHAR{0}));
}

// Unlike the text readers this keeps zeros and everything after them. The result can be longer
// than what was stored, because GlobalSize may report a rounded-up size.
std::vector<BYTE> blockBytes(HANDLE data) {
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(data));
  std::vector<BYTE> bytes(p, p + GlobalSize(data));
  GlobalUnlock(data);
  return bytes;
}

// The clipboard is shared by the whole session, so each test has to start from an empty, closed
// one and leave none of its data behind.
class ClipboardTest : public ::testing::Test {
 protected:
  // Emptying also makes the fixture's window the owner. The clipboard is closed again because the
  // tests open it themselves.
  void SetUp() override {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(EmptyClipboard());
    CloseClipboard();
  }
  void TearDown() override {
    // A failed ASSERT returns from a test at once and can leave the clipboard open. The first
    // check notices that and goes straight to emptying and closing; otherwise the clipboard is
    // opened here first.
    if (GetOpenClipboardWindow() == FWindow.Handle() || Open()) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  // Opens on behalf of a real window: emptying after an open with a null window leaves no owner,
  // and SetClipboardData then fails on Windows.
  BOOL Open() { return OpenClipboard(FWindow.Handle()); }

  // As a member the window outlives TearDown, so its handle is still valid for the final open and
  // empty.
  mev::os::TopLevelWindow FWindow{"MevClipboardTestWindow"};
};

TEST_F(ClipboardTest, AnotherThreadCannotOpenItWhileItIsOpen) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(GetOpenClipboardWindow(), FWindow.Handle());
  // Starts as the opposite of the expected result, so the check passes only if the thread really
  // stored its answer.
  BOOL openedMeanwhile = TRUE;
  // The join comes before the read of openedMeanwhile, so there is no race on it, and the
  // clipboard is still open here for the thread's whole life.
  std::thread([&] { openedMeanwhile = OpenClipboard(nullptr); }).join();
  EXPECT_FALSE(openedMeanwhile);
  ASSERT_TRUE(CloseClipboard());

  BOOL openedAfter = FALSE;
  std::thread([&] {
    openedAfter = OpenClipboard(nullptr);
    // The thread that opened the clipboard has to close it, or TearDown on the main thread could
    // not open it.
    if (openedAfter) CloseClipboard();
  }).join();
  EXPECT_TRUE(openedAfter);
}

// Ownership comes from EmptyClipboard, not from opening, and it lasts after the clipboard is
// closed.
TEST_F(ClipboardTest, EmptyingMakesTheOpeningWindowTheOwner) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), FWindow.Handle());
}

TEST_F(ClipboardTest, CallsThatNeedItOpenFailWhenItIsClosed) {
  struct Case {
    const char* name;
    // Returns true when the call reports failure. The three calls signal that differently, by
    // FALSE or by a null handle, and the lambdas even this out.
    bool (*failsClosed)();
  };
  const Case cases[] = {
      {"EmptyClipboard", [] { return !EmptyClipboard(); }},
      {"CloseClipboard", [] { return !CloseClipboard(); }},
      {"GetClipboardData", [] { return GetClipboardData(CF_TEXT) == nullptr; }},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the error code left by the previous call cannot satisfy the check
    // below.
    SetLastError(0);
    EXPECT_TRUE(c.failsClosed()) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN)) << c.name;
  }
}

// Ownership of a block passes only when SetClipboardData succeeds. After a refusal the block is
// still readable, and the caller has to free it.
TEST_F(ClipboardTest, ABlockThatIsRefusedStaysWithTheCaller) {
  HGLOBAL block = narrowBlock("kept");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);  // not open
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(readNarrow(block), "kept");
  // GlobalFree returns null on success and the handle itself on failure.
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(ClipboardTest, RegisteredFormatsAreStableNumbersAboveTheStandardOnes) {
  const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
  // Registered formats have numbers from 0xC000 to 0xFFFF, so they cannot collide with the
  // standard CF_ constants.
  EXPECT_GE(rtf, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("Rich Text Format"), rtf);
  EXPECT_EQ(RegisterClipboardFormatA("RICH TEXT FORMAT"), rtf) << "names ignore letter case";
  EXPECT_EQ(RegisterClipboardFormatW(mev::ToWide("Rich Text Format").c_str()), rtf);
  const UINT other = RegisterClipboardFormatA("mev test format");
  EXPECT_GE(other, 0xC000u);
  EXPECT_NE(other, rtf);

  char name[64] = {};
  // The returned length leaves out the terminator: 4 + 1 + 4 + 1 + 6 = 16 characters. The spelling
  // is that of the first registration, not the upper-case one asked for later.
  EXPECT_EQ(GetClipboardFormatNameA(rtf, name, sizeof name), 16);
  EXPECT_STREQ(name, "Rich Text Format");
  // 0 is the failure value, as no format has that number.
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
}

// Each pass sets one of the three text formats and reads all three, so the other two have to be
// converted from it. The text is plain ASCII, which keeps the result independent of the code pages
// in use.
TEST_F(ClipboardTest, EachTextFormatIsMadeFromTheOneThatWasSet) {
  const std::string text = "Hello, clipboard";
  for (UINT set : {UINT{CF_TEXT}, UINT{CF_OEMTEXT}, UINT{CF_UNICODETEXT}}) {
    SCOPED_TRACE(set);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = set == CF_UNICODETEXT ? wideBlock(mev::ToWide(text)) : narrowBlock(text);
    ASSERT_EQ(SetClipboardData(set, block), block);
    ASSERT_TRUE(CloseClipboard());

    // Asked while the clipboard is closed: availability needs no open, and converted formats count
    // as available before anyone reads them.
    for (UINT format : {UINT{CF_TEXT}, UINT{CF_OEMTEXT}, UINT{CF_UNICODETEXT}})
      EXPECT_TRUE(IsClipboardFormatAvailable(format)) << format;
    ASSERT_TRUE(Open());
    EXPECT_EQ(GetClipboardData(set), block) << "the block set is the one handed out";
    EXPECT_EQ(readNarrow(GetClipboardData(CF_TEXT)), text);
    EXPECT_EQ(readNarrow(GetClipboardData(CF_OEMTEXT)), text);
    EXPECT_EQ(readWide(GetClipboardData(CF_UNICODETEXT)), mev::ToWide(text));
    ASSERT_TRUE(CloseClipboard());
  }
}

// The two formats get different texts on purpose. If either were derived from the other, both
// reads would give the same word.
TEST_F(ClipboardTest, TextThatWasSetIsNotReplacedBySynthesis) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, narrowBlock("ansi"));
  SetClipboardData(CF_UNICODETEXT, wideBlock(mev::ToWide("unicode")));
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(Open());
  EXPECT_EQ(readNarrow(GetClipboardData(CF_TEXT)), "ansi");
  EXPECT_EQ(readWide(GetClipboardData(CF_UNICODETEXT)), mev::ToWide("unicode"));
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, TextEndsAtTheFirstZeroOfItsBlock) {
  const char bytes[] = "short\0tail after the zero";
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  // sizeof counts the whole array, 5 + 1 + 19 + 1 = 26 bytes, so the tail really is in the block.
  // A length from strlen would stop at 5 and test nothing.
  SetClipboardData(CF_TEXT, blockWith(bytes, sizeof bytes));
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(Open());
  EXPECT_EQ(readWide(GetClipboardData(CF_UNICODETEXT)), mev::ToWide("short"));
  ASSERT_TRUE(CloseClipboard());
}

#ifndef _WIN32
// Windows documents that a name longer than the buffer is truncated; Wine answers 0 instead,
// so this runs on POSIX only.
TEST_F(ClipboardTest, FormatNameIsTruncatedToTheBuffer) {
  const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
  char name[8] = {};
  // A buffer of 5 holds 4 characters and the terminator, so the result is "Rich" and the count is
  // 4.
  EXPECT_EQ(GetClipboardFormatNameA(rtf, name, 5), 4);
  EXPECT_STREQ(name, "Rich");
  EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof name), 0)
      << "standard formats have no name";
}

// Here both 8-bit code pages are UTF-8 (on Windows they are the system's ANSI and OEM pages).
TEST_F(ClipboardTest, EightBitTextIsUtf8) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x9F"
  // directly before "e" would be read as one escape. The text is 11 bytes in UTF-8 and 7 units in
  // UTF-16.
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC";  // "Grüße €"
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_UNICODETEXT, wideBlock(mev::Utf8ToWide(text)));
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(Open());
  EXPECT_EQ(readNarrow(GetClipboardData(CF_TEXT)), text);
  EXPECT_EQ(readNarrow(GetClipboardData(CF_OEMTEXT)), text);
  ASSERT_TRUE(CloseClipboard());
}
#endif

// Both calls happen within one open, with no emptying in between, so it is the second call that
// drops the first block. The test frees neither, as the clipboard owns them.
TEST_F(ClipboardTest, SettingAFormatAgainReplacesItsData) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, narrowBlock("first"));
  HGLOBAL second = narrowBlock("second");
  SetClipboardData(CF_TEXT, second);
  EXPECT_EQ(readNarrow(GetClipboardData(CF_TEXT)), "second");
  ASSERT_TRUE(CloseClipboard());
}

// Uses a registered format, for which no other format is made, so the count must drop to exactly 0
// after emptying.
TEST_F(ClipboardTest, EmptyingFreesTheBlocksItOwns) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
  HGLOBAL block = narrowBlock("{\\rtf1 x}");
  ASSERT_EQ(SetClipboardData(rtf, block), block);
  ASSERT_TRUE(CloseClipboard());

  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(rtf));
  EXPECT_EQ(CountClipboardFormats(), 0);
#ifndef _WIN32
  // The stale handle is recognised as such (a freed block is not reachable through it).
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);
#endif
}

TEST_F(ClipboardTest, EnumerationListsEveryOfferedFormat) {
  const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, narrowBlock("a"));
  SetClipboardData(rtf, narrowBlock("{\\rtf1 a}"));
  ASSERT_TRUE(CloseClipboard());

  ASSERT_TRUE(Open());
  std::vector<UINT> formats;
  // Each call takes the previous format and returns the next one; 0 starts the walk and also ends
  // it.
  for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) formats.push_back(f);
  // EnumClipboardFormats returns 0 both at the end and on failure, and only the error code tells
  // the two apart.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(CloseClipboard());
  // Compared with the system's own count instead of a fixed number, because Windows may add
  // further formats such as CF_LOCALE when text is set.
  EXPECT_EQ(static_cast<int>(formats.size()), CountClipboardFormats());
  // Only CF_TEXT and the registered format were set; the other two are listed because they can be
  // made from CF_TEXT.
  for (UINT expected : {UINT{CF_TEXT}, rtf, UINT{CF_UNICODETEXT}, UINT{CF_OEMTEXT}})
    EXPECT_NE(std::find(formats.begin(), formats.end(), expected), formats.end()) << expected;
}

TEST_F(ClipboardTest, BitmapComesBackWithItsPixels) {
  // Six different values for 3 x 2 pixels, so a flipped row order, a mirrored row or swapped
  // colour bytes would change the comparison.
  const std::vector<uint32_t> pixels = {0xFF00FF, 0x000000, 0xFFFFFF, 0x123456, 0x00FF00, 0x0000FF};
  HBITMAP bitmap = mev::os::CreateBitmapHandle(3, 2, pixels);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  // From here on the clipboard owns the bitmap, so the test does not delete it.
  ASSERT_NE(SetClipboardData(CF_BITMAP, bitmap), nullptr);
  ASSERT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  ASSERT_TRUE(Open());
  // Read before closing, since the handle belongs to the clipboard and must not be used after
  // that. The result holds its own size and pixels.
  auto read = mev::os::ReadBitmapHandle(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 3);
  EXPECT_EQ(read->height, 2);
  EXPECT_EQ(read->pixels, pixels);
}

TEST_F(ClipboardTest, MetafilePictureComesBackWithItsExtents) {
  // The two extents differ, so an exchange of width and height would be noticed.
  mev::os::MetafilePicture picture{MM_ANISOTROPIC, 2540, 1270, mev::test::SmallMetafile()};
  HGLOBAL block = mev::os::CreateMetafilePictBlock(picture);
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_METAFILEPICT, block), nullptr);
  ASSERT_TRUE(CloseClipboard());

  ASSERT_TRUE(Open());
  auto read = mev::os::ReadMetafilePictBlock(GetClipboardData(CF_METAFILEPICT));
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->mapMode, MM_ANISOTROPIC);
  EXPECT_EQ(read->xExt, 2540);
  EXPECT_EQ(read->yExt, 1270);
  EXPECT_EQ(read->bits, picture.bits);
}

TEST_F(ClipboardTest, FileListIsOfferedAsItWasSet) {
  // DROPFILES followed by "a.txt\0b.txt\0\0" in UTF-16.
  std::vector<BYTE> bytes(sizeof(DROPFILES));
  DROPFILES header{};
  // pFiles is the distance in bytes from the start of the structure to the first name, here
  // directly behind the header.
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::memcpy(bytes.data(), &header, sizeof header);
  for (const char* name : {"a.txt", "b.txt"}) {
    const mev::WideString wide = mev::ToWide(name);
    const BYTE* p = reinterpret_cast<const BYTE*>(wide.c_str());
    // The terminator is copied with each name, so "a.txt" adds (5 + 1) * 2 = 12 bytes.
    bytes.insert(bytes.end(), p, p + (wide.size() + 1) * sizeof(OLECHAR));
  }
  // One more zero character, two bytes, ends the list. With the 20-byte header the block is 20 +
  // 12 + 12 + 2 = 46 bytes.
  bytes.insert(bytes.end(), sizeof(OLECHAR), 0);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_HDROP, blockWith(bytes.data(), bytes.size()));
  ASSERT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
  // A file list is not text, so no text format is made from it.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(Open());
  std::vector<BYTE> read = blockBytes(GetClipboardData(CF_HDROP));
  ASSERT_TRUE(CloseClipboard());
  ASSERT_GE(read.size(), bytes.size());
  // The block may be larger than requested, so only the bytes that were set are compared.
  read.resize(bytes.size());
  EXPECT_EQ(read, bytes);
}

}  // namespace
