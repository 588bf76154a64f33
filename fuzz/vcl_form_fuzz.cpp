// Feeds arbitrary bytes to the form reader (into components), to the form tree and the text
// converters. Every input must end in a value or a clear error: no crash, no hang, no leak.
//
// Built with libFuzzer (clang -fsanitize=fuzzer) it fuzzes; built without it, its main runs
// the files named on the command line once each, to replay a finding (fuzz_main.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/vcl/vcl.h"
#include "tests/platform/vcl/test_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mev::vcl;
  const std::span<const uint8_t> bytes(data, size);
  try {
    test::TTestModule m(nullptr);
    ReadComponentFromBytes(bytes, &m);
    WriteComponentToBytes(&m);
  } catch (const EFilerError&) {
  }
  try {
    ObjectTextToBinary(ObjectBinaryToText(bytes));
  } catch (const EFilerError&) {
  } catch (const EConvertError&) {
  } catch (const EParserError&) {
  }
  try {
    ObjectBinaryToText(ObjectTextToBinary(std::string(bytes.begin(), bytes.end())));
  } catch (const EFilerError&) {
  } catch (const EConvertError&) {
  } catch (const EParserError&) {
  }
  return 0;
}

#include "fuzz/fuzz_main.h"
