// "Save Replay & Quit" from the pause, continue and to-be-continued menus,
// through the replay-save panel with keys: where it opens, a cancel back to
// the menu, an overwrite under a typed name, and a failed write that keeps
// the recording for another try.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/save_paths.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "flow/boot_scenes.h"
#include "flow/replay_manager.h"
#include "menus/run_panels.h"
#include "presentation/hud.h"
#include "presentation/hud_links.h"
#include "presentation/menu_widgets.h"
#include "presentation/pause_menus.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "save_panel_steps.h"
#include "stage_test_support.h"
#include "stg/player_status.h"
#include "tests/engine/temp_data_root.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using Key = eng::KeyCode;
// Names the button in all three menus. It serves to find the button for the click and to check
// that the selection is back on it after a cancel.
constexpr const char* kSave = "btn_SaveReplayAndReturnToTitle";

// Each test gets fresh UIMgr and DataManager singletons, a stage rig, scripted keys and the UI as
// the boot scene builds it. Leaving for the title is only counted, in returns, so the menus can
// still be examined afterwards.
class SaveReplayFlowTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    // Both singletons are reset before the rig and the UI are built, so that neither picks up an
    // instance from an earlier test.
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    rig = std::make_unique<StageRig>();
    keys = std::make_unique<eng::ScriptedInput>(540, 960);
    ui = BuildUI();
    DataManager::GetInstance()->GetPlayerSaveStore().SetDataForTesting(PlayerSaveData{});
    PlayerStatus::ResetForNewRun();
    titleHandler = HudLinks::returnToTitle.Add([this] { ++returns; });
  }
  // The handler captures this, so it has to be removed before the fixture goes. Tweens are killed
  // while the objects they may work on still exist, and the keys go before the rig, the reverse of
  // their creation.
  void TearDown() override {
    HudLinks::returnToTitle.Remove(titleHandler);
    eng::TweenManager::KillAll();
    keys.reset();
    rig.reset();
    UIMgr::ResetTypeForTesting();
    TempDataRoot::TearDown();
  }
  static UIRoot BuildUI() { return BootScenes::BuildUI(); }

  Qvn_Panel_ReplaySave* Panel() { return ui.manager->GetPanel<Qvn_Panel_ReplaySave>(); }
  ReplayFileStore& Index() { return DataManager::GetInstance()->GetReplayFileStore(); }
  // Gives the name of what the keys would act on, or an empty string when nothing is selected. A
  // row's button sits two levels below its row; when the object two levels up is no replay row, as
  // for a menu button, the selected object's own name is returned.
  std::string Selected() {
    eng::GameObject* go = ui.manager->GetEventSystem()->currentSelectedGameObject();
    if (!go) return "";
    // A row's button answers with its row's name.
    eng::Transform* row = go->GetTransform()->GetParent() ? go->GetTransform()->GetParent()->GetParent() : nullptr;
    if (row && row->GetGameObject()->GetComponent<Qvn_ReplaySavePanelItem>()) return row->GetGameObject()->GetName();
    return go->GetName();
  }
  void Press(Key k) { testing::TapKey(rig->engine, *keys, k); }
  void Seconds(double s) { testing::RunSeconds(rig->engine, s); }

  // A recorded stage a second in, then the menu open and settled.
  PauseMenuCtrlBase* Open(int menu) {
    ReplayManager& replay = ReplayManager::GetInstance();
    // The first test comes through here three times with one manager, so each recording starts
    // from a reset one.
    replay.Reset();
    replay.SetReplayWriter(ReplayManager::FileStoreWriter());
    // Recording starts before the stage does, so the 60 frames played below belong to it.
    replay.StartRecording();
    rig->StartStage(2, 5);
    rig->engine.Frames(60);
    // Time stays paused when this returns; a test that opens another menu has to resume it first.
    rig->time->Pause();
    PauseMenuCtrlBase* opened = nullptr;
    // 0 is the pause menu, 1 the continue menu, anything else the to-be-continued menu, in the
    // order of the names in the first test.
    if (menu == 0) {
      ui.hud->pauseMenu->Open(true, true);
      opened = ui.hud->pauseMenu.Get();
    } else if (menu == 1) {
      ui.hud->pauseMenu_DeadAndContinuePlay->Open();
      opened = ui.hud->pauseMenu_DeadAndContinuePlay.Get();
    } else {
      ui.hud->pauseMenu_ToBeContinue->Open();
      opened = ui.hud->pauseMenu_ToBeContinue.Get();
    }
    rig->engine.FramesUntil([&] { return !opened->IsBusy(); }, 120);
    return opened;
  }
  // Returns void because ASSERT_TRUE needs it. A wait that runs out ends this helper, not the
  // calling test.
  void ClickSave(PauseMenuCtrlBase* menu) {
    menu->FindButton(kSave)->GetButton()->onClick.Invoke();
    ASSERT_TRUE(rig->engine.FramesUntil([&] { return Panel()->IsShowing() && Panel()->AcceptsInput(); }, 120));
    Seconds(0.25);  // the tap guard after the panel's own selection
  }
  // Builds index entries only and writes no replay files. Slots {1, 2, 4} give the players Old1,
  // Old2 and Old4.
  static std::vector<ReplayFileStore::ReplayEntry> Taken(std::initializer_list<int> slots) {
    std::vector<ReplayFileStore::ReplayEntry> out;
    for (int slot : slots) {
      ReplayFileStore::ReplayEntry e;
      e.slot = slot;
      e.fileName = ReplayFileStore::GetSlotFileName(slot);
      e.header.playerName = "Old" + std::to_string(slot);
      out.push_back(e);
    }
    return out;
  }
  // Slots 1 to 20, each made by Taken so that the entries have the same form.
  static std::vector<ReplayFileStore::ReplayEntry> AllTaken() {
    std::vector<ReplayFileStore::ReplayEntry> out;
    for (int slot = 1; slot <= 20; ++slot) out.push_back(Taken({slot}).front());
    return out;
  }

  std::unique_ptr<StageRig> rig;
  std::unique_ptr<eng::ScriptedInput> keys;
  UIRoot ui;
  int returns = 0;
  eng::Event<>::HandlerId titleHandler = 0;
};

