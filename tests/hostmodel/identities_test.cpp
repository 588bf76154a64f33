// The identities must be the published ones, character for character: a host built by
// someone else answers only to those.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "hostmodel/hostmodel.h"

namespace mev::hostmodel {
namespace {

// Compares GUIDs and enumeration values with literals written out by hand. Text turns a GUID into
// its braced, upper-case form, so that both the comparison and the failure message work on
// readable strings. The kIdentities rows drive two tests, one matching each value with its text
// and one searching for repeats. A third test ties the iid stored in each event description to the
// interface type it belongs to, and the last compares enumerators as plain integers.
std::string Text(const GUID& g) {
  // The text takes 38 characters: 32 hex digits, 4 hyphens and 2 braces. With the terminator that
  // is 39, so 40 is enough, and snprintf is bounded by the size anyway.
  char buf[40];
  // Data1 is an unsigned long on Windows while %X expects an unsigned int, hence the cast; the
  // narrower fields are promoted to int by the call. The zero padding keeps every group at full
  // width: 0xC0302 must print as 000C0302, and a Data2 of 0 as 0000, or the text would not match.
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  // The return type copies the characters into a string before the local buffer goes away.
  return buf;
}

// One row of the identity list. The reference member means a row is bound when it is initialised
// and cannot be assigned afterwards.
struct Identity {
  // Used in failure messages only. Class IDs have no interface type to quote, so their rows carry
  // a short description such as "outlook Items class".
  const char* name;
  const GUID& guid;
  // Must be written exactly as Text prints it, with braces, hyphens and upper-case digits. A row
  // in lower case would fail although it stood for the same GUID.
  const char* published;
};

// Every IID and class ID, with the text in which it is published.
const Identity kIdentities[] = {
    {"_CommandBars", IidOf<_CommandBars>(), "{000C0302-0000-0000-C000-000000000046}"},
    {"CommandBar", IidOf<CommandBar>(), "{000C0304-0000-0000-C000-000000000046}"},
    {"CommandBarControls", IidOf<CommandBarControls>(), "{000C0306-0000-0000-C000-000000000046}"},
    {"CommandBarControl", IidOf<CommandBarControl>(), "{000C0308-0000-0000-C000-000000000046}"},
    {"CommandBarPopup", IidOf<CommandBarPopup>(), "{000C030A-0000-0000-C000-000000000046}"},
    {"_CommandBarComboBox", IidOf<_CommandBarComboBox>(), "{000C030C-0000-0000-C000-000000000046}"},
    {"_CommandBarButton", IidOf<_CommandBarButton>(), "{000C030E-0000-0000-C000-000000000046}"},
    {"COMAddIns", IidOf<COMAddIns>(), "{000C0339-0000-0000-C000-000000000046}"},
    {"COMAddIn", IidOf<COMAddIn>(), "{000C033A-0000-0000-C000-000000000046}"},
    {"_CommandBarButtonEvents", IidOf<_CommandBarButtonEvents>(),
     "{000C0351-0000-0000-C000-000000000046}"},
    {"_CommandBarsEvents", IidOf<_CommandBarsEvents>(), "{000C0352-0000-0000-C000-000000000046}"},
    {"_CommandBarComboBoxEvents", IidOf<_CommandBarComboBoxEvents>(),
     "{000C0354-0000-0000-C000-000000000046}"},
    {"IDTExtensibility2", IidOf<IDTExtensibility2>(), "{B65AD801-ABAF-11D0-BB8B-00A0C90F2744}"},
    // Outlook
    {"outlook::_Application", IidOf<outlook::_Application>(),
     "{00063001-0000-0000-C000-000000000046}"},
    {"outlook::_NameSpace", IidOf<outlook::_NameSpace>(), "{00063002-0000-0000-C000-000000000046}"},
    {"outlook::_Explorer", IidOf<outlook::_Explorer>(), "{00063003-0000-0000-C000-000000000046}"},
    {"outlook::_Inspector", IidOf<outlook::_Inspector>(), "{00063005-0000-0000-C000-000000000046}"},
    {"outlook::MAPIFolder", IidOf<outlook::MAPIFolder>(), "{00063006-0000-0000-C000-000000000046}"},
    {"outlook::_Inspectors", IidOf<outlook::_Inspectors>(),
     "{00063008-0000-0000-C000-000000000046}"},
    {"outlook::_Explorers", IidOf<outlook::_Explorers>(), "{0006300A-0000-0000-C000-000000000046}"},
    {"outlook::_MailItem", IidOf<outlook::_MailItem>(), "{00063034-0000-0000-C000-000000000046}"},
    {"outlook::_Items", IidOf<outlook::_Items>(), "{00063041-0000-0000-C000-000000000046}"},
    {"outlook::PropertyPage", IidOf<outlook::PropertyPage>(),
     "{0006307E-0000-0000-C000-000000000046}"},
    {"outlook::PropertyPageSite", IidOf<outlook::PropertyPageSite>(),
     "{0006307F-0000-0000-C000-000000000046}"},
    {"outlook::PropertyPages", IidOf<outlook::PropertyPages>(),
     "{00063080-0000-0000-C000-000000000046}"},
    {"outlook::ApplicationEvents", IidOf<outlook::ApplicationEvents>(),
     "{0006304E-0000-0000-C000-000000000046}"},
    {"outlook::ApplicationEvents_10", IidOf<outlook::ApplicationEvents_10>(),
     "{0006300E-0000-0000-C000-000000000046}"},
    {"outlook::ApplicationEvents_11", IidOf<outlook::ApplicationEvents_11>(),
     "{0006302C-0000-0000-C000-000000000046}"},
    {"outlook::NameSpaceEvents", IidOf<outlook::NameSpaceEvents>(),
     "{0006308C-0000-0000-C000-000000000046}"},
    {"outlook::ExplorersEvents", IidOf<outlook::ExplorersEvents>(),
     "{00063078-0000-0000-C000-000000000046}"},
    {"outlook::InspectorsEvents", IidOf<outlook::InspectorsEvents>(),
     "{00063079-0000-0000-C000-000000000046}"},
    {"outlook::ExplorerEvents", IidOf<outlook::ExplorerEvents>(),
     "{0006304F-0000-0000-C000-000000000046}"},
    {"outlook::ExplorerEvents_10", IidOf<outlook::ExplorerEvents_10>(),
     "{0006300F-0000-0000-C000-000000000046}"},
    {"outlook::InspectorEvents", IidOf<outlook::InspectorEvents>(),
     "{0006307D-0000-0000-C000-000000000046}"},
    {"outlook::InspectorEvents_10", IidOf<outlook::InspectorEvents_10>(),
     "{0006302A-0000-0000-C000-000000000046}"},
    {"outlook::ItemsEvents", IidOf<outlook::ItemsEvents>(),
     "{00063077-0000-0000-C000-000000000046}"},
    {"outlook::ItemEvents", IidOf<outlook::ItemEvents>(), "{0006303A-0000-0000-C000-000000000046}"},
    {"outlook::ItemEvents_10", IidOf<outlook::ItemEvents_10>(),
     "{0006302B-0000-0000-C000-000000000046}"},
    {"outlook Application class", outlook::kClsidApplication,
     "{0006F03A-0000-0000-C000-000000000046}"},
    {"outlook NameSpace class", outlook::kClsidNameSpace, "{0006308B-0000-0000-C000-000000000046}"},
    {"outlook Items class", outlook::kClsidItems, "{00063052-0000-0000-C000-000000000046}"},
    {"outlook Inspector class", outlook::kClsidInspector, "{00063058-0000-0000-C000-000000000046}"},
    // Word, Excel, PowerPoint, Access
    {"word::_Application", IidOf<word::_Application>(), "{00020970-0000-0000-C000-000000000046}"},
    {"word Application class", word::kClsidApplication, "{000209FF-0000-0000-C000-000000000046}"},
    {"word::ApplicationEvents", IidOf<word::ApplicationEvents>(),
     "{000209F7-0000-0000-C000-000000000046}"},
    {"word::ApplicationEvents2", IidOf<word::ApplicationEvents2>(),
     "{000209FE-0000-0000-C000-000000000046}"},
    {"word::ApplicationEvents3", IidOf<word::ApplicationEvents3>(),
     "{00020A00-0000-0000-C000-000000000046}"},
    {"word::ApplicationEvents4", IidOf<word::ApplicationEvents4>(),
     "{00020A01-0000-0000-C000-000000000046}"},
    {"excel::_Application", IidOf<excel::_Application>(), "{000208D5-0000-0000-C000-000000000046}"},
    {"excel::AppEvents", IidOf<excel::AppEvents>(), "{00024413-0000-0000-C000-000000000046}"},
    {"powerpoint::_Application", IidOf<powerpoint::_Application>(),
     "{91493442-5A91-11CF-8700-00AA0060263B}"},
    {"powerpoint::EApplication", IidOf<powerpoint::EApplication>(),
     "{914934C2-5A91-11CF-8700-00AA0060263B}"},
    {"access::_Application", IidOf<access::_Application>(),
     "{68CCE6C0-6129-101B-AF4E-00AA003F0F07}"},
    // Project, FrontPage, MapPoint, Visio, Publisher
    {"project::_MSProject", IidOf<project::_MSProject>(), "{00020AFF-0000-0000-C000-000000000046}"},
    {"project Application class", project::kClsidApplication,
     "{36D27C48-A1E8-11D3-BA55-00C04F72F325}"},
    {"project::ApplicationEvents", IidOf<project::ApplicationEvents>(),
     "{7B7597D0-0C9F-11D0-8C43-00A0C904DCD4}"},
    {"frontpage::_Application", IidOf<frontpage::_Application>(),
     "{04DF1014-7007-11D1-83BC-006097ABE675}"},
    {"frontpage Application class", frontpage::kClsidApplication,
     "{04DF1015-7007-11D1-83BC-006097ABE675}"},
    {"frontpage::ApplicationEvents", IidOf<frontpage::ApplicationEvents>(),
     "{F5D15700-E9D8-11D1-B0DF-00C04FA30A8B}"},
    {"mappoint::_Application", IidOf<mappoint::_Application>(),
     "{D6D389CE-1781-47A0-8984-4349687F65D6}"},
    {"mappoint Application class", mappoint::kClsidApplication,
     "{31851F82-AFE6-11D2-A3C9-00C04F72F340}"},
    {"mappoint::ApplicationEvents", IidOf<mappoint::ApplicationEvents>(),
     "{91848759-5033-4956-8E9C-B840F11C6045}"},
    {"visio::IVApplication", IidOf<visio::IVApplication>(),
     "{000D0700-0000-0000-C000-000000000046}"},
    {"visio Application class", visio::kClsidApplication, "{00021A20-0000-0000-C000-000000000046}"},
    {"visio::EApplication", IidOf<visio::EApplication>(), "{000D0B00-0000-0000-C000-000000000046}"},
    {"publisher::_Application", IidOf<publisher::_Application>(),
     "{0002123E-0000-0000-C000-000000000046}"},
    {"publisher Application class", publisher::kClsidApplication,
     "{0002123D-0000-0000-C000-000000000046}"},
    {"publisher::ApplicationEvents", IidOf<publisher::ApplicationEvents>(),
     "{00021240-0000-0000-C000-000000000046}"},
};

// The expected side is literal text and not another constant from the headers, so a slip in a
// header cannot cancel itself out.
TEST(Identities, AreThePublishedOnes) {
  for (const Identity& id : kIdentities) {
    // The left side is a std::string, so this compares characters and not addresses. EXPECT
    // continues after a mismatch, and one run lists each wrong identity by name.
    EXPECT_EQ(Text(id.guid), id.published) << id.name;
  }
}

// Interface IDs and class IDs go into the same set, so a class ID that repeats an interface ID is
// reported too. Many values differ in a single digit, for example 0006307E for PropertyPage and
// 0006307F for PropertyPageSite.
TEST(Identities, NoTwoShareAValue) {
  // A copy-and-paste slip would make one host answer for another.
  std::set<std::string> seen;
  for (const Identity& id : kIdentities) {
    // The message names the later of two equal rows; the earlier one can be found by searching the
    // list for the printed value.
    EXPECT_TRUE(seen.insert(Text(id.guid)).second) << id.name << " repeats " << Text(id.guid);
  }
}

// The tests above look only at what IidOf returns for a type. An event description carries an iid
// member of its own, and this test compares the two. Since each type used here also has a row in
// kIdentities, a description that passes is tied to the published text as well.
TEST(Identities, EventInterfaceDescriptionsCarryTheirInterfaceIid) {
  struct Case {
    // Held by reference, so the check reads the description that the other code uses and not a
    // copy.
    const EventInterface& events;
    const IID& iid;
  };
  // The pairing is made by hand, and nothing checks the list for completeness, so a new
  // description is covered only once it has a row. The list is shorter than the set of event
  // interfaces in kIdentities on purpose of content: outlook::ExplorerEvents_10 and
  // word::ApplicationEvents3, for instance, appear there but have no description paired here.
  const Case cases[] = {
      {kCommandBarButtonEvents, IidOf<_CommandBarButtonEvents>()},
      {kCommandBarsEvents, IidOf<_CommandBarsEvents>()},
      {kCommandBarComboBoxEvents, IidOf<_CommandBarComboBoxEvents>()},
      {outlook::kApplicationEvents, IidOf<outlook::ApplicationEvents>()},
      {outlook::kApplicationEvents10, IidOf<outlook::ApplicationEvents_10>()},
      {outlook::kApplicationEvents11, IidOf<outlook::ApplicationEvents_11>()},
      {outlook::kNameSpaceEvents, IidOf<outlook::NameSpaceEvents>()},
      {outlook::kExplorersEvents, IidOf<outlook::ExplorersEvents>()},
      {outlook::kInspectorsEvents, IidOf<outlook::InspectorsEvents>()},
      {outlook::kExplorerEvents, IidOf<outlook::ExplorerEvents>()},
      {outlook::kInspectorEvents, IidOf<outlook::InspectorEvents>()},
      {outlook::kItemsEvents, IidOf<outlook::ItemsEvents>()},
      {outlook::kItemEvents, IidOf<outlook::ItemEvents>()},
      {word::kApplicationEvents, IidOf<word::ApplicationEvents>()},
      {word::kApplicationEvents2, IidOf<word::ApplicationEvents2>()},
      {excel::kAppEvents, IidOf<excel::AppEvents>()},
      {powerpoint::kEApplication, IidOf<powerpoint::EApplication>()},
      {project::kApplicationEvents, IidOf<project::ApplicationEvents>()},
      {frontpage::kApplicationEvents, IidOf<frontpage::ApplicationEvents>()},
      {mappoint::kApplicationEvents, IidOf<mappoint::ApplicationEvents>()},
      {visio::kEApplication, IidOf<visio::EApplication>()},
      {publisher::kApplicationEvents, IidOf<publisher::ApplicationEvents>()},
  };
  for (const Case& c : cases) {
    // Going through Text makes a mismatch print as two readable GUIDs next to the interface name.
    EXPECT_EQ(Text(c.events.iid), Text(c.iid)) << c.events.name;
  }
}

// Enumerators reach a host as bare integers: the proxy tests show msoControlPopup arriving as
// i4:10 and olFolderSentMail as i4:5. Renumbering one would still compile and would silently ask
// the host for something else, which is what the literal values guard against.
TEST(Enumerations, HoldTheOfficeValues) {
  struct Case {
    const char* name;
    // Enumerators of several unrelated types share this column through their implicit conversion
    // to int. The type has to be signed, because msoButtonDown is -1.
    int value;
    // A literal, since automatic numbering cannot be relied on: the control types jump from 4 for
    // msoControlComboBox to 10 for msoControlPopup, and then to 26.
    int expected;
  };
  // Values are unique at most within their own enumeration. 26 is both msoControlAutoCompleteCombo
  // and olAppointment, so no search for repeats is made here as there is for the GUIDs.
  const Case cases[] = {
      {"msoControlButton", msoControlButton, 1},
      {"msoControlEdit", msoControlEdit, 2},
      {"msoControlDropdown", msoControlDropdown, 3},
      {"msoControlComboBox", msoControlComboBox, 4},
      {"msoControlPopup", msoControlPopup, 10},
      {"msoControlAutoCompleteCombo", msoControlAutoCompleteCombo, 26},
      {"msoBarTop", msoBarTop, 1},
      {"msoBarMenuBar", msoBarMenuBar, 6},
      {"msoBarNoHorizontalDock", msoBarNoHorizontalDock, 64},
      {"msoButtonDown", msoButtonDown, -1},
      {"msoButtonMixed", msoButtonMixed, 2},
      {"msoButtonIconAndWrapCaption", msoButtonIconAndWrapCaption, 7},
      {"msoButtonIconAndCaptionBelow", msoButtonIconAndCaptionBelow, 11},
      {"msoButtonWrapCaption", msoButtonWrapCaption, 14},
      {"msoButtonIconAndWrapCaptionBelow", msoButtonIconAndWrapCaptionBelow, 15},
      {"msoComboLabel", msoComboLabel, 1},
      {"msoCommandBarButtonHyperlinkInsertPicture", msoCommandBarButtonHyperlinkInsertPicture, 2},
      {"ext_cm_AfterStartup", ext_cm_AfterStartup, 0},
      {"ext_cm_Startup", ext_cm_Startup, 1},
      {"ext_cm_CommandLine", ext_cm_CommandLine, 3},
      {"ext_dm_UserClosed", ext_dm_UserClosed, 1},
      {"olDistributionListItem", outlook::olDistributionListItem, 7},
      {"olFolderDeletedItems", outlook::olFolderDeletedItems, 3},
      {"olFolderSentMail", outlook::olFolderSentMail, 5},
      {"olFolderInbox", outlook::olFolderInbox, 6},
      {"olFolderJunk", outlook::olFolderJunk, 23},
      {"olAppointment", outlook::olAppointment, 26},
      {"olMail", outlook::olMail, 43},
      {"olNote", outlook::olNote, 44},
      {"olMeetingResponseTentative", outlook::olMeetingResponseTentative, 57},
      {"olDistributionList", outlook::olDistributionList, 69},
  };
  // Each failure names its enumerator, because the two numbers alone would not identify the row.
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

}  // namespace
}  // namespace mev::hostmodel
