// What nearly every test source includes, parsed once per build instead of once per source.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/ole_variant.h"
#include "platform/ole/strings.h"
#include "platform/os/registry.h"
