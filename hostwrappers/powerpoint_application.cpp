#include "hostwrappers/powerpoint_application.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::powerpoint::dispid;
}  // namespace

const vcl::TClassInfo& TPowerPointApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TPowerPointApplication, TOleServer>("TPowerPointApplication")
          .Bool("AutoQuit", &TPowerPointApplication::AutoQuit, &TPowerPointApplication::SetAutoQuit,
                false)
          .Event("OnWindowSelectionChange", &TPowerPointApplication::FOnWindowSelectionChange)
          .Event("OnWindowBeforeRightClick", &TPowerPointApplication::FOnWindowBeforeRightClick)
          .Event("OnWindowBeforeDoubleClick", &TPowerPointApplication::FOnWindowBeforeDoubleClick)
          .Event("OnPresentationClose", &TPowerPointApplication::FOnPresentationClose)
          .Event("OnPresentationSave", &TPowerPointApplication::FOnPresentationSave)
          .Event("OnPresentationOpen", &TPowerPointApplication::FOnPresentationOpen)
          .Event("OnNewPresentation", &TPowerPointApplication::FOnNewPresentation)
          .Event("OnPresentationNewSlide", &TPowerPointApplication::FOnPresentationNewSlide)
          .Event("OnWindowActivate", &TPowerPointApplication::FOnWindowActivate)
          .Event("OnWindowDeactivate", &TPowerPointApplication::FOnWindowDeactivate)
          .Event("OnSlideShowBegin", &TPowerPointApplication::FOnSlideShowBegin)
          .Event("OnSlideShowNextBuild", &TPowerPointApplication::FOnSlideShowNextBuild)
          .Event("OnSlideShowNextSlide", &TPowerPointApplication::FOnSlideShowNextSlide)
          .Event("OnSlideShowEnd", &TPowerPointApplication::FOnSlideShowEnd)
          .Build();
  return info;
}

TPowerPointApplication::TPowerPointApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TPowerPointApplication::~TPowerPointApplication() {
  DisconnectOnDestroy();
}

void TPowerPointApplication::SetServerDescription(TServerData& Data) {
  Data.ProgID = "PowerPoint.Application";
  Data.IntfIID = IidOf<hostmodel::powerpoint::_Application>();
  Data.EventIID = IidOf<hostmodel::powerpoint::EApplication>();
  Data.Version = 500;
}

void TPowerPointApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::powerpoint::_Application> intf =
      server.As<hostmodel::powerpoint::_Application>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TPowerPointApplication::ConnectTo(const ComPtr<hostmodel::powerpoint::_Application>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TPowerPointApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::powerpoint::_Application> intf = std::move(FIntf);
  FLate = Dispatch();
  if (FAutoQuit) Dispatch(ComPtr<IDispatch>(intf)).Call("Quit");
}

const ComPtr<hostmodel::powerpoint::_Application>& TPowerPointApplication::DefaultInterface() {
  if (!FIntf) Connect();
  if (!FIntf) RaiseNotConnected();
  return FIntf;
}

Dispatch& TPowerPointApplication::Late() {
  const auto& intf = DefaultInterface();
  if (FLate.get() != intf.get()) FLate = Dispatch(ComPtr<IDispatch>(intf));
  return FLate;
}

ComPtr<hostmodel::_CommandBars> TPowerPointApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

void TPowerPointApplication::Quit() {
  Late().Call("Quit");
}

void TPowerPointApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kWindowSelectionChange:
      detail::RaiseEvent(FOnWindowSelectionChange, this, Params);
      break;
    case dispid::kWindowBeforeRightClick:
      detail::RaiseEvent(FOnWindowBeforeRightClick, this, Params);
      break;
    case dispid::kWindowBeforeDoubleClick:
      detail::RaiseEvent(FOnWindowBeforeDoubleClick, this, Params);
      break;
    case dispid::kPresentationClose:
      detail::RaiseEvent(FOnPresentationClose, this, Params);
      break;
    case dispid::kPresentationSave:
      detail::RaiseEvent(FOnPresentationSave, this, Params);
      break;
    case dispid::kPresentationOpen:
      detail::RaiseEvent(FOnPresentationOpen, this, Params);
      break;
    case dispid::kNewPresentation:
      detail::RaiseEvent(FOnNewPresentation, this, Params);
      break;
    case dispid::kPresentationNewSlide:
      detail::RaiseEvent(FOnPresentationNewSlide, this, Params);
      break;
    case dispid::kWindowActivate:
      detail::RaiseEvent(FOnWindowActivate, this, Params);
      break;
    case dispid::kWindowDeactivate:
      detail::RaiseEvent(FOnWindowDeactivate, this, Params);
      break;
    case dispid::kSlideShowBegin:
      detail::RaiseEvent(FOnSlideShowBegin, this, Params);
      break;
    case dispid::kSlideShowNextBuild:
      detail::RaiseEvent(FOnSlideShowNextBuild, this, Params);
      break;
    case dispid::kSlideShowNextSlide:
      detail::RaiseEvent(FOnSlideShowNextSlide, this, Params);
      break;
    case dispid::kSlideShowEnd:
      detail::RaiseEvent(FOnSlideShowEnd, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
