// The scenario actions and expectations of the simulated Word, in Word's table of verbs.
#include <stdexcept>

#include "hostsim/host/office_host.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostsim/word/word_model.h"

namespace mev::hostsim::word {
namespace {

using Action = void (*)(WordModel&, const HostAction&);

// Raising is how an action reports that its line did not hold. Since this never returns, callers
// can use a checked pointer right after it without an else.
[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error(why);
}

// App is tested first, so the host is asked only when there is an application object.
bool IsRunning(const WordModel& m) {
  return m.App() != nullptr && m.Host().Running();
}

// Documents are there only while Word runs.
template <Action F>
void WhileRunning(WordModel& m, const HostAction& a) {
  // Raises before F is called, so the wrapped handlers need no check of their own. F is a template
  // argument, which makes each wrapper a plain function that fits the table.
  if (!IsRunning(m)) Fail("Word is not running");
  F(m, a);
}

// Word raises its events from what the user does, not from its table.
void RefuseEvents(WordModel&, const HostAction&) {
  // These verbs stay in the table so that a line using them gets this hint. They are not wrapped
  // in WhileRunning, so the hint comes whether or not Word runs.
  Fail("use the user's actions for Word's events: new document, activate document, ...");
}

// Turns a missing document into a failed line, so callers always get a real one.
WordDocument& DocumentNamed(WordModel& m, const std::string& name) {
  WordDocument* d = m.Find(Widen(name));
  if (d == nullptr) Fail("no document " + Quote(name));
  return *d;
}

void NewDocument(WordModel& m, const HostAction& a) {
  // The flag is the only difference between this and OpenDocument, which passes true.
  m.NewDocument(Widen(a.Arg(0)), false);
}

void OpenDocument(WordModel& m, const HostAction& a) {
  m.NewDocument(Widen(a.Arg(0)), true);
}

void ActivateDocument(WordModel& m, const HostAction& a) {
  m.Activate(DocumentNamed(m, a.Arg(0)));
}

void ActivateNoDocument(WordModel& m, const HostAction&) {
  m.ActivateNoDocument();
}

void CloseDocument(WordModel& m, const HostAction& a) {
  m.Close(DocumentNamed(m, a.Arg(0)));
}

void SaveDocument(WordModel& m, const HostAction& a) {
  m.Save(DocumentNamed(m, a.Arg(0)));
}

void ExpectDocument(WordModel& m, const HostAction& a) {
  const WordDocument* active = m.ActiveDocument();
  // The null test must come first, as the comparison reads the active document's name. On a
  // mismatch the failure says which document is active instead.
  if (active == nullptr ||
      !EqualsNoCase(WStringView(active->Name()), WStringView(Widen(a.Arg(0))))) {
    Fail(active ? Narrow(active->Name()) + " is active" : "no document is active");
  }
}

void ExpectNoDocument(WordModel& m, const HostAction&) {
  if (const WordDocument* active = m.ActiveDocument()) Fail(Narrow(active->Name()) + " is active");
}

void ExpectDocuments(WordModel& m, const HostAction& a) {
  const size_t open = m.Documents().size();
  // The failure gives the count found, so with three documents "expect documents 2" reports "3
  // open".
  if (open != static_cast<size_t>(a.Number(0))) Fail(std::to_string(open) + " open");
}

// A row's shape has to fit what its handler reads: the wrapped S rows take Arg(0), the N row
// Number(0).
constexpr HostVerb<WordModel> kVerbs[] = {
    {"raise", "S A...", RefuseEvents, "refused: Word's events come from the user's actions"},
    {"expect event", "S A...", RefuseEvents, "refused: Word's events come from the user's actions"},
    {"new document", "S", WhileRunning<NewDocument>, "the user makes a new document"},
    {"open document", "S", WhileRunning<OpenDocument>, "the user opens a document"},
    {"activate document", "S", WhileRunning<ActivateDocument>, "the document comes to the front"},
    {"activate no document", "", WhileRunning<ActivateNoDocument>,
     "Word's frame comes to the front with no document"},
    {"close document", "S", WhileRunning<CloseDocument>, "the user closes the document"},
    {"save document", "S", WhileRunning<SaveDocument>, "the user saves the document"},
    {"expect document", "S", WhileRunning<ExpectDocument>, "the document is the active one"},
    {"expect no document", "", WhileRunning<ExpectNoDocument>, "no document is active"},
    {"expect documents", "N", WhileRunning<ExpectDocuments>, "N documents are open"},
};

}  // namespace

std::span<const HostVerb<WordModel>> WordVerbs() {
  return kVerbs;
}

void WordModel::Act(const std::vector<Token>& line) {
  // Whether Word runs is read before the action, so a line that changes it is still judged by the
  // earlier state.
  ActFromTable(*this, WordVerbs(), line, "Word", IsRunning(*this));
}

}  // namespace mev::hostsim::word
