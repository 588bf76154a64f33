/*
 * Keeps a host's command bars between runs as a text file of one line per bar or control, grouped
 * into a section for each window kind. Saving flattens the bars that are not temporary into lines,
 * each control carrying its nesting depth, and rebuilds the file around the other kind's section.
 * Loading tokenizes and checks each line, rebuilds the tree from the depths, and hands the bars
 * over only once the whole file has passed. Writer and reader share nothing but the key names, so
 * a key renamed on one side silently falls back to its default on the other.
 */
#include "hostsim/host/profile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/profile_file.h"
#include "hostsim/lexer/tokenizer.h"
#include "platform/os/machine.h"

namespace mev::hostsim {
namespace {

// These names are the section names in the file, so changing one makes LoadProfile refuse existing
// profiles. Any kind other than the inspector is stored as "main".
const char* KindName(WindowKind kind) {
  return kind == WindowKind::kInspector ? "inspector" : "main";
}

// Writes "key value" pairs; strings quoted.
class LineWriter {
 public:
  explicit LineWriter(std::string head) : line_(std::move(head)) {}
  LineWriter& Text(const char* key, const WString& v) {
    line_ += std::string(" ") + key + " " + Quote(Narrow(v));
    return *this;
  }
  // For strings that are already narrow: quoted like Text, but without the conversion from
  // WString.
  LineWriter& Raw(const char* key, const std::string& v) {
    line_ += std::string(" ") + key + " " + Quote(v);
    return *this;
  }
  LineWriter& Int(const char* key, int v) {
    line_ += std::string(" ") + key + " " + std::to_string(v);
    return *this;
  }
  std::string str() const { return line_; }

 private:
  std::string line_;
};

// Reads the pairs of one line back.
class LineReader {
 public:
  // tokens[0] is the entry's head and the rest are pairs, so a sound line has an odd number of
  // tokens. The list must not be empty, or the unsigned size() - 1 wraps around; LoadProfile skips
  // such lines first.
  LineReader(const std::vector<Token>& tokens, int lineNo) : lineNo_(lineNo) {
    if ((tokens.size() - 1) % 2 != 0) Fail("a key without a value");
    for (size_t i = 1; i + 1 < tokens.size(); i += 2) {
      // "item" may repeat and keeps its order, one for each list entry. For any other key that
      // occurs twice, the last value wins.
      if (tokens[i].text == "item") {
        items_.push_back(Widen(tokens[i + 1].text));
      } else {
        values_[tokens[i].text] = tokens[i + 1].text;
      }
    }
  }
  WString Text(const char* key, const WString& fallback = {}) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : Widen(it->second);
  }
  std::string Raw(const char* key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
  }
  // A missing key gives the fallback, but a value that is present must be a whole number.
  int Int(const char* key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    try {
      size_t used = 0;
      const int v = std::stoi(it->second, &used);
      // stoi stops at the first character it can't use: "12x" gives 12 with used = 2 of 3
      // characters, which is refused here.
      if (used != it->second.size()) Fail("the value of " + std::string(key) + " is no number");
      return v;
    } catch (const std::logic_error&) {
      Fail("the value of " + std::string(key) + " is no number");
    }
  }
  bool Flag(const char* key, bool fallback) const { return Int(key, fallback ? 1 : 0) != 0; }
  const std::vector<WString>& Items() const { return items_; }
  [[noreturn]] void Fail(const std::string& what) const {
    throw ProfileError("line " + std::to_string(lineNo_) + ": " + what);
  }

