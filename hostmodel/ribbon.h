#pragma once
// The Ribbon of Office 2007 and later: the add-in's IRibbonExtensibility, which the host calls
// through its vtable for the customUI XML of each ribbon ID, and the two dual interfaces the
// host hands to the add-in's callbacks (used through their IDispatch part by name).
#include "platform/com/com.h"

namespace mev::hostmodel {

struct IRibbonExtensibility : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) = 0;
};
MEV_DEFINE_IID(IRibbonExtensibility, "000C0396-0000-0000-C000-000000000046")

struct IRibbonControl : IDispatch {};
MEV_DEFINE_IID(IRibbonControl, "000C0395-0000-0000-C000-000000000046")

struct IRibbonUI : IDispatch {};
MEV_DEFINE_IID(IRibbonUI, "000C03A7-0000-0000-C000-000000000046")

namespace dispid {
inline constexpr DISPID kGetCustomUI = 1;
inline constexpr DISPID kRibbonControlId = 1;
inline constexpr DISPID kRibbonControlContext = 2;
inline constexpr DISPID kRibbonControlTag = 3;
inline constexpr DISPID kRibbonInvalidate = 1;
inline constexpr DISPID kRibbonInvalidateControl = 2;
inline constexpr DISPID kRibbonInvalidateControlMso = 3;
inline constexpr DISPID kRibbonActivateTab = 4;
}  // namespace dispid

// The first version whose hosts load the Ribbon, and Outlook's first with an explorer ribbon.
inline constexpr int kFirstRibbonVersion = 12;
inline constexpr int kFirstOutlookExplorerRibbonVersion = 14;

}  // namespace mev::hostmodel
