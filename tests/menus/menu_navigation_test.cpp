// Keys never leave the open screen: every title screen and every in-game
// menu with its yes/no box, walked through the game's UI root and the menu
// input module, each arrow and cancel key pressed from each of its controls.
// On the touch scheme a pointer alone walks the run set-up and back out, and
// leaves every in-game menu; the keyboard scheme never shows the on-screen
// back and arrow controls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_settings.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/character_select_menu.h"
#include "menus/my_standalone_input_module.h"
#include "menus/option_menu.h"
#include "menus/panel_virtual_button.h"
#include "menus/rank_select_menu.h"
#include "menus/stage_select_menu.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "menus/touch_controls_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/hud.h"
#include "presentation/hud_links.h"
#include "presentation/menu_widgets.h"
#include "presentation/pause_menus.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/menu_input.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using eng::KeyCode;

using testing::MenuInputLatch;

// Walks up the parents starting with the object itself, so an object counts as under itself. A
// null object skips the loop and gives false.
bool IsUnder(const eng::GameObject* go, const eng::GameObject* root) {
  for (const eng::Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent())
    if (t->GetGameObject() == root) return true;
  return false;
}

class MenuNavigationTest : public ::testing::TestWithParam<InputSourceType> {
 protected:
  void SetUp() override {
    // The scheme has to be set before the UI is built and shown, since it decides which on-screen
    // controls appear.
    InputSettings::inputSource = GetParam();
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    VirtualButtonState::Reset();
    MenuInput::horizontal = {};
    GameContext::gameRank = GameRank::Normal;
    GameContext::isRecordingReplay = true;
    GameContext::isReplay = false;
    // Reports an Extra stage as unlocked, so that the tests can open the Extra difficulty without
    // a save.
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = [] { return true; };
    // Starting, quitting and the in-game links only raise counters, so a test can prove that a
    // walk through the menus set none of them off.
    Qvn_Panel_MainMenu::startGame = [this] { ++starts; };
    Qvn_Panel_MainMenu::quitGame = [this] { ++quits; };
    HudLinks::restartGame.Add([this] { ++restarts; });
    HudLinks::returnToTitle.Add([this] { ++toTitle; });
    HudLinks::continueGame.Add([this] { ++continues; });
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      title = BuildTitlePanels(root.titleLayer);
      touch = BuildTouchControls(root.touchLayer);
    });
    eng::GameObject::Create("latch")->AddComponent<MenuInputLatch>();
    engine.Frame();
    ui.manager->ShowPanel(title);
    // The tests count on the title having settled and holding a selection after this wait; the
    // same 2.3 s follow every Hide and Show.
    Seconds(2.3);
  }
  void TearDown() override {
    // Running tweens go first, before the state their callbacks could still touch is cleared.
    eng::TweenManager::KillAll();
    // These functions and the link listeners below capture this fixture. They are static and
    // outlive it, so leaving them set would let a later test call into a destroyed object.
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = nullptr;
    Qvn_Panel_MainMenu::startGame = nullptr;
    Qvn_Panel_MainMenu::quitGame = nullptr;
    HudLinks::restartGame.Clear();
    HudLinks::returnToTitle.Clear();
    HudLinks::continueGame.Clear();
    GameContext::isRecordingReplay = false;
    GameContext::isReplay = false;
    GameContext::gameRank = GameRank::Normal;
    // SetUp does not set practice mode or the start stage, so this is the one place that undoes
    // what the practice test leaves in them.
    GameContext::isPracticeMode = false;
    GameContext::startStage = 1;
    InputSettings::inputSource = InputSourceType::VirtualButton;
    VirtualButtonState::Reset();
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    GameSettings::ResetForTesting();  // the options' left and right change them
  }

  void Seconds(double s) { testing::RunSeconds(engine, s); }
  void Press(KeyCode k) { testing::TapKey(engine, input, k); }
  eng::GameObject* Selected() const { return ui.manager->GetEventSystem()->currentSelectedGameObject(); }
  // No selection gives an empty name, so a failed comparison prints a readable message instead of
  // reading through a null pointer.
  std::string SelectedName() const {
    eng::GameObject* go = Selected();
    return go ? go->GetName() : std::string();
  }

  eng::GameObject* Column() const { return title->menuButtonCtrl->GetGameObject(); }
  eng::GameObject* RankMenu() const { return title->rankSelectMenuCtrl->GetGameObject(); }
  eng::GameObject* ExtraMenu() const { return title->rankExtraSelectMenuCtrl->GetGameObject(); }
  eng::GameObject* Carousel() const { return title->characterSelectMenuCtrl->GetGameObject(); }
  eng::GameObject* PracticeStages() const { return title->stageSelectMenuCtrl->GetGameObject(); }
  eng::GameObject* Options() const { return title->optionMenuCtrl->GetGameObject(); }

  // The selection is one of the open screen's own controls: shown, able to
  // take the selection and, on the title column, not parked off screen.
  ::testing::AssertionResult SelectionOn(const eng::GameObject* screen) const {
    // The conditions run from the basic to the particular and the first one that fails names
    // itself. The null check has to come first, as the later messages use the object's name.
    eng::GameObject* go = Selected();
    if (!go) return ::testing::AssertionFailure() << "nothing selected";
    const std::string name = go->GetName();
    if (!IsUnder(go, screen)) return ::testing::AssertionFailure() << name << " is on another screen";
    if (!go->ActiveInHierarchy()) return ::testing::AssertionFailure() << name << " is hidden";
    const auto* s = go->GetComponent<eng::Selectable>();
    if (!s || !s->IsInteractable()) return ::testing::AssertionFailure() << name << " is not interactable";
    // Only the title column is checked for position: its buttons rest at an anchored position of
    // zero, and any other value means the button has been moved away.
    if (IsUnder(go, Column()) &&
        static_cast<eng::RectTransform*>(go->GetTransform())->GetAnchoredPosition() != eng::Vec2(0.0f))
      return ::testing::AssertionFailure() << name << " is parked";
    return ::testing::AssertionSuccess();
  }

  // By the keys, from the title column: Z on a title button, Z on Normal.
  void OpenFromTitle(const char* button) {
    // Selects the button directly rather than by arrow keys, so opening a screen does not depend
    // on the navigation under test.
    title->menuButtonCtrl->SelectByName(button, false);
    Seconds(0.3);  // past the tap guard that follows a selection
    Press(KeyCode::Z);
    Seconds(1.5);
  }
  void OpenCarousel() {
    OpenFromTitle("btn_gamestart");
    // The difficulty screen opens with Normal selected, so a second Z is enough to reach the
    // characters.
    Press(KeyCode::Z);
    Seconds(1.5);
  }
  // Practice on Normal, the carousel's OK: the stage choice (no save here, so
  // only its first entry is open).
  void OpenPracticeStages() {
    // Three confirmations in a row: the title button, Normal, then the OK button of the carousel.
    // Each wait lets the next screen take over before the next key.
    OpenFromTitle("btn_practice");
    Press(KeyCode::Z);
    Seconds(1.5);
    Press(KeyCode::Z);
    Seconds(1.0);
  }

  // Screen coordinates of a control's centre (the window is half the canvas).
  eng::Vec2 ScreenOf(const eng::GameObject* go) const {
    return eng::RectTransformUtility::WorldToScreenPoint(ui.manager->GetUICamera(), go->GetTransform()->GetPosition());
  }
  static eng::GameObject* Find(const eng::GameObject* root, std::string_view name) {
    return testing::FindBelow(root, name);
  }
  // The mouse as one finger: down for a few frames, then up.
  void Tap(const eng::GameObject* go) {
    // A fatal assertion in a helper leaves only the helper. A missing control is thus reported
    // without a crash, but the calling test goes on.
    ASSERT_NE(go, nullptr);
    // A control's position is in world space, so it goes through the UI camera to give the window
    // point that the scripted pointer needs.
    const eng::Vec2 at = ScreenOf(go);
    testing::TapAt(engine, input, at);
  }

  // The first member is constructed first and destroyed last, so the engine is there for the whole
  // life of the input and the fields below.
  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  UIRoot ui;
  Qvn_Panel_MainMenu* title = nullptr;
  Panel_VirtualButton* touch = nullptr;
  int starts = 0, quits = 0, restarts = 0, toTitle = 0, continues = 0;
};

