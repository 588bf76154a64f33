// Letter case by the user's locale, for names that the user gave (localised bar names, folder
// paths), where ASCII case folding would leave every other letter apart.
#pragma once

#include "platform/ole/strings.h"

namespace mev {

WideString LocaleUpperCase(WideString Text);

}  // namespace mev
