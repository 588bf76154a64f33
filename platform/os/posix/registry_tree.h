#pragma once
// The in-memory form of one hive: a tree of keys with their values, indexed by folded names,
// and the operations that change it. A change is also recorded as a TRegOp so that it can be
// applied again to a fresher copy of the hive read from disk.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/registry_value.h"

namespace mev::os::posix {

struct TRegNode {
  struct TEntry {
    std::string Name;  // as written
    TRegValue Value;
  };
  std::string Name;                                       // as created
  std::map<std::string, std::unique_ptr<TRegNode>> Keys;  // by folded name
  std::map<std::string, TEntry> Values;                   // by folded name

  TRegNode* Find(const std::vector<std::string>& path);
  TRegNode* FindOrCreate(const std::vector<std::string>& path);
  bool Remove(const std::vector<std::string>& path);  // the key at path with its subtree
};

struct TRegOp {
  enum class TKind { CreateKey, SetValue, DeleteValue, DeleteKey };
  TKind Kind;
  std::vector<std::string> Path;
  std::string Name;
  TRegValue Value;
};

// Applies an operation; keys on the way are created as needed, so that a change made here is
// never lost because another process removed its key in the meantime.
void ApplyOp(TRegNode& root, const TRegOp& op);

// Throws RegTextError for a key name that no key may have (a NUL or another control character).
void CheckKeyNames(const std::vector<std::string>& path, int line);

// Reads a hive file's text. rootName is the hive's root ("HKEY_CURRENT_USER"); every key of the
// file must lie below it, and a marked file must end with its end line. Throws RegTextError.
std::unique_ptr<TRegNode> ParseHive(std::string_view text, std::string_view rootName);
// The text of a hive file, marked with its generation.
std::string SerializeHive(const TRegNode& root, std::string_view rootName, uint64_t generation = 1);

}  // namespace mev::os::posix
