// The collection of a bar's (or a popup's) controls. Its items are of several classes, chosen
// by their kind; it owns and frees them.
#pragma once

#include <string>

#include "framework/command_bar_control.h"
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

}  // namespace mev
