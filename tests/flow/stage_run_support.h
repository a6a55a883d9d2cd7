#pragma once
// Stage runs from the title in stretches, recorded and played back: the
// pilot, the stage data cut to a stretch, a boss cut to one attack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actors/boss_common_base.h"
#include "determinism_harness.h"
#include "engine/resources.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_input.h"
#include "stg/game_types.h"
#include "stg/my_plane_object.h"
#include "whole_run_support.h"

namespace qv::stage_run {

// Counted steps of the whole stage from which the pilot bombs: in the waves,
// in the mid-boss fight, in the waves after it and early in the boss fight,
// pressing again every kBombRetry steps a few times (a press while the plane
// cannot cast, dying or respawning, is lost).
inline constexpr int kBombSteps[] = {1300, 4000, 6500, 8400, 11500};
inline constexpr int kBombRetry = 150, kBombPresses = 4;

inline bool Bombs(int step) {
  return std::any_of(std::begin(kBombSteps), std::end(kBombSteps), [step](int from) {
    return step >= from && step < from + kBombRetry * kBombPresses && (step - from) % kBombRetry == 0;
  });
}

// Velda from the title: the shot held, Ctrl held so the dialogs
// run through, always steering under the boss (the middle when there is
// none), bombing on the set steps.
inline std::int32_t Pilot(int step) {
  std::int32_t keys = ReplayKey::KeyZ | ReplayKey::KeyCtrl;
  if (Bombs(step)) keys |= ReplayKey::KeyX;
  const MyPlaneObject* plane = GameContext::player.Get();
  if (!plane) return keys;
  const BossCommonBase* boss = GameContext::currentBoss.Get();
  const float target = boss ? boss->GetTransform()->GetPosition().x : 0.0f;
  const float dx = target - plane->GetTransform()->GetPosition().x;
  if (dx > 2.0f) keys |= ReplayKey::KeyRight;
  if (dx < -2.0f) keys |= ReplayKey::KeyLeft;
  return keys;
}

// Where a stretch of the stage begins or ends: the stage start, the first
// wave from half the way to the final boss on (for a stage without a
// mid-boss), a boss's arrival, the first wave after the mid-boss's, or (as
// an end) the stage's own end after its boss falls.
enum class Mark { Start, Halfway, MidBoss, LaterWaves, FinalBoss, End };

// One of a boss's attacks: her life (from 0) and its first or second attack;
// with `second` kWholeLives, `lives` whole lives from that one on.
inline constexpr int kWholeLives = -1;
struct Attack {
  int life;
  int second;
  int lives = 1;
};

inline void PrintTo(const Attack& a, std::ostream* os) {
  if (a.second == kWholeLives)
    *os << "lives " << a.life + 1 << " to " << a.life + a.lives;
  else
    *os << "life " << a.life + 1 << (a.second ? ", second attack" : ", first attack");
}

// Frames a later stretch plays before its first boss or wave: the plane
// arrives and the stage title passes.
inline constexpr int kLead = 120;

inline nlohmann::json ReadAsset(const std::string& path) {
  std::ifstream in(eng::Resources::Root() / (path + ".json"));
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << path;
  return j;
}

// The first stage frame a barrage profile's root emitters start on.
inline int FirstStart(const std::string& profile) {
  const nlohmann::json p = ReadAsset(profile);
  std::set<int> children;
  for (const auto& bind : p.value("emitterBinds", nlohmann::json::array())) children.insert(bind.value("subIndex", -1));
  int first = 1 << 30;
  const auto& emitters = p.value("emitters", nlohmann::json::array());
  for (int i = 0; i < static_cast<int>(emitters.size()); ++i)
    if (!children.count(i)) first = std::min(first, emitters[i].value("start", 0));
  return first;
}

// A boss's life holder and life profile cut to `count` whole lives from
// `first` on, as fixture files; returns the holder's path.
inline std::string SomeLives(const std::string& livesPath, int first, int count,
                             std::map<std::string, std::string>& files) {
  nlohmann::json lives = ReadAsset(livesPath);
  nlohmann::json& root = lives["root"];
  auto cut = [first, count](const nlohmann::json& all) {
    nlohmann::json kept = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) kept.push_back(all.at(i));
    return kept;
  };
  for (auto& c : root["components"]) {
    if (c.value("type", "") != "BossLifeHolder") continue;
    nlohmann::json& holder = c["fields"];
    holder["lifes"] = cut(holder["lifes"]);
    nlohmann::json profile = ReadAsset(holder["lifeProfile"].get<std::string>());
    profile["lifeHpInfos"] = cut(profile["lifeHpInfos"]);
    holder["lifeProfile"] = "_Fixtures/some_lives_profile";
    files["_Fixtures/some_lives_profile.json"] = profile.dump();
  }
  root["children"] = cut(root["children"]);
  files["_Fixtures/some_lives.json"] = lives.dump();
  return "_Fixtures/some_lives";
}

