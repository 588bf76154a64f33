#pragma once
// The keys that the runs of a sweep may change in a registry they share (the system's, under
// Windows): the add-in keys of the scenario's hosts with the add-ins' own records below them,
// Office's resiliency keys, Excel's options (its list of automation add-ins), the keys that the
// scenario's lines write, and the COM classes with their type libraries and interfaces.
// Kept before the sweep and put back after a run that did not end normally, so that a crash
// leaves no add-in registered and no host disabling it.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/scenario/scenario.h"
#include "platform/os/reg_names.h"

namespace mev::mevhost {

class RegistrySnapshot {
 public:
  // Reads what the scenario's runs may change.
  static RegistrySnapshot Take(const std::vector<hostsim::Command>& scenario);
  // Puts back every kept key that differs; answers how many were put back.
  size_t Restore() const;

 private:
  // A key kept whole: its .reg text, empty when it was not there.
  struct Tree {
    os::TRegFullPath key;
    std::string text;
  };
  // A key whose subkeys the runs may add or change: the subkeys there were, some of them
  // whole. A subkey added since goes.
  struct Child {
    std::string name;                 // as the registry spells it
    std::optional<std::string> text;  // kept whole, or only its name
  };
  struct Parent {
    os::TRegFullPath key;
    std::map<std::string, Child> children;  // by the folded name
  };

  // The key, or the first of its ancestors that is missing, whole.
  void KeepTree(const os::TRegFullPath& key);
  // The names of the key's subkeys, and (`whole`) each subkey whole; nullptr when the key is
  // missing, which is then kept as a tree.
  Parent* KeepParent(const os::TRegFullPath& key, bool whole);
  // One subkey of a parent kept by name only, kept whole after all.
  static void KeepChild(Parent* parent, const std::string& name);

  std::vector<Tree> trees_;
  std::deque<Parent> parents_;  // a parent stays where it is while others are added
};

}  // namespace mev::mevhost
