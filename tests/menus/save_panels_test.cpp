// The score-save and replay-save panels on the game's UI root, driven by
// keys through the menu input module or by their own handlers: placement,
// default names, name entry, the single save, navigation that stays inside
// the panel, the rows' texts, the save wait, the on-screen Back and the
// keyboard lift over a phone keyboard of a given height.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "menus/my_standalone_input_module.h"
#include "menus/run_panels.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "tests/engine/temp_data_root.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using Key = eng::KeyCode;
using ScoreState = Qvn_Panel_ScoreSave::SaveState;
using ReplayState = Qvn_Panel_ReplaySave::SaveState;

// One em dash. Placeholder texts repeat it once per character, for example seven times for a
// missing score.
const std::string kDash = "\u2014";

// A phone keyboard of a given height.
struct FakeKeyboard : eng::ScreenKeyboard::Backend {
  // Both values are read through pointers to a test's own variables, so the test can move the
  // keyboard after the backend has been handed over. The variables must outlive every query made
  // while the backend is installed.
  bool* visible;
  float* height;
  FakeKeyboard(bool* v, float* h) : visible(v), height(h) {}
  void Open(const std::string&) override {}
  void Close() override {}
  bool IsVisible() const override { return *visible; }
  float Height() const override { return *height; }
};

// Builds the whole UI root with both save panels on a 540 by 960 scripted screen and drives it by
// frames. Tests fill the store and default name first, open a panel, let its fade run, then send
// keys or call handlers and compare selection, state, texts and stored records. The panels'
// pointers are filled in by the root's build callback and are valid until the engine is torn down.
class SavePanelsTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIEventHelper::Reset();
    engine = std::make_unique<eng::EngineTestScope>();
    input = std::make_unique<eng::ScriptedInput>(540, 960);
    // The panels take the scheme at set-up: tests named for the touch scheme start on it.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The scheme is picked by a piece of the test's name, so renaming a test can change the scheme
    // its panels are built for.
    InputSettings::inputSource =
        test.find("TouchScheme") != std::string::npos ? InputSourceType::VirtualButton : InputSourceType::Keyboard;
    SoundEffects::Install(&sounds);
    Store().SetDataForTesting(PlayerSaveData{});
    PlayerStatus::ResetForNewRun();
    // The same character and difficulty that Stored() writes, so those records and the run compete
    // in one list.
    PlayerStatus::character = PlayerCharacter::Velda;
    GameContext::gameRank = GameRank::Normal;
    // The panels are made inside the callback, after the menu input module, which is what turns
    // key presses into moves and confirms.
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      score = BuildScoreSavePanel(root.saveLayer);
      replay = BuildReplaySavePanel(root.saveLayer);
    });
    engine->Frame();
  }
  // The keyboard backend goes first because a fake one points at variables of a test body that has
  // already returned. Tweens are killed while their targets still exist, and the scripted input is
  // released before the engine. The static managers are reset once the engine is gone, and the
  // temporary folder is left for last.
  void TearDown() override {
    eng::ScreenKeyboard::SetBackend(nullptr);
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
    InputSettings::inputSource = InputSourceType::Keyboard;
    input.reset();
    engine.reset();
    PlayerStatus::ResetForNewRun();
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIEventHelper::Reset();
    TempDataRoot::TearDown();
  }

  PlayerSaveStore& Store() { return DataManager::GetInstance()->GetPlayerSaveStore(); }
  // Replaces the whole save, so a test that loops over cases starts each one without the records
  // of the one before. Names come from the score, so 500 is stored as P500 and equal scores share
  // a name.
  void Stored(const std::vector<std::int64_t>& scores) {
    PlayerSaveData data;
    for (std::int64_t s : scores) {
      ScoreRankData r;
      r.planeType = static_cast<std::int32_t>(PlayerCharacter::Velda);
      r.gameRank = static_cast<std::int32_t>(GameRank::Normal);
      r.playerName = "P" + std::to_string(s);
      r.score = s;
      r.lastStageID = 3;
      data.scores.push_back(r);
    }
    Store().SetDataForTesting(data);
  }
  void Seconds(double s) { testing::RunSeconds(*engine, s); }
  void Press(Key k) { testing::TapKey(*engine, *input, k); }
  eng::GameObject* SelectedObject() const { return ui.manager->GetEventSystem()->currentSelectedGameObject(); }
  // A row's button answers with its row's name ("item_4").
  std::string Selected() const {
    eng::GameObject* go = SelectedObject();
    if (!go) return "";
    for (eng::Transform* t = go->GetTransform(); t; t = t->GetParent())
      if (t->GetGameObject()->GetComponent<Qvn_SavePanelItem>()) {
        const bool field = go->GetComponent<MenuInputField>() != nullptr;
        return t->GetGameObject()->GetName() + (field ? "/field" : "");
      }
    return go->GetName();
  }
  // Opens the score panel for a run of `runScore` and lets its fade end.
  void OpenScore(std::int64_t runScore) {
    PlayerStatus::score = runScore;
    ui.manager->ShowPanel(score);
    Seconds(0.5);
  }
  std::vector<std::string> ScoreColumn() const {
    std::vector<std::string> out;
    for (int i = 0; i < Qvn_Panel_ScoreSave::kRows; ++i) out.push_back(score->GetRow(i)->lb_score->GetText());
    return out;
  }
  // Pads the expected scores with the empty form up to ten rows. Column({}) is therefore ten
  // placeholders, and its first element is the placeholder text itself.
  static std::vector<std::string> Column(std::vector<std::string> head) {
    while (head.size() < 10) head.push_back(kDash + kDash + kDash + kDash + kDash + kDash + kDash);
    return head;
  }

  std::unique_ptr<eng::EngineTestScope> engine;
  std::unique_ptr<eng::ScriptedInput> input;
  testing::SoundLog sounds;
  UIRoot ui;
  Qvn_Panel_ScoreSave* score = nullptr;
  Qvn_Panel_ReplaySave* replay = nullptr;
};

