// The OfficeTag of a control read from a form: the form's, or a fresh one when the form holds
// none; a control made in code gets a fresh one at once.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_controls.h"
#include "platform/vcl/vcl.h"

namespace mev::test {
namespace {

constexpr char kTagForm[] = R"(object Module: TmevCOMAddInModule
  object mevCommandBar1: TmevCommandBar
    CommandBarName = 'Tags'
    ButtonTypes = {
      020000000000000000000000}
    Buttons = <
      item
        Caption = 'Kept'
        OfficeTag = '{0D4E8B6A-2F13-4C79-8A5E-6B1C3D2E4F50}'
      end
      item
        Caption = 'None'
      end>
  end
end
)";

bool IsFreshTag(const std::string& tag) {
  if (tag.size() != 38 || tag.front() != '{' || tag.back() != '}') return false;
  for (std::size_t i = 1; i + 1 < tag.size(); ++i) {
    const char c = tag[i];
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return tag[15] == '4';  // a random GUID
}

TEST(ControlTag, AFormsTagIsKeptAndAControlWithoutOneGetsAFreshOne) {
  vcl::RegisterPersistentClass<TmevCommandBar>();
  std::set<std::string> fresh;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    TmevCOMAddInModule module(nullptr, 0);
    vcl::ReadComponentFromBytes(vcl::ObjectTextToBinary(kTagForm), &module);
    auto* bar = dynamic_cast<TmevCommandBar*>(module.FindComponent("mevCommandBar1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Controls()->Count(), 2);
    EXPECT_EQ(ToAnsi(bar->Controls()->Control(0)->StoredOfficeTag()),
              "{0D4E8B6A-2F13-4C79-8A5E-6B1C3D2E4F50}");
    const std::string none = ToAnsi(bar->Controls()->Control(1)->StoredOfficeTag());
    EXPECT_TRUE(IsFreshTag(none)) << none;
    EXPECT_EQ(ToAnsi(bar->Controls()->Control(1)->OfficeTag()), none) << "the same when read";
    fresh.insert(none);
    // Made in code, a control has its tag at once; every one its own.
    auto* made = bar->Controls()->AddControl(kKindButton);
    EXPECT_TRUE(IsFreshTag(ToAnsi(made->StoredOfficeTag())));
    fresh.insert(ToAnsi(made->StoredOfficeTag()));
  }
  EXPECT_EQ(fresh.size(), 6u);
}

}  // namespace
}  // namespace mev::test
