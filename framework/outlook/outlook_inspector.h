// The add-in's connection to one Outlook inspector window: the inspector's events, the path
// of the folder it was opened from, and the inspector bars that were added to its own
// command bar set or found there (released when the last inspector closes).
#pragma once

#include <memory>
#include <vector>

#include "hostwrappers/outlook_inspector.h"
#include "platform/ole/strings.h"

namespace mev {

class TmevOlInspectorCommandBar;

class TmevInspector : public TInspector {
  MEV_VCL_CLASS(TmevInspector)

 public:
  explicit TmevInspector(vcl::TComponent* AOwner = nullptr);
  ~TmevInspector() override;

  // Adds a bar to FAddedBars once; the bar is not owned, and one that is destroyed leaves the
  // list by itself.
  void AddBar(TmevOlInspectorCommandBar* Bar);
  // The same for FFoundBars.
  void AddFoundBar(TmevOlInspectorCommandBar* Bar);

  // The current folder of the active explorer when the inspector opened; empty without one.
  WideString FFolderPath;
  // The bars that were newly added to this inspector's command bars, in the order they were.
  std::unique_ptr<std::vector<TmevOlInspectorCommandBar*>> FAddedBars;
  // The bars that the inspector's command bars held already and that were connected there;
  // their controls hold host controls of this window as much as the added bars' do.
  std::unique_ptr<std::vector<TmevOlInspectorCommandBar*>> FFoundBars;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

 private:
  void Remember(std::vector<TmevOlInspectorCommandBar*>& List, TmevOlInspectorCommandBar* Bar);
};

}  // namespace mev
