// The steps on the active window's command bars: the user's clicks and typing, the picture,
// and the expectations on bars and controls.
#include <filesystem>
#include <fstream>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/host/office_host.h"
#include "hostsim/scenario/render.h"
#include "hostsim/scenario/render_svg.h"
#include "hostsim/scenario/run_state.h"
#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/steps.h"

namespace mev::hostsim::steps {
namespace {

// Both sides lose their accelerator marks and case is ignored, so a scenario can write the caption
// as the user reads it.
bool CaptionMatches(const Control& control, const std::string& wanted) {
  const WString caption = StripAccelerator(control.State().caption);
  const WString w = StripAccelerator(Widen(wanted));
  if (EqualsNoCase(WStringView(caption), WStringView(w))) return true;
  // "Open" names "Open..." too.
  const WString dots = Widen("...");
  // The length test comes first and keeps the offsets below inside the caption: "Open..." has 7
  // characters, the 4 of "Open" plus 3.
  return caption.size() == w.size() + 3 && caption.compare(w.size(), 3, dots) == 0 &&
         EqualsNoCase(WStringView(caption).substr(0, w.size()), WStringView(w));
}

// One step of a path: id=N, tag=TEXT or a caption.
bool StepMatches(const Control& control, const std::string& step) {
  // A step that starts with "id=" or "tag=" is never tried as a caption. std::stoi throws when
  // there is no number or it is out of range; that counts as no match, so the caller reports a
  // missing control.
  if (step.rfind("id=", 0) == 0) {
    try {
      return control.State().id == std::stoi(step.substr(3));
    } catch (const std::exception&) {
      return false;
    }
  }
  if (step.rfind("tag=", 0) == 0) return Narrow(control.State().tag) == step.substr(4);
  return CaptionMatches(control, step);
}

// The bar's own controls are tried before its menus, so a button on the bar wins over a menu item
// of the same caption. Among several matches the first one is taken; nullptr means none.
Control* FindStep(const CommandBar& bar, const std::string& step) {
  for (const auto& c : bar.Items()) {
    if (StepMatches(*c, step)) return c.get();
  }
  // Not on the bar itself: in one of its menus.
  Control* found = nullptr;
  // The callback returns true to go on and false once it has a match.
  bar.ForEachControl([&](Control& c) {
    if (!StepMatches(c, step)) return true;
    found = &c;
    return false;
  });
  return found;
}

std::string Describe(const Command& c) {
  std::string path = Quote(c.name);
  for (const auto& p : c.path) path.append(" ").append(Quote(p));
  return path;
}

// Checks run from the outside in, so the message names the first thing that is lacking: a running
// host, a window with command bars, then the bar. Failed has to leave the function, since the
// pointers are dereferenced right after their checks.
CommandBar& FindBar(RunState& state, const Command& c) {
  OfficeHost& host = state.RequireHost();
  if (!host.Running()) Failed(host.HostName() + " is not running");
  CommandBars* bars = host.ActiveCommandBars();
  if (bars == nullptr) {
    Failed(host.Config().hasCommandBars ? host.HostName() + " has no active window"
                                        : host.HostName() + " has no command bars");
  }
  CommandBar* bar = bars->Find(Widen(c.name));
  if (bar == nullptr) Failed("there is no bar " + Quote(c.name));
  return *bar;
}

// The control at the end of the line's path; nullptr, unless `required`, when there is none.
Control* FindControl(RunState& state, const Command& c, bool required) {
  CommandBar* bar = &FindBar(state, c);
  Control* control = nullptr;
  // Each step is looked up on the bar or menu that the step before it opened. For the path File,
  // Open, File is sought on the bar and must be a popup, then Open is sought in its menu. An empty
  // path yields nullptr even when `required` is set, so callers that dereference the result need
  // at least one step.
  for (size_t i = 0; i < c.path.size(); ++i) {
    control = FindStep(*bar, c.path[i]);
    if (control == nullptr) {
      // Only a step that finds nothing is forgiven here. A missing bar, or a control before the
      // last step that is no popup, fails even when the control is not required.
      if (!required) return nullptr;
      Failed("there is no control " + Quote(c.path[i]) + " on " + Quote(Narrow(bar->State().name)));
    }
    if (i + 1 < c.path.size()) {
      auto* popup = dynamic_cast<PopupControl*>(control);
      if (popup == nullptr) Failed(Quote(c.path[i]) + " is no popup");
      bar = &popup->Menu();
    }
  }
  return control;
}

// Typing and choosing share these checks, so neither can act on a box that the user could not
// reach.
ComboBoxControl& EnabledBox(RunState& state, const Command& c) {
  auto* box = dynamic_cast<ComboBoxControl*>(FindControl(state, c, true));
  if (box == nullptr) Failed(Describe(c) + " is no combo box");
  if (!box->State().visible || !box->State().enabled) Failed(Describe(c) + " is not enabled");
  return *box;
}

// Returns nullptr where FindBar would fail, which lets ExpectNoBar and ExpectNoControl treat a
// missing window or bar as a plain absence.
CommandBar* ActiveBar(RunState& state, const Command& c) {
  CommandBars* bars = state.ActiveBars();
  return bars ? bars->Find(Widen(c.name)) : nullptr;
}

}  // namespace

// The state is checked before UserClick because a user cannot click what is hidden or disabled. A
// control that is both is reported as hidden.
void Click(RunState& state, const Command& c) {
  Control* control = FindControl(state, c, true);
  if (!control->State().visible || !control->State().enabled) {
    Failed(Describe(c) + " cannot be clicked: it is " +
           (control->State().visible ? "disabled" : "hidden"));
  }
  control->UserClick();
}

void Type(RunState& state, const Command& c) {
  EnabledBox(state, c).UserType(Widen(c.text));
}

void Choose(RunState& state, const Command& c) {
  EnabledBox(state, c).UserChoose(c.number);
}

// Having no window is printed as a line of output and does not fail the step, unlike in ShowSvg.
void Show(RunState& state, const Command& c) {
  CommandBars* bars = state.ActiveBars();
  if (bars == nullptr) {
    state.Print("(no window with command bars)");
    return;
  }
  for (const auto& line : RenderBars(*bars, c.name)) state.Print(line);
}

void ShowSvg(RunState& state, const Command& c) {
  OfficeHost& host = state.RequireHost();
  CommandBars* bars = state.ActiveBars();
  if (bars == nullptr) Failed(host.HostName() + " has no window with command bars");
  SvgPicture picture;
  picture.title = host.Config().displayName;
  // A window captioned Book1 puts "Book1 - " before the host's display name; without a window or
  // caption the display name stands alone.
  if (const HostWindow* window = host.ActiveWindow(); window && !window->caption.empty()) {
    picture.title = window->caption + " - " + picture.title;
  }
  if (!c.name.empty()) {
    // Every popup on the way is open, down to the one named last.
    CommandBar* bar = &FindBar(state, c);
    for (const std::string& step : c.path) {
      // Here the last step must be a popup too, unlike in FindControl. The cast turns a step that
      // was not found into nullptr as well, so both cases give the same message.
      auto* popup = dynamic_cast<PopupControl*>(FindStep(*bar, step));
      if (popup == nullptr)
        Failed(Quote(step) + " is no popup on " + Quote(Narrow(bar->State().name)));
      picture.open.push_back(popup);
      bar = &popup->Menu();
    }
  }
  // The text is passed on as char8_t so that the path reads it as UTF-8 on every platform; from
  // plain chars, Windows would use the active code page.
  const std::u8string name(c.text.begin(), c.text.end());
  const std::filesystem::path file(name);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << RenderBarsSvg(*bars, picture);
  // Closing flushes the buffered data, so the check after it catches a failed write as well as a
  // file that could not be opened.
  out.close();
  if (!out) Failed("cannot write " + Quote(c.text));
  state.Print("picture of the bars written to " + c.text);
}

// Only the states that the line names are compared, as the others are empty optionals. Each
// message gives the actual state, not the wanted one.
void ExpectBar(RunState& state, const Command& c) {
  CommandBar* bar = ActiveBar(state, c);
  if (bar == nullptr) Failed("there is no bar " + Quote(c.name));
  const BarState& s = bar->State();
  if (c.visible && *c.visible != s.visible) {
    Failed(std::string("the bar is ") + (s.visible ? "visible" : "hidden"));
  }
  if (c.enabled && *c.enabled != s.enabled) {
    Failed(std::string("the bar is ") + (s.enabled ? "enabled" : "disabled"));
  }
  if (c.position && *c.position != s.position) Failed("the bar is at " + PositionName(s.position));
}

void ExpectNoBar(RunState& state, const Command& c) {
  if (ActiveBar(state, c) != nullptr) Failed("the bar " + Quote(c.name) + " is there");
}

void ExpectControl(RunState& state, const Command& c) {
  const ControlState& s = FindControl(state, c, true)->State();
  // The caption must match exactly, with its case and any accelerator mark, though the path that
  // led to the control was matched loosely.
  if (c.caption && Narrow(s.caption) != *c.caption) {
    Failed("the caption is " + Quote(Narrow(s.caption)));
  }
  if (c.visible && *c.visible != s.visible) {
    Failed(std::string("the control is ") + (s.visible ? "visible" : "hidden"));
  }
  if (c.enabled && *c.enabled != s.enabled) {
    Failed(std::string("the control is ") + (s.enabled ? "enabled" : "disabled"));
  }
}

void ExpectNoControl(RunState& state, const Command& c) {
  // No such bar: no such control either.
  if (ActiveBar(state, c) == nullptr) return;
  if (FindControl(state, c, false) != nullptr) Failed(Describe(c) + " is there");
}

}  // namespace mev::hostsim::steps
