#include "stages/ex/odra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage_boss_checks.h"
#include "stg/game_context_plane.h"

namespace qv {
namespace {

using P = PlayerCharacter;

// One boss of class Boss with one attack per life, the pilot flying, not yet spawned.
template <class Boss, class... Attacks>
Boss* Build(GameRank rank, const std::vector<std::int32_t>& limits, std::vector<BossBarrageCtrlBase*>& attacks) {
  eng::GameObject* go = eng::GameObject::Create("extra_boss");
  auto* shape = go->AddComponent<STGCollider>();
  shape->type = ColliderType::Circle;
  shape->circle_radius = 24.0f;
  auto* boss = go->AddComponent<Boss>();
  boss->m_StartPosition = {0.0f, 200.0f};
  eng::GameObject* holderGo = eng::GameObject::Create("lifes");
  holderGo->GetTransform()->SetParent(go->GetTransform(), false);
  auto* holder = holderGo->AddComponent<BossLifeHolder>();
  holder->rank = rank;
  std::size_t i = 0;
  auto add = [&](BossBarrageCtrlBase* attack) {
    attack->SetHPAndDuration(100000, limits[i++]);
    auto* life = attack->GetGameObject()->template AddComponent<BossLife>();
    life->barrage1 = attack;
    holder->lifes.push_back(life);
    attacks.push_back(attack);
  };
  auto lifeObject = [&] {
    eng::GameObject* l = eng::GameObject::Create("life");
    l->GetTransform()->SetParent(holderGo->GetTransform(), false);
    return l;
  };
  (add(lifeObject()->template AddComponent<Attacks>()), ...);
  return boss;
}

class OdraTest : public StageBossTest {
 protected:
  void TearDown() override {
    GameContext::bombActive = false;
    PlayerStatus::character = P::Velda;
    StageBossTest::TearDown();
  }
  // The boss spawned and its first attack begun.
  template <class Boss, class Attack>
  Attack* Fight(P pilot, GameRank rank = GameRank::Extra, std::int32_t limit = 3000) {
    PlayerStatus::character = pilot;
    std::vector<BossBarrageCtrlBase*> attacks;
    Boss* boss = Build<Boss, Attack>(rank, {limit}, attacks);
    boss->Initialize();
    boss->Spawn();
    auto* attack = static_cast<Attack*>(attacks[0]);
    StepUntil([&] { return attack->frameCounter == 1 && boss->fightState == BossFightState::StartBarrage; });
    return attack;
  }
  void Done(BossBarrageCtrlBase* attack) {
    eng::DestroyImmediate(attack->boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }
};

// A bomb does Odra's cards no harm at all, copied or not; Talvin's Extra
// cards take the usual half of a bomb's spell damage.
TEST_F(OdraTest, ABombHurtsNoOdraCardButTalvinsTakeHalfItsSpellDamage) {
  struct Case {
    const char* name;
    std::function<BossBarrageCtrlBase*()> fight;
    float bombed;  // hit points lost to {100 normal, 600 spell} during a bomb
  };
  const Case cases[] = {
      {"Odra SC01", [&] { return Fight<Boss_Odra, Boss_Odra_SC01>(P::Taskel); }, 0.0f},
      {"Odra SC08", [&] { return Fight<Boss_Odra, Boss_Odra_SC08>(P::Taskel); }, 0.0f},
      {"Talvin ex-m-1", [&] { return Fight<Boss_Talvin_M, Boss_Talvin_M_SC01>(P::Taskel); }, 400.0f},
  };
  for (const Case& c : cases) {
    BossBarrageCtrlBase* card = c.fight();
    const float full = card->GetCurrentHP();
    GameContext::bombActive = true;
    card->TakeDamage({100.0f, 600.0f, 1});
    EXPECT_FLOAT_EQ(full - card->GetCurrentHP(), c.bombed) << c.name;
    GameContext::bombActive = false;
    card->TakeDamage({100.0f, 600.0f, 1});
    EXPECT_FLOAT_EQ(full - card->GetCurrentHP(), c.bombed + 400.0f) << c.name;
    Done(card);
  }
}

// The copied cards: the key ends in the character's index, and some start
// from a place of that character's own.
TEST_F(OdraTest, CopiedCardsTakeTheirKeyAndStartPointFromTheCharacter) {
  struct Case {
    const char* name;
    std::function<OdraCopiedCard*()> fight;
    std::string key;
    eng::Vec2 start;
  };
  const Case cases[] = {
      {"SC01 Pirell", [&] { return Fight<Boss_Odra, Boss_Odra_SC01>(P::Pirell); }, "ex-1-2", {0.0f, 0.0f}},
      {"SC01 Velda", [&] { return Fight<Boss_Odra, Boss_Odra_SC01>(P::Velda); }, "ex-1-0", kBossHome},
      {"SC03 Velda", [&] { return Fight<Boss_Odra, Boss_Odra_SC03>(P::Velda); }, "ex-3-0", {0.0f, 75.0f}},
      {"SC03 Wenla", [&] { return Fight<Boss_Odra, Boss_Odra_SC03>(P::Wenla); }, "ex-3-3", kBossHome},
      {"SC04 Taskel", [&] { return Fight<Boss_Odra, Boss_Odra_SC04>(P::Taskel); }, "ex-4-1", {0.0f, 80.0f}},
      {"SC06 Taskel", [&] { return Fight<Boss_Odra, Boss_Odra_SC06>(P::Taskel); }, "ex-6-1", kBossHome},
  };
  for (const Case& c : cases) {
    OdraCopiedCard* card = c.fight();
    EXPECT_EQ(card->GetSpellCardKey(), c.key) << c.name;
    EXPECT_EQ(card->boss->GetTargetPosition(), c.start) << c.name;
    Done(card);
  }
}

// The pilot's portrait joins the start animations once, however often the
// card is initialised; a character past the four shows Velda's.
TEST_F(OdraTest, ThePilotsSpellPortraitJoinsTheStartAnimationsOnce) {
  const char* portraits[] = {"Prefabs/Effect/SpellCard/eff_sc_start_oyla", "Prefabs/Effect/SpellCard/eff_sc_start_mivo",
                             "Prefabs/Effect/SpellCard/eff_sc_start_talvin",
                             "Prefabs/Effect/SpellCard/eff_sc_start_fennix"};
  for (P pilot : {P::Pirell, static_cast<P>(7)}) {
    PlayerStatus::character = pilot;
    auto* card = eng::GameObject::Create("card")->AddComponent<Boss_Odra_SC02>();
    card->useMultiSpellPortrait = true;
    for (const char* p : portraits) card->spellPortraitTemplates.emplace_back(p);
    card->InitBarrage();
    card->InitBarrage();
    const auto want = eng::Resources::Load<eng::ObjectTemplate>(portraits[pilot == P::Pirell ? 2 : 0]);
    ASSERT_TRUE(want);
    const auto& anims = card->scStartAnimObjTemplates;
    EXPECT_EQ(std::count(anims.begin(), anims.end(), want), 1) << int(pilot);
    EXPECT_EQ(anims.size(), 1u) << int(pilot);
    eng::DestroyImmediate(card->GetGameObject());
  }
}

// Wenla's copy of the fourth card takes three tenths of any damage through
// frame 620, then all of it.
TEST_F(OdraTest, WenlasFourthCardIsHardenedThroughFrame620) {
  auto* card = Fight<Boss_Odra, Boss_Odra_SC04>(P::Wenla);
  StepUntil([&] { return card->frameCounter == Boss_Odra_SC04::kHardenedThrough; });
  float hp = card->GetCurrentHP();
  card->TakeDamage({1000.0f, 0.0f, 1});
  EXPECT_NEAR(hp - card->GetCurrentHP(), 300.0f, 0.01f);
  Step();
  hp = card->GetCurrentHP();
  card->TakeDamage({1000.0f, 0.0f, 1});
  EXPECT_NEAR(hp - card->GetCurrentHP(), 1000.0f, 0.01f);
  Done(card);
}

// Taskel's copy of the seventh card glides over the player at 849 and every
// 780 frames after.
TEST_F(OdraTest, TaskelsSeventhCardFollowsThePlayerAcross) {
  auto* card = Fight<Boss_Odra, Boss_Odra_SC07>(P::Taskel, GameRank::Extra, 2000);
  GameContext::playerPosition = {-90.0f, -150.0f, 0.0f};
  StepUntil([&] { return card->frameCounter == Boss_Odra_SC07::kFollowFirst - 1; });
  EXPECT_NE(card->boss->GetTargetPosition().x, -90.0f);
  Step();
  EXPECT_EQ(card->boss->GetTargetPosition(), eng::Vec2(-90.0f, kBossHome.y));
  GameContext::playerPosition = {0.0f, 0.0f, 0.0f};
  Done(card);
}

// The ninth card: up above the field from 120, untouchable from 220 to its
// limit, back down for its last 100 frames, and on Extra a clean survival
// pays 50,000,000; a normal card pays at most 40,000,000 there.
TEST_F(OdraTest, TheNinthCardRisesOutOfReachAndComesBackForItsLastHundredFrames) {
  constexpr std::int32_t kLimit = 1200;
  auto* card = Fight<Boss_Odra, Boss_Odra_SC09>(P::Velda, GameRank::Extra, kLimit);
  BossCommonBase* boss = card->boss;
  StepUntil([&] { return card->frameCounter == 120; });
  EXPECT_EQ(boss->GetTargetPosition(), Boss_Odra_SC09::kAbove);
  StepUntil([&] { return card->frameCounter == Boss_Odra_SC09::kUntouchableAt - 1; });
  EXPECT_FALSE(boss->IsCollisionDisabled());
  Step();
  EXPECT_TRUE(boss->IsCollisionDisabled());
  StepUntil([&] { return card->frameCounter == kLimit - Boss_Odra_SC09::kReturnBefore; });
  EXPECT_EQ(boss->GetTargetPosition(), kBossHome);
  StepUntil([&] { return card->frameCounter == kLimit - 1; });
  EXPECT_TRUE(boss->IsCollisionDisabled());
  EXPECT_EQ(card->GetCurrentBonus(), 50'000'000);
  Step();
  EXPECT_TRUE(card->IsEnded());
  EXPECT_FALSE(boss->IsCollisionDisabled());
  Done(card);

  auto* plain = Fight<Boss_Odra, Boss_Odra_SC08>(P::Velda);
  EXPECT_LE(plain->GetCurrentBonus(), 40'000'000);
  Done(plain);
}

}  // namespace
}  // namespace qv
