/*
 * Drives the input layer through repeated latches and checks the key states, axes, replay bits and
 * touch movement that come out. A test sets raw input (virtual buttons, scripted keyboard keys or
 * replay bits), latches it, and reads the result from GameInput, MenuInput, ReplayInput or
 * ReplayRecorder. Press and release edges come from comparing one latch with the one before, so
 * the number and order of latches is part of what is tested. All this state is static and shared,
 * which is why the fixtures reset it around each test. The touch-pad tests add a running engine
 * and a game controller, since that movement depends on the state of play.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "flow/game_controller.h"
#include "flow/game_director.h"
#include "flow/replay_manager.h"
#include "input_test_support.h"
#include "stg/game_input.h"
#include "stg/menu_input.h"

namespace qv {
namespace {

using eng::KeyCode;

// The expected state in the order held, went down, went up. A press reads K(true, true, false) on
// its first latch, K(true, false, false) while it lasts and K(false, false, true) on the latch
// that sees the release.
KeyStateInfo K(bool held, bool down, bool up) { return {held, down, up}; }

// Resets on both sides, so a key left held by one test cannot show up as held, or as a release
// edge, in the next. Tests that write VirtualButtonState without choosing an input source rely on
// this starting state.
class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputStateForTest(); }
  void TearDown() override { ResetInputStateForTest(); }
};

TEST_F(InputStateTest, KeyHeldOverManyLatchesHasOneDownAndOneUp) {
  VirtualButtonState::keyZ = true;
  GameInput::Latch();
  EXPECT_EQ(GameInput::keyZ, K(true, true, false));
  for (int i = 0; i < 50; ++i) {
    GameInput::Latch();
    ASSERT_EQ(GameInput::keyZ, K(true, false, false)) << i;
  }
  VirtualButtonState::keyZ = false;
  GameInput::Latch();
  EXPECT_EQ(GameInput::keyZ, K(false, false, true));
  GameInput::Latch();
  EXPECT_EQ(GameInput::keyZ, K(false, false, false));

  // The replayed keys follow the same rule from their bits.
  ReplayInput::SetKeyBits(static_cast<std::int32_t>(ReplayKey::KeyX));
  // SetKeyBits sets the bits and steps the edges in one call, so there is no separate latch here:
  // the same bits passed again turn the press into a plain hold.
  EXPECT_EQ(ReplayInput::keyX, K(true, true, false));
  for (int i = 0; i < 5; ++i) ReplayInput::SetKeyBits(static_cast<std::int32_t>(ReplayKey::KeyX));
  EXPECT_EQ(ReplayInput::keyX, K(true, false, false));
  ReplayInput::SetKeyBits(0);
  EXPECT_EQ(ReplayInput::keyX, K(false, false, true));
}

// Right and up count as +1, left and down as -1, and a pair held together gives 0. The same keys
// go through the live, menu and replay paths, which must agree, or a replay would steer
// differently from the run it recorded.
TEST_F(InputStateTest, OpposedDirectionsCancel) {
  struct Case {
    bool left, right, up, down;
    int h, v;
  } cases[] = {
      {true, true, false, false, 0, 0}, {true, false, false, false, -1, 0}, {false, true, false, false, 1, 0},
      {false, false, true, true, 0, 0}, {false, false, false, true, 0, -1}, {false, false, true, false, 0, 1},
      {true, true, true, true, 0, 0},   {false, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Without this, left would still be held from the first case when the second begins, and would
    // no longer be a fresh press.
    ResetInputStateForTest();
    VirtualButtonState::keyLeft = c.left;
    VirtualButtonState::keyRight = c.right;
    VirtualButtonState::keyUp = c.up;
    VirtualButtonState::keyDown = c.down;
    GameInput::Latch();
    MenuInput::Latch();
    std::int32_t bits = 0;
    if (c.left) bits |= ReplayKey::KeyLeft;
    if (c.right) bits |= ReplayKey::KeyRight;
    if (c.up) bits |= ReplayKey::KeyUp;
    if (c.down) bits |= ReplayKey::KeyDown;
    // For left and right together both bits are set, so the cancelling has to happen when the axis
    // is read, not when the bits are built.
    ReplayInput::SetKeyBits(bits);
    SCOPED_TRACE(testing::Message() << c.left << c.right << c.up << c.down);
    EXPECT_EQ(GameInput::GetHorizontal(), c.h);
    EXPECT_EQ(GameInput::GetVertical(), c.v);
    EXPECT_EQ(ReplayInput::GetHorizontal(), c.h);
    EXPECT_EQ(ReplayInput::GetVertical(), c.v);
    EXPECT_EQ(MenuInput::GetHorizontalAxis(), static_cast<float>(c.h));
    EXPECT_EQ(MenuInput::GetVerticalAxis(), static_cast<float>(c.v));
    // Pressing both still counts as pressing the axis.
    EXPECT_EQ(MenuInput::IsHorizontalPressed(), c.left || c.right);
  }
}

TEST_F(InputStateTest, DisablingInputWhileHeldReleasesOnceThenStaysQuiet) {
  VirtualButtonState::keyZ = true;
  VirtualButtonState::keyShift = true;
  VirtualButtonState::virtualKeyShoot = true;
  VirtualButtonState::SetMoveVector({1.0f, 0.0f});
  GameInput::Latch();
  // The second latch gets past the down edge, so the release below starts from a plain hold.
  GameInput::Latch();
  ASSERT_TRUE(GameInput::keyZ.hasKey);
  ASSERT_EQ(GameInput::stickVector, eng::Vec2(1.0f, 0.0f));

  // The virtual buttons stay held from here on; the release edges below come from the flag alone.
  GameInput::inputEnabled = false;
  GameInput::Latch();
  EXPECT_EQ(GameInput::keyZ, K(false, false, true));
  EXPECT_EQ(GameInput::keyShift, K(false, false, true));
  EXPECT_EQ(GameInput::virtualKeyShoot, K(false, false, true));
  EXPECT_EQ(GameInput::stickVector, eng::Vec2(0.0f, 0.0f));
  GameInput::Latch();
  EXPECT_EQ(GameInput::keyZ, K(false, false, false));
  EXPECT_EQ(GameInput::virtualKeyShoot, K(false, false, false));
  // The recorder reads the latched keys, so steps with input disabled are recorded as no keys,
  // although the buttons are still held.
  EXPECT_EQ(ReplayRecorder::GetKeyBits(), 0);

  // Still held when input comes back: a fresh press.
  GameInput::inputEnabled = true;
  GameInput::Latch();
  EXPECT_EQ(GameInput::keyZ, K(true, true, false));
}

TEST_F(InputStateTest, RunStartReleasesHeldKeysWithoutAnEdgeUntilTheStageEnablesInput) {
  VirtualButtonState::keyZ = true;
  GameInput::Latch();
  GameInput::Latch();
  // Unlike clearing inputEnabled by hand, this drops the held keys at once and leaves no up edge,
  // so nothing in the new run sees a release that belongs to the menu. It also turns input off;
  // the stage start has to turn it on again.
  GameInput::ReleaseForRunStart();
  EXPECT_FALSE(GameInput::inputEnabled);
  EXPECT_EQ(GameInput::keyZ, K(false, false, false));
  GameInput::Latch();  // loading: still released
  EXPECT_EQ(GameInput::keyZ, K(false, false, false));
  GameInput::inputEnabled = true;  // the stage start
  GameInput::Latch();
  EXPECT_EQ(GameInput::keyZ, K(true, true, false));
}

TEST_F(InputStateTest, VirtualModeNeverHoldsCAndNeverSubmits) {
  VirtualButtonState::keyZ = true;
  VirtualButtonState::keyEsc = true;
  EXPECT_FALSE(VirtualButtonState::IsKeyHeld(KeyCode::C));
  // The right shift key is answered from the one virtual shift flag.
  EXPECT_TRUE(VirtualButtonState::IsKeyHeld(KeyCode::RightShift) == VirtualButtonState::keyShift);
  GameInput::Latch();
  MenuInput::Latch();
  EXPECT_FALSE(GameInput::keyC.hasKey);
  EXPECT_EQ(ReplayRecorder::GetKeyBits() & static_cast<std::int32_t>(ReplayKey::KeyC), 0);
  // Z has just gone down for the menu, yet that does not count as submit under virtual input.
  EXPECT_FALSE(MenuInput::IsSubmitPressed());
  EXPECT_TRUE(MenuInput::keyZ.isDown);
  // The on-screen Escape button pauses through the menu cancel.
  EXPECT_TRUE(MenuInput::IsCancelPressed());
  // Cancel is an edge: a second latch with Escape still down keeps the button held but no longer
  // reports a press, so one touch cannot cancel twice.
  MenuInput::Latch();
  EXPECT_FALSE(MenuInput::IsCancelPressed());
  EXPECT_TRUE(MenuInput::cancel.hasButton);
}

TEST_F(InputStateTest, ResettingTheVirtualStateReleasesOnTheNextLatch) {
  VirtualButtonState::keyLeft = VirtualButtonState::keyX = VirtualButtonState::keyCtrl = true;
  GameInput::Latch();
  MenuInput::Latch();
  // Clears the raw buttons only. The latched states still say held, and the next latch turns that
  // difference into the up edges.
  VirtualButtonState::Reset();  // the touch panel was disabled
  GameInput::Latch();
  MenuInput::Latch();
  EXPECT_TRUE(GameInput::keyLeft.isUp);
  EXPECT_TRUE(GameInput::keyX.isUp);
  EXPECT_TRUE(GameInput::keyCtrl.isUp);
  // Left is the negative button of the horizontal axis, so both the axis and that button report
  // the release.
  EXPECT_TRUE(MenuInput::horizontal.isUp);
  EXPECT_TRUE(MenuInput::horizontal.negativeDirButton.isUp);
  EXPECT_TRUE(MenuInput::keyX.isUp);
}

TEST_F(InputStateTest, RecordedBitsHoldVirtualShootOnlyUnderTouchMovement) {
  VirtualButtonState::virtualKeyShoot = true;
  VirtualButtonState::keyZ = true;
  GameInput::Latch();
  const std::int32_t z = static_cast<std::int32_t>(ReplayKey::KeyZ);
  const std::int32_t shoot = static_cast<std::int32_t>(ReplayKey::VirtualKeyShoot);
  // The keys are latched once and the bits read three times: the control type is looked up when
  // the bits are built, not when the keys are latched.
  GameContext::moveControl = MoveControlType::Keyboard;
  EXPECT_EQ(ReplayRecorder::GetKeyBits(), z);
  GameContext::moveControl = MoveControlType::Touchpad;
  EXPECT_EQ(ReplayRecorder::GetKeyBits(), z | shoot);
  GameContext::moveControl = MoveControlType::Joystick;
  EXPECT_EQ(ReplayRecorder::GetKeyBits(), z | shoot);
}

TEST_F(InputStateTest, KeyboardSourceReadsEitherModifierAndC) {
  eng::EngineTestScope engine;
  eng::ScriptedInput keys;
  InputSettings::inputSource = InputSourceType::Keyboard;
  keys.PressKey(KeyCode::RightShift);
  keys.PressKey(KeyCode::RightControl);
  keys.PressKey(KeyCode::C);
  keys.PressKey(KeyCode::Z);
  // Scripted presses count from the next engine frame, so the frame has to advance before the
  // latch.
  keys.NextFrame();
  GameInput::Latch();
  MenuInput::Latch();
  EXPECT_EQ(GameInput::keyShift, K(true, true, false));
  EXPECT_EQ(GameInput::keyCtrl, K(true, true, false));
  EXPECT_EQ(GameInput::keyC, K(true, true, false));
  EXPECT_TRUE(MenuInput::keyZ.isDown);
  // Only the shot and the C key: the two modifiers, C and Z.
  EXPECT_EQ(ReplayRecorder::GetKeyBits(), ReplayKey::KeyZ | ReplayKey::KeyC | ReplayKey::KeyShift | ReplayKey::KeyCtrl);
  // The left shift was never pressed, so letting go of the right one releases the combined shift
  // key.
  keys.ReleaseKey(KeyCode::RightShift);
  keys.PressKey(KeyCode::Return);
  keys.NextFrame();
  GameInput::Latch();
  MenuInput::Latch();
  EXPECT_EQ(GameInput::keyShift, K(false, false, true));
  EXPECT_TRUE(MenuInput::IsSubmitPressed());
}

// ---- touch-pad movement ----

// Half a play-field unit per screen pixel, like a camera would give.
eng::Vec2 HalfScale(eng::Vec2 s) { return s * 0.5f; }

// Adds what touch-pad movement needs: a converter from screen to field units and a controller in
// the Play state. The engine scope is a member, so it already exists when SetUp creates the
// controller's object.
class TouchPadTest : public InputStateTest {
 protected:
  void SetUp() override {
    InputStateTest::SetUp();
    GameInput::screenToFieldDelta = &HalfScale;
    controller_ = eng::GameObject::Create("game")->AddComponent<GameController>();
    controller_->SetState(GameControllerState::Play);
  }
  eng::EngineTestScope engine_;
  GameController* controller_ = nullptr;
};

TEST_F(TouchPadTest, MoveVectorBecomesFieldUnitsOnlyWhilePlaying) {
  VirtualButtonState::SetMoveVector({10.0f, -4.0f});
  GameInput::Latch();
  // The pad's movement is converted, (10, -4) to (5, -2) at half scale, while the stick vector
  // keeps the raw values.
  EXPECT_EQ(GameInput::touchMoveVector, eng::Vec2(5.0f, -2.0f));
  EXPECT_EQ(GameInput::stickVector, eng::Vec2(10.0f, -4.0f));

  // Nothing moved since: exactly zero, and the converter is not asked.
  GameInput::screenToFieldDelta = [](eng::Vec2) { return eng::Vec2(99.0f, 99.0f); };
  // The converter now returns 99 for any input, so a zero result proves it was skipped.
  VirtualButtonState::SetMoveVector({0.0f, 0.0f});
  GameInput::Latch();
  EXPECT_EQ(GameInput::touchMoveVector, eng::Vec2(0.0f, 0.0f));
  GameInput::screenToFieldDelta = &HalfScale;

  for (GameControllerState state :
       {GameControllerState::LoadingStage, GameControllerState::WillLoadNextStage, GameControllerState::Ending}) {
    controller_->SetState(state);
    VirtualButtonState::SetMoveVector({6.0f, 6.0f});
    GameInput::Latch();
    EXPECT_EQ(GameInput::touchMoveVector, eng::Vec2(0.0f, 0.0f)) << static_cast<int>(state);
  }
  // What moved while loading is not handed to the first playing step.
  controller_->SetState(GameControllerState::Play);
  // No new movement is set before this latch. The (6, 6) from the loop was used up by the loop's
  // own latches, even though they yielded zero.
  GameInput::Latch();
  EXPECT_EQ(GameInput::touchMoveVector, eng::Vec2(0.0f, 0.0f));

  // The play scene's sequence gone: no touch-pad movement either.
  eng::DestroyImmediate(controller_->GetGameObject());
  VirtualButtonState::SetMoveVector({6.0f, 6.0f});
  GameInput::Latch();
  EXPECT_EQ(GameInput::touchMoveVector, eng::Vec2(0.0f, 0.0f));

  // In joystick mode the vector is read as a stick direction and is not turned into field
  // movement; the axes come from the virtual direction keys.
  InputSettings::touchMoveMode = TouchMoveMode::JoyStick;
  VirtualButtonState::SetMoveVector({1.0f, -1.0f});
  VirtualButtonState::keyRight = VirtualButtonState::keyDown = true;
  GameInput::Latch();
  EXPECT_EQ(GameInput::touchMoveVector, eng::Vec2(0.0f, 0.0f));
  EXPECT_EQ(GameInput::GetStickVector(), eng::Vec2(1.0f, -1.0f));
  EXPECT_EQ(GameInput::GetHorizontal(), 1);
  EXPECT_EQ(GameInput::GetVertical(), -1);
}

TEST_F(TouchPadTest, WithoutAConverterTheMainCameraMapsTheMovement) {
  GameInput::screenToFieldDelta = nullptr;
  VirtualButtonState::SetMoveVector({10.0f, -4.0f});
  GameInput::Latch();
  EXPECT_EQ(GameInput::touchMoveVector, eng::Vec2(0.0f, 0.0f));  // no camera yet

  eng::Renderer::Instance().SetScreenSize(540, 960);
  auto* camera = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  camera->SetMain(true);
  camera->SetOrthographic(true);
  // The orthographic size is half the view height: 2 * 480 units over 960 pixels gives one unit
  // per pixel, so (10, -4) comes through unchanged.
  camera->SetOrthographicSize(480.0f);  // one field unit per pixel
  camera->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
  // Set again because the latch without a camera already consumed the earlier movement.
  VirtualButtonState::SetMoveVector({10.0f, -4.0f});
  GameInput::Latch();
  EXPECT_NEAR(GameInput::touchMoveVector.x, 10.0f, 1e-3f);
  EXPECT_NEAR(GameInput::touchMoveVector.y, -4.0f, 1e-3f);
}

// A finger sliding at a steady speed moves the plane as far at any rendered
// frame rate: the pad's per-frame movement adds up until the next step.
TEST_F(TouchPadTest, SameMovementAt60And120RenderedFrames) {
  GameDirector::ResetTypeForTesting();
  ASSERT_NE(GameDirector::GetInstance(), nullptr);

  // Moves once per rendered frame: 240 px/s gives 4 px at 60 frames a second and 2 px at 120. It
  // uses unscaled time, so the finger keeps sliding while the game is paused.
  struct Finger : eng::Behaviour {
    float pixelsPerSecond = 240.0f;
    void Update() override {
      VirtualButtonState::SetMoveVector({pixelsPerSecond * eng::Time::UnscaledDeltaTime(), 0.0f});
    }
  };
  // Adds up what the fixed steps actually receive, as a moving plane would.
  struct Sum : eng::Behaviour {
    eng::Vec2 total{0.0f, 0.0f};
    int steps = 0;
    void FixedUpdate() override {
      total += GameInput::touchMoveVector;
      ++steps;
    }
  };
  eng::GameObject::Create("finger")->AddComponent<Finger>();
  auto* sum = eng::GameObject::Create("sum")->AddComponent<Sum>();

  // Runs the given frames at one frame time and returns the distance and step count of that
  // stretch alone. The sums restart at zero, but movement still waiting for a step carries over
  // from the previous stretch.
  auto travel = [&](double frameTime, int frames) {
    engine_.SetFrameTime(frameTime);
    sum->total = {0.0f, 0.0f};
    sum->steps = 0;
    engine_.Frames(frames);
    return std::pair{sum->total.x, sum->steps};
  };
  engine_.Frames(2);  // let the first frame's movement reach a step
  // Both runs last two seconds, 120 frames at 60 and 240 at 120, so both should cover 240 * 2 *
  // 0.5 = 240 units.
  auto [at60, steps60] = travel(1.0 / 60.0, 120);
  auto [at120, steps120] = travel(1.0 / 120.0, 240);
  ASSERT_EQ(steps60, 120);
  ASSERT_NEAR(steps120, 120, 1);
  // Two seconds at 240 px/s, half a unit per pixel; a frame's movement may
  // still wait for the next step at either end.
  EXPECT_NEAR(at60, 240.0f, 0.5f);
  // At 120 frames a second a step gathers two frames of 1 unit each, so a step more or less shifts
  // the total by 2 units; 2.5 allows for that.
  EXPECT_NEAR(at120, at60, 2.5f);

  // A second of finger movement while paused: none of it reaches the
  // first step after the resume.
  eng::Time::SetTimeScale(0.0f);
  // The finger covers another 240 px here, which would be 120 units in a single step if the pause
  // let it pile up.
  travel(1.0 / 60.0, 60);
  EXPECT_EQ(sum->steps, 0);
  eng::Time::SetTimeScale(1.0f);
  auto [afterResume, stepsAfter] = travel(1.0 / 60.0, 1);
  ASSERT_EQ(stepsAfter, 1);
  EXPECT_LE(afterResume, 4.0f);  // one or two frames of 4 px at most, half a unit each
  GameDirector::ResetTypeForTesting();
}

}  // namespace
}  // namespace qv
