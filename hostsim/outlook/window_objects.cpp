/*
 * Gives Outlook's explorer and inspector windows, their two collections and an explorer's
 * selection the members that late-bound callers reach, and raises their events. The member tables
 * hand each call to a lambda, which first asks Model() for the owning model when it needs a live
 * window, so a detached object raises the discarded error. Opening, activating and closing are
 * left to OutlookModel; this code holds what a window shows and swaps it in SwitchFolder,
 * SwitchView and Select. Event handlers run inside those calls and may cancel the change or close
 * the window, so the state is tested again after the Before... events. Detach ends a window's or a
 * collection's life.
 */
#include "hostsim/outlook/window_objects.h"

#include "hostmodel/outlook.h"
#include "hostsim/object/host_error.h"
#include "hostsim/object/variant.h"
#include "hostsim/outlook/outlook_application.h"
#include "hostsim/outlook/outlook_model.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

// Iids() hands these arrays out as spans, which own nothing, so the arrays need static storage.
const IID* const kExplorerIids[] = {&IidOf<ol::_Explorer>()};
const IID* const kInspectorIids[] = {&IidOf<ol::_Inspector>()};
const IID* const kExplorersIids[] = {&IidOf<ol::_Explorers>()};
const IID* const kInspectorsIids[] = {&IidOf<ol::_Inspectors>()};

// Turns the first argument into a checked 1-based index. With a count of 3 it accepts 1 to 3, and
// with a count of 0 it rejects every value. Testing n < 1 first matters: a negative number cast to
// size_t would become a huge one. Callers subtract 1 before they index a vector.
int32_t IndexArg(const Args& a, size_t count) {
  const int32_t n = a.Int(0);
  if (n < 1 || static_cast<size_t>(n) > count) {
    throw HostError(hr::kOutOfRange, "Array index out of bounds.");
  }
  return n;
}

}  // namespace

// OutlookWindow

OutlookWindow::OutlookWindow(OutlookModel& model, const IID& eventsIid, const char* eventsName,
                             const IID& olderIid, const char* olderName)
    : HostObject(model.SharedSession()), model_(&model) {
  // Outlook's container answers the current interface and the older one alike.
  events_.Declare(source_, {{&eventsIid, eventsName}, {&olderIid, olderName}});
}

// Member lambdas call this even when they ignore the result, because the throw is what stops a
// call on a closed window. The pointer is cleared by Detach, so it must not be cached across an
// event.
OutlookModel& OutlookWindow::Model() const {
  if (model_ == nullptr || closed_) ThrowDiscarded();
  return *model_;
}

// An add-in connects its sinks through source_, which is a member of the window and so lives no
// longer than the window does.
IUnknown* OutlookWindow::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

// The order counts. closed_ and model_ change first, so anything that runs during the teardown
// already finds the window closed. The bars are discarded before the reference to them is dropped,
// since an add-in may still hold one and its calls have to fail. ReleaseContents then lets the
// derived class drop its folder or item, and the window itself is discarded last.
void OutlookWindow::Detach() noexcept {
  closed_ = true;
  model_ = nullptr;
  if (bars_) bars_->DiscardAll();
  bars_.Reset();
  ReleaseContents();
  Discard();
}

// Selection

Selection::Selection(std::shared_ptr<Session> session, std::vector<Ref<Item>> items)
    : HostObject(std::move(session)), items_(std::move(items)) {}

const MemberTable& Selection::Members() const {
  using B = MemberTableBuilder<Selection>;
  // Built once on first use and shared by every Selection, so the lambdas take the object as a
  // parameter and capture nothing.
  static const MemberTable table =
      B().Property("Count", [](Selection& s, const Args&,
                               Result& r) { r.SetInt(static_cast<int32_t>(s.items_.size())); })
          .Default(
              "Item", {"Index"},
              [](Selection& s, const Args& a, Result& r) {
                // Item(1) reads items_[0]; IndexArg has already refused 0 and anything above
                // Count.
                r.SetObject(s.items_[static_cast<size_t>(IndexArg(a, s.items_.size())) - 1].get());
              })
          .Build();
  return table;
}

// Explorer

