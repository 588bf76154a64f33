#include "hostmodel/host_proxies.h"

namespace mev::hostmodel {

CommandBarsProxy HostApplicationProxy::CommandBars() {
  return CommandBarsProxy(Get("CommandBars"));
}

void HostApplicationProxy::Quit() {
  Call("Quit");
}

namespace outlook {

CommandBarsProxy WindowProxy::CommandBars() {
  return CommandBarsProxy(Get("CommandBars"));
}

MAPIFolderProxy ExplorerProxy::CurrentFolder() {
  return MAPIFolderProxy(Get("CurrentFolder"));
}

ItemProxy InspectorProxy::CurrentItem() {
  return ItemProxy(Get("CurrentItem"));
}

int WindowsProxy::Count() {
  return GetInt("Count");
}

int ItemsProxy::Count() {
  return GetInt("Count");
}

int ItemProxy::Class() {
  return GetInt("Class");
}

WideString MAPIFolderProxy::Name() {
  return GetText("Name");
}

ComPtr<IDispatch> MAPIFolderProxy::Parent() {
  return GetDispatch("Parent");
}

int MAPIFolderProxy::DefaultItemType() {
  return GetInt("DefaultItemType");
}

ItemsProxy MAPIFolderProxy::Items() {
  return ItemsProxy(Get("Items"));
}

MAPIFolderProxy NameSpaceProxy::GetDefaultFolder(int folder) {
  return MAPIFolderProxy(Call("GetDefaultFolder", folder));
}

WindowProxy ApplicationProxy::ActiveWindow() {
  return WindowProxy(Call("ActiveWindow"));
}

ExplorerProxy ApplicationProxy::ActiveExplorer() {
  return ExplorerProxy(Call("ActiveExplorer"));
}

InspectorProxy ApplicationProxy::ActiveInspector() {
  return InspectorProxy(Call("ActiveInspector"));
}

WindowsProxy ApplicationProxy::Explorers() {
  return WindowsProxy(Get("Explorers"));
}

WindowsProxy ApplicationProxy::Inspectors() {
  return WindowsProxy(Get("Inspectors"));
}

NameSpaceProxy ApplicationProxy::GetNamespace(const WideString& type) {
  return NameSpaceProxy(Call("GetNamespace", type));
}

}  // namespace outlook

namespace word {

void TemplateProxy::Save() {
  Call("Save");
}

CommandBarsProxy DocumentProxy::CommandBars() {
  return CommandBarsProxy(Get("CommandBars"));
}

TemplateProxy ApplicationProxy::NormalTemplate() {
  return TemplateProxy(Get("NormalTemplate"));
}

}  // namespace word

namespace mappoint {

void ApplicationProxy::RemoveCommands(IDispatch* target) {
  Call("RemoveCommands", target);
}

}  // namespace mappoint

}  // namespace mev::hostmodel
