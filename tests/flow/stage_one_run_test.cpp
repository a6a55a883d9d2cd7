#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

#include "actors/boss_common_base.h"
#include "determinism_harness.h"
#include "engine/resources.h"
#include "stg/game_context.h"
#include "stg/game_input.h"
#include "stg/my_plane_object.h"
#include "whole_run_support.h"

namespace qv {
namespace {

// Counted steps of the whole stage the pilot bombs on: in the waves, in the
// mid-boss fight and three times early in Oyla's fight (a bomb pressed while
// the plane cannot cast is lost).
constexpr int kBombSteps[] = {1300, 4000, 9000, 9600, 10200};

// Velda on Normal from the title: the shot held, Ctrl held so the dialogs
// run through, always steering under the boss (the middle when there is
// none), bombing on the set steps.
std::int32_t Pilot(int step) {
  std::int32_t keys = ReplayKey::KeyZ | ReplayKey::KeyCtrl;
  if (std::find(std::begin(kBombSteps), std::end(kBombSteps), step) != std::end(kBombSteps)) keys |= ReplayKey::KeyX;
  const MyPlaneObject* plane = GameContext::player.Get();
  if (!plane) return keys;
  const BossCommonBase* boss = GameContext::currentBoss.Get();
  const float target = boss ? boss->GetTransform()->GetPosition().x : 0.0f;
  const float dx = target - plane->GetTransform()->GetPosition().x;
  if (dx > 2.0f) keys |= ReplayKey::KeyRight;
  if (dx < -2.0f) keys |= ReplayKey::KeyLeft;
  return keys;
}

// Where a stretch of the stage begins or ends: the stage start, a boss's
// arrival, or (as an end) the stage's own end after Oyla falls.
enum class Mark { Start, MidBoss, FinalBoss, End };

// Frames a later stretch plays before its first boss or wave: the plane
// arrives and the stage title passes.
constexpr int kLead = 120;

nlohmann::json ReadAsset(const std::string& path) {
  std::ifstream in(eng::Resources::Root() / (path + ".json"));
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << path;
  return j;
}

// The first stage frame a barrage profile's root emitters start on.
int FirstStart(const std::string& profile) {
  const nlohmann::json p = ReadAsset(profile);
  std::set<int> children;
  for (const auto& bind : p.value("emitterBinds", nlohmann::json::array())) children.insert(bind.value("subIndex", -1));
  int first = 1 << 30;
  const auto& emitters = p.value("emitters", nlohmann::json::array());
  for (int i = 0; i < static_cast<int>(emitters.size()); ++i)
    if (!children.count(i)) first = std::min(first, emitters[i].value("start", 0));
  return first;
}

// Stage 1 from the title from one mark to the next, recorded and then
// played back. A later stretch starts as the stage does, with its waves and
// bosses `from - kLead` frames early and nothing of the stage before it;
// before a stretch's end a stand-in boss arrives in place of the real one
// and falls by itself, so every stretch ends in the stage's clear and the
// to-be-continued menu. With `life` (from 0) Oyla fights with that one of
// her lives only. The pilot flies each stretch as the whole stage.
DeterminismScenario StageOneStretch(Mark from, Mark to, int life = -1) {
  nlohmann::json data = ReadAsset("_StageDatas/StageData01_N");
  const int midBoss = data["midBoss"]["startFrame"].get<int>(), finalBoss = data["finalBoss"]["startFrame"].get<int>();
  auto frameOf = [&](Mark m) { return m == Mark::MidBoss ? midBoss : m == Mark::FinalBoss ? finalBoss : 0; };
  const int start = frameOf(from);
  const int shift = from == Mark::Start ? 0 : start - kLead;
  nlohmann::json profiles = nlohmann::json::array();
  for (const auto& p : data["stageProfiles"])
    if (FirstStart(p.get<std::string>()) >= start) profiles.push_back(p);
  data["stageProfiles"] = profiles;
  data["stageEmitterStartOffset"] = data.value("stageEmitterStartOffset", 0) - shift;
  const nlohmann::json none = {{"template", ""}, {"barrageTemplate", ""}, {"startFrame", 0}};
  if (from <= Mark::MidBoss && to > Mark::MidBoss)
    data["midBoss"]["startFrame"] = midBoss - shift;
  else
    data["midBoss"] = none;
  std::map<std::string, std::string> files;
  if (to == Mark::End) {
    data["finalBoss"]["startFrame"] = finalBoss - shift;
    if (life >= 0) {
      // The life holder with one life, and the life profile with its line.
      nlohmann::json lives = ReadAsset(data["finalBoss"]["barrageTemplate"].get<std::string>());
      nlohmann::json& root = lives["root"];
      auto holderIt = std::find_if(root["components"].begin(), root["components"].end(),
                                   [](const nlohmann::json& c) { return c.value("type", "") == "BossLifeHolder"; });
      if (holderIt == root["components"].end()) throw std::runtime_error("Oyla's lives have no life holder");
      nlohmann::json& holder = (*holderIt)["fields"];
      const nlohmann::json profile = ReadAsset(holder["lifeProfile"].get<std::string>());
      nlohmann::json oneProfile = profile;
      oneProfile["lifeHpInfos"] = nlohmann::json::array({profile["lifeHpInfos"].at(life)});
      holder["lifes"] = nlohmann::json::array({holder["lifes"].at(life)});
      holder["lifeProfile"] = "_Fixtures/one_life_profile";
      root["children"] = nlohmann::json::array({root["children"].at(life)});
      files["_Fixtures/one_life.json"] = lives.dump();
      files["_Fixtures/one_life_profile.json"] = oneProfile.dump();
      data["finalBoss"]["barrageTemplate"] = "_Fixtures/one_life";
    }
  } else {
    data["finalBoss"] = {{"template", WholeRunRig::kFixtureBoss},
                         {"barrageTemplate", WholeRunRig::kFixtureBoss},
                         {"startFrame", frameOf(to) - shift}};
    data["lscBoss"] = {{"template", ""}, {"barrageTemplate", ""}};
  }
  files["_StageDatas/StageData01_N.json"] = data.dump();
  DeterminismScenario s{"stage 1 from the title", "", 1, [shift](int step) { return Pilot(step + shift); },
                        60 * 60 * 8};
  s.fromTitleStage = 1;
  s.ownStage = true;
  s.ownStageFiles = files;
  s.throughReplayBrowser = true;  // played back the way a player does: Replay, the row, the detail, Stage01
  s.drawFrames = false;           // two whole runs of the stretch: drawing would take half their time
  return s;
}

// The stretch reaches its clear and the to-be-continued menu; the replay
// saved from that menu and chosen in the title's replay browser ends the
// same way, step for step.
void RecordAndReplay(const DeterminismScenario& s) {
  const DeterminismRun recorded = RunDeterminism(s, nullptr, s.keys);
  ASSERT_GT(recorded.clearFrame, 0) << "the stage was not cleared in " << recorded.hashes.size() << " steps";
  EXPECT_TRUE(recorded.toBeContinued);
  EXPECT_EQ(recorded.clearBonusText, "10000000");
  EXPECT_GE(recorded.bombs, 1);
  EXPECT_EQ(recorded.recorded.inputs.size(), recorded.hashes.size());
  EXPECT_GT(recorded.graze, 0);

  // Other hands on the controls during playback: only the record counts.
  const DeterminismRun replayed = RunDeterminism(s, &recorded.recorded, [](int step) { return step % 7 == 0 ? 1 : 2; });
  EXPECT_EQ(FirstMismatch(recorded.gameplayHashes, replayed.gameplayHashes), -1);
  EXPECT_EQ(replayed.clearFrame, recorded.clearFrame);
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.lives, recorded.lives);
  EXPECT_EQ(replayed.bombStock, recorded.bombStock);
  EXPECT_EQ(replayed.power, recorded.power);
  EXPECT_EQ(replayed.graze, recorded.graze);
  EXPECT_EQ(replayed.bombs, recorded.bombs);
}

// Stage 1 on Normal in stretches, each its own test so they run side by
// side: together the waves, the mid-boss, each of Oyla's lives and her
// dialogs. The pilot bombs in the waves, in the mid-boss fight and early in
// Oyla's fight, whichever of her lives she fights with.
TEST(StageOneRun, TheWavesBeforeTheMidBossFromTheTitleToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageOneStretch(Mark::Start, Mark::MidBoss));
}

TEST(StageOneRun, TheMidBossAndTheWavesAfterItToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageOneStretch(Mark::MidBoss, Mark::FinalBoss));
}

TEST(StageOneRun, OylasFirstLifeWithHerDialogsToTheClearAndItsReplayEndAlike) {
  RecordAndReplay(StageOneStretch(Mark::FinalBoss, Mark::End, 0));
}

TEST(StageOneRun, OylasSecondLifeWithHerDialogsToTheClearAndItsReplayEndAlike) {
  RecordAndReplay(StageOneStretch(Mark::FinalBoss, Mark::End, 1));
}

TEST(StageOneRun, OylasLastLifeWithHerDialogsToTheClearAndItsReplayEndAlike) {
  RecordAndReplay(StageOneStretch(Mark::FinalBoss, Mark::End, 2));
}

}  // namespace
}  // namespace qv