Explorer::Explorer(OutlookModel& model, Folder& folder)
    : OutlookWindow(model, IidOf<ol::ExplorerEvents_10>(), "ExplorerEvents_10",
                    IidOf<ol::ExplorerEvents>(), "ExplorerEvents"),
      folder_(&folder),
      view_(Widen("Messages")) {}

// folder_ is null once ReleaseContents has run, so the trace name of a closed explorer has an
// empty quoted path instead of failing.
std::string Explorer::TraceName() const {
  return "Explorer " + Quote(folder_ ? Narrow(folder_->Path()) : std::string());
}

// A folder named Inbox gives "Inbox - Microsoft Outlook".
WString Explorer::Caption() const {
  return (folder_ ? folder_->Name() : WString()) + Widen(" - Microsoft Outlook");
}

std::span<const IID* const> Explorer::Iids() const {
  return kExplorerIids;
}

// Detach calls this, so that a closed window which an add-in still references no longer keeps the
// folder and the selected items alive.
void Explorer::ReleaseContents() noexcept {
  folder_.Reset();
  selection_.clear();
}

// Raises BeforeFolderSwitch, then changes the state, then raises FolderSwitch and perhaps
// SelectionChange. Handlers of the first event still see the old folder in CurrentFolder, those of
// the later ones the new folder. Switching to the folder already shown goes through the same
// steps.
bool Explorer::SwitchFolder(Folder& folder) {
  // A handler may close the window and release the last other reference to it; this one keeps the
  // members valid until the method returns.
  Ref<Explorer> keep(this);
  // Outlook times each add-in's handlers of the switch.
  HandlerClock::EventScope timing(GetSession().Clock(), TimedEvent::kFolderSwitch);
  // Each Step names the event that is raised next, so the time that follows is booked under that
  // name.
  timing.Step("BeforeFolderSwitch");
  // The sinks write to this variable through the by-reference argument, and any nonzero value
  // counts as a cancel.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  {
    EventArgs args;
    args.Object(&folder).BoolRef(&cancel);
    events_.Raise(ol::dispid::kBeforeFolderSwitch, args);
  }
  // A handler can also have closed the window without cancelling. Going on would store a folder in
  // a window whose contents have been released.
  if (cancel != VARIANT_FALSE || closed_) return false;
  folder_ = Ref<Folder>(&folder);
  // Read before the clear, because SelectionChange is due only when there was a selection to lose.
  const bool hadSelection = !selection_.empty();
  selection_.clear();
  timing.Step("FolderSwitch");
  events_.Raise(ol::dispid::kFolderSwitch);
  timing.Step("SelectionChange");
  // closed_ is tested again since a FolderSwitch handler may have closed the window. The result is
  // still true, as the switch itself took place.
  if (hadSelection && !closed_) events_.Raise(ol::dispid::kSelectionChange);
  return true;
}

// Follows the pattern of SwitchFolder without the timing and the selection. The view name is not
// checked against a list, so any string that no handler cancels becomes the current view.
bool Explorer::SwitchView(WString view) {
  Ref<Explorer> keep(this);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  {
    EventArgs args;
    args.String(view).BoolRef(&cancel);
    events_.Raise(ol::dispid::kBeforeViewSwitch, args);
  }
  if (cancel != VARIANT_FALSE || closed_) return false;
  // Moved only now, because the event arguments above were built from the same string.
  view_ = std::move(view);
  events_.Raise(ol::dispid::kViewSwitch);
  return true;
}

// Cannot be cancelled. SelectionChange is raised even when the new list is empty or equals the old
// one.
void Explorer::Select(std::vector<Ref<Item>> items) {
  selection_ = std::move(items);
  events_.Raise(ol::dispid::kSelectionChange);
}

