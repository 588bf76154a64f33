#pragma once
// Outlook's application: its application events and the members that reach its windows
// and its name space.
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TOutlookApplicationItemSend =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item, OleVariant& Cancel)>;
using TOutlookApplicationReminder = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item)>;
using TOutlookApplicationOptionsPagesAdd =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pages)>;

// The events of hostmodel::outlook::kApplicationEvents: EVENT(Name, handler type).
#define MEV_OUTLOOK_APPLICATION_EVENTS(EVENT)                \
  EVENT(ItemSend, TOutlookApplicationItemSend)               \
  EVENT(NewMail, vcl::TNotifyEvent)                          \
  EVENT(Reminder, TOutlookApplicationReminder)               \
  EVENT(OptionsPagesAdd, TOutlookApplicationOptionsPagesAdd) \
  EVENT(Startup, vcl::TNotifyEvent)                          \
  EVENT(Quit, vcl::TNotifyEvent)

class TOutlookApplication
    : public TOleApplicationOf<TOutlookApplication, hostmodel::outlook::_Application> {
  MEV_VCL_CLASS(TOutlookApplication)

  explicit TOutlookApplication(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  // The name space of the given type ("MAPI").
  ComPtr<hostmodel::outlook::_NameSpace> GetNamespace(const WideString& Type);
  // None when no explorer is open.
  ComPtr<hostmodel::outlook::_Explorer> ActiveExplorer();
  // None when no inspector is open.
  ComPtr<hostmodel::outlook::_Inspector> ActiveInspector();
  // None when Outlook runs without a window.
  ComPtr<IDispatch> ActiveWindow();
  ComPtr<hostmodel::outlook::_Explorers> Explorers();
  ComPtr<hostmodel::outlook::_Inspectors> Inspectors();

  MEV_SERVER_EVENTS(TOutlookApplication, hostmodel::outlook::kApplicationEvents,
                    MEV_OUTLOOK_APPLICATION_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_OUTLOOK_APPLICATION_EVENTS

}  // namespace mev