const std::vector<KeyCode> kArrows = {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow};
const std::vector<KeyCode> kCancels = {KeyCode::X, KeyCode::Escape};

std::string KeyName(KeyCode k) {
  switch (k) {
    case KeyCode::UpArrow: return "Up";
    case KeyCode::DownArrow: return "Down";
    case KeyCode::LeftArrow: return "Left";
    case KeyCode::RightArrow: return "Right";
    case KeyCode::X: return "X";
    case KeyCode::Escape: return "Escape";
    default: return "key";
  }
}

TEST_P(MenuNavigationTest, EachArrowFromEachTitleControlKeepsTheSelectionOnItsScreen) {
  struct Screen {
    const char* name;
    std::function<void()> open;
    std::function<eng::GameObject*()> root;
  };
  // Each open function starts from the title column. The roots are functions too, so they are
  // looked up only after the screen has been opened.
  const std::vector<Screen> screens = {
      {"title", [] {}, [this] { return Column(); }},
      {"difficulty", [this] { OpenFromTitle("btn_gamestart"); }, [this] { return RankMenu(); }},
      {"Extra difficulty", [this] { OpenFromTitle("btn_extrastart"); }, [this] { return ExtraMenu(); }},
      {"character", [this] { OpenCarousel(); }, [this] { return Carousel(); }},
      {"practice stage", [this] { OpenPracticeStages(); }, [this] { return PracticeStages(); }},
      {"options", [this] { OpenFromTitle("btn_option"); }, [this] { return Options(); }},
  };
  for (const Screen& screen : screens) {
    // Hiding and showing the title returns to its column from whatever screen the previous entry
    // left open.
    title->Hide();
    title->Show();
    Seconds(2.3);
    screen.open();
    eng::GameObject* root = screen.root();
    // Proves that the screen really opened; otherwise the presses below would be judged against
    // the wrong root.
    ASSERT_TRUE(SelectionOn(root)) << screen.name;
    std::vector<MenuButton*> controls;
    root->GetComponentsInChildren(controls, false);
    ASSERT_FALSE(controls.empty()) << screen.name;
    for (MenuButton* from : controls) {
      if (!from->IsInteractable()) continue;  // a closed entry never holds the selection
      for (KeyCode key : kArrows) {
        // Selected anew before each key, because the arrow before may have moved the selection.
        // Every control thus meets all four arrows: five open entries would make 20 presses.
        from->Select();
        Seconds(0.2);
        Press(key);
        Seconds(0.2);
        EXPECT_TRUE(SelectionOn(root)) << screen.name << ": " << KeyName(key) << " from "
                                       << from->GetGameObject()->GetName();
      }
    }
  }
  EXPECT_EQ(quits, 0);
}

