#pragma once
// Outlook's MAPI name space: the folder options pages event and the default folders.
#include "hostmodel/outlook.h"
#include "hostwrappers/ole_server_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TNameSpaceOptionsPagesAdd =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pages, OleVariant& Folder)>;

// The events of hostmodel::outlook::kNameSpaceEvents: EVENT(Name, handler type).
#define MEV_NAMESPACE_EVENTS(EVENT) EVENT(OptionsPagesAdd, TNameSpaceOptionsPagesAdd)

class TNameSpace : public TOleServerOf<TNameSpace, hostmodel::outlook::_NameSpace> {
  MEV_VCL_CLASS(TNameSpace)

  explicit TNameSpace(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::outlook::MAPIFolder> GetDefaultFolder(int FolderType);

  MEV_SERVER_EVENTS(TNameSpace, hostmodel::outlook::kNameSpaceEvents, MEV_NAMESPACE_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_NAMESPACE_EVENTS

}  // namespace mev
