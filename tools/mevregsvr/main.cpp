// mevregsvr: registers and unregisters in-process COM servers, with regsvr32's switches, exit
// codes and messages. Messages go to the console (standard output, failures to standard
// error) instead of message boxes; /s silences them and leaves the exit code.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/strings.h"
#include "tools/common/command_line.h"
#include "tools/common/escaped_text.h"
#include "tools/mevregsvr/server_library.h"

namespace {

using mev::tools::Escaped;

// regsvr32's exit codes.
constexpr int kOk = 0;
constexpr int kBadArguments = 1;
constexpr int kOleInitFailed = 2;
constexpr int kLoadFailed = 3;
constexpr int kEntryNotFound = 4;
constexpr int kEntryFailed = 5;

constexpr const char* kUsage =
    "usage: mevregsvr [/s] [/u] [/i[:cmdline]] [/n] DLL...\n"
    "  /s            silent: print nothing, the exit code tells\n"
    "  /u            unregister (DllUnregisterServer)\n"
    "  /i[:cmdline]  call DllInstall(TRUE, cmdline), with /u DllInstall(FALSE, cmdline)\n"
    "  /n            do not call DllRegisterServer or DllUnregisterServer; use with /i\n"
    "  /?, -h, --help  this text;  --version  the version\n"
    "Exit codes: 0 success, 1 bad arguments, 2 OleInitialize failed, 3 a library failed to\n"
    "load, 4 an entry point was not found, 5 an entry point failed.\n";

// The parsed command line. installCommandLine stays empty for a plain /i, and libraries keep the
// order in which they were given, which is also the order they run in.
struct Options {
  bool silent = false;
  bool unregister = false;
  bool install = false;
  bool skipRegistration = false;
  std::string installCommandLine;
  std::vector<std::string> libraries;
};

// A switch letter of regsvr32: "/s", "-s", "/S"; nullopt for anything that is no switch.
std::optional<char> SwitchLetter(const std::string& arg) {
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return std::nullopt;
  char c = arg[1];
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return c;
}

// nullopt, with the reason printed, for a wrong command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  bool switchesEnd = false;
  for (const std::string& arg : args) {
    // After "--" a word is no longer read as a switch, so a library named /s can still be given.
    const std::optional<char> letter = switchesEnd ? std::nullopt : SwitchLetter(arg);
    // A library path may start with '/' on POSIX: only the known switches are switches.
    if (letter && arg.size() == 2 && *letter == 's') {
      o.silent = true;
    } else if (letter && arg.size() == 2 && *letter == 'u') {
      o.unregister = true;
    } else if (letter && arg.size() == 2 && *letter == 'n') {
      o.skipRegistration = true;
    } else if (letter && *letter == 'i' && (arg.size() == 2 || arg[2] == ':')) {
      o.install = true;
      // Skips the three characters of "/i:", so "/i:user" leaves "user" and "/i:" leaves an empty
      // string.
      if (arg.size() > 2) o.installCommandLine = arg.substr(3);
    } else if (arg == "--") {
      switchesEnd = true;
    } else if (letter && (arg[0] == '-' || arg.size() == 2)) {
      // Reached by an unmatched word that starts with '-' or is '/' and one character: "-x.dll"
      // and "/q" are refused, while "/q.dll" goes on to the libraries.
      std::fprintf(stderr, "mevregsvr: unknown switch %s\n%s", Escaped(arg).c_str(), kUsage);
      return std::nullopt;
    } else {
      o.libraries.push_back(arg);
    }
  }
  // With /n alone there would be no entry point left to call.
  if (o.skipRegistration && !o.install) {
    std::fprintf(stderr, "mevregsvr: /n must be used with /i\n%s", kUsage);
    return std::nullopt;
  }
  if (o.libraries.empty()) {
    std::fprintf(stderr, "mevregsvr: no DLL given\n%s", kUsage);
    return std::nullopt;
  }
  return o;
}

std::string HexCode(HRESULT hr) {
  char buffer[16];
  // Going through uint32_t keeps a negative code from being sign-extended where long has 64 bits,
  // so E_FAIL prints as 0x80004005.
  std::snprintf(buffer, sizeof buffer, "0x%08lx",
                static_cast<unsigned long>(static_cast<uint32_t>(hr)));
  return buffer;
}

// The description of the calling thread's error information, or empty.
std::string ErrorInfoText() {
  IErrorInfo* info = nullptr;
  // Compared with S_OK because GetErrorInfo answers S_FALSE, a success code, when there is no
  // error object. A successful call also takes the object off the thread, so the text can be
  // fetched only once per failure.
  if (GetErrorInfo(0, &info) != S_OK || !info) return {};
  BSTR description = nullptr;
  std::string text;
  if (SUCCEEDED(info->GetDescription(&description)) && description) {
    text = mev::WideToUtf8(description);
    // The caller owns the returned BSTR as well as the interface, and frees both.
    SysFreeString(description);
  }
  info->Release();
  return text;
}

// Runs the entry points of one library at a time and turns each outcome into a message and an exit
// code. Call and Install look an entry point up and invoke it, then hand its HRESULT to Report, or
// go to NotFound when the lookup gives null. Failure messages pass through Fail, the one place
// that applies /s to them, so the exit code is the same with or without it.
class Registrar {
 public:
  explicit Registrar(const Options& options) : options_(options) {}