// Cancel steps back one screen, or on the title moves to "btn_quit"; the
// selection then sits on the screen it lands on.
// The cancel keys go the same way on both schemes: the default one is enough.
class TitleCancelTest : public MenuNavigationTest {};

TEST_P(TitleCancelTest, CancelFromEachTitleControlLandsOnTheScreenOneStepBack) {
  struct Case {
    const char* screen;
    std::function<void()> open;
    std::function<eng::GameObject*()> root;
    std::function<eng::GameObject*()> back;
    const char* reselected;
  };
  // Each row gives the way in, the screen that cancel is pressed on, the screen it should land on
  // and the button that should be selected there. For the title both screens are the column, as
  // cancel only moves the selection.
  const std::vector<Case> cases = {
      {"title", [] {}, [this] { return Column(); }, [this] { return Column(); }, "btn_quit"},
      {"difficulty", [this] { OpenFromTitle("btn_gamestart"); }, [this] { return RankMenu(); },
       [this] { return Column(); }, "btn_gamestart"},
      {"Extra difficulty", [this] { OpenFromTitle("btn_extrastart"); }, [this] { return ExtraMenu(); },
       [this] { return Column(); }, "btn_extrastart"},
      {"character", [this] { OpenCarousel(); }, [this] { return Carousel(); }, [this] { return RankMenu(); }, "Normal"},
      {"practice stage", [this] { OpenPracticeStages(); }, [this] { return PracticeStages(); },
       [this] { return Carousel(); }, "btn_ok"},
      {"options", [this] { OpenFromTitle("btn_option"); }, [this] { return Options(); }, [this] { return Column(); },
       "btn_option"},
  };
  for (const Case& c : cases) {
    // Names are kept instead of pointers, and each control is looked up again by name once its
    // screen has been reopened.
    std::vector<std::string> names;
    {
      title->Hide();
      title->Show();
      Seconds(2.3);
      c.open();
      std::vector<MenuButton*> controls;
      c.root()->GetComponentsInChildren(controls, false);
      for (MenuButton* b : controls)
        if (b->IsInteractable()) names.push_back(b->GetGameObject()->GetName());
    }
    for (const std::string& from : names) {
      for (KeyCode key : kCancels) {
        // Cancel leaves the screen, so the whole way in is walked again for every control and
        // every cancel key.
        title->Hide();
        title->Show();
        Seconds(2.3);
        c.open();
        eng::GameObject* go = Find(c.root(), from);
        ASSERT_NE(go, nullptr) << from;
        go->GetComponent<MenuButton>()->Select();
        Seconds(0.2);
        Press(key);
        Seconds(1.5);
        EXPECT_TRUE(SelectionOn(c.back())) << c.screen << ": " << KeyName(key) << " from " << from;
        // Being somewhere on the right screen is not enough: the player must get back the button
        // that led into the screen just left, such as btn_ok after the practice stages.
        EXPECT_EQ(SelectedName(), c.reselected) << c.screen << ": " << KeyName(key) << " from " << from;
        // Confirming what the cancel landed on never quits from a sub-screen.
        if (c.back() != Column()) {
          // Only the character and practice stage rows get here. Landing on the column is left out
          // because Z there could confirm btn_quit, which would be a real quit and spoil the count
          // at the end. The 0.3 s pass the tap guard.
          Seconds(0.3);
          Press(KeyCode::Z);
          Seconds(1.5);
        }
      }
    }
  }
  EXPECT_EQ(quits, 0);
}

