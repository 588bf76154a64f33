#include "hostsim/scenario/scenario.h"

#include <cstdlib>

#include "hostsim/host/host_config.h"
#include "hostsim/host/host_model.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/scenario/render.h"

namespace mev::hostsim {
namespace {

class LineParser {
 public:
  LineParser(int line, std::vector<Token> tokens) : line_(line), t_(std::move(tokens)) {}

  bool AtEnd() const { return i_ >= t_.size(); }
  bool Peek(std::string_view word) const {
    return !AtEnd() && !t_[i_].quoted && t_[i_].text == word;
  }
  bool Accept(std::string_view word) {
    if (!Peek(word)) return false;
    ++i_;
    return true;
  }
  void Expect(std::string_view word) {
    if (!Accept(word)) Fail("expected \"" + std::string(word) + "\"");
  }
  std::string Word(const char* what) {
    if (AtEnd()) Fail(std::string("missing ") + what);
    return t_[i_++].text;
  }
  // A word as written, without escapes applied.
  std::string RawWord(const char* what) {
    if (AtEnd()) Fail(std::string("missing ") + what);
    return t_[i_++].raw;
  }
  bool NextQuoted() const { return !AtEnd() && t_[i_].quoted; }
  std::string Quoted(const char* what) {
    if (!NextQuoted()) Fail(std::string("expected ") + what + " in double quotes");
    return t_[i_++].text;
  }
  long long Number(const char* what) {
    const std::string w = Word(what);
    char* end = nullptr;
    const long long v = std::strtoll(w.c_str(), &end, 0);
    if (w.empty() || *end != '\0') Fail(std::string("expected a number for ") + what);
    return v;
  }
  void End() {
    if (!AtEnd()) Fail("unexpected \"" + t_[i_].text + "\"");
  }
  [[noreturn]] void Fail(const std::string& message) const { throw ScenarioError(line_, message); }

 private:
  int line_;
  std::vector<Token> t_;
  size_t i_ = 0;
};

bool IsStateWord(const LineParser& p) {
  for (const char* w : {"caption", "visible", "hidden", "enabled", "disabled", "position"}) {
    if (p.Peek(w)) return true;
  }
  return false;
}

void ParseStates(LineParser& p, Command& c, bool bar) {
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
      if (!position) p.Fail("unknown position \"" + w + "\"");
      c.position = *position;
    } else if (!bar && p.Accept("caption")) {
      c.caption = p.Quoted("the caption");
    } else {
      p.Fail("unexpected \"" + p.Word("") + "\"");
    }
  }
}

// BAR CONTROL...: at least the bar and one control, up to a state word or a final quoted text.
void ParsePath(LineParser& p, Command& c, bool stopAtQuoted, bool stopAtNumber) {
  c.name = p.Word("the bar");
  while (!p.AtEnd() && !IsStateWord(p)) {
    if (stopAtQuoted && p.NextQuoted() && c.path.size() >= 1) {
      // The last quoted word is the text; a quoted control name may come before it.
      LineParser probe = p;
      probe.Word("");
      if (probe.AtEnd()) break;
    }
    if (stopAtNumber && c.path.size() >= 1) {
      LineParser probe = p;
      probe.Word("");
      if (probe.AtEnd()) break;
    }
    c.path.push_back(p.Word("a control"));
  }
  if (c.path.empty()) p.Fail("a control is missing after the bar");
}

HRESULT ParseHresult(LineParser& p) {
  const long long v = p.Number("the HRESULT");
  return static_cast<HRESULT>(static_cast<uint32_t>(v));
}

