/*
 * Steps stage 3's boss fights frame by frame and checks where the bosses stand, which pose they
 * hold, when they are sent elsewhere and what their defeat sets off. Fights are driven by stepping
 * until a condition holds and shooting attacks down at chosen moments; expected frames are read
 * from the attack's own counter, so they count from that attack's start and not from the spawn.
 * Some bosses come from templates, others from a host class whose attacks get their frame limit
 * from the case. Rank, border points, the installed presentation and the current boss are global,
 * so tests set them before spawning. The last test measures whole fights against each character's
 * real shots.
 */
#include "stages/st03/talvin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/boss_barrage.h"
#include "actors/boss_common_base.h"
#include "actors/my_plane_common_base.h"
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
#include "sound_log.h"
#include "stage_boss_checks.h"
#include "stages/st03/drusa.h"
#include "stages/stage_table.h"
#include "stg/game_events.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"

namespace qv {
namespace {

// Compared exactly, so a glide has to settle on this point and not merely come near it.
const eng::Vec3 kHome3{0.0f, 112.0f, 0.0f};

// Stage 3's two bosses on a headless field: from their templates, or a host
// built in code with one attack per life.
class StageThreeBossTest : public StageBossTest {
 protected:
  // The rank is static and would carry over into the next test, for example from the last spell
  // test, which sets Hard and leaves it so.
  void TearDown() override {
    StageBossTest::TearDown();
    GameContext::gameRank = GameRank::Normal;
  }

  static eng::Vec3 At(const BossCommonBase* boss) { return boss->GetTransform()->GetPosition(); }

  // Talvin on Normal at the start of attack `index`, the attacks before it
  // shot down as soon as they can be hurt.
  BossCommonBase* TalvinAt(std::size_t index) {
    // A failed load or a body of another type gives null, which the callers assert on before using
    // the boss.
    auto b = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Boss_Talvin");
    auto l = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Talvin_Lifes_N");
    auto* boss = b && l ? dynamic_cast<BossCommonBase*>(SpawnBossFromTemplates(*b, l.get())) : nullptr;
    if (!boss) return nullptr;
    // Both conditions matter: for index 1 the loop passes attack 0's own StartBarrage, because 0 <
    // 1, and stops only when attack 1 has reached that state. The index has to be one the fight
    // contains, since nothing else ends the loop.
    while (std::size_t(boss->barrageIndex) < index || boss->fightState != BossFightState::StartBarrage) {
      // The index is tested again so that the wanted attack is never shot while the loop is still
      // waiting for its StartBarrage state.
      if (boss->isDamageable && std::size_t(boss->barrageIndex) < index) ShootDown(boss);
      Step();
    }
    return boss;
  }

