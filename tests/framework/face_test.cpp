// Button faces: as pictures on hosts whose buttons take them (the clipboard untouched), else
// pasted through the clipboard with the user's clipboard kept around the paste; the
// transparent colour by the bottom-left pixel or as set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "framework/bars/save_clipboard.h"
#include "framework/host/host_calls.h"
#include "platform/os/bitmap_handle.h"
#include "platform/os/win_api.h"
#include "tests/framework/bar_fixture.h"
#include "tests/platform/os/small_metafile.h"

namespace mev::test {
namespace {

constexpr vcl::TColor kMagenta = vcl::clFuchsia;
constexpr vcl::TColor kRed = vcl::clRed;

// What the user had copied, put on the clipboard and read back.
struct UserClipboard {
  // An empty string stands for an absent format: Fill does not put it, and Read returns it when
  // the format is not available.
  std::string text{};
  std::string rtf{};
  std::string oem{};
  bool bitmap = false;
  bool metafile = false;
  bool custom = false;  // a format that the keeper does not keep
};

// Windows returns the same number for the same name, so the format can be registered anew at each
// use and need not be stored.
UINT RtfFormat() {
  return RegisterClipboardFormatA("Rich Text Format");
}
UINT CustomFormat() {
  return RegisterClipboardFormatA("mevAddIn test list");
}

// The clipboard must be open. It takes movable global memory and owns the block once
// SetClipboardData succeeds, so the block is not freed here. The extra byte holds the terminating
// zero.
void PutBlock(UINT format, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(format, block);
}

// The handle stays the clipboard's property: the text is copied out while the clipboard is open,
// and the block is unlocked but not freed.
std::string ReadBlock(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (data == nullptr) return {};
  const char* chars = static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(data)));
  std::string text = chars != nullptr ? chars : "";
  GlobalUnlock(static_cast<HGLOBAL>(data));
  return text;
}

void Fill(const UserClipboard& c) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Removes every earlier format, so that afterwards the clipboard offers only what the case asks
  // for and what Windows derives from it.
  EmptyClipboard();
  if (!c.text.empty()) PutBlock(CF_TEXT, c.text);
  if (!c.rtf.empty()) PutBlock(RtfFormat(), c.rtf);
  if (!c.oem.empty()) PutBlock(CF_OEMTEXT, c.oem);
  if (c.bitmap) {
    const std::uint32_t pixels[] = {0x123456};
    SetClipboardData(CF_BITMAP, os::CreateBitmapHandle(1, 1, pixels));
  }
  if (c.metafile) {
    os::MetafilePicture picture{MM_ANISOTROPIC, 100, 100, SmallMetafile()};
    SetClipboardData(CF_METAFILEPICT, os::CreateMetafilePictBlock(picture));
  }
  if (c.custom) PutBlock(CustomFormat(), "files");
  CloseClipboard();
}

UserClipboard Read() {
  UserClipboard c;
  EXPECT_TRUE(OpenClipboard(nullptr));
  // Windows derives text formats from one another; only what was put counts here.
  if (IsClipboardFormatAvailable(CF_TEXT)) c.text = ReadBlock(CF_TEXT);
  if (IsClipboardFormatAvailable(RtfFormat())) c.rtf = ReadBlock(RtfFormat());
  if (IsClipboardFormatAvailable(CF_OEMTEXT)) c.oem = ReadBlock(CF_OEMTEXT);
  // Only the presence of these three formats is recorded, not their content; ClipboardPixels is
  // there for the pixels.
  c.bitmap = IsClipboardFormatAvailable(CF_BITMAP);
  c.metafile = IsClipboardFormatAvailable(CF_METAFILEPICT);
  c.custom = IsClipboardFormatAvailable(CustomFormat());
  CloseClipboard();
  return c;
}

// The clipboard's bitmap as 0x00RRGGBB pixels.
std::vector<std::uint32_t> ClipboardPixels() {
  // Stays empty when the clipboard cannot be opened or has no readable bitmap, which then fails
  // the comparison with the expected pixels.
  std::vector<std::uint32_t> pixels;
  if (!OpenClipboard(nullptr)) return pixels;
  if (auto read = os::ReadBitmapHandle(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)))) {
    pixels = read->pixels;
  }
  CloseClipboard();
  return pixels;
}

