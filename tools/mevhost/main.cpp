// mevhost: the simulated Office. For now it proves that the build works.
#include <cstdio>
#include <cstring>

#include "platform/platform_info.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("mevhost %s (%s)\n", mev::PlatformVersion(), mev::PlatformName());
    return 0;
  }
  std::fprintf(stderr, "usage: mevhost --version\n");
  return 2;
}
