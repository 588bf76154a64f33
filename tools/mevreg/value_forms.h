#pragma once
// Registry values in the forms reg.exe uses: the data column of `query`, the data of `add /t
// TYPE /d DATA`, and the type names of /t.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/os/registry_value.h"

namespace mev::tools {

// DATA that does not fit its type; the message says why.
class BadData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_BINARY, REG_NONE (any case);
// nullopt for another name.
std::optional<uint32_t> TypeByName(std::string_view name);

// The data column: text as it is (control characters escaped), REG_MULTI_SZ items joined by
// \0, REG_DWORD and REG_QWORD as 0x... in hex, everything else as hex digits. String data is
// UTF-8.
std::string ShowData(const os::TRegValue& value);

// The value that `add /t TYPE /d DATA [/s SEPARATOR]` writes (UTF-8 text). DWORD and QWORD take
// decimal or 0x hex; BINARY and NONE hex digits. Raises BadData.
os::TRegValue ParseData(uint32_t type, std::string_view data, std::string_view separator);

}  // namespace mev::tools
