#pragma once
// Typed late-bound proxies over the members of the hosts' own object models that the
// framework uses: Outlook's application, name space, folders, windows and items, Word's
// application, templates and documents, MapPoint's application, and what every host has.
#include "hostmodel/office_proxies.h"
#include "hostmodel/outlook.h"
#include "hostmodel/proxy.h"

namespace mev::hostmodel {

// What every host's Application offers by name.
class HostApplicationProxy : public Proxy {
 public:
  using Proxy::Proxy;

  CommandBarsProxy CommandBars();
  void Quit();
};

}  // namespace mev::hostmodel

namespace mev::hostmodel::outlook {

class ItemProxy;
class MAPIFolderProxy;

// An explorer or an inspector window.
class WindowProxy : public Proxy {
 public:
  using Proxy::Proxy;

  CommandBarsProxy CommandBars();
};

class ExplorerProxy : public WindowProxy {
 public:
  using WindowProxy::WindowProxy;

  MAPIFolderProxy CurrentFolder();
};

class InspectorProxy : public WindowProxy {
 public:
  using WindowProxy::WindowProxy;

  ItemProxy CurrentItem();
};

// The Explorers or Inspectors collection.
class WindowsProxy : public Proxy {
 public:
  using Proxy::Proxy;

  int Count();
};

class ItemsProxy : public Proxy {
 public:
  using Proxy::Proxy;

  int Count();
};

// Any Outlook item (mail, contact, note, ...).
class ItemProxy : public Proxy {
 public:
  using Proxy::Proxy;

  int Class();  // OlObjectClass
};

class MAPIFolderProxy : public Proxy {
 public:
  using Proxy::Proxy;

  WideString Name();
  // The parent folder, or the store when this is a top folder; none at the top.
  ComPtr<IDispatch> Parent();
  int DefaultItemType();  // OlItemType
  ItemsProxy Items();
};

class NameSpaceProxy : public Proxy {
 public:
  using Proxy::Proxy;

  MAPIFolderProxy GetDefaultFolder(int folder);  // OlDefaultFolders
};

class ApplicationProxy : public HostApplicationProxy {
 public:
  using HostApplicationProxy::HostApplicationProxy;

  // Each none when Outlook has no such window.
  WindowProxy ActiveWindow();
  ExplorerProxy ActiveExplorer();
  InspectorProxy ActiveInspector();
  WindowsProxy Explorers();
  WindowsProxy Inspectors();
  NameSpaceProxy GetNamespace(const WideString& type);  // "MAPI"
};

}  // namespace mev::hostmodel::outlook

namespace mev::hostmodel::word {

class TemplateProxy : public Proxy {
 public:
  using Proxy::Proxy;

  void Save();
};

class DocumentProxy : public Proxy {
 public:
  using Proxy::Proxy;

  CommandBarsProxy CommandBars();
};

class ApplicationProxy : public HostApplicationProxy {
 public:
  using HostApplicationProxy::HostApplicationProxy;

  TemplateProxy NormalTemplate();
};

}  // namespace mev::hostmodel::word

namespace mev::hostmodel::mappoint {

class ApplicationProxy : public HostApplicationProxy {
 public:
  using HostApplicationProxy::HostApplicationProxy;

  // Removes the commands that were added with `target` as their target.
  void RemoveCommands(IDispatch* target);
};

}  // namespace mev::hostmodel::mappoint
