#pragma once
// The members of a host object class: name, DISPID, property get and put, method, parameter
// names. One table per class, built once; derived classes include their base's table so that
// a CommandBarButton answers every CommandBarControl member under the same DISPID.
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hostsim/object/args.h"
#include "hostsim/object/variant.h"
#include "platform/com/com.h"

namespace mev::hostsim {

class HostObject;

struct MemberDef {
  std::string_view name;
  DISPID id = 0;
  std::vector<std::string_view> params;
  std::function<void(HostObject&, const Args&, Result&)> get;
  std::function<void(HostObject&, const Args&)> put;
  std::function<void(HostObject&, const Args&, Result&)> call;
};

class MemberTable {
 public:
  const MemberDef* Find(std::string_view name) const noexcept;  // letter case ignored
  const MemberDef* Find(DISPID id) const noexcept;
  const std::vector<MemberDef>& All() const noexcept { return members_; }

 private:
  template <class T>
  friend class MemberTableBuilder;
  void Add(MemberDef def);
  std::vector<MemberDef> members_;
  std::unordered_map<std::string, size_t> byName_;  // lower-case name
  std::unordered_map<DISPID, size_t> byId_;
};

// Builds the table of class T. Members get DISPIDs in the order they are declared, after the
// included tables' highest; `Item` style default members are declared with Default().
template <class T>
class MemberTableBuilder {
 public:
  using Getter = void (*)(T&, const Args&, Result&);
  using Putter = void (*)(T&, const Args&);
  using Method = void (*)(T&, const Args&, Result&);

  MemberTableBuilder& Include(const MemberTable& base) {
    for (const MemberDef& m : base.All()) table_.Add(m);
    return *this;
  }
  MemberTableBuilder& Property(std::string_view name, Getter get, Putter put = nullptr,
                               std::vector<std::string_view> params = {}) {
    MemberDef def{name, NextId(), std::move(params), Wrap(get), Wrap(put), {}};
    table_.Add(std::move(def));
    return *this;
  }
  MemberTableBuilder& WriteOnly(std::string_view name, Putter put) {
    table_.Add(MemberDef{name, NextId(), {}, {}, Wrap(put), {}});
    return *this;
  }
  MemberTableBuilder& Call(std::string_view name, std::vector<std::string_view> params, Method fn) {
    table_.Add(MemberDef{name, NextId(), std::move(params), {}, {}, Wrap(fn)});
    return *this;
  }
  // The collection's default member (DISPID_VALUE): Item.
  MemberTableBuilder& Default(std::string_view name, std::vector<std::string_view> params,
                              Getter get) {
    table_.Add(MemberDef{name, DISPID_VALUE, std::move(params), Wrap(get), {}, {}});
    return *this;
  }
  MemberTable Build() { return std::move(table_); }

 private:
  DISPID NextId() const {
    DISPID next = 1;
    for (const MemberDef& m : table_.All()) next = std::max(next, m.id + 1);
    return next;
  }
  static std::function<void(HostObject&, const Args&, Result&)> Wrap(Getter fn) {
    if (fn == nullptr) return {};
    return [fn](HostObject& o, const Args& a, Result& r) { fn(static_cast<T&>(o), a, r); };
  }
  static std::function<void(HostObject&, const Args&)> Wrap(Putter fn) {
    if (fn == nullptr) return {};
    return [fn](HostObject& o, const Args& a) { fn(static_cast<T&>(o), a); };
  }
  MemberTable table_;
};

}  // namespace mev::hostsim
