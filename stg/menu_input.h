#pragma once
// Menu axes and buttons, latched once per rendered frame. Menus test a
// pressed axis and then step by the sign of its value; they confirm on
// submit or Z. Main thread only.

#include "stg/game_input.h"

namespace qv {

struct ButtonStateInfo {
  bool hasButton = false;
  bool isDown = false;
  bool isUp = false;

  void Latch(bool held) {
    isDown = held && !hasButton;
    isUp = !held && hasButton;
    hasButton = held;
  }
};

struct AxisButtonStateInfo {
  bool hasButton = false;
  bool isDown = false;
  bool isUp = false;
  float axisValue = 0.0f;  // -1 to 1
  // Filled only from the on-screen buttons.
  ButtonStateInfo negativeDirButton;
  ButtonStateInfo positiveDirButton;
};

class MenuInput {
 public:
  static inline KeyStateInfo keyZ;
  static inline KeyStateInfo keyX;
  static inline AxisButtonStateInfo horizontal;
  static inline AxisButtonStateInfo vertical;
  static inline ButtonStateInfo cancel;
  // Not latched from the on-screen buttons: confirming there arrives as keyZ.
  static inline ButtonStateInfo submit;

  static void Latch();
  static void UpdateFromKeyboard();
  static void UpdateFromVirtualButtons();

  static bool IsHorizontalPressed() { return horizontal.isDown; }
  static bool IsVerticalPressed() { return vertical.isDown; }
  static float GetHorizontalAxis() { return horizontal.axisValue; }
  static float GetVerticalAxis() { return vertical.axisValue; }
  static bool IsCancelPressed() { return cancel.isDown; }
  static bool IsSubmitPressed() { return submit.isDown; }
};

}  // namespace qv
