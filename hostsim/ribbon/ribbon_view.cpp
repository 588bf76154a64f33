/*
 * Turns the add-ins' documents and the active window's command bars into a tree of ShownControl
 * values, which can then be searched or printed. ShowRibbon lays out the built-in tabs, runs an
 * Evaluator over the documents' tabs and merges the results; FindShown and RenderRibbon work on
 * the finished tree and call no add-in. A callback's answer is cached in the RibbonDocument, so
 * showing twice without an invalidation does not ask again. The tree points at documents, elements
 * and bar controls without owning them.
 */
#include "hostsim/ribbon/ribbon_view.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/office_host.h"
#include "hostsim/ribbon/custom_ui_rules.h"

namespace mev::hostsim {
namespace {

struct BuiltInTab {
  std::string_view idMso;
  std::string_view label;
};

constexpr BuiltInTab kExcelTabs[] = {
    {"TabHome", "Home"},         {"TabInsert", "Insert"}, {"TabPageLayoutExcel", "Page Layout"},
    {"TabFormulas", "Formulas"}, {"TabData", "Data"},     {"TabReview", "Review"},
    {"TabView", "View"}};
constexpr BuiltInTab kWordTabs[] = {{"TabHome", "Home"},
                                    {"TabInsert", "Insert"},
                                    {"TabPageLayoutWord", "Page Layout"},
                                    {"TabReferences", "References"},
                                    {"TabMailings", "Mailings"},
                                    {"TabReviewWord", "Review"},
                                    {"TabView", "View"}};
constexpr BuiltInTab kPowerPointTabs[] = {{"TabHome", "Home"},
                                          {"TabInsert", "Insert"},
                                          {"TabDesign", "Design"},
                                          {"TabAnimations", "Animations"},
                                          {"TabSlideShow", "Slide Show"},
                                          {"TabReview", "Review"},
                                          {"TabView", "View"}};
constexpr BuiltInTab kExplorerTabs[] = {{"TabMail", "Home"},
                                        {"TabSendReceive", "Send / Receive"},
                                        {"TabFolder", "Folder"},
                                        {"TabView", "View"}};
constexpr BuiltInTab kReadTabs[] = {{"TabReadMessage", "Message"}};
constexpr BuiltInTab kComposeTabs[] = {
    {"TabNewMailMessage", "Message"}, {"TabInsert", "Insert"}, {"TabOptions", "Options"}};
constexpr BuiltInTab kAppointmentTabs[] = {{"TabAppointment", "Appointment"},
                                           {"TabInsert", "Insert"}};
constexpr BuiltInTab kContactTabs[] = {{"TabContact", "Contact"}, {"TabInsert", "Insert"}};
constexpr BuiltInTab kTaskTabs[] = {{"TabTask", "Task"}, {"TabInsert", "Insert"}};

// An id that no test recognises gets the read-message tabs, so the result is never empty. The
// spans view constant arrays and stay valid after the return.
std::span<const BuiltInTab> BuiltInTabsOf(const std::string& ribbonId) {
  if (ribbonId == "Microsoft.Excel.Workbook") return kExcelTabs;
  if (ribbonId == "Microsoft.Word.Document") return kWordTabs;
  if (ribbonId == "Microsoft.PowerPoint.Presentation") return kPowerPointTabs;
  if (ribbonId == "Microsoft.Outlook.Explorer") return kExplorerTabs;
  // Matched by ending, so one test serves several kinds of item: an id such as
  // Microsoft.Outlook.Mail.Compose gets Message, Insert and Options.
  if (ribbonId.ends_with(".Compose") || ribbonId.ends_with(".Send")) return kComposeTabs;
  if (ribbonId == "Microsoft.Outlook.Appointment") return kAppointmentTabs;
  if (ribbonId == "Microsoft.Outlook.Contact") return kContactTabs;
  if (ribbonId == "Microsoft.Outlook.Task") return kTaskTabs;
  return kReadTabs;
}

// These are the two spellings of true in an XML schema boolean; case counts, so "True" is false
// here.
bool IsTrue(const std::string& v) {
  return v == "true" || v == "1";
}

// An empty attribute counts as a missing one, so the next kind of id is tried; an element with
// none yields an empty string.
std::string IdOf(const XmlElement& e) {
  std::string id = e.AttributeOr("id");
  if (id.empty()) id = e.AttributeOr("idMso");
  if (id.empty()) id = e.AttributeOr("idQ");
  return id;
}

// Reads what one element of an add-in's document shows, asking its callbacks what they have
// not answered since the last invalidation.
class Evaluator {
 public:
  Evaluator(RibbonHost& ribbon, RibbonDocument& document) : ribbon_(ribbon), d_(document) {}

