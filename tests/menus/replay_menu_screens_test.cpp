// The replay browser and its detail panel drawn by OpenGL at the reference
// size and at half of it, for a look: rows readable, nothing cut, the stage
// rows and the version warning clear of the header. The pictures go to
// $QV_UI_SHOTS (else the temporary folder).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/data_manager.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "menus/replay_menu.h"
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

// Renders the title's replay browser and then the detail panel through the OpenGL backend and
// saves a picture of each, once per window size. The test fills the replay index with made-up
// entries, opens the screens by calling their handlers and lets fixed numbers of frames pass so
// that animations settle before each capture. It checks that the screens are active and the
// pictures are saved; their look is left to the eye.
class ReplayMenuScreensTest : public TempDataRoot, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ReplayMenuScreensTest, TheBrowserAndTheDetailOfAnOlderReplay) {
  const auto [w, h] = GetParam();
  // One square window large enough for both sizes, whose longest side is 1920.
  auto& gl = eng::testing::GlTestWindow::Get(1920, 1920);
  // Skips before any singleton or static setting is touched, so an early return leaves nothing to
  // undo.
  if (!gl.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context: " << gl.Error();
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  InputSettings::inputSource = InputSourceType::Keyboard;
  {
    // The inner block ends the engine's life before the singletons are reset below.
    eng::EngineTestScope engine;
    engine.Platform().SetScreenSize(w, h);
    eng::Renderer::Instance().SetBackend(std::make_unique<eng::GlBackend>());
    const char* names[] = {"Ayla", "Rin", "Mira", "Kestrel", "Tomo", "Vey", "Quill"};
    std::vector<ReplayFileStore::ReplayEntry> entries;
    // Gaps between the slots leave empty rows among the filled ones, and 20 fills the list's last
    // row.
    for (int slot : {1, 2, 4, 7, 20}) {
      ReplayFileStore::ReplayEntry e;
      e.slot = slot;
      e.fileName = ReplayFileStore::GetSlotFileName(slot);
      // Slot 2 alone gets another format version; it is the entry opened below, so its detail
      // shows the warning.
      e.header.repVersion = slot == 2 ? "0" : "1";
      e.header.playerName = names[slot % 7];
      // One day earlier per slot, so each row shows a different date.
      e.header.timestamp = 1798722322 - 86'400LL * slot;
      e.header.planeType = static_cast<PlayerCharacter>(slot % 4);
      e.header.gameRank = static_cast<GameRank>(slot % 4);
      e.header.lastStageID = slot == 20 ? 100 : slot % 6 + 1;
      // Slot 2 ends at stage 2 % 6 + 1 = 3 and gets three records, up to 37,037,010 points. Slot
      // 20, with 100 as its last stage, stops at six.
      for (int stage = 1; stage <= e.header.lastStageID && stage <= 6; ++stage)
        e.header.stageInfos.push_back({stage, 12'345'670LL * stage});
      entries.push_back(e);
    }
    // Must precede the opening, since rows keep what the index held at that moment.
    DataManager::GetInstance()->GetReplayFileStore().SetEntriesForTesting(entries);
    Qvn_Panel_MainMenu* title = nullptr;
    UIRoot ui = BuildUIRoot([&](UIRoot& root) { title = BuildTitlePanels(root.titleLayer); });
    engine.Frame();
    ui.manager->ShowPanel(title);
    engine.Frames(140);
    const std::string tag = std::to_string(w) + "x" + std::to_string(h);

    title->menuButtonCtrl->Find("btn_replay")->GetButton()->onClick.Invoke();
    engine.Frames(80);
    Qvn_ReplayMenuCtrl* browser = title->replayMenuCtrl.Get();
    ASSERT_TRUE(browser->GetGameObject()->ActiveSelf());
    // Rows count from zero: index 1 is slot 2.
    browser->SelectItemAt(1, false);
    engine.Frames(5);
    auto list = ReadScreen();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->SavePng(ShotPath("qv_replay_browser_" + tag + ".png")));

    engine.Frames(15);
    browser->OnItemClick(browser->GetRow(1));
    // Covers the blink, the slide and the warning's fade, which starts only after the slide.
    engine.Frames(90);
    ASSERT_TRUE(browser->replayDetailPanel->GetGameObject()->ActiveSelf());
    auto detail = ReadScreen();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->SavePng(ShotPath("qv_replay_detail_" + tag + ".png")));
    title->Hide();
    eng::TweenManager::KillAll();
    // Releases the backend while the engine scope and the GL window are still alive.
    eng::Renderer::Instance().SetBackend(nullptr);
  }
  UIMgr::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
}

INSTANTIATE_TEST_SUITE_P(Windows, ReplayMenuScreensTest, ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace qv
