#pragma once
// The name of a parameterised test: the `name` field of its case, for
// INSTANTIATE_TEST_SUITE_P(..., ::mev::test::CaseName()).
#include <string>

namespace mev::test {

struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& testInfo) const {
    return std::string(testInfo.param.name);
  }
};

}  // namespace mev::test