  // Evaluates the element and, by recursion, the elements inside it, hidden ones included, so
  // callbacks also run for controls that are not visible. The result points at the document and
  // the element, which must outlive it.
  ShownControl Control(const XmlElement& e) {
    ShownControl c;
    c.kind = e.name;
    c.id = IdOf(e);
    c.builtIn = e.Attribute("id") == nullptr && e.Attribute("idMso") != nullptr;
    c.document = &d_;
    c.element = &e;
    c.label = Text(e, "label", c.builtIn ? c.id : std::string());
    c.visible = Flag(e, "visible", true);
    c.enabled = Flag(e, "enabled", true);
    c.screentip = Text(e, "screentip", {});
    c.supertip = Text(e, "supertip", {});
    c.keytip = Text(e, "keytip", {});
    c.description = Text(e, "description", {});
    c.showLabel = Flag(e, "showLabel", true);
    c.showImage = Flag(e, "showImage", true);
    c.image = Image(e, c.imagePixels);
    if (e.Attribute("size") != nullptr) {
      c.size = e.AttributeOr("size") == "large" ? 1 : 0;
    } else if (e.Attribute("getSize") != nullptr) {
      c.size = Ask(e, "getSize", {}).number;
    }
    if (e.name == "toggleButton" || e.name == "checkBox") {
      // A state recorded in the document wins over the callback, which is then not asked at all;
      // the typed text below follows the same rule.
      const auto p = d_.pressed.find(&e);
      c.pressed = p != d_.pressed.end() ? p->second : Ask(e, "getPressed", {}).flag;
    }
    if (e.name == "editBox" || e.name == "comboBox") {
      const auto t = d_.typed.find(&e);
      c.text = t != d_.typed.end() ? t->second : Ask(e, "getText", {}).text;
    }
    if (e.name == "comboBox" || e.name == "dropDown" || e.name == "gallery") Items(e, c);
    for (const XmlElement& child : e.children) {
      // For a list, Items has already put these into c.items, so they must not appear as child
      // controls too.
      if (child.name == "item") continue;
      c.children.push_back(Control(child));
    }
    if (e.name == "dynamicMenu") {
      if (const XmlElement* menu = Content(e)) {
        for (const XmlElement& child : menu->children) c.children.push_back(Control(child));
      }
    }
    return c;
  }

 private:
  // A dynamic menu's content: the menu that getContent answers, held to the rules of a menu
  // of the document's schema; none when it breaks one (said as for a document).
  const XmlElement* Content(const XmlElement& e) {
    // A null entry also counts as known: content that was empty or refused is not asked for or
    // reported again while the entry stands.
    if (const auto known = d_.content.find(&e); known != d_.content.end()) {
      return known->second.get();
    }
    std::unique_ptr<XmlElement> menu;
    const CallbackValue& answer = Ask(e, "getContent", {});
    if (answer.answered && !answer.text.empty()) {
      XmlParsed parsed = ParseXml(answer.text);
      const std::string who = "the content of " + Quote(e.AttributeOr("id")) + " (" +
                              Narrow(d_.progId) + ", " + d_.ribbonId + ")";
      if (!parsed.root) {
        // Line and column count within the answered text, which is why the message names the
        // control and not just the document.
        ribbon_.Problem(&d_, who + ", line " + std::to_string(parsed.error.line) + ", column " +
                                 std::to_string(parsed.error.column) + ": " + parsed.error.message);
      } else if (const auto problems = CheckMenuContent(*parsed.root, d_.root.ns);
                 !problems.empty()) {
        for (const CustomUiProblem& p : problems) {
          ribbon_.Problem(&d_, who + ", line " + std::to_string(p.line) + ", column " +
                                   std::to_string(p.column) + ": " + p.message);
        }
      } else {
        menu = std::make_unique<XmlElement>(std::move(*parsed.root));
      }
    }
    return (d_.content[&e] = std::move(menu)).get();
  }

