/*
 * Installs the test add-in for one simulated host and removes it again, within the lifetime of one
 * object. The constructor registers the COM class, offers this program's class object and writes
 * the add-in key, and only then creates the host, which the test starts itself. The destructor
 * quits the host first, while the class object and the keys still exist, and then takes them back.
 * Both ends derive the key from the same host value, so they work on the same entry.
 */
#include "tests/framework/hosted_addin.h"

#include <stdexcept>

#include "hostsim/host/host_config.h"
#include "platform/comserver/com_server.h"
#include "platform/os/registry.h"
#include "platform/vcl/text_util.h"

namespace mev::test {

namespace {

const hostsim::HostConfig& ConfigOf(TmevOfficeHostApp host) {
  for (const hostsim::HostConfig& c : hostsim::AllHosts()) {
    // Compares two separate enums by number, so both must number the hosts alike.
    if (static_cast<int>(c.host) == static_cast<int>(host)) return c;
  }
  throw std::logic_error("no simulated host");
}

}  // namespace

HostedAddIn::HostedAddIn(TmevOfficeHostApp host, int majorVersion, int loadBehavior)
    : hostApp_(host) {
  // The COM class as DllRegisterServer writes it; the class object is this program's.
  TestFactory();
  if (FAILED(TComServer::Instance().RegisterServer())) throw std::runtime_error("registration");
  if (FAILED(CoRegisterClassObject(TestFactory().ClassID(),
                                   static_cast<IClassFactory*>(&TestFactory()),
                                   CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_))) {
    throw std::runtime_error("the test add-in's class object cannot be registered");
  }
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  // Under Windows the registry outlives a test: start without an earlier test's records.
  reg.DeleteKey(AddInKey());
  if (!reg.OpenKey(AddInKey(), true)) throw std::runtime_error("add-in key");
  reg.WriteString("FriendlyName", "Framework Test Add-In");
  reg.WriteInteger("LoadBehavior", loadBehavior);
  reg.WriteInteger("CommandLineSafe", 0);
  reg.CloseKey();
  host_ = std::make_unique<hostsim::OfficeHost>(ConfigOf(host), majorVersion);
}

HostedAddIn::~HostedAddIn() {
  if (host_ && host_->Running()) host_->Quit();
  // Done here because members are destroyed only after this body, when the class object and the
  // key would already be gone.
  host_.reset();
  CoRevokeClassObject(cookie_);
  TComServer::Instance().UnregisterServer();
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.DeleteKey(AddInKey());
}

std::string HostedAddIn::AddInKey() const {
  return TestFactory().GetHostAddInKey(hostApp_);
}

hostsim::AddInSlot& HostedAddIn::Slot() {
  hostsim::AddInSlot* slot = host_->FindAddIn(ToWide(kTestProgID));
  if (slot == nullptr) throw std::logic_error("the host does not know the test add-in");
  return *slot;
}

std::vector<std::string> OtherLoadedAddIns(const hostsim::OfficeHost& host,
                                           const std::string& progId) {
  std::vector<std::string> out;
  for (const auto& slot : host.AddIns()) {
    const std::string name = hostsim::Narrow(slot->progId);
    if (slot->connected && !vcl::SameText(name, progId)) out.push_back(name);
  }
  return out;
}

// TakeShown removes each message, so a second call returns only newer ones.
std::vector<std::string> HostedAddIn::TakeMessages() {
  std::vector<std::string> out;
  std::string text;
  while (host_->Ui().TakeShown(text)) out.push_back(text);
  return out;
}

}  // namespace mev::test
