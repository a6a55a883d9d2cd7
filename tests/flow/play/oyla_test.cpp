/*
 * Oyla's fights are played step by step here and checked at exact frames: poses, emitters,
 * movement, bonuses, the delays between attacks and the hand-over to her last-spell form. The
 * fixture collects the keys of spell bonus events and, through OylaAt, brings the main boss to the
 * start of a chosen attack by shooting down those before it. Later tests start from the stage data
 * and the templates instead, and compare the cards met with the catalog. Rank, current boss and
 * flow hooks are static, so tests that change them put them back.
 */
#include "stages/st01/oyla.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "actors/my_plane_common_base.h"
#include "barrage/my_plane_factory.h"
#include "barrage/stage_data.h"
#include "barrage/stage_flow_tasks.h"
#include "data/spell_card_catalog.h"
#include "effects/spell_card_anims.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "flow/game_controller.h"
#include "play_rig.h"
#include "presentation/magic_circle.h"
#include "real_shots.h"
#include "stage_boss_checks.h"
#include "stages/stage_table.h"
#include "stg/emitter_object.h"
#include "stg/game_events.h"
#include "stg/game_input.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

const char* RankLetter(GameRank r) {
  switch (r) {
    case GameRank::Easy: return "E";
    case GameRank::Normal: return "N";
    case GameRank::Hard: return "H";
    // Lunatic comes out as L, and so does any rank not listed above.
    default: return "L";
  }
}

class OylaTest : public StageBossTest {
 protected:
  // The handler captures this fixture, so its id is kept for removing it again.
  void SetUp() override {
    StageBossTest::SetUp();
    bonusId =
        GameEvents::BossSpellGetBonus.Add([this](const BossSpellGetBonusArgs& a) { captured.push_back(a.spellID); });
  }
  void TearDown() override {
    // Must happen before the fixture is gone, or a later event would write into a destroyed list.
    GameEvents::BossSpellGetBonus.Remove(bonusId);
    StageBossTest::TearDown();
  }

  // Oyla on Normal, at the start of attack `index`: the attacks before it
  // shot down as soon as they can be hurt. With `park`, the boss is held
  // there between the end of the attack before and the start.
  BossCommonBase* OylaAt(std::size_t index, const eng::Vec2* park = nullptr) {
    BossCommonBase* boss = SpawnFromTemplates("Prefabs/Boss/Boss_Oyla", "Prefabs/Boss/Oyla_Lifes_N");
    if (!boss) return nullptr;
    // Runs until the wanted attack is the current one and has also begun; the index alone changes
    // before the start.
    while (std::size_t(boss->barrageIndex) < index || boss->fightState != BossFightState::StartBarrage) {
      // Only earlier attacks are shot down, and only once the boss can be hurt, so the wanted
      // attack is handed over untouched.
      if (boss->isDamageable && std::size_t(boss->barrageIndex) < index) ShootDown(boss);
      // Holds while the attack just before the wanted one has ended but is still current. The
      // position and a move of zero duration are set anew on each of these steps, so no other
      // movement carries the boss away.
      if (park && std::size_t(boss->barrageIndex) + 1 == index && boss->CurrentBarrage()->IsEnded()) {
        boss->GetTransform()->SetPosition({park->x, park->y, 0.0f});
        boss->MoveTo(*park, 0.0f);
      }
      Step();
    }
    return boss;
  }

  // A mid-boss built in code with one attack per life.
  template <class... Attacks>
  Boss_Oyla_M* MidBoss(std::vector<std::int32_t> limits) {
    // The limits go with the attack types in order, one for each.
    return MidBossInCode<Boss_Oyla_M, Attacks...>(GameRank::Normal, limits);
  }

  std::vector<std::string> captured;
  int bonusId = 0;
};

TEST_F(OylaTest, CardOneShotDownAt200IdlesAtOnceAndFinishesSixtyStepsLater) {
  BossCommonBase* boss = OylaAt(1);
  ASSERT_TRUE(boss);
  auto* card = dynamic_cast<Boss_Oyla_SC01*>(boss->CurrentBarrage());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->spellCardTitle, "星符「夏夜的晚星」") << "the catalog's title";
  // Frame 200 lies within the first attack pose, which runs from 90 to 329, so the change to Idle
  // below is a real one.
  StepUntil([&] { return card->frameCounter == 200; });
  EXPECT_EQ(boss->animState, BossAnimState::Attack);
  ShootDown(boss);
  EXPECT_EQ(boss->animState, BossAnimState::Idle) << "the end sets the Idle pose at once";
  EXPECT_EQ(card->endFrame, 200);
  // Fifty-nine steps and then one more pin the delay to exactly sixty.
  Step(59);
  EXPECT_FALSE(card->IsFinished());
  Step();
  EXPECT_TRUE(card->IsFinished());
  EXPECT_EQ(captured, std::vector<std::string>{"1-1"});
}

