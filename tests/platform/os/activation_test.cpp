// Class activation end to end: a server library registered by the registration tool (and
// under Wine by the system's regsvr32), created by its ProgID, called, unregistered; class
// objects registered by a running program; the running object table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ole/strings.h"
#include "platform/os/machine.h"
#include "platform/os/message_box.h"
#include "tests/platform/os/testserver/test_calculator.h"

#ifdef _WIN32
#include <process.h>
#else
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Starts from the running executable and not from the working directory, so the server library and
// the tool are found wherever the tests are started.
fs::path binDirectory() {
#ifdef _WIN32
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
#else
  return fs::read_symlink("/proc/self/exe").parent_path();
#endif
}

fs::path serverLibrary() {
#ifdef _WIN32
  return binDirectory() / "mev_test_server.dll";
#else
  return binDirectory() / "libmev_test_server.so";
#endif
}

// An empty value removes the variable on both platforms: _putenv_s does so by itself, while setenv
// would keep an empty variable and so needs the separate branch. Programs started afterwards
// inherit the result.
void setVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  if (value.empty())
    unsetenv(name);
  else
    setenv(name, value.c_str(), 1);
#endif
}

int processId() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

struct RunResult {
  // On POSIX, -1 means that the command did not exit normally, for example because a signal ended
  // it.
  int exitCode;
  std::string output;
};

// Runs a program of the build (or of the system) with its output captured.
RunResult run(const std::string& commandLine) {
  // The counter separates the runs within this process and the process id separates test processes
  // running at the same time, so no two of them share an output file.
  static std::atomic<int> counter{0};
  const fs::path out = fs::temp_directory_path() / ("mev-run-" + std::to_string(processId()) + "-" +
                                                    std::to_string(++counter) + ".txt");
  // The order matters: standard output goes to the file first, and 2>&1 then sends the error
  // stream to the same place, so messages from both can be checked.
  const std::string command = commandLine + " > " + out.string() + " 2>&1";
  int status = std::system(command.c_str());
#ifndef _WIN32
  // On POSIX std::system returns a wait status that has the exit code packed inside, so it must be
  // unpacked before it can be compared with codes such as 5.
  status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  // Closed before the removal because Windows does not delete a file that is open in the usual
  // way.
  in.close();
  fs::remove(out);
  return {status, text.str()};
}

std::string regsvr(const std::string& arguments) {
  return (binDirectory() / "mevregsvr").string() + " " + arguments;
}

std::string hex(HRESULT hr) {
  char text[16];
  // The cast through uint32_t keeps a negative HRESULT from being sign-extended where long has 64
  // bits; access denied then prints as 0x80070005.
  std::snprintf(text, sizeof text, "0x%08lX",
                static_cast<unsigned long>(static_cast<uint32_t>(hr)));
  return text;
}

// A COM object that counts its references, for registrations that hold (or do not hold) one.
class CountedObject final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  // Does not delete at zero: these objects are locals or members, and the tests read refs after
  // others have released theirs.
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  // Starts at 1 for the test that owns the object, so a registration that holds a reference shows
  // as a count above 1.
  std::atomic<ULONG> refs{1};
};

// A class factory that makes CountedObjects, as a running program registers one.
class CountedFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    // Counts requests, including those whose interface is then refused by the product.
    ++created;
    // Hands out the same product each time, with a reference added by QueryInterface. That lets a
    // test compare the address it receives with &factory.product.
    return product.QueryInterface(riid, ppv);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
  std::atomic<ULONG> refs{1};
  int created = 0;
  CountedObject product;
};

