/*
 * Gives calls on IRibbonUI and IRibbonControl their effect, through member tables that map a
 * member's name to a lambda. Calls on the Ribbon object go to the RibbonHost together with the
 * document they belong to, until Detach cuts both links; control objects answer with values fixed
 * at construction. The tables are function statics shared by the objects of a class, so the
 * lambdas take the object as an argument and keep no state.
 */
#include "hostsim/ribbon/ribbon_objects.h"

#include "hostmodel/ribbon.h"
#include "hostsim/ribbon/ribbon_host.h"

namespace mev::hostsim {
namespace {

const IID* const kRibbonUiIids[] = {&IidOf<hostmodel::IRibbonUI>()};
const IID* const kRibbonControlIids[] = {&IidOf<hostmodel::IRibbonControl>()};

// Detach clears the Ribbon and the document together, so once this check has passed, Document()
// may be dereferenced as well.
RibbonUiObject& Live(RibbonUiObject& ui) {
  if (ui.Ribbon() == nullptr) throw HostError(hr::kDiscarded, "Object required");
  return ui;
}

}  // namespace

RibbonUiObject::RibbonUiObject(std::shared_ptr<Session> session, RibbonHost& ribbon,
                               RibbonDocument& document, int majorVersion)
    : HostObject(std::move(session)),
      ribbon_(&ribbon),
      document_(&document),
      version_(majorVersion) {}

std::string RibbonUiObject::TraceName() const {
  return document_ != nullptr ? "IRibbonUI " + Quote(document_->ribbonId) : "IRibbonUI";
}

// Both pointers are borrowed, so this has to run before the host or the document goes away.
void RibbonUiObject::Detach() noexcept {
  ribbon_ = nullptr;
  document_ = nullptr;
  Discard();
}

std::span<const IID* const> RibbonUiObject::Iids() const {
  return kRibbonUiIids;
}

const MemberTable& RibbonUiObject::Members() const {
  using B = MemberTableBuilder<RibbonUiObject>;
  auto build = [](bool since2010) {
    B b;
    b.Call("Invalidate", {}, [](RibbonUiObject& u, const Args&, Result&) {
       Live(u).Ribbon()->Invalidate(*u.Document(), nullptr);
     }).Call("InvalidateControl", {"ControlID"}, [](RibbonUiObject& u, const Args& a, Result&) {
      const std::string id = Narrow(a.String(0));
      Live(u).Ribbon()->Invalidate(*u.Document(), &id);
    });
    if (since2010) {
      // Built-in controls are drawn afresh by Office itself; nothing of the add-in's changes.
      b.Call("InvalidateControlMso", {"ControlID"}, [](RibbonUiObject& u, const Args& a, Result&) {
         // Nothing is redrawn, but a detached object still fails and the argument is still read as
         // a string.
         Live(u);
         (void)a.String(0);
       }).Call("ActivateTab", {"ControlID"}, [](RibbonUiObject& u, const Args& a, Result&) {
        Live(u).Ribbon()->ActivateTab(*u.Document(), Narrow(a.String(0)));
      });
    }
    return b.Build();
  };
  // Both tables are built once, on first use. The object's version picks one, so below the
  // threshold InvalidateControlMso and ActivateTab are missing from the table altogether.
  static const MemberTable v12 = build(false);
  static const MemberTable v14 = build(true);
  return version_ >= hostmodel::kFirstOutlookExplorerRibbonVersion ? v14 : v12;
}

RibbonControlObject::RibbonControlObject(std::shared_ptr<Session> session, WString id, WString tag,
                                         Ref<HostObject> context)
    : HostObject(std::move(session)),
      id_(std::move(id)),
      tag_(std::move(tag)),
      context_(std::move(context)) {}

std::string RibbonControlObject::TraceName() const {
  return "IRibbonControl " + Quote(Narrow(id_));
}

std::span<const IID* const> RibbonControlObject::Iids() const {
  return kRibbonControlIids;
}

const MemberTable& RibbonControlObject::Members() const {
  using B = MemberTableBuilder<RibbonControlObject>;
  static const MemberTable table =
      B().Property("Id", [](RibbonControlObject& c, const Args&, Result& r) { r.SetString(c.id_); })
          .Property("Context", [](RibbonControlObject& c, const Args&,
                                  Result& r) { r.SetObject(c.context_.get()); })
          .Property("Tag",
                    [](RibbonControlObject& c, const Args&, Result& r) { r.SetString(c.tag_); })
          .Build();
  return table;
}

}  // namespace mev::hostsim
