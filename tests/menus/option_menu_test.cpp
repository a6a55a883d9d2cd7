// The title's options through the game's UI root and menu input module:
// each row steps by ten and stops at its limits without a sound, every change
// applies at once (the render size draws the frame at that share of the
// window), nothing is written until the game saves, auto-spell shows once the
// Extra stage is open, and both schemes leave the screen back to "Option".

#include "menus/option_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/render/frame_target.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/my_standalone_input_module.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_input.h"
#include "stg/menu_input.h"
#include "tests/engine/temp_data_root.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using eng::KeyCode;

using testing::FindBelow;
using testing::MenuInputLatch;

// Drives the option screen with scripted keys and taps, once for each input scheme. SetUp brings
// the static state (singletons, settings, input, sound hook) to a known start, builds the UI root
// and shows the title; TearDown resets that state again, because it outlives the fixture. Each
// test begins with OpenOptions and then moves with FocusRow and Step. Step turns one left or right
// into a key press or a tap on the on-screen arrow, so a single test body serves both schemes.
// Results are read back from the static GameSettings values, the label texts and the sound log.
class OptionMenuTest : public TempDataRoot, public ::testing::WithParamInterface<InputSourceType> {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    // Has to come before BuildUIRoot, because the screens take the scheme when they are built.
    InputSettings::inputSource = GetParam();
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIEventHelper::Reset();
    VirtualButtonState::Reset();
    MenuInput::horizontal = {};
    GameSettings::ResetForTesting();
    // A fixed 540 by 960 window, the same size the scripted input is given, so the resolutions
    // expected in the tests are exact. It is installed after the reset and before Load, so the
    // settings load against this screen and not the machine's.
    GameSettings::SetScreenBackend(std::make_shared<FixedScreen>(ScreenState{{540, 960}, ScreenMode::Windowed, {}}));
    GameSettings::Load();
    ASSERT_NE(DataManager::GetInstance(), nullptr);  // the boot scene's, holding the save
    SoundEffects::Install(&sounds);
    // Stays false through all the tests. The auto-spell row that appears after UnlockExtraStage
    // therefore follows the save store, not this title hook.
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = [] { return false; };
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      title = BuildTitlePanels(root.titleLayer);
    });
    eng::GameObject::Create("latch")->AddComponent<MenuInputLatch>();
    engine.Frame();
    ui.manager->ShowPanel(title);
    // Lets the title's entrance finish, so that the first key of a test is not spent on a screen
    // still coming in.
    Seconds(2.3);
    options = title->optionMenuCtrl.Get();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so tweens are stopped and the
    // sound log is unhooked while the engine, the panels and the log still exist.
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
    Qvn_Panel_MainMenu::isAnyExtraStageUnlocked = nullptr;
    GameSettings::ResetForTesting();
    GameSettings::SetScreenBackend(nullptr);
    InputSettings::inputSource = InputSourceType::VirtualButton;
    VirtualButtonState::Reset();
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    UIEventHelper::Reset();
    TempDataRoot::TearDown();
  }

  void Seconds(double s) { testing::RunSeconds(engine, s); }
  void Press(KeyCode k) { testing::TapKey(engine, input, k); }
  std::string SelectedName() const {
    eng::GameObject* go = ui.manager->GetEventSystem()->currentSelectedGameObject();
    return go ? go->GetName() : std::string();
  }
  // Tests keep the result or pass it straight to Tap, where a null from a missing name becomes a
  // test failure.
  static eng::GameObject* Find(const eng::GameObject* root, std::string_view name) { return FindBelow(root, name); }
  std::string TextOf(std::string_view name) const {
    eng::GameObject* go = Find(options->GetGameObject(), name);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->GetText() : std::string();
  }
  // The mouse as one finger, at the control's centre in the frame's pixels.
  void Tap(const eng::GameObject* go) {
    ASSERT_NE(go, nullptr);
    // Worked out anew for each tap, from where the control is now, so the aim stays right after
    // the render size has changed the frame.
    const eng::Vec2 at =
        eng::RectTransformUtility::WorldToScreenPoint(ui.manager->GetUICamera(), go->GetTransform()->GetPosition());
    testing::TapAt(engine, input, at);
  }
  // Precondition: the title is up and accepts input. The second wait covers the button's blink and
  // the screen's fade in. A failed ASSERT here returns from this helper alone; the calling test
  // runs on.
  void OpenOptions() {
    title->menuButtonCtrl->SelectByName("btn_option", false);
    Seconds(0.3);
    Press(KeyCode::Z);
    Seconds(1.0);
    ASSERT_TRUE(options->GetGameObject()->ActiveInHierarchy());
  }
  // Left or right on the focused row: the key, or on the touch scheme the on-screen arrow.
  void Step(bool right) {
    if (GetParam() == InputSourceType::Keyboard) {
      Press(right ? KeyCode::RightArrow : KeyCode::LeftArrow);
    } else {
      Tap(Find(options->GetGameObject(), right ? "arrow_right" : "arrow_left"));
    }
  }
  // Takes the button's name ("btn_..."), not the row's. The frame lets the menu react to the new
  // selection before the check, so a following Step acts on this row.
  void FocusRow(const char* button) {
    options->SelectByName(button, false);
    engine.Frame();
    ASSERT_EQ(SelectedName(), button);
  }

  // Members are built in this order and destroyed in reverse, so the scripted input goes away
  // before the engine it feeds.
  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  testing::SoundLog sounds;
  UIRoot ui;
  Qvn_Panel_MainMenu* title = nullptr;
  Qvn_OptionMenuCtrl* options = nullptr;
};

