#pragma once
// Outlook's MAPI name space: the folder options pages event and the default folders.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TNameSpaceOptionsPagesAdd =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pages, OleVariant& Folder)>;

class TNameSpace : public TOleServer {
  MEV_VCL_CLASS(TNameSpace)

  explicit TNameSpace(vcl::TComponent* AOwner = nullptr);
  ~TNameSpace() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_NameSpace>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_NameSpace>& DefaultInterface();

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::outlook::MAPIFolder> GetDefaultFolder(int FolderType);

  const TNameSpaceOptionsPagesAdd& OnOptionsPagesAdd() const noexcept { return FOnOptionsPagesAdd; }
  void SetOnOptionsPagesAdd(TNameSpaceOptionsPagesAdd Value) {
    FOnOptionsPagesAdd = std::move(Value);
  }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnOptionsPagesAdd", FOnOptionsPagesAdd);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::outlook::_NameSpace> FIntf;
  Dispatch FLate;
  TNameSpaceOptionsPagesAdd FOnOptionsPagesAdd;
};

}  // namespace mev
