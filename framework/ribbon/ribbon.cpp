/*
 * Keeps two string lists, ribbon IDs and XML lines, and answers from them whether a ribbon ID is
 * served and what document text the host gets. Refresh requests use no state of the ribbon itself:
 * each looks up the owner module's current add-in object and passes the call on, or does nothing
 * without one.
 */
#include "framework/ribbon/ribbon.h"

#include "framework/addin/addin.h"
#include "framework/addin/module.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/text_util.h"

namespace mev {

namespace {

// The add-in object of the module that owns the ribbon, while it is connected.
TmevAddin* ConnectedAddIn(const TmevRibbon& ribbon) {
  // The cast gives null for a missing owner as well as for one of another class.
  auto* module = dynamic_cast<TmevCOMAddInModule*>(ribbon.Owner());
  return module != nullptr ? module->AddInObject : nullptr;
}

}  // namespace

TmevRibbon::TmevRibbon(vcl::TComponent* Owner)
    : vcl::TComponent(Owner),
      FRibbonIDs(std::make_unique<vcl::TStringList>()),
      FCustomUI(std::make_unique<vcl::TStringList>()) {}

TmevRibbon::~TmevRibbon() = default;

void TmevRibbon::SetRibbonIDs(vcl::TStrings* Value) {
  // Assign copies the lines, so the caller keeps Value and the pointer from RibbonIDs() stays
  // valid.
  FRibbonIDs->Assign(Value);
}

void TmevRibbon::SetCustomUI(vcl::TStrings* Value) {
  FCustomUI->Assign(Value);
}

bool TmevRibbon::Serves(const WideString& RibbonID) const {
  if (FRibbonIDs->Count() == 0) return true;
  const std::string id = WideToUtf8(RibbonID);
  for (int i = 0; i < FRibbonIDs->Count(); ++i) {
    // SameText ignores case: a listed "microsoft.excel.workbook" matches
    // "Microsoft.Excel.Workbook".
    if (vcl::SameText(FRibbonIDs->Get(i), id)) return true;
  }
  return false;
}

WideString TmevRibbon::CustomUIText() const {
  std::string text;
  for (int i = 0; i < FCustomUI->Count(); ++i) {
    // Breaks go between lines only: A and B give A, CR LF, B, and an empty list gives empty text.
    if (i > 0) text += "\r\n";
    text += FCustomUI->Get(i);
  }
  return Utf8ToWide(text);
}

void TmevRibbon::Invalidate() {
  if (TmevAddin* addIn = ConnectedAddIn(*this)) addIn->Ribbon().Invalidate();
}

void TmevRibbon::InvalidateControl(const WideString& ControlID) {
  if (TmevAddin* addIn = ConnectedAddIn(*this)) addIn->Ribbon().InvalidateControl(ControlID);
}

const vcl::TClassInfo& TmevRibbon::StaticClass() {
  using R = TmevRibbon;
  static const vcl::TClassInfo info = vcl::TClassBuilder<R, vcl::TComponent>("TmevRibbon")
                                          .Object("RibbonIDs", &R::RibbonIDs, &R::SetRibbonIDs)
                                          .Object("CustomUI", &R::CustomUI, &R::SetCustomUI)
                                          .Build();
  return info;
}

}  // namespace mev