TEST_F(SaveReplayFlowTest, FromEachMenuThePanelOpensOnAFreeSlotCancelsBackAndOverwritesUnderTheTypedName) {
  const char* menus[] = {"pause", "continue", "to be continued"};
  // All three rounds share one rig and one UI, so each sets the counter and the index anew and
  // ends by resuming time.
  for (int m = 0; m < 3; ++m) {
    SCOPED_TRACE(menus[m]);
    returns = 0;
    Index().SetEntriesForTesting(Taken({1, 2, 4}));
    PauseMenuCtrlBase* menu = Open(m);
    ClickSave(menu);
    // With 1, 2 and 4 taken, 3 is the lowest free slot.
    EXPECT_EQ(Selected(), "item_3");
    EXPECT_EQ(ui.manager->GetCurrentPanel(), Panel());

    // X while choosing: the panel fades out, then the menu has its button again.
    Press(Key::X);
    ASSERT_TRUE(rig->engine.FramesUntil([&] { return !Panel()->IsShowing(); }, 60));
    // One more frame after the panel is gone, before the current panel and the selection are
    // checked.
    rig->engine.Frame();
    EXPECT_EQ(ui.manager->GetCurrentPanel(), ui.hud);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(Selected(), kSave);
    // Cancelling must not end the recording, or the second save below would have nothing to write.
    EXPECT_TRUE(GameContext::IsRecordingReplay());

    // Every slot taken: the first is offered; slot 2 is written over.
    Index().SetEntriesForTesting(AllTaken());
    Seconds(0.25);
    ClickSave(menu);
    EXPECT_EQ(Selected(), "item_1");
    Press(Key::DownArrow);
    EXPECT_EQ(Selected(), "item_2");
    // The selection has just moved, so the key waits as long as it does after the panel opens.
    Seconds(0.25);
    Press(Key::Z);
    ASSERT_EQ(Panel()->GetState(), Qvn_Panel_ReplaySave::SaveState::EnterName);
    // The text needs a frame of its own to reach the field before Return ends the entry. The saved
    // name must be exactly Mira, with nothing left of Old2.
    keys->TypeText("Mira");
    rig->engine.Frame();
    Press(Key::Return);
    ASSERT_EQ(Panel()->GetState(), Qvn_Panel_ReplaySave::SaveState::FinishSave);
    // No input is taken during the wait that follows, so a further key cannot save a second time.
    EXPECT_FALSE(Panel()->AcceptsInput());
    const ReplayFileStore::ReplayEntry* written = Index().FindBySlot(2);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->header.playerName, "Mira");
    // Rows count from 0 and slots from 1, so row 1 shows slot 2.
    EXPECT_EQ(Panel()->GetRow(1)->lb_playerName->GetText(), "Mira");
    EXPECT_TRUE(eng::Files::Exists(SavePaths::GetReplayFilePath(ReplayFileStore::GetSlotFileName(2))));
    EXPECT_FALSE(GameContext::IsRecordingReplay());

    // 2.5 s later the saved action hides the panel, closes the menu and leaves.
    Seconds(2.4);
    EXPECT_TRUE(Panel()->IsShowing());
    EXPECT_EQ(returns, 0);
    // 2.4 + 0.2 = 2.6 s: the two waits enclose the 2.5 s mark, so leaving too early fails the
    // checks above and leaving too late those below.
    Seconds(0.2);
    EXPECT_FALSE(Panel()->IsShowing());
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(returns, 1);
    rig->time->Resume();
  }
}

