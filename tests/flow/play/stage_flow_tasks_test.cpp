/*
 * Stage-flow tasks run here on a hand-driven clock: a test creates and starts a task, advances the
 * logic controller by an exact number of ticks, and checks the world just before and just on the
 * tick where something is due. The rigs build on PlayRig and undo the static state that tasks and
 * hooks touch, since hooks, events and the game context outlive a single test. Bullet clears come
 * first, then delayed spawns, game over, respawn and dialog, and lastly the boss and last-spell
 * entries.
 */
#include "barrage/stage_flow_tasks.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/boss_common_base.h"
#include "barrage/bullet_factory.h"
#include "effects/effect_kinds.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "play_rig.h"
#include "stg/effect_object.h"
#include "stg/emitter_object.h"
#include "stg/game_context_fight.h"
#include "stg/game_events.h"
#include "stg/player_status.h"

namespace qv {
namespace {

// The bullet stands still, lives 10000 frames and is not destroyed outside the field, so when it
// vanishes in a test the clear did it. The flag is spliced into the JSON text as a bare true or
// false.
std::shared_ptr<BulletRuntimeData> BulletRecord(bool ignoreErase) {
  BulletData d;
  eng::ReadFields(eng::ParseJson(std::string(R"({"moveSpeed": "0", "lifeTime": "10000", "useSpawnEffect": false,
      "destroyOnOutside": false, "ignoreErase": )") +
                                 (ignoreErase ? "true" : "false") + "}"),
                  d);
  return std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bullet"));
}

// The bullet has no spawn effect, so the one rig step after Spawn is enough to show it. The tick
// counts in the tests hold because that step does not advance the tasks; only Tick does.
BulletObject_CS* Place(PlayRig& rig, eng::Vec2 pos, bool ignoreErase = false) {
  BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
  b->Setup(0, BulletRecord(ignoreErase), BulletType::Normal, BulletStyle::Dot, ColorStyle::Red, pos, 0.0f, nullptr,
           false, 0);
  b->Spawn();
  rig.Step();  // shows
  return b;
}

struct TaskRig : PlayRig {
  // Hooks are static and the tests fill them with lambdas that capture locals by reference, so
  // they must be emptied before the next test can trigger one.
  ~TaskRig() { StageFlowHooks::Clear(); }
  // Steps the logic objects alone, without bullets, effects or the engine frame, so n ticks are
  // exactly n task frames.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) field->logicObjController.Step();
  }
  std::int32_t Tasks() { return field->logicObjController.LiveCount(); }
};

TEST(BulletClearCircleTask, ClearsOnFramesOneToNThenEnds) {
  TaskRig rig;
  BulletObject_CS* near = Place(rig, {0, 10});
  BulletObject_CS* kept = Place(rig, {0, 20}, true);
  // Radius 150 with a step of 0 keeps the circle constant for 10 frames, which leaves the frame
  // count as the one thing under test. The last argument is the include-all switch.
  auto task = BulletClearCircleTask::Run({0, 0}, 150.0f, 0.0f, 10, false, false);
  rig.Tick();
  EXPECT_FALSE(near->IsSpawned());
  EXPECT_TRUE(kept->IsSpawned()) << "unerasable bullets stay unless the clear includes all";
  rig.Tick(8);
  // Nine ticks have passed (1 + 8), so a bullet placed now can only be taken by the clear on frame
  // 10.
  BulletObject_CS* late = Place(rig, {10, 0});
  rig.Tick();  // frame 10 still clears
  EXPECT_FALSE(late->IsSpawned());
  // The task outlives its last clear by one tick: it is still live after frame 10 and leaves the
  // controller on frame 11 without clearing.
  EXPECT_EQ(rig.Tasks(), 1);
  BulletObject_CS* after = Place(rig, {10, 0});
  rig.Tick();  // frame 11 ends it
  EXPECT_TRUE(after->IsSpawned());
  EXPECT_EQ(rig.Tasks(), 0);
  EXPECT_TRUE(task->IsFinished());
}

TEST(BulletClearCircleTask, RadiusGrowsByItsStepBeforeEachClearAndIncludeAllTakesEverything) {
  TaskRig rig;
  // Start 2, step 15: radii 17, 32, 47 on ticks 1 to 3.
  BulletObject_CS* at40 = Place(rig, {40, 0}, true);
  // The bullet at distance 40 lies between the second radius, 32, and the third, 47. Were the step
  // added after the clear, the radii would be 2, 17 and 32, and tick 3 would miss it. The bullet
  // ignores erasing, so its removal also proves the include-all switch.
  BulletClearCircleTask::Run({0, 0}, 2.0f, 15.0f, 30, false, true);
  rig.Tick(2);
  EXPECT_TRUE(at40->IsSpawned());
  rig.Tick();
  EXPECT_FALSE(at40->IsSpawned());
}

TEST(BulletClearCircleTask, ClearsBulletsStillInTheirSpawnDelayButNotBulletsThatIgnoreHits) {
  struct Case {
    const char* name;
    const char* fields;
    // The isSpawning value expected after one step. It is asserted before the clear, so a case
    // cannot pass with a bullet that is in the wrong state.
    bool spawning;
    eng::Vec2 at;
    bool cleared;
  } cases[] = {
      {"shown, inside", R"("useSpawnEffect": false)", false, {0, 30}, true},
      {"fresh, inside", R"("useSpawnEffect": true)", true, {0, 30}, true},
      {"fresh, outside", R"("useSpawnEffect": true)", true, {0, 80}, false},
      {"shown, ignores hits", R"("useSpawnEffect": false, "ignoreHit": true)", false, {0, 30}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case keeps bullets that survive one clear out of the next.
    TaskRig rig;
    BulletData d;
    eng::ReadFields(
        eng::ParseJson(std::string(R"({"moveSpeed": "0", "lifeTime": "10000", "destroyOnOutside": false, )") +
                       c.fields + "}"),
        d);
    BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, ColorStyle::Red);
    b->Setup(0, std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bullet")), BulletType::Normal,
             BulletStyle::Dot, ColorStyle::Red, c.at, 0.0f, nullptr, false, 0);
    b->Spawn();
    rig.Step();
    ASSERT_EQ(b->isSpawning, c.spawning);
    // One frame at a fixed radius of 50: the bullets at 30 are inside and the one at 80 is
    // outside. The bullet that ignores hits is inside too, so its survival comes from its flag and
    // not from distance.
    BulletClearCircleTask::Run({0, 0}, 50.0f, 0.0f, 1, false, false);
    rig.Tick();
    EXPECT_EQ(!b->IsSpawned(), c.cleared);
  }
}

TEST(DelayedTemplateSpawnTask, SpawnsOnItsFrameAndEndsOnTheNext) {
  TaskRig rig;
  std::string error;
  auto tpl = eng::ObjectTemplate::FromJson(eng::ParseJson(R"({"root": {"name": "title"}})"), "test/title", &error);
  ASSERT_TRUE(tpl) << error;
  // With a delay of 3, ticks 1 and 2 spawn nothing, tick 3 spawns the object and tick 4 ends the
  // task.
  auto task = LogicTask::Create<DelayedTemplateSpawnTask>(tpl, 3);
  task->Start();
  rig.Tick(2);
  // Instances carry the "(Clone)" suffix, so the lookup finds the spawned object by its instance
  // name.
  EXPECT_EQ(eng::FindGameObject("title(Clone)"), nullptr);
  rig.Tick();
  EXPECT_NE(eng::FindGameObject("title(Clone)"), nullptr);
  EXPECT_EQ(rig.Tasks(), 1);
  rig.Tick();
  EXPECT_EQ(rig.Tasks(), 0);
  // The test still holds the task here, so a null pointer shows that the task itself let go of the
  // template when it ended.
  EXPECT_EQ(task->objectTemplate, nullptr);
}

TEST(GameOverTask, CallsTheGameOverOnFrameFifty) {
  TaskRig rig;
  int calledAt = 0;
  int frame = 0;
  // The hook reads the loop counter by reference, so it records the tick during which it was
  // called.
  StageFlowHooks::gameOver = [&] { calledAt = frame; };
  LogicTask::Create<GameOverTask>()->Start();
  // Running on to 60 also catches a repeated call, which would overwrite 50 with a later tick.
  for (frame = 1; frame <= 60; ++frame) rig.Tick();
  EXPECT_EQ(calledAt, 50);
  EXPECT_EQ(rig.Tasks(), 0);
}

TEST(PlayerRespawnTask, OnlyAMissGivesTheBombsBack) {
  struct Case {
    PlayerRespawnReason reason;
    int bombsAfter;
  };
  // Both cases start from one bomb and wait 60 ticks. A miss brings the count to 3, while
  // continuing after a relive leaves it at 1.
  for (const Case& c : {Case{PlayerRespawnReason::Miss, 3}, Case{PlayerRespawnReason::ReliveAndContinuePlay, 1}}) {
    TaskRig rig;
    PlayerStatus::spellcardCount = 1;
    LogicTask::Create<PlayerRespawnTask>(PlayerCharacter::Velda, 60, c.reason)->Start();
    rig.Tick(59);
    EXPECT_EQ(PlayerStatus::spellcardCount, 1);
    rig.Tick();
    EXPECT_EQ(PlayerStatus::spellcardCount, c.bombsAfter) << static_cast<int>(c.reason);
    EXPECT_EQ(rig.Tasks(), 0);
  }
  // The bomb count is static, so it is put back for the tests that follow.
  PlayerStatus::ResetSpellcards();
}

TEST(PostBattleDialogTask, DefeatAtOnceDialogOnItsFrameClearAfterTheDialogCloses) {
  TaskRig rig;
  std::vector<std::string> order;
  int tick = 0;
  const auto defeatSub = GameEvents::BossDefeated.Add([&](const BossDefeatedArgs&) { order.push_back("defeated"); });
  // Marks the dialog as active, as a real one would be, which gives the task something to wait for
  // until the test clears the flag.
  StageFlowHooks::startDialog = [&](const std::string& key) {
    order.push_back("dialog " + key + " at " + std::to_string(tick));
    GameContext::dialogActive = true;
    return true;
  };
  StageFlowHooks::stageClear = [&] { order.push_back("clear at " + std::to_string(tick)); };
  PlayerStatus::spellcardEnabled = true;
  LogicTask::Create<PostBattleDialogTask>(150, "st01_boss_end")->Start();
  // Checked before any tick: the defeat event is raised inside Start, not on the first frame.
  EXPECT_EQ(order, std::vector<std::string>{"defeated"});
  // The loop leaves tick at 150, so the next loop's first pass is the dialog frame. Spell cards
  // must still be enabled up to that point.
  for (tick = 1; tick <= 149; ++tick) rig.Tick();
  EXPECT_TRUE(PlayerStatus::spellcardEnabled);
  for (; tick <= 200; ++tick) rig.Tick();
  EXPECT_FALSE(PlayerStatus::spellcardEnabled);
  EXPECT_EQ(rig.Tasks(), 1) << "waits while the dialog is on screen";
  GameContext::dialogActive = false;
  // The second loop left tick at 201, so the clear hook, called on the first tick after the dialog
  // closes, records 201.
  rig.Tick();
  EXPECT_EQ(order, (std::vector<std::string>{"defeated", "dialog st01_boss_end at 150", "clear at 201"}));
  EXPECT_EQ(rig.Tasks(), 0);
  // The handler captures the local order vector, so it must be gone before the test returns.
  GameEvents::BossDefeated.Remove(defeatSub);
  PlayerStatus::spellcardEnabled = true;
}

// Boss spawn tasks with a small boss of the game's own: the mid-boss body and
// its Normal lives.
struct BossTaskRig : TaskRig {
  BossTaskRig() {
    body = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Boss_Oyla_M");
    lifes = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/Oyla_M_Lifes_N");
    spawned = GameEvents::BossSpawn.Add([this](const BossSpawnArgs&) { ++spawnEvents; });
  }
  // Runs before the PlayRig destructor. The handler captures this and has to be removed, and the
  // boss is destroyed at once so that neither it nor the static boss state reaches the next rig,
  // which in looped tests is built right afterwards.
  ~BossTaskRig() {
    GameEvents::BossSpawn.Remove(spawned);
    if (BaseObject* b = Boss()) eng::DestroyImmediate(b->GetGameObject());
    GameContext::currentBoss.Reset();
    GameContext::bossFightActive = false;
  }
  BaseObject* Boss() { return GameContext::currentBoss.Get(); }
  // List slots can be null and effects can be unspawned, so both are filtered out before looking
  // for the boss spawn component.
  int SpawnEffects() {
    int n = 0;
    for (EffectObject* fx : Controller().effectList)
      if (fx && fx->IsSpawned() && fx->GetGameObject()->GetComponent<BossSpawnEffect>()) ++n;
    return n;
  }
  std::shared_ptr<const eng::ObjectTemplate> body, lifes;
  // Here spawned is the event subscription's id, needed to remove the handler; spawnEvents is the
  // count.
  int spawned = 0, spawnEvents = 0;
};

TEST(BossSpawnTask, APastStartFrameSkipsTheBossAndALaterOneSpawnsOnItsTick) {
  struct Case {
    int startFrame;
    int spawnTick;  // 0: never
  };
  for (const Case c : {Case{900, 0}, Case{1200, 200}}) {
    BossTaskRig rig;
    ASSERT_TRUE(rig.body && rig.lifes);
    auto task = LogicTask::Create<BossSpawnTask>(rig.body, rig.lifes, c.startFrame, false);
    task->Start();
    // Set after Start, so the task is already running when its frame jumps. A start frame of 900
    // is then in the past and the task ends without a boss; 1200 is 1200 - 1000 = 200 ticks away.
    task->SetFrame(1000);  // a stage started at frame 1000
    int spawnedAt = 0;
    // The limit of 250 leaves room beyond tick 200, and a task that never ends fails the
    // IsFinished check instead of hanging the test.
    for (int tick = 1; tick <= 250 && !task->IsFinished(); ++tick) {
      rig.Tick();
      if (!spawnedAt && rig.Boss()) spawnedAt = tick;
    }
    EXPECT_EQ(spawnedAt, c.spawnTick) << c.startFrame;
    EXPECT_TRUE(task->IsFinished());
    EXPECT_EQ(rig.spawnEvents, 0) << "only the final boss announces itself";
  }
}

TEST(BossSpawnTask, AFinalBossWaitsForARunningFightThenComes60PlusLeadStepsAfterIt) {
  BossTaskRig rig;
  ASSERT_TRUE(rig.factories.sharedEffectTemplates.bossSpawnEffect);
  auto task = LogicTask::Create<BossSpawnTask>(rig.body, rig.lifes, 300, true);
  task->Start();
  EXPECT_EQ(task->lead, 60) << "the spawn effect's own trigger frame";
  EXPECT_EQ(task->spawnPosition, (eng::Vec2{0.0f, 260.0f})) << "the boss template's start position";
  GameContext::bossFightActive = true;  // the mid-boss still fights at 240
  // The effect would be due at 300 - 60 = 240. After 300 ticks both that frame and the boss's own
  // start frame have passed, yet the running fight holds the task in its waiting state.
  rig.Tick(300);
  EXPECT_EQ(task->state, BossSpawnState::WaitBossFinish);
  EXPECT_EQ(rig.SpawnEffects(), 0);
  EXPECT_FALSE(rig.Boss());
  GameContext::bossFightActive = false;
  // This tick only notices that the fight is over; the count of 60 begins with the next one. The
  // effect therefore comes on the 60th tick after it and the boss on the 120th.
  rig.Tick();  // sees the fight over
  rig.Tick(59);
  EXPECT_EQ(rig.SpawnEffects(), 0);
  rig.Tick();
  EXPECT_EQ(rig.SpawnEffects(), 1) << "60 steps after the fight";
  rig.Tick(59);
  EXPECT_FALSE(rig.Boss());
  rig.Tick();
  ASSERT_TRUE(rig.Boss()) << "60 + lead steps after the fight";
  EXPECT_EQ(rig.spawnEvents, 1);
  rig.Tick();
  EXPECT_TRUE(task->IsFinished());
}

TEST(BossSpawnTask, AFinalBossWithoutAFightShowsItsEffectLeadStepsEarly) {
  BossTaskRig rig;
  // With a lead of 60 the effect is due at 100 - 60 = 40 and the boss at 100, hence 39 + 1 ticks
  // and then 59 + 1.
  auto task = LogicTask::Create<BossSpawnTask>(rig.body, rig.lifes, 100, true);
  task->Start();
  rig.Tick(39);
  EXPECT_EQ(rig.SpawnEffects(), 0);
  rig.Tick();
  EXPECT_EQ(rig.SpawnEffects(), 1);
  rig.Tick(59);
  EXPECT_FALSE(rig.Boss());
  rig.Tick();
  EXPECT_TRUE(rig.Boss());
  EXPECT_EQ(rig.spawnEvents, 1);
}

TEST(BossSpawnTask, ATemplateWithoutAPlayFieldObjectLogsOnceAndSpawnsNothing) {
  BossTaskRig rig;
  std::string error;
  auto empty =
      eng::ObjectTemplate::FromJson(eng::ParseJson(R"({"root": {"name": "not_a_boss"}})"), "test/not_a_boss", &error);
  ASSERT_TRUE(empty) << error;
  std::vector<std::string> lines;
  const int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& t) { lines.push_back(t); });
  auto task = LogicTask::Create<BossSpawnTask>(empty, rig.lifes, 5, true);
  task->Start();
  // Six ticks go past start frame 5, so a second attempt on the following tick would show up as a
  // second log line.
  rig.Tick(6);
  // Removed before the assertions below, because a failed ASSERT returns early and the listener
  // refers to the local lines vector.
  eng::Log::RemoveListener(id);
  EXPECT_FALSE(rig.Boss());
  EXPECT_EQ(eng::FindGameObject("not_a_boss(Clone)"), nullptr) << "the half-made boss is taken away";
  EXPECT_EQ(rig.spawnEvents, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("test/not_a_boss"), std::string::npos);
  EXPECT_TRUE(task->IsFinished());
}

