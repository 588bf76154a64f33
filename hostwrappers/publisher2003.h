#pragma once
// Publisher's application (Publisher2003): its application events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/publisher.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev::Publisher2003 {

using TApplicationWindowActivate = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TApplicationWindowDeactivate = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TApplicationWindowPageChange = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Vw)>;
using TApplicationNewDocument = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationDocumentOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationDocumentBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TApplicationMailMergeAfterMerge = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeAfterRecordMerge =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeBeforeMerge = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& Doc, int StartRecord, int EndRecord, OleVariant& Cancel)>;
using TApplicationMailMergeBeforeRecordMerge =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TApplicationMailMergeDataSourceLoad =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeWizardSendToCustom =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeWizardStateChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, int FromState)>;
using TApplicationMailMergeDataSourceValidate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Handled)>;

class TApplication : public TOleServer {
  MEV_VCL_CLASS(TApplication)

  explicit TApplication(vcl::TComponent* AOwner = nullptr);
  ~TApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::publisher::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::publisher::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  void Quit();

  const TApplicationWindowActivate& OnWindowActivate() const noexcept { return FOnWindowActivate; }
  void SetOnWindowActivate(TApplicationWindowActivate Value) {
    FOnWindowActivate = std::move(Value);
  }
  const TApplicationWindowDeactivate& OnWindowDeactivate() const noexcept {
    return FOnWindowDeactivate;
  }
  void SetOnWindowDeactivate(TApplicationWindowDeactivate Value) {
    FOnWindowDeactivate = std::move(Value);
  }
  const TApplicationWindowPageChange& OnWindowPageChange() const noexcept {
    return FOnWindowPageChange;
  }
  void SetOnWindowPageChange(TApplicationWindowPageChange Value) {
    FOnWindowPageChange = std::move(Value);
  }
  const vcl::TNotifyEvent& OnQuit() const noexcept { return FOnQuit; }
  void SetOnQuit(vcl::TNotifyEvent Value) { FOnQuit = std::move(Value); }
  const TApplicationNewDocument& OnNewDocument() const noexcept { return FOnNewDocument; }
  void SetOnNewDocument(TApplicationNewDocument Value) { FOnNewDocument = std::move(Value); }
  const TApplicationDocumentOpen& OnDocumentOpen() const noexcept { return FOnDocumentOpen; }
  void SetOnDocumentOpen(TApplicationDocumentOpen Value) { FOnDocumentOpen = std::move(Value); }
  const TApplicationDocumentBeforeClose& OnDocumentBeforeClose() const noexcept {
    return FOnDocumentBeforeClose;
  }
  void SetOnDocumentBeforeClose(TApplicationDocumentBeforeClose Value) {
    FOnDocumentBeforeClose = std::move(Value);
  }
  const TApplicationMailMergeAfterMerge& OnMailMergeAfterMerge() const noexcept {
    return FOnMailMergeAfterMerge;
  }
  void SetOnMailMergeAfterMerge(TApplicationMailMergeAfterMerge Value) {
    FOnMailMergeAfterMerge = std::move(Value);
  }
  const TApplicationMailMergeAfterRecordMerge& OnMailMergeAfterRecordMerge() const noexcept {
    return FOnMailMergeAfterRecordMerge;
  }
  void SetOnMailMergeAfterRecordMerge(TApplicationMailMergeAfterRecordMerge Value) {
    FOnMailMergeAfterRecordMerge = std::move(Value);
  }
  const TApplicationMailMergeBeforeMerge& OnMailMergeBeforeMerge() const noexcept {
    return FOnMailMergeBeforeMerge;
  }
  void SetOnMailMergeBeforeMerge(TApplicationMailMergeBeforeMerge Value) {
    FOnMailMergeBeforeMerge = std::move(Value);
  }
  const TApplicationMailMergeBeforeRecordMerge& OnMailMergeBeforeRecordMerge() const noexcept {
    return FOnMailMergeBeforeRecordMerge;
  }
  void SetOnMailMergeBeforeRecordMerge(TApplicationMailMergeBeforeRecordMerge Value) {
    FOnMailMergeBeforeRecordMerge = std::move(Value);
  }
  const TApplicationMailMergeDataSourceLoad& OnMailMergeDataSourceLoad() const noexcept {
    return FOnMailMergeDataSourceLoad;
  }
  void SetOnMailMergeDataSourceLoad(TApplicationMailMergeDataSourceLoad Value) {
    FOnMailMergeDataSourceLoad = std::move(Value);
  }
  const TApplicationMailMergeWizardSendToCustom& OnMailMergeWizardSendToCustom() const noexcept {
    return FOnMailMergeWizardSendToCustom;
  }
  void SetOnMailMergeWizardSendToCustom(TApplicationMailMergeWizardSendToCustom Value) {
    FOnMailMergeWizardSendToCustom = std::move(Value);
  }
  const TApplicationMailMergeWizardStateChange& OnMailMergeWizardStateChange() const noexcept {
    return FOnMailMergeWizardStateChange;
  }
  void SetOnMailMergeWizardStateChange(TApplicationMailMergeWizardStateChange Value) {
    FOnMailMergeWizardStateChange = std::move(Value);
  }
  const TApplicationMailMergeDataSourceValidate& OnMailMergeDataSourceValidate() const noexcept {
    return FOnMailMergeDataSourceValidate;
  }
  void SetOnMailMergeDataSourceValidate(TApplicationMailMergeDataSourceValidate Value) {
    FOnMailMergeDataSourceValidate = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnWindowActivate", FOnWindowActivate);
    Visitor("OnWindowDeactivate", FOnWindowDeactivate);
    Visitor("OnWindowPageChange", FOnWindowPageChange);
    Visitor("OnQuit", FOnQuit);
    Visitor("OnNewDocument", FOnNewDocument);
    Visitor("OnDocumentOpen", FOnDocumentOpen);
    Visitor("OnDocumentBeforeClose", FOnDocumentBeforeClose);
    Visitor("OnMailMergeAfterMerge", FOnMailMergeAfterMerge);
    Visitor("OnMailMergeAfterRecordMerge", FOnMailMergeAfterRecordMerge);
    Visitor("OnMailMergeBeforeMerge", FOnMailMergeBeforeMerge);
    Visitor("OnMailMergeBeforeRecordMerge", FOnMailMergeBeforeRecordMerge);
    Visitor("OnMailMergeDataSourceLoad", FOnMailMergeDataSourceLoad);
    Visitor("OnMailMergeWizardSendToCustom", FOnMailMergeWizardSendToCustom);
    Visitor("OnMailMergeWizardStateChange", FOnMailMergeWizardStateChange);
    Visitor("OnMailMergeDataSourceValidate", FOnMailMergeDataSourceValidate);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::publisher::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  TApplicationWindowActivate FOnWindowActivate;
  TApplicationWindowDeactivate FOnWindowDeactivate;
  TApplicationWindowPageChange FOnWindowPageChange;
  vcl::TNotifyEvent FOnQuit;
  TApplicationNewDocument FOnNewDocument;
  TApplicationDocumentOpen FOnDocumentOpen;
  TApplicationDocumentBeforeClose FOnDocumentBeforeClose;
  TApplicationMailMergeAfterMerge FOnMailMergeAfterMerge;
  TApplicationMailMergeAfterRecordMerge FOnMailMergeAfterRecordMerge;
  TApplicationMailMergeBeforeMerge FOnMailMergeBeforeMerge;
  TApplicationMailMergeBeforeRecordMerge FOnMailMergeBeforeRecordMerge;
  TApplicationMailMergeDataSourceLoad FOnMailMergeDataSourceLoad;
  TApplicationMailMergeWizardSendToCustom FOnMailMergeWizardSendToCustom;
  TApplicationMailMergeWizardStateChange FOnMailMergeWizardStateChange;
  TApplicationMailMergeDataSourceValidate FOnMailMergeDataSourceValidate;
};

}  // namespace mev::Publisher2003
