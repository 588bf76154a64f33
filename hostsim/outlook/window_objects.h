#pragma once
// Outlook's windows: explorers (a folder's contents) and inspectors (one item), each with its
// own command bars, their collections with NewExplorer and NewInspector, and an explorer's
// selection. A closed window is discarded with its bars: calls on either fail afterwards.
#include <string>
#include <vector>

#include "hostmodel/outlook.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/object/connection_point.h"
#include "hostsim/object/event_args.h"
#include "hostsim/object/host_object.h"
#include "hostsim/outlook/store_objects.h"

namespace mev::hostsim::outlook {

class OutlookModel;

// What explorers and inspectors share: the window's bars, its events, its open state.
class OutlookWindow : public HostObject {
 public:
  CommandBars* Bars() const noexcept { return bars_.get(); }
  void SetBars(Ref<CommandBars> bars) { bars_ = std::move(bars); }
  bool Closed() const noexcept { return closed_; }
  void RaiseActivate() { events_.Raise(hostmodel::outlook::dispid::kActivate); }
  void RaiseDeactivate() { events_.Raise(hostmodel::outlook::dispid::kDeactivate); }
  void RaiseClose() { events_.Raise(hostmodel::outlook::dispid::kClose); }
  // The window has closed: it and its bars are discarded.
  void Detach() noexcept;
  virtual WString Caption() const = 0;

 protected:
  OutlookWindow(OutlookModel& model, const IID& eventsIid, const char* eventsName,
                const IID& olderIid, const char* olderName);
  OutlookModel& Model() const;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override { source_.DropSinks(); }
  virtual void ReleaseContents() noexcept {}

  OutlookModel* model_;
  Ref<CommandBars> bars_;
  bool closed_ = false;
  EventSource source_{*this};
  EventPoints events_;
};

class Selection : public HostObject {
 public:
  explicit Selection(std::shared_ptr<Session> session, std::vector<Ref<Item>> items);
  std::string ClassName() const override { return "Selection"; }

 protected:
  const MemberTable& Members() const override;

 private:
  std::vector<Ref<Item>> items_;
};

class Explorer : public OutlookWindow {
 public:
  Explorer(OutlookModel& model, Folder& folder);
  std::string ClassName() const override { return "Explorer"; }
  std::string TraceName() const override;
  WString Caption() const override;

  Folder* CurrentFolder() const noexcept { return folder_.get(); }
  const WString& CurrentView() const noexcept { return view_; }
  const std::vector<Ref<Item>>& Selected() const noexcept { return selection_; }
  // The user's switches; a handler's Cancel keeps the old state (false returned).
  bool SwitchFolder(Folder& folder);
  bool SwitchView(WString view);
  void Select(std::vector<Ref<Item>> items);

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  void ReleaseContents() noexcept override;

 private:
  Ref<Folder> folder_;
  WString view_;
  std::vector<Ref<Item>> selection_;
};

class Inspector : public OutlookWindow {
 public:
  Inspector(OutlookModel& model, Item& item);
  std::string ClassName() const override { return "Inspector"; }
  std::string TraceName() const override;
  WString Caption() const override;
  Item* CurrentItem() const noexcept { return item_.get(); }

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  void ReleaseContents() noexcept override;

 private:
  Ref<Item> item_;
};

// Explorers and Inspectors: the open windows of one kind, and the New... event.
class WindowCollection : public HostObject {
 public:
  WindowCollection(OutlookModel& model, bool inspectors);
  std::string ClassName() const override { return inspectors_ ? "Inspectors" : "Explorers"; }
  void RaiseNew(OutlookWindow& window);
  void Detach() noexcept;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override { source_.DropSinks(); }

 private:
  OutlookModel& Model() const;
  OutlookModel* model_;
  bool inspectors_;
  EventSource source_{*this};
  EventPoints events_;
};

}  // namespace mev::hostsim::outlook
