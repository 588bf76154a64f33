#pragma once
// Word's documents and their windows, the Documents and Windows collections, the normal
// template and the Application with its events. A document has a command bar context of its
// own: bars built through Document.CommandBars live with that document and go with it, bars
// built through Application.CommandBars live with the normal template.
#include <string>
#include <vector>

#include "hostsim/bars/command_bars.h"
#include "hostsim/host/application.h"
#include "hostsim/object/connection_point.h"
#include "hostsim/object/event_args.h"
#include "hostsim/object/host_object.h"

namespace mev::hostsim::word {

class WordModel;
class WordDocument;

class WordWindow : public HostObject {
 public:
  WordWindow(WordModel& model, WordDocument& document);
  std::string ClassName() const override { return "Window"; }
  std::string TraceName() const override;
  WordDocument* Document() const noexcept { return document_; }
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;

 private:
  WordModel* model_;
  WordDocument* document_;
};

class WordDocument : public HostObject {
 public:
  WordDocument(WordModel& model, WString name);
  std::string ClassName() const override { return "Document"; }
  std::string TraceName() const override;
  const WString& Name() const noexcept { return name_; }
  WordWindow& Window() const noexcept { return *window_; }
  CommandBars& Bars() const noexcept { return *bars_; }
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;

 private:
  WordModel& Model() const;
  WordModel* model_;
  WString name_;
  Ref<WordWindow> window_;
  Ref<CommandBars> bars_;
};

// Documents and Windows.
class WordCollection : public HostObject {
 public:
  WordCollection(WordModel& model, bool windows);
  std::string ClassName() const override { return windows_ ? "Windows" : "Documents"; }
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;

 private:
  WordModel& Model() const;
  WordModel* model_;
  bool windows_;
};

class WordTemplate : public HostObject {
 public:
  explicit WordTemplate(std::shared_ptr<Session> session);
  std::string ClassName() const override { return "Template"; }
  std::string TraceName() const override { return "Template \"Normal.dot\""; }
  bool Saved() const noexcept { return saved_; }
  int SaveCount() const noexcept { return saves_; }

 protected:
  const MemberTable& Members() const override;

 private:
  bool saved_ = true;
  int saves_ = 0;
};

class WordApplication : public Application {
 public:
  WordApplication(OfficeHost& host, WordModel& model);
  // Raises on ApplicationEvents2 to 4, and on ApplicationEvents for its three events.
  size_t Raise(DISPID id, EventArgs& args);
  size_t RaisePlain(DISPID id);
  void DetachModel() noexcept;

 protected:
  const MemberTable& Members() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override { source_.DropSinks(); }

 private:
  WordModel& Model() const;
  WordModel* model_;
  EventSource source_{*this};
  EventPoints current_;
  EventPoints first_;
};

}  // namespace mev::hostsim::word
