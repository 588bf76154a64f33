#pragma once
// PowerPoint's application: its application events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/office.h"
#include "hostmodel/powerpoint.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TPowerPointApplicationWindowSelectionChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel)>;
using TPowerPointApplicationWindowBeforeRightClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;
using TPowerPointApplicationWindowBeforeDoubleClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;
using TPowerPointApplicationPresentationClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationPresentationSave =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationPresentationOpen =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationNewPresentation =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationPresentationNewSlide =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sld)>;
using TPowerPointApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres, OleVariant& Wn)>;
using TPowerPointApplicationWindowDeactivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowBegin =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowNextBuild =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowNextSlide =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowEnd =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;

class TPowerPointApplication : public TOleServer {
  MEV_VCL_CLASS(TPowerPointApplication)

  explicit TPowerPointApplication(vcl::TComponent* AOwner = nullptr);
  ~TPowerPointApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::powerpoint::_Application>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::powerpoint::_Application>& DefaultInterface();
  // Quit the host at disconnection (the framework never sets it).
  bool AutoQuit() const noexcept { return FAutoQuit; }
  void SetAutoQuit(bool Value) noexcept { FAutoQuit = Value; }

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  void Quit();

  const TPowerPointApplicationWindowSelectionChange& OnWindowSelectionChange() const noexcept {
    return FOnWindowSelectionChange;
  }
  void SetOnWindowSelectionChange(TPowerPointApplicationWindowSelectionChange Value) {
    FOnWindowSelectionChange = std::move(Value);
  }
  const TPowerPointApplicationWindowBeforeRightClick& OnWindowBeforeRightClick() const noexcept {
    return FOnWindowBeforeRightClick;
  }
  void SetOnWindowBeforeRightClick(TPowerPointApplicationWindowBeforeRightClick Value) {
    FOnWindowBeforeRightClick = std::move(Value);
  }
  const TPowerPointApplicationWindowBeforeDoubleClick& OnWindowBeforeDoubleClick() const noexcept {
    return FOnWindowBeforeDoubleClick;
  }
  void SetOnWindowBeforeDoubleClick(TPowerPointApplicationWindowBeforeDoubleClick Value) {
    FOnWindowBeforeDoubleClick = std::move(Value);
  }
  const TPowerPointApplicationPresentationClose& OnPresentationClose() const noexcept {
    return FOnPresentationClose;
  }
  void SetOnPresentationClose(TPowerPointApplicationPresentationClose Value) {
    FOnPresentationClose = std::move(Value);
  }
  const TPowerPointApplicationPresentationSave& OnPresentationSave() const noexcept {
    return FOnPresentationSave;
  }
  void SetOnPresentationSave(TPowerPointApplicationPresentationSave Value) {
    FOnPresentationSave = std::move(Value);
  }
  const TPowerPointApplicationPresentationOpen& OnPresentationOpen() const noexcept {
    return FOnPresentationOpen;
  }
  void SetOnPresentationOpen(TPowerPointApplicationPresentationOpen Value) {
    FOnPresentationOpen = std::move(Value);
  }
  const TPowerPointApplicationNewPresentation& OnNewPresentation() const noexcept {
    return FOnNewPresentation;
  }
  void SetOnNewPresentation(TPowerPointApplicationNewPresentation Value) {
    FOnNewPresentation = std::move(Value);
  }
  const TPowerPointApplicationPresentationNewSlide& OnPresentationNewSlide() const noexcept {
    return FOnPresentationNewSlide;
  }
  void SetOnPresentationNewSlide(TPowerPointApplicationPresentationNewSlide Value) {
    FOnPresentationNewSlide = std::move(Value);
  }
  const TPowerPointApplicationWindowActivate& OnWindowActivate() const noexcept {
    return FOnWindowActivate;
  }
  void SetOnWindowActivate(TPowerPointApplicationWindowActivate Value) {
    FOnWindowActivate = std::move(Value);
  }
  const TPowerPointApplicationWindowDeactivate& OnWindowDeactivate() const noexcept {
    return FOnWindowDeactivate;
  }
  void SetOnWindowDeactivate(TPowerPointApplicationWindowDeactivate Value) {
    FOnWindowDeactivate = std::move(Value);
  }
  const TPowerPointApplicationSlideShowBegin& OnSlideShowBegin() const noexcept {
    return FOnSlideShowBegin;
  }
  void SetOnSlideShowBegin(TPowerPointApplicationSlideShowBegin Value) {
    FOnSlideShowBegin = std::move(Value);
  }
  const TPowerPointApplicationSlideShowNextBuild& OnSlideShowNextBuild() const noexcept {
    return FOnSlideShowNextBuild;
  }
  void SetOnSlideShowNextBuild(TPowerPointApplicationSlideShowNextBuild Value) {
    FOnSlideShowNextBuild = std::move(Value);
  }
  const TPowerPointApplicationSlideShowNextSlide& OnSlideShowNextSlide() const noexcept {
    return FOnSlideShowNextSlide;
  }
  void SetOnSlideShowNextSlide(TPowerPointApplicationSlideShowNextSlide Value) {
    FOnSlideShowNextSlide = std::move(Value);
  }
  const TPowerPointApplicationSlideShowEnd& OnSlideShowEnd() const noexcept {
    return FOnSlideShowEnd;
  }
  void SetOnSlideShowEnd(TPowerPointApplicationSlideShowEnd Value) {
    FOnSlideShowEnd = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnWindowSelectionChange", FOnWindowSelectionChange);
    Visitor("OnWindowBeforeRightClick", FOnWindowBeforeRightClick);
    Visitor("OnWindowBeforeDoubleClick", FOnWindowBeforeDoubleClick);
    Visitor("OnPresentationClose", FOnPresentationClose);
    Visitor("OnPresentationSave", FOnPresentationSave);
    Visitor("OnPresentationOpen", FOnPresentationOpen);
    Visitor("OnNewPresentation", FOnNewPresentation);
    Visitor("OnPresentationNewSlide", FOnPresentationNewSlide);
    Visitor("OnWindowActivate", FOnWindowActivate);
    Visitor("OnWindowDeactivate", FOnWindowDeactivate);
    Visitor("OnSlideShowBegin", FOnSlideShowBegin);
    Visitor("OnSlideShowNextBuild", FOnSlideShowNextBuild);
    Visitor("OnSlideShowNextSlide", FOnSlideShowNextSlide);
    Visitor("OnSlideShowEnd", FOnSlideShowEnd);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::powerpoint::_Application> FIntf;
  Dispatch FLate;
  bool FAutoQuit = false;
  TPowerPointApplicationWindowSelectionChange FOnWindowSelectionChange;
  TPowerPointApplicationWindowBeforeRightClick FOnWindowBeforeRightClick;
  TPowerPointApplicationWindowBeforeDoubleClick FOnWindowBeforeDoubleClick;
  TPowerPointApplicationPresentationClose FOnPresentationClose;
  TPowerPointApplicationPresentationSave FOnPresentationSave;
  TPowerPointApplicationPresentationOpen FOnPresentationOpen;
  TPowerPointApplicationNewPresentation FOnNewPresentation;
  TPowerPointApplicationPresentationNewSlide FOnPresentationNewSlide;
  TPowerPointApplicationWindowActivate FOnWindowActivate;
  TPowerPointApplicationWindowDeactivate FOnWindowDeactivate;
  TPowerPointApplicationSlideShowBegin FOnSlideShowBegin;
  TPowerPointApplicationSlideShowNextBuild FOnSlideShowNextBuild;
  TPowerPointApplicationSlideShowNextSlide FOnSlideShowNextSlide;
  TPowerPointApplicationSlideShowEnd FOnSlideShowEnd;
};

}  // namespace mev