TEST_P(OptionMenuTest, EachRowStepsByTenAndAtItsLimitNothingHappens) {
  struct Row {
    const char* button;
    // Points at the static setting itself, so each check reads the live value after a step and not
    // a copy taken when the table was built.
    int* value;
    int min;
    const char* label;
  };
  const Row rows[] = {
      {"btn_BGMVolume", &GameSettings::bgmVolume, 0, "lb_Volume"},
      {"btn_SoundVolume", &GameSettings::soundVolume, 0, "lb_Volume"},
      {"btn_RenderPercent", &GameSettings::renderSizePercent, 30, "lb_RenderPercent"},
  };
  OpenOptions();
  EXPECT_EQ(SelectedName(), "btn_BGMVolume") << "the music row takes the selection on opening";
  for (const Row& row : rows) {
    FocusRow(row.button);
    Qvn_OptionMenuArrow* arrows = options->menuArrow.Get();
    // The countdown below starts at 90 and relies on this: with no saved value, each setting loads
    // as 100, its upper limit.
    ASSERT_EQ(*row.value, 100);
    EXPECT_FALSE(arrows->IsRightEnabled()) << row.button;
    const int before = sounds.Count("se_select00");
    Step(true);  // at the top already
    EXPECT_EQ(*row.value, 100) << row.button;
    EXPECT_EQ(sounds.Count("se_select00"), before) << row.button << ": no sound at the limit";
    // One step per pass, down to the row's own limit: 90 to 0 is ten steps for a volume, 90 to 30
    // is seven for the render size.
    for (int want = 90; want >= row.min; want -= 10) {
      Step(false);
      EXPECT_EQ(*row.value, want) << row.button;
    }
    // One sound per step that changed something: (100 - 0) / 10 = 10 for a volume, (100 - 30) / 10
    // = 7 for the render size. The refused step at the top is not in the count.
    EXPECT_EQ(sounds.Count("se_select00"), before + (100 - row.min) / 10) << row.button;
    EXPECT_FALSE(arrows->IsLeftEnabled()) << row.button;
    EXPECT_TRUE(arrows->IsRightEnabled()) << row.button;
    Step(false);  // at the bottom
    EXPECT_EQ(*row.value, row.min) << row.button;
    EXPECT_EQ(sounds.Count("se_select00"), before + (100 - row.min) / 10) << row.button;
    EXPECT_EQ(TextOf(row.label).empty(), false);
    // One step up from the bottom leaves the volumes at 10 and the render size at 40, which the
    // checks after the loop read as 0.1 and "40%".
    Step(true);
    EXPECT_EQ(*row.value, row.min + 10) << row.button;
  }
  // Applied at once.
  EXPECT_FLOAT_EQ(GameSettings::bgmVolumeFactor, 0.1f);
  EXPECT_FLOAT_EQ(GameSettings::soundVolumeFactor, 0.1f);
  EXPECT_EQ(TextOf("lb_RenderPercent"), "40%");
  // The focused item is the row object, "RenderPercent", while the selection is its button,
  // "btn_RenderPercent"; both have to stay put, even when the steps were taps on the arrows.
  EXPECT_EQ(options->FocusedItem()->GetGameObject()->GetName(), "RenderPercent");
  EXPECT_EQ(SelectedName(), "btn_RenderPercent") << "the steps never move the selection";
}

TEST_P(OptionMenuTest, TheRenderSizeDrawsTheFrameAtItsShareOfTheWindowAtOnce) {
  OpenOptions();
  FocusRow("btn_RenderPercent");
  EXPECT_EQ(TextOf("lb_Resolution"), "540x960");
  // Five steps take 100 to 50 percent, so 540x960 becomes 270x480.
  for (int i = 0; i < 5; ++i) Step(false);
  ASSERT_EQ(GameSettings::renderSizePercent, 50);
  EXPECT_EQ(eng::FrameTarget::RequestedSize(), (eng::PixelSize{270, 480}));
  EXPECT_EQ(eng::Application::ScreenWidth(), 270);
  EXPECT_EQ(eng::Application::ScreenHeight(), 480);
  EXPECT_EQ(TextOf("lb_Resolution"), "270x480");
  // The screen is smaller, yet the same controls still answer the pointer and the keys.
  Step(false);
  EXPECT_EQ(GameSettings::renderSizePercent, 40);
  EXPECT_EQ(TextOf("lb_Resolution"), "216x384");
  // Six steps undo the six taken so far: 40 back to 100.
  for (int i = 0; i < 6; ++i) Step(true);
  EXPECT_EQ(GameSettings::renderSizePercent, 100);
  // An empty size means that no separate frame size is requested; 540x960 here would be a
  // different state, though it looks the same on the label.
  EXPECT_EQ(eng::FrameTarget::RequestedSize(), (eng::PixelSize{})) << "the full size draws straight to the window";
  EXPECT_EQ(TextOf("lb_Resolution"), "540x960");
}

