#pragma once
// The user in front of the simulated host: every message box or dialog an add-in shows is
// written to the transcript, kept for `expect message`, and answered from the queue of
// `answer` lines (a box with no queued answer, or whose buttons lack it, takes its default,
// unless a person is asked).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "hostsim/host/transcript.h"
#include "platform/os/ui_responder.h"

namespace mev::hostsim {

// A box that a person in front of the host answers (mevhost shell): the answer is one of
// `allowed` (IDOK ... or a dialog's modal results), or any other value for `fallback`.
struct BoxQuestion {
  std::string kind;  // "box" or "dialog"
  std::string caption;
  std::string text;
  std::vector<int> allowed;
  int fallback;
};
using BoxAsker = std::function<int(const BoxQuestion& question)>;

class ScenarioUi : public os::UiResponder {
 public:
  explicit ScenarioUi(Transcript& transcript) : transcript_(transcript) {}

  int OnMessageBox(const os::MessageBoxRequest& request) override;
  int OnMessageDialog(const os::MessageDialogRequest& request) override;

  // IDOK, IDCANCEL, ... (the same numbers as the dialog results) for the next box.
  void QueueAnswer(int answer) { answers_.push_back(answer); }
  // Who answers a box for which no answer is queued; none: its default button.
  void SetAsker(BoxAsker asker) { asker_ = std::move(asker); }
  // The oldest box not yet expected, taken off; false when there is none.
  bool TakeShown(std::string& text);
  bool AnyShown() const noexcept { return !shown_.empty(); }

  // "ok" -> IDOK ...; 0 for an unknown name.
  static int AnswerFromName(const std::string& name);

 private:
  int Answer(const std::string& kind, const std::string& caption, const std::string& text,
             const std::vector<int>& allowed, int fallback);
  Transcript& transcript_;
  BoxAsker asker_;
  std::deque<int> answers_;
  std::deque<std::string> shown_;
};

}  // namespace mev::hostsim
