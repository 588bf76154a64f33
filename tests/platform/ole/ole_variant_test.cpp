/*
 * Exercises OleVariant over a variant's whole life: the type a C++ value is given, conversion
 * back, copy and move, object references, and raw VARIANTs handed in and out. The by-reference
 * tests build a VARIANT that points at a local variable, wrap it and check the local after
 * SetValue, since that is where a write has to land. Failed conversions are expected to raise
 * EOleSysError and to leave the target as it was. Who frees a string or releases an object is part
 * of what is tested, so the cleanup calls at the end of a test belong to its meaning.
 */
#include "platform/ole/ole_variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/ole/com_object.h"
#include "platform/ole/exceptions.h"
#include "tests/case_name.h"
#include "tests/platform/ole/test_support.h"

namespace mev {
namespace {

using test::U8;

// A dispatch object that counts the references it is given.
class Counted : public ComObject<Counted, IDispatch> {
 public:
  // The automation methods all answer E_NOTIMPL, because the tests use this object for its
  // identity and its reference count and do not call through it.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) noexcept override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) noexcept override {
    return E_NOTIMPL;
  }
  // Reads the count through the value Release returns: with one holder it goes to 2 and back, and
  // the answer is 1. The extra reference is gone again on return.
  ULONG Count() {
    AddRef();
    return Release();
  }
};

// Holds a function that makes the variant rather than the variant itself, so construction happens
// inside the running test and not while the cases are being registered.
struct TypeCase {
  const char* name;
  std::function<OleVariant()> make;
  VARTYPE type;
};

class VariantTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(VariantTypeTest, TypedConstructorsPickTheAutomationType) {
  EXPECT_EQ(GetParam().make().Type(), GetParam().type);
}

// Several cases guard against a wrong overload: bool must not become an integer, a text literal
// must not become a bool by pointer conversion, and a null object pointer keeps VT_DISPATCH
// instead of turning Empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantTypeTest,
    testing::Values(TypeCase{"Empty", [] { return OleVariant(); }, VT_EMPTY},
                    TypeCase{"Bool", [] { return OleVariant(true); }, VT_BOOL},
                    TypeCase{"Byte", [] { return OleVariant(std::uint8_t{7}); }, VT_UI1},
                    TypeCase{"Short", [] { return OleVariant(std::int16_t{-7}); }, VT_I2},
                    TypeCase{"Int", [] { return OleVariant(42); }, VT_I4},
                    TypeCase{"Unsigned", [] { return OleVariant(42u); }, VT_UI4},
                    TypeCase{"Int64", [] { return OleVariant(std::int64_t{1} << 40); }, VT_I8},
                    TypeCase{"Double", [] { return OleVariant(2.5); }, VT_R8},
                    TypeCase{"Float", [] { return OleVariant(2.5f); }, VT_R4},
                    TypeCase{"WideText", [] { return OleVariant(OLESTR("w")); }, VT_BSTR},
                    TypeCase{"AnsiText", [] { return OleVariant("a"); }, VT_BSTR},
                    TypeCase{"StdString", [] { return OleVariant(std::string("s")); }, VT_BSTR},
                    TypeCase{"NullObject",
                             [] { return OleVariant(static_cast<IDispatch*>(nullptr)); },
                             VT_DISPATCH},
                    TypeCase{"Null", [] { return OleVariant::Null(); }, VT_NULL},
                    TypeCase{"Missing", [] { return OleVariant::Missing(); }, VT_ERROR},
                    TypeCase{"Date", [] { return OleVariant::Date(45000.5); }, VT_DATE}),
    ::mev::test::CaseName());

TEST(VariantTest, ValuesComeBackThroughTheConversions) {
  // VARIANT_TRUE is -1, all sixteen bits set, and not 1; that is why the integer conversion below
  // gives -1.
  EXPECT_EQ(OleVariant(true).get()->boolVal, VARIANT_TRUE);
  EXPECT_TRUE(OleVariant(true).ToBool());
  EXPECT_FALSE(OleVariant(false).ToBool());
  EXPECT_EQ(OleVariant(true).ToInt32(), -1);  // OLE's true
  EXPECT_EQ(OleVariant(42).ToWideString(), WideString(OLESTR("42")));
  EXPECT_EQ(OleVariant("17").ToInt32(), 17);
  EXPECT_EQ(OleVariant(std::int16_t{-3}).ToInt64(), -3);
  EXPECT_DOUBLE_EQ(OleVariant(7).ToDouble(), 7.0);
  // The accented letters are written as escapes so that the test does not depend on the encoding
  // the compiler assumes for the source.
  EXPECT_EQ(OleVariant(OLESTR("\u00e9t\u00e9")).ToWideString(),
            WideString(OLESTR("\u00e9t\u00e9")));
  EXPECT_EQ(OleVariant("Standard").ToAnsiString(), "Standard");
  EXPECT_TRUE(OleVariant(5).ToBool());  // any non-zero number is true
}