// {A1F0C2D3-5B6E-4C7D-8E9F-0A1B2C3D4E5F}: a class that no registry knows.
constexpr CLSID kUnregisteredClass = {
    0xA1F0C2D3, 0x5B6E, 0x4C7D, {0x8E, 0x9F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

class ActivationTest : public ::testing::Test {
 protected:
  // On POSIX the machine folder has to be in place before CoInitialize and before any tool is
  // started, so that registrations go to the test's own folder.
  void SetUp() override {
#ifndef _WIN32
    // A machine folder of the test's own, for this process and the tools it starts.
    FMachine = fs::temp_directory_path() /
               ("mev-activation-" + std::to_string(processId()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would bring its old registrations
    // along.
    fs::remove_all(FMachine);
    // The variable is for the child processes, which inherit it; the call below sets the same
    // folder for this process.
    setVariable("MEV_MACHINE", FMachine.string());
    mev::os::SetMachineDirectory(FMachine);
#endif
    // SUCCEEDED also accepts S_FALSE, which CoInitialize returns when COM is already initialised
    // on the thread. Both results need the CoUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override {
    // Runs after each test, whether or not it registered anything, so the result is ignored. It
    // has to come before MEV_MACHINE is cleared, because the tool must work on the folder the test
    // registered in.
    run(regsvr("/u " + serverLibrary().string()));
    CoUninitialize();
#ifndef _WIN32
    mev::os::SetMachineDirectory({});
    setVariable("MEV_MACHINE", "");
    fs::remove_all(FMachine);
#endif
  }

  // A caller that expects success may leave out result and just compare the class; the failure
  // tests pass it to see the code.
  static CLSID ClassOf(const char* progId, HRESULT* result = nullptr) {
    CLSID clsid{};
    const HRESULT hr = CLSIDFromProgID(mev::ToWide(progId).c_str(), &clsid);
    if (result) *result = hr;
    return clsid;
  }

  // Set on POSIX only; on Windows it stays empty and registrations go to the system's registry.
  fs::path FMachine;
};

TEST_F(ActivationTest, RegisteredServerIsCreatedByItsProgIdUntilUnregistered) {
  const RunResult registered = run(regsvr(serverLibrary().string()));
  ASSERT_EQ(registered.exitCode, 0) << registered.output;

  // Starts as a failure so that S_OK afterwards must have come from the lookup.
  HRESULT hr = E_FAIL;
  const CLSID clsid = ClassOf(kTestCalculatorProgId, &hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_TRUE(clsid == CLSID_MevTestCalculator);
  EXPECT_TRUE(ClassOf(kTestCalculatorVersionedProgId) == CLSID_MevTestCalculator);
  // Both ProgIDs lead to the class, but the way back from the class gives the versioned one.
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
  EXPECT_EQ(mev::ToAnsi(progId), kTestCalculatorVersionedProgId);
  // ProgIDFromCLSID allocates the string with the task allocator, and the caller frees it.
  CoTaskMemFree(progId);

  ITestCalculator* calculator = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, mev::IidOf<ITestCalculator>(),
                             reinterpret_cast<void**>(&calculator)),
            S_OK);
  LONG sum = 0;
  EXPECT_EQ(calculator->Add(2, 40, &sum), S_OK);
  EXPECT_EQ(sum, 42);
  IDispatch* dispatch = nullptr;
  // The class exists but does not offer IDispatch, so the error must be about the interface and
  // not about the registration.
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&dispatch)),
            E_NOINTERFACE);
  EXPECT_EQ(dispatch, nullptr);

  const RunResult unregistered = run(regsvr("/u " + serverLibrary().string()));
  ASSERT_EQ(unregistered.exitCode, 0) << unregistered.output;
  // A pointer that is plainly not null, so the null found below shows that the failing call
  // cleared it.
  IUnknown* object = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(hex(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                 reinterpret_cast<void**>(&object))),
            hex(REGDB_E_CLASSNOTREG));
  EXPECT_EQ(object, nullptr);
  ClassOf(kTestCalculatorProgId, &hr);
  EXPECT_EQ(hex(hr), hex(CO_E_CLASSSTRING));
  LPOLESTR gone = nullptr;
  EXPECT_EQ(hex(ProgIDFromCLSID(clsid, &gone)), hex(REGDB_E_CLASSNOTREG));

  // The object made before still works: its library stays while it is in use.
  CoFreeUnusedLibraries();
  // Unregistering removes the entries but not the code in use: calculator still holds an object of
  // the library, which therefore has to stay loaded.
  EXPECT_EQ(calculator->Add(1, 1, &sum), S_OK);
  EXPECT_EQ(sum, 2);
  // Released before TearDown uninitialises COM; the library is needed up to here.
  calculator->Release();
}

#ifndef _WIN32
// Windows follows CurVer when a ProgID has no CLSID of its own; Wine's COM does not, so this
// runs on POSIX only.
TEST_F(ActivationTest, ProgIdWithOnlyACurrentVersionLeadsToThatVersionsClass) {
  ASSERT_EQ(run(regsvr(serverLibrary().string())).exitCode, 0);
  HRESULT hr = E_FAIL;
  // This ProgID has no class of its own, so the lookup has to go on through CurVer to the version
  // named there and take its class.
  const CLSID clsid = ClassOf(kTestCalculatorCurVerOnlyProgId, &hr);
  EXPECT_EQ(hex(hr), hex(S_OK));
  EXPECT_TRUE(clsid == CLSID_MevTestCalculator);
}
#endif

