/*
 * Keeps one referenced control per tag, at the position in FControls that FTags gives the tag, so
 * the two must grow together. Erase only empties the slot, which keeps the other positions right.
 * Add refills an empty slot but never replaces a control.
 */
#include "framework/buildup/learnt_controls.h"

namespace mev {

bool TmevLearntControls::Add(WideStringView Tag, IDispatch* Control) {
  // Room first, so that nothing fails once the tag is in.
  if (FControls.size() == FControls.capacity()) FControls.reserve(FControls.size() * 2 + 16);
  bool added = false;
  const std::size_t at = FTags.Add(Tag, &added);
  if (added) {
    FControls.emplace_back(Control);
    return true;
  }
  if (FControls[at]) return false;
  FControls[at] = ComPtr<IDispatch>(Control);
  return true;
}

bool TmevLearntControls::Erase(WideStringView Tag) {
  const std::size_t at = FTags.Find(Tag);
  if (at == TmevTagSet::kNone || !FControls[at]) return false;
  FControls[at] = nullptr;
  return true;
}

IDispatch* TmevLearntControls::Find(WideStringView Tag) const {
  const std::size_t at = FTags.Find(Tag);
  return at == TmevTagSet::kNone ? nullptr : FControls[at].get();
}

}  // namespace mev
