#pragma once
// What a server file is, from its header: a Windows PE image (its machine: 32 or 64 bits) or
// an ELF shared object (its class), so that the doctor can tell whether a host of the other
// bitness could ever load it.
#include <filesystem>
#include <string>

namespace mev::doctor {

struct ModuleFile {
  enum class Format { kMissing, kUnknown, kPe, kElf };
  Format format = Format::kMissing;
  int bits = 0;         // 32 or 64; 0 when it cannot be told
  std::string machine;  // "x86", "x64", "ARM64", "ELF 64-bit", ...
};

ModuleFile ReadModuleFile(const std::filesystem::path& path);

}  // namespace mev::doctor