TEST_F(OylaTest, CardOneAlternatesItsPosesAndATimeoutPaysHalfItsBonus) {
  BossCommonBase* boss = OylaAt(1);
  ASSERT_TRUE(boss);
  auto* card = boss->CurrentBarrage();
  ASSERT_EQ(card->totalDurationFrame, 2400);
  struct Pose {
    int frame;
    BossAnimState state;
  };
  // The frames come in pairs around each change: Attack holds from 90 to 329 and again from 520 to
  // 759, with Idle between. An error of one frame either way fails.
  const Pose poses[] = {{89, BossAnimState::Idle},    {90, BossAnimState::Attack}, {329, BossAnimState::Attack},
                        {330, BossAnimState::Idle},   {519, BossAnimState::Idle},  {520, BossAnimState::Attack},
                        {759, BossAnimState::Attack}, {760, BossAnimState::Idle}};
  ASSERT_TRUE(boss->anim.Get());
  for (const Pose& p : poses) {
    StepUntil([&] { return card->frameCounter == p.frame; });
    EXPECT_EQ(boss->animState, p.state) << "at frame " << p.frame;
    EXPECT_EQ(boss->anim->GetCurrentStateName() == "attack_begin", p.state == BossAnimState::Attack)
        << "the animator at frame " << p.frame;
  }
  // Taken just before the clock runs out, so the difference is what the ending itself pays.
  const std::int64_t before = PlayerStatus::score;
  StepUntil([&] { return card->IsEnded(); });
  EXPECT_EQ(card->endFrame, 2400);
  EXPECT_EQ(PlayerStatus::score - before, 5'000'000);
  // The bonus event is raised for a timeout too, not just for a card that was shot down.
  EXPECT_EQ(captured, std::vector<std::string>{"1-1"});
}

TEST_F(OylaTest, CardOnePlacesOnlyItsFirstEmitterAtTheAnchor) {
  BossCommonBase* boss = OylaAt(1);
  ASSERT_TRUE(boss);
  auto* card = boss->CurrentBarrage();
  StepUntil([&] { return card->frameCounter == 90; });
  std::vector<EmitterObject*> own;
  // The list can hold empty entries, emitters not yet spawned and those of the stage; none of
  // these belong to the card.
  for (EmitterObject* e : rig.Controller().emitterList)
    if (e && e->IsSpawned() && !e->IsStageEmitter()) own.push_back(e);
  ASSERT_EQ(own.size(), 2u);
  const eng::Vec3 origin = card->GetTransform()->GetPosition();
  const eng::Vec3 anchor = card->barragePosObj->GetPosition();
  // If the anchor and the card stood at the same place, the two checks below could not tell the
  // emitters apart.
  ASSERT_NE(anchor, origin);
  EXPECT_EQ(own[0]->GetTransform()->GetPosition(), anchor);
  EXPECT_EQ(own[1]->GetTransform()->GetPosition(), origin);
}

TEST_F(OylaTest, TheFinalCardKeepsTheBossWhereTheLastAttackLeftItAndTheOthersFlyHome) {
  const eng::Vec2 park{40.0f, 130.0f};
  struct Case {
    std::size_t index;
    const char* key;
    float x;  // where the boss stands 60 steps in
  };
  // Both fights begin with the boss parked at x = 40. After 60 steps the final card must still
  // have her there, while the other must have brought her back to 0.
  for (const Case c : {Case{4, "1-fsc", 40.0f}, Case{3, "1-2", 0.0f}}) {
    BossCommonBase* boss = OylaAt(c.index, &park);
    ASSERT_TRUE(boss);
    ASSERT_EQ(dynamic_cast<BossSpellCard*>(boss->CurrentBarrage())->GetSpellCardKey(), c.key);
    Step(60);
    EXPECT_NEAR(boss->GetTransform()->GetPosition().x, c.x, 0.01f) << c.key;
    // The boss is destroyed and the static reference cleared, so the second case spawns into an
    // empty stage.
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }
}

