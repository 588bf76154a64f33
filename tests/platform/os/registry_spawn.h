#pragma once
// Starting the helper programs that sit beside the test program (the registry child, mevreg)
// and waiting for them, on POSIX and on Windows.
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace mev::os::testing {

// A program in the folder of the running test program.
inline std::filesystem::path BesideMe(const std::string& name) {
#ifdef _WIN32
  wchar_t buffer[MAX_PATH];
  GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return std::filesystem::path(buffer).parent_path() / (name + ".exe");
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
#endif
}

class TChild {
 public:
  // Starts program with args; its standard output and error go to the files given.
  TChild(const std::filesystem::path& program, const std::vector<std::string>& args,
         const std::filesystem::path& outputFile = {},
         const std::filesystem::path& errorFile = {}) {
#ifdef _WIN32
    std::wstring command = L"\"" + program.wstring() + L"\"";
    for (const auto& arg : args) {
      command += L" \"";
      // The arguments are UTF-8, as the programs take them from their wide command line.
      std::wstring wide(static_cast<size_t>(MultiByteToWideChar(
                            CP_UTF8, 0, arg.data(), static_cast<int>(arg.size()), nullptr, 0)),
                        L'\0');
      MultiByteToWideChar(CP_UTF8, 0, arg.data(), static_cast<int>(arg.size()), wide.data(),
                          static_cast<int>(wide.size()));
      for (wchar_t c : wide) {
        if (c == L'"') command += L'\\';
        command += c;
      }
      command += L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto create = [&](const std::filesystem::path& file) {
      return CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE output = outputFile.empty() ? INVALID_HANDLE_VALUE : create(outputFile);
    HANDLE error = errorFile.empty() ? INVALID_HANDLE_VALUE : create(errorFile);
    if (output != INVALID_HANDLE_VALUE || error != INVALID_HANDLE_VALUE) {
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdOutput =
          output != INVALID_HANDLE_VALUE ? output : GetStdHandle(STD_OUTPUT_HANDLE);
      startup.hStdError = error != INVALID_HANDLE_VALUE ? error : GetStdHandle(STD_ERROR_HANDLE);
      startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION info{};
    // Under load Wine now and then fails to create a process that it creates at the next try;
    // the program has not run then, so a second try hides nothing of it.
    bool started = false;
    for (int attempt = 0; attempt < 2 && !started; ++attempt) {
      started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &info) != FALSE;
    }
    if (started) {
      CloseHandle(info.hThread);
      FProcess = info.hProcess;
    } else if (error != INVALID_HANDLE_VALUE) {
      // Said where the test reads the program's errors, so that a failure names its cause.
      const std::string text = "could not start " + program.string() + ": system error " +
                               std::to_string(GetLastError()) + "\n";
      DWORD written = 0;
      WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (error != INVALID_HANDLE_VALUE) CloseHandle(error);
#else
    std::vector<std::string> all = {program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
      posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!errorFile.empty()) {
      posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    }
    if (posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      FPid = -1;
    posix_spawn_file_actions_destroy(&actions);
#endif
  }

  // The exit code, or -1 when the program could not be started or did not exit normally.
  int Wait() {
#ifdef _WIN32
    if (!FProcess) return -1;
    WaitForSingleObject(FProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(FProcess, &code);
    CloseHandle(FProcess);
    FProcess = nullptr;
    return static_cast<int>(code);
#else
    if (FPid <= 0) return -1;
    int status = 0;
    while (waitpid(FPid, &status, 0) < 0) {
    }
    FPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  }

  ~TChild() {
    if (Started()) Wait();
  }

  bool Started() const {
#ifdef _WIN32
    return FProcess != nullptr;
#else
    return FPid > 0;
#endif
  }

 private:
#ifdef _WIN32
  HANDLE FProcess = nullptr;
#else
  pid_t FPid = -1;
#endif
};

inline int RunToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& outputFile = {},
                    const std::filesystem::path& errorFile = {}) {
  return TChild(program, args, outputFile, errorFile).Wait();
}

}  // namespace mev::os::testing
