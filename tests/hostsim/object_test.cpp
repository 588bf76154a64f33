// The host object machinery as an add-in meets it: late binding by name, arguments as
// DISPPARAMS carries them, interfaces, the trace, fault injection, discarded objects, the
// reference ledger and connection points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostsim/object/connection_point.h"
#include "hostsim/object/host_object.h"
#include "tests/hostsim/dispatch_call.h"
#include "tests/hostsim/test_dispatch.h"

namespace mev::hostsim {

// These interfaces add nothing to IDispatch; only their IIDs matter. Gadget answers IGadget as its
// own, IGadgetEvents identifies its connection point, and IOther is answered by neither, which
// serves the refusal cases.
struct IGadget : IDispatch {};
MEV_DEFINE_IID(IGadget, "11111111-2222-3333-4444-555555555555")
struct IGadgetEvents : IDispatch {};
MEV_DEFINE_IID(IGadgetEvents, "11111111-2222-3333-4444-666666666666")
struct IOther : IDispatch {};
MEV_DEFINE_IID(IOther, "11111111-2222-3333-4444-777777777777")

namespace {

using testing::Arg;
using testing::Call;
using ::testing::ElementsAre;
using testing::Get;
using testing::Put;

// Raised by Gadget's constructor and lowered by its destructor. Since the fixture keeps a gadget
// of its own alive, tests compare it with a value taken earlier, not with zero.
int gLiveGadgets = 0;

// A small host object whose members each exercise one part of the machinery: plain and checked
// properties, optional arguments, a by-reference argument and a returned object. The base class
// finds the members through Members() and the interfaces through Iids() and QueryExtra().
class Gadget : public HostObject {
 public:
  explicit Gadget(std::shared_ptr<Session> s) : HostObject(std::move(s)) {
    ++gLiveGadgets;
    // The point is made in the body, when events_ has been constructed. Point() later hands out
    // this same one.
    point_ = &events_.AddPoint(IidOf<IGadgetEvents>(), "IGadgetEvents");
  }
  ~Gadget() override { --gLiveGadgets; }
  std::string ClassName() const override { return "Gadget"; }
  // Built from the current name at each call, so a renamed gadget appears under its new name from
  // the next trace entry on.
  std::string TraceName() const override { return "Gadget " + Quote(Narrow(name)); }
  ConnectionPoint& Point() { return *point_; }
  WString name = Widen("g");
  int size = 0;

 protected:
  const MemberTable& Members() const override {
    // One table, built on first use, serves all gadgets. That is why the handlers capture nothing
    // and get the gadget as their first parameter.
    static const MemberTable table =
        MemberTableBuilder<Gadget>()
            .Property(
                "Name", [](Gadget& g, const Args&, Result& r) { r.SetString(g.name); },
                [](Gadget& g, const Args& a) { g.name = a.StringValue(); })
            .Property(
                "Size", [](Gadget& g, const Args&, Result& r) { r.SetInt(g.size); },
                [](Gadget& g, const Args& a) {
                  // The check comes before the assignment, so a refused value leaves the old size
                  // in place. The caller sees DISP_E_EXCEPTION with this code and text in the
                  // error information.
                  if (a.IntValue() < 0) throw HostError(hr::kInvalidArgument, "negative");
                  g.size = a.IntValue();
                })
            .Call("Join", {"First", "Second", "Third"},
                  [](Gadget&, const Args& a, Result& r) {
                    // First has no default, so leaving it out raises DISP_E_PARAMNOTFOUND. The
                    // other two fall back to "-": the single argument "a" gives "a|-|-".
                    r.SetString(a.String(0) + Widen("|") + a.String(1, Widen("-")) + Widen("|") +
                                a.String(2, Widen("-")));
                  })
            .Call("Double", {"Value"},
                  [](Gadget&, const Args& a, Result&) {
                    // Null means the argument did not come by reference. The doubled value would
                    // then have nowhere to go, so the call is refused.
                    VARIANT* v = a.ByRef(0);
                    if (v == nullptr) throw HostError(DISP_E_TYPEMISMATCH, "by reference");
                    *V_I4REF(v) *= 2;
                  })
            .Call("Child", {},
                  [](Gadget& g, const Args&, Result& r) {
                    // The child shares the session, so its references appear in the same ledger.
                    // The local reference ends with this handler; from then on only the one in the
                    // result keeps the child alive.
                    auto child = MakeRef<Gadget>(g.SharedSession());
                    child->name = Widen("child");
                    r.SetObject(child.get());
                  })
            .Build();
    return table;
  }
  std::span<const IID* const> Iids() const override {
    // Static, because the returned span only points at the array and is used after this function
    // has returned.
    static const IID* const kIids[] = {&IidOf<IGadget>()};
    return kIids;
  }
  IUnknown* QueryExtra(const IID& iid) noexcept override {
    if (SameIid(iid, IidOf<IConnectionPointContainer>())) {
      // The container is the events_ member, not the gadget itself, so it cannot be reached by
      // casting this and needs its own answer here.
      return static_cast<IConnectionPointContainer*>(&events_);
    }
    return nullptr;
  }
  // Lets go of the connected sinks at once, so a discarded gadget holds no add-in object even
  // while the gadget itself is still referenced.
  void OnDiscard() noexcept override { events_.DropSinks(); }

