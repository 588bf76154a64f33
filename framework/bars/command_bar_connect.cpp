// The bar's operations over all its controls: taking them out of the host, and attaching the
// bar and its controls to what already exists there.
#include <exception>

#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/save_clipboard.h"
#include "framework/buildup/build_pass.h"
#include "framework/host/host_calls.h"
#include "platform/ole/scope_exit.h"

namespace mev {

void TmevCommandBar::RemoveBar() {
  FHostBar = FModule != nullptr ? FModule->FindCommandBar(CommandBarName())
                                : ComPtr<hostmodel::CommandBar>();
  for (int i = FControls->Count() - 1; i >= 0; --i) FControls->Control(i)->RemoveStep(*this);
  ReleaseBar();
}

void TmevCommandBar::ConnectBar() {
  if (FModule == nullptr) return;
  TSaveClipboard keeper;
  const auto restore = MakeScopeExit([&keeper]() noexcept {
    try {
      keeper.Restore();
    } catch (...) {
      // A clipboard that cannot be put back does not stop the connection.
    }
  });
  if (build_pass::HostVersion(*FModule) == 9) keeper.Save();
  // The window tracking has just looked the bar up by name and kept the answer.
  FHostBar = build_pass::FindBar(*FModule, FCommandBarName);
  for (int i = 0; i < FControls->Count(); ++i) {
    TmevCommandBarControl* control = FControls->Control(i);
    const int type = ControlKindInfo(control->ControlKind()).controlType;
    const WideStringView tag = control->StoredOfficeTag();
    bool barFailed = false;
    bool allFailed = false;
    ComPtr<IDispatch> found(FModule->FindBarControlByTag(FHostBar.get(), type, tag, &barFailed));
    if (!found) found = FModule->FindControlByTag(type, tag, &allFailed);
    if (!found) {
      // Both searches answered Nothing: placing the control would only ask the same again. After
      // a failed search it asks once more, and may find the control rather than add a second.
      const TmevCommandBarControl* before = FModule->FSoughtInVain;
      if (!barFailed && !allFailed) FModule->FSoughtInVain = control;
      const auto sought =
          MakeScopeExit([this, before]() noexcept { FModule->FSoughtInVain = before; });
      PlaceControl(*control, *this, nullptr);
      found = FModule->FindControlByTag(type, tag);
    }
    control->ConnectStep(found.get());
  }
}

}  // namespace mev