TEST_F(OylaTest, AMidBossNonSpellShorterThanItsHopPeriodNeverMovesTheBoss) {
  struct Case {
    std::int32_t limit;
    bool moves;
  };
  // The two limits are one frame apart: with 264 the attack ends before the first hop is ordered,
  // with 265 it is ordered just in time.
  for (const Case c : {Case{264, false}, Case{265, true}}) {
    Boss_Oyla_M* boss = MidBoss<Boss_Oyla_M_NSC01>({c.limit});
    StepUntil([&] { return boss->fightState == BossFightState::StartBarrage; });
    const eng::Vec3 start = boss->GetTransform()->GetPosition();
    EXPECT_EQ(start, (eng::Vec3{0.0f, 112.0f, 0.0f})) << "the entry move has settled";
    bool moved = false;
    StepUntil([&] {
      // The predicate is evaluated on every step, so it also serves to watch the target. The
      // target is compared because an ordered hop shows there before the boss has travelled.
      moved = moved || boss->GetTargetPosition() != eng::Vec2{start.x, start.y};
      return boss->CurrentBarrage()->IsEnded();
    });
    EXPECT_EQ(moved, c.moves) << c.limit;
    eng::DestroyImmediate(boss->GetGameObject());
  }
}

TEST_F(OylaTest, AfterMidNonSpellTwoTheNextAttackStarts130StepsLaterAndTheMidBossFliesOff) {
  Boss_Oyla_M* boss = MidBoss<Boss_Oyla_M_NSC02, Boss_Oyla_M_SC01>({900, 1500});
  // The raw pointer must not be used once the boss is destroyed; the Ref can still be asked
  // whether it is.
  eng::Ref<Boss_Oyla_M> ref = boss;
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  const int endStep = step;
  StepUntil([&] { return boss->barrageIndex == 1; });
  EXPECT_EQ(step - endStep, 130);

  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return boss->fightState == BossFightState::EndBarrage; });
  EXPECT_EQ(boss->CurrentBarrage()->endFrame + 60, boss->CurrentBarrage()->frameCounter) << "finish delay 60";
  const int leaveStep = step;
  Step();  // sets the course after this step's move
  const eng::Vec3 p0 = boss->GetTransform()->GetPosition();
  Step();
  const eng::Vec3 p1 = boss->GetTransform()->GetPosition();
  const float dx = p1.x - p0.x, dy = p1.y - p0.y;
  // She leaves at 6 units a step, up and to the left.
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 6.0f, 0.01f);
  EXPECT_LT(dx, 0.0f);
  EXPECT_GT(dy, 0.0f);
  StepUntil([&] { return !GameContext::bossFightActive; });
  // The fight counts as over 20 steps into the flight, but the object lives on until step 60.
  EXPECT_EQ(step - leaveStep, 20);
  EXPECT_TRUE(ref.Get() && !ref->IsDestroyed());
  StepUntil([&] { return !ref.Get() || ref->IsDestroyed(); }, 100);
  EXPECT_EQ(step - leaveStep, 60);
}

TEST_F(OylaTest, BeatenWithoutAPresentationSheStillEndsTheStage) {
  // The test's precondition: with a presentation installed the ending would not be the bare one
  // meant here.
  ASSERT_EQ(BossPresentation::installed, nullptr);
  int defeated = 0, cleared = 0;
  const int sub = GameEvents::BossDefeated.Add([&](const BossDefeatedArgs&) { ++defeated; });
  // The hook is static and refers to a local counter, so it has to be cleared before the test
  // returns.
  StageFlowHooks::stageClear = [&] { ++cleared; };
  BossCommonBase* boss = OylaAt(4);
  ASSERT_TRUE(boss);
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return defeated > 0; });
  StepUntil([&] { return cleared > 0; }, 200);
  EXPECT_EQ(defeated, 1);
  EXPECT_EQ(cleared, 1);
  GameEvents::BossDefeated.Remove(sub);
  StageFlowHooks::Clear();
}

// Hard with the stage's quota of buffs: the main boss hands over to the
// last-spell form named by the stage data, which plays "1-fsc".
TEST_F(OylaTest, OnHardTheUnlockedLastSpellComesFromTheStageDataTemplates) {
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(1, true);
  ASSERT_EQ(PlayerStatus::borderMax, 3);
  // The count is brought up to the maximum of 3, which meets the quota.
  PlayerStatus::borderCount = 3;
  auto data = eng::Resources::Load<StageData>("_StageDatas/StageData01_H");
  ASSERT_TRUE(data && data->lscBoss.IsSet());
  BossCommonBase* boss = SpawnFinalBoss("_StageDatas/StageData01_H");
  ASSERT_TRUE(boss);
  EXPECT_TRUE(boss->hasLastSpellCard);
  // Every attack of the main boss has to be gone through before the last-spell form can appear.
  ShootDownUntilGone(boss);
  const int goneAt = step;
  StepUntil([&] { return Live() != nullptr; }, 200);
  EXPECT_EQ(step - goneAt, 159) << "the spawn task counted the hand-over step";
  EXPECT_NE(dynamic_cast<BossLSC_Oyla*>(Live()), nullptr);
  Step(2);
  auto* card = dynamic_cast<BossSpellCard*>(Live()->CurrentBarrage());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetSpellCardKey(), "1-fsc");
  GameContext::gameRank = GameRank::Normal;
}

