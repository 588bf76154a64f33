#pragma once
// The class that the test server library offers, as its clients see it.
#include "platform/com/com.h"

// {6D2B3E51-8C4A-4F0B-9E21-3A7C5D1E9F42}
inline constexpr CLSID CLSID_MevTestCalculator = {
    0x6D2B3E51, 0x8C4A, 0x4F0B, {0x9E, 0x21, 0x3A, 0x7C, 0x5D, 0x1E, 0x9F, 0x42}};

inline constexpr const char* kTestCalculatorProgId = "MevTestServer.Calculator";
inline constexpr const char* kTestCalculatorVersionedProgId = "MevTestServer.Calculator.1";
// A ProgID with no CLSID of its own, only a CurVer naming the versioned one.
inline constexpr const char* kTestCalculatorCurVerOnlyProgId = "MevTestServer.Latest";

// While this environment variable is set, DllRegisterServer refuses with E_ACCESSDENIED and
// error information whose description is the variable's value.
inline constexpr const char* kTestServerRefuseVariable = "MEV_TEST_SERVER_REFUSE";

struct ITestCalculator : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG* sum) = 0;
  // Shows a Yes/No message box with the text from inside the library; answers its result.
  virtual HRESULT STDMETHODCALLTYPE Ask(BSTR text, LONG* answer) = 0;

 protected:
  ~ITestCalculator() = default;
};
MEV_DEFINE_IID(ITestCalculator, "0B64E0C3-27A1-4D6E-8F35-6C2D9B7A1E08")
