// The records screen and the manual, built as the game builds them under the
// title and driven through its UI root, input module and menu input: what
// the rows say for an empty save and for stored scores, the dates of the
// rows (never moved by the local zone), the paging of the spell cards, the
// wrap of characters and difficulties, the keys and, on the touch scheme,
// the on-screen arrows and Back; the manual's tabs and pages and that its
// text fits.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/game_system.h"
#include "data/data_manager.h"
#include "data/spell_card_catalog.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/manual_menu.h"
#include "menus/my_standalone_input_module.h"
#include "menus/player_data_menu.h"
#include "menus/save_panel_common.h"
#include "menus/title_menu.h"
#include "menus/title_menu_parts.h"
#include "menus/title_panels_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/menu_input.h"
#include "stg/sound_effects.h"
#include "tests/engine/temp_data_root.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using eng::KeyCode;

// Drives the records screen and the manual under a real title panel with scripted keys and taps,
// then compares texts, colours, selection and sounds. The fixture's Start clears shared state,
// stores the save, builds the UI and shows the title; the panel pointers are null until it has
// run, so a test calls it first. The helpers then step the engine, as input and fades need frames
// to take effect. The date test stands apart and calls the formatter directly, while the platform
// suite reuses the fixture to count the title's buttons. This behaviour latches the menu input on
// each update.
class MenuInputLatch : public eng::Behaviour {
 protected:
  void Update() override { MenuInput::Latch(); }
};

// A null reference gives a visible marker instead of a crash, so a missing label fails as an
// ordinary text mismatch.
std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->GetText() : std::string("<none>"); }

// The title with both screens, on the scheme the test names, the save as given.
class InfoScreens : public TempDataRoot {
 protected:
  void Start(InputSourceType scheme, const PlayerSaveData& save = {}) {
    InputSettings::inputSource = scheme;
    // These managers and the input state are static and outlive a test, so they are cleared before
    // anything is built on them.
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIEventHelper::Reset();
    VirtualButtonState::Reset();
    SoundEffects::Install(&sounds);
    SpellCardCatalog::BuildCharacterLists();
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = [] { return false; };
    // The save goes into the store before the panels exist, so whatever they read on opening is
    // the test's data.
    DataManager::GetInstance()->GetPlayerSaveStore().SetDataForTesting(save);
    // The callback sets title while BuildUIRoot runs, and the ShowPanel call below relies on it.
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      title = BuildTitlePanels(root.titleLayer);
    });
    eng::GameObject::Create("latch")->AddComponent<MenuInputLatch>();
    engine.Frame();
    ui.manager->ShowPanel(title);
    // Lets the title's opening animation run out before a test sends input.
    Seconds(2.3);
    records = title->playerDataMenuCtrl.Get();
    manual = title->manualMenuCtrl.Get();
    ASSERT_NE(records, nullptr);
    ASSERT_NE(manual, nullptr);
  }
  // The sound log is a member, so the static pointer to it has to go before the fixture does. The
  // base TearDown comes last, once the managers have been reset.
  void TearDown() override {
    eng::TweenManager::KillAll();
    SoundEffects::Install(nullptr);
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = nullptr;
    // VirtualButton is put back whichever scheme Start was given, so a keyboard test does not pass
    // its scheme on.
    InputSettings::inputSource = InputSourceType::VirtualButton;
    VirtualButtonState::Reset();
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIEventHelper::Reset();
    TempDataRoot::TearDown();
  }

  void Seconds(double s) { testing::RunSeconds(engine, s); }
  void Press(KeyCode k) { testing::TapKey(engine, input, k); }
  // An empty name means that nothing is selected.
  std::string SelectedName() const {
    eng::GameObject* go = ui.manager->GetEventSystem()->currentSelectedGameObject();
    return go ? go->GetName() : std::string();
  }
  // By the keys, from the title column.
  void OpenFromTitle(const char* button) {
    // The wait before Z lets the new selection settle; the longer one after it covers the button's
    // blink and the fade of the screen that opens.
    title->menuButtonCtrl->SelectByName(button, false);
    Seconds(0.3);
    Press(KeyCode::Z);
    Seconds(1.2);
  }
  Qvn_PlayerData_ScoreItem* Row(int i) const { return records->scoreList->Row(i); }
  // Looks at the content root, the part of a row that goes inactive when a page has fewer than ten
  // entries.
  bool RowShown(int i) const { return Row(i)->contentRoot->GetGameObject()->ActiveSelf(); }

  // Searches depth first in child order, so the first match wins where a name occurs twice. The
  // root itself is not compared, and null means no match.
  static eng::GameObject* Find(const eng::GameObject* root, const std::string& name) {
    const eng::Transform* t = root->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
      eng::GameObject* child = t->GetChild(i)->GetGameObject();
      if (child->GetName() == name) return child;
      if (eng::GameObject* found = Find(child, name)) return found;
    }
    return nullptr;
  }
  // The mouse as one finger.
  void Tap(const eng::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->ActiveInHierarchy()) << go->GetName();
    // The scripted mouse works in screen pixels, so the object's world position is projected
    // through the UI camera first.
    const eng::Vec2 at =
        eng::RectTransformUtility::WorldToScreenPoint(ui.manager->GetUICamera(), go->GetTransform()->GetPosition());
    // Move, press and release fall into separate frames, so each is seen as a step of its own. The
    // release uses the same point as the press, which keeps it a tap and not a swipe.
    input.MouseMove(at);
    engine.Frame();
    input.MouseDown(eng::kMouseLeft, at);
    engine.Frames(3);
    input.MouseUp(eng::kMouseLeft, at);
    engine.Frame();
  }

  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  testing::SoundLog sounds;
  UIRoot ui;
  Qvn_Panel_MainMenu* title = nullptr;
  Qvn_PlayerDataMenuCtrl* records = nullptr;
  Qvn_ManualMenuCtrl* manual = nullptr;
};

