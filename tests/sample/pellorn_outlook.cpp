/*
 * Drives a simulated Outlook by scenario text, with the add-in registered and its class object
 * served from this process. The constructor installs the host, registers the server and then
 * publishes the class object. The destructor finishes and frees the runner first, while the class
 * object still stands, and only then revokes and unregisters. Run hands its text to Holds, which
 * feeds the runner line by line.
 */
#include "tests/sample/pellorn_outlook.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "hostsim/scenario/scenario.h"
#include "platform/comserver/com_server.h"

namespace mev::test {

PellornOutlook::PellornOutlook() {
  // Outlook is installed before the add-in is registered, as registration looks for it; the
  // add-in key that registration writes makes Outlook load the add-in at its start.
  runner_ = std::make_unique<hostsim::ScenarioRunner>(hostsim::RunOptions{});
  Run("host outlook");
  const TmevFactory& factory = mevPellorn_IMPL::MEV_PellornFactory();
  machine_.Forget(HKEY_CURRENT_USER, kPellornOutlookKey);
  if (FAILED(TComServer::Instance().RegisterServer())) throw std::runtime_error("registration");
  if (FAILED(CoRegisterClassObject(factory.ClassID(),
                                   static_cast<IClassFactory*>(const_cast<TmevFactory*>(&factory)),
                                   CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_))) {
    throw std::runtime_error("class object");
  }
}

PellornOutlook::~PellornOutlook() {
  runner_->Finish();
  runner_.reset();
  CoRevokeClassObject(cookie_);
  TComServer::Instance().UnregisterServer();
}

bool PellornOutlook::Holds(std::string_view lines) {
  int number = 0;
  std::size_t start = 0;
  // With <=, text ending in a newline yields one last empty line: for "a" plus a newline, start
  // goes 0, 2, 3 and the loop ends past size 2.
  while (start <= lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    const std::string line(lines.substr(start, end - start));
    start = end + 1;
    if (auto command = hostsim::ParseCommand(++number, line)) {
      if (!runner_->RunOne(*command)) return false;
    }
  }
  return true;
}

void PellornOutlook::Run(std::string_view lines) {
  if (!Holds(lines)) ADD_FAILURE() << runner_->Failure();
}

mevPellorn_IMPL::TAddInModule* PellornOutlook::Module() {
  // Null comes back at each step that finds nothing: no host, no slot, no object in it, or an
  // object of another class.
  if (runner_->Host() == nullptr) return nullptr;
  hostsim::AddInSlot* slot = runner_->Host()->FindAddIn(ToWide(kPellornProgID));
  if (slot == nullptr || slot->object == nullptr) return nullptr;
  auto* addin = dynamic_cast<TmevAddin*>(slot->object);
  if (addin == nullptr) return nullptr;
  return dynamic_cast<mevPellorn_IMPL::TAddInModule*>(addin->Module());
}

std::vector<std::string> PellornOutlook::HeldObjects() {
  return Host().GetSession().HeldObjects();
}

}  // namespace mev::test
