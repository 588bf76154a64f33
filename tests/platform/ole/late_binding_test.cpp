/*
 * Calls an IDispatch object by member name, through the Dispatch wrapper and through the free
 * functions, and checks what reached the callee as well as what came back. TestDispatch is the
 * callee: it resolves the name, notes how the arguments arrived and then answers, so a test reads
 * the returned value first and the record in calls afterwards. The record grows in call order,
 * which is why tests index it by position. The later tests turn to failures: a filled exception
 * record, a bare error code and an empty wrapper raise different exceptions or codes.
 */
#include "platform/ole/late_binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/ole/com_object.h"
#include "platform/ole/exceptions.h"
#include "tests/platform/ole/test_support.h"

namespace mev {
namespace {

using test::U8;

// A failure code from the interface-defined facility, whose meaning belongs to the callee. Invoke
// returns DISP_E_EXCEPTION, so an error with this code can have come only from the scode of the
// exception record.
const HRESULT kHostCode = static_cast<HRESULT>(0x80040201);

// The callee's own rendering of an argument, independent of the system's variant coercion.
WideString Show(const OleVariant& argument) {
  // Takes away a by-reference layer first, so that the switch sees the plain type and can read the
  // union member that belongs to it.
  const OleVariant value = argument.Value();
  switch (value.Type()) {
    case VT_BSTR:
      return BstrToWide(value.get()->bstrVal);
    case VT_I4:
      return ToWide(std::to_string(value.get()->lVal));
    case VT_ERROR:
      // VT_ERROR can carry various codes; the one that stands for an omitted argument is told
      // apart from real errors here.
      return value.IsMissing() ? WideString(OLESTR("<missing>")) : WideString(OLESTR("<error>"));
    default:
      return WideString(OLESTR("<other>"));
  }
}

// A scriptable object as a host offers one: it resolves names, records every call as it
// arrived and answers a few members.
class TestDispatch : public ComObject<TestDispatch, IDispatch> {
 public:
  // Positive ids keep clear of 0, which is DISPID_VALUE, and of the negative ids that automation
  // reserves, such as DISPID_UNKNOWN and DISPID_PROPERTYPUT.
  enum : DISPID { kName = 1, kConcat = 2, kTwice = 3, kFail = 4, kRefuse = 5, kItem = 6 };