 private:
  int lineNo_;
  std::map<std::string, std::string> values_;
  std::vector<WString> items_;
};

// Writes a menu depth first: a popup's line comes directly before the lines of its own controls,
// one level deeper. SectionReader relies on this order, since a depth alone does not say which
// popup is meant.
void WriteControls(const CommandBar& bar, int depth, std::vector<std::string>& out) {
  std::vector<std::pair<const ControlState*, const Control*>> ordered;
  for (const auto& c : bar.Items()) {
    if (!c->IsTemporary()) ordered.emplace_back(&c->State(), c.get());
  }
  // Controls deleted for this session only come back where they were, in deletion order.
  for (const auto& d : const_cast<CommandBar&>(bar).SessionDeletions()) {
    // The stored index counts from 1 and is clamped to the list. With five controls kept, index 3
    // inserts at offset 2, before the third; index 0 goes to the front and index 9 to the end. The
    // null pointer marks an entry that has a state but no live control.
    const size_t at = std::min(ordered.size(), static_cast<size_t>(std::max(d.index, 1) - 1));
    ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), {&d.state, nullptr});
  }
  for (const auto& [s, control] : ordered) {
    LineWriter w("control");
    w.Int("depth", depth)
        .Int("type", s->type)
        .Int("id", s->id)
        .Int("builtin", s->builtIn)
        .Text("caption", s->caption)
        .Text("tag", s->tag)
        .Text("tooltip", s->tooltip)
        .Text("description", s->description)
        .Text("helpfile", s->helpFile)
        .Text("parameter", s->parameter)
        .Text("onaction", s->onAction)
        .Int("helpcontext", s->helpContextId)
        .Int("priority", s->priority)
        .Int("width", s->width)
        .Int("height", s->height)
        .Int("begingroup", s->beginGroup)
        .Int("enabled", s->enabled)
        .Int("visible", s->visible)
        .Int("faceid", s->faceId)
        .Text("shortcut", s->shortcutText)
        .Int("state", s->state)
        .Int("style", s->style)
        .Int("hyperlink", s->hyperlinkType)
        .Raw("face", s->face)
        .Int("combostyle", s->comboStyle)
        .Text("text", s->text)
        .Int("lines", s->dropDownLines)
        .Int("dropwidth", s->dropDownWidth)
        .Int("listindex", s->listIndex)
        .Int("headers", s->listHeaderCount);
    for (const auto& item : s->list) w.Text("item", item);
    out.push_back(w.str());
    // For a session deletion the pointer is null, the cast gives null too, and only the control's
    // own line is written.
    if (auto* popup = dynamic_cast<const PopupControl*>(control)) {
      WriteControls(popup->Menu(), depth + 1, out);
    }
  }
}

ControlState ReadControl(const LineReader& r) {
  // A key the profile does not have keeps the default.
  ControlState s;
  s.type = r.Int("type", s.type);
  s.id = r.Int("id", s.id);
  s.builtIn = r.Flag("builtin", s.builtIn);
  s.caption = r.Text("caption");
  s.tag = r.Text("tag");
  s.tooltip = r.Text("tooltip");
  s.description = r.Text("description");
  s.helpFile = r.Text("helpfile");
  s.parameter = r.Text("parameter");
  s.onAction = r.Text("onaction");
  s.helpContextId = r.Int("helpcontext", s.helpContextId);
  s.priority = r.Int("priority", s.priority);
  s.width = r.Int("width", s.width);
  s.height = r.Int("height", s.height);
  s.beginGroup = r.Flag("begingroup", s.beginGroup);
  s.enabled = r.Flag("enabled", s.enabled);
  s.visible = r.Flag("visible", s.visible);
  s.faceId = r.Int("faceid", s.faceId);
  s.shortcutText = r.Text("shortcut");
  s.state = r.Int("state", s.state);
  s.style = r.Int("style", s.style);
  s.hyperlinkType = r.Int("hyperlink", s.hyperlinkType);
  s.face = r.Raw("face");
  s.comboStyle = r.Int("combostyle", s.comboStyle);
  s.text = r.Text("text");
  s.dropDownLines = r.Int("lines", s.dropDownLines);
  s.dropDownWidth = r.Int("dropwidth", s.dropDownWidth);
  s.listIndex = r.Int("listindex", s.listIndex);
  s.listHeaderCount = r.Int("headers", s.listHeaderCount);
  s.list = r.Items();
  return s;
}

