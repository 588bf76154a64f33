/*
 * Looks up the type library that a class names in the registry and takes its default interface's
 * description from it, giving null when a step fails.
 */
#include "platform/comserver/class_type_info.h"

namespace mev {

ITypeInfo* LoadClassTypeInfo(const TAutoClass& cls) noexcept {
#if defined(_WIN32)
  static const GUID kNull{};
  if (IsEqualGUID(cls.typeLibId, kNull)) return nullptr;
  ITypeLib* library = nullptr;
  if (FAILED(LoadRegTypeLib(cls.typeLibId, cls.typeLibMajor, cls.typeLibMinor, LOCALE_NEUTRAL,
                            &library))) {
    return nullptr;
  }
  ITypeInfo* info = nullptr;
  if (FAILED(library->GetTypeInfoOfGuid(cls.defaultInterface, &info))) info = nullptr;
  // Drops only the load's reference; info carries its own, which the caller releases.
  library->Release();
  return info;
#else
  (void)cls;
  return nullptr;
#endif
}

}  // namespace mev