// The record belongs to character 0 and difficulty 1, which is the pair the records screen opens
// on (Velda, Normal). A test that wants a score on another pair changes the fields afterwards.
ScoreRankData Score(const char* name, std::int64_t score, std::int64_t timestamp, std::int32_t stage, bool all) {
  ScoreRankData r;
  r.planeType = 0;
  r.gameRank = 1;
  r.playerName = name;
  r.score = score;
  r.timestamp = timestamp;
  r.lastStageID = stage;
  r.allClear = all;
  return r;
}

// ---- records ----

TEST_F(InfoScreens, AnEmptySaveShowsZerosAndTenNumberedRowsOfDashes) {
  Start(InputSourceType::Keyboard);
  OpenFromTitle("btn_playerdata");
  ASSERT_TRUE(records->GetGameObject()->ActiveSelf());
  // The selection has moved from the title into the screen, so the keys that follow act here.
  EXPECT_EQ(SelectedName(), "btn_close");
  EXPECT_EQ(title->menuTitleCtrl->currentTitle, Qvn_MenuTitleType::PlayerData);
  EXPECT_EQ(records->GetCharacter(), PlayerCharacter::Velda);
  EXPECT_EQ(records->GetDifficulty(), GameRank::Normal);
  const Qvn_PlayerData_PlayInfoBar* info = records->playInfoBar.Get();
  EXPECT_EQ(TextOf(info->lb_PlayCount), "0");
  EXPECT_EQ(TextOf(info->lb_PlayTime), "00:00:00");
  EXPECT_EQ(TextOf(info->lb_ClearCount), "0");
  EXPECT_EQ(TextOf(info->lb_ClearCount_NoContinue), "0");
  // The list keeps its ten rows even without a score; the numbers shown count from 1 while Row
  // counts from 0.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(RowShown(i)) << i;
    const auto& c = Row(i)->scoreComponents;
    EXPECT_EQ(TextOf(c.lb_index), std::to_string(i + 1));
    EXPECT_EQ(TextOf(c.lb_playerName), EmDashes(6));
    EXPECT_EQ(TextOf(c.lb_score), EmDashes(7));
    // The placeholder keeps the gap of two spaces that a real row has between date and time.
    EXPECT_EQ(TextOf(c.lb_date), "——————  ———");
    EXPECT_EQ(TextOf(c.lb_stageProgress), EmDashes(3));
  }
  // The cards of an empty save: every one unmet.
  Press(KeyCode::Z);
  ASSERT_EQ(records->GetListMode(), Qvn_PlayerDataMenuCtrl::ListMode::SpellCard);
  const auto& spell = Row(0)->spellComponents;
  // A card without a record hides its title, counts as 0/0 and takes the colour of a card not
  // captured.
  EXPECT_EQ(TextOf(spell.lb_spellName), "？？？？？？？？？");
  EXPECT_EQ(TextOf(spell.lb_spellPlayInfo), "0/0");
  EXPECT_EQ(spell.lb_spellName->GetColor(), Qvn_PlayerData_ScoreItem::kNotCapturedColor);
}

