#pragma once
// The Ribbon's callbacks on the add-in object: the host resolves each name of its customUI
// XML with GetIDsOfNames and calls it with Invoke. A name is answered when the module has a
// published method of that name with one of the handler signatures below; its DISPID stays
// the same for the life of the add-in object. A handler's exception goes to the module's
// DoError and the host gets an empty answer, never the exception.
//
// Handler signatures (C is const TmevRibbonControl&):
//   void(hostmodel::IRibbonUI*)              onLoad; the add-in keeps the ribbon first
//   void(C)                                   onAction of a button
//   void(C, bool Pressed)                     onAction of a toggle button or check box
//   void(C, bool& CancelDefault)              onAction of a repurposed built-in command
//   void(C, const WideString& Text)           onChange of an edit box or combo box
//   void(C, const WideString& SelectedId, int SelectedIndex)   onAction of a drop-down, gallery
//   WideString(C)                             getLabel, getScreentip, getText, getKeytip, ...
//   bool(C)                                   getEnabled, getVisible, getPressed, getShowLabel
//   int(C)                                    getItemCount, getSelectedItemIndex, getSize
//   WideString(C, int Index)                  getItemLabel, getItemID, getItemScreentip
//   vcl::TBitmap*(C)                          getImage: the glyph, shown as a picture
//   vcl::TBitmap*(C, int Index)               getItemImage
//   vcl::TBitmap*(const WideString& ImageId)  loadImage
// A glyph returned stays the module's; the host gets a picture of its own.
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevCOMAddInModule;

class TmevRibbonDispatch {
 public:
  // Above every DISPID an add-in's own default interface would use.
  static constexpr DISPID kFirstDispid = 0x6D650000;

  // The DISPID of the module's handler of that name, or DISPID_UNKNOWN.
  DISPID IdOfName(const TmevCOMAddInModule& Module, const OLECHAR* Name);
  bool Owns(DISPID Id) const noexcept {
    return Id >= kFirstDispid && Id < kFirstDispid + static_cast<DISPID>(FNames.size());
  }
  // Runs the handler of a DISPID that Owns. Raises for arguments that do not fit.
  HRESULT Invoke(TmevCOMAddInModule& Module, DISPID Id, DISPPARAMS& Params, VARIANT* Result);

  // The ribbons the host handed to onLoad, kept until the disconnection.
  void KeepRibbon(IDispatch* Ribbon);
  size_t RibbonCount() const noexcept { return FRibbons.size(); }
  void Invalidate();
  void InvalidateControl(const WideString& ControlID);
  void ReleaseRibbons() noexcept;

 private:
  std::vector<std::string> FNames;
  std::vector<ComPtr<IDispatch>> FRibbons;
};

}  // namespace mev
