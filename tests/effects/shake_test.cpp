/*
 * Checks the shake controller against a recording target, then the real shaking component against
 * a controller. The controller gives each target an offset per step and tells it when a shake
 * begins and ends; the target itself decides how to move and restore. Offsets are checked only
 * against their limits, so the tests do not depend on exact values. The current controller is a
 * static pointer to a local object here, so each test that sets it clears it before returning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/shake_controller.h"
#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/transform.h"

namespace qv {
namespace {

// Records what the controller asks of it.
struct FakeTarget : IShakeTarget {
  // 0 means no slot; slots held by registered targets count from 1.
  std::int32_t slot = 0;
  bool shaking = false;
  int begins = 0, ends = 0;
  std::vector<eng::Vec2> offsets;
  std::int32_t GetSlotIndex() const override { return slot; }
  void SetSlotIndex(std::int32_t s) override { slot = s; }
  bool IsShaking() const override { return shaking; }
  void SetShaking(bool s) override { shaking = s; }
  void BeginShake() override { ++begins; }
  void ApplyOffset(eng::Vec2 o) override { offsets.push_back(o); }
  void EndShake() override { ++ends; }
};

// Steps until the controller stops shaking, counting the steps that moved.
int ShakingSteps(ShakeController& c, FakeTarget& t) {
  const std::size_t before = t.offsets.size();
  // The cap keeps a controller that never stops from hanging the test. The step that restores the
  // target sends no offset, so it is not counted.
  for (int i = 0; i < 1000 && c.IsShaking(); ++i) c.Tick();
  return static_cast<int>(t.offsets.size() - before);
}

TEST(ShakeController, ShakeMovesForNStepsAndRestoresOnTheNext) {
  ShakeController c;
  FakeTarget t;
  c.AddTarget(&t);
  c.RequestShake(3);
  for (int i = 0; i < 3; ++i) c.Tick();
  EXPECT_EQ(t.offsets.size(), 3u);
  EXPECT_EQ(t.begins, 1);
  EXPECT_EQ(t.ends, 0);
  for (const eng::Vec2& o : t.offsets) {
    EXPECT_LE(std::abs(o.x), ShakeController::kMaxOffset);
    EXPECT_LE(std::abs(o.y), ShakeController::kMaxOffset);
  }
  // The fourth step moves nothing: it restores the target and clears its shaking flag.
  c.Tick();
  EXPECT_EQ(t.ends, 1);
  EXPECT_FALSE(t.shaking);
  EXPECT_FALSE(c.IsShaking());
}

TEST(ShakeController, ARequestDuringAShakeOnlyExtendsIt) {
  struct Case {
    int first, ranFirst, second, expectedTotal;
  } cases[] = {
      {50, 10, 25, 50},    // 40 left: the shorter request is ignored
      {50, 10, 100, 110},  // a longer one replaces the rest
  };
  // With 50 requested and 10 done, 40 remain. 25 is less and changes nothing, while 100 is more
  // and gives 10 + 100 = 110 steps.
  for (const Case& k : cases) {
    ShakeController c;
    FakeTarget t;
    c.AddTarget(&t);
    c.RequestShake(k.first);
    for (int i = 0; i < k.ranFirst; ++i) c.Tick();
    c.RequestShake(k.second);
    EXPECT_EQ(k.ranFirst + ShakingSteps(c, t), k.expectedTotal) << k.first << " then " << k.second;
    // The second request joins the running shake, so the target is not asked to begin again; doing
    // so could take a displaced position as its base.
    EXPECT_EQ(t.begins, 1);
    EXPECT_EQ(t.ends, 1);
  }
}

TEST(ShakeController, RampGrowsLinearlyAndALaterShakeKeepsTheRampGoing) {
  ShakeController c;
  FakeTarget t;
  c.AddTarget(&t);
  // The ramp is longer than the shake, so the strength only gets to 100/150, two thirds, by the
  // last of these steps.
  c.RequestShakeRamped(100, 150);
  for (int i = 0; i < 100; ++i) c.Tick();
  ASSERT_EQ(t.offsets.size(), 100u);
  // Step k is scaled by k / 150: never full strength within these 100.
  for (int k = 1; k <= 100; ++k) {
    const float cap = ShakeController::kMaxOffset * static_cast<float>(k) / 150.0f + 1e-5f;
    EXPECT_LE(std::abs(t.offsets[k - 1].x), cap) << k;
    EXPECT_LE(std::abs(t.offsets[k - 1].y), cap) << k;
  }
  // Extended during the ramp: the ramp goes on growing towards step 150.
  c.RequestShake(200);
  // All 100 steps are used up, but the restoring step has not run, so the new request continues
  // the same shake. A fresh start would use full strength and could break the limits below.
  for (int i = 0; i < 49; ++i) c.Tick();  // steps 101..149
  for (int k = 101; k <= 149; ++k) {
    const float cap = ShakeController::kMaxOffset * static_cast<float>(k) / 150.0f + 1e-5f;
    EXPECT_LE(std::abs(t.offsets[k - 1].x), cap) << k;
    EXPECT_LE(std::abs(t.offsets[k - 1].y), cap) << k;
  }
  // 200 more after the first 100: 300 moved steps in all.
  EXPECT_EQ(static_cast<int>(t.offsets.size()) + ShakingSteps(c, t), 300);
}

TEST(ShakeController, RemovedTargetLeavesASlotUntilTheNextStepCompacts) {
  ShakeController c;
  FakeTarget a, b, d;
  c.AddTarget(&a);
  c.AddTarget(&b);
  c.AddTarget(&d);
  c.RequestShake(10);
  c.Tick();
  // Removal only empties the slot, so the count stays at 3 and the other slot numbers stay valid.
  // The next step closes the gap and moves d from slot 3 to slot 2.
  c.RemoveTarget(&b);
  EXPECT_EQ(b.slot, 0);
  EXPECT_EQ(c.SlotCount(), 3u);
  EXPECT_EQ(c.LiveCount(), 2);
  c.RemoveTarget(&b);  // twice is nothing
  EXPECT_EQ(c.LiveCount(), 2);
  c.Tick();
  EXPECT_EQ(c.SlotCount(), 2u);
  EXPECT_EQ(a.slot, 1);
  EXPECT_EQ(d.slot, 2);
  // b is left where it was moved; it is neither moved nor restored again.
  EXPECT_EQ(b.offsets.size(), 1u);
  ShakingSteps(c, a);
  EXPECT_EQ(b.ends, 0);
  EXPECT_EQ(d.ends, 1);
  // Null is ignored both ways and takes no slot.
  c.AddTarget(nullptr);
  c.RemoveTarget(nullptr);
  EXPECT_EQ(c.LiveCount(), 2);
}

TEST(ScreenShake, DoesNothingWithoutAStageController) {
  ShakeController::SetCurrent(nullptr);
  ScreenShake::Shake(10);  // no crash, nothing to shake
  ShakeController c;
  ShakeController::SetCurrent(&c);
  ScreenShake::ShakeRamped(5, 3);
  EXPECT_TRUE(c.IsShaking());
  // The first argument is the length of the shake and the second the length of the ramp, so 5
  // steps remain, not 3.
  EXPECT_EQ(c.RemainingSteps(), 5);
  ShakeController::SetCurrent(nullptr);
}

TEST(ShakeObject, OffsetIsMultipliedAndClampedFromItsBaseAndRestored) {
  eng::EngineTestScope engine;
  ShakeController c;
  // Set before the component is added, because the component registers itself with the current
  // controller.
  ShakeController::SetCurrent(&c);
  eng::GameObject* go = eng::GameObject::Create("shaken");
  go->GetTransform()->SetPosition({10.0f, 20.0f, 1.0f});
  auto* s = go->AddComponent<ShakeObject>();
  s->offsetMultiplier = 2.0f;
  s->offsetLimit = true;
  s->offsetLimitDistance = {5.0f, 5.0f};
  ASSERT_TRUE(s->IsRegistered());
  int applied = 0;
  s->onOffsetApplied.Add([&] { ++applied; });
  // Takes the current position as the base for the offsets that follow.
  s->BeginShake();
  // Multiplied first and clamped second: (3, -3.2) x 2 = (6, -6.4), limited to (5, -5), so the
  // object lands on (15, 15). z is untouched.
  s->ApplyOffset({3.0f, -3.2f});
  const eng::Vec3 p = go->GetTransform()->GetPosition();
  EXPECT_FLOAT_EQ(p.x, 15.0f);
  EXPECT_FLOAT_EQ(p.y, 15.0f);
  EXPECT_FLOAT_EQ(p.z, 1.0f);
  s->ApplyOffset({1.0f, 1.0f});  // from the base, not from the last offset
  EXPECT_FLOAT_EQ(go->GetTransform()->GetPosition().x, 12.0f);
  s->EndShake();
  EXPECT_FLOAT_EQ(go->GetTransform()->GetPosition().x, 10.0f);
  // EndShake restores the position without raising the event, so only the two offsets were
  // counted.
  EXPECT_EQ(applied, 2);
  // Disabled: its slot empties.
  s->SetEnabled(false);
  EXPECT_EQ(s->GetSlotIndex(), 0);
  EXPECT_EQ(c.LiveCount(), 0);
  s->SetEnabled(true);
  EXPECT_EQ(c.LiveCount(), 1);
  // Destroyed by hand while the controller still exists. The controller is declared after the
  // engine scope and so goes first; an object left to the scope would outlive it.
  eng::DestroyImmediate(go);
  EXPECT_EQ(c.LiveCount(), 0);
  ShakeController::SetCurrent(nullptr);
}

}  // namespace
}  // namespace qv
