/*
 * Declares the Publisher application component, whose events cover windows, documents and the
 * stages of a mail merge. Handlers get their objects as OleVariant references, but plain numbers
 * by value: the record range of MailMergeBeforeMerge and the FromState of
 * MailMergeWizardStateChange can be read, not changed for the caller. Cancel and Handled are
 * references, so a handler can answer through them. Quit has no arguments of its own and uses the
 * plain notify type. The X-list ties the handler types to the event names, and the class expands
 * it into setters, fields and the event table.
 */
#pragma once
// Publisher's application (Publisher2003): its application events.
#include "hostmodel/publisher.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev::Publisher2003 {

using TApplicationWindowActivate = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TApplicationWindowDeactivate = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wn)>;
using TApplicationWindowPageChange = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Vw)>;
using TApplicationNewDocument = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationDocumentOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationDocumentBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TApplicationMailMergeAfterMerge = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeAfterRecordMerge =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeBeforeMerge = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& Doc, int StartRecord, int EndRecord, OleVariant& Cancel)>;
using TApplicationMailMergeBeforeRecordMerge =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TApplicationMailMergeDataSourceLoad =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeWizardSendToCustom =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TApplicationMailMergeWizardStateChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, int FromState)>;
using TApplicationMailMergeDataSourceValidate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Handled)>;

// The events of hostmodel::publisher::kApplicationEvents: EVENT(Name, handler type).
#define MEV_PUBLISHER_APPLICATION_EVENTS(EVENT)                               \
  EVENT(WindowActivate, TApplicationWindowActivate)                           \
  EVENT(WindowDeactivate, TApplicationWindowDeactivate)                       \
  EVENT(WindowPageChange, TApplicationWindowPageChange)                       \
  EVENT(Quit, vcl::TNotifyEvent)                                              \
  EVENT(NewDocument, TApplicationNewDocument)                                 \
  EVENT(DocumentOpen, TApplicationDocumentOpen)                               \
  EVENT(DocumentBeforeClose, TApplicationDocumentBeforeClose)                 \
  EVENT(MailMergeAfterMerge, TApplicationMailMergeAfterMerge)                 \
  EVENT(MailMergeAfterRecordMerge, TApplicationMailMergeAfterRecordMerge)     \
  EVENT(MailMergeBeforeMerge, TApplicationMailMergeBeforeMerge)               \
  EVENT(MailMergeBeforeRecordMerge, TApplicationMailMergeBeforeRecordMerge)   \
  EVENT(MailMergeDataSourceLoad, TApplicationMailMergeDataSourceLoad)         \
  EVENT(MailMergeWizardSendToCustom, TApplicationMailMergeWizardSendToCustom) \
  EVENT(MailMergeWizardStateChange, TApplicationMailMergeWizardStateChange)   \
  EVENT(MailMergeDataSourceValidate, TApplicationMailMergeDataSourceValidate)

// The Publisher2003 namespace keeps this general name from clashing with another TApplication in
// mev; outside the namespace it must be qualified.
class TApplication : public TOleApplicationOf<TApplication, hostmodel::publisher::_Application> {
  MEV_VCL_CLASS(TApplication)

  explicit TApplication(vcl::TComponent* AOwner = nullptr);

  // For dispatch, the rows are compared with the incoming DISPID in list order, and the search
  // stops at the first match, so one incoming event runs one handler at most.
  // MailMergeBeforeMerge, for example, must have four arguments in the host's description: Doc,
  // StartRecord, EndRecord and Cancel.
  MEV_SERVER_EVENTS(TApplication, hostmodel::publisher::kApplicationEvents,
                    MEV_PUBLISHER_APPLICATION_EVENTS)

 protected:
  // Supplies the ids that tell Publisher's server and its event interface from those of the other
  // applications.
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_PUBLISHER_APPLICATION_EVENTS

}  // namespace mev::Publisher2003
