/*
 * Gives an application its event source and its member table, and keeps the command list that
 * MapPoint has in place of command bars. Each command holds one reference on its target, taken in
 * AddCommand and given back by RemoveCommands or ReleaseCommands. RunCommand calls the target late
 * bound, by method name. The host's configuration, read at construction, decides which of the
 * three member tables answers.
 */
#include "hostsim/eventhosts/event_application.h"

#include <algorithm>

#include "hostmodel/hosts.h"
#include "hostsim/host/office_host.h"
#include "hostsim/object/host_error.h"
#include "hostsim/object/variant.h"

namespace mev::hostsim {
namespace {

// The identity of a COM object is its IUnknown.
IUnknown* Identity(IUnknown* p) {
  if (p == nullptr) return nullptr;
  IUnknown* id = nullptr;
  if (FAILED(p->QueryInterface(IidOf<IUnknown>(), reinterpret_cast<void**>(&id))) || !id) {
    // Without an IUnknown of its own to compare, the pointer itself has to do.
    return p;
  }
  // Released at once: the result is only compared, and the reference behind p keeps the object
  // alive.
  id->Release();
  return id;
}

}  // namespace

EventApplication::EventApplication(OfficeHost& host)
    : Application(host),
      mappoint_(host.Config().host == hostmodel::Host::MapPoint),
      bars_(host.Config().hasCommandBars) {
  if (const hostmodel::EventInterface* table = host.Config().info.applicationEvents) {
    events_.Declare(source_, {{&table->iid, table->name.data()}});
    hasEvents_ = true;
  }
}

EventApplication::~EventApplication() {
  ReleaseCommands();
}

void EventApplication::ReleaseCommands() noexcept {
  std::vector<MapPointCommand> commands;
  // Swapped out first, so a target that calls back during its Release finds an empty list, and a
  // second call has nothing left to release.
  commands.swap(commands_);
  for (auto& c : commands) {
    if (c.target) c.target->Release();
  }
}

void EventApplication::OnDiscard() noexcept {
  source_.DropSinks();
  ReleaseCommands();
}

IUnknown* EventApplication::QueryExtra(const IID& iid) noexcept {
  // Connection points are offered only when the host has an event table.
  if (hasEvents_ && SameIid(iid, IidOf<IConnectionPointContainer>())) return &source_;
  return nullptr;
}

HRESULT EventApplication::RunCommand(const MapPointCommand& command) {
  if (command.target == nullptr) return E_POINTER;
  const WString name = command.methodName;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
  DISPID id = DISPID_UNKNOWN;
  HRESULT h = command.target->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(h)) return h;
  DISPPARAMS none{};
  EXCEPINFO excep{};
  UINT argErr = 0;
  VARIANT result;
  VariantInit(&result);
  h = command.target->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, &excep, &argErr);
  VariantClear(&result);
  // A callee that raises an exception hands these strings over, and the caller has to free them.
  if (excep.bstrSource) SysFreeString(excep.bstrSource);
  if (excep.bstrDescription) SysFreeString(excep.bstrDescription);
  if (excep.bstrHelpFile) SysFreeString(excep.bstrHelpFile);
  return h;
}

const MemberTable& EventApplication::Members() const {
  using B = MemberTableBuilder<EventApplication>;
  auto build = [](bool withBars, bool withCommands) {
    B b;
    b.Include(BaseMembers(withBars));
    if (withCommands) {
      b.Call("AddCommand", {"DisplayName", "MethodName", "Target"},
             [](EventApplication& a, const Args& args, Result&) {
               MapPointCommand c;
               c.displayName = args.String(0);
               c.methodName = args.String(1);
               IDispatch* target = args.Dispatch(2);
               // Tested before the AddRef, so a refused call leaves no reference behind.
               if (c.displayName.empty() || c.methodName.empty() || target == nullptr) {
                 throw HostError(hr::kInvalidArgument, "Invalid procedure call or argument");
               }
               c.target = target;
               target->AddRef();
               a.commands_.push_back(std::move(c));
             });
      b.Call("RemoveCommands", {"Target"}, [](EventApplication& a, const Args& args, Result&) {
        IUnknown* target = Identity(args.Dispatch(0));
        std::vector<IDispatch*> gone;
        // Removes every command of the target, compared by identity, so another interface pointer
        // to the same object matches too. A null Target removes nothing, as AddCommand accepts no
        // null target.
        std::erase_if(a.commands_, [&](const MapPointCommand& c) {
          if (Identity(c.target) != target) return false;
          gone.push_back(c.target);
          return true;
        });
        // Released after the list is consistent: a target may call back while it goes.
        for (IDispatch* d : gone) d->Release();
      });
    }
    return b.Build();
  };
  static const MemberTable plain = build(true, false);
  static const MemberTable noBars = build(false, false);
  static const MemberTable withCommands = build(false, true);
  // MapPoint is tested first, so its table applies whatever bars_ says.
  if (mappoint_) return withCommands;
  return bars_ ? plain : noBars;
}

}  // namespace mev::hostsim
