// Error information belongs to the thread that set it and is handed over once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/com/com.h"
#include "tests/platform/com/com_test_support.h"

namespace {
using comtest::Narrow;

// An error object that counts its references.
class CountingErrorInfo final : public IErrorInfo {
 public:
  // The count begins at 1 for the test's own hold, so 2 means that exactly one other holder
  // exists.
  ULONG refs() const { return refs_; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IErrorInfo)) {
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IErrorInfo*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // Never deletes: the tests keep these objects on the stack and read the count after the last
  // outside reference is gone.
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE GetGUID(GUID* g) override {
    *g = GUID_NULL;
    return S_OK;
  }
  // The strings are all null, since the tests that use this class look only at identity and
  // reference counts.
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* s) override { return Set(s); }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* s) override { return Set(s); }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* s) override { return Set(s); }
  HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* c) override {
    *c = 0;
    return S_OK;
  }

 private:
  static HRESULT Set(BSTR* s) {
    *s = nullptr;
    return S_OK;
  }
  std::atomic<ULONG> refs_{1};
};

class ErrorInfoTest : public ::testing::Test {
 protected:
  // CoInitialize returns S_FALSE when the thread is already initialised, which is a success too,
  // hence SUCCEEDED instead of a comparison with S_OK.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override {
    // Drops whatever a test left on this thread before COM is shut down, so the next test starts
    // with no error information.
    SetErrorInfo(0, nullptr);
    CoUninitialize();
  }
};

TEST_F(ErrorInfoTest, CarriesWhatWasSet) {
  ICreateErrorInfo* create = nullptr;
  ASSERT_EQ(CreateErrorInfo(&create), S_OK);
  // The setters take a non-const LPOLESTR, so the literals need a cast.
  EXPECT_EQ(create->SetSource(const_cast<LPOLESTR>(OLESTR("mevAddIn"))), S_OK);
  EXPECT_EQ(create->SetDescription(const_cast<LPOLESTR>(OLESTR("It failed."))), S_OK);
  EXPECT_EQ(create->SetHelpFile(const_cast<LPOLESTR>(OLESTR("help.chm"))), S_OK);
  EXPECT_EQ(create->SetHelpContext(31101), S_OK);
  EXPECT_EQ(create->SetGUID(IID_IDispatch), S_OK);
  IErrorInfo* info = nullptr;
  ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
  // The interface obtained through QueryInterface holds its own reference and keeps the object
  // alive from here on.
  create->Release();

  ASSERT_EQ(SetErrorInfo(0, info), S_OK);
  // Now only the thread's reference remains, so the reads below also show that SetErrorInfo took
  // one of its own.
  info->Release();

  IErrorInfo* got = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
  ASSERT_NE(got, nullptr);
  BSTR text = nullptr;
  ASSERT_EQ(got->GetSource(&text), S_OK);
  EXPECT_EQ(Narrow(text), "mevAddIn");
  // Each getter hands out a string that the caller must free; the variable is reused only after
  // that.
  SysFreeString(text);
  ASSERT_EQ(got->GetDescription(&text), S_OK);
  EXPECT_EQ(Narrow(text), "It failed.");
  SysFreeString(text);
  ASSERT_EQ(got->GetHelpFile(&text), S_OK);
  EXPECT_EQ(Narrow(text), "help.chm");
  SysFreeString(text);
  DWORD context = 0;
  ASSERT_EQ(got->GetHelpContext(&context), S_OK);
  EXPECT_EQ(context, 31101u);
  GUID guid;
  ASSERT_EQ(got->GetGUID(&guid), S_OK);
  EXPECT_TRUE(IsEqualGUID(guid, IID_IDispatch));
  got->Release();

  // Handed over once: the next call finds nothing.
  got = reinterpret_cast<IErrorInfo*>(&context);
  // The pointer was set to a non-null dummy just before, so finding null afterwards proves that
  // the call wrote it even though it had nothing to return.
  EXPECT_EQ(GetErrorInfo(0, &got), S_FALSE);
  EXPECT_EQ(got, nullptr);
}

