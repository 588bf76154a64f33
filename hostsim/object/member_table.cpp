/*
 * Keeps members in one list with two indexes into it, by lower-cased name and by DISPID.
 */
#include "hostsim/object/member_table.h"

#include <string>

namespace mev::hostsim {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

void MemberTable::Add(MemberDef def) {
  const std::string key = Lower(def.name);
  if (auto it = byName_.find(key); it != byName_.end()) {
    // A derived class redefines a base member: it keeps the base's DISPID.
    def.id = members_[it->second].id;
    // Replacing in place keeps the position, so both indexes still lead to the new definition.
    members_[it->second] = std::move(def);
    return;
  }
  byName_.emplace(key, members_.size());
  // Both entries store the position the member is about to take, so they must be made before
  // push_back.
  byId_.emplace(def.id, members_.size());
  members_.push_back(std::move(def));
}

const MemberDef* MemberTable::Find(std::string_view name) const noexcept {
  try {
    auto it = byName_.find(Lower(name));
    return it == byName_.end() ? nullptr : &members_[it->second];
  } catch (...) {
    // Lower allocates; a failure there reads as an unknown name.
    return nullptr;
  }
}

const MemberDef* MemberTable::Find(DISPID id) const noexcept {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &members_[it->second];
}

}  // namespace mev::hostsim
