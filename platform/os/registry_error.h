#pragma once
// The error that registry operations raise: a kind of the general exception of the platform.
#include <string>
#include <string_view>

#include "platform/ole/exceptions.h"

namespace mev::os {

class ERegistryException : public mev::Exception {
 public:
  explicit ERegistryException(const std::string& message) : Exception(std::string_view(message)) {}
};

}  // namespace mev::os
