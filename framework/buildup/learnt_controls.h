// The add-in's own controls of one type in a command bar collection, by tag, as a build pass
// learns them: the tags in one set (one buffer, slots by hash) and the controls in one array
// beside it. A search for a tag that is not there reads one run of slots, and adding a control
// allocates nothing of its own, so that the index costs the same per control at a hundred
// controls as at a hundred thousand, and is freed in a few blocks at the end of the build.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/buildup/tag_set.h"
#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevLearntControls {
 public:
  // The first control of a tag stays: a later one of the same tag is not kept (false), unless
  // the first was forgotten.
  bool Add(WideStringView Tag, IDispatch* Control);
  // The control of the tag, or null.
  IDispatch* Find(WideStringView Tag) const;
  // Forgets the control of the tag (the tag stays, without a control); false when there was
  // none.
  bool Erase(WideStringView Tag);
  std::size_t Count() const noexcept { return FControls.size(); }

 private:
  TmevTagSet FTags;
  std::vector<ComPtr<IDispatch>> FControls;  // by the tag's position
};

}  // namespace mev
