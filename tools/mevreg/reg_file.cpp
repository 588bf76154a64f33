/*
 * Encodes UTF-8 text as UTF-16LE bytes and puts them on disk through a ".tmp" sibling that is
 * renamed over the target.
 */
#include "tools/mevreg/reg_file.h"

#include <fstream>

#include "platform/ole/strings.h"

namespace mev::tools {

std::string Utf16LeWithBom(std::string_view utf8) {
  const WideString wide = Utf8ToWide(utf8);
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + wide.size() * 2);
  for (const OLECHAR c : wide) {
    // Shifts give the low byte first on any host: U+20AC becomes AC 20.
    const auto unit = static_cast<uint16_t>(c);
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

bool WriteRegFile(const std::filesystem::path& path, std::string_view utf8) {
  const std::string bytes = Utf16LeWithBom(utf8);
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a failed last write.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (!ec) return true;
  // This cleanup overwrites ec, so false is returned outright.
  std::filesystem::remove(temporary, ec);
  return false;
}

}  // namespace mev::tools
