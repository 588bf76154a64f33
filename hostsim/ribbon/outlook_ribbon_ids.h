#pragma once
// The ribbon ID of an Outlook inspector, by the kind of item it shows and whether the item
// is being written (a new mail or post) or read.
#include <string>
#include <string_view>

namespace mev::hostsim {

std::string OutlookInspectorRibbonId(std::string_view kindWord, bool compose);

}  // namespace mev::hostsim