// A TColor holds red in its lowest byte, the pixels hold it in the third, so the two are swapped:
// clRed, 0x0000FF, becomes 0xFF0000. ColorToRGB first resolves system colours such as clBtnFace.
std::uint32_t Rgb(vcl::TColor c) {
  const auto v = static_cast<std::uint32_t>(vcl::ColorToRGB(c));
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// A 2 x 2 glyph: red at the top left, magenta elsewhere, white at the bottom right.
void Paint(vcl::TBitmap& glyph) {
  glyph.SetSize(2, 2);
  glyph.Canvas()->SetPixel(0, 0, kRed);
  glyph.Canvas()->SetPixel(1, 0, kMagenta);
  // Rows count downwards, so (0, 1) is the bottom-left pixel, whose colour is the transparent one
  // unless another is set.
  glyph.Canvas()->SetPixel(0, 1, kMagenta);
  glyph.Canvas()->SetPixel(1, 1, vcl::clWhite);
}

class FaceTest : public BarHostTest {
 protected:
  // The bar is built before the button has a glyph, so a later SetGlyph has to push the face to a
  // control that already exists in the host.
  TmevCommandBarButton& Button(bool temporary = true) {
    auto& bar = NewBar("Faces", temporary);
    auto& button = AddButton(bar, "Face");
    Build(bar);
    return button;
  }
  hostsim::ButtonControl& HostButton(const TmevCommandBarButton& b) {
    return *dynamic_cast<hostsim::ButtonControl*>(HostControl(b.StoredOfficeTag()));
  }
};

TEST_F(FaceTest, AHostThatTakesPicturesGetsPictureAndMaskAndTheClipboardIsUntouched) {
  Boot("excel", 11);
  Fill({.text = "copied", .rtf = "{\\rtf1 copied}"});
  auto& button = Button();
  vcl::TBitmap glyph;
  Paint(glyph);
  button.SetGlyph(&glyph);
  EXPECT_EQ(HostButton(button).State().face, "picture+mask");
  const UserClipboard after = Read();
  EXPECT_EQ(after.text, "copied");
  EXPECT_EQ(after.rtf, "{\\rtf1 copied}");
  // A face sent by way of the clipboard could have left a bitmap there.
  EXPECT_FALSE(after.bitmap);

  // The mask is white where the glyph has its bottom-left colour.
  ComPtr<IPicture> mask;
  ASSERT_NE(HostButton(button).Mask(), nullptr);
  HostButton(button).Mask()->QueryInterface(IidOf<IPicture>(), mask.put_void());
  ASSERT_TRUE(mask);
  OLE_HANDLE handle = 0;
  ASSERT_EQ(mask->get_Handle(&handle), S_OK);
  auto pixels =
      os::ReadBitmapHandle(reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handle)));
  ASSERT_TRUE(pixels);
  // Pixels run from the top row down: red gives black, the two magenta ones give white, and the
  // white one at the bottom right gives black.
  EXPECT_THAT(pixels->pixels, ::testing::ElementsAre(0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000));
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

