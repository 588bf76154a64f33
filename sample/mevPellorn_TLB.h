// The declarations of the mevPellorn type library: the library, the add-in's dual interface
// IMEV_Pellorn (no members of its own) and the creatable class MEV_Pellorn. On Windows the
// same library is compiled from mevPellorn.idl into the DLL's TYPELIB resource; these values
// must stay equal to the ones there.
#pragma once

#include "platform/com/com.h"
#include "platform/comserver/auto_object.h"

namespace mev::mevPellorn_TLB {

inline constexpr WORD kLibraryMajorVersion = 1;
inline constexpr WORD kLibraryMinorVersion = 0;
inline constexpr char kLibraryName[] = "mevPellorn";
inline constexpr char kLibraryHelpString[] = "mevPellorn Library";

inline constexpr GUID LIBID_mevPellorn = ParseGuid("{5C3F9A21-7D4E-4B86-A1F0-2E9B6C8D4A17}");
inline constexpr GUID IID_IMEV_Pellorn = ParseGuid("{8E1D6B4A-3C27-4F95-B0E8-71A4D2C9F356}");
inline constexpr GUID CLASS_MEV_Pellorn = ParseGuid("{2A7C5E93-B614-4D08-9F3B-C65E1A8D7B42}");

// Dual, derived from IDispatch, without members.
struct IMEV_Pellorn : IDispatch {};
MEV_DEFINE_IID(IMEV_Pellorn, "8E1D6B4A-3C27-4F95-B0E8-71A4D2C9F356")

// The class as the automation object and its factory see it: its default interface is
// IMEV_Pellorn, whose description has no members.
const TAutoClass& MEV_PellornClass();

}  // namespace mev::mevPellorn_TLB
