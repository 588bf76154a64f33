// A small COM add-in for the simulated Office's own tests, written by hand against the host
// interfaces only: IDTExtensibility2, late binding by name and the button's Click events.
// It registers itself for Excel. At start-up it adds the temporary button "Test Button"
// (Tag "MevTest.Button") to the "Standard" bar and answers its clicks with the box "Clicked".
//
// Registry values under its Excel add-in key steer it, so that tests reach the host's
// failure paths: FailConnect (OnConnection fails with error information), LeakApplication
// (keeps one reference to the Application after it disconnects), CancelDefault (its sinks
// cancel the built-in action), HookSave (it also listens to the built-in Save, ID 3),
// Persistent (its button is not temporary), ThrowConnect and ThrowStartup (an exception escapes
// OnConnection or OnStartupComplete, as from an add-in that takes its host down),
// StartupCalls and ShutdownCalls (that many more host calls in OnStartupComplete and
// OnBeginShutdown, for the host's timing), Careless (when setting its button's caption fails
// it keeps the button (1), throws out of OnStartupComplete (2), aborts (3) or never returns
// (4): the faults that a sweep must find), FakeLeakCheckFailure (it says on standard error what
// LeakSanitizer says when its tracer faults at exit: always (2), or unless the sweep runs it again
// for that, with MEV_SWEEP_LEAK_CHECK_AGAIN set, where it then says nothing (1) or what
// LeakSanitizer says of memory left (3)), AutomationAddIn (set before `register`: it also
// registers a type library with one interface and lists itself among Excel's automation
// add-ins, the keys an automation add-in's registration leaves).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hostmodel/addin_designer.h"
#include "hostmodel/office.h"
#include "platform/com/com.h"
#include "platform/os/message_box.h"
#include "platform/os/registry.h"

#ifdef _WIN32
#define MEV_ADDIN_EXPORT
#else
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#define MEV_ADDIN_EXPORT __attribute__((visibility("default")))
#endif

namespace {

using mev::hostmodel::IDTExtensibility2;
using WString = std::basic_string<OLECHAR>;

constexpr CLSID kClsid = mev::ParseGuid("6D657654-6573-7441-6464-496E00000001");
constexpr char kProgId[] = "MevTest.Connect";
constexpr char kExcelKey[] = "\\Software\\Microsoft\\Office\\Excel\\Addins\\MevTest.Connect";
constexpr char kLibrary[] = "{6D657654-6573-7441-6464-496E00000002}";
const std::string kLibraryKey = std::string("\\TypeLib\\") + kLibrary;
constexpr char kInterfaceKey[] = "\\Interface\\{6D657654-6573-7441-6464-496E00000003}";
constexpr char kListed[] = "/A \"MevTest.Connect\"";

std::atomic<long> gObjects{0};
std::atomic<long> gLocks{0};
IDispatch* gLeaked = nullptr;  // LeakApplication: on purpose, never released
// What the add-in still held when it went without OnDisconnection (Outlook's fast shutdown):
// it lets go of the host only there, so the host's ledger counts these.
// Plain storage: it lives as long as the module, and the module stays while it holds any.
IUnknown* gHeldAtEnd[256] = {};
size_t gHeldCount = 0;
#ifdef _WIN32
HINSTANCE gInstance = nullptr;
#endif

WString W(const char* s) {
  WString out;
  while (*s) out.push_back(static_cast<OLECHAR>(*s++));
  return out;
}

bool Same(const IID& a, const IID& b) {
  return std::memcmp(&a, &b, sizeof(IID)) == 0;
}

DWORD Knob(const char* name) {
  mev::os::TRegistry reg(mev::os::kKeyRead);
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(kExcelKey) || !reg.ValueExists(name)) return 0;
  try {
    return static_cast<DWORD>(reg.ReadInteger(name));
  } catch (...) {
    return 0;
  }
}

void FakeLeakCheckFailure() {
  const DWORD fake = Knob("FakeLeakCheckFailure");
  const bool again = std::getenv("MEV_SWEEP_LEAK_CHECK_AGAIN") != nullptr;
  if (fake == 2 || (fake != 0 && !again)) {
    std::fputs(
        "Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0\n"
        "==1==LeakSanitizer has encountered a fatal error.\n",
        stderr);
  } else if (fake == 3) {
    std::fputs("==1==ERROR: LeakSanitizer: detected memory leaks\n", stderr);
  }
}

