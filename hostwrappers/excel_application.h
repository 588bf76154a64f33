/*
 * Binds Excel's application object to a component whose events carry typed handlers. The base's
 * sink puts an event's arguments in declaration order and passes them to DispatchEvent, which
 * finds the dispatch id in the table made from the list macro and raises the matching property.
 * Workbooks, sheets and windows arrive as OleVariant references; a handler answers a Cancel
 * argument by writing it with SetValue.
 */
#pragma once
// Excel's application: its application events.
#include "hostmodel/excel.h"
#include "hostmodel/office.h"
#include "hostwrappers/ole_application_of.h"
#include "platform/vcl/events.h"

namespace mev {

using TExcelApplicationWindowActivate =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb, OleVariant& Wn)>;
using TExcelApplicationSheetSelectionChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sh, OleVariant& Target)>;
using TExcelApplicationSheetChange =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Sh, OleVariant& Target)>;
using TExcelApplicationNewWorkbook = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb)>;
using TExcelApplicationWorkbookOpen = vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb)>;
using TExcelApplicationWorkbookBeforeClose =
    vcl::TEvent<void(vcl::TObject* Sender, OleVariant& Wb, OleVariant& Cancel)>;
using TExcelApplicationWorkbookBeforeSave = vcl::TEvent<void(
    vcl::TObject* Sender, OleVariant& Wb, OleVariant& SaveAsUI, OleVariant& Cancel)>;

// The events of hostmodel::excel::kAppEvents: EVENT(Name, handler type).
#define MEV_EXCEL_APPLICATION_EVENTS(EVENT)                          \
  EVENT(WindowActivate, TExcelApplicationWindowActivate)             \
  EVENT(SheetSelectionChange, TExcelApplicationSheetSelectionChange) \
  EVENT(SheetChange, TExcelApplicationSheetChange)                   \
  EVENT(NewWorkbook, TExcelApplicationNewWorkbook)                   \
  EVENT(WorkbookOpen, TExcelApplicationWorkbookOpen)                 \
  EVENT(WorkbookBeforeClose, TExcelApplicationWorkbookBeforeClose)   \
  EVENT(WorkbookBeforeSave, TExcelApplicationWorkbookBeforeSave)

// The class passes itself as Derived so that the base can reach its event table by a static cast,
// without virtual calls.
class TExcelApplication
    : public TOleApplicationOf<TExcelApplication, hostmodel::excel::_Application> {
  MEV_VCL_CLASS(TExcelApplication)

  explicit TExcelApplication(vcl::TComponent* AOwner = nullptr);

  // Calls on the host object by name, through DefaultInterface.
  ComPtr<hostmodel::_CommandBars> CommandBars();

  // Hides the empty EventTable of TOleServerOf; without it DispatchEvent would work from an empty
  // table and no handler would run.
  MEV_SERVER_EVENTS(TExcelApplication, hostmodel::excel::kAppEvents, MEV_EXCEL_APPLICATION_EVENTS)

 protected:
  // Reached through InitServerData, which resets the data first, so a field left unset here stays
  // zero or empty.
  void SetServerDescription(TServerData& Data) override;
};

#undef MEV_EXCEL_APPLICATION_EVENTS

}  // namespace mev
