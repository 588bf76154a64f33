/*
 * Implements the life cycle, checked settings and error reporting of the add-in module.
 * Construction sets defaults, LoadDesign then reads the form over them, and the connection state
 * is filled in afterwards. Faults of handlers end in DoError, which asks OnError first and falls
 * back on the error box.
 */
#include "framework/addin/module.h"

#include "framework/addin/error_box.h"
#include "framework/addin/factory.h"
#include "framework/addin/framework_errors.h"
#include "framework/bars/event_sink.h"
#include "hostwrappers/ole_server.h"

namespace mev {

TmevCOMAddInModule::TmevCOMAddInModule(vcl::TComponent* Owner, int Dummy)
    : vcl::TDataModule(Owner, Dummy) {
  InitNew();
}

TmevCOMAddInModule::TmevCOMAddInModule(vcl::TComponent* Owner) : vcl::TDataModule(Owner, 0) {
  InitNew();
}

// Clears the connection state after reading the form, so Factory, AddInObject, AddInInst and
// CommandBars must be set after this call; values set earlier are lost.
void TmevCOMAddInModule::LoadDesign() {
  if (HasForm()) ReadForm();
  CommandBars.Reset();
  AddInObject = nullptr;
  Factory = nullptr;
  AddInInst.Reset();
}

// Runs in both constructors, before any form is read, so values stored in the form replace these
// defaults.
void TmevCOMAddInModule::InitNew() {
  FRegisterForAllUsers = false;
  Registry = std::make_unique<os::TRegistry>();
  Registry->SetRootKey(HKEY_CURRENT_USER);
  TmevEventSink::ModuleEnds(FEventSinks);
  FSupportedApps = TmevHostAppSet{ohaExcel};
  FLoadBehavior = 3;
}

TmevCOMAddInModule::~TmevCOMAddInModule() {
  Registry.reset();
  // The host wrapper goes first, while the sinks, HostApp and the other host references still
  // exist.
  FreeHostApplication();
  // Sinks are reference-counted and can outlive the module, so their list is ended while the
  // module is still intact.
  TmevEventSink::ModuleEnds(FEventSinks);
  CommandBars.Reset();
  AddInObject = nullptr;
  Factory = nullptr;
  AddInInst.Reset();
  HostApp.Clear();
  // The data module frees the owned components (bars, controls, hooks) after this.
}

void TmevCOMAddInModule::SetAddInName(const std::string& Value) {
  // A module made in code has no name, and its form says so: reading it gives that back.
  if (Value.empty() && !HasState(vcl::csReading)) {
    RaiseFrameworkError(kErrEmptyProperty, FormatText(kMsgEmptyProperty, {"AddInName"}));
  }
  FAddInName = Value;
}

// An empty set is refused before the assignment, so the previous hosts stay in force. Unlike
// SetAddInName, this makes no exception while a form is being read.
void TmevCOMAddInModule::SetSupportedApps(TmevHostAppSet Value) {
  if (Value.Empty()) {
    RaiseFrameworkError(kErrEmptyProperty, FormatText(kMsgEmptyProperty, {"SupportedApps"}));
  }
  FSupportedApps = Value;
}

void TmevCOMAddInModule::DoError(const std::exception& E) {
  // Starts false, so an OnError handler that leaves it alone still gets the error box shown; only
  // setting it to true suppresses the box.
  bool handled = false;
  if (FOnError.Assigned()) FOnError(E, handled);
  if (!handled) ShowErrorBox(HandlerErrorText(FAddInName, ExceptionMessage(E)), FAddInName);
}

void TmevCOMAddInModule::DoUnknownError() {
  DoError(Exception("unknown exception"));
}

// The caller owns the result. The create function has already run LoadDesign, so the new module's
// Factory is null until the caller sets it.
std::unique_ptr<TmevCOMAddInModule> TmevFactory::CreateModule() const {
  if (FModuleClass.create == nullptr) throw Exception("The add-in has no module class.");
  return FModuleClass.create();
}

// Depends on HostType as well as Factory, so both must be set first; without a factory the key is
// empty.
std::string TmevCOMAddInModule::GetAddInKey() const {
  return Factory != nullptr ? Factory->GetHostAddInKey(HostType) : std::string();
}

void TmevCOMAddInModule::OLOptionsPagesAdd(vcl::TObject*, hostmodel::outlook::PropertyPages*) {}

void TmevCOMAddInModule::OLNameSpaceOptionsPagesAdd(vcl::TObject*,
                                                    hostmodel::outlook::PropertyPages*,
                                                    hostmodel::outlook::MAPIFolder*) {}

}  // namespace mev
