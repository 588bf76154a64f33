/*
 * Turns the arguments of the ribbon's scenario lines into a Command, and carries such a Command
 * out on the running host. The readers in ribbon_verbs touch no host: they fill the Command's
 * name, path, text, number and optional states. Except for the one that sets the error mode, the
 * steps ask hostsim::ShowRibbon for the tabs as they stand, then act, print, draw or compare,
 * mostly on an entry that FindShown picks by name and path. What does not hold leaves a step
 * through Failed, which throws.
 */
#include "hostsim/scenario/ribbon_steps.h"

#include <filesystem>
#include <fstream>

#include "hostsim/host/office_host.h"
#include "hostsim/ribbon/ribbon_actions.h"
#include "hostsim/ribbon/ribbon_view.h"
#include "hostsim/scenario/control_path.h"
#include "hostsim/scenario/line_parser.h"
#include "hostsim/scenario/render_ribbon_svg.h"
#include "hostsim/scenario/run_state.h"
#include "hostsim/scenario/scenario.h"

namespace mev::hostsim {
namespace ribbon_verbs {
namespace {

// Peeks without consuming, so that ReadStates can still accept the word. The list must match the
// words ReadStates accepts.
bool IsStateWord(const LineParser& p) {
  for (const char* w :
       {"label", "visible", "hidden", "enabled", "disabled", "pressed", "unpressed"}) {
    if (p.Peek(w)) return true;
  }
  return false;
}

// TAB GROUP CONTROL...; a control before a text or number may be named like a state.
constexpr PathWords kRibbonPath{.container = "the tab",
                                .step = "a group or control",
                                .least = 2,
                                .missing = "the group and the control are missing after the tab",
                                .stateWord = IsStateWord,
                                .stateEndsEveryPath = false};

}  // namespace

void ReadPath(LineParser& p, Command& c) {
  ReadControlPath(p, c, PathEnd::kLine, kRibbonPath);
}

void ReadTyping(LineParser& p, Command& c) {
  ReadPathAndText(p, c, kRibbonPath);
}

void ReadChoice(LineParser& p, Command& c) {
  ReadPathAndNumber(p, c, kRibbonPath);
}

// The states may come in any order, and of two opposites the later wins: "visible hidden" leaves
// visible false. A state the line does not name stays unset, and ExpectRibbonControl then does not
// check it.
void ReadStates(LineParser& p, Command& c) {
  ReadControlPath(p, c, PathEnd::kLine, kRibbonPath);
  while (!p.AtEnd()) {
    if (p.Accept("label")) {
      c.caption = p.Quoted("the label");
    } else if (p.Accept("visible")) {
      c.visible = true;
    } else if (p.Accept("hidden")) {
      c.visible = false;
    } else if (p.Accept("enabled")) {
      c.enabled = true;
    } else if (p.Accept("disabled")) {
      c.enabled = false;
    } else if (p.Accept("pressed")) {
      c.pressed = true;
    } else if (p.Accept("unpressed")) {
      c.pressed = false;
    } else {
      p.Fail("unexpected \"" + p.Word("") + "\"");
    }
  }
}

void ReadTab(LineParser& p, Command& c) {
  c.name = p.Word("the tab");
}

// Without "tab NAME" the name stays empty, which leaves the choice of tab to ShowRibbonSvg.
void ReadPicture(LineParser& p, Command& c) {
  c.text = p.RawWord("the file");
  if (p.AtEnd()) return;
  if (!p.Accept("tab")) p.Fail("expected \"tab NAME\"");
  c.name = p.Word("the tab");
}

// Other words are refused here, so RibbonErrors can take whatever is not "shown" as silent.
void ReadErrorMode(LineParser& p, Command& c) {
  c.name = p.Word("shown or silent");
  if (c.name != "shown" && c.name != "silent") p.Fail("say shown or silent");
}

}  // namespace ribbon_verbs

namespace steps {
namespace {

// Fails the line unless there is a host, it is running and it shows a Ribbon, in that order, so
// the message names the first condition that is missing.
RibbonHost& RunningRibbon(RunState& state) {
  OfficeHost& host = state.RequireHost();
  if (!host.Running()) Failed(host.HostName() + " is not running");
  if (!host.Ribbon().Shown()) {
    Failed(host.HostName() + " " + std::to_string(host.MajorVersion()) + " has no Ribbon");
  }
  return host.Ribbon();
}

// The path for messages, each part quoted by itself: the name Home with the path Edit, Bold gives
// three quoted words with spaces between.
std::string Describe(const Command& c) {
  std::string path = Quote(c.name);
  for (const auto& p : c.path) path.append(" ").append(Quote(p));
  return path;
}

// Acts on the control of the line's path; what the action raises fails the line.
template <class Act>
void OnControl(RunState& state, const Command& c, Act act) {
  RibbonHost& ribbon = RunningRibbon(state);
  // The control found below points into this vector, so the vector has to live until the action is
  // done.
  const std::vector<ShownControl> tabs = ShowRibbon(ribbon);
  const ShownControl* control = FindShown(tabs, c.name, c.path);
  if (control == nullptr) Failed("the ribbon has no control " + Describe(c));
  try {
    act(ribbon, *control);
  } catch (const LineFailed&) {
    // LineFailed is itself a std::exception, so it needs its own handler ahead of the general one
    // to pass through unchanged.
    throw;
  } catch (const std::exception& e) {
    Failed(e.what());
  }
}

}  // namespace

void ClickRibbon(RunState& state, const Command& c) {
  // The qualified name calls the action on the ribbon, not this step, which bears the same name.
  OnControl(state, c, [](RibbonHost& r, const ShownControl& s) { hostsim::ClickRibbon(r, s); });
}

void ToggleRibbon(RunState& state, const Command& c) {
  OnControl(state, c, [](RibbonHost& r, const ShownControl& s) { hostsim::ToggleRibbon(r, s); });
}

void TypeRibbon(RunState& state, const Command& c) {
  OnControl(state, c,
            [&](RibbonHost& r, const ShownControl& s) { hostsim::TypeRibbon(r, s, c.text); });
}

void ChooseRibbon(RunState& state, const Command& c) {
  OnControl(state, c,
            [&](RibbonHost& r, const ShownControl& s) { hostsim::ChooseRibbon(r, s, c.number); });
}

// Unlike the steps that go through RunningRibbon, this one prints a note when the host is not
// running or has no Ribbon; only a missing host fails the line.
void ShowRibbon(RunState& state, const Command&) {
  OfficeHost& host = state.RequireHost();
  if (!host.Running() || !host.Ribbon().Shown()) {
    state.Print("(no ribbon)");
    return;
  }
  for (const std::string& line : RenderRibbon(hostsim::ShowRibbon(host.Ribbon()))) {
    state.Print(line);
  }
}

void ShowRibbonSvg(RunState& state, const Command& c) {
  RibbonHost& ribbon = RunningRibbon(state);
  OfficeHost& host = ribbon.Host();
  const std::vector<ShownControl> tabs = hostsim::ShowRibbon(ribbon);
  RibbonSvgPicture picture;
  picture.title = host.Config().displayName;
  if (const HostWindow* window = host.ActiveWindow(); window && !window->caption.empty()) {
    // A window captioned Report in a host displayed as Host gives "Report - Host"; with no window
    // or an empty caption the title is the host's name alone.
    picture.title = window->caption + " - " + picture.title;
  }
  // The tab named, else the one the add-in activated, else the first, as Office opens.
  const std::string wanted = c.name.empty() ? ribbon.ActiveTab() : c.name;
  // A tab that the line names must exist. When the name came from ActiveTab and is not found,
  // selectedTab is just left unset. A hidden tab fails the line in both cases.
  if (const ShownControl* tab = wanted.empty() ? nullptr : FindShown(tabs, wanted, {})) {
    if (!tab->visible) Failed("the tab " + Quote(wanted) + " is hidden");
    picture.selectedTab = tab->id.empty() ? tab->label : tab->id;
  } else if (!c.name.empty()) {
    Failed("the ribbon has no tab " + Quote(c.name));
  }
  // A path built from char8_t text is read as UTF-8; built from plain char it would be read in the
  // system's own narrow encoding, and on Windows other letters could go wrong.
  const std::u8string name(c.text.begin(), c.text.end());
  std::ofstream out(std::filesystem::path(name), std::ios::binary | std::ios::trunc);
  out << RenderRibbonSvg(tabs, picture);
  out.close();
  // Tested after close, so that one check covers a failed open, a failed write and a failed last
  // flush.
  if (!out) Failed("cannot write " + Quote(c.text));
  state.Print("picture of the ribbon written to " + c.text);
}

void RibbonErrors(RunState& state, const Command& c) {
  state.RequireHost().Ribbon().SetShowErrors(c.name == "shown");
}

void ExpectRibbonTab(RunState& state, const Command& c) {
  const std::vector<ShownControl> tabs = hostsim::ShowRibbon(RunningRibbon(state));
  const ShownControl* tab = FindShown(tabs, c.name, {});
  if (tab == nullptr) Failed("the ribbon has no tab " + Quote(c.name));
  if (!tab->visible) Failed("the tab " + Quote(c.name) + " is hidden");
}

// A tab that is there but hidden satisfies this line, as does one that is not found.
void ExpectNoRibbonTab(RunState& state, const Command& c) {
  const std::vector<ShownControl> tabs = hostsim::ShowRibbon(RunningRibbon(state));
  const ShownControl* tab = FindShown(tabs, c.name, {});
  if (tab != nullptr && tab->visible) Failed("the ribbon shows the tab " + Quote(c.name));
}

// Compares only the states the line named and fails at the first that differs, in the order label,
// visible, enabled, pressed. A line with no states just asks that the control be found.
void ExpectRibbonControl(RunState& state, const Command& c) {
  const std::vector<ShownControl> tabs = hostsim::ShowRibbon(RunningRibbon(state));
  const ShownControl* s = FindShown(tabs, c.name, c.path);
  if (s == nullptr) Failed("the ribbon has no control " + Describe(c));
  if (c.caption && s->label != *c.caption) Failed("the label is " + Quote(s->label));
  if (c.visible && *c.visible != s->visible) {
    Failed(std::string("the control is ") + (s->visible ? "visible" : "hidden"));
  }
  if (c.enabled && *c.enabled != s->enabled) {
    Failed(std::string("the control is ") + (s->enabled ? "enabled" : "disabled"));
  }
  if (c.pressed && *c.pressed != s->pressed) {
    Failed(std::string("the control is ") + (s->pressed ? "pressed" : "not pressed"));
  }
}

// Visibility is not looked at: a hidden control that FindShown returns still counts as there.
void ExpectNoRibbonControl(RunState& state, const Command& c) {
  const std::vector<ShownControl> tabs = hostsim::ShowRibbon(RunningRibbon(state));
  if (FindShown(tabs, c.name, c.path) != nullptr) Failed(Describe(c) + " is there");
}

}  // namespace steps
}  // namespace mev::hostsim
