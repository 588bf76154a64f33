/*
 * Declares the component that reports what happens to projects, tasks, resources and assignments
 * in Project. NewProject and ProjectCalculate carry just the project, while the Before events end
 * in a Cancel reference that a handler can set. Some arguments are input only: SaveAsUi and Field
 * come by value and NewVal by const reference, so a handler cannot pass anything back through
 * them. The list of events feeds MEV_SERVER_EVENTS, which makes the setters, the fields and the
 * table that leads from a DISPID to a handler.
 */
#pragma once
// Project's application (Project2000): its application events.
#include "hostmodel/project.h"
#include "hostwrappers/ole_server_of.h"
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

// The events of hostmodel::project::kApplicationEvents: EVENT(Name, handler type).
#define MEV_PROJECT_APPLICATION_EVENTS(EVENT)                                            \
  EVENT(NewProject, TProjectApplicationNewProject)                                       \
  EVENT(ProjectBeforeClose, TProjectApplicationProjectBeforeClose)                       \
  EVENT(ProjectBeforeSave, TProjectApplicationProjectBeforeSave)                         \
  EVENT(ProjectBeforePrint, TProjectApplicationProjectBeforePrint)                       \
  EVENT(ProjectCalculate, TProjectApplicationProjectCalculate)                           \
  EVENT(ProjectBeforeTaskDelete, TProjectApplicationProjectBeforeTaskDelete)             \
  EVENT(ProjectBeforeResourceDelete, TProjectApplicationProjectBeforeResourceDelete)     \
  EVENT(ProjectBeforeAssignmentDelete, TProjectApplicationProjectBeforeAssignmentDelete) \
  EVENT(ProjectBeforeTaskChange, TProjectApplicationProjectBeforeTaskChange)             \
  EVENT(ProjectBeforeResourceChange, TProjectApplicationProjectBeforeResourceChange)     \
  EVENT(ProjectBeforeAssignmentChange, TProjectApplicationProjectBeforeAssignmentChange) \
  EVENT(ProjectBeforeTaskNew, TProjectApplicationProjectBeforeTaskNew)                   \
  EVENT(ProjectBeforeResourceNew, TProjectApplicationProjectBeforeResourceNew)           \
  EVENT(ProjectBeforeAssignmentNew, TProjectApplicationProjectBeforeAssignmentNew)

// Derives from TOleServerOf, unlike the PowerPoint, Publisher and Visio applications, and exposes
// the typed interface through its own DefaultInterface, which forwards to the base's Intf().
class TProjectApplication
    : public TOleServerOf<TProjectApplication, hostmodel::project::_MSProject> {
  // Declares StaticClass, which project2000.cpp defines.
  MEV_VCL_CLASS(TProjectApplication)

  explicit TProjectApplication(vcl::TComponent* AOwner = nullptr);
  // None while unconnected.
  const ComPtr<hostmodel::project::_MSProject>& DefaultInterface() const noexcept { return Intf(); }

  // ProjectBeforeTaskChange counts four arguments after Sender: tsk, Field, NewVal and Cancel.
  // Were Field left out of its handler type, the count would be three and the table would not
  // compile. A setter overwrites its field, so setting a second handler for an event replaces the
  // first. The order of the list sets the order in which events are published and visited;
  // dispatch goes by DISPID.
  MEV_SERVER_EVENTS(TProjectApplication, hostmodel::project::kApplicationEvents,
                    MEV_PROJECT_APPLICATION_EVENTS)

 protected:
  // Writes only to Data and reads no state of the component, so it can run before the component is
  // connected.
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_PROJECT_APPLICATION_EVENTS

}  // namespace mev
