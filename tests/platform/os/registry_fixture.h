#pragma once
// A registry of its own for every test: on POSIX a fresh machine folder, on Windows a unique
// key under HKCU\Software\mevAddInTests (and one under each Software\Classes) that is deleted
// afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/machine.h"
#include "platform/os/registry.h"

#ifdef _WIN32
#include <process.h>
#define MEV_TEST_PID _getpid()
#else
#include <unistd.h>
#define MEV_TEST_PID getpid()
#endif

namespace mev::os::testing {

inline std::string UniqueName(const char* prefix) {
  static std::atomic<int> counter{0};
  return std::string(prefix) + std::to_string(MEV_TEST_PID) + "_" + std::to_string(++counter);
}

// A file's bytes, empty when it is not there.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteAll(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FId = UniqueName("t");
#ifndef _WIN32
    FMachine = std::filesystem::temp_directory_path() / ("mev-registry-" + FId);
    std::filesystem::remove_all(FMachine);
    SetMachineDirectory(FMachine);
#endif
  }

  void TearDown() override {
#ifdef _WIN32
    TRegistry reg;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      reg.SetRootKey(root);
      reg.DeleteKey(Base());
      reg.DeleteKey("\\Software\\Classes\\" + ClassName());
    }
#else
    try {
      SetMachineDirectory({});
    } catch (const ERegistryException&) {
      // A test that left a damaged hive behind: the folder goes away all the same.
    }
    std::filesystem::remove_all(FMachine);
#endif
  }

  // The test's own key below every root, as an absolute path.
  std::string Base() const {
    return "\\Software\\mevAddInTests\\" + FId;
  }
  // The test's own class key name below HKEY_CLASSES_ROOT.
  std::string ClassName() const {
    return "mevAddInTests." + FId;
  }
  std::filesystem::path HiveFile(const char* root = "HKEY_CURRENT_USER") const {
    return FMachine / "registry" / (std::string(root) + ".reg");
  }

  std::string FId;
  std::filesystem::path FMachine;
};

}  // namespace mev::os::testing
