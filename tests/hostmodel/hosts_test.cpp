// The host table: the framework names registry keys and identifies hosts with it, the
// simulated hosts register themselves from it, so both must read the same values.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hostmodel/hosts.h"

namespace mev::hostmodel {
namespace {

// Checks the host table row by row, then the event tables, class ID and identification order that
// go with it, and the lookups from ProgID or name to host. Same treats two GUIDs as equal when
// neither sorts before the other under GuidLess, which is also how an ordered set with that
// comparer would judge them.
bool Same(const GUID& a, const GUID& b) {
  return !GuidLess{}(a, b) && !GuidLess{}(b, a);
}

TEST(Hosts, TableIsIndexedByHostNumber) {
  struct Case {
    int number;
    const char* name;
    const char* progId;
    const IID& iid;
    const char* windowClass;
  };
  const Case cases[] = {
      {0, "Excel", "Excel.Application", IidOf<excel::_Application>(), "XLMAIN"},
      {1, "Word", "Word.Application", IidOf<word::_Application>(), ""},
      {2, "Outlook", "Outlook.Application", IidOf<outlook::_Application>(), ""},
      {3, "PowerPoint", "PowerPoint.Application", IidOf<powerpoint::_Application>(), ""},
      {4, "Access", "Access.Application", IidOf<access::_Application>(), ""},
      {5, "MS Project", "MSProject.Application", IidOf<project::_MSProject>(), ""},
      {6, "FrontPage", "FrontPage.Application", IidOf<frontpage::_Application>(), ""},
      {7, "MapPoint", "MapPoint.Application", IidOf<mappoint::_Application>(), ""},
      {8, "Visio", "Visio.Application", IidOf<visio::IVApplication>(), "VISIOA"},
      {9, "Publisher", "Publisher.Application", IidOf<publisher::_Application>(), ""},
  };
  // A host added to the table needs a row above, or the test stops here.
  ASSERT_EQ(std::size(cases), kHosts.size());
  for (const Case& c : cases) {
    // The number selects the entry and is then compared with the host the entry itself claims, so
    // two entries in swapped places fail.
    const HostInfo& h = HostInfoOf(static_cast<Host>(c.number));
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(h.host), c.number);
    EXPECT_EQ(h.name, c.name);
    EXPECT_EQ(h.progId, c.progId);
    EXPECT_TRUE(Same(h.identifyingIid, c.iid));
    EXPECT_EQ(h.mainWindowClass, c.windowClass);
  }
}

TEST(Hosts, ApplicationEventsAreTheOnesTheWrappersListenTo) {
  EXPECT_EQ(HostInfoOf(Host::Word).applicationEvents, &word::kApplicationEvents2);
  EXPECT_EQ(HostInfoOf(Host::Outlook).applicationEvents, &outlook::kApplicationEvents);
  // A host may have no event table, so users of this pointer must allow for null.
  EXPECT_EQ(HostInfoOf(Host::Access).applicationEvents, nullptr);
  EXPECT_EQ(HostInfoOf(Host::Visio).applicationEvents, &visio::kEApplication);
  EXPECT_TRUE(Same(*HostInfoOf(Host::MapPoint).clsid, mappoint::kClsidApplication));
}

TEST(Hosts, IdentificationOrderAsksEveryHostOnceWordFirst) {
  std::set<Host> seen(kHostIdentificationOrder.begin(), kHostIdentificationOrder.end());
  // A set drops repeats, so reaching the table's size takes that many different hosts.
  EXPECT_EQ(seen.size(), kHosts.size());
  EXPECT_EQ(kHostIdentificationOrder.front(), Host::Word);
  // Positions count from zero; Project is asked directly before PowerPoint.
  EXPECT_EQ(kHostIdentificationOrder[4], Host::Project);
  EXPECT_EQ(kHostIdentificationOrder[5], Host::PowerPoint);
  EXPECT_EQ(kHostIdentificationOrder.back(), Host::Publisher);
}

TEST(Hosts, LookupByProgIdIgnoresCaseButNotSpelling) {
  EXPECT_EQ(HostFromProgId("Outlook.Application"), Host::Outlook);
  EXPECT_EQ(HostFromProgId("msproject.APPLICATION"), Host::Project);
  // The whole ProgID has to match: a version suffix is not stripped.
  EXPECT_EQ(HostFromProgId("Outlook.Application.9"), std::nullopt);
  EXPECT_EQ(HostFromProgId(""), std::nullopt);
  EXPECT_EQ(HostFromName("MS Project"), Host::Project);
  // Unlike the ProgID lookup, the lookup by name is case-sensitive.
  EXPECT_EQ(HostFromName("ms project"), std::nullopt);
  EXPECT_EQ(HostFromName("Project"), std::nullopt);
}

}  // namespace
}  // namespace mev::hostmodel
