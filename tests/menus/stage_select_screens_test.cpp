// The practice stage choice over the character carousel, drawn by OpenGL at
// the reference size and at half of it, for a look: every entry readable,
// the closed ones plainly dimmed, the header and the touch Back clear of the
// box. The pictures go to $QV_UI_SHOTS (else the temporary folder).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/data_manager.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "menus/character_select_menu.h"
#include "menus/my_standalone_input_module.h"
#include "menus/stage_select_menu.h"
#include "menus/title_menu.h"
#include "menus/title_menu_parts.h"
#include "menus/title_panels_builder.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "tests/engine/gl_test_support.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

using eng::testing::ReadScreen;
using eng::testing::ShotPath;

// The parameter is the screen width and height, and each pair gives its own run and its own
// picture.
class StageSelectScreensTest : public TempDataRoot, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StageSelectScreensTest, TheChoiceOverTheCarouselWithSomeEntriesOpen) {
  const auto [w, h] = GetParam();
  // The window is asked for at 1920x1920, which covers both parameter sizes (1080x1920 and
  // 540x960). The screen size proper is set on the engine's platform below.
  auto& gl = eng::testing::GlTestWindow::Get(1920, 1920);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  // The managers are static and outlive a test, so they are reset before the engine scope opens
  // and again after it closes. Otherwise objects of one test's engine could be found by the next.
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  // The touch scheme: its Back and arrows show beside the box.
  InputSettings::inputSource = InputSourceType::VirtualButton;
  {
    eng::EngineTestScope engine;
    engine.Platform().SetScreenSize(w, h);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    PlayerSaveStore& store = DataManager::GetInstance()->GetPlayerSaveStore();
    store.SetDataForTesting(PlayerSaveData{});
    // The boss states differ from record to record, so the list does not show three equal entries.
    // The records are kept per rank, and Normal here has to match the gameRank set below.
    store.GetOrAddPlayedStage(1, PlayerCharacter::Velda, GameRank::Normal).bossState = StageBossState::Defeated;
    store.GetOrAddPlayedStage(2, PlayerCharacter::Velda, GameRank::Normal).bossState = StageBossState::Fighting;
    store.GetOrAddPlayedStage(3, PlayerCharacter::Velda, GameRank::Normal);
    Qvn_Panel_MainMenu* title = nullptr;
    UIRoot ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      title = BuildTitlePanels(root.titleLayer);
    });
    ui.manager->ShowPanel(title);
    engine.Frames(150);
    GameContext::isPracticeMode = true;
    GameContext::gameRank = GameRank::Normal;
    // The title is put aside by hand, piece by piece, because the carousel is opened directly and
    // not by way of a button and the difficulty menu. That is also why practice mode and rank are
    // written just above.
    title->menuButtonCtrl->SlideOut(false, {});
    title->mainMenuBg->Show(false);
    title->mainMenuPortrait->Hide(false);
    title->menuTitleCtrl->SetTitle(Qvn_MenuTitleType::PlayerSelect);
    title->characterSelectMenuCtrl->Open([] {});
    engine.Frames(30);
    // With isPracticeMode set, confirming a plane leads to the stage choice, as the assertion
    // after the wait checks before a picture is taken.
    title->characterSelectMenuCtrl->ConfirmPlane();
    engine.Frames(60);
    ASSERT_TRUE(title->stageSelectMenuCtrl->GetGameObject()->ActiveSelf());
    auto shot = ReadScreen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->SavePng(ShotPath("qv_stage_select_" + std::to_string(w) + "x" + std::to_string(h) + ".png")));
    // Both calls need the engine, so they come before the block ends and its scope is destroyed.
    eng::TweenManager::KillAll();
    eng::Renderer::Instance().SetBackend(nullptr);
  }
  GameContext::isPracticeMode = false;
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
}

INSTANTIATE_TEST_SUITE_P(Windows, StageSelectScreensTest, ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, hence the "x" between the numbers, as in "540x960".
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace qv