TEST_F(OylaTest, TheStageDataBringsTheMidBossOnItsFrame) {
  auto data = eng::Resources::Load<StageData>("_StageDatas/StageData01_N");
  ASSERT_TRUE(data);
  GameController::StartBossTasks(*data, 0);
  // Stopping one step short and then taking one more shows that she appears exactly on the start
  // frame.
  Step(data->midBoss.startFrame - 1);
  EXPECT_EQ(Live(), nullptr);
  Step();
  EXPECT_NE(dynamic_cast<Boss_Oyla_M*>(Live()), nullptr);
  EXPECT_LT(data->midBoss.startFrame, data->finalBoss.startFrame);
}

// Every card a run can meet, mid-boss, boss and last spell, per difficulty.
TEST_F(OylaTest, EachDifficultyMeetsExactlyTheCatalogsStageOneCards) {
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic}) {
    const std::vector<std::string> sorted = CardsARunMeets(1, rank);
    // The keys are sorted, so a duplicate would stand next to its twin and adjacent_find would see
    // it.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a key twice in a run";
    EXPECT_EQ(sorted, CatalogCards(1, rank)) << RankLetter(rank);
    auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, 1));
    // Only Hard and Lunatic name a last-spell boss in their stage data.
    EXPECT_EQ(data->lscBoss.IsSet(), rank == GameRank::Hard || rank == GameRank::Lunatic);
  }
}

// The body templates wear the parts their sequence switches on; a card brings
// its background and cut-in at its start and takes them away at its end.
TEST_F(OylaTest, HerBodiesWearTheirCirclesAndFireAndHerCardsBringTheirBackgroundAndCutIn) {
  for (const BodyParts& w :
       {BodyParts{"Prefabs/Boss/Boss_Oyla_M", true, true, false}, BodyParts{"Prefabs/Boss/Boss_Oyla", true, true, true},
        BodyParts{"Prefabs/Boss/BossLSC_Oyla", false, true, true}})
    ExpectWears(w);

  BossCommonBase* boss = OylaAt(1);
  ASSERT_NE(boss, nullptr);
  Step();
  auto* card = dynamic_cast<BossSpellCard*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  eng::GameObject* bg = card->bgAnimInstance.Get();
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->ActiveSelf());
  EXPECT_NE(bg->GetComponent<SpellCardBgAnim>(), nullptr);
  // Exactly one cut-in: a second entry would mean that it was started twice.
  ASSERT_EQ(card->startAnimInstances.size(), 1u);
  eng::GameObject* cutIn = card->startAnimInstances[0].Get();
  ASSERT_NE(cutIn, nullptr);
  EXPECT_TRUE(cutIn->ActiveSelf());
  EXPECT_NE(cutIn->GetComponent<SpellCardStartAnim>(), nullptr);
  ExpectCardVisualsComeAndGo(boss, card);
}

TEST_F(OylaTest, RealShotsBringEachNormalAttackDownWithin40To80PercentOfItsLimit) {
  struct Fight {
    const char* body;
    const char* lifes;
    std::size_t attacks;
  };
  for (const Fight& f : {Fight{"Prefabs/Boss/Boss_Oyla_M", "Prefabs/Boss/Oyla_M_Lifes_N", 2},
                         Fight{"Prefabs/Boss/Boss_Oyla", "Prefabs/Boss/Oyla_Lifes_N", 5}}) {
    const std::vector<float> shares = RealShotShares(rig, PlayerCharacter::Velda, f.body, f.lifes);
    // Checked first, so that an attack missing from the list cannot slip through the loop
    // unnoticed.
    ASSERT_EQ(shares.size(), f.attacks) << f.body;
    for (std::size_t i = 0; i < shares.size(); ++i) {
      // A share is the part of the time limit that was used, so a card of 2400 frames must fall
      // between 960 and 1920. A negative share marks a timeout and fails this lower bound.
      EXPECT_GE(shares[i], 0.4f) << f.body << " attack " << i << (shares[i] < 0 ? " timed out" : "");
      EXPECT_LE(shares[i], 0.8f) << f.body << " attack " << i;
    }
  }
}

}  // namespace
}  // namespace qv
