#pragma once
// .reg files as regedit writes them: "Windows Registry Editor Version 5.00" text in UTF-16LE
// with a byte order mark. Reading takes both this and UTF-8 (platform/os/reg_text.h).
#include <filesystem>
#include <string>
#include <string_view>

namespace mev::tools {

// The UTF-8 text as UTF-16LE bytes after the byte order mark FF FE.
std::string Utf16LeWithBom(std::string_view utf8);

// Writes the text as above, beside the target first and then renamed over it, so that a
// failed write leaves the old file whole. False when it cannot be written.
bool WriteRegFile(const std::filesystem::path& path, std::string_view utf8);

}  // namespace mev::tools
