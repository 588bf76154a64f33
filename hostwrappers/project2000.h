#pragma once
// Project's application (Project2000): its application events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/project.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TProjectApplicationNewProject = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pj)>;
using TProjectApplicationProjectBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pj, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeSave = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& pj, VARIANT_BOOL SaveAsUi, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforePrint =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pj, OleVariant& Cancel)>;
using TProjectApplicationProjectCalculate = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pj)>;
using TProjectApplicationProjectBeforeTaskDelete =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& tsk, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeResourceDelete =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& res, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeAssignmentDelete =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& asg, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeTaskChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& tsk, TOleEnum Field,
                     const OleVariant& NewVal, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeResourceChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& res, TOleEnum Field,
                     const OleVariant& NewVal, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeAssignmentChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& asg, TOleEnum Field,
                     const OleVariant& NewVal, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeTaskNew =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pj, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeResourceNew =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pj, OleVariant& Cancel)>;
using TProjectApplicationProjectBeforeAssignmentNew =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pj, OleVariant& Cancel)>;

class TProjectApplication : public TOleServer {
  MEV_VCL_CLASS(TProjectApplication)

  explicit TProjectApplication(vcl::TComponent* AOwner = nullptr);
  ~TProjectApplication() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::project::_MSProject>& Server);
  void Disconnect() override;
  // None while unconnected.
  const ComPtr<hostmodel::project::_MSProject>& DefaultInterface() const noexcept { return FIntf; }

  const TProjectApplicationNewProject& OnNewProject() const noexcept { return FOnNewProject; }
  void SetOnNewProject(TProjectApplicationNewProject Value) { FOnNewProject = std::move(Value); }
  const TProjectApplicationProjectBeforeClose& OnProjectBeforeClose() const noexcept {
    return FOnProjectBeforeClose;
  }
  void SetOnProjectBeforeClose(TProjectApplicationProjectBeforeClose Value) {
    FOnProjectBeforeClose = std::move(Value);
  }
  const TProjectApplicationProjectBeforeSave& OnProjectBeforeSave() const noexcept {
    return FOnProjectBeforeSave;
  }
  void SetOnProjectBeforeSave(TProjectApplicationProjectBeforeSave Value) {
    FOnProjectBeforeSave = std::move(Value);
  }
  const TProjectApplicationProjectBeforePrint& OnProjectBeforePrint() const noexcept {
    return FOnProjectBeforePrint;
  }
  void SetOnProjectBeforePrint(TProjectApplicationProjectBeforePrint Value) {
    FOnProjectBeforePrint = std::move(Value);
  }
  const TProjectApplicationProjectCalculate& OnProjectCalculate() const noexcept {
    return FOnProjectCalculate;
  }
  void SetOnProjectCalculate(TProjectApplicationProjectCalculate Value) {
    FOnProjectCalculate = std::move(Value);
  }
  const TProjectApplicationProjectBeforeTaskDelete& OnProjectBeforeTaskDelete() const noexcept {
    return FOnProjectBeforeTaskDelete;
  }
  void SetOnProjectBeforeTaskDelete(TProjectApplicationProjectBeforeTaskDelete Value) {
    FOnProjectBeforeTaskDelete = std::move(Value);
  }
  const TProjectApplicationProjectBeforeResourceDelete& OnProjectBeforeResourceDelete()
      const noexcept {
    return FOnProjectBeforeResourceDelete;
  }
  void SetOnProjectBeforeResourceDelete(TProjectApplicationProjectBeforeResourceDelete Value) {
    FOnProjectBeforeResourceDelete = std::move(Value);
  }
  const TProjectApplicationProjectBeforeAssignmentDelete& OnProjectBeforeAssignmentDelete()
      const noexcept {
    return FOnProjectBeforeAssignmentDelete;
  }
  void SetOnProjectBeforeAssignmentDelete(TProjectApplicationProjectBeforeAssignmentDelete Value) {
    FOnProjectBeforeAssignmentDelete = std::move(Value);
  }
  const TProjectApplicationProjectBeforeTaskChange& OnProjectBeforeTaskChange() const noexcept {
    return FOnProjectBeforeTaskChange;
  }
  void SetOnProjectBeforeTaskChange(TProjectApplicationProjectBeforeTaskChange Value) {
    FOnProjectBeforeTaskChange = std::move(Value);
  }
  const TProjectApplicationProjectBeforeResourceChange& OnProjectBeforeResourceChange()
      const noexcept {
    return FOnProjectBeforeResourceChange;
  }
  void SetOnProjectBeforeResourceChange(TProjectApplicationProjectBeforeResourceChange Value) {
    FOnProjectBeforeResourceChange = std::move(Value);
  }
  const TProjectApplicationProjectBeforeAssignmentChange& OnProjectBeforeAssignmentChange()
      const noexcept {
    return FOnProjectBeforeAssignmentChange;
  }
  void SetOnProjectBeforeAssignmentChange(TProjectApplicationProjectBeforeAssignmentChange Value) {
    FOnProjectBeforeAssignmentChange = std::move(Value);
  }
  const TProjectApplicationProjectBeforeTaskNew& OnProjectBeforeTaskNew() const noexcept {
    return FOnProjectBeforeTaskNew;
  }
  void SetOnProjectBeforeTaskNew(TProjectApplicationProjectBeforeTaskNew Value) {
    FOnProjectBeforeTaskNew = std::move(Value);
  }
  const TProjectApplicationProjectBeforeResourceNew& OnProjectBeforeResourceNew() const noexcept {
    return FOnProjectBeforeResourceNew;
  }
  void SetOnProjectBeforeResourceNew(TProjectApplicationProjectBeforeResourceNew Value) {
    FOnProjectBeforeResourceNew = std::move(Value);
  }
  const TProjectApplicationProjectBeforeAssignmentNew& OnProjectBeforeAssignmentNew()
      const noexcept {
    return FOnProjectBeforeAssignmentNew;
  }
  void SetOnProjectBeforeAssignmentNew(TProjectApplicationProjectBeforeAssignmentNew Value) {
    FOnProjectBeforeAssignmentNew = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnNewProject", FOnNewProject);
    Visitor("OnProjectBeforeClose", FOnProjectBeforeClose);
    Visitor("OnProjectBeforeSave", FOnProjectBeforeSave);
    Visitor("OnProjectBeforePrint", FOnProjectBeforePrint);
    Visitor("OnProjectCalculate", FOnProjectCalculate);
    Visitor("OnProjectBeforeTaskDelete", FOnProjectBeforeTaskDelete);
    Visitor("OnProjectBeforeResourceDelete", FOnProjectBeforeResourceDelete);
    Visitor("OnProjectBeforeAssignmentDelete", FOnProjectBeforeAssignmentDelete);
    Visitor("OnProjectBeforeTaskChange", FOnProjectBeforeTaskChange);
    Visitor("OnProjectBeforeResourceChange", FOnProjectBeforeResourceChange);
    Visitor("OnProjectBeforeAssignmentChange", FOnProjectBeforeAssignmentChange);
    Visitor("OnProjectBeforeTaskNew", FOnProjectBeforeTaskNew);
    Visitor("OnProjectBeforeResourceNew", FOnProjectBeforeResourceNew);
    Visitor("OnProjectBeforeAssignmentNew", FOnProjectBeforeAssignmentNew);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  ComPtr<hostmodel::project::_MSProject> FIntf;
  TProjectApplicationNewProject FOnNewProject;
  TProjectApplicationProjectBeforeClose FOnProjectBeforeClose;
  TProjectApplicationProjectBeforeSave FOnProjectBeforeSave;
  TProjectApplicationProjectBeforePrint FOnProjectBeforePrint;
  TProjectApplicationProjectCalculate FOnProjectCalculate;
  TProjectApplicationProjectBeforeTaskDelete FOnProjectBeforeTaskDelete;
  TProjectApplicationProjectBeforeResourceDelete FOnProjectBeforeResourceDelete;
  TProjectApplicationProjectBeforeAssignmentDelete FOnProjectBeforeAssignmentDelete;
  TProjectApplicationProjectBeforeTaskChange FOnProjectBeforeTaskChange;
  TProjectApplicationProjectBeforeResourceChange FOnProjectBeforeResourceChange;
  TProjectApplicationProjectBeforeAssignmentChange FOnProjectBeforeAssignmentChange;
  TProjectApplicationProjectBeforeTaskNew FOnProjectBeforeTaskNew;
  TProjectApplicationProjectBeforeResourceNew FOnProjectBeforeResourceNew;
  TProjectApplicationProjectBeforeAssignmentNew FOnProjectBeforeAssignmentNew;
};

}  // namespace mev
