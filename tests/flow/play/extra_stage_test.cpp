#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "barrage/barrage_profile.h"
#include "barrage/stage_data.h"
#include "barrage/stage_flow_tasks.h"
#include "data/spell_card_catalog.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "flow/game_controller.h"
#include "play_rig.h"
#include "real_shots.h"
#include "stage_boss_checks.h"
#include "stages/ex/odra.h"
#include "stages/stage_table.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_types.h"
#include "stg/logic_task.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

constexpr const char* kTalvin = "Prefabs/Boss/Boss_Talvin_M";
constexpr const char* kTalvinLives = "Prefabs/Boss/Talvin_M_Lifes_X";

class ExtraStageTest : public StageBossTest {
 protected:
  void TearDown() override {
    GameContext::bombActive = false;
    StageBossTest::TearDown();
  }
  static eng::Vec2 At(const BossCommonBase* boss) {
    const eng::Vec3 p = boss->GetTransform()->GetPosition();
    return {p.x, p.y};
  }
  static std::shared_ptr<const StageData> Data() {
    const std::optional<std::string> path = StageTable::DataPath(GameRank::Extra, StageIds::Extra);
    EXPECT_EQ(path, "_StageDatas/StageDataEx");
    return path ? eng::Resources::Load<StageData>(*path) : nullptr;
  }
};

// She comes down from above the field to her home point in about 100 steps
// (the glide snaps onto the point once the way left is within a step) and
// starts her first card on her 105th.
TEST_F(ExtraStageTest, TalvinGlidesHomeInAHundredStepsAndStartsHerFirstCardOnHer105th) {
  BossCommonBase* boss = SpawnFromTemplates(kTalvin, kTalvinLives);
  ASSERT_NE(dynamic_cast<Boss_Talvin_M*>(boss), nullptr);
  EXPECT_GT(At(boss).y, 224.0f) << "she starts above the field";
  int arrived = 0;
  while (arrived < 120 && At(boss) != eng::Vec2{0.0f, 112.0f}) {
    EXPECT_EQ(At(boss).x, 0.0f) << "she glides straight down";
    EXPECT_GT(At(boss).y, 112.0f);
    Step();
    ++arrived;
  }
  EXPECT_GE(arrived, 95);
  EXPECT_LE(arrived, 100);
  Step(104 - arrived);
  EXPECT_EQ(boss->fightState, BossFightState::None);
  Step();
  EXPECT_EQ(boss->fightState, BossFightState::StartBarrage);
  EXPECT_NE(dynamic_cast<Boss_Talvin_M_SC01*>(boss->CurrentBarrage()), nullptr);
}

// Her three cards in order, each with the catalog's title and her stage 3
// cut-in; a bomb's spell damage counts half against each, whether or not a
// bomb is active. After the last she vanishes where she stands.
TEST_F(ExtraStageTest, HerCardsComeInOrderAndABombHurtsEachByHalfItsSpellDamage) {
  BossCommonBase* boss = SpawnFromTemplates(kTalvin, kTalvinLives);
  ASSERT_NE(boss, nullptr);
  eng::Ref<BossCommonBase> ref = boss;
  ASSERT_EQ(boss->barrageList.size(), 3u);
  const char* keys[] = {"ex-m-1", "ex-m-2", "ex-m-3"};
  for (int i = 0; i < 3; ++i) {
    StepUntil([&] { return boss->barrageIndex == i && boss->isDamageable; });
    auto* card = dynamic_cast<AuthoredAttack<ScriptedSpellCard>*>(boss->CurrentBarrage());
    ASSERT_NE(card, nullptr) << i;
    EXPECT_EQ(card->GetSpellCardKey(), keys[i]);
    EXPECT_EQ(card->rank, GameRank::Extra) << keys[i];
    EXPECT_EQ(card->spellCardTitle, SpellCardCatalog::GetSpellCardTitle(keys[i], GameRank::Extra)) << keys[i];
    EXPECT_FALSE(card->spellCardTitle.empty()) << keys[i];
    ASSERT_EQ(card->scStartAnimPaths.size(), 1u) << keys[i];
    EXPECT_EQ(card->scStartAnimPaths[0].Path(), "Prefabs/Effect/SpellCard/eff_sc_start_talvin") << keys[i];
    EXPECT_EQ(card->scBgPath.Path(), "Prefabs/Effect/SpellCard/eff_sc_bg") << keys[i];
    for (bool bombing : {true, false}) {
      GameContext::bombActive = bombing;
      const float before = card->GetCurrentHP();
      card->TakeDamage({100.0f, 600.0f, 1});
      EXPECT_FLOAT_EQ(before - card->GetCurrentHP(), 400.0f) << keys[i] << (bombing ? " during a bomb" : "");
    }
    GameContext::bombActive = false;
    if (i == 0) {
      ExpectCardVisualsComeAndGo(boss, card);
    } else {
      ShootDown(boss);
    }
  }
  StepUntil([&] { return boss->fightState == BossFightState::EndBarrage; });
  const eng::Vec2 last = At(boss);
  Step();
  EXPECT_TRUE(!ref.Get() || !ref->IsSpawned()) << "gone on the step after her last card";
  if (ref.Get()) {
    EXPECT_EQ(At(boss), last) << "no flight off the field";
  }
}

