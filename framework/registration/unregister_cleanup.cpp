// Unregistration clean-up: what the add-in created as permanent in the hosts stays there after
// the add-in is gone, so before its keys are deleted every supported host is reached through
// automation (started when it is not running, except Outlook) and the add-in's hooks, bars and
// recorded controls are taken out of it.
#include <exception>
#include <string>
#include <vector>

#include "framework/addin/factory.h"
#include "framework/addin/framework_errors.h"
#include "framework/addin/module.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/recorded_items.h"
#include "framework/host/host_calls.h"
#include "platform/ole/exceptions.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

// Marks the add-in key of the host for the add-in's own code and the host: the add-in is being
// uninstalled and is not to be loaded.
void MarkUninstalling(const std::string& addInKey, bool forAllUsers) {
  os::TRegistry user;
  user.SetRootKey(HKEY_CURRENT_USER);
  if (user.OpenKey(addInKey, false)) {
    user.WriteString(std::string(addin_state::kStartModeValue),
                     std::string(StartModeName(kStartModeUninstall)));
    user.CloseKey();
  }
  os::TRegistry host;
  host.SetRootKey(forAllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
  if (host.OpenKey(addInKey, false)) {
    host.WriteInteger("LoadBehavior", 0);
    host.CloseKey();
  }
}

bool IsOutlookWindowBar(const vcl::TComponent* component) {
  return dynamic_cast<const TmevOlExplorerCommandbar*>(component) != nullptr ||
         dynamic_cast<const TmevOlInspectorCommandBar*>(component) != nullptr;
}

// Takes the module's hooks and bars out of the host the module now addresses, then what the
// records name.
void RemoveFromHost(TmevCOMAddInModule& module, TmevOfficeHostApp host,
                    const std::vector<TmevControlRecord>& controls,
                    const std::vector<std::string>& bars) {
  for (int i = 0; i < module.ComponentCount(); ++i) {
    if (auto* hook = dynamic_cast<TmevBuiltInControl*>(module.Components(i))) {
      hook->ReleaseBuiltInControl();
    }
  }
  for (int i = 0; i < module.ComponentCount(); ++i) {
    auto* bar = dynamic_cast<TmevCommandBar*>(module.Components(i));
    if (bar == nullptr || IsOutlookWindowBar(bar) || !bar->SupportedApps().Contains(host)) {
      continue;
    }
    bar->RemoveBar();
  }
  RemoveRecordedItems(module, module.CommandBars.get(), controls, bars);
}

// Lets go of what the module's components still hold of the host (a bar that the release of a
// hook found and that is not removed here), so that the next host's clean-up looks its own up.
void DropHostReferences(TmevCOMAddInModule& module) noexcept {
  for (int i = 0; i < module.ComponentCount(); ++i) {
    vcl::TComponent* component = module.Components(i);
    if (auto* bar = dynamic_cast<TmevCommandBar*>(component)) bar->DropHostBar();
    if (auto* hook = dynamic_cast<TmevBuiltInControl*>(component)) {
      try {
        hook->AttachHostControl(nullptr);
      } catch (...) {
        // Nothing is connected any more.
      }
    }
  }
}

// The clean-up of one host. Failures raise, once the host is released (and quit when this
// started it).
void CleanUpHost(TmevFactory& factory, TmevCOMAddInModule& module, TmevOfficeHostApp host) {
  const std::string addInKey = factory.GetHostAddInKey(host);
  const std::vector<std::string> bars = ReadRecordedBarNames(addInKey);
  const std::vector<TmevControlRecord> controls = ReadRecordedControls(addInKey);
  MarkUninstalling(addInKey, module.RegisterForAllUsers());

  const std::string progId(HostAppInfoOf(host).ProgID());
  ComPtr<IDispatch> app = TmevFactory::GetActiveHostObject(progId);
  bool started = false;
  if (!app && host != ohaOutlook) {
    try {
      app = TmevFactory::CreateHostObject(progId);
    } catch (const EOleError&) {
      // A host that cannot be started gives no object: there is nothing to reach in it.
      app.Reset();
    }
    started = static_cast<bool>(app);
  }
  if (!app) return;

  std::exception_ptr failure;
  try {
    module.HostApp = OleVariant(app.get());
    module.HostType = host;
    module.CommandBars.Reset();
    module.CommandBars = module.GetCommandBars();
    if (module.CommandBars) RemoveFromHost(module, host, controls, bars);
    if (host == ohaWord) {
      try {
        const OleVariant normal = host_calls::Get(app.get(), "NormalTemplate");
        host_calls::Call(host_calls::DispatchOf(normal).get(), "Save");
      } catch (const std::exception&) {
        // A template that cannot be saved keeps its old bars; unregistration goes on.
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  DropHostReferences(module);
  module.CommandBars.Reset();
  if (started) {
    try {
      host_calls::Call(app.get(), "Quit");
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  module.HostApp.Clear();
  app.Reset();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void TmevFactory::RemoveAddInControls() {
  std::unique_ptr<TmevCOMAddInModule> module = CreateModule();
  module->Factory = this;
  for (int i = 0; i < kHostAppCount; ++i) {
    const auto host = static_cast<TmevOfficeHostApp>(i);
    // MapPoint has no command bars: nothing of the add-in's is left in it.
    if (host == ohaMapPoint || !module->SupportedApps().Contains(host) || !IsHostInstalled(host)) {
      continue;
    }
    try {
      CleanUpHost(*this, *module, host);
    } catch (...) {
      RaiseFrameworkError(kErrCantUnregisterControls, std::string(kMsgCantUnregisterControls));
    }
  }
}

}  // namespace mev
