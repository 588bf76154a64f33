// The differential table: every group of cases in turn, on standard output.
#include <cstdio>

#include "platform/com/com.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace mev::differential {
void VariantCases();
void RuntimeCases();
void RegistryCases();
}  // namespace mev::differential

int main() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // the same line ends as the native run
#endif
  CoInitialize(nullptr);
  mev::differential::VariantCases();
  mev::differential::RuntimeCases();
  mev::differential::RegistryCases();
  CoUninitialize();
  std::fflush(stdout);
  return 0;
}
