/*
 * Keeps a command bar control's property values and carries them to its counterpart in the host.
 * While no host control is attached, the getters answer the stored fields; once one is attached,
 * they ask the host, and the writers update both sides. Placing runs from PlaceControl through
 * PlaceStep, which finds the host control or adds it with AddToHost, attaches it and then applies
 * the stored values. ApplyProperties does its work only for a temporary control or when
 * NeedsUpdate finds that the recorded revision differs from FRevision, which MarkChanged raises
 * while designing. RemoveStep and ConnectStep serve the bar's other passes over its controls, and
 * most host failures end in ReportError.
 */
#include "framework/bars/command_bar_control.h"

#include <array>
#include <exception>

#include "framework/addin/framework_errors.h"
#include "framework/addin/module.h"
#include "framework/bars/bar_records.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/buildup/build_pass.h"
#include "framework/host/host_calls.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/scope_exit.h"
#include "platform/os/message_box.h"

namespace mev {

namespace {

// Indexed directly by TmevControlKind, so the rows must stay in the order of that enumeration:
// kind 2, for example, reads the DropdownList row.
constexpr std::array<TmevControlKindInfo, kControlKindCount> kKinds = {{
    {"TmevCommandBarButton", "Button", hostmodel::msoControlButton},
    {"TmevCommandBarEdit", "Edit", hostmodel::msoControlEdit},
    {"TmevCommandBarDropDownList", "DropdownList", hostmodel::msoControlDropdown},
    {"TmevCommandBarComboBox", "ComboBox", hostmodel::msoControlComboBox},
    {"TmevCommandBarPopup", "Popup", hostmodel::msoControlPopup},
    {"TmevCommandBarControl", "Control", hostmodel::msoControlCustom},
}};

constexpr char kOfficeTagQuestion[] =
    "The OfficeTag property is generated automatically and will be used by\r\n"
    "Mevaro when the command bar control is refreshed. Do you want to change it?";

// Compares truth, not bits: -1 and 1 both mean true, so a stored 1 is left as it is when -1 is
// written.
bool BoolDiffers(std::int16_t a, std::int16_t b) {
  return (a == 0) != (b == 0);
}

}  // namespace

const TmevControlKindInfo& ControlKindInfo(int kind) {
  if (kind < 0 || kind >= kControlKindCount) return kKinds[kKindControl];
  return kKinds[static_cast<std::size_t>(kind)];
}

namespace {

// A new GUID's brace form in Text, upper-case; answers its length.
std::size_t WriteNewOfficeTag(OLECHAR (&Text)[40]) {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) throw EOleSysError(E_FAIL);
  // Leaves an empty, terminated text if the conversion writes nothing, so the loop below ends at
  // length 0. The brace form takes 38 characters and a terminator, which fits in 40.
  Text[0] = 0;
  StringFromGUID2(guid, Text, 40);
  std::size_t length = 0;
  for (; length < 40 && Text[length] != 0; ++length) {
    OLECHAR& c = Text[length];
    if (c >= 'a' && c <= 'f') c = static_cast<OLECHAR>(c - 'a' + 'A');
  }
  return length;
}

}  // namespace

WideString NewOfficeTag() {
  OLECHAR text[40];
  // Both arguments are evaluated before the constructor reads the buffer, so the text is in place
  // whichever of them comes first.
  return WideString(text, WriteNewOfficeTag(text));
}

void TmevCommandBarControl::MakeOfficeTag() const {
  OLECHAR text[40];
  FOfficeTag = WideStringView(text, WriteNewOfficeTag(text));
  // Cleared only after the tag is stored. If no GUID can be made, the exception leaves the control
  // pending and the next use tries again.
  FOfficeTagPending = false;
}

ComPtr<IDispatch> KindInterfaceOf(int Kind, IUnknown* Object) {
  switch (Kind) {
    case kKindButton:
      return host_calls::Query<hostmodel::_CommandBarButton>(Object);
    // The three kinds share one host interface; only the control type in kKinds tells them apart
    // in a search or an Add.
    case kKindEdit:
    case kKindDropdownList:
    case kKindComboBox:
      return host_calls::Query<hostmodel::_CommandBarComboBox>(Object);
    case kKindPopup:
      return host_calls::Query<hostmodel::CommandBarPopup>(Object);
    default:
      return host_calls::Query<hostmodel::CommandBarControl>(Object);
  }
}

