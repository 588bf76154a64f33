// A registry of the test's own: on POSIX a fresh simulated machine folder for every test, on
// Windows the real registry with every key the test wrote removed again at the end (one that
// was there before gets its values back). On both, the machine folder (the hosts' profiles) is
// a fresh one of the test's own.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/com.h"
#include "platform/os/registry.h"

namespace mev::test {

// A host process runs in an initialised apartment, as Office's does; Windows refuses class
// objects otherwise.
class ScopedApartment {
 public:
  ScopedApartment() : result_(CoInitialize(nullptr)) {}
  ~ScopedApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ScopedApartment(const ScopedApartment&) = delete;
  ScopedApartment& operator=(const ScopedApartment&) = delete;
  HRESULT Result() const noexcept { return result_; }

 private:
  HRESULT result_;
};

// The folder of the running test program, where the build puts the tools and libraries.
std::filesystem::path ProgramDirectory();

class TestMachine {
 public:
  TestMachine();
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  // Writes a string value, creating the key; the key is removed at the end of the test.
  void WriteString(HKEY root, const std::string& key, const std::string& name,
                   const std::string& value);
  // Marks a key (with everything below it) for removal at the end of the test.
  void Forget(HKEY root, const std::string& key) { keys_.emplace_back(root, key); }
  // A key that the test is about to write to goes back to how the test found it: removed if
  // it was not there, otherwise with the values it had (on Windows they are the user's).
  void Keep(HKEY root, const std::string& key);

  // Reads a value; nullopt-like empty pair when the key or the value is missing.
  static bool ReadString(HKEY root, const std::string& key, const std::string& name,
                         std::string& value);
  static bool KeyExists(HKEY root, const std::string& key);

 private:
  struct KeptKey {
    HKEY root;
    std::string key;
    std::vector<std::pair<std::string, os::TRegValue>> values;
  };
  bool Marked(HKEY root, const std::string& key) const;

  std::filesystem::path dir_;
  std::vector<std::pair<HKEY, std::string>> keys_;
  std::vector<KeptKey> kept_;
};

}  // namespace mev::test
