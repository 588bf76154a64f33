#pragma once
// Access's application. Access raises no application events.
#include "hostmodel/access.h"
#include "hostmodel/office.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev {

class TAccessApplication
    : public TOleApplicationOf<TAccessApplication, hostmodel::access::_Application> {
  MEV_VCL_CLASS(TAccessApplication)

  explicit TAccessApplication(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();

 protected:
  void SetServerDescription(TServerData& Data) override;
};

}  // namespace mev