TEST_F(ExtraStageTest, HerBodyWearsBothCirclesAndNoFire) {
  ExpectWears({kTalvin, true, true, false});
  auto tpl = eng::Resources::Load<eng::ObjectTemplate>(kTalvin);
  ASSERT_TRUE(tpl);
  eng::GameObject* go = tpl->Instantiate();
  auto* talvin = go->GetComponent<Boss_Talvin_M>();
  ASSERT_NE(talvin, nullptr);
  EXPECT_TRUE(talvin->m_BGMName.empty()) << "she fights to the stage's music";
  eng::DestroyImmediate(go);
}

// The stage's one difficulty: its music, scene and title, Talvin on her
// frame and Odra after her. Every wave and each of Talvin's cards loads
// (Odra's fight is checked with her own).
TEST_F(ExtraStageTest, TheStageDataSendsTalvinAndThenOdraAndEveryWaveLoads) {
  auto data = Data();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->bgmName, "bgm_StEx");
  EXPECT_EQ(data->bgSceneName, "BG_StEx");
  EXPECT_EQ(data->stageTitle.templatePath, "Prefabs/Effect/eff_stage_title_StEx");
  EXPECT_NE(eng::Resources::Load<eng::ObjectTemplate>(data->stageTitle.templatePath), nullptr);
  EXPECT_EQ(data->midBoss.templatePath, kTalvin);
  EXPECT_EQ(data->midBoss.barrageTemplate, kTalvinLives);
  EXPECT_EQ(data->finalBoss.templatePath, "Prefabs/Boss/Boss_Odra");
  EXPECT_EQ(data->finalBoss.barrageTemplate, "Prefabs/Boss/Odra_Lifes_X");
  EXPECT_EQ(data->lscBoss.templatePath, "Prefabs/Boss/BossLSC_Odra");
  EXPECT_EQ(data->lscBoss.barrageTemplate, "Prefabs/Boss/OdraLSC_Lifes_X");
  EXPECT_LT(data->midBoss.startFrame, data->finalBoss.startFrame);
  ASSERT_GE(data->stageProfiles.size(), 6u);
  for (const auto& wave : data->stageProfiles) {
    const std::string& path = wave.Path();
    EXPECT_EQ(path.rfind("Barrages/StEx/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 2), "_X") << path;
  }
  StageData withoutOdra = *data;
  withoutOdra.finalBoss.barrageTemplate.clear();
  withoutOdra.lscBoss.barrageTemplate.clear();
  ExpectEveryWaveAndAttackLoads(withoutOdra);
}

// Stage emitters due while a fight runs stop for good: every wave after
// Talvin starts only once she has surely gone, every card run to its limit
// untouched, and Odra comes after the last wave has begun.
TEST_F(ExtraStageTest, TheWavesAfterTalvinStartOnceHerFightHasSurelyEnded) {
  auto data = Data();
  ASSERT_TRUE(data);
  StageData talvinOnly = *data;
  talvinOnly.finalBoss = {};
  step = 0;
  ASSERT_EQ(GameController::StartBossTasks(talvinOnly, 0), 1);
  StepUntil([&] { return Live() != nullptr; }, data->midBoss.startFrame + 10);
  eng::Ref<BossCommonBase> talvin = Live();
  StepUntil([&] { return !talvin.Get() || !talvin->IsSpawned(); }, 20000);
  const int gone = step;
  EXPECT_GT(gone, data->midBoss.startFrame + 3 * 1200) << "every card ran to its limit";
  int later = 0, lastStart = 0;
  for (const auto& wave : data->stageProfiles) {
    const int first = BarrageDataUtil::GetFirstStartFrame(wave.Get().get()) + data->stageEmitterStartOffset;
    lastStart = std::max(lastStart, first);
    if (first < data->midBoss.startFrame) continue;
    ++later;
    EXPECT_GT(first, gone) << wave.Path() << " starts while she may still fight";
  }
  EXPECT_GE(later, 2);
  EXPECT_GT(data->finalBoss.startFrame, lastStart);
}

// The hit points against each character's real shots at power 4: Velda's
// bring every card down within 40-80 % of its limit, the others' within
// 30-90 %.
class TalvinBalance : public ExtraStageTest, public ::testing::WithParamInterface<PlayerCharacter> {};

TEST_P(TalvinBalance, RealShotsBringEachCardDownWithinItsShareOfTheLimit) {
  const PlayerCharacter who = GetParam();
  const std::vector<float> shares = RealShotShares(rig, who, kTalvin, kTalvinLives);
  ASSERT_EQ(shares.size(), 3u);
  ExpectSharesWithin(shares, who);
}

std::string PilotName(const ::testing::TestParamInfo<PlayerCharacter>& info) {
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Characters, TalvinBalance,
                         ::testing::Values(PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                           PlayerCharacter::Wenla),
                         PilotName);

}  // namespace
}  // namespace qv
