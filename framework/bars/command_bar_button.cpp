/*
 * Adds to the general control what only a button has: face, shortcut text, state, style, hyperlink
 * type, glyph and click event. AttachHostControl ties the object to a host button and gives it a
 * sink; from then on getters read the host and setters write both sides. ApplyProperties pushes
 * the stored design once the base class has agreed, and records the revision of a persistent
 * control. The held control, the button pointer and the sink belong together and must change
 * together, which is why AttachHostControl replaces all three.
 */
#include "framework/bars/command_bar_button.h"

#include <algorithm>
#include <exception>

#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/bars/bar_records.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/event_sink.h"
#include "framework/buildup/build_pass.h"
#include "framework/host/host_calls.h"
#include "platform/ole/ole_variant.h"

namespace mev {

TmevCommandBarButton::TmevCommandBarButton(vcl::TCollection* Collection)
    : TmevCommandBarControl(Collection) {}

TmevCommandBarButton::~TmevCommandBarButton() {
  FHostButton.Reset();
  FGlyph.reset();
  // The sink stays connected to the host; it must not reach this button afterwards.
  TmevEventSink::OrphanSinksOf(FServingSinks);
  FSink = nullptr;
}

// The bitmap is made on first use, even from this const getter. Having asked for it does not make
// a button count as having a picture, since ApplyProperties also checks that it is not empty.
vcl::TBitmap* TmevCommandBarButton::Glyph() const {
  if (!FGlyph) FGlyph = std::make_unique<vcl::TBitmap>();
  return FGlyph.get();
}

std::int32_t TmevCommandBarButton::FaceID() {
  if (!FHostButton) return FFaceID;
  try {
    return host_calls::Get(FHostButton.get(), "FaceId").ToInt32();
  } catch (const std::exception& e) {
    ReportError(e);
    return FFaceID;
  }
}

// The stored face changes even if the host then refuses it; in that case the error is reported and
// MarkChanged is skipped.
void TmevCommandBarButton::SetFaceID(std::int32_t Value) {
  if (FFaceID != Value) FFaceID = Value;
  try {
    if (FHostButton && host_calls::Get(FHostButton.get(), "FaceId").ToInt32() != Value) {
      host_calls::Put(FHostButton.get(), "FaceId", OleVariant(Value));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

WideString TmevCommandBarButton::ShortcutText() {
  if (!FHostButton) return FShortcutText.Get();
  try {
    return host_calls::Get(FHostButton.get(), "ShortcutText").ToWideString();
  } catch (const std::exception& e) {
    // A failed read gives an empty text here, whereas FaceID falls back on its stored value.
    ReportError(e);
    return {};
  }
}

void TmevCommandBarButton::SetShortcutText(const WideString& Value) {
  if (FShortcutText.Get() != Value) FShortcutText = Value;
  try {
    if (FHostButton && host_calls::Get(FHostButton.get(), "ShortcutText").ToWideString() != Value) {
      host_calls::Put(FHostButton.get(), "ShortcutText", OleVariant(Value));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

TmevMsoButtonState TmevCommandBarButton::State() {
  if (!FHostButton) return FState;
  try {
    TmevMsoButtonState value = FState;
    // The host's number goes through a conversion that can refuse it; a refused number gives the
    // stored state.
    return ButtonStateFromHost(host_calls::Get(FHostButton.get(), "State").ToInt32(), value)
               ? value
               : FState;
  } catch (const std::exception& e) {
    ReportError(e);
    return FState;
  }
}

void TmevCommandBarButton::SetState(TmevMsoButtonState Value) {
  if (FState != Value) FState = Value;
  try {
    const int host = ButtonStateToHost(Value);
    if (FHostButton && host_calls::Get(FHostButton.get(), "State").ToInt32() != host) {
      host_calls::Put(FHostButton.get(), "State", OleVariant(host));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

TmevMsoButtonStyle TmevCommandBarButton::Style() {
  if (!FHostButton) return FStyle;
  try {
    TmevMsoButtonStyle value = FStyle;
    // Same rule as for State: a host style without a counterpart in the enum reads as the stored
    // one.
    return ButtonStyleFromHost(host_calls::Get(FHostButton.get(), "Style").ToInt32(), value)
               ? value
               : FStyle;
  } catch (const std::exception& e) {
    ReportError(e);
    return FStyle;
  }
}

void TmevCommandBarButton::SetStyle(TmevMsoButtonStyle Value) {
  if (FStyle != Value) FStyle = Value;
  try {
    const int host = ButtonStyleToHost(Value);
    if (FHostButton && host_calls::Get(FHostButton.get(), "Style").ToInt32() != host) {
      host_calls::Put(FHostButton.get(), "Style", OleVariant(host));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

TmevMsoCommandBarButtonHyperlinkType TmevCommandBarButton::HyperlinkType() {
  if (!FHostButton) return FHyperlinkType;
  try {
    const int host = host_calls::Get(FHostButton.get(), "HyperlinkType").ToInt32();
    // This enum shares its numbers with the host and is cast directly, so the range must be
    // checked here; an unknown number gives the stored type.
    if (host < mevMsoCommandBarButtonHyperlinkNone ||
        host > mevMsoCommandBarButtonHyperlinkInsertPicture) {
      return FHyperlinkType;
    }
    return static_cast<TmevMsoCommandBarButtonHyperlinkType>(host);
  } catch (const std::exception& e) {
    ReportError(e);
    return FHyperlinkType;
  }
}

void TmevCommandBarButton::SetHyperlinkType(TmevMsoCommandBarButtonHyperlinkType Value) {
  if (FHyperlinkType != Value) FHyperlinkType = Value;
  try {
    const int host = static_cast<int>(Value);
    if (FHostButton && host_calls::Get(FHostButton.get(), "HyperlinkType").ToInt32() != host) {
      host_calls::Put(FHostButton.get(), "HyperlinkType", OleVariant(host));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TmevCommandBarButton::AttachHostControl(IDispatch* Control) {
  // The queried pointer is held by a temporary that lives until the inner call returns, by which
  // time that call has taken its own reference.
  AttachHostControl(host_calls::Query<hostmodel::_CommandBarButton>(Control).get());
}

// Replaces the connection in a fixed order: old sink, held control, button pointer, new sink. The
// new sink comes last, when both pointers already name the new button. With a null button no new
// sink is made.
void TmevCommandBarButton::AttachHostControl(hostmodel::_CommandBarButton* Button) {
  // Dropped while the held control is still the one the sink listens to.
  TmevEventSink::Drop(FSink);
  SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(Button).get());
  FHostButton = ComPtr<hostmodel::_CommandBarButton>(Button);
  if (Button != nullptr) TmevEventSink::Attach(FSink, Module(), this);
}

void TmevCommandBarButton::DoEvent() {
  // The button passes itself as the sender, so one handler can serve several buttons.
  if (OnClick.Assigned()) OnClick(this);
}

void TmevCommandBarButton::AfterPlaced() {
  // The add-in's own controls have Id 1: no copy of a built-in control, no action to set.
  if (!FHostControl || FHostCustom) return;
  try {
    // The Id is asked only of a control not already known to be custom.
    if (host_calls::Get(FHostControl.get(), "Id").ToInt32() == 1) return;
    WideString action;
    TmevCOMAddInModule* module = Module();
    // The action text needs the factory's ProgID: "Sample.AddIn" gives "!<Sample.AddIn>". Without
    // the option, module or factory the text stays empty and is still written, replacing any
    // action text set earlier.
    if (FDisableStandardAction && module != nullptr && module->Factory != nullptr) {
      action = ToWide("!<" + module->Factory->ProgID() + ">");
    }
    host_calls::Put(FHostControl.get(), "OnAction", OleVariant(action));
  } catch (const std::exception&) {
    // The host keeps the action it has.
  }
}

// The base class goes first and its result decides: on false, neither button properties nor the
// glyph are pushed, and an earlier record stays as it is. The result is passed on unchanged.
bool TmevCommandBarButton::ApplyProperties() {
  const bool result = TmevCommandBarControl::ApplyProperties();
  if (FHostButton && result) {
    // For a fresh control the starting values are known, so only differences are sent and nothing
    // is compared. With stored face 59 and the rest at their defaults, FaceId is the only one of
    // these five to be pushed.
    if (FHostFresh) {
      // A fresh button has face 0, no shortcut, is up, automatic and no hyperlink.
      PushFresh(FHostButton.get(), FFaceID != 0, "FaceId", OleVariant(FFaceID));
      PushFresh(FHostButton.get(), !FShortcutText.empty(), "ShortcutText",
                OleVariant(FShortcutText.Get()));
      PushFresh(FHostButton.get(), FState != mevMsoButtonUp, "State",
                OleVariant(ButtonStateToHost(FState)));
      PushFresh(FHostButton.get(), FStyle != mevMsoButtonAutomatic, "Style",
                OleVariant(ButtonStyleToHost(FStyle)));
      PushFresh(FHostButton.get(), FHyperlinkType != mevMsoCommandBarButtonHyperlinkNone,
                "HyperlinkType", OleVariant(static_cast<int>(FHyperlinkType)));
    } else {
      // Face 0 means none was chosen, so an existing button keeps the face it has. The other
      // properties are set even at their defaults, because the host may hold something else.
      if (FFaceID != 0) SetFaceID(FFaceID);
      SetShortcutText(FShortcutText.Get());
      SetState(FState);
      SetStyle(FStyle);
      // The stored hyperlink type is the design's, like every other property.
      SetHyperlinkType(FHyperlinkType);
    }
    // Comes after the FaceId write, because in Office setting FaceId replaces the button's
    // picture.
    if (FGlyph && !FGlyph->Empty()) TransferFace(false);
    // The record is keyed by the stored tag, not the host's. A temporary control gets none.
    if (!Temporary()) {
      TmevCOMAddInModule* module = Module();
      bar_records::Write(build_pass::AddInKey(module), bar_records::TRecordFolder::kControls,
                         StoredOfficeTag(), FRevision);
    }
  }
  return result;
}

void TmevCommandBarButton::SetGlyph(vcl::TBitmap* Bitmap) {
  Glyph()->Assign(Bitmap);
  MarkChanged();
  // Without a host button the picture just waits in FGlyph until ApplyProperties transfers it.
  if (FHostButton) TransferFace(true);
}

// A source that is not a button gives only the general control properties. The values come through
// the getters, so a connected source supplies what its host button shows now, not its stored
// design. The setters in turn write to this button's host control if it has one.
void TmevCommandBarButton::Assign(vcl::TPersistent* Source) {
  TmevCommandBarControl::Assign(Source);
  auto* source = dynamic_cast<TmevCommandBarButton*>(Source);
  if (source == nullptr) return;
  SetFaceID(source->FaceID());
  SetShortcutText(source->ShortcutText());
  SetState(source->State());
  SetStyle(source->Style());
  SetHyperlinkType(source->HyperlinkType());
  SetGlyph(source->Glyph());
  FGlyphTransparentColor = source->GlyphTransparentColor();
}

}  // namespace mev