TEST_F(FaceTest, AVersion9HostGetsThePastedFaceAndTheUsersClipboardBack) {
  Boot("excel", 9);
  const UserClipboard copied{.text = "copied", .rtf = "{\\rtf1 copied}", .oem = "oem"};
  Fill(copied);
  auto& button = Button();
  vcl::TBitmap glyph;
  Paint(glyph);
  button.SetGlyph(&glyph);
  // The same steps as on version 11, but here the face takes the way through the clipboard, so the
  // text formats checked below must have been saved and put back.
  EXPECT_EQ(HostButton(button).State().face, "pasted");
  const UserClipboard after = Read();
  EXPECT_EQ(after.text, copied.text);
  EXPECT_EQ(after.rtf, copied.rtf);
  EXPECT_EQ(after.oem, copied.oem);
  EXPECT_FALSE(after.bitmap);
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

// The clipboard before and after a bar connects. The two differ where a format is not kept or
// where Windows derives one.
struct KeptCase {
  const char* name;
  UserClipboard before;
  UserClipboard after;
};

class ConnectKeepsTheClipboard : public FaceTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(ConnectKeepsTheClipboard, OnAVersion9Host) {
  const KeptCase& c = GetParam();
  Boot("excel", 9);
  auto& bar = NewBar("Connected", true);
  vcl::TBitmap glyph;
  Paint(glyph);
  // The glyphs are set while no host control exists, so both faces are pushed later, when the bar
  // connects.
  for (int i = 0; i < 2; ++i) AddButton(bar, "Face " + std::to_string(i)).SetGlyph(&glyph);
  Connect(bar);  // the bar exists in the host; its controls are placed by ConnectBar
  bar.DropHostBar();
  // Filled only after Connect and DropHostBar, so whatever changes on the clipboard from here on
  // is the work of ConnectBar.
  Fill(c.before);
  bar.ConnectBar();
  ASSERT_TRUE(bar.FHostBar);
  EXPECT_EQ(
      HostButton(*static_cast<TmevCommandBarButton*>(bar.Controls()->Control(1))).State().face,
      "pasted");
  const UserClipboard after = Read();
  EXPECT_EQ(after.text, c.after.text);
  EXPECT_EQ(after.rtf, c.after.rtf);
  EXPECT_EQ(after.oem, c.after.oem);
  EXPECT_EQ(after.bitmap, c.after.bitmap);
  EXPECT_EQ(after.metafile, c.after.metafile);
  EXPECT_EQ(after.custom, c.after.custom);
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

// With text and a metafile only the text comes back, while a metafile alone is kept. The custom
// format is lost, and as nothing was saved, nothing covers the bitmap of the last pasted face.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectKeepsTheClipboard,
    ::testing::Values(
        KeptCase{"TextAndBitmap",
                 {.text = "t", .rtf = "r", .oem = "o", .bitmap = true},
                 {.text = "t", .rtf = "r", .oem = "o", .bitmap = true}},
        // The system derives OEM text from text, and the keeper keeps it too.
        KeptCase{"MetafileWithText", {.text = "t", .metafile = true}, {.text = "t", .oem = "t"}},
        KeptCase{"MetafileAlone", {.metafile = true}, {.metafile = true}},
        // Nothing kept: the clipboard holds the last face.
        KeptCase{"AFormatThatIsNotKept", {.custom = true}, {.bitmap = true}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FaceTest, ALaterHostLeavesTheClipboardAloneWhenABarConnects) {
  Boot("excel", 11);
  auto& bar = NewBar("Connected", true);
  vcl::TBitmap glyph;
  Paint(glyph);
  AddButton(bar, "Face").SetGlyph(&glyph);
  Connect(bar);
  bar.DropHostBar();
  Fill({.text = "mine"});
  bar.ConnectBar();
  ASSERT_TRUE(bar.FHostBar);
  // The face did arrive, so the untouched clipboard below is not merely the result of a push that
  // never took place.
  EXPECT_EQ(
      HostButton(*static_cast<TmevCommandBarButton*>(bar.Controls()->Control(0))).State().face,
      "picture+mask");
  const UserClipboard after = Read();
  EXPECT_EQ(after.text, "mine");
  EXPECT_FALSE(after.bitmap);
}

struct TransparencyCase {
  const char* name;
  vcl::TColor transparent;
  std::vector<std::uint32_t> face;  // with B for the button-face colour
};

class PastedTransparency : public FaceTest,
                           public ::testing::WithParamInterface<TransparencyCase> {};

// A marker that cannot be mistaken for a pixel, since those have a zero in the top byte. The test
// replaces it at run time, because the button-face colour depends on the system's settings.
constexpr std::uint32_t B = 0xFFFFFFFFu;

TEST_P(PastedTransparency, ReplacesTheTransparentColourByTheButtonFace) {
  const TransparencyCase& c = GetParam();
  Boot("excel", 9);
  auto& bar = NewBar("Faces", true);
  auto& button = AddButton(bar, "Face");
  // Set before Build, as the colour has to be known when the face is prepared for pasting.
  button.SetGlyphTransparentColor(c.transparent);
  vcl::TBitmap glyph;
  Paint(glyph);
  button.SetGlyph(&glyph);
  Fill({.text = "gone"});
  Build(bar);  // no keeper around a single push: the face stays on the clipboard
  std::vector<std::uint32_t> expected;
  for (std::uint32_t p : c.face) expected.push_back(p == B ? Rgb(vcl::clBtnFace) : p);
  EXPECT_EQ(ClipboardPixels(), expected);
}

// With clDefault the bottom-left magenta is transparent, so both magenta pixels turn into the
// button face. With clWhite only the bottom-right pixel does, and magenta stays as 0xFF00FF.
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedTransparency,
    ::testing::Values(
        TransparencyCase{"BottomLeftPixel", vcl::clDefault, {0xFF0000, B, B, 0xFFFFFF}},
        TransparencyCase{"White", vcl::clWhite, {0xFF0000, 0xFF00FF, 0xFF00FF, B}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FaceTest, TheKeeperPutsBackNothingWhenItKeptNothing) {
  Boot("excel", 9);
  Fill({.text = "before"});
  TSaveClipboard keeper;
  // Nothing has been saved yet, so this must leave the clipboard as it is and not empty it.
  keeper.Restore();
  EXPECT_EQ(Read().text, "before");
  keeper.Save();
  Fill({.custom = true});
  keeper.Restore();
  const UserClipboard after = Read();
  EXPECT_EQ(after.text, "before");
  EXPECT_FALSE(after.custom);
  // Restoring also clears the keeper, so the saved content is not held on to after it has been put
  // back.
  EXPECT_TRUE(keeper.Empty());
}

}  // namespace
}  // namespace mev::test