// ---- score save ----

TEST_F(SavePanelsTest, TheNewScoreTakesItsPlaceBelowTiesAndTheStoredOnesShiftDown) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> stored;
    std::int64_t run;
    int place;
    std::vector<std::string> shown, afterOk;
  };
  // In the first case three stored scores are at least 400, so the run takes place 4 and 300 moves
  // to row 5. In the second, five scores are above 550, so it takes place 6 and 100 falls off the
  // end. An empty list gives place 1.
  const Case cases[] = {
      {"ties",
       {500, 400, 400, 300},
       400,
       4,
       Column({"500", "400", "400", "400", "300"}),
       Column({"500", "400", "400", "400", "300"})},
      {"ten stored",
       {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
       550,
       6,
       Column({"1000", "900", "800", "700", "600", "550", "500", "400", "300", "200"}),
       Column({"1000", "900", "800", "700", "600", "550", "500", "400", "300", "200"})},
      {"empty", {}, 5, 1, Column({"5"}), Column({"5"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stored(c.stored);
    // With a name already set the panel opens choosing, not naming, so Ok can be called straight
    // away.
    GameSettings::SetDefaultPlayerName(std::string("Mira"));
    OpenScore(c.run);
    ASSERT_NE(score->GetNewRow(), nullptr);
    EXPECT_EQ(score->GetNewRow()->slotIndex, c.place);
    EXPECT_EQ(ScoreColumn(), c.shown);
    // Places count from 1 and rows from 0. Only the new record's row may take input; the stored
    // ones are there to be read.
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(score->GetRow(i)->menuBtn->IsInteractable(), i + 1 == c.place) << "row " << i + 1;
    EXPECT_EQ(score->GetRow(6)->lb_index->GetText(), "07");
    score->OnOkClick();
    EXPECT_EQ(ScoreColumn(), c.afterOk);
    // The list must be as long as the number of rows that show a score: 10 - 5 = 5 for the ties,
    // 10 - 0 = 10 for the full list and 10 - 9 = 1 for the empty one.
    EXPECT_EQ(Store().GetSortedScores(PlayerCharacter::Velda, GameRank::Normal).size(),
              c.afterOk.size() - std::count(c.afterOk.begin(), c.afterOk.end(), Column({}).front()));
    // Long enough for the blink and the closing fade, so the next case opens a closed panel.
    Seconds(1.5);
    EXPECT_FALSE(score->IsShowing());
  }
}

TEST_F(SavePanelsTest, TheDefaultNameDecidesWhetherNamingStartsAndIsWhatOkStores) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool entryStarts;
    std::string shown, saved;
  };
  // An absent name and an empty one are different states: only the absent one starts the naming.
  // Both show an empty text, so the state and the selection tell them apart.
  const Case cases[] = {
      {"absent", std::nullopt, true, "", ""},
      {"empty", std::string(), false, "", ""},
      {"set", std::string("Mira"), false, "Mira", "Mira"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stored({});
    GameSettings::SetDefaultPlayerName(c.stored);
    // The log is shared by the cases; clearing it here limits the count below to the sounds of
    // this opening.
    sounds.played.clear();
    OpenScore(900);
    EXPECT_EQ(score->GetState() == ScoreState::EnterName, c.entryStarts);
    EXPECT_EQ(Selected(), c.entryStarts ? "item_1/field" : "item_1");
    EXPECT_EQ(score->GetNewRow()->GetPlayerName(), c.shown);
    EXPECT_EQ(sounds.Count("se_select00"), 0) << "selected silently";
    // Leaves the naming without a name, so that Ok acts on the row from the same state in each
    // case.
    if (c.entryStarts) Press(Key::Escape);
    EXPECT_EQ(score->GetState(), ScoreState::ChooseSlot);
    score->OnOkClick();
    EXPECT_EQ(Store().GetSortedScores(PlayerCharacter::Velda, GameRank::Normal).at(0).playerName, c.saved);
    // Ok writes the name back as the default even when it is empty. The absent case therefore ends
    // with an empty string stored, no longer with nothing.
    EXPECT_EQ(GameSettings::GetDefaultPlayerName(), std::optional<std::string>(c.saved));
    Seconds(1.5);
  }
}

TEST_F(SavePanelsTest, KeysNameTheRecordAndOkStoresItOnceThenBothCloseActionsRun) {
  Stored({500});
  int closeStarts = 0, closes = 0;
  OpenScore(900);
  score->SetCloseCallbacks([&] { ++closeStarts; }, [&] { ++closes; });
  ASSERT_EQ(Selected(), "item_1/field");
  // The blanks around the name are there to be trimmed. The frame hands the typed text to the
  // field before Return ends the entry.
  input->TypeText("  Ayla  ");
  engine->Frame();
  Press(Key::Return);
  EXPECT_EQ(score->GetState(), ScoreState::ChooseSlot);
  EXPECT_EQ(score->GetNewRow()->GetPlayerName(), "Ayla");
  EXPECT_EQ(Selected(), "item_1");
  EXPECT_GE(sounds.Count("se_plst00"), 1);

  // A blank name, Escape and X while choosing all keep the name.
  for (Key end : {Key::Return, Key::Escape}) {
    Seconds(0.25);
    Press(Key::Z);
    ASSERT_EQ(score->GetState(), ScoreState::EnterName);
    input->TypeText("   ");
    engine->Frame();
    // Counted anew in each round, so that exactly one cancel sound is put down to this key. Return
    // on a blank name counts as a cancel just as Escape does.
    const int cancels = sounds.Count("se_cancel00");
    Press(end);
    EXPECT_EQ(score->GetState(), ScoreState::ChooseSlot);
    EXPECT_EQ(score->GetNewRow()->GetPlayerName(), "Ayla");
    EXPECT_EQ(Selected(), "item_1");
    EXPECT_EQ(sounds.Count("se_cancel00"), cancels + 1);
  }
  // Outside the naming, X has nothing to cancel here: the score panel stays open until Ok.
  Press(Key::X);
  EXPECT_TRUE(score->IsShowing());
  EXPECT_EQ(Selected(), "item_1");

  Press(Key::DownArrow);
  ASSERT_EQ(Selected(), "btn_ok");
  Seconds(0.25);
  Press(Key::Z);
  EXPECT_EQ(score->GetState(), ScoreState::FinishSave);
  EXPECT_FALSE(score->AcceptsInput());
  score->OnOkClick();  // a pointer during the blink
  Press(Key::Z);
  const auto stored = Store().GetSortedScores(PlayerCharacter::Velda, GameRank::Normal);
  // Two records are the stored 500 and the new 900; a third would mean that the second click or
  // the key during the blink had saved again.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].playerName, "Ayla");
  EXPECT_EQ(GameSettings::GetDefaultPlayerName(), std::optional<std::string>("Ayla"));

  // The close fade starts after the blink; the second action once it ends.
  ASSERT_TRUE(engine->FramesUntil([&] { return closeStarts == 1; }, 60));
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(score->IsShowing());
  Seconds(0.45);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(score->IsShowing());
  EXPECT_EQ(score->GetState(), ScoreState::None);
}

// Hiding through the manager skips the blink and the fade: the state falls back to None and the
// close action runs before HidePanel returns. The typed text is dropped and neither taken as a
// name nor stored. A null first callback is accepted.
TEST_F(SavePanelsTest, HidingTheScorePanelDuringANameEntryTakesNoNameAndLeavesItClosed) {
  Stored({});
  int closes = 0;
  OpenScore(900);
  score->SetCloseCallbacks(nullptr, [&] { ++closes; });
  ASSERT_EQ(score->GetState(), ScoreState::EnterName);
  input->TypeText("Zed");
  // The text is given time to reach the field, so there is something typed for the hide to
  // discard.
  engine->Frame();
  engine->Frame();
  ui.manager->HidePanel(score);
  EXPECT_FALSE(score->IsShowing());
  EXPECT_EQ(score->GetState(), ScoreState::None);
  EXPECT_EQ(score->GetEnteredName(), std::nullopt);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(Store().GetSortedScores(PlayerCharacter::Velda, GameRank::Normal).empty());
}

// Each key from each control keeps the selection on a control of the open
// panel that can take it.
void ExpectInsidePanel(eng::GameObject* selected, BasePanel* panel, const std::string& what) {
  // No selection passes, as that is what a closed panel leaves; the callers compare the selected
  // name separately and so still catch a selection lost while the panel is open.
  if (!selected) return;
  bool inside = false;
  // The walk starts at the selected object and compares transforms, so any depth below the panel
  // counts as inside.
  for (eng::Transform* t = selected->GetTransform(); t; t = t->GetParent())
    inside = inside || t == panel->GetTransform();
  EXPECT_TRUE(inside) << what;
  EXPECT_TRUE(selected->ActiveInHierarchy()) << what;
  auto* s = selected->GetComponent<eng::Selectable>();
  EXPECT_TRUE(s && s->IsInteractable()) << what;
}

TEST_F(SavePanelsTest, TheScorePanelsKeysNeverLeaveItsRowAndOk) {
  struct Case {
    const char* from;
    std::int64_t run;  // 400: a place (row 4); 100: none
    Key key;
    const char* to;
  };
  // A run of 400 against 500, 400, 400, 300 lands on row 4, which leaves two controls, the row and
  // Ok. A run of 100 is below the lowest of ten stored scores, 150, so there is no new row and
  // each direction tried must stay on Ok.
  const Case cases[] = {
      {"item_4", 400, Key::UpArrow, "item_4"},   {"item_4", 400, Key::DownArrow, "btn_ok"},
      {"item_4", 400, Key::LeftArrow, "item_4"}, {"item_4", 400, Key::RightArrow, "item_4"},
      {"item_4", 400, Key::X, "item_4"},         {"item_4", 400, Key::Escape, "item_4"},
      {"btn_ok", 400, Key::UpArrow, "item_4"},   {"btn_ok", 400, Key::DownArrow, "btn_ok"},
      {"btn_ok", 400, Key::LeftArrow, "btn_ok"}, {"btn_ok", 400, Key::RightArrow, "btn_ok"},
      {"btn_ok", 400, Key::X, "btn_ok"},         {"btn_ok", 100, Key::UpArrow, "btn_ok"},
      {"btn_ok", 100, Key::DownArrow, "btn_ok"}, {"btn_ok", 100, Key::LeftArrow, "btn_ok"},
  };
  // Keeps the naming from starting, so the selection opens on the row's button and not in its
  // field.
  GameSettings::SetDefaultPlayerName(std::string("Mira"));
  for (const Case& c : cases) {
    const std::string what = std::string(c.from) + " by key " + std::to_string(static_cast<int>(c.key));
    if (c.run == 400)
      Stored({500, 400, 400, 300});
    else
      Stored({1000, 900, 800, 700, 600, 500, 400, 300, 200, 150});
    OpenScore(c.run);
    // Moves the selection by hand, so that the key under test is the only one pressed.
    if (std::string(c.from) == "btn_ok") score->menuBtn_ok->Select();
    ASSERT_EQ(Selected(), c.from) << what;
    Press(c.key);
    EXPECT_EQ(Selected(), c.to) << what;
    ExpectInsidePanel(SelectedObject(), score, what);
    // Closes without saving, so the run's score never reaches the store and the next case meets
    // only what Stored() gives it.
    score->Hide();
    engine->Frame();
  }
}

// ---- replay save ----

ReplayFileStore::ReplayEntry Entry(int slot, const char* name, PlayerCharacter c, GameRank r, int last, bool all,
                                   std::int64_t timestamp = 0) {
  ReplayFileStore::ReplayEntry e;
  e.slot = slot;
  e.fileName = ReplayFileStore::GetSlotFileName(slot);
  e.header.playerName = name;
  e.header.planeType = c;
  e.header.gameRank = r;
  e.header.lastStageID = last;
  e.header.allClear = all;
  e.header.timestamp = timestamp;
  return e;
}

TEST_F(SavePanelsTest, ReplayRowsShowTheirSlotsReplayOrTheEmptyForm) {
  // 2026-12-31 13:05:22 on the wall clock.
  constexpr std::int64_t kStamp = 1798722322;
  DataManager::GetInstance()->GetReplayFileStore().SetEntriesForTesting(
      {Entry(7, "Rin", PlayerCharacter::Taskel, GameRank::Hard, 5, false, kStamp),
       Entry(8, "Ex", PlayerCharacter::Wenla, GameRank::Extra, 100, false),
       Entry(9, "Full", PlayerCharacter::Pirell, GameRank::Lunatic, 6, true)});
  ui.manager->ShowPanel(replay);
  Seconds(0.4);
  // Takes a slot number and reads row slot - 1. The order is number, name, date, character,
  // difficulty, progress, so index 5 is the progress text and index 4 the difficulty.
  auto texts = [&](int slot) {
    Qvn_ReplaySavePanelItem* row = replay->GetRow(slot - 1);
    return std::vector<std::string>{row->lb_index->GetText(), row->lb_playerName->GetText(),
                                    row->lb_date->GetText(),  row->lb_plane->GetText(),
                                    row->lb_rank->GetText(),  row->lb_stageProgress->GetText()};
  };
  const std::string d4 = kDash + kDash + kDash + kDash, d5 = d4 + kDash;
  // The number and the stage are padded to two digits. Stage 100 reads StEx, and a full clear
  // reads All although its last stage is 6.
  EXPECT_EQ(texts(7), (std::vector<std::string>{"07", "Rin", "26/12/31    13:05:22", "Taskel", "Hard", "St05"}));
  EXPECT_EQ(texts(8)[5], "StEx");
  EXPECT_EQ(texts(8)[4], "Extra");
  EXPECT_EQ(texts(9)[5], "All");
  // Slot 10 has no entry: its number still shows, while each other text is a run of dashes of its
  // own length, seven for the name and three for the progress.
  EXPECT_EQ(texts(10),
            (std::vector<std::string>{"10", d5 + kDash + kDash, d5 + "  " + d5, d4, d4, kDash + kDash + kDash}));
  EXPECT_TRUE(replay->GetRow(6)->HasReplay());
  EXPECT_FALSE(replay->GetRow(9)->HasReplay());
  // The selection opens on the first row whether or not that slot holds a replay.
  EXPECT_EQ(Selected(), "item_1");
}

TEST_F(SavePanelsTest, TheReplayPanelsKeysWrapOverItsTwentyRowsAndCancelClosesIt) {
  struct Case {
    int from;
    Key key;
    const char* to;  // "" once the panel has closed
  };
  // Up from row 1 lands on 20 and down from 20 on 1, while left and right do nothing. X and Escape
  // close the panel, after which nothing is selected and the expected name is empty.
  const Case cases[] = {
      {1, Key::UpArrow, "item_20"},
      {1, Key::DownArrow, "item_2"},
      {1, Key::LeftArrow, "item_1"},
      {1, Key::RightArrow, "item_1"},
      {20, Key::DownArrow, "item_1"},
      {20, Key::UpArrow, "item_19"},
      {10, Key::RightArrow, "item_10"},
      {10, Key::X, ""},
      {1, Key::Escape, ""},
  };
  for (const Case& c : cases) {
    const std::string what = "item_" + std::to_string(c.from) + " by key " + std::to_string(static_cast<int>(c.key));
    int closes = 0;
    ui.manager->ShowPanel(replay);
    replay->SetCloseAction([&] { ++closes; });
    // The opening fade has to end before the key is sent; the same wait after the key lets a
    // closing fade finish before the checks.
    Seconds(0.35);
    replay->GetRow(c.from - 1)->Select();
    Press(c.key);
    Seconds(0.35);
    EXPECT_EQ(Selected(), c.to) << what;
    ExpectInsidePanel(SelectedObject(), replay, what);
    EXPECT_EQ(replay->IsShowing(), *c.to != '\0') << what;
    EXPECT_EQ(closes, *c.to == '\0' ? 1 : 0) << what;
    // The action refers to a counter that ends with this round, so it is taken off before the
    // panel is hidden and shown again.
    replay->SetCloseAction(nullptr);
    replay->Hide();
  }
}

TEST_F(SavePanelsTest, ASavedReplayRefusesInputForTwoAndAHalfSecondsThenRunsTheSavedAction) {
  std::vector<std::pair<int, std::string>> writes;
  // Stands in for writing the file. It records the slot and the name, puts a matching entry in the
  // store so that row 1 has a replay to show, and returns true to report success. Slots count from
  // 1, so row 0 saves as slot 1.
  replay->saver = [&](int slot, const std::string& name) {
    writes.emplace_back(slot, name);
    DataManager::GetInstance()->GetReplayFileStore().SetEntriesForTesting(
        {Entry(slot, name.c_str(), PlayerCharacter::Velda, GameRank::Normal, 2, false)});
    return true;
  };
  int saves = 0, closes = 0;
  ui.manager->ShowPanel(replay);
  replay->SetCloseAction([&] { ++closes; });
  // The close action is removed before the hide, so that leaving after a save reports through the
  // saved action alone and the close counter stays at 0.
  replay->SetSavedAction([&] {
    ++saves;
    replay->SetCloseAction(nullptr);
    ui.manager->HidePanel(replay);
  });
  Seconds(0.55);
  Press(Key::Z);
  ASSERT_EQ(Selected(), "item_1/field");
  input->TypeText("Ayla");
  engine->Frame();
  Press(Key::Return);
  ASSERT_EQ(writes, (std::vector<std::pair<int, std::string>>{{1, "Ayla"}}));
  EXPECT_EQ(replay->GetState(), ReplayState::FinishSave);
  EXPECT_EQ(replay->GetRow(0)->lb_playerName->GetText(), "Ayla");
  EXPECT_EQ(sounds.Count("se_extend"), 1);
  EXPECT_FALSE(replay->AcceptsInput());
  // 2.4 seconds falls just short of the wait, so nothing may have run. The key and another 0.2
  // seconds pass the 2.5 mark, and by then the action must have run exactly once.
  Seconds(2.4);
  EXPECT_EQ(saves, 0);
  Press(Key::X);  // refused: nothing closes
  Seconds(0.2);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(closes, 0);
  EXPECT_FALSE(replay->IsShowing());
}

TEST_F(SavePanelsTest, WithTheAnimatedCloseOffACancelClosesAtOnceAndRunsTheCloseActionAfterwards) {
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated);
    // Starts as false, so the last check fails both when the action never runs and when it runs
    // while the panel is still showing.
    bool hiddenWhenRun = false;
    int closes = 0;
    ui.manager->ShowPanel(replay);
    replay->SetAnimateClose(animated);
    replay->SetCloseAction([&] {
      ++closes;
      hiddenWhenRun = !replay->IsShowing();
    });
    Seconds(0.35);
    replay->OnItemCancel(replay->GetRow(0));
    // Right after the cancel the animated panel is still fading and counts as showing, while the
    // other is already hidden. After the wait both must look the same.
    EXPECT_EQ(replay->IsShowing(), animated);
    Seconds(0.35);
    EXPECT_FALSE(replay->IsShowing());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(hiddenWhenRun);
  }
}

