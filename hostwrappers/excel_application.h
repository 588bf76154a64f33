#pragma once
// Excel's application: its application events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/excel.h"
#include "hostmodel/office.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TExcelApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb, OleVariant& Wn)>;
using TExcelApplicationSheetSelectionChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sh, OleVariant& Target)>;
using TExcelApplicationSheetChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sh, OleVariant& Target)>;
using TExcelApplicationNewWorkbook = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb)>;
using TExcelApplicationWorkbookOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb)>;
using TExcelApplicationWorkbookBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb, OleVariant& Cancel)>;
using TExcelApplicationWorkbookBeforeSave = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& Wb, OleVariant& SaveAsUI, OleVariant& Cancel)>;

class TExcelApplication : public TOleServer {
  MEV_VCL_CLASS(TExcelApplication)

  explicit TExcelApplication(vcl::TComponent* AOwner = nullptr);
  ~TExcelApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::excel::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::excel::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  void Quit();

  const TExcelApplicationWindowActivate& OnWindowActivate() const noexcept {
    return FOnWindowActivate;
  }
  void SetOnWindowActivate(TExcelApplicationWindowActivate Value) {
    FOnWindowActivate = std::move(Value);
  }
  const TExcelApplicationSheetSelectionChange& OnSheetSelectionChange() const noexcept {
    return FOnSheetSelectionChange;
  }
  void SetOnSheetSelectionChange(TExcelApplicationSheetSelectionChange Value) {
    FOnSheetSelectionChange = std::move(Value);
  }
  const TExcelApplicationSheetChange& OnSheetChange() const noexcept { return FOnSheetChange; }
  void SetOnSheetChange(TExcelApplicationSheetChange Value) { FOnSheetChange = std::move(Value); }
  const TExcelApplicationNewWorkbook& OnNewWorkbook() const noexcept { return FOnNewWorkbook; }
  void SetOnNewWorkbook(TExcelApplicationNewWorkbook Value) { FOnNewWorkbook = std::move(Value); }
  const TExcelApplicationWorkbookOpen& OnWorkbookOpen() const noexcept { return FOnWorkbookOpen; }
  void SetOnWorkbookOpen(TExcelApplicationWorkbookOpen Value) {
    FOnWorkbookOpen = std::move(Value);
  }
  const TExcelApplicationWorkbookBeforeClose& OnWorkbookBeforeClose() const noexcept {
    return FOnWorkbookBeforeClose;
  }
  void SetOnWorkbookBeforeClose(TExcelApplicationWorkbookBeforeClose Value) {
    FOnWorkbookBeforeClose = std::move(Value);
  }
  const TExcelApplicationWorkbookBeforeSave& OnWorkbookBeforeSave() const noexcept {
    return FOnWorkbookBeforeSave;
  }
  void SetOnWorkbookBeforeSave(TExcelApplicationWorkbookBeforeSave Value) {
    FOnWorkbookBeforeSave = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnWindowActivate", FOnWindowActivate);
    Visitor("OnSheetSelectionChange", FOnSheetSelectionChange);
    Visitor("OnSheetChange", FOnSheetChange);
    Visitor("OnNewWorkbook", FOnNewWorkbook);
    Visitor("OnWorkbookOpen", FOnWorkbookOpen);
    Visitor("OnWorkbookBeforeClose", FOnWorkbookBeforeClose);
    Visitor("OnWorkbookBeforeSave", FOnWorkbookBeforeSave);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::excel::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  TExcelApplicationWindowActivate FOnWindowActivate;
  TExcelApplicationSheetSelectionChange FOnSheetSelectionChange;
  TExcelApplicationSheetChange FOnSheetChange;
  TExcelApplicationNewWorkbook FOnNewWorkbook;
  TExcelApplicationWorkbookOpen FOnWorkbookOpen;
  TExcelApplicationWorkbookBeforeClose FOnWorkbookBeforeClose;
  TExcelApplicationWorkbookBeforeSave FOnWorkbookBeforeSave;
};

}  // namespace mev
