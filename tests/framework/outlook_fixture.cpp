/*
 * Runs the test add-in inside a simulated Outlook and turns the module's events into log lines a
 * test can compare. The constructor installs a static design function that assigns the logging
 * handlers and then calls the test's own design, and after that creates the hosted add-in. Start
 * and Do pass scenario lines to the Outlook model, whose events come back through the module into
 * the shared event log. The lookup helpers read the host's windows, bars and controls directly.
 * Teardown depends on its order, because modules are still created while the hosted add-in is
 * being destroyed.
 */
#include "tests/framework/outlook_fixture.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>

#include "framework/bars/command_bar_controls.h"
#include "hostsim/lexer/tokenizer.h"
#include "hostwrappers/outlook_explorer.h"
#include "hostwrappers/outlook_inspector.h"
#include "platform/ole/late_binding.h"
#include "platform/os/machine.h"

namespace mev::test {

namespace {

// How a handler names the window of an event: the subject of an inspector's item, the
// folder of an explorer, the collection that announced a new window, or none.
std::string NameOf(vcl::TObject* sender) {
  if (sender == nullptr) return "none";
  try {
    if (auto* inspector = dynamic_cast<TInspector*>(sender)) {
      // Items of different classes have a Subject, so it is read by late binding rather than
      // through one item interface.
      Dispatch item(inspector->CurrentItem());
      return ToAnsi(item.Get("Subject").ToWideString());
    }
    if (auto* explorer = dynamic_cast<TExplorer*>(sender)) {
      Dispatch folder(static_cast<IDispatch*>(explorer->CurrentFolder().get()));
      return ToAnsi(folder.Get("Name").ToWideString());
    }
  } catch (const std::exception& e) {
    // A fault while reading the name becomes part of the log entry. It then shows up in the test's
    // comparison instead of leaving the event handler as an exception.
    return std::string("unreadable: ") + e.what();
  }
  // Other senders are the collections that announce windows, which log as their class name, such
  // as TExplorers.
  return sender->ClassName();
}

void Note(const std::string& event, vcl::TObject* sender) {
  EventLog().push_back(event + "(" + NameOf(sender) + ")");
}

// The handler keeps the pointer and not a copy of the text, so event must outlive it; the callers
// pass string literals.
TNotifyEvent Logger(const char* event) {
  return TNotifyEvent([event](vcl::TObject* s) { Note(event, s); });
}

}  // namespace

OutlookTracking::OutlookTracking(int majorVersion) {
#if defined(_WIN32)
  // Outlook keeps its bars in a profile under the machine folder, which on Windows is one for
  // every test program: each test gets one of its own, so that no test sees what another left.
  static std::atomic<int> counter{0};
  profiles_ = std::filesystem::temp_directory_path() /
              ("mev-outlook-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
               std::to_string(++counter));
  std::filesystem::create_directories(profiles_);
  os::SetMachineDirectory(profiles_);
#endif
  EventLog().clear();
  // The function looks at the member design when a module is made, not now. That lets a test
  // assign it after this constructor has finished, as long as it does so before Start.
  TTestModule::Design() = [this](TTestModule& m) {
    m.SetAddInName("Tracking");
    m.SetSupportedApps(TmevHostAppSet{ohaOutlook});
    m.SetOnError(TmevOnError([](const std::exception& e, bool& handled) {
      EventLog().push_back(std::string("OnError: ") + e.what());
      // Marking the fault as handled leaves the log entry as the record of it.
      handled = true;
    }));
    m.SetOnOLNewExplorer(TmevNewExplorer([](vcl::TObject* s, hostmodel::outlook::_Explorer* e) {
      EventLog().push_back(std::string("NewExplorer(") + (s ? s->ClassName() : "none") +
                           (e ? "" : ", no explorer") + ")");
    }));
    m.SetOnOLNewInspector(TmevNewInspector([](vcl::TObject* s, hostmodel::outlook::_Inspector* i) {
      EventLog().push_back(std::string("NewInspector(") + (s ? s->ClassName() : "none") +
                           (i ? "" : ", no inspector") + ")");
    }));
    m.SetOnOLExplorerActivate(Logger("ExplorerActivate"));
    m.SetOnOLExplorerDeactivate(Logger("ExplorerDeactivate"));
    m.SetOnOLExplorerFolderSwitch(Logger("ExplorerFolderSwitch"));
    m.SetOnOLExplorerViewSwitch(Logger("ExplorerViewSwitch"));
    m.SetOnOLExplorerSelectionChange(Logger("ExplorerSelectionChange"));
    m.SetOnOLExplorerClose(Logger("ExplorerClose"));
    m.SetOnOLInspectorActivate(Logger("InspectorActivate"));
    m.SetOnOLInspectorDeactivate(Logger("InspectorDeactivate"));
    m.SetOnOLInspectorClose(Logger("InspectorClose"));
    // This comes last so that a test can replace a logging handler with its own.
    if (design) design(m);
  };
  // The add-in is created after the machine folder and the design function are in place, since
  // both must apply to it from the start.
  hosted_ = std::make_unique<HostedAddIn>(ohaOutlook, majorVersion);
}

// The static design function holds this fixture's pointer, so it is removed only after the hosted
// add-in is gone.
OutlookTracking::~OutlookTracking() {
  // The unregistration at the end makes modules too; a test's design may refer to its locals.
  design = nullptr;
  hosted_.reset();
  TTestModule::Design() = nullptr;
  if (!profiles_.empty()) {
    // The machine folder is set back before the profile folder is deleted, so later code does not
    // point to a directory that no longer exists.
    os::SetMachineDirectory({});
    std::error_code ec;
    // The overload with an error code reports a failed deletion without throwing, which a
    // destructor must not do.
    std::filesystem::remove_all(profiles_, ec);
  }
}

void OutlookTracking::Start(const std::string& line) {
  Do(line);
  if (!Host().Running()) throw std::logic_error("Outlook did not start");
}

void OutlookTracking::Do(const std::string& line) {
  Host().Model()->Act(hostsim::Tokenize(line));
  // An action may leave a quit pending; it is carried out here, after the action has returned, so
  // the test sees its result at once.
  Host().RunPendingQuit();
}

hostsim::outlook::OutlookModel& OutlookTracking::Outlook() {
  // The cast holds because the host was created for ohaOutlook.
  return *static_cast<hostsim::outlook::OutlookModel*>(Host().Model());
}

TmevAddin& OutlookTracking::AddIn() {
  return *static_cast<TmevAddin*>(hosted_->Slot().object);
}

TTestModule& OutlookTracking::Module() {
  return ModuleOf(hosted_->Slot().object);
}

TmevOlInspectorCommandBar& OutlookTracking::InspectorBar(TTestModule& m, const std::string& name) {
  auto* bar = new TmevOlInspectorCommandBar(&m);
  bar->SetCommandBarName(ToWide(name));
  return *bar;
}

TmevOlExplorerCommandbar& OutlookTracking::ExplorerBar(TTestModule& m, const std::string& name) {
  auto* bar = new TmevOlExplorerCommandbar(&m);
  bar->SetCommandBarName(ToWide(name));
  return *bar;
}

TmevCommandBarButton& OutlookTracking::Button(TmevCommandBar& bar, const std::string& caption) {
  auto* button = static_cast<TmevCommandBarButton*>(bar.Controls()->AddControl(kKindButton));
  button->SetCaption(ToWide(caption));
  return *button;
}

hostsim::CommandBars& OutlookTracking::ExplorerBars(int n) {
  const auto& open = Outlook().OpenExplorers();
  // Numbers count from 1. Testing n < 1 first keeps a negative number from becoming a huge index
  // in the cast.
  if (n < 1 || static_cast<size_t>(n) > open.size()) throw std::logic_error("no such explorer");
  return *open[static_cast<size_t>(n) - 1]->Bars();
}

hostsim::CommandBars& OutlookTracking::InspectorBars(int n) {
  const auto& open = Outlook().OpenInspectors();
  if (n < 1 || static_cast<size_t>(n) > open.size()) throw std::logic_error("no such inspector");
  return *open[static_cast<size_t>(n) - 1]->Bars();
}

hostsim::CommandBar* OutlookTracking::BarIn(hostsim::CommandBars& bars, const std::string& name) {
  const WideString wide = ToWide(name);
  return bars.Find(wide);
}

hostsim::Control* OutlookTracking::ControlIn(hostsim::CommandBar* bar,
                                             TmevCommandBarButton& button) {
  // A null bar is passed through, so a BarIn result can be handed over unchecked.
  if (bar == nullptr) return nullptr;
  const hostsim::WString tag(button.StoredOfficeTag());
  hostsim::ControlQuery query;
  // The query stores the address of tag, so tag has to live until FindControl returns.
  query.tag = &tag;
  return bar->FindControl(query);
}

std::vector<std::string> OutlookTracking::Held() {
  return Host().GetSession().HeldObjects();
}

bool OutlookTracking::HostSawAFailingSink() {
  const hostsim::Transcript& t = Host().GetTranscript();
  // The two phrases must match the wording the simulated host writes to its transcript; if that
  // changes, this quietly returns false.
  return t.Contains("a sink raised") || t.Contains("a sink failed");
}

}  // namespace mev::test
