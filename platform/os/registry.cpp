// The parts of TRegistry that are the same on every platform: paths and the typed reads and
// writes over ReadValue and WriteValue of the backend.
#include "platform/os/registry.h"

#include <cstring>

#include "platform/os/reg_names.h"

namespace mev::os {
namespace {

// Raised when a value is missing and also when it does not fit the caller's buffer; WrongType is
// for a value that exists with an unsuitable type or length.
[[noreturn]] void GetFailed(const std::string& name) {
  throw ERegistryException("Failed to get data for '" + name + "'");
}
[[noreturn]] void WrongType(const std::string& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}

}  // namespace

// Splitting and joining also normalizes the path by dropping leading, doubled and trailing
// backslashes. With "Software\x" open, "a\\b\" gives "Software\x\a\b", "\a" gives "a", and an
// empty key gives the open key itself.
std::string TRegistry::ResolvePath(const std::string& key) const {
  const bool absolute = !key.empty() && key.front() == '\\';
  if (absolute || !open_ || currentPath_.empty()) return JoinKeyPath(SplitKeyPath(key));
  return JoinKeyPath(SplitKeyPath(currentPath_ + "\\" + key));
}

// A key opened read-only fails in the same way as no open key, with the same message.
void TRegistry::RequireOpen(const std::string& name) const {
  if (!open_ || !writable_) throw ERegistryException("Failed to set data for '" + name + "'");
}

// The typed writes all pass through here, so the check for an open, writable key runs before the
// backend is asked to write.
void TRegistry::Put(const std::string& name, const TRegValue& value) {
  RequireOpen(name);
  WriteValue(name, value);
}

TRegValue TRegistry::Get(const std::string& name) {
  TRegValue value;
  if (!ReadValue(name, value)) GetFailed(name);
  return value;
}

// The answer rdUnknown covers a missing value as well as types without a counterpart, such as
// kRegMultiSz and kRegQword; ValueExists or GetDataSize tells them apart.
TRegDataType TRegistry::GetDataType(const std::string& name) {
  TRegValue value;
  if (!ReadValue(name, value)) return TRegDataType::rdUnknown;
  switch (value.Type) {
    case kRegSz:
      return TRegDataType::rdString;
    case kRegExpandSz:
      return TRegDataType::rdExpandString;
    case kRegDword:
      return TRegDataType::rdInteger;
    case kRegBinary:
      return TRegDataType::rdBinary;
    default:
      return TRegDataType::rdUnknown;
  }
}

int TRegistry::GetDataSize(const std::string& name) {
  TRegValue value;
  if (!ReadValue(name, value)) return -1;
  // Strings count their terminator, as the registry reports them.
  return static_cast<int>(value.Data.size() + (value.IsText() ? 1 : 0));
}

std::string TRegistry::ReadString(const std::string& name) {
  TRegValue value;
  if (!ReadValue(name, value)) return {};
  // Only a missing value reads as empty; one of another type raises, and that includes
  // kRegMultiSz.
  if (value.Type != kRegSz && value.Type != kRegExpandSz) WrongType(name);
  return value.Text();
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  Put(name, TRegValue::String(value));
}

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  Put(name, TRegValue::String(value, kRegExpandSz));
}

#if !defined(_WIN32)
// 8-bit strings are UTF-8 here: nothing is lost on the way.
void TRegistry::WriteWideString(const std::string& name, WideStringView value) {
  WriteString(name, WideToUtf8(value));
}
#endif

int32_t TRegistry::ReadInteger(const std::string& name) {
  const TRegValue value = Get(name);
  // The length is checked along with the type because the four bytes are indexed directly below.
  if (value.Type != kRegDword || value.Data.size() != 4) WrongType(name);
  const uint32_t n = value.Data[0] | (value.Data[1] << 8) | (value.Data[2] << 16) |
                     (static_cast<uint32_t>(value.Data[3]) << 24);
  // Keeps the bit pattern, so the -1 that WriteInteger stores as 0xFFFFFFFF comes back as -1.
  return static_cast<int32_t>(n);
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) {
  Put(name, TRegValue::Dword(static_cast<uint32_t>(value)));
}

std::vector<uint8_t> TRegistry::ReadBinaryData(const std::string& name) {
  TRegValue value = Get(name);
  // Refuses just the types that have their own typed reads. Others, such as kRegMultiSz and
  // kRegQword, are handed out as raw bytes.
  if (value.Type == kRegSz || value.Type == kRegExpandSz || value.Type == kRegDword) {
    WrongType(name);
  }
  return std::move(value.Data);
}

int TRegistry::ReadBinaryData(const std::string& name, void* buffer, int size) {
  const std::vector<uint8_t> data = ReadBinaryData(name);
  // A buffer that is too small is a failure, not a silent truncation.
  if (size < 0 || data.size() > static_cast<size_t>(size)) GetFailed(name);
  // An empty value copies nothing, so a null buffer with size 0 is acceptable for it.
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return static_cast<int>(data.size());
}

void TRegistry::WriteBinaryData(const std::string& name, const void* buffer, int size) {
  // A null buffer is allowed only with size 0, which stores an empty binary value.
  if (size < 0 || (size > 0 && !buffer)) {
    throw ERegistryException("Failed to set data for '" + name + "'");
  }
  Put(name, TRegValue::Binary(buffer, static_cast<size_t>(size)));
}

}  // namespace mev::os
