/*
 * Presents the simulated session to add-ins as Outlook's Application object. A member table maps
 * each name to a small function, and those that need the session reach it through Model. Add-ins
 * may hold the object longer than the session lasts, so the model calls DetachModel at the end,
 * and members that go through Model then raise the discarded error. Application events leave
 * through a single event source, which QueryExtra hands out as the connection point container.
 */
#include "hostsim/outlook/outlook_application.h"

#include "hostmodel/outlook.h"
#include "hostsim/host/office_host.h"
#include "hostsim/object/host_error.h"
#include "hostsim/object/variant.h"
#include "hostsim/outlook/outlook_model.h"

namespace mev::hostsim::outlook {
namespace {

namespace ol = hostmodel::outlook;

}  // namespace

// The three event interfaces are declared on the same source, so one raise through Events serves
// old and new sinks alike.
OutlookApplication::OutlookApplication(OfficeHost& host, OutlookModel& model)
    : Application(host), model_(&model) {
  events_.Declare(source_, {{&IidOf<ol::ApplicationEvents_11>(), "ApplicationEvents_11"},
                            {&IidOf<ol::ApplicationEvents_10>(), "ApplicationEvents_10"},
                            {&IidOf<ol::ApplicationEvents>(), "ApplicationEvents"}});
}

// The pointer is cleared before the sinks are dropped, so a sink that calls back while being
// released finds no model instead of one that is being taken down.
void OutlookApplication::DetachModel() noexcept {
  model_ = nullptr;
  source_.DropSinks();
}

// The namespace is tested too, because the application exists a little before BuildStore has made
// it and, in Ended, a little after it is gone.
OutlookModel& OutlookApplication::Model() const {
  if (model_ == nullptr || model_->Space() == nullptr) {
    ThrowDiscarded();
  }
  return *model_;
}

// The returned pointer has had no reference added here.
IUnknown* OutlookApplication::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

const MemberTable& OutlookApplication::Members() const {
  using B = MemberTableBuilder<OutlookApplication>;
  // Built on the first call and shared by every instance, which is why the functions take the
  // application as a parameter and capture nothing. Class does not use Model, so it still answers
  // after the session has ended.
  static const MemberTable table =
      B().Include(BaseMembers(false))
          .Property("Class", [](OutlookApplication&, const Args&,
                                Result& r) { r.SetInt(ol::olApplication); })
          .Property("ActiveWindow", [](OutlookApplication& a, const Args&,
                                       Result& r) { r.SetObject(a.Model().ActiveWindow()); })
          .Property("ActiveExplorer", [](OutlookApplication& a, const Args&,
                                         Result& r) { r.SetObject(a.Model().ActiveExplorer()); })
          .Property("ActiveInspector", [](OutlookApplication& a, const Args&,
                                          Result& r) { r.SetObject(a.Model().ActiveInspector()); })
          .Property("Explorers", [](OutlookApplication& a, const Args&,
                                    Result& r) { r.SetObject(a.Model().ExplorersObject()); })
          .Property("Inspectors", [](OutlookApplication& a, const Args&,
                                     Result& r) { r.SetObject(a.Model().InspectorsObject()); })
          .Property("Session", [](OutlookApplication& a, const Args&,
                                  Result& r) { r.SetObject(a.Model().Space()); })
          .Call("GetNamespace", {"Type"},
                [](OutlookApplication& a, const Args& args, Result& r) {
                  // Fetched before the argument is checked, so a discarded application reports
                  // that and not a bad argument.
                  OutlookModel& m = a.Model();
                  // The name is compared without regard to case: "mapi" is accepted, and other
                  // names are refused.
                  if (!EqualsNoCase(WStringView(args.String(0)), WStringView(Widen("MAPI")))) {
                    throw HostError(hr::kInvalidArgument,
                                    "Could not complete the operation. One or more parameter "
                                    "values are not valid.");
                  }
                  r.SetObject(m.Space());
                })
          .Call("CreateItem", {"ItemType"},
                [](OutlookApplication& a, const Args& args, Result& r) {
                  OutlookModel& m = a.Model();
                  const ItemKind* kind = KindByItemType(args.Int(0));
                  // Type -1 finds no kind, so requests and responses cannot be created this way.
                  if (kind == nullptr) {
                    throw HostError(hr::kInvalidArgument,
                                    "Could not complete the operation. One or more parameter "
                                    "values are not valid.");
                  }
                  // The temporary reference ends with this statement; the model's list of loose
                  // items goes on holding the new item.
                  r.SetObject(m.NewItem(*kind, WString()).get());
                })
          .Build();
  return table;
}

}  // namespace mev::hostsim::outlook
