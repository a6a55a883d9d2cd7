// The title: the intro selecting "btn_gamestart", cancel moving to "btn_quit"
// silently, the Extra start following the save, screens not built yet giving
// the title back at once, the fade to black and the run start, and a hide in
// the middle of the intro leaving nothing busy or pending.

#include "menus/title_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/character_select_menu.h"
#include "menus/rank_select_menu.h"
#include "presentation/menu_widgets.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using testing::SoundLog;

// Builds a small title by hand: the button column and the black mask, with no other screens
// attached. A click that leads to another screen therefore meets an absent one. Sounds go to a
// log, and the run start is replaced by a counter.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundEffects::Install(&sounds);
    InputSettings::inputSource = InputSourceType::Keyboard;  // the cursor sound is audible
    // These hooks are static and capture this fixture, so TearDown has to clear them. Left in
    // place, they would point to a destroyed object when the next test runs.
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = [this] { return extraUnlocked; };
    Qvn_Panel_MainMenu::startGame = [this] { ++starts; };
    auto* c = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    c->AddComponent<eng::Canvas>();
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    // Lives until the end of SetUp, so it spans the building of the hierarchy, the panel's fields
    // being filled in and the panel being switched off.
    eng::ActivationBatch batch;
    eng::GameObject* panelGo = Rect("Qvn_Panel_MainMenu", c);
    eng::GameObject* column = Rect("column", panelGo);
    auto* col = column->AddComponent<Qvn_MainMenuButtonCtrl>();
    for (const char* name : {"btn_gamestart", "btn_extrastart", "btn_practice", "btn_replay", "btn_playerdata",
                             "btn_manual", "btn_option", "btn_quit"}) {
      // The object names matter: Find looks the buttons up by them, and Selected returns them for
      // the comparisons.
      eng::GameObject* b = Rect(name, column);
      b->AddComponent<MyButton>()->SetTargetGraphic(b->AddComponent<eng::Image>());
      b->AddComponent<MenuButton>();
      Rect("pos_cursor", b);
    }
    eng::GameObject* maskGo = Rect("topBlackMask", panelGo);
    auto* mask = maskGo->AddComponent<eng::Image>();
    mask->SetColor(eng::Color::Black());
    maskGo->SetActive(false);
    panel = panelGo->AddComponent<Qvn_Panel_MainMenu>();
    panel->menuButtonCtrl = col;
    panel->topBlackMask = mask;
    // The panel starts hidden, so that Show in each test is what begins the intro.
    panelGo->SetActive(false);
  }
  void TearDown() override {
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
    // The input source, rank, stage and practice flag are static too, and go back to fixed values
    // so that the order of the tests does not matter.
    InputSettings::inputSource = InputSourceType::VirtualButton;
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = nullptr;
    Qvn_Panel_MainMenu::startGame = nullptr;
    GameContext::gameRank = GameRank::Normal;
    GameContext::startStage = 1;
    GameContext::isPracticeMode = false;
  }
  static eng::GameObject* Rect(const char* name, eng::GameObject* parent) {
    auto* g = eng::GameObject::CreateWithTransform<eng::RectTransform>(name);
    g->GetTransform()->SetParent(parent->GetTransform(), false);
    return g;
  }
  // Turns seconds into frames at 60 per second. Adding 0.5 rounds to the nearest frame, where a
  // plain cast would cut off: 1.81 s is 108.6 and becomes 109 frames.
  void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Gives an empty string when nothing is selected, so tests can compare without a null check.
  std::string Selected() const {
    eng::GameObject* go = eng::EventSystem::current()->currentSelectedGameObject();
    return go ? go->GetName() : std::string();
  }
  MenuButton* Button(const char* name) const { return panel->menuButtonCtrl->Find(name); }
  void ShowAndSettle() {
    panel->Show();
    Seconds(2.0);
  }

  // Declared first, so it is destroyed last, after the other members.
  eng::EngineTestScope engine;
  SoundLog sounds;
  Qvn_Panel_MainMenu* panel = nullptr;
  bool extraUnlocked = false;
  int starts = 0;
};

TEST_F(TitleTest, IntroSelectsGameStartSilentlyAfterTheSlide) {
  panel->Show();
  EXPECT_FALSE(panel->AcceptsInput());
  // The intro waits 1.0 s and then slides for 0.86 s. This stops 0.05 s short of the end, and the
  // next 0.1 s steps across it.
  Seconds(1.0 + 0.86 - 0.05);
  EXPECT_EQ(Selected(), "");
  Seconds(0.1);
  EXPECT_EQ(Selected(), "btn_gamestart");
  EXPECT_TRUE(panel->AcceptsInput());
  EXPECT_EQ(sounds.Count("se_select00"), 0);
}

