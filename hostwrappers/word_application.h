/*
 * Declares the component for Word's application object, the handler types for its events and the
 * list that ties each event name to its handler. The class gives that list to MEV_SERVER_EVENTS
 * and then the list macro is undefined. Event arguments travel as non-const OleVariant references,
 * so a handler can write to one, as with Cancel in the Before events that carry it. Startup, Quit
 * and DocumentChange have no arguments beyond the sender and share vcl::TNotifyEvent. Besides
 * events, the class offers two host properties fetched by name.
 */
#pragma once
// Word's application: its application events (the second version of the interface).
#include "hostmodel/office.h"
#include "hostmodel/word.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TWordApplicationDocumentOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TWordApplicationDocumentBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TWordApplicationDocumentBeforePrint =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Cancel)>;
using TWordApplicationDocumentBeforeSave = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& Doc, OleVariant& SaveAsUI, OleVariant& Cancel)>;
using TWordApplicationNewDocument = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc)>;
using TWordApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Wn)>;
using TWordApplicationWindowDeactivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Wn)>;
using TWordApplicationWindowSelectionChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel)>;
using TWordApplicationWindowBeforeRightClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;
using TWordApplicationWindowBeforeDoubleClick =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sel, OleVariant& Cancel)>;

// The events of hostmodel::word::kApplicationEvents2: EVENT(Name, handler type).
#define MEV_WORD_APPLICATION_EVENTS(EVENT)                              \
  EVENT(Startup, vcl::TNotifyEvent)                                     \
  EVENT(Quit, vcl::TNotifyEvent)                                        \
  EVENT(DocumentChange, vcl::TNotifyEvent)                              \
  EVENT(DocumentOpen, TWordApplicationDocumentOpen)                     \
  EVENT(DocumentBeforeClose, TWordApplicationDocumentBeforeClose)       \
  EVENT(DocumentBeforePrint, TWordApplicationDocumentBeforePrint)       \
  EVENT(DocumentBeforeSave, TWordApplicationDocumentBeforeSave)         \
  EVENT(NewDocument, TWordApplicationNewDocument)                       \
  EVENT(WindowActivate, TWordApplicationWindowActivate)                 \
  EVENT(WindowDeactivate, TWordApplicationWindowDeactivate)             \
  EVENT(WindowSelectionChange, TWordApplicationWindowSelectionChange)   \
  EVENT(WindowBeforeRightClick, TWordApplicationWindowBeforeRightClick) \
  EVENT(WindowBeforeDoubleClick, TWordApplicationWindowBeforeDoubleClick)

// The class is its own first template argument, which lets the base know the concrete component
// type; the second is the Word interface it wraps, and the identifier set in SetServerDescription
// has to match it.
class TWordApplication : public TOleApplicationOf<TWordApplication, hostmodel::word::_Application> {
  // The macro sets the access for what follows, since the constructor and the two property calls
  // have no label of their own. Keep it first in the class.
  MEV_VCL_CLASS(TWordApplication)

  explicit TWordApplication(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();
  // Returned as plain IDispatch, so callers reach the template's members by name or query for a
  // more specific interface.
  ComPtr<IDispatch> NormalTemplate();

  // The list macro goes in unexpanded, so MEV_SERVER_EVENTS can apply it with its own EVENT. Names
  // and handler types in the list have to fit the kApplicationEvents2 table given beside it.
  MEV_SERVER_EVENTS(TWordApplication, hostmodel::word::kApplicationEvents2,
                    MEV_WORD_APPLICATION_EVENTS)

 protected:
  // Supplies the identifiers, ProgID and version for the base's setup, which the constructor
  // starts through InitServerData.
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_WORD_APPLICATION_EVENTS

}  // namespace mev
