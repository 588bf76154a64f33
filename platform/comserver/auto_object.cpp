/*
 * Answers IDispatch for automation objects from the member table of their class. A caller turns a
 * name into a dispatch ID and then invokes that ID; both steps search the table reached through
 * the object's factory, so an object without a factory has no members to offer. The constructor
 * and destructor keep the count of live objects.
 */
#include "platform/comserver/auto_object.h"

#include <atomic>
#include <cwctype>

#include "platform/comserver/auto_factory.h"
#include "platform/comserver/class_type_info.h"
#include "platform/ole/com_boundary.h"

namespace mev {

namespace {

// Atomic, so that objects made and destroyed on different threads do not lose a step of the count.
std::atomic<long> g_liveObjects{0};

// GetIDsOfNames compares names without regard to the case of their letters, as type
// information does.
bool SameName(std::string_view name, const OLECHAR* text) {
  std::size_t i = 0;
  for (; i < name.size(); ++i) {
    // Stops at the terminator of a shorter text, so nothing past its end is read.
    if (text[i] == 0) return false;
    // Going through unsigned char keeps bytes above 0x7f from turning into negative values.
    const auto a = static_cast<wint_t>(static_cast<unsigned char>(name[i]));
    const auto b = static_cast<wint_t>(text[i]);
    if (std::towupper(a) != std::towupper(b)) return false;
  }
  // The name is used up here, so the text must end too: "Cap" does not match "Caption".
  return text[i] == 0;
}

}  // namespace

TAutoObject::TAutoObject() {
  ++g_liveObjects;
}

TAutoObject::~TAutoObject() {
  --g_liveObjects;
}

long TAutoObject::LiveObjects() noexcept {
  return g_liveObjects.load();
}

HRESULT TAutoObject::InternalGetTypeInfoCount(UINT* count) noexcept {
  if (count == nullptr) return E_POINTER;
  // A class with a registered type library hands out its description; otherwise its member
  // table is the description, and there is no type information object.
  *count = 0;
  if (factory_ != nullptr) {
    // Loaded only to learn whether it exists, hence the immediate Release.
    if (ITypeInfo* info = LoadClassTypeInfo(factory_->AutoClass())) {
      info->Release();
      *count = 1;
    }
  }
  return S_OK;
}

HRESULT TAutoObject::InternalGetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  if (index != 0 || factory_ == nullptr) return DISP_E_BADINDEX;
  *info = LoadClassTypeInfo(factory_->AutoClass());
  // The reference from the loader is passed on to the caller, who must release it.
  return *info != nullptr ? S_OK : DISP_E_BADINDEX;
}

WideString TAutoObject::ErrorSource() const {
  return factory_ != nullptr ? ToWide(factory_->ProgID()) : WideString();
}

HRESULT TAutoObject::InternalGetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                           DISPID* ids) noexcept {
  return GuardedCall([this] { return ErrorSource(); },
                     [&]() -> HRESULT {
                       if (count == 0) return S_OK;
                       if (names == nullptr || ids == nullptr) return E_POINTER;
                       // Set before the lookup, so a failure leaves no entry undefined.
                       for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
                       const TAutoClass* cls =
                           factory_ != nullptr ? &factory_->AutoClass() : nullptr;
                       if (cls == nullptr || names[0] == nullptr) return DISP_E_UNKNOWNNAME;
                       for (const TDispatchMember& m : cls->members) {
                         if (SameName(m.name, names[0])) {
                           // Filled in even when argument names follow: with a count of 3, ids[0]
                           // is valid, the other two stay DISPID_UNKNOWN and the call reports
                           // DISP_E_UNKNOWNNAME.
                           ids[0] = m.dispid;
                           // Named arguments are not described by the member table.
                           return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
                         }
                       }
                       return DISP_E_UNKNOWNNAME;
                     });
}

HRESULT TAutoObject::InternalInvoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                    VARIANT* result, EXCEPINFO* excep, UINT*) noexcept {
  // The caller reads the fault from the exception record when it gave one.
  return GuardedInvoke(
      [this] { return ErrorSource(); }, excep,
      [&]() -> HRESULT {
        const TAutoClass* cls = factory_ != nullptr ? &factory_->AutoClass() : nullptr;
        if (cls == nullptr) return DISP_E_MEMBERNOTFOUND;
        for (const TDispatchMember& m : cls->members) {
          // One ID may have separate entries for reading and writing a property, so the flags
          // choose between them. A single shared flag is enough, and the first matching entry
          // wins.
          if (m.dispid != id || (m.flags & flags) == 0) continue;
          // Stands in for a null params, so an invoker can read the argument count without a
          // check.
          DISPPARAMS none{nullptr, nullptr, 0, 0};
          return m.invoke(*this, flags, params != nullptr ? params : &none, result);
        }
        return DISP_E_MEMBERNOTFOUND;
      });
}

}  // namespace mev
