/*
 * Keeps the simulated machine's settings in one text file, read afresh for each query and
 * rewritten whole for each change. A missing file reads as no settings, because the stream then
 * yields no lines.
 */
#include "hostsim/resiliency/machine_settings.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/os/machine.h"

namespace mev::hostsim {
namespace {

constexpr char kCostPerCall[] = "cost per call";

std::filesystem::path SettingsFile() {
  return os::MachineDirectory() / "machine.txt";
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::map<std::string, std::string> ReadSettings() {
  std::map<std::string, std::string> settings;
  std::ifstream in(SettingsFile());
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || Trim(line).starts_with('#')) continue;
    // The first '=' splits the line, so a value may contain more of them; of two lines with the
    // same name the later wins.
    settings[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  return settings;
}

}  // namespace

double MachineCostPerCallMs() {
  const auto settings = ReadSettings();
  const auto it = settings.find(kCostPerCall);
  if (it == settings.end()) return 0;
  std::istringstream in(it->second);
  double ms = 0;
  // A value that is no number or below zero is no cost.
  if (!(in >> ms) || ms < 0) return 0;
  return ms;
}

void SetMachineCostPerCallMs(double ms) {
  // Starts from what the file holds, so that changing the cost keeps the other names.
  auto settings = ReadSettings();
  std::ostringstream value;
  value << ms;
  settings[kCostPerCall] = value.str();
  std::filesystem::create_directories(SettingsFile().parent_path());
  // Written beside the old file and renamed over it, so a failed write leaves the old settings in
  // place; the inner block closes the stream before the rename.
  const std::filesystem::path temporary = SettingsFile().string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& [name, text] : settings) out << name << " = " << text << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, SettingsFile());
}

}  // namespace mev::hostsim
