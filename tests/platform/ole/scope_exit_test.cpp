/*
 * Checks two scope guards: one runs an action when its block is left, the other pairs BeginUpdate
 * with EndUpdate on a target. Counters and a log outside the guarded blocks show how often the
 * ending ran, whether the block was left normally, early or by an exception.
 */
#include "platform/ole/scope_exit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace mev {
namespace {

TEST(ScopeExitTest, RunsOnEveryWayOutUnlessReleased) {
  int runs = 0;
  {
    const auto scope = MakeScopeExit([&runs]() noexcept { ++runs; });
  }
  EXPECT_EQ(runs, 1);
  try {
    const auto scope = MakeScopeExit([&runs]() noexcept { ++runs; });
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(runs, 2);
  {
    auto scope = MakeScopeExit([&runs]() noexcept { ++runs; });
    scope.Release();
  }
  EXPECT_EQ(runs, 2);
  {
    auto scope = MakeScopeExit([&runs]() noexcept { ++runs; });
    scope.Reset();
    EXPECT_EQ(runs, 3) << "Reset runs the action at once";
  }
  EXPECT_EQ(runs, 3) << "and only once";
}

// Counts its updates as TStrings and TCollection do; EndUpdate may be told to fail.
struct Updatable {
  int updates = 0;
  std::vector<std::string> log;
  bool failEnd = false;
  void BeginUpdate() {
    ++updates;
    log.push_back("begin");
  }
  void EndUpdate() {
    // The count drops and the log is written before the throw, so a test can see that EndUpdate
    // ran even when it fails.
    --updates;
    log.push_back("end");
    if (failEnd) throw std::runtime_error("end failed");
  }
};

TEST(UpdateScopeTest, EndEndsOnceAndRaisesWhatEndUpdateRaises) {
  Updatable target;
  {
    UpdateScope update(target);
    EXPECT_EQ(target.updates, 1);
    update.End();
    EXPECT_EQ(target.updates, 0);
  }
  // A single "end" shows that the destructor did not repeat what End had done.
  EXPECT_EQ(target.log, (std::vector<std::string>{"begin", "end"}));
  target.failEnd = true;
  try {
    UpdateScope update(target);
    update.End();
    ADD_FAILURE() << "EndUpdate's failure must reach the caller";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "end failed");
  }
  EXPECT_EQ(target.updates, 0);
}

TEST(UpdateScopeTest, AFailureEndsTheUpdateAndRemainsTheFaultReported) {
  Updatable target;
  target.failEnd = true;
  try {
    // EndUpdate throws while logic_error is unwinding the stack. A second exception leaving the
    // destructor would terminate the program, so the scope has to hold it back.
    UpdateScope update(target);
    throw std::logic_error("body failed");
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "body failed");
  }
  EXPECT_EQ(target.updates, 0);
}

TEST(UpdateScopeTest, ANullTargetHoldsNothing) {
  Updatable* none = nullptr;
  UpdateScope update(none);
  // End has to accept the missing target, as does the destructor that follows.
  update.End();
}

}  // namespace
}  // namespace mev
