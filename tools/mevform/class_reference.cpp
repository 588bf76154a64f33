/*
 * Builds one Markdown text from the metadata that the component classes carry about themselves.
 * The table of control kinds comes first, then a section for each class in a fixed list, with one
 * table row per property. TypeOf, DefaultOf and ValuesOf each choose the text of one cell from the
 * property's Kind, so a new kind has to be considered in all three. Nothing is kept between calls.
 */
#include "tools/mevform/class_reference.h"

#include <sstream>
#include <vector>

#include "framework/addin/module.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_combo.h"
#include "framework/bars/command_bar_control.h"
#include "framework/bars/command_bar_popup.h"
#include "platform/ole/strings.h"

namespace mev::mevform {
namespace {

using vcl::TPropInfo;
using vcl::TPropKind;

// In the order an author meets them: the module, the bars, the controls, the hook.
std::vector<const vcl::TClassInfo*> FormClasses() {
  return {&TmevCOMAddInModule::StaticClass(),         &TmevCommandBar::StaticClass(),
          &TmevOlExplorerCommandbar::StaticClass(),   &TmevOlInspectorCommandBar::StaticClass(),
          &TmevCommandBarButton::StaticClass(),       &TmevCommandBarEdit::StaticClass(),
          &TmevCommandBarDropDownList::StaticClass(), &TmevCommandBarComboBox::StaticClass(),
          &TmevCommandBarPopup::StaticClass(),        &TmevCommandBarControl::StaticClass(),
          &TmevBuiltInControl::StaticClass()};
}

// Ordinal i of the enumeration is bit i of the mask, so a mask of 5 (binary 101) lists elements 0
// and 2. With `all` set the mask is not looked at and every identifier is listed.
std::string Identifiers(const vcl::TEnumType& type, int64_t mask, bool all) {
  std::string out;
  for (int i = 0; i < type.Count(); ++i) {
    if (!all && (mask & (int64_t{1} << i)) == 0) continue;
    if (!out.empty()) out += ", ";
    out += type.IdentOf(i);
  }
  return out;
}

std::string TypeOf(const TPropInfo& p) {
  switch (p.Kind) {
    case TPropKind::Integer:
      return "Integer";
    case TPropKind::Int64:
      return "Int64";
    case TPropKind::Float:
      return "Double";
    case TPropKind::Enumeration:
      return p.Enum->Name();
    case TPropKind::Set:
      // A set names both its own type and its element type, since the values column lists the
      // elements' identifiers.
      return p.SetType->Name() + " (set of " + p.SetType->Element().Name() + ")";
    case TPropKind::Boolean:
      return "Boolean";
    case TPropKind::WordBool:
      return "WordBool";
    case TPropKind::String:
      return "AnsiString";
    case TPropKind::WString:
      return "WideString";
    case TPropKind::Persistent:
      return p.ClassOf().Name();
    case TPropKind::Component:
      return "reference to " + p.ClassOf().Name();
    case TPropKind::Method:
      return "event";
  }
  // The switch has no default branch, so a compiler can warn about an enumerator that was added
  // but not handled; such a kind would show as "?".
  return "?";
}

std::string Quoted(const std::string& text) {
  return "`'" + text + "'`";
}

// The declared default; a value equal to it is not stored in the form.
std::string DefaultOf(const TPropInfo& p) {
  switch (p.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
      // OrdDefault holds a value only when the property declares one. A declared 0 therefore
      // prints as "0" and is not confused with having no default.
      return p.OrdDefault ? std::to_string(*p.OrdDefault) : "always stored";
    case TPropKind::Enumeration:
      return p.OrdDefault ? p.Enum->IdentOf(*p.OrdDefault) : "always stored";
    case TPropKind::Set:
      // The default of a set is a bit mask. A declared mask of 0 gives "[]", the empty set, which
      // differs from "always stored".
      return p.OrdDefault ? "[" + Identifiers(p.SetType->Element(), *p.OrdDefault, false) + "]"
                          : "always stored";
    case TPropKind::Boolean:
    case TPropKind::WordBool:
      return p.OrdDefault ? (*p.OrdDefault != 0 ? "True" : "False") : "always stored";
    case TPropKind::String:
      return p.StrDefault ? Quoted(*p.StrDefault) : "always stored";
    case TPropKind::WString:
      return p.WideDefault ? Quoted(WideToUtf8(*p.WideDefault)) : "always stored";
    case TPropKind::Float:
    case TPropKind::Persistent:
    case TPropKind::Component:
    case TPropKind::Method:
      // For these kinds the cell stays empty, and no claim is made about when they are stored.
      return "";
  }
  return "";
}

std::string ValuesOf(const TPropInfo& p) {
  // The mask of 0 has no effect here, because `all` is true.
  if (p.Kind == TPropKind::Enumeration) return Identifiers(*p.Enum, 0, true);
  if (p.Kind == TPropKind::Set) return Identifiers(p.SetType->Element(), 0, true);
  if (p.Kind == TPropKind::Boolean || p.Kind == TPropKind::WordBool) return "True, False";
  if (p.Kind == TPropKind::Method) return "a handler of the module, by name";
  return "";
}

// Finds the control kind by comparing class names, and the first match wins. Kind 0 is valid, so a
// class without a kind is reported as -1 and the caller has to test for >= 0.
int KindOf(const vcl::TClassInfo& c) {
  for (int kind = 0; kind < kControlKindCount; ++kind) {
    if (c.Name() == ControlKindInfo(kind).className) return kind;
  }
  return -1;
}

}  // namespace

std::string ClassReference() {
  std::ostringstream s;
  s << "## Control kinds in \"ButtonTypes\"\n\n"
    << "| kind | class | designer's name |\n|---|---|---|\n";
  for (int kind = 0; kind < kControlKindCount; ++kind) {
    const TmevControlKindInfo& info = ControlKindInfo(kind);
    s << "| " << kind << " | `" << info.className << "` | " << info.kindName << " |\n";
  }
  for (const vcl::TClassInfo* c : FormClasses()) {
    s << "\n## " << c->Name() << "\n\n";
    // A class without a parent gets an empty name here instead of a null dereference.
    s << "Derives from `" << (c->Parent() != nullptr ? c->Parent()->Name() : "") << "`.";
    if (const int kind = KindOf(*c); kind >= 0) s << " Control kind " << kind << ".";
    s << "\n\n| property | type | default | values |\n|---|---|---|---|\n";
    for (const TPropInfo* p : c->Properties()) {
      s << "| " << p->Name << " | " << TypeOf(*p) << " | " << DefaultOf(*p) << " | " << ValuesOf(*p)
        << " |\n";
    }
  }
  return s.str();
}

}  // namespace mev::mevform
