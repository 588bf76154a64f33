// mevdoctor: why does Office not load my add-in? Reads the machine's registry (the simulated
// machine's, or on Windows the system's) and explains every add-in of every host, or the one
// named, with a suggested fix for each problem.
//
//   mevdoctor [PROGID] [--fix] [--machine DIR]
//
// --fix applies the safe fixes (LoadBehavior 2 back to 3, DisabledItems entries removed) and
// says what it did. Exit code: 0 when no problem is left, 1 when some are, 2 for a wrong
// command line or a ProgID that no host knows.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/os/machine.h"
#include "tools/mevdoctor/doctor.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mevdoctor [PROGID] [--fix] [--machine DIR]\n"
               "The simulated machine is the folder MEV_MACHINE names, else %s;\n"
               "on Windows the registry is the system's.\n",
               mev::os::MachineDirectory().string().c_str());
  return 2;
}

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> progId;
  bool fix = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fix") == 0) {
      fix = true;
    } else if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) {
      mev::os::SetMachineDirectory(argv[++i]);
    } else if (argv[i][0] == '-' || progId) {
      return Usage();
    } else {
      progId = argv[i];
    }
  }
  try {
    std::vector<mev::doctor::AddInReport> reports = mev::doctor::Diagnose(progId);
    if (progId && reports.empty()) {
      std::fprintf(stderr, "mevdoctor: no host has an add-in %s\n", progId->c_str());
      return 2;
    }
    if (fix) {
      for (const std::string& done : mev::doctor::ApplySafeFixes(reports)) {
        Print("fixed: " + done + "\n");
      }
    }
    Print(mev::doctor::Format(reports));
    size_t left = 0;
    for (const auto& r : reports) left += r.Problems();
    return left == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mevdoctor: the registry cannot be read: %s\n", e.what());
    return 1;
  }
}
