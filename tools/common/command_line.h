#pragma once
// What every tool does with its command line: the arguments as UTF-8 (on Windows from the wide
// command line, so that paths outside the ANSI code page arrive whole), paths made from them,
// and the switches that all tools answer alike.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mev::tools {

// argv[1..] as UTF-8. On Windows argv is ignored in favour of GetCommandLineW.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A path from UTF-8 text, whatever the platform's narrow code page.
std::filesystem::path PathFromUtf8(std::string_view utf8);
// The path as UTF-8, for messages.
std::string PathToUtf8(const std::filesystem::path& path);

// --help, -h, /?, /h (any case for the slash forms).
bool IsHelpSwitch(std::string_view arg);
// --version.
bool IsVersionSwitch(std::string_view arg);

// "NAME VERSION (PLATFORM)", the line --version prints.
std::string VersionLine(std::string_view tool);

// Makes the console show UTF-8 output as text (Windows); nothing elsewhere.
void UseUtf8Console();

}  // namespace mev::tools
