// TRegistry over the advapi32 registry functions. The wide functions are called; 8-bit strings
// are converted from and to the system code page, or UTF-8 for an object made for it.
#include "platform/os/registry.h"

#include "platform/ole/strings.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace mev::os {
namespace {

std::wstring Wide(TRegStrings strings, std::string_view text) {
  return strings == TRegStrings::Utf8 ? Utf8ToWide(text) : ToWide(text);
}

// The length is passed on, so nulls inside the text, as between the items of a list, do not cut it
// short.
std::string Narrow(TRegStrings strings, const wchar_t* text, size_t length) {
  const WideStringView wide(text, length);
  return strings == TRegStrings::Utf8 ? WideToUtf8(wide) : ToAnsi(wide);
}

// The path below the base key handed to the system: no leading backslashes.
std::wstring SubKey(TRegStrings strings, const std::string& key) {
  // "\Software\App" becomes "Software\App", and "\" becomes an empty path, which stands for the
  // base key itself.
  size_t start = 0;
  while (start < key.size() && key[start] == '\\') ++start;
  return Wide(strings, std::string_view(key).substr(start));
}

// An empty path counts as relative, so it names the open key, or the root when none is open.
bool IsRelative(const std::string& key) {
  return key.empty() || key.front() != '\\';
}

// Names can be as long as the registry allows: 255 characters for keys, 16383 for values.
constexpr DWORD kMaxKeyName = 256;
// Both sizes include the terminating null, since the enumeration calls take the buffer size with
// it and answer the length without it.
constexpr DWORD kMaxValueName = 16384;

// A value's data as the system answers it, in the form TRegValue holds: text in 8 bits.
void StoreData(TRegStrings strings, DWORD type, std::vector<uint8_t> data, TRegValue& value) {
  value.Type = type;
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
    // Counts whole UTF-16 units: an odd last byte, which the registry does not prevent, is
    // dropped.
    std::wstring text(data.size() / 2, L'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * 2);
    // Drop the terminator (and for a list, the list's own terminator after the last item's).
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    // Each item of a list keeps its own null. "a\0b\0\0" has become "a\0b\0" and stays so;
    // "a\0b\0", stored without the list's terminator, has lost the null of its last item and gets
    // it back here.
    if (type == REG_MULTI_SZ && !text.empty() && text.back() != L'\0') text.push_back(L'\0');
    const std::string narrow = Narrow(strings, text.data(), text.size());
    value.Data.assign(narrow.begin(), narrow.end());
  } else {
    value.Data = std::move(data);
  }
}

}  // namespace

// The access mask is used by OpenKey and CreateKey; the read-only paths ask for their own rights.
// No key is open yet.
TRegistry::TRegistry(uint32_t access, TRegStrings strings)
    : rootKey_(HKEY_CURRENT_USER), access_(access), strings_(strings) {}

TRegistry::~TRegistry() {
  CloseKey();
}

// The open key lies below the old root, so it is closed first. The root handle itself is not
// closed by this object.
void TRegistry::SetRootKey(HKEY root) {
  CloseKey();
  rootKey_ = root;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  // With "Software" open, "App" means Software\App, while "\App" means App directly below the
  // root. Without an open key both start at the root.
  const HKEY base = IsRelative(key) && open_ ? currentKey_ : rootKey_;
  const std::wstring sub = SubKey(strings_, key);
  HKEY opened = nullptr;
  LONG result;
  // An empty path has nothing to create, so it takes the plain open and gives a handle to the base
  // itself.
  if (canCreate && !sub.empty()) {
    result = RegCreateKeyExW(base, sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                             nullptr, &opened, nullptr);
  } else {
    result = RegOpenKeyExW(base, sub.c_str(), 0, access_, &opened);
  }
  // A failure returns before any member changes, so the key that was open stays open.
  if (result != ERROR_SUCCESS) return false;
  // The path is worked out before CloseKey clears currentPath_. The old key is also closed only
  // now because it may have been the base of the open above.
  const std::string path = ResolvePath(key);
  CloseKey();
  currentKey_ = opened;
  open_ = true;
  // Follows the rights asked for, not the canCreate argument.
  writable_ = (access_ & KEY_SET_VALUE) != 0;
  currentPath_ = path;
  return true;
}

