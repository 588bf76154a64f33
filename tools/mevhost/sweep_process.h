#pragma once
// One child process of the sweep: this program again with other arguments, its output in
// files, a time limit, and how it ended.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace mev::mevhost {

struct ChildEnd {
  bool timedOut = false;
  bool signalled = false;  // ended by a signal (POSIX) or an exception code (Windows)
  int code = 0;            // the exit code, or the signal
};

// The running program's own file.
std::filesystem::path SelfProgram();

// Runs SelfProgram() with `args`, standard output and error to the two files (empty: the
// parent's own), and waits at most `limit`; a child over its time is killed. The child's
// environment is this one's with the "NAME=VALUE" entries of `environment` set.
ChildEnd RunChild(const std::vector<std::string>& args, const std::filesystem::path& out,
                  const std::filesystem::path& err, std::chrono::milliseconds limit,
                  const std::vector<std::string>& environment = {});

}  // namespace mev::mevhost
