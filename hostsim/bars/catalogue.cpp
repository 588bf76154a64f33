/*
 * Builds in-memory tables of the bars, menus and controls each host starts with, and looks them up
 * by host key or by control ID. Small factories make single controls, the menu functions group
 * them into popups, and MenuBar and Office assemble these into a HostCatalogue. The finished
 * tables live in function-local statics that are built on first use and not freed, so the
 * references and pointers handed out stay valid until the process ends. CatalogueFor returns a
 * whole table; FindBuiltInControl goes through a separate ID index that points into the same
 * tables.
 */
#include "hostsim/bars/catalogue.h"

#include <map>

namespace mev::hostsim {
namespace {

using enum hostmodel::MsoBarPosition;

// The initialisers are positional, so they follow the field order of BuiltInControlDef: id, type,
// caption, faceId, tooltip, children. The empty tooltip means the caption without its accelerator.
BuiltInControlDef B(int id, std::string caption) {
  return {id, hostmodel::msoControlButton, std::move(caption), 0, {}, {}};
}
BuiltInControlDef C(int id, std::string caption) {
  return {id, hostmodel::msoControlComboBox, std::move(caption), 0, {}, {}};
}
// The items become the popup's children, which Index and CommandBar::Populate both walk
// recursively.
BuiltInControlDef P(int id, std::string caption, std::vector<BuiltInControlDef> items) {
  return {id, hostmodel::msoControlPopup, std::move(caption), 0, {}, std::move(items)};
}

BuiltInControlDef FileMenu() {
  return P(30002, "&File",
           {B(18, "&New..."), B(23, "&Open..."), B(106, "&Close"), B(3, "&Save"),
            B(748, "Save &As..."), B(4, "&Print..."), B(752, "E&xit")});
}
BuiltInControlDef EditMenu() {
  return P(30003, "&Edit",
           {B(128, "&Undo"), B(129, "&Redo"), B(21, "Cu&t"), B(19, "&Copy"), B(22, "&Paste"),
            B(1849, "&Find...")});
}
BuiltInControlDef ViewMenu() {
  return P(30004, "&View", {B(30045, "&Toolbars")});
}
BuiltInControlDef InsertMenu() {
  return P(30005, "&Insert", {B(1576, "&Object...")});
}
BuiltInControlDef FormatMenu() {
  return P(30006, "F&ormat", {B(1691, "&Font...")});
}
BuiltInControlDef ToolsMenu() {
  return P(30007, "&Tools",
           {B(2, "&Spelling..."), B(3627, "C&OM Add-Ins..."), B(797, "&Customize..."),
            B(522, "&Options...")});
}
BuiltInControlDef WindowMenu() {
  return P(30009, "&Window", {B(303, "&New Window")});
}
BuiltInControlDef HelpMenu() {
  return P(30010, "&Help", {B(984, "&Help"), B(927, "&About")});
}

// The extra menus go between Tools and Window. With Excel's one extra, Data is the seventh of nine
// menus, followed by Window and Help.
BuiltInBarDef MenuBar(std::string name, std::vector<BuiltInControlDef> extra = {}) {
  std::vector<BuiltInControlDef> menus = {FileMenu(),   EditMenu(),   ViewMenu(),
                                          InsertMenu(), FormatMenu(), ToolsMenu()};
  for (auto& m : extra) menus.push_back(std::move(m));
  menus.push_back(WindowMenu());
  menus.push_back(HelpMenu());
  return {std::move(name), msoBarMenuBar, true, kMenuBar, std::move(menus)};
}

// A shortcut menu: a popup bar, shown only through ShowPopup.
BuiltInBarDef ShortcutMenu(std::string name) {
  return {std::move(name),
          msoBarPopup,
          false,
          kPopupBar,
          {B(21, "Cu&t"), B(19, "&Copy"), B(22, "&Paste")}};
}

BuiltInBarDef Standard() {
  return {"Standard",
          msoBarTop,
          true,
          kNormalBar,
          {B(2520, "&New"), B(23, "&Open..."), B(3, "&Save"), B(2521, "&Print"),
           B(2, "&Spelling..."), B(21, "Cu&t"), B(19, "&Copy"), B(22, "&Paste"), B(128, "&Undo"),
           B(129, "&Redo"), B(984, "Microsoft Office &Help")}};
}

BuiltInBarDef Formatting() {
  return {"Formatting",
          msoBarTop,
          true,
          kNormalBar,
          {C(1728, "&Font:"), C(1731, "&Font Size:"), B(113, "&Bold"), B(114, "&Italic"),
           B(115, "&Underline")}};
}

// The menu bar comes first and the extra bars last. This order matters to Index, where the first
// control with a given ID wins. Excel gets five bars: Worksheet Menu Bar, Standard, Formatting,
// Cell and Chart Menu Bar.
HostCatalogue Office(std::string menuBar, std::vector<BuiltInControlDef> extraMenus = {},
                     std::vector<BuiltInBarDef> extraBars = {}) {
  HostCatalogue c;
  c.bars.push_back(MenuBar(std::move(menuBar), std::move(extraMenus)));
  c.bars.push_back(Standard());
  c.bars.push_back(Formatting());
  for (auto& b : extraBars) c.bars.push_back(std::move(b));
  return c;
}

// The transparent comparator std::less<> lets CatalogueFor search with a string_view without
// building a std::string. A host may have an entry with no bars, as "mappoint" does.
const std::map<std::string, HostCatalogue, std::less<>>& MainCatalogues() {
  static const auto* catalogues = new std::map<std::string, HostCatalogue, std::less<>>{
      {"excel",
       Office("Worksheet Menu Bar", {P(30011, "&Data", {B(928, "&Sort...")})},
              {ShortcutMenu("Cell"),
               {"Chart Menu Bar", msoBarMenuBar, false, kMenuBar, {FileMenu(), HelpMenu()}}})},
      {"word", Office("Menu Bar", {P(30085, "T&able", {B(1280, "&Insert Table...")})},
                      {ShortcutMenu("Text")})},
      {"outlook", Office("Menu Bar", {P(30131, "&Actions", {B(1679, "New &Mail Message")})},
                         {{"Advanced", msoBarTop, false, kNormalBar, {B(1744, "&Folder List")}}})},
      {"powerpoint", Office("Menu Bar", {P(30026, "Sli&de Show", {B(740, "&View Show")})})},
      {"access", Office("Menu Bar", {P(30120, "&Records", {B(3828, "&Refresh")})})},
      {"project", Office("Menu Bar", {P(30265, "&Project", {B(7029, "Task &Information...")})})},
      {"frontpage", Office("Menu Bar", {P(30100, "&Table", {B(7000, "&Insert Table...")})})},
      {"mappoint", HostCatalogue{}},
      {"visio", Office("Menu Bar", {P(30190, "&Shape", {B(1010, "&Group")})})},
      {"publisher", Office("Menu Bar", {P(30200, "&Arrange", {B(1011, "&Group")})})},
  };
  return *catalogues;
}

const HostCatalogue& InspectorCatalogue() {
  static const auto* c = new HostCatalogue{{
      MenuBar("Menu Bar", {P(30131, "&Actions", {B(354, "&Forward")})}),
      {"Standard",
       msoBarTop,
       true,
       kNormalBar,
       {B(2617, "&Send"), B(3, "&Save"), B(4, "&Print..."), B(21, "Cu&t"), B(19, "&Copy"),
        B(22, "&Paste"), B(1079, "Op&tions..."), B(984, "Microsoft Office &Help")}},
      Formatting(),
  }};
  return *c;
}

// Walks depth first and stores pointers into defs, so defs must outlive the index and must not be
// resized afterwards.
void Index(const std::vector<BuiltInControlDef>& defs,
           std::map<int, const BuiltInControlDef*>& out) {
  for (const auto& d : defs) {
    // emplace leaves an existing entry alone, so the first control with an ID is the one found. ID
    // 984 is "&Help" in the Help menu and "Microsoft Office &Help" on Standard; the menu bar is
    // indexed first, so a lookup gives "&Help".
    out.emplace(d.id, &d);
    Index(d.children, out);
  }
}

}  // namespace

// A host key that is not in the table gets a shared empty catalogue, not an error, and so does an
// inspector of any host but Outlook. Keys match exactly, so "Excel" is not found where "excel" is.
const HostCatalogue& CatalogueFor(std::string_view host, WindowKind kind) {
  static const HostCatalogue kNone;
  if (kind == WindowKind::kInspector) return host == "outlook" ? InspectorCatalogue() : kNone;
  const auto& all = MainCatalogues();
  auto it = all.find(host);
  return it == all.end() ? kNone : it->second;
}

// The index is built once, on the first call, with one ID map per host covering all its bars and
// submenus.
const BuiltInControlDef* FindBuiltInControl(std::string_view host, int id) {
  static const auto* index = [] {
    auto* m = new std::map<std::string, std::map<int, const BuiltInControlDef*>, std::less<>>;
    for (const auto& [name, catalogue] : MainCatalogues()) {
      for (const auto& bar : catalogue.bars) Index(bar.controls, (*m)[name]);
    }
    // Inspector controls join the same "outlook" map after the main window's, so they add just the
    // IDs not yet there. Popup 30131 is in both and resolves to the main window's, while 354 comes
    // from the inspector's.
    for (const auto& bar : InspectorCatalogue().bars) Index(bar.controls, (*m)["outlook"]);
    return m;
  }();
  auto it = index->find(host);
  if (it == index->end()) return nullptr;
  auto found = it->second.find(id);
  return found == it->second.end() ? nullptr : found->second;
}

}  // namespace mev::hostsim