  // The attribute's own value, else its callback's answer, else the fallback.
  std::string Text(const XmlElement& e, const std::string& attribute, std::string fallback) {
    if (const std::string* v = e.Attribute(attribute)) return *v;
    // The callback's name is derived from the attribute's: label gives getLabel, showImage gives
    // getShowImage. The cast matters because toupper is undefined for negative char values.
    const std::string callback =
        "get" +
        std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(attribute[0])))) +
        attribute.substr(1);
    if (e.Attribute(callback) == nullptr) return fallback;
    const CallbackValue& v = Ask(e, callback, {});
    return v.answered ? v.text : fallback;
  }

  bool Flag(const XmlElement& e, const std::string& attribute, bool fallback) {
    // A present attribute decides even when it is not a true value: visible="0" gives false, not
    // the fallback of true.
    if (const std::string* v = e.Attribute(attribute)) return IsTrue(*v);
    const std::string callback =
        "get" +
        std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(attribute[0])))) +
        attribute.substr(1);
    if (e.Attribute(callback) == nullptr) return fallback;
    const CallbackValue& v = Ask(e, callback, {});
    return v.answered ? v.flag : fallback;
  }

  // Describes the picture in words and hands out the pixels of an answered bitmap. A built-in
  // image name comes first and leaves pixels untouched, then image through loadImage, then
  // getImage; with none of them the text is empty.
  std::string Image(const XmlElement& e, os::BitmapPixels& pixels) {
    if (const std::string* mso = e.Attribute("imageMso")) return "imageMso " + *mso;
    if (const std::string* image = e.Attribute("image")) {
      const std::string* loader = d_.root.Attribute("loadImage");
      if (loader == nullptr) return "image " + *image + " (not loaded)";
      // Cached by image name for the whole document, so two buttons that both say image="logo"
      // cause one loadImage call. A failed load is cached as well and shows as (none).
      auto found = d_.images.find(*image);
      if (found == d_.images.end()) {
        Variant id;
        Result(id.get()).SetString(Widen(*image));
        found = d_.images.emplace(*image, Answer(ribbon_.Callback(d_, *loader, {&id}))).first;
      }
      pixels = found->second.pixels;
      return found->second.picture.empty() ? "image " + *image + " (none)" : found->second.picture;
    }
    if (e.Attribute("getImage") != nullptr) {
      const CallbackValue& v = Ask(e, "getImage", {});
      pixels = v.pixels;
      return v.picture.empty() ? "no picture" : v.picture;
    }
    return {};
  }

  void Items(const XmlElement& e, ShownControl& c) {
    for (const XmlElement& item : e.children) {
      if (item.name == "item")
        c.items.push_back({item.AttributeOr("id"), item.AttributeOr("label"), {}});
    }
    if (e.Attribute("getItemCount") != nullptr) {
      // The clamp bounds the loop whatever the add-in answers: -5 gives no items and 5000 gives
      // 1000, with up to three callbacks for each.
      const int count = std::clamp(Ask(e, "getItemCount", {}).number, 0, 1000);
      for (int i = 0; i < count; ++i) {
        ShownItem item;
        if (e.Attribute("getItemID") != nullptr) item.id = Ask(e, "getItemID", {i}).text;
        if (e.Attribute("getItemLabel") != nullptr) item.label = Ask(e, "getItemLabel", {i}).text;
        if (e.Attribute("getItemImage") != nullptr) {
          item.image = Ask(e, "getItemImage", {i}).picture;
        }
        c.items.push_back(std::move(item));
      }
    }
    // A recorded choice comes first, then the index callback, then the id callback. The index
    // counts over c.items, where the document's fixed items stand before those from callbacks.
    if (const auto chosen = d_.chosen.find(&e); chosen != d_.chosen.end()) {
      c.selected = chosen->second;
    } else if (e.Attribute("getSelectedItemIndex") != nullptr) {
      c.selected = Ask(e, "getSelectedItemIndex", {}).number;
    } else if (e.Attribute("getSelectedItemID") != nullptr) {
      const std::string id = Ask(e, "getSelectedItemID", {}).text;
      // The id is turned into a position in c.items; when no item has it, selected stays -1, and
      // among equal ids the last one counts.
      for (size_t i = 0; i < c.items.size(); ++i) {
        if (c.items[i].id == id) c.selected = static_cast<int>(i);
      }
    }
    // With three items the valid indexes are 0 to 2, so an answer of 3 becomes no selection.
    if (c.selected >= static_cast<int>(c.items.size())) c.selected = -1;
  }

  // A callback of the element, answered once until the element is invalidated. A second
  // argument, when given, is an item's index.
  const CallbackValue& Ask(const XmlElement& e, const std::string& callback,
                           std::initializer_list<int> index) {
    static const CallbackValue kNone;
    const std::string* name = e.Attribute(callback);
    if (name == nullptr) return kNone;
    // The item's index is part of the key, so each item has its own answer: getItemLabel for item
    // 2 is kept under getItemLabel#2.
    std::string key = callback;
    for (int i : index) key += "#" + std::to_string(i);
    if (const auto known = d_.answers.find(&e); known != d_.answers.end()) {
      if (const auto found = known->second.find(key); found != known->second.end()) {
        return found->second;
      }
    }
    Ref<HostObject> control = ribbon_.ControlFor(e);
    Variant controlArg;
    Result(controlArg.get()).SetObject(control.get());
    std::vector<Variant*> args{&controlArg};
    // Arguments are passed by pointer, so this variant is declared outside the loop and lives
    // until the callback returns.
    Variant indexArg;
    for (int i : index) {
      Result(indexArg.get()).SetInt(i);
      args.push_back(&indexArg);
    }
    CallbackValue answer = Answer(ribbon_.Callback(d_, *name, args));
    // Looked up again: the add-in may have invalidated its controls inside the callback.
    return d_.answers[&e][key] = std::move(answer);
  }

  // Reduces a callback's return value to the forms the callers read. No result at all and an empty
  // one both leave answered false, which makes Text and Flag use their fallbacks.
  static CallbackValue Answer(const std::optional<Variant>& result) {
    CallbackValue v;
    if (!result) return v;
    const VARIANT* value = Deref(result->get());
    v.answered = true;
    try {
      switch (value->vt) {
        case VT_DISPATCH:
        case VT_UNKNOWN: {
          // An object counts as an answer even when it is null or no picture; picture then stays
          // empty, and Image says there is none.
          IUnknown* object = value->vt == VT_DISPATCH ? value->pdispVal : value->punkVal;
          IPicture* picture = nullptr;
          if (object != nullptr && SUCCEEDED(object->QueryInterface(
                                       IidOf<IPicture>(), reinterpret_cast<void**>(&picture)))) {
            v.picture = "picture";
            OLE_HANDLE handle = 0;
            // The handle belongs to the picture object, so the pixels are read before the Release
            // below.
            if (SUCCEEDED(picture->get_Handle(&handle))) {
              if (auto read = os::ReadBitmapHandle(
                      reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handle)))) {
                v.pixels = std::move(*read);
              }
            }
            picture->Release();
          }
          break;
        }
        case VT_EMPTY:
          v.answered = false;
          break;
        default:
          v.text = Narrow(VariantToString(*value));
          if (value->vt == VT_BOOL) v.flag = value->boolVal != VARIANT_FALSE;
          // A string fills only the text. Other types also give a number, and the flag follows it:
          // an integer 3 gives number 3 and flag true.
          if (value->vt != VT_BSTR) {
            v.number = VariantToInt(*value);
            v.flag = v.number != 0;
          }
          break;
      }
    } catch (const std::exception&) {
      v.answered = false;  // an answer of the wrong type is none
    }
    return v;
  }

  RibbonHost& ribbon_;
  RibbonDocument& d_;
};

