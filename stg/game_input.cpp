/*
 * Samples the keyboard or the on-screen controls into key states that the game reads until the
 * next latch. GameInput::Latch picks the source, and both sources go through LatchKeys with their
 * own test for a held key. The on-screen controls write into VirtualButtonState between latches;
 * its touch-pad movement adds up there and is taken out at each virtual-button latch. ReplayInput
 * holds a separate set of the same keys, filled from recorded bits, and resolves directions by the
 * same rule as live input.
 */
#include "stg/game_input.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "stg/game_context_stage.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

// Compared with a squared length, so moves shorter than about 0.00001 count as none.
constexpr float kZeroMoveSqr = 9.9999994e-11f;

// Opposite keys held together cancel out to 0, instead of one side winning.
std::int32_t Direction(bool negative, bool positive) {
  if (negative && positive) return 0;
  if (negative) return -1;
  if (positive) return 1;
  return 0;
}

bool KeyboardHeld(eng::KeyCode key) {
  switch (key) {
    // Either Shift key counts as LeftShift, and likewise for Control below, so callers ask for the
    // left one alone.
    case eng::KeyCode::LeftShift:
      return eng::Input::GetKey(eng::KeyCode::LeftShift) || eng::Input::GetKey(eng::KeyCode::RightShift);
    case eng::KeyCode::LeftControl:
      return eng::Input::GetKey(eng::KeyCode::LeftControl) || eng::Input::GetKey(eng::KeyCode::RightControl);
    default: return eng::Input::GetKey(key);
  }
}

bool VirtualHeld(eng::KeyCode key) { return VirtualButtonState::IsKeyHeld(key); }

eng::Vec2 ScreenMoveToField(eng::Vec2 screenMove) {
  // An installed hook replaces the camera conversion entirely; without a main camera, the fallback
  // is passed a null view.
  if (GameInput::screenToFieldDelta) return GameInput::screenToFieldDelta(screenMove);
  eng::Camera* camera = eng::Camera::GetMain();
  return StgMath::ScreenToWorldDelta(screenMove, camera ? camera->GetView() : nullptr,
                                     eng::Renderer::Instance().ScreenSize());
}

}  // namespace

// ---- VirtualButtonState ----

void VirtualButtonState::Reset() {
  keyLeft = keyRight = keyUp = keyDown = false;
  keyZ = keyX = keyShift = keyCtrl = keyEsc = false;
  virtualKeyShoot = false;
  moveVector_ = {0.0f, 0.0f};
  pendingTouchMove_ = {0.0f, 0.0f};
}

// The stick value is replaced while the touch movement adds up: calls with (3, 0) and (2, 0) leave
// a stick of (2, 0) and a pending move of (5, 0).
void VirtualButtonState::SetMoveVector(eng::Vec2 v) {
  moveVector_ = v;
  pendingTouchMove_ += v;  // dropped at the latch unless the touch pad moves the plane
}

bool VirtualButtonState::IsKeyHeld(eng::KeyCode key) {
  switch (key) {
    case eng::KeyCode::LeftArrow: return keyLeft;
    case eng::KeyCode::RightArrow: return keyRight;
    case eng::KeyCode::UpArrow: return keyUp;
    case eng::KeyCode::DownArrow: return keyDown;
    case eng::KeyCode::Z: return keyZ;
    case eng::KeyCode::X: return keyX;
    case eng::KeyCode::LeftShift:
    case eng::KeyCode::RightShift: return keyShift;
    case eng::KeyCode::LeftControl:
    case eng::KeyCode::RightControl: return keyCtrl;
    case eng::KeyCode::Escape: return keyEsc;
    // Keys without an on-screen button, such as C, read as released.
    default: return false;
  }
}

std::pair<bool, bool> VirtualButtonState::GetAxisButtons(VirtualAxis axis) {
  switch (axis) {
    case VirtualAxis::Horizontal: return {keyLeft, keyRight};
    // Down is the negative side, so holding up gives +1.
    case VirtualAxis::Vertical: return {keyDown, keyUp};
    default: return {false, false};
  }
}

float VirtualButtonState::GetAxis(VirtualAxis axis) {
  auto [negative, positive] = GetAxisButtons(axis);
  return static_cast<float>(Direction(negative, positive));
}

bool VirtualButtonState::IsButtonHeld(VirtualAxis axis) { return axis == VirtualAxis::Cancel && keyEsc; }

// ---- GameInput ----

void GameInput::Latch() {
  // Any other source leaves the latched state untouched.
  switch (InputSettings::inputSource) {
    case InputSourceType::VirtualButton: UpdateFromVirtualButtons(); break;
    case InputSourceType::Keyboard: UpdateFromKeyboard(); break;
    default: break;
  }
}

