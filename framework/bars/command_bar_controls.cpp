/*
 * Turns control kinds into classes and builds a bar's or popup's mixed collection from them.
 * ControlKindClass resolves a kind, AddControl creates the item from the result, and Assign copies
 * another collection by running each source item through AddControl, so every copy gets a class
 * chosen by its own kind. GetAttr and GetItemAttr supply the headings and cell texts of a
 * three-column item list and must agree on the column numbers.
 */
#include "framework/bars/command_bar_controls.h"

#include <string>

#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_combo.h"
#include "platform/ole/scope_exit.h"
#include "platform/vcl/class_builder.h"

namespace mev {

const vcl::TClassInfo* ControlKindClass(int kind) {
  if (kind == kKindButton) return &TmevCommandBarButton::StaticClass();
  // Named here so that every program that streams controls links the family in.
  if (kind == kKindEdit) return &TmevCommandBarEdit::StaticClass();
  if (kind == kKindDropdownList) return &TmevCommandBarDropDownList::StaticClass();
  if (kind == kKindComboBox) return &TmevCommandBarComboBox::StaticClass();
  if (kind == kKindControl) return &TmevCommandBarControl::StaticClass();
  // Other kinds are looked up by class name in the VCL registry. The checks below reject a class
  // that can't create collection items or doesn't derive from the plain control, which the
  // static_cast in AddControl relies on.
  const vcl::TClassInfo* info = vcl::GetClass(ControlKindInfo(kind).className);
  if (info == nullptr || !info->CanCreateItem() ||
      !info->InheritsFrom(TmevCommandBarControl::StaticClass())) {
    return nullptr;
  }
  return info;
}

const vcl::TClassInfo& TmevCommandBarControls::StaticClass() {
  static const vcl::TClassInfo info("TmevCommandBarControls",
                                    &vcl::TOwnedCollection::StaticClass());
  return info;
}

TmevCommandBarControls::TmevCommandBarControls(vcl::TPersistent* Owner)
    : vcl::TOwnedCollection(Owner, TmevCommandBarControl::StaticClass()) {}

TmevCommandBarControl* TmevCommandBarControls::AddControl(int Kind) {
  const vcl::TClassInfo* info = ControlKindClass(Kind);
  // An unresolved kind still yields an item, so callers such as Assign can use the result without
  // a null check.
  if (info == nullptr) info = &TmevCommandBarControl::StaticClass();
  return static_cast<TmevCommandBarControl*>(info->CreateItem(this));
}

void TmevCommandBarControls::Assign(vcl::TPersistent* Source) {
  auto* source = dynamic_cast<TmevCommandBarControls*>(Source);
  if (source == nullptr) {
    vcl::TOwnedCollection::Assign(Source);
    return;
  }
  // Clear would empty the source too if both were the same collection, leaving nothing to copy.
  if (source == this) return;
  UpdateScope update(*this);
  Clear();
  for (int i = 0; i < source->Count(); ++i) {
    TmevCommandBarControl* item = source->Control(i);
    // The item is created by kind first, so that the virtual Assign of the matching class copies
    // its fields.
    AddControl(item->ControlKind())->Assign(item);
  }
  update.End();
}

std::string TmevCommandBarControls::GetAttr(int Index) {
  switch (Index) {
    case 0:
      return "Name";
    case 1:
      return "Type";
    case 2:
      return "Caption";
    default:
      return {};
  }
}

std::string TmevCommandBarControls::GetItemAttr(int Index, int ItemIndex) {
  // An index outside 0 to Count() - 1 gives an empty text instead of reaching Control.
  if (ItemIndex < 0 || ItemIndex >= Count()) return {};
  TmevCommandBarControl* item = Control(ItemIndex);
  switch (Index) {
    case 0:
      return std::to_string(ItemIndex) + " - " + item->DisplayName();
    case 1:
      return ControlKindInfo(item->ControlKind()).kindName;
    case 2:
      return ToAnsi(item->Caption());
    default:
      return {};
  }
}

}  // namespace mev
