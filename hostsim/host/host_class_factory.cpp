/*
 * Serves requests to create the host's application: it starts the host when needed and returns an
 * interface on its one Application object, not a new one per request. The factory counts its own
 * references and may outlive the host; after Detach, CreateInstance fails with kHostStopping.
 */
#include "hostsim/host/host_class_factory.h"

#include "hostsim/host/application.h"
#include "hostsim/host/office_host.h"
#include "platform/ole/com_boundary.h"

namespace mev::hostsim {

HRESULT HostClassFactory::QueryInterface(REFIID iid, void** out) noexcept {
  if (out == nullptr) return E_POINTER;
  if (SameIid(iid, IidOf<IUnknown>()) || SameIid(iid, IidOf<IClassFactory>())) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG HostClassFactory::Release() noexcept {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT HostClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) noexcept {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  if (host_ == nullptr) return hr::kHostStopping;
  return GuardedCall(OLESTR("CreateInstance"), [&] {
    // Start raises when the host is running already, hence the test.
    if (!host_->Running()) host_->Start(true);
    Application* app = host_->App();
    if (app == nullptr) return hr::kHostStopping;
    return app->QueryInterface(iid, out);
  });
}

}  // namespace mev::hostsim
