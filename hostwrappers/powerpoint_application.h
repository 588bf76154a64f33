/*
 * Declares the PowerPoint application component: the handler types, the X-list that pairs them
 * with event names, and the class that expands the list. The handler types follow the arity of
 * their events: one argument after the sender for a lone selection, presentation, slide or window,
 * and two where a selection comes with Cancel or a presentation with its window. When the host
 * raises an event, its DISPID selects a table row, the row's field gives the handler, and the
 * component is passed along as the sender. An event can be added or dropped only together with its
 * entry in the host interface description, or the table does not compile.
 */
#pragma once
// PowerPoint's application: its application events.
#include "hostmodel/office.h"
#include "hostmodel/powerpoint.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TPowerPointApplicationWindowSelectionChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel)>;
using TPowerPointApplicationWindowBeforeRightClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;
using TPowerPointApplicationWindowBeforeDoubleClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;
using TPowerPointApplicationPresentationClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationPresentationSave =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationPresentationOpen =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationNewPresentation =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;
using TPowerPointApplicationPresentationNewSlide =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sld)>;
using TPowerPointApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres, OleVariant& Wn)>;
using TPowerPointApplicationWindowDeactivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowBegin =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowNextBuild =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowNextSlide =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TPowerPointApplicationSlideShowEnd =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Pres)>;

// The events of hostmodel::powerpoint::kEApplication: EVENT(Name, handler type).
#define MEV_POWERPOINT_APPLICATION_EVENTS(EVENT)                                \
  EVENT(WindowSelectionChange, TPowerPointApplicationWindowSelectionChange)     \
  EVENT(WindowBeforeRightClick, TPowerPointApplicationWindowBeforeRightClick)   \
  EVENT(WindowBeforeDoubleClick, TPowerPointApplicationWindowBeforeDoubleClick) \
  EVENT(PresentationClose, TPowerPointApplicationPresentationClose)             \
  EVENT(PresentationSave, TPowerPointApplicationPresentationSave)               \
  EVENT(PresentationOpen, TPowerPointApplicationPresentationOpen)               \
  EVENT(NewPresentation, TPowerPointApplicationNewPresentation)                 \
  EVENT(PresentationNewSlide, TPowerPointApplicationPresentationNewSlide)       \
  EVENT(WindowActivate, TPowerPointApplicationWindowActivate)                   \
  EVENT(WindowDeactivate, TPowerPointApplicationWindowDeactivate)               \
  EVENT(SlideShowBegin, TPowerPointApplicationSlideShowBegin)                   \
  EVENT(SlideShowNextBuild, TPowerPointApplicationSlideShowNextBuild)           \
  EVENT(SlideShowNextSlide, TPowerPointApplicationSlideShowNextSlide)           \
  EVENT(SlideShowEnd, TPowerPointApplicationSlideShowEnd)

// Sits on TOleApplicationOf, where the Outlook wrappers sit on TOleServerOf, and adds the command
// bars and fourteen events.
class TPowerPointApplication
    : public TOleApplicationOf<TPowerPointApplication, hostmodel::powerpoint::_Application> {
  MEV_VCL_CLASS(TPowerPointApplication)

  explicit TPowerPointApplication(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();

  // The table's check compares the number of arguments, not their types or order. WindowActivate
  // needs two in kEApplication, for Pres and Wn, and a handler type with those two swapped would
  // still compile, so keep each handler type's argument order in step with the host's.
  MEV_SERVER_EVENTS(TPowerPointApplication, hostmodel::powerpoint::kEApplication,
                    MEV_POWERPOINT_APPLICATION_EVENTS)

 protected:
  // The access has to be restated above this line because MEV_SERVER_EVENTS ends in public.
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_POWERPOINT_APPLICATION_EVENTS

}  // namespace mev
