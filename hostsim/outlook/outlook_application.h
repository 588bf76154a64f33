#pragma once
// Outlook's Application: the windows (ActiveWindow, ActiveExplorer, ActiveInspector, each
// Nothing when absent), Explorers, Inspectors, GetNamespace("MAPI"), CreateItem, and the
// application events on ApplicationEvents_11 (its default source) and the older
// ApplicationEvents_10 and ApplicationEvents, which answer the same dispatch IDs.
#include "hostsim/host/application.h"
#include "hostsim/object/connection_point.h"
#include "hostsim/object/event_args.h"

namespace mev::hostsim::outlook {

class OutlookModel;

class OutlookApplication : public Application {
 public:
  OutlookApplication(OfficeHost& host, OutlookModel& model);
  EventPoints& Events() noexcept { return events_; }
  void DetachModel() noexcept;

 protected:
  const MemberTable& Members() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override { source_.DropSinks(); }

 private:
  OutlookModel& Model() const;
  OutlookModel* model_;
  EventSource source_{*this};
  EventPoints events_;
};

}  // namespace mev::hostsim::outlook
