// The locale table. Formats are the short date and long time patterns of each locale as the
// system's automation conversions write them.
#include "platform/com/posix/locale_data.h"

#include <atomic>

namespace mev::com_runtime {
namespace {

// Index 0 is January. LocaleData holds a bare pointer without a length, so each month table needs
// exactly 12 entries.
const char16_t* const kEnglishMonths[] = {u"January",   u"February", u"March",    u"April",
                                          u"May",       u"June",     u"July",     u"August",
                                          u"September", u"October",  u"November", u"December"};
const char16_t* const kEnglishShort[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const kGermanMonths[] = {u"Januar",    u"Februar", u"M\u00E4rz", u"April",
                                         u"Mai",       u"Juni",    u"Juli",      u"August",
                                         u"September", u"Oktober", u"November",  u"Dezember"};
const char16_t* const kGermanShort[] = {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun",
                                        u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
const char16_t* const kFrenchMonths[] = {
    u"janvier", u"f\u00E9vrier", u"mars",      u"avril",   u"mai",      u"juin",
    u"juillet", u"ao\u00FBt",    u"septembre", u"octobre", u"novembre", u"d\u00E9cembre"};
// "mars", "mai", "juin" and "août" have no shorter form, so they are the same in both French
// tables.
const char16_t* const kFrenchShort[] = {u"janv.", u"f\u00E9vr.", u"mars",  u"avr.",
                                        u"mai",   u"juin",       u"juil.", u"ao\u00FBt",
                                        u"sept.", u"oct.",       u"nov.",  u"d\u00E9c."};
// The month number followed by the character for month. This one table serves as both the full and
// the short names.
const char16_t* const kJapaneseMonths[] = {u"1\u6708", u"2\u6708",  u"3\u6708",  u"4\u6708",
                                           u"5\u6708", u"6\u6708",  u"7\u6708",  u"8\u6708",
                                           u"9\u6708", u"10\u6708", u"11\u6708", u"12\u6708"};

// The invariant locale writes dates as "MM/dd/yyyy HH:mm:ss" and has no currency of its own.
const LocaleData kInvariant = {.id = 0x007F,
                               .decimal = u'.',
                               .thousands = u',',
                               .currency = u"\u00A4",
                               .order = DateOrder::MonthDayYear,
                               .dateSeparator = u'/',
                               .padDayMonth = true,
                               .twelveHour = false,
                               .padHour = true,
                               .trueWord = u"True",
                               .falseWord = u"False",
                               .months = kEnglishMonths,
                               .shortMonths = kEnglishShort};
// en-US first: the locale of a machine without a setting and of LCIDs not in the table.
const LocaleData kLocales[] = {
    {.id = 0x0409,
     .decimal = u'.',
     .thousands = u',',
     .currency = u"$",
     .order = DateOrder::MonthDayYear,
     .dateSeparator = u'/',
     .padDayMonth = false,
     .twelveHour = true,
     .padHour = false,
     .trueWord = u"True",
     .falseWord = u"False",
     .months = kEnglishMonths,
     .shortMonths = kEnglishShort},
    {.id = 0x0809,
     .decimal = u'.',
     .thousands = u',',
     .currency = u"\u00A3",
     .order = DateOrder::DayMonthYear,
     .dateSeparator = u'/',
     .padDayMonth = true,
     .twelveHour = false,
     .padHour = true,
     .trueWord = u"True",
     .falseWord = u"False",
     .months = kEnglishMonths,
     .shortMonths = kEnglishShort},
    {.id = 0x0407,
     .decimal = u',',
     .thousands = u'.',
     .currency = u"\u20AC",
     .order = DateOrder::DayMonthYear,
     .dateSeparator = u'.',
     .padDayMonth = false,
     .twelveHour = false,
     .padHour = true,
     .trueWord = u"Wahr",
     .falseWord = u"Falsch",
     .months = kGermanMonths,
     .shortMonths = kGermanShort},
    {.id = 0x040C,
     .decimal = u',',
     .thousands = u'\u00A0',
     .currency = u"\u20AC",
     .order = DateOrder::DayMonthYear,
     .dateSeparator = u'/',
     .padDayMonth = true,
     .twelveHour = false,
     .padHour = true,
     .trueWord = u"Vrai",
     .falseWord = u"Faux",
     .months = kFrenchMonths,
     .shortMonths = kFrenchShort},
    {.id = 0x0411,
     .decimal = u'.',
     .thousands = u',',
     .currency = u"\uFFE5",
     .order = DateOrder::YearMonthDay,
     .dateSeparator = u'/',
     .padDayMonth = false,
     .twelveHour = false,
     .padHour = false,
     .trueWord = u"True",
     .falseWord = u"False",
     .months = kJapaneseMonths,
     .shortMonths = kJapaneseMonths},
};

// Null until a source is installed. Atomic, so a lookup on another thread sees either the old or
// the new pointer.
std::atomic<UserLocaleSource> userSource{nullptr};

// Tries the invariant locale, then the exact language id, then the primary language. Null tells
// the caller to use its default.
const LocaleData* Known(LCID lcid) {
  // LANGIDFROMLCID keeps the low 16 bits, so an LCID with sort bits, such as 0x0001007F, matches
  // too.
  if (LANGIDFROMLCID(lcid) == 0x007F) return &kInvariant;
  for (const LocaleData& l : kLocales) {
    // The exact pass must come first: the language pass would give 0x0809 the en-US entry, which
    // stands earlier in the table.
    if (l.id == LANGIDFROMLCID(lcid)) return &l;
  }
  // Another country of a known language speaks as that language's main country.
  for (const LocaleData& l : kLocales) {
    // The low 10 bits are the primary language. 0x0C07 (German, Austria) gives 0x07, as 0x0407
    // does, and gets the German entry. The first match wins, so 0x0C09 (English, Australia) gets
    // en-US with its month-first dates.
    if ((l.id & 0x3FF) == (lcid & 0x3FF)) return &l;
  }
  // For example 0x0410: its language 0x10 is in no entry.
  return nullptr;
}
}  // namespace

// Replaces the earlier source; null brings back en-US as the user's locale. Nothing is cached, so
// the next LocaleFor call uses the new source.
void SetUserLocaleSource(UserLocaleSource source) noexcept {
  userSource.store(source);
}

// There is always a result. It refers to static data, so it stays valid and unchanged when the
// user's locale changes later.
const LocaleData& LocaleFor(LCID lcid) {
  const WORD lang = LANGIDFROMLCID(lcid);
  // 0x0000 neutral, 0x0400 user default, 0x0800 system default
  if (lang == 0 || lang == 0x0400 || lang == 0x0800) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the source in between.
    const UserLocaleSource source = userSource.load();
    // Asked on every such lookup, so a changed setting takes effect at once.
    const LCID user = source ? source() : 0;
    // The answer goes to Known and not back to LocaleFor, so a source that answers 0x0400 cannot
    // cause endless recursion. That value matches no entry and ends as en-US.
    const LocaleData* l = user ? Known(user) : nullptr;
    return l ? *l : kLocales[0];
  }
  // An explicit LCID does not consult the user's setting: an unknown one becomes en-US even when
  // the user's locale is German.
  const LocaleData* l = Known(lcid);
  return l ? *l : kLocales[0];
}

}  // namespace mev::com_runtime
