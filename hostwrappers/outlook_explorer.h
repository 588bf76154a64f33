#pragma once
// One Outlook explorer window (a folder view): its eight window events.
// One event property per event of the host's event interface, raised from DispatchEvent.
#include <span>
#include <utility>

#include "hostmodel/office.h"
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server.h"
#include "platform/ole/late_binding.h"
#include "platform/vcl/events.h"

namespace mev {

using TExplorerBeforeFolderSwitch =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& NewFolder, OleVariant& Cancel)>;
using TExplorerBeforeViewSwitch =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& NewView, OleVariant& Cancel)>;

class TExplorer : public TOleServer {
  MEV_VCL_CLASS(TExplorer)

  explicit TExplorer(vcl::TComponent* AOwner = nullptr);
  ~TExplorer() override;

  void Connect() override;
  void ConnectTo(const ComPtr<hostmodel::outlook::_Explorer>& Server);
  void Disconnect() override;
  // Connects first when unconnected; raises EAssertionFailed when that gives no server.
  const ComPtr<hostmodel::outlook::_Explorer>& DefaultInterface();

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  ComPtr<hostmodel::outlook::MAPIFolder> CurrentFolder();

  const vcl::TNotifyEvent& OnActivate() const noexcept { return FOnActivate; }
  void SetOnActivate(vcl::TNotifyEvent Value) { FOnActivate = std::move(Value); }
  const vcl::TNotifyEvent& OnFolderSwitch() const noexcept { return FOnFolderSwitch; }
  void SetOnFolderSwitch(vcl::TNotifyEvent Value) { FOnFolderSwitch = std::move(Value); }
  const TExplorerBeforeFolderSwitch& OnBeforeFolderSwitch() const noexcept {
    return FOnBeforeFolderSwitch;
  }
  void SetOnBeforeFolderSwitch(TExplorerBeforeFolderSwitch Value) {
    FOnBeforeFolderSwitch = std::move(Value);
  }
  const vcl::TNotifyEvent& OnViewSwitch() const noexcept { return FOnViewSwitch; }
  void SetOnViewSwitch(vcl::TNotifyEvent Value) { FOnViewSwitch = std::move(Value); }
  const TExplorerBeforeViewSwitch& OnBeforeViewSwitch() const noexcept {
    return FOnBeforeViewSwitch;
  }
  void SetOnBeforeViewSwitch(TExplorerBeforeViewSwitch Value) {
    FOnBeforeViewSwitch = std::move(Value);
  }
  const vcl::TNotifyEvent& OnDeactivate() const noexcept { return FOnDeactivate; }
  void SetOnDeactivate(vcl::TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
  const vcl::TNotifyEvent& OnSelectionChange() const noexcept { return FOnSelectionChange; }
  void SetOnSelectionChange(vcl::TNotifyEvent Value) { FOnSelectionChange = std::move(Value); }
  const vcl::TNotifyEvent& OnClose() const noexcept { return FOnClose; }
  void SetOnClose(vcl::TNotifyEvent Value) { FOnClose = std::move(Value); }

  // Calls Visitor(name, event property) for every event, in dispatch table order.
  template <class F>
  void ForEachEvent(F&& Visitor) {
    Visitor("OnActivate", FOnActivate);
    Visitor("OnFolderSwitch", FOnFolderSwitch);
    Visitor("OnBeforeFolderSwitch", FOnBeforeFolderSwitch);
    Visitor("OnViewSwitch", FOnViewSwitch);
    Visitor("OnBeforeViewSwitch", FOnBeforeViewSwitch);
    Visitor("OnDeactivate", FOnDeactivate);
    Visitor("OnSelectionChange", FOnSelectionChange);
    Visitor("OnClose", FOnClose);
  }

 protected:
  void SetServerDescription(TServerData& Data) override;
  void DispatchEvent(DISPID DispID, std::span<OleVariant> Params) override;

 private:
  Dispatch& Late();

  ComPtr<hostmodel::outlook::_Explorer> FIntf;
  Dispatch FLate;
  vcl::TNotifyEvent FOnActivate;
  vcl::TNotifyEvent FOnFolderSwitch;
  TExplorerBeforeFolderSwitch FOnBeforeFolderSwitch;
  vcl::TNotifyEvent FOnViewSwitch;
  TExplorerBeforeViewSwitch FOnBeforeViewSwitch;
  vcl::TNotifyEvent FOnDeactivate;
  vcl::TNotifyEvent FOnSelectionChange;
  vcl::TNotifyEvent FOnClose;
};

}  // namespace mev
