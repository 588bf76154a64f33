/*
 * Gives FrontPage's application a component with one typed handler property per listed event. The
 * base connects on the first call that needs the server and advises its sink to the event
 * interface; an incoming event is then matched by dispatch id against the table made from the list
 * macro. Handlers receive webs, pages and windows as OleVariant references. Where a signature has
 * Cancel, the handler can answer the host through SetValue, since by-reference arguments refer to
 * the host's storage.
 */
#pragma once
// FrontPage's application (FrontPage2000): its application events.
#include "hostmodel/frontpage.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TFrontPageApplicationWebNew = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb)>;
using TFrontPageApplicationWebOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb)>;
using TFrontPageApplicationWebClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb, OleVariant& Cancel)>;
using TFrontPageApplicationBeforeWebPublish = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& pWeb, OleVariant& Destination, OleVariant& Cancel)>;
using TFrontPageApplicationAfterWebPublish =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWeb, OleVariant& Success)>;
using TFrontPageApplicationPageNew = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage)>;
using TFrontPageApplicationPageOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage)>;
using TFrontPageApplicationPageClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage, OleVariant& Cancel)>;
using TFrontPageApplicationBeforePageSave = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& pPage, OleVariant& SaveAsUI, OleVariant& Cancel)>;
using TFrontPageApplicationAfterPageSave =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pPage, OleVariant& Success)>;
using TFrontPageApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWebWindow)>;
using TFrontPageApplicationWindowDeactivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& pWebWindow)>;

// The events of hostmodel::frontpage::kApplicationEvents: EVENT(Name, handler type).
#define MEV_FRONTPAGE_APPLICATION_EVENTS(EVENT)                  \
  EVENT(WebNew, TFrontPageApplicationWebNew)                     \
  EVENT(WebOpen, TFrontPageApplicationWebOpen)                   \
  EVENT(WebClose, TFrontPageApplicationWebClose)                 \
  EVENT(BeforeWebPublish, TFrontPageApplicationBeforeWebPublish) \
  EVENT(AfterWebPublish, TFrontPageApplicationAfterWebPublish)   \
  EVENT(PageNew, TFrontPageApplicationPageNew)                   \
  EVENT(PageOpen, TFrontPageApplicationPageOpen)                 \
  EVENT(PageClose, TFrontPageApplicationPageClose)               \
  EVENT(BeforePageSave, TFrontPageApplicationBeforePageSave)     \
  EVENT(AfterPageSave, TFrontPageApplicationAfterPageSave)       \
  EVENT(WindowActivate, TFrontPageApplicationWindowActivate)     \
  EVENT(WindowDeactivate, TFrontPageApplicationWindowDeactivate)

// Destruction reaches TOleApplicationOf before TOleServerOf: the first disconnects while AutoQuit
// can still be read, and the second then finds no interface and does nothing.
class TFrontPageApplication
    : public TOleApplicationOf<TFrontPageApplication, hostmodel::frontpage::_Application> {
  MEV_VCL_CLASS(TFrontPageApplication)

  explicit TFrontPageApplication(vcl::TComponent* AOwner = nullptr);

  // The table built here also feeds DescribeClass, so a listed event is published as well as
  // dispatched.
  MEV_SERVER_EVENTS(TFrontPageApplication, hostmodel::frontpage::kApplicationEvents,
                    MEV_FRONTPAGE_APPLICATION_EVENTS)

 protected:
  // Virtual because InitServerData in TOleServer fills the data without knowing the class; it
  // takes effect only from this class's constructor onwards.
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_FRONTPAGE_APPLICATION_EVENTS

}  // namespace mev
