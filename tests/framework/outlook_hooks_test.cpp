// Outlook's option dialogs: the pages the add-in's hooks pass on to the module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ole/com_object.h"
#include "tests/framework/hosted_addin.h"

namespace mev::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A page collection as Outlook passes it to OptionsPagesAdd; it answers PropertyPages only.
class TPages : public ComObject<TPages, hostmodel::outlook::PropertyPages> {
 public:
  // A count of zero says that there is no type information, in line with GetTypeInfo below.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {
    return E_NOTIMPL;
  }
  // No name resolves, so late binding cannot reach a member; the object can be recognised just by
  // the interface it implements.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID,
                                          DISPID*) noexcept override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) noexcept override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

class OutlookOptionPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EventLog().clear();
    // The design is static and shared by all tests of the program, so TearDown has to clear it.
    // The hosted add-in is a local of the test body and is gone by then.
    TTestModule::Design() = [](TTestModule& m) {
      m.SetOnError(TmevOnError([](const std::exception& e, bool& handled) {
        EventLog().push_back(std::string("OnError ") + e.what());
        handled = true;
      }));
    };
  }
  void TearDown() override { TTestModule::Design() = nullptr; }
  TestMachine machine;
};

TEST_F(OutlookOptionPages, OnlyAPageCollectionReachesTheModule) {
  HostedAddIn h(ohaOutlook);
  h.Host().Start(true);
  auto* addin = static_cast<TmevAddin*>(h.Slot().object);
  ComPtr<TPages> pages = MakeComObject<TPages>();
  // Outlook's application object is a valid IDispatch but no page collection, which tests the
  // check of the interface and not merely one for null.
  OleVariant notPages(h.Host().ApplicationDispatch());
  OleVariant nothing;
  addin->DoOptionsPagesAdd(nullptr, notPages);
  addin->DoOptionsPagesAdd(nullptr, nothing);
  EXPECT_THAT(EventLog(), IsEmpty()) << "neither an object of another kind nor none is passed on";
  OleVariant pagesArg(static_cast<IDispatch*>(pages.get()));
  addin->DoOptionsPagesAdd(nullptr, pagesArg);
  // The log was not cleared in between, so the single entry belongs to the third call.
  EXPECT_THAT(EventLog(), ElementsAre("OLOptionsPagesAdd"));
}

// The page collection is a proper one here, so the fault can come only from the folder argument.
// It must reach OnError and not the caller.
TEST_F(OutlookOptionPages, AFolderThatIsNoFolderIsReported) {
  HostedAddIn h(ohaOutlook);
  h.Host().Start(true);
  auto* addin = static_cast<TmevAddin*>(h.Slot().object);
  ComPtr<TPages> pages = MakeComObject<TPages>();
  OleVariant pagesArg(static_cast<IDispatch*>(pages.get()));
  OleVariant notAFolder(h.Host().ApplicationDispatch());
  EXPECT_NO_THROW(addin->DoFolderOptionsPagesAdd(nullptr, pagesArg, notAFolder));
  // The size is asserted because the next line reads the first entry.
  ASSERT_EQ(EventLog().size(), 1u);
  EXPECT_THAT(EventLog()[0], ::testing::StartsWith("OnError "));
}

}  // namespace
}  // namespace mev::test
