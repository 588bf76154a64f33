/*
 * Connects event sinks to sources and unpacks the events that come back. Connecting goes through
 * FindPoint, which asks the source for its container and then for the point of the event IID; an
 * EventConnection keeps that point and the cookie for the later Unadvise. Events arrive at
 * EventSinkBase::Invoke, which has ArgumentsInDeclarationOrder unpack the DISPPARAMS before it
 * calls OnEvent. The connecting functions raise EOleSysError, while the IDispatch methods are
 * noexcept and answer with HRESULTs.
 */
#include "platform/ole/connection_points.h"

#include <cstring>
#include <utility>

#include "platform/ole/com_boundary.h"
#include "platform/ole/exceptions.h"

namespace mev {
namespace {

// Named arguments beyond this position are refused rather than making a huge array.
constexpr DISPID kMaxNamedPosition = 1024;

ComPtr<IConnectionPoint> FindPoint(IUnknown* source, REFIID eventIid) {
  if (!source) throw EOleSysError(E_POINTER);
  ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IidOf<IConnectionPointContainer>(), container.put_void());
  // A success code with a null pointer counts as a failure too, so container can be used unchecked
  // below.
  if (FAILED(hr) || !container) throw EOleSysError(FAILED(hr) ? hr : E_NOINTERFACE);
  ComPtr<IConnectionPoint> point;
  hr = container->FindConnectionPoint(eventIid, point.put());
  if (FAILED(hr) || !point) throw EOleSysError(FAILED(hr) ? hr : CONNECT_E_NOCONNECTION);
  return point;
}

}  // namespace

DWORD Advise(IUnknown* source, REFIID eventIid, IUnknown* sink) {
  if (!sink) throw EOleSysError(E_POINTER);
  ComPtr<IConnectionPoint> point = FindPoint(source, eventIid);
  DWORD cookie = 0;
  OleCheck(point->Advise(sink, &cookie));
  return cookie;
}

void Unadvise(IUnknown* source, REFIID eventIid, DWORD cookie) {
  // A cookie has meaning for the point that issued it, so source and eventIid must be the ones
  // given to Advise.
  OleCheck(FindPoint(source, eventIid)->Unadvise(cookie));
}

EventConnection::EventConnection(IUnknown* source, REFIID eventIid, IUnknown* sink) {
  if (!sink) throw EOleSysError(E_POINTER);
  ComPtr<IConnectionPoint> point = FindPoint(source, eventIid);
  DWORD cookie = 0;
  OleCheck(point->Advise(sink, &cookie));
  // The members are set after Advise has succeeded; when it raises, the local point drops its
  // reference and there is no cookie to give back.
  point_ = std::move(point);
  cookie_ = cookie;
}

EventConnection::EventConnection(EventConnection&& other) noexcept
    : point_(std::move(other.point_)), cookie_(std::exchange(other.cookie_, 0)) {}

EventConnection& EventConnection::operator=(EventConnection&& other) noexcept {
  if (this != &other) {
    // The old connection ends before its point and cookie are overwritten; otherwise nothing could
    // unadvise it any more.
    Disconnect();
    point_ = std::move(other.point_);
    cookie_ = std::exchange(other.cookie_, 0);
  }
  return *this;
}

HRESULT EventConnection::Disconnect() noexcept {
  HRESULT hr = S_OK;
  if (point_ && cookie_ != 0) hr = point_->Unadvise(cookie_);
  cookie_ = 0;
  point_.Reset();
  return hr;
}

// rgvarg holds the named arguments first, then the positional ones last to first. For rgvarg {N,
// B, A} with one named argument at position 3, positional is 2, size grows to 4, and the result is
// A, B, Missing, N.
std::vector<OleVariant> ArgumentsInDeclarationOrder(const DISPPARAMS& params) {
  const std::size_t count = params.cArgs;
  const std::size_t named = params.cNamedArgs < count ? params.cNamedArgs : count;
  if (count && !params.rgvarg) throw EOleSysError(E_INVALIDARG);
  if (named && !params.rgdispidNamedArgs) throw EOleSysError(E_INVALIDARG);
  const std::size_t positional = count - named;
  std::size_t size = positional;
  for (std::size_t i = 0; i < named; ++i) {
    const DISPID position = params.rgdispidNamedArgs[i];
    // Checked before the casts below, where a negative DISPID such as DISPID_PROPERTYPUT (-3)
    // would become a huge index.
    if (position < 0 || position > kMaxNamedPosition) throw EOleSysError(DISP_E_PARAMNOTFOUND);
    if (static_cast<std::size_t>(position) + 1 > size)
      size = static_cast<std::size_t>(position) + 1;
  }
  std::vector<OleVariant> args;
  args.reserve(size);
  // A plain copy of a by-reference VARIANT is again a reference to the caller's storage.
  for (std::size_t i = 0; i < positional; ++i) args.emplace_back(params.rgvarg[count - 1 - i]);
  while (args.size() < size) args.push_back(OleVariant::Missing());
  for (std::size_t i = 0; i < named; ++i) {
    const auto position = static_cast<std::size_t>(params.rgdispidNamedArgs[i]);
    if (position < positional) throw EOleSysError(DISP_E_PARAMNOTFOUND);  // given twice
    args[position] = OleVariant(params.rgvarg[i]);
  }
  return args;
}

EventSinkBase::EventSinkBase(const IID& eventIid, WideString errorSource)
    : eventIid_(eventIid), errorSource_(std::move(errorSource)) {}

EventConnection EventSinkBase::ConnectTo(IUnknown* source) {
  return EventConnection(source, eventIid_, Identity());
}

void* EventSinkBase::QueryExtraInterface(REFIID iid) noexcept {
  // The cast to IDispatch comes before the conversion to void*, since the caller uses the pointer
  // as that interface and its address may differ from that of the whole object. No reference is
  // added here.
  if (std::memcmp(&iid, &eventIid_, sizeof(IID)) == 0) return static_cast<IDispatch*>(this);
  return nullptr;
}

HRESULT EventSinkBase::GetTypeInfoCount(UINT* count) noexcept {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSinkBase::GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept {
  if (!info) return E_POINTER;
  *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSinkBase::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                     DISPID* ids) noexcept {
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT EventSinkBase::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                              EXCEPINFO* excep, UINT*) noexcept {
  if (!params) return E_POINTER;
  // The sink stays alive until its handler returns, even when the handler disconnects it.
  ComPtr<IUnknown> keepAlive(Identity());
  return GuardedInvoke(errorSource_, excep, [&] {
    // Unpacking belongs inside the guarded call: it can raise, and an exception that left this
    // noexcept method would end the process.
    std::vector<OleVariant> args = ArgumentsInDeclarationOrder(*params);
    return OnEvent(id, std::span<OleVariant>(args));
  });
}

}  // namespace mev
