// GUIDs as text, both ways, and the IIDs of interface types known at compile time.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

namespace {
using comtest::Narrow;

// The text has 38 characters: 32 digits, four hyphens and two braces. StringFromGUID2 also counts
// the terminator and so returns 39; the terminator is left out of the result.
std::string Text(REFGUID g) {
  OLECHAR buffer[40] = {};
  EXPECT_EQ(StringFromGUID2(g, buffer, 40), 39);
  return Narrow(buffer, 38);
}

TEST(GuidText, IsTheBracedUpperCaseForm) {
  EXPECT_EQ(Text(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
  EXPECT_EQ(Text(IID_IConnectionPoint), "{B196B286-BAB4-101A-B69C-00AA00341D07}");
  EXPECT_EQ(Text(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");

  // One unit short: the 38 characters would fit but the terminator would not, and the call answers
  // 0 instead of cutting the text.
  OLECHAR small[38];
  EXPECT_EQ(StringFromGUID2(IID_IUnknown, small, 38), 0) << "no room for the terminator";

  LPOLESTR allocated = nullptr;
  ASSERT_EQ(StringFromCLSID(IID_IErrorInfo, &allocated), S_OK);
  EXPECT_EQ(Narrow(allocated, 38), "{1CF2B120-547D-101B-8E65-08002B2BD119}");
  EXPECT_EQ(allocated[38], 0);
  // StringFromCLSID allocates with the COM task allocator, so the text must go back through
  // CoTaskMemFree.
  CoTaskMemFree(allocated);
}

// The input may use either letter case, while the expected output is in upper case throughout.
struct RoundTrip {
  const char16_t* in;
  const char* out;
};

TEST(GuidText, RoundTrips) {
  const RoundTrip cases[] = {
      {u"{00020400-0000-0000-C000-000000000046}", "{00020400-0000-0000-C000-000000000046}"},
      {u"{b196b286-bab4-101a-b69c-00aa00341d07}", "{B196B286-BAB4-101A-B69C-00AA00341D07}"},
      {u"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {u"{01234567-89aB-cDeF-0123-456789AbCdEf}", "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.out);
    const auto text = comtest::W(c.in);
    CLSID clsid;
    // ASSERT is needed here because the GUID is uninitialised until the call succeeds, and the
    // next line reads it.
    ASSERT_EQ(CLSIDFromString(text.c_str(), &clsid), S_OK);
    EXPECT_EQ(Text(clsid), c.out);
    IID iid;
    ASSERT_EQ(IIDFromString(text.c_str(), &iid), S_OK);
    EXPECT_TRUE(IsEqualGUID(iid, clsid));
  }
  // ParseGuid takes narrow text. It is given braces here and none in the key test further down, so
  // both forms have to parse.
  const GUID parsed = mev::ParseGuid("{01234567-89ab-cdef-0123-456789abcdef}");
  EXPECT_EQ(Text(parsed), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  // Reading the fields catches a byte-order mistake that formatting could undo again: the first
  // eight digits are the number 0x01234567, and the last two are the final byte.
  EXPECT_EQ(parsed.Data1, 0x01234567u);
  EXPECT_EQ(parsed.Data4[7], 0xEF);
}

// The rows follow the length: text that is not 38 characters long gives E_INVALIDARG, and 38
// characters with a wrong digit, separator or bracket give CO_E_IIDSTRING. The row with round
// brackets has the full length and so belongs to the second group.
struct BadText {
  const char16_t* text;
  HRESULT iidResult;  // IIDFromString tells a malformed GUID from text of the wrong shape
};

TEST(GuidText, RejectsMalformedText) {
  const BadText bad[] = {
      {u"00020400-0000-0000-C000-000000000046", E_INVALIDARG},     // no braces
      {u"{00020400-0000-0000-C000-00000000004}", E_INVALIDARG},    // one digit short
      {u"{00020400-0000-0000-C000-0000000000460}", E_INVALIDARG},  // one digit long
      {u"{00020400-0000-0000-C000-000000000046", E_INVALIDARG},    // no closing brace
      {u"", E_INVALIDARG},
      {u"{0002040G-0000-0000-C000-000000000046}", CO_E_IIDSTRING},  // not hexadecimal
      {u"{00020400+0000-0000-C000-000000000046}", CO_E_IIDSTRING},  // wrong separator
      {u"(00020400-0000-0000-C000-000000000046)", CO_E_IIDSTRING},  // wrong brackets
  };
  for (const BadText& c : bad) {
    const auto text = comtest::W(c.text);
    SCOPED_TRACE(Narrow(text.c_str(), text.size()));
    CLSID clsid;
    // CLSIDFromString makes no such distinction and reports one code for every row.
    EXPECT_EQ(CLSIDFromString(text.c_str(), &clsid), CO_E_CLASSSTRING);
    IID iid;
    EXPECT_EQ(IIDFromString(text.c_str(), &iid), c.iidResult);
  }
}

TEST(GuidText, NullTextIsTheNullGuid) {
  // Starts as a real IID so that the null GUID seen afterwards must have been written by the call;
  // the same goes for the IID below.
  CLSID clsid = IID_IDispatch;
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, GUID_NULL));
  IID iid = IID_IDispatch;
  EXPECT_EQ(IIDFromString(nullptr, &iid), S_OK);
  EXPECT_TRUE(IsEqualGUID(iid, GUID_NULL));
}

TEST(CoCreateGuid, GivesDistinctRandomGuids) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    // The top four bits of Data3 hold the version, and the top two bits of Data4[0] hold the
    // variant, which must be binary 10.
    EXPECT_EQ(g.Data3 >> 12, 4) << "version 4: random";
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80) << "the standard variant";
    // The insertion reports false for text already in the set, so a repeated GUID fails at once.
    EXPECT_TRUE(seen.insert(Text(g)).second);
  }
}

#if !defined(_WIN32)
// A forked child and its parent draw other GUIDs, and so do two threads.
TEST(CoCreateGuid, AForkedChildAndAnotherThreadDrawOtherGuids) {
  GUID before;
  ASSERT_EQ(CoCreateGuid(&before), S_OK);  // the generator of this thread is seeded
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child copied the parent's memory, including any generator state. It sends back one GUID
  // and leaves through _exit, which skips the exit handlers and buffered output inherited from the
  // test program.
  if (child == 0) {
    GUID g;
    CoCreateGuid(&g);
    const ssize_t written = write(channel[1], &g, sizeof g);
    _exit(written == sizeof g ? 0 : 1);
  }
  GUID fromChild{};
  ASSERT_EQ(read(channel[0], &fromChild, sizeof fromChild), static_cast<ssize_t>(sizeof fromChild));
  int status = 0;
  waitpid(child, &status, 0);
  close(channel[0]);
  close(channel[1]);
  GUID next;
  // This is the parent's first draw since the fork, the one that would equal the child's if both
  // went on from the same state.
  ASSERT_EQ(CoCreateGuid(&next), S_OK);
  EXPECT_NE(Text(fromChild), Text(next));

  std::set<std::string> mine;
  std::set<std::string> theirs;
  for (int i = 0; i < 100; ++i) {
    GUID g;
    CoCreateGuid(&g);
    mine.insert(Text(g));
  }
  // The thread is joined in the same statement, so both sets are complete and no longer changing
  // when they are compared.
  std::thread([&theirs] {
    for (int i = 0; i < 100; ++i) {
      GUID g;
      CoCreateGuid(&g);
      theirs.insert(Text(g));
    }
  }).join();
  for (const std::string& g : theirs) EXPECT_EQ(mine.count(g), 0u);
}
#endif

// Interfaces of our own get their IIDs from MEV_DEFINE_IID, beside them in their namespace.
namespace sample {
// Empty interfaces are enough, because only the link from type to IID is tested. One derives from
// the other to show that a derived interface does not report its base's IID.
struct IBase : IUnknown {};
struct IDerived : IBase {};
// The two definitions differ in form on purpose: the macro accepts the text with or without
// braces.
MEV_DEFINE_IID(IBase, "11111111-2222-3333-4444-555555555555")
MEV_DEFINE_IID(IDerived, "{66666666-7777-8888-9999-AAAAAAAAAAAA}")
}  // namespace sample

TEST(IidOf, NamesEachInterfaceByItsOwnIid) {
  // The static_assert requires the IID to be a compile-time constant, so a lookup that worked only
  // at run time would not build.
  static_assert(mev::IidOf<sample::IBase>().Data1 == 0x11111111u);
  static_assert(mev::IidOf<sample::IDerived>().Data1 == 0x66666666u);
  EXPECT_EQ(Text(mev::IidOf<sample::IBase>()), "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(Text(mev::IidOf<sample::IDerived>()), "{66666666-7777-8888-9999-AAAAAAAAAAAA}");
  // Comparing addresses checks that repeated calls refer to the same object and not to equal
  // copies.
  EXPECT_EQ(&mev::IidOf<sample::IBase>(), &mev::IidOf<sample::IBase>()) << "one object";

  // Each row pairs the IID found through the type with the library's named constant, so a mistyped
  // entry shows up as a mismatch.
  const struct {
    const IID& ours;
    const IID& system;
  } standard[] = {
      {mev::IidOf<IUnknown>(), IID_IUnknown},
      {mev::IidOf<IDispatch>(), IID_IDispatch},
      {mev::IidOf<ITypeInfo>(), IID_ITypeInfo},
      {mev::IidOf<IClassFactory>(), IID_IClassFactory},
      {mev::IidOf<IConnectionPointContainer>(), IID_IConnectionPointContainer},
      {mev::IidOf<IConnectionPoint>(), IID_IConnectionPoint},
      {mev::IidOf<IEnumConnectionPoints>(), IID_IEnumConnectionPoints},
      {mev::IidOf<IEnumConnections>(), IID_IEnumConnections},
      {mev::IidOf<IEnumVARIANT>(), IID_IEnumVARIANT},
      {mev::IidOf<IErrorInfo>(), IID_IErrorInfo},
      {mev::IidOf<ICreateErrorInfo>(), IID_ICreateErrorInfo},
      {mev::IidOf<ISupportErrorInfo>(), IID_ISupportErrorInfo},
      {mev::IidOf<IPicture>(), IID_IPicture},
      {mev::IidOf<IPictureDisp>(), IID_IPictureDisp},
      {mev::IidOf<IStream>(), IID_IStream},
  };
  for (const auto& s : standard) {
    SCOPED_TRACE(Text(s.system));
    EXPECT_TRUE(IsEqualGUID(s.ours, s.system));
  }
}

TEST(IidOf, GuidsOrderAndHashAsKeys) {
  mev::GuidLess less;
  // IID_IUnknown begins with 00000000 and IID_IDispatch with 00020400, so the first sorts lower.
  // The third check covers a GUID against itself, which must never be less, as ordered containers
  // require.
  EXPECT_TRUE(less(IID_IUnknown, IID_IDispatch));
  EXPECT_FALSE(less(IID_IDispatch, IID_IUnknown));
  EXPECT_FALSE(less(IID_IDispatch, IID_IDispatch));
  EXPECT_TRUE(
      mev::GuidEqual{}(IID_IDispatch, mev::ParseGuid("00020400-0000-0000-C000-000000000046")));
  EXPECT_EQ(mev::GuidHash{}(IID_IDispatch), mev::GuidHash{}(IID_IDispatch));
  // Different GUIDs may share a hash in general; the test requires only that this pair does not.
  EXPECT_NE(mev::GuidHash{}(IID_IDispatch), mev::GuidHash{}(IID_IUnknown));
}
}  // namespace
