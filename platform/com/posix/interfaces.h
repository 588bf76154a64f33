/*
 * Declares the abstract COM interfaces and the IID constant of each. They all derive from
 * IUnknown, directly or through IDispatch, so its three functions fill the first vtable slots
 * everywhere. Callers reach functions by slot, which makes the declaration order a binary
 * contract: adding, removing or moving a virtual function breaks objects compiled against the old
 * order. Objects are shared by reference count, and QueryInterface with an IID leads from one
 * interface of an object to another.
 */
#pragma once
// The COM interfaces that the project uses, with the vtable order of the Windows SDK so that
// compiled objects are interchangeable (POSIX build). Their IIDs follow as IID_* constants.
#include "platform/com/guid_parse.h"
#include "platform/com/posix/oleauto_types.h"

// The root of the interfaces here. A change to its virtual functions shifts the slots of every
// interface below.
struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

  // As in the SDK: the IID comes from the pointer's type.
  template <class Q>
  HRESULT STDMETHODCALLTYPE QueryInterface(Q** pp) {
    // The IID and the pointer both come from Q, so they cannot disagree. The template is not
    // virtual and takes no vtable slot. A class that overrides the two-argument form hides this
    // one for calls through the class itself.
    return QueryInterface(::mev::IidOf<Q>(), reinterpret_cast<void**>(pp));
  }

 protected:
  // Not virtual, because a virtual destructor would add vtable entries and break the layout.
  // Protected, so that delete through an interface pointer does not compile and objects end
  // through Release. Derived interfaces repeat it, since their implicit destructor would be
  // public.
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// Used only through pointers here, so the incomplete type is enough.
struct IStream;
typedef IStream* LPSTREAM;

// Only named here: what IDispatch::GetTypeInfo hands out. Its members are not declared.
struct ITypeInfo : IUnknown {
 protected:
  ~ITypeInfo() = default;
};
typedef ITypeInfo* LPTYPEINFO;

// Calls by name take two steps: GetIDsOfNames turns names into DISPIDs, and Invoke takes the
// DISPID.
struct IDispatch : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  // rgszNames and rgDispId are parallel arrays of cNames entries.
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                                  LCID lcid, DISPID* rgDispId) = 0;
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                           DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                           EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;

// Lets a caller create an object without knowing its C++ class: the new object comes back through
// ppvObject as the interface that riid names.
struct IClassFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                                   void** ppvObject) = 0;
  // Calls must balance: each TRUE needs a later FALSE, or the server stays loaded.
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};
typedef IClassFactory* LPCLASSFACTORY;

// The container, the points and their enumerators name each other through pointers, so these are
// declared before their definitions.
struct IConnectionPoint;
struct IEnumConnectionPoints;
struct IEnumConnections;

// Event wiring starts here: FindConnectionPoint gives the point for an event interface, and the
// sink is then connected with Advise on that point.
struct IConnectionPointContainer : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};
typedef IConnectionPointContainer* LPCONNECTIONPOINTCONTAINER;

struct IConnectionPoint : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
  // Unadvise takes the cookie and not the sink, so the caller must keep the cookie for as long as
  // the connection lasts.
  virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) = 0;

 protected:
  ~IConnectionPoint() = default;
};
typedef IConnectionPoint* LPCONNECTIONPOINT;

// Has the same Next, Skip, Reset and Clone order as the other enumerators here. Its elements are
// interface pointers, which the caller must release.
struct IEnumConnectionPoints : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, LPCONNECTIONPOINT* ppCP,
                                         ULONG* pcFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** ppEnum) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};
typedef IEnumConnectionPoints* LPENUMCONNECTIONPOINTS;

// Next fills the caller's array rgcd, which needs room for cConnections entries.
struct IEnumConnections : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, LPCONNECTDATA rgcd,
                                         ULONG* pcFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** ppEnum) = 0;

 protected:
  ~IEnumConnections() = default;
};
typedef IEnumConnections* LPENUMCONNECTIONS;

// Next fills up to celt elements of rgVar and reports the number in pCeltFetched, as fewer may be
// left than were asked for.
struct IEnumVARIANT : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** ppEnum) = 0;

 protected:
  ~IEnumVARIANT() = default;
};
typedef IEnumVARIANT* LPENUMVARIANT;

