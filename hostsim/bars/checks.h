#pragma once
// Office's argument refusals, shared by the command bar objects.
#include "hostsim/object/host_error.h"

namespace mev::hostsim {

inline void CheckArgument(bool ok) {
  if (!ok) throw HostError(hr::kInvalidArgument, "Invalid procedure call or argument");
}

[[noreturn]] inline void MethodFailed(const std::string& member, const std::string& object) {
  throw HostError(hr::kMethodFailed, "Method '" + member + "' of object '" + object + "' failed");
}

}  // namespace mev::hostsim