TEST(VariantTest, ImpossibleConversionsRaiseTheCoercionFailure) {
  // The codes keep two kinds of failure apart. 1 << 40 is a number but exceeds the 32-bit maximum
  // of 2147483647, so it has to report overflow instead of being cut off; the other cases have no
  // meaningful conversion.
  const struct {
    const char* name;
    std::function<void()> convert;
    HRESULT code;
  } cases[] = {
      {"TextToNumber", [] { (void)OleVariant("not a number").ToInt32(); }, DISP_E_TYPEMISMATCH},
      {"TooBigForInt32", [] { (void)OleVariant(std::int64_t{1} << 40).ToInt32(); },
       DISP_E_OVERFLOW},
      {"NumberToObject", [] { (void)OleVariant(1).ToDispatch(); }, DISP_E_TYPEMISMATCH},
      {"MissingToNumber", [] { (void)OleVariant::Missing().ToInt32(); }, DISP_E_TYPEMISMATCH},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.convert();
      ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
    }
  }
}

TEST(VariantTest, CopiesAreDeepAndMovesLeaveEmpty) {
  OleVariant original(OLESTR("text"));
  OleVariant copy = original;
  // Different addresses show that the copy has its own string; two variants sharing one BSTR would
  // both free it.
  EXPECT_NE(copy.get()->bstrVal, original.get()->bstrVal);
  EXPECT_EQ(copy.ToWideString(), original.ToWideString());
  OleVariant moved = std::move(original);
  // The source has to end up Empty, or its destructor would free the string that moved now owns.
  EXPECT_TRUE(original.IsEmpty());
  EXPECT_EQ(U8(moved.ToWideString()), "text");
  OleVariant& same = moved;  // a self-assignment the compiler cannot see
  // An assignment that cleared its target before reading the source would lose the text here, as
  // both are the same variant.
  moved = same;
  EXPECT_EQ(U8(moved.ToWideString()), "text");
  copy = 3;  // a typed assignment replaces the string
  EXPECT_EQ(copy.Type(), VT_I4);
}

TEST(VariantTest, HoldsAndReleasesObjectReferences) {
  ComPtr<Counted> object = MakeComObject<Counted>();
  ASSERT_EQ(object->Count(), 1u);
  {
    OleVariant byPointer(static_cast<IDispatch*>(object.get()));
    OleVariant byComPtr(object);
    EXPECT_EQ(byComPtr.Type(), VT_DISPATCH);
    // One reference from object, one from byPointer and one from byComPtr.
    EXPECT_EQ(object->Count(), 3u);
    ComPtr<IDispatch> back = byPointer.ToDispatch();
    EXPECT_EQ(back.get(), static_cast<IDispatch*>(object.get()));
    OleVariant unknown(static_cast<IUnknown*>(object->Identity()));
    // The variant was made from an IUnknown, and ToDispatch still has to arrive at the object's
    // IDispatch.
    EXPECT_EQ(unknown.ToDispatch().get(), static_cast<IDispatch*>(object.get()));
    // back and unknown add one each to the previous 3. The pointers returned by ToDispatch inside
    // the expectations are temporaries and have released theirs already.
    EXPECT_EQ(object->Count(), 5u);
  }
  // All four holders of the inner block are gone, which leaves the reference of object itself.
  EXPECT_EQ(object->Count(), 1u);
  EXPECT_FALSE(OleVariant().ToDispatch());  // Empty is no object
}

TEST(VariantTest, MissingIsRecognisedAlsoBehindAReference) {
  EXPECT_TRUE(OleVariant::Missing().IsMissing());
  // Error and Missing are both VT_ERROR, so the code has to be compared and not just the type.
  EXPECT_FALSE(OleVariant::Error(E_FAIL).IsMissing());
  // A plain struct copy is enough because an error value owns nothing that the dying temporary
  // could free.
  VARIANT target = *OleVariant::Missing().get();
  OleVariant ref = OleVariant::RefTo(target);
  EXPECT_TRUE(ref.IsByRef());
  EXPECT_TRUE(ref.IsMissing());
  EXPECT_EQ(ref.ValueType(), VT_ERROR);
}

// By-reference access: what a sink or a callee sees for a "var" argument.
TEST(VariantByRefTest, ReadsAndWritesATypedReference) {
  // The storage belongs to the test, as a caller's variable would. The variants below merely point
  // at it, so raw needs no VariantClear.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BYREF | VT_BOOL;
  raw.pboolVal = &cancel;
  OleVariant ref(raw);  // a copy of a reference is the same reference
  EXPECT_TRUE(ref.IsByRef());
  EXPECT_EQ(ref.ValueType(), VT_BOOL);
  EXPECT_FALSE(ref.ToBool());
  ref.SetValue(true);
  // SetValue converted the bool to the OLE form and wrote it through pboolVal, so the local
  // variable itself has changed.
  EXPECT_EQ(cancel, VARIANT_TRUE);
  EXPECT_EQ(ref.Type(), VT_BYREF | VT_BOOL);  // still the reference
  ref.SetValue(0);                            // converted to the referenced type
  EXPECT_EQ(cancel, VARIANT_FALSE);
  OleVariant plain = ref.Value();
  EXPECT_FALSE(plain.IsByRef());
  plain.SetValue(true);
  EXPECT_EQ(cancel, VARIANT_FALSE);  // the plain copy is detached from the caller
}

