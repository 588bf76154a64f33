// A simulated Office host with the test add-in registered in it the way registration leaves
// an add-in: the COM class in the classes root (its class object served by this program) and
// the host's add-in key with a LoadBehavior. The host loads it through the registry and
// drives it through IDTExtensibility2.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/host/host_apps.h"
#include "hostsim/host/office_host.h"
#include "tests/framework/test_addin.h"
#include "tests/framework/test_machine.h"

namespace mev::test {

class HostedAddIn {
 public:
  explicit HostedAddIn(TmevOfficeHostApp host, int majorVersion = 11, int loadBehavior = 3);
  ~HostedAddIn();
  HostedAddIn(const HostedAddIn&) = delete;
  HostedAddIn& operator=(const HostedAddIn&) = delete;

  hostsim::OfficeHost& Host() { return *host_; }
  TmevOfficeHostApp HostApp() const { return hostApp_; }
  // The add-in's key for this host under the current user.
  std::string AddInKey() const;
  // The host's COM add-in entry for the test add-in.
  hostsim::AddInSlot& Slot();
  // Messages that the add-in showed, oldest first, taken off the host's list.
  std::vector<std::string> TakeMessages();

 private:
  ScopedApartment apartment_;
  TmevOfficeHostApp hostApp_;
  DWORD cookie_ = 0;
  std::unique_ptr<hostsim::OfficeHost> host_;
};

// The add-ins that the host loaded other than the one of the ProgID (none: any). Their calls
// would count with the test's; under Windows an add-in that an earlier program left
// registered loads into every later host.
std::vector<std::string> OtherLoadedAddIns(const hostsim::OfficeHost& host,
                                           const std::string& progId = {});

}  // namespace mev::test
