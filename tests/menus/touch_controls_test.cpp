// The on-screen touch controls in the game's UI root: which fingers start the
// pad, the pad's direction keys and move vector, the joystick's dead zone and
// floating pad, the layout for narrow screens and the release of every key.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/ui/rect_transform.h"
#include "menus/my_standalone_input_module.h"
#include "menus/panel_virtual_button.h"
#include "menus/touch_controls_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_app.h"
#include "stg/game_context_published.h"
#include "stg/game_events.h"
#include "stg/game_input.h"

namespace qv {
namespace {

using Keys = DirectionKeyMapper::Keys;

// Fixture that shows the controls panel in a fresh UI root for each test. The virtual keys, the
// move mode, the pause flag and the UI manager's type are static and outlive a test, so they are
// put back both before and after; a toggle left on by one test would otherwise show up in the
// next.
class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    VirtualButtonState::Reset();
    InputSettings::touchMoveMode = TouchMoveMode::TouchPad;
    GameContext::isPaused = false;
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      panel = BuildTouchControls(root.touchLayer);
    });
    engine.Frame();
    ui.manager->ShowPanel(panel);
    engine.Frame();
  }
  void TearDown() override {
    InputSettings::touchMoveMode = TouchMoveMode::TouchPad;
    GameContext::isPaused = false;
    VirtualButtonState::Reset();
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
  }
  // A frame as the game director runs it: input, then the controls.
  void Frame() {
    engine.Frame();
    // Hiding the panel clears the published pointer, so from then on this stops feeding it
    // touches, and a finger lifted after that reaches no control.
    if (GameContext::touchControls.Get() == panel) panel->UpdateTouchInput();
  }
  // Gives a control's place in screen pixels, the unit ScriptedInput works in, so the tests need
  // no knowledge of the layout.
  eng::Vec2 ScreenOf(const eng::Component* c) const {
    return eng::RectTransformUtility::WorldToScreenPoint(ui.manager->GetUICamera(), c->GetTransform()->GetPosition());
  }
  // The order is left, right, up, down, the same as in the expected rows: {false, true, false,
  // false} is right alone.
  static Keys HeldKeys() {
    return {VirtualButtonState::keyLeft, VirtualButtonState::keyRight, VirtualButtonState::keyUp,
            VirtualButtonState::keyDown};
  }

  // Declared first, so it is built before the UI and the scripted input and destroyed after them.
  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  UIRoot ui;
  Panel_VirtualButton* panel = nullptr;
};

// The panel is on show without being the manager's current panel, and hiding it withdraws it from
// GameContext.
TEST_F(TouchControlsTest, ShownPanelIsPublishedAndNeverTakesFocus) {
  EXPECT_EQ(GameContext::touchControls.Get(), panel);
  EXPECT_NE(ui.manager->GetCurrentPanel(), panel);
  ui.manager->HidePanel(panel);
  EXPECT_FALSE(GameContext::touchControls);
  EXPECT_FALSE(panel->IsShowing());
}

TEST_F(TouchControlsTest, FingerOnAButtonNeverStartsThePadButOnTheSecondEscapeItDoes) {
  struct Case {
    const char* name;
    VirtualButton* button;
    bool padStarts;
  };
  const Case cases[] = {
      {"Z", panel->btn_Z.Get(), false},         {"X", panel->btn_X.Get(), false},
      {"Shift", panel->btn_Shift.Get(), false}, {"ESC", panel->btn_ESC.Get(), false},
      {"ESC2", panel->btn_ESC2.Get(), true},
  };
  for (const Case& c : cases) {
    const int f = input.TouchDown(ScreenOf(c.button));
    Frame();
    EXPECT_EQ(panel->touchPad->IsTracking(), c.padStarts) << c.name;
    // The lift needs its own frame, so that the next finger meets a pad that tracks nothing.
    input.TouchUp(f);
    Frame();
  }
  // Shows that the pad does answer in the open, so the refusals above come from the buttons and
  // not from a pad that is off.
  const int f = input.TouchDown({270, 600});  // open field
  Frame();
  EXPECT_TRUE(panel->touchPad->IsTracking());
  input.TouchUp(f);
  Frame();
  EXPECT_FALSE(panel->touchPad->IsTracking());
}

