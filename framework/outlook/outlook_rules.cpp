/*
 * Turns the current folder or the shown item into the visible and enabled states of Outlook bars
 * and their controls. ApplyExplorerFolderRules reads the active explorer's folder by late-bound
 * calls, sets the bar's state from path and item type, and hands the type to
 * ApplyExplorerItemType, which walks the controls and their popups. ApplyInspectorItemClass makes
 * the same walk for an item's class. Nothing is remembered between calls; the results live in the
 * bars and controls.
 */
#include "framework/outlook/outlook_rules.h"

#include <exception>
#include <vector>

#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/host/host_calls.h"
#include "framework/text/locale_text.h"
#include "hostmodel/outlook.h"
#include "hostwrappers/outlook_application.h"
#include "platform/vcl/string_list.h"

namespace mev {

namespace {

// COM's true is -1, all sixteen bits set, not 1.
std::int16_t AsWordBool(bool value) {
  return value ? -1 : 0;
}

// The sets the bar of a control filters by; none when the control's bar is of another kind.
bool ExplorerBarTypes(const TmevCommandBarControl& control, TmevOLItemTypes& types) {
  const auto* bar = dynamic_cast<const TmevOlExplorerCommandbar*>(control.FBar);
  if (bar == nullptr) return false;
  types = bar->ItemTypes();
  return true;
}

bool InspectorBarClasses(const TmevCommandBarControl& control, TmevOLItemClasses& classes) {
  const auto* bar = dynamic_cast<const TmevOlInspectorCommandBar*>(control.FBar);
  if (bar == nullptr) return false;
  classes = bar->ItemTypes();
  return true;
}

// A control with any other action keeps its state, whether or not it matches.
void ApplyAction(TmevCommandBarControl& control, bool matches) {
  switch (control.olItemTypeAction()) {
    case mevOLActionShow:
      control.SetVisible(AsWordBool(matches));
      break;
    case mevOLActionEnable:
      control.SetEnabled(AsWordBool(matches));
      break;
    default:
      break;
  }
}

// The current folder of Outlook's active explorer; none when there is none or it cannot be read.
ComPtr<IDispatch> ActiveFolder(TmevCOMAddInModule* module) {
  // Any failure here reads as no folder, which gives the folder rules an empty path.
  try {
    TOutlookApplication* outlook = module != nullptr ? module->OutlookApp() : nullptr;
    if (outlook == nullptr) return {};
    const ComPtr<hostmodel::outlook::_Explorer> explorer = outlook->ActiveExplorer();
    if (!explorer) return {};
    return host_calls::DispatchOf(host_calls::Get(explorer.get(), "CurrentFolder"));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// Walks up the parents, then joins the names backwards: "Inbox" followed by "Mailbox" becomes
// "Mailbox\Inbox".
WideString GetFolderPath(IDispatch* Folder) {
  std::vector<WideString> names;  // from the folder up to its store
  try {
    ComPtr<IDispatch> folder(Folder);
    while (folder) {
      names.push_back(host_calls::Get(folder.get(), "Name").ToWideString());
      // Above a store's root folder is the name space, which is no folder.
      const ComPtr<IDispatch> parent =
          host_calls::DispatchOf(host_calls::Get(folder.get(), "Parent"));
      // Query gives null both for a parent that is no folder and for no parent at all, and either
      // ends the loop.
      folder = host_calls::Query<hostmodel::outlook::MAPIFolder>(parent.get());
    }
  } catch (const std::exception&) {
    // What was read so far is the path.
  }
  WideString path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) path.push_back(OLECHAR('\\'));
    path.append(*it);
  }
  return path;
}

// Bit n stands for item type n: a set of 5 (binary 101) holds types 0 and 2, but not 1. The range
// test comes first because shifting by a negative or too large count is undefined.
bool ItemTypeInSet(int Value, TmevOLItemTypes Types) {
  return Value >= hostmodel::outlook::olMailItem &&
         Value <= hostmodel::outlook::olDistributionListItem && (Types & (1u << Value)) != 0;
}

// The bits count positions in OLItemClassValues, not Outlook's class numbers. olMail stands at
// index 8, so bit 256 admits it.
bool ItemClassInSet(int Value, TmevOLItemClasses Classes) {
  for (std::size_t i = 0; i < OLItemClassValues.size(); ++i) {
    if ((Classes & (1u << i)) != 0 && OLItemClassValues[i] == Value) return true;
  }
  return false;
}

// A line must equal the whole path; naming a parent folder does not cover its subfolders.
bool FolderNamesHold(const vcl::TStrings& Lines, const WideString& Path) {
  // The path goes through the 8-bit text that the lines hold.
  const WideString wanted = LocaleUpperCase(ToWide(ToAnsi(Path)));
  for (int i = 0; i < Lines.Count(); ++i) {
    if (LocaleUpperCase(ToWide(Lines.Get(i))) == wanted) return true;
  }
  return false;
}

void ApplyExplorerItemType(int ItemType, TmevCommandBarControls& Controls) {
  for (int i = 0; i < Controls.Count(); ++i) {
    TmevCommandBarControl& control = *Controls.Control(i);
    TmevOLItemTypes barTypes = 0;
    // A control with the bar's own set is skipped together with its popup contents. One on a bar
    // of another kind has no set to compare with and is always tested.
    if (ExplorerBarTypes(control, barTypes) && control.olExplorerItemTypes() == barTypes) continue;
    ApplyAction(control, ItemTypeInSet(ItemType, control.olExplorerItemTypes()));
    if (TmevCommandBarControls* nested = control.NestedControls()) {
      ApplyExplorerItemType(ItemType, *nested);
    }
  }
}

// Must stay in step with ApplyExplorerItemType: the same skip, action and descent, but with class
// sets, whose bits are positions in a table.
void ApplyInspectorItemClass(int ItemClass, TmevCommandBarControls& Controls) {
  for (int i = 0; i < Controls.Count(); ++i) {
    TmevCommandBarControl& control = *Controls.Control(i);
    TmevOLItemClasses barClasses = 0;
    if (InspectorBarClasses(control, barClasses) && control.olInspectorItemTypes() == barClasses) {
      continue;
    }
    ApplyAction(control, ItemClassInSet(ItemClass, control.olInspectorItemTypes()));
    if (TmevCommandBarControls* nested = control.NestedControls()) {
      ApplyInspectorItemClass(ItemClass, *nested);
    }
  }
}

void ApplyExplorerFolderRules(TmevOlExplorerCommandbar& Bar) {
  TmevCOMAddInModule* module = Bar.Module();
  const ComPtr<IDispatch> folder = ActiveFolder(module);
  const WideString path = folder ? GetFolderPath(folder.get()) : WideString();
  // Needed beside itemType because 0 is itself a valid type, olMailItem.
  bool typeKnown = false;
  int itemType = 0;
  if (folder) {
    try {
      itemType = host_calls::Get(folder.get(), "DefaultItemType").ToInt32();
      typeKnown = true;
    } catch (const std::exception& e) {
      // The error is only reported; the path rules below still apply.
      if (module != nullptr) module->DoError(e);
    }
  }
  // Each rule that applies overwrites the one before; a built-in bar keeps its own state.
  if (!Bar.IsBuiltIn()) {
    // This comparison is exact, letter case included, unlike the one for FolderNames. As the last
    // rule wins, a path missing from FolderNames disables the bar, yet a matching item type
    // enables it again.
    if (!Bar.FolderName().empty()) Bar.SetEnabled(AsWordBool(Bar.FolderName() == path));
    if (Bar.FolderNames()->Count() > 0) {
      Bar.SetEnabled(AsWordBool(FolderNamesHold(*Bar.FolderNames(), path)));
    }
    if (typeKnown) Bar.SetEnabled(AsWordBool(ItemTypeInSet(itemType, Bar.ItemTypes())));
  }
  // Runs for built-in bars too, which are shown or hidden by the enabled state they already have.
  Bar.SetVisible(Bar.Enabled());
  // Without a known type the controls keep their present state.
  if (typeKnown) ApplyExplorerItemType(itemType, *Bar.Controls());
}

}  // namespace mev
