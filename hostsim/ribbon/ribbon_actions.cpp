/*
 * Carries out a user's click, toggle, typing or choice on a shown control. Each entry point
 * refuses a hidden or disabled control first. A toggle, a typed text or a choice is recorded in
 * the control's document, and Raise then sends the matching callback through the RibbonHost.
 * Clicks and choices are handed on where another action fits the control better.
 */
#include "hostsim/ribbon/ribbon_actions.h"

#include <stdexcept>

#include "hostsim/bars/control.h"

namespace mev::hostsim {
namespace {

void RequireEnabled(const ShownControl& c) {
  if (!c.visible) throw std::runtime_error(Quote(c.label) + " is hidden");
  if (!c.enabled) throw std::runtime_error(Quote(c.label) + " is disabled");
}

// The add-in's callback of the control's attribute, with the control first.
void Raise(RibbonHost& ribbon, const ShownControl& c, const std::string& attribute,
           std::vector<Variant*> more) {
  const std::string* name = c.element->Attribute(attribute);
  if (name == nullptr) return;  // a control without an action does nothing
  Ref<HostObject> control = ribbon.ControlFor(*c.element);
  Variant controlArg;
  Result(controlArg.get()).SetObject(control.get());
  // Only the address of controlArg is passed on, so it has to stay in scope until Callback
  // returns.
  more.insert(more.begin(), &controlArg);
  ribbon.Callback(*c.document, *name, std::move(more));
}

// Looks at direct children only and takes the first match; null when there is none.
const ShownControl* ButtonOf(const ShownControl& c) {
  for (const ShownControl& child : c.children) {
    if (child.kind == "button" || child.kind == "toggleButton") return &child;
  }
  return nullptr;
}

}  // namespace

void ClickRibbon(RibbonHost& ribbon, const ShownControl& c) {
  RequireEnabled(c);
  if (c.barControl != nullptr) {
    c.barControl->UserClick();
    return;
  }
  if (c.kind == "toggleButton" || c.kind == "checkBox") {
    ToggleRibbon(ribbon, c);
    return;
  }
  if (c.kind == "splitButton" || c.kind == "dialogBoxLauncher") {
    const ShownControl* button = ButtonOf(c);
    if (button == nullptr) throw std::runtime_error(Quote(c.label) + " has no button");
    // The inner button goes through the whole check again, so a disabled one throws even if its
    // split button is enabled, and a toggleButton ends up in ToggleRibbon.
    ClickRibbon(ribbon, *button);
    return;
  }
  if (c.kind != "button" || c.element == nullptr) {
    throw std::runtime_error(c.kind + " " + Quote(c.label.empty() ? c.id : c.label) +
                             " cannot be clicked");
  }
  Raise(ribbon, c, "onAction", {});
}

void ToggleRibbon(RibbonHost& ribbon, const ShownControl& c) {
  RequireEnabled(c);
  if ((c.kind != "toggleButton" && c.kind != "checkBox") || c.element == nullptr) {
    throw std::runtime_error(Quote(c.label) + " is no toggle button or check box");
  }
  const bool pressed = !c.pressed;
  // Stored before the callback runs: if the add-in invalidates the control inside onAction, this
  // entry is erased, and storing it afterwards would bring it back.
  c.document->pressed[c.element] = pressed;
  Variant arg;
  Result(arg.get()).SetBool(pressed);
  Raise(ribbon, c, "onAction", {&arg});
}

void TypeRibbon(RibbonHost& ribbon, const ShownControl& c, const std::string& text) {
  RequireEnabled(c);
  if ((c.kind != "editBox" && c.kind != "comboBox") || c.element == nullptr) {
    throw std::runtime_error(Quote(c.label) + " is no edit box or combo box");
  }
  c.document->typed[c.element] = text;
  Variant arg;
  Result(arg.get()).SetString(Widen(text));
  Raise(ribbon, c, "onChange", {&arg});
}

void ChooseRibbon(RibbonHost& ribbon, const ShownControl& c, int n) {
  RequireEnabled(c);
  if (c.element == nullptr ||
      (c.kind != "dropDown" && c.kind != "gallery" && c.kind != "comboBox")) {
    throw std::runtime_error(Quote(c.label) + " is no drop-down, gallery or combo box");
  }
  // With three items, n = 3 passes and is stored and sent as index 2; 0 and 4 throw.
  if (n < 1 || n > static_cast<int>(c.items.size())) {
    throw std::runtime_error(Quote(c.label) + " has " + std::to_string(c.items.size()) +
                             " items, no item " + std::to_string(n));
  }
  const ShownItem& item = c.items[static_cast<size_t>(n - 1)];
  // A combo box reports its text through onChange, not an id and index through onAction.
  if (c.kind == "comboBox") {
    TypeRibbon(ribbon, c, item.label);
    return;
  }
  c.document->chosen[c.element] = n - 1;
  Variant id;
  Result(id.get()).SetString(Widen(item.id));
  Variant index;
  Result(index.get()).SetInt(n - 1);
  Raise(ribbon, c, "onAction", {&id, &index});
}

}  // namespace mev::hostsim
