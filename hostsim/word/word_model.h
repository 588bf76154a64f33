#pragma once
// The simulated Word: its documents, the active one, the normal template, and what the user
// does with them (new, open, activate, close, save), raising Word's application events.
#include <span>
#include <vector>

#include "hostsim/host/host_action.h"
#include "hostsim/host/host_model.h"
#include "hostsim/word/word_objects.h"

namespace mev::hostsim::word {

class WordModel : public HostModel {
 public:
  explicit WordModel(OfficeHost& host) : host_(host) {}
  ~WordModel() override;

  Ref<Application> CreateApplication() override;
  bool OpenStartWindows(bool automation) override;
  void BeginQuit() override;
  void Ended() override;
  void Act(const std::vector<Token>& line) override;

  OfficeHost& Host() const noexcept { return host_; }
  const std::shared_ptr<Session>& SharedSession() const noexcept;
  WordApplication* App() const noexcept { return app_; }
  bool Running() const noexcept { return app_ != nullptr; }

  const std::vector<Ref<WordDocument>>& Documents() const noexcept { return documents_; }
  WordDocument* ActiveDocument() const noexcept { return active_; }
  WordDocument* Find(WStringView name) const noexcept;
  WordCollection* DocumentsObject() const noexcept { return documentsObject_.get(); }
  WordCollection* WindowsObject() const noexcept { return windowsObject_.get(); }
  WordTemplate* NormalTemplate() const noexcept { return normal_.get(); }
  // What Application.CustomizationContext names: the normal template or a document.
  HostObject* CustomizationContext() const noexcept;
  void SetCustomizationContext(HostObject* context) noexcept { context_ = context; }

  // NewDocument or DocumentOpen, then DocumentChange and WindowActivate.
  WordDocument& NewDocument(WString name, bool opened);
  // WindowDeactivate of the document before, DocumentChange, WindowActivate(Doc, Wn).
  void Activate(WordDocument& document);
  // WindowActivate with no document and no window: Word's frame comes to the front empty.
  void ActivateNoDocument();
  // DocumentBeforeClose (cancellable); false when a handler kept it.
  bool Close(WordDocument& document);
  // DocumentBeforeSave (cancellable); false when a handler stopped it.
  bool Save(WordDocument& document);

 private:
  WString NextName();

  OfficeHost& host_;
  WordApplication* app_ = nullptr;  // the host holds it
  std::vector<Ref<WordDocument>> documents_;
  WordDocument* active_ = nullptr;
  HostObject* context_ = nullptr;
  Ref<WordCollection> documentsObject_;
  Ref<WordCollection> windowsObject_;
  Ref<WordTemplate> normal_;
  int nextNumber_ = 1;
};

// The scenario lines that Word knows (word_actions.cpp).
std::span<const HostVerb<WordModel>> WordVerbs();

}  // namespace mev::hostsim::word