  // The attack frames on which the boss was sent to a new point, the hover's
  // ten-unit bobs left out.
  std::vector<std::int32_t> MovesUntilEnd(BossCommonBase* boss) {
    std::vector<std::int32_t> moves;
    // Held from the start, so the loop ends with this attack even if the boss goes on to another.
    BossBarrageCtrlBase* attack = boss->CurrentBarrage();
    eng::Vec2 last = boss->GetTargetPosition();
    while (!attack->IsEnded()) {
      Step();
      const eng::Vec2 now = boss->GetTargetPosition();
      // A bob keeps x exactly and shifts y by ten: (0, 112) to (0, 122) is dropped, while (0, 112)
      // to (15, 118) is counted. The tolerance covers rounding in y.
      if (now != last && !(now.x == last.x && std::abs(std::abs(now.y - last.y) - 10.0f) < 1e-4f))
        moves.push_back(attack->frameCounter);
      // Updated after bobs too, so the way back down is again a change of ten from the step before
      // and is left out like the way up.
      last = now;
    }
    return moves;
  }
};

TEST_F(StageThreeBossTest, MirrorCardShotDownAt500IdlesAtOnceAndGlidesHomeWhileItsFinishDelayRuns) {
  BossCommonBase* boss = TalvinAt(1);
  ASSERT_TRUE(boss);
  auto* card = dynamic_cast<Boss_Talvin_SC01*>(boss->CurrentBarrage());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->spellCardTitle, "Mirror「Reflection in the Shallows」");
  // Frame 500 lies inside the card's second Attack stretch, 484 to 783, so an Idle pose seen after
  // the shot can come only from the card's end and not from its cycle.
  StepUntil([&] { return card->frameCounter == 500; });
  EXPECT_EQ(At(boss), (eng::Vec3{0.0f, 0.0f, 0.0f})) << "fought from the middle of the field";
  EXPECT_EQ(boss->animState, BossAnimState::Attack);
  ShootDown(boss);
  // No step is taken between the shot and these checks: the pose, the new target and the end frame
  // must be set by the shooting down itself.
  EXPECT_EQ(boss->animState, BossAnimState::Idle) << "the end sets the Idle pose at once, not at 784";
  EXPECT_EQ(boss->GetTargetPosition(), (eng::Vec2{0.0f, 112.0f}));
  EXPECT_EQ(card->endFrame, 500);
  // Half of the 60-step way home. An even glide over 112 units would stand at 56 here; the wide
  // bounds leave room for easing but rule out a jump and a boss that has not set off.
  Step(30);
  EXPECT_GT(At(boss).y, 30.0f) << "a glide, not a jump";
  EXPECT_LT(At(boss).y, 100.0f);
  Step(30);
  EXPECT_EQ(At(boss), kHome3) << "home within 60 steps";
  EXPECT_FALSE(card->IsFinished()) << "the finish delay is 100";
  // 30 + 30 + 39 makes 99 steps since the end, one short of the delay; the single step after it is
  // the hundredth.
  Step(39);
  EXPECT_FALSE(card->IsFinished());
  Step();
  EXPECT_TRUE(card->IsFinished());
}

TEST_F(StageThreeBossTest, TheCardsTurnToAttackAndBackToIdleOnTheirCycles) {
  struct Pose {
    int frame;
    BossAnimState state;
  };
  struct Case {
    std::size_t index;
    std::vector<Pose> poses;
  };
  using S = BossAnimState;
  // Changes are sampled on the frames on either side. Attack 1 holds Attack for 300 frames, 121 to
  // 420, and repeats every 363: 121, 484, 847. Attack 3 holds it for 180 frames, 121 to 300, and
  // repeats every 200: 121, 321, with Idle again at 301 and 501.
  const Case cases[] = {
      {1,
       {{120, S::Idle},
        {121, S::Attack},
        {420, S::Attack},
        {421, S::Idle},
        {483, S::Idle},
        {484, S::Attack},
        {783, S::Attack},
        {784, S::Idle},
        {847, S::Attack}}},
      {3, {{120, S::Idle}, {121, S::Attack}, {300, S::Attack}, {301, S::Idle}, {321, S::Attack}, {501, S::Idle}}},
  };
  for (const Case& c : cases) {
    BossCommonBase* boss = TalvinAt(c.index);
    ASSERT_TRUE(boss);
    BossBarrageCtrlBase* card = boss->CurrentBarrage();
    // The frames of a case have to rise, because the fight is only ever stepped forward to them.
    for (const Pose& p : c.poses) {
      StepUntil([&] { return card->frameCounter == p.frame; });
      EXPECT_EQ(boss->animState, p.state) << "attack " << c.index << " at frame " << p.frame;
    }
    // Each case plays a fresh fight, so the old body and the global reference to it go before the
    // next spawn.
    eng::DestroyImmediate(boss->GetGameObject());
    GameContext::currentBoss.Reset();
  }
}

TEST_F(StageThreeBossTest, ANonSpellHopsOnlyOnItsTwoHundredthFrameAndThenJustBeforeItsTimeout) {
  struct Case {
    std::int32_t limit;
    std::vector<std::int32_t> moves;
  };
  // A limit of 199 ends the attack one frame before its first hop. With 200 the hop falls on the
  // last frame and must still happen. With 401 a second one comes at 400, a frame before the end.
  for (const Case& c : {Case{199, {}}, Case{200, {200}}, Case{401, {200, 400}}}) {
    // Talvin's attack is hosted by Drusa's mid-boss class, which lets the case choose the limit
    // instead of taking the one in the templates.
    Boss_Drusa_M* boss = MidBossInCode<Boss_Drusa_M, Boss_Talvin_NSC02>(GameRank::Normal, {c.limit});
    StepUntil([&] { return boss->fightState == BossFightState::StartBarrage; });
    // Moves are recorded from here on, so the way in must be over or it could blur the list.
    ASSERT_EQ(At(boss), kHome3) << "the entry move has settled";
    EXPECT_EQ(MovesUntilEnd(boss), c.moves) << "limit " << c.limit;
    // Nothing shoots at this boss, so the attack has to end on its limit exactly.
    EXPECT_EQ(boss->CurrentBarrage()->endFrame, c.limit);
    eng::DestroyImmediate(boss->GetGameObject());
  }
}

TEST_F(StageThreeBossTest, DrusasRippleCardDriftsFrom240OnAPeriodOfItsDifficulty) {
  struct Case {
    GameRank rank;
    std::vector<std::int32_t> moves;
  };
  // The first drift is at 240 on every rank, then the gap is 180 on Easy and Normal, 210 on Hard
  // and 285 on Lunatic. Within 900 frames that makes four moves, but three on Lunatic: 240, 525,
  // 810, and the next would be 1095.
  for (const Case& c : {Case{GameRank::Easy, {240, 420, 600, 780}}, Case{GameRank::Normal, {240, 420, 600, 780}},
                        Case{GameRank::Hard, {240, 450, 660, 870}}, Case{GameRank::Lunatic, {240, 525, 810}}}) {
    Boss_Drusa_M* boss = MidBossInCode<Boss_Drusa_M, Boss_Drusa_M_SC01>(c.rank, {900});
    StepUntil([&] { return boss->fightState == BossFightState::StartBarrage; });
    const std::vector<std::int32_t> moves = MovesUntilEnd(boss);
    EXPECT_EQ(moves, c.moves) << int(c.rank);
    eng::DestroyImmediate(boss->GetGameObject());
  }
}

// Records the length of each shake asked for; the other requests keep the behaviour of the base
// class.
struct ShakeLog : BossPresentation {
  std::vector<std::int32_t> shakes;
  void Shake(std::int32_t frames) override { shakes.push_back(frames); }
};

TEST_F(StageThreeBossTest, AfterHerLastCardDrusaVanishesWithTheBigEffectOnTheNextStepWhereSheStands) {
  ShakeLog show;
  BossPresentation::installed = &show;
  SoundLog sounds;
  auto body = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Boss_Drusa_M");
  auto lifes = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Drusa_M_Lifes_N");
  ASSERT_TRUE(body && lifes);
  auto* boss = dynamic_cast<Boss_Drusa_M*>(SpawnBossFromTemplates(*body, lifes.get()));
  ASSERT_TRUE(boss);
  // The boss may be destroyed by the step that ends the fight, so from then on she is reached
  // through this reference and not through the plain pointer.
  eng::Ref<Boss_Drusa_M> ref = boss;
  StepUntil([&] { return boss->isDamageable; });
  ShootDown(boss);
  // Waiting for the index as well keeps the second shot from landing while the first attack is
  // still current.
  StepUntil([&] { return boss->barrageIndex == 1 && boss->isDamageable; });
  ShootDown(boss);
  StepUntil([&] { return boss->fightState == BossFightState::EndBarrage; });
  // Taken in the EndBarrage state, before the effect. The two checks below prove that the shake
  // and the sound belong to the next step and not to the shot.
  const eng::Vec3 where = At(boss);
  EXPECT_TRUE(show.shakes.empty());
  EXPECT_EQ(sounds.Count("se_enep01"), 0);
  Step();
  EXPECT_EQ(show.shakes, std::vector<std::int32_t>{50}) << "the big end effect";
  EXPECT_EQ(sounds.Count("se_enep01"), 1);
  // Either outcome counts as gone: the object destroyed, or still there but no longer spawned.
  // Only in the second case is there a position left to compare.
  EXPECT_TRUE(!ref.Get() || !ref->IsSpawned()) << "gone on the next step";
  if (ref.Get()) {
    const eng::Vec3 now = At(ref.Get());
    EXPECT_LT(std::hypot(now.x - where.x, now.y - where.y), 1.0f) << "without flying off";
  }
  // `show` is a local, so its address must not stay installed once the test returns.
  BossPresentation::installed = nullptr;
}

TEST_F(StageThreeBossTest, TheStageDataBringsDrusaOnHerFrameAndTalvinAfterHer) {
  auto data = eng::Resources::Load<StageData>("_StageDatas/StageData03_N");
  ASSERT_TRUE(data);
  GameController::StartBossTasks(*data, 0);
  // One step short of the start frame the field must still be empty; the next step has to bring
  // her, which pins the arrival to that exact step.
  Step(data->midBoss.startFrame - 1);
  EXPECT_EQ(Live(), nullptr);
  Step();
  EXPECT_NE(dynamic_cast<Boss_Drusa_M*>(Live()), nullptr);
  // Talvin's arrival is checked only through the order of the start frames; the test does not play
  // on until he comes.
  EXPECT_LT(data->midBoss.startFrame, data->finalBoss.startFrame);
  EXPECT_EQ(data->bgmName, "bgm_St03");
  EXPECT_EQ(data->bgSceneName, "BG_St03");
}

// Every card a run can meet, mid-boss, boss and last spell, per difficulty;
// every barrage and wave of the run loads.
TEST_F(StageThreeBossTest, EachDifficultyMeetsExactlyTheCatalogsStageThreeCards) {
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic}) {
    const std::vector<std::string> met = CardsARunMeets(3, rank);
    // adjacent_find compares neighbours, so it finds a repeated key when its copies lie side by
    // side in `met`.
    EXPECT_EQ(std::adjacent_find(met.begin(), met.end()), met.end()) << "a key twice in a run";
    EXPECT_EQ(met, CatalogCards(3, rank)) << int(rank);
    auto data = eng::Resources::Load<StageData>(*StageTable::DataPath(rank, 3));
    ASSERT_TRUE(data);
    // Checked both ways: Hard and Lunatic must have a last spell boss, and Easy and Normal must
    // not.
    EXPECT_EQ(data->lscBoss.IsSet(), rank == GameRank::Hard || rank == GameRank::Lunatic);
    ExpectEveryWaveAndAttackLoads(*data);
  }
}

