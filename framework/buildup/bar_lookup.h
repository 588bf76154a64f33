// A lookup of a host bar by name, kept while its caller goes on with that bar: the Outlook
// window tracking finds an inspector's or explorer's bar by name, then connects or builds it,
// and the connection or build looks the same name up once more. Nothing changes the window's
// bars in between, so the second answer is the first; every host bar read again is a round
// trip into Outlook while it opens an item. A bar added by the build-up drops what is kept.
#pragma once

#include "hostmodel/office.h"
#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevCOMAddInModule;

struct TmevBarLookupState {
  ComPtr<IUnknown> in;  // the identity of the collection searched; none while nothing is kept
  WideString name;
  ComPtr<hostmodel::CommandBar> bar;  // none when no bar has the name
};

// Keeps the module's bar lookups while it lives. One inside another is the outer one.
class TmevBarLookup {
 public:
  explicit TmevBarLookup(TmevCOMAddInModule& Module);
  ~TmevBarLookup();
  TmevBarLookup(const TmevBarLookup&) = delete;
  TmevBarLookup& operator=(const TmevBarLookup&) = delete;

 private:
  TmevCOMAddInModule& FModule;
  TmevBarLookupState FState;
  bool FOwns = false;
};

namespace bar_lookup {

// The module's FindCommandBar, answered from the kept lookup of the same name in the same
// collection when there is one.
ComPtr<hostmodel::CommandBar> Find(TmevCOMAddInModule& Module, const WideString& Name);
// The collection's bars changed: the next lookup asks the host.
void Forget(TmevCOMAddInModule& Module) noexcept;

}  // namespace bar_lookup

}  // namespace mev
