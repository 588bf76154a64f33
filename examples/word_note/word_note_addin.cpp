// mevWordNote: a Word add-in whose bar "Note" stays in Word between runs (a persistent bar).
// The user types a note into its edit box; the button shows it, with the number of the
// document windows Word has open.
#include "framework/addin/authoring.h"

namespace word_note {

class TNoteModule : public mev::TmevCOMAddInModule {
  MEV_MODULE(TNoteModule, NoteBar, NoteChange, ShowClick)

  mev::TmevCommandBar* NoteBar = nullptr;  // from the form
  std::string FNote;

  // The edit box raises OnChange with itself as the sender when the user has typed.
  void NoteChange(mev::vcl::TObject* Sender) {
    if (auto* edit = dynamic_cast<mev::TmevCommandBarEdit*>(Sender))
      FNote = mev::ToAnsi(edit->Text());
  }

  void ShowClick(mev::vcl::TObject*) {
    ShowMessage(*this, FNote.empty() ? "No note yet" : "Note: " + FNote);
  }
};

}  // namespace word_note

MEV_ADDIN(word_note::TNoteModule, "mevWordNote.Connect", "{4B8E2C61-93D7-4F0A-A5E3-7C19D2F60B84}",
          "mevWordNote Word add-in")