const MemberTable& Explorer::Members() const {
  using B = MemberTableBuilder<Explorer>;
  static const MemberTable table =
      B().Property("Class", [](Explorer&, const Args&, Result& r) { r.SetInt(ol::olExplorer); })
          .Property("CommandBars",
                    [](Explorer& e, const Args&, Result& r) {
                      // Called only for its check: a closed window raises the discarded error here
                      // instead of returning an empty CommandBars.
                      e.Model();
                      r.SetObject(e.bars_.get());
                    })
          .Property("Caption",
                    [](Explorer& e, const Args&, Result& r) { r.SetString(e.Caption()); })
          .Property(
              "CurrentFolder",
              [](Explorer& e, const Args&, Result& r) {
                e.Model();
                r.SetObject(e.folder_.get());
              },
              [](Explorer& e, const Args& a) {
                e.Model();
                IDispatch* d = VariantToDispatch(a.Value());
                auto* folder = dynamic_cast<Folder*>(HostObject::FromUnknown(d));
                // The cast yields null for an object of another class. A Folder that has been
                // discarded is refused with the same error, so the explorer never switches to one
                // that the model has let go.
                if (folder == nullptr || folder->Discarded()) {
                  throw HostError(DISP_E_TYPEMISMATCH, "Type mismatch");
                }
                // The result is dropped: when a handler cancels, the assignment raises no error
                // and CurrentFolder still reads as the old folder.
                e.SwitchFolder(*folder);
              })
          .Property(
              "CurrentView",
              [](Explorer& e, const Args&, Result& r) {
                e.Model();
                r.SetString(e.view_);
              },
              [](Explorer& e, const Args& a) {
                e.Model();
                e.SwitchView(a.StringValue());
              })
          .Property("Selection",
                    [](Explorer& e, const Args&, Result& r) {
                      OutlookModel& m = e.Model();
                      // Each read builds a new Selection from a copy of the list, so one that an
                      // add-in keeps does not change when the user selects something else.
                      auto sel = MakeRef<Selection>(m.SharedSession(), e.selection_);
                      r.SetObject(sel.get());
                    })
          .Property("Application",
                    [](Explorer& e, const Args&, Result& r) { r.SetObject(e.Model().App()); })
          .Property("Parent",
                    [](Explorer& e, const Args&, Result& r) { r.SetObject(e.Model().App()); })
          .Call("Activate", {}, [](Explorer& e, const Args&, Result&) { e.Model().Activate(e); })
          .Call("Display", {}, [](Explorer& e, const Args&, Result&) { e.Model().Activate(e); })
          .Call("Close", {}, [](Explorer& e, const Args&, Result&) { e.Model().Close(e, false); })
          .Build();
  return table;
}

// Inspector

Inspector::Inspector(OutlookModel& model, Item& item)
    : OutlookWindow(model, IidOf<ol::InspectorEvents_10>(), "InspectorEvents_10",
                    IidOf<ol::InspectorEvents>(), "InspectorEvents"),
      item_(&item) {}

std::string Inspector::TraceName() const {
  return "Inspector " + Quote(item_ ? Narrow(item_->Subject()) : std::string());
}

// An item with the subject Report gives "Report - " followed by its class name, and an empty
// subject gives "Untitled - " instead. Once the item has been released the caption is "Untitled -
// Item".
WString Inspector::Caption() const {
  const WString subject = item_ ? item_->Subject() : WString();
  return (subject.empty() ? Widen("Untitled") : subject) + Widen(" - ") +
         Widen(item_ ? item_->ClassName() : "Item");
}

std::span<const IID* const> Inspector::Iids() const {
  return kInspectorIids;
}

void Inspector::ReleaseContents() noexcept {
  item_.Reset();
}

const MemberTable& Inspector::Members() const {
  using B = MemberTableBuilder<Inspector>;
  static const MemberTable table =
      B().Property("Class", [](Inspector&, const Args&, Result& r) { r.SetInt(ol::olInspector); })
          .Property("CommandBars",
                    [](Inspector& i, const Args&, Result& r) {
                      i.Model();
                      r.SetObject(i.bars_.get());
                    })
          .Property("Caption",
                    [](Inspector& i, const Args&, Result& r) { r.SetString(i.Caption()); })
          .Property("CurrentItem",
                    [](Inspector& i, const Args&, Result& r) {
                      i.Model();
                      r.SetObject(i.item_.get());
                    })
          .Property("Application",
                    [](Inspector& i, const Args&, Result& r) { r.SetObject(i.Model().App()); })
          .Property("Parent",
                    [](Inspector& i, const Args&, Result& r) { r.SetObject(i.Model().App()); })
          .Call("Activate", {}, [](Inspector& i, const Args&, Result&) { i.Model().Activate(i); })
          .Call("Display", {"Modal"},
                [](Inspector& i, const Args&, Result&) { i.Model().Activate(i); })
          .Call("Close", {"SaveMode"},
                [](Inspector& i, const Args&, Result&) { i.Model().Close(i, true); })
          .Build();
  return table;
}

