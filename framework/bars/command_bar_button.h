// The button control (kind 0): the host button's own properties, a glyph that becomes its
// face, OnClick raised through an event sink, and the action of copies of built-in buttons.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/bars/command_bar_control.h"
#include "platform/vcl/events.h"
#include "platform/vcl/graphics.h"

namespace mev {

class TmevEventSink;

class TmevCommandBarButton : public TmevCommandBarControl {
  MEV_VCL_CLASS(TmevCommandBarButton)

 public:
  explicit TmevCommandBarButton(vcl::TCollection* Collection);
  ~TmevCommandBarButton() override;

  bool DisableStandardAction() const { return FDisableStandardAction; }
  void SetDisableStandardAction(bool Value) { FDisableStandardAction = Value; }
  std::int32_t FaceID();
  void SetFaceID(std::int32_t Value);
  WideString ShortcutText();
  void SetShortcutText(const WideString& Value);
  TmevMsoButtonState State();
  void SetState(TmevMsoButtonState Value);
  TmevMsoButtonStyle Style();
  void SetStyle(TmevMsoButtonStyle Value);
  TmevMsoCommandBarButtonHyperlinkType HyperlinkType();
  void SetHyperlinkType(TmevMsoCommandBarButtonHyperlinkType Value);
  // Made at the first use: most buttons have a FaceId and no glyph of their own.
  vcl::TBitmap* Glyph() const;
  void SetGlyph(vcl::TBitmap* Bitmap);
  vcl::TColor GlyphTransparentColor() const { return FGlyphTransparentColor; }
  void SetGlyphTransparentColor(vcl::TColor Value) { FGlyphTransparentColor = Value; }

  int ControlKind() const override { return kKindButton; }
  bool ApplyProperties() override;
  void DoEvent() override;
  void Assign(vcl::TPersistent* Source) override;
  void AttachHostControl(IDispatch* Control) override;
  // Connects the button to a host button (its sink listed in the module), or disconnects it.
  void AttachHostControl(hostmodel::_CommandBarButton* Button);
  // Gives the host button the face of Glyph: as pictures where the host takes them, else
  // pasted from the clipboard (kept around the paste when KeepClipboard is set).
  void TransferFace(bool KeepClipboard);

 protected:
  void AfterPlaced() override;

 private:
  bool TransferPicture();
  void TransferThroughClipboard(bool KeepClipboard);

  // What freeing a button reads comes first, next to the end of the control's fields.
 public:
  ComPtr<hostmodel::_CommandBarButton> FHostButton;
  TmevEventSink* FSink = nullptr;

 private:
  mutable std::unique_ptr<vcl::TBitmap> FGlyph;
  TmevSparseText FShortcutText;

 public:
  vcl::TNotifyEvent OnClick;

 private:
  std::int32_t FFaceID = 0;
  TmevMsoButtonState FState = mevMsoButtonUp;
  TmevMsoButtonStyle FStyle = mevMsoButtonAutomatic;
  TmevMsoCommandBarButtonHyperlinkType FHyperlinkType = mevMsoCommandBarButtonHyperlinkNone;
  vcl::TColor FGlyphTransparentColor = vcl::clDefault;
  bool FDisableStandardAction = false;
};

}  // namespace mev
