/*
 * Boots the whole game through its own scenes and checks how long the title takes to appear, then
 * a run with restart and return, and a replay that cannot be loaded. The fixture forgets the
 * managers of earlier boots, builds the persistent object with a loader that can be slowed down,
 * and steps frames until the title panel shows. The tests go on from that title and look the
 * managers up once the boot has made them.
 */
#include <gtest/gtest.h>

#include "core/main_loop.h"
#include "data/data_manager.h"
#include "data/save_paths.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "flow/boot_scenes.h"
#include "flow/data_loader.h"
#include "flow/game_director.h"
#include "flow/game_manager.h"
#include "flow/game_registration.h"
#include "flow/replay_manager.h"
#include "flow/scene_mgr.h"
#include "menus/run_panels.h"
#include "presentation/bgm_player_ctrl.h"
#include "presentation/hud_links.h"
#include "presentation/loading_panels.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_app.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
#include "stg/player_status.h"
#include "stg/time_controller.h"
#include "tests/engine/temp_data_root.h"
#include "tests/flow/boot_test_support.h"

namespace qv {
namespace {

// Takes the given real seconds before the ordinary load.
class SlowDataLoader : public DataLoader {
 public:
  float extraSeconds = 0.0f;
  eng::Routine LoadRoutine(bool skip, Callback done) override {
    // Counted in real seconds, the same clock the tests measure the boot with.
    co_await eng::WaitRealSeconds{extraSeconds};
    // done is passed on to the ordinary load, so the boot hears of the end after both the delay
    // and the load. The qualified name keeps this from calling itself.
    co_await DataLoader::LoadRoutine(skip, std::move(done));
  }
};

class BootTest : public TempDataRoot {
 protected:
  void SetUp() override {
    // The temporary data root comes first, so that whatever the boot reads and writes lands there.
    TempDataRoot::SetUp();
    testing::PrepareBoot();
  }
  void TearDown() override {
    // A static flag that would otherwise still be true for the next test.
    GameContext::bootComplete = false;
    TempDataRoot::TearDown();
  }

  // Boots with a loader that takes `extra` more seconds; returns the real
  // seconds from the boot's start to the title.
  double BootAndTimeTitle(float extra) {
    eng::GameObject* persistent = BootScenes::BuildPersistentObject();
    // The loader and its delay must be in place before StartBoot sets the load going.
    auto* loader = persistent->AddComponent<SlowDataLoader>();
    loader->extraSeconds = extra;
    const double t0 = eng::Time::RealtimeSinceStartup();
    BootScenes::StartBoot(persistent);
    // EXPECT and not ASSERT, as ASSERT cannot be used in a function that returns a value. The
    // bound is 1800 frames, 30 seconds at 60 frames a second.
    EXPECT_TRUE(engine.FramesUntil([&] { return loader->IsLoaded(); }, 60 * 30));
    loadedAfter = eng::Time::RealtimeSinceStartup() - t0;
    auto titleShown = [] {
      // In the first frames the manager or the panel may not exist yet; both cases count as not
      // shown.
      UIMgr* ui = UIMgr::PeekInstance();
      auto* title = ui ? ui->GetPanel<Qvn_Panel_MainMenu>() : nullptr;
      return title && title->IsShowing();
    };
    EXPECT_TRUE(engine.FramesUntil(titleShown, 60 * 30));
    return eng::Time::RealtimeSinceStartup() - t0;
  }