Command ParseLine(int number, const std::string& source, std::vector<Token> tokens) {
  Command c;
  c.line = number;
  c.source = source;
  if (ParseHostAction(number, tokens)) {
    c.verb = Verb::kHostAction;
    return c;
  }
  LineParser p(number, std::move(tokens));
  const std::string verb = p.Word("an action");
  if (verb == "host") {
    c.verb = Verb::kHost;
    c.name = p.Word("the host");
    if (FindHost(c.name) == nullptr) p.Fail("unknown host \"" + c.name + "\"");
    if (p.Accept("version")) {
      c.number = static_cast<int>(p.Number("the version"));
      c.hasNumber = true;
      if (c.number < 8 || c.number > 99) p.Fail("a version from 8 to 99");
    }
  } else if (verb == "register" || verb == "unregister") {
    c.verb = verb == "register" ? Verb::kRegister : Verb::kUnregister;
    c.name = p.Word("the library");
  } else if (verb == "start") {
    c.verb = p.Accept("automation") ? Verb::kStartAutomation : Verb::kStart;
  } else if (verb == "quit") {
    c.verb = Verb::kQuit;
  } else if (verb == "connect" || verb == "disconnect") {
    c.verb = verb == "connect" ? Verb::kConnectAddIn : Verb::kDisconnectAddIn;
    p.Expect("addin");
    c.name = p.Word("the ProgID");
  } else if (verb == "click") {
    c.verb = Verb::kClick;
    ParsePath(p, c, false, false);
  } else if (verb == "type") {
    c.verb = Verb::kType;
    ParsePath(p, c, true, false);
    c.text = p.Quoted("the text");
  } else if (verb == "choose") {
    c.verb = Verb::kChoose;
    ParsePath(p, c, false, true);
    c.number = static_cast<int>(p.Number("the item"));
  } else if (verb == "answer") {
    c.verb = Verb::kAnswer;
    c.name = p.Word("the answer");
    static const char* const kAnswers[] = {"ok", "cancel", "yes", "no", "retry", "ignore", "abort"};
    bool known = false;
    for (const char* a : kAnswers) known = known || c.name == a;
    if (!known) p.Fail("unknown answer \"" + c.name + "\"");
  } else if (verb == "show") {
    c.verb = Verb::kShow;
    if (!p.AtEnd()) c.name = p.Word("the bar");
  } else if (verb == "set") {
    c.verb = Verb::kSetRegistry;
    p.Expect("registry");
    c.key = p.RawWord("the key");
    c.valueName = p.RawWord("the value");
    if (p.Accept("dword")) {
      c.dword = true;
      c.number = static_cast<int>(p.Number("the DWORD"));
    } else {
      c.text = p.Quoted("the text");
    }
  } else if (verb == "fail") {
    c.verb = Verb::kFail;
    bool picked = false;
    while (!p.AtEnd()) {
      if (p.Accept("call")) {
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
        c.fault.code = ParseHresult(p);
      } else if (p.Accept("exception")) {
        c.fault.message = p.Quoted("the message");
      } else {
        p.Fail("unexpected \"" + p.Word("") + "\"");
      }
    }
    if (!picked) p.Fail("say which calls fail: call N, member NAME or object NAME");
  } else if (verb == "expect") {
    const bool no = p.Accept("no");
    const std::string what = p.Word("what to expect");
    if (what == "message") {
      c.verb = no ? Verb::kExpectNoMessage : Verb::kExpectMessage;
      if (!no) c.text = p.Quoted("the message");
    } else if (what == "bar") {
      c.verb = no ? Verb::kExpectNoBar : Verb::kExpectBar;
      c.name = p.Word("the bar");
      if (!no) ParseStates(p, c, true);
    } else if (what == "control") {
      c.verb = no ? Verb::kExpectNoControl : Verb::kExpectControl;
      ParsePath(p, c, false, false);
      if (!no) ParseStates(p, c, false);
    } else if (what == "registry") {
      c.verb = no ? Verb::kExpectNoRegistry : Verb::kExpectRegistry;
      c.key = p.RawWord("the key");
      if (no) {
        if (!p.AtEnd()) c.valueName = p.RawWord("the value");
      } else {
        c.valueName = p.RawWord("the value");
        if (p.Accept("dword")) {
          c.dword = true;
          c.number = static_cast<int>(p.Number("the DWORD"));
        } else {
          c.text = p.Quoted("the text");
        }
      }
    } else if (what == "loaded" && !no) {
      c.verb = Verb::kExpectLoaded;
      c.name = p.Word("the ProgID");
    } else if (what == "not" && !no) {
      p.Expect("loaded");
      c.verb = Verb::kExpectNotLoaded;
      c.name = p.Word("the ProgID");
    } else if (what == "references" && !no) {
      c.verb = Verb::kExpectReferences;
      c.number = static_cast<int>(p.Number("the count"));
    } else if (what == "calls" && !no) {
      c.verb = Verb::kExpectCalls;
      c.name = p.Word("the member");
      c.number = static_cast<int>(p.Number("the count"));
    } else if (what == "transcript" && !no) {
      c.verb = Verb::kExpectTranscript;
      c.text = p.Quoted("the text");
    } else {
      p.Fail("unknown expectation \"" + what + "\"");
    }
  } else {
    p.Fail("unknown action \"" + verb + "\"");
  }
  p.End();
  return c;
}

}  // namespace

std::optional<Command> ParseCommand(int number, const std::string& line) {
  std::vector<Token> tokens;
  try {
    tokens = Tokenize(line);
  } catch (const TokenError& e) {
    throw ScenarioError(number, e.what());
  }
  if (tokens.empty()) return std::nullopt;
  return ParseLine(number, line, std::move(tokens));
}

std::vector<Command> ParseScenario(std::string_view text) {
  std::vector<Command> out;
  int number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++number;
    start = end + 1;
    std::vector<Token> tokens;
    try {
      tokens = Tokenize(line);
    } catch (const TokenError& e) {
      throw ScenarioError(number, e.what());
    }
    if (tokens.empty()) {
      if (end == text.size()) break;
      continue;
    }
    Command c = ParseLine(number, line, std::move(tokens));
    if (out.empty() && c.verb != Verb::kHost) {
      throw ScenarioError(number, "a scenario starts with \"host NAME\"");
    }
    if (!out.empty() && c.verb == Verb::kHost) {
      throw ScenarioError(number, "one host per scenario");
    }
    out.push_back(std::move(c));
    if (end == text.size()) break;
  }
  if (out.empty()) throw ScenarioError(number, "the scenario is empty");
  return out;
}

}  // namespace mev::hostsim
