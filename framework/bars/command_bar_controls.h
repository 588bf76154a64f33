// The collection of a bar's (or a popup's) controls. Its items are of several classes, chosen
// by their kind; it owns and frees them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/bars/command_bar_control.h"
#include "platform/vcl/collection.h"

namespace mev {

class TmevCommandBarControls : public vcl::TOwnedCollection {
  MEV_VCL_CLASS(TmevCommandBarControls)

 public:
  explicit TmevCommandBarControls(vcl::TPersistent* Owner);

  // A new item of the kind's class at the end; kinds without a known class give the plain
  // control.
  TmevCommandBarControl* AddControl(int Kind);
  TmevCommandBarControl* Control(int Index) const {
    return static_cast<TmevCommandBarControl*>(Items(Index));
  }

  void Assign(vcl::TPersistent* Source) override;
  int GetAttrCount() override { return 3; }
  std::string GetAttr(int Index) override;
  std::string GetItemAttr(int Index, int ItemIndex) override;
};

// The form entries of an object that holds a mixed control collection (a bar, a popup): the
// kinds of its items ("ButtonTypes") and the items themselves ("Buttons"), created with the
// class of their kinds. Kinds holds the kinds between the reading of the two entries.
void DefineControlEntries(vcl::TFiler& Filer, TmevCommandBarControls& Controls,
                          std::vector<std::int32_t>& Kinds);

}  // namespace mev
