// A second process for the registry tests: it uses the registry of the machine folder given
// as its first argument ("-" for the default, and on Windows the real registry).
//   registry_child MACHINE set KEY NAME TEXT      write a string
//   registry_child MACHINE expect KEY NAME TEXT   exit 0 when the string is there, else 1
//   registry_child MACHINE fill KEY PREFIX COUNT  COUNT integers, each written and saved alone
//   registry_child MACHINE crash KEY NAME TEXT    write a string and die in the middle of saving
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/os/machine.h"
#include "platform/os/registry.h"

#ifndef _WIN32
#include <unistd.h>

#include "platform/os/posix/registry_store.h"
#endif

int main(int argc, char** argv) {
  using namespace mev::os;
  if (argc < 3) return 2;
  const std::string machine = argv[1];
  const std::string command = argv[2];
  if (machine != "-") SetMachineDirectory(machine);
  try {
    TRegistry reg;
    if (command == "set" && argc == 6) {
      if (!reg.OpenKey(argv[3], true)) return 1;
      reg.WriteString(argv[4], argv[5]);
      reg.CloseKey();
      return 0;
    }
    if (command == "expect" && argc == 6) {
      if (!reg.OpenKeyReadOnly(argv[3])) return 1;
      return reg.ValueExists(argv[4]) && reg.ReadString(argv[4]) == argv[5] ? 0 : 1;
    }
    if (command == "fill" && argc == 6) {
      const int count = std::atoi(argv[5]);
      for (int i = 0; i < count; ++i) {
        if (!reg.OpenKey(argv[3], true)) return 1;
        reg.WriteInteger(std::string(argv[4]) + std::to_string(i), i);
        reg.CloseKey();
      }
      return 0;
    }
#ifndef _WIN32
    if (command == "crash" && argc == 6) {
      posix::TRegistryStore::Instance().SetSaveHookForTesting(
          [](const auto&, const auto&) { _exit(3); });
      if (!reg.OpenKey(argv[3], true)) return 1;
      reg.WriteString(argv[4], argv[5]);
      reg.CloseKey();
      return 0;  // not reached: the save dies before its rename
    }
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "registry_child: %s\n", e.what());
    return 4;
  }
  std::fprintf(stderr, "registry_child: bad arguments\n");
  return 2;
}
