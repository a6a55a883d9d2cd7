// From boot into stage 1 the way a player gets there, on both control
// schemes: the whole game booted headless, its menus walked through the input
// module with keys and the mouse, then the plane steered, focused and fired
// through what each scheme offers in play.

#include <gtest/gtest.h>

#include <cmath>

#include "actors/my_plane_common_base.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "menus/character_select_menu.h"
#include "menus/panel_virtual_button.h"
#include "menus/title_menu.h"
#include "menus/ui_event_helper.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_app.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_published.h"
#include "stg/game_context_run.h"
#include "stg/game_context_stage.h"
#include "stg/player_status.h"
#include "tests/engine/temp_data_root.h"
#include "tests/flow/boot_test_support.h"

namespace qv {
namespace {

class PlayerWalkTest : public TempDataRoot {
 protected:
  void SetUp() override {
    TempDataRoot::SetUp();
    testing::PrepareBoot();
    UIEventHelper::Reset();
    GameContext::gameRank = GameRank::Easy;
    PlayerStatus::character = PlayerCharacter::Velda;
  }
  void TearDown() override {
    InputSettings::inputSource = InputSourceType::VirtualButton;
    eng::Input::SetMouseAsTouch(false);
    GameContext::bootComplete = false;
    UIEventHelper::Reset();
    TempDataRoot::TearDown();
  }