// A boss's life holder and life profile cut to one attack, as fixture files;
// returns the holder's path.
inline std::string OneAttack(const std::string& livesPath, Attack attack, std::map<std::string, std::string>& files) {
  if (attack.second == kWholeLives) return SomeLives(livesPath, attack.life, attack.lives, files);
  nlohmann::json lives = ReadAsset(livesPath);
  nlohmann::json& root = lives["root"];
  auto typed = [&livesPath](nlohmann::json& components, const char* type) {
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const nlohmann::json& c) { return c.value("type", "") == type; });
    if (it == components.end()) throw std::runtime_error(livesPath + " has no " + type);
    return it;
  };
  nlohmann::json& holder = (*typed(root["components"], "BossLifeHolder"))["fields"];
  nlohmann::json life = root["children"].at(attack.life);
  nlohmann::json& lifeFields = (*typed(life["components"], "BossLife"))["fields"];
  const char* kept = attack.second ? "barrage2" : "barrage1";
  const char* dropped = attack.second ? "barrage1" : "barrage2";
  // The other attack goes with its reference: nothing of it is left on the life.
  if (lifeFields.contains(dropped)) {
    const int droppedId = lifeFields[dropped]["$ref"].get<int>();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : life["components"])
      if (c.value("id", -1) != droppedId) components.push_back(c);
    life["components"] = components;
  }
  nlohmann::json& keptFields = (*typed(life["components"], "BossLife"))["fields"];
  keptFields = {{"barrage1", keptFields.at(kept)}};
  holder["lifes"] = nlohmann::json::array({holder["lifes"].at(attack.life)});
  root["children"] = nlohmann::json::array({life});
  nlohmann::json profile = ReadAsset(holder["lifeProfile"].get<std::string>());
  profile["lifeHpInfos"] = nlohmann::json::array({{{"barrage1", profile["lifeHpInfos"].at(attack.life).at(kept)}}});
  holder["lifeProfile"] = "_Fixtures/one_attack_profile";
  files["_Fixtures/one_attack.json"] = lives.dump();
  files["_Fixtures/one_attack_profile.json"] = profile.dump();
  return "_Fixtures/one_attack";
}

// A stage on Normal from the title from one mark to the next, recorded and then
// played back. A later stretch starts as the stage does, with its waves and
// bosses `from - kLead` frames early and nothing of the stage before it;
// before a stretch's end a stand-in boss arrives in place of the real one
// and falls by itself, so every stretch ends in the stage's clear. With
// `attack` the stage's boss fights with that one attack
// only. The pilot flies each stretch as the whole stage.
inline std::string NormalDataPath(int stage) {
  char path[40];
  std::snprintf(path, sizeof path, "_StageDatas/StageData%02d_N", stage);
  return path;
}

// The data a stretch of the stage plays: the Normal one, or the Extra
// stage's own.
inline std::string StretchDataPath(int stage) {
  return stage == StageIds::Extra ? "_StageDatas/StageDataEx" : NormalDataPath(stage);
}

// The stage's data cut to the stretch from `from` to `to`, added to
// `files`; returns the frames cut from its start. With `standInAfter` the
// stand-in boss comes that many frames into the stretch instead.
inline int CutStage(int stage, Mark from, Mark to, std::optional<Attack> attack,
                    std::map<std::string, std::string>& files, std::optional<int> standInAfter = std::nullopt) {
  const std::string dataPath = StretchDataPath(stage);
  nlohmann::json data = ReadAsset(dataPath);
  const int midBoss = data["midBoss"]["startFrame"].get<int>(), finalBoss = data["finalBoss"]["startFrame"].get<int>();
  std::vector<std::pair<nlohmann::json, int>> profiles;  // with their first frames
  int laterWaves = finalBoss;
  for (const auto& p : data["stageProfiles"]) {
    profiles.emplace_back(p, FirstStart(p.get<std::string>()));
    if (profiles.back().second > midBoss) laterWaves = std::min(laterWaves, profiles.back().second);
  }
  int halfway = finalBoss;
  for (const auto& [p, first] : profiles)
    if (first >= finalBoss / 2) halfway = std::min(halfway, first);
  auto frameOf = [&](Mark m) {
    return m == Mark::Halfway      ? halfway
           : m == Mark::MidBoss    ? midBoss
           : m == Mark::LaterWaves ? laterWaves
           : m == Mark::FinalBoss  ? finalBoss
                                   : 0;
  };
  const int start = frameOf(from);
  const int shift = from == Mark::Start ? 0 : start - kLead;
  data["stageProfiles"] = nlohmann::json::array();
  for (const auto& [p, first] : profiles)
    if (first >= start) data["stageProfiles"].push_back(p);
  data["stageEmitterStartOffset"] = data.value("stageEmitterStartOffset", 0) - shift;
  const nlohmann::json none = {{"template", ""}, {"barrageTemplate", ""}, {"startFrame", 0}};
  if (from <= Mark::MidBoss && to > Mark::MidBoss)
    data["midBoss"]["startFrame"] = midBoss - shift;
  else
    data["midBoss"] = none;
  if (to == Mark::End) {
    data["finalBoss"]["startFrame"] = finalBoss - shift;
    if (attack)
      data["finalBoss"]["barrageTemplate"] =
          OneAttack(data["finalBoss"]["barrageTemplate"].get<std::string>(), *attack, files);
  } else {
    data["finalBoss"] = {{"template", WholeRunRig::kFixtureBoss},
                         {"barrageTemplate", WholeRunRig::kFixtureBoss},
                         {"startFrame", standInAfter ? kLead + *standInAfter : frameOf(to) - shift}};
    data["lscBoss"] = {{"template", ""}, {"barrageTemplate", ""}};
  }
  files[dataPath + ".json"] = data.dump();
  return shift;
}

