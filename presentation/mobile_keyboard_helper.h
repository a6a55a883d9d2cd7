#pragma once
// The phone keyboard as the save panels see it: whether it is up, how many
// screen pixels it takes from the bottom edge, and the lift that keeps the
// row being named above it. The answers come from the engine's screen
// keyboard; on desktop it never shows and has no height, so typed text comes
// from the keyboard and only a row within the margin of the screen's foot
// would ever be lifted. Main thread only.

#include <optional>

#include "engine/math_types.h"

namespace qv {

class MobileKeyboardHelper {
 public:
  // The measured frame leaves out the keyboard's own bar, which this covers.
  static constexpr float kHeightAllowance = 150.0f;

  // The first call only; the panels call it at set-up on the touch scheme.
  static void Init();
  static bool IsInitialised() { return initialised_; }
  static bool IsKeyboardVisible();
  // Screen pixels, whole.
  static float GetKeyboardHeight() { return ComputeKeyboardHeight(); }
  // 0 without a keyboard to ask; else its covered height plus the allowance.
  static float ComputeKeyboardHeight();

 private:
  static inline bool initialised_ = false;
};

// The lift of one panel's content: the focused row's lower edge rests the
// margin above the keyboard, measured from where the row sits unlifted, and
// the content eases there on real time.
struct KeyboardLift {
  static constexpr float kMargin = 10.0f;
  static constexpr float kRate = 8.0f;

  // Canvas units; zero at start.
  eng::Vec3 target{0.0f};

  // Screen pixels to lift a row whose lower edge rests at `rowBottom` over a
  // keyboard of `keyboardHeight`; none when it already clears the keyboard.
  static std::optional<float> LiftFor(float rowBottom, float keyboardHeight);
  // The content's next local position, `dt` the unscaled frame time.
  eng::Vec3 Ease(const eng::Vec3& position, float dt) const;
};

}  // namespace qv
