// Putting the module's command bars and built-in control hooks into the host, and taking
// them out again. The bar, control and hook components carry the work of each step; a module
// without such components (the only kind so far) has nothing to build, connect or remove.
#include "framework/module.h"

namespace mev {

void TmevCOMAddInModule::BuildCommandBars() {}

void TmevCOMAddInModule::RestoreExplorerBarPositions() {}

void TmevCOMAddInModule::SaveExplorerBarPositions() {}

void TmevCOMAddInModule::ConnectWindowCommandBars() {}

void TmevCOMAddInModule::ReleaseBuiltInControls() {}

void TmevCOMAddInModule::RemoveCommandBars() {}

}  // namespace mev
