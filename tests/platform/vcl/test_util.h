// Byte helpers for the stream tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mev::vcl::test {

// "06 03 61" -> bytes; spaces are ignored.
inline std::vector<uint8_t> Hex(const std::string& s) {
  std::vector<uint8_t> out;
  // Holds the first digit of a pair, or -1 between pairs: for "61" it becomes 6, then 6 * 16 + 1
  // gives 97.
  int high = -1;
  for (char c : s) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    // Skips whatever is not a hex digit, even inside a pair. A single digit left at the end is
    // dropped.
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends as stored. A file that cannot be opened gives an empty string.
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace mev::vcl::test