// Late binding: one variant in, one out; fails with the HRESULT the host gave.
HRESULT Call(IDispatch* object, const char* name, WORD flags, std::vector<VARIANT> args,
             VARIANT* result, std::vector<DISPID> named = {}) {
  if (object == nullptr) return E_POINTER;
  WString w = W(name);
  LPOLESTR names[] = {w.data()};
  DISPID id = 0;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS dp{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    dp.rgdispidNamedArgs = &put;
    dp.cNamedArgs = 1;
  } else if (!named.empty()) {
    dp.rgdispidNamedArgs = named.data();
    dp.cNamedArgs = static_cast<UINT>(named.size());
  }
  EXCEPINFO ex{};
  hr = object->Invoke(id, IID_NULL, 0, flags, &dp, result, &ex, nullptr);
  if (hr == DISP_E_EXCEPTION && ex.scode != 0) hr = ex.scode;
  SysFreeString(ex.bstrSource);
  SysFreeString(ex.bstrDescription);
  SysFreeString(ex.bstrHelpFile);
  return hr;
}

VARIANT Int(int v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}
VARIANT Bool(bool v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BOOL;
  x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return x;
}
VARIANT Str(const char* s) {  // owned by the caller's Clear
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BSTR;
  x.bstrVal = SysAllocString(W(s).c_str());
  return x;
}
VARIANT Disp(IDispatch* d) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_DISPATCH;
  x.pdispVal = d;
  return x;
}
VARIANT Missing() {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_ERROR;
  x.scode = DISP_E_PARAMNOTFOUND;
  return x;
}

IDispatch* Fetch(IDispatch* from, const char* name, std::vector<VARIANT> args = {}) {
  VARIANT r;
  VariantInit(&r);
  if (FAILED(Call(from, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args), &r)) ||
      r.vt != VT_DISPATCH) {
    VariantClear(&r);
    return nullptr;
  }
  return r.pdispVal;  // the reference of the result
}

HRESULT PutString(IDispatch* object, const char* name, const char* value) {
  VARIANT v = Str(value);
  const HRESULT hr = Call(object, name, DISPATCH_PROPERTYPUT, {v}, nullptr);
  VariantClear(&v);
  return hr;
}

class AddIn;

// Hears the Click of one control.
class ClickSink : public IDispatch {
 public:
  explicit ClickSink(bool cancelDefault) : cancel_(cancelDefault) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    if (Same(iid, mev::IidOf<IUnknown>()) || Same(iid, mev::IidOf<IDispatch>()) ||
        Same(iid, mev::IidOf<mev::hostmodel::_CommandBarButtonEvents>())) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) noexcept override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) noexcept override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*,
                                   EXCEPINFO*, UINT*) noexcept override {
    if (id != 1 || p == nullptr || p->cArgs != 2) return DISP_E_MEMBERNOTFOUND;
    // Arguments last first: CancelDefault, then Ctrl.
    VARIANT& ctrl = p->rgvarg[1];
    std::string caption = "?";
    if (ctrl.vt == VT_DISPATCH) {
      VARIANT r;
      VariantInit(&r);
      if (SUCCEEDED(Call(ctrl.pdispVal, "Caption", DISPATCH_PROPERTYGET, {}, &r)) &&
          r.vt == VT_BSTR) {
        caption.clear();
        for (const OLECHAR* c = r.bstrVal; c && *c; ++c) caption.push_back(static_cast<char>(*c));
      }
      VariantClear(&r);
    }
    try {
      mev::os::ShowMessageBox(nullptr, mev::WideString(W(("Clicked " + caption).c_str())),
                              mev::WideString(W("MevTest")), MB_OK);
    } catch (...) {
    }
    if (cancel_ && p->rgvarg[0].vt == (VT_BOOL | VT_BYREF)) *p->rgvarg[0].pboolVal = VARIANT_TRUE;
    return S_OK;
  }

 private:
  virtual ~ClickSink() = default;
  std::atomic<ULONG> refs_{0};
  bool cancel_;
};

