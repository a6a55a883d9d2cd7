#pragma once
// Latched input. Gameplay never reads touches or keys directly: it reads
// GameInput, latched once per fixed step, or ReplayInput while a replay plays
// (GameContext::isReplay). The on-screen controls write VirtualButtonState at
// any time; GameInput and MenuInput take it at their latch when the input
// source is VirtualButton. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/input.h"
#include "engine/math_types.h"
#include "stg/game_types.h"

namespace qv {

// One latched key. Every latch from a new held value h applies the edge rule:
// isDown = h and not held before, isUp = not h and held before, then hasKey = h.
struct KeyStateInfo {
  bool hasKey = false;
  bool isDown = false;
  bool isUp = false;

  void Latch(bool held) {
    isDown = held && !hasKey;
    isUp = !held && hasKey;
    hasKey = held;
  }
  void Clear() { *this = KeyStateInfo{}; }
  bool operator==(const KeyStateInfo&) const = default;
};

// The per-step key bit set stored in replays. Values are stored: never renumber.
enum class ReplayKey : std::int32_t {
  None = 0,
  KeyLeft = 1,
  KeyRight = 2,
  KeyUp = 4,
  KeyDown = 8,
  KeyZ = 16,
  KeyX = 32,
  KeyC = 64,
  KeyShift = 128,
  KeyCtrl = 256,
  KeyESC = 512,
  // Recorded only under joystick or touch-pad movement.
  VirtualKeyShoot = 1024,
};

constexpr std::int32_t operator|(ReplayKey a, ReplayKey b) {
  return static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b);
}
constexpr std::int32_t operator|(std::int32_t a, ReplayKey b) { return a | static_cast<std::int32_t>(b); }
constexpr std::int32_t& operator|=(std::int32_t& a, ReplayKey b) { return a = a | b; }

enum class VirtualAxis : std::int32_t { Horizontal = 0, Vertical = 1, Cancel = 2 };

// Raw held flags and a move vector, written by the touch controls.
class VirtualButtonState {
 public:
  static inline bool keyLeft = false;
  static inline bool keyRight = false;
  static inline bool keyUp = false;
  static inline bool keyDown = false;
  static inline bool keyZ = false;
  static inline bool keyX = false;
  static inline bool keyShift = false;
  static inline bool keyCtrl = false;
  static inline bool keyEsc = false;
  static inline bool virtualKeyShoot = false;

  // Every flag false, the vectors and the pending touch-pad movement zero.
  static void Reset();

  // The one writer of the move vector, once per rendered frame. Joystick:
  // each component -1, 0 or 1. Touch pad: the finger's screen movement
  // since the previous frame (zero on touch-down and lift), also added to
  // the movement pending for the next fixed step, so at 120 rendered frames
  // per second the plane moves as far as at 60. (No other way to set it: a
  // writer that set the vector alone would move nothing on the touch pad.)
  static void SetMoveVector(eng::Vec2 v);
  static eng::Vec2 MoveVector() { return moveVector_; }
  // Screen movement written since the last fixed-step latch.
  static eng::Vec2 PendingTouchPadMove() { return pendingTouchMove_; }
  // The latch's reader: the pending movement, which starts again from zero.
  static eng::Vec2 TakePendingTouchPadMove() { return std::exchange(pendingTouchMove_, eng::Vec2{0.0f, 0.0f}); }

  // Arrows, Z, X, either Shift, either Ctrl, Escape; any other key (C too) is false.
  static bool IsKeyHeld(eng::KeyCode key);
  // (negative, positive): Horizontal (left, right), Vertical (down, up), Cancel none.
  static std::pair<bool, bool> GetAxisButtons(VirtualAxis axis);
  static float GetAxis(VirtualAxis axis);
  // Cancel is the on-screen Escape button; the other axes are not buttons.
  static bool IsButtonHeld(VirtualAxis axis);
  static eng::Vec2 GetStickVector() { return moveVector_; }

