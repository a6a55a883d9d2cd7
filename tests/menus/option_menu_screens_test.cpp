// The options drawn by OpenGL over the title at the reference size and at
// half of it, each at the full render size and at half of it (the frame
// drawn at 50 % and scaled over the window), for a look: rows readable,
// nothing cut, the arrows beside the focused value, the size label right.
// The pictures go to $QV_UI_SHOTS (else the temporary folder).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "menus/option_menu.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_input.h"
#include "tests/engine/gl_test_support.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

using eng::testing::ReadScreen;
using eng::testing::ShotPath;

class OptionMenuScreensTest : public TempDataRoot, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(OptionMenuScreensTest, TheOptionsOverTheTitleAtFullAndHalfRenderSize) {
  const auto [w, h] = GetParam();
  auto& gl = eng::testing::GlTestWindow::Get(1920, 1920);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  InputSettings::inputSource = InputSourceType::VirtualButton;
  {
    eng::EngineTestScope engine;
    engine.Platform().SetScreenSize(w, h);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    GameSettings::ResetForTesting();
    GameSettings::SetScreenBackend(std::make_shared<FixedScreen>(ScreenState{{w, h}, ScreenMode::Windowed, {}}));
    GameSettings::Load();
    DataManager::GetInstance()->GetPlayerSaveStore().UnlockExtraStage(PlayerCharacter::Velda);
    Qvn_Panel_MainMenu* title = nullptr;
    UIRoot ui = BuildUIRoot([&](UIRoot& root) { title = BuildTitlePanels(root.titleLayer); });
    engine.Frame();
    ui.manager->ShowPanel(title);
    engine.Frames(150);
    Qvn_OptionMenuCtrl* options = title->optionMenuCtrl.Get();
    options->Open({});
    options->SelectByName("btn_RenderPercent", false);
    engine.Frames(40);
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    for (int percent : {100, 50}) {
      GameSettings::renderSizePercent = percent;
      GameSettings::ApplyRenderScale();
      options->FocusedItem()->Refresh();
      engine.Frames(3);
      auto shot = ReadScreen();
      ASSERT_TRUE(shot);
      EXPECT_EQ(shot->Width(), w) << "the window keeps its size";
      EXPECT_TRUE(shot->SavePng(ShotPath("qv_options_" + tag + "_" + std::to_string(percent) + ".png")));
    }
    eng::TweenManager::KillAll();
    eng::Renderer::Instance().SetBackend(nullptr);
    GameSettings::ResetForTesting();
    GameSettings::SetScreenBackend(nullptr);
  }
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
}

INSTANTIATE_TEST_SUITE_P(Windows, OptionMenuScreensTest, ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace qv
