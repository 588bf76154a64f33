/*
 * Host-backed bar properties have a stored copy and, while FHostBar is set, a live value reached
 * by name through host_calls. Getters ask the host first, with the stored copy as the usual
 * fallback; setters store first and then write to the host only on a difference. Design-time
 * changes raise FRevision through MarkChanged, and ApplyBarProperties compares that number with
 * the saved record to decide whether the stored copies are pushed. Host failures in the property
 * methods go to the module's DoError, while those in ReleaseBar reach its caller. The two Outlook
 * variants add folder names and item types and pin the supported application.
 */
#include "framework/bars/command_bar.h"

#include <exception>
#include <string>

#include "framework/addin/framework_errors.h"
#include "framework/addin/module.h"
#include "framework/bars/bar_records.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/host/host_calls.h"
#include "platform/ole/ole_variant.h"

namespace mev {

namespace {

// Compares truth, not bits: -1 and 1 are both true and do not differ, while -1 and 0 do.
bool BoolDiffers(std::int16_t a, std::int16_t b) {
  return (a == 0) != (b == 0);
}

// COM's boolean true has all bits set, hence -1 rather than 1.
std::int16_t AsWordBool(bool value) {
  return value ? -1 : 0;
}

// Runs inside the base class initialiser, so a wrong owner raises before the component is built.
// The constructor's static_cast to the module relies on this check.
vcl::TComponent* CheckOwner(vcl::TComponent* Owner, const std::string& ClassName) {
  if (dynamic_cast<TmevCOMAddInModule*>(Owner) == nullptr) {
    const std::string owner = Owner != nullptr ? Owner->ClassName() : std::string("nil");
    RaiseFrameworkError(kErrWrongContainer, FormatText(kMsgWrongContainer, {ClassName, owner}));
  }
  return Owner;
}

}  // namespace

TmevCommandBar::TmevCommandBar(vcl::TComponent* Owner)
    : TmevCommandBar(Owner, StaticClass().Name()) {}

TmevCommandBar::TmevCommandBar(vcl::TComponent* Owner, const std::string& ClassName)
    : vcl::TComponent(CheckOwner(Owner, ClassName)) {
  FModule = static_cast<TmevCOMAddInModule*>(Owner);
  Init();
}

void TmevCommandBar::Init() {
  if (Designing() && FCommandBarName.empty()) {
    int bars = 0;
    // The count takes in the Outlook variants too, because dynamic_cast also matches derived
    // classes. With three bars counted the name becomes "Custom 3".
    for (vcl::TComponent* c : FModule->ComponentList()) {
      if (dynamic_cast<TmevCommandBar*>(c) != nullptr) ++bars;
    }
    FCommandBarName = ToWide("Custom " + std::to_string(bars));
  }
  FControls = std::make_unique<TmevCommandBarControls>(this);
  FKinds.clear();
  FRevision = 0;
  // This is a starting value taken once; a later change of the module's set is not followed here.
  FSupportedApps = FModule->SupportedApps();
}

// Only the reference to the host bar is dropped; the bar itself stays in the host. FModule is
// cleared last, so ReportError can still reach the module while the controls are destroyed.
TmevCommandBar::~TmevCommandBar() {
  FHostBar.Reset();
  FKinds.clear();
  FControls.reset();
  FModule = nullptr;
}

// Assigns the fields directly, because SetTemporary and SetPosition would count a revision at
// design time.
void TmevCommandBar::SetOutlookDefaults() {
  FTemporary = true;
  FPosition = mevMsoBarTop;
  FSupportedApps = TmevHostAppSet{ohaOutlook};
}

void TmevCommandBar::ReportError(const std::exception& E) const {
  if (FModule != nullptr) FModule->DoError(E);
}

void TmevCommandBar::SetSupportedApps(TmevHostAppSet Value) {
  FSupportedApps = Value;
}

void TmevCommandBar::SetControls(TmevCommandBarControls* Value) {
  FControls->Assign(Value);
  MarkChanged();
}

// At run time the revision stays as designed, so changes made by running code do not cause a new
// push of a persistent bar.
void TmevCommandBar::MarkChanged() {
  if (Designing()) ++FRevision;
}

std::int16_t TmevCommandBar::ReadBool(const char* Name, std::int16_t Stored) {
  if (!FHostBar) return Stored;
  try {
    return AsWordBool(host_calls::Get(FHostBar.get(), Name).ToBool());
  } catch (const std::exception& e) {
    ReportError(e);
    return Stored;
  }
}

// The new value is stored before the host is asked, so it survives a failing host call; the
// failure is reported and no revision is counted. A value with the same truth leaves the stored
// number alone: stored -1 with Value 1 stays -1.
void TmevCommandBar::WriteBool(const char* Name, std::int16_t& Stored, std::int16_t Value) {
  if (BoolDiffers(Stored, Value)) Stored = Value;
  try {
    if (FHostBar) {
      const bool host = host_calls::Get(FHostBar.get(), Name).ToBool();
      if (host != (Value != 0)) host_calls::Put(FHostBar.get(), Name, OleVariant(Value != 0));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

std::int32_t TmevCommandBar::ReadInt(const char* Name, std::int32_t Stored) {
  if (!FHostBar) return Stored;
  try {
    return host_calls::Get(FHostBar.get(), Name).ToInt32();
  } catch (const std::exception& e) {
    ReportError(e);
    return Stored;
  }
}

void TmevCommandBar::WriteInt(const char* Name, std::int32_t& Stored, std::int32_t Value) {
  if (Stored != Value) Stored = Value;
  try {
    // Reading first avoids a write when the host already has the value. The revision below is
    // counted either way.
    if (FHostBar && host_calls::Get(FHostBar.get(), Name).ToInt32() != Value) {
      host_calls::Put(FHostBar.get(), Name, OleVariant(Value));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

std::int16_t TmevCommandBar::Enabled() {
  return ReadBool("Enabled", FEnabled);
}
void TmevCommandBar::SetEnabled(std::int16_t Value) {
  WriteBool("Enabled", FEnabled, Value);
}
std::int16_t TmevCommandBar::Visible() {
  return ReadBool("Visible", FVisible);
}
void TmevCommandBar::SetVisible(std::int16_t Value) {
  WriteBool("Visible", FVisible, Value);
}
std::int32_t TmevCommandBar::CommandBarLeft() {
  return ReadInt("Left", FCommandBarLeft);
}
void TmevCommandBar::SetCommandBarLeft(std::int32_t Value) {
  WriteInt("Left", FCommandBarLeft, Value);
}
std::int32_t TmevCommandBar::CommandBarTop() {
  return ReadInt("Top", FCommandBarTop);
}
void TmevCommandBar::SetCommandBarTop(std::int32_t Value) {
  WriteInt("Top", FCommandBarTop, Value);
}
std::int32_t TmevCommandBar::RowIndex() {
  return ReadInt("RowIndex", FRowIndex);
}
void TmevCommandBar::SetRowIndex(std::int32_t Value) {
  WriteInt("RowIndex", FRowIndex, Value);
}

TmevMsoBarPosition TmevCommandBar::Position() {
  const std::int32_t host = ReadInt("Position", FPosition);
  // Guards the cast: a host number outside the enum's range gives the stored position instead of
  // an invalid enum value.
  if (host < mevMsoBarLeft || host > mevMsoBarMenuBar) return FPosition;
  return static_cast<TmevMsoBarPosition>(host);
}

void TmevCommandBar::SetPosition(TmevMsoBarPosition Value) {
  // WriteInt needs a reference to a 32-bit integer, which the enum field cannot supply, so a local
  // copy goes through it and back. WriteInt catches host exceptions, so the copy back still
  // happens after a failed write.
  std::int32_t stored = FPosition;
  WriteInt("Position", stored, Value);
  FPosition = static_cast<TmevMsoBarPosition>(stored);
}

// The host keeps a protection as its flag; a host value that is not exactly one flag reads as
// the stored protection.
TmevMsoBarProtection TmevCommandBar::Protection() {
  if (!FHostBar) return FProtection;
  try {
    TmevMsoBarProtection value = FProtection;
    if (ProtectionFromHost(host_calls::Get(FHostBar.get(), "Protection").ToInt32(), value)) {
      return value;
    }
    return FProtection;
  } catch (const std::exception& e) {
    ReportError(e);
    return FProtection;
  }
}

void TmevCommandBar::SetProtection(TmevMsoBarProtection Value) {
  if (FProtection != Value) FProtection = Value;
  try {
    const int flag = ProtectionToHost(Value);
    if (FHostBar && host_calls::Get(FHostBar.get(), "Protection").ToInt32() != flag) {
      host_calls::Put(FHostBar.get(), "Protection", OleVariant(flag));
    }
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Unlike the numeric getters, a failing host gives an empty name here, not the stored one. Records
// use the stored name for their key.
WideString TmevCommandBar::CommandBarName() {
  if (!FHostBar) return FCommandBarName;
  try {
    return host_calls::Get(FHostBar.get(), "Name").ToWideString();
  } catch (const std::exception& e) {
    ReportError(e);
    return {};
  }
}

void TmevCommandBar::SetCommandBarName(const WideString& Value) {
  if (Value.empty()) {
    // A bar made in code has no name, and its form says so: reading it gives that back.
    if (HasState(vcl::csReading)) {
      FCommandBarName.clear();
      return;
    }
    // Raised outside the try block, so the caller gets this error instead of DoError.
    RaiseFrameworkError(kErrEmptyProperty, FormatText(kMsgEmptyProperty, {"CommandBarName"}));
  }
  if (FCommandBarName != Value) FCommandBarName = Value;
  try {
    if (FHostBar && host_calls::Get(FHostBar.get(), "Name").ToWideString() != Value) {
      host_calls::Put(FHostBar.get(), "Name", OleVariant(Value));
    }
    // The local name follows only while it is empty: naming a new bar "A" and then "B" leaves the
    // local name "A".
    if (FNameLocal.empty()) SetNameLocal(Value);
    MarkChanged();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Setting the same value again counts no revision here, unlike the setters that forward to the
// host.
void TmevCommandBar::SetTemporary(bool Value) {
  if (FTemporary == Value) return;
  FTemporary = Value;
  MarkChanged();
}

void TmevCommandBar::SetNameLocal(const WideString& Name) {
  if (FNameLocal != Name) FNameLocal = Name;
  try {
    if (FHostBar && host_calls::Get(FHostBar.get(), "NameLocal").ToWideString() != Name) {
      host_calls::Put(FHostBar.get(), "NameLocal", OleVariant(Name));
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

bool TmevCommandBar::IsBuiltIn() {
  // A bar that the running build added is known to be custom, which saves a call to the host.
  if (!FHostBar || FHostBarNew) return false;
  try {
    return host_calls::Get(FHostBar.get(), "BuiltIn").ToBool();
  } catch (const std::exception& e) {
    ReportError(e);
    return false;
  }
}

// Pushes the stored properties to the connected bar. A temporary bar gets them on every call. A
// persistent one gets them only if no revision could be read or it differs: record 3 with
// FRevision 3 leaves the host's current settings alone, FRevision 4 pushes again.
void TmevCommandBar::ApplyBarProperties() {
  if (!FHostBar) return;
  const std::string recordName = ToAnsi(FCommandBarName);
  const std::string addInKey = FModule != nullptr ? FModule->GetAddInKey() : std::string();
  bool apply = true;
  if (!FTemporary) {
    const auto record =
        bar_records::Read(addInKey, bar_records::TRecordFolder::kCommandBars, recordName, true);
    if (record.opened && record.value) apply = *record.value != FRevision;
  }
  if (apply) {
    // The short path suits only a bar still in its initial state. In design mode the setters are
    // used even for a new bar.
    if (FHostBarNew && !Designing()) {
      PushNewBarProperties();
    } else {
      SetEnabled(FEnabled);
      SetVisible(FVisible);
      SetProtection(FProtection);
      SetPosition(FPosition);
    }
    // -1 marks a coordinate or row that was not set, so the host's own placement stays.
    if (FCommandBarLeft != -1) SetCommandBarLeft(FCommandBarLeft);
    if (FCommandBarTop != -1) SetCommandBarTop(FCommandBarTop);
    if (FRowIndex != -1) SetRowIndex(FRowIndex);
  }
  // Written after the push because design-time setters raise FRevision on the way; the record must
  // hold the final number, or the next comparison would find a difference.
  if (!FTemporary) {
    bar_records::Write(addInKey, bar_records::TRecordFolder::kCommandBars, recordName, FRevision);
  }
}

// A new bar is enabled, hidden, unprotected and at the position it was added with: only what the
// design makes different is written, and nothing is read.
void TmevCommandBar::PushNewBarProperties() {
  try {
    if (FEnabled == 0) host_calls::Put(FHostBar.get(), "Enabled", OleVariant(false));
    if (FVisible != 0) host_calls::Put(FHostBar.get(), "Visible", OleVariant(true));
  } catch (const std::exception& e) {
    ReportError(e);
  }
  // A separate try block, so a failure with Enabled or Visible does not keep the protection from
  // being written.
  try {
    const int flag = ProtectionToHost(FProtection);
    if (flag != ProtectionToHost(mevMsoBarNoProtection)) {
      host_calls::Put(FHostBar.get(), "Protection", OleVariant(flag));
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void TmevCommandBar::ReleaseBar() {
  if (!FHostBar) return;
  // The reference moves to a local first, so the component is disconnected even if a host call
  // below throws. Nothing is caught here.
  ComPtr<hostmodel::CommandBar> bar = std::move(FHostBar);
  FHostBar.Reset();
  if (!host_calls::Get(bar.get(), "BuiltIn").ToBool()) {
    const OleVariant controls = host_calls::Get(bar.get(), "Controls");
    // A custom bar that still holds controls is kept, since deleting it would take them along.
    if (host_calls::Get(host_calls::DispatchOf(controls).get(), "Count").ToInt32() == 0) {
      host_calls::Call(bar.get(), "Delete");
    }
  }
}

// Outlook's explorer bars.

TmevOlExplorerCommandbar::TmevOlExplorerCommandbar(vcl::TComponent* Owner)
    : TmevCommandBar(Owner, StaticClass().Name()) {
  FFolderNames = std::make_unique<vcl::TStringList>();
  FItemTypes = kMailItemTypes;
  // Replaces the supported applications that Init copied from the module.
  SetOutlookDefaults();
}

TmevOlExplorerCommandbar::~TmevOlExplorerCommandbar() {
  FFolderNames.reset();
}

// The argument is ignored: whatever a form or caller passes, the set stays Outlook alone.
void TmevOlExplorerCommandbar::SetSupportedApps(TmevHostAppSet) {
  TmevCommandBar::SetSupportedApps(TmevHostAppSet{ohaOutlook});
}

// Copies the strings into the list owned here; the caller keeps its own list. No revision is
// counted, as ApplyBarProperties does not push folder names.
void TmevOlExplorerCommandbar::SetFolderNames(vcl::TStrings* Value) {
  FFolderNames->Assign(Value);
}

// Outlook's inspector bars.

TmevOlInspectorCommandBar::TmevOlInspectorCommandBar(vcl::TComponent* Owner)
    : TmevCommandBar(Owner, StaticClass().Name()) {
  FFolderNames = std::make_unique<vcl::TStringList>();
  FItemTypes = kMailItemClasses;
  SetOutlookDefaults();
}

TmevOlInspectorCommandBar::~TmevOlInspectorCommandBar() {
  FFolderNames.reset();
}

// As with the explorer bar, the passed set is ignored and Outlook stays the only application.
void TmevOlInspectorCommandBar::SetSupportedApps(TmevHostAppSet) {
  TmevCommandBar::SetSupportedApps(TmevHostAppSet{ohaOutlook});
}

void TmevOlInspectorCommandBar::SetFolderNames(vcl::TStrings* Value) {
  FFolderNames->Assign(Value);
}

}  // namespace mev