// Z drives two flags: keyZ follows the finger, while virtualKeyShoot flips on the press and stays
// on after the lift. Shift stays on after its tap as well, and Escape is held just as long as the
// finger is down.
TEST_F(TouchControlsTest, ButtonsWriteKeysAndToggleOnlyWhileNotPaused) {
  const int z = input.TouchDown(ScreenOf(panel->btn_Z.Get()));
  Frame();
  EXPECT_TRUE(VirtualButtonState::keyZ);
  EXPECT_TRUE(VirtualButtonState::virtualKeyShoot) << "Z is a toggle too";
  input.TouchUp(z);
  Frame();
  EXPECT_FALSE(VirtualButtonState::keyZ);
  EXPECT_TRUE(VirtualButtonState::virtualKeyShoot);

  GameContext::isPaused = true;
  const int s = input.TouchDown(ScreenOf(panel->btn_Shift.Get()));
  Frame();
  input.TouchUp(s);
  Frame();
  EXPECT_FALSE(VirtualButtonState::keyShift) << "no toggling while paused";
  GameContext::isPaused = false;
  // This tap also proves that the paused one was dropped and not stored: a stored tap would make
  // this the second flip and leave Shift off.
  const int s2 = input.TouchDown(ScreenOf(panel->btn_Shift.Get()));
  Frame();
  input.TouchUp(s2);
  Frame();
  EXPECT_TRUE(VirtualButtonState::keyShift);

  const int e = input.TouchDown(ScreenOf(panel->btn_ESC.Get()));
  Frame();
  EXPECT_TRUE(VirtualButtonState::keyEsc);
  input.TouchUp(e);
  Frame();
  EXPECT_FALSE(VirtualButtonState::keyEsc);
}

// Keys come from the movement of one frame, not from the distance to where the finger landed. The
// directions are sectors of 45 degrees centred on the axes, so right ends at 22.5 and up begins at
// 67.5: 20 degrees is right alone, 25 and 65 are right and up, 70 is up alone.
TEST_F(TouchControlsTest, PadDirectionKeysByDistanceAndAngle) {
  struct Case {
    float length, degrees;
    Keys keys;
  };
  const Case cases[] = {
      {2.0f, 0, {}},  // at most 2 pixels: a finger at rest
      {2.1f, 0, {false, true, false, false}},
      {20, 20, {false, true, false, false}},
      {20, 25, {false, true, true, false}},
      {20, 65, {false, true, true, false}},
      {20, 70, {false, false, true, false}},
      {20, 180, {true, false, false, false}},
      {20, 225, {true, false, false, true}},
  };
  for (const Case& c : cases) {
    const eng::Vec2 start{270, 600};
    const int f = input.TouchDown(start);
    // The first frame starts the tracking at the landing point, so the next one measures exactly
    // d.
    Frame();
    ASSERT_TRUE(panel->touchPad->IsTracking());
    const float a = c.degrees * 3.14159265f / 180.0f;
    const eng::Vec2 d{c.length * std::cos(a), c.length * std::sin(a)};
    input.TouchMove(f, start + d);
    Frame();
    EXPECT_EQ(HeldKeys(), c.keys) << c.length << " px at " << c.degrees;
    // The 2 pixel limit holds back the keys but not the vector: the first row presses nothing and
    // still reports (2, 0).
    EXPECT_NEAR(VirtualButtonState::GetStickVector().x, d.x, 1e-3f) << "the move vector is the delta itself";
    EXPECT_NEAR(VirtualButtonState::GetStickVector().y, d.y, 1e-3f);
    // Still for a frame: nothing held, no movement, still tracked.
    Frame();
    EXPECT_EQ(HeldKeys(), Keys{});
    EXPECT_EQ(VirtualButtonState::GetStickVector(), eng::Vec2(0.0f));
    EXPECT_TRUE(panel->touchPad->IsTracking());
    input.TouchUp(f);
    Frame();
  }
}

