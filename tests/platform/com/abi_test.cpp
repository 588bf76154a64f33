// The ABI as compiled code sees it: vtable slots of every interface method and the values of
// the constants. The Windows build checks the same tables against the SDK, so each number
// here is the SDK's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/com/com.h"

namespace {

#if defined(__GNUC__)
// With the Itanium C++ ABI (GCC on both platforms) a pointer to a virtual member function
// holds one plus the byte offset of its vtable slot.
template <class Member>
std::size_t Slot(Member member) {
  // The second word is the adjustment of the this pointer. A member pointer of any other size
  // would mean a different ABI, and the decoding below would not apply.
  static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t raw[2];
  // No cast turns a member pointer into an integer, so its bytes are copied out.
  std::memcpy(raw, &member, sizeof raw);
  // Undoes the encoding. Slot 3 is stored as 3 * 8 + 1 = 25 with 64-bit pointers, and (25 - 1) / 8
  // gives 3 back; with 32-bit pointers it is 13, and 12 / 4 gives 3 as well.
  return static_cast<std::size_t>((raw[0] - 1) / sizeof(void*));
}

// One method with the slot the compiler gave it and the slot that binary callers use. The name is
// there for the failure message.
struct SlotCase {
  const char* method;
  std::size_t actual;
  std::size_t expected;
};

// clang-format off
#define MEV_SLOT(Interface, Method, n) SlotCase{#Interface "::" #Method, Slot(&Interface::Method), n}
// clang-format on

TEST(ComAbi, MethodsSitInTheSdkVtableSlots) {
  using QueryInterfaceMember = HRESULT (STDMETHODCALLTYPE IUnknown::*)(REFIID, void**);
  // IUnknown fills slots 0 to 2, so the first method of every interface derived directly from it
  // sits in slot 3. Slots follow declaration order: inserting, removing or swapping a virtual
  // method moves those after it, and a caller compiled against the real layout would then call the
  // wrong function. QueryInterface is cast to one exact signature so that the address is
  // unambiguous even if the name is overloaded. In IPicture the accessors are not paired up:
  // set_hPal comes after Render, far from get_hPal.
  const SlotCase cases[] = {
      {"IUnknown::QueryInterface",
       Slot(static_cast<QueryInterfaceMember>(&IUnknown::QueryInterface)), 0},
      MEV_SLOT(IUnknown, AddRef, 1),
      MEV_SLOT(IUnknown, Release, 2),
      MEV_SLOT(IDispatch, GetTypeInfoCount, 3),
      MEV_SLOT(IDispatch, GetTypeInfo, 4),
      MEV_SLOT(IDispatch, GetIDsOfNames, 5),
      MEV_SLOT(IDispatch, Invoke, 6),
      MEV_SLOT(IClassFactory, CreateInstance, 3),
      MEV_SLOT(IClassFactory, LockServer, 4),
      MEV_SLOT(IConnectionPointContainer, EnumConnectionPoints, 3),
      MEV_SLOT(IConnectionPointContainer, FindConnectionPoint, 4),
      MEV_SLOT(IConnectionPoint, GetConnectionInterface, 3),
      MEV_SLOT(IConnectionPoint, GetConnectionPointContainer, 4),
      MEV_SLOT(IConnectionPoint, Advise, 5),
      MEV_SLOT(IConnectionPoint, Unadvise, 6),
      MEV_SLOT(IConnectionPoint, EnumConnections, 7),
      MEV_SLOT(IEnumConnectionPoints, Next, 3),
      MEV_SLOT(IEnumConnectionPoints, Skip, 4),
      MEV_SLOT(IEnumConnectionPoints, Reset, 5),
      MEV_SLOT(IEnumConnectionPoints, Clone, 6),
      MEV_SLOT(IEnumConnections, Next, 3),
      MEV_SLOT(IEnumConnections, Skip, 4),
      MEV_SLOT(IEnumConnections, Reset, 5),
      MEV_SLOT(IEnumConnections, Clone, 6),
      MEV_SLOT(IEnumVARIANT, Next, 3),
      MEV_SLOT(IEnumVARIANT, Skip, 4),
      MEV_SLOT(IEnumVARIANT, Reset, 5),
      MEV_SLOT(IEnumVARIANT, Clone, 6),
      MEV_SLOT(IErrorInfo, GetGUID, 3),
      MEV_SLOT(IErrorInfo, GetSource, 4),
      MEV_SLOT(IErrorInfo, GetDescription, 5),
      MEV_SLOT(IErrorInfo, GetHelpFile, 6),
      MEV_SLOT(IErrorInfo, GetHelpContext, 7),
      MEV_SLOT(ICreateErrorInfo, SetGUID, 3),
      MEV_SLOT(ICreateErrorInfo, SetSource, 4),
      MEV_SLOT(ICreateErrorInfo, SetDescription, 5),
      MEV_SLOT(ICreateErrorInfo, SetHelpFile, 6),
      MEV_SLOT(ICreateErrorInfo, SetHelpContext, 7),
      MEV_SLOT(ISupportErrorInfo, InterfaceSupportsErrorInfo, 3),
      MEV_SLOT(IPicture, get_Handle, 3),
      MEV_SLOT(IPicture, get_hPal, 4),
      MEV_SLOT(IPicture, get_Type, 5),
      MEV_SLOT(IPicture, get_Width, 6),
      MEV_SLOT(IPicture, get_Height, 7),
      MEV_SLOT(IPicture, Render, 8),
      MEV_SLOT(IPicture, set_hPal, 9),
      MEV_SLOT(IPicture, get_CurDC, 10),
      MEV_SLOT(IPicture, SelectPicture, 11),
      MEV_SLOT(IPicture, get_KeepOriginalFormat, 12),
      MEV_SLOT(IPicture, put_KeepOriginalFormat, 13),
      MEV_SLOT(IPicture, PictureChanged, 14),
      MEV_SLOT(IPicture, SaveAsFile, 15),
      MEV_SLOT(IPicture, get_Attributes, 16),
  };
  // EXPECT rather than ASSERT, so one run lists every slot that moved; after an insertion that
  // shows where the shift begins.
  for (const SlotCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.method;
}
#undef MEV_SLOT
#endif

// Both sides are widened to long long, so signed status codes, unsigned flags and enumerators can
// share one table and one comparison.
struct ValueCase {
  const char* name;
  long long actual;
  long long expected;
};

// clang-format off
#define MEV_VALUE(name, value) \
  ValueCase{#name, static_cast<long long>(name), static_cast<long long>(value)}
// clang-format on

TEST(ComAbi, StatusCodesHaveTheWindowsValues) {
  // A failure HRESULT is a negative 32-bit number, while a literal such as 0x80004005 is the
  // unsigned value 2147500037. The cast to LONG makes it -2147467259 before it is widened; without
  // the cast the two sides would differ. Some values occur twice, 0x80040200 for both
  // CONNECT_E_NOCONNECTION and SELFREG_E_TYPELIB, because the meaning of a FACILITY_ITF code
  // depends on the interface that returns it. The macros are checked too: MAKE_HRESULT joins the
  // severity bit, facility 4 and code 0x200 into 0x80040200, and HRESULT_FROM_WIN32 must leave
  // ERROR_SUCCESS at 0 instead of adding a facility to it.
  const ValueCase cases[] = {
      MEV_VALUE(S_OK, 0),
      MEV_VALUE(S_FALSE, 1),
      MEV_VALUE(E_NOTIMPL, static_cast<LONG>(0x80004001)),
      MEV_VALUE(E_NOINTERFACE, static_cast<LONG>(0x80004002)),
      MEV_VALUE(E_POINTER, static_cast<LONG>(0x80004003)),
      MEV_VALUE(E_ABORT, static_cast<LONG>(0x80004004)),
      MEV_VALUE(E_FAIL, static_cast<LONG>(0x80004005)),
      MEV_VALUE(E_UNEXPECTED, static_cast<LONG>(0x8000FFFF)),
      MEV_VALUE(E_ACCESSDENIED, static_cast<LONG>(0x80070005)),
      MEV_VALUE(E_HANDLE, static_cast<LONG>(0x80070006)),
      MEV_VALUE(E_OUTOFMEMORY, static_cast<LONG>(0x8007000E)),
      MEV_VALUE(E_INVALIDARG, static_cast<LONG>(0x80070057)),
      MEV_VALUE(E_PENDING, static_cast<LONG>(0x8000000A)),
      MEV_VALUE(DISP_E_UNKNOWNINTERFACE, static_cast<LONG>(0x80020001)),
      MEV_VALUE(DISP_E_MEMBERNOTFOUND, static_cast<LONG>(0x80020003)),
      MEV_VALUE(DISP_E_PARAMNOTFOUND, static_cast<LONG>(0x80020004)),
      MEV_VALUE(DISP_E_TYPEMISMATCH, static_cast<LONG>(0x80020005)),
      MEV_VALUE(DISP_E_UNKNOWNNAME, static_cast<LONG>(0x80020006)),
      MEV_VALUE(DISP_E_NONAMEDARGS, static_cast<LONG>(0x80020007)),
      MEV_VALUE(DISP_E_BADVARTYPE, static_cast<LONG>(0x80020008)),
      MEV_VALUE(DISP_E_EXCEPTION, static_cast<LONG>(0x80020009)),
      MEV_VALUE(DISP_E_OVERFLOW, static_cast<LONG>(0x8002000A)),
      MEV_VALUE(DISP_E_BADINDEX, static_cast<LONG>(0x8002000B)),
      MEV_VALUE(DISP_E_ARRAYISLOCKED, static_cast<LONG>(0x8002000D)),
      MEV_VALUE(DISP_E_BADPARAMCOUNT, static_cast<LONG>(0x8002000E)),
      MEV_VALUE(DISP_E_PARAMNOTOPTIONAL, static_cast<LONG>(0x8002000F)),
      MEV_VALUE(DISP_E_NOTACOLLECTION, static_cast<LONG>(0x80020011)),
      MEV_VALUE(DISP_E_DIVBYZERO, static_cast<LONG>(0x80020012)),
      MEV_VALUE(TYPE_E_ELEMENTNOTFOUND, static_cast<LONG>(0x8002802B)),
      MEV_VALUE(TYPE_E_LIBNOTREGISTERED, static_cast<LONG>(0x8002801D)),
      MEV_VALUE(CLASS_E_NOAGGREGATION, static_cast<LONG>(0x80040110)),
      MEV_VALUE(CLASS_E_CLASSNOTAVAILABLE, static_cast<LONG>(0x80040111)),
      MEV_VALUE(CLASS_E_NOTLICENSED, static_cast<LONG>(0x80040112)),
      MEV_VALUE(REGDB_E_READREGDB, static_cast<LONG>(0x80040150)),
      MEV_VALUE(REGDB_E_WRITEREGDB, static_cast<LONG>(0x80040151)),
      MEV_VALUE(REGDB_E_KEYMISSING, static_cast<LONG>(0x80040152)),
      MEV_VALUE(REGDB_E_CLASSNOTREG, static_cast<LONG>(0x80040154)),
      MEV_VALUE(REGDB_E_IIDNOTREG, static_cast<LONG>(0x80040155)),
      MEV_VALUE(CO_E_NOTINITIALIZED, static_cast<LONG>(0x800401F0)),
      MEV_VALUE(CO_E_CLASSSTRING, static_cast<LONG>(0x800401F3)),
      MEV_VALUE(CO_E_IIDSTRING, static_cast<LONG>(0x800401F4)),
      MEV_VALUE(CO_E_DLLNOTFOUND, static_cast<LONG>(0x800401F8)),
      MEV_VALUE(CO_E_ERRORINDLL, static_cast<LONG>(0x800401F9)),
      MEV_VALUE(CO_E_OBJNOTREG, static_cast<LONG>(0x800401FB)),
      MEV_VALUE(CO_E_SERVER_EXEC_FAILURE, static_cast<LONG>(0x80080005)),
      MEV_VALUE(MK_E_UNAVAILABLE, static_cast<LONG>(0x800401E3)),
      MEV_VALUE(CONNECT_E_NOCONNECTION, static_cast<LONG>(0x80040200)),
      MEV_VALUE(CONNECT_E_ADVISELIMIT, static_cast<LONG>(0x80040201)),
      MEV_VALUE(CONNECT_E_CANNOTCONNECT, static_cast<LONG>(0x80040202)),
      MEV_VALUE(SELFREG_E_TYPELIB, static_cast<LONG>(0x80040200)),
      MEV_VALUE(SELFREG_E_CLASS, static_cast<LONG>(0x80040201)),
      MEV_VALUE(OLE_E_BLANK, static_cast<LONG>(0x80040007)),
      MEV_VALUE(DV_E_FORMATETC, static_cast<LONG>(0x80040064)),
      MEV_VALUE(CLIPBRD_E_CANT_OPEN, static_cast<LONG>(0x800401D0)),
      MEV_VALUE(CLIPBRD_E_CANT_EMPTY, static_cast<LONG>(0x800401D1)),
      MEV_VALUE(CLIPBRD_E_CANT_SET, static_cast<LONG>(0x800401D2)),
      MEV_VALUE(CLIPBRD_E_BAD_DATA, static_cast<LONG>(0x800401D3)),
      MEV_VALUE(CLIPBRD_E_CANT_CLOSE, static_cast<LONG>(0x800401D4)),
      MEV_VALUE(RPC_E_CALL_REJECTED, static_cast<LONG>(0x80010001)),
      MEV_VALUE(RPC_E_SERVERFAULT, static_cast<LONG>(0x80010105)),
      MEV_VALUE(RPC_E_CHANGED_MODE, static_cast<LONG>(0x80010106)),
      MEV_VALUE(RPC_E_DISCONNECTED, static_cast<LONG>(0x80010108)),
      MEV_VALUE(RPC_E_WRONG_THREAD, static_cast<LONG>(0x8001010E)),
      MEV_VALUE(STG_E_FILENOTFOUND, static_cast<LONG>(0x80030002)),
      MEV_VALUE(STG_E_ACCESSDENIED, static_cast<LONG>(0x80030005)),
      MEV_VALUE(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0200), static_cast<LONG>(0x80040200)),
      MEV_VALUE(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), static_cast<LONG>(0x80070002)),
      MEV_VALUE(HRESULT_FROM_WIN32(ERROR_SUCCESS), 0),
      MEV_VALUE(HRESULT_CODE(E_INVALIDARG), 0x57),
      MEV_VALUE(HRESULT_FACILITY(E_INVALIDARG), FACILITY_WIN32),
      MEV_VALUE(ERROR_ACCESS_DENIED, 5),
      MEV_VALUE(ERROR_INVALID_PARAMETER, 87),
      MEV_VALUE(ERROR_MORE_DATA, 234),
      MEV_VALUE(ERROR_NO_MORE_ITEMS, 259),
      MEV_VALUE(ERROR_BADDB, 1009),
      MEV_VALUE(ERROR_CLASS_ALREADY_EXISTS, 1410),
      MEV_VALUE(ERROR_CLIPBOARD_NOT_OPEN, 1418),
  };
  for (const ValueCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
  // Success is decided by the sign alone, so S_FALSE, which is 1, counts as success. Code that
  // must tell it from S_OK has to compare the value.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_FALSE(FAILED(S_OK));
}

TEST(ComAbi, ConstantsHaveTheWindowsValues) {
  // Several entries depend on each other. VT_ARRAY and VT_BYREF lie outside VT_TYPEMASK, so a
  // by-reference VT_I4, 0x4003, masks back to 3. CLSCTX_SERVER is 1 + 4 + 0x10 = 0x15, and
  // CLSCTX_ALL adds the in-process handler's 2 to make 0x17. The DISPATCH flags are single bits,
  // so a call can combine a method with a property get as 3. VARIANT_TRUE is -1, every bit set,
  // and so is not equal to TRUE.
  const ValueCase cases[] = {
      MEV_VALUE(VT_EMPTY, 0),
      MEV_VALUE(VT_NULL, 1),
      MEV_VALUE(VT_I2, 2),
      MEV_VALUE(VT_I4, 3),
      MEV_VALUE(VT_R4, 4),
      MEV_VALUE(VT_R8, 5),
      MEV_VALUE(VT_CY, 6),
      MEV_VALUE(VT_DATE, 7),
      MEV_VALUE(VT_BSTR, 8),
      MEV_VALUE(VT_DISPATCH, 9),
      MEV_VALUE(VT_ERROR, 10),
      MEV_VALUE(VT_BOOL, 11),
      MEV_VALUE(VT_VARIANT, 12),
      MEV_VALUE(VT_UNKNOWN, 13),
      MEV_VALUE(VT_DECIMAL, 14),
      MEV_VALUE(VT_I1, 16),
      MEV_VALUE(VT_UI1, 17),
      MEV_VALUE(VT_UI2, 18),
      MEV_VALUE(VT_UI4, 19),
      MEV_VALUE(VT_I8, 20),
      MEV_VALUE(VT_UI8, 21),
      MEV_VALUE(VT_INT, 22),
      MEV_VALUE(VT_UINT, 23),
      MEV_VALUE(VT_RECORD, 36),
      MEV_VALUE(VT_ARRAY, 0x2000),
      MEV_VALUE(VT_BYREF, 0x4000),
      MEV_VALUE(VT_TYPEMASK, 0xfff),
      MEV_VALUE(VARIANT_TRUE, -1),
      MEV_VALUE(VARIANT_FALSE, 0),
      MEV_VALUE(VARIANT_NOVALUEPROP, 1),
      MEV_VALUE(VARIANT_ALPHABOOL, 2),
      MEV_VALUE(VARIANT_LOCALBOOL, 0x10),
      MEV_VALUE(DISPATCH_METHOD, 1),
      MEV_VALUE(DISPATCH_PROPERTYGET, 2),
      MEV_VALUE(DISPATCH_PROPERTYPUT, 4),
      MEV_VALUE(DISPATCH_PROPERTYPUTREF, 8),
      MEV_VALUE(DISPID_UNKNOWN, -1),
      MEV_VALUE(DISPID_VALUE, 0),
      MEV_VALUE(DISPID_PROPERTYPUT, -3),
      MEV_VALUE(DISPID_NEWENUM, -4),
      MEV_VALUE(FADF_HAVEVARTYPE, 0x80),
      MEV_VALUE(FADF_BSTR, 0x100),
      MEV_VALUE(FADF_UNKNOWN, 0x200),
      MEV_VALUE(FADF_DISPATCH, 0x400),
      MEV_VALUE(FADF_VARIANT, 0x800),
      MEV_VALUE(CLSCTX_INPROC_SERVER, 1),
      MEV_VALUE(CLSCTX_INPROC_HANDLER, 2),
      MEV_VALUE(CLSCTX_LOCAL_SERVER, 4),
      MEV_VALUE(CLSCTX_REMOTE_SERVER, 0x10),
      MEV_VALUE(CLSCTX_SERVER, 0x15),
      MEV_VALUE(CLSCTX_ALL, 0x17),
      MEV_VALUE(REGCLS_SINGLEUSE, 0),
      MEV_VALUE(REGCLS_MULTIPLEUSE, 1),
      MEV_VALUE(REGCLS_MULTI_SEPARATE, 2),
      MEV_VALUE(REGCLS_SUSPENDED, 4),
      MEV_VALUE(ACTIVEOBJECT_STRONG, 0),
      MEV_VALUE(ACTIVEOBJECT_WEAK, 1),
      MEV_VALUE(COINIT_MULTITHREADED, 0),
      MEV_VALUE(COINIT_APARTMENTTHREADED, 2),
      MEV_VALUE(PICTYPE_NONE, 0),
      MEV_VALUE(PICTYPE_BITMAP, 1),
      MEV_VALUE(PICTYPE_METAFILE, 2),
      MEV_VALUE(PICTYPE_ICON, 3),
      MEV_VALUE(PICTYPE_ENHMETAFILE, 4),
      MEV_VALUE(LOCALE_USER_DEFAULT, 0x400),
      MEV_VALUE(LOCALE_SYSTEM_DEFAULT, 0x800),
      MEV_VALUE(LOCALE_INVARIANT, 0x7f),
      MEV_VALUE(TRUE, 1),
      MEV_VALUE(FALSE, 0),
      MEV_VALUE(MAX_PATH, 260),
  };
  for (const ValueCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}
#undef MEV_VALUE

TEST(ComAbi, StructuresHaveTheWindowsLayout) {
  // Structures holding pointers have two layouts, chosen here by pointer size; those without
  // pointers are the same in both.
  const bool wide = sizeof(void*) == 8;
  // Two 16-bit fields come first, then three strings, the help context, two pointers and scode.
  // With 64-bit pointers the strings start at 8 after padding and end at 32; scode lands at 56,
  // and the tail is padded to 64. With 32-bit pointers nothing needs padding and the total is 32.
  EXPECT_EQ(sizeof(EXCEPINFO), wide ? 64u : 32u);
  EXPECT_EQ(offsetof(EXCEPINFO, bstrSource), wide ? 8u : 4u);
  EXPECT_EQ(offsetof(EXCEPINFO, dwHelpContext), wide ? 32u : 16u);
  EXPECT_EQ(offsetof(EXCEPINFO, scode), wide ? 56u : 28u);
  // Two pointers and two 32-bit counts: 16 + 8 = 24, or 8 + 8 = 16.
  EXPECT_EQ(sizeof(DISPPARAMS), wide ? 24u : 16u);
  // A pointer and a 32-bit cookie make 12 bytes with 64-bit pointers, rounded up to 16 so that
  // array elements stay aligned.
  EXPECT_EQ(sizeof(CONNECTDATA), wide ? 16u : 8u);
  // The size includes one 8-byte bound, the first of rgsabound: 24 + 8 = 32, or 16 + 8 = 24. An
  // array of more dimensions needs room for further bounds behind it.
  EXPECT_EQ(sizeof(SAFEARRAY), wide ? 32u : 24u);
  EXPECT_EQ(offsetof(SAFEARRAY, rgsabound), wide ? 24u : 16u);
  // Only fixed-size fields precede the lock count, so its offset does not depend on the pointer
  // size.
  EXPECT_EQ(offsetof(SAFEARRAY, cLocks), 8u);
  EXPECT_EQ(offsetof(DECIMAL, Hi32), 4u);
  EXPECT_EQ(offsetof(DECIMAL, Lo64), 8u);
  // A decimal covers the whole VARIANT from its first byte, so its reserved first word shares
  // storage with vt. Set vt after writing the decimal, or it is overwritten.
  EXPECT_EQ(offsetof(VARIANT, decVal), 0u);
  // The record pointer starts at 8 and the record info follows it, hence 8 plus the size of one
  // pointer.
  EXPECT_EQ(offsetof(VARIANT, pRecInfo), wide ? 16u : 12u);
  // The union's widest member is wmf: a handle and two ints.
  EXPECT_EQ(sizeof(PICTDESC), wide ? 24u : 20u);
  // The structure size and the picture type, 4 bytes each, come before the union.
  EXPECT_EQ(offsetof(PICTDESC, bmp.hbitmap), 8u);
  EXPECT_EQ(offsetof(PICTDESC, bmp.hpal), wide ? 16u : 12u);
  // From here on the sizes are the same for both pointer widths. On 64-bit Linux long has 8 bytes,
  // so a type built on plain long would fail here. An OLE_HANDLE stays at 4 bytes and cannot hold
  // a full 64-bit pointer.
  EXPECT_EQ(sizeof(OLE_HANDLE), 4u);
  EXPECT_EQ(sizeof(RECT), 16u);
  EXPECT_EQ(sizeof(LCID), 4u);
  EXPECT_EQ(sizeof(BOOL), 4u);
  EXPECT_EQ(sizeof(DATE), 8u);

  // The two halves overlay the 64-bit number with the low half first, as on a little-endian
  // machine: 0x0000000500000007 splits into Lo 7 and Hi 5.
  CY cy;
  cy.int64 = 0x0000000500000007LL;
  EXPECT_EQ(cy.Lo, 7u);
  EXPECT_EQ(cy.Hi, 5);
}
}  // namespace
