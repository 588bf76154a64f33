#pragma once
// TmevRibbon: a module component holding the customUI XML that the add-in gives the host for
// the ribbon IDs it serves (Office 2007 and later). The XML names its callbacks; each is a
// published method of the module, found by name when the host asks for it (ribbon_dispatch.h
// lists the handler signatures). The module's ribbons are refreshed through Invalidate and
// InvalidateControl with the IRibbonUI that the host handed to the XML's onLoad callback.
#include <memory>

#include "platform/ole/strings.h"
#include "platform/vcl/component.h"
#include "platform/vcl/string_list.h"

namespace mev {

class TmevRibbon : public vcl::TComponent {
  MEV_VCL_CLASS(TmevRibbon)

 public:
  explicit TmevRibbon(vcl::TComponent* Owner);
  ~TmevRibbon() override;

  // Published. The ribbon IDs answered ("Microsoft.Excel.Workbook", one per line; none
  // answers every ribbon ID) and the customUI document, one line of XML per line.
  vcl::TStrings* RibbonIDs() const { return FRibbonIDs.get(); }
  void SetRibbonIDs(vcl::TStrings* Value);
  vcl::TStrings* CustomUI() const { return FCustomUI.get(); }
  void SetCustomUI(vcl::TStrings* Value);

  bool Serves(const WideString& RibbonID) const;
  // The document as the host receives it.
  WideString CustomUIText() const;

  // The host redraws every control of the add-in's ribbons, or one of them (raising only when
  // no ribbon of the add-in holds it), asking its get... callbacks again. Nothing happens
  // before the host's onLoad or after the disconnection.
  void Invalidate();
  void InvalidateControl(const WideString& ControlID);

 private:
  std::unique_ptr<vcl::TStringList> FRibbonIDs;
  std::unique_ptr<vcl::TStringList> FCustomUI;
};

}  // namespace mev
