// The replay main of a fuzz target built without libFuzzer: runs each file named on the
// command line (or each file in a folder named there) once, to replay a finding or a corpus.
#pragma once

#ifndef MEV_LIBFUZZER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace mev::fuzz {

inline void ReplayFile(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  const std::vector<uint8_t> input(std::istreambuf_iterator<char>(f), {});
  LLVMFuzzerTestOneInput(input.data(), input.size());
  std::printf("%s: ok\n", file.string().c_str());
}

}  // namespace mev::fuzz

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) mev::fuzz::ReplayFile(entry.path());
      }
    } else {
      mev::fuzz::ReplayFile(path);
    }
  }
  return 0;
}
#endif
