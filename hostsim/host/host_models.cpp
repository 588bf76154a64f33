// Which host gets which object model.
#include "hostsim/eventhosts/event_host_model.h"
#include "hostsim/host/host_model.h"
#include "hostsim/host/office_host.h"
#include "hostsim/outlook/outlook_model.h"
#include "hostsim/word/word_model.h"

namespace mev::hostsim {

std::unique_ptr<HostModel> MakeHostModel(OfficeHost& host) {
  switch (host.Config().host) {
    case hostmodel::Host::Outlook:
      return std::make_unique<outlook::OutlookModel>(host);
    case hostmodel::Host::Word:
      return std::make_unique<word::WordModel>(host);
    default:
      return std::make_unique<EventHostModel>(host);
  }
}

}  // namespace mev::hostsim
