/*
 * Builds what the shell shows a person from the tables of scenario verbs, host verbs and hosts, so
 * an entry added there turns up in the help and in completion with no change here. The examples
 * are the exception: they live in a table of this file and are joined to the verbs by exact name,
 * and a verb without one is listed without an example line. Nothing is kept between calls; the
 * help and the completions walk the tables afresh each time, and the prompt reads the host as it
 * stands at that moment.
 */
#include "tools/mevhost/shell_help.h"

#include <algorithm>

#include "hostsim/host/host_action.h"
#include "hostsim/host/host_config.h"
#include "hostsim/host/office_host.h"
#include "hostsim/scenario/verbs.h"
#include "tools/common/escaped_text.h"

namespace mev::tools {
namespace {

// Both views point at string literals, so a line handed out by VerbExample stays valid for the
// whole program.
struct Example {
  std::string_view verb;
  std::string_view line;
};

// One example for each verb of the scenario language.
constexpr Example kExamples[] = {
    {"host", "host excel version 11"},
    {"register", "register mev_hostsim_testaddin"},
    {"unregister", "unregister mev_hostsim_testaddin"},
    {"start", "start"},
    {"start automation", "start automation"},
    {"quit", "quit"},
    {"connect addin", "connect addin MevTest.Connect"},
    {"disconnect addin", "disconnect addin MevTest.Connect"},
    {"click", "click Standard \"Test Button\""},
    {"type", "type Formatting \"Font Size\" \"12\""},
    {"choose", "choose Formatting \"Font Size\" 2"},
    {"answer", "answer cancel"},
    {"set registry",
     "set registry \"HKCU\\Software\\Microsoft\\Office\\Excel\\Addins\\MevTest.Connect\" "
     "LoadBehavior dword 2"},
    {"fail", "fail member Add object CommandBarControls exception \"No room\""},
    {"show", "show Standard"},
    {"show --svg", "show --svg bars.svg open \"Menu Bar\" File"},
    {"delete registry",
     "delete registry "
     "\"HKCU\\Software\\Microsoft\\Office\\12.0\\Excel\\Resiliency\\DisabledItems\""},
    {"set machine cost per call", "set machine cost per call 15"},
    {"click ribbon", "click ribbon Demo Counter Count"},
    {"toggle ribbon", "toggle ribbon Demo Counter Bold"},
    {"type ribbon", "type ribbon Demo Counter Note \"Hello\""},
    {"choose ribbon", "choose ribbon Demo Counter Colour 2"},
    {"show ribbon", "show ribbon"},
    {"show ribbon --svg", "show ribbon --svg ribbon.svg tab Demo"},
    {"ribbon errors", "ribbon errors silent"},
    {"expect ribbon tab", "expect ribbon tab Demo"},
    {"expect no ribbon tab", "expect no ribbon tab Add-Ins"},
    {"expect ribbon control",
     "expect ribbon control Demo Counter Count label \"Count (1)\" enabled"},
    {"expect no ribbon control", "expect no ribbon control Demo Counter Missing"},
    {"expect disabled", "expect disabled MevTest.Connect hard"},
    {"expect not disabled", "expect not disabled MevTest.Connect"},
    {"expect startup time", "expect startup time MevTest.Connect below 1000"},
    {"expect message", "expect message \"Clicked Test Button\""},
    {"expect no message", "expect no message"},
    {"expect bar", "expect bar Standard visible enabled position top"},
    {"expect no bar", "expect no bar \"Custom 2\""},
    {"expect control", "expect control Standard \"Test Button\" caption \"Test Button\" visible"},
    {"expect no control", "expect no control Standard tag=MevTest.Button"},
    {"expect registry",
     "expect registry \"HKCR\\Excel.Application\\CurVer\" \"\" \"Excel.Application.11\""},
    {"expect no registry",
     "expect no registry \"HKCU\\Software\\Microsoft\\Office\\Excel\\Addins\\MevTest.Connect\""},
    {"expect loaded", "expect loaded MevTest.Connect"},
    {"expect not loaded", "expect not loaded MevTest.Connect"},
    {"expect references", "expect references 0"},
    {"expect calls", "expect calls Add 1"},
    {"expect transcript", "expect transcript \"Excel runs\""},
    {"expect trace", "expect trace \"Caption = \\\"Test Button\\\"\""},
};

// The shell's own words, besides the scenario's.
constexpr std::string_view kShellWords[] = {"help", "exit", "quit"};

// Searching backwards from position 0 can match only at the start, which makes this a prefix test:
// "expect no bar" passes, "show" does not.
bool IsExpectation(std::string_view name) {
  return name.rfind("expect", 0) == 0;
}

}  // namespace

// The whole name has to match, so "show" and "show --svg" each find their own line although one
// begins with the other.
std::string_view VerbExample(std::string_view verb) {
  for (const Example& e : kExamples) {
    if (e.verb == verb) return e.line;
  }
  return {};
}

// The verb table is walked twice, once for each section, so actions and expectations come out
// apart while each keeps the table's order.
std::vector<std::string> ShellHelp() {
  std::vector<std::string> lines;
  const auto section = [&](const char* title, bool expectations) {
    lines.emplace_back(title);
    for (const hostsim::ScenarioVerb& verb : hostsim::ScenarioVerbs()) {
      // Each verb lands in exactly one of the two sections, since the calls below pass false and
      // then true.
      if (IsExpectation(verb.name) != expectations) continue;
      std::string line = "  " + std::string(verb.name);
      if (!verb.shape.empty()) line += " " + std::string(verb.shape);
      lines.push_back(line);
      lines.push_back("      " + std::string(verb.help));
      if (const std::string_view example = VerbExample(verb.name); !example.empty()) {
        lines.push_back("      e.g. " + std::string(example));
      }
    }
  };
  section("Actions:", false);
  section("Expectations:", true);
  lines.emplace_back("Lines of a host's own (docs/scenarios.md says what each does):");
  for (const hostsim::HostVerbSyntax& verb : hostsim::AllHostVerbs()) {
    // These verbs get a single line of name and shape; the space between goes only where there is
    // a shape, so no line ends in a blank.
    lines.push_back("  " + std::string(verb.name) + (verb.shape.empty() ? "" : " ") +
                    std::string(verb.shape));
  }
  lines.emplace_back("The shell: help (this list), exit or quit (the host shuts down, the shell");
  lines.emplace_back("ends; Ctrl-D and Ctrl-C too). Tab completes an action; Up and Down walk the");
  lines.emplace_back("history. A box that no `answer` line answered asks you for a key.");
  return lines;
}

// Candidates are whole lines, because the reader replaces all that was typed: "expect no b" yields
// "expect no bar", not just "bar". The match respects case, and an empty line matches every name,
// so Tab on it offers everything.
std::vector<std::string> Completions(const std::string& typed) {
  std::vector<std::string> names;
  for (const hostsim::ScenarioVerb& verb : hostsim::ScenarioVerbs()) names.emplace_back(verb.name);
  for (const hostsim::HostVerbSyntax& verb : hostsim::AllHostVerbs()) names.emplace_back(verb.name);
  for (std::string_view word : kShellWords) names.emplace_back(word);
  for (const hostsim::HostConfig& host : hostsim::AllHosts()) {
    // Host names are offered with the verb in front, so "host e" can complete to "host excel" by
    // the same prefix test as the verbs.
    names.push_back("host " + std::string(host.key));
  }
  std::vector<std::string> found;
  for (const std::string& name : names) {
    // The search through what was already found keeps a name that stands in two tables from being
    // offered twice.
    if (name.size() >= typed.size() && name.compare(0, typed.size(), typed) == 0 &&
        std::find(found.begin(), found.end(), name) == found.end()) {
      found.push_back(name);
    }
  }
  // "host" alone completes to the host names, not to itself.
  if (found.size() > 1) std::erase(found, std::string("host"));
  // The names were gathered table by table; sorting mixes them into one alphabetical list.
  std::sort(found.begin(), found.end());
  return found;
}

// The pointer may be null, which is the state before a host line has been run; the shell asks for
// a new prompt before each line, so a changed window shows at once.
std::string Prompt(hostsim::OfficeHost* host) {
  if (host == nullptr) return "mevhost> ";
  std::string prompt = std::string(host->Config().key);
  // Returns before the window is asked for, so only a running host is queried for its active
  // window.
  if (!host->Running()) return prompt + " (not running)> ";
  if (const hostsim::HostWindow* window = host->ActiveWindow()) {
    const char* kind = window->kind == hostsim::WindowKind::kInspector ? "inspector" : "window";
    // The caption is escaped because it is text from the simulated window and goes to the terminal
    // as part of the prompt.
    prompt += ": " + std::string(kind) + " \"" + Escaped(window->caption) + "\"";
  } else {
    prompt += ": no window";
  }
  return prompt + "> ";
}

}  // namespace mev::tools
