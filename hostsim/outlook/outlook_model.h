#pragma once
// The simulated Outlook: its profile's stores and folders, its explorers and inspectors with
// the active one, and what the user does with them (open, activate and close windows, switch
// folders and views, select, send, add items, open the options pages). Every user action
// raises Outlook's events in Outlook's order and honours the handlers' Cancel.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hostsim/eventhosts/event_table_raiser.h"
#include "hostsim/host/host_action.h"
#include "hostsim/host/host_model.h"
#include "hostsim/outlook/outlook_profile.h"
#include "hostsim/outlook/store_objects.h"
#include "hostsim/outlook/window_objects.h"

namespace mev::hostsim {
class OfficeHost;
}

namespace mev::hostsim::outlook {

class OutlookApplication;

class OutlookModel : public HostModel {
 public:
  explicit OutlookModel(OfficeHost& host);
  ~OutlookModel() override;

  // HostModel
  Ref<Application> CreateApplication() override;
  bool OpenStartWindows(bool automation) override;
  void Started() override;
  void BeginQuit() override;
  void Ended() override;
  void Act(const std::vector<Token>& line) override;
  Ref<HostObject> ActiveWindowObject() override;

  OfficeHost& Host() const noexcept { return host_; }
  const std::shared_ptr<Session>& SharedSession() const noexcept;
  OutlookProfile& Profile() noexcept { return profile_; }
  // The next start shows this item in an inspector and opens no explorer.
  void StartWithItem(const ItemKind& kind, WString subject);
  void StartWithWindow() { startItem_.reset(); }

  // The store, while Outlook runs (nullptr otherwise).
  NameSpace* Space() const noexcept { return space_.get(); }
  OutlookApplication* App() const noexcept { return app_; }
  Folder* DefaultFolder(int id) const noexcept;
  Folder* FindFolder(WStringView path) const noexcept;  // "Store\Folder", letter case ignored
  Folder* FindFolderById(std::string_view entryId) const noexcept;

  const std::vector<Ref<Explorer>>& OpenExplorers() const noexcept { return explorers_; }
  const std::vector<Ref<Inspector>>& OpenInspectors() const noexcept { return inspectors_; }
  WindowCollection* ExplorersObject() const noexcept { return explorersObject_.get(); }
  WindowCollection* InspectorsObject() const noexcept { return inspectorsObject_.get(); }
  OutlookWindow* ActiveWindow() const noexcept;
  Explorer* ActiveExplorer() const noexcept;    // the front-most explorer
  Inspector* ActiveInspector() const noexcept;  // the front-most inspector
  Inspector* InspectorOf(const Item& item) const noexcept;

  // Windows. Opening raises NewExplorer / NewInspector; shown windows are activated.
  Explorer& OpenExplorer(Folder& folder, bool show);
  // nullptr when the item's Open was cancelled.
  Inspector* OpenInspector(Item& item, bool show);
  // Brings the window to the front: Deactivate of the one before, Activate of this one.
  void Activate(OutlookWindow& window);
  // False when the item's Close was cancelled (only asked when `askItem`).
  bool Close(OutlookWindow& window, bool askItem);

  // Items.
  Ref<Item> NewItem(const ItemKind& kind, WString subject);  // in no folder yet
  Item& AddItem(Folder& folder, const ItemKind& kind, WString subject);
  // Item Send, then the application's ItemSend; either Cancel stops it. A sent mail goes to
  // Sent Items (when the profile has one) and its inspector closes.
  bool Send(Item& item);
  void Delete(Item& item);
  // Save: Write (cancellable); an item in no folder goes to its kind's default folder.
  bool Save(Item& item);
  Item* FindItem(const ItemKind* kind, WStringView subject) const noexcept;
  const std::vector<WString>& SentSubjects() const noexcept { return sent_; }

  // Dialogs: the pages that the add-ins added, also kept as the last dialog's.
  std::vector<WString> OpenOptions();
  std::vector<WString> OpenFolderProperties(Folder& folder);
  const std::vector<WString>& LastPages() const noexcept { return lastPages_; }
  // New mail arrives in the Inbox: ItemAdd, then NewMail.
  void ReceiveMail(WString subject);

  void Note(const std::string& line) const;
  std::string NextEntryId();
  // What the scenario's "raise" left, for "expect event".
  EventTableRaiser& Raiser() noexcept { return raiser_; }

 private:
  void BuildStore();
  void Forget(OutlookWindow& window);
  size_t HostIndexOf(const OutlookWindow& window) const;
  void SyncFront();
  Ref<CommandBars> OpenHostWindow(WindowKind kind, const WString& caption,
                                  std::string ribbonId = {});

  OfficeHost& host_;
  OutlookProfile profile_ = OutlookProfile::Default();
  struct StartItem {
    const ItemKind* kind;
    WString subject;
  };
  std::optional<StartItem> startItem_;
  OutlookApplication* app_ = nullptr;  // the host holds it
  Ref<NameSpace> space_;
  Ref<WindowCollection> explorersObject_;
  Ref<WindowCollection> inspectorsObject_;
  std::vector<Ref<Explorer>> explorers_;
  std::vector<Ref<Inspector>> inspectors_;
  std::vector<OutlookWindow*> front_;  // back-to-front; the last is active
  std::vector<WString> sent_;
  std::vector<Ref<Item>> loose_;    // items in no folder that the model made
  std::vector<WString> lastPages_;  // of the last dialog the user opened
  EventTableRaiser raiser_;
  bool quitting_ = false;
  uint64_t nextEntryId_ = 0;
};

// The scenario lines that Outlook knows (outlook_actions.cpp).
std::span<const HostVerb<OutlookModel>> OutlookVerbs();

}  // namespace mev::hostsim::outlook
