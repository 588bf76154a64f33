/*
 * Turns the first words of a scenario line into an entry of a constant table and reads the rest of
 * the line into a Command. ReadVerb takes words from the LineParser and narrows the candidates
 * until one name is matched whole; ParseLine then calls that entry's parse function, and the run
 * function gets the same Command later. The parse functions share a few general fields (name,
 * path, text, number), so the reader and the step in one row must agree on what each field holds.
 * Bad arguments are refused while parsing, before any step has run.
 */
#include "hostsim/scenario/verbs.h"

#include <algorithm>
#include <vector>

#include "hostsim/host/host_config.h"
#include "hostsim/scenario/control_path.h"
#include "hostsim/scenario/line_parser.h"
#include "hostsim/scenario/render.h"
#include "hostsim/scenario/ribbon_steps.h"
#include "hostsim/scenario/scenario.h"
#include "hostsim/scenario/steps.h"

namespace mev::hostsim {
namespace {

// How the verbs read their arguments.

void NoArguments(LineParser&, Command&) {}

// Tells a control path where its controls stop and the states begin. The list has to cover the
// words that ReadStates accepts, or a state would be taken for one more control. It holds
// "position" too, although ReadStates takes that word for bars alone.
bool IsStateWord(const LineParser& p) {
  for (const char* w : {"caption", "visible", "hidden", "enabled", "disabled", "position"}) {
    if (p.Peek(w)) return true;
  }
  return false;
}

// [visible|hidden] [enabled|disabled], then a bar's [position WORD] or a control's
// [caption "TEXT"], in any order.
void ReadStates(LineParser& p, Command& c, bool bar) {
  // Words may repeat and the last one wins: "visible hidden" leaves c.visible false. A state that
  // is not named leaves its optional empty, which is different from expecting false.
  while (!p.AtEnd()) {
    if (p.Accept("visible")) {
      c.visible = true;
    } else if (p.Accept("hidden")) {
      c.visible = false;
    } else if (p.Accept("enabled")) {
      c.enabled = true;
    } else if (p.Accept("disabled")) {
      c.enabled = false;
    } else if (bar && p.Accept("position")) {
      const std::string w = p.Word("a position");
      const std::optional<int> position = PositionByName(w);
      // Fail raises and does not return, so the dereference below is reached only with a known
      // position.
      if (!position) p.Fail("unknown position \"" + w + "\"");
      c.position = *position;
    } else if (!bar && p.Accept("caption")) {
      c.caption = p.Quoted("the caption");
    } else {
      // "position" on a control and "caption" on a bar end here too. Word takes the offending
      // token so that the message can show it.
      p.Fail("unexpected \"" + p.Word("") + "\"");
    }
  }
}

// BAR CONTROL...: the bar and at least one control below it.
constexpr PathWords kBarPath{.container = "the bar",
                             .step = "a control",
                             .least = 1,
                             .missing = "a control is missing after the bar",
                             .stateWord = IsStateWord,
                             .stateEndsEveryPath = true};

// KEY VALUE "TEXT"|dword N
void ReadRegistryValue(LineParser& p, Command& c) {
  c.key = p.RawWord("the key");
  c.valueName = p.RawWord("the value");
  // The keyword decides which field counts: c.number with dword set, else c.text. A DWORD above
  // 0x7FFFFFFF is negative in c.number but keeps its 32 bits, so 4294967295 is held as -1.
  if (p.Accept("dword")) {
    c.dword = true;
    c.number = static_cast<int>(p.Number("the DWORD"));
  } else {
    c.text = p.Quoted("the text");
  }
}

void ReadHost(LineParser& p, Command& c) {
  c.name = p.Word("the host");
  // Looked up while parsing, so a misspelt host stops the scenario before its first line runs.
  if (FindHost(c.name) == nullptr) p.Fail("unknown host \"" + c.name + "\"");
  if (p.Accept("version")) {
    c.number = static_cast<int>(p.Number("the version"));
    // Tells a given version from none: without "version", c.number stays 0 and hasNumber false.
    c.hasNumber = true;
    // Both ends are allowed: 8 and 99 pass, 7 and 100 are refused.
    if (c.number < 8 || c.number > 99) p.Fail("a version from 8 to 99");
  }
}

void ReadLibrary(LineParser& p, Command& c) {
  c.name = p.Word("the library");
}

void ReadProgId(LineParser& p, Command& c) {
  c.name = p.Word("the ProgID");
}

void ReadBar(LineParser& p, Command& c) {
  c.name = p.Word("the bar");
}

void ReadControl(LineParser& p, Command& c) {
  ReadControlPath(p, c, PathEnd::kLine, kBarPath);
}

void ReadTyping(LineParser& p, Command& c) {
  ReadPathAndText(p, c, kBarPath);
}

void ReadChoice(LineParser& p, Command& c) {
  ReadPathAndNumber(p, c, kBarPath);
}

void ReadAnswer(LineParser& p, Command& c) {
  c.name = p.Word("the answer");
  static const char* const kAnswers[] = {"ok", "cancel", "yes", "no", "retry", "ignore", "abort"};
  bool known = false;
  // The match is exact, so case counts. Checking here makes a misspelt answer a parse error
  // instead of a surprise at the next message box.
  for (const char* a : kAnswers) known = known || c.name == a;
  if (!known) p.Fail("unknown answer \"" + c.name + "\"");
}

void ReadFault(LineParser& p, Command& c) {
  // Becomes true once a clause narrows which calls fail. "times", "hresult" and "exception" only
  // shape the failure, so they leave it alone.
  bool picked = false;
  while (!p.AtEnd()) {
    if (p.Accept("at")) {
      const std::string entry = p.Word("the entry");
      const std::optional<FaultGate> gate = GateByName(entry);
      if (!gate) p.Fail("unknown entry \"" + entry + "\"");
      c.fault.gate = *gate;
      // The kInvoke gate alone picks nothing, so "fail at invoke" is refused while "fail at
      // advise" stands. The || keeps an earlier pick: in "fail member Add at invoke" the member
      // has already set it.
      picked = picked || *gate != FaultGate::kInvoke;
    } else if (p.Accept("call")) {
      c.fault.ordinal = static_cast<uint64_t>(p.Number("the call number"));
      picked = true;
    } else if (p.Accept("member")) {
      c.fault.member = p.Word("the member");
      picked = true;
    } else if (p.Accept("object")) {
      c.fault.object = p.Word("the object");
      picked = true;
    } else if (p.Accept("times")) {
      c.fault.remaining = static_cast<int>(p.Number("the count"));
    } else if (p.Accept("hresult")) {
      // The step through uint32_t keeps the bit pattern: 0x80004005 becomes the negative HRESULT
      // -2147467259.
      c.fault.code = static_cast<HRESULT>(static_cast<uint32_t>(p.Number("the HRESULT")));
    } else if (p.Accept("exception")) {
      c.fault.message = p.Quoted("the message");
    } else {
      p.Fail("unexpected \"" + p.Word("") + "\"");
    }
  }
  // Tested after the loop because the clauses may come in any order.
  if (!picked) p.Fail("say which calls fail: at ENTRY, call N, member NAME or object NAME");
}

// FILE [open BAR CONTROL...]
void ReadPicture(LineParser& p, Command& c) {
  c.text = p.RawWord("the file");
  // Without "open", c.name and c.path stay empty, which is how the step can tell that no popup was
  // named.
  if (p.AtEnd()) return;
  if (!p.Accept("open")) p.Fail("expected \"open BAR CONTROL...\"");
  ReadControlPath(p, c, PathEnd::kLine, kBarPath);
}

void ReadOptionalBar(LineParser& p, Command& c) {
  // An empty c.name stands for a line that names no bar.
  if (!p.AtEnd()) c.name = p.Word("the bar");
}

void ReadMessage(LineParser& p, Command& c) {
  c.text = p.Quoted("the message");
}

void ReadBarStates(LineParser& p, Command& c) {
  c.name = p.Word("the bar");
  ReadStates(p, c, true);
}

void ReadControlStates(LineParser& p, Command& c) {
  // The path has to be read first and stop at the first state word. In "expect control Tools Save
  // enabled" the bar is Tools, the path holds Save, and ReadStates gets "enabled".
  ReadControlPath(p, c, PathEnd::kLine, kBarPath);
  ReadStates(p, c, false);
}

// KEY [VALUE]
void ReadRegistryKey(LineParser& p, Command& c) {
  c.key = p.RawWord("the key");
  // An empty optional means the key itself, while a value name of "" means the key's default
  // value, so the two must not be merged.
  if (!p.AtEnd()) c.valueName = p.RawWord("the value");
}

void ReadCount(LineParser& p, Command& c) {
  c.number = static_cast<int>(p.Number("the count"));
}

void ReadMemberCount(LineParser& p, Command& c) {
  c.name = p.Word("the member");
  c.number = static_cast<int>(p.Number("the count"));
}

void ReadText(LineParser& p, Command& c) {
  c.text = p.Quoted("the text");
}

// PROGID [hard|soft]
void ReadDisabled(LineParser& p, Command& c) {
  c.name = p.Word("the ProgID");
  // c.text stays empty when neither word follows. Another word is left unread here, for the End
  // call in ParseLine.
  if (p.Accept("hard")) {
    c.text = "hard";
  } else if (p.Accept("soft")) {
    c.text = "soft";
  }
}

// PROGID below N
void ReadTimeLimit(LineParser& p, Command& c) {
  c.name = p.Word("the ProgID");
  p.Expect("below");
  c.number = static_cast<int>(p.Number("the milliseconds"));
}

// The order of rows does not decide which verb matches, but a name must appear once and have
// single spaces between its words, since WordsOf splits at each space. No name may start with
// "expect always": ParseLine removes "always" before ReadVerb sees the line. Where one name begins
// another, as "show" does "show ribbon", an argument equal to the next word is read as part of the
// longer name.
constexpr ScenarioVerb kVerbs[] = {
    // The user's actions.
    {"host", "NAME [version N]", ReadHost, steps::Host,
     "the host of this scenario and its major version (default 11)"},
    {"register", "LIBRARY", ReadLibrary, steps::Register, "calls the library's DllRegisterServer"},
    {"unregister", "LIBRARY", ReadLibrary, steps::Unregister,
     "calls the library's DllUnregisterServer"},
    {"start", "", NoArguments, steps::Start, "the user starts the host, which loads its add-ins"},
    {"start automation", "", NoArguments, steps::StartAutomation,
     "a program starts the host through automation"},
    {"quit", "", NoArguments, steps::Quit,
     "the host shuts down and counts the references add-ins still hold"},
    {"connect addin", "PROGID", ReadProgId, steps::ConnectAddIn,
     "the user ticks the add-in in the COM add-ins list"},
    {"disconnect addin", "PROGID", ReadProgId, steps::DisconnectAddIn,
     "the user clears the add-in in the COM add-ins list"},
    {"click", "BAR CONTROL...", ReadControl, steps::Click,
     "the user clicks a control in the active window"},
    {"type", "BAR CONTROL... \"TEXT\"", ReadTyping, steps::Type,
     "the user types into an edit or combo box"},
    {"choose", "BAR CONTROL... N", ReadChoice, steps::Choose,
     "the user picks the N-th item of a list"},
    {"answer", "ok|cancel|yes|no|retry|ignore|abort", ReadAnswer, steps::Answer,
     "the answer for the next message box or dialog"},
    {"set registry", "KEY VALUE \"TEXT\"|dword N", ReadRegistryValue, steps::SetRegistry,
     "writes a registry value, as an installer or the user would"},
    {"delete registry", "KEY [VALUE]", ReadRegistryKey, steps::DeleteRegistry,
     "deletes a registry key with everything below it, or one value"},
    {"fail",
     "[at invoke|queryinterface|getidsofnames|findconnectionpoint|advise|unadvise] "
     "[call N] [member NAME] [object NAME] [times N] [hresult H] [exception \"TEXT\"]",
     ReadFault, steps::Fail, "makes the calls picked fail"},
    {"show", "[BAR]", ReadOptionalBar, steps::Show, "a text picture of the active window's bars"},
    {"set machine cost per call", "N", ReadCount, steps::SetMachineCost,
     "each host call of an add-in adds N ms to its measured time, on this machine"},
    {"click ribbon", "TAB GROUP CONTROL...", ribbon_verbs::ReadPath, steps::ClickRibbon,
     "the user clicks a button of the Ribbon"},
    {"toggle ribbon", "TAB GROUP CONTROL...", ribbon_verbs::ReadPath, steps::ToggleRibbon,
     "the user presses or releases a toggle button or check box of the Ribbon"},
    {"type ribbon", "TAB GROUP CONTROL... \"TEXT\"", ribbon_verbs::ReadTyping, steps::TypeRibbon,
     "the user types into an edit or combo box of the Ribbon"},
    {"choose ribbon", "TAB GROUP CONTROL... N", ribbon_verbs::ReadChoice, steps::ChooseRibbon,
     "the user picks the N-th item of a drop-down, gallery or combo box of the Ribbon"},
    {"show ribbon", "", NoArguments, steps::ShowRibbon,
     "a text picture of the active window's Ribbon"},
    {"show ribbon --svg", "FILE [tab NAME]", ribbon_verbs::ReadPicture, steps::ShowRibbonSvg,
     "draws the active window's Ribbon into FILE, the tab named open"},
    {"ribbon errors", "shown|silent", ribbon_verbs::ReadErrorMode, steps::RibbonErrors,
     "whether the host says what is wrong with an add-in's customUI (default shown)"},
    {"show --svg", "FILE [open BAR CONTROL...]", ReadPicture, steps::ShowSvg,
     "draws the active window's bars into FILE, the popup named open"},
    // Expectations.
    {"expect message", "\"TEXT\"", ReadMessage, steps::ExpectMessage,
     "the next box shown says TEXT"},
    {"expect no message", "", NoArguments, steps::ExpectNoMessage, "no box is waiting"},
    {"expect bar",
     "NAME [visible|hidden] [enabled|disabled] "
     "[position left|top|right|bottom|floating|popup|menubar]",
     ReadBarStates, steps::ExpectBar, "the active window has the bar, in that state"},
    {"expect no bar", "NAME", ReadBar, steps::ExpectNoBar, "the active window has no such bar"},
    {"expect control", "BAR CONTROL... [caption \"TEXT\"] [visible|hidden] [enabled|disabled]",
     ReadControlStates, steps::ExpectControl, "the control is there, in that state"},
    {"expect no control", "BAR CONTROL...", ReadControl, steps::ExpectNoControl,
     "there is no such control"},
    {"expect ribbon tab", "NAME", ribbon_verbs::ReadTab, steps::ExpectRibbonTab,
     "the active window's Ribbon shows the tab"},
    {"expect no ribbon tab", "NAME", ribbon_verbs::ReadTab, steps::ExpectNoRibbonTab,
     "the active window's Ribbon does not show the tab"},
    {"expect ribbon control",
     "TAB GROUP CONTROL... [label \"TEXT\"] [enabled|disabled] [visible|hidden] "
     "[pressed|unpressed]",
     ribbon_verbs::ReadStates, steps::ExpectRibbonControl,
     "the Ribbon has the control, in that state"},
    {"expect no ribbon control", "TAB GROUP CONTROL...", ribbon_verbs::ReadPath,
     steps::ExpectNoRibbonControl, "the Ribbon has no such control"},
    {"expect registry", "KEY VALUE \"TEXT\"|dword N", ReadRegistryValue, steps::ExpectRegistry,
     "the registry holds the value"},
    {"expect no registry", "KEY [VALUE]", ReadRegistryKey, steps::ExpectNoRegistry,
     "the registry has no such key or value"},
    {"expect loaded", "PROGID", ReadProgId, steps::ExpectLoaded, "the add-in is connected"},
    {"expect not loaded", "PROGID", ReadProgId, steps::ExpectNotLoaded,
     "the add-in is not connected"},
    {"expect references", "N", ReadCount, steps::ExpectReferences,
     "after quit, the add-ins still held N references to host objects"},
    {"expect calls", "MEMBER N", ReadMemberCount, steps::ExpectCalls,
     "the add-ins called MEMBER N times so far"},
    {"expect transcript", "\"TEXT\"", ReadText, steps::ExpectTranscript,
     "some transcript line contains TEXT"},
    {"expect disabled", "PROGID [hard|soft]", ReadDisabled, steps::ExpectDisabled,
     "Office has disabled the add-in (DisabledItems, or LoadBehavior 2)"},
    {"expect not disabled", "PROGID", ReadProgId, steps::ExpectNotDisabled,
     "Office has not disabled the add-in"},
    {"expect startup time", "PROGID below N", ReadTimeLimit, steps::ExpectStartupTime,
     "the add-in's last start-up took less than N ms"},
    {"expect trace", "\"TEXT\"", ReadText, steps::ExpectTrace,
     "some call of the trace, as --trace prints it, contains TEXT"},
};

// Kept out of kVerbs so that ReadVerb cannot match it and ScenarioVerbs does not list it.
// ParseLine returns as soon as it has set this verb, without calling parse, so the Command carries
// just the line's number and source.
constexpr ScenarioVerb kHostModelVerb{"", "", NoArguments, steps::HostModelLine,
                                      "a line of the host's own object model"};

// The views point into the name passed in, so that text must outlive them; the table's literals
// do. "expect no bar" gives three words and an empty name gives none.
std::vector<std::string_view> WordsOf(std::string_view name) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start < name.size()) {
    size_t end = name.find(' ', start);
    if (end == std::string_view::npos) end = name.size();
    words.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A negated expectation: "expect no ...".
bool Negated(const std::vector<std::string_view>& words) {
  // "expect not loaded" is no negation in this sense: its second word is "not", so it is found as
  // a plain expectation.
  return words.size() > 2 && words[0] == "expect" && words[1] == "no";
}

// The verbs whose names start with `said`, an expectation's negation matching.
std::vector<const ScenarioVerb*> VerbsStartingWith(const std::vector<std::string>& said,
                                                   bool expectation, bool negated) {
  std::vector<const ScenarioVerb*> found;
  for (const ScenarioVerb& verb : kVerbs) {
    const std::vector<std::string_view> words = WordsOf(verb.name);
    // The size test must come before std::equal, which reads said.size() words from the name
    // without checking its end. The negation test keeps a quoted "no", read as WHAT, from matching
    // the "expect no ..." rows.
    if (words.size() < said.size() || (expectation && Negated(words) != negated)) continue;
    if (std::equal(said.begin(), said.end(), words.begin())) found.push_back(&verb);
  }
  return found;
}

}  // namespace

std::span<const ScenarioVerb> ScenarioVerbs() {
  return kVerbs;
}

const ScenarioVerb& HostModelVerb() {
  return kHostModelVerb;
}

bool IsHostLine(const Command& command) {
  // ParseScenario asks this of each command to require the host line first and refuse a second
  // one. The null test covers a Command that has no verb yet.
  return command.verb != nullptr && command.verb->name == "host";
}

// The first word may be quoted. An expectation is "expect [no] WHAT": "no" unquoted, WHAT
// quoted or not. The rest of a verb's name follows unquoted.
const ScenarioVerb& ReadVerb(LineParser& line) {
  std::vector<std::string> said{line.Word("an action")};
  const bool expectation = said[0] == "expect";
  bool negated = false;
  if (expectation) {
    // Accept takes "no" only if it is there, so "expect bar" goes straight on to WHAT.
    negated = line.Accept("no");
    if (negated) said.emplace_back("no");
    said.push_back(line.Word("what to expect"));
  }
  // From here on, said holds the words already taken from the line, and candidates the rows whose
  // names begin with them.
  std::vector<const ScenarioVerb*> candidates = VerbsStartingWith(said, expectation, negated);
  if (candidates.empty()) {
    line.Fail(expectation ? "unknown expectation \"" + said.back() + "\""
                          : "unknown action \"" + said[0] + "\"");
  }
  // Each pass either returns, raises or adds one word to said, so the loop ends with the longest
  // name. For "start automation" the first pass finds "start" whole and "automation" as a next
  // word; the second finds the longer name whole with nothing after it.
  for (;;) {
    const ScenarioVerb* whole = nullptr;
    std::vector<std::string_view> next;
    for (const ScenarioVerb* verb : candidates) {
      const std::vector<std::string_view> words = WordsOf(verb->name);
      if (words.size() == said.size()) {
        whole = verb;
      } else {
        next.push_back(words[said.size()]);
      }
    }
    // The longest name wins: "start automation" over "start".
    const auto more =
        std::find_if(next.begin(), next.end(), [&](std::string_view w) { return line.Peek(w); });
    // No candidate goes on with the line's next word, so that word is an argument, or the line has
    // ended. A name already complete is then the verb.
    if (more == next.end()) {
      if (whole != nullptr) return *whole;
      // next cannot be empty here: there is at least one candidate, and each is either whole or
      // adds a next word. The message names the first in table order, so "set colour" gets:
      // expected "registry".
      line.Fail("expected \"" + std::string(next.front()) + "\"");
    }
    line.Accept(*more);
    // The view refers to the table's own text, so it stays valid when candidates is replaced. The
    // new list is not empty, since the row that offered this word still matches.
    said.emplace_back(*more);
    candidates = VerbsStartingWith(said, expectation, negated);
  }
}

}  // namespace mev::hostsim