// The reading side of an error record. Strings come out as BSTRs, which the caller frees with
// SysFreeString.
struct IErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* pGUID) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* pdwHelpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};
typedef IErrorInfo* LPERRORINFO;

// The writing side, with the same five fields in the same order as IErrorInfo. Neither interface
// derives from the other, so a caller gets from one to the other with QueryInterface and not with
// a cast.
struct ICreateErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR szDescription) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR szHelpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD dwHelpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};
typedef ICreateErrorInfo* LPCREATEERRORINFO;

// The question is asked per interface, because an object may give error records for some of its
// interfaces only.
struct ISupportErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};
typedef ISupportErrorInfo* LPSUPPORTERRORINFO;

// Derives from IUnknown and not from IDispatch, so a pointer to it cannot stand in for an
// IPictureDisp.
struct IPicture : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* pHandle) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* phPal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* pType) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* pWidth) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* pHeight) = 0;
  // The target rectangle is in the units of the device context, the source rectangle in HIMETRIC
  // (0.01 mm): 2540 is one inch.
  virtual HRESULT STDMETHODCALLTYPE Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy,
                                           OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                                           OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                                           LPCRECT pRcWBounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE hPal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurDC(HDC* phDC) = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectPicture(HDC hDCIn, HDC* phDCOut,
                                                  OLE_HANDLE* phBmpOut) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* pKeep) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) = 0;
  virtual HRESULT STDMETHODCALLTYPE PictureChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM pStream, BOOL fSaveMemCopy,
                                               LONG* pCbSize) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* pDwAttr) = 0;

 protected:
  ~IPicture() = default;
};
typedef IPicture* LPPICTURE;

// Adds no functions, so its vtable is that of IDispatch and the picture's properties are reached
// through Invoke. The separate type exists to carry its own IID.
struct IPictureDisp : IDispatch {
 protected:
  ~IPictureDisp() = default;
};
typedef IPictureDisp* LPPICTUREDISP;

// The constexpr variable makes ParseGuid run at compile time. The name is only pasted behind IID_,
// so the interface itself may be incomplete, as IStream is.
#define MEV_POSIX_IID(name, text) inline constexpr IID IID_##name = ::mev::ParseGuid(text)
// Separately compiled objects compare against these same values, so a changed digit makes their
// QueryInterface refuse the interface.
MEV_POSIX_IID(IUnknown, "00000000-0000-0000-C000-000000000046");
MEV_POSIX_IID(IClassFactory, "00000001-0000-0000-C000-000000000046");
MEV_POSIX_IID(IStream, "0000000C-0000-0000-C000-000000000046");
MEV_POSIX_IID(IDispatch, "00020400-0000-0000-C000-000000000046");
MEV_POSIX_IID(ITypeInfo, "00020401-0000-0000-C000-000000000046");
MEV_POSIX_IID(IEnumVARIANT, "00020404-0000-0000-C000-000000000046");
// The four connection interfaces differ only in the last digit of the first group, 4 to 7.
MEV_POSIX_IID(IConnectionPointContainer, "B196B284-BAB4-101A-B69C-00AA00341D07");
MEV_POSIX_IID(IEnumConnectionPoints, "B196B285-BAB4-101A-B69C-00AA00341D07");
MEV_POSIX_IID(IConnectionPoint, "B196B286-BAB4-101A-B69C-00AA00341D07");
MEV_POSIX_IID(IEnumConnections, "B196B287-BAB4-101A-B69C-00AA00341D07");
MEV_POSIX_IID(IErrorInfo, "1CF2B120-547D-101B-8E65-08002B2BD119");
MEV_POSIX_IID(ICreateErrorInfo, "22F03340-547D-101B-8E65-08002B2BD119");
MEV_POSIX_IID(ISupportErrorInfo, "DF0B3D60-548F-101B-8E65-08002B2BD119");
MEV_POSIX_IID(IPicture, "7BF80980-BF32-101A-8BBB-00AA00300CAB");
MEV_POSIX_IID(IPictureDisp, "7BF80981-BF32-101A-8BBB-00AA00300CAB");
#undef MEV_POSIX_IID
