#pragma once
// Word's application: its application events (the second version of the interface).
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/office.h"
#include "hostmodel/word.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TWordApplicationDocumentOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TWordApplicationDocumentBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TWordApplicationDocumentBeforePrint =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TWordApplicationDocumentBeforeSave = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& Doc, OleVariant& SaveAsUI, OleVariant& Cancel)>;
using TWordApplicationNewDocument = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TWordApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Wn)>;
using TWordApplicationWindowDeactivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Wn)>;
using TWordApplicationWindowSelectionChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel)>;
using TWordApplicationWindowBeforeRightClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;
using TWordApplicationWindowBeforeDoubleClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;

class TWordApplication : public TOleServer {
  MEV_VCL_CLASS(TWordApplication)

  explicit TWordApplication(vcl::TComponent* AOwner = nullptr);
  ~TWordApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::word::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::word::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  ComPtr<IDispatch> NormalTemplate();
  void Quit();

  const vcl::TNotifyEvent& OnStartup() const noexcept { return FOnStartup; }
  void SetOnStartup(vcl::TNotifyEvent Value) { FOnStartup = std::move(Value); }
  const vcl::TNotifyEvent& OnQuit() const noexcept { return FOnQuit; }
  void SetOnQuit(vcl::TNotifyEvent Value) { FOnQuit = std::move(Value); }
  const vcl::TNotifyEvent& OnDocumentChange() const noexcept { return FOnDocumentChange; }
  void SetOnDocumentChange(vcl::TNotifyEvent Value) { FOnDocumentChange = std::move(Value); }
  const TWordApplicationDocumentOpen& OnDocumentOpen() const noexcept { return FOnDocumentOpen; }
  void SetOnDocumentOpen(TWordApplicationDocumentOpen Value) { FOnDocumentOpen = std::move(Value); }
  const TWordApplicationDocumentBeforeClose& OnDocumentBeforeClose() const noexcept {
    return FOnDocumentBeforeClose;
  }
  void SetOnDocumentBeforeClose(TWordApplicationDocumentBeforeClose Value) {
    FOnDocumentBeforeClose = std::move(Value);
  }
  const TWordApplicationDocumentBeforePrint& OnDocumentBeforePrint() const noexcept {
    return FOnDocumentBeforePrint;
  }
  void SetOnDocumentBeforePrint(TWordApplicationDocumentBeforePrint Value) {
    FOnDocumentBeforePrint = std::move(Value);
  }
  const TWordApplicationDocumentBeforeSave& OnDocumentBeforeSave() const noexcept {
    return FOnDocumentBeforeSave;
  }
  void SetOnDocumentBeforeSave(TWordApplicationDocumentBeforeSave Value) {
    FOnDocumentBeforeSave = std::move(Value);
  }
  const TWordApplicationNewDocument& OnNewDocument() const noexcept { return FOnNewDocument; }
  void SetOnNewDocument(TWordApplicationNewDocument Value) { FOnNewDocument = std::move(Value); }
  const TWordApplicationWindowActivate& OnWindowActivate() const noexcept {
    return FOnWindowActivate;
  }
  void SetOnWindowActivate(TWordApplicationWindowActivate Value) {
    FOnWindowActivate = std::move(Value);
  }
  const TWordApplicationWindowDeactivate& OnWindowDeactivate() const noexcept {
    return FOnWindowDeactivate;
  }
  void SetOnWindowDeactivate(TWordApplicationWindowDeactivate Value) {
    FOnWindowDeactivate = std::move(Value);
  }
  const TWordApplicationWindowSelectionChange& OnWindowSelectionChange() const noexcept {
    return FOnWindowSelectionChange;
  }
  void SetOnWindowSelectionChange(TWordApplicationWindowSelectionChange Value) {
    FOnWindowSelectionChange = std::move(Value);
  }
  const TWordApplicationWindowBeforeRightClick& OnWindowBeforeRightClick() const noexcept {
    return FOnWindowBeforeRightClick;
  }
  void SetOnWindowBeforeRightClick(TWordApplicationWindowBeforeRightClick Value) {
    FOnWindowBeforeRightClick = std::move(Value);
  }
  const TWordApplicationWindowBeforeDoubleClick& OnWindowBeforeDoubleClick() const noexcept {
    return FOnWindowBeforeDoubleClick;
  }
  void SetOnWindowBeforeDoubleClick(TWordApplicationWindowBeforeDoubleClick Value) {
    FOnWindowBeforeDoubleClick = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnStartup", FOnStartup);
    Visitor("OnQuit", FOnQuit);
    Visitor("OnDocumentChange", FOnDocumentChange);
    Visitor("OnDocumentOpen", FOnDocumentOpen);
    Visitor("OnDocumentBeforeClose", FOnDocumentBeforeClose);
    Visitor("OnDocumentBeforePrint", FOnDocumentBeforePrint);
    Visitor("OnDocumentBeforeSave", FOnDocumentBeforeSave);
    Visitor("OnNewDocument", FOnNewDocument);
    Visitor("OnWindowActivate", FOnWindowActivate);
    Visitor("OnWindowDeactivate", FOnWindowDeactivate);
    Visitor("OnWindowSelectionChange", FOnWindowSelectionChange);
    Visitor("OnWindowBeforeRightClick", FOnWindowBeforeRightClick);
    Visitor("OnWindowBeforeDoubleClick", FOnWindowBeforeDoubleClick);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::word::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  vcl::TNotifyEvent FOnStartup;
  vcl::TNotifyEvent FOnQuit;
  vcl::TNotifyEvent FOnDocumentChange;
  TWordApplicationDocumentOpen FOnDocumentOpen;
  TWordApplicationDocumentBeforeClose FOnDocumentBeforeClose;
  TWordApplicationDocumentBeforePrint FOnDocumentBeforePrint;
  TWordApplicationDocumentBeforeSave FOnDocumentBeforeSave;
  TWordApplicationNewDocument FOnNewDocument;
  TWordApplicationWindowActivate FOnWindowActivate;
  TWordApplicationWindowDeactivate FOnWindowDeactivate;
  TWordApplicationWindowSelectionChange FOnWindowSelectionChange;
  TWordApplicationWindowBeforeRightClick FOnWindowBeforeRightClick;
  TWordApplicationWindowBeforeDoubleClick FOnWindowBeforeDoubleClick;
};

}  // namespace mev
