/*
 * Keeps, for one inspector window, two lists of bars it does not own and guards them against
 * dangling pointers: Remember enters a bar and asks for its free notification, Notification takes
 * a dying bar out, and the destructor withdraws the requests.
 */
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
    : TInspector(AOwner),
      FAddedBars(std::make_unique<std::vector<TmevOlInspectorCommandBar*>>()),
      FFoundBars(std::make_unique<std::vector<TmevOlInspectorCommandBar*>>()) {}

// The requests are withdrawn while the lists still exist, so that a bar outliving this inspector
// does not notify a destroyed object.
TmevInspector::~TmevInspector() {
  for (TmevOlInspectorCommandBar* bar : *FAddedBars) RemoveFreeNotification(bar);
  for (TmevOlInspectorCommandBar* bar : *FFoundBars) RemoveFreeNotification(bar);
  FAddedBars.reset();
  FFoundBars.reset();
}

void TmevInspector::AddBar(TmevOlInspectorCommandBar* Bar) {
  Remember(*FAddedBars, Bar);
}

void TmevInspector::AddFoundBar(TmevOlInspectorCommandBar* Bar) {
  Remember(*FFoundBars, Bar);
}

// Null and bars already in this list are ignored, which keeps the order of first entry. The other
// list is not looked at.
void TmevInspector::Remember(std::vector<TmevOlInspectorCommandBar*>& List,
                             TmevOlInspectorCommandBar* Bar) {
  if (Bar == nullptr || std::find(List.begin(), List.end(), Bar) != List.end()) return;
  List.push_back(Bar);
  FreeNotification(Bar);
}

void TmevInspector::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TInspector::Notification(AComponent, Operation);
  if (Operation != vcl::TOperation::opRemove) return;
  // The destructor empties these pointers, hence the tests. Plain addresses are compared, so the
  // component being destroyed is not cast down to its bar class.
  if (FAddedBars) std::erase(*FAddedBars, AComponent);
  if (FFoundBars) std::erase(*FFoundBars, AComponent);
}

}  // namespace mev
