/*
 * Checks emitter events by what they cause: bullets fired, values in the emitter's runtime data,
 * queued sounds and the screen shake. The profiles are JSON text put together from the inside out,
 * conditions into an event, events into a group and groups into WithEvents, and then go through
 * Profile, Compile and StartEmitter. The tests step the rig and read the result after the step.
 * Where a test runs several cases, each case has its own PlayRig, so frames and bullet counts
 * start afresh.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/shake_controller.h"
#include "play_rig.h"
#include "stg/value_changer.h"

namespace qv {
namespace {

// An emitter at (0, 100) whose own volleys are far apart, so what fires comes
// from its events. `groups` is the JSON list body of its event groups.
std::string WithEvents(const std::string& groups, const std::string& emitter = R"("emitInterval": "1000")",
                       int duration = 200) {
  // Doubled braces are literal braces to fmt. The default interval of 1000 is longer than the
  // window of 200, so the emitter fires no volley of its own; a caller that passes its own emitter
  // text replaces that default and has to give the interval again. The bullets stand still,
  // outlive these short runs and are kept outside the screen, so the live count changes only when
  // something fires.
  return fmt::format(R"({{"emitters": [{{"posX": 0, "posY": 100, "emitPosX": "self", "emitPosY": "self",
      "start": 1, "duration": {2}, "emitDirCount": "1", {1}, "eventGroups": [{0}],
      "bullet": {{"style": 2, "colorStyle": 0, "moveSpeed": "0", "lifeTime": "1000", "useSpawnEffect": false,
                  "destroyOnOutside": false}}}}], "layers": [{{"duration": 1000, "loopCount": 1}}]}})",
                     groups, emitter, duration);
}

// The events keep the order of the text, and an event can already see what an earlier one in the
// list did in the same step. With the default increment of 0 the group does not repeat a frame
// event.
std::string Group(const std::string& events, int loop = 1, int increment = 0, bool enable = true) {
  return fmt::format(R"({{"enable": {3}, "loopInterval": {1}, "loopIntervalIncreasement": {2}, "eventDatas": [{0}]}})",
                     events, loop, increment, enable ? "true" : "false");
}

std::string Event(const std::string& conditions, const std::string& result) {
  return fmt::format(R"({{"enable": true, "conditions": [{0}], "result": {{{1}}}}})", conditions, result);
}

// type, compare (0 Equal, 1 Greater, 2 Less), value, logic (0 And, 1 Or).
std::string Cond(int type, int compare, int value, int logic = 0) {
  // The logic value belongs to the right-hand side of a join: it says how this condition is
  // combined with the result of those before it.
  return fmt::format(R"({{"type": {0}, "compareType": {1}, "compareValue": {2}, "logicType": {3}}})", type, compare,
                     value, logic);
}
std::string AtFrame(int f) { return Cond(1, 0, f); }

// Value 1 fires within the event itself; value 0 queues the volley instead, which makes a
// difference during a boss fight.
const char* kFireNow = R"("type": 27, "targetValue": "1")";

// Active frames at which the bullet count rose.
std::vector<int> FiringFrames(PlayRig& rig, EmitterObject_CS* e, int steps) {
  // Compares the live count around each step, so two volleys in one step give one entry, and a
  // bullet that expired would be taken for a shot. It relies on the long-lived bullets of
  // WithEvents.
  std::vector<int> frames;
  int bullets = rig.LiveBullets();
  for (int i = 0; i < steps && e->IsSpawned(); ++i) {
    rig.Step();
    if (rig.LiveBullets() != bullets) frames.push_back(e->activeFrame);
    bullets = rig.LiveBullets();
  }
  return frames;
}

TEST(EmitterEvents, ConditionChainsJoinLeftToRightAndAFirstNullNeverFires) {
  struct Case {
    const char* name;
    std::string conditions;
    std::vector<int> frames;
  };
  // A: frame 5; B: frame above 7; C: frame below 9.
  const std::string A = AtFrame(5), B = Cond(1, 1, 7, 1), C = Cond(1, 2, 9, 0);
  // In the second case frame 5 passes by A, 8 passes by B, and 9 passes B but fails C. The third
  // case drops the Null in the middle, so 9 and 10 fire too. In the first case B alone would hold
  // from frame 8 on, yet a leading Null blocks the whole chain.
  const Case cases[] = {
      {"first Null", Cond(0, 0, 0) + "," + B, {}},
      {"(A or B) and C", A + "," + B + "," + C, {5, 8}},
      {"later Null skipped", A + "," + Cond(0, 0, 0, 0) + "," + B, {5, 8, 9, 10}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    PlayRig rig;
    EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(WithEvents(Group(Event(c.conditions, kFireNow))))));
    EXPECT_EQ(FiringFrames(rig, e, 10), c.frames) << c.name;
  }
}

TEST(EmitterEvents, LoopOffsetsRepeatAFrameEvent) {
  struct Case {
    int loop, increment;
    bool enable;
    std::vector<int> frames;
  };
  // With 30 and 30 the group's offset grows by 30 every 30 frames, so a condition on frame 10 is
  // met at 10, 40 and 70 within the window of 90. If either number is 0 the offset does not move
  // and the event fires once.
  const Case cases[] = {{30, 30, true, {10, 40, 70}}, {30, 0, true, {10}}, {0, 30, true, {10}}, {30, 30, false, {}}};
  for (const Case& c : cases) {
    PlayRig rig;
    auto json =
        WithEvents(Group(Event(AtFrame(10), kFireNow), c.loop, c.increment, c.enable), R"("emitInterval": "1000")", 90);
    EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)));
    EXPECT_EQ(FiringFrames(rig, e, 89), c.frames) << c.loop << "/" << c.increment;
    if (!c.enable) {
      // 89 steps contain two full loops of 30 frames, each adding 30, which gives 60.
      EXPECT_EQ(e->groupFrameOffsets[0], 60) << "a disabled group still counts its loops";
    }
  }
}

TEST(EmitterEvents, LinearOneStepIsImmediateOtherModesGoThroughAChanger) {
  struct Case {
    int mode, time;
    bool immediate;
  };
  const Case cases[] = {{0, 1, true}, {0, 2, false}, {1, 3, false}, {2, 3, false}};
  for (const Case& c : cases) {
    PlayRig rig;
    // The radius starts at 10 and heads for 30. An immediate change is at 30 after the first step
    // with no changer left, while the others must already lie strictly between, as a changer takes
    // its first step in the step that created it.
    auto json = WithEvents(
        Group(Event(AtFrame(1), fmt::format(R"("type": 3, "targetValue": "30", "changeMode": {0}, "changeTime": {1})",
                                            c.mode, c.time))),
        R"("emitInterval": "1000", "emitRadius": "10")");
    EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)));
    rig.Step();
    const float r = e->runtimeData->emitRadius.m_Value;
    if (c.immediate) {
      EXPECT_TRUE(e->tweens.empty());
      EXPECT_FLOAT_EQ(r, 30.0f);
    } else {
      EXPECT_EQ(e->tweens.size(), 1u) << c.mode << "/" << c.time;
      EXPECT_GT(r, 10.0f) << c.mode << "/" << c.time;
      EXPECT_LT(r, 30.0f) << c.mode << "/" << c.time;
    }
    // Four steps in all are more than the longest change time of 3, so no changer may be left.
    rig.Step(3);
    EXPECT_TRUE(e->tweens.empty());
    if (c.mode == 0) {
      EXPECT_FLOAT_EQ(e->runtimeData->emitRadius.m_Value, 30.0f);
    }
  }
}

TEST(EmitterEvents, ExtraVolleyNowIgnoresTheBossFightAQueuedOneObeysIt) {
  struct Case {
    const char* value;
    int bullets;
    bool emitterLives;
  };
  for (const Case& c : {Case{"1", 1, true}, Case{"0", 0, false}}) {
    PlayRig rig;
    auto json = WithEvents(Group(Event(AtFrame(1), fmt::format(R"("type": 27, "targetValue": "{0}")", c.value))));
    EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)), 0, true);
    // Raised after the emitter has started and before its first step. The volley with value 1
    // still comes out and the emitter lives on; the queued one is treated like a due volley, which
    // in a boss fight ends the emitter without a bullet.
    GameContext::bossFightActive = true;
    rig.Step();
    EXPECT_EQ(rig.LiveBullets(), c.bullets) << c.value;
    EXPECT_EQ(e->IsSpawned(), c.emitterLives) << c.value;
  }
}

TEST(EmitterEvents, MultipleVolleysStepTheRadiusExplicitlyOrAdditively) {
  struct Case {
    int calculateMode;
    std::vector<float> radii;
  };
  // Mode 1 spreads three volleys from the old radius to the new one with both ends included: 10,
  // 20, 30. Mode 0 adds a third of the difference before each volley: 16.67, 23.33, 30.
  const Case cases[] = {{1, {10.0f, 20.0f, 30.0f}}, {0, {10.0f + 20.0f / 3, 10.0f + 40.0f / 3, 30.0f}}};
  for (const Case& c : cases) {
    PlayRig rig;
    auto json = WithEvents(Group(Event(AtFrame(1), fmt::format(R"("type": 35, "targetValue": "30", "extraValue": "3",
                                                "multiShootPropertyChangeType": 1, "calculateMode": {0})",
                                                               c.calculateMode))),
                           R"("emitInterval": "1000", "emitRadius": "10")");
    EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)));
    rig.Step();
    std::vector<float> radii;
    // The bullets do not move, so their distance from the emitter at (0, 100) is the radius they
    // were fired at. The list can hold empty slots, and its order is taken as the firing order
    // when the radii are compared.
    for (BulletObject* b : rig.Controller().bulletList) {
      if (!b) continue;
      const eng::Vec3 p = b->GetTransform()->GetPosition();
      radii.push_back(std::hypot(p.x, p.y - 100.0f));
    }
    ASSERT_EQ(radii.size(), 3u) << c.calculateMode;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(radii[i], c.radii[i], 1e-3f) << c.calculateMode << " " << i;
    EXPECT_FLOAT_EQ(e->runtimeData->emitRadius.m_Value, 30.0f);
    EXPECT_FALSE(e->runtimeData->emitRadius.m_IsRandom);
  }
}

TEST(EmitterEvents, MultipleVolleysOfABulletSpeedAreCapped) {
  PlayRig rig;
  auto json = WithEvents(Group(Event(AtFrame(1), R"("type": 35, "targetValue": "5", "extraValue": "100000")")));
  rig.StartEmitter(rig.Compile(rig.Profile(json)));
  rig.Step();
  // Each volley here is a single bullet, so the bullet count is the number of volleys.
  EXPECT_EQ(rig.LiveBullets(), BarrageLimits::kMaxVolleysPerStep);
}

TEST(EmitterEvents, DestroySelfOnADueVolleyFiresNothing) {
  PlayRig rig;
  // The event and the emitter's own volley both fall on frame 5. No bullet may appear, so events
  // have to run before the volley of the same step.
  auto json = WithEvents(Group(Event(AtFrame(5), R"("type": 28)")), R"("emitInterval": "5")");
  EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)));
  rig.Step(5);
  EXPECT_FALSE(e->IsSpawned());
  EXPECT_EQ(rig.LiveBullets(), 0);
}

TEST(EmitterEvents, ClearingAGroupsChangesSparesTheOtherGroup) {
  PlayRig rig;
  const std::string slow = R"("targetValue": "100", "changeTime": 50)";
  auto json =
      WithEvents(Group(Event(AtFrame(1), R"("type": 3, )" + slow)) + "," +
                     Group(Event(AtFrame(1), R"("type": 8, )" + slow) + "," + Event(AtFrame(5), R"("type": 29)")),
                 R"("emitInterval": "1000", "emitRadius": "0", "emitRange": "0")");
  EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)));
  rig.Step(5);
  // Each group started one change on frame 1, the radius in group 0 and the range in group 1. The
  // clear on frame 5 belongs to group 1 and removes only changes with that tag, so the radius
  // keeps growing while the range stands still.
  ASSERT_EQ(e->tweens.size(), 1u);
  EXPECT_EQ(e->tweens[0]->GetTag(), 0);
  const float range = e->runtimeData->emitRange.m_Value;
  const float radius = e->runtimeData->emitRadius.m_Value;
  rig.Step(5);
  EXPECT_FLOAT_EQ(e->runtimeData->emitRange.m_Value, range);
  EXPECT_GT(e->runtimeData->emitRadius.m_Value, radius);
}

TEST(EmitterEvents, IntervalSetToZeroCountsAsOne) {
  PlayRig rig;
  auto json = WithEvents(Group(Event(AtFrame(1), R"("type": 6, "targetValue": "0", "changeTime": 1)")));
  EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)));
  rig.Step();
  EXPECT_EQ(e->curEmitInterval, 1);
  EXPECT_EQ(rig.LiveBullets(), 1) << "the changed interval already counts for this step's volley";
  // An interval of 1 means a volley in every step, so three more steps bring the count from 1 to
  // 4.
  rig.Step(3);
  EXPECT_EQ(rig.LiveBullets(), 4);
}

TEST(EmitterEvents, DistanceToThePlayerComparesSquares) {
  struct Case {
    float playerY;
    bool fires;
  };
  // The emitter is at y 100 and the condition asks for a distance below 100. The distances are 70,
  // 110 and 99.5; the last one still passes, as 9900.25 is below 10000.
  for (const Case& c : {Case{30.0f, true}, Case{-10.0f, false}, Case{199.5f, true}}) {
    PlayRig rig;
    GameContext::playerPosition = {0.0f, c.playerY, 0.0f};
    auto json = WithEvents(Group(Event(Cond(11, 2, 100), kFireNow)));
    rig.StartEmitter(rig.Compile(rig.Profile(json)));
    rig.Step();
    EXPECT_EQ(rig.LiveBullets() > 0, c.fires) << c.playerY;
  }
}

TEST(EmitterEvents, VariablesSoundAndShake) {
  PlayRig rig;
  // The order of the first two events matters: the first sets variable 7 to 4, and the second
  // plays its sound only if it finds 4 there in the same step.
  auto json = WithEvents(Group(Event(AtFrame(1), R"("type": 34, "targetValue": "4", "variableID": 7)") + "," +
                               Event(R"({"type": 10, "compareType": 0, "compareValue": 4, "variableID": 7})",
                                     R"("type": 500, "soundNameDefine": 1)") +
                               "," + Event(AtFrame(2), R"("type": 501, "targetValue": "30", "extraValue": "10")") +
                               "," + Event(AtFrame(3), R"("type": 501, "targetValue": "5", "extraValue": "1")")));
  EmitterObject_CS* e = rig.StartEmitter(rig.Compile(rig.Profile(json)));
  // Emptied after the start, so the queue holds only what the step itself adds.
  rig.stage.sound->ClearQueuedSE();
  rig.Step();
  EXPECT_EQ(e->variables.Get(7), 4);
  EXPECT_EQ(rig.stage.sound->QueuedSE(), std::vector<std::string>{"se_ch02"}) << "a later event sees the variable";
  rig.Step(2);
  ShakeController* shake = ShakeController::Current();
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(shake->RemainingSteps(), 30) << "a shorter request keeps the running shake";
  EXPECT_EQ(shake->Ramp(), 10);
}

}  // namespace
}  // namespace qv