TEST_F(ActivationTest, UnknownProgIdsAndClassesAreReported) {
  // Starts as success, the reverse of the registration test, so the failure code must have come
  // from the lookup.
  HRESULT hr = S_OK;
  ClassOf("MevTestServer.Nothing", &hr);
  EXPECT_EQ(hex(hr), hex(CO_E_CLASSSTRING));
  IUnknown* object = nullptr;
  // CLSCTX_ALL leaves no context out, so the answer is that the class is unknown and not that it
  // exists elsewhere. Asking for the class object below must give the same code.
  EXPECT_EQ(hex(CoCreateInstance(kUnregisteredClass, nullptr, CLSCTX_ALL, IID_IUnknown,
                                 reinterpret_cast<void**>(&object))),
            hex(REGDB_E_CLASSNOTREG));
  EXPECT_EQ(hex(CoGetClassObject(kUnregisteredClass, CLSCTX_INPROC_SERVER, nullptr,
                                 IID_IClassFactory, reinterpret_cast<void**>(&object))),
            hex(REGDB_E_CLASSNOTREG));
}

TEST_F(ActivationTest, MessageBoxOfTheLibraryReachesTheProgramsResponder) {
  struct Responder : mev::os::UiResponder {
    int OnMessageBox(const mev::os::MessageBoxRequest& request) override {
      text = request.text;
      // An answer that differs from the initial 0 of answer, so the final comparison shows that
      // the reply travelled back through the library.
      return IDNO;
    }
    int OnMessageDialog(const mev::os::MessageDialogRequest&) override { return 0; }
    mev::WideString text;
  } responder;
  // Has to be in place before Ask is called, as the message box is answered during that call.
  mev::os::ScopedUiResponder scope(responder);

  ASSERT_EQ(run(regsvr(serverLibrary().string())).exitCode, 0);
  ITestCalculator* calculator = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_MevTestCalculator, nullptr, CLSCTX_INPROC_SERVER,
                             mev::IidOf<ITestCalculator>(), reinterpret_cast<void**>(&calculator)),
            S_OK);
  BSTR text = SysAllocString(mev::ToWide("Continue?").c_str());
  LONG answer = 0;
  EXPECT_EQ(calculator->Ask(text, &answer), S_OK);
  // Ask takes the string as an input, so it still belongs to the test, which frees it.
  SysFreeString(text);
  calculator->Release();
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(responder.text, mev::ToWide("Continue?"));
}

// The table fixes the tool's exit codes: 0 for success, 1 for wrong usage, 3 for a library that
// does not load, 4 for a missing entry point and 5 for an entry point that reports failure. The
// output must name the cause as well, since the code alone does not say which library or why.
TEST_F(ActivationTest, RegistrationToolReportsWhatWentWrong) {
  struct Case {
    const char* name;
    std::string arguments;
    const char* refusal;  // makes the server's DllRegisterServer refuse
    int exitCode;
    std::string expected;
  };
#ifdef _WIN32
  // A library that loads but has no DllRegisterServer, which separates exit code 4 from the load
  // failure, code 3.
  const std::string noEntryPoints = "kernel32.dll";
#else
  const std::string noEntryPoints = (binDirectory() / "libmev_platform.so").string();
#endif
  const std::string missing = (binDirectory() / "no-such-library.so").string();
  const Case cases[] = {
      {"registers", serverLibrary().string(), nullptr, 0, "DllRegisterServer"},
      {"unregisters", "/u " + serverLibrary().string(), nullptr, 0, "DllUnregisterServer"},
      {"refusing entry point", serverLibrary().string(), "registration refused by the test", 5,
       "registration refused by the test"},
      {"failure code is printed", serverLibrary().string(), "x", 5, "0x80070005"},
      {"library missing", missing, nullptr, 3, "no-such-library"},
      {"no entry point", noEntryPoints, nullptr, 4, "DllRegisterServer"},
      {"no library given", "", nullptr, 1, "usage"},
  };
  for (const Case& c : cases) {
    // The tool inherits the variable and the server reads it there. It is cleared straight after
    // the run so that neither the next case nor the unregistering in TearDown is refused.
    setVariable(kTestServerRefuseVariable, c.refusal ? c.refusal : "");
    const RunResult result = run(regsvr(c.arguments));
    setVariable(kTestServerRefuseVariable, "");
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.output;
    EXPECT_NE(result.output.find(c.expected), std::string::npos) << c.name << ": " << result.output;
  }
}