// One control the add-in listens to.
struct Hooked {
  IDispatch* control = nullptr;
  IConnectionPoint* point = nullptr;
  DWORD cookie = 0;
};

bool Hook(IDispatch* control, bool cancel, Hooked& out) {
  IConnectionPointContainer* cpc = nullptr;
  if (FAILED(control->QueryInterface(mev::IidOf<IConnectionPointContainer>(),
                                     reinterpret_cast<void**>(&cpc)))) {
    return false;
  }
  IConnectionPoint* cp = nullptr;
  cpc->FindConnectionPoint(mev::IidOf<mev::hostmodel::_CommandBarButtonEvents>(), &cp);
  cpc->Release();
  if (cp == nullptr) return false;
  ClickSink* sink = new ClickSink(cancel);
  sink->AddRef();
  const HRESULT hr = cp->Advise(sink, &out.cookie);
  sink->Release();
  if (FAILED(hr)) {
    cp->Release();
    return false;
  }
  out.control = control;
  control->AddRef();
  out.point = cp;
  return true;
}

void Unhook(Hooked& h) {
  if (h.point) {
    h.point->Unadvise(h.cookie);
    h.point->Release();
  }
  if (h.control) h.control->Release();
  h = Hooked{};
}

class AddIn : public IDTExtensibility2 {
 public:
  AddIn() { ++gObjects; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    if (Same(iid, mev::IidOf<IUnknown>()) || Same(iid, mev::IidOf<IDispatch>()) ||
        Same(iid, mev::IidOf<IDTExtensibility2>())) {
      *out = static_cast<IDTExtensibility2*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) noexcept override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) noexcept override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) noexcept override {
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application,
                                         mev::hostmodel::ext_ConnectMode mode, IDispatch* addInInst,
                                         SAFEARRAY**) override {
    if (Knob("ThrowConnect")) throw std::runtime_error("the test add-in crashes");
    FakeLeakCheckFailure();
    if (Knob("FailConnect")) {
      ICreateErrorInfo* create = nullptr;
      if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetDescription(W("the test add-in refuses to connect").data());
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(mev::IidOf<IErrorInfo>(),
                                             reinterpret_cast<void**>(&info)))) {
          SetErrorInfo(0, info);
          info->Release();
        }
        create->Release();
      }
      return E_FAIL;
    }
    app_ = application;
    if (app_) app_->AddRef();
    if (Knob("LeakApplication") && app_ && gLeaked == nullptr) {
      gLeaked = app_;
      gLeaked->AddRef();
    }
    if (addInInst) {
      VARIANT self = Disp(static_cast<IDispatch*>(this));
      Call(addInInst, "Object", DISPATCH_PROPERTYPUT, {self}, nullptr);
    }
    if (mode != mev::hostmodel::ext_cm_Startup) return Build();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(mev::hostmodel::ext_DisconnectMode mode,
                                            SAFEARRAY**) noexcept override {
    if (mode == mev::hostmodel::ext_dm_UserClosed && button_.control) {
      VARIANT none = Missing();
      Call(button_.control, "Delete", DISPATCH_METHOD, {none}, nullptr);
    }
    Unhook(button_);
    Unhook(save_);
    if (app_) app_->Release();
    app_ = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY**) noexcept override { return S_OK; }
  // Not noexcept: the careless add-in's exception is to reach the host's guard.
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY**) override {
    if (Knob("ThrowStartup")) throw std::runtime_error("the test add-in crashes");
    Busy(Knob("StartupCalls"));
    return Build();
  }
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY**) noexcept override {
    Busy(Knob("ShutdownCalls"));
    return S_OK;
  }

 private:
  virtual ~AddIn() {
    for (IUnknown* held :
         {static_cast<IUnknown*>(app_), static_cast<IUnknown*>(button_.control),
          static_cast<IUnknown*>(button_.point), static_cast<IUnknown*>(save_.control),
          static_cast<IUnknown*>(save_.point)}) {
      if (held && gHeldCount < std::size(gHeldAtEnd)) gHeldAtEnd[gHeldCount++] = held;
    }
    --gObjects;
  }

  // Reads the application's Name `calls` times.
  void Busy(DWORD calls) noexcept {
    for (DWORD i = 0; i < calls && app_; ++i) {
      VARIANT r;
      VariantInit(&r);
      Call(app_, "Name", DISPATCH_PROPERTYGET, {}, &r);
      VariantClear(&r);
    }
  }

  // What a careless add-in does when a host call fails.
  static void Careless(IDispatch* button) {
    switch (Knob("Careless")) {
      case 1:
        button->AddRef();  // and never lets go
        break;
      case 2:
        throw std::runtime_error("the caption could not be set");
      case 3:
        std::abort();
      case 4:
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      default:
        break;
    }
  }

  HRESULT Build() {
    if (button_.control) return S_OK;
    IDispatch* bars = Fetch(app_, "CommandBars");
    if (bars == nullptr) return S_OK;  // a host without command bars
    const bool cancel = Knob("CancelDefault") != 0;
    VARIANT name = Str("Standard");
    IDispatch* bar = Fetch(bars, "Item", {name});
    VariantClear(&name);
    HRESULT hr = E_FAIL;
    if (bar) {
      IDispatch* controls = Fetch(bar, "Controls");
      IDispatch* tagged = nullptr;
      // A persistent button from an earlier run is found again by its Tag.
      {
        VARIANT type = Missing(), id = Missing(), tag = Str("MevTest.Button");
        tagged = Fetch(bar, "FindControl", {type, id, tag});
        VariantClear(&tag);
      }
      IDispatch* button = tagged;
      if (button == nullptr && controls) {
        VARIANT type = Int(1), id = Missing(), param = Missing(), before = Missing(),
                temp = Bool(Knob("Persistent") == 0);
        button = Fetch(controls, "Add", {type, id, param, before, temp});
      }
      if (button) {
        if (FAILED(PutString(button, "Caption", "Test Button"))) Careless(button);
        PutString(button, "Tag", "MevTest.Button");
        if (Hook(button, cancel, button_)) hr = S_OK;
        button->Release();
      }
      if (controls) controls->Release();
      bar->Release();
    }
    if (Knob("HookSave")) {
      VARIANT type = Missing(), id = Int(3);
      if (IDispatch* save = Fetch(bars, "FindControl", {type, id})) {
        Hook(save, cancel, save_);
        save->Release();
      }
    }
    bars->Release();
    return hr;
  }

  std::atomic<ULONG> refs_{0};
  IDispatch* app_ = nullptr;
  Hooked button_;
  Hooked save_;
};

