// The registration of an add-in with the hosts: on top of the COM class, the add-in key of every
// supported host that is installed (the values the host reads to load the add-in), and the
// module's register events. Registration runs outside any host, on temporary modules of the
// add-in's module class, so that it sees the properties and handlers designed on its form.
#include <exception>
#include <string>

#include "framework/addin/factory.h"
#include "framework/addin/framework_errors.h"
#include "framework/addin/module.h"
#include "platform/os/message_box.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

constexpr char kFriendlyNameValue[] = "FriendlyName";
constexpr char kDescriptionValue[] = "Description";
constexpr char kLoadBehaviorValue[] = "LoadBehavior";
constexpr char kCommandLineSafeValue[] = "CommandLineSafe";
constexpr char kRunningHostsPrompt[] = "Please close all running host application instances:\r\n";

// The hosts that registration deals with: supported by the add-in and installed here.
template <class Body>
void ForEachRegisteredHost(TmevHostAppSet supported, Body&& body) {
  for (const HostAppInfo& info : kHostApps) {
    if (supported.Contains(info.host) && TmevFactory::IsHostInstalled(info.host)) body(info.host);
  }
}

// The names of the supported hosts that are running now, each followed by one blank.
std::string RunningHostNames(TmevHostAppSet supported) {
  std::string names;
  ForEachRegisteredHost(supported, [&](TmevOfficeHostApp host) {
    const HostAppInfo& info = HostAppInfoOf(host);
    if (TmevFactory::GetActiveHostObject(std::string(info.ProgID()))) {
      names.append(info.Name()).append(" ");
    }
  });
  return names;
}

// A host that runs has read its add-in keys already and does not see the new ones until its
// next start, so the user is asked to close every one first. Cancel refuses the registration.
void CheckRunningHosts(const std::string& addInName, TmevHostAppSet supported) {
  for (;;) {
    const std::string running = RunningHostNames(supported);
    if (running.empty()) return;
    const int answer = os::MessageDlg(
        ToWide(kRunningHostsPrompt + running), os::MsgDlgType::Information,
        {os::MsgDlgBtn::Cancel, os::MsgDlgBtn::Retry, os::MsgDlgBtn::Ignore}, ToWide(addInName));
    if (answer == os::mrIgnore) return;
    if (answer != os::mrRetry) {
      RaiseFrameworkError(kErrRegistrationCanceled, std::string(kMsgRegistrationCanceled));
    }
  }
}

// Raises one of the register events with the module's Registry open at the host's add-in key
// in the current user's hive. Whatever fails here is the module's to report; the next host
// follows.
void RaiseRegisterEvent(TmevCOMAddInModule& module, const TNotifyEvent& event,
                        TmevOfficeHostApp host, const std::string& addInKey, bool canCreate) {
  if (!event.Assigned()) return;
  try {
    module.HostType = host;
    module.Registry->SetRootKey(HKEY_CURRENT_USER);
    module.Registry->OpenKey(addInKey, canCreate);
    module.RaiseEvent(event, static_cast<vcl::TObject*>(&module));
    module.Registry->CloseKey();
  } catch (const std::exception& e) {
    module.DoError(e);
  }
}

void DeleteKeyTree(os::TRegistry& reg, HKEY root, const std::string& key) {
  reg.SetRootKey(root);
  if (reg.KeyExists(key)) reg.DeleteKey(key);
}

}  // namespace

void TmevFactory::UpdateRegistry(bool doRegister) {
  std::string addInName;
  TmevHostAppSet supported;
  bool displayAlerts = false;
  {
    const std::unique_ptr<TmevCOMAddInModule> module = CreateModule();
    addInName = module->AddInName();
    supported = module->SupportedApps();
    displayAlerts = module->DisplayAlerts();
  }
  if (displayAlerts) CheckRunningHosts(addInName, supported);
  if (doRegister) {
    TAutoObjectFactory::UpdateRegistry(true);
    RegisterAddInKeys();
  } else {
    // What the add-in left in the hosts goes while its records still say what that is.
    RemoveAddInControls();
    UnregisterAddInKeys();
    TAutoObjectFactory::UpdateRegistry(false);
  }
}

void TmevFactory::RegisterAddInKeys() {
  const std::unique_ptr<TmevCOMAddInModule> module = CreateModule();
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  ForEachRegisteredHost(module->SupportedApps(), [&](TmevOfficeHostApp host) {
    const std::string key = GetHostAddInKey(host);
    if (module->RegisterForAllUsers()) reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg.OpenKey(key, true)) {
      reg.WriteString(kFriendlyNameValue, module->AddInName());
      reg.WriteString(kDescriptionValue, module->Description());
      reg.WriteInteger(kLoadBehaviorValue, module->LoadBehavior());
      reg.WriteInteger(kCommandLineSafeValue, 0);
      reg.CloseKey();
    }
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (host == ohaExcel && module->XLAutomationAddIn()) RegisterXLAutomationAddIn();
    RaiseRegisterEvent(*module, module->OnAfterAddinRegister(), host, key, true);
  });
}

void TmevFactory::UnregisterAddInKeys() {
  const std::unique_ptr<TmevCOMAddInModule> module = CreateModule();
  os::TRegistry reg;
  ForEachRegisteredHost(module->SupportedApps(), [&](TmevOfficeHostApp host) {
    const std::string key = GetHostAddInKey(host);
    RaiseRegisterEvent(*module, module->OnBeforeAddinUnregister(), host, key, false);
    // The framework's own records lie in the current user's hive also for an add-in that was
    // registered for all users, so that key goes in either case.
    if (module->RegisterForAllUsers()) DeleteKeyTree(reg, HKEY_LOCAL_MACHINE, key);
    DeleteKeyTree(reg, HKEY_CURRENT_USER, key);
    if (host == ohaExcel && module->XLAutomationAddIn()) UnregisterXLAutomationAddIn();
  });
}

}  // namespace mev