TEST(LastSpellSpawnTask, PlaysTheEntryBarrageOnItsFrameAndBringsTheForm60StepsLater) {
  BossTaskRig rig;
  auto form = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/BossLSC_Oyla");
  auto formLifes = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/Boss/OylaLSC_Lifes_H");
  ASSERT_TRUE(form && formLifes);
  auto task = LogicTask::Create<LastSpellSpawnTask>(form, formLifes, 100);
  // The entry barrage is already there before Start, so it is found when the task is created.
  ASSERT_TRUE(task->effectBarrage);
  task->Start();
  EXPECT_EQ(task->position, (eng::Vec2{0.0f, 112.0f}));
  auto emitters = [&] {
    int n = 0;
    // The null check comes first, and each spawned emitter adds one to the sum.
    for (EmitterObject* e : rig.Controller().emitterList) n += e && e->IsSpawned();
    return n;
  };
  rig.Tick(99);
  EXPECT_EQ(emitters(), 0);
  rig.Tick();
  EXPECT_EQ(emitters(), 1);
  EXPECT_EQ(rig.Controller().emitterList[0]->GetTransform()->GetPosition(), (eng::Vec3{0.0f, 112.0f, 0.0f}));
  // The barrage played on tick 100, so the form is due on tick 160: nothing after 59 more ticks,
  // and the boss on the 60th.
  rig.Tick(59);
  EXPECT_FALSE(rig.Boss());
  rig.Tick();
  ASSERT_TRUE(rig.Boss());
  EXPECT_EQ(rig.Boss()->GetGameObject()->GetName(), "BossLSC_Oyla(Clone)");
  EXPECT_TRUE(task->IsFinished());
  EXPECT_FALSE(task->formTemplate) << "finishing forgets the templates";
}

}  // namespace
}  // namespace qv
