#pragma once
// The class object of a simulated host, registered in the process so that CoCreateInstance
// of its ProgID reaches it: a host that is not running starts "through automation".
#include <atomic>

#include "platform/com/com.h"

namespace mev::hostsim {

class OfficeHost;

class HostClassFactory : public IClassFactory {
 public:
  explicit HostClassFactory(OfficeHost& host) : host_(&host) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid,
                                           void** out) noexcept override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) noexcept override { return S_OK; }
  // The host is going; later requests fail.
  void Detach() noexcept { host_ = nullptr; }

 private:
  virtual ~HostClassFactory() = default;
  OfficeHost* host_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace mev::hostsim