// The keys a player mashes, each repeated, from deep in the run set-up back
// to the title column (where X selects quit and Up leaves it again): once the
// title takes input, the selection is on the screen that shows; nothing quits.
TEST_P(MenuNavigationTest, RepeatedKeysInTheRunSetUpNeverStrandTheSelectionOrQuit) {
  OpenCarousel();
  // The failure messages use the zero-based index into this list, so "after key 5" means the first
  // X. The order matters, as each key acts on whatever screen the ones before have left open.
  const std::vector<KeyCode> keys = {KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::UpArrow,    KeyCode::RightArrow,
                                     KeyCode::DownArrow, KeyCode::X,         KeyCode::UpArrow,    KeyCode::UpArrow,
                                     KeyCode::UpArrow,   KeyCode::LeftArrow, KeyCode::Return,     KeyCode::LeftArrow,
                                     KeyCode::LeftArrow, KeyCode::Escape,    KeyCode::DownArrow,  KeyCode::DownArrow,
                                     KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::X,
                                     KeyCode::X,         KeyCode::UpArrow,   KeyCode::Z};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Press(keys[i]);
    Seconds(0.3);
    // A key may have started a screen change, so the check waits up to 240 frames for the title to
    // take input again. A timeout is recorded without ending the test, and the remaining keys are
    // still pressed.
    if (!engine.FramesUntil([this] { return title->AcceptsInput(); }, 240)) {
      ADD_FAILURE() << "still busy after key " << i;
      continue;
    }
    // The open screen is found by which root is active. If none of these three is, the title
    // column must be the one showing.
    eng::GameObject* shown = nullptr;
    for (eng::GameObject* s : {Carousel(), RankMenu(), Options()})
      if (s->ActiveInHierarchy()) shown = s;
    if (!shown) shown = Column();
    EXPECT_TRUE(SelectionOn(shown)) << "after key " << i << " (" << KeyName(keys[i]) << ")";
  }
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(starts, 0);
}

// No on-screen control shows in these menus: one scheme is enough.
class InGameMenuNavigationTest : public MenuNavigationTest {};

