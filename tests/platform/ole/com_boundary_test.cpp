/*
 * Checks how C++ exceptions become HRESULTs and error information at a COM entry point. A body
 * throws inside ComEntry, GuardedCall or GuardedInvoke, and the test then looks at the returned
 * code and at what TakeErrorInformation yields, or at the EXCEPINFO the caller supplied. Error
 * information outlives the call that set it and is emptied by taking it, so several tests take and
 * discard it to keep an old fault out of their checks. The last group tests the exception classes
 * directly: their messages, codes and copies of a record's texts.
 */
#include "platform/ole/com_boundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/ole/exceptions.h"
#include "tests/case_name.h"
#include "tests/platform/ole/test_support.h"

namespace mev {
namespace {

using test::U8;

const WideString kSource = OLESTR("mevPellorn.MEV_Pellorn");
const HRESULT kHostCode = static_cast<HRESULT>(0x80040201);  // an interface-defined failure

// The record owns newly allocated strings, which the caller releases with FreeRecord. A null
// description stays null, standing for a server that gave no text.
EXCEPINFO RecordWith(const OLECHAR* description, SCODE code) {
  EXCEPINFO info{};
  info.bstrSource = SysAllocString(OLESTR("Host.Application"));
  info.bstrDescription = description ? SysAllocString(description) : nullptr;
  info.bstrHelpFile = SysAllocString(OLESTR("host.hlp"));
  info.dwHelpContext = 77;
  info.scode = code;
  return info;
}

// The pointers are not reset, so a record must not be read or freed again afterwards. Null members
// are fine, as SysFreeString ignores them.
void FreeRecord(EXCEPINFO& info) {
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
}

// What a COM caller sees when an entry's body raises `raise`.
struct BoundaryCase {
  const char* name;
  // Expected to throw; if it returned, ComEntry would answer S_OK and the case would fail. The
  // description below is compared as UTF-8.
  std::function<void()> raise;
  HRESULT code;
  std::string description;
};

// The parameterised cases run under the prefix "Cases/", which lets the plain tests further down
// use the same suite name.
class BoundaryTest : public testing::TestWithParam<BoundaryCase> {};

// HandleException has to be called inside the catch block because it works on the exception being
// handled. The function is noexcept, so anything escaping from the handler would end the process
// instead of reaching the caller.
HRESULT ComEntry(const std::function<void()>& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (...) {
    return HandleException(kSource);
  }
}

TEST_P(BoundaryTest, TurnsTheExceptionIntoTheCallersResultAndErrorInformation) {
  (void)TakeErrorInformation();
  EXPECT_EQ(ComEntry(GetParam().raise), GetParam().code);
  const auto info = TakeErrorInformation();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(U8(info->source), U8(kSource));
  EXPECT_EQ(U8(info->description), GetParam().description);
  EXPECT_FALSE(TakeErrorInformation().has_value()) << "the information is taken once";
}

// Only failure codes are passed on: 31101 and S_FALSE are not negative, so returning them would
// look like success, and E_UNEXPECTED takes their place while the message is kept. The accented
// case splits its literal because the c and e of "chec" would otherwise be read as further hex
// digits. The text for bad_alloc is asked of the library, as its wording varies.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundaryTest,
    testing::Values(
        BoundaryCase{"SysErrorWithFailureCode",
                     [] { throw EOleSysError("The host refused.", E_ACCESSDENIED); },
                     E_ACCESSDENIED, "The host refused."},
        // The framework's refusals carry codes such as 31101, which are not failure codes.
        BoundaryCase{"FrameworkRefusal",
                     [] { throw EOleSysError("The Caption property can not be empty.", 31101); },
                     E_UNEXPECTED, "The Caption property can not be empty."},
        BoundaryCase{"SysErrorWithSuccessCode", [] { throw EOleSysError("odd", S_FALSE); },
                     E_UNEXPECTED, "odd"},
        BoundaryCase{"OleException",
                     [] {
                       EXCEPINFO record = RecordWith(OLESTR("Bar is gone"), kHostCode);
                       // The exception keeps its own copies of the texts, so the record can be
                       // freed before the throw.
                       EOleException e(record);
                       FreeRecord(record);
                       throw e;
                     },
                     kHostCode, "Bar is gone"},
        BoundaryCase{"GeneralException", [] { throw Exception("Plain failure"); }, E_UNEXPECTED,
                     "Plain failure"},
        BoundaryCase{"OleErrorWithoutCode", [] { throw EOleError("No code"); }, E_UNEXPECTED,
                     "No code"},
        BoundaryCase{"StandardException", [] { throw std::runtime_error("std failure"); },
                     E_UNEXPECTED, "std failure"},
        BoundaryCase{"NonAsciiMessage", [] { throw Exception(OLESTR("\u00c9chec")); }, E_UNEXPECTED,
                     "\xC3\x89"
                     "chec"},
        BoundaryCase{"OutOfMemory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY,
                     std::bad_alloc().what()},
        BoundaryCase{"AnythingElse", [] { throw 42; }, E_UNEXPECTED, "Unknown exception"}),
    ::mev::test::CaseName());

TEST(BoundaryTest, OutsideACatchBlockItAnswersUnexpectedWithoutTerminating) {
  // With no exception in flight a bare rethrow would terminate the program, so this case has to be
  // recognised beforehand.
  EXPECT_EQ(HandleException(kSource), E_UNEXPECTED);
  (void)TakeErrorInformation();
}

TEST(BoundaryTest, GuardedCallPassesResultsAndCatchesEverything) {
  // A body that returns nothing counts as S_OK, while an HRESULT comes back unchanged, including
  // the success code S_FALSE.
  EXPECT_EQ(GuardedCall(kSource, [] {}), S_OK);
  EXPECT_EQ(GuardedCall(kSource, [] { return S_FALSE; }), S_FALSE);
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void.
  EXPECT_EQ(GuardedCall(kSource, []() -> HRESULT { throw EOleSysError("x", E_INVALIDARG); }),
            E_INVALIDARG);
  (void)TakeErrorInformation();
}

TEST(BoundaryTest, ASourceFunctionIsAskedOnlyForAFailure) {
  int asked = 0;
  // The source may be a function instead of a text. Counting its calls shows that successful calls
  // do not pay for building the name.
  const auto source = [&asked] {
    ++asked;
    return kSource;
  };
  EXPECT_EQ(GuardedCall(source, [] {}), S_OK);
  EXPECT_EQ(asked, 0);
  (void)TakeErrorInformation();
  EXPECT_EQ(GuardedCall(source, [] { throw Exception("failed"); }), E_UNEXPECTED);
  EXPECT_EQ(asked, 1);
  auto info = TakeErrorInformation();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(U8(info->source), U8(kSource));
  EXPECT_EQ(U8(info->description), "failed");
}

TEST(BoundaryTest, ASourceThatFailsLeavesTheSourceEmptyAndKeepsTheFault) {
  // This source throws while another fault is being reported. The original E_ACCESSDENIED must
  // reach the caller, not E_OUTOFMEMORY, and the description survives with only the source left
  // blank.
  const auto source = []() -> WideString { throw std::bad_alloc(); };
  (void)TakeErrorInformation();
  EXPECT_EQ(GuardedCall(source, [] { throw EOleSysError("refused", E_ACCESSDENIED); }),
            E_ACCESSDENIED);
  auto info = TakeErrorInformation();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(U8(info->source), "");
  EXPECT_EQ(U8(info->description), "refused");
}

TEST(BoundaryTest, GuardedInvokeFillsTheCallersRecordOrElseTheErrorInformation) {
  const auto fail = []() -> HRESULT { throw EOleSysError("member refused", E_ACCESSDENIED); };
  EXPECT_EQ(GuardedInvoke(kSource, nullptr, [] { return S_FALSE; }), S_FALSE);

  (void)TakeErrorInformation();
  EXCEPINFO record{};
  // With a record to fill, the return value only says that there was an exception; the real code
  // moves into scode. The caller owns the strings in the record and frees them.
  EXPECT_EQ(GuardedInvoke(kSource, &record, fail), DISP_E_EXCEPTION);
  EXPECT_EQ(record.scode, E_ACCESSDENIED);
  EXPECT_EQ(U8(record.bstrSource), U8(kSource));
  EXPECT_EQ(U8(record.bstrDescription), "member refused");
  FreeRecord(record);
  EXPECT_FALSE(TakeErrorInformation().has_value()) << "the record carries the fault";

  // Without a record the failure code itself is returned, and the texts go into the error
  // information instead.
  EXPECT_EQ(GuardedInvoke(kSource, nullptr, fail), E_ACCESSDENIED);
  auto info = TakeErrorInformation();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(U8(info->source), U8(kSource));
  EXPECT_EQ(U8(info->description), "member refused");
}

TEST(BoundaryTest, ExcepInfoCarriesTheReport) {
  ExceptionReport report;
  try {
    EXCEPINFO info = RecordWith(OLESTR("described"), E_FAIL);
    EOleException e(info);
    FreeRecord(info);
    throw e;
  } catch (...) {
    // The description must be made inside the catch block, but the report is read after the
    // exception is gone, so it has to hold its own texts.
    report = DescribeCurrentException();
  }
  EXPECT_EQ(report.code, E_FAIL);
  EXPECT_EQ(U8(report.helpFile), "host.hlp");
  EXPECT_EQ(report.helpContext, 77u);
  EXCEPINFO filled{};
  // The source is passed separately, and the filled record carries kSource, not the
  // "Host.Application" of the record the exception was built from.
  FillExcepInfo(filled, report, kSource);
  EXPECT_EQ(filled.scode, E_FAIL);
  EXPECT_EQ(U8(filled.bstrDescription), "described");
  EXPECT_EQ(U8(filled.bstrSource), U8(kSource));
  FreeRecord(filled);
}

TEST(ExceptionTest, SysErrorWithoutMessageUsesTheSystemText) {
  EOleSysError e(E_NOINTERFACE);
  EXPECT_EQ(e.ErrorCode(), E_NOINTERFACE);
  // Only the presence of a text is checked, since the system's wording depends on platform and
  // language.
  EXPECT_FALSE(e.Message().empty());
  EXPECT_STRNE(e.what(), "");
  EXPECT_FALSE(SysErrorMessage(static_cast<HRESULT>(0x8ABC0123)).empty());
}

TEST(ExceptionTest, WhatIsTheMessageInTheSystemCodePage) {
  Exception e(OLESTR("Button1 error: the add-in has fired an exception."));
  EXPECT_STREQ(e.what(), "Button1 error: the add-in has fired an exception.");
  EXPECT_EQ(U8(Exception("from ansi").Message()), "from ansi");
}

TEST(ExceptionTest, OleCheckRaisesOnlyFailures) {
  EXPECT_NO_THROW(OleCheck(S_OK));
  // S_FALSE is not zero but still a success code, so a check against S_OK alone would raise here
  // by mistake.
  EXPECT_NO_THROW(OleCheck(S_FALSE));
  try {
    OleCheck(E_POINTER);
    // Without this line the test would pass silently if nothing were thrown.
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_POINTER);
  }
}

