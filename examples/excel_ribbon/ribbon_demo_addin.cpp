// mevRibbonDemo: an Excel add-in with a Ribbon tab of its own. The tab "Demo" (its customUI in
// RibbonDemoModule.dfm) holds a button that counts its clicks, with its label and its picture
// from callbacks and redrawn after every click; a toggle button; a drop-down whose items come
// from callbacks; a button enabled only once something was counted; and a button whose
// handler fails, to show that the fault goes to the add-in's error box, not into Excel; and a
// menu made when it opens.
#include <array>
#include <memory>
#include <stdexcept>

#include "framework/addin/addin.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/ribbon/ribbon.h"
#include "framework/ribbon/ribbon_control.h"
#include "hostmodel/ribbon.h"
#include "platform/comserver/com_server.h"
#include "platform/os/message_box.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/graphics.h"

namespace mev::ribbon_demo {

namespace {

constexpr std::array<const char*, 3> kColours = {"Red", "Green", "Blue"};

// The button's glyph: a 16x16 square in the colour chosen.
std::unique_ptr<vcl::TBitmap> Glyph(vcl::TColor colour) {
  auto glyph = std::make_unique<vcl::TBitmap>(16, 16);
  glyph->Canvas()->Brush.Color = colour;
  glyph->Canvas()->FillRect(vcl::TRect{0, 0, 16, 16});
  return glyph;
}

}  // namespace

class TRibbonDemoModule : public TmevCOMAddInModule {
  MEV_VCL_CLASS(TRibbonDemoModule)

 public:
  explicit TRibbonDemoModule(vcl::TComponent* Owner)
      : TmevCOMAddInModule(Owner), FGlyph(Glyph(0x0000FF)) {}

  TmevRibbon* DemoRibbon = nullptr;  // from the form

  void RibbonLoad(hostmodel::IRibbonUI*) {}

  WideString CountLabel(const TmevRibbonControl&) {
    return ToWide(FCount == 0 ? std::string("Count") : "Count (" + std::to_string(FCount) + ")");
  }
  vcl::TBitmap* CountImage(const TmevRibbonControl&) { return FGlyph.get(); }
  void CountClick(const TmevRibbonControl& Control) {
    ++FCount;
    // The label and the Reset button change: Excel asks their callbacks again.
    DemoRibbon->InvalidateControl(Control.Id);
    DemoRibbon->InvalidateControl(OLESTR("ResetButton"));
  }

  bool BoldPressed(const TmevRibbonControl&) { return FBold; }
  void BoldClick(const TmevRibbonControl&, bool Pressed) {
    FBold = Pressed;
    os::ShowMessageBox(nullptr, Pressed ? OLESTR("Bold on") : OLESTR("Bold off"),
                       ToWide(AddInName()), MB_OK);
  }

  int ColourCount(const TmevRibbonControl&) { return static_cast<int>(kColours.size()); }
  WideString ColourLabel(const TmevRibbonControl&, int Index) { return ToWide(kColours.at(Index)); }
  WideString ColourID(const TmevRibbonControl&, int Index) {
    return ToWide(std::string("Colour") + kColours.at(Index));
  }
  int ColourIndex(const TmevRibbonControl&) { return FColour; }
  void ColourChosen(const TmevRibbonControl&, const WideString& SelectedId, int SelectedIndex) {
    FColour = SelectedIndex;
    constexpr std::array<vcl::TColor, 3> kValues = {0x0000FF, 0x008000, 0xFF0000};
    FGlyph = Glyph(kValues.at(SelectedIndex));
    DemoRibbon->InvalidateControl(OLESTR("CountButton"));
    os::ShowMessageBox(nullptr, SelectedId, ToWide(AddInName()), MB_OK);
  }

  bool ResetEnabled(const TmevRibbonControl&) { return FCount > 0; }
  void ResetClick(const TmevRibbonControl&) {
    FCount = 0;
    DemoRibbon->Invalidate();
  }

  void FaultClick(const TmevRibbonControl&) { throw std::runtime_error("The fault button failed"); }

  // The menu "More" is made when it opens: one entry per colour.
  WideString MoreContent(const TmevRibbonControl&) {
    std::string xml = "<menu xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\">";
    for (const char* colour : kColours) {
      xml += std::string("<button id=\"More") + colour + "\" label=\"" + colour +
             "\" onAction=\"MoreClick\"/>";
    }
    return ToWide(xml + "</menu>");
  }
  void MoreClick(const TmevRibbonControl& Control) {
    os::ShowMessageBox(nullptr, OLESTR("More: ") + Control.Id, ToWide(AddInName()), MB_OK);
  }

 private:
  int FCount = 0;
  bool FBold = false;
  int FColour = 0;
  std::unique_ptr<vcl::TBitmap> FGlyph;
};

const vcl::TClassInfo& TRibbonDemoModule::StaticClass() {
  using M = TRibbonDemoModule;
  static const vcl::TClassInfo info = vcl::TClassBuilder<M, TmevCOMAddInModule>("TRibbonDemoModule")
                                          .Field("DemoRibbon", &M::DemoRibbon)
                                          .Method("RibbonLoad", &M::RibbonLoad)
                                          .Method("CountLabel", &M::CountLabel)
                                          .Method("CountImage", &M::CountImage)
                                          .Method("CountClick", &M::CountClick)
                                          .Method("BoldPressed", &M::BoldPressed)
                                          .Method("BoldClick", &M::BoldClick)
                                          .Method("ColourCount", &M::ColourCount)
                                          .Method("ColourLabel", &M::ColourLabel)
                                          .Method("ColourID", &M::ColourID)
                                          .Method("ColourIndex", &M::ColourIndex)
                                          .Method("ColourChosen", &M::ColourChosen)
                                          .Method("ResetEnabled", &M::ResetEnabled)
                                          .Method("ResetClick", &M::ResetClick)
                                          .Method("FaultClick", &M::FaultClick)
                                          .Method("MoreContent", &M::MoreContent)
                                          .Method("MoreClick", &M::MoreClick)
                                          .Build();
  return info;
}

class TRibbonDemoAddIn : public TmevAddin {};

const TAutoClass kRibbonDemoClass{"Connect",
                                  "mevRibbonDemo Excel add-in",
                                  ParseGuid("{5C1E8A40-2B7D-4F3A-9E61-7D0B3C9A4E21}"),
                                  IID_IDispatch,
                                  {}};

const TmevFactory& RibbonDemoFactory() {
  static const TmevFactory factory = [] {
    vcl::RegisterPersistentClass<TRibbonDemoModule>();
    vcl::RegisterPersistentClass<TmevRibbon>();
    TComServer::Instance().SetServerName("mevRibbonDemo");
    return TmevFactory(
        TComServer::Instance(), kRibbonDemoClass,
        +[]() -> TAutoObject* { return new TRibbonDemoAddIn; },
        ModuleClassOf<TRibbonDemoModule>("TRibbonDemoModule"));
  }();
  return factory;
}

// The factory exists from the moment the library is loaded.
[[maybe_unused]] const TmevFactory& g_factory = RibbonDemoFactory();

}  // namespace mev::ribbon_demo

MEV_COM_SERVER_ENTRY_POINTS()