// Command bar controls have no element or document; barControl is set instead, which tells them
// from an add-in's Ribbon controls. The control's tag serves as the id. The pointers are borrowed
// from the bars.
ShownControl BarGroup(const std::string& label, std::vector<Control*> controls) {
  ShownControl g;
  g.kind = "group";
  g.label = label;
  g.builtIn = true;
  for (Control* control : controls) {
    ShownControl c;
    c.kind = "button";
    c.label = Narrow(StripAccelerator(control->State().caption));
    c.id = Narrow(control->State().tag);
    c.enabled = control->State().enabled;
    c.visible = control->State().visible;
    c.barControl = control;
    g.children.push_back(std::move(c));
  }
  return g;
}

// The command bars' part of the Add-Ins tab: the add-ins' controls on Office's own bars and
// menus, and the add-ins' own bars.
void AddBarGroups(const HostWindow& window, ShownControl& addInsTab) {
  if (!window.bars) return;
  std::vector<Control*> menuCommands;
  std::vector<Control*> toolbars;
  for (const auto& bar : window.bars->Bars()) {
    // Built-in bars are searched without regard to their visibility, and only for controls that
    // are not built in; a custom bar counts only while it is visible, and then with all its items.
    if (bar->State().builtIn) {
      bar->ForEachControl([&](Control& c) {
        if (!c.State().builtIn) menuCommands.push_back(&c);
        return true;
      });
    } else if (bar->State().visible) {
      for (const auto& c : bar->Items()) toolbars.push_back(c.get());
    }
  }
  // An empty group is not added, because ShowRibbon drops the Add-Ins tab when it has no children.
  if (!menuCommands.empty()) addInsTab.children.push_back(BarGroup("Menu Commands", menuCommands));
  if (!toolbars.empty()) addInsTab.children.push_back(BarGroup("Custom Toolbars", toolbars));
}