TEST(ExceptionTest, OleExceptionKeepsTheRecordsTexts) {
  EXCEPINFO info = RecordWith(OLESTR("Object is gone"), 0);  // no scode: DISP_E_EXCEPTION
  EOleException e(info);
  // Freeing the record before the checks shows that the exception does not lean on the caller's
  // strings.
  FreeRecord(info);
  EXPECT_EQ(U8(e.Message()), "Object is gone");
  EXPECT_EQ(U8(e.Source()), "Host.Application");
  EXPECT_EQ(U8(e.HelpFile()), "host.hlp");
  EXPECT_EQ(e.HelpContext(), 77u);
  EXPECT_EQ(e.ErrorCode(), DISP_E_EXCEPTION);
  EXCEPINFO bare = RecordWith(nullptr, E_ABORT);  // no description: the system's text
  EOleException withoutText(bare);
  FreeRecord(bare);
  EXPECT_FALSE(withoutText.Message().empty());
}

// Stands in for a server that supplies its texts only when asked. The strings it allocates belong
// to whoever holds the record it was given.
HRESULT STDMETHODCALLTYPE FillLater(EXCEPINFO* info) {
  info->bstrDescription = SysAllocString(OLESTR("filled on demand"));
  info->scode = E_ABORT;
  return S_OK;
}

TEST(ExceptionTest, OleExceptionRunsTheDeferredFillIn) {
  EXCEPINFO info{};
  // The record starts without text or code, so both values checked below can only come from the
  // callback.
  info.pfnDeferredFillIn = &FillLater;
  EOleException e(info);  // the texts the fill-in made are freed by the exception
  EXPECT_EQ(U8(e.Message()), "filled on demand");
  EXPECT_EQ(e.ErrorCode(), E_ABORT);
  // The fill-in has to run on a copy. Had it written to this record, the pointer here would refer
  // to a string that the exception frees.
  EXPECT_EQ(info.bstrDescription, nullptr) << "the caller's record is left as it was";
}

}  // namespace
}  // namespace mev
