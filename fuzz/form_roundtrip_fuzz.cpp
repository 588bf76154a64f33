// The text form parser, with a round trip: text that converts to a binary form must convert
// back to text that gives the same binary form again. Anything else is a clear error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/vcl/vcl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mev::vcl;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> binary;
  try {
    binary = ObjectTextToBinary(text);
  } catch (const EFilerError&) {
    return 0;
  } catch (const EConvertError&) {
    return 0;
  } catch (const EParserError&) {
    return 0;
  }
  // What was read once must read again, the same.
  const std::string again = ObjectBinaryToText(binary);
  if (ObjectTextToBinary(again) != binary) {
    std::fprintf(stderr, "the round trip changed the form:\n%s\n", again.c_str());
    std::abort();
  }
  return 0;
}

#include "fuzz/fuzz_main.h"
