// The component that stands for one command bar of the host, found by its name. While
// connected its forwarded properties read and write the host bar; otherwise it keeps them.
// Persistent bars are pushed only when their design revision differs from the recorded one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/bars/command_bar_types.h"
#include "framework/host/host_apps.h"
#include "hostmodel/office.h"
#include "hostmodel/outlook.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"
#include "platform/vcl/component.h"
#include "platform/vcl/events.h"
#include "platform/vcl/string_list.h"

namespace mev {

class TmevCOMAddInModule;
class TmevCommandBarControls;

class TmevCommandBar : public vcl::TComponent {
  MEV_VCL_CLASS(TmevCommandBar)

 public:
  // Raises the framework's error 31112 when Owner is not an add-in module.
  explicit TmevCommandBar(vcl::TComponent* Owner);
  ~TmevCommandBar() override;

  // Published properties.
  TmevHostAppSet SupportedApps() const { return FSupportedApps; }
  virtual void SetSupportedApps(TmevHostAppSet Value);
  std::uint16_t SupportedAppsMask() const { return FSupportedApps.Mask(); }
  void SetSupportedAppsMask(std::uint16_t Value) {
    SetSupportedApps(TmevHostAppSet::FromMask(Value));
  }
  TmevCommandBarControls* Controls() const { return FControls.get(); }
  void SetControls(TmevCommandBarControls* Value);
  std::int16_t Enabled();
  void SetEnabled(std::int16_t Value);
  std::int32_t CommandBarLeft();
  void SetCommandBarLeft(std::int32_t Value);
  WideString CommandBarName();
  void SetCommandBarName(const WideString& Value);
  TmevMsoBarPosition Position();
  void SetPosition(TmevMsoBarPosition Value);
  std::int32_t RowIndex();
  void SetRowIndex(std::int32_t Value);
  TmevMsoBarProtection Protection();
  void SetProtection(TmevMsoBarProtection Value);
  std::int32_t CommandBarTop();
  void SetCommandBarTop(std::int32_t Value);
  std::int16_t Visible();
  void SetVisible(std::int16_t Value);
  bool Temporary() const { return FTemporary; }
  void SetTemporary(bool Value);

  // The stored name, without asking the host (records and searches use it).
  const WideString& StoredCommandBarName() const { return FCommandBarName; }
  const WideString& NameLocal() const { return FNameLocal; }

  void MarkChanged();
  void SetNameLocal(const WideString& Name);
  bool IsBuiltIn();
  void ApplyBarProperties();
  // A bar just added has the name it was added with as its local name.
  void NoteNewHostBarName(const WideString& Name) { FNameLocal = Name; }
  // Deletes the host bar when it is a custom bar without controls, then disconnects.
  void ReleaseBar();
  // Disconnects without touching the host bar.
  void DropHostBar() { FHostBar.Reset(); }
  // Deletes the bar's controls from the host, then releases the bar.
  void RemoveBar();
  // Attaches the bar and its controls to what exists in the host (placing what is missing).
  void ConnectBar();

  bool Designing() const { return HasState(vcl::csDesigning); }
  TmevCOMAddInModule* Module() const { return FModule; }
  void ReportError(const std::exception& E) const;

  TmevCOMAddInModule* FModule = nullptr;
  WideString FNameLocal;
  std::vector<std::int32_t> FKinds;
  ComPtr<hostmodel::CommandBar> FHostBar;
  std::int32_t FRevision = 0;
  // While a persistent bar that the host lacked is added again and filled: the records of its
  // controls tell of the bar that is gone, so they keep none of them out.
  bool FAddedAnew = false;
  // While the build that added the host bar places into it: the bar is custom and has the state
  // of a new one (the name it was added with as its local name too, enabled, hidden, unprotected,
  // where it was added), so none of that is asked for.
  bool FHostBarNew = false;
  // While FHostBarNew: how many controls the build has appended to the bar, each at its end;
  // -1 once one was inserted before another or an Add failed, which makes the count unknown.
  int FNewHostBarCount = 0;

 protected:
  // For the Outlook variants: the class name that the owner check reports.
  TmevCommandBar(vcl::TComponent* Owner, const std::string& ClassName);
  void DefineProperties(vcl::TFiler& Filer) override;
  // The initial values of the Outlook variants, set without counting a design change.
  void SetOutlookDefaults();

 private:
  void Init();
  void PushNewBarProperties();
  std::int16_t ReadBool(const char* Name, std::int16_t Stored);
  void WriteBool(const char* Name, std::int16_t& Stored, std::int16_t Value);
  std::int32_t ReadInt(const char* Name, std::int32_t Stored);
  void WriteInt(const char* Name, std::int32_t& Stored, std::int32_t Value);

  TmevHostAppSet FSupportedApps;
  std::unique_ptr<TmevCommandBarControls> FControls;
  std::int16_t FEnabled = -1;
  std::int32_t FCommandBarLeft = -1;
  WideString FCommandBarName;
  TmevMsoBarPosition FPosition = mevMsoBarFloating;
  std::int32_t FRowIndex = -1;
  TmevMsoBarProtection FProtection = mevMsoBarNoProtection;
  std::int32_t FCommandBarTop = -1;
  std::int16_t FVisible = -1;
  bool FTemporary = false;
};

using TmevInspectorCommandBarBeforeAdd =
    vcl::TEvent<void(class TmevOlInspectorCommandBar* CmdBar,
                     hostmodel::outlook::_Inspector* Inspector, bool& Cancel)>;

// A bar of Outlook's explorer windows.
class TmevOlExplorerCommandbar : public TmevCommandBar {
  MEV_VCL_CLASS(TmevOlExplorerCommandbar)

 public:
  explicit TmevOlExplorerCommandbar(vcl::TComponent* Owner);
  ~TmevOlExplorerCommandbar() override;

  void SetSupportedApps(TmevHostAppSet Value) override;
  const WideString& FolderName() const { return FFolderName; }
  void SetFolderName(const WideString& Value) { FFolderName = Value; }
  vcl::TStrings* FolderNames() const { return FFolderNames.get(); }
  void SetFolderNames(vcl::TStrings* Value);
  TmevOLItemTypes ItemTypes() const { return FItemTypes; }
  void SetItemTypes(TmevOLItemTypes Value) { FItemTypes = Value; }

 private:
  WideString FFolderName;
  std::unique_ptr<vcl::TStringList> FFolderNames;
  TmevOLItemTypes FItemTypes = kMailItemTypes;
};

// A bar of Outlook's inspector windows.
class TmevOlInspectorCommandBar : public TmevCommandBar {
  MEV_VCL_CLASS(TmevOlInspectorCommandBar)

 public:
  explicit TmevOlInspectorCommandBar(vcl::TComponent* Owner);
  ~TmevOlInspectorCommandBar() override;

  void SetSupportedApps(TmevHostAppSet Value) override;
  const WideString& FolderName() const { return FFolderName; }
  void SetFolderName(const WideString& Value) { FFolderName = Value; }
  vcl::TStrings* FolderNames() const { return FFolderNames.get(); }
  void SetFolderNames(vcl::TStrings* Value);
  TmevOLItemClasses ItemTypes() const { return FItemTypes; }
  void SetItemTypes(TmevOLItemClasses Value) { FItemTypes = Value; }
  TmevInspectorCommandBarBeforeAdd OnBeforeAdd;

 private:
  WideString FFolderName;
  std::unique_ptr<vcl::TStringList> FFolderNames;
  TmevOLItemClasses FItemTypes = kMailItemClasses;
};

}  // namespace mev
