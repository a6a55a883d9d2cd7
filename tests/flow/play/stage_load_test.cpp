/*
 * Stage loading and stage start are tested around GameController: waiting for the background
 * scene, stopping in the middle of a load, creating the boss tasks, collecting items at the clear
 * and choosing the random seed. A scripted background manager is reached through static callbacks,
 * and the tests advance it one frame ahead of the engine so that the controller's coroutine sees
 * its new state in the same frame. Callbacks, the boss task factory and the replay manager are
 * global, so the tests reset them when done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "barrage/stage_data.h"
#include "engine/app.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "flow/game_controller.h"
#include "flow/replay_manager.h"
#include "play_rig.h"
#include "presentation/background_masks.h"
#include "presentation/bg_ctrl_base.h"
#include "stg/item_object.h"
#include "stg/logic_task.h"
#include "stg/player_status.h"
#include "stg/stg_random.h"

namespace qv {
namespace {

// A background manager that stays busy for a few frames, then loads or
// unloads over a few more; it may be taken away on a given frame.
struct FakeBackground {
  FakeBackground(int busyFrames, int workFrames, int goneAtFrame)
      : busyFrames(busyFrames), workFrames(workFrames), goneAtFrame(goneAtFrame) {}
  int busyFrames = 0;
  int workFrames = 0;
  // A negative value means the manager stays for the whole test.
  int goneAtFrame = -1;
  int frame = 0;
  std::vector<std::string> requests;
  // The completion callback of the request in progress. While it is set, the manager also reports
  // itself as busy.
  std::function<void()> pending;
  int pendingAt = 0;

  // The callbacks capture this, so the object must stay where it is and the link must be cleared
  // or replaced before anything calls it after the object is gone.
  void Install() {
    StageBackgroundLink::exists = [this] { return goneAtFrame < 0 || frame < goneAtFrame; };
    StageBackgroundLink::isIdle = [this] { return frame >= busyFrames && !pending; };
    StageBackgroundLink::load = [this](const std::string& scene, std::function<void()> ready) {
      requests.push_back("load " + scene);
      pending = std::move(ready);
      pendingAt = frame + workFrames;
    };
    StageBackgroundLink::unload = [this](std::function<void()> done) {
      requests.push_back("unload");
      pending = std::move(done);
      pendingAt = frame + workFrames;
    };
  }
  void Frame() {
    ++frame;
    // The exchange empties pending before the callback runs, so the manager is already idle inside
    // it and a new request made there is not wiped out afterwards.
    if (pending && frame >= pendingAt) std::exchange(pending, nullptr)();
  }
};

// Gives the coroutine a component to run on; it needs no behaviour of its own.
class RoutineHost : public eng::Behaviour {};

TEST(StageBackground, WaitsForTheManagerOrSkipsWithOneLineWhenThereIsNone) {
  struct Case {
    const char* name;
    bool installed;
    int busy, work, goneAt;
    const char* scene;
    std::vector<std::string> requests;
    int doneFrame;  // -1: skipped at once
    bool logged;
  };
  const Case cases[] = {
      {"no manager, load", false, 0, 0, -1, "Stage01Bg", {}, 0, true},
      {"no manager, unload", false, 0, 0, -1, "", {}, 0, true},
      {"idle manager loads", true, 0, 3, -1, "Stage01Bg", {"load Stage01Bg"}, 3, false},
      {"busy manager, then loads", true, 4, 2, -1, "Stage01Bg", {"load Stage01Bg"}, 6, false},
      {"unload", true, 2, 1, -1, "", {"unload"}, 3, false},
      {"manager gone while busy", true, 10, 0, 3, "Stage01Bg", {}, 3, true},
      {"manager gone before its callback", true, 0, 10, 2, "Stage01Bg", {"load Stage01Bg"}, 2, true},
  };
  for (const Case& c : cases) {
    eng::EngineTestScope engine;
    FakeBackground bg{c.busy, c.work, c.goneAt};
    // Callbacks left by the previous case point at a destroyed manager, and the cases without a
    // manager depend on an empty link.
    StageBackgroundLink::Clear();
    if (c.installed) bg.Install();
    eng::LogCapture log;
    bool done = false;
    eng::GameObject* host = eng::GameObject::Create("host");
    auto* behaviour = host->AddComponent<RoutineHost>();
    // The lambda captures nothing and takes its data as parameters, because a coroutine keeps
    // copies of its parameters while the captures of a temporary lambda would be gone after the
    // first suspension.
    behaviour->StartRoutine([](std::string scene, bool* d) -> eng::Routine {
      co_await GameController::WaitBackgroundRoutine(std::move(scene));
      *d = true;
    }(c.scene, &done));
    int doneFrame = 0;
    // The manager moves first, so a callback on frame N lets the routine finish on frame N. For
    // the busy case, the manager is idle on frame 4, the load is requested then, and its 2 frames
    // of work end on frame 6.
    for (; doneFrame < 30 && !done; ++doneFrame) {
      bg.Frame();
      engine.Frame();
    }
    EXPECT_TRUE(done) << c.name;
    EXPECT_EQ(bg.requests, c.requests) << c.name;
    // Cases with 0 here are not held to an exact frame; they only have to finish within the 30
    // frames of the loop.
    if (c.doneFrame > 0) {
      EXPECT_EQ(doneFrame, c.doneFrame) << c.name;
    }
    EXPECT_EQ(log.Contains("no background manager"), c.logged) << c.name;
    // Contains tells whether the message appeared, and this count makes sure that a wait of
    // several frames does not repeat it.
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.find("no background manager") != std::string::npos;
    EXPECT_LE(lines, 1) << c.name;
  }
  StageBackgroundLink::Clear();
}

// A restart or the return to the title while the stage load waits for the
// background leaves the stage unstarted: its scene is about to go.
TEST(StageLoadStop, AStopDuringTheBackgroundWaitStartsNoStage) {
  // The two stops fall at either end of the background wait: one while the scene is still loading,
  // the other inside the completion callback itself.
  enum class Stop { None, OnceTheDataIsIn, AsTheSceneFinishes };
  struct Case {
    const char* name;
    Stop stop;
  } cases[] = {
      {"no stop", Stop::None},
      {"stop once the stage data is in", Stop::OnceTheDataIsIn},
      {"stop as the background scene finishes loading", Stop::AsTheSceneFinishes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayRig rig;
    GameController* controller = rig.stage.controller;
    FakeBackground bg{0, 3, -1};
    bg.Install();
    // Replaces the load callback set by Install with one that stops the stage just before
    // reporting the scene ready. The routine is then resumed normally and has to notice the stop
    // for itself.
    if (c.stop == Stop::AsTheSceneFinishes)
      StageBackgroundLink::load = [&](const std::string& scene, std::function<void()> ready) {
        bg.requests.push_back("load " + scene);
        bg.pending = [controller, ready = std::move(ready)] {
          controller->StopStage();
          ready();
        };
        bg.pendingAt = bg.frame + bg.workFrames;
      };
    GameContext::gameRank = GameRank::Normal;
    controller->SetStageId(1);
    // Cleared so that a non-null value in the loop below means that this load has delivered its
    // data.
    controller->SetStageData(nullptr);
    // Frames wait for the loads, so the count below bounds the load however busy the machine.
    eng::Engine::SetHeadlessWaitsForWork(true);
    controller->StartRoutine(controller->LoadStageRoutine(false, 0));
    bool stopped = false;
    // Without a stop the loop ends on reaching Play. With one it runs all 300 frames, which also
    // catches a stage that starts late.
    for (int frame = 0; frame < 300 && controller->GetState() != GameControllerState::Play; ++frame) {
      if (c.stop == Stop::OnceTheDataIsIn && !stopped && controller->GetStageData()) {
        controller->StopStage();
        stopped = true;
      }
      bg.Frame();
      rig.stage.engine.Frame();
    }
    // The background is requested exactly once in all three cases; a stop changes whether the
    // stage starts, not whether the scene was asked for.
    EXPECT_EQ(bg.requests, std::vector<std::string>{"load BG_St01"});
    EXPECT_EQ(controller->GetState(), c.stop == Stop::None ? GameControllerState::Play : GameControllerState::None);
    // The setting belongs to the engine as a whole, so it is switched back before the next case or
    // test.
    eng::Engine::SetHeadlessWaitsForWork(false);
    StageBackgroundLink::Clear();
  }
}

class RecordingBackground : public BgCtrlBase {
 public:
  // Stays at -1 until the stage start calls StartBackground.
  std::int32_t startedAt = -1;
  void StartBackground(std::int32_t stageFrame) override { startedAt = stageFrame; }
};

// Records what the stage start asked of the boss tasks.
class RecordedBossTask : public StageLogicTask {
 public:
  RecordedBossTask(bool final, bool withLastSpell) : final(final), withLastSpell(withLastSpell) {}
  bool final;
  bool withLastSpell;
};

TEST(StageStartAtFrame, BossTasksBackgroundAndMaskStartWhereTheStageStarts) {
  PlayRig rig;
  GameController* controller = rig.stage.controller;
  auto data = std::make_shared<StageData>();
  // Three bosses are described but two tasks are expected: the last-spell entry has no start frame
  // and is handed over together with the final boss.
  eng::ReadFields(eng::ParseJson(R"({
      "midBoss": {"template": "a", "barrageTemplate": "b", "startFrame": 900},
      "finalBoss": {"template": "c", "barrageTemplate": "d", "startFrame": 2000},
      "lscBoss": {"template": "e", "barrageTemplate": "f"}})"),
                  *data);
  controller->SetStageId(1);
  controller->SetStageData(data);
  std::vector<std::shared_ptr<RecordedBossTask>> made;
  // The last-spell pointer may be null, so it is tested before IsSet. Keeping the task in made
  // lets the test inspect the same object that the controller starts.
  GameController::makeBossSpawnTask = [&](const StageBossInfo& boss, bool final, const StageBossLSCInfo* lsc) {
    made.push_back(LogicTask::Create<RecordedBossTask>(final, lsc && lsc->IsSet()));
    EXPECT_EQ(boss.startFrame, final ? 2000 : 900);
    return made.back();
  };
  eng::GameObject* maskGo = eng::GameObject::Create("BackgroundMask");
  maskGo->AddComponent<eng::SpriteRenderer>();
  BackgroundMask* mask = maskGo->AddComponent<BackgroundMask>();
  // The mask starts fully shown, so the fade checked below must come from the stage start.
  mask->ShowFull();
  auto* background = eng::GameObject::Create("Bg")->AddComponent<RecordingBackground>();

  controller->OnStageStart(false, 300);
  // Reset before the first ASSERT, because an early return would leave a global factory that
  // refers to locals of this test.
  GameController::makeBossSpawnTask = nullptr;
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FALSE(made[0]->final);
  EXPECT_FALSE(made[0]->withLastSpell);
  EXPECT_TRUE(made[1]->final);
  EXPECT_TRUE(made[1]->withLastSpell);
  for (const auto& task : made) {
    EXPECT_TRUE(task->IsStarted());
    // The tasks start at the stage's own frame, so a boss with start frame 900 is 600 ticks away
    // in a stage started at 300.
    EXPECT_EQ(task->GetFrame(), 300);
  }
  EXPECT_EQ(background->startedAt, 300);
  EXPECT_TRUE(mask->IsFading());
  // The plane appears at the default position, so aimed set-ups read that.
  EXPECT_EQ(GameContext::playerPosition, StgConstants::DefaultPlayerPosition);
}

TEST(StageStartAtFrame, ABossWithoutBothTemplatesMakesNoTask) {
  PlayRig rig;
  GameController* controller = rig.stage.controller;
  auto data = std::make_shared<StageData>();
  // Each boss lacks a different one of the two templates, so a check of just one of them would let
  // a boss through.
  eng::ReadFields(eng::ParseJson(R"({"midBoss": {"template": "a", "startFrame": 900},
                                     "finalBoss": {"barrageTemplate": "d", "startFrame": 2000}})"),
                  *data);
  controller->SetStageData(data);
  int made = 0;
  GameController::makeBossSpawnTask = [&](const StageBossInfo&, bool, const StageBossLSCInfo*) {
    ++made;
    return std::shared_ptr<LogicTask>();
  };
  controller->OnStageStart(true, 0);
  GameController::makeBossSpawnTask = nullptr;
  EXPECT_EQ(made, 0);
}

TEST(StageClearCollect, TheClearCollectsEveryItemInTheField) {
  PlayRig rig;
  rig.stage.StartStage(2, 5);
  std::vector<ItemObject*> items;
  for (float x : {-100.0f, 0.0f, 100.0f}) {
    ItemObject* item = rig.factories.itemFactory.Acquire(DropItemType::ScorePoint);
    ASSERT_NE(item, nullptr);
    item->SetPosition({x, 150.0f, 0.0f});
    item->Spawn();
    items.push_back(item);
  }
  // Confirms that three items are live first, so the zero after the clear means they were
  // collected and not that they failed to spawn.
  ASSERT_EQ(rig.Controller().itemList.liveCount, 3);
  // From zero, the score after the clear holds the bonus plus what the items paid, so a strict
  // comparison with the bonus alone shows that they paid.
  PlayerStatus::score = 0;
  rig.stage.controller->OnStageClear();
  EXPECT_EQ(rig.Controller().itemList.liveCount, 0);
  // Each item paid its value on top of the bonus.
  EXPECT_GT(PlayerStatus::score, GameController::GetStageClearBonus(2, GameContext::gameRank));
  PlayerStatus::ResetForNewRun();
}

TEST(StageSeed, ARecordingDrawsAFreshSeedAtEveryStageStartAndAReplayUsesEachStagesOwn) {
  PlayRig rig;
  GameController* controller = rig.stage.controller;
  controller->SetStageData(std::make_shared<StageData>());
  ReplayManager& replay = ReplayManager::GetInstance();
  replay.StartRecording();
  std::set<std::int32_t> seeds;
  for (std::int32_t stage = 1; stage <= 4; ++stage) {
    controller->SetStageId(stage);
    controller->OnStageStart(stage == 1, 0);
    const std::int32_t seed = StgRandom::GetSeed();
    // The two checks give a half-open range: the lower bound can be drawn, the upper bound cannot.
    EXPECT_GE(seed, -9'999'999);
    EXPECT_LT(seed, 9'999'999);
    seeds.insert(seed);
  }
  // A set drops duplicates, so four entries mean that no stage start reused an earlier seed.
  EXPECT_EQ(seeds.size(), 4u);

  StageReplayData first, second;
  first.stageID = 1;
  first.randomSeed = 111;
  second.stageID = 2;
  second.randomSeed = -222;
  replay.StartPlayback({first, second});
  // Played in the reverse of the recorded order, so a lookup by position in the list instead of by
  // stage id would return the wrong seed.
  for (const StageReplayData& s : {second, first}) {
    controller->SetStageId(s.stageID);
    controller->OnStageStart(false, 0);
    EXPECT_EQ(StgRandom::GetSeed(), s.randomSeed) << s.stageID;
  }
  // The replay manager is a single shared instance and would otherwise stay in playback for later
  // tests.
  replay.Reset();
}

}  // namespace
}  // namespace qv
