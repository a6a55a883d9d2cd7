#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "barrage/bullet_factory.h"
#include "barrage/custom_bullets.h"
#include "engine/render/sprite_renderer.h"
#include "play_rig.h"
#include "stages/ex/custom_bullets_ex.h"
#include "stages/st06/custom_bullets_st06.h"
#include "stg/game_events.h"
#include "stg/stg_math.h"

namespace qv {
namespace {

std::shared_ptr<BulletRuntimeData> Data(const std::string& fields) { return StillBulletData(fields); }

template <class T>
T* Make(const std::string& fields, eng::Vec2 pos, float dir = 0.0f, float radius = 4.0f) {
  eng::GameObject* go = eng::GameObject::Create("custom");
  go->AddComponent<eng::SpriteRenderer>();
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = radius;
  T* b = go->AddComponent<T>();
  b->Initialize();
  b->Setup(0, Data(fields), BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, pos, dir, nullptr, false, 0);
  b->Spawn();
  return b;
}

BulletObject_CS* Fire(PlayRig& rig, const std::string& fields, eng::Vec2 pos, std::int32_t emitterIndex = 0) {
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  b->Setup(emitterIndex, Data(fields), BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, pos, 0.0f, nullptr, false,
           0);
  b->Spawn();
  return b;
}

class CountingField : public BulletObject_CS_ForceFieldBase {
 public:
  bool once = false;
  int applied = 0;
  void ApplyForce(BulletObject_CS*) override { ++applied; }