class Factory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
    if (Same(iid, mev::IidOf<IUnknown>()) || Same(iid, mev::IidOf<IClassFactory>())) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid,
                                           void** out) noexcept override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    AddIn* addIn = new (std::nothrow) AddIn;
    if (addIn == nullptr) return E_OUTOFMEMORY;
    addIn->AddRef();
    const HRESULT hr = addIn->QueryInterface(iid, out);
    addIn->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override {
    lock ? ++gLocks : --gLocks;
    return S_OK;
  }
};

Factory gFactory;

std::string ModulePath() {
#ifdef _WIN32
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(gInstance, path, sizeof path);
  return path;
#else
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModulePath), &info) || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
#endif
}

std::string ClsidText() {
  OLECHAR text[40] = {};
  StringFromGUID2(kClsid, text, 40);
  std::string out;
  for (const OLECHAR* c = text; *c; ++c) out.push_back(static_cast<char>(*c));
  return out;
}

// The list of automation add-ins of the Excel installed here, as its CurVer names it
// ("Excel.Application.11"); empty when there is none.
std::string ExcelOptionsKey() {
  mev::os::TRegistry reg(mev::os::kKeyRead);
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  if (!reg.OpenKeyReadOnly("\\Excel.Application\\CurVer")) return {};
  const std::string curVer = reg.ReadString("");
  const size_t dot = curVer.rfind('.');
  if (dot == std::string::npos) return {};
  return "\\Software\\Microsoft\\Office\\" + curVer.substr(dot + 1) + ".0\\Excel\\Options";
}

bool IsOpenValue(const std::string& name) {
  return name.compare(0, 4, "OPEN") == 0;
}