TEST_F(TitleTest, CancelMovesToQuitSilentlyAndDoesNothingOnQuit) {
  ShowAndSettle();
  Button("btn_gamestart")->onCancel(Button("btn_gamestart"));
  EXPECT_EQ(Selected(), "btn_quit");
  // Comparing the whole list shows that the cancel sound played once and that moving the selection
  // added nothing.
  EXPECT_EQ(sounds.played, std::vector<std::string>{"se_cancel00"}) << "no cursor sound";
  Button("btn_quit")->onCancel(Button("btn_quit"));
  EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(TitleTest, ExtraStartFollowsTheSaveAtEachShowing) {
  ShowAndSettle();
  EXPECT_FALSE(Button("btn_extrastart")->IsInteractable());
  extraUnlocked = true;
  // The flag has changed while the title is up, but the test looks at the button only after a new
  // Show, which is when the save is asked again.
  panel->Hide();
  ShowAndSettle();
  EXPECT_TRUE(Button("btn_extrastart")->IsInteractable());
}

TEST_F(TitleTest, AbsentScreenGivesTheTitleBackAtOnce) {
  ShowAndSettle();
  for (const char* name : {"btn_manual", "btn_replay", "btn_option", "btn_playerdata"}) {
    Button(name)->Select();
    Button(name)->onClick(Button(name));
    EXPECT_FALSE(panel->AcceptsInput()) << name << ": blinking";
    // Long enough for the blink to end. Only then does the click find no screen to open and hand
    // input back, with the same button selected.
    Seconds(0.6);
    EXPECT_TRUE(panel->AcceptsInput()) << name;
    EXPECT_EQ(Selected(), name);
  }
}

TEST_F(TitleTest, FadeIsBlackAtAbout0867AndStartsTheRunAt13) {
  ShowAndSettle();
  GameContext::gameRank = GameRank::Hard;
  // A stage left over from elsewhere, to show that the choice below overwrites it when not in
  // practice.
  GameContext::startStage = 4;
  panel->OnPlaneChosen(PlayerCharacter::Taskel);
  EXPECT_EQ(PlayerStatus::character, PlayerCharacter::Taskel);
  EXPECT_EQ(GameContext::startStage, 1) << "a normal run always starts at 1";
  EXPECT_FALSE(panel->AcceptsInput());
  eng::Image* mask = panel->topBlackMask.Get();
  // The waits add up from the choice: 0.8 s is not yet black, 0.9 s is, at 1.25 s no run has
  // started, and at 1.35 s exactly one has.
  Seconds(0.8);
  EXPECT_LT(mask->GetColor().a, 1.0f);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(mask->GetColor().a, 1.0f);
  Seconds(0.35);  // 1.25 s
  EXPECT_EQ(starts, 0);
  Seconds(0.1);
  EXPECT_EQ(starts, 1);

  GameContext::gameRank = GameRank::Extra;
  panel->OnPlaneChosen(PlayerCharacter::Velda);
  // The stage is written within the call itself, so no frames are needed before reading it.
  EXPECT_EQ(GameContext::startStage, 100);

  // Practice keeps the stage its stage choice wrote.
  GameContext::gameRank = GameRank::Hard;
  GameContext::isPracticeMode = true;
  GameContext::startStage = 4;
  panel->OnPlaneChosen(PlayerCharacter::Velda);
  EXPECT_EQ(GameContext::startStage, 4);
}

TEST_F(TitleTest, HidingMidIntroLeavesNothingBusyOrPending) {
  for (double at : {0.5, 1.3}) {  // before the slide, during it
    panel->Show();
    Seconds(at);
    panel->Hide();
    EXPECT_TRUE(panel->AcceptsInput()) << at;
    // Longer than the whole 1.86 s intro, so a timer that survived the hide would have fired and
    // selected a button by now.
    Seconds(2.0);
    EXPECT_EQ(Selected(), "") << at << ": no selection on a hidden panel";
    EXPECT_TRUE(panel->AcceptsInput()) << at;
  }
  // Hidden during the fade: the run does not start a second time later.
  ShowAndSettle();
  panel->OnPlaneChosen(PlayerCharacter::Velda);
  Seconds(0.5);
  panel->Hide();
  EXPECT_TRUE(panel->AcceptsInput());
  // 0.5 s and 1.0 s make 1.5 s since the choice, past the 1.3 s at which the run would have
  // started.
  Seconds(1.0);
  EXPECT_EQ(starts, 0);
}

}  // namespace
}  // namespace qv