TEST_F(InfoScreens, StoredScoresShowHighestFirstWithDateProgressAndPlayTime) {
  // The scores go in as Rin, Ayla, Mira, which is not their order by value, so the rows come out
  // right only if the screen sorts them.
  PlayerSaveData save;
  // 2026-12-31 23:59:59 and 2027-01-01 00:00:00 as stored wall-clock seconds.
  save.scores = {Score("Rin", 1'200'000, 1798761599, 3, false), Score("Ayla", 98'765'430, 1798761600, 6, true),
                 Score("Mira", 5'000'000, 1798761599 - 86'400 * 365, 100, false)};
  // The highest score of all is stored under difficulty 2. If the filter by difficulty failed, it
  // would stand above Ayla in the first row.
  ScoreRankData otherPair = Score("Hard", 999'999'999, 0, 1, false);
  otherPair.gameRank = 2;
  save.scores.push_back(otherPair);
  PlayInfoData info;
  info.planeType = 0;
  info.gameRank = 1;
  // Exactly 100 hours: the hours have to grow to three digits and not roll over into days.
  info.totalPlayTime = 100 * 3600;
  info.playCount = 12;
  info.allClearCount = 3;
  info.allClearCount_NoContinue = 1;
  save.playInfos.push_back(info);
  Start(InputSourceType::Keyboard, save);
  OpenFromTitle("btn_playerdata");

  // Ayla's last stage is 6, yet the all-clear flag wins and the row says All. Stage 100 is written
  // StEx, and stage 3 is padded to St03. Mira's stamp lies 365 days before Rin's, which gives the
  // same day and minute of 2025.
  const struct {
    const char *name, *score, *date, *progress;
  } rows[] = {{"Ayla", "98765430", "2027/01/01  00:00", "All"},
              {"Mira", "5000000", "2025/12/31  23:59", "StEx"},
              {"Rin", "1200000", "2026/12/31  23:59", "St03"}};
  for (int i = 0; i < 3; ++i) {
    const auto& c = Row(i)->scoreComponents;
    EXPECT_EQ(TextOf(c.lb_playerName), rows[i].name) << i;
    EXPECT_EQ(TextOf(c.lb_score), rows[i].score) << i;
    EXPECT_EQ(TextOf(c.lb_date), rows[i].date) << i;
    EXPECT_EQ(TextOf(c.lb_stageProgress), rows[i].progress) << i;
  }
  // Three scores fill three rows; the other seven fall back to the placeholder.
  for (int i = 3; i < 10; ++i) EXPECT_EQ(TextOf(Row(i)->scoreComponents.lb_score), EmDashes(7)) << i;
  const Qvn_PlayerData_PlayInfoBar* bar = records->playInfoBar.Get();
  EXPECT_EQ(TextOf(bar->lb_PlayTime), "100:00:00");
  EXPECT_EQ(TextOf(bar->lb_PlayCount), "12");
  EXPECT_EQ(TextOf(bar->lb_ClearCount), "3");
  EXPECT_EQ(TextOf(bar->lb_ClearCount_NoContinue), "1");
  // The best row in gold, the last in white.
  EXPECT_EQ(Row(0)->scoreComponents.lb_score->GetColor(), records->scoreList->topColor);
  // Row ten holds no score here and still takes the bottom colour, so the colour follows the place
  // in the list and not the content.
  EXPECT_EQ(Row(9)->scoreComponents.lb_score->GetColor(), records->scoreList->bottomColor);
}

// The stored stamp is a wall clock already: the row shows it as it stands in
// every zone, the same as gmtime_r breaks it down.
TEST(RecordDates, ShowTheStoredWallClockWhateverTheLocalZone) {
  // Most stamps stand at midnight or within a minute of it, so a zone shift in one direction or
  // the other would change the day, and for the first two the year as well.
  const std::int64_t stamps[] = {
      1798761599,  // 2026-12-31 23:59:59, the last minute of a year
      1798761600,  // 2027-01-01 00:00:00
      1782863940,  // 2026-06-30 23:59:00, just before midnight
      1782864000,  // 2026-07-01 00:00:00
      1709251199,  // 2024-02-29 23:59:59, a leap day
      0,
  };
  // Seconds are cut off, not rounded: 23:59:59 reads 23:59.
  const char* expected[] = {"2026/12/31  23:59", "2027/01/01  00:00", "2026/06/30  23:59",
                            "2026/07/01  00:00", "2024/02/29  23:59", "1970/01/01  00:00"};
  // The text is copied because the pointer from getenv may no longer hold once setenv changes the
  // variable. The pointer itself is used later only to tell an unset TZ from one that was set.
  const char* oldTz = std::getenv("TZ");
  const std::string saved = oldTz ? oldTz : "";
  // POSIX zone strings count westward, so the signs look reversed: XST-14 is 14 hours ahead of
  // UTC, YST12 is 12 hours behind and ZST-5:30 is five and a half ahead.
  for (const char* tz : {"UTC0", "XST-14", "YST12", "ZST-5:30"}) {
    setenv("TZ", tz, 1);
    // Makes the C library take up the new TZ value.
    tzset();
    for (std::size_t i = 0; i < std::size(stamps); ++i) {
      EXPECT_EQ(RecordDateText(stamps[i]), expected[i]) << tz << " " << stamps[i];
      const std::time_t t = static_cast<std::time_t>(stamps[i]);
      std::tm tm{};
      // gmtime_r breaks the stamp down in UTC whatever TZ says, which gives a second check that
      // does not lean on the table above.
      ASSERT_NE(gmtime_r(&t, &tm), nullptr);
      char buf[32];
      std::strftime(buf, sizeof buf, "%Y/%m/%d  %H:%M", &tm);
      EXPECT_EQ(RecordDateText(stamps[i]), buf) << tz;
    }
  }
  if (oldTz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // Without this call the C library could go on using the last zone of the loop in later tests.
  tzset();
}

// 23 cards: scores, cards 1-10, 11-20, 21-23 with the other rows hidden, scores again.
TEST_F(InfoScreens, TwentyThreeCardsPageByTenAndComeBackToTheScores) {
  const SpellCardCatalog::KeyList& normal = SpellCardCatalog::normalList;
  // Cutting the list to 23 keys fixes the pages at 10, 10 and 3, however many cards the catalogue
  // has. The catalogue's list must hold at least 23, since the range reads that far.
  SpellCardCatalog::KeyList keys(normal.begin(), normal.begin() + 23);
  PlayerSaveData save;
  // Captures come before plays, in the same order as on the row: 2 and 5 read as 2/5.
  auto card = [](const std::string& key, int captures, int plays) {
    SpellPlayInfoData d;
    d.planeType = 0;
    d.gameRank = 1;
    d.spellID = key;
    d.bonusCount = captures;
    d.playCount = plays;
    return d;
  };
  save.spellInfos = {card(keys[0], 2, 5), card(keys[1], 0, 3), card(keys[21], 1, 1)};
  Start(InputSourceType::Keyboard, save);
  // Set before the screen opens, so the first page already draws on the short list. Without the
  // spelled-out return type the lambda would return a copy instead of the list itself.
  records->cardIds = [&keys](GameRank, PlayerCharacter) -> const SpellCardCatalog::KeyList& { return keys; };
  OpenFromTitle("btn_playerdata");
  ASSERT_EQ(records->GetListMode(), Qvn_PlayerDataMenuCtrl::ListMode::Score);

  struct Page {
    int first;  // the number of the first card, 0 for the scores
    int shown;
  };
  for (const Page page : {Page{1, 10}, Page{11, 10}, Page{21, 3}, Page{0, 10}}) {
    // Counted afresh before each press, so the check stays at one sound per page turn whatever was
    // played earlier.
    const int okBefore = sounds.Count("se_ok00");
    Press(KeyCode::Z);
    EXPECT_EQ(sounds.Count("se_ok00"), okBefore + 1);
    const bool scores = page.first == 0;
    EXPECT_EQ(records->GetListMode(),
              scores ? Qvn_PlayerDataMenuCtrl::ListMode::Score : Qvn_PlayerDataMenuCtrl::ListMode::SpellCard)
        << page.first;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(RowShown(i), i < page.shown) << page.first << " row " << i;
      // Hidden rows have nothing to compare, and score rows keep their number in a different
      // label.
      if (i >= page.shown || scores) continue;
      EXPECT_EQ(TextOf(Row(i)->spellComponents.lb_index), std::to_string(page.first + i));
    }
  }
  // Captured twice of five: cyan; tried but never captured: grey; never met: question marks.
  Press(KeyCode::Z);
  const auto& first = Row(0)->spellComponents;
  EXPECT_EQ(TextOf(first.lb_spellName), SpellCardCatalog::GetSpellCardTitle(keys[0], GameRank::Normal));
  EXPECT_EQ(TextOf(first.lb_spellPlayInfo), "2/5");
  EXPECT_EQ(first.lb_spellPlayInfo->GetColor(), Qvn_PlayerData_ScoreItem::kCapturedColor);
  const auto& second = Row(1)->spellComponents;
  EXPECT_EQ(TextOf(second.lb_spellPlayInfo), "0/3");
  EXPECT_EQ(second.lb_spellName->GetColor(), Qvn_PlayerData_ScoreItem::kNotCapturedColor);
  EXPECT_EQ(TextOf(Row(2)->spellComponents.lb_spellName), "？？？？？？？？？");
  // Two more presses lead from cards 1-10 past 11-20 to 21-23. The second row there is 21 + 1 =
  // 22, which is keys[21] in the list that counts from 0.
  Press(KeyCode::Z);
  Press(KeyCode::Z);
  EXPECT_EQ(TextOf(Row(1)->spellComponents.lb_spellPlayInfo), "1/1");  // card 22
}

TEST_F(InfoScreens, KeysWrapCharactersAndDifficultiesAndEachChangeShowsTheScores) {
  Start(InputSourceType::Keyboard);
  OpenFromTitle("btn_playerdata");
  struct Step {
    KeyCode key;
    PlayerCharacter character;
    GameRank rank;
  };
  // Each step starts from where the one before ended, so the order of the table matters. Left and
  // Right change the character and leave the difficulty alone; Up and Down do the reverse.
  const Step steps[] = {
      {KeyCode::LeftArrow, PlayerCharacter::Wenla, GameRank::Normal},   // 0 back to 3
      {KeyCode::RightArrow, PlayerCharacter::Velda, GameRank::Normal},  // 3 on to 0
      {KeyCode::RightArrow, PlayerCharacter::Taskel, GameRank::Normal},
      {KeyCode::UpArrow, PlayerCharacter::Taskel, GameRank::Easy},
      {KeyCode::UpArrow, PlayerCharacter::Taskel, GameRank::Extra},  // from Easy, previous is Extra
      {KeyCode::UpArrow, PlayerCharacter::Taskel, GameRank::Lunatic},
      {KeyCode::DownArrow, PlayerCharacter::Taskel, GameRank::Extra},
      {KeyCode::DownArrow, PlayerCharacter::Taskel, GameRank::Easy},  // from Extra, next is Easy
  };
  for (const Step& s : steps) {
    Press(KeyCode::Z);  // to a spell page: the change must bring the scores back
    ASSERT_EQ(records->GetListMode(), Qvn_PlayerDataMenuCtrl::ListMode::SpellCard);
    // Read after the Z press, so the difference below is the sound of the arrow key alone.
    const int selects = sounds.Count("se_select00");
    Press(s.key);
    EXPECT_EQ(records->GetCharacter(), s.character);
    EXPECT_EQ(records->GetDifficulty(), s.rank);
    EXPECT_EQ(records->GetListMode(), Qvn_PlayerDataMenuCtrl::ListMode::Score);
    EXPECT_EQ(sounds.Count("se_select00"), selects + 1);
    EXPECT_EQ(SelectedName(), "btn_close");  // no key reaches the title behind
  }
  // X: back to the title at once, on the records button, the header gone.
  Press(KeyCode::X);
  EXPECT_EQ(sounds.Count("se_cancel00"), 1);
  EXPECT_EQ(SelectedName(), "btn_playerdata");
  EXPECT_FALSE(title->AcceptsInput());  // fading out
  Seconds(0.6);
  EXPECT_FALSE(records->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(title->AcceptsInput());
  EXPECT_EQ(title->menuTitleCtrl->currentTitle, Qvn_MenuTitleType::None);
  // Each opening starts at the first character, Normal, the scores.
  OpenFromTitle("btn_playerdata");
  // The screen was left on Taskel and Easy, so these values prove a fresh start and not a
  // leftover.
  EXPECT_EQ(records->GetCharacter(), PlayerCharacter::Velda);
  EXPECT_EQ(records->GetDifficulty(), GameRank::Normal);
}

TEST_F(InfoScreens, OnTheTouchSchemeTheArrowsSwitchAndBackDoWhatTheKeysDo) {
  Start(InputSourceType::VirtualButton);
  eng::GameObject* root = records->GetGameObject();
  // The line of key hints is for the keyboard and stays hidden on this scheme.
  EXPECT_FALSE(Find(root, "lb_keys")->ActiveInHierarchy());
  // The title's button gets two taps with a pause between them, while the buttons of the opened
  // screen below act on a single one.
  Tap(Find(title->menuButtonCtrl->GetGameObject(), "btn_playerdata"));
  Seconds(0.3);
  Tap(Find(title->menuButtonCtrl->GetGameObject(), "btn_playerdata"));
  Seconds(1.2);
  ASSERT_TRUE(root->ActiveSelf());
  Tap(Find(root, "btn_NameRight"));
  EXPECT_EQ(records->GetCharacter(), PlayerCharacter::Taskel);
  // Two steps left from Taskel pass Velda at 0 and wrap round to Wenla at 3.
  Tap(Find(root, "btn_NameLeft"));
  Tap(Find(root, "btn_NameLeft"));
  EXPECT_EQ(records->GetCharacter(), PlayerCharacter::Wenla);
  Tap(Find(root, "btn_RankRight"));
  EXPECT_EQ(records->GetDifficulty(), GameRank::Hard);
  // From Hard, two steps left go over Normal to Easy.
  Tap(Find(root, "btn_RankLeft"));
  Tap(Find(root, "btn_RankLeft"));
  EXPECT_EQ(records->GetDifficulty(), GameRank::Easy);
  Tap(Find(root, "btn_Switch"));
  EXPECT_EQ(records->GetListMode(), Qvn_PlayerDataMenuCtrl::ListMode::SpellCard);
  Tap(Find(root, "btn_back"));
  Seconds(0.6);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(SelectedName(), "btn_playerdata");
}

// ---- the manual ----

TEST_F(InfoScreens, EachTabShowsItsPageAloneAndTheArrowsWalkTheTabs) {
  Start(InputSourceType::Keyboard);
  OpenFromTitle("btn_manual");
  ASSERT_TRUE(manual->GetGameObject()->ActiveSelf());
  const auto& pages = Qvn_ManualMenuCtrl::TabPages();
  // Each entry of the tab table needs its page object; the loop below indexes the table and
  // expects a page for every entry.
  ASSERT_EQ(manual->contentObjects.size(), pages.size());
  // Gathers all active pages instead of asking for one, so an old page left on beside the right
  // one fails the comparison too.
  const auto shownPages = [this] {
    std::vector<std::string> shown;
    for (const auto& ref : manual->contentObjects)
      if (ref->ActiveSelf()) shown.push_back(ref->GetName());
    return shown;
  };
  // Right along the row, one page each; the last tab keeps the selection.
  for (std::size_t i = 0; i < pages.size() + 1; ++i) {
    // The loop runs one step past the last tab. The minimum holds the expected tab at the end
    // there, so the extra Right press has to change nothing.
    const std::size_t at = std::min(i, pages.size() - 1);
    EXPECT_EQ(SelectedName(), pages[at].first) << i;
    EXPECT_EQ(shownPages(), std::vector<std::string>{pages[at].second}) << i;
    Press(KeyCode::RightArrow);
    Seconds(0.5);  // past the input module's repeat delay
  }
  // The tabs form a single row, so Up and Down have nowhere to go and leave the selection on the
  // last tab.
  for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow}) {
    Press(k);
    Seconds(0.5);
    EXPECT_EQ(SelectedName(), pages.back().first);
  }
  // A tab outside the table leaves the page as it was.
  eng::GameObject* stray = eng::GameObject::Create("btn_Unknown");
  stray->AddComponent<MenuButton>();
  manual->ShowPageForButton(stray->GetComponent<MenuButton>());
  EXPECT_EQ(shownPages(), std::vector<std::string>{pages.back().second});
  // Cancel: the title comes back at once; the next opening starts at the first tab.
  Press(KeyCode::X);
  EXPECT_EQ(SelectedName(), "btn_manual");
  // The title's button already has the selection while the manual is still fading out, hence busy.
  EXPECT_TRUE(manual->IsBusy());
  Seconds(0.6);
  EXPECT_FALSE(manual->GetGameObject()->ActiveSelf());
  OpenFromTitle("btn_manual");
  EXPECT_EQ(SelectedName(), pages.front().first);
  EXPECT_EQ(shownPages(), std::vector<std::string>{pages.front().second});
}

TEST_F(InfoScreens, OnTheTouchSchemeATapTurnsThePageAndBackLeaves) {
  Start(InputSourceType::VirtualButton);
  // Opened directly instead of through the title. The lambda is the back action and puts the
  // selection on the title's manual button, as there is no key press here to have chosen it.
  manual->Open([this] { title->menuButtonCtrl->SelectByName("btn_manual", false); });
  Seconds(0.6);
  eng::GameObject* root = manual->GetGameObject();
  Tap(Find(root, "btn_AboutItem"));
  // Checking that the tapped page is on would not be enough: a second page could still lie over
  // it, so one other page is checked to be off.
  EXPECT_TRUE(Find(root, "content_AboutItem")->ActiveSelf());
  EXPECT_FALSE(Find(root, "content_GameControl")->ActiveSelf());
  Tap(Find(root, "btn_back"));
  Seconds(0.6);
  EXPECT_FALSE(root->ActiveSelf());
}

// What the screens say has to fit where it stands: every page of the manual,
// every tab caption, the longest spell card title in its row.
TEST_F(InfoScreens, TheTextsFitTheirBoxes) {
  Start(InputSourceType::Keyboard);
  // The manual is switched on by hand and its pages one after another without switching any off,
  // since the boxes are measured and not looked at.
  manual->GetGameObject()->SetActive(true);
  for (const auto& ref : manual->contentObjects) {
    ref->SetActive(true);
    auto* body = Find(ref.Get(), "lb_body")->GetComponent<eng::Text>();
    const float height = body->GetRectTransform()->GetRect().Size().y;
    // The preferred height is the room the whole text wants; above the height of the box, lines
    // would be lost or spill out.
    EXPECT_LE(body->PreferredSize().y, height) << ref->GetName();
  }
  for (const auto& [tab, page] : Qvn_ManualMenuCtrl::TabPages()) {
    auto* caption = Find(Find(manual->GetGameObject(), tab), "caption")->GetComponent<eng::Text>();
    // Overflow stops the caption from wrapping, so its preferred width is that of the whole line.
    // Ten units of the box must stay free beside it.
    caption->SetHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
    EXPECT_LE(caption->PreferredSize().x, caption->GetRectTransform()->GetRect().Size().x - 10) << tab;
  }
  records->Open({});
  eng::Text* name = records->scoreList->Row(0)->spellComponents.lb_spellName.Get();
  const float width = name->GetRectTransform()->GetRect().Size().x;
  // One label in row 0 takes each title in turn, so all are measured with the font and width of
  // the real row. Both difficulties are tried because the title lookup takes the difficulty as
  // well as the key.
  for (const std::string& key : SpellCardCatalog::AllKeys())
    for (GameRank r : {GameRank::Normal, GameRank::Hard}) {
      name->SetText(SpellCardCatalog::GetSpellCardTitle(key, r));
      EXPECT_LE(name->PreferredSize().x, width) << key;
    }
}

// ---- the title's quit button by platform ----

// An iPhone app is never quit from inside: seven buttons slide in, and a
// cancel on the title plays its sound and leaves the selection where it was.
class TitleQuitByPlatform : public InfoScreens, public ::testing::WithParamInterface<PlatformType> {};

TEST_P(TitleQuitByPlatform, OnlyAnIPhoneTitleHasNoQuitButton) {
  // The platform has to be set before Start, which builds and shows the title. It goes back to
  // Unknown straight after, so that a failure further down cannot carry it into another test.
  GameSystem::platformType = GetParam();
  Start(InputSourceType::Keyboard);
  GameSystem::platformType = PlatformType::Unknown;
  const bool iPhone = GetParam() == PlatformType::iOS;
  int active = 0;
  // The quit button stays in the list even where it is hidden, so the size of the list would not
  // tell the platforms apart; the active flags do.
  for (const auto& b : title->menuButtonCtrl->buttons) active += b->GetGameObject()->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, iPhone ? 7 : 8);
  EXPECT_EQ(title->menuButtonCtrl->Find("btn_quit")->GetGameObject()->ActiveSelf(), !iPhone);
  EXPECT_EQ(SelectedName(), "btn_gamestart");
  Press(KeyCode::X);
  EXPECT_EQ(sounds.Count("se_cancel00"), 1);
  // The sound plays in both cases. With a quit button the cancel moves the selection onto it;
  // without one the selection stays on the start button.
  EXPECT_EQ(SelectedName(), iPhone ? "btn_gamestart" : "btn_quit");
}

// iOS is the case of seven buttons; Android and Windows both stand for the case of eight.
INSTANTIATE_TEST_SUITE_P(Platforms, TitleQuitByPlatform,
                         ::testing::Values(PlatformType::iOS, PlatformType::Android, PlatformType::Windows),
                         [](const auto& info) {
                           // The default branch names the run Windows, so a further platform in
                           // the list needs a case of its own: GoogleTest does not accept the same
                           // name twice in a suite.
                           switch (info.param) {
                             case PlatformType::iOS: return std::string("iPhone");
                             case PlatformType::Android: return std::string("Android");
                             default: return std::string("Windows");
                           }
                         });

}  // namespace
}  // namespace qv
