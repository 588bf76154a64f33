// Lookups of command bars and controls in the host's command bar collection.
#include "framework/addin/module.h"
#include "framework/host/host_calls.h"
#include "framework/text/locale_text.h"

namespace mev {

namespace {

// Only a to z change, so the result does not depend on the user's locale; other bytes of the ANSI
// text are compared as they are.
std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Each caller runs this inside its own try, so an error raised while unpacking the result is
// handled like a failed search.
ComPtr<hostmodel::CommandBarControl> AsControl(const OleVariant& found) {
  return host_calls::Query<hostmodel::CommandBarControl>(host_calls::DispatchOf(found).get());
}

}  // namespace

// Has no try of its own, unlike the control lookups below: a failing host call reaches the caller.
// An empty result means no collection or no match.
ComPtr<hostmodel::CommandBar> TmevCOMAddInModule::FindCommandBar(const WideString& Name) {
  if (!CommandBars) CommandBars = GetCommandBars();
  if (!CommandBars) return {};
  const std::string wantedName = AsciiUpper(ToAnsi(Name));
  const WideString wantedLocal = LocaleUpperCase(Name);
  const int count = host_calls::Get(CommandBars.get(), "Count").ToInt32();
  // The host counts its items from 1, so the last index is count itself: three bars are items 1, 2
  // and 3.
  for (int i = 1; i <= count; ++i) {
    ComPtr<IDispatch> bar =
        host_calls::DispatchOf(host_calls::Get(CommandBars.get(), "Item", {OleVariant(i)}));
    if (!bar) continue;
    // The first match wins. Searching for "standard" finds a bar named "Standard" without reading
    // its NameLocal, which is asked for only when Name differs.
    if (AsciiUpper(ToAnsi(host_calls::Get(bar.get(), "Name").ToWideString())) == wantedName ||
        LocaleUpperCase(host_calls::Get(bar.get(), "NameLocal").ToWideString()) == wantedLocal) {
      return host_calls::Query<hostmodel::CommandBar>(bar.get());
    }
  }
  return {};
}

ComPtr<hostmodel::CommandBarControl> TmevCOMAddInModule::FindBarControlByID(
    hostmodel::CommandBar* Bar, int ControlType, int ID) {
  if (Bar == nullptr) return {};
  try {
    // The arguments go by position: type, ID, tag, visible, recursive. The final true extends the
    // search to the bar's submenus.
    return AsControl(
        host_calls::Call(Bar, "FindControl",
                         {OleVariant(ControlType), OleVariant(ID), OleVariant::Missing(),
                          OleVariant::Missing(), OleVariant(true)}));
  } catch (const std::exception&) {
    return {};
  }
}

ComPtr<hostmodel::CommandBarControl> TmevCOMAddInModule::FindBarControlByTag(
    hostmodel::CommandBar* Bar, int ControlType, WideStringView Tag, bool* Failed) {
  // Cleared before the null check, so a null Bar reads as "not found" and not as a failure; only
  // an exception sets it.
  if (Failed != nullptr) *Failed = false;
  if (Bar == nullptr) return {};
  try {
    return AsControl(host_calls::Call(Bar, "FindControl",
                                      {OleVariant(ControlType), OleVariant::Missing(),
                                       OleVariant(Tag), OleVariant::Missing(), OleVariant(true)}));
  } catch (const std::exception&) {
    if (Failed != nullptr) *Failed = true;
    return {};
  }
}

ComPtr<hostmodel::CommandBarControl> TmevCOMAddInModule::FindControlByID(int ControlType, int ID) {
  try {
    // Fetched inside the try because GetCommandBars can throw on its Outlook path.
    if (!CommandBars) CommandBars = GetCommandBars();
    if (!CommandBars) return {};
    return AsControl(host_calls::Call(
        CommandBars.get(), "FindControl",
        {OleVariant(ControlType), OleVariant(ID), OleVariant::Missing(), OleVariant::Missing()}));
  } catch (const std::exception&) {
    return {};
  }
}

ComPtr<hostmodel::CommandBarControl> TmevCOMAddInModule::FindControlByTag(int ControlType,
                                                                          WideStringView Tag,
                                                                          bool* Failed) {
  if (Failed != nullptr) *Failed = false;
  try {
    if (!CommandBars) CommandBars = GetCommandBars();
    if (!CommandBars) {
      // Having no collection counts as a failure here, so the caller can tell "could not search"
      // from "searched and found nothing".
      if (Failed != nullptr) *Failed = true;
      return {};
    }
    // The collection's FindControl takes no recursive argument, hence four arguments where a bar
    // gets five.
    return AsControl(host_calls::Call(
        CommandBars.get(), "FindControl",
        {OleVariant(ControlType), OleVariant::Missing(), OleVariant(Tag), OleVariant::Missing()}));
  } catch (const std::exception&) {
    if (Failed != nullptr) *Failed = true;
    return {};
  }
}

}  // namespace mev
