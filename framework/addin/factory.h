// The class factory of an add-in's COM class: creates the add-in objects, knows the module
// class that each of them instantiates at connection, and answers the host questions that
// the rest of the framework asks (registry key, installed version, running instance).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/host/host_apps.h"
#include "platform/comserver/auto_factory.h"
#include "platform/ole/com_ptr.h"

namespace mev {

class TmevCOMAddInModule;

// A class reference to a module class: its name and the construction that loads its form.
struct TmevModuleClass {
  std::string_view className;
  std::unique_ptr<TmevCOMAddInModule> (*create)();
};

template <class M>
TmevModuleClass ModuleClassOf(std::string_view className) {
  static_assert(std::is_base_of_v<TmevCOMAddInModule, M>, "a module class derives from the module");
  return {className, +[]() -> std::unique_ptr<TmevCOMAddInModule> {
            auto module = std::make_unique<M>(nullptr);
            module->LoadDesign();
            return module;
          }};
}

class TmevFactory : public TAutoObjectFactory {
 public:
  TmevFactory(TComServer& server, const TAutoClass& autoClass, TCreateObject create,
              TmevModuleClass moduleClass);

  const TmevModuleClass& ModuleClass() const noexcept { return FModuleClass; }
  // A new module of the module class, its form loaded, without owner.
  std::unique_ptr<TmevCOMAddInModule> CreateModule() const;

  // The path of the add-in's key for a host, from the root key.
  std::string GetHostAddInKey(TmevOfficeHostApp host) const;
  // The host's major version from its "CurVer" registration; 9 when it cannot be read.
  static int GetHostVersion(TmevOfficeHostApp host);
  // Whether the host's ProgID resolves to a class ID.
  static bool IsHostInstalled(TmevOfficeHostApp host);
  // The running instance registered under the ProgID, or none.
  static ComPtr<IDispatch> GetActiveHostObject(const std::string& progId);
  // A new instance of the class registered under the ProgID. Failures raise.
  static ComPtr<IDispatch> CreateHostObject(const std::string& progId);

  // Takes out of every supported host what the add-in created there (hooks, bars, recorded
  // controls), before unregistration deletes its keys. Raises the framework's error 31103.
  void RemoveAddInControls();

  // Registration with the hosts on top of the COM class registration: the add-in keys of every
  // supported host that is installed, Excel's automation add-in list, the register events.
  // Failures raise; a refusal in the running-hosts dialog raises error 31105.
  void UpdateRegistry(bool doRegister) override;
  void RegisterAddInKeys();
  void UnregisterAddInKeys();
  void RegisterXLAutomationAddIn();
  void UnregisterXLAutomationAddIn();

 private:
  TmevModuleClass FModuleClass;
};

}  // namespace mev
