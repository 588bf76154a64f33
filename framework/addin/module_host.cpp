// The module's side of the host: identifying it, holding its application wrapper and
// fetching its command bar collection.
#include "framework/addin/module.h"
#include "framework/host/host_calls.h"
#include "hostwrappers/access_application.h"
#include "hostwrappers/excel_application.h"
#include "hostwrappers/frontpage2000.h"
#include "hostwrappers/mappoint2002.h"
#include "hostwrappers/outlook_application.h"
#include "hostwrappers/powerpoint_application.h"
#include "hostwrappers/project2000.h"
#include "hostwrappers/publisher2003.h"
#include "hostwrappers/visio2002.h"
#include "hostwrappers/word_application.h"

namespace mev {

namespace {

// A new wrapper of type W connected to the host's interface I (already obtained from it by
// its IID, so the pointer is an I whatever class stands behind it: no C++ cast applies).
template <class W, class I>
std::unique_ptr<TOleServer> Connected(IUnknown* face) {
  auto wrapper = std::make_unique<W>(nullptr);
  // Nothing checks this cast: the caller must pass a pointer obtained with the IID of I, or calls
  // would go through the wrong function table.
  wrapper->ConnectTo(ComPtr<I>(reinterpret_cast<I*>(face)));
  return wrapper;
}

// Each case ties a host to a wrapper class and an interface. The interface must be the one the
// host's IdentifyingIID names, and the class the one its accessor below casts to.
// CreateHostApplication uses the result without a null test, so every host in
// kHostIdentificationOrder needs a case here.
std::unique_ptr<TOleServer> NewHostServer(TmevOfficeHostApp host, IUnknown* face) {
  namespace hm = hostmodel;
  switch (host) {
    case ohaExcel:
      return Connected<TExcelApplication, hm::excel::_Application>(face);
    case ohaWord:
      return Connected<TWordApplication, hm::word::_Application>(face);
    case ohaOutlook:
      return Connected<TOutlookApplication, hm::outlook::_Application>(face);
    case ohaPowerPoint:
      return Connected<TPowerPointApplication, hm::powerpoint::_Application>(face);
    case ohaAccess:
      return Connected<TAccessApplication, hm::access::_Application>(face);
    case ohaProject:
      return Connected<TProjectApplication, hm::project::_MSProject>(face);
    case ohaFrontPage:
      return Connected<TFrontPageApplication, hm::frontpage::_Application>(face);
    case ohaMapPoint:
      return Connected<TMapPointApplication, hm::mappoint::_Application>(face);
    case ohaVisio:
      return Connected<TVisioApplication, hm::visio::IVApplication>(face);
    case ohaPublisher:
      return Connected<Publisher2003::TApplication, hm::publisher::_Application>(face);
  }
  return nullptr;
}

// The static_cast is valid because HostType is set together with the wrapper it describes. An
// empty server gives null even when the type matches.
template <class T>
T* ServerOf(const std::unique_ptr<TOleServer>& server, TmevOfficeHostApp type,
            TmevOfficeHostApp wanted) {
  return type == wanted ? static_cast<T*>(server.get()) : nullptr;
}

}  // namespace

// The module keeps ownership; the pointer is good until FreeHostApplication or the next
// identification. In Word, for example, this returns null and WordApp returns the wrapper.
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
Publisher2003::TApplication* TmevCOMAddInModule::PublisherApp() const {
  return ServerOf<Publisher2003::TApplication>(FHostServer, HostType, ohaPublisher);
}

// Identifies the host by asking its application object for one known interface after another. When
// none is answered, HostType and the present wrapper stay as they were.
void TmevCOMAddInModule::CreateHostApplication() {
  ComPtr<IDispatch> app = host_calls::DispatchOf(HostApp);
  if (!app) return;
  // The first interface answered decides, so the order matters for an application that would
  // answer more than one.
  for (TmevOfficeHostApp host : kHostIdentificationOrder) {
    ComPtr<IUnknown> face;
    // A success code with a null pointer also counts as a refusal. The pointer is declared inside
    // the loop, so each attempt starts empty.
    if (FAILED(app->QueryInterface(HostAppInfoOf(host).IdentifyingIID(),
                                   reinterpret_cast<void**>(face.put()))) ||
        !face) {
      continue;
    }
    // A wrapper of an earlier identification goes first, so that only one ever exists.
    FreeHostApplication();
    HostType = host;
    FHostServer = NewHostServer(host, face.get());
    // What a handler of the application's events raises is the module's to report.
    FHostServer->SetErrorHook([this](vcl::TObject*, std::exception_ptr error) {
      try {
        // Rethrowing is the way to learn the type behind an exception_ptr: standard exceptions go
        // to DoError with their details, anything else to DoUnknownError.
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        DoError(e);
      } catch (...) {
        DoUnknownError();
      }
    });
    return;
  }
}

// HostType keeps its value, yet the accessors return null from here on because the server is
// empty. Calling this with no wrapper does nothing.
void TmevCOMAddInModule::FreeHostApplication() {
  FHostServer.reset();
}

// Asks the host anew at each call; keeping the result in CommandBars is left to the callers. Since
// they ask again while that is empty, an Outlook that had no window at first can still supply its
// bars later.
ComPtr<hostmodel::_CommandBars> TmevCOMAddInModule::GetCommandBars() {
  if (HostType == ohaMapPoint) return {};
  ComPtr<IDispatch> app = host_calls::DispatchOf(HostApp);
  if (!app) return {};
  ComPtr<IDispatch> bars;
  if (HostType == ohaOutlook) {
    // Outlook's command bars belong to its windows; without one there are none.
    auto windowCount = [&](std::string_view collection) {
      OleVariant windows = host_calls::Get(app.get(), collection);
      return host_calls::Get(host_calls::DispatchOf(windows).get(), "Count").ToInt32();
    };
    // Explorers are counted only when there is no inspector: 0 inspectors and 1 explorer is enough
    // to go on. ActiveWindow is not asked for without a window, and errors in this branch go to
    // the caller.
    if (windowCount("Inspectors") > 0 || windowCount("Explorers") > 0) {
      OleVariant window = host_calls::Get(app.get(), "ActiveWindow");
      bars = host_calls::DispatchOf(
          host_calls::Get(host_calls::DispatchOf(window).get(), "CommandBars"));
    }
  } else {
    // A host that fails to give the property is treated as one without command bars, so the error
    // stops here, unlike in the Outlook branch.
    try {
      bars = host_calls::DispatchOf(host_calls::Get(app.get(), "CommandBars"));
    } catch (const std::exception&) {
      bars.Reset();
    }
  }
  return host_calls::Query<hostmodel::_CommandBars>(bars.get());
}

}  // namespace mev
