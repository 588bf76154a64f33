// Damaged and truncated streams: every outcome is a clear read error or a valid tree, never a
// crash, a hang, a read past the end or a leak (the sanitizer build checks the last two).
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/vcl/test_classes.h"
#include "tests/platform/vcl/test_util.h"

namespace mev::vcl::test {
namespace {

std::vector<uint8_t> ModuleBinary() {
  return ObjectTextToBinary(ReadFile(std::string(MEV_VCL_FORMS_DIR) + "/module.dfm"));
}

enum class Outcome { Read, Refused };

// Reads the stream into a module, into the form tree, and converts it to text. Each reader
// gets an exact-size copy so that a read past its end is an out-of-bounds access.
Outcome ReadAllWays(const std::vector<uint8_t>& bytes) {
  auto exact = std::make_unique<uint8_t[]>(bytes.size() + 1);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  const std::span<const uint8_t> data(exact.get(), bytes.size());
  Outcome outcome = Outcome::Read;
  try {
    TTestModule m(nullptr);
    ReadComponentFromBytes(data, &m);
    // A stream that reads must write again.
    WriteComponentToBytes(&m);
  } catch (const EFilerError&) {
    outcome = Outcome::Refused;
  }
  try {
    ObjectBinaryToText(data);
    DumpBinaryForm(data);
  } catch (const EFilerError&) {
  } catch (const EConvertError&) {
  }
  return outcome;
}

TEST(Robustness, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bin = ModuleBinary();
  ASSERT_EQ(ReadAllWays(bin), Outcome::Read);
  for (size_t n = 0; n < bin.size(); ++n) {
    const std::vector<uint8_t> cut(bin.begin(), bin.begin() + static_cast<ptrdiff_t>(n));
    EXPECT_EQ(ReadAllWays(cut), Outcome::Refused) << "truncated to " << n;
  }
}

TEST(Robustness, EveryChangedByteEndsInAnErrorOrAValidTree) {
  const std::vector<uint8_t> bin = ModuleBinary();
  size_t refused = 0;
  for (size_t i = 0; i < bin.size(); ++i) {
    for (uint8_t delta : {uint8_t{1}, uint8_t{0x80}, uint8_t{0xFF}}) {
      std::vector<uint8_t> damaged = bin;
      damaged[i] = static_cast<uint8_t>(damaged[i] + delta);
      if (ReadAllWays(damaged) == Outcome::Refused) ++refused;
    }
  }
  // Most damage is caught; what is not read a form that is still well-formed.
  EXPECT_GT(refused, bin.size());
}

TEST(Robustness, HugeLengthsAreRefusedBeforeAnythingIsAllocated) {
  const std::vector<uint8_t> cases[] = {
      Concat(Bytes("TPF0"), Hex("0B 54 54 65 73 74 4D 6F 64 75 6C 65 01 4D 05 54 69 74 6C 65 "
                                "0C FF FF FF 7F")),
      Concat(Bytes("TPF0"), Hex("0B 54 54 65 73 74 4D 6F 64 75 6C 65 01 4D 05 54 69 74 6C 65 "
                                "12 FF FF FF 7F 41 00")),
      Concat(Bytes("TPF0"), Hex("0B 54 54 65 73 74 4D 6F 64 75 6C 65 01 4D 04 4C 65 66 74 "
                                "0A FF FF FF 7F")),
      Concat(Bytes("TPF0"), Hex("0B 54 54 65 73 74 4D 6F 64 75 6C 65 01 4D 05 54 69 74 6C 65 "
                                "14 FF FF FF 7F 41")),
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAllWays(c), Outcome::Refused);
}

}  // namespace
}  // namespace mev::vcl::test
