/*
 * Both kinds of box go through Answer, which picks the result, keeps the text for TakeShown and
 * adds one transcript line. The text is kept and logged whichever way the answer was found.
 */
#include "hostsim/host/scenario_ui.h"

#include <algorithm>

#include "hostsim/object/text.h"
#include "platform/os/message_box.h"

namespace mev::hostsim {

int ScenarioUi::AnswerFromName(const std::string& name) {
  static const std::pair<const char*, int> kNames[] = {
      {"ok", 1}, {"cancel", 2}, {"abort", 3}, {"retry", 4}, {"ignore", 5}, {"yes", 6}, {"no", 7}};
  for (const auto& [n, v] : kNames) {
    if (EqualsNoCase(std::string_view(n), name)) return v;
  }
  return 0;
}

int ScenarioUi::Answer(const std::string& kind, const std::string& caption, const std::string& text,
                       const std::vector<int>& allowed, int fallback) {
  int answer = fallback;
  const auto allows = [&](int a) {
    return std::find(allowed.begin(), allowed.end(), a) != allowed.end();
  };
  // A queued answer is used up even when the box does not allow it, and the asker is then not
  // consulted: with 6 queued, 1 and 2 allowed and 1 as default, the 6 is popped and the result is
  // 1.
  if (!answers_.empty()) {
    const int wanted = answers_.front();
    answers_.pop_front();
    if (allows(wanted)) answer = wanted;
  } else if (asker_) {
    const int given = asker_(BoxQuestion{kind, caption, text, allowed, fallback});
    if (allows(given)) answer = given;
  }
  shown_.push_back(text);
  const std::string name =
      kind == "box" ? os::MessageBoxAnswerName(answer) : os::MessageDialogAnswerName(answer);
  transcript_.Add(kind + " " + Quote(caption) + ": " + Quote(text) + " -> " + name);
  return answer;
}

int ScenarioUi::OnMessageBox(const os::MessageBoxRequest& request) {
  return Answer("box", Narrow(request.caption), Narrow(request.text), request.answers,
                request.defaultAnswer);
}

int ScenarioUi::OnMessageDialog(const os::MessageDialogRequest& request) {
  return Answer("dialog", Narrow(request.caption), Narrow(request.text), request.answers,
                request.defaultAnswer);
}

bool ScenarioUi::TakeShown(std::string& text) {
  // When nothing is waiting, `text` keeps its old value.
  if (shown_.empty()) return false;
  text = std::move(shown_.front());
  shown_.pop_front();
  return true;
}

}  // namespace mev::hostsim
