#pragma once
// What the command bar objects need from the application they belong to: its version, the
// application object for Parent/Application, the user-visible effects of a click (built-in
// actions, macros, routing to an add-in), and the walk over every bar of every window.
#include <functional>
#include <string>

#include "hostsim/object/text.h"
#include "platform/com/com.h"

namespace mev::hostsim {

class Control;
class CommandBars;

class BarHost {
 public:
  virtual ~BarHost() = default;
  virtual int MajorVersion() const = 0;
  virtual std::string HostName() const = 0;
  // The application object (not AddRef'd); nullptr once the host is gone.
  virtual IDispatch* ApplicationDispatch() = 0;
  // A line of the transcript ("Excel runs the built-in action Save").
  virtual void Note(const std::string& line) = 0;
  // OnAction "!<ProgID>": the add-in is loaded when it is not, before the click reaches it.
  virtual void EnsureAddInLoaded(const WString& progId) = 0;
  // Every CommandBars collection of every open window, main window first.
  virtual void ForEachCommandBars(const std::function<void(CommandBars&)>& fn) = 0;
};

}  // namespace mev::hostsim
