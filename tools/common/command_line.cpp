/*
 * Gives command-line tools their arguments and paths as UTF-8 and recognises their help and
 * version switches. Under Windows the text is converted from and to UTF-16; elsewhere the bytes
 * pass through unchanged.
 */
#include "tools/common/command_line.h"

#include "platform/ole/strings.h"
#include "platform/platform_info.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h after windows.h: it needs its types.
#include <shellapi.h>
#endif

namespace mev::tools {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  // Windows passes argv in the ANSI code page, which can lose characters, so the UTF-16 command
  // line is split instead. If that fails, the list stays empty.
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) {
    args.push_back(WideToUtf8(reinterpret_cast<const OLECHAR*>(wide[i])));
  }
  // The array belongs to the caller and is one block, so a single call frees the strings too.
  LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
  return args;
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  const WideString wide = Utf8ToWide(utf8);
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
  return std::filesystem::path(std::string(utf8));
#endif
}

std::string PathToUtf8(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::wstring wide = path.wstring();
  return WideToUtf8(WideString(wide.begin(), wide.end()));
#else
  return path.string();
#endif
}

namespace {

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded ('A' 65 becomes 'a' 97), so the locale plays no part and other UTF-8
    // bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool IsHelpSwitch(std::string_view arg) {
  return arg == "--help" || arg == "-h" || arg == "/?" || arg == "-?" || SameAscii(arg, "/h");
}

bool IsVersionSwitch(std::string_view arg) {
  return arg == "--version";
}

std::string VersionLine(std::string_view tool) {
  return std::string(tool) + " " + PlatformVersion() + " (" + PlatformName() + ")";
}

void UseUtf8Console() {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);
#endif
}

}  // namespace mev::tools
