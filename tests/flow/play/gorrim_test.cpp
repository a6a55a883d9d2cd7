#include "stages/unused/gorrim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "stage_boss_checks.h"
#include "stg/game_events.h"

namespace qv {
namespace {

constexpr const char* kTestStage = "_StageDatas/StageDataGorrimTest";

class GorrimTest : public StageBossTest {
 protected:
  static eng::Vec2 At(const BossCommonBase* boss) {
    const eng::Vec3 p = boss->GetTransform()->GetPosition();
    return {p.x, p.y};
  }
};

// From the test stage data's templates: a decelerating glide home at 6 a
// step, and the card taken up on step 105 and started with its first update
// on step 106.
TEST_F(GorrimTest, GlidesHomeAndStartsItsFirstAttackOnTheHundredAndSixthStep) {
  std::vector<std::string> started;
  const auto id = GameEvents::BossSpellStart.Add([&](const BossSpellStartArgs& a) { started.push_back(a.spellID); });
  auto* boss = dynamic_cast<Boss_Gorrim*>(SpawnFinalBoss(kTestStage));
  ASSERT_NE(boss, nullptr);
  auto* card = dynamic_cast<Boss_Gorrim_SC01*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  const eng::Vec2 from = At(boss);
  ASSERT_GT(from.y, Boss_Gorrim::kHome.y);
  Step();
  EXPECT_NEAR(from.y - At(boss).y, 6.0f, 0.5f);
  float last = from.y - At(boss).y;
  for (int i = 2; i <= 104; ++i) {
    const float y = At(boss).y;
    Step();
    const float moved = y - At(boss).y;
    EXPECT_LE(moved, last + 1e-4f) << "step " << i;  // never faster
    last = moved;
  }
  EXPECT_NEAR(At(boss).x, Boss_Gorrim::kHome.x, 0.01f);
  EXPECT_NEAR(At(boss).y, Boss_Gorrim::kHome.y, 0.01f);
  EXPECT_EQ(boss->fightState, BossFightState::None);
  Step();  // 105
  EXPECT_EQ(boss->fightState, BossFightState::StartBarrage);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(card->frameCounter, 0);
  Step();  // 106
  EXPECT_EQ(started, std::vector<std::string>{"null"});
  EXPECT_EQ(card->frameCounter, 1);
  GameEvents::BossSpellStart.Remove(id);
}

// Its card pays nothing, takes its pose at 90 and its barrage at 110, and
// runs on past its authored time limit: the fight never finishes.
TEST_F(GorrimTest, ItsCardPaysNothingAndTheFightNeverFinishes) {
  auto* boss = dynamic_cast<Boss_Gorrim*>(SpawnFinalBoss(kTestStage));
  ASSERT_NE(boss, nullptr);
  auto* card = dynamic_cast<Boss_Gorrim_SC01*>(boss->CurrentBarrage());
  ASSERT_NE(card, nullptr);
  StepUntil([&] { return card->frameCounter == Boss_Gorrim_SC01::kPoseAt; });
  EXPECT_EQ(boss->animState, BossAnimState::Attack);
  EXPECT_FALSE(boss->isDamageable);
  Step(Boss_Gorrim_SC01::kBarrageAt - Boss_Gorrim_SC01::kPoseAt);
  EXPECT_TRUE(boss->isDamageable);
  const std::int32_t limit = card->totalDurationFrame;
  ASSERT_GT(limit, 0);
  eng::Ref<BossCommonBase> alive = boss;
  for (int i = 0; i < limit + 600; i += 60) {
    EXPECT_EQ(card->GetCurrentBonus(), 0);
    Step(60);
  }
  ASSERT_TRUE(alive.Get());
  EXPECT_GT(card->frameCounter, limit);
  EXPECT_FALSE(card->IsEnded());
  EXPECT_FALSE(card->IsFinished());
  EXPECT_EQ(boss->barrageIndex, 0);
  EXPECT_EQ(boss->fightState, BossFightState::StartBarrage);
  EXPECT_EQ(card->GetCurrentBonus(), 0);
}

// Its own poses: from where the animator stands, which state plays and from
// what time; asked while dead it still turns.
TEST_F(GorrimTest, PosesPlayFromTheStateTheAnimatorStandsIn) {
  auto* boss = dynamic_cast<Boss_Gorrim*>(SpawnFinalBoss(kTestStage));
  ASSERT_NE(boss, nullptr);
  eng::Animator* a = boss->anim.Get();
  ASSERT_NE(a, nullptr);
  struct Case {
    const char* from;
    BossAnimState ask;
    const char* plays;  // nullptr: stays
    bool mirrored;      // from 1 - t, else from 0
  };
  const Case cases[] = {
      {"attack_end", BossAnimState::Attack, "attack_begin", true},
      {"idle", BossAnimState::Attack, "attack_begin", false},
      {"move_end", BossAnimState::Move, "move_begin", true},
      {"idle", BossAnimState::Move, "move_begin", false},
      {"move_begin", BossAnimState::Idle, "move_end", true},
      {"move_stay", BossAnimState::Idle, "move_end", false},
      {"attack_begin", BossAnimState::Idle, "attack_end", true},
      {"attack_stay", BossAnimState::Idle, "attack_end", false},
      {"idle", BossAnimState::Idle, nullptr, false},
  };
  constexpr float t = 0.25f;
  for (const Case& c : cases) {
    a->Play(c.from, 0, t);
    a->Update(0.0f);
    ASSERT_EQ(a->GetCurrentStateName(0), c.from);
    // Another pose first, so the ask is never the one it holds.
    boss->animState = c.ask == BossAnimState::Idle ? BossAnimState::Move : BossAnimState::Idle;
    boss->isDead = true;
    boss->SetAnimState(c.ask);
    EXPECT_EQ(boss->animState, c.ask);
    a->Update(0.0f);
    const std::string expected = c.plays ? c.plays : c.from;
    EXPECT_EQ(a->GetCurrentStateName(0), expected) << c.from;
    if (c.plays) {
      EXPECT_NEAR(a->GetCurrentNormalizedTime(0), c.mirrored ? 1.0f - t : 0.0f, 1e-4f) << c.from;
    }
  }
  boss->isDead = false;
  // The pose it holds is not played again.
  a->Play("idle", 0, 0.5f);
  a->Update(0.0f);
  boss->animState = BossAnimState::Attack;
  boss->SetAnimState(BossAnimState::Attack);
  a->Update(0.0f);
  EXPECT_EQ(a->GetCurrentStateName(0), "idle");
}

}  // namespace
}  // namespace qv
