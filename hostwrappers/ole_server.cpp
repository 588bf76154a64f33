#include "hostwrappers/ole_server.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ole/com_object.h"
#include "platform/vcl/class_builder.h"

namespace mev {
namespace detail {

// What a sink needs to deliver an event, shared with its component: the sink outlives the
// component while the host holds it, so the component clears `server` when it stops.
struct ServerDelivery {
  TOleServer* server = nullptr;
  TOleServerErrorHook hook;
};

static bool IsNull(const GUID& g) noexcept {
  static constexpr GUID kNull{};
  return std::memcmp(&g, &kNull, sizeof g) == 0;
}

static void ReportToStandardError(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mevAddIn: an event handler raised an exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "mevAddIn: an event handler raised an unknown exception\n");
  }
}

// Hands an error to the hook of the delivery it happened in; the hook is copied first,
// because it may free the component (and with it the delivery's owner).
static void Report(const ServerDelivery& delivery, std::exception_ptr error) noexcept {
  try {
    TOleServerErrorHook hook = delivery.hook;
    if (hook) {
      hook(delivery.server, error);
      return;
    }
  } catch (...) {
    ReportToStandardError(std::current_exception());
  }
  ReportToStandardError(error);
}

// The dispatch object advised to the server's event interface.
class ServerEventSink : public ComObject<ServerEventSink, IDispatch> {
 public:
  ServerEventSink(std::shared_ptr<ServerDelivery> delivery, const IID& eventIid)
      : FDelivery(std::move(delivery)), FEventIid(eventIid) {}

  void* QueryExtraInterface(REFIID iid) noexcept {
    return std::memcmp(&iid, &FEventIid, sizeof iid) == 0 ? static_cast<IDispatch*>(this) : nullptr;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) noexcept override {
    // The host may release the sink inside the event (the handler disconnected): keep it,
    // and the delivery state, until the call is over.
    ComPtr<ServerEventSink> self(this);
    std::shared_ptr<ServerDelivery> delivery = FDelivery;
    if (result) VariantInit(result);
    if (!delivery->server) return S_OK;
    try {
      std::vector<OleVariant> args;
      if (params) args = ArgumentsInDeclarationOrder(*params);
      delivery->server->DispatchEvent(id, args);
    } catch (...) {
      Report(*delivery, std::current_exception());
    }
    return S_OK;
  }

 private:
  std::shared_ptr<ServerDelivery> FDelivery;
  IID FEventIid;
};

}  // namespace detail

const vcl::TClassInfo& TOleServer::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TOleServer, vcl::TComponent>("TOleServer").Build();
  return info;
}

TOleServer::TOleServer(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), FDelivery(std::make_shared<detail::ServerDelivery>()) {}

TOleServer::~TOleServer() {
  DisconnectEvents();
}

void TOleServer::InitServerData() {
  FServerData = TServerData{};
  SetServerDescription(FServerData);
}

const TOleServerErrorHook& TOleServer::ErrorHook() const {
  return FDelivery->hook;
}

void TOleServer::SetErrorHook(TOleServerErrorHook Hook) {
  FDelivery->hook = std::move(Hook);
}

bool TOleServer::EventsConnected() const noexcept {
  return FConnection.Connected();
}

ComPtr<IUnknown> TOleServer::GetServer() {
  if (FConnectKind == ckAttachToInterface) return {};
  if (FConnectKind == ckRemote) {
    throw EOleSysError("Remote servers are not supported.", E_NOTIMPL);
  }
  if (!FServerData.LicenseKey.empty()) {
    throw EOleSysError("Licensed servers are not supported.", E_NOTIMPL);
  }
  CLSID clsid = FServerData.ClassID;
  if (detail::IsNull(clsid)) {
    const WideString progId = ToWide(FServerData.ProgID);
    OleCheck(CLSIDFromProgID(progId.c_str(), &clsid));
  }
  ComPtr<IUnknown> server;
  if (FConnectKind == ckRunningInstance || FConnectKind == ckRunningOrNew) {
    const HRESULT hr = GetActiveObject(clsid, nullptr, server.put());
    if (SUCCEEDED(hr) && server) return server;
    if (FConnectKind == ckRunningInstance) OleCheck(FAILED(hr) ? hr : E_NOINTERFACE);
  }
  OleCheck(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                            IidOf<IUnknown>(), server.put_void()));
  return server;
}

void TOleServer::ConnectEvents(IUnknown* server) noexcept {
  DisconnectEvents();
  if (!server || detail::IsNull(FServerData.EventIID)) return;
  try {
    // A fresh delivery for every connection: a sink of an earlier one that its host still
    // holds stays silent.
    auto delivery = std::make_shared<detail::ServerDelivery>();
    delivery->hook = FDelivery->hook;
    auto sink = MakeComObject<detail::ServerEventSink>(delivery, FServerData.EventIID);
    FConnection = EventConnection(server, FServerData.EventIID, sink.get());
    delivery->server = this;
    FDelivery = std::move(delivery);
  } catch (...) {
    // The server raises no events to us; it is used without them.
  }
}

void TOleServer::DisconnectEvents() noexcept {
  FDelivery->server = nullptr;
  FConnection.Disconnect();
}

void TOleServer::DisconnectOnDestroy() noexcept {
  try {
    Disconnect();
  } catch (...) {
    FDelivery->server = nullptr;
    detail::Report(*FDelivery, std::current_exception());
  }
}

void RaiseNotConnected() {
  throw EAssertionFailed(
      "DefaultInterface is NULL. Component is not connected to Server. You must call "
      "'Connect' or 'ConnectTo' before this operation");
}

}  // namespace mev
