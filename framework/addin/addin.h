// The COM object that a host creates when it loads the add-in, and that the host drives
// through the add-in connection interface: connection, start-up, shutdown, disconnection.
// An add-in's own COM class derives from it (adding its default interface with
// TAutoInterfaces) and is registered with a TmevFactory together with its module class.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/addin/module.h"
#include "framework/ribbon/ribbon_dispatch.h"
#include "hostmodel/addin_designer.h"
#include "hostmodel/ribbon.h"
#include "hostwrappers/outlook_application.h"
#include "hostwrappers/word_application.h"
#include "platform/comserver/auto_object.h"
#include "platform/ole/ole_variant.h"

namespace mev {

class TmevFactory;
class TExplorer;
class TExplorers;
class TInspectors;
class TNameSpace;
class TmevInspector;
class TmevCommandBarControls;

class TmevAddin : public TAutoInterfaces<TAutoObject, hostmodel::IDTExtensibility2,
                                         hostmodel::IRibbonExtensibility> {
 public:
  TmevAddin();
  ~TmevAddin() override;

  // IRibbonExtensibility (answered for hosts of version 12 and later, ribbon_addin.cpp): the
  // customUI of the module's first TmevRibbon that serves the ribbon ID, else none.
  HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) noexcept override;
  // IDispatch answers the Ribbon's callbacks by name besides the class's own members; a
  // derived COM class's interface reaches them through the Internal... members.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) noexcept override {
    return InternalGetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                   UINT* argErr) noexcept override {
    return InternalInvoke(id, riid, lcid, flags, params, result, excep, argErr);
  }
  // The Ribbon's callbacks and the ribbons the host handed to onLoad.
  TmevRibbonDispatch& Ribbon() noexcept { return FRibbon; }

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
  // Outlook's Quit: under its fast shutdown the last the add-in hears, so what the framework
  // keeps for the next start is kept here too.
  void DoOutlookQuit(vcl::TObject* Sender);

  // Outlook: follows the explorer and inspector windows from the end of the start-up until
  // the disconnection.
  void StartOutlookTracking();
  void StopOutlookTracking();

  // The Outlook window events (outlook_tracking.cpp). None of them raises: what fails inside
  // goes to the module's DoError, never into Outlook's event delivery.
  void DoNewExplorer(vcl::TObject* Sender, OleVariant& Explorer);
  void DoExplorerActivate(vcl::TObject* Sender);
  void DoExplorerFolderSwitch(vcl::TObject* Sender);
  void DoExplorerBeforeFolderSwitch(vcl::TObject* Sender, OleVariant& NewFolder,
                                    OleVariant& Cancel);
  void DoExplorerViewSwitch(vcl::TObject* Sender);
  void DoExplorerBeforeViewSwitch(vcl::TObject* Sender, OleVariant& NewView, OleVariant& Cancel);
  void DoExplorerDeactivate(vcl::TObject* Sender);
  void DoExplorerSelectionChange(vcl::TObject* Sender);
  void DoExplorerClose(vcl::TObject* Sender);
  void DoNewInspector(vcl::TObject* Sender, OleVariant& Inspector);
  void DoInspectorActivate(vcl::TObject* Sender);
  void DoInspectorDeactivate(vcl::TObject* Sender);
  void DoInspectorClose(vcl::TObject* Sender);
  // The last inspector closed: its added bars and their controls let go of the host.
  void ReleaseInspectorBars(TmevInspector& Inspector);
  static void ReleaseHostControls(TmevCommandBarControls* Controls);

  // The windows followed now (none before the tracking starts).
  size_t TrackedExplorerCount() const { return FExplorerList ? FExplorerList->size() : 0; }
  size_t TrackedInspectorCount() const { return FInspectorList ? FInspectorList->size() : 0; }

 protected:
  HRESULT InternalGetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                DISPID* ids) noexcept;
  HRESULT InternalInvoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* excep, UINT* argErr) noexcept;
  // Answers IRibbonExtensibility only to a connected host of version 12 or later.
  void* FindInterface(REFIID iid) noexcept override;

 private:
  // The bodies of the interface members; they raise, the members turn that into HRESULTs
  // behind the COM boundary.
  void Connect(IDispatch* Application, hostmodel::ext_ConnectMode ConnectMode,
               IDispatch* AddInInst);
  void StartupComplete();
  void BeginShutdown();
  void Disconnect(hostmodel::ext_DisconnectMode RemoveMode);
  void TakeDownOnFailure(const std::function<void()>& Step);
  TmevCOMAddInModule& ConnectedModule() const;
  // The bodies of the tracking handlers that raise (outlook_tracking.cpp).
  void NewInspector(vcl::TObject* Sender, OleVariant& Inspector);
  void ActivateInspector(TmevInspector& Inspector);
  bool Tracked(const TmevInspector* Inspector) const;
  bool Tracked(const TExplorer* Explorer) const;

  std::unique_ptr<TmevCOMAddInModule> FModule;
  bool FBuiltUp = false;  // the connection's build-up ran: the host may hold its bars
  std::unique_ptr<std::vector<std::unique_ptr<TExplorer>>> FExplorerList;
  std::unique_ptr<std::vector<std::unique_ptr<TmevInspector>>> FInspectorList;
  TOutlookApplicationOptionsPagesAdd FPrevOptionsPagesAdd;
  vcl::TNotifyEvent FPrevOutlookQuit;
  TWordApplicationWindowActivate FPrevWindowActivate;
  std::unique_ptr<TExplorers> FExplorers;
  std::unique_ptr<TInspectors> FInspectors;
  std::unique_ptr<TNameSpace> FNameSpace;
  TmevRibbonDispatch FRibbon;
  int FHostVersion = 0;  // read from the host when it first asks for the Ribbon; 0 unknown
};

}  // namespace mev