// Explorers and Inspectors

WindowCollection::WindowCollection(OutlookModel& model, bool inspectors)
    : HostObject(model.SharedSession()), model_(&model), inspectors_(inspectors) {
  // The flag fixes which event interface the collection declares. RaiseNew and Iids choose by the
  // same flag, and the three have to agree for sinks to receive the event.
  if (inspectors) {
    events_.Declare(source_, {{&IidOf<ol::InspectorsEvents>(), "InspectorsEvents"}});
  } else {
    events_.Declare(source_, {{&IidOf<ol::ExplorersEvents>(), "ExplorersEvents"}});
  }
}

OutlookModel& WindowCollection::Model() const {
  if (model_ == nullptr) ThrowDiscarded();
  return *model_;
}

std::span<const IID* const> WindowCollection::Iids() const {
  if (inspectors_) return kInspectorsIids;
  return kExplorersIids;
}

IUnknown* WindowCollection::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

// The new window travels as the event's only argument, so it must be fully constructed by the time
// this is called.
void WindowCollection::RaiseNew(OutlookWindow& window) {
  EventArgs args;
  args.Object(&window);
  events_.Raise(inspectors_ ? ol::dispid::kNewInspector : ol::dispid::kNewExplorer, args);
}

// Clearing model_ first makes Model() raise the discarded error for every member that goes through
// it.
void WindowCollection::Detach() noexcept {
  model_ = nullptr;
  Discard();
}

const MemberTable& WindowCollection::Members() const {
  using B = MemberTableBuilder<WindowCollection>;
  static const MemberTable table =
      B().Property("Count",
                   [](WindowCollection& c, const Args&, Result& r) {
                     OutlookModel& m = c.Model();
                     // Count and Item read the model's own lists on each call. The collection
                     // keeps no copy, so an index can mean another window after one has been
                     // opened or closed.
                     r.SetInt(static_cast<int32_t>(c.inspectors_ ? m.OpenInspectors().size()
                                                                 : m.OpenExplorers().size()));
                   })
          .Default("Item", {"Index"},
                   [](WindowCollection& c, const Args& a, Result& r) {
                     OutlookModel& m = c.Model();
                     if (c.inspectors_) {
                       const auto& list = m.OpenInspectors();
                       r.SetObject(list[static_cast<size_t>(IndexArg(a, list.size())) - 1].get());
                     } else {
                       const auto& list = m.OpenExplorers();
                       r.SetObject(list[static_cast<size_t>(IndexArg(a, list.size())) - 1].get());
                     }
                   })
          .Property("Application", [](WindowCollection& c, const Args&,
                                      Result& r) { r.SetObject(c.Model().App()); })
          .Call("Add", {"Folder", "DisplayMode"},
                [](WindowCollection& c, const Args& a, Result& r) {
                  OutlookModel& m = c.Model();
                  auto* target = HostObject::FromUnknown(a.Dispatch(0));
                  // Inspectors.Add needs an Item and Explorers.Add a Folder. Passing the wrong one
                  // of the two, or a discarded object, ends in a type mismatch.
                  if (c.inspectors_) {
                    auto* item = dynamic_cast<Item*>(target);
                    if (item == nullptr || item->Discarded()) {
                      throw HostError(DISP_E_TYPEMISMATCH, "Type mismatch");
                    }
                    r.SetObject(m.OpenInspector(*item, false));
                  } else {
                    auto* folder = dynamic_cast<Folder*>(target);
                    if (folder == nullptr || folder->Discarded()) {
                      throw HostError(DISP_E_TYPEMISMATCH, "Type mismatch");
                    }
                    r.SetObject(&m.OpenExplorer(*folder, false));
                  }
                })
          .Build();
  return table;
}

}  // namespace mev::hostsim::outlook
