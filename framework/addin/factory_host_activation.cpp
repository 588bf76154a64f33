// Whether a host is installed, and its running or new instances, through COM activation.
#include "framework/addin/factory.h"
#include "platform/ole/exceptions.h"

namespace mev {

namespace {

// False covers an unregistered ProgID and any other lookup failure alike; classId is meaningful
// only after true.
bool ResolveProgID(const std::string& progId, CLSID& classId) {
  const WideString wide = ToWide(progId);
  return SUCCEEDED(CLSIDFromProgID(wide.c_str(), &classId));
}

}  // namespace

// Only the registration is consulted, so the host is not started. A ProgID that resolves to the
// all-zero class ID counts as not installed.
bool TmevFactory::IsHostInstalled(TmevOfficeHostApp host) {
  CLSID classId{};
  if (!ResolveProgID(std::string(HostAppInfoOf(host).ProgID()), classId)) return false;
  static const CLSID kNull{};
  return !IsEqualGUID(classId, kNull);
}

// Never raises for a COM failure: an unknown ProgID, no registered running instance and an object
// without IDispatch each give an empty pointer.
ComPtr<IDispatch> TmevFactory::GetActiveHostObject(const std::string& progId) {
  ComPtr<IDispatch> result;
  CLSID classId{};
  if (!ResolveProgID(progId, classId)) return result;
  ComPtr<IUnknown> running;
  if (FAILED(GetActiveObject(classId, nullptr, running.put())) || !running) return result;
  running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(result.put()));
  return result;
}

// Unlike GetActiveHostObject, passes each COM result to OleCheck, so a caller learns why no
// instance was made.
ComPtr<IDispatch> TmevFactory::CreateHostObject(const std::string& progId) {
  CLSID classId{};
  const WideString wide = ToWide(progId);
  OleCheck(CLSIDFromProgID(wide.c_str(), &classId));
  ComPtr<IDispatch> result;
  // The local server context admits hosts that run as a separate process, the in-process one those
  // that live in a DLL.
  OleCheck(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                            IID_IDispatch, reinterpret_cast<void**>(result.put())));
  return result;
}

}  // namespace mev
