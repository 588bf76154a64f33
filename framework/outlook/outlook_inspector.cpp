#include "framework/outlook/outlook_inspector.h"

#include <algorithm>

#include "framework/bars/command_bar.h"
#include "platform/vcl/class_builder.h"

namespace mev {

const vcl::TClassInfo& TmevInspector::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TmevInspector, TInspector>("TmevInspector").Build();
  return info;
}

TmevInspector::TmevInspector(vcl::TComponent* AOwner)
    : TInspector(AOwner), FAddedBars(std::make_unique<std::vector<TmevOlInspectorCommandBar*>>()) {}

TmevInspector::~TmevInspector() {
  for (TmevOlInspectorCommandBar* bar : *FAddedBars) RemoveFreeNotification(bar);
  FAddedBars.reset();
}

void TmevInspector::AddBar(TmevOlInspectorCommandBar* Bar) {
  if (Bar == nullptr || std::find(FAddedBars->begin(), FAddedBars->end(), Bar) != FAddedBars->end())
    return;
  FAddedBars->push_back(Bar);
  FreeNotification(Bar);
}

void TmevInspector::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TInspector::Notification(AComponent, Operation);
  if (Operation == vcl::TOperation::opRemove && FAddedBars) std::erase(*FAddedBars, AComponent);
}

}  // namespace mev
