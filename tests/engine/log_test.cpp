/*
 * Checks through a LogCapture, created before anything is logged, that placeholders are filled and
 * threads lose no lines.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(Log, PositionalPlaceholdersAndCapture) {
  eng::LogCapture cap;
  eng::Log::Warn("SoundMgr: LoadData(): the same key in dic! clip = {0}", "se_ok00");
  EXPECT_TRUE(cap.Contains("clip = se_ok00"));
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1);
}

TEST(Log, ConcurrentWritersLoseNoLine) {
  eng::LogCapture cap;
  eng::Log::SetConsole(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 250; ++i) eng::Log::Info("line {0}", i);
    });
  // Counting must wait until all writers finish: 4 threads times 250 lines gives 1000.
  for (auto& th : threads) th.join();
  // The setting is static, so it would outlast this test.
  eng::Log::SetConsole(true);
  EXPECT_EQ(cap.Count(eng::LogLevel::Info), 1000);
}

}  // namespace