TmevCommandBarControl::TmevCommandBarControl(vcl::TCollection* Collection)
    : vcl::TCollectionItem(Collection) {
  FRevision = 0;
  // Climbs the owner chain from the collection, so a control inside a popup reaches the same bar
  // as one held by the bar directly. The nearest bar wins, and without one FBar stays null, which
  // the methods below have to allow for.
  for (vcl::TPersistent* p = Collection; p != nullptr; p = p->GetOwner()) {
    if (auto* bar = dynamic_cast<TmevCommandBar*>(p)) {
      FBar = bar;
      break;
    }
  }
  // A control read from a form gets its tag from the form, and one made in code often gets its
  // tag set at once: the new tag is made at its first use, only when none was given.
  FOfficeTagPending = true;
  // A control starts with the item types of its Outlook bar; in any other bar it keeps the
  // defaults given in the class.
  if (auto* explorer = dynamic_cast<TmevOlExplorerCommandbar*>(FBar)) {
    FolExplorerItemTypes = explorer->ItemTypes();
  } else if (auto* inspector = dynamic_cast<TmevOlInspectorCommandBar*>(FBar)) {
    FolInspectorItemTypes = inspector->ItemTypes();
  }
  if (FBar != nullptr) FTemporary = FBar->Temporary();
}

TmevCommandBarControl::~TmevCommandBarControl() {
  // Gives up the reference only. The control stays in the host until DeleteFromHost is called.
  FHostControl.Reset();
}

TmevCOMAddInModule* TmevCommandBarControl::Module() const {
  return FBar != nullptr ? FBar->Module() : nullptr;
}

TmevCommandBarControls* TmevCommandBarControl::OwnerCollection() const {
  return static_cast<TmevCommandBarControls*>(Collection());
}

bool TmevCommandBarControl::Designing() const {
  return FBar != nullptr && FBar->Designing();
}

void TmevCommandBarControl::ReportError(const std::exception& E) const {
  // Without a bar or a module there is nobody to tell, and the failure is dropped.
  if (TmevCOMAddInModule* module = Module()) module->DoError(E);
}

void TmevCommandBarControl::MarkChanged() {
  // Changes at run time do not count, so they never make a control look redesigned. The number
  // only has to differ from the recorded one: a single Assign raises it many times, and that does
  // no harm.
  if (Designing()) ++FRevision;
}

// Forwarding.

std::int16_t TmevCommandBarControl::ReadBool(const char* Name, std::int16_t Stored) {
  if (!FHostControl) return Stored;
  try {
    return host_calls::Get(FHostControl.get(), Name).ToBool() ? -1 : 0;
  } catch (const std::exception& e) {
    ReportError(e);
    // A host that fails to answer is reported, and the caller still gets the last stored value.
    return Stored;
  }
}

