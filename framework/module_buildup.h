// The steps of the module's command bar build-up that others reuse: the lookup of a control's
// tag in a design, and a build pass that lets a loop over several bars (the start-up's, a
// window's) look up the tags in use and sweep the records of removed controls only once.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevCOMAddInModule;
class TmevCommandBarControls;

// Whether the collection holds, directly or inside popups at any depth, a control whose stored
// OfficeTag is Tag.
bool ControlTagExists(const TmevCommandBarControls& Controls, const WideString& Tag);

// What a build pass has learnt: the tags that the module's bars hold, and the command bar
// collections whose orphan records were swept already.
struct TmevOrphanSweep {
  bool tagsKnown = false;
  std::unordered_set<WideString> tagsInUse;
  std::vector<ComPtr<IUnknown>> swept;  // identities of the command bar collections
};

// While one lives, the module's bar builds share one sweep; a pass inside a pass is the outer
// one. The design must not change while it lives.
class TmevBuildPass {
 public:
  explicit TmevBuildPass(TmevCOMAddInModule& Module);
  ~TmevBuildPass();
  TmevBuildPass(const TmevBuildPass&) = delete;
  TmevBuildPass& operator=(const TmevBuildPass&) = delete;

 private:
  TmevCOMAddInModule& FModule;
  std::unique_ptr<TmevOrphanSweep> FSweep;  // none when an outer pass holds the sweep
};

}  // namespace mev