// With input disabled every key is still latched, as not held, so a key held down at that moment
// does not stay pressed.
void GameInput::LatchKeys(bool (*held)(eng::KeyCode)) {
  // The order is the recorded key order; keep it.
  keyLeft.Latch(inputEnabled && held(eng::KeyCode::LeftArrow));
  keyRight.Latch(inputEnabled && held(eng::KeyCode::RightArrow));
  keyUp.Latch(inputEnabled && held(eng::KeyCode::UpArrow));
  keyDown.Latch(inputEnabled && held(eng::KeyCode::DownArrow));
  keyZ.Latch(inputEnabled && held(eng::KeyCode::Z));
  keyX.Latch(inputEnabled && held(eng::KeyCode::X));
  keyC.Latch(inputEnabled && held(eng::KeyCode::C));
  keyShift.Latch(inputEnabled && held(eng::KeyCode::LeftShift));
  keyCtrl.Latch(inputEnabled && held(eng::KeyCode::LeftControl));
  keyEsc.Latch(inputEnabled && held(eng::KeyCode::Escape));
}

void GameInput::UpdateFromKeyboard() { LatchKeys(&KeyboardHeld); }

void GameInput::UpdateFromVirtualButtons() {
  // Keys come first and do not depend on the movement below.
  LatchKeys(&VirtualHeld);

  // Whatever the pad gathered since the last step belongs to this step only,
  // used or not: movement made while loading must not jump the plane later.
  const eng::Vec2 screenMove = VirtualButtonState::TakePendingTouchPadMove();
  if (!inputEnabled) {
    stickVector = {0.0f, 0.0f};
    touchMoveVector = {0.0f, 0.0f};
  } else {
    // The stick passes through in every touch mode and stage state; only touch-pad movement is
    // restricted below.
    stickVector = VirtualButtonState::MoveVector();
    // The movement was already taken out above, so what is rejected here is lost and cannot build
    // up until play starts.
    if (InputSettings::touchMoveMode != TouchMoveMode::TouchPad ||
        GameContext::stageState != GameControllerState::Play) {
      touchMoveVector = {0.0f, 0.0f};
    } else if (glm::dot(screenMove, screenMove) < kZeroMoveSqr) {
      touchMoveVector = {0.0f, 0.0f};
    } else {
      touchMoveVector = ScreenMoveToField(screenMove);
    }
  }

  virtualKeyShoot.Latch(inputEnabled && VirtualButtonState::virtualKeyShoot);
}

// Leaves input disabled, so latches keep reporting released keys until inputEnabled is set again.
// The pending touch movement is thrown away too, or the first latch of the run would still find
// it.
void GameInput::ReleaseForRunStart() {
  inputEnabled = false;
  for (KeyStateInfo* key :
       {&keyLeft, &keyRight, &keyUp, &keyDown, &keyZ, &keyX, &keyC, &keyShift, &keyCtrl, &keyEsc, &virtualKeyShoot})
    key->Clear();
  stickVector = {0.0f, 0.0f};
  touchMoveVector = {0.0f, 0.0f};
  VirtualButtonState::TakePendingTouchPadMove();
}

// Feeds a released state through the normal latch for every key, without reading a device or
// changing inputEnabled; the two movement vectors keep their values.
void GameInput::LatchReleased() {
  for (KeyStateInfo* key :
       {&keyLeft, &keyRight, &keyUp, &keyDown, &keyZ, &keyX, &keyC, &keyShift, &keyCtrl, &keyEsc, &virtualKeyShoot})
    key->Latch(false);
}

// Works on latched states, so the answer stays the same between two latches even if the device
// changes.
std::int32_t GameInput::GetHorizontal() { return Direction(keyLeft.hasKey, keyRight.hasKey); }
std::int32_t GameInput::GetVertical() { return Direction(keyDown.hasKey, keyUp.hasKey); }

// ---- ReplayInput ----

void ReplayInput::ClearAll() {
  for (KeyStateInfo* key :
       {&keyLeft, &keyRight, &keyUp, &keyDown, &keyZ, &keyX, &keyC, &keyShift, &keyCtrl, &keyEsc, &virtualKeyShoot})
    ClearKey(*key);
  moveVector = {0.0f, 0.0f};
}

// Each key is paired with its own ReplayKey, so bits must be recorded with the same pairing.
// moveVector is not set from them.
void ReplayInput::SetKeyBits(std::int32_t bits) {
  SetKeyFromBits(bits, keyLeft, ReplayKey::KeyLeft);
  SetKeyFromBits(bits, keyRight, ReplayKey::KeyRight);
  SetKeyFromBits(bits, keyUp, ReplayKey::KeyUp);
  SetKeyFromBits(bits, keyDown, ReplayKey::KeyDown);
  SetKeyFromBits(bits, keyZ, ReplayKey::KeyZ);
  SetKeyFromBits(bits, keyX, ReplayKey::KeyX);
  SetKeyFromBits(bits, keyC, ReplayKey::KeyC);
  SetKeyFromBits(bits, keyShift, ReplayKey::KeyShift);
  SetKeyFromBits(bits, keyCtrl, ReplayKey::KeyCtrl);
  SetKeyFromBits(bits, keyEsc, ReplayKey::KeyESC);
  SetKeyFromBits(bits, virtualKeyShoot, ReplayKey::VirtualKeyShoot);
}

// Sharing Direction with GameInput makes recorded opposite keys cancel just as they do in live
// play.
std::int32_t ReplayInput::GetHorizontal() { return Direction(keyLeft.hasKey, keyRight.hasKey); }
std::int32_t ReplayInput::GetVertical() { return Direction(keyDown.hasKey, keyUp.hasKey); }

}  // namespace qv