TEST_P(InGameMenuNavigationTest, EachArrowAndCancelInTheInGameMenusStaysInTheMenu) {
  struct Case {
    const char* name;
    std::function<void(Panel_PlayUI*)> open;
    std::function<PauseMenuCtrlBase*(Panel_PlayUI*)> menu;
    bool recording;
    bool replay;
  };
  // The recording and replay flags vary along with the menu, because the set of visible buttons
  // can differ, and a hidden button must never receive the selection.
  const std::vector<Case> cases = {
      {"pause", [](Panel_PlayUI* h) { h->OpenPauseMenu(true, true); },
       [](Panel_PlayUI* h) { return h->pauseMenu.Get(); }, true, false},
      {"pause without a recording", [](Panel_PlayUI* h) { h->OpenPauseMenu(true, true); },
       [](Panel_PlayUI* h) { return h->pauseMenu.Get(); }, false, false},
      {"pause at the Extra end", [](Panel_PlayUI* h) { h->OpenPauseMenuWithoutResume(); },
       [](Panel_PlayUI* h) { return h->pauseMenu.Get(); }, true, false},
      {"continue", [](Panel_PlayUI* h) { h->OpenContinueMenu(); },
       [](Panel_PlayUI* h) { return h->pauseMenu_DeadAndContinuePlay.Get(); }, true, false},
      {"continue in a replay", [](Panel_PlayUI* h) { h->OpenContinueMenu(); },
       [](Panel_PlayUI* h) { return h->pauseMenu_DeadAndContinuePlay.Get(); }, false, true},
      {"to be continued", [](Panel_PlayUI* h) { h->OpenToBeContinueMenu(); },
       [](Panel_PlayUI* h) { return h->pauseMenu_ToBeContinue.Get(); }, true, false},
  };
  ui.manager->HidePanel(title);
  Panel_PlayUI* hud = ui.manager->ShowPanel<Panel_PlayUI>();
  ASSERT_NE(hud, nullptr);
  // The four arrows and both cancel keys go through the same loop, since in these menus a cancel
  // must not leave the menu either.
  std::vector<KeyCode> keys = kArrows;
  keys.insert(keys.end(), kCancels.begin(), kCancels.end());
  for (const Case& c : cases) {
    // The flags are set before the menu opens, so that it opens in the state the case describes.
    GameContext::isRecordingReplay = c.recording;
    GameContext::isReplay = c.replay;
    c.open(hud);
    Seconds(1.0);
    PauseMenuCtrlBase* menu = c.menu(hud);
    eng::GameObject* root = menu->btnsRoot->GetGameObject();
    ASSERT_TRUE(SelectionOn(root)) << c.name;
    for (const auto& ref : menu->Buttons()) {
      MenuButton* from = ref.Get();
      // The list also holds buttons that this case does not show; a player could never start from
      // those.
      if (!PauseMenuCtrlBase::IsButtonVisible(from)) continue;
      for (KeyCode key : keys) {
        from->Select();
        Seconds(0.2);
        Press(key);
        Seconds(0.2);
        EXPECT_TRUE(SelectionOn(root)) << c.name << ": " << KeyName(key) << " from "
                                       << from->GetGameObject()->GetName();
      }
    }
    // The next case opens a menu on the same HUD, so this one has to be closed first.
    menu->Close();
  }
  // The counters only ever go up, so a sum of zero means that each of them is zero.
  EXPECT_EQ(restarts + toTitle + continues, 0);
}