  // Boots the game on one scheme, the mouse a finger only on the touch one.
  void BootTo(InputSourceType scheme) {
    InputSettings::inputSource = scheme;
    eng::Input::SetMouseAsTouch(scheme == InputSourceType::VirtualButton);
    BootScenes::StartBoot(BootScenes::BuildPersistentObject());
    ASSERT_TRUE(engine.FramesUntil([] { return Title() && Title()->IsShowing(); }, 60 * 30));
    ASSERT_TRUE(engine.FramesUntil([this] { return Selected() == "btn_gamestart"; }, 60 * 5));
    Seconds(0.5);  // the tap guard after a selection
  }
  static Qvn_Panel_MainMenu* Title() {
    UIMgr* ui = UIMgr::PeekInstance();
    return ui ? ui->GetPanel<Qvn_Panel_MainMenu>() : nullptr;
  }
  static std::string Selected() {
    eng::EventSystem* es = eng::EventSystem::current();
    eng::GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
    return go ? go->GetName() : std::string();
  }
  // Waits until the title takes keys again (its menus settle between screens).
  void Settle() {
    ASSERT_TRUE(engine.FramesUntil([] { return Title()->AcceptsInput(); }, 60 * 5));
    Seconds(0.3);
  }
  void Press(eng::KeyCode k) {
    input.PressKey(k);
    engine.Frame();
    input.ReleaseKey(k);
    engine.Frame();
  }
  void Hold(eng::KeyCode k, int frames) {
    input.PressKey(k);
    engine.Frames(frames);
    input.ReleaseKey(k);
    engine.Frame();
  }
  void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }
  eng::Vec2 ScreenOf(const eng::Component* c) const {
    return eng::RectTransformUtility::WorldToScreenPoint(UIMgr::PeekInstance()->GetUICamera(),
                                                         c->GetTransform()->GetPosition());
  }
  void Click(eng::Vec2 at) {
    input.MouseDown(eng::kMouseLeft, at);
    engine.Frame();
    input.MouseUp(eng::kMouseLeft, at);
    engine.Frame();
  }
  // Title to difficulty to "Hard" by keys; leaves the carousel open.
  void KeysToTheCarouselOnHard() {
    Press(eng::KeyCode::Z);
    Settle();
    ASSERT_EQ(Selected(), "Normal");
    Press(eng::KeyCode::DownArrow);
    ASSERT_EQ(GameContext::gameRank, GameRank::Hard);
    Settle();
    Press(eng::KeyCode::Z);
    Settle();
    ASSERT_EQ(Selected(), "btn_ok");
  }
  Qvn_CharacterSelectMenuCtrl* Carousel() const { return Title()->characterSelectMenuCtrl.Get(); }
  // OK by Z; then the stage must start with what the menus chose.
  void ConfirmAndEnterStage() {
    Press(eng::KeyCode::Z);
    ASSERT_TRUE(testing::FramesUntilStageLoaded(
        engine, [] { return GameContext::stageState == GameControllerState::Play && GameContext::player; }));
    EXPECT_EQ(GameContext::gameRank, GameRank::Hard);
    EXPECT_EQ(PlayerStatus::character, PlayerCharacter::Taskel);
    EXPECT_EQ(GameContext::startStage, 1);
    EXPECT_EQ(GameContext::player->GetCharacter(), PlayerCharacter::Taskel);
    EXPECT_FALSE(Title()->IsShowing());
    Seconds(1.5);  // the plane's entrance
  }
  static float PlaneX() { return GameContext::player->GetTransform()->GetPosition().x; }
  static std::int32_t Volleys() {
    auto* plane = dynamic_cast<MyPlaneCommonBase*>(GameContext::player.Get());
    return plane ? plane->mainVolleys : -1;
  }

  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
};

TEST_F(PlayerWalkTest, TouchSchemeKeysAndTheMouseFromBootIntoStageOne) {
  ASSERT_NO_FATAL_FAILURE(BootTo(InputSourceType::VirtualButton));
  ASSERT_NO_FATAL_FAILURE(KeysToTheCarouselOnHard());

  // One quick mouse swipe to the left over the cards: the next character.
  const eng::Vec2 from{420, 560};
  input.MouseDown(eng::kMouseLeft, from);
  engine.Frame();
  for (float x : {380.0f, 300.0f, 200.0f, 120.0f}) {
    input.MouseMove({x, 560});
    engine.Frame();
  }
  input.MouseUp(eng::kMouseLeft, {120, 560});
  engine.Frame();
  EXPECT_EQ(Carousel()->currentIndex, 1);
  ASSERT_EQ(Selected(), "btn_ok") << "the swipe keeps OK selected";
  Seconds(0.3);
  ASSERT_NO_FATAL_FAILURE(ConfirmAndEnterStage());

  Panel_VirtualButton* touch = GameContext::touchControls.Get();
  ASSERT_NE(touch, nullptr) << "the on-screen controls are up";
  ASSERT_TRUE(touch->IsShowing());

  // A click on the on-screen Z toggles the shot on.
  const std::int32_t volleys = Volleys();
  Click(ScreenOf(touch->btn_Z.Get()));
  EXPECT_TRUE(touch->btn_Z->IsToggledOn());
  Seconds(0.5);
  EXPECT_GT(Volleys(), volleys) << "the plane fires while Z is on";

  // Dragging on the pad, away from the buttons, steers the plane.
  const float x0 = PlaneX();
  eng::Vec2 at{200, 500};
  input.MouseDown(eng::kMouseLeft, at);
  engine.Frame();
  for (int i = 0; i < 20; ++i) {
    at.x += 4.0f;
    input.MouseMove(at);
    engine.Frame();
  }
  input.MouseUp(eng::kMouseLeft, at);
  engine.Frame();
  EXPECT_GT(PlaneX(), x0 + 20.0f);

  // The on-screen Escape pauses.
  Click(ScreenOf(touch->btn_ESC.Get()));
  engine.Frames(2);
  EXPECT_TRUE(GameContext::isPaused);
}

TEST_F(PlayerWalkTest, KeyboardSchemeArrowsZXThroughTheMenusThenSteerFocusFireAndPause) {
  ASSERT_NO_FATAL_FAILURE(BootTo(InputSourceType::Keyboard));
  ASSERT_NO_FATAL_FAILURE(KeysToTheCarouselOnHard());
  // X leaves the carousel for the difficulty menu, which keeps "Hard".
  Press(eng::KeyCode::X);
  Settle();
  ASSERT_EQ(Selected(), "Hard");
  Press(eng::KeyCode::Z);
  Settle();
  const int before = Carousel()->currentIndex;
  Press(eng::KeyCode::RightArrow);
  EXPECT_EQ(Carousel()->currentIndex, (before + 1) % 4);
  ASSERT_EQ(before, 0) << "the carousel starts at the first character";
  Seconds(0.3);
  ASSERT_NO_FATAL_FAILURE(ConfirmAndEnterStage());
  EXPECT_EQ(GameContext::touchControls.Get(), nullptr) << "no on-screen controls on the keyboard scheme";

  float x0 = PlaneX();
  Hold(eng::KeyCode::RightArrow, 20);
  const float normal = PlaneX() - x0;
  EXPECT_GT(normal, 20.0f);
  input.PressKey(eng::KeyCode::LeftShift);
  engine.Frame();
  x0 = PlaneX();
  Hold(eng::KeyCode::RightArrow, 20);
  input.ReleaseKey(eng::KeyCode::LeftShift);
  const float focused = PlaneX() - x0;
  EXPECT_GT(focused, 5.0f);
  EXPECT_LT(focused, normal * 0.6f) << "Shift slows the plane";

  const std::int32_t volleys = Volleys();
  Hold(eng::KeyCode::Z, 30);
  EXPECT_GT(Volleys(), volleys);

  Press(eng::KeyCode::Escape);
  engine.Frames(2);
  EXPECT_TRUE(GameContext::isPaused);
}

}  // namespace
}  // namespace qv
