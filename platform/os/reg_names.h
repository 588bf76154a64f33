#pragma once
// Names and paths of registry keys: comparison without regard to letter case, path splitting
// and root key names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mev::os {

// The form of a name under which the registry compares it: letters upper-cased (ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic), so "Software" and "SOFTWARE" name the same key.
std::string FoldName(std::string_view utf8);
bool SameName(std::string_view a, std::string_view b);

// Splits "a\b\c" into its components; empty components (doubled or trailing backslashes) are
// skipped.
std::vector<std::string> SplitKeyPath(std::string_view path);
std::string JoinKeyPath(const std::vector<std::string>& parts, size_t first = 0);

// The three roots that the registry offers.
enum class TRegRoot { CurrentUser, LocalMachine, ClassesRoot };
// "HKEY_CURRENT_USER" or "HKCU" (any case), and likewise for the other roots.
std::optional<TRegRoot> ParseRootName(std::string_view name);
const char* RootName(TRegRoot root);

// A full key path such as "HKCU\Software\x": its root and the path below it.
struct TRegFullPath {
  TRegRoot Root;
  std::string Path;
};
std::optional<TRegFullPath> ParseFullKeyPath(std::string_view text);

// Replaces invalid UTF-8 sequences by U+FFFD (as the platform's conversions do); valid text
// comes back unchanged.
std::string SanitizeUtf8(std::string_view text);

}  // namespace mev::os