// The id must match exactly, the label regardless of letter case and accelerators: the step "save
// as" finds a control labelled "Save As". A control without a label is found by its id alone.
bool Matches(const ShownControl& c, const std::string& step) {
  if (c.id == step) return true;
  const WString a = StripAccelerator(Widen(c.label));
  const WString b = StripAccelerator(Widen(step));
  return !c.label.empty() && EqualsNoCase(WStringView(a), WStringView(b));
}

// Direct children are tried first, so one of them wins over a control of the same name inside a
// box. Hidden controls are found as well. The result points into the parent's vectors and lasts
// only while they are unchanged.
const ShownControl* FindChild(const ShownControl& parent, const std::string& step) {
  for (const ShownControl& c : parent.children) {
    if (Matches(c, step)) return &c;
  }
  // Boxes, button groups and launchers only arrange what they hold.
  for (const ShownControl& c : parent.children) {
    if (c.kind != "box" && c.kind != "buttonGroup" && c.kind != "dialogBoxLauncher") continue;
    if (const ShownControl* found = FindChild(c, step)) return found;
  }
  return nullptr;
}

// Writes one line for the control and then its children, two spaces further in for each level; a
// control at depth 2 starts after four spaces. Hidden ones are kept and marked, unlike hidden
// tabs, which RenderRibbon leaves out.
void RenderControl(const ShownControl& c, int depth, std::vector<std::string>& out) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += c.kind;
  if (!c.label.empty()) line += " " + Quote(c.label);
  if (!c.id.empty() && c.id != c.label) line += " (" + c.id + ")";
  if (!c.visible) line += " hidden";
  if (!c.enabled) line += " disabled";
  if ((c.kind == "toggleButton" || c.kind == "checkBox") && c.pressed) line += " pressed";
  if (c.size == 1) line += " large";
  if (!c.image.empty()) line += " [" + c.image + "]";
  if (!c.text.empty()) line += " text " + Quote(c.text);
  if (!c.items.empty()) {
    line += " items:";
    for (size_t i = 0; i < c.items.size(); ++i) {
      line += (i ? ", " : " ") + Quote(c.items[i].label.empty() ? c.items[i].id : c.items[i].label);
    }
    // Indexes count from 0 and the text from 1, so index 0 prints as selected 1.
    if (c.selected >= 0) line += " selected " + std::to_string(c.selected + 1);
  }
  out.push_back(line);
  for (const ShownControl& child : c.children) RenderControl(child, depth + 1, out);
}

}  // namespace

