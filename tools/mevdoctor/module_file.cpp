/*
 * Tells a library's format and bitness from its headers, without loading it. ReadModuleFile reads
 * the first 64 bytes and, for a PE file, six more at the place these name.
 */
#include "tools/mevdoctor/module_file.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace mev::doctor {
namespace {

// Little-endian: F8 00 00 00 gives 248. The caller must have four bytes from `at` on. The cast
// keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t U16(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Reads `n` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::ifstream& in, std::streamoff offset, size_t n, std::vector<unsigned char>& out) {
  // The buffer has n bytes even on failure. clear() is needed because a stream left in a failed
  // state by a short read would not seek.
  out.assign(n, 0);
  in.clear();
  in.seekg(offset);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

}  // namespace

ModuleFile ReadModuleFile(const std::filesystem::path& path) {
  ModuleFile file;
  std::error_code ec;
  // With the error code a path that cannot be examined does not throw; it is treated like a
  // missing file, as is a directory.
  if (!std::filesystem::is_regular_file(path, ec)) return file;
  file.format = ModuleFile::Format::kUnknown;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head;
  // 64 bytes are just enough for the four-byte offset at 0x3C.
  if (!ReadAt(in, 0, 64, head)) return file;
  if (head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') {
    file.format = ModuleFile::Format::kElf;
    file.bits = head[4] == 2 ? 64 : head[4] == 1 ? 32 : 0;
    file.machine = "ELF " + std::to_string(file.bits) + "-bit";
    return file;
  }
  if (head[0] != 'M' || head[1] != 'Z') return file;
  // The DOS header names where the PE header starts; its machine field says the bitness.
  const uint32_t peAt = U32(head, 0x3C);
  std::vector<unsigned char> pe;
  // Six bytes cover the four-byte signature and the two-byte machine field after it.
  if (!ReadAt(in, peAt, 6, pe) || pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) {
    return file;
  }
  file.format = ModuleFile::Format::kPe;
  switch (U16(pe, 4)) {
    case 0x014C:
      file.bits = 32;
      file.machine = "x86";
      break;
    case 0x8664:
      file.bits = 64;
      file.machine = "x64";
      break;
    case 0xAA64:
      file.bits = 64;
      file.machine = "ARM64";
      break;
    case 0x01C4:
      file.bits = 32;
      file.machine = "ARM";
      break;
    default:
      file.machine = "an unknown machine";
  }
  return file;
}

}  // namespace mev::doctor
