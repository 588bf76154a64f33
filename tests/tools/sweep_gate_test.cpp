// When a sweep puts the shared registry back: after a run died, once no run is in flight, and
// before any more start; runs that end normally hold nobody back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tools/mevhost/sweep_gate.h"

namespace mev::mevhost {
namespace {

using namespace std::chrono_literals;

TEST(SweepGateTest, PutsBackOnceTheRunsInFlightHaveEndedAndBeforeMoreStart) {
  std::atomic<int> inFlight{0};
  std::vector<int> inFlightAtRestore;
  RestoreGate gate([&] { inFlightAtRestore.push_back(inFlight.load()); });
  auto enter = [&] {
    gate.Enter();
    ++inFlight;
  };
  auto leave = [&](bool died) {
    --inFlight;
    gate.Leave(died);
  };

  // Two runs side by side, the first dies: the second is not undone half-way.
  enter();
  enter();
  leave(true);
  EXPECT_TRUE(inFlightAtRestore.empty());
  // A third that would start now waits until the registry is back.
  std::atomic<bool> thirdStarted{false};
  std::thread third([&] {
    enter();
    thirdStarted = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(thirdStarted) << "a run started on what the dead run left";
  leave(false);
  third.join();
  EXPECT_TRUE(thirdStarted);
  EXPECT_EQ(inFlightAtRestore, std::vector<int>{0});

  // Runs that end normally leave the registry to the others.
  leave(false);
  enter();
  leave(false);
  EXPECT_EQ(inFlightAtRestore.size(), 1u);

  // One at a time, each death is put back at once, again and again.
  for (int run = 0; run < 2; ++run) {
    enter();
    leave(true);
    EXPECT_EQ(inFlightAtRestore.size(), 2u + run);
  }
}

TEST(SweepGateTest, RunsThatShareNothingNeverWait) {
  RestoreGate gate(nullptr);
  gate.Enter();
  gate.Leave(true);
  gate.Enter();  // would wait forever for a restore that nothing makes
  gate.Enter();
  gate.Leave(true);
  gate.Leave(false);
}

TEST(SweepGateTest, ManyWorkersNeverRestoreWhileARunIsInFlight) {
  std::atomic<int> inFlight{0};
  std::atomic<int> deathsNotPutBack{0};
  std::atomic<int> restoresInFlight{0};
  int restores = 0;
  RestoreGate gate([&] {
    if (inFlight != 0) ++restoresInFlight;
    deathsNotPutBack = 0;
    ++restores;
  });
  constexpr int kWorkers = 4;
  constexpr int kRuns = 300;
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int run = 0; run < kRuns; ++run) {
        GatePass pass(gate);
        ++inFlight;
        const bool died = (run * kWorkers + w) % 7 == 0;
        if (died) ++deathsNotPutBack;
        --inFlight;
        pass.EndedNormally(!died);
      }
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(restoresInFlight, 0);
  EXPECT_EQ(deathsNotPutBack, 0) << "a death was left in the registry";
  EXPECT_GT(restores, 0);
}

}  // namespace
}  // namespace mev::mevhost
