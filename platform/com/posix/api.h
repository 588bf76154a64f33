/*
 * Declares the slice of COM and OLE Automation that the project uses on POSIX, so the same calls
 * compile there as on Windows. The flag values are plain macros defined next to the functions that
 * take them. WINOLEAPI and WINOLEAUTAPI alone declare a function returning HRESULT, while the
 * forms with an underscore name another return type. Ownership follows the COM conventions: BSTRs
 * are released with SysFreeString, task memory with CoTaskMemFree and variants with VariantClear.
 * Registration calls hand back a number that the matching revoke call takes.
 */
#pragma once
// The COM and OLE Automation functions under their Windows names and signatures (POSIX
// build). Strings, variants, decimals, safe arrays, GUID text, memory, apartments and error
// information live in platform/com/posix; class activation, the running object table and
// pictures in platform/os/posix.
#include "platform/com/posix/interfaces.h"

// BSTR
WINOLEAUTAPI_(BSTR) SysAllocString(const OLECHAR* psz);
WINOLEAUTAPI_(BSTR) SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// The length here is in bytes, while SysAllocStringLen counts characters; SysStringByteLen and
// SysStringLen differ in the same way. A BSTR may hold embedded nulls, so its stored length is
// what counts.
WINOLEAUTAPI_(BSTR) SysAllocStringByteLen(LPCSTR psz, UINT len);
WINOLEAUTAPI_(INT) SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
// Replaces the string that pbstr points to and releases the old one, so copies of the old pointer
// become invalid.
WINOLEAUTAPI_(INT) SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
WINOLEAUTAPI_(void) SysFreeString(BSTR bstrString);
WINOLEAUTAPI_(UINT) SysStringLen(BSTR pbstr);
WINOLEAUTAPI_(UINT) SysStringByteLen(BSTR bstr);

// VARIANT
WINOLEAUTAPI_(void) VariantInit(VARIANTARG* pvarg);
WINOLEAUTAPI VariantClear(VARIANTARG* pvarg);
WINOLEAUTAPI VariantCopy(VARIANTARG* pvargDest, VARIANTARG* pvargSrc);
// Unlike VariantCopy, this follows a by-reference source and stores the value it refers to, so the
// result does not depend on the source's storage.
WINOLEAUTAPI VariantCopyInd(VARIANT* pvarDest, VARIANTARG* pvargSrc);
WINOLEAUTAPI VariantChangeType(VARIANTARG* pvargDest, VARIANTARG* pvarSrc, USHORT wFlags,
                               VARTYPE vt);
WINOLEAUTAPI VariantChangeTypeEx(VARIANTARG* pvargDest, VARIANTARG* pvarSrc, LCID lcid,
                                 USHORT wFlags, VARTYPE vt);

// DECIMAL: conversions and the operations on it that conversions need
#define VARCMP_LT 0
// VarDecCmp returns these codes as its HRESULT. VARCMP_LT is 0, the same as S_OK, so compare the
// result with the constants; SUCCEEDED is true for all four.
#define VARCMP_EQ 1
#define VARCMP_GT 2
#define VARCMP_NULL 3
WINOLEAUTAPI VarDecFromI4(LONG lIn, DECIMAL* pdecOut);
WINOLEAUTAPI VarDecFromI8(LONG64 i64In, DECIMAL* pdecOut);
WINOLEAUTAPI VarDecFromUI8(ULONG64 ui64In, DECIMAL* pdecOut);
WINOLEAUTAPI VarDecFromR4(FLOAT fltIn, DECIMAL* pdecOut);
WINOLEAUTAPI VarDecFromR8(DOUBLE dblIn, DECIMAL* pdecOut);
// A CY is an integer scaled by 10000, so a stored 12500 becomes the decimal 1.25.
WINOLEAUTAPI VarDecFromCy(CY cyIn, DECIMAL* pdecOut);
WINOLEAUTAPI VarDecFromBool(VARIANT_BOOL boolIn, DECIMAL* pdecOut);
WINOLEAUTAPI VarDecFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DECIMAL* pdecOut);
WINOLEAUTAPI VarI4FromDec(const DECIMAL* pdecIn, LONG* plOut);
WINOLEAUTAPI VarI8FromDec(const DECIMAL* pdecIn, LONG64* pi64Out);
WINOLEAUTAPI VarR8FromDec(const DECIMAL* pdecIn, DOUBLE* pdblOut);
WINOLEAUTAPI VarCyFromDec(const DECIMAL* pdecIn, CY* pcyOut);
WINOLEAUTAPI VarBstrFromDec(const DECIMAL* pdecIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);
WINOLEAUTAPI VarDecRound(LPDECIMAL pdecIn, int cDecimals, LPDECIMAL pdecResult);
WINOLEAUTAPI VarDecCmp(LPDECIMAL pdecLeft, LPDECIMAL pdecRight);
WINOLEAUTAPI VarDecNeg(LPDECIMAL pdecIn, LPDECIMAL pdecResult);
WINOLEAUTAPI VarDecAbs(LPDECIMAL pdecIn, LPDECIMAL pdecResult);
// Fix drops the fraction toward zero and Int rounds down, so they differ for negative fractions:
// -2.5 gives -2 with Fix and -3 with Int.
WINOLEAUTAPI VarDecFix(LPDECIMAL pdecIn, LPDECIMAL pdecResult);
WINOLEAUTAPI VarDecInt(LPDECIMAL pdecIn, LPDECIMAL pdecResult);

