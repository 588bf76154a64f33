/*
 * Starts this same program again as a child process, waits for it under a time limit and reports
 * whether it exited, crashed or ran out of time. The Windows and POSIX halves offer the same two
 * functions, and one of them is compiled. In both, RunChild puts the program's own path before the
 * arguments, redirects the output, lays the extra environment entries over the current ones, then
 * blocks the calling thread until the child is gone. A child that cannot be started is an
 * exception, while one that ends badly is an ordinary ChildEnd.
 */
#include "tools/mevhost/sweep_process.h"

#include <cwchar>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves it to the program to declare this variable.
extern char** environ;
#endif

namespace mev::mevhost {

#ifdef _WIN32

std::filesystem::path SelfProgram() {
  wchar_t buffer[MAX_PATH * 4] = {};
  const DWORD n = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
  return std::filesystem::path(std::wstring(buffer, n));
}

namespace {

// One argument as CommandLineToArgvW reads it back.
std::wstring QuoteArgument(const std::wstring& arg) {
  // An empty argument needs its quotes, or it would vanish from the command line. Backslashes
  // alone need none, since they are special only before a quote.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t ch : arg) {
    if (ch == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote itself: a\"b has one,
    // so three are written and the result is "a\\\"b". Before any other character they stay as
    // they were.
    out.append(ch == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += ch;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

// An inheritable handle to a file written from its start; closed on scope exit.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path) {
    if (path.empty()) return;
    // TRUE makes the handle inheritable; without it the child could not write to the file.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path.string());
  }
  ~OutputFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE Or(HANDLE fallback) const { return handle_ == INVALID_HANDLE_VALUE ? fallback : handle_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// This process's environment block with the entries of `extra` set over it; empty when there
// are none, for the child to inherit the environment as it is.
std::wstring EnvironmentBlock(const std::vector<std::string>& extra) {
  std::wstring block;
  if (extra.empty()) return block;
  std::vector<std::wstring> set;
  for (const std::string& e : extra) set.push_back(std::filesystem::path(e).wstring());
  // The search for '=' starts at index 1 because Windows keeps per-drive folders in entries such
  // as "=C:=C:\work", whose name itself begins with '='.
  auto nameOf = [](std::wstring_view entry) { return entry.substr(0, entry.find(L'=', 1)); };
  // Windows ignores case in variable names, so "Path" in the environment gives way to "PATH" in
  // `extra`.
  const auto sameName = [&](std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
  };
  if (wchar_t* env = GetEnvironmentStringsW()) {
    // The block is a run of null-terminated strings, and an empty string marks its end.
    for (const wchar_t* e = env; *e != L'\0'; e += wcslen(e) + 1) {
      const std::wstring_view entry(e);
      bool replaced = false;
      for (const std::wstring& s : set) replaced = replaced || sameName(nameOf(s), nameOf(entry));
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(env);
  }
  for (const std::wstring& s : set) block.append(s).push_back(L'\0');
  // This second null ends the whole block.
  block.push_back(L'\0');
  return block;
}

}  // namespace

ChildEnd RunChild(const std::vector<std::string>& args, const std::filesystem::path& out,
                  const std::filesystem::path& err, std::chrono::milliseconds limit,
                  const std::vector<std::string>& environment) {
  std::wstring line = QuoteArgument(SelfProgram().wstring());
  for (const std::string& a : args)
    line += L" " + QuoteArgument(std::filesystem::path(a).wstring());
  const OutputFile outFile(out), errFile(err);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // With this flag Windows takes all three standard handles from `si`, so input must be passed on
  // too, although it is not redirected.
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = outFile.Or(GetStdHandle(STD_OUTPUT_HANDLE));
  si.hStdError = errFile.Or(GetStdHandle(STD_ERROR_HANDLE));
  PROCESS_INFORMATION pi{};
  std::wstring block = EnvironmentBlock(environment);
  // Under load Wine now and then refuses a process that it starts at the next try. The child
  // has not run then, so trying again hides nothing of the scenario.
  bool started = false;
  DWORD failure = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    // The second try waits 50 ms, the third 100 ms.
    if (attempt > 0) Sleep(50 * attempt);
    // CreateProcessW may write into the command line, hence the mutable buffer. The TRUE lets the
    // child inherit the output handles.
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                             block.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                             block.empty() ? nullptr : block.data(), nullptr, &si, &pi) != FALSE;
    // Read at once, before another system call can overwrite it.
    if (!started) failure = GetLastError();
  }
  if (!started) {
    throw std::runtime_error("cannot start " + SelfProgram().string() + ": system error " +
                             std::to_string(failure));
  }
  ChildEnd end;
  if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(limit.count())) == WAIT_TIMEOUT) {
    TerminateProcess(pi.hProcess, 1);
    // TerminateProcess only asks for the end; this wait makes sure that the process is gone before
    // its exit code is read.
    WaitForSingleObject(pi.hProcess, INFINITE);
    end.timedOut = true;
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Exception codes turn negative here: 0xC0000005 becomes -1073741819. The test for a crash
  // therefore uses the unsigned `code`.
  end.code = static_cast<int>(code);
  // Exception codes (access violation 0xC0000005, ...) end a process that crashed.
  end.signalled = !end.timedOut && (code & 0xC0000000u) == 0xC0000000u;
  return end;
}

#else

std::filesystem::path SelfProgram() {
  return std::filesystem::read_symlink("/proc/self/exe");
}

namespace {

// posix_spawn's file actions, released however the spawn ends.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  void Redirect(int fd, const std::filesystem::path& path) {
    if (path.empty()) return;
    // Only recorded here; the file is opened while the child is being spawned, so a path that
    // cannot be opened does not show at this call.
    posix_spawn_file_actions_addopen(&actions_, fd, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// This process's environment with the entries of `extra` set over it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  // Names are compared exactly, case included, unlike in the Windows half.
  auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> all;
  for (char** e = environ; *e != nullptr; ++e) {
    bool replaced = false;
    for (const std::string& s : extra) replaced = replaced || nameOf(s) == nameOf(*e);
    if (!replaced) all.emplace_back(*e);
  }
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

}  // namespace

ChildEnd RunChild(const std::vector<std::string>& args, const std::filesystem::path& out,
                  const std::filesystem::path& err, std::chrono::milliseconds limit,
                  const std::vector<std::string>& environment) {
  const std::string program = SelfProgram().string();
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must not change or go away before the
  // spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  FileActions actions;
  actions.Redirect(STDOUT_FILENO, out);
  actions.Redirect(STDERR_FILENO, err);
  std::vector<std::string> env;
  // `env` and `envp` are declared outside the block because the spawn below still reads them. An
  // empty `envp` means that the child gets `environ` as it is.
  std::vector<char*> envp;
  if (!environment.empty()) {
    env = Environment(environment);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(),
                  envp.empty() ? environ : envp.data()) != 0) {
    throw std::runtime_error("cannot start " + program);
  }
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    // Polls without blocking so that the deadline can be checked. The child is asked about first,
    // so one that has already ended is not reported as timed out, even past the deadline.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) throw std::runtime_error("lost the child process");
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // Collects the killed child, which would otherwise remain as a zombie.
      waitpid(pid, &status, 0);
      end.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Leaves `signalled` false and `code` 0 although SIGKILL ended the child; the Windows half gives
  // code 1 here. Callers have to look at `timedOut` before `code`.
  if (end.timedOut) return end;
  if (WIFSIGNALED(status)) {
    end.signalled = true;
    end.code = WTERMSIG(status);
  } else {
    end.code = WEXITSTATUS(status);
  }
  return end;
}

#endif

}  // namespace mev::mevhost
