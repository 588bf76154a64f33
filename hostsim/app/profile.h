#pragma once
// Moved to hostsim/host/; this forward stays until the tests outside hostsim include the new
// path.
#include "hostsim/host/profile.h"
