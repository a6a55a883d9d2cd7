#include <gtest/gtest.h>

#include "core/main_loop.h"
#include "data/data_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "flow/boot_scenes.h"
#include "flow/data_loader.h"
#include "flow/game_director.h"
#include "flow/game_manager.h"
#include "flow/game_registration.h"
#include "flow/scene_mgr.h"
#include "menus/run_panels.h"
#include "presentation/loading_panels.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context.h"
#include "stg/time_controller.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

// Takes the given real seconds before the ordinary load.
class SlowDataLoader : public DataLoader {
 public:
  float extraSeconds = 0.0f;
  eng::Routine LoadRoutine(bool skip, Callback done) override {
    co_await eng::WaitRealSeconds{extraSeconds};
    co_await DataLoader::LoadRoutine(skip, std::move(done));
  }
};

class BootTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    GameManager::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIMgr::ResetTypeForTesting();
    TimeController::ResetTypeForTesting();
    GameDirector::ResetTypeForTesting();
    SceneMgr::ResetTypeForTesting();
    GameContext::bootComplete = false;
    RegisterGameTypes();
    BootScenes::Register();
  }
  void TearDown() override {
    GameContext::bootComplete = false;
    TempDataRoot::TearDown();
  }

  // Boots with a loader that takes `extra` more seconds; returns the real
  // seconds from the boot's start to the title.
  double BootAndTimeTitle(float extra) {
    eng::GameObject* persistent = BootScenes::BuildPersistentObject();
    persistent->AddComponent<SlowDataLoader>()->extraSeconds = extra;
    const double t0 = eng::Time::RealtimeSinceStartup();
    BootScenes::StartBoot(persistent);
    auto titleShown = [] {
      UIMgr* ui = UIMgr::PeekInstance();
      auto* title = ui ? ui->GetPanel<Qvn_Panel_MainMenu>() : nullptr;
      return title && title->IsShowing();
    };
    EXPECT_TRUE(engine.FramesUntil(titleShown, 60 * 30));
    return eng::Time::RealtimeSinceStartup() - t0;
  }

  eng::EngineTestScope engine;
};

TEST_F(BootTest, AQuickLoadKeepsTheStartUpPanelForTwoAndAHalfSeconds) {
  eng::LogCapture log;
  const double seconds = BootAndTimeTitle(0.0f);
  EXPECT_GE(seconds, GameManager::kMinBootSeconds);
  EXPECT_LT(seconds, GameManager::kMinBootSeconds + 3.0 / 60.0);
  EXPECT_TRUE(GameContext::bootComplete);
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->GetName(), BootScenes::kMain);
  int finishes = 0;
  for (const std::string& line : log.Lines()) finishes += line.find(DataLoader::kFinishLog) != std::string::npos;
  EXPECT_EQ(finishes, 1);
  // The save, the replay index and the settings came with the boot.
  EXPECT_TRUE(log.Contains("DataManager: LoadData Finish"));
  EXPECT_NE(GameContext::bulletFactory, nullptr);
}

TEST_F(BootTest, ASlowLoadOpensTheTitleRightAfterTheOneFrameWait) {
  const double seconds = BootAndTimeTitle(4.0f);
  EXPECT_GE(seconds, 4.0);
  // Past the load only the data steps, the scene load and the one-frame
  // wait: not another 2.5 s.
  EXPECT_LT(seconds, 4.5);
  EXPECT_TRUE(GameContext::bootComplete);
}

}  // namespace
}  // namespace qv