  // Runs the entry points of one library in regsvr32's order: registration, then DllInstall;
  // when undoing, DllInstall first, then the unregistration.
  int Run(const std::string& library) {
    const std::string shown = Escaped(library);
    // Stays loaded until Run returns. Entry points need that, and so does Report, since the error
    // object it reads may be implemented inside the library.
    mev::tools::ServerLibrary loaded(mev::tools::PathFromUtf8(library));
    if (!loaded.Loaded()) {
      Fail("The module \"" + shown + "\" failed to load.\n" + Escaped(loaded.Error()));
      return kLoadFailed;
    }
    const char* registration = options_.unregister ? "DllUnregisterServer" : "DllRegisterServer";
    if (options_.install && options_.unregister) {
      // A failed DllInstall(FALSE) ends the run here, before DllUnregisterServer is called.
      if (const int code = Install(loaded, shown); code != kOk) return code;
    }
    if (!options_.skipRegistration) {
      // Runs for both directions; `registration` already names the right entry point.
      if (const int code = Call(loaded, shown, registration); code != kOk) return code;
    }
    if (options_.install && !options_.unregister) {
      if (const int code = Install(loaded, shown); code != kOk) return code;
    }
    return kOk;
  }

 private:
  int Call(const mev::tools::ServerLibrary& loaded, const std::string& shown, const char* name) {
    const auto entry = loaded.Find<mev::tools::RegistrationEntry>(name);
    if (!entry) return NotFound(shown, name);
    // Clears what an earlier call left on this thread; otherwise Report could add an old
    // description to a new failure.
    SetErrorInfo(0, nullptr);
    return Report(entry(), shown, name);
  }

  int Install(const mev::tools::ServerLibrary& loaded, const std::string& shown) {
    const auto entry = loaded.Find<mev::tools::InstallEntry>("DllInstall");
    if (!entry) return NotFound(shown, "DllInstall");
    SetErrorInfo(0, nullptr);
    // A named local, so that the buffer behind c_str() lives through the call. Without a command
    // line DllInstall gets an empty string, not null.
    const mev::WideString commandLine = mev::Utf8ToWide(options_.installCommandLine);
    const HRESULT hr = entry(options_.unregister ? 0 : 1, commandLine.c_str());
    return Report(hr, shown, options_.unregister ? "DllInstall(FALSE)" : "DllInstall(TRUE)");
  }

  int NotFound(const std::string& shown, const char* name) {
    Fail("The module \"" + shown + "\" was loaded but the entry-point " + name +
         " was not found.\nMake sure that \"" + shown +
         "\" is a valid DLL or OCX file and then "
         "try again.");
    return kEntryNotFound;
  }

  // Any success code counts, S_FALSE included. On failure the message grows in steps: the HRESULT
  // in hex, the system's text for it, then the description the server left through SetErrorInfo.
  int Report(HRESULT hr, const std::string& shown, const std::string& name) {
    if (SUCCEEDED(hr)) {
      if (!options_.silent) std::printf("%s in %s succeeded.\n", name.c_str(), shown.c_str());
      return kOk;
    }
    std::string text = "The module \"" + shown + "\" was loaded but the call to " + name +
                       " failed with error code " + HexCode(hr) + ".";
    const std::string system = mev::WideToUtf8(mev::SysErrorMessage(hr));
    if (!system.empty()) text += "\n" + Escaped(system);
    const std::string info = ErrorInfoText();
    // A server may set the system's own text as its description; it is then not printed twice.
    if (!info.empty() && info != system) text += "\n" + Escaped(info);
    Fail(text);
    return kEntryFailed;
  }

  void Fail(const std::string& text) {
    if (!options_.silent) std::fprintf(stderr, "mevregsvr: %s\n", text.c_str());
  }

  // Held by reference, so the Options must outlive the Registrar; main keeps them until it
  // returns.
  const Options& options_;
};

}  // namespace

int main(int argc, char** argv) {
  mev::tools::UseUtf8Console();
  const std::vector<std::string> args = mev::tools::Utf8Arguments(argc, argv);
  // Looked for before parsing, so a help switch anywhere wins even when the other words are wrong.
  for (const std::string& arg : args) {
    if (mev::tools::IsHelpSwitch(arg)) {
      std::fputs(kUsage, stdout);
      return kOk;
    }
  }
  // Counts only when it stands alone; beside other words, --version reaches ParseOptions and is
  // refused as an unknown switch.
  if (args.size() == 1 && mev::tools::IsVersionSwitch(args[0])) {
    std::printf("%s\n", mev::tools::VersionLine("mevregsvr").c_str());
    return kOk;
  }
  const std::optional<Options> options = ParseOptions(args);
  if (!options) return kBadArguments;

  const HRESULT init = OleInitialize(nullptr);
  // S_FALSE, meaning that OLE was already initialized on this thread, passes as success and still
  // needs the OleUninitialize below. A failed call must not be balanced, hence the direct return.
  if (FAILED(init)) {
    if (!options->silent) {
      std::fprintf(stderr, "mevregsvr: OleInitialize failed with error code %s.\n",
                   HexCode(init).c_str());
    }
    return kOleInitFailed;
  }
  int exitCode = kOk;
  {
    Registrar registrar(*options);
    // Each library in turn; the first that fails ends the run with its code.
    for (const std::string& library : options->libraries) {
      // Libraries handled before a failing one keep their new state; the ones after it are not
      // loaded.
      exitCode = registrar.Run(library);
      if (exitCode != kOk) break;
    }
  }
  // Comes after the loop because Run frees its library before returning, so that code unloads
  // while OLE is still initialized.
  OleUninitialize();
  return exitCode;
}