  struct Received {
    DISPID id;
    WORD flags;
    std::vector<VARTYPE> rawTypes;  // as they arrived: last argument first
    std::vector<DISPID> named;
    // Tells whether the caller supplied a place for a result; a property put is expected to supply
    // none.
    bool hadResult;
  };

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) noexcept override {
    // Automation lets a caller ask for parameter names along with the member's name; this object
    // takes a single name per request.
    if (count != 1) return E_INVALIDARG;
    std::string asked = U8(names[0]);
    // Counted under the spelling that was asked for, before lower-casing, and for unknown names
    // too. The caching test reads lookups["Name"], not "name".
    ++lookups[asked];
    // Makes the lookup ignore case: "Concat" becomes "concat" and finds id 2. The lambda takes
    // unsigned char because std::tolower is undefined for negative char values.
    std::transform(asked.begin(), asked.end(), asked.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::map<std::string, DISPID> kMembers = {{"name", kName},     {"concat", kConcat},
                                                           {"twice", kTwice},   {"fail", kFail},
                                                           {"refuse", kRefuse}, {"item", kItem}};
    auto found = kMembers.find(asked);
    if (found == kMembers.end()) {
      ids[0] = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    ids[0] = found->second;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excep,
                                   UINT* argError) noexcept override {
    // The method is noexcept and a COM caller expects an HRESULT, so an exception that got out
    // would end the program; the handler below turns it into E_UNEXPECTED.
    try {
      // The record is stored before any check of id or flags, so a call that is refused further
      // down still shows up in calls.
      Received r{id, flags, {}, {}, result != nullptr};
      for (UINT i = 0; i < params->cArgs; ++i) r.rawTypes.push_back(params->rgvarg[i].vt);
      for (UINT i = 0; i < params->cNamedArgs; ++i) r.named.push_back(params->rgdispidNamedArgs[i]);
      calls.push_back(r);
      // Arguments lie in rgvarg last first. With four of them, arg(0) reads rgvarg[3] and arg(3)
      // reads rgvarg[0]; declared must be below cArgs. The result is a copy, but a copy of a
      // reference still writes to the caller's variable.
      auto arg = [&](UINT declared) {  // a positional argument by its declared position
        return OleVariant(params->rgvarg[params->cArgs - 1 - declared]);
      };
      const bool isPut = flags == DISPATCH_PROPERTYPUT || flags == DISPATCH_PROPERTYPUTREF;
      // A put has to mark its new value as a named argument with DISPID_PROPERTYPUT; without the
      // mark the value could not be told from an index.
      if (isPut && (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        return DISP_E_PARAMNOTFOUND;
      switch (id) {
        case kName:
          if (isPut) {
            // Value() stores a plain value, because a reference kept here would point at the
            // caller's variable after the call has ended.
            name = OleVariant(params->rgvarg[0]).Value();
            return S_OK;
          }
          if (flags != DISPATCH_PROPERTYGET) return DISP_E_MEMBERNOTFOUND;
          *OleVariantSlot(result) = OleVariant(name).Detach();  // a copy
          return S_OK;
        // Reading an index that was never put creates an empty entry for it, as std::map's
        // operator[] does, and returns empty text.
        case kItem: {
          if (isPut) {
            // The value is in rgvarg[0] and the index in rgvarg[1]: Put("Item", 3, "three") stores
            // "three" under 3.
            items[OleVariant(params->rgvarg[1]).ToInt32()] = Show(OleVariant(params->rgvarg[0]));
            return S_OK;
          }
          *OleVariantSlot(result) = OleVariant(items[arg(0).ToInt32()]).Detach();
          return S_OK;
        }
        case kConcat: {
          if (flags != DISPATCH_METHOD) return DISP_E_MEMBERNOTFOUND;
          WideString joined;
          for (UINT i = 0; i < params->cArgs; ++i) {
            if (i) joined += OLESTR("|");
            joined += Show(arg(i));
          }
          *OleVariantSlot(result) = OleVariant(joined).Detach();
          return S_OK;
        }
        case kTwice: {  // Twice(var Number, var Text)
          OleVariant number = arg(0);
          // Reads lVal without coercion, so the first argument has to hold or refer to a VT_I4.
          // SetValue then writes through the reference: 21 becomes 42 in the caller's variable.
          number.SetValue(number.Value().get()->lVal * 2);
          // arg(1) is a temporary, so this write lasts only because the argument is a reference to
          // the caller's variant.
          arg(1).SetValue(OLESTR("changed by the callee"));
          return S_OK;
        }
        case kFail:
          *excep = EXCEPINFO{};
          // Both strings pass to the caller with the record, and the caller has to free them.
          excep->bstrSource = SysAllocString(OLESTR("TestHost.Application"));
          excep->bstrDescription = SysAllocString(OLESTR("The object is gone"));
          excep->scode = kHostCode;
          // This return code is what tells the caller to look into the exception record; the codes
          // returned by the other branches stand for themselves.
          return DISP_E_EXCEPTION;
        case kRefuse:
          *argError = 0;
          return DISP_E_TYPEMISMATCH;
        default:
          return DISP_E_MEMBERNOTFOUND;
      }
    } catch (...) {
      return E_UNEXPECTED;
    }
  }

  static VARIANT* OleVariantSlot(VARIANT* result) {
    // Thrown inside Invoke's try block, so a caller that passes no result slot gets E_UNEXPECTED
    // from the members that need one.
    if (!result) throw EOleSysError(E_POINTER);
    return result;
  }

  std::map<std::string, int> lookups;
  std::vector<Received> calls;
  // Held as a variant, so a get gives back the type that was put: 7 stays a VT_I4, and an object
  // can be stored as well.
  OleVariant name;
  std::map<int, WideString> items;
};

class LateBindingTest : public testing::Test {
 protected:
  // Has to stay above host_, since members are initialised in declaration order and host_ is built
  // from this pointer.
  ComPtr<TestDispatch> object_ = MakeComObject<TestDispatch>();
  Dispatch host_{ComPtr<IDispatch>(object_.get())};
};

TEST_F(LateBindingTest, PassesArgumentsLastFirstAndTheCalleeSeesDeclarationOrder) {
  const OleVariant result = host_.Call("Concat", OLESTR("first"), 2, "third", 4);
  EXPECT_EQ(U8(result.ToWideString()), "first|2|third|4");
  ASSERT_EQ(object_->calls.size(), 1u);
  const auto& call = object_->calls[0];
  EXPECT_EQ(call.flags, DISPATCH_METHOD);
  EXPECT_TRUE(call.named.empty());
  // The types read backwards: 4, "third", 2, "first". The joined text above is in declared order
  // because the callee turned the list round again.
  EXPECT_EQ(call.rawTypes, (std::vector<VARTYPE>{VT_I4, VT_BSTR, VT_I4, VT_BSTR}));
  EXPECT_TRUE(call.hadResult);
}

TEST_F(LateBindingTest, OmittedArgumentsTravelAsTheMissingValue) {
  EXPECT_EQ(U8(host_.Call("Concat", "a", OleVariant::Missing(), "c").ToWideString()),
            "a|<missing>|c");
  // The omitted argument is the middle one of three, so its index is 1 from either end.
  EXPECT_EQ(object_->calls[0].rawTypes[1], VT_ERROR);
}

TEST_F(LateBindingTest, PropertyPutSendsTheValueAsTheNamedPutArgument) {
  host_.Put("Name", "Custom 2");
  ASSERT_EQ(object_->calls.size(), 1u);
  EXPECT_EQ(object_->calls[0].flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(object_->calls[0].named, std::vector<DISPID>{DISPID_PROPERTYPUT});
  // A put has no value to return, so no result slot is passed, unlike the method call in the first
  // test.
  EXPECT_FALSE(object_->calls[0].hadResult);
  EXPECT_EQ(U8(Show(host_.Get("Name"))), "Custom 2");
  EXPECT_EQ(object_->calls[1].flags, DISPATCH_PROPERTYGET);
  host_.PutRef("Name", ComPtr<IDispatch>(object_.get()));  // an object by reference
  EXPECT_EQ(object_->calls[2].flags, DISPATCH_PROPERTYPUTREF);
  EXPECT_EQ(object_->calls[2].named, std::vector<DISPID>{DISPID_PROPERTYPUT});
  EXPECT_EQ(object_->calls[2].rawTypes, std::vector<VARTYPE>{VT_DISPATCH});
  object_->name.Clear();  // the object held itself
}

TEST_F(LateBindingTest, IndexedPutPutsTheValueFirstAndTheIndicesAfterIt) {
  host_.Put("Item", 3, OLESTR("three"));
  host_.Put("Item", 4, OLESTR("four"));
  // Put takes the index before the value, but the value leads in the array: text first, then the
  // number.
  EXPECT_EQ(object_->calls[0].rawTypes, (std::vector<VARTYPE>{VT_BSTR, VT_I4}));
  EXPECT_EQ(U8(host_.Get("Item", 3).ToWideString()), "three");
  EXPECT_EQ(U8(host_.Get("Item", 4).ToWideString()), "four");
}

TEST_F(LateBindingTest, ByReferenceArgumentsComeBackChanged) {
  OleVariant number(21);
  OleVariant text(OLESTR("unchanged"));
  host_.Call("Twice", ByRef(number), ByRef(text));
  // A plain variant passed with ByRef travels as a reference to the whole variant, which leaves
  // the callee free to change its type as well as its value.
  EXPECT_EQ(object_->calls[0].rawTypes,
            (std::vector<VARTYPE>{VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT}));
  EXPECT_EQ(number.Type(), VT_I4);
  EXPECT_EQ(number.ToInt32(), 42);
  EXPECT_EQ(U8(text.ToWideString()), "changed by the callee");
}

TEST_F(LateBindingTest, AnArgumentThatIsAlreadyAReferenceIsPassedAsItIs) {
  // A sink forwarding its caller's "var" argument: the callee writes the original.
  LONG original = 5;
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BYREF | VT_I4;
  raw.plVal = &original;
  OleVariant forwarded(raw);
  OleVariant text;
  host_.Call("Twice", ByRef(forwarded), ByRef(text));
  // With two arguments, index 1 is the first declared one. It keeps its own VT_BYREF | VT_I4 type
  // instead of being wrapped in a second reference, so doubling 5 writes 10 straight into
  // original.
  EXPECT_EQ(object_->calls[0].rawTypes[1], VT_BYREF | VT_I4);
  EXPECT_EQ(original, 10);
  EXPECT_EQ(U8(text.ToWideString()), "changed by the callee");
}

TEST_F(LateBindingTest, ResolvesEachNameOncePerWrapper) {
  host_.Put("Name", "x");
  (void)host_.Get("Name");
  (void)host_.Get("Name");
  // One put and two gets have gone through host_ by now, with a single lookup between them.
  EXPECT_EQ(object_->lookups["Name"], 1);
  const Dispatch copy = host_;  // copies share what was resolved
  (void)copy.Get("Name");
  EXPECT_EQ(object_->lookups["Name"], 1);
  EXPECT_EQ(host_.IdOf(OLESTR("Name")), TestDispatch::kName);
  Dispatch other{ComPtr<IDispatch>(object_.get())};  // a new wrapper resolves again
  (void)other.Get("Name");
  // One lookup from host_ and one from other. That it is not 3 also shows that IdOf above answered
  // from the resolved names.
  EXPECT_EQ(object_->lookups["Name"], 2);
  // The free functions resolve on every call: no table outlives the object it describes.
  (void)GetProperty(object_.get(), "Name");
  (void)GetProperty(object_.get(), "Name");
  EXPECT_EQ(object_->lookups["Name"], 4);
}

TEST_F(LateBindingTest, FreeFunctionsGetPutAndCall) {
  PutProperty(object_.get(), OLESTR("Name"), 7);
  // The same name is passed as wide text, as a std::string and as a narrow literal across these
  // calls; all of these forms have to reach the same member.
  const OleVariant name = GetProperty(object_.get(), std::string("Name"));
  EXPECT_EQ(name.Type(), VT_I4);
  EXPECT_EQ(name.ToInt32(), 7);
  EXPECT_EQ(U8(CallMethod(object_.get(), "Concat", 1, 2).ToWideString()), "1|2");
}

TEST_F(LateBindingTest, FailuresRaiseWithTheCalleesReport) {
  try {
    host_.Call("Fail");
    ADD_FAILURE() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_EQ(U8(e.Message()), "The object is gone");
    EXPECT_EQ(U8(e.Source()), "TestHost.Application");
    EXPECT_EQ(e.ErrorCode(), kHostCode);
  }
  // The two members fail at different stages: "Refuse" resolves and is turned down by Invoke,
  // while "NoSuchMember" already fails in GetIDsOfNames and does not reach Invoke.
  const struct {
    const char* member;
    HRESULT code;
  } cases[] = {
      {"Refuse", DISP_E_TYPEMISMATCH},
      {"NoSuchMember", DISP_E_UNKNOWNNAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    try {
      host_.Call(c.member);
      ADD_FAILURE() << "no exception";
    } catch (const EOleException&) {
      // This handler stands ahead of the one for EOleSysError, so an EOleException cannot slip
      // through as the expected plain error.
      ADD_FAILURE() << "only a callee's exception record makes an EOleException";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      // The bare code would not say which call failed, so the message has to contain the member's
      // name.
      EXPECT_NE(U8(e.Message()).find(c.member), std::string::npos) << U8(e.Message());
    }
  }
  // A method used as a property is the callee's refusal, passed on.
  try {
    (void)host_.Get("Concat");
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {
    // Get sends DISPATCH_PROPERTYGET, and kConcat accepts nothing but DISPATCH_METHOD.
    EXPECT_EQ(e.ErrorCode(), DISP_E_MEMBERNOTFOUND);
  }
}

TEST(LateBindingEmptyTest, AnEmptyWrapperRaisesInsteadOfCalling) {
  Dispatch none;
  EXPECT_FALSE(none);
  try {
    (void)none.Get("Name");
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_POINTER);
  }
  // The free function gets the null object directly and has to raise as well, not call through it.
  EXPECT_THROW(CallMethod(nullptr, "Concat"), EOleSysError);
}

}  // namespace
}  // namespace mev
