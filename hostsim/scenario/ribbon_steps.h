#pragma once
// The scenario lines of the Ribbon (Office 2007 and later): how they read their arguments and
// what they do. A control is named by its path: the tab, the group, the control and, down
// through menus and split buttons, the controls inside; each by its label or its id.
namespace mev::hostsim {

struct Command;
class LineParser;
class RunState;

namespace ribbon_verbs {
// TAB GROUP CONTROL...
void ReadPath(LineParser& p, Command& c);
// TAB GROUP CONTROL... "TEXT"
void ReadTyping(LineParser& p, Command& c);
// TAB GROUP CONTROL... N
void ReadChoice(LineParser& p, Command& c);
// TAB GROUP CONTROL... [label "X"] [enabled|disabled] [visible|hidden] [pressed|unpressed]
void ReadStates(LineParser& p, Command& c);
// NAME
void ReadTab(LineParser& p, Command& c);
// FILE [tab NAME]
void ReadPicture(LineParser& p, Command& c);
// shown|silent
void ReadErrorMode(LineParser& p, Command& c);
}  // namespace ribbon_verbs

namespace steps {
void ClickRibbon(RunState& state, const Command& c);
void ToggleRibbon(RunState& state, const Command& c);
void TypeRibbon(RunState& state, const Command& c);
void ChooseRibbon(RunState& state, const Command& c);
void ShowRibbon(RunState& state, const Command& c);
void ShowRibbonSvg(RunState& state, const Command& c);
void RibbonErrors(RunState& state, const Command& c);
void ExpectRibbonTab(RunState& state, const Command& c);
void ExpectNoRibbonTab(RunState& state, const Command& c);
void ExpectRibbonControl(RunState& state, const Command& c);
void ExpectNoRibbonControl(RunState& state, const Command& c);
}  // namespace steps

}  // namespace mev::hostsim
