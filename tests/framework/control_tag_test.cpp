// The OfficeTag of a control read from a form: the form's, or a fresh one when the form holds
// none; a control made in code gets a fresh one at once. Tags of any length the user sets name
// the host's control from start to start.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/addin/module.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_controls.h"
#include "platform/vcl/vcl.h"
#include "tests/framework/bar_fixture.h"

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

using ControlTagHostTest = BarHostTest;

// How many of the host's controls carry the tag.
int CountTagged(hostsim::CommandBars& bars, const WideString& tag) {
  int count = 0;
  bars.ForEachControl([&](hostsim::Control& c) {
    count += c.State().tag == tag;
    return true;
  });
  return count;
}

// Tags that fit inside the control and tags that go beyond it; each is placed, clicked, found
// again at the next start and then changed into a tag of the other sort while connected.
TEST_F(ControlTagHostTest, TagsOfAnyLengthNameTheHostsControlAcrossStartsAndChanges) {
  const WideString guid = ToWide("{7A3C9E21-4B6D-4F08-9C1E-2D5B8A7F6E43}");
  const WideString longer = ToWide("{7A3C9E21-4B6D-4F08-9C1E-2D5B8A7F6E43}x");
  WideString cyrillic;
  for (int i = 0; i < 120; ++i) cyrillic += static_cast<OLECHAR>(0x0410 + i % 32);
  struct Case {
    const char* name;
    WideString tag;
    WideString changed;  // set while connected
  };
  const Case cases[] = {
      {"a fresh GUID's length, then longer", guid, longer},
      {"one past it, then a GUID", longer, guid},
      {"one letter, then non-Latin letters", ToWide("x"), cyrillic},
      {"non-Latin letters, then one letter", cyrillic, ToWide("y")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    int clicks = 0;
    const auto design = [&]() -> TmevCommandBarButton& {
      auto& bar = NewBar("Tagged");
      auto& button = AddButton(bar, "Tagged");
      button.SetOfficeTag(c.tag);
      button.OnClick = vcl::TNotifyEvent([&clicks](vcl::TObject*) { ++clicks; });
      Build(bar);
      return button;
    };
    TmevCommandBarButton* button = nullptr;
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      if (start > 0) Restart();
      button = &design();
      EXPECT_EQ(button->StoredOfficeTag(), c.tag);
      EXPECT_EQ(button->OfficeTag(), c.tag) << "the host's";
      EXPECT_EQ(CountTagged(HostBars(), c.tag), 1) << "found again, not added twice";
      ASSERT_NE(HostControl(c.tag), nullptr);
      HostControl(c.tag)->UserClick();
      EXPECT_EQ(clicks, start + 1);
    }
    button->SetOfficeTag(c.changed);
    EXPECT_EQ(button->StoredOfficeTag(), c.changed);
    EXPECT_EQ(CountTagged(HostBars(), c.tag), 0);
    ASSERT_EQ(CountTagged(HostBars(), c.changed), 1) << "the host's control carries it";
    HostControl(c.changed)->UserClick();
    EXPECT_EQ(clicks, 3) << "the sink knows its control by the new tag";
    TmevCommandBarButton copy(nullptr);
    copy.Assign(button);
    EXPECT_EQ(copy.StoredOfficeTag(), c.changed);
    EXPECT_TRUE(errors.empty());
  }
}

}  // namespace
}  // namespace mev::test
