// Which host gets which object model.
#include "hostsim/app/host_model.h"

namespace mev::hostsim {

std::unique_ptr<HostModel> MakeHostModel(OfficeHost&) { return nullptr; }

bool ParseHostAction(int, const std::vector<Token>&) { return false; }

}  // namespace mev::hostsim
