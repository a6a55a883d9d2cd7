/*
 * Reads the screen keyboard's state from the engine and works out how far, and how smoothly, a
 * panel's content moves to clear it.
 */
#include "presentation/mobile_keyboard_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/input_field.h"

namespace qv {

void MobileKeyboardHelper::Init() {
  // The engine's screen keyboard needs no platform objects fetched here.
  initialised_ = true;
}

bool MobileKeyboardHelper::IsKeyboardVisible() { return eng::ScreenKeyboard::IsVisible(); }

float MobileKeyboardHelper::ComputeKeyboardHeight() {
  if (!eng::ScreenKeyboard::IsSupported()) return 0.0f;
  return std::round(eng::ScreenKeyboard::GetHeight() + kHeightAllowance);
}

std::optional<float> KeyboardLift::LiftFor(float rowBottom, float keyboardHeight) {
  // With a keyboard of 400 the limit is 410, so a row at 300 lifts by 110.
  const float limit = keyboardHeight + kMargin;
  if (rowBottom >= limit) return std::nullopt;
  return limit - rowBottom;
}

eng::Vec3 KeyboardLift::Ease(const eng::Vec3& position, float dt) const {
  // Clamped so that a frame longer than 1/8 s lands on the target, not past it.
  const float f = std::clamp(kRate * dt, 0.0f, 1.0f);
  return position + (target - position) * f;
}

}  // namespace qv
