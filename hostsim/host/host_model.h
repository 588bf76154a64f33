#pragma once
// A host's own object model beside the common application: Outlook's windows and folders,
// Word's documents, the other hosts' application events. OfficeHost makes one for its host
// when it is created (MakeHostModel, defined with the models) and consults it when it starts
// and quits; the scenario runner hands it the actions that only this host knows.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostsim/object/session.h"

namespace mev::hostsim {

class Application;
class HostObject;
class OfficeHost;
struct Token;

class HostModel {
 public:
  virtual ~HostModel() = default;
  // The Application object of a starting host.
  virtual Ref<Application> CreateApplication() = 0;
  // Opens the windows of the start mode; false leaves it to the host (its main window).
  virtual bool OpenStartWindows(bool /*automation*/) { return false; }
  // After every add-in heard OnStartupComplete.
  virtual void Started() {}
  // Before the add-ins hear OnBeginShutdown.
  virtual void BeginQuit() {}
  // After the add-ins are gone: the model lets go of its objects.
  virtual void Ended() {}
  // The object of the active window that Ribbon callbacks get as their control's Context;
  // none leaves it to the host (a Window of the application).
  virtual Ref<HostObject> ActiveWindowObject();
  // A scenario line of this host's own (ReadHostAction read it); raises
  // std::runtime_error when the action cannot be done or the expectation does not hold.
  virtual void Act(const std::vector<Token>& /*line*/) {
    throw std::runtime_error("this host does not know the action");
  }
};

// The model of the host, nullptr for a host with none.
std::unique_ptr<HostModel> MakeHostModel(OfficeHost& host);

}  // namespace mev::hostsim