// Binary mode plus dropping a trailing '\r' reads files with either line ending alike. A file that
// can't be opened gives no lines, which lets SaveProfile create the first profile.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// One file per host, shared by its window kinds; that is why SaveProfile has to merge and
// LoadProfile has to select.
std::filesystem::path ProfilePath(const std::string& hostKey) {
  return os::MachineDirectory() / "profiles" / hostKey / "commandbars.txt";
}

void SaveProfile(const std::string& hostKey, WindowKind kind, const CommandBars& bars) {
  const auto path = ProfilePath(hostKey);
  std::vector<std::string> out{"# Command bars of the simulated " + hostKey +
                               ": what is kept between runs"};
  // Keep the sections of the other window kinds as they are.
  std::string section;
  for (const std::string& line : ReadLines(path)) {
    // The order of these three steps matters: the name is set before the copy so that the "window"
    // line goes along, and cleared after it so that "end" does too. Lines outside a section, such
    // as the old header, are dropped, as a new header is already in place.
    if (line.rfind("window ", 0) == 0) section = line.substr(7);
    if (!section.empty() && section != KindName(kind)) out.push_back(line);
    if (line == "end") section.clear();
  }
  // The saved kind always goes last, so sections may change places from one save to the next;
  // LoadProfile accepts them in either order.
  out.push_back(std::string("window ") + KindName(kind));
  for (const auto& bar : bars.Bars()) {
    if (bar->IsTemporary()) continue;
    const BarState& s = bar->State();
    out.push_back(LineWriter("bar")
                      .Text("name", s.name)
                      .Text("namelocal", s.nameLocal)
                      .Int("builtin", s.builtIn)
                      .Int("type", s.type)
                      .Int("position", s.position)
                      .Int("visible", s.visible)
                      .Int("enabled", s.enabled)
                      .Int("left", s.left)
                      .Int("top", s.top)
                      .Int("row", s.rowIndex)
                      .Int("protection", s.protection)
                      .str());
    WriteControls(*bar, 0, out);
  }
  out.push_back("end");

  // The old file has been read in full by now, so replacing it can't lose the section that was
  // copied from it.
  std::string text;
  for (const auto& line : out) text.append(line).append("\n");
  ReplaceProfileFile(path, text);
}

namespace {

// The name is the one key a bar must have; the local name falls back to it.
BarState ReadBar(const LineReader& r) {
  BarState s;
  s.name = r.Text("name");
  if (s.name.empty()) r.Fail("a bar without a name");
  s.nameLocal = r.Text("namelocal", s.name);
  s.builtIn = r.Flag("builtin", false);
  s.type = r.Int("type", kNormalBar);
  s.position = r.Int("position", hostmodel::msoBarTop);
  s.visible = r.Flag("visible", true);
  s.enabled = r.Flag("enabled", true);
  s.left = r.Int("left", 0);
  s.top = r.Int("top", 0);
  s.rowIndex = r.Int("row", 0);
  s.protection = r.Int("protection", hostmodel::msoBarNoProtection);
  return s;
}

// The bars of one window kind as a profile's section lists them: each bar, then its controls,
// each at the depth of the bar or popup it goes into.
class SectionReader {
 public:
  explicit SectionReader(CommandBars& bars) : bars_(bars) {}