// What registering the library in the system and listing the class with Excel write.
bool RegisterAutomation(const std::string& clsid) {
  mev::os::TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  const std::string path = ModulePath();
  const std::string version = kLibraryKey + "\\1.0";
  const char* platform = sizeof(void*) == 8 ? "\\0\\win64" : "\\0\\win32";
  const std::pair<std::string, std::string> keys[] = {
      {version, "MevTest type library"},
      {version + platform, path},
      {version + "\\FLAGS", "0"},
      {version + "\\HELPDIR", path.substr(0, path.find_last_of("/\\"))},
      {kInterfaceKey, "IMevTestAutomation"},
      {std::string(kInterfaceKey) + "\\ProxyStubClsid32", "{00020424-0000-0000-C000-000000000046}"},
      {std::string(kInterfaceKey) + "\\TypeLib", kLibrary},
      {"\\CLSID\\" + clsid + "\\TypeLib", kLibrary},
  };
  for (const auto& [key, text] : keys) {
    if (!reg.OpenKey(key, true)) return false;
    reg.WriteString("", text);
  }
  if (!reg.OpenKey(std::string(kInterfaceKey) + "\\TypeLib", false)) return false;
  reg.WriteString("Version", "1.0");
  reg.CloseKey();
  const std::string options = ExcelOptionsKey();
  if (options.empty()) return true;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(options, true)) return false;
  std::string name = "OPEN";
  for (int n = 1; reg.ValueExists(name); ++n) name = "OPEN" + std::to_string(n);
  reg.WriteString(name, kListed);
  reg.CloseKey();
  return true;
}

void UnregisterAutomation() {
  mev::os::TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  reg.DeleteKey(kLibraryKey);
  reg.DeleteKey(kInterfaceKey);
  const std::string options = ExcelOptionsKey();
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (options.empty() || !reg.OpenKey(options, false)) return;
  for (const std::string& name : reg.ValueNames()) {
    if (IsOpenValue(name) && reg.GetDataType(name) == mev::os::TRegDataType::rdString &&
        reg.ReadString(name) == kListed) {
      reg.DeleteValue(name);
    }
  }
  reg.CloseKey();
}

}  // namespace

#ifdef _WIN32
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) gInstance = instance;
  return TRUE;
}
#endif

extern "C" MEV_ADDIN_EXPORT HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                     LPVOID* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!Same(clsid, kClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return gFactory.QueryInterface(iid, out);
}

extern "C" MEV_ADDIN_EXPORT HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return gObjects == 0 && gLocks == 0 && gLeaked == nullptr && gHeldCount == 0 ? S_OK : S_FALSE;
}

extern "C" MEV_ADDIN_EXPORT HRESULT STDAPICALLTYPE DllRegisterServer() {
  try {
    const std::string clsid = ClsidText();
    mev::os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    if (!reg.OpenKey("\\CLSID\\" + clsid + "\\InprocServer32", true)) return E_FAIL;
    reg.WriteString("", ModulePath());
    reg.WriteString("ThreadingModel", "Apartment");
    if (!reg.OpenKey("\\CLSID\\" + clsid + "\\ProgID", true)) return E_FAIL;
    reg.WriteString("", kProgId);
    if (!reg.OpenKey(std::string("\\") + kProgId + "\\CLSID", true)) return E_FAIL;
    reg.WriteString("", clsid);
    reg.CloseKey();
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey(kExcelKey, true)) return E_FAIL;
    reg.WriteString("FriendlyName", "Test add-in");
    reg.WriteString("Description", "The simulated Office's own test add-in");
    reg.WriteInteger("LoadBehavior", 3);
    reg.WriteInteger("CommandLineSafe", 0);
    reg.CloseKey();
    if (Knob("AutomationAddIn") && !RegisterAutomation(clsid)) return E_FAIL;
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

extern "C" MEV_ADDIN_EXPORT HRESULT STDAPICALLTYPE DllUnregisterServer() {
  try {
    mev::os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    reg.DeleteKey("\\CLSID\\" + ClsidText());
    reg.DeleteKey(std::string("\\") + kProgId);
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey(kExcelKey);
    UnregisterAutomation();
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}