inline DeterminismScenario StageStretch(int stage, Mark from, Mark to, std::optional<Attack> attack = std::nullopt) {
  std::map<std::string, std::string> files;
  const int shift = CutStage(stage, from, to, attack, files);
  // The stretch ends with its own stage: the next one is left out, so the
  // clear opens the to-be-continued menu (after the last stage the ending
  // plays instead; no stage follows the Extra one).
  if (stage < StageIds::Last) files[NormalDataPath(stage + 1) + ".json"] = "";
  DeterminismScenario s{"stage " + std::to_string(stage) + " from the title", "", 1,
                        [shift](int step) { return Pilot(step + shift); }, 60 * 60 * 8};
  s.fromTitleStage = stage;
  s.rank = stage == StageIds::Extra ? GameRank::Extra : GameRank::Normal;
  s.ownStage = true;
  s.ownStageFiles = files;
  s.throughReplayBrowser = true;  // played back the way a player does: Replay, the row, the detail, Stage01
  s.drawFrames = false;           // two whole runs of the stretch: drawing would take half their time
  return s;
}

// The stretch reaches its clear and the to-be-continued menu (the ending,
// after the last stage; after the Extra stage, the pause menu that ends the
// run); the replay saved there and chosen in the title's replay browser ends
// the same way, step for step. A null bonus text is not compared (the last
// stage's counts the lives and bombs left).
inline void RecordAndReplay(const DeterminismScenario& s, const char* clearBonusText) {
  const bool last = s.fromTitleStage == StageIds::Last;
  const bool extra = s.fromTitleStage == StageIds::Extra;
  const DeterminismRun recorded = RunDeterminism(s, nullptr, s.keys);
  ASSERT_GT(recorded.clearFrame, 0) << "the stage was not cleared in " << recorded.hashes.size() << " steps";
  EXPECT_EQ(recorded.toBeContinued, !last && !extra);
  EXPECT_EQ(recorded.ending, last);
  EXPECT_EQ(recorded.endOfRun, extra);
  if (clearBonusText)
    EXPECT_EQ(recorded.clearBonusText, clearBonusText);
  else
    EXPECT_FALSE(recorded.clearBonusText.empty()) << "no clear bonus shown";
  EXPECT_GE(recorded.bombs, 1);
  EXPECT_EQ(recorded.recorded.inputs.size(), recorded.hashes.size());
  EXPECT_GT(recorded.graze, 0);

  // Other hands on the controls during playback: only the record counts.
  const DeterminismRun replayed = RunDeterminism(s, &recorded.recorded, [](int step) { return step % 7 == 0 ? 1 : 2; });
  EXPECT_EQ(FirstMismatch(recorded.gameplayHashes, replayed.gameplayHashes), -1);
  EXPECT_EQ(replayed.ending, last);
  EXPECT_EQ(replayed.clearFrame, recorded.clearFrame);
  // A replay's own end menu has no resume either: only the Extra stage's end is told apart.
  if (extra) {
    EXPECT_TRUE(replayed.endOfRun);
  }
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.lives, recorded.lives);
  EXPECT_EQ(replayed.bombStock, recorded.bombStock);
  EXPECT_EQ(replayed.power, recorded.power);
  EXPECT_EQ(replayed.graze, recorded.graze);
  EXPECT_EQ(replayed.bombs, recorded.bombs);
}

}  // namespace qv::stage_run