TEST_P(InGameMenuNavigationTest, TheYesNoBoxKeepsTheKeysAndCancelGivesTheAskingButtonBack) {
  ui.manager->HidePanel(title);
  Panel_PlayUI* hud = ui.manager->ShowPanel<Panel_PlayUI>();
  hud->OpenPauseMenu(true, true);
  Seconds(1.0);
  PauseMenuCtrlBase* menu = hud->pauseMenu.Get();
  eng::GameObject* box = menu->confirmMenu->GetGameObject();
  // Two asking buttons and two cancel keys make four openings of the box, each with all four
  // arrows from both answers.
  for (const char* asking : {"btn_restart", "btn_returnToTitle"}) {
    for (KeyCode cancel : kCancels) {
      // Selected afresh each time, since it is this button that the box has to give the selection
      // back to. The 0.3 s pass the tap guard, so the Z after them counts.
      menu->SelectButtonByName(asking, false);
      Seconds(0.3);
      Press(KeyCode::Z);
      Seconds(0.4);
      ASSERT_TRUE(box->ActiveSelf()) << asking;
      // The box opens on the yes button, so the arrows have to keep the selection off the menu
      // behind it from the very start.
      ASSERT_EQ(SelectedName(), "btn_yes");
      for (const char* from : {"btn_yes", "btn_no"}) {
        for (KeyCode key : kArrows) {
          Find(box, from)->GetComponent<MenuButton>()->Select();
          Seconds(0.2);
          Press(key);
          Seconds(0.2);
          EXPECT_TRUE(SelectionOn(box)) << asking << ": " << KeyName(key) << " from " << from;
        }
      }
      // The box is still open after all the arrows. The cancel comes from whichever answer the
      // last one left selected, so it does not depend on a fixed button.
      Press(cancel);
      Seconds(0.4);
      EXPECT_FALSE(box->ActiveSelf()) << asking << ": " << KeyName(cancel);
      EXPECT_TRUE(SelectionOn(menu->btnsRoot->GetGameObject())) << asking << ": " << KeyName(cancel);
      // The menu must reselect the button that asked and not its first entry, so the player
      // continues from the same place.
      EXPECT_EQ(SelectedName(), asking) << KeyName(cancel);
    }
  }
  EXPECT_EQ(restarts + toTitle, 0);
}

// googletest puts this into the test name, which may hold only letters, digits and underscores.
// Any scheme other than the keyboard is called Touch.
std::string SchemeName(const ::testing::TestParamInfo<InputSourceType>& p) {
  return p.param == InputSourceType::Keyboard ? "Keyboard" : "Touch";
}

// A TEST_P belongs to the fixture class it names, so the empty subclasses do not run the base
// tests again. They exist so that each group can be given its own set of schemes.
INSTANTIATE_TEST_SUITE_P(BothSchemes, MenuNavigationTest,
                         ::testing::Values(InputSourceType::VirtualButton, InputSourceType::Keyboard), SchemeName);
// One scheme halves the run of the cancel test, which walks back in through the menus for every
// control and key.
INSTANTIATE_TEST_SUITE_P(Touch, TitleCancelTest, ::testing::Values(InputSourceType::VirtualButton), SchemeName);
INSTANTIATE_TEST_SUITE_P(Keyboard, InGameMenuNavigationTest, ::testing::Values(InputSourceType::Keyboard), SchemeName);

// ---- the pointer alone ----

class OnScreenControlsTest : public MenuNavigationTest {};

TEST_P(OnScreenControlsTest, TheOnScreenBackAndArrowsShowOnTheTouchSchemeOnly) {
  // The same steps run on both schemes and only the expected visibility differs. Activity in the
  // hierarchy is compared, so a control also counts as hidden when its parent is switched off.
  const bool touchScheme = GetParam() == InputSourceType::VirtualButton;
  OpenFromTitle("btn_gamestart");
  EXPECT_EQ(Find(RankMenu(), "btn_back")->ActiveInHierarchy(), touchScheme);
  Press(KeyCode::Z);
  Seconds(1.5);
  for (const char* name : {"btn_back", "btn_left", "btn_right"})
    EXPECT_EQ(Find(Carousel(), name)->ActiveInHierarchy(), touchScheme) << name;
  // The Extra difficulty is reached from the title column, so the title is shown afresh rather
  // than cancelled back to.
  title->Hide();
  title->Show();
  Seconds(2.3);
  OpenFromTitle("btn_extrastart");
  EXPECT_EQ(Find(ExtraMenu(), "btn_back")->ActiveInHierarchy(), touchScheme);
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, OnScreenControlsTest,
                         ::testing::Values(InputSourceType::VirtualButton, InputSourceType::Keyboard), SchemeName);

class TouchSchemeTest : public MenuNavigationTest {};

