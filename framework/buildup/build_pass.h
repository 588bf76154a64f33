// A build pass: while a loop builds several bars into one command bar collection (the
// start-up's, a window's), what every bar build would otherwise read again is read once: the
// host's bars by name, the tags that the module's bars hold, and the records of controls that
// the design no longer holds. The design must not change while a pass lives, and only the
// pass's own builds may add bars to the collection.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/bars/bar_records.h"
#include "hostmodel/office.h"
#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevCOMAddInModule;

struct TmevBuildPassState {
  // The tags of every control of the module's bars, popups included.
  bool tagsKnown = false;
  std::unordered_set<WideString> tagsInUse;
  // Identities of the collections whose records were swept.
  std::vector<ComPtr<IUnknown>> swept;

  // The host's major version, read once.
  int hostVersion = 0;

  // The bars of one collection as the module's FindCommandBar matches them: by Name upper-cased
  // in ASCII letters, or by NameLocal upper-cased by the locale; the lowest index wins.
  ComPtr<IUnknown> indexed;
  std::vector<ComPtr<hostmodel::CommandBar>> bars;
  std::unordered_map<std::string, std::size_t> byName;
  std::unordered_map<WideString, std::size_t> byNameLocal;
};

class TmevBuildPass {
 public:
  // A pass inside a pass is the outer one.
  explicit TmevBuildPass(TmevCOMAddInModule& Module);
  ~TmevBuildPass();
  TmevBuildPass(const TmevBuildPass&) = delete;
  TmevBuildPass& operator=(const TmevBuildPass&) = delete;

 private:
  TmevCOMAddInModule& FModule;
  bar_records::TDeferredWrites FDeferred;
  std::unique_ptr<TmevBuildPassState> FState;  // none when an outer pass holds the state
};

namespace build_pass {

// FindCommandBar through the pass's index of the module's CommandBars (read at the first
// lookup); without a pass, FindCommandBar itself.
ComPtr<hostmodel::CommandBar> FindBar(TmevCOMAddInModule& Module, const WideString& Name);
// A bar that the pass added to the collection, with the names it now has.
void NoteAddedBar(TmevCOMAddInModule& Module, const ComPtr<hostmodel::CommandBar>& Bar,
                  const WideString& Name, const WideString& NameLocal);
// The host's major version (GetHostVersion), read once per pass.
int HostVersion(TmevCOMAddInModule& Module);
// The pass reads the bars' names again at its next lookup.
void ForgetBars(TmevCOMAddInModule& Module);

}  // namespace build_pass

}  // namespace mev
