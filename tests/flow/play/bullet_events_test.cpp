/*
 * Checks what a bullet's event groups do, from JSON to the changed bullet. Event, Group and Cond
 * build the text, Fire compiles it and spawns a still bullet in the rig, and each rig.Step
 * advances the bullet one frame and runs its events. The tests then look at the bullet's fields,
 * its running changes and the effects it leaves. Every case gets its own rig, so no bullet or
 * effect carries over to the next.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "barrage/bullet_factory.h"
#include "effects/bullet_effects.h"
#include "play_rig.h"
#include "stg/value_changer.h"

namespace qv {
namespace {

// The result is passed as bare fields: doubled braces come out of the format as single ones, so
// the object is closed here.
std::string Event(const std::string& conditions, const std::string& result) {
  return fmt::format(R"({{"enable": true, "conditions": [{0}], "result": {{{1}}}}})", conditions, result);
}
std::string Group(const std::string& events, int loop = 1, int increment = 0, bool enable = true) {
  return fmt::format(R"({{"enable": {3}, "loopInterval": {1}, "loopIntervalIncreasement": {2}, "eventDatas": [{0}]}})",
                     events, loop, increment, enable ? "true" : "false");
}
// Compare type 0 asks for equal, 1 for above and 2 for below. The logic type joins a condition to
// what stands before it, 0 by And and 1 by Or.
std::string Cond(int type, int compare, int value, int logic = 0) {
  return fmt::format(R"({{"type": {0}, "compareType": {1}, "compareValue": {2}, "logicType": {3}}})", type, compare,
                     value, logic);
}
std::string AtFrame(int f) { return Cond(1, 0, f); }

// A still dot at the origin that shows at once, carrying the given groups.
BulletObject_CS* Fire(PlayRig& rig, const std::string& groups, const std::string& extra = R"("ignoreHit": false)") {
  // The extra fields may not be empty, as the text has a comma on both sides of them.
  BulletData d;
  eng::ReadFields(eng::ParseJson(fmt::format(R"({{"moveSpeed": "0", "lifeTime": "1000", "useSpawnEffect": false,
      "destroyOnOutside": false, {1}, "eventGroups": [{0}]}})",
                                             groups, extra)),
                  d);
  auto data = std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bullet"));
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  b->Setup(0, data, BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, {0, 0}, 0.0f, nullptr, false, 0);
  b->Spawn();
  return b;
}

// Each firing nudges the acceleration.
const char* kNudge = R"("type": 3, "actionType": 1, "targetValue": "0.001", "changeTime": 1)";

TEST(BulletEvents, ConditionChainsAndLoopOffsets) {
  struct Case {
    const char* name;
    std::string group;
    std::vector<int> frames;
  };
  // The chain is taken from left to right. Frame 5 passes by A; 6 and 7 meet neither A nor B; 8
  // passes by B and is below 9; from 9 on C fails.
  const std::string A = AtFrame(5), B = Cond(1, 1, 7, 1), C = Cond(1, 2, 9, 0);
  const Case cases[] = {
      {"first Null", Group(Event(Cond(0, 0, 0) + "," + B, kNudge)), {}},
      {"(A or B) and C", Group(Event(A + "," + B + "," + C, kNudge)), {5, 8}},
      {"loop 30/30", Group(Event(AtFrame(10), kNudge), 30, 30), {10, 40, 70}},
      {"increment 0", Group(Event(AtFrame(10), kNudge), 30, 0), {10}},
      {"interval 0", Group(Event(AtFrame(10), kNudge), 0, 30), {10}},
      // A disabled group keeps counting its loops; the enabled twin shows where it would fire.
      {"disabled", Group(Event(AtFrame(10), kNudge), 30, 30, false), {}},
  };
  for (const Case& c : cases) {
    PlayRig rig;
    BulletObject_CS* b = Fire(rig, c.group);
    std::vector<int> frames;
    float acc = b->acceleration;
    // With interval 30 and increment 30 the group's offset grows by 30 each time round, so the
    // condition for frame 10 holds at 10, 40 and 70; the next would be 100, past these 90 steps.
    // With an increment of 0 the offset stays 0 and the event comes once.
    for (int i = 0; i < 90; ++i) {
      rig.Step();
      // A firing shows as a changed acceleration. Each one adds 0.001, so no firing can bring back
      // the value before it.
      if (b->acceleration != acc) frames.push_back(b->BulletFrame());
      acc = b->acceleration;
    }
    EXPECT_EQ(frames, c.frames) << c.name;
    b->Settle();  // a flight keeps the offsets meanwhile
    if (std::string(c.name) == "disabled") {
      // The offset has grown by 30 twice, although the group itself fired nothing.
      EXPECT_EQ(b->groupFrameOffsets[0], 60);
    }
  }
}

TEST(BulletEvents, ResultsOnTheBullet) {
  struct Case {
    const char* result;
    std::function<bool(BulletObject_CS*)> holds;
  };
  // Without an action type the value is set, 1 adds and 2 subtracts: a red of 255 plus 300 gives
  // 555, a life of 1000 less 400 gives 600. A change time of 1 is complete in the step that fires
  // it, while 10 leaves a running change in tweens. For the switch of type 23, 0.4 counts as off.
  const Case cases[] = {
      {R"("type": 1, "targetValue": "3", "changeTime": 1)", [](BulletObject_CS* b) { return b->moveSpeed == 3.0f; }},
      {R"("type": 2, "actionType": 1, "targetValue": "90", "changeTime": 1)",
       [](BulletObject_CS* b) { return b->speedDirection == 90.0f; }},
      // The stored colour may pass 255; the shown one is clamped.
      {R"("type": 6, "actionType": 1, "targetValue": "300", "changeTime": 1)",
       [](BulletObject_CS* b) { return b->colorR == 555 && b->GetColor().r == 1.0f; }},
      {R"("type": 9, "targetValue": "0.5", "changeTime": 1)",
       [](BulletObject_CS* b) { return b->colorAlpha == 0.5f && b->GetColor().a == 0.5f; }},
      {R"("type": 10, "actionType": 2, "targetValue": "400", "changeTime": 1)",
       [](BulletObject_CS* b) { return b->lifeTime == 600; }},
      {R"("type": 50, "targetValue": "25", "changeTime": 1)",
       [](BulletObject_CS* b) { return b->GetTransform()->GetPosition().x == 25.0f; }},
      {R"("type": 52, "targetValue": "2", "changeTime": 1)",
       [](BulletObject_CS* b) {
         // One result sets width and height together, and the transform must follow them.
         return b->sizeScaleW == 2.0f && b->sizeScaleH == 2.0f && b->GetTransform()->GetLocalScale().x == 2.0f;
       }},
      {R"("type": 21, "targetValue": "1")",
       [](BulletObject_CS* b) { return b->ignoreHit && b->IsCollisionDisabled(); }},
      {R"("type": 23, "targetValue": "0.4")", [](BulletObject_CS* b) { return !b->dropScoreOnErase; }},
      {R"("type": 103, "actionType": 1, "targetValue": "6", "variableID": 2)",
       [](BulletObject_CS* b) { return b->variables.Get(2) == 6; }},
      // Gradual: one step of ten taken in the event's own step.
      {R"("type": 1, "targetValue": "10", "changeTime": 10)",
       [](BulletObject_CS* b) { return b->moveSpeed > 0.0f && b->moveSpeed < 10.0f && b->tweens.size() == 1; }},
  };
  for (const Case& c : cases) {
    PlayRig rig;
    BulletObject_CS* b = Fire(rig, Group(Event(AtFrame(1), c.result)));
    // The bullet shows at once, so this single step is its frame 1, the one the event waits for.
    rig.Step();
    EXPECT_TRUE(c.holds(b)) << c.result;
  }
}

TEST(BulletEvents, DestroySelfScalesTheVanishEffectShownOnlyOnScreen) {
  struct Case {
    const char* value;
    float x;
    bool effect;
  };
  // Carried from the first case to the second, so the case with value 1 has to stay ahead of the
  // one with 2.
  float scaleOfOne = 0.0f;
  for (const Case& c : {Case{"1", 0.0f, true}, Case{"2", 0.0f, true}, Case{"2", 1000.0f, false}}) {
    PlayRig rig;
    BulletObject_CS* b =
        Fire(rig, Group(Event(AtFrame(2), fmt::format(R"("type": 101, "targetValue": "{0}")", c.value))),
             R"("useDestroyEffect": true)");
    // At x 1000 the bullet is off the screen; it lives on there because Fire switches
    // destroyOnOutside off.
    b->GetTransform()->SetPosition({c.x, 0.0f, 0.0f});
    // Frame 1 leaves the bullet alone; the event comes with frame 2, in the second step.
    rig.Step();
    EXPECT_TRUE(b->IsSpawned());
    rig.Step();
    EXPECT_FALSE(b->IsSpawned());
    BulletEndEffect* end = nullptr;
    for (EffectObject* e : rig.Controller().effectList)
      if (auto* x = dynamic_cast<BulletEndEffect*>(e)) end = x;
    ASSERT_EQ(end != nullptr, c.effect) << c.value << " at " << c.x;
    if (!end) continue;
    const float scale = end->GetTransform()->GetLocalScale().x;
    if (std::string(c.value) == "1")
      scaleOfOne = scale;
    else
      EXPECT_FLOAT_EQ(scale, 2.0f * scaleOfOne);
  }
}

TEST(BulletEvents, ClearingAGroupsChangesSparesTheOtherGroup) {
  PlayRig rig;
  BulletObject_CS* b =
      Fire(rig, Group(Event(AtFrame(1), R"("type": 1, "targetValue": "100", "changeTime": 50)")) + "," +
                    Group(Event(AtFrame(1), R"("type": 3, "targetValue": "100", "changeTime": 50)") + "," +
                          Event(AtFrame(3), R"("type": 100)")));
  rig.Step(3);
  // Each change is tagged with the index of its group. The clearing event in group 1 took away
  // that group's acceleration change and left the speed change of group 0.
  ASSERT_EQ(b->tweens.size(), 1u);
  EXPECT_EQ(b->tweens[0]->GetTag(), 0);
  const float acc = b->acceleration;
  rig.Step();
  // The cleared change leaves the acceleration at the value it had reached: it neither goes back
  // nor runs on to 100.
  EXPECT_EQ(b->acceleration, acc);
}

TEST(BulletEvents, ReleasingTheMotionBindOnlyActsOnAFollowingBullet) {
  for (bool following : {false, true}) {
    PlayRig rig;
    BulletObject_CS* b = Fire(rig, Group(Event(AtFrame(1), R"("type": 102, "targetValue": "1")")));
    b->followOwner = following;
    // Differs from the heading of 0, so the result shows whether the release took it over: a
    // following bullet flies on along its facing, 45, and any other keeps 0.
    b->facingAngle = 45.0f;
    rig.Step();
    EXPECT_FALSE(b->followOwner);
    EXPECT_EQ(b->speedDirection, following ? 45.0f : 0.0f) << following;
  }
}

}  // namespace
}  // namespace qv
