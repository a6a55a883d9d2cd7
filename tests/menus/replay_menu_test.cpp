// The title's replay browser and detail panel on the game's UI root, walked
// with keys through the menu input module: the rows' texts and dates, the
// index changing under an open browser, the detail's stage rows, version
// warning and choice, and the ways back to the title.

#include "menus/replay_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/my_standalone_input_module.h"
#include "menus/rank_select_menu.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "stg/sound_effects.h"
#include "tests/engine/temp_data_root.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using Key = eng::KeyCode;
using Entry = ReplayFileStore::ReplayEntry;

const std::string kDash = "\u2014";
std::string Dashes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kDash;
  return s;
}

Entry MakeEntry(int slot, const std::string& name, std::vector<std::pair<int, std::int64_t>> stages = {{1, 1000}},
                const std::string& version = "1") {
  Entry e;
  e.slot = slot;
  e.fileName = ReplayFileStore::GetSlotFileName(slot);
  e.header.repVersion = version;
  e.header.playerName = name;
  e.header.timestamp = 1778576730;  // 2026-05-12 09:05:30 on the saving machine's clock
  e.header.planeType = PlayerCharacter::Taskel;
  e.header.gameRank = GameRank::Hard;
  e.header.lastStageID = 4;
  for (auto [id, score] : stages) e.header.stageInfos.push_back({id, score});
  return e;
}

// Another zone than UTC while it lives.
class LocalZone {
 public:
  explicit LocalZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~LocalZone() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(ReplayDateText, ShowsTheStoredWallClockWhateverTheLocalZone) {
  struct Case {
    std::int64_t stamp;
    const char* shown;
  };
  const Case cases[] = {
      {1798761599, "26/12/31    23:59"},  // the last second of a year
      {1798761600, "27/01/01    00:00"},  // the next one
      {1773446459, "26/03/14    00:00"},  // a minute past midnight, seconds dropped
      {946684740, "99/12/31    23:59"},  {1778576730, "26/05/12    09:05"},
  };
  for (const char* zone : {"UTC", "Pacific/Kiritimati", "America/St_Johns"}) {
    LocalZone tz(zone);
    for (const Case& c : cases) EXPECT_EQ(ReplayDateText(c.stamp), c.shown) << zone << " " << c.stamp;
  }
  // A damaged header's stamp past any calendar shows the empty date.
  EXPECT_EQ(ReplayDateText(std::numeric_limits<std::int64_t>::max()), Dashes(5) + "  " + Dashes(3));
}

class ReplayMenuTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIEventHelper::Reset();
    engine = std::make_unique<eng::EngineTestScope>();
    input = std::make_unique<eng::ScriptedInput>(540, 960);
    // The screens take the scheme when they are built: tests named for the touch scheme start on it.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    InputSettings::inputSource =
        test.find("TouchScheme") != std::string::npos ? InputSourceType::VirtualButton : InputSourceType::Keyboard;
    SoundEffects::Install(&sounds);
    Qvn_Panel_MainMenu::startReplay = [this](const std::string& name) {
      started.push_back(name);
      startStage = GameContext::startStage;
    };
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      title = BuildTitlePanels(root.titleLayer);
    });
    engine->Frame();
  }
  void TearDown() override {
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
    Qvn_Panel_MainMenu::startReplay = nullptr;
    input.reset();
    engine.reset();
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    InputSettings::inputSource = InputSourceType::VirtualButton;
    GameContext::startStage = 1;
    TempDataRoot::TearDown();
  }
  ReplayFileStore& Index() { return DataManager::GetInstance()->GetReplayFileStore(); }
  Qvn_ReplayMenuCtrl* Browser() { return title->replayMenuCtrl.Get(); }
  Qvn_ReplayDetailPanel* Detail() { return Browser()->replayDetailPanel.Get(); }
  void Seconds(double s) { testing::RunSeconds(*engine, s); }
  // A tap, then a pause: the input module takes one move per tenth of a second.
  void Press(Key k) {
    testing::TapKey(*engine, *input, k);
    engine->Frames(6);
  }
  // A row's button answers with its row's name.
  std::string Selected() {
    eng::GameObject* go = ui.manager->GetEventSystem()->currentSelectedGameObject();
    if (!go) return "";
    eng::Transform* content = go->GetTransform()->GetParent();
    eng::Transform* row = content ? content->GetParent() : nullptr;
    if (row && (row->GetGameObject()->GetComponent<Qvn_ReplayMenuItem>() ||
                row->GetGameObject()->GetComponent<Qvn_ReplayStageItem>()))
      return row->GetGameObject()->GetName();
    return go->GetName();
  }
  // The title settled, then Z on "btn_replay" and the browser's fade in.
  void OpenBrowser() {
    ui.manager->ShowPanel(title);
    Seconds(2.3);
    ASSERT_EQ(Selected(), "btn_gamestart");
    // Down past the Extra start, which nothing has unlocked.
    for (int i = 0; i < 4 && Selected() != "btn_replay"; ++i) Press(Key::DownArrow);
    ASSERT_EQ(Selected(), "btn_replay");
    Seconds(0.3);
    Press(Key::Z);
    ASSERT_TRUE(engine->FramesUntil([&] { return Browser()->GetGameObject()->ActiveSelf(); }, 120));
    Seconds(0.5);
    sounds.played.clear();
  }
  // Down to the row of the slot, then Z and the blink and slide after it.
  void OpenDetailOf(int slot) {
    for (int i = 1; i < slot; ++i) Press(Key::DownArrow);
    ASSERT_EQ(Selected(), "item_" + std::to_string(slot));
    Seconds(0.3);
    sounds.played.clear();
    Press(Key::Z);
    ASSERT_TRUE(engine->FramesUntil([&] { return Detail()->GetGameObject()->ActiveSelf(); }, 120));
    Seconds(0.4);
  }
  // One finger down and up over the object's middle.
  void Tap(const eng::Component* at) {
    ASSERT_NE(at, nullptr);
    const eng::Vec2 p =
        eng::RectTransformUtility::WorldToScreenPoint(ui.manager->GetUICamera(), at->GetTransform()->GetPosition());
    const int f = input->TouchDown(p);
    engine->Frame();
    input->TouchUp(f);
    engine->Frame();
  }
  std::string StageText(int index, bool score) {
    Qvn_ReplayStageItem* row = Detail()->StageRows()[static_cast<std::size_t>(index)].Get();
    return (score ? row->lb_score : row->lb_stage)->GetText();
  }

  std::unique_ptr<eng::EngineTestScope> engine;
  std::unique_ptr<eng::ScriptedInput> input;
  testing::SoundLog sounds;
  UIRoot ui;
  Qvn_Panel_MainMenu* title = nullptr;
  std::vector<std::string> started;
  std::int32_t startStage = 0;
};

