#include "hostsim/bars/control_collection.h"

#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/control.h"

namespace mev::hostsim {

ControlCollection::ControlCollection(std::shared_ptr<Session> session, CommandBar* bar)
    : HostObject(std::move(session)), bar_(bar) {}

ControlCollection::ControlCollection(std::shared_ptr<Session> session,
                                     std::vector<Ref<Control>> found)
    : HostObject(std::move(session)), fixed_(true), found_(std::move(found)) {}

std::string ControlCollection::TraceName() const {
  if (bar_) return "CommandBarControls of " + bar_->TraceName();
  return fixed_ ? "CommandBarControls (found)" : "CommandBarControls";
}

size_t ControlCollection::Count() const noexcept {
  if (fixed_) return found_.size();
  return bar_ ? bar_->Items().size() : 0;
}

Control* ControlCollection::At(size_t i) const noexcept {
  if (fixed_) return i < found_.size() ? found_[i].get() : nullptr;
  if (bar_ == nullptr || i >= bar_->Items().size()) return nullptr;
  return bar_->Items()[i].get();
}

std::span<const IID* const> ControlCollection::Iids() const {
  static const IID* const kIids[] = {&IidOf<hostmodel::CommandBarControls>()};
  return kIids;
}

const MemberTable& ControlCollection::Members() const {
  using B = MemberTableBuilder<ControlCollection>;
  static const MemberTable table =
      B().Default("Item", {"Index"},
                  [](ControlCollection& c, const Args& a, Result& r) {
                    const VARIANT* index = Deref(a.At(0));
                    if (index != nullptr && (V_VT(index) & ~VT_BYREF) == VT_BSTR) {
                      // By caption, accelerators ignored, as Office matches them.
                      const WString wanted = StripAccelerator(a.String(0));
                      for (size_t i = 0; i < c.Count(); ++i) {
                        Control* ctl = c.At(i);
                        if (EqualsNoCase(WStringView(StripAccelerator(ctl->State().caption)),
                                         WStringView(wanted))) {
                          r.SetObject(ctl);
                          return;
                        }
                      }
                      throw HostError(hr::kOutOfRange, "Subscript out of range");
                    }
                    const int i = a.Int(0);
                    if (i < 1 || static_cast<size_t>(i) > c.Count()) {
                      throw HostError(hr::kOutOfRange, "Subscript out of range");
                    }
                    r.SetObject(c.At(static_cast<size_t>(i - 1)));
                  })
          .Property("Count", [](ControlCollection& c, const Args&,
                                Result& r) { r.SetInt(static_cast<int32_t>(c.Count())); })
          .Call("Add", {"Type", "Id", "Parameter", "Before", "Temporary"},
                [](ControlCollection& c, const Args& a, Result& r) {
                  if (c.bar_ == nullptr) MethodFailed("Add", "CommandBarControls");
                  if (a.Has(3)) CheckArgument(a.Int(3) >= 1);
                  Control& added =
                      c.bar_->AddControl(a.Int(0, -1), a.Int(1, kCustomControlId), a.String(2, {}),
                                         a.Int(3, 0), a.Bool(4, false));
                  r.SetObject(&added);
                })
          .Property("Parent",
                    [](ControlCollection& c, const Args&, Result& r) { r.SetObject(c.bar_); })
          .Build();
  return table;
}

}  // namespace mev::hostsim
