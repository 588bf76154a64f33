// The base of every control that a command bar component places in the host: a copy of a
// built-in host control (kind 5, identified by its OfficeID) and the common part of buttons,
// the combo box family and popups. It keeps its property values while it is not connected and
// forwards them to its host control while it is.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "framework/bars/command_bar_types.h"
#include "framework/bars/inline_tag.h"
#include "framework/bars/sink_lists.h"
#include "framework/bars/sparse_text.h"
#include "hostmodel/office.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"
#include "platform/vcl/class_info.h"
#include "platform/vcl/collection.h"

namespace mev {

class TmevCOMAddInModule;
class TmevCommandBar;
class TmevCommandBarControls;

// A new GUID in its 38-character brace form, upper-case digits.
WideString NewOfficeTag();

// The control kinds: they select the class of a streamed item and the host's control type.
enum TmevControlKind : int {
  kKindButton = 0,
  kKindEdit = 1,
  kKindDropdownList = 2,
  kKindComboBox = 3,
  kKindPopup = 4,
  kKindControl = 5,
};
inline constexpr int kControlKindCount = 6;

struct TmevControlKindInfo {
  const char* className;
  const char* kindName;  // as the designer lists it
  int controlType;       // MsoControlType used to add and to find the control
};
// The kind's entry; kinds outside 0 to 5 give the plain control's.
const TmevControlKindInfo& ControlKindInfo(int kind);
// The class that the kind's items are created with: registered by name, so that the classes of
// other files (combo family, popup) join without this file knowing them. Null when unknown.
const vcl::TClassInfo* ControlKindClass(int kind);

class TmevCommandBarControl : public vcl::TCollectionItem {
  MEV_VCL_CLASS(TmevCommandBarControl)

 public:
  explicit TmevCommandBarControl(vcl::TCollection* Collection);
  ~TmevCommandBarControl() override;

  // Published properties.
  std::int16_t BeginGroup();
  void SetBeginGroup(std::int16_t Value);
  WideString Caption();
  void SetCaption(const WideString& Value);
  WideString DescriptionText();
  void SetDescriptionText(const WideString& Value);
  std::int16_t Enabled();
  void SetEnabled(std::int16_t Value);
  std::int32_t Height();
  void SetHeight(std::int32_t Value);
  std::int32_t HelpContextID();
  void SetHelpContextID(std::int32_t Value);
  WideString HelpFile();
  void SetHelpFile(const WideString& Value);
  WideString Parameter();
  void SetParameter(const WideString& Value);
  std::int32_t Priority();
  void SetPriority(std::int32_t Value);
  std::int32_t OfficeID();
  void SetOfficeID(std::int32_t Value);
  WideString OfficeTag();
  void SetOfficeTag(WideStringView Value);
  TmevOLItemTypes olExplorerItemTypes() const { return FolExplorerItemTypes; }
  void SetolExplorerItemTypes(TmevOLItemTypes Value) { FolExplorerItemTypes = Value; }
  TmevOLItemClasses olInspectorItemTypes() const { return FolInspectorItemTypes; }
  void SetolInspectorItemTypes(TmevOLItemClasses Value) { FolInspectorItemTypes = Value; }
  TmevOLItemTypeAction olItemTypeAction() const { return FolItemTypeAction; }
  void SetolItemTypeAction(TmevOLItemTypeAction Value) { FolItemTypeAction = Value; }
  WideString TooltipText();
  void SetTooltipText(const WideString& Value);
  std::int16_t Visible();
  void SetVisible(std::int16_t Value);
  std::int32_t Width();
  void SetWidth(std::int32_t Value);
  std::int32_t AfterID() const { return FAfterID; }
  void SetAfterID(std::int32_t Value);
  std::int32_t Before() const { return FBefore; }
  void SetBefore(std::int32_t Value);
  std::int32_t BeforeID() const { return FBeforeID; }
  void SetBeforeID(std::int32_t Value);
  bool Temporary() const { return FTemporary; }
  void SetTemporary(bool Value);
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t Value) { FTag = Value; }

  // The stored tag, without asking the host (the event sink compares it).
  WideStringView StoredOfficeTag() const {
    if (FOfficeTagPending) MakeOfficeTag();
    return FOfficeTag.View();
  }
  // The stored ID, without asking the host: 1 for the add-in's own controls.
  std::int32_t StoredOfficeID() const { return FOfficeID; }
  // The stored parameter: a control being placed may still hold a closed window's control.
  const WideString& StoredParameter() const { return FParameter.Get(); }

  void Assign(vcl::TPersistent* Source) override;
  void SetIndex(int Value) override;
  void MarkChanged();

  virtual void SetHostControl(hostmodel::CommandBarControl* Control);
  virtual int ControlKind() const { return kKindControl; }
  // The controls that a popup holds; none for the other kinds.
  virtual TmevCommandBarControls* NestedControls() const { return nullptr; }
  // Pushes the stored values into the host when they are due; the result says whether they were.
  virtual bool ApplyProperties();
  // Raises the control's event (buttons: OnClick; combo family: OnChange).
  virtual void DoEvent() {}
  virtual void DeleteFromHost(bool Temporary);
  // Connects the control to a host control given as the interface of its kind (a button's
  // CommandBarButton, a combo box's CommandBarComboBox); kinds with an event sink override it.
  virtual void AttachHostControl(IDispatch* Control);

  // The steps of the bar operations that differ by kind; the popup overrides them.
  // PlaceControl's find-or-add inside its guard (Target: the host collection to add to).
  // Target and Container are IDispatch parts of the host's CommandBarControls and CommandBar.
  virtual void PlaceStep(TmevCommandBar& Bar, IDispatch* Target, IDispatch* Container);
  // RemoveBar's: find the host control and delete it.
  virtual void RemoveStep(TmevCommandBar& Bar);
  // ConnectBar's: attach to the host control that was found (or placed) by a search of the
  // kind's type, so the host has told its Type.
  virtual void ConnectStep(IDispatch* Found);

