// Which host gets which object model, and the scenario lines that the models know.
#include <algorithm>
#include <vector>

#include "hostsim/eventhosts/event_host_model.h"
#include "hostsim/host/host_action.h"
#include "hostsim/host/host_model.h"
#include "hostsim/host/office_host.h"
#include "hostsim/object/host_object.h"
#include "hostsim/outlook/outlook_model.h"
#include "hostsim/word/word_model.h"

namespace mev::hostsim {

Ref<HostObject> HostModel::ActiveWindowObject() {
  return nullptr;
}

namespace {

template <class Model>
void AddSyntax(std::span<const HostVerb<Model>> verbs, std::vector<HostVerbSyntax>& all) {
  for (const HostVerb<Model>& verb : verbs) {
    const bool known = std::any_of(all.begin(), all.end(),
                                   [&](const HostVerbSyntax& s) { return s.name == verb.name; });
    if (!known) all.push_back({verb.name, verb.shape});
  }
}

}  // namespace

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

std::span<const HostVerbSyntax> AllHostVerbs() {
  // Several hosts know "raise" and "expect event"; their tables give them one shape.
  static const std::vector<HostVerbSyntax> all = [] {
    std::vector<HostVerbSyntax> verbs;
    AddSyntax(outlook::OutlookVerbs(), verbs);
    AddSyntax(word::WordVerbs(), verbs);
    AddSyntax(EventHostVerbs(), verbs);
    return verbs;
  }();
  return all;
}

}  // namespace mev::hostsim