// SAFEARRAY
WINOLEAUTAPI_(SAFEARRAY*) SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
WINOLEAUTAPI_(SAFEARRAY*) SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
WINOLEAUTAPI SafeArrayDestroy(SAFEARRAY* psa);
WINOLEAUTAPI_(UINT) SafeArrayGetDim(SAFEARRAY* psa);
WINOLEAUTAPI_(UINT) SafeArrayGetElemsize(SAFEARRAY* psa);
// Dimensions count from 1, and the bound is the last valid index, not a size: a vector with lower
// bound 0 and 5 elements has upper bound 4.
WINOLEAUTAPI SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
WINOLEAUTAPI SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
WINOLEAUTAPI SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
WINOLEAUTAPI SafeArrayLock(SAFEARRAY* psa);
WINOLEAUTAPI SafeArrayUnlock(SAFEARRAY* psa);
// Locks the array as well as giving its data pointer, so each successful call needs a
// SafeArrayUnaccessData before the array can be destroyed.
WINOLEAUTAPI SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
WINOLEAUTAPI SafeArrayUnaccessData(SAFEARRAY* psa);
WINOLEAUTAPI SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
WINOLEAUTAPI SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
WINOLEAUTAPI SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

// GUIDs and their text
WINOLEAPI_(int) StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// The text is allocated for the caller, who frees it with CoTaskMemFree. StringFromGUID2 writes
// into the caller's buffer instead, which needs 39 characters: 38 with braces and the ending null.
WINOLEAPI StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
WINOLEAPI StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
WINOLEAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
WINOLEAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
WINOLEAPI CoCreateGuid(GUID* pguid);

// Apartments and task memory
#define COINIT_MULTITHREADED 0x0
// The multithreaded model is the absence of this bit, as its value is 0 and cannot be tested with
// a mask. Flags 0x6 therefore ask for a single-threaded apartment, and 0x8 for the multithreaded
// one.
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8
WINOLEAPI CoInitialize(LPVOID pvReserved);
WINOLEAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
WINOLEAPI_(void) CoUninitialize(void);
WINOLEAPI OleInitialize(LPVOID pvReserved);
WINOLEAPI_(void) OleUninitialize(void);
WINOLEAPI_(LPVOID) CoTaskMemAlloc(SIZE_T cb);
WINOLEAPI_(LPVOID) CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
WINOLEAPI_(void) CoTaskMemFree(LPVOID pv);

// Error information of the calling thread
WINOLEAUTAPI SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
// Takes the error object out of the thread's slot and passes the reference to the caller, so a
// second call finds none and returns S_FALSE.
WINOLEAUTAPI GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
WINOLEAUTAPI CreateErrorInfo(ICreateErrorInfo** pperrinfo);

// Class activation and running objects (implemented with the registry in platform/os/posix)
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_INPROC_SERVER16 0x8
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
// Combines to 0x1 | 0x4 | 0x10 = 0x15. CLSCTX_ALL adds the in-process handler, giving 0x17; the
// 16-bit server flag 0x8 is in neither.
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL \
  (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1
#define REGCLS_MULTI_SEPARATE 2
#define REGCLS_SUSPENDED 4
#define REGCLS_SURROGATE 8

#define ACTIVEOBJECT_STRONG 0x0
#define ACTIVEOBJECT_WEAK 0x1

typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)(void);

WINOLEAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
WINOLEAPI ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);
WINOLEAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid,
                           LPVOID* ppv);
WINOLEAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                           LPVOID* ppv);
// The number written to lpdwRegister is the only handle on the registration; keep it for
// CoRevokeClassObject.
WINOLEAPI CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                                LPDWORD lpdwRegister);
WINOLEAPI CoRevokeClassObject(DWORD dwRegister);
WINOLEAPI_(void) CoFreeUnusedLibraries(void);
WINOLEAUTAPI RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags,
                                  DWORD* pdwRegister);
WINOLEAUTAPI RevokeActiveObject(DWORD dwRegister, void* pvReserved);
WINOLEAUTAPI GetActiveObject(REFCLSID rclsid, void* pvReserved, IUnknown** ppunk);
// A nonzero fOwn makes the picture object own the handle in the description, so the caller must
// not destroy that handle afterwards.
STDAPI OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj);
