// The records screen (scores, then a spell card page) and every page of the
// manual drawn by OpenGL at the reference size and at half of it, for a
// look: rows readable, nothing cut or overlapping, the header clear. The
// pictures go to $QV_UI_SHOTS (else the temporary folder).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/data_manager.h"
#include "data/spell_card_catalog.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "menus/manual_menu.h"
#include "menus/player_data_menu.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "tests/engine/gl_test_support.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

using eng::testing::ReadScreen;
using eng::testing::ShotPath;

// Builds the UI root over a sample save, opens the records screen and the manual through the
// title's button callbacks and saves a picture of each page. It runs once per window size, given
// as width and height, and is skipped where no OpenGL context can be had. The UI and data
// singletons are reset before the engine scope opens and after it closes, so neither run sees the
// panels or the save of the other. The checks cover only that a picture was read and saved; the
// layout is judged by eye.
class InfoScreenShotsTest : public TempDataRoot, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Fills difficulty 1 with seven scores, the play totals and up to eight spell cards. The card keys
// come from the catalogue, whose lists the test builds before it calls this.
PlayerSaveData SampleSave() {
  PlayerSaveData data;
  const char* names[] = {"Ayla", "Rin", "Mira", "Kestrel", "Tomo", "Vey", "Quill"};
  for (int i = 0; i < 7; ++i) {
    ScoreRankData r;
    r.playerName = names[i];
    // Integer division cuts the last digit to zero: for i = 1, 9876543210 / 2 is 4938271605, which
    // becomes 4938271600.
    r.score = 9'876'543'210 / (i + 1) / 10 * 10;
    // Each row is 37 days older than the one before: the first falls on 2026-12-31, the second on
    // 2026-11-24.
    r.timestamp = 1798761599 - 86'400LL * 37 * i;
    // Gives 6, 100, 4, 3, 2, 1, 6 for the seven rows, so the extra stage and each plain stage but
    // 5 turn up.
    r.lastStageID = i == 1 ? 100 : 6 - i % 6;
    r.allClear = i == 0;
    r.gameRank = 1;
    data.scores.push_back(r);
  }
  PlayInfoData info;
  info.gameRank = 1;
  // 100 hours and 59 seconds, so the hours need three digits.
  info.totalPlayTime = 100 * 3600 + 59;
  info.playCount = 1234;
  info.allClearCount = 56;
  info.allClearCount_NoContinue = 7;
  data.playInfos.push_back(info);
  const SpellCardCatalog::KeyList& keys = SpellCardCatalog::GetSpellCardIds(GameRank::Normal, PlayerCharacter::Velda);
  for (std::size_t i = 0; i < keys.size() && i < 8; ++i) {
    SpellPlayInfoData s;
    s.gameRank = 1;
    s.spellID = keys[i];
    s.playCount = static_cast<int>(10 + i);
    // The captures cycle through 0, 1 and 2, so every third card is played but never captured.
    s.bonusCount = static_cast<int>(i % 3);
    data.spellInfos.push_back(s);
  }
  return data;
}

TEST_P(InfoScreenShotsTest, RecordsAndEveryManualPage) {
  const auto [w, h] = GetParam();
  // The window is at least as large as both tested sizes, 1080x1920 and 540x960.
  auto& gl = eng::testing::GlTestWindow::Get(1920, 1920);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  InputSettings::inputSource = InputSourceType::VirtualButton;
  SpellCardCatalog::BuildCharacterLists();
  Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = [] { return true; };
  {
    // The inner block ends the engine before the singletons are reset below.
    eng::EngineTestScope engine;
    engine.Platform().SetScreenSize(w, h);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    DataManager::GetInstance()->GetPlayerSaveStore().SetDataForTesting(SampleSave());
    Qvn_Panel_MainMenu* title = nullptr;
    UIRoot ui = BuildUIRoot([&](UIRoot& root) { title = BuildTitlePanels(root.titleLayer); });
    engine.Frame();
    ui.manager->ShowPanel(title);
    engine.Frames(140);
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);
    const auto shoot = [&](const std::string& name) {
      auto shot = ReadScreen();
      // A failed read leaves only this lambda: one picture is missing and the test goes on to the
      // next.
      ASSERT_TRUE(shot);
      EXPECT_TRUE(shot->SavePng(ShotPath("qv_" + name + "_" + tag + ".png")));
    };

    title->menuButtonCtrl->Find("btn_playerdata")->onClick(title->menuButtonCtrl->Find("btn_playerdata"));
    engine.Frames(60);  // the blink, then the fade in
    shoot("records_scores");
    Qvn_PlayerDataMenuCtrl* records = title->playerDataMenuCtrl.Get();
    records->SwitchPage();
    engine.Frames(30);
    shoot("records_spells");
    records->OnCloseCancel();
    engine.Frames(30);

    title->menuButtonCtrl->Find("btn_manual")->onClick(title->menuButtonCtrl->Find("btn_manual"));
    engine.Frames(70);
    Qvn_ManualMenuCtrl* manual = title->manualMenuCtrl.Get();
    for (std::size_t i = 0; i < manual->tabs.size(); ++i) {
      manual->SelectByIndex(static_cast<int>(i), false);
      engine.Frames(8);  // past the tabs' colour fades
      shoot("manual_" + std::to_string(i + 1));
    }
    // Tweens and the OpenGL backend go while the engine scope they belong to is still alive.
    eng::TweenManager::KillAll();
    eng::Renderer::Instance().SetBackend(nullptr);
  }
  Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = nullptr;
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoScreenShotsTest, ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}),
                         [](const auto& info) {
                           // Gives names such as 1080x1920, since GoogleTest accepts only letters,
                           // digits and underscores here.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace qv