#ifdef _WIN32
TEST_F(ActivationTest, TheSystemsRegsvr32RegistersTheServerToo) {
  // /s keeps regsvr32 from showing its result in a dialog, which would wait for a user.
  const RunResult registered = run("regsvr32 /s " + serverLibrary().string());
  ASSERT_EQ(registered.exitCode, 0) << registered.output;
  ITestCalculator* calculator = nullptr;
  ASSERT_EQ(CoCreateInstance(ClassOf(kTestCalculatorProgId), nullptr, CLSCTX_INPROC_SERVER,
                             mev::IidOf<ITestCalculator>(), reinterpret_cast<void**>(&calculator)),
            S_OK);
  LONG sum = 0;
  EXPECT_EQ(calculator->Add(-5, 3, &sum), S_OK);
  EXPECT_EQ(sum, -2);
  calculator->Release();
  ASSERT_EQ(run("regsvr32 /s /u " + serverLibrary().string()).exitCode, 0);
  HRESULT hr = S_OK;
  ClassOf(kTestCalculatorProgId, &hr);
  EXPECT_EQ(hex(hr), hex(CO_E_CLASSSTRING));
}
#else
// Windows unloads unused libraries after a delay; this runtime does it at once.
TEST_F(ActivationTest, UnusedLibraryIsUnloadedOnlyWhenItSaysSo) {
  ASSERT_EQ(run(regsvr(serverLibrary().string())).exitCode, 0);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_MevTestCalculator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  auto loaded = [] {
    // RTLD_NOLOAD returns a handle just when the library is already loaded, so asking does not
    // load it. The handle still counts as a use and has to be closed, or the probe itself would
    // keep the library in memory.
    void* handle = ::dlopen(serverLibrary().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
  };
  // The first call must leave the library alone because object is alive; after its release the
  // same call has to unload it.
  CoFreeUnusedLibraries();
  EXPECT_TRUE(loaded()) << "an object is alive";
  object->Release();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(loaded());
  // And it comes back when asked for again.
  ASSERT_EQ(CoCreateInstance(CLSID_MevTestCalculator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  object->Release();
}
#endif

TEST_F(ActivationTest, ClassObjectOfARunningProgramIsFoundForItsContexts) {
  CountedFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kUnregisteredClass, &factory, CLSCTX_LOCAL_SERVER,
                                  REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  EXPECT_GT(factory.refs, 1u) << "the registration holds a reference";

  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kUnregisteredClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  // The factory hands out its own member, so equal addresses show that the request reached this
  // factory and was not served from elsewhere.
  EXPECT_EQ(object, &factory.product);
  if (object) object->Release();
  // CLSCTX_SERVER includes the local-server context along with others, so one matching context is
  // enough to find the registration.
  EXPECT_EQ(CoCreateInstance(kUnregisteredClass, nullptr, CLSCTX_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  if (object) object->Release();
  EXPECT_EQ(factory.created, 2);

  // The factory is a local variable, so the registration has to be revoked before the function
  // ends and leaves it pointing at nothing.
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  // Back to the test's own reference: revoking gave up what the registration held, and the two
  // created objects were counted on product, not here.
  EXPECT_EQ(factory.refs, 1u);
  EXPECT_EQ(hex(CoCreateInstance(kUnregisteredClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                 reinterpret_cast<void**>(&object))),
            hex(REGDB_E_CLASSNOTREG));
}

TEST_F(ActivationTest, RunningObjectTableAnswersWhileTheObjectIsRegistered) {
  CountedObject application;
  DWORD strong = 0;
  ASSERT_TRUE(SUCCEEDED(
      RegisterActiveObject(&application, kUnregisteredClass, ACTIVEOBJECT_STRONG, &strong)));
  const ULONG held = application.refs;
  EXPECT_GT(held, 1u) << "a strong registration holds a reference";

  IUnknown* running = nullptr;
  ASSERT_EQ(GetActiveObject(kUnregisteredClass, nullptr, &running), S_OK);
  EXPECT_EQ(running, &application);
  // GetActiveObject adds a reference for its caller. Without this release the count below would
  // not return to 1.
  running->Release();

  ASSERT_EQ(RevokeActiveObject(strong, nullptr), S_OK);
  EXPECT_EQ(application.refs, 1u);
  EXPECT_EQ(hex(GetActiveObject(kUnregisteredClass, nullptr, &running)), hex(MK_E_UNAVAILABLE));
  EXPECT_EQ(running, nullptr);

  // The same object is registered again, this time weakly. It has to be found in the same way, and
  // after the release and the revocation the count must again be 1.
  DWORD weak = 0;
  ASSERT_TRUE(
      SUCCEEDED(RegisterActiveObject(&application, kUnregisteredClass, ACTIVEOBJECT_WEAK, &weak)));
  ASSERT_EQ(GetActiveObject(kUnregisteredClass, nullptr, &running), S_OK);
  EXPECT_EQ(running, &application);
  running->Release();
  ASSERT_EQ(RevokeActiveObject(weak, nullptr), S_OK);
  EXPECT_EQ(application.refs, 1u);
}

}  // namespace
