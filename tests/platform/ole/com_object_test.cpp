/*
 * Exercises ComObject, the template that gives a class its reference count and a QueryInterface
 * driven by the entries in its template arguments. Small classes each list a different mix of
 * plain, AliasIid and ExactIid entries. The tests query them through Identity() and compare the
 * returned pointers, results and counts. Query hands back a counted reference on success, so the
 * tests pair it with a Release. The lifetime tests share gDestroyed, which destructors raise and
 * those tests zero before use.
 */
#include "platform/ole/com_object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/platform/ole/test_support.h"

// Interfaces of the tests' own.
struct ITestPing : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Ping() = 0;
};
MEV_DEFINE_IID(ITestPing, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c001")
struct ITestPing2 : ITestPing {
  virtual HRESULT STDMETHODCALLTYPE PingTwice() = 0;
};
MEV_DEFINE_IID(ITestPing2, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c007")
struct ITestEvents : IDispatch {};  // a dispatch interface
MEV_DEFINE_IID(ITestEvents, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c002")
struct ITestAlias;  // only an IID, answered with the object's IDispatch
MEV_DEFINE_IID(ITestAlias, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c003")
struct ITestMoreEvents : IDispatch {};
MEV_DEFINE_IID(ITestMoreEvents, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c006")
struct ITestNever : IUnknown {};
// No class below lists this interface, so a query for it fails unless the object answers for it
// itself, as WithExtra can.
MEV_DEFINE_IID(ITestNever, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c004")
struct ITestExtra : IUnknown {};
MEV_DEFINE_IID(ITestExtra, "6c1f2a10-93a2-4f51-9b47-0d0ae2b1c005")

namespace mev {
namespace {

// Derives from its parameter because these overrides have to sit on top of the ComObject whose
// IDispatch methods are still pure.
template <class Base>
class DispatchStub : public Base {
 public:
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
};

// Starts with a non-null marker in out, so a failing QueryInterface that forgets to clear its
// result is noticed. On success the caller owns one reference and has to release it. The void
// pointer may only be cast to the interface asked for, or to a base at its start.
void* Query(IUnknown* object, REFIID iid, HRESULT expected) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(iid, &out), expected);
  if (FAILED(expected)) {
    EXPECT_EQ(out, nullptr) << "a failed query must clear the result";
  }
  return out;
}

// Raised by the destructors of Multi and SelfTouching. Other tests destroy Multi objects too, so a
// test that reads it sets it to 0 first.
int gDestroyed = 0;

// Answers ITestPing and ITestEvents (and, through them, IUnknown and IDispatch) and the alias.
class Multi : public DispatchStub<
                  ComObject<Multi, ITestPing, ITestEvents, AliasIid<ITestAlias, ITestEvents>>> {
 public:
  HRESULT STDMETHODCALLTYPE Ping() noexcept override { return S_FALSE; }
  ~Multi() override { ++gDestroyed; }
};

// A dispatch interface answered by its own IID only, never as IDispatch.
class ExactOnly : public DispatchStub<ComObject<ExactOnly, ExactIid<ITestEvents>>> {};

// Two dispatch interfaces served by one IDispatch implementation, neither answered as
// IDispatch: the shape of a sink for two event interfaces.
class TwoFaces : public ComObject<TwoFaces, ExactIid<ITestEvents>, ExactIid<ITestMoreEvents>> {
 public:
  // 7 is a marker: seeing it through both event interfaces shows that each face reaches this one
  // override.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    *count = 7;
    return S_OK;
  }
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
};

// A later version of an interface, answering the earlier one too.
class Versioned : public ComObject<Versioned, ITestPing2, AliasIid<ITestPing, ITestPing2>> {
 public:
  HRESULT STDMETHODCALLTYPE Ping() noexcept override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE PingTwice() noexcept override { return S_OK; }
};

TEST(ComObjectTest, AnIntermediateBaseIsAnsweredThroughItsAlias) {
  ComPtr<Versioned> object = MakeComObject<Versioned>();
  auto* older = static_cast<ITestPing*>(Query(object->Identity(), IidOf<ITestPing>(), S_OK));
  EXPECT_EQ(older, static_cast<ITestPing*>(object.get()));
  EXPECT_EQ(older->Ping(), S_FALSE);
  older->Release();
  static_cast<IUnknown*>(Query(object->Identity(), IidOf<ITestPing2>(), S_OK))->Release();
}

// An IID known at run time only.
class WithExtra : public ComObject<WithExtra, ITestPing, ITestExtra> {
 public:
  explicit WithExtra(bool answer) : answer_(answer) {}
  HRESULT STDMETHODCALLTYPE Ping() noexcept override { return S_OK; }
  // Returns an uncounted pointer. The test releases the query's result once, so the matching
  // AddRef has to happen in QueryInterface. The cast picks one of two IUnknown bases; ITestNever
  // adds no methods, so the IUnknown slots at the start of ITestPing are enough for a caller.
  void* QueryExtraInterface(REFIID iid) noexcept {
    return answer_ && test::SameGuid(iid, IidOf<ITestNever>()) ? static_cast<ITestPing*>(this)
                                                               : nullptr;
  }

 private:
  bool answer_;
};

TEST(ComObjectTest, AnswersTheListedInterfacesAndTheirBases) {
  ComPtr<Multi> object = MakeComObject<Multi>();
  IUnknown* identity = object->Identity();
  struct {
    const char* name;
    const IID& iid;
    // Each interface base has its own place in the object, so the casts below select the base
    // before the conversion to void*. Without them the address of the whole object would be
    // stored.
    void* expected;
  } cases[] = {
      {"IUnknown", IidOf<IUnknown>(), identity},
      {"ITestPing", IidOf<ITestPing>(), static_cast<ITestPing*>(object.get())},
      {"ITestEvents", IidOf<ITestEvents>(), static_cast<ITestEvents*>(object.get())},
      {"IDispatch", IidOf<IDispatch>(),
       static_cast<IDispatch*>(static_cast<ITestEvents*>(object.get()))},
      {"Alias", IidOf<ITestAlias>(), static_cast<ITestEvents*>(object.get())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* out = Query(identity, c.iid, S_OK);
    EXPECT_EQ(out, c.expected);
    // Every interface leads back to the same identity.
    auto* asUnknown = static_cast<IUnknown*>(out);
    // Query took one reference for out and now takes another for identity. The two releases that
    // follow return them, so the count is the same at the start of each round.
    EXPECT_EQ(Query(asUnknown, IidOf<IUnknown>(), S_OK), identity);
    asUnknown->Release();
    identity->Release();
  }
  Query(identity, IidOf<ITestNever>(), E_NOINTERFACE);
  EXPECT_EQ(identity->QueryInterface(IidOf<IUnknown>(), nullptr), E_POINTER);
  EXPECT_EQ(object->Ping(), S_FALSE);
}

TEST(ComObjectTest, TwoDispatchFacesShareOneImplementationAndOneIdentity) {
  ComPtr<TwoFaces> object = MakeComObject<TwoFaces>();
  IUnknown* identity = object->Identity();
  for (const IID* iid : {&IidOf<ITestEvents>(), &IidOf<ITestMoreEvents>()}) {
    auto* face = static_cast<IDispatch*>(Query(identity, *iid, S_OK));
    UINT count = 0;
    EXPECT_EQ(face->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(Query(face, IidOf<IUnknown>(), S_OK), identity);
    identity->Release();
    face->Release();
  }
  Query(identity, IidOf<IDispatch>(), E_NOINTERFACE);
  // This also proves that the loop was balanced: with only the ComPtr's reference left, AddRef
  // goes from 1 to 2.
  EXPECT_EQ(identity->AddRef(), 2u);  // one count for the whole object
  EXPECT_EQ(identity->Release(), 1u);
}

TEST(ComObjectTest, AnExactEntryDoesNotAnswerIDispatch) {
  ComPtr<ExactOnly> object = MakeComObject<ExactOnly>();
  static_cast<IUnknown*>(Query(object->Identity(), IidOf<ITestEvents>(), S_OK))->Release();
  Query(object->Identity(), IidOf<IDispatch>(), E_NOINTERFACE);
}

TEST(ComObjectTest, AsksTheObjectForIidsOutsideItsTable) {
  ComPtr<WithExtra> yes = MakeComObject<WithExtra>(true);
  static_cast<IUnknown*>(Query(yes->Identity(), IidOf<ITestNever>(), S_OK))->Release();
  static_cast<IUnknown*>(Query(yes->Identity(), IidOf<ITestExtra>(), S_OK))->Release();
  ComPtr<WithExtra> no = MakeComObject<WithExtra>(false);
  // answer_ is false, so QueryExtraInterface returns null, which QueryInterface has to turn into
  // E_NOINTERFACE.
  Query(no->Identity(), IidOf<ITestNever>(), E_NOINTERFACE);
}

TEST(ComObjectTest, FreesItselfWhenTheLastReferenceGoes) {
  gDestroyed = 0;
  Multi* raw = new Multi();  // the creator's reference
  EXPECT_EQ(raw->AddRef(), 2u);
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(gDestroyed, 0);
  // The count goes from 1 to 2 for the temporary ComPtr<IUnknown>, to 3 for the pointer As
  // returns, and back to 2 when the temporary dies at the end of this statement.
  ComPtr<IDispatch> asDispatch = ComPtr<IUnknown>(raw->Identity()).As<IDispatch>();
  EXPECT_EQ(raw->Release(), 1u);  // the creator lets go; the ComPtrs hold it
  EXPECT_EQ(gDestroyed, 0);
  asDispatch.Reset();
  EXPECT_EQ(gDestroyed, 1);
}

// An object whose destructor hands itself around, as a destructor that notifies others may.
class SelfTouching : public ComObject<SelfTouching, ITestPing> {
 public:
  HRESULT STDMETHODCALLTYPE Ping() noexcept override { return S_OK; }
  ~SelfTouching() override {
    ++gDestroyed;
    // The count has already reached 0 here. With a plain counter this pair would go 0, 1, 0 and
    // start a second delete from inside the first.
    ComPtr<ITestPing> again(this);  // AddRef and Release during destruction
    void* out = nullptr;
    if (SUCCEEDED(QueryInterface(IidOf<IUnknown>(), &out))) static_cast<IUnknown*>(out)->Release();
  }
};

TEST(ComObjectTest, CountingDuringDestructionDoesNotDeleteTwice) {
  gDestroyed = 0;
  { ComPtr<SelfTouching> object = MakeComObject<SelfTouching>(); }
  EXPECT_EQ(gDestroyed, 1);  // a second delete would be reported by the sanitizer, or count 2
}

class Throwing : public ComObject<Throwing, ITestPing> {
 public:
  // Only the finished bases are destroyed after this throw; ~Throwing does not run. MakeComObject
  // therefore has no object to release and must let the exception pass.
  Throwing() { throw std::runtime_error("refused"); }
  HRESULT STDMETHODCALLTYPE Ping() noexcept override { return S_OK; }
};

TEST(ComObjectTest, AConstructorThatThrowsLeavesNothingBehind) {
  EXPECT_THROW(MakeComObject<Throwing>(), std::runtime_error);
}

}  // namespace
}  // namespace mev
