#pragma once
// The words after a verb of mevreg, read as reg.exe reads them: positional arguments, and the
// switches that verb knows (/v NAME, /ve, /s, ...), in any order and letter case, with '/' or
// '-'. A word that is no known switch is positional, so POSIX paths such as /tmp/x.reg stay
// file names.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mev::tools {

// A switch that a verb knows: its name without the slash, and whether a word follows it.
struct SwitchSpec {
  std::string_view name;  // "v", "ve", "reg:32"
  bool takesValue;
};

class BadSwitches : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Switches {
 public:
  // Raises BadSwitches for a switch given twice or missing its word.
  Switches(const std::vector<std::string>& words, const std::vector<SwitchSpec>& known);

  const std::vector<std::string>& Positional() const noexcept { return positional_; }
  bool Has(std::string_view name) const { return values_.count(std::string(name)) != 0; }
  // The word after the switch; nullopt when it was not given.
  std::optional<std::string> Value(std::string_view name) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace mev::tools