  // Takes the entries in file order. A bar starts a new tree, and each control goes into the menu
  // that is open at its depth.
  void Entry(const std::string& head, const LineReader& r) {
    if (head == "bar") {
      loaded_.push_back(MakeRef<CommandBar>(bars_.SharedSession(), ReadBar(r)));
      menus_.assign(1, loaded_.back().get());
    } else if (head == "control") {
      const int depth = r.Int("depth", 0);
      // A depth is valid only if a menu is open there. After a bar and a plain button at depth 0
      // just one menu is open, so a control at depth 1 is refused; after a popup at depth 0 it is
      // accepted.
      if (menus_.empty() || depth < 0 || static_cast<size_t>(depth) >= menus_.size()) {
        r.Fail("a control outside a bar or popup");
      }
      // Closes the deeper menus: with three open, a control at depth 0 leaves only the bar's own,
      // so back() is the menu it belongs in.
      menus_.resize(static_cast<size_t>(depth) + 1);
      Ref<Control> control = Control::Make(bars_.SharedSession(), ReadControl(r));
      Control& placed = menus_.back()->Insert(control, 0);
      if (auto* popup = dynamic_cast<PopupControl*>(&placed)) menus_.push_back(&popup->Menu());
    } else {
      r.Fail("unknown entry " + head);
    }
  }

  // Moves the bars out, so it is meant to be called once, after the last entry.
  void Adopt() {
    for (auto& bar : loaded_) bars_.AdoptBar(std::move(bar));
  }

 private:
  CommandBars& bars_;
  // Holds the bars until Adopt, so a file that fails halfway leaves the window's bars without any
  // of them.
  std::vector<Ref<CommandBar>> loaded_;
  std::vector<CommandBar*> menus_;  // the menu at each depth
};

}  // namespace

// Returns false when there is no file or no section for this kind, leaving the bars as they were,
// and throws ProfileError when the file is damaged.
bool LoadProfile(const std::string& hostKey, WindowKind kind, CommandBars& bars) {
  const auto path = ProfilePath(hostKey);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  const std::vector<std::string> lines = ReadLines(path);
  // Builds the error for the caller to throw; line number 0 stands for the file as a whole and
  // leaves the line out of the message.
  const auto damaged = [&](int lineNo, const std::string& what) {
    return ProfileError(path.string() + (lineNo > 0 ? " line " + std::to_string(lineNo) : "") +
                        ": " + what);
  };
  SectionReader section(bars);
  // The whole file is checked, not only this kind's section: a profile cut short or with a
  // section nobody knows is damaged for every window, and is never written over.
  std::optional<std::string> open;  // the section being read
  int openedAt = 0;
  bool found = false, anySection = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n + 1);
    std::vector<Token> tokens;
    try {
      tokens = Tokenize(lines[n]);
    } catch (const TokenError& e) {
      throw damaged(lineNo, e.what());
    }
    // The header that SaveProfile writes has to come out of the tokenizer empty as well, because
    // any other head outside a section is refused below.
    if (tokens.empty()) continue;
    const std::string& head = tokens[0].text;
    if (head == "window") {
      if (open) throw damaged(openedAt, "the section \"window " + *open + "\" has no end");
      if (tokens.size() != 2) throw damaged(lineNo, "window without a kind");
      const std::string& name = tokens[1].text;
      if (name != KindName(WindowKind::kMain) && name != KindName(WindowKind::kInspector)) {
        throw damaged(lineNo, "unknown window kind \"" + name + "\"");
      }
      open = name;
      openedAt = lineNo;
      anySection = true;
      found = found || name == KindName(kind);
    } else if (head == "end") {
      if (!open) throw damaged(lineNo, "an end without a section");
      open.reset();
    } else if (!open) {
      throw damaged(lineNo, "an entry outside a window section");
    } else if (*open == KindName(kind)) {
      try {
        section.Entry(head, LineReader(tokens, lineNo));
      } catch (const ProfileError& e) {
        // LineReader knows its line but not the file, so the path is put in front here.
        throw ProfileError(path.string() + " " + e.what());
      }
    }
  }
  // A file cut off inside a section ends up here, and the message names the line where that
  // section began.
  if (open) throw damaged(openedAt, "the section \"window " + *open + "\" has no end");
  if (!anySection) throw damaged(0, "the profile is empty");
  if (!found) return false;
  section.Adopt();
  return true;
}

}  // namespace mev::hostsim
