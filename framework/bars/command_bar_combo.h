// The combo box family: edits (kind 1), drop-down lists (kind 2) and combo boxes (kind 3).
// Their common base mirrors the text field, the list and its settings into the host's
// CommandBarComboBox and raises OnChange, through an event sink, when the user changes the
// value there.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/bars/command_bar_control.h"
#include "platform/vcl/events.h"
#include "platform/vcl/string_list.h"
#include "platform/vcl/type_info.h"

namespace mev {

class TmevEventSink;

// The host's MsoComboStyle values are the same.
enum TmevMsoComboStyle : std::uint8_t { mevMsoComboNormal, mevMsoComboLabel };
const vcl::TEnumType& ComboStyleType();

class TmevCustomCommandBarComboBox : public TmevCommandBarControl {
  MEV_VCL_CLASS(TmevCustomCommandBarComboBox)

 public:
  explicit TmevCustomCommandBarComboBox(vcl::TCollection* Collection);
  ~TmevCustomCommandBarComboBox() override;

  std::int32_t DropdownLines();
  void SetDropdownLines(std::int32_t Value);
  std::int32_t DropdownWidth();
  void SetDropdownWidth(std::int32_t Value);
  std::int32_t ListHeaderCount();
  void SetListHeaderCount(std::int32_t Value);
  std::int32_t ListIndex();
  void SetListIndex(std::int32_t Value);
  TmevMsoComboStyle Style();
  void SetStyle(TmevMsoComboStyle Value);
  WideString Text();
  void SetText(const WideString& Value);
  vcl::TStrings* Items() const { return FItems.get(); }
  // Copies the list; the host's list follows while connected.
  void SetItems(vcl::TStrings* Value);
  vcl::TNotifyEvent OnChange;

  bool ApplyProperties() override;
  void DoEvent() override;
  void DeleteFromHost(bool Temporary) override;
  void Assign(vcl::TPersistent* Source) override;
  void AttachHostControl(IDispatch* Control) override;
  // Connects the control to a host combo box (its sink listed in the module), or disconnects
  // it with none. Attaching the object it holds already still gives it a new sink.
  void AttachHostControl(hostmodel::_CommandBarComboBox* ComboBox);

  TmevEventSink* FSink = nullptr;
  ComPtr<hostmodel::_CommandBarComboBox> FHostComboBox;

 private:
  // Every change of Items: the host's list is cleared and filled again while connected.
  void ItemsChanged(vcl::TObject* Sender);
  // Disconnects the sink from the current host control and takes it off the module's list.
  void FillHostList();
  // Copies of built-in combo boxes keep the list and text that the host gives them.
  bool HostOwnsList() const { return StoredOfficeID() != 1; }
  std::int32_t ReadHostInt(const char* Name, std::int32_t Stored);
  void WriteHostInt(const char* Name, std::int32_t& Stored, std::int32_t Value);

  std::unique_ptr<vcl::TStringList> FItems;
  std::int32_t FDropdownLines = 0;
  std::int32_t FDropdownWidth = 0;
  std::int32_t FListHeaderCount = -1;
  std::int32_t FListIndex = 0;
  TmevMsoComboStyle FStyle = mevMsoComboNormal;
  WideString FText;
};

class TmevCommandBarEdit : public TmevCustomCommandBarComboBox {
  MEV_VCL_CLASS(TmevCommandBarEdit)

 public:
  explicit TmevCommandBarEdit(vcl::TCollection* Collection)
      : TmevCustomCommandBarComboBox(Collection) {}
  int ControlKind() const override { return kKindEdit; }
};

class TmevCommandBarDropDownList : public TmevCustomCommandBarComboBox {
  MEV_VCL_CLASS(TmevCommandBarDropDownList)

 public:
  explicit TmevCommandBarDropDownList(vcl::TCollection* Collection)
      : TmevCustomCommandBarComboBox(Collection) {}
  int ControlKind() const override { return kKindDropdownList; }
  void Assign(vcl::TPersistent* Source) override;
};

class TmevCommandBarComboBox : public TmevCustomCommandBarComboBox {
  MEV_VCL_CLASS(TmevCommandBarComboBox)

 public:
  explicit TmevCommandBarComboBox(vcl::TCollection* Collection)
      : TmevCustomCommandBarComboBox(Collection) {}
  int ControlKind() const override { return kKindComboBox; }
  void Assign(vcl::TPersistent* Source) override;
};

}  // namespace mev
