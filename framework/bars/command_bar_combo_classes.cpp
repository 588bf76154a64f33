// The published properties of the combo box family, in the order forms and the designer use,
// and their registration by name, under which the kind table finds their classes.
#include "framework/bars/command_bar_combo.h"
#include "platform/vcl/class_builder.h"

namespace mev {

// The names stand in the order of the enumeration's values, 0 for normal and 1 for label. A new
// style has to take the same place in both lists, or forms would read one style as another.
const vcl::TEnumType& ComboStyleType() {
  static const vcl::TEnumType type("TmevMsoComboStyle", {"mevMsoComboNormal", "mevMsoComboLabel"});
  return type;
}

// The common base publishes nothing, although it implements all the properties. Each descendant
// chooses its own, since a published property cannot be withdrawn further down.
const vcl::TClassInfo& TmevCustomCommandBarComboBox::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TmevCustomCommandBarComboBox, TmevCommandBarControl>(
          "TmevCustomCommandBarComboBox")
          .Build();
  return info;
}

// An edit shows neither the list nor its settings, so they keep their initial values and
// ApplyProperties sends none of them.
const vcl::TClassInfo& TmevCommandBarEdit::StaticClass() {
  using C = TmevCommandBarEdit;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<C, TmevCustomCommandBarComboBox>("TmevCommandBarEdit")
          .Enum("Style", &C::Style, &C::SetStyle, ComboStyleType(), mevMsoComboNormal)
          .Wide("Text", &C::Text, &C::SetText)
          .Event("OnChange", &C::OnChange)
          .Build();
  return info;
}

// The -1 for ListHeaderCount matches the field's initial value, which ApplyProperties treats as
// not set. ListIndex may stand before Items: without a host its setter merely stores the number,
// and ApplyProperties sends it after the list.
const vcl::TClassInfo& TmevCommandBarDropDownList::StaticClass() {
  using C = TmevCommandBarDropDownList;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<C, TmevCustomCommandBarComboBox>("TmevCommandBarDropDownList")
          .Int("DropdownLines", &C::DropdownLines, &C::SetDropdownLines, 0)
          .Int("DropdownWidth", &C::DropdownWidth, &C::SetDropdownWidth, 0)
          .Int("ListIndex", &C::ListIndex, &C::SetListIndex, 0)
          .Int("ListHeaderCount", &C::ListHeaderCount, &C::SetListHeaderCount, -1)
          .Enum("Style", &C::Style, &C::SetStyle, ComboStyleType(), mevMsoComboNormal)
          .Wide("Text", &C::Text, &C::SetText)
          .Object("Items", &C::Items, &C::SetItems)
          .Event("OnChange", &C::OnChange)
          .Build();
  return info;
}

// Publishes the same properties as the drop-down list, but with ListHeaderCount ahead of
// ListIndex.
const vcl::TClassInfo& TmevCommandBarComboBox::StaticClass() {
  using C = TmevCommandBarComboBox;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<C, TmevCustomCommandBarComboBox>("TmevCommandBarComboBox")
          .Int("DropdownLines", &C::DropdownLines, &C::SetDropdownLines, 0)
          .Int("DropdownWidth", &C::DropdownWidth, &C::SetDropdownWidth, 0)
          .Int("ListHeaderCount", &C::ListHeaderCount, &C::SetListHeaderCount, -1)
          .Int("ListIndex", &C::ListIndex, &C::SetListIndex, 0)
          .Enum("Style", &C::Style, &C::SetStyle, ComboStyleType(), mevMsoComboNormal)
          .Wide("Text", &C::Text, &C::SetText)
          .Object("Items", &C::Items, &C::SetItems)
          .Event("OnChange", &C::OnChange)
          .Build();
  return info;
}

// Registered along with its descendants, though it has no control kind of its own here.
MEV_VCL_REGISTER_CLASS(TmevCustomCommandBarComboBox);
MEV_VCL_REGISTER_CLASS(TmevCommandBarEdit);
MEV_VCL_REGISTER_CLASS(TmevCommandBarDropDownList);
MEV_VCL_REGISTER_CLASS(TmevCommandBarComboBox);

}  // namespace mev
