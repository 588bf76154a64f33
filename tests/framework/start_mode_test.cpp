// The start mode that a stored "MEVStartMode" text stands for.
#include <gtest/gtest.h>

#include "framework/addin/addin_state.h"

namespace mev::test {
namespace {

struct TextCase {
  const char* text;
  TmevStartMode mode;
};

class StartModeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StartModeText, ComparesTheUpperCasedTextExactly) {
  // The quotes make leading and trailing spaces visible when a case fails.
  EXPECT_EQ(StrToStartMode(GetParam().text), GetParam().mode) << '"' << GetParam().text << '"';
}

// Letter case is ignored, but nothing is trimmed or matched by prefix: "NORMAL " and "NORMALS" are
// both unknown, as are the empty text and a digit. In "norm\xC3\xA1l" the hex escape ends before
// the l, which is no hex digit, leaving the two UTF-8 bytes of an accented a.
INSTANTIATE_TEST_SUITE_P(
    Texts, StartModeText,
    ::testing::Values(
        TextCase{"NORMAL", kStartModeNormal}, TextCase{"normal", kStartModeNormal},
        TextCase{"Normal", kStartModeNormal}, TextCase{"uninstall", kStartModeUninstall},
        TextCase{"UNINSTALL", kStartModeUninstall}, TextCase{"FirstStart", kStartModeFirstStart},
        TextCase{"FIRSTSTART", kStartModeFirstStart}, TextCase{"", kStartModeUnknown},
        TextCase{"NORMAL ", kStartModeUnknown}, TextCase{" normal", kStartModeUnknown},
        TextCase{"NORMALS", kStartModeUnknown}, TextCase{"FIRST START", kStartModeUnknown},
        TextCase{"norm\xC3\xA1l", kStartModeUnknown}, TextCase{"1", kStartModeUnknown}));

}  // namespace
}  // namespace mev::test