TEST_F(ReplayMenuTest, RowsShowTheIndexAndCancelGivesTheTitleItsReplayButtonBack) {
  Index().SetEntriesForTesting({MakeEntry(12, "Mira")});
  OpenBrowser();
  EXPECT_EQ(Selected(), "item_1");
  Qvn_ReplayMenuItem* row = Browser()->GetRow(11);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->lb_index->GetText(), "12");
  EXPECT_EQ(row->lb_playerName->GetText(), "Mira");
  EXPECT_EQ(row->lb_date->GetText(), "26/05/12    09:05");
  EXPECT_EQ(row->lb_plane->GetText(), "Taskel");
  EXPECT_EQ(row->lb_rank->GetText(), "Hard");
  EXPECT_EQ(row->lb_stageProgress->GetText(), "St04");
  Qvn_ReplayMenuItem* empty = Browser()->GetRow(0);
  EXPECT_EQ(empty->lb_index->GetText(), "01");
  EXPECT_EQ(empty->lb_playerName->GetText(), Dashes(6));
  EXPECT_EQ(empty->lb_date->GetText(), Dashes(5) + "  " + Dashes(3));
  EXPECT_EQ(empty->lb_stageProgress->GetText(), Dashes(3));

  // An empty slot reacts to nothing; up from the first row wraps to the last.
  Press(Key::Z);
  Seconds(0.6);
  EXPECT_FALSE(Detail()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(sounds.Count("se_ok00"), 0);
  Press(Key::UpArrow);
  EXPECT_EQ(Selected(), "item_20");
  Press(Key::DownArrow);
  EXPECT_EQ(Selected(), "item_1");

  // X: the cancel sound, the title's button at once, the browser gone after its fade.
  sounds.played.clear();
  Press(Key::X);
  EXPECT_EQ(sounds.Count("se_cancel00"), 1);
  EXPECT_EQ(Selected(), "btn_replay");
  EXPECT_TRUE(Browser()->GetGameObject()->ActiveSelf());
  Seconds(0.45);
  EXPECT_FALSE(Browser()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(title->AcceptsInput());
}

TEST_F(ReplayMenuTest, AnIndexChangedWhileOpenLeavesTheRowsAndAnEntryGoneSinceDoesNothing) {
  Index().SetEntriesForTesting({MakeEntry(3, "Ayla"), MakeEntry(5, "Rin")});
  OpenBrowser();
  // A rescan replaces every entry: the rows keep what they showed.
  Index().SetEntriesForTesting({MakeEntry(5, "Rin again"), MakeEntry(9, "New")});
  engine->Frame();
  EXPECT_EQ(Browser()->GetRow(2)->lb_playerName->GetText(), "Ayla");
  EXPECT_EQ(Browser()->GetRow(4)->lb_playerName->GetText(), "Rin");
  EXPECT_EQ(Browser()->GetRow(8)->lb_playerName->GetText(), Dashes(6));

  for (int i = 0; i < 2; ++i) Press(Key::DownArrow);
  ASSERT_EQ(Selected(), "item_3");
  Seconds(0.3);
  Press(Key::Z);
  Seconds(0.6);
  EXPECT_EQ(sounds.Count("se_ok00"), 0);
  EXPECT_FALSE(Browser()->IsBusy());
  EXPECT_FALSE(Detail()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "item_3");

  // Slot 5's file is still listed: its detail shows the entry as the index had it at the click,
  // though another rescan comes during the blink.
  Press(Key::DownArrow);
  Press(Key::DownArrow);
  Seconds(0.3);
  Press(Key::Z);
  EXPECT_EQ(sounds.Count("se_ok00"), 1);
  Index().SetEntriesForTesting({MakeEntry(5, "Rin thrice", {{2, 10}, {3, 20}})});
  ASSERT_TRUE(engine->FramesUntil([&] { return Detail()->GetGameObject()->ActiveSelf(); }, 120));
  EXPECT_EQ(Detail()->replayItem->lb_playerName->GetText(), "Rin again");
  EXPECT_EQ(Detail()->replayItem->lb_index->GetText(), "05");
}

TEST_F(ReplayMenuTest, TheDetailShowsTheRecordedStagesAndStartsTheChosenOneAfterTheFade) {
  Index().SetEntriesForTesting({MakeEntry(2, "Ayla", {{3, 1234567890}, {4, 98765432109}}, "2")});
  OpenBrowser();
  OpenDetailOf(2);
  const std::vector<std::string> labels = {"Stage01", "Stage02", "Stage03", "Stage04", "Stage05", "Stage06", "StageEx"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(StageText(i, false), labels[static_cast<std::size_t>(i)]);
    if (i != 2 && i != 3) {
      EXPECT_EQ(StageText(i, true), Dashes(7)) << i;
    }
  }
  EXPECT_EQ(StageText(2, true), " 1234567890");
  EXPECT_EQ(StageText(3, true), "98765432109");
  EXPECT_EQ(Selected(), "St3");
  EXPECT_EQ(sounds.played, std::vector<std::string>{"se_ok00"}) << "the first playable row is selected silently";
  // Another format version: the warning fades in over 0.2 s once the slide has ended.
  eng::GameObject* warning = Detail()->warningObj.Get();
  ASSERT_TRUE(warning->ActiveSelf());
  EXPECT_LT(warning->GetComponent<eng::CanvasGroup>()->GetAlpha(), 1.0f);
  Seconds(0.15);
  EXPECT_FLOAT_EQ(warning->GetComponent<eng::CanvasGroup>()->GetAlpha(), 1.0f);
  sounds.played.clear();

  // A stage without a record does nothing; up from stage 1 wraps to the Extra row.
  Press(Key::UpArrow);
  Press(Key::UpArrow);
  ASSERT_EQ(Selected(), "St1");
  Seconds(0.3);
  Press(Key::Z);
  Seconds(0.6);
  EXPECT_EQ(sounds.Count("se_ok00"), 0);
  EXPECT_TRUE(started.empty());
  Press(Key::UpArrow);
  EXPECT_EQ(Selected(), "StEx");
  Press(Key::DownArrow);
  for (int i = 0; i < 3; ++i) Press(Key::DownArrow);
  ASSERT_EQ(Selected(), "St4");
  Seconds(0.3);

  GameContext::isPracticeMode = true;
  Press(Key::Z);
  EXPECT_EQ(sounds.Count("se_ok00"), 1);
  EXPECT_FALSE(title->AcceptsInput());
  // The blink (0.46 s), then the fade to black, whose end starts the replay.
  Seconds(1.5);
  EXPECT_TRUE(started.empty());
  Seconds(0.3);
  EXPECT_EQ(started, std::vector<std::string>{"OVQVN_02"});
  EXPECT_EQ(startStage, 4);
  EXPECT_FALSE(GameContext::isPracticeMode);
}

TEST_F(ReplayMenuTest, CancelInTheDetailBringsTheListBackWithTheOpenedRowSelectedSilently) {
  Index().SetEntriesForTesting({MakeEntry(3, "Rin", {{100, 5000}})});
  OpenBrowser();
  OpenDetailOf(3);
  EXPECT_EQ(Selected(), "StEx") << "a replay of the Extra stage alone";
  EXPECT_FALSE(Detail()->warningObj->ActiveSelf()) << "the current format version";
  EXPECT_FALSE(Browser()->itemHolder->GetGameObject()->ActiveSelf());

  sounds.played.clear();
  Press(Key::X);
  EXPECT_EQ(sounds.played, std::vector<std::string>{"se_cancel00"});
  // The list fades in at once while the header slides back onto its row.
  EXPECT_TRUE(Browser()->itemHolder->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(Browser()->IsBusy());
  EXPECT_FALSE(title->AcceptsInput());
  Seconds(0.45);
  EXPECT_FALSE(Detail()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "item_3");
  EXPECT_TRUE(Browser()->GetRow(2)->contentRoot->GetGameObject()->ActiveSelf());
  // The labels blinked with the row's button and are their own colour again.
  EXPECT_EQ(Browser()->GetRow(2)->lb_playerName->GetColor(), eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(sounds.Count("se_select00"), 0);
  EXPECT_TRUE(title->AcceptsInput());

  // And the list is left for the title as before.
  Press(Key::X);
  EXPECT_EQ(Selected(), "btn_replay");
}

TEST_F(ReplayMenuTest, OnTheTouchSchemeTapsOpenARowAndTheOnScreenBackLeavesEachScreen) {
  Index().SetEntriesForTesting({MakeEntry(1, "Ayla")});
  ui.manager->ShowPanel(title);
  Seconds(2.3);
  MenuButton* replay = title->menuButtonCtrl->Find("btn_replay");
  Tap(replay);  // selects
  Seconds(0.3);
  Tap(replay);  // presses
  ASSERT_TRUE(engine->FramesUntil([&] { return Browser()->GetGameObject()->ActiveSelf(); }, 120));
  Seconds(0.5);
  eng::Transform* back = Browser()->GetTransform()->Find("touch_only/btn_back");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->GetGameObject()->ActiveInHierarchy());

  // The first row, selected at the opening, opens on one tap.
  Tap(Browser()->GetRow(0)->menuBtn.Get());
  ASSERT_TRUE(engine->FramesUntil([&] { return Detail()->GetGameObject()->ActiveSelf(); }, 120));
  Seconds(0.4);
  EXPECT_EQ(Selected(), "St1");
  // The title's button below the stage rows takes no touch through the backdrop.
  int quits = 0;
  Qvn_Panel_MainMenu::quitGame = [&] { ++quits; };
  for (int i = 0; i < 2; ++i) {
    Tap(title->menuButtonCtrl->Find("btn_quit"));
    Seconds(0.6);
  }
  Qvn_Panel_MainMenu::quitGame = nullptr;
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(Selected(), "St1");
  Tap(back);
  Seconds(0.5);
  EXPECT_FALSE(Detail()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "item_1");
  Tap(back);
  Seconds(0.5);
  EXPECT_FALSE(Browser()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "btn_replay");
  EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace qv
