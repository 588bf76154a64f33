#include "hostsim/word/word_objects.h"

#include "hostmodel/word.h"
#include "hostsim/host/office_host.h"
#include "hostsim/object/host_error.h"
#include "hostsim/object/variant.h"
#include "hostsim/word/word_model.h"

namespace mev::hostsim::word {
namespace {

namespace wd = hostmodel::word;

// Word's refusal when a command needs a document and none is open (error 4248).
[[noreturn]] void NoDocument() {
  throw HostError(static_cast<HRESULT>(0x800A1098),
                  "This command is not available because no document is open.");
}

}  // namespace

// WordWindow

WordWindow::WordWindow(WordModel& model, WordDocument& document)
    : HostObject(model.SharedSession()), model_(&model), document_(&document) {}

std::string WordWindow::TraceName() const {
  return "Window " + Quote(document_ ? Narrow(document_->Name()) : std::string());
}

void WordWindow::Detach() noexcept {
  model_ = nullptr;
  document_ = nullptr;
  Discard();
}

const MemberTable& WordWindow::Members() const {
  using B = MemberTableBuilder<WordWindow>;
  static const MemberTable table = B().Property("Caption",
                                                [](WordWindow& w, const Args&, Result& r) {
                                                  if (w.document_ == nullptr) ThrowDiscarded();
                                                  r.SetString(w.document_->Name());
                                                })
                                       .Property("Document",
                                                 [](WordWindow& w, const Args&, Result& r) {
                                                   if (w.document_ == nullptr) ThrowDiscarded();
                                                   r.SetObject(w.document_);
                                                 })
                                       .Property("Application",
                                                 [](WordWindow& w, const Args&, Result& r) {
                                                   if (w.model_ == nullptr) ThrowDiscarded();
                                                   r.SetObject(w.model_->App());
                                                 })
                                       .Call("Activate", {},
                                             [](WordWindow& w, const Args&, Result&) {
                                               if (w.model_ == nullptr || w.document_ == nullptr)
                                                 ThrowDiscarded();
                                               w.model_->Activate(*w.document_);
                                             })
                                       .Call("Close", {"SaveChanges", "RouteDocument"},
                                             [](WordWindow& w, const Args&, Result&) {
                                               if (w.model_ == nullptr || w.document_ == nullptr)
                                                 ThrowDiscarded();
                                               w.model_->Close(*w.document_);
                                             })
                                       .Build();
  return table;
}

// WordDocument

WordDocument::WordDocument(WordModel& model, WString name)
    : HostObject(model.SharedSession()), model_(&model), name_(std::move(name)) {
  window_ = MakeRef<WordWindow>(model, *this);
  // The document's own context starts from Word's built-in bars.
  bars_ = MakeRef<CommandBars>(model.SharedSession(), model.Host(), model.Host().Config().key,
                               WindowKind::kMain);
  bars_->LoadCatalogue();
}

std::string WordDocument::TraceName() const {
  return "Document " + Quote(Narrow(name_));
}

WordModel& WordDocument::Model() const {
  if (model_ == nullptr) ThrowDiscarded();
  return *model_;
}

void WordDocument::Detach() noexcept {
  model_ = nullptr;
  if (window_) window_->Detach();
  if (bars_) bars_->DiscardAll();
  Discard();
}

const MemberTable& WordDocument::Members() const {
  using B = MemberTableBuilder<WordDocument>;
  static const MemberTable table =
      B().Property("Name", [](WordDocument& d, const Args&, Result& r) { r.SetString(d.name_); })
          .Property("FullName",
                    [](WordDocument& d, const Args&, Result& r) { r.SetString(d.name_); })
          .Property("CommandBars",
                    [](WordDocument& d, const Args&, Result& r) {
                      d.Model();
                      r.SetObject(d.bars_.get());
                    })
          .Property("ActiveWindow",
                    [](WordDocument& d, const Args&, Result& r) {
                      d.Model();
                      r.SetObject(d.window_.get());
                    })
          .Property("AttachedTemplate", [](WordDocument& d, const Args&,
                                           Result& r) { r.SetObject(d.Model().NormalTemplate()); })
          .Property("Application",
                    [](WordDocument& d, const Args&, Result& r) { r.SetObject(d.Model().App()); })
          .Property("Parent",
                    [](WordDocument& d, const Args&, Result& r) { r.SetObject(d.Model().App()); })
          .Call("Activate", {},
                [](WordDocument& d, const Args&, Result&) { d.Model().Activate(d); })
          .Call("Close", {"SaveChanges", "OriginalFormat", "RouteDocument"},
                [](WordDocument& d, const Args&, Result&) { d.Model().Close(d); })
          .Call("Save", {}, [](WordDocument& d, const Args&, Result&) { d.Model().Save(d); })
          .Build();
  return table;
}

// Documents and Windows

WordCollection::WordCollection(WordModel& model, bool windows)
    : HostObject(model.SharedSession()), model_(&model), windows_(windows) {}

WordModel& WordCollection::Model() const {
  if (model_ == nullptr) ThrowDiscarded();
  return *model_;
}

void WordCollection::Detach() noexcept {
  model_ = nullptr;
  Discard();
}

const MemberTable& WordCollection::Members() const {
  using B = MemberTableBuilder<WordCollection>;
  static const MemberTable table =
      B().Property("Count",
                   [](WordCollection& c, const Args&, Result& r) {
                     r.SetInt(static_cast<int32_t>(c.Model().Documents().size()));
                   })
          .Default("Item", {"Index"},
                   [](WordCollection& c, const Args& a, Result& r) {
                     WordModel& m = c.Model();
                     const VARIANT* index = Deref(a.At(0));
                     WordDocument* doc = nullptr;
                     if (index && V_VT(index) == VT_BSTR) {
                       doc = m.Find(VariantToString(*index));
                     } else {
                       const int32_t n = a.Int(0);
                       if (n >= 1 && static_cast<size_t>(n) <= m.Documents().size()) {
                         doc = m.Documents()[static_cast<size_t>(n) - 1].get();
                       }
                     }
                     if (doc == nullptr) {
                       throw HostError(hr::kOutOfRange,
                                       "The requested member of the collection does not exist.");
                     }
                     if (c.windows_) {
                       r.SetObject(&doc->Window());
                     } else {
                       r.SetObject(doc);
                     }
                   })
          .Call("Add", {"Template", "NewTemplate", "DocumentType", "Visible"},
                [](WordCollection& c, const Args&, Result& r) {
                  if (c.windows_) throw HostError(hr::kMethodFailed, "Method 'Add' failed");
                  r.SetObject(&c.Model().NewDocument(WString(), false));
                })
          .Call("Open", {"FileName", "ConfirmConversions", "ReadOnly"},
                [](WordCollection& c, const Args& a, Result& r) {
                  if (c.windows_) throw HostError(hr::kMethodFailed, "Method 'Open' failed");
                  const WString name = a.String(0);
                  if (name.empty()) throw HostError(hr::kInvalidArgument, "Bad file name.");
                  r.SetObject(&c.Model().NewDocument(name, true));
                })
          .Build();
  return table;
}

// WordTemplate

WordTemplate::WordTemplate(std::shared_ptr<Session> session) : HostObject(std::move(session)) {}

const MemberTable& WordTemplate::Members() const {
  using B = MemberTableBuilder<WordTemplate>;
  static const MemberTable table =
      B().Property("Name",
                   [](WordTemplate&, const Args&, Result& r) { r.SetString(Widen("Normal.dot")); })
          .Property("FullName", [](WordTemplate&, const Args&,
                                   Result& r) { r.SetString(Widen("C:\\Templates\\Normal.dot")); })
          .Property(
              "Saved", [](WordTemplate& t, const Args&, Result& r) { r.SetBool(t.saved_); },
              [](WordTemplate& t, const Args& a) { t.saved_ = a.BoolValue(); })
          // A failing Save (a read-only template, a full disk) is made with fault injection on
          // "Save" of "Template"; the trace shows the call either way.
          .Call("Save", {},
                [](WordTemplate& t, const Args&, Result&) {
                  t.saved_ = true;
                  ++t.saves_;
                })
          .Build();
  return table;
}

// WordApplication

WordApplication::WordApplication(OfficeHost& host, WordModel& model)
    : Application(host), model_(&model) {
  current_.Declare(source_, {{&IidOf<wd::ApplicationEvents4>(), "ApplicationEvents4"},
                             {&IidOf<wd::ApplicationEvents3>(), "ApplicationEvents3"},
                             {&IidOf<wd::ApplicationEvents2>(), "ApplicationEvents2"}});
  first_.Declare(source_, {{&IidOf<wd::ApplicationEvents>(), "ApplicationEvents"}});
}

WordModel& WordApplication::Model() const {
  if (model_ == nullptr || !model_->Running()) ThrowDiscarded();
  return *model_;
}

void WordApplication::DetachModel() noexcept {
  model_ = nullptr;
  source_.DropSinks();
}

size_t WordApplication::Raise(DISPID id, EventArgs& args) {
  size_t heard = current_.Raise(id, args);
  if (id == wd::dispid::kStartup || id == wd::dispid::kQuit || id == wd::dispid::kDocumentChange) {
    heard += first_.Raise(id, args);
  }
  return heard;
}

size_t WordApplication::RaisePlain(DISPID id) {
  EventArgs none;
  return Raise(id, none);
}

IUnknown* WordApplication::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

const MemberTable& WordApplication::Members() const {
  using B = MemberTableBuilder<WordApplication>;
  static const MemberTable table =
      B().Include(BaseMembers(true))
          .Property("Documents", [](WordApplication& a, const Args&,
                                    Result& r) { r.SetObject(a.Model().DocumentsObject()); })
          .Property("Windows", [](WordApplication& a, const Args&,
                                  Result& r) { r.SetObject(a.Model().WindowsObject()); })
          .Property("ActiveDocument",
                    [](WordApplication& a, const Args&, Result& r) {
                      WordDocument* d = a.Model().ActiveDocument();
                      if (d == nullptr) NoDocument();
                      r.SetObject(d);
                    })
          .Property("ActiveWindow",
                    [](WordApplication& a, const Args&, Result& r) {
                      WordDocument* d = a.Model().ActiveDocument();
                      if (d == nullptr) NoDocument();
                      r.SetObject(&d->Window());
                    })
          .Property("NormalTemplate", [](WordApplication& a, const Args&,
                                         Result& r) { r.SetObject(a.Model().NormalTemplate()); })
          .Property(
              "CustomizationContext",
              [](WordApplication& a, const Args&, Result& r) {
                r.SetObject(a.Model().CustomizationContext());
              },
              [](WordApplication& a, const Args& args) {
                WordModel& m = a.Model();
                HostObject* o = HostObject::FromUnknown(VariantToDispatch(args.Value()));
                if (o != m.NormalTemplate() && dynamic_cast<WordDocument*>(o) == nullptr) {
                  throw HostError(DISP_E_TYPEMISMATCH, "Type mismatch");
                }
                m.SetCustomizationContext(o);
              })
          .Build();
  return table;
}

}  // namespace mev::hostsim::word
