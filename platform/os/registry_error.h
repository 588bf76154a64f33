#pragma once
// The error that registry operations raise.
#include <stdexcept>
#include <string>

namespace mev::os {

// Base of ERegistryException. It becomes the general exception of platform/ole (mev::Exception)
// once that is available; this alias is the one line to change.
using TRegistryErrorBase = std::runtime_error;

class ERegistryException : public TRegistryErrorBase {
 public:
  explicit ERegistryException(const std::string& message) : TRegistryErrorBase(message) {}
  std::string Message() const { return what(); }
};

}  // namespace mev::os