TEST_F(SavePanelsTest, OnTheTouchSchemeTheOnScreenBackLeavesTheReplayPanel) {
  for (InputSourceType scheme : {InputSourceType::Keyboard, InputSourceType::VirtualButton}) {
    InputSettings::inputSource = scheme;
    int closes = 0;
    ui.manager->ShowPanel(replay);
    // Asks for the on-screen buttons under either scheme. With the keyboard scheme the request
    // must have no effect, so that round ends here and only the touch round goes on to press Back.
    replay->SetMobileInputVisible(true);
    replay->SetCloseAction([&] { ++closes; });
    Seconds(0.35);
    const bool touch = scheme == InputSourceType::VirtualButton;
    ASSERT_EQ(replay->IsMobileInputVisible(), touch);
    if (!touch) {
      replay->SetCloseAction(nullptr);
      replay->Hide();
      continue;
    }
    // Back is the first child of the on-screen input object. Its click event is raised directly,
    // so no pointer position is involved.
    eng::GameObject* back = replay->mobileInputObj->GetTransform()->GetChild(0)->GetGameObject();
    ASSERT_TRUE(back->ActiveInHierarchy());
    back->GetComponent<eng::Button>()->onClick.Invoke();
    Seconds(0.5);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(replay->IsShowing());
    EXPECT_FALSE(replay->IsMobileInputVisible());
  }
}

