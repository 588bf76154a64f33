// The module's side of the host: identifying it, holding its application wrapper and
// fetching its command bar collection.
#include "framework/host_calls.h"
#include "framework/module.h"
#include "hostwrappers/access_application.h"
#include "hostwrappers/excel_application.h"
#include "hostwrappers/frontpage_application.h"
#include "hostwrappers/mappoint_application.h"
#include "hostwrappers/outlook_application.h"
#include "hostwrappers/powerpoint_application.h"
#include "hostwrappers/project_application.h"
#include "hostwrappers/publisher_application.h"
#include "hostwrappers/visio_application.h"
#include "hostwrappers/word_application.h"

namespace mev {

namespace {

// Makes the wrapper without connecting it; CreateHostApplication does that next. The null owner
// leaves the returned pointer as the one thing that frees the wrapper.
std::unique_ptr<TOleServer> NewHostServer(TmevOfficeHostApp host) {
  switch (host) {
    case ohaExcel:
      return std::make_unique<TExcelApplication>(nullptr);
    case ohaWord:
      return std::make_unique<TWordApplication>(nullptr);
    case ohaOutlook:
      return std::make_unique<TOutlookApplication>(nullptr);
    case ohaPowerPoint:
      return std::make_unique<TPowerPointApplication>(nullptr);
    case ohaAccess:
      return std::make_unique<TAccessApplication>(nullptr);
    case ohaProject:
      return std::make_unique<TProjectApplication>(nullptr);
    case ohaFrontPage:
      return std::make_unique<TFrontPageApplication>(nullptr);
    case ohaMapPoint:
      return std::make_unique<TMapPointApplication>(nullptr);
    case ohaVisio:
      return std::make_unique<TVisioApplication>(nullptr);
    case ohaPublisher:
      return std::make_unique<TPublisherApplication>(nullptr);
  }
  // Reached only for a value without a case above. CreateHostApplication uses the result without a
  // null test, so every host in kHostIdentificationOrder needs its case here.
  return nullptr;
}

// The cast is unchecked and rests on HostType and FHostServer being set together from the same
// host. With HostType ohaWord, WordApp() gives the wrapper and ExcelApp() gives null.
template <class T>
T* ServerOf(const std::unique_ptr<TOleServer>& server, TmevOfficeHostApp type,
            TmevOfficeHostApp wanted) {
  return type == wanted ? static_cast<T*>(server.get()) : nullptr;
}

}  // namespace

// The pointer is borrowed: it is good until FreeHostApplication runs or a new identification
// replaces the wrapper. In this and the accessors below, the class and the enumerator must name
// the same host, as nothing else guards the cast.
TExcelApplication* TmevCOMAddInModule::ExcelApp() const {
  return ServerOf<TExcelApplication>(FHostServer, HostType, ohaExcel);
}
TWordApplication* TmevCOMAddInModule::WordApp() const {
  return ServerOf<TWordApplication>(FHostServer, HostType, ohaWord);
}
TOutlookApplication* TmevCOMAddInModule::OutlookApp() const {
  return ServerOf<TOutlookApplication>(FHostServer, HostType, ohaOutlook);
}
TPowerPointApplication* TmevCOMAddInModule::PowerPointApp() const {
  return ServerOf<TPowerPointApplication>(FHostServer, HostType, ohaPowerPoint);
}
TAccessApplication* TmevCOMAddInModule::AccessApp() const {
  return ServerOf<TAccessApplication>(FHostServer, HostType, ohaAccess);
}
TProjectApplication* TmevCOMAddInModule::ProjectApp() const {
  return ServerOf<TProjectApplication>(FHostServer, HostType, ohaProject);
}
TFrontPageApplication* TmevCOMAddInModule::FrontPageApp() const {
  return ServerOf<TFrontPageApplication>(FHostServer, HostType, ohaFrontPage);
}
TMapPointApplication* TmevCOMAddInModule::MapPointApp() const {
  return ServerOf<TMapPointApplication>(FHostServer, HostType, ohaMapPoint);
}
TVisioApplication* TmevCOMAddInModule::VisioApp() const {
  return ServerOf<TVisioApplication>(FHostServer, HostType, ohaVisio);
}
TPublisherApplication* TmevCOMAddInModule::PublisherApp() const {
  return ServerOf<TPublisherApplication>(FHostServer, HostType, ohaPublisher);
}

// Asks the application object for the identifying interface of one host after another; the first
// that answers wins, so the order of the list decides when an object supports several. If none
// answers, HostType and the present wrapper stay as they were.
void TmevCOMAddInModule::CreateHostApplication() {
  ComPtr<IDispatch> app = host_calls::DispatchOf(HostApp);
  if (!app) return;
  for (TmevOfficeHostApp host : kHostIdentificationOrder) {
    ComPtr<IUnknown> face;
    // Success with a null pointer counts as a refusal. The pointer is declared inside the loop so
    // that each attempt starts empty.
    if (FAILED(app->QueryInterface(HostAppInfoOf(host).IdentifyingIID(),
                                   reinterpret_cast<void**>(face.put()))) ||
        !face) {
      continue;
    }
    // A wrapper of an earlier identification goes first, so that only one ever exists.
    FreeHostApplication();
    // Set together with the wrapper, because the typed accessors choose their cast by it.
    HostType = host;
    FHostServer = NewHostServer(host);
    FHostServer->ConnectTo(face.get());
    return;
  }
}

// Does nothing when there is no wrapper. HostType keeps its value, so GetCommandBars still goes by
// it, while the typed accessors return null because the pointer they cast is null.
void TmevCOMAddInModule::FreeHostApplication() {
  FHostServer.reset();
}

// An empty result means that no command bars can be had now, which callers have to expect. The
// collection is fetched anew on each call, since Outlook's depends on the window that is active.
ComPtr<hostmodel::_CommandBars> TmevCOMAddInModule::GetCommandBars() {
  if (HostType == ohaMapPoint) return {};
  ComPtr<IDispatch> app = host_calls::DispatchOf(HostApp);
  if (!app) return {};
  ComPtr<IDispatch> bars;
  if (HostType == ohaOutlook) {
    // Outlook's command bars belong to its windows; without one there are none.
    auto windowCount = [&](std::string_view collection) {
      OleVariant windows = host_calls::Get(app.get(), collection);
      return host_calls::Get(host_calls::DispatchOf(windows).get(), "Count").ToInt();
    };
    // Explorers are counted only when no inspector is open. With 0 inspectors and 1 explorer the
    // active window is asked for its bars; with none of either, bars stays empty.
    if (windowCount("Inspectors") > 0 || windowCount("Explorers") > 0) {
      OleVariant window = host_calls::Get(app.get(), "ActiveWindow");
      bars = host_calls::DispatchOf(
          host_calls::Get(host_calls::DispatchOf(window).get(), "CommandBars"));
    }
  } else {
    // A host that fails this read is treated as one without command bars. The Outlook branch has
    // no such catch, so a failing call there reaches the caller.
    try {
      bars = host_calls::DispatchOf(host_calls::Get(app.get(), "CommandBars"));
    } catch (const std::exception&) {
      bars.Reset();
    }
  }
  // Query accepts null, so the paths that found no bars need no test of their own.
  return host_calls::Query<hostmodel::_CommandBars>(bars.get());
}

}  // namespace mev
