#pragma once
// TRegistry: access to the registry through one open key at a time, in the manner of the
// Delphi class of that name. On Windows it is a thin layer over the advapi32 registry functions;
// on POSIX it works over the hive files of the simulated machine (platform/os/posix).
//
// Key paths that start with a backslash are absolute (below RootKey); others are relative to
// the open key, or to RootKey when no key is open. Names compare without regard to letter case
// and keep the case they were created with. 8-bit strings (paths, names, text data) are UTF-8 on
// POSIX; on Windows they are the system code page unless the object is made with
// TRegStrings::Utf8, which a tool whose command line arrives as UTF-8 uses to reach any name.
//
// Reads and writes of values raise ERegistryException when they fail (a missing value, a value
// of another type, no open key, a key opened read-only). ReadString of a missing value answers
// the empty string, as the Delphi class does. Opening, existence tests and deletions answer
// false instead.
//
// On POSIX a change is on disk once its key is closed (CloseKey, opening another key, the
// destructor) or after Flush; until then other processes do not see it, while every TRegistry
// object of this process does at once. Between processes the change saved last wins. Any
// operation raises ERegistryException when a hive file it needs is damaged; CloseKey and Flush
// raise when the save fails, and the changes stay pending for the next save (the destructor
// swallows the error; what is still pending at exit is saved then).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ole/strings.h"
#include "platform/os/registry_error.h"
#include "platform/os/registry_value.h"

#if defined(_WIN32)
#include <windows.h>
#elif __has_include("platform/com/com.h")
#include "platform/com/com.h"
#endif

#if !defined(_WIN32) && !defined(HKEY_CURRENT_USER)
// The predefined root keys under their Windows names and values.
struct HKEY__;
typedef HKEY__* HKEY;
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#endif

namespace mev::os {

// Access rights (the values of the Windows access masks).
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = 0x20006;
inline constexpr uint32_t kKeyAllAccess = 0xF003F;

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// What a registry object's 8-bit strings are on Windows (on POSIX they are UTF-8 either way).
enum class TRegStrings { SystemCodePage, Utf8 };

class TRegistry {
 public:
  explicit TRegistry(uint32_t access = kKeyAllAccess,
                     TRegStrings strings = TRegStrings::SystemCodePage);
  ~TRegistry();  // closes the open key
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return rootKey_; }
  void SetRootKey(HKEY root);  // closes the open key; only the three predefined roots
  uint32_t Access() const { return access_; }
  void SetAccess(uint32_t access) { access_ = access; }

  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  bool CreateKey(const std::string& key);  // creates the key without opening it
  void CloseKey();
  bool IsOpen() const { return open_; }
  // The open key's path below RootKey, without a leading backslash.
  const std::string& CurrentPath() const { return currentPath_; }
  // Writes what is pending to disk (POSIX) or flushes the open key (Windows).
  void Flush();
  // Whether closing a key saves (the default). A program that changes many keys in one go
  // (mevreg import) turns it off and calls Flush once at the end.
  bool SaveOnClose() const { return saveOnClose_; }
  void SetSaveOnClose(bool save) { saveOnClose_ = save; }

  bool KeyExists(const std::string& key);
  bool ValueExists(const std::string& name);
  bool HasSubKeys();
  void GetKeyNames(std::vector<std::string>& names);
  void GetValueNames(std::vector<std::string>& names);
  // Every value of the open key with its data, in one pass (none when no key is open): a reader
  // of a whole key asks once instead of once per value.
  void GetValues(std::vector<std::pair<std::string, TRegValue>>& values);
  // The same for a key that need not be open (relative to the open key, as OpenKey takes it),
  // without opening it; false when it does not exist.
  bool GetKeyValues(const std::string& key, std::vector<std::pair<std::string, TRegValue>>& values);
  std::vector<std::string> KeyNames() {
    std::vector<std::string> n;
    GetKeyNames(n);
    return n;
  }
  std::vector<std::string> ValueNames() {
    std::vector<std::string> n;
    GetValueNames(n);
    return n;
  }

  TRegDataType GetDataType(const std::string& name);
  int GetDataSize(const std::string& name);  // -1 when the value does not exist

  std::string ReadString(const std::string& name);
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  // A string value from UTF-16: on Windows written as it is, where the 8-bit strings would
  // lose what the system code page lacks (a path in another script).
  void WriteWideString(const std::string& name, WideStringView value);
  int32_t ReadInteger(const std::string& name);
  void WriteInteger(const std::string& name, int32_t value);
  bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
  void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
  // Copies at most size bytes of a binary value; answers the number of bytes copied.
  int ReadBinaryData(const std::string& name, void* buffer, int size);
  std::vector<uint8_t> ReadBinaryData(const std::string& name);
  void WriteBinaryData(const std::string& name, const void* buffer, int size);
  void WriteBinaryData(const std::string& name, const std::vector<uint8_t>& data) {
    WriteBinaryData(name, data.data(), static_cast<int>(data.size()));
  }

  // Any value with its type, as it is stored.
  bool ReadValue(const std::string& name, TRegValue& value);
  void WriteValue(const std::string& name, const TRegValue& value);

  bool DeleteValue(const std::string& name);
  bool DeleteKey(const std::string& key);  // with everything below it

 private:
  std::string ResolvePath(const std::string& key) const;  // the full path below RootKey
  void RequireOpen(const std::string& name) const;
  void Put(const std::string& name, const TRegValue& value);
  TRegValue Get(const std::string& name);  // raises when the value does not exist
  void SaveUnlessKeyOpen();                // POSIX: what Windows shows other processes at once

  HKEY rootKey_;
  uint32_t access_;
  bool open_ = false;
  bool writable_ = false;
  std::string currentPath_;
  bool saveOnClose_ = true;
#ifdef _WIN32
  TRegStrings strings_;
  HKEY currentKey_ = nullptr;
#endif
};

}  // namespace mev::os
