// The simulated machine's user locale for the COM runtime's text conversions: the value
// "Locale" (the LCID in hexadecimal, as Windows keeps it) under
// HKEY_CURRENT_USER\Control Panel\International. A machine without it is en-US.
#include <cstdlib>
#include <string>

#include "platform/com/posix/locale_data.h"
#include "platform/os/registry.h"

namespace {

LCID ReadUserLocale() {
  try {
    mev::os::TRegistry reg(mev::os::kKeyRead);
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.SetSaveOnClose(false);  // reading saves nothing of anyone else's
    if (!reg.OpenKeyReadOnly("\\Control Panel\\International")) return 0;
    const std::string text = reg.ReadString("Locale");
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    return end && *end == '\0' && !text.empty() ? static_cast<LCID>(value) : 0;
  } catch (...) {  // a damaged hive: conversions go on in the default locale
    return 0;
  }
}

const bool kInstalled = [] {
  mev::com_runtime::SetUserLocaleSource(&ReadUserLocale);
  return true;
}();

}  // namespace
