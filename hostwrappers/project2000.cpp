#include "hostwrappers/project2000.h"

#include <utility>

#include "hostwrappers/event_args.h"
#include "platform/vcl/class_builder.h"

namespace mev {

namespace {
namespace dispid = hostmodel::project::dispid;
}  // namespace

const vcl::TClassInfo& TProjectApplication::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TProjectApplication, TOleServer>("TProjectApplication")
          .Event("OnNewProject", &TProjectApplication::FOnNewProject)
          .Event("OnProjectBeforeClose", &TProjectApplication::FOnProjectBeforeClose)
          .Event("OnProjectBeforeSave", &TProjectApplication::FOnProjectBeforeSave)
          .Event("OnProjectBeforePrint", &TProjectApplication::FOnProjectBeforePrint)
          .Event("OnProjectCalculate", &TProjectApplication::FOnProjectCalculate)
          .Event("OnProjectBeforeTaskDelete", &TProjectApplication::FOnProjectBeforeTaskDelete)
          .Event("OnProjectBeforeResourceDelete",
                 &TProjectApplication::FOnProjectBeforeResourceDelete)
          .Event("OnProjectBeforeAssignmentDelete",
                 &TProjectApplication::FOnProjectBeforeAssignmentDelete)
          .Event("OnProjectBeforeTaskChange", &TProjectApplication::FOnProjectBeforeTaskChange)
          .Event("OnProjectBeforeResourceChange",
                 &TProjectApplication::FOnProjectBeforeResourceChange)
          .Event("OnProjectBeforeAssignmentChange",
                 &TProjectApplication::FOnProjectBeforeAssignmentChange)
          .Event("OnProjectBeforeTaskNew", &TProjectApplication::FOnProjectBeforeTaskNew)
          .Event("OnProjectBeforeResourceNew", &TProjectApplication::FOnProjectBeforeResourceNew)
          .Event("OnProjectBeforeAssignmentNew",
                 &TProjectApplication::FOnProjectBeforeAssignmentNew)
          .Build();
  return info;
}

TProjectApplication::TProjectApplication(vcl::TComponent* AOwner) : TOleServer(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

TProjectApplication::~TProjectApplication() {
  DisconnectOnDestroy();
}

void TProjectApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::project::kClsidApplication;
  Data.IntfIID = IidOf<hostmodel::project::_MSProject>();
  Data.EventIID = IidOf<hostmodel::project::ApplicationEvents>();
  Data.Version = 500;
}

void TProjectApplication::Connect() {
  if (FIntf) return;
  ComPtr<IUnknown> server = GetServer();
  if (!server) return;
  ComPtr<hostmodel::project::_MSProject> intf = server.As<hostmodel::project::_MSProject>();
  ConnectEvents(intf.get());
  FIntf = std::move(intf);
}

void TProjectApplication::ConnectTo(const ComPtr<hostmodel::project::_MSProject>& Server) {
  Disconnect();
  FIntf = Server;
  ConnectEvents(FIntf.get());
}

void TProjectApplication::Disconnect() {
  if (!FIntf) return;
  DisconnectEvents();
  ComPtr<hostmodel::project::_MSProject> intf = std::move(FIntf);
}

void TProjectApplication::DispatchEvent(DISPID DispID, std::span<OleVariant> Params) {
  switch (DispID) {
    case dispid::kNewProject:
      detail::RaiseEvent(FOnNewProject, this, Params);
      break;
    case dispid::kProjectBeforeClose:
      detail::RaiseEvent(FOnProjectBeforeClose, this, Params);
      break;
    case dispid::kProjectBeforeSave:
      detail::RaiseEvent(FOnProjectBeforeSave, this, Params);
      break;
    case dispid::kProjectBeforePrint:
      detail::RaiseEvent(FOnProjectBeforePrint, this, Params);
      break;
    case dispid::kProjectCalculate:
      detail::RaiseEvent(FOnProjectCalculate, this, Params);
      break;
    case dispid::kProjectBeforeTaskDelete:
      detail::RaiseEvent(FOnProjectBeforeTaskDelete, this, Params);
      break;
    case dispid::kProjectBeforeResourceDelete:
      detail::RaiseEvent(FOnProjectBeforeResourceDelete, this, Params);
      break;
    case dispid::kProjectBeforeAssignmentDelete:
      detail::RaiseEvent(FOnProjectBeforeAssignmentDelete, this, Params);
      break;
    case dispid::kProjectBeforeTaskChange:
      detail::RaiseEvent(FOnProjectBeforeTaskChange, this, Params);
      break;
    case dispid::kProjectBeforeResourceChange:
      detail::RaiseEvent(FOnProjectBeforeResourceChange, this, Params);
      break;
    case dispid::kProjectBeforeAssignmentChange:
      detail::RaiseEvent(FOnProjectBeforeAssignmentChange, this, Params);
      break;
    case dispid::kProjectBeforeTaskNew:
      detail::RaiseEvent(FOnProjectBeforeTaskNew, this, Params);
      break;
    case dispid::kProjectBeforeResourceNew:
      detail::RaiseEvent(FOnProjectBeforeResourceNew, this, Params);
      break;
    case dispid::kProjectBeforeAssignmentNew:
      detail::RaiseEvent(FOnProjectBeforeAssignmentNew, this, Params);
      break;
    default:
      break;  // not an event of this interface
  }
}

}  // namespace mev
