#include "platform/ole/com_ptr.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/platform/ole/test_support.h"

namespace mev {
namespace {

// A fake with an honest count that never frees itself, so that a test can read the count
// after every step. It answers IUnknown and IDispatch.
class CountingFake final : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    ++queries;
    if (test::SameGuid(iid, IidOf<IUnknown>()) || test::SameGuid(iid, IidOf<IDispatch>())) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG STDMETHODCALLTYPE Release() override {
    EXPECT_GT(refs, 0) << "released more often than counted";
    return static_cast<ULONG>(--refs);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  int refs = 1;  // the test's own reference
  int queries = 0;
};

// The out-parameter shape of COM creation calls: hands out a counted reference.
void HandOut(CountingFake& fake, IDispatch** out) {
  fake.AddRef();
  *out = &fake;
}

TEST(ComPtrTest, CountsEveryCopyMoveAndAssignment) {
  CountingFake fake;
  {
    ComPtr<IDispatch> a(&fake);
    EXPECT_EQ(fake.refs, 2);
    ComPtr<IDispatch> b = a;
    EXPECT_EQ(fake.refs, 3);
    ComPtr<IDispatch> c = std::move(b);
    EXPECT_EQ(fake.refs, 3);
    EXPECT_FALSE(b);
    ComPtr<IUnknown> asBase = c;  // converting copy
    EXPECT_EQ(fake.refs, 4);
    c = nullptr;
    EXPECT_EQ(fake.refs, 3);
    ComPtr<IDispatch>& same = a;  // a self-assignment the compiler cannot see
    a = same;                     // self-assignment keeps the reference
    EXPECT_EQ(fake.refs, 3);
    a = std::move(same);
    EXPECT_EQ(fake.refs, 3);
    EXPECT_EQ(a.get(), &fake);
    a = static_cast<IDispatch*>(&fake);  // the same object again
    EXPECT_EQ(fake.refs, 3);
  }
  EXPECT_EQ(fake.refs, 1);
}

TEST(ComPtrTest, PutReleasesTheOldReferenceBeforeTheCallFillsIt) {
  CountingFake first, second;
  ComPtr<IDispatch> p;
  HandOut(first, p.put());
  EXPECT_EQ(first.refs, 2);
  HandOut(second, p.put());  // reusing a filled pointer must not leak the first object
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(second.refs, 2);
  p.Reset();
  EXPECT_EQ(second.refs, 1);
}

TEST(ComPtrTest, AttachAdoptsAndDetachGivesUpWithoutCounting) {
  CountingFake fake;
  fake.AddRef();  // a reference returned by a call
  {
    ComPtr<IDispatch> p;
    p.Attach(&fake);
    EXPECT_EQ(fake.refs, 2);
    IDispatch* raw = p.Detach();
    EXPECT_EQ(raw, &fake);
    EXPECT_FALSE(p);
    EXPECT_EQ(fake.refs, 2);
    ComPtr<IDispatch> adopted = AttachComPtr(raw);
    EXPECT_EQ(fake.refs, 2);
  }
  EXPECT_EQ(fake.refs, 1);
}

TEST(ComPtrTest, AsQueriesByTheCompileTimeIid) {
  CountingFake fake;
  ComPtr<IUnknown> unknown(static_cast<IUnknown*>(&fake));
  {
    ComPtr<IDispatch> dispatch = unknown.As<IDispatch>();
    EXPECT_EQ(dispatch.get(), &fake);
    EXPECT_EQ(fake.refs, 3);
  }
  EXPECT_EQ(fake.refs, 2);
}

TEST(ComPtrTest, AsRaisesAndTryAsGivesNothingForAMissingInterface) {
  CountingFake fake;
  ComPtr<IDispatch> p(&fake);
  try {
    (void)p.As<IConnectionPoint>();
    ADD_FAILURE() << "As did not raise";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_NOINTERFACE);
  }
  EXPECT_FALSE(p.TryAs<IConnectionPoint>());
  EXPECT_EQ(fake.refs, 2);  // nothing leaked by the failed queries

  ComPtr<IDispatch> empty;
  EXPECT_FALSE(empty.TryAs<IUnknown>());
  try {
    (void)empty.As<IUnknown>();
    ADD_FAILURE() << "As on an empty pointer did not raise";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_POINTER);
  }
}

TEST(ComPtrTest, SameObjectComparesIdentities) {
  CountingFake a, b;
  EXPECT_TRUE(SameObject(static_cast<IUnknown*>(&a), static_cast<IDispatch*>(&a)));
  EXPECT_FALSE(SameObject(&a, &b));
  EXPECT_FALSE(SameObject(&a, nullptr));
  EXPECT_TRUE(SameObject(nullptr, nullptr));
  EXPECT_EQ(a.refs, 1);
  EXPECT_EQ(b.refs, 1);
}

}  // namespace
}  // namespace mev
