#pragma once
// MapPoint's application (MapPoint2002): its application events and RemoveCommands.
#include "hostmodel/mappoint.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TMapPointApplicationBeforeSave =
    vcl::TEvent<void(vcl::TObject* Sender, VARIANT_BOOL SaveAsUI, VARIANT_BOOL& Cancel)>;
using TMapPointApplicationBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, VARIANT_BOOL& Cancel)>;

// The events of hostmodel::mappoint::kApplicationEvents: EVENT(Name, handler type).
#define MEV_MAPPOINT_APPLICATION_EVENTS(EVENT)      \
  EVENT(New, vcl::TNotifyEvent)                     \
  EVENT(Open, vcl::TNotifyEvent)                    \
  EVENT(Quit, vcl::TNotifyEvent)                    \
  EVENT(BeforeSave, TMapPointApplicationBeforeSave) \
  EVENT(BeforeClose, TMapPointApplicationBeforeClose)

class TMapPointApplication
    : public TOleApplicationOf<TMapPointApplication, hostmodel::mappoint::_Application> {
  MEV_VCL_CLASS(TMapPointApplication)

  explicit TMapPointApplication(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  // Removes the commands that were added with Target as their target.
  void RemoveCommands(IDispatch* Target);

  MEV_SERVER_EVENTS(TMapPointApplication, hostmodel::mappoint::kApplicationEvents,
                    MEV_MAPPOINT_APPLICATION_EVENTS)

 protected:
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_MAPPOINT_APPLICATION_EVENTS

}  // namespace mev