// ---- keyboard lift ----

TEST_F(SavePanelsTest, OnTheTouchSchemeTheNamedRowRisesAboveTheKeyboardAndEasesBackWhenItHides) {
  bool visible = false;
  float covered = 0.0f;
  eng::ScreenKeyboard::SetBackend(std::make_unique<FakeKeyboard>(&visible, &covered));
  Stored({});
  OpenScore(900);  // no default name: the entry starts on row 1
  ASSERT_EQ(score->GetState(), ScoreState::EnterName);
  ASSERT_TRUE(score->UsesKeyboardLift());
  // The lift follows the focused row, which must be the one being named. The mask behind the
  // keyboard is up for as long as the entry runs.
  ASSERT_EQ(score->GetFocusedRow(), score->GetRow(0));
  EXPECT_TRUE(score->keybordBgClickMask->ActiveSelf());

  // Where the row's lower edge rests on screen, and the keyboard that leaves it 60 px short.
  Qvn_SavePanelItem* row = score->GetRow(0);
  // Uses the row's stored resting position, not where it is now, because the lift moves the
  // content. Half the row's height is turned from canvas units into pixels before it is taken off,
  // so the lower edge is in pixels like the keyboard's height.
  const float y = ui.manager->GetUICamera()->WorldToScreenPoint(row->showWorldPos).y;
  const float bottom =
      y - ui.manager->CanvasToScreenLength(static_cast<eng::RectTransform*>(row->GetTransform())->GetRect().height / 2);
  struct Case {
    const char* name;
    bool visible;
    float covered;
    float lift;  // canvas units, after the content has eased there
  };
  // The keyboard height at which the row needs no lift yet. At 60 pixels more the content must
  // rise by 60 pixels, expressed in canvas units; at 40 pixels less it must stay at rest.
  const float low = bottom - 10.0f - MobileKeyboardHelper::kHeightAllowance;
  // The order matters: the second case starts from the lifted content and keeps the same height,
  // so only the keyboard's visibility can bring the content back to 0.
  const Case cases[] = {
      {"a keyboard 60 px over the row", true, low + 60.0f, ui.manager->ScreenToCanvasLength(60.0f)},
      {"hidden again", false, low + 60.0f, 0.0f},
      {"a keyboard below the row", true, low - 40.0f, 0.0f},
  };
  for (const Case& c : cases) {
    visible = c.visible;
    covered = c.covered;
    Seconds(2.0);
    // The keyboard height is whole pixels: half a pixel either way.
    EXPECT_NEAR(score->contentRoot->GetLocalPosition().y, c.lift, ui.manager->ScreenToCanvasLength(0.5f) + 0.05f)
        << c.name;
  }
  // Makes sure that pixels and canvas units differ on this screen; if they were equal, the first
  // case could not notice a lift given in the wrong unit.
  EXPECT_GT(ui.manager->ScreenToCanvasLength(60.0f), 60.0f) << "the canvas is larger than the screen here";

  // A finished name leaves the mask; a click on it only hides it.
  row->OnEndEdit("Ayla");
  EXPECT_EQ(score->GetState(), ScoreState::ChooseSlot);
  EXPECT_TRUE(score->keybordBgClickMask->ActiveSelf());
  score->OnKeyboardMaskClick();
  EXPECT_FALSE(score->keybordBgClickMask->ActiveSelf());
  EXPECT_EQ(score->GetNewRow()->GetPlayerName(), "Ayla");
}

}  // namespace
}  // namespace qv
