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
#include "framework/buildup/learnt_controls.h"
#include "framework/buildup/tag_set.h"
#include "hostmodel/office.h"
#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevCOMAddInModule;

struct TmevBuildPassState {
  // Identities of the collections whose records were swept.
  std::vector<ComPtr<IUnknown>> swept;

  // The add-in's key (GetAddInKey), made once for the factory and host it was made for.
  const void* keyFactory = nullptr;
  int keyHost = -1;
  std::string addInKey;

  // Whether FindBar indexes the collection's bars.
  bool indexBars = true;

  // The bars of one collection as the module's FindCommandBar matches them: by Name upper-cased
  // in ASCII letters, or by NameLocal upper-cased by the locale; the lowest index wins.
  ComPtr<IUnknown> indexed;
  std::vector<ComPtr<hostmodel::CommandBar>> bars;
  std::unordered_map<std::string, std::size_t> byName;
  std::unordered_map<WideString, std::size_t> byNameLocal;

  // The add-in's own controls (Id 1) of one collection by type and tag, learnt with one
  // FindControls per type: what a search by tag over all bars can find, without one search of
  // every control per control. A type whose learning failed is searched control by control.
  ComPtr<IUnknown> learntIn;
  std::unordered_map<int, TmevLearntControls> learnt;
  std::unordered_set<int> unlearnable;
  // The tags of a type that more than one learnt control carries.
  std::unordered_map<int, std::unordered_set<WideString>> repeated;
  // The tags that have a record of a placed control, read once.
  bool recordsKnown = false;
  TmevTagSet recorded;

  // The host Controls (and, for a popup, its CommandBar) of the bar or popup placed into last.
  ComPtr<IUnknown> placingInto;
  ComPtr<IDispatch> placingControls;
  ComPtr<IDispatch> placingContainer;
};

class TmevBuildPass {
 public:
  // A pass inside a pass is the outer one. A pass that builds one bar reads no index of the
  // bars (IndexBars false): its one lookup is cheaper without.
  explicit TmevBuildPass(TmevCOMAddInModule& Module, bool IndexBars = true);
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
// lookup); without a pass or an index, FindCommandBar through the kept lookup (bar_lookup.h).
ComPtr<hostmodel::CommandBar> FindBar(TmevCOMAddInModule& Module, const WideString& Name);
// A bar that the pass added to the collection, with the names it now has.
void NoteAddedBar(TmevCOMAddInModule& Module, const ComPtr<hostmodel::CommandBar>& Bar,
                  const WideString& Name, const WideString& NameLocal);
// The host's major version (GetHostVersion), read once per module and host.
int HostVersion(TmevCOMAddInModule& Module);
// The module's GetAddInKey, made once per pass (every control's record is under it); empty
// without a module. The reference lasts until the next call.
const std::string& AddInKey(const TmevCOMAddInModule* Module);
// The pass reads the bars' names again at its next lookup.
void ForgetBars(TmevCOMAddInModule& Module);

// FindControlByTag (all bars) through the pass's learnt controls; without a pass, the module's
// own search. A tag that was not learnt is asked for only when a record says that a control of
// it was placed before (it may be no custom control now). KnownCustom tells whether the answer
// is one of the add-in's own controls (Id 1), so that nobody needs to read its Id.
ComPtr<IDispatch> FindControlByTag(TmevCOMAddInModule& Module, int ControlType, WideStringView Tag,
                                   bool* KnownCustom = nullptr);
// A control that the pass added, so that a later search of its tag finds it.
void NoteAddedControl(TmevCOMAddInModule& Module, int ControlType, WideStringView Tag,
                      IDispatch* Control);

// The host control to delete for one of the add-in's own controls (Id 1) of a bar being removed:
// the bar's own control of that type and tag, else one on any bar. Through the pass's learnt
// controls when the tag is on one learnt control only (the two searches would find that one);
// without a pass, a tag that is repeated or the search fails, the two searches themselves.
ComPtr<IDispatch> FindControlToRemove(TmevCOMAddInModule& Module, hostmodel::CommandBar* Bar,
                                      int ControlType, WideStringView Tag);
// A control that was deleted from the host: its tag is searched for again if asked for.
void ForgetControl(TmevCOMAddInModule& Module, int ControlType, WideStringView Tag);

// The host's Controls of a host bar or popup (Place) and the bar that holds them (for a popup
// its CommandBar), read once while the pass places into the same one.
struct TPlacingTarget {
  ComPtr<IDispatch> controls;
  ComPtr<IDispatch> container;
};
TPlacingTarget PlacingTarget(TmevCOMAddInModule& Module, IDispatch* Place, bool IsPopup);

}  // namespace build_pass

}  // namespace mev
