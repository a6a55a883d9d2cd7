// Both save panels drawn by OpenGL at the reference size and at half of it,
// each with a row being named, for a look: rows readable, nothing cut, the
// new row and its name field visible. The pictures go to $QV_UI_SHOTS (else
// the temporary folder).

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
#include "engine/ui/input_field.h"
#include "menus/run_panels.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "tests/engine/gl_test_support.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

using eng::testing::ReadScreen;
using eng::testing::ShotPath;

// Draws both save panels through OpenGL into a window of the size given by the parameter, width
// first, then height, in pixels. The score panel goes first, then the replay panel, each with a
// name typed but not finished, and each picture is written to a file tagged with the size.
class SavePanelScreensTest : public TempDataRoot, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SavePanelScreensTest, BothPanelsWithARowBeingNamed) {
  const auto [w, h] = GetParam();
  // The window is square and 1920 on a side, so both parameter sizes fit in it. The skip comes
  // before any shared state is touched, so a machine without the context leaves nothing to undo.
  auto& gl = eng::testing::GlTestWindow::Get(1920, 1920);
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  InputSettings::inputSource = InputSourceType::Keyboard;
  {
    // The engine lives in its own block so that it is gone before the managers are reset below it.
    eng::EngineTestScope engine;
    engine.Platform().SetScreenSize(w, h);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    PlayerSaveData data;
    const char* names[] = {"Ayla", "Rin", "Mira", "Kestrel", "Tomo", "Vey", "Quill"};
    for (int i = 0; i < 7; ++i) {
      ScoreRankData r;
      r.playerName = names[i];
      r.score = 98'765'430 - 9'000'000LL * i;
      r.lastStageID = 6 - i % 6;
      r.allClear = i == 0;
      // Names 1 and 5 get plane type 1 and so drop out of the list for the run's character. That
      // leaves 98,765,430, 80,765,430, 71,765,430 and 62,765,430 above the run's 61,234,560, and
      // 44,765,430 below it, hence place 5.
      r.planeType = i % 4 == 1 ? 1 : 0;
      r.gameRank = 1;
      data.scores.push_back(r);
    }
    DataManager::GetInstance()->GetPlayerSaveStore().SetDataForTesting(data);
    std::vector<ReplayFileStore::ReplayEntry> entries;
    // The gaps between the slots put empty rows next to filled ones in the picture. Slot 20 gets
    // stage 100, the value a row shows as StEx.
    for (int slot : {1, 2, 4, 7, 20}) {
      ReplayFileStore::ReplayEntry e;
      e.slot = slot;
      e.fileName = ReplayFileStore::GetSlotFileName(slot);
      e.header.playerName = names[slot % 7];
      e.header.timestamp = 1798722322 - 86'400LL * slot;
      e.header.planeType = static_cast<PlayerCharacter>(slot % 4);
      e.header.gameRank = static_cast<GameRank>(slot % 4);
      e.header.lastStageID = slot == 20 ? 100 : slot % 6 + 1;
      entries.push_back(e);
    }
    DataManager::GetInstance()->GetReplayFileStore().SetEntriesForTesting(entries);
    Qvn_Panel_ScoreSave* score = nullptr;
    Qvn_Panel_ReplaySave* replay = nullptr;
    UIRoot ui = BuildUIRoot([&](UIRoot& root) {
      score = BuildScoreSavePanel(root.saveLayer);
      replay = BuildReplaySavePanel(root.saveLayer);
    });
    engine.Frame();
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);

    // Character, difficulty and score are set before the panel is shown, since it places the run's
    // record while opening.
    PlayerStatus::character = PlayerCharacter::Velda;
    GameContext::gameRank = GameRank::Normal;
    PlayerStatus::score = 61'234'560;  // place 5
    ui.manager->ShowPanel(score);
    engine.Frames(40);
    // No default name was stored, so the panel must have started the naming by itself; the text
    // below needs that open field.
    ASSERT_EQ(score->GetState(), Qvn_Panel_ScoreSave::SaveState::EnterName);
    score->GetNewRow()->inputField_PlayerName->GetInputField()->SetText("Skylark");
    engine.Frames(5);
    auto scoreShot = ReadScreen();
    ASSERT_TRUE(scoreShot);
    EXPECT_TRUE(scoreShot->SavePng(ShotPath("qv_score_save_" + tag + ".png")));
    score->Hide();

    ui.manager->ShowPanel(replay);
    engine.Frames(30);
    // Rows count from 0, so row 2 is slot 3, which holds no replay: the name is typed on an empty
    // row between filled ones.
    replay->OnItemClick(replay->GetRow(2));
    replay->GetRow(2)->inputField_PlayerName->GetInputField()->SetText("Third try");
    engine.Frames(5);
    auto replayShot = ReadScreen();
    ASSERT_TRUE(replayShot);
    EXPECT_TRUE(replayShot->SavePng(ShotPath("qv_replay_save_" + tag + ".png")));
    replay->Hide();
    // Fades still running are stopped while the panels they move exist, and the backend is taken
    // off while the engine is still up.
    eng::TweenManager::KillAll();
    eng::Renderer::Instance().SetBackend(nullptr);
  }
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  PlayerStatus::ResetForNewRun();
}

// The second size is exactly half the first. The suffix, such as 540x960, uses only letters and
// digits, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Windows, SavePanelScreensTest, ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace qv