 private:
  EventSource events_{*this};
  // Points at what events_ hands out and owns nothing; the gadget never deletes it.
  ConnectionPoint* point_;
};

// An event sink as an add-in writes one: answers the event interface, records calls.
class Sink : public testing::TestDispatch {
 public:
  // The IID given here is the event interface the sink answers, which decides whether a connection
  // point accepts it.
  explicit Sink(const IID& iid) : TestDispatch(iid) {}
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*,
                                   EXCEPINFO*, UINT*) noexcept override {
    std::string seen = std::to_string(id) + ":";
    // Arguments are written in the order of rgvarg, which in Automation holds the last one first.
    // An event 1 with a by-reference False as last argument and 5 before it reads "1: &False 5".
    for (UINT i = 0; i < p->cArgs; ++i) seen.append(" ").append(DescribeVariant(&p->rgvarg[i]));
    calls.push_back(seen);
    // Only the first slot, the last declared argument, is taken as the cancel flag. The type must
    // match exactly before anything is written through the pointer.
    if (p->cArgs > 0 && V_VT(&p->rgvarg[0]) == (VT_BOOL | VT_BYREF) && setCancel) {
      *V_BOOLREF(&p->rgvarg[0]) = VARIANT_TRUE;
    }
    // The reaction runs after the call is recorded and the flag written, so it may change
    // connections without losing this call.
    if (onCall) onCall();
    return result;
  }
  std::vector<std::string> calls;
  bool setCancel = false;
  HRESULT result = S_OK;
  std::function<void()> onCall;
};

class ObjectTest : public ::testing::Test {
 protected:
  // Declared before gadget_, which is constructed from it and destroyed before it.
  std::shared_ptr<Session> session_ = std::make_shared<Session>();
  Ref<Gadget> gadget_ = MakeRef<Gadget>(session_);
  // Lends the gadget's dispatch pointer without an AddRef, so using it adds nothing to the ledger.
  IDispatch* disp() { return gadget_.get(); }
};

TEST_F(ObjectTest, NamesResolveWithoutRegardToCaseAndUnknownOnesFail) {
  EXPECT_EQ(testing::IdOf(disp(), "name"), testing::IdOf(disp(), "NAME"));
  EXPECT_NE(testing::IdOf(disp(), "Name"), DISPID_UNKNOWN);
  EXPECT_EQ(testing::IdOf(disp(), "Nope"), DISPID_UNKNOWN);
  // The name lookup already fails, so the code is the HRESULT itself, not an exception with an
  // scode.
  EXPECT_EQ(Call(disp(), "Nope").hr, DISP_E_UNKNOWNNAME);
  // Parameter names resolve beside the member name.
  EXPECT_EQ(Call(disp(), "Join", {"a", "c"}, DISPATCH_METHOD, {"Bogus"}).hr, DISP_E_UNKNOWNNAME);
}

TEST_F(ObjectTest, ArgumentsArriveInDeclarationOrderWithOptionalAndNamedOnes) {
  struct Case {
    const char* what;
    std::vector<Arg> args;
    std::vector<std::string> named;
    const char* expected;
  };
  // The names belong to the last arguments, in the order given. In the final row "c" goes to Third
  // and "b" to Second, while "a" stays positional, hence "a|b|c".
  const Case cases[] = {
      {"all positional", {"a", "b", "c"}, {}, "a|b|c"},
      {"trailing ones left out", {"a"}, {}, "a|-|-"},
      {"omitted marker in the middle", {"a", Arg::Missing(), "c"}, {}, "a|-|c"},
      {"named last argument", {"a", "c"}, {"Third"}, "a|-|c"},
      {"two named, in any order", {"a", "c", "b"}, {"Third", "Second"}, "a|b|c"},
  };
  for (const Case& c : cases) {
    auto r = Call(disp(), "Join", c.args, DISPATCH_METHOD, c.named);
    ASSERT_TRUE(r.ok()) << c.what;
    EXPECT_EQ(r.String(), c.expected) << c.what;
  }
  auto missing = Call(disp(), "Join", {}, DISPATCH_METHOD);
  // The name and the call form are right and the failure arises inside the member. It therefore
  // arrives as an exception, with the reason in scode.
  EXPECT_EQ(missing.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(missing.scode, DISP_E_PARAMNOTFOUND);
}

TEST_F(ObjectTest, PropertiesGetAndPutAndCoerceTheirValues) {
  ASSERT_TRUE(Put(disp(), "Size", 7).ok());
  EXPECT_EQ(Get(disp(), "Size").Int(), 7);
  ASSERT_TRUE(Put(disp(), "Size", "12").ok());  // Automation coerces numeric text
  EXPECT_EQ(Get(disp(), "Size").Int(), 12);
  EXPECT_EQ(Put(disp(), "Size", "twelve").scode, DISP_E_TYPEMISMATCH);
  auto refused = Put(disp(), "Size", -1);
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(refused.scode, hr::kInvalidArgument);
  EXPECT_EQ(refused.error, "negative");
  // Still 12: neither the text that could not be converted nor the refused -1 changed the stored
  // value.
  EXPECT_EQ(Get(disp(), "Size").Int(), 12);
  // A method called as a property put does not exist.
  EXPECT_EQ(Call(disp(), "Join", {"x"}, DISPATCH_PROPERTYPUT).hr, DISP_E_MEMBERNOTFOUND);
}

TEST_F(ObjectTest, ByReferenceArgumentsAreWrittenBack) {
  LONG value = 21;
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4 | VT_BYREF;
  V_I4REF(&v) = &value;
  // One argument and no named ones. The structure is filled by hand because the variant must point
  // at a local variable that the test can read afterwards.
  DISPPARAMS dp{&v, nullptr, 1, 0};
  EXCEPINFO ex{};
  ASSERT_EQ(disp()->Invoke(testing::IdOf(disp(), "Double"), IID_NULL, 0, DISPATCH_METHOD, &dp,
                           nullptr, &ex, nullptr),
            S_OK);
  EXPECT_EQ(value, 42);
}

TEST_F(ObjectTest, QueryInterfaceAnswersTheIdentifyingIidsWithTheDispatchPart) {
  void* p = nullptr;
  ASSERT_EQ(disp()->QueryInterface(IidOf<IGadget>(), &p), S_OK);
  // The pointer must be the dispatch pointer itself, since IGadget has no methods of its own and
  // callers use it as IDispatch.
  EXPECT_EQ(p, static_cast<void*>(disp()));
  static_cast<IUnknown*>(p)->Release();
  ASSERT_EQ(disp()->QueryInterface(IidOf<IConnectionPointContainer>(), &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(disp()->QueryInterface(IidOf<IOther>(), &p), E_NOINTERFACE);
  // p still held the pointer from the query before, so this shows that a refused query sets it to
  // null.
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(HostObject::FromUnknown(disp()), gadget_.get());
  // Each successful query above was matched by a Release, and FromUnknown left no reference
  // behind.
  EXPECT_EQ(session_->HeldReferences(), 0u);
}

TEST_F(ObjectTest, TheTraceRecordsEveryCallWithArgumentsAndOutcome) {
  Put(disp(), "Name", "box");
  Get(disp(), "Name");
  Put(disp(), "Size", -5);
  const auto& e = session_->Trace().Entries();
  ASSERT_EQ(e.size(), 3u);
  // The entry has the name from before the call: the put that renames the gadget is logged under
  // "g", and "box" appears from the second entry on.
  EXPECT_EQ(CallTrace::Format(e[0]), "#1 Gadget \"g\".Name = \"box\"");
  EXPECT_EQ(CallTrace::Format(e[1]), "#2 Gadget \"box\".Name -> \"box\"");
  EXPECT_EQ(CallTrace::Format(e[2]), "#3 Gadget \"box\".Size = -5 failed 0x800A0005: negative");
  // Put and get count alike, and the member's name is compared without regard to case: one put and
  // one get of Name make 2.
  EXPECT_EQ(session_->Trace().CountOf("name"), 2u);
  EXPECT_EQ(session_->Trace().CountOf("Size", "Gadget"), 1u);
}

// A long run over many objects (a bar of thousands of buttons) counts each object's calls
// under the name it had at the call, also when names share their start or come back.
TEST(CallTraceCounts, ManyObjectsAreCountedByNameAndByClass) {
  CallTrace trace;
  // From here on only counts are kept, so the filters below have to be answered without any stored
  // entries.
  trace.KeepEntries(false);
  const auto call = [&trace](const std::string& object, const char* member) {
    TraceEntry e;
    e.object = object;
    e.member = member;
    trace.Add(std::move(e));
  };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3000; ++i) {
      const std::string name = "CommandBarButton \"B" + std::to_string(i) + "\"";
      call(name, "Caption");
      if (i % 3 == 0) call(name, "Tag");
    }
  }
  call("CommandBar \"Bench\"", "Caption");
  // Each round makes 3000 Caption calls and 1000 Tag calls, for i = 0, 3, up to 2997. Two rounds
  // give 8000, and the single call on the CommandBar makes 8001.
  EXPECT_EQ(trace.Count(), 2u * (3000 + 1000) + 1);
  EXPECT_EQ(trace.CountOf("caption"), 6001u);
  EXPECT_EQ(trace.CountOf("Caption", "CommandBarButton"), 6000u);
  EXPECT_EQ(trace.CountOf("Caption", "CommandBar"), 1u) << "a class, not the start of one";
  // Of these, only 0 is divisible by 3 and so has Tag calls. The names are in lower case to show
  // that objects, too, match without regard to case.
  for (int i : {0, 1, 2999}) {
    const std::string name = "commandbarbutton \"b" + std::to_string(i) + "\"";
    // Only the whole name counts: "B1" gets its own 2 calls and none of those of "B10" or "B100".
    EXPECT_EQ(trace.CountOf("Caption", name), 2u) << name;
    EXPECT_EQ(trace.CountOf("Tag", name), i % 3 == 0 ? 2u : 0u) << name;
  }
  // The loop ended at 2999, so this object was never called although its name starts like others.
  EXPECT_EQ(trace.CountOf("Caption", "CommandBarButton \"B3000\""), 0u);
  trace.Clear();
  EXPECT_EQ(trace.CountOf("Caption"), 0u);
  call("CommandBarButton \"B1\"", "Caption");
  // 1 and not 3: the two calls from before Clear are forgotten for this name as well.
  EXPECT_EQ(trace.CountOf("Caption", "CommandBarButton \"B1\""), 1u);
}

// A long run keeps the counts of the calls, not the calls: the counts answer as the entries
// would, and whoever listens still hears every call as it happens.
TEST_F(ObjectTest, WithoutEntriesTheTraceCountsTheSameAndStillTellsItsListener) {
  CallTrace& trace = session_->Trace();
  const auto calls = [this] {
    Put(disp(), "Name", "box");
    Get(disp(), "Name");
    Put(disp(), "Size", -5);
  };
  // The counts are for one run of the three calls. "Gadg" must give 0, because an object filter
  // has to be a whole class or a whole name.
  const struct {
    const char* member;
    const char* object;
    size_t count;
  } counts[] = {{"name", "", 2},     {"NAME", "Gadget", 2}, {"Size", "gadget \"box\"", 1},
                {"Size", "Gadg", 0}, {"Name", "Widget", 0}, {"Missing", "", 0}};
  calls();
  // Switched off after the first run, so the entries already stored are dropped while their counts
  // must survive.
  trace.KeepEntries(false);
  EXPECT_TRUE(trace.Entries().empty());
  size_t heard = 0;
  trace.SetListener([&heard](const TraceEntry&) { ++heard; });
  calls();
  // The listener was set between the two runs, so it hears the three calls of the second one only.
  EXPECT_EQ(heard, 3u);
  EXPECT_TRUE(trace.Entries().empty());
  EXPECT_EQ(trace.Count(), 6u);
  for (const auto& c : counts) {
    // Twice the count of one run: the first was counted with entries kept, the second without, and
    // both must add up in the same way.
    EXPECT_EQ(trace.CountOf(c.member, c.object), 2 * c.count) << c.member << " " << c.object;
  }
  trace.Clear();
  EXPECT_EQ(trace.CountOf("name"), 0u);
  EXPECT_EQ(trace.Count(), 0u);
}

TEST_F(ObjectTest, TheTraceIsUtf8WhateverTextTheAddInPasses) {
  // Letters beyond Latin, and beyond the 16-bit plane, go through as they are; a lone
  // surrogate (a UTF-16 string cut in half) is written as U+FFFD, so a transcript stays
  // valid UTF-8.
  Put(disp(), "Name", "Größe 名前 \xF0\x9D\x84\x9E");
  WString cut = Widen("a");
  // 0xD834 is the first half of the pair that makes up U+1D11E, the last character in the text
  // above. Followed by "b" instead of its second half, it stands alone.
  cut.push_back(static_cast<OLECHAR>(0xD834));
  cut += Widen("b");
  // Set on the field directly and not by a property put, so the trace gets no entry for it and the
  // Get below is number 2.
  gadget_->name = cut;
  Get(disp(), "Name");
  const auto& e = session_->Trace().Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(CallTrace::Format(e[0]), "#1 Gadget \"g\".Name = \"Größe 名前 \xF0\x9D\x84\x9E\"");
  // The literal is split before each b, because b is a hex digit and would otherwise be read as
  // part of the escape in front of it.
  EXPECT_EQ(CallTrace::Format(e[1]),
            "#2 Gadget \"a\xEF\xBF\xBD"
            "b\".Name -> \"a\xEF\xBF\xBD"
            "b\"");
}

TEST_F(ObjectTest, InjectedFaultsPickCallsByOrdinalMemberAndObject) {
  // It names neither member nor object, so it picks the second call whatever that one is. Without
  // a message the code comes back as the plain HRESULT.
  FaultRule byOrdinal;
  byOrdinal.ordinal = 2;
  byOrdinal.code = E_ACCESSDENIED;
  session_->Faults().Add(byOrdinal);
  FaultRule byMember;
  byMember.member = "size";
  byMember.object = "Gadget";
  byMember.code = static_cast<HRESULT>(0x800A03EC);
  byMember.message = "The host says no";
  // One use only: the first Size call fails and the next one goes through.
  byMember.remaining = 1;
  session_->Faults().Add(byMember);
  FaultRule otherObject;
  otherObject.member = "Name";
  otherObject.object = "Widget";
  session_->Faults().Add(otherObject);

  EXPECT_TRUE(Get(disp(), "Name").ok());              // #1
  EXPECT_EQ(Get(disp(), "Name").hr, E_ACCESSDENIED);  // #2, the plain HRESULT
  auto raised = Get(disp(), "Size");                  // #3, once, as an exception
  EXPECT_EQ(raised.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(raised.scode, static_cast<HRESULT>(0x800A03EC));
  EXPECT_EQ(raised.error, "The host says no");
  EXPECT_TRUE(Get(disp(), "Size").ok());  // its one turn is used
  EXPECT_TRUE(Get(disp(), "Name").ok());  // the rule for another object does not apply
  EXPECT_TRUE(session_->Trace().Entries()[1].injected);
  EXPECT_EQ(gadget_->size, 0);
}

TEST_F(ObjectTest, ADiscardedObjectFailsEveryCallButStaysCountable) {
  Sink sink(IidOf<IGadgetEvents>());
  DWORD cookie = 0;
  ASSERT_EQ(gadget_->Point().Advise(&sink, &cookie), S_OK);
  gadget_->Discard();
  EXPECT_EQ(sink.refs, 0u);  // the host lets go of the sinks
  // Two properties and a method. All of them must report the discarded state, whatever the member
  // would otherwise make of the argument.
  for (const char* member : {"Name", "Size", "Join"}) {
    auto r = Call(disp(), member, {"x"});
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION) << member;
    EXPECT_EQ(r.scode, hr::kDiscarded) << member;
  }
  EXPECT_EQ(gadget_->Point().Advise(&sink, &cookie), CONNECT_E_CANNOTCONNECT);
  disp()->AddRef();
  // The 0 counts references held through COM. The object itself lives on, because gadget_ still
  // holds it on the host's side.
  EXPECT_EQ(disp()->Release(), 0u);
}

TEST_F(ObjectTest, TheLedgerCountsOnlyReferencesHeldThroughCom) {
  const int before = gLiveGadgets;
  {
    // Held takes over the only COM reference to the child, so the end of this block is what
    // destroys it.
    testing::Held child(Call(disp(), "Child"));
    ASSERT_TRUE(child);
    EXPECT_EQ(gLiveGadgets, before + 1);
    EXPECT_EQ(session_->HeldReferences(), 1u);
    EXPECT_THAT(session_->HeldObjects(), ElementsAre("Gadget \"child\""));
    child.get()->AddRef();
    // Two references to one object make one line with a multiplier, not two lines.
    EXPECT_THAT(session_->HeldObjects(), ElementsAre("Gadget \"child\" x2"));
    child.get()->Release();
  }
  // The caller let go and the host kept nothing: the object is gone.
  EXPECT_EQ(session_->HeldReferences(), 0u);
  EXPECT_EQ(gLiveGadgets, before);
  // The host's own references do not count.
  Ref<Gadget> extra = gadget_;
  // The copied Ref keeps the gadget alive just as well, but the ledger leaves it out, since it is
  // not a reference an add-in took.
  EXPECT_EQ(session_->HeldReferences(), 0u);
}

class ConnectionPointTest : public ObjectTest {
 protected:
  Sink sink_{IidOf<IGadgetEvents>()};
  // Returns the point with a reference that the caller must release, or null if there is none for
  // the IID. The container is released here, so the point has to stay valid without it.
  IConnectionPoint* Find(const IID& iid) {
    IConnectionPointContainer* cpc = nullptr;
    EXPECT_EQ(
        disp()->QueryInterface(IidOf<IConnectionPointContainer>(), reinterpret_cast<void**>(&cpc)),
        S_OK);
    IConnectionPoint* cp = nullptr;
    cpc->FindConnectionPoint(iid, &cp);
    cpc->Release();
    return cp;
  }
  // Raises event 1 with the arguments as Automation orders them, the last one first. The flag in
  // args[0] points at the caller's variable, so whatever a sink writes is seen there.
  void RaiseClick(VARIANT_BOOL& cancel) {
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    V_VT(&args[0]) = VT_BOOL | VT_BYREF;
    V_BOOLREF(&args[0]) = &cancel;
    V_VT(&args[1]) = VT_I4;
    V_I4(&args[1]) = 5;
    gadget_->Point().Raise(1, args);
  }
};

TEST_F(ConnectionPointTest, AdviseAsksTheSinkForTheEventInterface) {
  IConnectionPoint* cp = Find(IidOf<IGadgetEvents>());
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(Find(IidOf<IOther>()), nullptr);
  Sink wrong(IidOf<IOther>());
  DWORD cookie = 0;
  // The sink does not answer the event interface, so the connection is refused; the next line
  // shows that the attempt kept no reference to it.
  EXPECT_EQ(cp->Advise(&wrong, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(wrong.refs, 0u);
  Sink right(IidOf<IGadgetEvents>());
  ASSERT_EQ(cp->Advise(&right, &cookie), S_OK);
  EXPECT_EQ(right.refs, 1u);
  EXPECT_EQ(cp->Unadvise(cookie), S_OK);
  // The cookie was used up by the first Unadvise, so the second finds no connection.
  EXPECT_EQ(cp->Unadvise(cookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(right.refs, 0u);
  EXPECT_EQ(session_->HeldReferences(), 1u);  // the point itself, held by this "add-in"
  cp->Release();
  EXPECT_EQ(session_->HeldReferences(), 0u);
}

TEST_F(ConnectionPointTest, EventsGoToEverySinkLastArgumentFirstAndByRefValuesCarryOver) {
  Sink first(IidOf<IGadgetEvents>()), second(IidOf<IGadgetEvents>()), third(IidOf<IGadgetEvents>());
  DWORD c1 = 0, c2 = 0, c3 = 0;
  gadget_->Point().Advise(&first, &c1);
  gadget_->Point().Advise(&second, &c2);
  gadget_->Point().Advise(&third, &c3);
  std::vector<std::string> failures;
  // Collects the reports about failing sinks. The event has no other way to tell, as the remaining
  // sinks are still called.
  session_->SetEventFailureHandler([&](const std::string& t) { failures.push_back(t); });
  first.setCancel = true;
  first.result = E_FAIL;  // a failing sink does not stop the others
  // The second sink unadvises the third while the event is on its way.
  second.onCall = [&] { gadget_->Point().Unadvise(c3); };
  VARIANT_BOOL cancel = VARIANT_FALSE;
  RaiseClick(cancel);
  // It ran first, so it was given the flag while it was still False; the text is recorded before
  // the sink sets it.
  EXPECT_THAT(first.calls, ElementsAre("1: &False 5"));
  EXPECT_THAT(second.calls, ElementsAre("1: &True 5"));  // sees the first sink's cancel
  // The connection was removed before its turn came, so it must not be called, although it was
  // connected when the event began.
  EXPECT_TRUE(third.calls.empty());
  EXPECT_EQ(cancel, VARIANT_TRUE);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], ::testing::HasSubstr("0x80004005"));
  // The first and second sinks are still connected at this point; the third has already been let
  // go.
  gadget_->Point().DropSinks();
  EXPECT_EQ(first.refs + second.refs + third.refs, 0u);
}

// Every entry a host object offers can be made to fail: only the picked call of that entry,
// with the rule's code, handing out nothing and keeping nothing; the calls before and after
// it, and the other entries' calls, go ahead.
TEST_F(ConnectionPointTest, EveryEntryCanBeFailedAtItsOwnCallNumber) {
  struct Case {
    FaultGate gate;
    std::string member;  // what a rule names for this entry
    // Makes one call of the entry; its HRESULT.
    std::function<HRESULT()> call;
  };
  // Each function undoes what it did, because it runs three times per entry and the checks at the
  // end of a round expect no reference left over.
  const std::vector<Case> cases = {
      {FaultGate::kQueryInterface, "IDispatch",
       [this] {
         void* p = nullptr;
         const HRESULT h = disp()->QueryInterface(IidOf<IDispatch>(), &p);
         if (p) static_cast<IUnknown*>(p)->Release();
         return h;
       }},
      {FaultGate::kGetIDsOfNames, "Size",
       [this] {
         WString name = Widen("size");
         LPOLESTR names[] = {name.data()};
         // A value other than DISPID_UNKNOWN, so that the check below proves a failed lookup wrote
         // to it.
         DISPID id = 7;
         const HRESULT h = disp()->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
         if (FAILED(h)) {
           EXPECT_EQ(id, DISPID_UNKNOWN);
         }
         return h;
       }},
      {FaultGate::kFindConnectionPoint, "IGadgetEvents",
       [this] {
         IConnectionPointContainer* cpc = nullptr;
         // This query passes a gate of its own. It must succeed even while the rule is set, since
         // the rule is for FindConnectionPoint only.
         EXPECT_EQ(disp()->QueryInterface(IidOf<IConnectionPointContainer>(),
                                          reinterpret_cast<void**>(&cpc)),
                   S_OK);
         IConnectionPoint* cp = nullptr;
         const HRESULT h = cpc->FindConnectionPoint(IidOf<IGadgetEvents>(), &cp);
         if (cp) cp->Release();
         cpc->Release();
         return h;
       }},
      {FaultGate::kAdvise, "IGadgetEvents",
       [this] {
         DWORD cookie = 0;
         const HRESULT h = gadget_->Point().Advise(&sink_, &cookie);
         if (SUCCEEDED(h)) gadget_->Point().Unadvise(cookie);
         return h;
       }},
      {FaultGate::kUnadvise, "IGadgetEvents",
       [this] {
         DWORD cookie = 0;
         // Connecting has to work although the rule is set, which shows that Advise and Unadvise
         // are failed separately.
         EXPECT_EQ(gadget_->Point().Advise(&sink_, &cookie), S_OK);
         const HRESULT h = gadget_->Point().Unadvise(cookie);
         // A refused Unadvise leaves the sink connected; the host lets go of it later.
         if (FAILED(h)) gadget_->Point().DropSinks();
         return h;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GateName(c.gate)));
    session_->Faults().Clear();
    FaultRule rule;
    rule.gate = c.gate;
    rule.member = c.member;
    rule.code = E_ACCESSDENIED;
    std::vector<uint64_t> seen;
    // One call may pass several gates on its way, so only the numbers of the gate under test are
    // noted.
    session_->SetGateListener([&](const Session::GateCall& call, bool) {
      if (call.gate == c.gate) seen.push_back(call.ordinal);
    });
    ASSERT_EQ(c.call(), S_OK);  // finds the entry's next number
    ASSERT_FALSE(seen.empty());
    // If the first run ended at number 4, the rule is set for 5. So the second run fails and the
    // third, past that number, succeeds again.
    rule.ordinal = seen.back() + 1;
    session_->Faults().Add(rule);
    EXPECT_EQ(c.call(), E_ACCESSDENIED);
    EXPECT_EQ(c.call(), S_OK);
    // Invoke keeps its own numbering, untouched by the other entries.
    EXPECT_TRUE(Get(disp(), "Name").ok());
    EXPECT_EQ(session_->HeldReferences(), 0u);
    EXPECT_EQ(sink_.refs, 0u);
  }
  // The listener refers to locals of the loop, so it is taken off before the fixture is torn down.
  session_->SetGateListener({});
}

TEST_F(ObjectTest, AQueryInterfaceThatWouldFailAnywayIsNoCallToFail) {
  FaultRule rule;
  rule.gate = FaultGate::kQueryInterface;
  // The rule waits for the first numbered query. The refused one for IOther takes no number, so
  // the query for IGadget further down is the one that gets hit.
  rule.ordinal = 1;
  session_->Faults().Add(rule);
  void* p = nullptr;
  EXPECT_EQ(disp()->QueryInterface(IidOf<IOther>(), &p), E_NOINTERFACE);
  // The host asking its own objects who they are is never failed either.
  EXPECT_EQ(HostObject::FromUnknown(disp()), gadget_.get());
  // The rule sets no code, so this is the failure a rule gives by default.
  EXPECT_EQ(disp()->QueryInterface(IidOf<IGadget>(), &p), E_FAIL);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(session_->HeldReferences(), 0u);
}

}  // namespace
}  // namespace mev::hostsim
