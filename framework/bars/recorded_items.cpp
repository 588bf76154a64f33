/*
 * Reads the names and tags kept under the add-in key and deletes the matching objects from the
 * host. The two readers return plain lists and close the key, so removal works from its arguments
 * alone and leaves the registry as it is. Controls go before bars, because a bar is deleted only
 * once its control count is zero.
 */
#include "framework/bars/recorded_items.h"

#include <exception>

#include "framework/addin/addin_state.h"
#include "framework/addin/module.h"
#include "framework/host/host_calls.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

// Opens a record key in the current user's hive without creating it.
bool OpenRecords(os::TRegistry& reg, const std::string& key) {
  reg.SetRootKey(HKEY_CURRENT_USER);
  return reg.OpenKey(key, false);
}

std::int32_t IntegerOrZero(os::TRegistry& reg, const std::string& name) {
  // A value that cannot be read as an integer must not end the whole listing; as 0 it puts its
  // control in the first removal pass.
  try {
    return reg.ReadInteger(name);
  } catch (const std::exception&) {
    return 0;
  }
}

// Only the tag narrows the search, and one call deletes at most the first match. A tag the host no
// longer knows is passed over.
void DeleteControlTagged(hostmodel::_CommandBars* CommandBars, const std::string& tag) {
  const OleVariant found = host_calls::Call(CommandBars, "FindControl",
                                            {OleVariant::Missing(), OleVariant::Missing(),
                                             OleVariant(ToWide(tag)), OleVariant::Missing()});
  ComPtr<IDispatch> control = host_calls::DispatchOf(found);
  if (control) host_calls::Call(control.get(), "Delete", {OleVariant(false)});
}

}  // namespace

std::vector<std::string> ReadRecordedBarNames(const std::string& addInKey) {
  os::TRegistry reg;
  if (!OpenRecords(reg, addin_state::CommandBarsKey(addInKey))) return {};
  std::vector<std::string> names = reg.ValueNames();
  reg.CloseKey();
  return names;
}

std::vector<TmevControlRecord> ReadRecordedControls(const std::string& addInKey) {
  os::TRegistry reg;
  if (!OpenRecords(reg, addin_state::ControlsKey(addInKey))) return {};
  std::vector<TmevControlRecord> records;
  for (std::string& name : reg.ValueNames()) {
    const std::int32_t revision = IntegerOrZero(reg, name);
    // The revision is read before this line because the move takes the text out of name.
    records.push_back({std::move(name), revision});
  }
  reg.CloseKey();
  return records;
}

void RemoveRecordedItems(TmevCOMAddInModule& Module, hostmodel::_CommandBars* CommandBars,
                         const std::vector<TmevControlRecord>& ControlTags,
                         const std::vector<std::string>& BarNames) {
  if (CommandBars == nullptr) return;
  // Records A = 255, B = 0 and C = 3 are deleted in the order B, C, A.
  for (const TmevControlRecord& record : ControlTags) {
    if (record.Revision != kLastRemovedRecord) DeleteControlTagged(CommandBars, record.Tag);
  }
  for (const TmevControlRecord& record : ControlTags) {
    if (record.Revision == kLastRemovedRecord) DeleteControlTagged(CommandBars, record.Tag);
  }
  for (const std::string& name : BarNames) {
    ComPtr<hostmodel::CommandBar> bar = Module.FindCommandBar(ToWide(name));
    if (!bar || host_calls::Get(bar.get(), "BuiltIn").ToBool()) continue;
    const OleVariant controls = host_calls::Get(bar.get(), "Controls");
    // Counted after the deletions above, so a bar that still holds other controls stays.
    if (host_calls::Get(host_calls::DispatchOf(controls).get(), "Count").ToInt32() == 0) {
      host_calls::Call(bar.get(), "Delete");
    }
  }
}

}  // namespace mev
