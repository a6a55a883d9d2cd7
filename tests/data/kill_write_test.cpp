// A child process writes large saves and replays in a loop and is killed at
// random moments; every file left behind must be the old or the new copy,
// whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "data/player_save_store.h"
#include "data/replay_serializer.h"
#include "data/save_paths.h"
#include "data_test_support.h"
#include "engine/files.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

PlayerSaveData LargeSave(int variant) {
  PlayerSaveData d = test::SampleSave();
  for (int i = 0; i < 4000; ++i)
    d.spellInfos.push_back({i % 4, variant, "card-" + std::to_string(i * 7919 % 100003), i % 13, i % 17 + variant});
  return d;
}

ReplayInfo LargeReplay(int variant) {
  ReplayInfo info = test::SampleReplay();
  info.playerName = "variant " + std::to_string(variant);
  info.stageDatas = {test::SampleStage(1, 12000 + variant, true), test::SampleStage(2, 9000, true),
                     test::SampleStage(3, 6000 - variant, true)};
  return info;
}

class KillDuringWriteTest : public TempDataRoot {};

TEST_F(KillDuringWriteTest, EveryFileReadsBackOldOrNewWhole) {
  const Bytes saves[2] = {SaveFileCodec::Encode(LargeSave(0)), SaveFileCodec::Encode(LargeSave(1))};
  const ReplayInfo infos[2] = {LargeReplay(0), LargeReplay(1)};
  const Bytes replays[2] = {ReplaySerializer::Write(&infos[0])->bytes, ReplaySerializer::Write(&infos[1])->bytes};
  const std::string savePath = SavePaths::GetSaveFilePath();
  const std::string replayPath = SavePaths::GetReplayFilePath("OVQVN_01");
  ASSERT_TRUE(eng::Files::WriteBytes(savePath, saves[0]));
  ASSERT_TRUE(eng::Files::WriteBytes(replayPath, replays[0]));

  // How long one round of both writes takes, to spread the kills over it.
  const auto t0 = Clock::now();
  for (int i = 0; i < 3; ++i) {
    eng::Files::WriteBytes(savePath, saves[i % 2]);
    eng::Files::WriteBytes(replayPath, replays[i % 2]);
  }
  const auto round =
      std::max<std::int64_t>(200, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count() / 3);

  std::mt19937 random(20261230);
  std::uniform_int_distribution<std::int64_t> delay(0, round);
  int seen[2][2] = {};
  for (int n = 0; n < 200; ++n) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Alternate the two versions until killed; give up after a while in
      // case the parent is gone. The first pair written is announced, so a
      // busy machine cannot kill every child before it wrote anything.
      ::close(ready[0]);
      const auto end = Clock::now() + std::chrono::seconds(20);
      for (int i = n; Clock::now() < end; ++i) {
        eng::Files::WriteBytes(savePath, saves[i % 2]);
        eng::Files::WriteBytes(replayPath, replays[(i / 2) % 2]);
        if (i == n) {
          const char one = 1;
          (void)!::write(ready[1], &one, 1);
          ::close(ready[1]);
        }
      }
      _exit(0);
    }
    ::close(ready[1]);
    char got = 0;
    (void)!::read(ready[0], &got, 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

    const auto save = eng::Files::ReadBytes(savePath);
    const auto replay = eng::Files::ReadBytes(replayPath);
    ASSERT_TRUE(save && replay) << "a file is missing after kill " << n;
    const int s = *save == saves[0] ? 0 : *save == saves[1] ? 1 : -1;
    const int r = *replay == replays[0] ? 0 : *replay == replays[1] ? 1 : -1;
    ASSERT_NE(s, -1) << "the save is neither copy after kill " << n << " (" << save->size() << " bytes)";
    ASSERT_NE(r, -1) << "the replay is neither copy after kill " << n << " (" << replay->size() << " bytes)";
    ++seen[0][s];
    ++seen[1][r];
  }
  // Both copies of each file turned up, so the kills landed across the writes.
  EXPECT_GT(seen[0][0], 0);
  EXPECT_GT(seen[0][1], 0);
  EXPECT_GT(seen[1][0], 0);
  EXPECT_GT(seen[1][1], 0);
  // And each copy the readers see decodes.
  EXPECT_TRUE(SaveFileCodec::Decode(*eng::Files::ReadBytes(savePath), nullptr).has_value());
  EXPECT_TRUE(ReplaySerializer::ReadHeader(replayPath).has_value());
}

}  // namespace
}  // namespace qv
