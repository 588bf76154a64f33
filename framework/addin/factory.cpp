/*
 * Ties an add-in's COM class to its module class and finds its key for each host.
 */
#include "framework/addin/factory.h"

#include "framework/addin/addin_state.h"

namespace mev {

// Multi-instance lets one running server create several add-in objects; the apartment model has
// COM call each object on its own apartment's thread.
TmevFactory::TmevFactory(TComServer& server, const TAutoClass& autoClass, TCreateObject create,
                         TmevModuleClass moduleClass)
    : TAutoObjectFactory(server, autoClass, create, TClassInstancing::ciMultiInstance,
                         TThreadingModel::tmApartment),
      FModuleClass(moduleClass) {}

std::string TmevFactory::GetHostAddInKey(TmevOfficeHostApp host) const {
  return addin_state::HostAddInKey(host, ProgID());
}

}  // namespace mev
