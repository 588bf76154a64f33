/*
 * Registers and removes the type library of an automation class, and does nothing for a class
 * whose library ID is null. On Windows the system loads the library from the server's file and
 * writes the keys, and the loaded library is then compared with the class. Elsewhere the keys are
 * written one by one below the library's ID and version. Removal takes away one version, and
 * outside Windows also the library's key once it has no subkeys.
 */
#include "platform/comserver/type_library_registration.h"

#include <filesystem>
#include <string>

#include "platform/comserver/auto_factory.h"
#include "platform/comserver/com_class_registration.h"
#include "platform/comserver/com_server.h"
#include "platform/ole/exceptions.h"
#include "platform/ole/strings.h"
#include "platform/os/registry.h"

namespace mev {

namespace {

bool HasTypeLibrary(const TAutoClass& cls) {
  static const GUID kNull{};
  return IsEqualGUID(cls.typeLibId, kNull) == 0;
}

#if defined(_WIN32)

SYSKIND OwnSysKind() {
  // Type libraries are registered per system kind, so removal has to name the kind of this build:
  // 8-byte pointers give SYS_WIN64, 4-byte ones SYS_WIN32.
  return sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
}

#else

std::string VersionText(const TAutoClass& cls) {
  return std::to_string(cls.typeLibMajor) + "." + std::to_string(cls.typeLibMinor);
}

std::string LibraryKey(const TAutoClass& cls) {
  return "\\TypeLib\\" + GuidToString(cls.typeLibId);
}

void WriteKey(os::TRegistry& reg, const std::string& key, const std::string& value) {
  if (!reg.OpenKey(key, true)) {
    throw EOleSysError("Can't write the registry key HKEY_CLASSES_ROOT" + key + ".",
                       E_ACCESSDENIED);
  }
  reg.WriteString("", value);
  reg.CloseKey();
}

#endif

}  // namespace

void RegisterTypeLibrary(const TAutoObjectFactory& factory) {
  const TAutoClass& cls = factory.AutoClass();
  if (!HasTypeLibrary(cls)) return;
  const WideString file = factory.ComServer().ServerFileName();
#if defined(_WIN32)
  // The library comes from the server's own TYPELIB resource; the system writes its keys.
  ITypeLib* library = nullptr;
  // REGKIND_REGISTER makes the load itself do the registering; no separate call follows.
  HRESULT hr = LoadTypeLibEx(file.c_str(), REGKIND_REGISTER, &library);
  if (FAILED(hr)) {
    throw EOleSysError(ToWide("The type library of ") + file + ToWide(" can't be registered."), hr);
  }
  TLIBATTR* attributes = nullptr;
  hr = library->GetLibAttr(&attributes);
  // The attributes are read only after GetLibAttr succeeded. ID, major and minor must all agree: a
  // file with version 1.0 fails for a class that names 1.1.
  const bool same = SUCCEEDED(hr) && IsEqualGUID(attributes->guid, cls.typeLibId) != 0 &&
                    attributes->wMajorVerNum == cls.typeLibMajor &&
                    attributes->wMinorVerNum == cls.typeLibMinor;
  // The attributes belong to the library object, so they go back to it before its reference is
  // released.
  if (SUCCEEDED(hr)) library->ReleaseTLibAttr(attributes);
  library->Release();
  if (!same) {
    // A resource that describes another library would leave the class without its own.
    throw EOleSysError(ToWide("The type library of ") + file +
                           ToWide(" is not the one of class " + std::string(cls.className) + "."),
                       TYPE_E_LIBNOTREGISTERED);
  }
#else
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  const std::string key = LibraryKey(cls) + "\\" + VersionText(cls);
  WriteKey(reg, key, std::string(cls.typeLibHelpString));
  // 8-bit strings are UTF-8 here: the path is kept whatever its script.
  const std::string path = WideToUtf8(file);
  // Below the version come the locale, 0 for neutral, and then the platform, the layout that
  // Windows uses for type libraries.
  WriteKey(reg, key + "\\0\\win32", path);
  WriteKey(reg, key + "\\FLAGS", "0");
  // The help folder is the one that holds the server: /opt/a/lib.so gives /opt/a.
  WriteKey(reg, key + "\\HELPDIR", std::filesystem::path(path).parent_path().string());
#endif
}

void UnregisterTypeLibrary(const TAutoObjectFactory& factory) {
  const TAutoClass& cls = factory.AutoClass();
  if (!HasTypeLibrary(cls)) return;
#if defined(_WIN32)
  // Not registered (any more) is what unregistration wants.
  UnRegisterTypeLib(cls.typeLibId, cls.typeLibMajor, cls.typeLibMinor, LOCALE_NEUTRAL,
                    OwnSysKind());
#else
  os::TRegistry reg;
  reg.SetRootKey(HKEY_CLASSES_ROOT);
  const std::string library = LibraryKey(cls);
  const std::string version = library + "\\" + VersionText(cls);
  if (reg.KeyExists(version)) reg.DeleteKey(version);
  // Other versions of the library keep their key.
  bool empty = false;
  // Opened without creating, so a library key that is already gone isn't made again; empty then
  // stays false and nothing is deleted.
  if (reg.OpenKey(library, false)) {
    // With versions 1.0 and 1.1 registered, removing 1.0 leaves the subkey of 1.1, and the
    // library's key stays.
    empty = !reg.HasSubKeys();
    reg.CloseKey();
  }
  if (empty) reg.DeleteKey(library);
#endif
}

}  // namespace mev