  // The host's Type of the control being attached, when the search that found it asked for
  // that type (0 otherwise): its sink need not read it again.
  int FoundHostType() const { return FFoundHostType; }

  bool NeedsUpdate();
  int HostIndex();
  // HostIndex, known without asking for a control just appended to a bar the build has just
  // added: the number of controls appended to it so far.
  int PlacedHostIndex();
  TmevCOMAddInModule* Module() const;
  TmevCommandBarControls* OwnerCollection() const;
  // Whether the bar carries the designing state.
  bool Designing() const;
  // Hands a failure to the module's error path.
  void ReportError(const std::exception& E) const;

 protected:
  void DefineProperties(vcl::TFiler& Filer) override;
  std::string GetDisplayName() override { return ClassName(); }
  // After PlaceControl attached a host control that it found or added (buttons set the
  // action of copies of built-in controls here).
  virtual void AfterPlaced() {}
  // PlaceControl's ApplyProperties; Fresh when the host control was just added as the add-in's
  // own, so that its values are a fresh control's.
  void ApplyPlaced(bool Fresh);
  // Writes Value into Target (the host control as its kind) when Differs, without reading first,
  // and MarkChanged: a writer's push into a control that holds a fresh control's values.
  void PushFresh(IDispatch* Target, bool Differs, const char* Name, const OleVariant& Value);
  void PushFreshProperties();
  void PushEmptyTooltip();

  // Forwarding of the plain properties: the stored value, or the host's while connected.
  std::int16_t ReadBool(const char* Name, std::int16_t Stored);
  void WriteBool(const char* Name, std::int16_t& Stored, std::int16_t Value);
  std::int32_t ReadInt(const char* Name, std::int32_t Stored);
  void WriteInt(const char* Name, std::int32_t& Stored, std::int32_t Value);
  WideString ReadText(const char* Name, WideStringView Stored);
  WideString ReadText(const char* Name, const TmevSparseText& Stored) {
    return ReadText(Name, Stored.Get());
  }
  void WriteText(const char* Name, WideString& Stored, const WideString& Value);
  void WriteText(const char* Name, TmevSparseText& Stored, const WideString& Value);
  // Writes Value into the host control when it differs there, and MarkChanged.
  void PushText(const char* Name, WideStringView Value);

 private:
  void MakeOfficeTag() const;

  // The fields come in the order that keeps what freeing a control reads (its host control,
  // its sinks and its heap texts) close together, right after the collection item's.
 public:
  ComPtr<hostmodel::CommandBarControl> FHostControl;
  TmevServedSinks FServingSinks;  // the event sinks that reach this control

 private:
  TmevSparseText FDescriptionText;
  TmevSparseText FHelpFile;
  TmevSparseText FParameter;
  TmevSparseText FTooltipText;
  WideString FCaption;  // freeing reads its first word only

 public:
  TmevCommandBar* FBar = nullptr;
  std::int32_t FRevision = 0;

 protected:
  // While set, the host control is known to be one of the add-in's own (Id 1).
  bool FHostCustom = false;
  // While set (inside PlaceControl's apply), the host control is one that Add has just made.
  bool FHostFresh = false;
  int FFoundHostType = 0;  // while PlaceStep attaches a control found by a search of its type

 private:
  std::int16_t FBeginGroup = 0;
  std::int16_t FEnabled = -1;
  std::int16_t FVisible = -1;
  bool FTemporary = false;
  mutable bool FOfficeTagPending = false;
  std::int32_t FHeight = 0;
  std::int32_t FHelpContextID = 0;
  std::int32_t FPriority = 0;
  std::int32_t FOfficeID = 1;
  std::int32_t FWidth = 0;
  std::int32_t FAfterID = 0;
  std::int32_t FBefore = 0;
  std::int32_t FBeforeID = 0;
  std::int32_t FTag = 0;
  TmevOLItemClasses FolInspectorItemTypes = kMailItemClasses;
  TmevOLItemTypes FolExplorerItemTypes = kMailItemTypes;
  TmevOLItemTypeAction FolItemTypeAction = mevOLActionNone;
  // Last, as its length (which freeing reads) ends it: next to a descendant's own fields.
  mutable TmevInlineTag FOfficeTag;
};

// The Before argument for adding a control to a container (a host bar or a popup's bar).
std::optional<int> ResolveBeforePosition(TmevCommandBarControl& Control, IDispatch* Container);

// Adds the control to Target (a host bar's or a popup's controls) with the given Type (or
// omitted) and Id, its parameter, Before and temporariness; answers what the host returned.
ComPtr<IDispatch> AddToHost(IDispatch* Target, const OleVariant& Type, const OleVariant& Id,
                            TmevCommandBarControl& Control, IDispatch* Container);

// Whether a persistent control that the host lacks was placed with its revision before, so
// that the user has removed it since and it is not added again.
bool RemovedByUser(TmevCommandBarControl& Control);

// Finds or adds one control in the host bar (or in the host popup when Popup is given) and
// connects it. Failures go to the module's error path, except MapPoint's refusal.
void PlaceControl(TmevCommandBarControl& Control, TmevCommandBar& Bar,
                  hostmodel::CommandBarPopup* Popup);

// The control's host interface of its kind (CommandBarButton, CommandBarComboBox,
// CommandBarPopup, else CommandBarControl); null when the object does not answer it.
ComPtr<IDispatch> KindInterfaceOf(int Kind, IUnknown* Object);

}  // namespace mev