TEST_F(SaveReplayFlowTest, AFailedWriteReturnsToTheSlotChoiceAndKeepsTheRecordingForARetry) {
  Index().SetEntriesForTesting({});
  PauseMenuCtrlBase* menu = Open(0);
  int tries = 0;
  // Set after Open, which installs the file store writer itself and would replace this one.
  ReplayManager::GetInstance().SetReplayWriter([&](std::int32_t, const ReplayInfo&) {
    ++tries;
    return false;
  });
  ClickSave(menu);
  EXPECT_EQ(Selected(), "item_1");
  eng::LogCapture log;
  // False here means that the panel did not reach FinishSave after the name was entered.
  ASSERT_TRUE(testing::SaveReplayAs(*Panel(), 1, "Mira") == false);
  EXPECT_EQ(tries, 1);
  EXPECT_TRUE(log.Contains("kept for another try"));
  EXPECT_TRUE(Panel()->IsShowing());
  EXPECT_EQ(Panel()->GetState(), Qvn_Panel_ReplaySave::SaveState::ChooseReplaySlot);
  EXPECT_TRUE(Panel()->AcceptsInput());
  EXPECT_EQ(Selected(), "item_1");
  // The recording must still be running, since the retry below writes this one and starts no
  // other.
  EXPECT_TRUE(GameContext::IsRecordingReplay());

  // The store works again: the same recording is written under the name.
  ReplayManager::GetInstance().SetReplayWriter(ReplayManager::FileStoreWriter());
  // The panel was not reopened: the helper works only from ChooseReplaySlot, the state the failed
  // write went back to.
  ASSERT_TRUE(testing::SaveReplayAs(*Panel(), 1, "Mira"));
  // Read from the file rather than the index; its stage data shows that the recording came through
  // the failed try intact.
  const auto read = ReplayFileStore::ReadReplayFile(SavePaths::GetReplayFilePath(ReplayFileStore::GetSlotFileName(1)));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->playerName, "Mira");
  EXPECT_FALSE(read->stageDatas.empty());
  EXPECT_FALSE(GameContext::IsRecordingReplay());
}

}  // namespace
}  // namespace qv
