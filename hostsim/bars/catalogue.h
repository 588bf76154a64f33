#pragma once
// The built-in command bars and controls a host starts with, per window kind: each bar with
// its position and visibility, each control with its ID, type, caption and face. Reset takes
// a built-in control back to these values; Controls.Add(Id:=n) copies the control with ID n.
#include <string>
#include <string_view>
#include <vector>

#include "hostmodel/office.h"

namespace mev::hostsim {

// What kind of bar it is: Office's MsoBarType, which hostmodel does not name.
enum BarType : int { kNormalBar = 0, kMenuBar = 1, kPopupBar = 2 };

struct BuiltInControlDef {
  int id = 0;
  int type = hostmodel::msoControlButton;  // MsoControlType
  std::string caption;
  int faceId = 0;
  std::string tooltip;                      // empty: the caption without its accelerator
  std::vector<BuiltInControlDef> children;  // popups
};

struct BuiltInBarDef {
  std::string name;
  int position = hostmodel::msoBarTop;  // MsoBarPosition
  bool visible = true;
  int type = kNormalBar;  // BarType
  std::vector<BuiltInControlDef> controls;
};

// The window kinds a host has bars for. Most hosts have only the main window; Outlook's main
// window is its explorer, and its inspectors have bars of their own.
enum class WindowKind { kMain, kInspector };

struct HostCatalogue {
  std::vector<BuiltInBarDef> bars;
};

// `host` is the host's key ("excel", "word", ...).
const HostCatalogue& CatalogueFor(std::string_view host, WindowKind kind);

// The built-in control with this ID anywhere in the host's catalogues, or nullptr.
const BuiltInControlDef* FindBuiltInControl(std::string_view host, int id);

}  // namespace mev::hostsim