TEST_P(OptionMenuTest, ChangesAreWrittenWhenTheGameSavesNotByTheMenu) {
  OpenOptions();
  // Needs no FocusRow, since the music row is selected when the screen opens.
  Step(false);
  ASSERT_EQ(GameSettings::bgmVolume, 90);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(GameSettings::kKeyBgmVolume));
  ASSERT_TRUE(DataManager::GetInstance()->SaveAll());  // a pause or the return to the title
  // The fallback -1 lies outside the volume's range, so a key that was not written cannot pass for
  // a stored value.
  EXPECT_EQ(eng::PlayerPrefs::GetInt(GameSettings::kKeyBgmVolume, -1), 90);
}

TEST_P(OptionMenuTest, AutoSpellShowsOnceTheExtraStageIsOpenAndSwitchesTheSavedOption) {
  OpenOptions();
  // The lookup also finds a row that is switched off. The pointer is kept while the screen is
  // closed and opened again, which works because the same row object is shown or hidden, not
  // rebuilt.
  eng::GameObject* row = Find(options->GetGameObject(), "AutoSpell");
  EXPECT_FALSE(row->ActiveSelf());
  // The screen is left and opened again around the unlock, so the row's visibility is checked on a
  // fresh opening.
  Press(KeyCode::X);
  Seconds(1.0);
  PlayerSaveStore& store = DataManager::GetInstance()->GetPlayerSaveStore();
  store.UnlockExtraStage(PlayerCharacter::Velda);
  OpenOptions();
  ASSERT_TRUE(row->ActiveInHierarchy());
  FocusRow("btn_AutoSpell");
  EXPECT_EQ(TextOf("item_Off"), "Off");
  EXPECT_TRUE(Find(row, "item_Off")->ActiveInHierarchy());
  const int before = sounds.Count("se_select00");
  Step(false);  // already off
  EXPECT_EQ(sounds.Count("se_select00"), before);
  Step(true);
  EXPECT_TRUE(store.IsAutoSpellEnabled());
  // The switch changes the save store in memory and marks it for the next save, as the other rows
  // leave their writing to the save too.
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(Find(row, "item_On")->ActiveInHierarchy());
  EXPECT_FALSE(Find(row, "item_Off")->ActiveInHierarchy());
  Step(true);  // already on
  EXPECT_TRUE(store.IsAutoSpellEnabled());
  // Three steps, one sound: the first and the last asked for the state the option already had.
  EXPECT_EQ(sounds.Count("se_select00"), before + 1);
}

TEST_P(OptionMenuTest, LeavingGivesOptionBackAtOnceWhileTheScreenFadesOut) {
  OpenOptions();
  Press(KeyCode::DownArrow);
  if (GetParam() == InputSourceType::Keyboard) {
    Press(KeyCode::X);
  } else {
    Tap(Find(options->GetGameObject(), "btn_back"));
  }
  EXPECT_EQ(sounds.Count("se_cancel00"), 1);
  // Checked before the fade has run: the selection returns with the cancel itself, not at the end
  // of the animation.
  EXPECT_EQ(SelectedName(), "btn_option");
  EXPECT_TRUE(options->GetGameObject()->ActiveSelf()) << "still fading";
  Seconds(0.5);
  EXPECT_FALSE(options->GetGameObject()->ActiveSelf());
  // ActiveSelf reads the arrow's own flag, so this shows that the arrow was switched off itself
  // and is not merely hidden by its inactive parent.
  EXPECT_FALSE(Find(options->GetGameObject(), "arrow_left")->ActiveSelf());
  // Keys reach the title again.
  Press(KeyCode::UpArrow);
  EXPECT_EQ(SelectedName(), "btn_manual");
}

// GoogleTest accepts only letters, digits and underscores in these names; the two must differ, as
// they tell the instances apart.
std::string SchemeName(const ::testing::TestParamInfo<InputSourceType>& p) {
  return p.param == InputSourceType::Keyboard ? "Keyboard" : "Touch";
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, OptionMenuTest,
                         ::testing::Values(InputSourceType::VirtualButton, InputSourceType::Keyboard), SchemeName);

}  // namespace
}  // namespace qv
