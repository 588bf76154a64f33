#include "hostsim/word/word_model.h"

#include <algorithm>

#include "hostmodel/word.h"
#include "hostsim/host/office_host.h"
#include "hostsim/object/host_error.h"

namespace mev::hostsim::word {
namespace {

namespace wd = hostmodel::word;

}  // namespace

WordModel::~WordModel() {
  Ended();
}

const std::shared_ptr<Session>& WordModel::SharedSession() const noexcept {
  return host_.SharedSession();
}

Ref<Application> WordModel::CreateApplication() {
  Ended();
  auto app = MakeRef<WordApplication>(host_, *this);
  app_ = app.get();
  documentsObject_ = MakeRef<WordCollection>(*this, false);
  windowsObject_ = MakeRef<WordCollection>(*this, true);
  normal_ = MakeRef<WordTemplate>(host_.SharedSession());
  nextNumber_ = 1;
  return app;
}

bool WordModel::OpenStartWindows(bool automation) {
  host_.OpenWindow(WindowKind::kMain, host_.HostName());
  // The user's start shows a blank document; a program's start shows none.
  if (!automation) {
    auto doc = MakeRef<WordDocument>(*this, NextName());
    documents_.push_back(doc);
    active_ = doc.get();
  }
  return true;
}

void WordModel::BeginQuit() {
  if (app_) app_->RaisePlain(wd::dispid::kQuit);
}

void WordModel::Ended() {
  for (auto& d : documents_) d->Detach();
  documents_.clear();
  active_ = nullptr;
  context_ = nullptr;
  if (documentsObject_) documentsObject_->Detach();
  if (windowsObject_) windowsObject_->Detach();
  if (normal_) normal_->Discard();
  documentsObject_.Reset();
  windowsObject_.Reset();
  normal_.Reset();
  if (app_) app_->DetachModel();
  app_ = nullptr;
}

WString WordModel::NextName() {
  return Widen("Document" + std::to_string(nextNumber_++));
}

WordDocument* WordModel::Find(WStringView name) const noexcept {
  for (const auto& d : documents_) {
    if (EqualsNoCase(WStringView(d->Name()), name)) return d.get();
  }
  return nullptr;
}

HostObject* WordModel::CustomizationContext() const noexcept {
  return context_ ? context_ : normal_.get();
}

WordDocument& WordModel::NewDocument(WString name, bool opened) {
  if (!app_) ThrowDiscarded();
  if (name.empty()) name = NextName();
  if (Find(name))
    throw HostError(hr::kMethodFailed, "A document named " + Narrow(name) + " is open already.");
  auto doc = MakeRef<WordDocument>(*this, std::move(name));
  documents_.push_back(doc);
  host_.Note(std::string(opened ? "Word opens " : "Word creates ") + Narrow(doc->Name()));
  EventArgs args;
  args.Object(doc.get());
  app_->Raise(opened ? wd::dispid::kDocumentOpen : wd::dispid::kNewDocument, args);
  if (!doc->Discarded()) Activate(*doc);
  return *doc;
}

void WordModel::Activate(WordDocument& document) {
  if (!app_ || document.Discarded() || active_ == &document) return;
  Ref<WordDocument> keep(&document);
  if (WordDocument* before = active_) {
    Ref<WordDocument> keepBefore(before);
    EventArgs args;
    args.Object(before).Object(&before->Window());
    app_->Raise(wd::dispid::kWindowDeactivate, args);
  }
  if (document.Discarded()) return;
  active_ = &document;
  app_->RaisePlain(wd::dispid::kDocumentChange);
  EventArgs args;
  args.Object(&document).Object(&document.Window());
  app_->Raise(wd::dispid::kWindowActivate, args);
}

void WordModel::ActivateNoDocument() {
  if (!app_) ThrowDiscarded();
  EventArgs args;
  args.Object(nullptr).Object(nullptr);
  app_->Raise(wd::dispid::kWindowActivate, args);
}

bool WordModel::Close(WordDocument& document) {
  if (!app_ || document.Discarded()) return true;
  Ref<WordDocument> keep(&document);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  {
    EventArgs args;
    args.Object(&document).BoolRef(&cancel);
    app_->Raise(wd::dispid::kDocumentBeforeClose, args);
  }
  if (cancel != VARIANT_FALSE) {
    host_.Note("an add-in kept " + Narrow(document.Name()) + " open");
    return false;
  }
  if (document.Discarded()) return true;
  const bool wasActive = active_ == &document;
  if (wasActive) {
    EventArgs args;
    args.Object(&document).Object(&document.Window());
    app_->Raise(wd::dispid::kWindowDeactivate, args);
  }
  std::erase_if(documents_, [&](const Ref<WordDocument>& d) { return d.get() == &document; });
  if (active_ == &document) active_ = nullptr;
  if (context_ == &document) context_ = nullptr;
  host_.Note("Word closes " + Narrow(document.Name()));
  // Its window and the bars of its context go with it.
  document.Detach();
  app_->RaisePlain(wd::dispid::kDocumentChange);
  if (wasActive && !documents_.empty()) Activate(*documents_.back());
  return true;
}

bool WordModel::Save(WordDocument& document) {
  if (!app_) ThrowDiscarded();
  VARIANT_BOOL saveAsUi = VARIANT_FALSE;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EventArgs args;
  args.Object(&document).BoolRef(&saveAsUi).BoolRef(&cancel);
  app_->Raise(wd::dispid::kDocumentBeforeSave, args);
  const bool saved = cancel == VARIANT_FALSE;
  host_.Note(saved ? "Word saves " + Narrow(document.Name())
                   : "an add-in stopped the saving of " + Narrow(document.Name()));
  return saved;
}

}  // namespace mev::hostsim::word
