// Text conversions in the locales people use: separators, currency symbols, short dates and
// times, and the names of true and false. The same tables run against the system under Wine.
#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"
#ifndef _WIN32
#include "tests/platform/os/registry_fixture.h"
#endif

namespace {
using namespace comtest;

constexpr LCID kEnUs = 0x0409, kEnGb = 0x0809, kDeDe = 0x0407, kFrFr = 0x040C, kJaJp = 0x0411;

TEST(VariantLocale, NumbersUseTheLocalesSeparators) {
  // German groups with a dot and marks decimals with a comma, so "1.234,5" is 1234.5. Currency
  // values count ten-thousandths: -0,25 is -2500. The euro sign is accepted before the number or
  // after it, but the dollar sign is refused. Text written from numbers gets the decimal comma and
  // no grouping, as in "-9876543,21".
  RunConversions("de-DE",
                 {
                     {Str(u"1,5"), VT_R8, 0, S_OK, R8(1.5)},
                     {Str(u"1.234,5"), VT_R8, 0, S_OK, R8(1234.5)},
                     {Str(u"-0,25"), VT_CY, 0, S_OK, Cy(-2500)},
                     {Str(u"1,5"), VT_DECIMAL, 0, S_OK, Dec(15, 1)},
                     {Str(u"1,5"), VT_I4, 0, S_OK, I4(2)},
                     {Str(u"\u20AC5"), VT_CY, 0, S_OK, Cy(50000)},
                     {Str(u"1.234,50 \u20AC"), VT_CY, 0, S_OK, Cy(12345000)},
                     {Str(u"$5"), VT_CY, 0, DISP_E_TYPEMISMATCH, {}},
                     {R8(1.5), VT_BSTR, 0, S_OK, Str(u"1,5")},
                     {R8(-9876543.21), VT_BSTR, 0, S_OK, Str(u"-9876543,21")},
                     {R4(0.25f), VT_BSTR, 0, S_OK, Str(u"0,25")},
                     {Cy(12345), VT_BSTR, 0, S_OK, Str(u"1,2345")},
                     {Dec(-250, 2), VT_BSTR, 0, S_OK, Str(u"-2,5")},
                     {I4(1234567), VT_BSTR, 0, S_OK, Str(u"1234567")},
                 },
                 kDeDe);
  // Both the ordinary space and the no-break space are read as the French group separator. A dot
  // is neither separator here, so "1.5" is refused instead of being guessed at.
  RunConversions("fr-FR",
                 {
                     {Str(u"1 234,5"), VT_R8, 0, S_OK, R8(1234.5)},
                     {Str(u"1\u00A0234,5"), VT_R8, 0, S_OK, R8(1234.5)},
                     {Str(u"1.5"), VT_R8, 0, DISP_E_TYPEMISMATCH, {}},
                     {Str(u"5 \u20AC"), VT_CY, 0, S_OK, Cy(50000)},
                     {R8(0.5), VT_BSTR, 0, S_OK, Str(u"0,5")},
                 },
                 kFrFr);
  // In en-US the comma only groups, and group sizes are not enforced, so "1,5" reads as 15. The
  // same text is 1.5 in the German table above.
  RunConversions("en-US",
                 {
                     {Str(u"1,234.5"), VT_R8, 0, S_OK, R8(1234.5)},
                     {Str(u"1,5"), VT_R8, 0, S_OK, R8(15.0)},
                     {Str(u"$1,234.50"), VT_CY, 0, S_OK, Cy(12345000)},
                     {Str(u"\u20AC5"), VT_CY, 0, DISP_E_TYPEMISMATCH, {}},
                     {R8(1.5), VT_BSTR, 0, S_OK, Str(u"1.5")},
                 },
                 kEnUs);
  RunConversions("en-GB", {{Str(u"\u00A35"), VT_CY, 0, S_OK, Cy(50000)}}, kEnGb);
}

TEST(VariantLocale, DatesInTheLocalesShortFormat) {
  // The whole part of a date counts days from 30 December 1899 and the fraction is the time of
  // day: .5 is noon, .75 is 18:00, .25 is 06:00.
  const Value noon = Date(36892.5);      // 1 January 2001, 12:00
  const Value evening = Date(36527.75);  // 2 January 2000, 18:00
  // With a whole part of zero only the time is written, which is why the last column below has no
  // day.
  const Value morning = Date(0.25);      // 06:00, no day
  struct Row {
    LCID lcid;
    const char16_t* noon;
    const char16_t* evening;
    const char16_t* morning;
  };
  // The second of January exposes the order of the fields: month first for en-US and the invariant
  // locale, day first for en-GB, de-DE and fr-FR, year first for ja-JP. Padding differs as well:
  // German does not pad day or month but does pad the hour, and Japanese pads neither.
  const Row rows[] = {
      {kEnUs, u"1/1/2001 12:00:00 PM", u"1/2/2000 6:00:00 PM", u"6:00:00 AM"},
      {kEnGb, u"01/01/2001 12:00:00", u"02/01/2000 18:00:00", u"06:00:00"},
      {kDeDe, u"1.1.2001 12:00:00", u"2.1.2000 18:00:00", u"06:00:00"},
      {kFrFr, u"01/01/2001 12:00:00", u"02/01/2000 18:00:00", u"06:00:00"},
      {kJaJp, u"2001/1/1 12:00:00", u"2000/1/2 18:00:00", u"6:00:00"},
      {LOCALE_INVARIANT, u"01/01/2001 12:00:00", u"01/02/2000 18:00:00", u"06:00:00"},
  };
  for (const Row& row : rows) {
    // The texts of noon and evening are also converted back, so a change to a locale's written
    // format has to keep parsing in step with it.
    RunConversions("date text",
                   {
                       {noon, VT_BSTR, 0, S_OK, Str(row.noon)},
                       {evening, VT_BSTR, 0, S_OK, Str(row.evening)},
                       {morning, VT_BSTR, 0, S_OK, Str(row.morning)},
                       // What is written reads back.
                       {Str(row.noon), VT_DATE, 0, S_OK, noon},
                       {Str(row.evening), VT_DATE, 0, S_OK, evening},
                   },
                   row.lcid);
  }
}

TEST(VariantLocale, DatesInTheFormsPeopleWrite) {
  // 36526 is 1 January 2000. The first two values are the two possible readings of "1/2/2000",
  // month first and day first.
  const Value jan2 = Date(36527.0), feb1 = Date(36557.0), dec31 = Date(36891.0);
  // The month is expected first, but "31/12/2000" cannot be read that way and is taken day first;
  // "13/45/2000" fits neither order and fails. A PM after 18:00 changes nothing, 0:30 PM is half
  // past twelve (0.5 + 1/48), and 12:00 AM is midnight. Year 49 is 2049 and year 50 is 1950. 1900
  // was not a leap year, so its 29 February is refused. Dotted dates and German month names are
  // refused too.
  RunConversions("en-US",
                 {
                     {Str(u"1/2/2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"31/12/2000"), VT_DATE, 0, S_OK, dec31},
                     {Str(u"Jan 2, 2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"January 2, 2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"2 January 2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"2 jan 2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"2000-01-02"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"2000/01/02"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"1/2/2000 6:00 PM"), VT_DATE, 0, S_OK, Date(36527.75)},
                     {Str(u"1/2/2000 18:00 PM"), VT_DATE, 0, S_OK, Date(36527.75)},
                     {Str(u"0:30 PM"), VT_DATE, 0, S_OK, Date(0.5 + 1.0 / 48)},
                     {Str(u"12:00 AM"), VT_DATE, 0, S_OK, Date(0.0)},
                     // Two-digit years: 1950 to 2049.
                     {Str(u"1/2/49"), VT_DATE, 0, S_OK, Date(54425.0)},
                     {Str(u"1/2/50"), VT_DATE, 0, S_OK, Date(18265.0)},
                     // A month past 12 is the day.
                     {Str(u"2000-13-01"), VT_DATE, 0, S_OK, Date(36538.0)},
                     {Str(u"Feb 29, 2000"), VT_DATE, 0, S_OK, Date(36585.0)},
                     {Str(u"Feb 29, 1900"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                     {Str(u"02.01.2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                     {Str(u"2. Januar 2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                     {Str(u"13/45/2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                 },
                 kEnUs);
  // The text that meant 2 January in en-US is 1 February here. The fallback works in the other
  // direction too: "12/31/2000" has no month 31, so it is read month first.
  RunConversions("en-GB",
                 {
                     {Str(u"1/2/2000"), VT_DATE, 0, S_OK, feb1},
                     {Str(u"12/31/2000"), VT_DATE, 0, S_OK, dec31},
                     {Str(u"2 January 2000"), VT_DATE, 0, S_OK, jan2},
                 },
                 kEnGb);
  // Both dots and slashes separate German dates, day first in either case. Month names must be the
  // locale's own: "Januar" is read and "January" is not.
  RunConversions("de-DE",
                 {
                     {Str(u"02.01.2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"31.12.2000"), VT_DATE, 0, S_OK, dec31},
                     {Str(u"2. Januar 2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"1/2/2000"), VT_DATE, 0, S_OK, feb1},
                     {Str(u"2 January 2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                 },
                 kDeDe);
  // As with German, English month names are not a fallback: "Jan 2, 2000" is refused where "2
  // janvier 2000" is read.
  RunConversions("fr-FR",
                 {
                     {Str(u"2 janvier 2000"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"31/12/2000"), VT_DATE, 0, S_OK, dec31},
                     {Str(u"Jan 2, 2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
                 },
                 kFrFr);
  // Japanese writes the year first, but when the year comes last the month is expected before the
  // day, so both texts give 2 January.
  RunConversions("ja-JP",
                 {
                     {Str(u"2000/1/2"), VT_DATE, 0, S_OK, jan2},
                     {Str(u"1/2/2000"), VT_DATE, 0, S_OK, jan2},
                 },
                 kJaJp);
}

TEST(VariantLocale, TrueAndFalseByName) {
  // Without a flag, true is written as the number -1. VARIANT_ALPHABOOL selects the English word
  // and VARIANT_LOCALBOOL the locale's, which wins when both are given. For reading, "Wahr" is
  // understood only under VARIANT_LOCALBOOL, and "falsch" shows that case does not matter.
  RunConversions(
      "de-DE",
      {
          {Bool(true), VT_BSTR, 0, S_OK, Str(u"-1")},
          {Bool(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Str(u"True")},
          {Bool(true), VT_BSTR, VARIANT_LOCALBOOL, S_OK, Str(u"Wahr")},
          {Bool(false), VT_BSTR, VARIANT_LOCALBOOL | VARIANT_ALPHABOOL, S_OK, Str(u"Falsch")},
          {Str(u"Wahr"), VT_BOOL, VARIANT_LOCALBOOL, S_OK, Bool(true)},
          {Str(u"falsch"), VT_BOOL, VARIANT_LOCALBOOL, S_OK, Bool(false)},
          {Str(u"Wahr"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
          {Str(u"Wahr"), VT_BOOL, VARIANT_ALPHABOOL, DISP_E_TYPEMISMATCH, {}},
          // English names are read in every locale.
          {Str(u"True"), VT_BOOL, 0, S_OK, Bool(true)},
          {Str(u"#FALSE#"), VT_BOOL, VARIANT_LOCALBOOL, S_OK, Bool(false)},
      },
      kDeDe);
  RunConversions("fr-FR",
                 {
                     {Bool(true), VT_BSTR, VARIANT_LOCALBOOL, S_OK, Str(u"Vrai")},
                     {Str(u"Faux"), VT_BOOL, VARIANT_LOCALBOOL, S_OK, Bool(false)},
                 },
                 kFrFr);
  RunConversions("en-US", {{Bool(true), VT_BSTR, VARIANT_LOCALBOOL, S_OK, Str(u"True")}}, kEnUs);
}

#ifndef _WIN32
// The user's locale is the simulated machine's setting, followed at each conversion: en-US while
// nothing is set, German once the user picks it, back when the setting goes. (Under Windows it
// is the real user's setting, which a test does not change.)
class UserLocale : public mev::os::testing::RegistryTest {
 protected:
  // The setting is a locale number as hexadecimal text, written as given, so a test can also store
  // nonsense; null removes the value. A failed ASSERT_TRUE returns from this helper only, so the
  // calling test would run on, though marked as failed.
  void SetLocale(const char* hex) {
    mev::os::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Control Panel\\International", true));
    if (hex) {
      reg.WriteString("Locale", hex);
    } else {
      reg.DeleteValue("Locale");
    }
  }
};

TEST_F(UserLocale, FollowsTheMachinesSetting) {
  // This table is run three times: with no setting, with an unusable one, and after removal. "1,5"
  // is the telling row, since it reads as 15 here and as 1.5 once German applies.
  const std::vector<ConversionCase> english = {
      {Date(36892.5), VT_BSTR, 0, S_OK, Str(u"1/1/2001 12:00:00 PM")},
      {Str(u"1,5"), VT_R8, 0, S_OK, R8(15.0)},
      {R8(1.5), VT_BSTR, 0, S_OK, Str(u"1.5")},
  };
  RunConversions("unset", english, LOCALE_USER_DEFAULT);
  SetLocale("00000407");
  // The user default, the system default and a plain 0 must all resolve to the same user setting.
  for (LCID lcid : {LCID{LOCALE_USER_DEFAULT}, LCID{LOCALE_SYSTEM_DEFAULT}, LCID{0}}) {
    RunConversions("German",
                   {
                       {Date(36892.5), VT_BSTR, 0, S_OK, Str(u"1.1.2001 12:00:00")},
                       {Str(u"1,5"), VT_R8, 0, S_OK, R8(1.5)},
                       {R8(1.5), VT_BSTR, 0, S_OK, Str(u"1,5")},
                       {Bool(true), VT_BSTR, VARIANT_LOCALBOOL, S_OK, Str(u"Wahr")},
                   },
                   lcid);
  }
  // VariantChangeType is the user's locale too.
  VARIANT src, out;
  // In en-US this text would read as 25, so the 2.5 below proves that the call without a locale
  // argument follows the German setting.
  Fill(src, Str(u"2,5"));
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_R8), S_OK);
  EXPECT_TRUE(Holds(out, R8(2.5)));
  VariantClear(&src);
  // The invariant locale does not follow the user.
  RunConversions("invariant", {{Date(36892.5), VT_BSTR, 0, S_OK, Str(u"01/01/2001 12:00:00")}},
                 LOCALE_INVARIANT);
  // A setting that is no locale, or none: en-US again.
  SetLocale("German");
  RunConversions("garbage", english, LOCALE_USER_DEFAULT);
  SetLocale(nullptr);
  // With the value deleted, the conversions must return to en-US and not keep the last locale they
  // used.
  RunConversions("removed", english, LOCALE_USER_DEFAULT);
}

TEST_F(UserLocale, IsTheSettingOfTheMachineInUse) {
  // Builds a one-row table that writes true as the locale's word. The three locales used here
  // differ in that word, so it identifies the one in force.
  const auto truth = [](const char16_t* word) {
    return ConversionCase{Bool(true), VT_BSTR, VARIANT_LOCALBOOL, S_OK, Str(word)};
  };
  SetLocale("00000407");
  RunConversions("German", {truth(u"Wahr")}, LOCALE_USER_DEFAULT);
  // Only a path is formed here. The directory must not exist yet, because the check below is that
  // reading the locale does not create it.
  const std::filesystem::path other = FMachine / "another machine";
  mev::os::SetMachineDirectory(other);
  // German was set on the first machine only. Getting "True" shows that the locale is looked up
  // again after the switch, not remembered from before.
  RunConversions("another machine", {truth(u"True")}, LOCALE_USER_DEFAULT);
  EXPECT_FALSE(std::filesystem::exists(other)) << "a conversion made the machine a registry";
  // This now writes to the second machine, since the directory was switched above.
  SetLocale("0000040C");
  RunConversions("French there", {truth(u"Vrai")}, LOCALE_USER_DEFAULT);
  mev::os::SetMachineDirectory(FMachine);
  // The first machine still has its own German setting, untouched by the French one stored on the
  // other.
  RunConversions("German again", {truth(u"Wahr")}, LOCALE_USER_DEFAULT);
}
#endif

}  // namespace