TEST_P(TouchSchemeTest, APointerAloneWalksTheRunSetUpBrowsesBothWaysAndBacksOutToTheTitle) {
  Qvn_CharacterSelectMenuCtrl* carousel = title->characterSelectMenuCtrl.Get();
  // A fixed start makes the indices below predictable: right gives 1, two lefts give 0 and then
  // wrap to 3, and the swipe wraps from 3 back to 0.
  carousel->currentIndex = 0;
  // One tap is enough because this button is already selected; the others on the column need a
  // first tap to select them.
  Tap(Find(Column(), "btn_gamestart"));
  Seconds(1.5);
  ASSERT_TRUE(RankMenu()->ActiveInHierarchy());
  Tap(Find(RankMenu(), "Normal"));
  Seconds(1.5);
  ASSERT_TRUE(carousel->okShown);

  Tap(Find(Carousel(), "btn_right"));
  EXPECT_EQ(carousel->currentIndex, 1);
  Tap(Find(Carousel(), "btn_left"));
  Tap(Find(Carousel(), "btn_left"));
  EXPECT_EQ(carousel->currentIndex, 3) << "before the first comes the last";
  // A quick mouse swipe to the left over the cards: the next character.
  input.MouseMove({400, 400});
  engine.Frame();
  input.MouseDown(eng::kMouseLeft, {400, 400});
  engine.Frame();
  // The pointer travels 260 pixels to the left at a constant height within a few frames, which is
  // well inside the one-second limit of a swipe and clearly horizontal.
  for (float x : {350.0f, 280.0f, 200.0f, 140.0f}) {
    input.MouseMove({x, 400});
    engine.Frame();
  }
  input.MouseUp(eng::kMouseLeft, {140, 400});
  engine.Frame();
  EXPECT_EQ(carousel->currentIndex, 0);
  EXPECT_EQ(SelectedName(), "btn_ok") << "the arrows and the swipe take no selection";

  // Each back button undoes one step, so the way out is checked screen by screen, with the
  // selection back on the new screen every time.
  Tap(Find(Carousel(), "btn_back"));
  Seconds(1.0);
  EXPECT_FALSE(Carousel()->ActiveInHierarchy());
  EXPECT_TRUE(SelectionOn(RankMenu()));
  Tap(Find(RankMenu(), "btn_back"));
  Seconds(1.5);
  EXPECT_FALSE(RankMenu()->ActiveInHierarchy());
  EXPECT_TRUE(SelectionOn(Column()));
  EXPECT_EQ(SelectedName(), "btn_gamestart");

  // The Extra difficulty has its way back too.
  Tap(Find(Column(), "btn_extrastart"));  // selects it
  // Past the tap guard that follows a selection; the second tap would otherwise not count as a
  // confirmation.
  Seconds(0.3);
  Tap(Find(Column(), "btn_extrastart"));
  Seconds(1.5);
  ASSERT_TRUE(ExtraMenu()->ActiveInHierarchy());
  Tap(Find(ExtraMenu(), "btn_back"));
  Seconds(1.5);
  EXPECT_EQ(SelectedName(), "btn_extrastart");
  EXPECT_EQ(starts + quits, 0);
}

TEST_P(TouchSchemeTest, APointerAloneChoosesAPracticeStageAndBacksOutOfTheChoice) {
  Tap(Find(Column(), "btn_practice"));  // selects it
  Seconds(0.3);
  Tap(Find(Column(), "btn_practice"));
  Seconds(1.5);
  Tap(Find(RankMenu(), "Normal"));
  Seconds(1.5);
  Tap(Find(Carousel(), "btn_ok"));
  Seconds(1.0);
  ASSERT_TRUE(PracticeStages()->ActiveInHierarchy());
  EXPECT_TRUE(SelectionOn(PracticeStages()));
  EXPECT_TRUE(Find(Carousel(), "btn_back")->ActiveInHierarchy()) << "the way back stays in reach";

  // While the stage choice is open, the carousel's back button closes only that choice. The
  // carousel stays and has its OK button selected again.
  Tap(Find(Carousel(), "btn_back"));
  Seconds(0.5);
  EXPECT_FALSE(PracticeStages()->ActiveInHierarchy());
  EXPECT_TRUE(title->characterSelectMenuCtrl->okShown);
  EXPECT_EQ(SelectedName(), "btn_ok");

  Tap(Find(Carousel(), "btn_ok"));
  Seconds(1.0);
  ASSERT_TRUE(PracticeStages()->ActiveInHierarchy());
  ASSERT_EQ(SelectedName(), "btn_stage1");
  // A leftover value other than 1 proves that the choice writes the stage itself; with the default
  // in place the check below could pass by luck.
  GameContext::startStage = 4;  // left by an earlier run
  Tap(Find(PracticeStages(), "btn_stage1"));
  // The start comes only after the menu has played out, so the counter is read after 1.9 s.
  Seconds(0.6 + 1.3);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(GameContext::isPracticeMode);
  EXPECT_EQ(GameContext::startStage, 1);
  EXPECT_EQ(quits, 0);
}

