// Error information: the object that CreateErrorInfo makes and the per-thread slot behind
// SetErrorInfo and GetErrorInfo.
#include <atomic>
#include <new>

#include "platform/com/com.h"

namespace {
// One object with three interfaces and a single reference count. It is filled through
// ICreateErrorInfo and read through IErrorInfo, the interface that SetErrorInfo takes;
// QueryInterface leads from one to the other.
class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo, public ISupportErrorInfo {
 public:
  ErrorInfo() = default;
  ErrorInfo(const ErrorInfo&) = delete;
  ErrorInfo& operator=(const ErrorInfo&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept override {
    if (!ppv) return E_POINTER;
    // IUnknown is a base three times over, so one path is fixed: asking for it through whichever
    // interface must give the same pointer.
    if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
      *ppv = static_cast<IErrorInfo*>(this);
    } else if (riid == IID_ICreateErrorInfo) {
      *ppv = static_cast<ICreateErrorInfo*>(this);
    } else if (riid == IID_ISupportErrorInfo) {
      *ppv = static_cast<ISupportErrorInfo*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    // The count is kept in a local because the member is gone once the object deletes itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetGUID(GUID* pGUID) noexcept override {
    if (!pGUID) return E_INVALIDARG;
    *pGUID = guid_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* p) noexcept override { return Copy(source_, p); }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* p) noexcept override {
    return Copy(description_, p);
  }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* p) noexcept override { return Copy(helpFile_, p); }
  HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* p) noexcept override {
    if (!p) return E_INVALIDARG;
    *p = helpContext_;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) noexcept override {
    guid_ = rguid;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR s) noexcept override { return Store(source_, s); }
  HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR s) noexcept override {
    return Store(description_, s);
  }
  HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR s) noexcept override {
    return Store(helpFile_, s);
  }
  HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD c) noexcept override {
    helpContext_ = c;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) noexcept override {
    // Just one interface is supported, the one last given to SetGUID; until then that is
    // GUID_NULL.
    return riid == guid_ ? S_OK : S_FALSE;
  }

 private:
  // Private, so the object cannot live on the stack or be deleted from outside; it ends through
  // Release.
  ~ErrorInfo() {
    SysFreeString(source_);
    SysFreeString(description_);
    SysFreeString(helpFile_);
  }

  // The caller gets its own string and must free it. A text that was not set is a success with a
  // null result, not an error.
  static HRESULT Copy(BSTR from, BSTR* to) noexcept {
    if (!to) return E_INVALIDARG;
    *to = nullptr;
    if (!from) return S_OK;
    *to = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(from), SysStringByteLen(from));
    return *to ? S_OK : E_OUTOFMEMORY;
  }
  // The new copy is made before the old text is freed, so running out of memory leaves the field
  // as it was. A null text clears the field.
  static HRESULT Store(BSTR& field, LPOLESTR s) noexcept {
    BSTR fresh = nullptr;
    if (s) {
      fresh = SysAllocString(s);
      if (!fresh) return E_OUTOFMEMORY;
    }
    SysFreeString(field);
    field = fresh;
    return S_OK;
  }

  // Starts at 1 for the creator, which is why CreateErrorInfo hands the object out without AddRef.
  std::atomic<ULONG> refs_{1};
  GUID guid_ = GUID_NULL;
  BSTR source_ = nullptr;
  BSTR description_ = nullptr;
  BSTR helpFile_ = nullptr;
  DWORD helpContext_ = 0;
};

// The calling thread's error information; released when the thread ends.
struct ThreadErrorInfo {
  // Holds one reference of its own whenever it is not null.
  IErrorInfo* info = nullptr;
  ThreadErrorInfo() = default;
  ThreadErrorInfo(const ThreadErrorInfo&) = delete;
  ThreadErrorInfo& operator=(const ThreadErrorInfo&) = delete;
  ~ThreadErrorInfo() {
    if (info) info->Release();
  }
};
// The slot needs no lock, being private to its thread; the objects may still travel between
// threads, which the atomic count allows.
thread_local ThreadErrorInfo current;
}  // namespace

HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo) {
  // Taken before the old object is released, so setting the object that is already there does not
  // destroy it. Null empties the slot.
  if (perrinfo) perrinfo->AddRef();
  IErrorInfo* old = current.info;
  current.info = perrinfo;
  if (old) old->Release();
  return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = current.info;
  // The slot's reference passes to the caller, so there is no AddRef, and the caller must release
  // it. A second call finds nothing and returns S_FALSE.
  current.info = nullptr;
  return *pperrinfo ? S_OK : S_FALSE;
}

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  // The non-throwing form gives null when memory runs out, which becomes E_OUTOFMEMORY instead of
  // an exception leaving a COM call.
  auto* info = new (std::nothrow) ErrorInfo();
  *pperrinfo = info ? static_cast<ICreateErrorInfo*>(info) : nullptr;
  return info ? S_OK : E_OUTOFMEMORY;
}