 protected:
  void OnSpawn() override {
    BulletObject_CS_ForceFieldBase::OnSpawn();
    affectOncePerBullet = once;
  }
};

CountingField* MakeField(bool once) {
  eng::GameObject* go = eng::GameObject::Create("field");
  auto* c = go->AddComponent<STGCollider>();
  c->type = ColliderType::Circle;
  c->circle_radius = 20.0f;
  auto* f = go->AddComponent<CountingField>();
  f->once = once;
  f->Initialize();
  f->Setup(0, Data(R"("lifeTime": "1000")"), BulletType::Normal, BulletStyle::Blank, ColorStyle::Red, {0, 0}, 0.0f,
           nullptr, false, 0);
  f->Spawn();
  return f;
}

TEST(ForceField, AppliesOncePerBulletOrEveryStepOfOverlap) {
  for (const auto& [once, expected] : {std::pair{true, 1}, std::pair{false, 30}}) {
    SCOPED_TRACE(once);
    PlayRig rig;
    CountingField* field = MakeField(once);
    Fire(rig, R"("lifeTime": "1000", "useForceField": true)", {5, 5});
    Fire(rig, R"("lifeTime": "1000", "useForceField": false)", {-5, 5});
    FixturePlane* plane = rig.SpawnPlane({0, 0, 0});
    rig.Step(30);
    EXPECT_EQ(field->applied, expected);
    EXPECT_EQ(plane->hits, 0) << "the field covers the plane but never hits it";
    EXPECT_EQ(rig.Controller().forceFieldList.liveCount, 1);
  }
}

// Writes the record of what it touches directly, as several stage fields do.
class SpeedSettingField : public BulletObject_CS_ForceFieldBase {
 public:
  void ApplyForce(BulletObject_CS* t) override { t->moveSpeed = 2.0f; }
};

// A bullet in flight meets the field as one taking its own steps does.
TEST(ForceField, APushReachesAFlyingBulletAsItsOwnStepsWould) {
  eng::Vec3 end[2];
  for (int run = 0; run < 2; ++run) {
    PlayRig rig;
    rig.Controller().bulletList.flies = run == 0;
    BulletObject_CS* b = Fire(rig, R"("lifeTime": "1000", "useForceField": true, "moveSpeed": "1")", {-60, 0});
    rig.Step(10);
    EXPECT_EQ(b->IsFlying(), run == 0);
    Make<SpeedSettingField>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 20.0f);
    rig.Step(40);
    end[run] = b->GetTransform()->GetPosition();
  }
  EXPECT_EQ(end[0], end[1]);
  EXPECT_GT(end[1].x, -60.0f + 50.0f * 1.0f + 1.0f) << "the field sped the bullet up";
}

TEST(ForceField, AStageStartForgetsTheSerialsAndResetsTheSlowLine) {
  PlayRig rig;
  InstallCustomBulletHooks();
  CountingField* field = MakeField(true);
  Fire(rig, R"("lifeTime": "1000", "useForceField": true)", {5, 5});
  rig.Step();
  ASSERT_EQ(field->affectedSerials.size(), 1u);
  CustomBullet_Stage06LSC_SlowLine::SlowLineY = 40.0f;
  GameEvents::StageStart.Invoke(StageStartArgs{});
  EXPECT_TRUE(field->affectedSerials.empty()) << "the serials start again at a stage start";
  EXPECT_EQ(CustomBullet_Stage06LSC_SlowLine::SlowLineY, -224.0f) << "no slow line left over from another run";
}

TEST(ForceField, SpeedUpFieldRestylesOnceAndAddsSpeedEveryStep) {
  PlayRig rig;
  auto* field = Make<CustomBullet_StageEx_4Spell_3_FF>(R"("lifeTime": "1000")", {0, 0}, 0.0f, 30.0f);
  BulletObject_CS* b = Fire(rig, R"("lifeTime": "1000", "useForceField": true)", {0, 0});
  rig.Step();
  EXPECT_EQ(static_cast<int>(b->style), 10);
  b->style = BulletStyle::Dot;  // a second restyle would show
  rig.Step(4);
  EXPECT_EQ(b->style, BulletStyle::Dot);
  EXPECT_NEAR(b->moveSpeed, 0.4f, 1e-5f);
  EXPECT_EQ(field->restyledSerials.size(), 1u);
}

TEST(EdgeBounce, MirrorsTheRestOfTheStepAtTheCrossingAndNeverAtTheBottom) {
  struct Case {
    eng::Vec2 p0, p1;
    bool bounces;
    eng::Vec2 out;
  };
  for (const Case& c : {Case{{-185, 0}, {-195, 10}, true, {-189, 10}}, Case{{185, 0}, {195, 10}, true, {189, 10}},
                        Case{{0, 220}, {10, 230}, true, {10, 218}}, Case{{0, -220}, {0, -230}, false, {}},
                        Case{{-200, 0}, {-210, 10}, false, {}}, Case{{0, 0}, {10, 10}, false, {}}}) {
    SCOPED_TRACE(testing::Message() << c.p0.x << "," << c.p0.y);
    eng::Vec2 out, r;
    ASSERT_EQ(CustomBullet_EdgeBounce::Bounce(c.p0, c.p1, out, r), c.bounces);
    if (!c.bounces) continue;
    EXPECT_NEAR(out.x, c.out.x, 1e-3f);
    EXPECT_NEAR(out.y, c.out.y, 1e-3f);
  }
}

TEST(EdgeBounce, BouncesOnceThenLeavesTheField) {
  PlayRig rig;
  // Up and to the left at 45 degrees, 10 units a step on each axis.
  auto* b = Make<CustomBullet_EdgeBounce>(R"("lifeTime": "1000", "moveSpeed": "14.142136")", {-185, 0}, -135.0f);
  rig.Step();
  ASSERT_TRUE(b->bounced);
  EXPECT_NEAR(b->GetTransform()->GetPosition().x, -189.0f, 1e-3f);
  EXPECT_NEAR(b->GetTransform()->GetPosition().y, 10.0f, 1e-3f);
  EXPECT_NEAR(b->speedDirection, StgMath::DirectionToAngle({10, 10}), 1e-3f);
  for (int i = 0; i < 60 && b->IsSpawned(); ++i) {
    const float x = b->GetTransform()->GetPosition().x;
    rig.Step();
    if (b->IsSpawned()) {
      EXPECT_GT(b->GetTransform()->GetPosition().x, x) << "no second bounce";
    }
  }
  EXPECT_FALSE(b->IsSpawned()) << "it leaves the screen";
}

TEST(SlowLine, CoinsBelowItSlowAtOnceAndEachLineBulletRaisesItPerStep) {
  PlayRig rig;
  CustomBullet_Stage06LSC_SlowLine::SlowLineY = 50.0f;  // left by an earlier use
  auto* line1 = Make<CustomBullet_Stage06LSC_SlowLine>(R"("lifeTime": "1000")", {0, 100});
  Make<CustomBullet_Stage06LSC_SlowLine>(R"("lifeTime": "1000")", {0, 100});
  ASSERT_EQ(CustomBullet_Stage06LSC_SlowLine::SlowLineY, -224.0f);
  auto* low = Make<CustomBullet_Stage06LSC_Coin>(R"("lifeTime": "1000", "moveSpeed": "3")", {0, -230}, 90.0f);
  auto* high = Make<CustomBullet_Stage06LSC_Gem>(R"("lifeTime": "1000", "moveSpeed": "3")", {0, 0}, 90.0f);
  const float before = CustomBullet_Stage06LSC_SlowLine::SlowLineY;
  rig.Step();
  EXPECT_NEAR(CustomBullet_Stage06LSC_SlowLine::SlowLineY - before, 0.2f, 1e-4f);
  EXPECT_TRUE(low->slowed);
  EXPECT_FLOAT_EQ(low->moveSpeed, 0.1f);
  EXPECT_FALSE(high->slowed);
  line1->EndLife(true);
  const float mid = CustomBullet_Stage06LSC_SlowLine::SlowLineY;
  rig.Step();
  EXPECT_NEAR(CustomBullet_Stage06LSC_SlowLine::SlowLineY - mid, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace qv