// The result holds the built-in tabs with the add-ins' placed tabs among them, then Add-Ins if it
// has groups, then the remaining add-in tabs.
std::vector<ShownControl> ShowRibbon(RibbonHost& ribbon) {
  OfficeHost& host = ribbon.Host();
  const HostWindow* window = host.ActiveWindow();
  std::vector<ShownControl> tabs;
  if (!ribbon.Shown() || window == nullptr || window->ribbonId.empty()) return tabs;
  const std::vector<RibbonDocument*> documents = ribbon.DocumentsFor(window->ribbonId);
  for (RibbonDocument* d : documents) d->staleContent.clear();
  bool fromScratch = false;
  // All documents are read for this before a tab is made, since one add-in's startFromScratch
  // hides the built-in tabs for all of them.
  for (RibbonDocument* d : documents) {
    for (const XmlElement& part : d->root.children) {
      if (part.name == "ribbon" && IsTrue(part.AttributeOr("startFromScratch"))) fromScratch = true;
    }
  }
  for (const BuiltInTab& t : BuiltInTabsOf(window->ribbonId)) {
    ShownControl tab;
    tab.kind = "tab";
    tab.id = std::string(t.idMso);
    tab.label = std::string(t.label);
    tab.builtIn = true;
    tab.visible = !fromScratch;
    tabs.push_back(std::move(tab));
  }
  // Kept out of tabs until the end, so it can be dropped when empty; insertBeforeMso and
  // insertAfterMso therefore do not find it.
  ShownControl addIns;
  addIns.kind = "tab";
  addIns.id = "TabAddIns";
  addIns.label = "Add-Ins";
  addIns.builtIn = true;
  addIns.visible = !fromScratch;
  AddBarGroups(*window, addIns);
  std::vector<ShownControl> custom;
  for (RibbonDocument* d : documents) {
    Evaluator eval(ribbon, *d);
    for (const XmlElement& part : d->root.children) {
      if (part.name != "ribbon") continue;
      for (const XmlElement& list : part.children) {
        if (list.name != "tabs") continue;
        for (const XmlElement& tabElement : list.children) {
          // Evaluated before its place is known, so its callbacks run even when the tab is dropped
          // below.
          ShownControl tab = eval.Control(tabElement);
          if (!tab.builtIn) {
            // Placed among the built-in tabs when it says so, else after them.
            const std::string before = tabElement.AttributeOr("insertBeforeMso");
            const std::string after = tabElement.AttributeOr("insertAfterMso");
            // A missing attribute is an empty string and matches no built-in id. In Excel, with no
            // other tab placed yet, insertBeforeMso="TabInsert" puts the tab at index 1, between
            // Home and Insert, and insertAfterMso="TabInsert" puts it at index 2.
            auto at = std::find_if(tabs.begin(), tabs.end(), [&](const ShownControl& t) {
              return t.builtIn && (t.id == before || t.id == after);
            });
            if (at != tabs.end()) {
              tabs.insert(after.empty() ? at : at + 1, std::move(tab));
            } else {
              custom.push_back(std::move(tab));
            }
            continue;
          }
          ShownControl* target = tab.id == "TabAddIns" ? &addIns : nullptr;
          for (ShownControl& t : tabs) {
            if (t.builtIn && t.id == tab.id) target = &t;
          }
          if (target == nullptr) continue;  // a built-in tab this window does not have
          // The add-in's groups go at the end of the built-in tab; naming it shows it.
          if (tabElement.Attribute("visible") != nullptr ||
              tabElement.Attribute("getVisible") != nullptr) {
            // An explicit visibility overrides startFromScratch, and a later document that sets
            // one overrides an earlier document.
            target->visible = tab.visible;
          } else if (fromScratch) {
            target->visible = true;
          }
          // Only the children are taken over here; the label and other values of the add-in's tab
          // element are discarded.
          for (ShownControl& g : tab.children) target->children.push_back(std::move(g));
        }
      }
    }
  }
  if (!addIns.children.empty()) tabs.push_back(std::move(addIns));
  for (ShownControl& t : custom) tabs.push_back(std::move(t));
  return tabs;
}

// The first tab that matches is taken, with no return to later ones if the path then fails. An
// empty path gives the tab itself.
const ShownControl* FindShown(const std::vector<ShownControl>& tabs, const std::string& tab,
                              const std::vector<std::string>& path) {
  const ShownControl* at = nullptr;
  for (const ShownControl& t : tabs) {
    if (Matches(t, tab)) {
      at = &t;
      break;
    }
  }
  for (const std::string& step : path) {
    if (at == nullptr) return nullptr;
    at = FindChild(*at, step);
  }
  return at;
}

std::vector<std::string> RenderRibbon(const std::vector<ShownControl>& tabs) {
  std::vector<std::string> out;
  // An empty list means that there was no Ribbon to show. A Ribbon whose tabs are all hidden is
  // another case and gives no lines at all.
  if (tabs.empty()) {
    out.push_back("(no ribbon in the active window)");
    return out;
  }
  for (const ShownControl& t : tabs) {
    if (t.visible) RenderControl(t, 0, out);
  }
  return out;
}

}  // namespace mev::hostsim
