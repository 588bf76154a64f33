#pragma once
// Moved to hostsim/lexer/; this forward stays until the tests outside hostsim include the new
// path.
#include "hostsim/lexer/tokenizer.h"
