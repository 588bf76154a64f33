/*
 * Checks a parsed customUI document, or a menu supplied on its own, against a table with one rule
 * per element name. The two entry points test the root, then a Checker walks the tree: it checks
 * an element's attributes, looks up the rule of each child and goes into the children that the
 * parent allows. Problems are gathered in the order met and the walk goes on after them, so one
 * run can report many. A child that its parent refuses is reported and its contents are skipped.
 */
#include "hostsim/ribbon/custom_ui_rules.h"

#include <algorithm>
#include <set>
#include <vector>

namespace mev::hostsim {
namespace {

using Names = std::vector<std::string_view>;

// Attribute groups of the schemas.
const Names kIdentity = {"id", "idMso", "idQ", "tag"};
const Names kPlacement = {"insertAfterMso", "insertBeforeMso", "insertAfterQ", "insertBeforeQ"};
// tab, box, buttonGroup and splitButton take only part of this list, so their rules spell out the
// names they accept.
const Names kLabels = {"label",       "getLabel",     "screentip", "getScreentip", "supertip",
                       "getSupertip", "keytip",       "getKeytip", "enabled",      "getEnabled",
                       "visible",     "getVisible",   "image",     "imageMso",     "getImage",
                       "showLabel",   "getShowLabel", "showImage", "getShowImage"};
// Apart from kDescribed because a checkBox takes a description but no size, and a splitButton a
// size but no description.
const Names kSized = {"size", "getSize"};
const Names kDescribed = {"description", "getDescription"};
const Names kItems = {"getItemCount",     "getItemID",       "getItemLabel", "getItemImage",
                      "getItemScreentip", "getItemSupertip", "showItemImage"};
// dropDown and gallery take sizeString without the other two, so their rules name it themselves.
const Names kText = {"getText", "maxLength", "sizeString"};
// Apart from kItems because a comboBox takes the item callbacks but none of these; dropDown and
// gallery take both.
const Names kSelection = {"getSelectedItemID", "getSelectedItemIndex", "showItemLabel"};
const Names kGalleryLayout = {"columns",    "rows",         "itemWidth",
                              "itemHeight", "getItemWidth", "getItemHeight"};

// The controls a group (and a box) may hold.
const Names kGroupControls = {"button",      "toggleButton", "checkBox",         "editBox",
                              "comboBox",    "dropDown",     "gallery",          "menu",
                              "splitButton", "dynamicMenu",  "labelControl",     "separator",
                              "box",         "buttonGroup",  "dialogBoxLauncher"};
// Shared by menu, officeMenu and contextMenu, and by CheckMenuContent, so a name added here is
// accepted in all four places.
const Names kMenuControls = {"button", "toggleButton", "checkBox",    "gallery",
                             "menu",   "splitButton",  "dynamicMenu", "menuSeparator"};

// What one element may carry and hold. Its attributes are the union of the groups, so a rule can
// mix shared groups with names of its own.
struct ElementRule {
  std::string_view name;
  std::vector<Names> attributes;
  Names children;
  bool needsIdentity;  // exactly one of id, idMso, idQ
  bool since2009;      // only in the 2009/07 schema
  bool until2006;      // only in the 2006/01 schema
};

// Built on the first call and kept for the rest of the run, so the pointers that RuleOf gives out
// stay valid. The rules copy the groups above, which must be constructed by then. A new element
// needs a rule here and its name in the children of each parent that may hold it; with only one of
// the two it is still refused.
const std::vector<ElementRule>& Rules() {
  static const std::vector<ElementRule> rules = {
      {"customUI",
       {{"onLoad", "loadImage"}},
       {"commands", "ribbon", "backstage", "contextMenus"},
       false,
       false,
       false},
      {"commands", {}, {"command"}, false, false, false},
      {"command", {{"idMso", "enabled", "getEnabled", "onAction"}}, {}, true, false, false},
      {"ribbon",
       {{"startFromScratch"}},
       {"officeMenu", "qat", "tabs", "contextualTabs"},
       false,
       false,
       false},
      {"officeMenu", {}, kMenuControls, false, false, true},
      {"qat", {}, {"sharedControls", "documentControls"}, false, false, false},
      {"sharedControls", {}, {"button", "control", "separator"}, false, false, false},
      {"documentControls", {}, {"button", "control", "separator"}, false, false, false},
      {"control", {kIdentity, kPlacement, kLabels, kSized, kDescribed}, {}, true, false, false},
      {"tabs", {}, {"tab"}, false, false, false},
      {"contextualTabs", {}, {"tabSet"}, false, false, false},
      {"tabSet", {{"idMso", "visible", "getVisible"}}, {"tab"}, true, false, false},
      {"tab",
       {kIdentity,
        kPlacement,
        {"label", "getLabel", "keytip", "getKeytip", "visible", "getVisible"}},
       {"group"},
       true,
       false,
       false},
      {"group",
       {kIdentity, kPlacement, kLabels, {"autoScale", "centerVertically"}},
       kGroupControls,
       true,
       false,
       false},
      {"box",
       {kIdentity, kPlacement, {"visible", "getVisible", "boxStyle"}},
       kGroupControls,
       true,
       false,
       false},
      {"buttonGroup",
       {kIdentity, kPlacement, {"visible", "getVisible"}},
       {"button", "toggleButton", "gallery", "menu", "splitButton", "dynamicMenu", "separator"},
       true,
       false,
       false},
      {"button",
       {kIdentity, kPlacement, kLabels, kSized, kDescribed, {"onAction"}},
       {},
       true,
       false,
       false},
      {"toggleButton",
       {kIdentity, kPlacement, kLabels, kSized, kDescribed, {"onAction", "getPressed"}},
       {},
       true,
       false,
       false},
      {"checkBox",
       {kIdentity, kPlacement, kLabels, kDescribed, {"onAction", "getPressed"}},
       {},
       true,
       false,
       false},
      {"editBox", {kIdentity, kPlacement, kLabels, kText, {"onChange"}}, {}, true, false, false},
      {"comboBox",
       {kIdentity, kPlacement, kLabels, kText, kItems, {"onChange"}},
       {"item"},
       true,
       false,
       false},
      {"dropDown",
       {kIdentity, kPlacement, kLabels, kItems, kSelection, {"onAction", "sizeString"}},
       {"item", "button"},
       true,
       false,
       false},
      {"gallery",
       {kIdentity,
        kPlacement,
        kLabels,
        kSized,
        kDescribed,
        kItems,
        kSelection,
        kGalleryLayout,
        {"onAction", "sizeString"}},
       {"item", "button"},
       true,
       false,
       false},
      {"menu",
       {kIdentity, kPlacement, kLabels, kSized, kDescribed, {"itemSize"}},
       kMenuControls,
       true,
       false,
       false},
      {"dynamicMenu",
       {kIdentity, kPlacement, kLabels, kSized, kDescribed, {"getContent"}},
       {},
       true,
       false,
       false},
      {"splitButton",
       {kIdentity,
        kPlacement,
        kSized,
        {"enabled", "getEnabled", "visible", "getVisible", "keytip", "getKeytip", "showLabel",
         "getShowLabel"}},
       {"button", "toggleButton", "menu"},
       true,
       false,
       false},
      {"labelControl", {kIdentity, kPlacement, kLabels}, {}, true, false, false},
      {"separator", {{"id", "idQ", "visible", "getVisible"}, kPlacement}, {}, false, false, false},
      {"menuSeparator", {{"id", "idQ", "title", "getTitle"}, kPlacement}, {}, false, false, false},
      {"dialogBoxLauncher", {}, {"button"}, false, false, false},
      {"item",
       {{"id", "label", "image", "imageMso", "screentip", "supertip"}},
       {},
       false,
       false,
       false},
      {"backstage", {{"onShow", "onHide"}}, {"tab", "button"}, false, true, false},
      {"contextMenus", {}, {"contextMenu"}, false, true, false},
      {"contextMenu", {{"idMso"}}, kMenuControls, true, true, false},
  };
  return rules;
}

// A name has one rule wherever it stands: a button is checked alike in a group, a menu or the qat.
// Null means that the schemas here do not know the name.
const ElementRule* RuleOf(std::string_view name) {
  for (const ElementRule& r : Rules()) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// Names are compared exactly, letter case included. Attributes also uses this to learn whether an
// element can have an id at all.
bool Allows(const ElementRule& rule, std::string_view attribute) {
  for (const Names& group : rule.attributes) {
    if (std::find(group.begin(), group.end(), attribute) != group.end()) return true;
  }
  return false;
}

// The pairs of which only one may be given.
constexpr std::pair<std::string_view, std::string_view> kExclusive[] = {
    {"label", "getLabel"},
    {"screentip", "getScreentip"},
    {"supertip", "getSupertip"},
    {"keytip", "getKeytip"},
    {"enabled", "getEnabled"},
    {"visible", "getVisible"},
    {"image", "getImage"},
    {"imageMso", "getImage"},
    {"image", "imageMso"},
    {"showLabel", "getShowLabel"},
    {"showImage", "getShowImage"},
    {"size", "getSize"},
    {"description", "getDescription"},
    {"title", "getTitle"},
    {"itemWidth", "getItemWidth"},
    {"itemHeight", "getItemHeight"},
};

// Only the literal attributes are listed; their callback twins, such as getEnabled, hold a name
// and must not be tested as booleans.
const Names kBooleans = {"enabled",       "visible",          "showLabel",
                         "showImage",     "startFromScratch", "showItemImage",
                         "showItemLabel", "autoScale",        "centerVertically"};

// Exact spellings only: "True" and "yes" are refused.
bool IsBoolean(std::string_view v) {
  return v == "true" || v == "false" || v == "1" || v == "0";
}

// One Checker serves one document or one menu content, since the ids seen and the problems found
// build up over the whole walk.
class Checker {
 public:
  explicit Checker(std::string_view ns) : ns_(ns) {}

  // The caller has already found the rule and settled that the element may stand where it is; this
  // checks the element itself and then its children, depth first. A namespace mismatch of the
  // element is reported without ending the walk, so a backstage in a 2006/01 document still has
  // its contents checked.
  void Element(const XmlElement& e, const ElementRule& rule) {
    if (rule.since2009 && ns_ != kCustomUi2009) {
      Add(e, "the element \"" + e.name + "\" needs the 2009/07 customUI namespace");
    }
    if (rule.until2006 && ns_ != kCustomUi2006) {
      Add(e, "the element \"" + e.name + "\" belongs to the 2006/01 customUI namespace");
    }
    Attributes(e, rule);
    for (const XmlElement& child : e.children) {
      const ElementRule* childRule = RuleOf(child.name);
      const bool allowed =
          std::find(rule.children.begin(), rule.children.end(), child.name) != rule.children.end();
      // The namespace comes first, so a foreign element gets that one message whatever its name.
      // The next branch rules out a null rule before the last one dereferences it.
      if (child.ns != ns_) {
        Add(child, "the element \"" + child.name + "\" is not in the customUI namespace");
      } else if (childRule == nullptr || !allowed) {
        Add(child, "the element \"" + child.name + "\" is not allowed in \"" + e.name + "\"");
      } else {
        Element(child, *childRule);
      }
    }
    if (e.name == "group") LauncherLast(e);
  }

  std::vector<CustomUiProblem> Take() { return std::move(problems_); }
  void Report(const XmlElement& e, std::string message) { Add(e, std::move(message)); }

 private:
  void Attributes(const XmlElement& e, const ElementRule& rule) {
    for (const auto& [name, value] : e.attributes) {
      // A refused attribute gets this one problem and skips the value checks below, so a refused
      // id is not entered among the ids seen.
      if (!Allows(rule, name)) {
        Add(e, "the attribute \"" + name + "\" is not allowed on \"" + e.name + "\"");
        continue;
      }
      // An empty boolean fails here and again at the test for empty values, so enabled="" gives
      // two problems.
      if (std::find(kBooleans.begin(), kBooleans.end(), name) != kBooleans.end() &&
          !IsBoolean(value)) {
        Add(e, "the attribute \"" + name + "\" takes true or false, not \"" + value + "\"");
      }
      // The insert fails when the value is already there, anywhere in the walk. Only id is
      // tracked: two elements may share an idMso or an idQ.
      if (name == "id" && !ids_.insert(value).second) {
        Add(e, "the id \"" + value + "\" is used twice");
      }
      // An empty tag or label is accepted as a deliberate blank.
      if (value.empty() && name != "tag" && name != "label") {
        Add(e, "the attribute \"" + name + "\" is empty");
      }
    }
    if (rule.needsIdentity) {
      int given = 0;
      // Each attribute present adds 1, so none gives 0 and id with idQ gives 2; both are problems.
      for (const char* id : {"id", "idMso", "idQ"}) given += e.Attribute(id) != nullptr;
      // command, tabSet and contextMenu accept no id, so the message must not offer them one.
      const bool onlyMso = !Allows(rule, "id");
      if (given != 1) {
        Add(e, std::string("\"") + e.name + "\" needs exactly one of " +
                   (onlyMso ? "idMso" : "id, idMso and idQ"));
      }
    }
    // Each pair is judged by itself: image, imageMso and getImage together break three pairs and
    // give three problems.
    for (const auto& [a, b] : kExclusive) {
      if (e.Attribute(a) != nullptr && e.Attribute(b) != nullptr) {
        Add(e, "\"" + std::string(a) + "\" and \"" + std::string(b) +
                   "\" cannot both be given on \"" + e.name + "\"");
      }
    }
    int placements = 0;
    // The four placement attributes exclude one another as a set, so one count stands in for six
    // pairs.
    for (std::string_view p : kPlacement) placements += e.Attribute(p) != nullptr;
    if (placements > 1) Add(e, "\"" + e.name + "\" has more than one insertAfter/insertBefore");
  }

  // A group's dialog box launcher comes last, and once.
  void LauncherLast(const XmlElement& group) {
    for (size_t i = 0; i < group.children.size(); ++i) {
      // This also enforces "once", as only one can be last: of launchers at index 1 and 3 among
      // four children, the first is reported (1 + 1 is not 4) and the second passes.
      if (group.children[i].name == "dialogBoxLauncher" && i + 1 != group.children.size()) {
        Add(group.children[i], "the dialogBoxLauncher must be the last element of its group");
      }
    }
  }

  // The position is that of the element, also when the problem lies in one of its attributes.
  void Add(const XmlElement& e, std::string message) {
    problems_.push_back({e.line, e.column, std::move(message)});
  }

  // A view, not a copy: the string behind it must outlive the Checker, which holds in both entry
  // points because it belongs to their caller.
  std::string_view ns_;
  std::set<std::string> ids_;
  std::vector<CustomUiProblem> problems_;
};

}  // namespace

// The 2009/07 namespace counts only from major version 14. A wrong root ends the check with a
// single problem, since no rule could be applied below it: version 12 with a 2009/07 root gets
// just the message that 2006/01 was expected.
std::vector<CustomUiProblem> CheckCustomUi(const XmlElement& root, int majorVersion) {
  const bool known2006 = root.ns == kCustomUi2006;
  const bool known2009 = root.ns == kCustomUi2009 && majorVersion >= 14;
  if (root.name != "customUI" || !(known2006 || known2009)) {
    const std::string expected = majorVersion >= 14 ? "the 2006/01 or 2009/07" : "the 2006/01";
    return {{root.line, root.column,
             "the root is \"" + root.name + "\" in \"" + root.ns + "\", not customUI in " +
                 expected + " customUI namespace"}};
  }
  Checker checker(root.ns);
  // The lookup is dereferenced unchecked, so the table must keep its customUI rule.
  checker.Element(root, *RuleOf("customUI"));
  return checker.Take();
}

// Checks a menu that arrives apart from the document, in the namespace the caller names. Its ids
// are compared only with each other, because the Checker is new, and the attributes of the menu
// element itself are not looked at.
std::vector<CustomUiProblem> CheckMenuContent(const XmlElement& menu, std::string_view ns) {
  if (menu.name != "menu" || menu.ns != ns) {
    return {{menu.line, menu.column,
             "the content is \"" + menu.name + "\", not a menu of the customUI namespace"}};
  }
  Checker checker(ns);
  // The content's menu needs no id of its own.
  for (const XmlElement& child : menu.children) {
    const ElementRule* rule = RuleOf(child.name);
    const Names& allowed = kMenuControls;
    // Repeats for the top level the test that Element makes for children, because the menu itself
    // does not pass through Element; deeper levels do.
    if (child.ns != ns || rule == nullptr ||
        std::find(allowed.begin(), allowed.end(), child.name) == allowed.end()) {
      checker.Report(child, "the element \"" + child.name + "\" is not allowed in \"menu\"");
    } else {
      checker.Element(child, *rule);
    }
  }
  return checker.Take();
}

}  // namespace mev::hostsim
