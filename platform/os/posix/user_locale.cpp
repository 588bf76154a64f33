// The simulated machine's user locale for the COM runtime's text conversions: the value
// "Locale" (the LCID in hexadecimal, as Windows keeps it) under
// HKEY_CURRENT_USER\Control Panel\International. A machine without it is en-US.
//
// Conversions ask for it all the time, so it is read once and kept for as long as the user's
// hive holds what it held (the store's change stamp, which another process's save changes too).
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/com/posix/locale_data.h"
#include "platform/os/posix/registry_store.h"
#include "platform/os/registry.h"

namespace {

using mev::os::posix::TRegistryStore;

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

LCID CachedUserLocale() {
  static std::mutex mutex;
  static TRegistryStore::TChangeStamp read;
  static LCID locale = 0;
  // Taken before reading, so that a change made while reading is seen by the next conversion.
  const TRegistryStore::TChangeStamp now =
      TRegistryStore::Instance().ChangeStamp(mev::os::TRegRoot::CurrentUser);
  std::lock_guard lock(mutex);
  if (!now.Same(read)) {
    locale = ReadUserLocale();
    read = now;
  }
  return locale;
}

const bool kInstalled = [] {
  mev::com_runtime::SetUserLocaleSource(&CachedUserLocale);
  return true;
}();

}  // namespace
