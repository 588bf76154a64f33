#pragma once
// The error that registry operations raise: a kind of the general exception of the platform.
#include <stdexcept>
#include <string>

#if __has_include("platform/ole/exceptions.h")
#include "platform/ole/exceptions.h"
#endif

namespace mev::os {

#if __has_include("platform/ole/exceptions.h")
using TRegistryErrorBase = mev::Exception;
#else
using TRegistryErrorBase = std::runtime_error;
#endif

class ERegistryException : public TRegistryErrorBase {
 public:
  explicit ERegistryException(const std::string& message) : TRegistryErrorBase(message) {}
};

}  // namespace mev::os