 private:
  static inline eng::Vec2 moveVector_{0.0f, 0.0f};
  static inline eng::Vec2 pendingTouchMove_{0.0f, 0.0f};
};

// The gameplay keys, latched as the first thing of every fixed step.
class GameInput {
 public:
  static inline KeyStateInfo keyLeft;
  static inline KeyStateInfo keyRight;
  static inline KeyStateInfo keyUp;
  static inline KeyStateInfo keyDown;
  static inline KeyStateInfo keyZ;      // shot, confirm
  static inline KeyStateInfo keyX;      // bomb, cancel
  static inline KeyStateInfo keyC;      // only recorded
  static inline KeyStateInfo keyShift;  // focus
  static inline KeyStateInfo keyCtrl;   // dialog skip while held
  static inline KeyStateInfo keyEsc;    // only recorded; pausing goes through the menu cancel
  // Copy of VirtualButtonState::MoveVector() at this latch.
  static inline eng::Vec2 stickVector{0.0f, 0.0f};
  // Touch-pad movement since the last latch, in play-field units.
  static inline eng::Vec2 touchMoveVector{0.0f, 0.0f};
  // Auto-shot toggle of the on-screen shot button.
  static inline KeyStateInfo virtualKeyShoot;
  // While false every key reads released and the vectors are zero. The stage
  // start sets it; the hand-over to the next stage and the run start clear it.
  static inline bool inputEnabled = true;

  // Replaces the main camera's screen-to-field conversion of the touch-pad
  // movement when set (tools, tests). Without either, or when a ray misses
  // the field, the movement is zero.
  static inline std::function<eng::Vec2(eng::Vec2)> screenToFieldDelta;

  static void Latch();
  static void UpdateFromKeyboard();
  static void UpdateFromVirtualButtons();

  // At a run start and a restart: input off until the stage start enables
  // it, and every key released without an edge. A key still held from the
  // menus then reads as pressed on the first counted frame, exactly as the
  // cleared replay input does in playback.
  static void ReleaseForRunStart();
  // Every key latched as let go, input left enabled: a step the stage clock
  // does not count sees no keys, as a replay's does.
  static void LatchReleased();

  // -1 left, 1 right, 0 for none or both.
  static std::int32_t GetHorizontal();
  // -1 down, 1 up, 0 for none or both.
  static std::int32_t GetVertical();
  static eng::Vec2 GetStickVector() { return stickVector; }

 private:
  static void LatchKeys(bool (*held)(eng::KeyCode));
};

// The replayed key states and move vector that gameplay reads instead of
// GameInput during playback.
class ReplayInput {
 public:
  static inline KeyStateInfo keyLeft;
  static inline KeyStateInfo keyRight;
  static inline KeyStateInfo keyUp;
  static inline KeyStateInfo keyDown;
  static inline KeyStateInfo keyZ;
  static inline KeyStateInfo keyX;
  static inline KeyStateInfo keyC;
  static inline KeyStateInfo keyShift;
  static inline KeyStateInfo keyCtrl;
  static inline KeyStateInfo keyEsc;
  static inline eng::Vec2 moveVector{0.0f, 0.0f};
  static inline KeyStateInfo virtualKeyShoot;

  static void ClearAll();
  // Each of the eleven keys latches its bit.
  static void SetKeyBits(std::int32_t bits);
  static void SetVector(float x, float y) { moveVector = {x, y}; }
  static eng::Vec2 GetVector() { return moveVector; }
  static std::int32_t GetHorizontal();
  static std::int32_t GetVertical();

  static void SetKeyFromBits(std::int32_t bits, KeyStateInfo& state, ReplayKey mask) {
    state.Latch((bits & static_cast<std::int32_t>(mask)) != 0);
  }
  static void ClearKey(KeyStateInfo& state) { state.Clear(); }
};

}  // namespace qv
