#pragma once
// Outlook's application: its application events and the members that reach its windows
// and its name space.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TOutlookApplicationItemSend =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item, OleVariant& Cancel)>;
using TOutlookApplicationReminder = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Item)>;
using TOutlookApplicationOptionsPagesAdd =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pages)>;

class TOutlookApplication : public TOleServer {
  MEV_VCL_CLASS(TOutlookApplication)

  explicit TOutlookApplication(vcl::TComponent* AOwner = nullptr);
  ~TOutlookApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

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
  void Quit();

  const TOutlookApplicationItemSend& OnItemSend() const noexcept { return FOnItemSend; }
  void SetOnItemSend(TOutlookApplicationItemSend Value) { FOnItemSend = std::move(Value); }
  const vcl::TNotifyEvent& OnNewMail() const noexcept { return FOnNewMail; }
  void SetOnNewMail(vcl::TNotifyEvent Value) { FOnNewMail = std::move(Value); }
  const TOutlookApplicationReminder& OnReminder() const noexcept { return FOnReminder; }
  void SetOnReminder(TOutlookApplicationReminder Value) { FOnReminder = std::move(Value); }
  const TOutlookApplicationOptionsPagesAdd& OnOptionsPagesAdd() const noexcept {
    return FOnOptionsPagesAdd;
  }
  void SetOnOptionsPagesAdd(TOutlookApplicationOptionsPagesAdd Value) {
    FOnOptionsPagesAdd = std::move(Value);
  }
  const vcl::TNotifyEvent& OnStartup() const noexcept { return FOnStartup; }
  void SetOnStartup(vcl::TNotifyEvent Value) { FOnStartup = std::move(Value); }
  const vcl::TNotifyEvent& OnQuit() const noexcept { return FOnQuit; }
  void SetOnQuit(vcl::TNotifyEvent Value) { FOnQuit = std::move(Value); }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnItemSend", FOnItemSend);
    Visitor("OnNewMail", FOnNewMail);
    Visitor("OnReminder", FOnReminder);
    Visitor("OnOptionsPagesAdd", FOnOptionsPagesAdd);
    Visitor("OnStartup", FOnStartup);
    Visitor("OnQuit", FOnQuit);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::outlook::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  TOutlookApplicationItemSend FOnItemSend;
  vcl::TNotifyEvent FOnNewMail;
  TOutlookApplicationReminder FOnReminder;
  TOutlookApplicationOptionsPagesAdd FOnOptionsPagesAdd;
  vcl::TNotifyEvent FOnStartup;
  vcl::TNotifyEvent FOnQuit;
};

}  // namespace mev
