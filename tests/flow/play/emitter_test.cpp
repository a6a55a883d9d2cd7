/*
 * Runs emitters through their cycles and checks volley frames, spread angles, limits, bound child
 * emitters, shared ownership and shot sounds. JSON builders make the profiles, which the rig
 * compiles and starts, or which PlayField starts as stage emitters with a group number. After that
 * rig.Step is the only clock, and the tests read cycleFrame and the controller's bullet and
 * emitter lists after each step. Some of them read an emitter after its end, so they count on its
 * pool to keep the object.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log.h"
#include "play_rig.h"

namespace qv {
namespace {

// One emitter firing plain bullets; the format arguments fill in the emitter
// fields, the layer and the extra bullet fields.
std::string OneEmitter(const std::string& emitter, const std::string& layer = R"({"duration": 200, "loopCount": 1})",
                       const std::string& bullet = "") {
  // The comma before the extra bullet fields is added only when there are some, as a trailing
  // comma is not valid JSON. An extra field may repeat one already listed: the later moveSpeed
  // takes the place of the 0 above it.
  return fmt::format(R"({{"emitters": [{{"posX": 0, "posY": 100, "emitPosX": "self", "emitPosY": "self", {0},
      "bullet": {{"style": 2, "colorStyle": 0, "moveSpeed": "0", "lifeTime": "1000", "useSpawnEffect": false,
                  "destroyOnOutside": false {2}}}}}], "layers": [{1}]}})",
                     emitter, layer, bullet.empty() ? "" : ", " + bullet);
}

// Steps until the emitter ends, noting the cycle frames at which it fired.
struct Timeline {
  std::vector<int> volleyFrames;
  // Stays -1 when the emitter is still running after maxSteps.
  int endStep = -1;
};

Timeline RunTimeline(PlayRig& rig, EmitterObject_CS* e, int maxSteps) {
  Timeline t;
  int bullets = rig.LiveBullets();
  for (int step = 1; step <= maxSteps; ++step) {
    rig.Step();
    // Checked before the bullet count, so the ending step adds no volley and cycleFrame is not
    // read from an emitter that has ended.
    if (!e->IsSpawned()) {
      t.endStep = step;
      break;
    }
    if (rig.LiveBullets() != bullets) t.volleyFrames.push_back(e->cycleFrame);
    bullets = rig.LiveBullets();
  }
  return t;
}

TEST(EmitterTimeline, VolleysEveryIntervalInsideTheWindowAndEndAfterIt) {
  PlayRig rig;
  auto b = rig.Compile(rig.Profile(OneEmitter(R"("start": 0, "duration": 60, "emitInterval": "10")")));
  EmitterObject_CS* e = rig.StartEmitter(b);
  Timeline t = RunTimeline(rig, e, 300);
  // A start of 0 still opens the window at frame 1, so it covers frames 1 to 60 and the sixth
  // volley falls on its last frame.
  EXPECT_EQ(t.volleyFrames, (std::vector<int>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(t.endStep, 61);  // the step whose cycle frame is 61
}

TEST(EmitterTimeline, WindowOpensAtFrameOneWhenStartAndOffsetAreAtMostOne) {
  PlayRig rig;
  auto b = rig.Compile(rig.Profile(OneEmitter(R"("start": -5, "duration": 3, "emitInterval": "1")")));
  EmitterObject_CS* e = rig.StartEmitter(b);
  // The emitter just started goes back, and one is set up by hand instead, because startOffset has
  // to be in place before Setup works out the first active frame.
  e->Despawn();
  e->Recycle();
  e = rig.factories.emitterFactory.Acquire();
  e->startOffset = 2;
  e->Setup(b->Share(b->rootEmitters[0]), 0, 100, true);
  EXPECT_EQ(e->firstActiveFrame, 1);
  e->Spawn();
  Timeline t = RunTimeline(rig, e, 20);
  EXPECT_EQ(t.volleyFrames, (std::vector<int>{1, 2, 3}));
}

TEST(EmitterTimeline, ThreeLoopsRestartTheRecordAndThePlaceThenEnd) {
  PlayRig rig;
  // Moves 1 unit right per step inside its window; the layer is 30 frames.
  auto b = rig.Compile(
      rig.Profile(OneEmitter(R"("start": 1, "duration": 10, "emitInterval": "5", "moveSpeed": "1", "speedDir": "0")",
                             R"({"duration": 30, "loopCount": 3})")));
  EmitterObject_CS* e = rig.StartEmitter(b);
  std::vector<float> xAtCycleStart;
  int volleys = 0, bullets = 0, steps = 0;
  std::shared_ptr<BulletRuntimeData> firedWith;
  // The step limit keeps an emitter that never ends from hanging the test; the exact count is
  // checked below.
  while (e->IsSpawned() && steps < 200) {
    rig.Step();
    ++steps;
    if (!e->IsSpawned()) break;
    if (steps == 5) {
      // An event-like change to the record: fired bullets see it, and the
      // next cycle reloads the record in place for them too.
      firedWith = static_cast<BulletObject_CS*>(rig.Controller().bulletList[0])->data;
      // Changed through the emitter and read through the bullet, which shows that both point to
      // one shared record and not to copies.
      e->bulletData->screenSizeOffsetW = 99.0f;
      EXPECT_EQ(firedWith->screenSizeOffsetW, 99.0f);
    }
    // Step 31 is the first step of the second cycle. The pointer is the same and the value is back
    // at 0, so the record was refilled in place; a new record would leave flying bullets with the
    // old values.
    if (steps == 31) {
      EXPECT_EQ(e->bulletData, firedWith);
      EXPECT_EQ(firedWith->screenSizeOffsetW, 0.0f);
    }
    if (e->cycleFrame == 1) xAtCycleStart.push_back(e->GetTransform()->GetPosition().x);
    if (rig.LiveBullets() != bullets) ++volleys;
    bullets = rig.LiveBullets();
  }
  // Each cycle starts back at the set-up place (then moves one step).
  EXPECT_EQ(xAtCycleStart, (std::vector<float>{1.0f, 1.0f, 1.0f}));
  // An interval of 5 in a window of 10 frames fires at frames 5 and 10, so three cycles give six
  // volleys.
  EXPECT_EQ(volleys, 6);
  EXPECT_EQ(e->loopIndex, 2);
  EXPECT_EQ(steps, 2 * 30 + 11);  // ends when the third cycle's window closes
}

TEST(EmitterTimeline, LoopCountZeroNeverEnds) {
  PlayRig rig;
  auto b = rig.Compile(rig.Profile(
      OneEmitter(R"("start": 1, "duration": 5, "emitInterval": "5")", R"({"duration": 20, "loopCount": 0})")));
  EmitterObject_CS* e = rig.StartEmitter(b);
  rig.Step(200);
  EXPECT_TRUE(e->IsSpawned());
  // 200 steps are exactly ten cycles of 20 frames. The last step is frame 20 of the tenth cycle,
  // whose index is 9.
  EXPECT_EQ(e->loopIndex, 9);
}

TEST(EmitterTimeline, StageStartFrameSetsTheCycleFrameAndOverrunsStartTheNextCycle) {
  PlayRig rig;
  auto p = rig.Profile(
      OneEmitter(R"("start": 1, "duration": 50, "emitInterval": "5")", R"({"duration": 100, "loopCount": 1})"));
  ASSERT_EQ(PlayField::StartStageEmitters(rig.factories.compiler, p, 1, 0, 40), 1);
  auto* e = static_cast<EmitterObject_CS*>(rig.Controller().emitterList[0]);
  // No step has run yet, so the 40 comes from the last argument of the start call.
  EXPECT_EQ(e->cycleFrame, 40);
  EXPECT_EQ(e->GetFrameTime(), 40);
  rig.Step();
  EXPECT_EQ(e->cycleFrame, 41);
  // Started past its single cycle: the first step ends it.
  ASSERT_EQ(PlayField::StartStageEmitters(rig.factories.compiler, p, 1, 0, 150), 1);
  // The first emitter is at frame 41 of a window that closes after 50, so it still holds slot 0
  // and the late one is in slot 1.
  auto* late = static_cast<EmitterObject_CS*>(rig.Controller().emitterList[1]);
  rig.Step();
  EXPECT_FALSE(late->IsSpawned());
}

TEST(EmitterVolley, SpreadAnglesAreEvenAndCentredOnZero) {
  struct Case {
    int count;
    float range;
    std::vector<float> angles;
  };
  // The range is cut into equal sectors with one shot in the middle of each. Five over 100 gives
  // steps of 20, starting at -50 + 10 = -40. Four over 360 gives steps of 90, starting at -180 +
  // 45 = -135, so the first and last shot of a full circle do not coincide.
  const Case cases[] = {{5, 100.0f, {-40, -20, 0, 20, 40}}, {1, 100.0f, {0}}, {4, 360.0f, {-135, -45, 45, 135}}};
  PlayRig rig;
  for (const Case& c : cases) {
    auto b = rig.Compile(rig.Profile(OneEmitter(fmt::format(
        R"("start": 1, "duration": 1, "emitInterval": "1", "emitDirCount": "{0}", "emitRange": "{1}", "emitDegree": "90")",
        c.count, c.range))));
    EmitterObject_CS* e = rig.StartEmitter(b);
    // The rig is shared by the cases, so bullets of earlier cases are still in the list; this
    // marks where the new ones begin.
    const std::size_t before = rig.Controller().bulletList.size();
    rig.Step();
    // The emitter's own direction of 90 degrees is taken off again, so the angles compared are
    // relative to it.
    std::vector<float> dirs;
    for (std::size_t i = before; i < rig.Controller().bulletList.size(); ++i)
      dirs.push_back(static_cast<BulletObject_CS*>(rig.Controller().bulletList[i])->speedDirection - 90.0f);
    EXPECT_EQ(dirs, c.angles) << c.count << " over " << c.range;
    (void)e;
  }
}

TEST(EmitterVolley, HugeCountsAreClampedToTheLimitAndLoggedOnce) {
  PlayRig rig;
  int lines = 0;
  const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& text) {
    if (text.find("shots per volley") != std::string::npos) ++lines;
  });
  auto b =
      rig.Compile(rig.Profile(OneEmitter(R"("start": 1, "duration": 2, "emitInterval": "1", "emitDirCount": "5000")")));
  rig.StartEmitter(b);
  rig.Step(2);
  // The listener refers to a local counter, so it has to go before the test returns.
  eng::Log::RemoveListener(id);
  // Two volleys fall due in the window of two frames, and each one is cut from 5000 to the limit
  // on its own.
  EXPECT_EQ(rig.LiveBullets(), 2 * BarrageLimits::kMaxShotsPerVolley);
  EXPECT_LE(lines, 1);  // once per process: an earlier test may have used it
}

TEST(EmitterBossFight, ADueVolleyEndsTheWholeGroupAndLeavesOtherGroups) {
  PlayRig rig;
  auto fast = rig.Profile(OneEmitter(R"("start": 1, "duration": 100, "emitInterval": "4")"), "fast");
  auto slow = rig.Profile(OneEmitter(R"("start": 1, "duration": 100, "emitInterval": "50")"), "slow");
  auto other = rig.Profile(OneEmitter(R"("start": 1, "duration": 100, "emitInterval": "9")"), "other");
  // The number after the profile is the group: fast and slow share 1, other has 2. A volley that
  // falls due in a boss fight ends the emitters with its own number.
  PlayField::StartStageEmitters(rig.factories.compiler, fast, 1);
  PlayField::StartStageEmitters(rig.factories.compiler, slow, 1);
  PlayField::StartStageEmitters(rig.factories.compiler, other, 2);
  auto& list = rig.Controller().emitterList;
  EmitterObject* g1a = list[0];
  EmitterObject* g1b = list[1];
  EmitterObject* g2 = list[2];
  rig.Step(2);
  // Raised after two steps, before any of the three intervals has run out. The flag alone ends
  // nothing: the second group lives on until its own volley on step 9.
  GameContext::bossFightActive = true;
  rig.Step(2);  // step 4: the fast emitter's volley falls due
  EXPECT_FALSE(g1a->IsSpawned());
  EXPECT_FALSE(g1b->IsSpawned());  // same profile, not due yet, ended with it
  EXPECT_TRUE(g2->IsSpawned());
  rig.Step(5);  // step 9: its own volley
  EXPECT_FALSE(g2->IsSpawned());
}

TEST(EmitterLife, BulletsFlyOnAfterTheirEmitterGoes) {
  PlayRig rig;
  auto b = rig.Compile(rig.Profile(OneEmitter(R"("start": 1, "duration": 1, "emitInterval": "1", "emitDegree": "90")",
                                              R"({"duration": 200, "loopCount": 1})", R"("moveSpeed": "2")")));
  EmitterObject_CS* e = rig.StartEmitter(b);
  rig.Step();
  auto* bullet = static_cast<BulletObject_CS*>(rig.Controller().bulletList[0]);
  // Despawned and recycled at once, so the bullet has to let go of its parent here and fly on by
  // itself.
  e->Despawn();
  e->Recycle();
  const float y = bullet->GetTransform()->GetPosition().y;
  rig.Step(3);
  EXPECT_TRUE(bullet->IsSpawned());
  EXPECT_EQ(bullet->GetParent(), nullptr);
  // Three steps at speed 2 make 6 units. The y value falls, so a direction of 90 degrees points
  // down.
  EXPECT_FLOAT_EQ(bullet->GetTransform()->GetPosition().y, y - 6.0f);
}

// Emitter 0 fires a blank carrier bullet at its cycle frame 30; emitters 1
// (bound) and 2 (bound deep) start on it when it shows.
std::string BoundProfile(bool deep) {
  // The entry in emitterBinds ties emitter 1 to the bullets of emitter 0. The carrier stands still
  // and lives 500 frames, so it outlasts the tests that use it.
  return fmt::format(R"({{"emitters": [
      {{"posX": 0, "posY": 0, "start": 1, "duration": 100, "emitInterval": "30",
       "bullet": {{"style": 0, "moveSpeed": "0", "lifeTime": "500", "useSpawnEffect": false, "destroyOnOutside": false}}}},
      {{"posX": 0, "posY": 0, "start": 1, "duration": 150, "emitInterval": "1000",
       "bullet": {{"style": 2, "useSpawnEffect": false}}}}],
    "emitterBinds": [{{"srcIndex": 0, "subIndex": 1, "isDeepBind": {0}}}],
    "layers": [{{"duration": 200, "loopCount": 1}}]}})",
                     deep ? "true" : "false");
}

TEST(EmitterBinding, ANonDeepChildRunsOnItsOwnersTimelineADeepOneStartsAtZero) {
  for (bool deep : {false, true}) {
    PlayRig rig;
    auto b = rig.Compile(rig.Profile(BoundProfile(deep)));
    ASSERT_TRUE(b);
    // The bound emitter is not a root, so it does not start with the barrage but only on a carrier
    // bullet.
    ASSERT_EQ(b->rootEmitters.size(), 1u);
    EmitterObject_CS* root = rig.StartEmitter(b);
    rig.Step(30);
    ASSERT_EQ(root->cycleFrame, 30);
    ASSERT_EQ(rig.LiveBullets(), 1);
    auto* carrier = static_cast<BulletObject_CS*>(rig.Controller().bulletList[0]);
    ASSERT_EQ(carrier->GetChildCount(), 1);
    auto* child = static_cast<EmitterObject_CS*>(carrier->GetChildren()[0]);
    // The child is created in the step in which the carrier appears and does not advance in it. A
    // non-deep child takes over the owner's frame 30, a deep one begins at 0, and five steps later
    // they stand at 35 and 5.
    EXPECT_EQ(child->cycleFrame, deep ? 0 : 30) << "deep " << deep;
    rig.Step(5);
    EXPECT_EQ(child->cycleFrame, deep ? 5 : 35) << "deep " << deep;
    EXPECT_EQ(root->cycleFrame, 35);
  }
}

// Emitter 0 fires `count` blank carriers in its first step; emitter 1 is
// bound to each and would start on it when it shows (it fires nothing).
std::string CarrierProfile(int count) {
  // The child's window opens at frame 400, long after the two steps of the test, so each child
  // just stays on its carrier and can be counted.
  return fmt::format(R"({{"emitters": [
      {{"posX": 0, "posY": 0, "start": 1, "duration": 1, "emitInterval": "1", "emitDirCount": "{0}",
       "bullet": {{"style": 0, "moveSpeed": "0", "lifeTime": "500", "useSpawnEffect": false, "destroyOnOutside": false}}}},
      {{"posX": 0, "posY": 0, "start": 400, "duration": 1, "emitInterval": "1000",
       "bullet": {{"style": 2, "useSpawnEffect": false}}}}],
    "emitterBinds": [{{"srcIndex": 0, "subIndex": 1, "isDeepBind": false}}],
    "layers": [{{"duration": 500, "loopCount": 1}}]}})",
                     count);
}

TEST(EmitterBinding, ChildEmittersStartedInOneStepAreCappedAndLoggedOnceTheNextStepStartsAfresh) {
  PlayRig rig;
  int lines = 0;
  const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& text) {
    if (text.find("child emitters per step") != std::string::npos) ++lines;
  });
  auto wide = rig.Compile(rig.Profile(CarrierProfile(BarrageLimits::kMaxShotsPerVolley), "wide"));
  auto few = rig.Compile(rig.Profile(CarrierProfile(10), "few"));
  // Three full volleys in one step ask for more children than a step allows. The test depends on 3
  // * kMaxShotsPerVolley being above kMaxChildEmittersPerStep.
  for (int i = 0; i < 3; ++i) rig.StartEmitter(wide);
  // Counts afresh on each call and skips the empty slots of the bullet list.
  auto children = [&] {
    int n = 0;
    for (BulletObject* b : rig.Controller().bulletList)
      if (b) n += b->GetChildCount();
    return n;
  };
  rig.Step();
  // The limit applies to the children only: the carriers beyond it are still fired, just without
  // an emitter on them.
  ASSERT_EQ(rig.LiveBullets(), 3 * BarrageLimits::kMaxShotsPerVolley);
  EXPECT_EQ(children(), BarrageLimits::kMaxChildEmittersPerStep);
  rig.StartEmitter(few);
  rig.Step();
  eng::Log::RemoveListener(id);
  // All ten new carriers get their child although the step before used up its limit, so the limit
  // counts per step and not over the life of the barrage.
  EXPECT_EQ(children(), BarrageLimits::kMaxChildEmittersPerStep + 10);
  EXPECT_EQ(lines, 1);
}

TEST(EmitterOwnership, FlyingBulletsKeepTheirRecordAndBarrageAfterTheCacheIsEmptied) {
  PlayRig rig;
  // Watches the compiled barrage without keeping it alive, so expired() tells when the last real
  // owner is gone.
  std::weak_ptr<const BarrageTemplate> weak;
  BulletObject_CS* carrier = nullptr;
  {
    // The profile and the compiled barrage are held in an inner scope, so the test's own
    // references end with it. Once the root is recycled and the cache cleared, only the carrier
    // and the emitter bound to it can keep the barrage.
    auto profile = rig.Profile(BoundProfile(false));
    auto b = rig.factories.compiler.Compile(profile);
    weak = b;
    EmitterObject_CS* root = rig.StartEmitter(b);
    rig.Step(30);
    carrier = static_cast<BulletObject_CS*>(rig.Controller().bulletList[0]);
    root->Despawn();
    root->Recycle();
  }
  rig.factories.compiler.ClearCache();
  // The bullet and the emitter bound to it still read the compiled barrage.
  EXPECT_FALSE(weak.expired());
  ASSERT_TRUE(carrier->data);
  EXPECT_EQ(carrier->data->lifeTime.GetValue(), 500);
  rig.Step(3);
  carrier->Despawn();
  carrier->Recycle();
  // The carrier was the last holder, so recycling it has to release both its record and its child
  // emitter; a reference left in a pooled object would show up here.
  EXPECT_TRUE(weak.expired());
}

TEST(EmitterSound, ShotSoundsByKind) {
  EXPECT_STREQ(SoundEffects::GetEmitterSoundName(SoundNameDefine::Charge), "se_ch02");
  EXPECT_STREQ(SoundEffects::GetEmitterSoundName(SoundNameDefine::BulletShoot), "se_tan00a");
  // These two have no fixed name and give a null pointer, so callers have to test for it before
  // they use the name.
  EXPECT_EQ(SoundEffects::GetEmitterSoundName(SoundNameDefine::Default), nullptr);
  EXPECT_EQ(SoundEffects::GetEmitterSoundName(SoundNameDefine::Custom), nullptr);

  struct Case {
    const char* fields;
    const char* queued;
  };
  // A null name means that no sound is expected. The first case names no sound and still gets
  // se_tan00a, the same as BulletShoot, while the third takes its name from customShootSoundName.
  const Case cases[] = {
      {R"("playShootSound": true)", "se_tan00a"},
      {R"("playShootSound": true, "shootSoundNameDefine": 1)", "se_ch02"},
      {R"("playShootSound": true, "shootSoundNameDefine": 99999, "customShootSoundName": "se_kira00")", "se_kira00"},
      {R"("playShootSound": false)", nullptr}};
  for (const Case& c : cases) {
    PlayRig rig;
    auto b = rig.Compile(
        rig.Profile(OneEmitter(fmt::format(R"("start": 1, "duration": 1, "emitInterval": "1", {0})", c.fields))));
    rig.StartEmitter(b);
    // Emptied between start and step, so only the sound of the volley is compared.
    rig.stage.sound->ClearQueuedSE();
    rig.Step();
    // The null case needs a branch of its own, because a std::string must not be built from a null
    // pointer.
    if (c.queued)
      EXPECT_EQ(rig.stage.sound->QueuedSE(), std::vector<std::string>{c.queued}) << c.fields;
    else
      EXPECT_TRUE(rig.stage.sound->QueuedSE().empty()) << c.fields;
  }
}

}  // namespace
}  // namespace qv
