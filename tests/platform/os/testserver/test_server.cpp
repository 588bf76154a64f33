// A small in-process COM server for the activation tests: one class, a calculator, with its
// class factory and the four entry points. It registers through HKEY_CLASSES_ROOT rather than
// the current user's Software\Classes: Wine's COM reads only the machine's classes, and
// HKEY_CLASSES_ROOT is where a new class lands on every platform.
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/ole/com_boundary.h"
#include "platform/ole/com_object.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/strings.h"
#include "platform/os/message_box.h"
#include "platform/os/registry.h"
#include "tests/platform/os/testserver/test_calculator.h"

#ifdef _WIN32
#define MEV_TEST_EXPORT
#else
#include <dlfcn.h>
// Keeps the entry points findable by a symbol lookup even when the library is built with hidden
// visibility by default.
#define MEV_TEST_EXPORT __attribute__((visibility("default")))
#endif

namespace {

const mev::WideString kSource = mev::ToWide(kTestCalculatorProgId);
// DllCanUnloadNow answers S_OK only while both counters read zero. They are atomic because COM
// calls may arrive on more than one thread.
std::atomic<long> g_objects{0};  // live calculators
std::atomic<long> g_locks{0};    // IClassFactory::LockServer

#ifdef _WIN32
HINSTANCE g_instance = nullptr;
#endif

class Calculator final : public mev::ComObject<Calculator, ITestCalculator> {
 public:
  // Counting in the constructor and destructor ties the count to the object's life, not to its
  // references, so a calculator holds the library until it is really destroyed.
  Calculator() noexcept { ++g_objects; }
  ~Calculator() override { --g_objects; }

  HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG* sum) noexcept override {
    if (!sum) return E_POINTER;
    *sum = a + b;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Ask(BSTR text, LONG* answer) noexcept override {
    if (!answer) return E_POINTER;
    // Converting the strings can throw, and an exception leaving a noexcept method would end the
    // process, so the work runs inside GuardedCall, which answers with an HRESULT. A null BSTR is
    // COM's other form of the empty string and is shown as empty text.
    return mev::GuardedCall(kSource, [&] {
      *answer = mev::os::ShowMessageBox(nullptr, text ? mev::WideString(text) : mev::WideString(),
                                        mev::ToWide("Test server"), MB_YESNO | MB_ICONQUESTION);
    });
  }
};

// The factory lives as long as the library; its references keep nothing alive.
class Factory final : public IClassFactory {
 public:
  // Hands out the pointer without calling AddRef, which is enough here because the factory is a
  // static object and its reference count is not kept.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) noexcept override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Constant results: nothing is counted, and Release never reports 0 because it never destroys
  // the factory.
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid,
                                           void** ppv) noexcept override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Aggregation is refused, with the result pointer already cleared so that the caller doesn't
    // read a stale one.
    if (outer) return CLASS_E_NOAGGREGATION;
    return mev::GuardedCall(kSource, [&] {
      // The local pointer owns the first reference and QueryInterface adds the caller's. For an
      // unsupported riid no second reference exists, so leaving the lambda destroys the calculator
      // and g_objects falls back.
      mev::ComPtr<Calculator> calculator = mev::MakeComObject<Calculator>();
      return calculator->QueryInterface(riid, ppv);
    });
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override {
    // A client that holds only the factory needs a lock to keep DllCanUnloadNow at S_FALSE. Each
    // TRUE must be paired with one FALSE, since both move the same count.
    lock ? ++g_locks : --g_locks;
    return S_OK;
  }
};

Factory g_factory;

std::string modulePath() {
#ifdef _WIN32
  wchar_t path[MAX_PATH] = {};
  // Needs the handle that DllMain stored: with a null handle this call would name the host's
  // executable instead of the library.
  GetModuleFileNameW(g_instance, path, MAX_PATH);
  return mev::ToAnsi(path);
#else
  Dl_info info{};
  // Looks up the loaded file that contains this very function, which is the library. realpath then
  // makes the name absolute, so the registered path doesn't depend on the current directory; if
  // that fails, the loader's own name is used.
  if (!::dladdr(reinterpret_cast<void*>(&modulePath), &info) || !info.dli_fname) return {};
  char resolved[4096];
  return ::realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
#endif
}

std::string clsidText() {
  // A GUID in braces takes 38 characters plus the terminator, 39 in all, so 40 is enough.
  OLECHAR text[40] = {};
  StringFromGUID2(CLSID_MevTestCalculator, text, 40);
  return mev::ToAnsi(text);
}

void writeKey(mev::os::TRegistry& reg, const std::string& key,
              std::initializer_list<std::pair<const char*, std::string>> values) {
  // Passing true creates a missing key. A failure throws, which ends the whole registration with
  // SELFREG_E_CLASS. In the list, an empty name stands for the key's default value.
  if (!reg.OpenKey(key, true)) throw mev::EOleSysError("cannot create " + key, SELFREG_E_CLASS);
  for (const auto& [name, value] : values) reg.WriteString(name, value);
  reg.CloseKey();
}

const std::string kClasses = "\\";

}  // namespace

#ifdef _WIN32
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}
#endif

extern "C" MEV_TEST_EXPORT HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid,
                                                                    LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != CLSID_MevTestCalculator) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, ppv);
}

extern "C" MEV_TEST_EXPORT HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

extern "C" MEV_TEST_EXPORT HRESULT STDAPICALLTYPE DllRegisterServer() {
  return mev::GuardedCall(kSource, [] {
    // Tested before the first key is written, so a refused registration leaves the registry
    // untouched.
    if (const char* refusal = std::getenv(kTestServerRefuseVariable))
      throw mev::EOleSysError(refusal, E_ACCESSDENIED);
    const std::string clsid = clsidText();
    const std::string path = modulePath();
    mev::os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    writeKey(reg, kClasses + "CLSID\\" + clsid, {{"", "mev test calculator"}});
    writeKey(reg, kClasses + "CLSID\\" + clsid + "\\InprocServer32",
             {{"", path}, {"ThreadingModel", "Apartment"}});
    writeKey(reg, kClasses + "CLSID\\" + clsid + "\\ProgID",
             {{"", kTestCalculatorVersionedProgId}});
    writeKey(reg, kClasses + "CLSID\\" + clsid + "\\VersionIndependentProgID",
             {{"", kTestCalculatorProgId}});
    writeKey(reg, kClasses + kTestCalculatorVersionedProgId + "\\CLSID", {{"", clsid}});
    writeKey(reg, kClasses + kTestCalculatorProgId + "\\CLSID", {{"", clsid}});
    writeKey(reg, kClasses + kTestCalculatorProgId + "\\CurVer",
             {{"", kTestCalculatorVersionedProgId}});
    // Resolving this name takes two steps: CurVer leads to MevTestServer.Calculator.1, and that
    // key's CLSID leads to the class.
    writeKey(reg, kClasses + kTestCalculatorCurVerOnlyProgId + "\\CurVer",
             {{"", kTestCalculatorVersionedProgId}});
  });
}

extern "C" MEV_TEST_EXPORT HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return mev::GuardedCall(kSource, [] {
    mev::os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    // The CLSID key and the three ProgID keys are the parents of everything DllRegisterServer
    // writes, so the subkeys are not named here. A key added there under another parent must be
    // added here too.
    reg.DeleteKey(kClasses + "CLSID\\" + clsidText());
    for (const char* progId :
         {kTestCalculatorProgId, kTestCalculatorVersionedProgId, kTestCalculatorCurVerOnlyProgId})
      reg.DeleteKey(kClasses + progId);
  });
}