TEST_F(StageThreeBossTest, OnHardTheUnlockedLastSpellIsTalvinsPalaceCard) {
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(3, true);
  // The count is copied from the maximum, so the maximum has to be set for the stage first. This
  // has to happen before the boss is spawned, as hasLastSpellCard is checked right after.
  PlayerStatus::borderCount = PlayerStatus::borderMax;
  auto data = eng::Resources::Load<StageData>("_StageDatas/StageData03_H");
  ASSERT_TRUE(data && data->lscBoss.IsSet());
  BossCommonBase* boss = SpawnFinalBoss("_StageDatas/StageData03_H");
  ASSERT_TRUE(boss);
  ASSERT_TRUE(boss->hasLastSpellCard);
  ShootDownUntilGone(boss);
  // The last spell is fought by a separate boss of another class, which may take up to 200 steps
  // to appear after the first one is gone.
  StepUntil([&] { return Live() != nullptr; }, 200);
  auto* form = dynamic_cast<BossLSC_Talvin*>(Live());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->dialogStageId, 3);
  Step(2);
  auto* card = dynamic_cast<Boss_Talvin_FSC*>(Live()->CurrentBarrage());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetSpellCardKey(), "3-fsc");
}

// The bodies wear the parts their sequence switches on; each card names its
// boss's cut-in, and brings it and its background at its start and takes
// them away at its end.
TEST_F(StageThreeBossTest, TheBodiesWearTheirPartsAndTheCardsBringTheirBackgroundAndCutIn) {
  for (const BodyParts& w : {BodyParts{"Prefabs/Boss/Boss_Drusa_M", true, true, false},
                             BodyParts{"Prefabs/Boss/Boss_Talvin", true, true, true},
                             BodyParts{"Prefabs/Boss/BossLSC_Talvin", false, true, true}})
    ExpectWears(w);
  struct Cut {
    const char* lifes;
    const char* cutIn;
  };
  for (const Cut& c : {Cut{"Prefabs/Boss/Drusa_M_Lifes_N", "Prefabs/Effect/SpellCard/eff_sc_start_drusa"},
                       Cut{"Prefabs/Boss/Talvin_Lifes_N", "Prefabs/Effect/SpellCard/eff_sc_start_talvin"}}) {
    auto tpl = eng::Resources::Load<eng::ObjectTemplate>(c.lifes);
    ASSERT_TRUE(tpl);
    eng::GameObject* go = tpl->Instantiate();
    std::vector<BossSpellCard*> cards;
    go->GetComponentsInChildren(cards, true);
    // Without this an empty list would skip the loop and pass with nothing checked.
    ASSERT_FALSE(cards.empty());
    for (BossSpellCard* card : cards) {
      // These cards are read as authored data, with no fight running; the cast reaches the paths
      // that the templates fill in.
      auto* authored = dynamic_cast<AuthoredAttack<ScriptedSpellCard>*>(card);
      ASSERT_TRUE(authored) << card->GetSpellCardKey();
      ASSERT_EQ(authored->scStartAnimPaths.size(), 1u) << card->GetSpellCardKey();
      EXPECT_EQ(authored->scStartAnimPaths[0].Path(), c.cutIn) << card->GetSpellCardKey();
      EXPECT_FALSE(authored->scBgPath.Empty()) << card->GetSpellCardKey();
    }
    eng::DestroyImmediate(go);
  }

  BossCommonBase* boss = TalvinAt(1);
  ASSERT_NE(boss, nullptr);
  // TalvinAt stops at the card's StartBarrage state, and the background and cut-in are looked for
  // one step later.
  Step();
  auto* card = dynamic_cast<BossSpellCard*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  eng::GameObject* bg = card->bgAnimInstance.Get();
  ASSERT_NE(bg, nullptr);
  EXPECT_NE(bg->GetComponent<SpellCardBgAnim>(), nullptr);
  ASSERT_EQ(card->startAnimInstances.size(), 1u);
  eng::GameObject* cutIn = card->startAnimInstances[0].Get();
  ASSERT_NE(cutIn, nullptr);
  EXPECT_TRUE(cutIn->ActiveSelf());
  EXPECT_NE(cutIn->GetComponent<SpellCardStartAnim>(), nullptr);
  ExpectCardVisualsComeAndGo(boss, card);
}