TEST(VariantByRefTest, WritingAReferencedStringReplacesTheCallersString) {
  BSTR text = SysAllocString(OLESTR("old"));
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BYREF | VT_BSTR;
  raw.pbstrVal = &text;
  OleVariant ref(raw);
  EXPECT_EQ(U8(ref.ToWideString()), "old");
  ref.SetValue(OLESTR("new"));  // the old string is freed (a leak shows under the sanitizer)
  EXPECT_EQ(U8(text), "new");
  // The referenced type decides the form: the number 12 is stored as the text "12", and text does
  // not turn into a number.
  ref.SetValue(12);
  EXPECT_EQ(U8(text), "12");
  // The string behind text has been replaced twice, but it still belongs to the caller, who frees
  // the current one.
  SysFreeString(text);
}

TEST(VariantByRefTest, AFailedConversionLeavesTheReferentUnchanged) {
  LONG count = 5;
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BYREF | VT_I4;
  raw.plVal = &count;
  OleVariant ref(raw);
  ref.SetValue("12");
  EXPECT_EQ(count, 12);
  // The conversion has to succeed before anything is written, so the 12 from the previous write
  // survives the failure.
  EXPECT_THROW(ref.SetValue("twelve"), EOleSysError);
  EXPECT_EQ(count, 12);
}

// A "var" argument of type Currency's big sibling: the caller's DECIMAL takes the value.
TEST(VariantByRefTest, ADecimalReferentTakesTheConvertedValue) {
  DECIMAL amount{};
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BYREF | VT_DECIMAL;
  raw.pdecVal = &amount;
  OleVariant ref(raw);
  ref.SetValue(OLESTR("12.25"));
  // A DECIMAL is a whole number with a decimal scale: 12.25 is held as 1225 with scale 2.
  EXPECT_EQ(amount.Lo64, 1225u);
  EXPECT_EQ(amount.scale, 2);
  EXPECT_EQ(amount.sign, 0);
  EXPECT_EQ(ref.ValueType(), VT_DECIMAL);
  EXPECT_EQ(ref.ToInt32(), 12);
  ref.SetValue(-3);
  // The sign is kept apart from the magnitude, so -3 is 3 with DECIMAL_NEG and not a two's
  // complement value.
  EXPECT_EQ(amount.Lo64, 3u);
  EXPECT_EQ(amount.sign, DECIMAL_NEG);
  EXPECT_THROW(ref.SetValue(OLESTR("a lot")), EOleSysError);
  EXPECT_EQ(amount.Lo64, 3u);
}

TEST(VariantByRefTest, AVariantReferentTakesAnyValue) {
  VARIANT target;
  VariantInit(&target);
  OleVariant ref = OleVariant::RefTo(target);
  // A referenced VARIANT has no fixed type to convert to, so it takes the type of the value: VT_I4
  // here and VT_BSTR after the next write.
  ref.SetValue(5);
  EXPECT_EQ(target.vt, VT_I4);
  EXPECT_EQ(target.lVal, 5);
  ref.SetValue(OLESTR("five"));
  EXPECT_EQ(target.vt, VT_BSTR);
  EXPECT_EQ(U8(target.bstrVal), "five");
  ref.SetValue(ref);  // the value of the reference itself: reads first, then writes
  EXPECT_EQ(U8(target.bstrVal), "five");
  // The reference does not own its target, so the last string stored there has to be cleared by
  // the test.
  VariantClear(&target);
}

TEST(VariantByRefTest, AReferenceToItselfIsRefusedNotFollowedForever) {
  VARIANT loop;
  VariantInit(&loop);
  loop.vt = VT_BYREF | VT_VARIANT;
  // Following pvarVal leads back to the same VARIANT, so a loop that goes on until it meets a
  // plain value would not end. Reading, writing and Value() are checked separately below.
  loop.pvarVal = &loop;
  OleVariant ref(loop);
  EXPECT_THROW((void)ref.ToInt32(), EOleSysError);
  EXPECT_THROW(ref.SetValue(1), EOleSysError);
  EXPECT_THROW((void)ref.Value(), EOleSysError);
}

TEST(VariantTest, AttachAndDetachMoveOwnership) {
  VARIANT raw;
  VariantInit(&raw);
  raw.vt = VT_BSTR;
  raw.bstrVal = SysAllocString(OLESTR("owned"));
  OleVariant v;
  v.Attach(raw);
  // Attach takes the string over and empties the source, so a later clear of raw cannot free it a
  // second time.
  EXPECT_EQ(raw.vt, VT_EMPTY);
  VARIANT back = v.Detach();
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(U8(back.bstrVal), "owned");
  // After Detach the string belongs to back alone, and v will not free it any more.
  VariantClear(&back);
  OleVariant out(1);
  VARIANT* slot = out.put();  // cleared first
  EXPECT_EQ(slot->vt, VT_EMPTY);
}

}  // namespace
}  // namespace mev