// The end of one touch and the start of another arrive in the same frame, and the pad must pass to
// the new finger instead of going idle until a later one.
TEST_F(TouchControlsTest, LiftAndNewFingerInOneFrameSwitchesTracking) {
  const int a = input.TouchDown({200, 600});
  Frame();
  const int first = panel->touchPad->TrackedFinger();
  input.TouchUp(a);
  input.TouchDown({300, 700});
  Frame();
  EXPECT_TRUE(panel->touchPad->IsTracking());
  EXPECT_NE(panel->touchPad->TrackedFinger(), first);
}

TEST_F(TouchControlsTest, JoystickDeadZoneAndFloatingPadInsideItsRange) {
  // The mode is changed while the panel is hidden, and the next show then brings up the joystick
  // and turns off the pad's object.
  ui.manager->HidePanel(panel);
  InputSettings::touchMoveMode = TouchMoveMode::JoyStick;
  ui.manager->ShowPanel(panel);
  engine.Frame();
  VirtualJoystick* joy = panel->joystick.Get();
  ASSERT_TRUE(joy->GetGameObject()->ActiveInHierarchy());
  EXPECT_FALSE(panel->touchPad->GetGameObject()->ActiveInHierarchy());

  // The dead zone includes its border: 10 units give nothing. Just past it the vector already has
  // full length, so 11 units give (1, 0) and not a fraction.
  for (float units : {10.0f, 11.0f}) {
    // Placing the handle by hand tests exact distances without converting a finger's pixels to
    // units.
    joy->handle->SetLocalPosition({units, 0, 0});
    joy->EmitDirection();
    EXPECT_EQ(VirtualButtonState::keyRight, units > 10.0f) << units;
    EXPECT_EQ(VirtualButtonState::GetStickVector(), eng::Vec2(units > 10.0f ? 1.0f : 0.0f, 0.0f)) << units;
  }

  // A finger dragged far to the right: the handle stays on the rim, the pad
  // follows and stops at the range's edge.
  const eng::Vec2 centre = ScreenOf(joy->handlePad.Get());
  const int f = input.TouchDown(centre);
  Frame();
  ASSERT_TRUE(joy->IsTracking());
  input.TouchMove(f, centre + eng::Vec2(1000, 0));
  Frame();
  // 150 - 60 = 90 units, which keeps the whole handle inside the pad.
  const float r = 300 * 0.5f - 120 * 0.5f;
  EXPECT_NEAR(joy->handle->GetLocalPosition().x, r, 1e-3f);
  // 540 - 150 = 390 units, where the pad's side meets the side of its range.
  const float edge = 1080 * 0.5f - 300 * 0.5f;
  EXPECT_NEAR(joy->handlePad->GetLocalPosition().x, edge, 1e-3f);
  EXPECT_TRUE(VirtualButtonState::keyRight);
  input.TouchUp(f);
  Frame();
  EXPECT_EQ(joy->handle->GetLocalPosition(), eng::Vec3(0.0f));
  EXPECT_FALSE(VirtualButtonState::keyRight);
}

