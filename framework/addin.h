// The COM object that a host creates when it loads the add-in, and that the host drives
// through the add-in connection interface: connection, start-up, shutdown, disconnection.
// An add-in's own COM class derives from it (adding its default interface with
// TAutoInterfaces) and is registered with a TmevFactory together with its module class.
#pragma once

#include <memory>
#include <vector>

#include "framework/auto_object.h"
#include "framework/module.h"
#include "hostmodel/addin_designer.h"
#include "hostwrappers/outlook_application.h"
#include "hostwrappers/word_application.h"
#include "platform/ole/ole_variant.h"

namespace mev {

class TmevFactory;
class TExplorer;
class TExplorers;
class TInspectors;
class TNameSpace;
class TInspector;

class TmevAddin : public TAutoInterfaces<TAutoObject, hostmodel::IDTExtensibility2> {
 public:
  TmevAddin();
  ~TmevAddin() override;

  // IDTExtensibility2.
  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application,
                                         hostmodel::ext_ConnectMode ConnectMode,
                                         IDispatch* AddInInst,
                                         SAFEARRAY** custom) noexcept override;
  HRESULT STDMETHODCALLTYPE OnDisconnection(hostmodel::ext_DisconnectMode RemoveMode,
                                            SAFEARRAY** custom) noexcept override;
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) noexcept override;
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) noexcept override;
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) noexcept override;

  // The module of the current connection, or none.
  TmevCOMAddInModule* Module() const { return FModule.get(); }
  // The factory that created this object; raises an invalid-cast error for another kind.
  TmevFactory& GetFactory() const;

  // Handlers of the host application events the add-in hooks.
  void DoWordWindowActivate(vcl::TObject* Sender, OleVariant& Doc, OleVariant& Wn);
  void DoOptionsPagesAdd(vcl::TObject* Sender, OleVariant& Pages);
  void DoFolderOptionsPagesAdd(vcl::TObject* Sender, OleVariant& Pages, OleVariant& Folder);

  // Outlook: follows the explorer and inspector windows from the end of the start-up until
  // the disconnection.
  void StartOutlookTracking();
  void StopOutlookTracking();

 private:
  // The bodies of the interface members; they raise, the members turn that into HRESULTs.
  void Connect(IDispatch* Application, hostmodel::ext_ConnectMode ConnectMode,
               IDispatch* AddInInst);
  void StartupComplete();
  void BeginShutdown();
  void Disconnect(hostmodel::ext_DisconnectMode RemoveMode);
  TmevCOMAddInModule& ConnectedModule() const;
  HRESULT Fail() noexcept;  // inside a catch block: error information and result for the host

  std::unique_ptr<TmevCOMAddInModule> FModule;
  std::unique_ptr<std::vector<std::unique_ptr<TExplorer>>> FExplorerList;
  std::unique_ptr<std::vector<std::unique_ptr<TInspector>>> FInspectorList;
  TOutlookApplicationOptionsPagesAdd FPrevOptionsPagesAdd;
  TWordApplicationWindowActivate FPrevWindowActivate;
  std::unique_ptr<TExplorers> FExplorers;
  std::unique_ptr<TInspectors> FInspectors;
  std::unique_ptr<TNameSpace> FNameSpace;
};

}  // namespace mev
