/*
 * Writes and removes the registry keys through which COM finds an automation class, by class ID
 * and by ProgID. Registration takes the class data and the server's file from the factory, writes
 * the CLSID keys, then the ProgID keys, and leaves the type library for last. An exception on the
 * way runs the removal and is then passed on to the caller.
 */
#include "platform/comserver/com_class_registration.h"

#include <cstdio>

#include "platform/comserver/auto_factory.h"
#include "platform/comserver/com_server.h"
#include "platform/comserver/type_library_registration.h"
#include "platform/ole/exceptions.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

// Turns a refused key into an exception, which is what lets RegisterComClass notice the failure
// and undo its work.
void OpenForWriting(os::TRegistry& reg, const std::string& key) {
  if (!reg.OpenKey(key, true)) {
    throw EOleSysError("Can't write the registry key HKEY_CLASSES_ROOT" + key + ".",
                       E_ACCESSDENIED);
  }
}

void WriteKey(os::TRegistry& reg, const std::string& key, const std::string& name,
              const std::string& value) {
  OpenForWriting(reg, key);
  reg.WriteString(name, value);
  reg.CloseKey();
}

void WriteKey(os::TRegistry& reg, const std::string& key, const std::string& name,
              const WideString& value) {
  OpenForWriting(reg, key);
  reg.WriteWideString(name, value);
  reg.CloseKey();
}

bool IsNullGuid(const GUID& g) {
  static const GUID kNull{};
  return IsEqualGUID(g, kNull) != 0;
}

}  // namespace

std::string GuidToString(const GUID& g) {
  // The text takes 38 characters, 32 digits with four dashes and two braces, so 40 leaves room for
  // the closing zero.
  char text[40];
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

const char* ThreadingModelName(TThreadingModel model) {
  switch (model) {
    case TThreadingModel::tmApartment:
      return "Apartment";
    case TThreadingModel::tmFree:
      return "Free";
    case TThreadingModel::tmBoth:
      return "Both";
    // COM knows single threading by the absence of the value, so this gives the empty name and
    // RegisterComClass writes no ThreadingModel.
    case TThreadingModel::tmSingle:
      break;
  }
  return "";
}

void RegisterComClass(const TAutoObjectFactory& factory) {
  const TAutoClass& cls = factory.AutoClass();
  const std::string classKey = "\\CLSID\\" + GuidToString(cls.classId);
  const std::string progId = factory.ProgID();
  const std::string description(cls.description);

  try {
    os::TRegistry reg;
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    WriteKey(reg, classKey, "", description);
    // ServerFileName gives a WideString, which picks the wide overload and keeps the path from
    // being narrowed.
    WriteKey(reg, classKey + "\\InprocServer32", "", factory.ComServer().ServerFileName());
    const char* threading = ThreadingModelName(factory.ThreadingModel());
    if (*threading != 0) WriteKey(reg, classKey + "\\InprocServer32", "ThreadingModel", threading);
    WriteKey(reg, classKey + "\\ProgID", "", progId);
    if (!IsNullGuid(cls.typeLibId)) {
      WriteKey(reg, classKey + "\\TypeLib", "", GuidToString(cls.typeLibId));
      WriteKey(reg, classKey + "\\Version", "",
               std::to_string(cls.typeLibMajor) + "." + std::to_string(cls.typeLibMinor));
    }
    WriteKey(reg, "\\" + progId, "", description);
    WriteKey(reg, "\\" + progId + "\\CLSID", "", GuidToString(cls.classId));
    RegisterTypeLibrary(factory);
  } catch (...) {
    // A class registered part-way would send COM to a server it cannot load: none of it stays.
    try {
      UnregisterComClass(factory);
    } catch (...) {
      // The first failure is the one to report.
    }
    // The inner handler has ended by now, so this rethrows the registration's exception, not one
    // from the removal.
    throw;
  }
}

void UnregisterComClass(const TAutoObjectFactory& factory) {
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  const std::string progId = factory.ProgID();
  // An empty ProgID would leave a lone backslash as the key, the root itself, so it must never
  // reach DeleteKey.
  if (!progId.empty() && reg.KeyExists("\\" + progId)) reg.DeleteKey("\\" + progId);
  const std::string classKey = "\\CLSID\\" + GuidToString(factory.AutoClass().classId);
  if (reg.KeyExists(classKey)) reg.DeleteKey(classKey);
  UnregisterTypeLibrary(factory);
}

}  // namespace mev