TEST_F(ErrorInfoTest, UnsetFieldsReadAsNullStrings) {
  ICreateErrorInfo* create = nullptr;
  ASSERT_EQ(CreateErrorInfo(&create), S_OK);
  IErrorInfo* info = nullptr;
  ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
  // Leaves a non-null pointer to freed text in the variable. A null result must therefore come
  // from the getter, which has to treat the argument as output only.
  BSTR text = SysAllocString(OLESTR("stale"));
  SysFreeString(text);
  ASSERT_EQ(info->GetDescription(&text), S_OK);
  EXPECT_EQ(text, nullptr);
  info->Release();
  create->Release();
}

TEST_F(ErrorInfoTest, CountsReferences) {
  // Both objects die at the end of the test body, before TearDown runs, so the thread must have
  // let go of them by then.
  CountingErrorInfo first, second;
  ASSERT_EQ(SetErrorInfo(0, &first), S_OK);
  EXPECT_EQ(first.refs(), 2u) << "the thread holds a reference";
  ASSERT_EQ(SetErrorInfo(0, &second), S_OK);
  EXPECT_EQ(first.refs(), 1u) << "replaced information is released";
  EXPECT_EQ(second.refs(), 2u);

  IErrorInfo* got = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
  EXPECT_EQ(got, &second);
  // The count stays at 2 because the reference moves from the thread to the caller; nothing is
  // added, and the Release below ends it.
  EXPECT_EQ(second.refs(), 2u) << "the caller now owns the thread's reference";
  got->Release();

  ASSERT_EQ(SetErrorInfo(0, &first), S_OK);
  // Setting a null object releases the stored one, taking the count from 2 back to 1, and leaves
  // nothing to fetch.
  ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);
  EXPECT_EQ(first.refs(), 1u) << "setting nothing clears it";
  EXPECT_EQ(GetErrorInfo(0, &got), S_FALSE);
}

TEST_F(ErrorInfoTest, BelongsToTheThreadThatSetIt) {
  CountingErrorInfo mine, theirs;
  ASSERT_EQ(SetErrorInfo(0, &mine), S_OK);

  HRESULT seenByOther = E_FAIL;
  HRESULT otherOwn = E_FAIL;
  IErrorInfo* otherGot = nullptr;
  // The second thread first looks for information it never set, then sets and fetches its own.
  // Results go into captured variables so that the checks run on the test's thread.
  std::thread other([&] {
    CoInitialize(nullptr);
    IErrorInfo* got = nullptr;
    seenByOther = GetErrorInfo(0, &got);
    if (got) got->Release();
    SetErrorInfo(0, &theirs);
    otherOwn = GetErrorInfo(0, &otherGot);
    if (otherGot) otherGot->Release();
    CoUninitialize();
  });
  // Joining first makes the captured results complete and ensures that the thread is done with the
  // stack objects.
  other.join();
  EXPECT_EQ(seenByOther, S_FALSE) << "another thread does not see this thread's information";
  EXPECT_EQ(otherOwn, S_OK);
  // The thread has already released this pointer, so it serves only for comparing addresses; the
  // object itself still lives on this stack.
  EXPECT_EQ(otherGot, &theirs);
  EXPECT_EQ(theirs.refs(), 1u);

  IErrorInfo* got = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
  // The other thread set and consumed its own information in the meantime, and this thread's
  // object is still in place.
  EXPECT_EQ(got, &mine);
  got->Release();
  EXPECT_EQ(mine.refs(), 1u);
}

TEST_F(ErrorInfoTest, CreatedObjectAnswersItsInterfaces) {
  ICreateErrorInfo* create = nullptr;
  ASSERT_EQ(CreateErrorInfo(&create), S_OK);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(create->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  if (unknown) unknown->Release();
  // Starts as a non-null pointer so that the check below can see QueryInterface clear it when it
  // refuses the interface.
  IDispatch* dispatch = reinterpret_cast<IDispatch*>(create);
  EXPECT_EQ(create->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)),
            E_NOINTERFACE);
  EXPECT_EQ(dispatch, nullptr);
  // A count of zero shows that the successful query was balanced by its release and that the
  // refused one added no reference.
  EXPECT_EQ(create->Release(), 0u);
}
}  // namespace
