#include "framework/text/locale_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <locale>
#include <stdexcept>
#endif

namespace mev {

#ifdef _WIN32

WideString LocaleUpperCase(WideString Text) {
  if (!Text.empty()) CharUpperBuffW(Text.data(), static_cast<DWORD>(Text.size()));
  return Text;
}

#else

namespace {

// The environment's locale; without one of its own (C, POSIX) the UTF-8 one of the system,
// whose case mapping covers every script.
const std::locale& UserLocale() {
  static const std::locale locale = [] {
    try {
      std::locale user("");
      if (user.name() != "C" && user.name() != "POSIX") return user;
    } catch (const std::runtime_error&) {
    }
    try {
      return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

}  // namespace

WideString LocaleUpperCase(WideString Text) {
  const auto& ctype = std::use_facet<std::ctype<wchar_t> >(UserLocale());
  for (OLECHAR& c : Text) {
    // Surrogates stay as they are: only the basic plane has one unit per letter.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const wchar_t upper = ctype.toupper(static_cast<wchar_t>(c));
    if (static_cast<unsigned long>(upper) <= 0xFFFF) c = static_cast<OLECHAR>(upper);
  }
  return Text;
}

#endif

}  // namespace mev