// The field is updated before the host is touched, so the new value survives a failed host call.
// The host is read first and written only when it differs. An exception from either call skips
// MarkChanged. WriteInt and PushText follow the same order.
void TmevCommandBarControl::WriteBool(const char* Name, std::int16_t& Stored, std::int16_t Value) {
  if (BoolDiffers(Stored, Value)) Stored = Value;
  try {
    if (FHostControl && host_calls::Get(FHostControl.get(), Name).ToBool() != (Value != 0)) {
      host_calls::Put(FHostControl.get(), Name, OleVariant(Value != 0));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

std::int32_t TmevCommandBarControl::ReadInt(const char* Name, std::int32_t Stored) {
  if (!FHostControl) return Stored;
  try {
    return host_calls::Get(FHostControl.get(), Name).ToInt32();
  } catch (const std::exception& e) {
    ReportError(e);
    return Stored;
  }
}

void TmevCommandBarControl::WriteInt(const char* Name, std::int32_t& Stored, std::int32_t Value) {
  if (Stored != Value) Stored = Value;
  try {
    if (FHostControl && host_calls::Get(FHostControl.get(), Name).ToInt32() != Value) {
      host_calls::Put(FHostControl.get(), Name, OleVariant(Value));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

WideString TmevCommandBarControl::ReadText(const char* Name, WideStringView Stored) {
  if (!FHostControl) return WideString(Stored);
  try {
    return host_calls::Get(FHostControl.get(), Name).ToWideString();
  } catch (const std::exception& e) {
    ReportError(e);
    // A failed read answers an empty text here, not the stored one as ReadBool and ReadInt do.
    return {};
  }
}

void TmevCommandBarControl::WriteText(const char* Name, TmevSparseText& Stored,
                                      const WideString& Value) {
  // An equal stored text skips only the assignment. The push below still runs, because the host
  // may hold something else by now.
  if (Stored.Get() != Value) Stored = Value;
  PushText(Name, Value);
}

void TmevCommandBarControl::WriteText(const char* Name, WideString& Stored,
                                      const WideString& Value) {
  if (Stored != Value) Stored = Value;
  PushText(Name, Value);
}

void TmevCommandBarControl::PushText(const char* Name, WideStringView Value) {
  try {
    if (FHostControl && host_calls::Get(FHostControl.get(), Name).ToWideString() != Value) {
      host_calls::Put(FHostControl.get(), Name, OleVariant(Value));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

std::int16_t TmevCommandBarControl::BeginGroup() {
  return ReadBool("BeginGroup", FBeginGroup);
}
void TmevCommandBarControl::SetBeginGroup(std::int16_t Value) {
  WriteBool("BeginGroup", FBeginGroup, Value);
}
WideString TmevCommandBarControl::Caption() {
  return ReadText("Caption", FCaption);
}
void TmevCommandBarControl::SetCaption(const WideString& Value) {
  WriteText("Caption", FCaption, Value);
}
WideString TmevCommandBarControl::DescriptionText() {
  return ReadText("DescriptionText", FDescriptionText);
}
void TmevCommandBarControl::SetDescriptionText(const WideString& Value) {
  WriteText("DescriptionText", FDescriptionText, Value);
}
std::int16_t TmevCommandBarControl::Enabled() {
  return ReadBool("Enabled", FEnabled);
}

// Works as WriteBool does, with an extra step for Outlook that runs only after the host's state
// was really written.
void TmevCommandBarControl::SetEnabled(std::int16_t Value) {
  if (BoolDiffers(FEnabled, Value)) FEnabled = Value;
  try {
    if (FHostControl && host_calls::Get(FHostControl.get(), "Enabled").ToBool() != (Value != 0)) {
      host_calls::Put(FHostControl.get(), "Enabled", OleVariant(Value != 0));
      TmevCOMAddInModule* module = Module();
      if (module != nullptr && module->HostType == ohaOutlook) {
        // Outlook repaints a control whose state changed only when its size changes.
        const int width = host_calls::Get(FHostControl.get(), "Width").ToInt32();
        // Goes straight to the host instead of through SetWidth, so FWidth keeps the designed
        // width and the nudge does not count as a change of its own.
        host_calls::Put(FHostControl.get(), "Width", OleVariant(width + 1));
        // Read back instead of assuming width + 1, so the step down starts from what the host made
        // of the write: 80 becomes 81, then 80 again.
        const int wider = host_calls::Get(FHostControl.get(), "Width").ToInt32();
        host_calls::Put(FHostControl.get(), "Width", OleVariant(wider - 1));
      }
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

std::int32_t TmevCommandBarControl::Height() {
  return ReadInt("Height", FHeight);
}
void TmevCommandBarControl::SetHeight(std::int32_t Value) {
  WriteInt("Height", FHeight, Value);
}
std::int32_t TmevCommandBarControl::HelpContextID() {
  return ReadInt("HelpContextId", FHelpContextID);
}
void TmevCommandBarControl::SetHelpContextID(std::int32_t Value) {
  WriteInt("HelpContextId", FHelpContextID, Value);
}
WideString TmevCommandBarControl::HelpFile() {
  return ReadText("HelpFile", FHelpFile);
}
void TmevCommandBarControl::SetHelpFile(const WideString& Value) {
  WriteText("HelpFile", FHelpFile, Value);
}
WideString TmevCommandBarControl::Parameter() {
  return ReadText("Parameter", FParameter);
}
void TmevCommandBarControl::SetParameter(const WideString& Value) {
  WriteText("Parameter", FParameter, Value);
}
std::int32_t TmevCommandBarControl::Priority() {
  return ReadInt("Priority", FPriority);
}
void TmevCommandBarControl::SetPriority(std::int32_t Value) {
  WriteInt("Priority", FPriority, Value);
}
std::int32_t TmevCommandBarControl::OfficeID() {
  return ReadInt("Id", FOfficeID);
}
void TmevCommandBarControl::SetOfficeID(std::int32_t Value) {
  // Only the field changes, since the Id of an existing host control is read-only. The new ID
  // counts at the next search or Add.
  FOfficeID = Value;
  MarkChanged();
}
WideString TmevCommandBarControl::OfficeTag() {
  return ReadText("Tag", StoredOfficeTag());
}

void TmevCommandBarControl::SetOfficeTag(WideStringView Value) {
  // Designing() is true only with a bar, so FBar can be used without a check. Loading from a form
  // also sets the tag and must not bring up the question.
  if (Designing() && !FBar->HasState(vcl::csReading)) {
    if (os::ShowMessageBox(nullptr, ToWide(kOfficeTagQuestion), WideString(),
                           MB_YESNO | MB_ICONQUESTION) == IDNO) {
      return;
    }
  }
  // An explicitly set tag counts as given even when it is empty, so StoredOfficeTag will not
  // replace it with a generated one.
  FOfficeTagPending = false;
  // ApplyProperties passes a view of FOfficeTag itself; comparing first keeps the tag from being
  // assigned from its own buffer.
  if (FOfficeTag.View() != Value) FOfficeTag = Value;
  PushText("Tag", Value);
}

WideString TmevCommandBarControl::TooltipText() {
  return ReadText("TooltipText", FTooltipText);
}
void TmevCommandBarControl::SetTooltipText(const WideString& Value) {
  WriteText("TooltipText", FTooltipText, Value);
}
std::int16_t TmevCommandBarControl::Visible() {
  return ReadBool("Visible", FVisible);
}
void TmevCommandBarControl::SetVisible(std::int16_t Value) {
  WriteBool("Visible", FVisible, Value);
}
std::int32_t TmevCommandBarControl::Width() {
  return ReadInt("Width", FWidth);
}
void TmevCommandBarControl::SetWidth(std::int32_t Value) {
  WriteInt("Width", FWidth, Value);
}
// The three position properties are only stored here. AddToHost uses them when the control is
// added, and ApplyProperties when it is moved later.
void TmevCommandBarControl::SetAfterID(std::int32_t Value) {
  FAfterID = Value;
  MarkChanged();
}
void TmevCommandBarControl::SetBefore(std::int32_t Value) {
  FBefore = Value;
  MarkChanged();
}
void TmevCommandBarControl::SetBeforeID(std::int32_t Value) {
  FBeforeID = Value;
  MarkChanged();
}
void TmevCommandBarControl::SetTemporary(bool Value) {
  // Setting the same value again does not raise the revision, unlike the setters above.
  if (FTemporary == Value) return;
  FTemporary = Value;
  MarkChanged();
}

void TmevCommandBarControl::SetIndex(int Value) {
  vcl::TCollectionItem::SetIndex(Value);
  if (TmevCommandBarControls* controls = OwnerCollection()) {
    // Moving one item shifts its neighbours, and ApplyProperties derives host positions from
    // Index(). So each control of the collection is marked, not just the one that moved.
    for (int i = 0; i < controls->Count(); ++i) controls->Control(i)->MarkChanged();
  }
}

// Copies through the getters and setters: a connected source gives the host's current values, and
// a connected target passes them on to its own host control. A source of another class is left to
// the base class.
void TmevCommandBarControl::Assign(vcl::TPersistent* Source) {
  auto* source = dynamic_cast<TmevCommandBarControl*>(Source);
  if (source == nullptr) {
    vcl::TCollectionItem::Assign(Source);
    return;
  }
  UpdateScope update(Collection());  // none for an item outside a collection
  FTag = source->Tag();
  SetBeginGroup(source->BeginGroup());
  SetCaption(source->Caption());
  SetDescriptionText(source->DescriptionText());
  SetEnabled(source->Enabled());
  SetHeight(source->Height());
  SetHelpContextID(source->HelpContextID());
  SetHelpFile(source->HelpFile());
  SetParameter(source->Parameter());
  SetPriority(source->Priority());
  SetOfficeTag(source->OfficeTag());
  SetTooltipText(source->TooltipText());
  SetVisible(source->Visible());
  SetWidth(source->Width());
  SetTemporary(source->Temporary());
  SetAfterID(source->AfterID());
  SetBefore(source->Before());
  SetBeforeID(source->BeforeID());
  update.End();
}

void TmevCommandBarControl::SetHostControl(hostmodel::CommandBarControl* Control) {
  FHostControl = ComPtr<hostmodel::CommandBarControl>(Control);
  // Both flags describe the control attached before. PlaceStep and ApplyPlaced therefore set them
  // after attaching, not earlier.
  FHostCustom = false;
  FHostFresh = false;
}

void TmevCommandBarControl::AttachHostControl(IDispatch* Control) {
  SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(Control).get());
}

void TmevCommandBarControl::DeleteFromHost(bool Temporary) {
  // The reference is moved out before the call, so the control already counts as disconnected
  // while the host deletes, and stays so if Delete throws.
  ComPtr<hostmodel::CommandBarControl> control = std::move(FHostControl);
  FHostControl.Reset();
  if (control) host_calls::Call(control.get(), "Delete", {OleVariant(Temporary)});
}

bool TmevCommandBarControl::NeedsUpdate() {
  if (FBar != nullptr && FBar->FAddedAnew) return true;  // a new host control has none of them
  TmevCOMAddInModule* module = Module();
  const auto record = bar_records::Read(
      build_pass::AddInKey(module), bar_records::TRecordFolder::kControls, StoredOfficeTag(), true);
  if (!record.opened || !record.value) return true;
  // Any difference counts, not just a higher number: a record of 5 against revision 3 is as due as
  // 3 against 5. A record that cannot be read was answered with true above.
  return *record.value != FRevision;
}

int TmevCommandBarControl::PlacedHostIndex() {
  // The count equals the position only for a control just appended directly to a new bar: after
  // the third append it is 3, and so is the index. A control in a popup, or a count of -1, leads
  // to asking the host.
  if (FHostFresh && FBar != nullptr && FBar->FHostBarNew && FBar->FNewHostBarCount > 0 &&
      OwnerCollection() == FBar->Controls()) {
    return FBar->FNewHostBarCount;
  }
  return HostIndex();
}

int TmevCommandBarControl::HostIndex() {
  // Without a host control, as after a failed read, the answer is 1, the first position.
  if (!FHostControl) return 1;
  try {
    return host_calls::Get(FHostControl.get(), "Index").ToInt32();
  } catch (const std::exception& e) {
    ReportError(e);
    return 1;
  }
}

namespace {

// The host bar that holds the control's collection: the bar's, or its popup's menu.
ComPtr<IDispatch> ContainerOf(TmevCommandBarControl& control) {
  TmevCommandBarControls* controls = control.OwnerCollection();
  vcl::TPersistent* owner = controls != nullptr ? controls->Owner() : nullptr;
  if (auto* popup = dynamic_cast<TmevCommandBarControl*>(owner)) {
    // A popup that is not in the host has no menu to search. FindById then finds nothing, and the
    // control stays where it is.
    if (!popup->FHostControl) return {};
    return host_calls::DispatchOf(host_calls::Get(popup->FHostControl.get(), "CommandBar"));
  }
  if (control.FBar != nullptr) return ComPtr<IDispatch>(control.FBar->FHostBar.get());
  return {};
}

ComPtr<IDispatch> FindById(IDispatch* container, int id) {
  if (container == nullptr) return {};
  // The arguments are Type, Id, Tag, Visible and Recursive. The omitted ones do not narrow the
  // search, and the last one takes in submenus.
  return host_calls::DispatchOf(
      host_calls::Call(container, "FindControl",
                       {OleVariant::Missing(), OleVariant(id), OleVariant::Missing(),
                        OleVariant::Missing(), OleVariant(true)}));
}

void MoveBefore(IDispatch* control, int before) {
  // Leaving out the bar argument keeps the control in the bar it is in.
  host_calls::Call(control, "Move", {OleVariant::Missing(), OleVariant(before)});
}

}  // namespace

bool TmevCommandBarControl::ApplyProperties() {
  // The result says whether the values were due, even when there is no host control to push them
  // into.
  const bool result = FTemporary || NeedsUpdate();
  if (!result || !FHostControl) return result;
  TmevCOMAddInModule* module = Module();
  // Positions are corrected only for persistent controls, and not on a first start.
  if (!FTemporary && module != nullptr && module->StartMode != kStartModeFirstStart) {
    if (FBefore != 0 && FBefore != HostIndex()) MoveBefore(FHostControl.get(), FBefore);
    // Index() + 1 can serve as a host position only in a bar of the add-in's own, because a
    // built-in bar also holds the host's controls. Any explicit position setting takes precedence
    // over it.
    if (FBar != nullptr && !FBar->IsBuiltIn() && FBefore == 0 && FBeforeID == 0 && FAfterID == 0) {
      const int t = Index() + 1;
      const int host = PlacedHostIndex();
      // Moving a control towards the end first closes the gap it leaves, hence the extra one. From
      // 2 to 4 it is moved before 5 and ends up at 4; from 4 to 2 it is moved before 2.
      if (t != host) MoveBefore(FHostControl.get(), t > host ? t + 1 : t);
    }
    if (FBeforeID != 0 || FAfterID != 0) {
      const ComPtr<IDispatch> container = ContainerOf(*this);
      const ComPtr<IDispatch> found =
          FindById(container.get(), FBeforeID != 0 ? FBeforeID : FAfterID);
      if (found) {
        const int foundIndex = host_calls::Get(found.get(), "Index").ToInt32();
        const int ownIndex = host_calls::Get(FHostControl.get(), "Index").ToInt32();
        // BeforeID wins when both are set. With the neighbour at 5, a control at 4 is already
        // right, and one at 8 is moved before 5. For AfterID the right place is 6, and from
        // elsewhere the control is moved before 6.
        if (FBeforeID != 0) {
          if (foundIndex != ownIndex + 1) MoveBefore(FHostControl.get(), foundIndex);
        } else if (foundIndex + 1 != ownIndex) {
          MoveBefore(FHostControl.get(), foundIndex + 1);
        }
      }
    }
  }
  // A control just made by Add has known values, so the reads that the setters below make can be
  // saved.
  if (FHostFresh) {
    PushFreshProperties();
    return result;
  }
  // Handing a field to its own setter leaves the field as it is and writes to the host only where
  // the host differs.
  SetBeginGroup(FBeginGroup);
  SetCaption(FCaption);
  SetDescriptionText(FDescriptionText.Get());
  SetEnabled(FEnabled);
  // A height or width of 0 means that none was designed, and the host's own size is kept.
  if (FHeight != 0) SetHeight(FHeight);
  SetHelpContextID(FHelpContextID);
  SetHelpFile(FHelpFile.Get());
  SetParameter(FParameter.Get());
  SetPriority(FPriority);
  SetOfficeTag(StoredOfficeTag());
  if (FTooltipText.empty()) {
    PushEmptyTooltip();
  } else {
    SetTooltipText(FTooltipText.Get());
  }
  SetVisible(FVisible);
  if (FWidth != 0) SetWidth(FWidth);
  return result;
}

namespace {

// The caption as the host shows it: "&&" is an ampersand, a single one marks the access key.
WideString WithoutAccessKeys(const WideString& caption) {
  WideString shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == OLECHAR('&')) {
      // Taking the second ampersand advances i past it, so "Save && E&xit" gives "Save & Exit". A
      // single ampersand at the end is dropped too.
      if (i + 1 < caption.size() && caption[i + 1] == OLECHAR('&')) shown.push_back(caption[++i]);
      continue;
    }
    shown.push_back(caption[i]);
  }
  return shown;
}

}  // namespace

// A control without a tooltip of its own shows its caption as one: a host that reads the
// caption (or nothing) holds the empty tooltip already, and writing it again changes nothing.
void TmevCommandBarControl::PushEmptyTooltip() {
  try {
    const WideString host = host_calls::Get(FHostControl.get(), "TooltipText").ToWideString();
    // With the caption "&Open" and no tooltip, a host that reads "Open" is left alone. Any other
    // text is a tooltip set earlier and is cleared.
    if (!host.empty() && host != WithoutAccessKeys(FCaption)) {
      host_calls::Put(FHostControl.get(), "TooltipText", OleVariant(WideString()));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TmevCommandBarControl::PushFresh(IDispatch* Target, bool Differs, const char* Name,
                                      const OleVariant& Value) {
  // Each property has its own guard, so one that the host refuses is reported and the following
  // ones are still written.
  try {
    if (Differs) host_calls::Put(Target, Name, Value);
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// The writers' pushes for a control that Add has just made: it holds a fresh custom control's
// values (no caption, tag or texts, enabled, visible, no group, the Parameter it was added
// with), so only what differs from them is written and nothing is read. Height and Width, whose
// fresh values the host decides, and Enabled, whose write Outlook needs repainted, go through
// their writers.
void TmevCommandBarControl::PushFreshProperties() {
  PushFresh(FHostControl.get(), FBeginGroup != 0, "BeginGroup", OleVariant(true));
  PushFresh(FHostControl.get(), !FCaption.empty(), "Caption", OleVariant(FCaption));
  PushFresh(FHostControl.get(), !FDescriptionText.empty(), "DescriptionText",
            OleVariant(FDescriptionText.Get()));
  if (FEnabled == 0) {
    SetEnabled(FEnabled);
  } else {
    // Nothing to write, but the revision moves on just as SetEnabled would have made it.
    MarkChanged();
  }
  if (FHeight != 0) SetHeight(FHeight);
  PushFresh(FHostControl.get(), FHelpContextID != 0, "HelpContextId", OleVariant(FHelpContextID));
  PushFresh(FHostControl.get(), !FHelpFile.empty(), "HelpFile", OleVariant(FHelpFile.Get()));
  // AddToHost already passed the parameter to Add, so this call only does the MarkChanged part.
  PushFresh(FHostControl.get(), false, "Parameter", OleVariant());
  PushFresh(FHostControl.get(), FPriority != 0, "Priority", OleVariant(FPriority));
  const WideStringView tag = StoredOfficeTag();
  PushFresh(FHostControl.get(), !tag.empty(), "Tag", OleVariant(tag));
  PushFresh(FHostControl.get(), !FTooltipText.empty(), "TooltipText",
            OleVariant(FTooltipText.Get()));
  PushFresh(FHostControl.get(), FVisible == 0, "Visible", OleVariant(false));
  if (FWidth != 0) SetWidth(FWidth);
}

std::optional<int> ResolveBeforePosition(TmevCommandBarControl& Control, IDispatch* Container) {
  // An explicit Before wins over BeforeID, and BeforeID over AfterID. No value means no wish, or a
  // neighbour that is not there. With the neighbour at 3, BeforeID gives 3 and AfterID gives 4.
  if (Control.Before() != 0) return Control.Before();
  const int id = Control.BeforeID() != 0 ? Control.BeforeID() : Control.AfterID();
  if (id == 0) return std::nullopt;
  const ComPtr<IDispatch> found = FindById(Container, id);
  if (!found) return std::nullopt;
  const int index = host_calls::Get(found.get(), "Index").ToInt32();
  return Control.BeforeID() != 0 ? index : index + 1;
}

// A persistent control that the host lacks is added again unless its record holds its
// revision: then it was placed with this design before and the user has removed it since.
// A control without a record was never placed, so it is added; nor does a record count in a
// bar that is added anew, whose controls come back with it.
bool RemovedByUser(TmevCommandBarControl& Control) {
  if (Control.Temporary()) return false;
  if (Control.FBar != nullptr && Control.FBar->FAddedAnew) return false;
  TmevCOMAddInModule* module = Control.Module();
  const auto record =
      bar_records::Read(build_pass::AddInKey(module), bar_records::TRecordFolder::kControls,
                        Control.StoredOfficeTag(), false);
  // With record and revision both 7, the control stays away. Once the design has reached 8 it is
  // added again, even if the user had deleted it.
  return record.value && *record.value == Control.FRevision;
}

namespace {

OleVariant OptionalInt(const std::optional<int>& value) {
  // An omitted Before makes the host append the control at the end, which the counting in
  // AddToHost relies on.
  return value ? OleVariant(*value) : OleVariant::Missing();
}

}  // namespace

ComPtr<IDispatch> AddToHost(IDispatch* Target, const OleVariant& Type, const OleVariant& Id,
                            TmevCommandBarControl& Control, IDispatch* Container) {
  const std::optional<int> before = ResolveBeforePosition(Control, Container);
  TmevCommandBar* bar = Control.FBar;
  // Counts only controls that go directly into a bar the build has just added, and only while the
  // count is still known; -1 means unknown.
  const bool counted = bar != nullptr && bar->FHostBarNew && bar->FNewHostBarCount >= 0 &&
                       Control.OwnerCollection() == bar->Controls();
  const int count = counted ? bar->FNewHostBarCount : -1;
  if (counted) bar->FNewHostBarCount = -1;  // until the host has surely appended it
  ComPtr<IDispatch> added = host_calls::DispatchOf(
      host_calls::Call(Target, "Add",
                       {Type, Id, OleVariant(Control.StoredParameter()), OptionalInt(before),
                        OleVariant(Control.Temporary())}));
  // Only a plain append restores the count, for example from 2 to 3. After a failed Add or one
  // with a Before position it stays at -1, so counting ends for this bar and PlacedHostIndex asks
  // the host.
  if (counted && added && !before) bar->FNewHostBarCount = count + 1;
  return added;
}

void TmevCommandBarControl::PlaceStep(TmevCommandBar& Bar, IDispatch* Target,
                                      IDispatch* Container) {
  TmevCOMAddInModule* module = Module();
  if (module == nullptr) return;
  const int kind = ControlKind();
  if (kind == kKindPopup) return;  // the popup places itself
  const WideStringView tag = StoredOfficeTag();
  if (kind == kKindControl) {
    // A plain control stands for a copy of a built-in one, and ID 1 names none, so there is
    // nothing to place.
    if (FOfficeID == 1) return;
    ComPtr<IDispatch> found = host_calls::DispatchOf(
        host_calls::Call(Bar.FHostBar.get(), "FindControl",
                         {OleVariant::Missing(), OleVariant(FOfficeID), OleVariant(tag),
                          OleVariant::Missing(), OleVariant(true)}));
    if (!found) {
      if (RemovedByUser(*this)) return;
      // The Type is left out because the ID alone says which built-in control to copy.
      found = AddToHost(Target, OleVariant::Missing(), OleVariant(FOfficeID), *this, Container);
    }
    SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(found.get()).get());
    // Called directly and not through ApplyPlaced: a copy of a built-in control comes with that
    // control's own caption and texts, so the values of a fresh custom control must not be
    // assumed.
    ApplyProperties();
    return;
  }
  const int type = ControlKindInfo(kind).controlType;
  bool custom = false;
  ComPtr<IDispatch> found;
  // ConnectBar sets this mark when both of its searches came back empty without failing, so a
  // third search is skipped and the control goes straight on to being added.
  if (module->FSoughtInVain != this) {
    // The add-in's own controls are looked up by tag through the build pass, while copies of
    // built-in ones are looked for in this bar only.
    found = FOfficeID == 1
                ? build_pass::FindControlByTag(*module, type, tag, &custom)
                : ComPtr<IDispatch>(module->FindBarControlByTag(Bar.FHostBar.get(), type, tag));
  }
  bool added = false;
  if (!found) {
    if (RemovedByUser(*this)) return;
    found = AddToHost(Target, OleVariant(type), OleVariant(FOfficeID), *this, Container);
    // Only a control added with ID 1 starts out blank. A copy added under another ID is treated
    // like a found one, and its values are compared before they are written.
    added = found && FOfficeID == 1;
    if (added) build_pass::NoteAddedControl(*module, type, tag, found.get());
  }
  if (found) {
    // The learnt controls came from a search of this type, and a custom control added just now
    // has the type it was added with: either way the host has told its Type.
    FFoundHostType = custom || added ? type : 0;
    const auto attached = MakeScopeExit([this]() noexcept { FFoundHostType = 0; });
    AttachHostControl(KindInterfaceOf(kind, found.get()).get());
    // Must follow the attaching, because SetHostControl clears this flag.
    FHostCustom = added || custom;
    AfterPlaced();
  }
  ApplyPlaced(added);
}

void TmevCommandBarControl::ApplyPlaced(bool Fresh) {
  // Stays false when attaching left no host control. The guard below clears it even if applying
  // throws, so later writes read the host again.
  FHostFresh = Fresh && FHostControl;
  const auto done = MakeScopeExit([this]() noexcept { FHostFresh = false; });
  ApplyProperties();
}

void TmevCommandBarControl::RemoveStep(TmevCommandBar& Bar) {
  TmevCOMAddInModule* module = Module();
  if (module == nullptr) return;
  const int kind = ControlKind();
  const WideStringView tag = StoredOfficeTag();
  const int type = ControlKindInfo(kind).controlType;
  ComPtr<IDispatch> found;
  if (FOfficeID == 1) {
    found = build_pass::FindControlToRemove(*module, Bar.FHostBar.get(), type, tag);
  } else if (kind == kKindControl) {
    if (Bar.FHostBar) {
      // A failing search counts as nothing found. RemoveBar calls this step in a loop without a
      // guard, so an exception here would leave the remaining controls in place.
      try {
        found = host_calls::DispatchOf(
            host_calls::Call(Bar.FHostBar.get(), "FindControl",
                             {OleVariant::Missing(), OleVariant(FOfficeID), OleVariant(tag),
                              OleVariant::Missing(), OleVariant(true)}));
      } catch (const std::exception&) {
        found.Reset();
      }
    }
  } else {
    found = module->FindBarControlByTag(Bar.FHostBar.get(), type, tag);
  }
  // Replaces the earlier connection even when nothing was found, so the control never goes on to
  // delete a host control it was attached to before.
  SetHostControl(host_calls::Query<hostmodel::CommandBarControl>(found.get()).get());
  if (!FHostControl) return;
  DeleteFromHost(false);
  // Reached only after Delete succeeded; it undoes the note that PlaceStep made, so that a later
  // search does not come up with a deleted control.
  if (FOfficeID == 1) build_pass::ForgetControl(*module, type, tag);
}

void TmevCommandBarControl::ConnectStep(IDispatch* Found) {
  // ConnectBar searched for exactly this type, so a control that was found is known to have it.
  // The value holds only during the attaching.
  FFoundHostType = Found != nullptr ? ControlKindInfo(ControlKind()).controlType : 0;
  const auto attached = MakeScopeExit([this]() noexcept { FFoundHostType = 0; });
  AttachHostControl(KindInterfaceOf(ControlKind(), Found).get());
}

void PlaceControl(TmevCommandBarControl& Control, TmevCommandBar& Bar,
                  hostmodel::CommandBarPopup* Popup) {
  TmevCOMAddInModule* module = Bar.Module();
  if (module != nullptr && module->HostType == ohaMapPoint) {
    // Raised outside the try block on purpose of reaching the caller; the failures inside it are
    // only reported, which lets a loop such as ConnectBar's carry on with the next control.
    RaiseFrameworkError(kErrMapPointControl, std::string(kMsgMapPointControl));
  }
  // Without a module there is nothing to place with (PlaceStep needs it).
  if (!Bar.FHostBar || module == nullptr) return;
  try {
    // With a popup the control goes into the popup's menu, otherwise into the bar. The target
    // supplies both the collection to add to and the container in which neighbours are looked up.
    const build_pass::TPlacingTarget place =
        Popup != nullptr ? build_pass::PlacingTarget(*module, Popup, true)
                         : build_pass::PlacingTarget(*module, Bar.FHostBar.get(), false);
    Control.PlaceStep(Bar, place.controls.get(), place.container.get());
  } catch (const std::exception& e) {
    Control.ReportError(e);
  }
}

}  // namespace mev
