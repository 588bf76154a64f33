// What the POSIX runtime does differently from the system's, on purpose or for lack of the
// system's data; platform/com/DIFFERENCES.md names each with the test that pins it down.
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

#ifndef _WIN32
namespace {
using namespace comtest;

// The system reads "1.5" as the time 01:05 and "1,5" as a day and month of the current year.
// The runtime reads dates only in the forms people write them, with a year.
TEST(RuntimeDifferences, NumbersAndPartialDatesAreNoDates) {
  for (LCID lcid : {LCID{0x0409}, LCID{0x0407}, LCID{LOCALE_INVARIANT}}) {
    RunConversions("no dates",
                   {
                       {Str(u"1.5"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                       {Str(u"1,5"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                       {Str(u"12/31"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                       {Str(u"January 2"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                       {Str(u"2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                   },
                   lcid);
  }
}

// Five locales are known; another country of a known language speaks as its main country
// (de-AT as de-DE), and any other LCID as en-US, where the system has every locale's own data.
TEST(RuntimeDifferences, UnknownLocalesSpeakAsTheirLanguageOrEnglish) {
  const Value noon = Date(36892.5);
  RunConversions(
      "de-AT",
      {{noon, VT_BSTR, 0, S_OK, Str(u"1.1.2001 12:00:00")}, {Str(u"1,5"), VT_R8, 0, S_OK, R8(1.5)}},
      0x0C07);
  RunConversions("en-AU", {{noon, VT_BSTR, 0, S_OK, Str(u"1/1/2001 12:00:00 PM")}}, 0x0C09);
  RunConversions("nl-NL",
                 {{noon, VT_BSTR, 0, S_OK, Str(u"1/1/2001 12:00:00 PM")},
                  {Str(u"1,5"), VT_R8, 0, S_OK, R8(15.0)}},
                 0x0413);
}

// Only the Gregorian calendar, and no user overrides of a locale's formats: the flags that ask
// for another calendar or for the locale's own data change nothing.
TEST(RuntimeDifferences, OneCalendarAndNoUserOverrides) {
  for (USHORT flags : {USHORT{VARIANT_CALENDAR_HIJRI}, USHORT{VARIANT_CALENDAR_THAI},
                       USHORT{VARIANT_NOUSEROVERRIDE}, USHORT{VARIANT_USE_NLS}}) {
    RunConversions("flags", {{Date(36892.5), VT_BSTR, flags, S_OK, Str(u"1/1/2001 12:00:00 PM")}},
                   0x0409);
  }
}

// Records are not supported: a variant holding one is not copied.
TEST(RuntimeDifferences, RecordsAreNotCopied) {
  VARIANT record, copy;
  VariantInit(&record);
  VariantInit(&copy);
  record.vt = VT_RECORD;
  record.pvRecord = nullptr;
  record.pRecInfo = nullptr;
  EXPECT_EQ(VariantCopy(&copy, &record), E_NOTIMPL);
  EXPECT_EQ(copy.vt, VT_EMPTY);
}

}  // namespace
#endif