TEST_P(TouchSchemeTest, APointerAloneLeavesEveryInGameMenu) {
  ui.manager->HidePanel(title);
  Panel_PlayUI* hud = ui.manager->ShowPanel<Panel_PlayUI>();
  // The on-screen X and Escape belong to this separate panel, so it has to be shown next to the
  // HUD before they can be tapped.
  ui.manager->ShowPanel(touch);
  // A tap on an unselected button only selects it, so a second one is needed to confirm. Tapping
  // twice in every case would be wrong, as the first tap on a selected button already acts.
  auto tapButton = [&](PauseMenuCtrlBase* menu, const char* name) {
    MenuButton* b = menu->FindButton(name);
    ASSERT_NE(b, nullptr) << name;
    if (!b->IsSelected()) {
      Tap(b->GetGameObject());  // the first tap selects
      Seconds(0.3);
    }
    Tap(b->GetGameObject());
  };
  // Waits for the box and answers it. A single tap will do, because the box opens with the yes
  // button selected.
  auto yes = [&](PauseMenuCtrlBase* menu) {
    Seconds(0.4);
    ASSERT_TRUE(menu->confirmMenu->IsOpen());
    Tap(Find(menu->confirmMenu->GetGameObject(), "btn_yes"));
    Seconds(0.6);
  };

  hud->OpenPauseMenu(true, true);
  Seconds(1.0);
  // Resuming asks no question, so the menu closes without passing through the yes/no box.
  tapButton(hud->pauseMenu.Get(), "btn_UnPause");
  Seconds(0.6);
  EXPECT_FALSE(hud->pauseMenu->IsOpen()) << "resumed";

  // Asked and taken back by the on-screen X, then answered.
  hud->OpenPauseMenuWithoutResume();
  Seconds(1.0);
  tapButton(hud->pauseMenu.Get(), "btn_returnToTitle");
  Seconds(0.4);
  ASSERT_TRUE(hud->pauseMenu->confirmMenu->IsOpen());
  Tap(touch->btn_X->GetGameObject());
  Seconds(0.4);
  EXPECT_FALSE(hud->pauseMenu->confirmMenu->IsOpen()) << "the on-screen X cancels the box";
  // The asking button is selected again after the cancel, so the next tapButton confirms with one
  // tap and the box opens a second time.
  EXPECT_EQ(SelectedName(), "btn_returnToTitle");
  tapButton(hud->pauseMenu.Get(), "btn_returnToTitle");
  yes(hud->pauseMenu.Get());
  EXPECT_EQ(toTitle, 1);

  hud->OpenContinueMenu();
  Seconds(1.0);
  // Continuing acts at once as well, so the counter is checked without an answer in between.
  tapButton(hud->pauseMenu_DeadAndContinuePlay.Get(), "btn_continuePlay");
  Seconds(0.6);
  EXPECT_EQ(continues, 1);

  hud->OpenToBeContinueMenu();
  Seconds(1.0);
  tapButton(hud->pauseMenu_ToBeContinue.Get(), "btn_restart");
  Seconds(0.4);
  Tap(touch->btn_ESC->GetGameObject());
  Seconds(0.4);
  EXPECT_FALSE(hud->pauseMenu_ToBeContinue->confirmMenu->IsOpen()) << "the on-screen Escape cancels the box";
  tapButton(hud->pauseMenu_ToBeContinue.Get(), "btn_restart");
  yes(hud->pauseMenu_ToBeContinue.Get());
  // The question was asked twice and answered with yes once, so a count of 1 also shows that the
  // cancelled one restarted nothing.
  EXPECT_EQ(restarts, 1);
}

INSTANTIATE_TEST_SUITE_P(Touch, TouchSchemeTest, ::testing::Values(InputSourceType::VirtualButton), SchemeName);

}  // namespace
}  // namespace qv