// Asks for KEY_READ whatever access the object was made with, and does not create a missing key.
// As in OpenKey, a failure keeps the current key.
bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  const HKEY base = IsRelative(key) && open_ ? currentKey_ : rootKey_;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(base, SubKey(strings_, key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return false;
  const std::string path = ResolvePath(key);
  CloseKey();
  currentKey_ = opened;
  open_ = true;
  writable_ = false;
  currentPath_ = path;
  return true;
}

// Missing levels of the path are created too, and a key that exists already counts as success. The
// new handle is closed at once, so the current key does not change.
bool TRegistry::CreateKey(const std::string& key) {
  const HKEY base = IsRelative(key) && open_ ? currentKey_ : rootKey_;
  HKEY created = nullptr;
  if (RegCreateKeyExW(base, SubKey(strings_, key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      access_, nullptr, &created, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(created);
  return true;
}

// With no key open this only resets the state, so the destructor and the open methods can call it
// unconditionally. The root is kept for the next open.
void TRegistry::CloseKey() {
  if (open_) RegCloseKey(currentKey_);
  currentKey_ = nullptr;
  open_ = false;
  writable_ = false;
  currentPath_.clear();
}

// Registry writes reach the disk lazily; this call waits until they have.
void TRegistry::Flush() {
  if (open_) RegFlushKey(currentKey_);
}

bool TRegistry::KeyExists(const std::string& key) {
  const HKEY base = IsRelative(key) && open_ ? currentKey_ : rootKey_;
  HKEY opened = nullptr;
  // A key that exists but refuses this right is reported as missing, because every error gives
  // false.
  if (RegOpenKeyExW(base, SubKey(strings_, key).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

bool TRegistry::ValueExists(const std::string& name) {
  // With no type or data buffer the call only tests for presence. An empty name asks for the key's
  // default value.
  return open_ && RegQueryValueExW(currentKey_, Wide(strings_, name).c_str(), nullptr, nullptr,
                                   nullptr, nullptr) == ERROR_SUCCESS;
}

bool TRegistry::HasSubKeys() {
  DWORD count = 0;
  return open_ &&
         RegQueryInfoKeyW(currentKey_, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         count > 0;
}

void TRegistry::GetKeyNames(std::vector<std::string>& names) {
  names.clear();
  if (!open_) return;
  std::wstring buffer(kMaxKeyName, L'\0');
  for (DWORD index = 0;; ++index) {
    // Reset on each pass, since the call overwrites it with the length of the name it returned.
    DWORD length = kMaxKeyName;
    // Any error ends the list, not only the end of the keys, so the caller keeps the names read so
    // far.
    if (RegEnumKeyExW(currentKey_, index, buffer.data(), &length, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS) {
      break;
    }
    names.push_back(Narrow(strings_, buffer.data(), length));
  }
}

void TRegistry::GetValueNames(std::vector<std::string>& names) {
  names.clear();
  if (!open_) return;
  std::wstring buffer(kMaxValueName, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = kMaxValueName;
    // Only the name is asked for, so the size of a value's data does not matter here.
    if (RegEnumValueW(currentKey_, index, buffer.data(), &length, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS) {
      break;
    }
    names.push_back(Narrow(strings_, buffer.data(), length));
  }
}

// Reads through a second object with the same root, so that this object's open key and path stay
// as they are. True with an empty list means a key without values.
bool TRegistry::GetKeyValues(const std::string& key,
                             std::vector<std::pair<std::string, TRegValue>>& values) {
  values.clear();
  TRegistry other(KEY_READ, strings_);
  other.SetRootKey(rootKey_);
  // The leading backslash makes the resolved path absolute, so it is opened from the root.
  if (!other.OpenKeyReadOnly("\\" + ResolvePath(key))) return false;
  other.GetValues(values);
  return true;
}

bool TRegistry::ReadValue(const std::string& name, TRegValue& value) {
  if (!open_) return false;
  const std::wstring wname = Wide(strings_, name);
  DWORD type = 0;
  DWORD size = 0;
  // The first call passes no buffer and only measures the data.
  if (RegQueryValueExW(currentKey_, wname.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  std::vector<uint8_t> data(size);
  // The value can grow between the two calls; ask again until the buffer holds it.
  LONG result;
  while ((result = RegQueryValueExW(currentKey_, wname.c_str(), nullptr, &type, data.data(),
                                    &size)) == ERROR_MORE_DATA) {
    data.resize(size);
  }
  if (result != ERROR_SUCCESS) return false;
  // The value can also have shrunk since it was measured; the excess bytes are cut off before the
  // text is decoded.
  data.resize(size);
  StoreData(strings_, type, std::move(data), value);
  return true;
}

void TRegistry::GetValues(std::vector<std::pair<std::string, TRegValue>>& values) {
  values.clear();
  if (!open_) return;
  DWORD count = 0;
  DWORD longestName = 0;
  DWORD largestData = 0;
  if (RegQueryInfoKeyW(currentKey_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                       &longestName, &largestData, nullptr, nullptr) != ERROR_SUCCESS) {
    return;
  }
  // The longest name is reported without its terminator, for which the buffer needs one more
  // character.
  std::wstring name(static_cast<size_t>(longestName) + 1, L'\0');
  std::vector<uint8_t> data(largestData);
  values.reserve(count);
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    const LONG result = RegEnumValueW(currentKey_, index, name.data(), &nameLength, nullptr, &type,
                                      data.empty() ? nullptr : data.data(), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    TRegValue value;
    if (result == ERROR_SUCCESS) {
      StoreData(strings_, type, std::vector<uint8_t>(data.begin(), data.begin() + size), value);
      values.emplace_back(Narrow(strings_, name.data(), nameLength), std::move(value));
      continue;
    }
    // Any other error ends the list and keeps the values gathered so far.
    if (result != ERROR_MORE_DATA) break;
    // The value grew since the key was measured: the same one again with room for it.
    name.resize(kMaxValueName);
    // The size answered is used when it is the larger; otherwise the buffer still grows. From 100
    // bytes, a request for 1000 gives 1000 and one for 300 gives 100 * 2 + 256 = 456.
    data.resize(std::max<size_t>(size, data.size() * 2 + 256));
    // Cancels the loop's increment. At index 0 the unsigned value wraps round and the increment
    // brings it back to 0.
    --index;
  }
}

void TRegistry::WriteValue(const std::string& name, const TRegValue& value) {
  RequireOpen(name);
  // Declared outside the branch because bytes points into it until the value is written. Data that
  // is not text is written straight from the value.
  std::vector<uint8_t> raw;
  const BYTE* bytes = value.Data.data();
  size_t size = value.Data.size();
  if (value.IsText()) {
    std::wstring text = Wide(strings_, value.Text());
    // The value holds its text without the terminator that StoreData dropped, so it is put back
    // and counted in the size.
    text.push_back(L'\0');
    raw.resize(text.size() * 2);
    std::memcpy(raw.data(), text.data(), raw.size());
    bytes = raw.data();
    size = raw.size();
  }
  if (RegSetValueExW(currentKey_, Wide(strings_, name).c_str(), 0, value.Type, bytes,
                     static_cast<DWORD>(size)) != ERROR_SUCCESS) {
    throw ERegistryException("Failed to set data for '" + name + "'");
  }
}

// The text skips the 8-bit conversion, so characters outside the code page survive. "ab" is
// written as three characters, 6 bytes.
void TRegistry::WriteWideString(const std::string& name, WideStringView value) {
  RequireOpen(name);
  std::wstring text(value.begin(), value.end());
  text.push_back(L'\0');
  if (RegSetValueExW(currentKey_, Wide(strings_, name).c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(text.data()),
                     static_cast<DWORD>(text.size() * sizeof(wchar_t))) != ERROR_SUCCESS) {
    throw ERegistryException("Failed to set data for '" + name + "'");
  }
}

bool TRegistry::DeleteValue(const std::string& name) {
  return open_ && RegDeleteValueW(currentKey_, Wide(strings_, name).c_str()) == ERROR_SUCCESS;
}

// Deletes the key with all its subkeys and values. Both "" and "\" come down to an empty path and
// are refused.
bool TRegistry::DeleteKey(const std::string& key) {
  const HKEY base = IsRelative(key) && open_ ? currentKey_ : rootKey_;
  const std::wstring sub = SubKey(strings_, key);
  if (sub.empty()) return false;  // the open key or a root is not deleted through its own path
  return RegDeleteTreeW(base, sub.c_str()) == ERROR_SUCCESS;
}

}  // namespace mev::os
