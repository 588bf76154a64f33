#pragma once
// The user acting on a control of the Ribbon: the host calls the add-in's onAction or
// onChange, as Office does, and shows what the user did until the control is invalidated.
// Raises std::runtime_error when the control does not take the action.
#include <string>

#include "hostsim/ribbon/ribbon_view.h"

namespace mev::hostsim {

void ClickRibbon(RibbonHost& ribbon, const ShownControl& control);
void ToggleRibbon(RibbonHost& ribbon, const ShownControl& control);
void TypeRibbon(RibbonHost& ribbon, const ShownControl& control, const std::string& text);
// The n-th item, from 1.
void ChooseRibbon(RibbonHost& ribbon, const ShownControl& control, int n);

}  // namespace mev::hostsim