  eng::EngineTestScope engine;
  // Seconds from the start of the boot to the end of the load, set by BootAndTimeTitle. It shares
  // its start with the returned time, so the difference is what passed after the load.
  double loadedAfter = 0.0;
};

TEST_F(BootTest, AQuickLoadKeepsTheStartUpPanelForTwoAndAHalfSeconds) {
  eng::LogCapture log;
  const double seconds = BootAndTimeTitle(0.0f);
  EXPECT_GE(seconds, GameManager::kMinBootSeconds);
  // Three frames of slack: with a minimum of 2.5 seconds the title must come before 2.55.
  EXPECT_LT(seconds, GameManager::kMinBootSeconds + 3.0 / 60.0);
  EXPECT_TRUE(GameContext::bootComplete);
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->GetName(), BootScenes::kMain);
  int finishes = 0;
  // Each comparison adds 0 or 1, so the sum is the number of matching lines; more than one would
  // mean that the load ran twice.
  for (const std::string& line : log.Lines()) finishes += line.find(DataLoader::kFinishLog) != std::string::npos;
  EXPECT_EQ(finishes, 1);
  // The save, the replay index and the settings came with the boot.
  EXPECT_TRUE(log.Contains("DataManager: LoadData Finish"));
  EXPECT_NE(GameContext::bulletFactory, nullptr);
  // The title scene plays the title music once boot is over.
  auto* title = eng::FindObjectOfType<MainSceneBGM>();
  ASSERT_NE(title, nullptr);
  engine.Frame();
  EXPECT_TRUE(title->Started());
  EXPECT_TRUE(title->GetGameObject()->GetComponent<BGMPlayer>()->IsPlayingName("bgm_title"));
}

TEST_F(BootTest, ASlowLoadOpensTheTitleRightAfterTheOneFrameWait) {
  const double seconds = BootAndTimeTitle(4.0f);
  // Four seconds are beyond the minimum panel time, so nothing of that minimum is left to wait
  // for.
  EXPECT_GE(loadedAfter, 4.0);
  // After the load only the title scene's load and the one-frame wait: not
  // another 2.5 s.
  EXPECT_LT(seconds - loadedAfter, 6.0 / 60.0);
  EXPECT_TRUE(GameContext::bootComplete);
}

TEST_F(BootTest, ARunStartsRestartsAndReturnsToTheTitleWithTheSaveWritten) {
  BootAndTimeTitle(0.0f);
  GameManager* manager = GameManager::PeekInstance();
  PlayerSaveStore& store = DataManager::GetInstance()->GetPlayerSaveStore();
  UIMgr* ui = UIMgr::PeekInstance();
  auto playing = [] { return GameContext::stageState == GameControllerState::Play; };
  // Looks the entry up anew at each call; before the first play there may be none, which counts as
  // 0.
  auto plays = [&] {
    const PlayInfoData* info = store.FindPlayInfo(PlayerCharacter::Velda, GameRank::Normal);
    return info ? info->playCount : 0;
  };
  // Rank, stage and character have to be chosen before StartGame. Rank and character are also the
  // key under which plays() finds the count.
  GameContext::gameRank = GameRank::Normal;
  GameContext::startStage = 1;
  PlayerStatus::character = PlayerCharacter::Velda;

  manager->StartGame();
  ASSERT_TRUE(testing::FramesUntilStageLoaded(engine, playing));
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->GetName(), BootScenes::kGame);
  EXPECT_TRUE(GameContext::IsRecordingReplay());
  EXPECT_EQ(plays(), 1);
  EXPECT_FALSE(ui->GetPanel<Qvn_Panel_MainMenu>()->IsShowing());

  // A restart from the pause menu counts one more play and records anew.
  HudLinks::restartGame.Invoke();
  // Right after the request the state may still be Play from the old run. Without waiting for it
  // to change, the next wait would end at once and the checks would look at the old run.
  ASSERT_TRUE(engine.FramesUntil([&] { return GameContext::stageState != GameControllerState::Play; }, 10));
  ASSERT_TRUE(testing::FramesUntilStageLoaded(engine, playing));
  EXPECT_EQ(plays(), 2);
  EXPECT_TRUE(GameContext::IsRecordingReplay());

  HudLinks::returnToTitle.Invoke();
  ASSERT_TRUE(engine.FramesUntil([&] { return ui->GetPanel<Qvn_Panel_MainMenu>()->IsShowing(); }, 600));
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->GetName(), BootScenes::kMain);
  // Going back to the title has to end the recording as well.
  EXPECT_EQ(ReplayManager::GetInstance().GetMode(), ReplayMode::None);
  EXPECT_TRUE(eng::Files::Exists(SavePaths::GetSaveFilePath()));
}

TEST_F(BootTest, AReplayThatDoesNotLoadReturnsToTheTitle) {
  BootAndTimeTitle(0.0f);
  UIMgr* ui = UIMgr::PeekInstance();
  eng::LogCapture log;
  // The test writes no replay into the temporary data root, so there is no file behind this name.
  GameManager::PeekInstance()->StartReplay("OVQVN_42");
  // The log comes first: the title may still be showing when the replay is requested, and waiting
  // for the title alone could succeed before the load has failed.
  ASSERT_TRUE(engine.FramesUntil([&] { return log.Contains("did not load"); }, 600));
  ASSERT_TRUE(engine.FramesUntil([&] { return ui->GetPanel<Qvn_Panel_MainMenu>()->IsShowing(); }, 600));
  engine.Frames(2);
  // A loading panel that is still fading out is accepted; one that shows without fading would be
  // stuck over the title.
  EXPECT_FALSE(ui->GetPanel<Panel_Loading>()->IsShowing() && !ui->GetPanel<Panel_Loading>()->IsFading());
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->GetName(), BootScenes::kMain);
  EXPECT_FALSE(GameContext::isReplay);
  EXPECT_FALSE(GameContext::IsRecordingReplay());
}

}  // namespace
}  // namespace qv
