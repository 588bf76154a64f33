/*
 * Keeps the settings, text and list of a combo box control in fields and mirrors them to a host
 * combo box while one is attached. Getters prefer the host's live value, and setters store first
 * and then write to the host, so a value set before attaching waits in its field until
 * ApplyProperties sends it. Attaching also connects an event sink, through which the host's
 * changes arrive at DoEvent. The sink and the host reference must be renewed and dropped together,
 * which AttachHostControl and DeleteFromHost take care of.
 */
#include "framework/bars/command_bar_combo.h"

#include <algorithm>
#include <exception>

#include "framework/addin/module.h"
#include "framework/bars/bar_records.h"
#include "framework/bars/event_sink.h"
#include "framework/buildup/build_pass.h"
#include "framework/host/host_calls.h"
#include "platform/ole/ole_variant.h"

namespace mev {

TmevCustomCommandBarComboBox::TmevCustomCommandBarComboBox(vcl::TCollection* Collection)
    : TmevCommandBarControl(Collection), FItems(std::make_unique<vcl::TStringList>()) {
  // The handler captures this. That holds because the control owns the list, which therefore
  // cannot outlive it.
  FItems->OnChange = vcl::TNotifyEvent([this](vcl::TObject* Sender) { ItemsChanged(Sender); });
}

TmevCustomCommandBarComboBox::~TmevCustomCommandBarComboBox() {
  // The host reference goes first, so that a change notice raised while the list is torn down
  // would end at the first test in ItemsChanged.
  FHostComboBox.Reset();
  FItems.reset();
  // The sink stays connected to the host; it must not reach this control afterwards.
  TmevEventSink::OrphanSinksOf(FServingSinks);
  FSink = nullptr;
}

// Without a host the stored value is the answer, and it is also the fallback when the host call
// fails. A value read from the host is not copied back into the field.
std::int32_t TmevCustomCommandBarComboBox::ReadHostInt(const char* Name, std::int32_t Stored) {
  if (!FHostComboBox) return Stored;
  try {
    return host_calls::Get(FHostComboBox.get(), Name).ToInt32();
  } catch (const std::exception& e) {
    ReportError(e);
    return Stored;
  }
}

void TmevCustomCommandBarComboBox::WriteHostInt(const char* Name, std::int32_t& Stored,
                                                std::int32_t Value) {
  // The field is set before the host is touched, so a failed host call does not lose the new
  // value. The host is written only when its own value differs, and MarkChanged is skipped if a
  // call throws.
  if (Stored != Value) Stored = Value;
  try {
    if (FHostComboBox && host_calls::Get(FHostComboBox.get(), Name).ToInt32() != Value) {
      host_calls::Put(FHostComboBox.get(), Name, OleVariant(Value));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

std::int32_t TmevCustomCommandBarComboBox::DropdownLines() {
  return ReadHostInt("DropDownLines", FDropdownLines);
}
void TmevCustomCommandBarComboBox::SetDropdownLines(std::int32_t Value) {
  WriteHostInt("DropDownLines", FDropdownLines, Value);
}
std::int32_t TmevCustomCommandBarComboBox::DropdownWidth() {
  return ReadHostInt("DropDownWidth", FDropdownWidth);
}
void TmevCustomCommandBarComboBox::SetDropdownWidth(std::int32_t Value) {
  WriteHostInt("DropDownWidth", FDropdownWidth, Value);
}
std::int32_t TmevCustomCommandBarComboBox::ListHeaderCount() {
  return ReadHostInt("ListHeaderCount", FListHeaderCount);
}
void TmevCustomCommandBarComboBox::SetListHeaderCount(std::int32_t Value) {
  WriteHostInt("ListHeaderCount", FListHeaderCount, Value);
}
std::int32_t TmevCustomCommandBarComboBox::ListIndex() {
  return ReadHostInt("ListIndex", FListIndex);
}
void TmevCustomCommandBarComboBox::SetListIndex(std::int32_t Value) {
  WriteHostInt("ListIndex", FListIndex, Value);
}

TmevMsoComboStyle TmevCustomCommandBarComboBox::Style() {
  const std::int32_t host = ReadHostInt("Style", FStyle);
  // Only the two known styles may be cast to the enumeration; for any other number from the host
  // the stored style is returned.
  if (host != mevMsoComboNormal && host != mevMsoComboLabel) return FStyle;
  return static_cast<TmevMsoComboStyle>(host);
}

void TmevCustomCommandBarComboBox::SetStyle(TmevMsoComboStyle Value) {
  // WriteHostInt needs a reference to a 32-bit integer, while FStyle is a one-byte enumeration.
  // The value therefore makes the trip through a local and is copied back.
  std::int32_t stored = FStyle;
  WriteHostInt("Style", stored, Value);
  FStyle = static_cast<TmevMsoComboStyle>(stored);
}

WideString TmevCustomCommandBarComboBox::Text() {
  if (!FHostComboBox) return FText;
  try {
    return host_calls::Get(FHostComboBox.get(), "Text").ToWideString();
  } catch (const std::exception& e) {
    ReportError(e);
    return {};
  }
}

void TmevCustomCommandBarComboBox::SetText(const WideString& Value) {
  if (FText != Value) FText = Value;
  try {
    if (FHostComboBox && host_calls::Get(FHostComboBox.get(), "Text").ToWideString() != Value) {
      host_calls::Put(FHostComboBox.get(), "Text", OleVariant(Value));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TmevCustomCommandBarComboBox::SetItems(vcl::TStrings* Value) {
  // The copy raises ItemsChanged once, which rebuilds the host's list.
  if (Value != nullptr) {
    FItems->Assign(Value);
  } else {
    FItems->Clear();
  }
  MarkChanged();
}

// Needs an attached host box and lets host errors pass to the caller. The items are added from
// index 0 upwards, so the host's order is that of FItems.
void TmevCustomCommandBarComboBox::FillHostList() {
  host_calls::Call(FHostComboBox.get(), "Clear");
  for (int i = 0; i < FItems->Count(); ++i) {
    host_calls::Call(FHostComboBox.get(), "AddItem", {OleVariant(ToWide(FItems->Get(i)))});
  }
}

void TmevCustomCommandBarComboBox::ItemsChanged(vcl::TObject*) {
  if (!FHostComboBox || HostOwnsList()) return;
  try {
    FillHostList();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TmevCustomCommandBarComboBox::AttachHostControl(IDispatch* Control) {
  // The temporary that Query returns lives until the end of this statement, so the raw pointer
  // stays valid throughout the call.
  AttachHostControl(host_calls::Query<hostmodel::_CommandBarComboBox>(Control).get());
}

void TmevCustomCommandBarComboBox::AttachHostControl(hostmodel::_CommandBarComboBox* ComboBox) {
  // Dropped while the base still holds the control the sink listens to.
  TmevEventSink::Drop(FSink);
  SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(ComboBox).get());
  FHostComboBox = ComPtr<hostmodel::_CommandBarComboBox>(ComboBox);
  // The sink is connected last, when both the base and this class hold the new control. With a
  // null box the old sink is already gone and none is made.
  if (ComboBox != nullptr) TmevEventSink::Attach(FSink, Module(), this);
}

void TmevCustomCommandBarComboBox::DeleteFromHost(bool Temporary) {
  // The control leaves the host: it stops listening and is no longer connected.
  TmevEventSink::Drop(FSink);
  // From here on the getters answer from the stored fields, and the base removes the control with
  // no sink of this one listening.
  FHostComboBox.Reset();
  TmevCommandBarControl::DeleteFromHost(Temporary);
}

bool TmevCustomCommandBarComboBox::ApplyProperties() {
  const bool result = TmevCommandBarControl::ApplyProperties();
  if (!result || !FHostComboBox) return result;
  // A box that Add has just made is normal, with no text and an empty list.
  if (FHostFresh) {
    PushFresh(FHostComboBox.get(), FStyle != mevMsoComboNormal, "Style",
              OleVariant(static_cast<std::int32_t>(FStyle)));
  } else {
    SetStyle(FStyle);
  }
  // For a copy of a built-in box only the style is sent; its text, list and list settings stay as
  // the host has them.
  if (!HostOwnsList()) {
    if (FDropdownLines != 0) SetDropdownLines(FDropdownLines);
    if (FDropdownWidth != 0) SetDropdownWidth(FDropdownWidth);
    if (FHostFresh) {
      PushFresh(FHostComboBox.get(), !FText.empty(), "Text", OleVariant(FText));
    } else {
      // A reused box may still hold items from an earlier pass, and those added below would join
      // them. A fresh one starts empty and needs no clearing.
      host_calls::Call(FHostComboBox.get(), "Clear");
      SetText(FText);
    }
    for (int i = 0; i < FItems->Count(); ++i) {
      host_calls::Call(FHostComboBox.get(), "AddItem", {OleVariant(ToWide(FItems->Get(i)))});
    }
    // The index refers to entries of the list, so it follows the loop that adds them. An index of
    // 0 and a header count of -1 are the initial values and are not sent.
    if (FListIndex != 0) SetListIndex(FListIndex);
    if (FListHeaderCount != -1) SetListHeaderCount(FListHeaderCount);
  }
  // Only a control that is to stay in the host gets a record, kept under its tag with the current
  // revision.
  if (!Temporary()) {
    TmevCOMAddInModule* module = Module();
    bar_records::Write(build_pass::AddInKey(module), bar_records::TRecordFolder::kControls,
                       StoredOfficeTag(), FRevision);
  }
  return result;
}

void TmevCustomCommandBarComboBox::DoEvent() {
  if (OnChange.Assigned()) OnChange(this);
}

void TmevCustomCommandBarComboBox::Assign(vcl::TPersistent* Source) {
  TmevCommandBarControl::Assign(Source);
  // A source of another control kind still gives its common properties through the base call
  // above; only style and text need a combo box source. Both are read through getters, so an
  // attached source gives its live values.
  auto* source = dynamic_cast<TmevCustomCommandBarComboBox*>(Source);
  if (source == nullptr) return;
  SetStyle(source->Style());
  SetText(source->Text());
}

void TmevCommandBarDropDownList::Assign(vcl::TPersistent* Source) {
  TmevCustomCommandBarComboBox::Assign(Source);
  // The list and its sizes pass only between controls of this same class. A combo box as source
  // passes the test in the base, so its style and text arrive, but the copy stops here.
  auto* source = dynamic_cast<TmevCommandBarDropDownList*>(Source);
  if (source == nullptr) return;
  SetDropdownLines(source->DropdownLines());
  SetDropdownWidth(source->DropdownWidth());
  SetItems(source->Items());
}

// Works like the drop-down list's Assign, with TmevCommandBarComboBox as the class that the source
// must have.
void TmevCommandBarComboBox::Assign(vcl::TPersistent* Source) {
  TmevCustomCommandBarComboBox::Assign(Source);
  auto* source = dynamic_cast<TmevCommandBarComboBox*>(Source);
  if (source == nullptr) return;
  SetDropdownLines(source->DropdownLines());
  SetDropdownWidth(source->DropdownWidth());
  SetItems(source->Items());
}

}  // namespace mev