// The reference pilots: each character's real shots and options at power 4
// from under the boss, on Normal.
class StageThreeBalanceTest : public StageThreeBossTest, public ::testing::WithParamInterface<PlayerCharacter> {};

TEST_P(StageThreeBalanceTest, RealShotsBringEachNormalAttackDownWithinItsShareOfTheLimit) {
  const bool reference = GetParam() == PlayerCharacter::Velda;
  // Velda's shots have to finish an attack within 40 to 80 % of its limit, the others' within 30
  // to 90 %. An attack ended halfway through its limit has a share of 0.5 and passes for all four.
  const float low = reference ? 0.4f : 0.3f, high = reference ? 0.8f : 0.9f;
  struct Fight {
    const char* body;
    const char* lifes;
    std::size_t attacks;
  };
  for (const Fight& f : {Fight{"Prefabs/Boss/Boss_Drusa_M", "Prefabs/Boss/Drusa_M_Lifes_N", 2},
                         Fight{"Prefabs/Boss/Boss_Talvin", "Prefabs/Boss/Talvin_Lifes_N", 7}}) {
    const std::vector<float> shares = RealShotShares(rig, GetParam(), f.body, f.lifes);
    // Checked before the loop, so that a fight cut short cannot pass with its missing attacks
    // unseen.
    ASSERT_EQ(shares.size(), f.attacks) << f.body;
    for (std::size_t i = 0; i < shares.size(); ++i) {
      // A timed-out attack is reported as a negative share, which falls below either lower bound
      // and so fails here with its own message.
      EXPECT_GE(shares[i], low) << f.body << " attack " << i << (shares[i] < 0 ? " timed out" : "");
      EXPECT_LE(shares[i], high) << f.body << " attack " << i;
    }
  }
}

std::string PilotName(const ::testing::TestParamInfo<PlayerCharacter>& info) {
  static const char* const kNames[] = {"Velda", "Taskel", "Pirell", "Wenla"};
  // Indexed by the enum's value, so the names have to stand in the order of PlayerCharacter.
  return kNames[int(info.param)];
}

// Each character becomes a test of its own, with a name ending in, for example, "/Velda".
INSTANTIATE_TEST_SUITE_P(StageThree, StageThreeBalanceTest,
                         ::testing::Values(PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell,
                                           PlayerCharacter::Wenla),
                         PilotName);

}  // namespace
}  // namespace qv