// The width divided by the height decides. The limit for Escape lies between 0.45 and 0.5625, the
// one for the button group between 0.38 and 0.45, so the middle row changes Escape alone.
TEST_F(TouchControlsTest, NarrowScreensMoveEscapeAndTheButtonGroup) {
  struct Case {
    int w, h;
    bool esc2;
    bool leftMiddle;
  };
  const Case cases[] = {
      {540, 960, false, false},  // 0.5625
      {450, 1000, true, false},  // 0.45: below the Escape limit
      {380, 1000, true, true},   // 0.38: below both
  };
  auto* layout = panel->btn_X->GetTransform()->GetParent()->GetGameObject()->GetComponent<VirtualButtonRoot>();
  ASSERT_NE(layout, nullptr);
  // Read before the first layout, as the place the group must keep until the narrowest row anchors
  // it to the left edge.
  const eng::Vec2 saved = layout->btnHolder->GetAnchoredPosition();
  for (const Case& c : cases) {
    engine.Platform().SetScreenSize(c.w, c.h);
    layout->UpdateLayout();
    EXPECT_EQ(panel->btn_ESC2->GetGameObject()->ActiveSelf(), c.esc2) << c.w;
    // One of the two Escape buttons is always on, never both.
    EXPECT_EQ(panel->btn_ESC->GetGameObject()->ActiveSelf(), !c.esc2) << c.w;
    EXPECT_EQ(layout->btnHolder->GetAnchorMin(), c.leftMiddle ? eng::Vec2(0, 0.5f) : eng::Vec2(0.5f, 0.5f)) << c.w;
    EXPECT_EQ(layout->btnHolder->GetAnchoredPosition(), c.leftMiddle ? eng::Vec2(0) : saved) << c.w;
  }
}

TEST_F(TouchControlsTest, EndingStartHidesThePanelAndReleasesEveryKey) {
  const int z = input.TouchDown(ScreenOf(panel->btn_Z.Get()));
  const int pad = input.TouchDown({270, 600});
  Frame();
  // A move of (30, 40) points about 53 degrees up, inside the right-up sector, so two direction
  // keys are held when the ending starts.
  input.TouchMove(pad, {300, 640});
  Frame();
  ASSERT_TRUE(VirtualButtonState::keyZ);
  ASSERT_TRUE(VirtualButtonState::keyUp);
  // Both fingers are still down here, so the keys must be released by the hiding itself and not by
  // a lift.
  GameEvents::PlayEDStart.Invoke({});
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_FALSE(GameContext::touchControls);
  EXPECT_FALSE(VirtualButtonState::keyZ || VirtualButtonState::virtualKeyShoot || VirtualButtonState::keyUp ||
               VirtualButtonState::keyRight);
  EXPECT_EQ(VirtualButtonState::GetStickVector(), eng::Vec2(0.0f));
  input.TouchUp(z);
  input.TouchUp(pad);
  Frame();
  // Shown again: the toggles start off.
  ui.manager->ShowPanel(panel);
  engine.Frame();
  EXPECT_FALSE(panel->btn_Z->IsToggledOn());
}

// Map() looks at the direction alone once the length is above 1e-5. A vector of 2e-5 already
// counts as right, so the 2 pixel limit for a resting finger belongs to the pad and not to this
// mapping.
TEST(DirectionKeyMapper, BordersGoToTheEarlierSector) {
  const float c = std::cos(22.5f * 3.14159265f / 180.0f), s = std::sin(22.5f * 3.14159265f / 180.0f);
  EXPECT_EQ(DirectionKeyMapper::Map({c, s}), (Keys{false, true, false, false}));  // right | right-up
  EXPECT_EQ(DirectionKeyMapper::Map({1e-6f, 0}), Keys{});
  // No direction up to a length of 1e-5 included.
  EXPECT_EQ(DirectionKeyMapper::Map({1e-5f, 0}), Keys{});
  EXPECT_EQ(DirectionKeyMapper::Map({0, -1e-5f}), Keys{});
  EXPECT_EQ(DirectionKeyMapper::Map({2e-5f, 0}), (Keys{false, true, false, false}));
  EXPECT_EQ(DirectionKeyMapper::Map({0, -3}), (Keys{false, false, false, true}));
}

}  // namespace
}  // namespace qv
