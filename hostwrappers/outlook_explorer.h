#pragma once
// One Outlook explorer window (a folder view): its eight window events.
#include "hostmodel/office.h"
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TExplorerBeforeFolderSwitch =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& NewFolder, OleVariant& Cancel)>;
using TExplorerBeforeViewSwitch =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& NewView, OleVariant& Cancel)>;

// The events of hostmodel::outlook::kExplorerEvents: EVENT(Name, handler type).
#define MEV_EXPLORER_EVENTS(EVENT)                       \
  EVENT(Activate, vcl::TNotifyEvent)                     \
  EVENT(FolderSwitch, vcl::TNotifyEvent)                 \
  EVENT(BeforeFolderSwitch, TExplorerBeforeFolderSwitch) \
  EVENT(ViewSwitch, vcl::TNotifyEvent)                   \
  EVENT(BeforeViewSwitch, TExplorerBeforeViewSwitch)     \
  EVENT(Deactivate, vcl::TNotifyEvent)                   \
  EVENT(SelectionChange, vcl::TNotifyEvent)              \
  EVENT(Close, vcl::TNotifyEvent)

class TExplorer : public TOleServerOf<TExplorer, hostmodel::outlook::_Explorer> {
  MEV_VCL_CLASS(TExplorer)

  explicit TExplorer(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  ComPtr<hostmodel::outlook::MAPIFolder> CurrentFolder();

  MEV_SERVER_EVENTS(TExplorer, hostmodel::outlook::kExplorerEvents, MEV_EXPLORER_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_EXPLORER_EVENTS

}  // namespace mev
