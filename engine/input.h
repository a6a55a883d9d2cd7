#pragma once
// Live input: keys, named axes and buttons, touches and the mouse.
//
// The platform layer calls Input::BeginFrame() once at the start of every
// rendered frame and then Input::HandleSdlEvent() for each event it pumps;
// everything read afterwards in that frame sees the state those events left.
// "Down" and "Up" are true only in the frame whose events pressed or
// released; a key pressed and released within one frame reads down and up
// but not held.
//
// Screen positions (touches, mouse) are in screen pixels with the origin at
// the bottom-left corner and y pointing up, as the UI expects.
//
// On desktop the left mouse button also acts as one touch, so the on-screen
// touch controls work with a mouse. Touches that SDL synthesises from the
// mouse, and mouse events it synthesises from touches, are dropped so
// nothing is counted twice.
//
// Default bindings (BindAxis/BindButton replace them):
//   "Horizontal"  Left arrow (-1) / Right arrow (+1)
//   "Vertical"    Down arrow (-1) / Up arrow (+1)
//   "Submit"      Return, keypad Enter, Space
//   "Cancel"      Escape, Backspace
// Z and X are not bound here: the menu input module adds them as its own
// submit and cancel keys, and keeping X out of "Cancel" means the bomb key
// can never pause the game through the cancel button.
//
// Main thread only.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math_types.h"

union SDL_Event;

namespace eng {

// Physical key positions, named after the US layout. The values are SDL
// scancodes, so any scancode can be passed by casting.
enum class KeyCode : int {
  None = 0,
  A = 4,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha1 = 30,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Alpha0,
  Return = 40,
  Escape = 41,
  Backspace = 42,
  Tab = 43,
  Space = 44,
  Minus = 45,
  Equals = 46,
  LeftBracket = 47,
  RightBracket = 48,
  Backslash = 49,
  Semicolon = 51,
  Quote = 52,
  BackQuote = 53,
  Comma = 54,
  Period = 55,
  Slash = 56,
  CapsLock = 57,
  F1 = 58,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PrintScreen = 70,
  ScrollLock = 71,
  Pause = 72,
  Insert = 73,
  Home = 74,
  PageUp = 75,
  Delete = 76,
  End = 77,
  PageDown = 78,
  RightArrow = 79,
  LeftArrow = 80,
  DownArrow = 81,
  UpArrow = 82,
  NumLock = 83,
  KeypadDivide = 84,
  KeypadMultiply = 85,
  KeypadMinus = 86,
  KeypadPlus = 87,
  KeypadEnter = 88,
  Keypad1 = 89,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  Keypad0,
  KeypadPeriod = 99,
  LeftControl = 224,
  LeftShift = 225,
  LeftAlt = 226,
  LeftCommand = 227,
  RightControl = 228,
  RightShift = 229,
  RightAlt = 230,
  RightCommand = 231,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
// Direct: a touch screen (and the mouse standing in for one). Indirect: a
// touch pad that does not map to the screen; the UI skips those.
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
  int fingerId = -1;  // small number, unique among the current touches
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
  TouchType type = TouchType::Direct;
};

// Mouse buttons as the UI numbers them.
enum MouseButton : int { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2 };

class Input {
 public:
  // ---- fed by the platform layer ----
  static void BeginFrame();
  static void HandleSdlEvent(const SDL_Event& event);
  // Screen size in pixels, and the window size in SDL's window coordinates
  // when they differ (high-DPI); 0 means the same as the pixel size. Until
  // set, the size is asked from the event's window.
  static void SetScreenSize(int pixelWidth, int pixelHeight, int windowWidth = 0, int windowHeight = 0);
  // Everything released, no touches, default bindings, mouse as touch on.
  static void Reset();
  // Plugs BeginFrame into the frame loop's Input hooks (screen size from the
  // platform) and HandleSdlEvent into its event pump. Safe to call again.
  static void InstallEngineHooks();

  // ---- keys ----
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();

  // ---- named axes and buttons ----
  // -1, 0 or 1 from the bound keys (no smoothing). GetAxis is the same value.
  static float GetAxisRaw(std::string_view axis);
  static float GetAxis(std::string_view axis);
  // For buttons and axes alike: held = any bound key held; down = a bound
  // key went down this frame; up = a bound key went up this frame and none
  // is held now. An unknown name reads 0/false and is logged once.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static void BindAxis(std::string_view name, std::vector<KeyCode> negative, std::vector<KeyCode> positive);
  static void BindButton(std::string_view name, std::vector<KeyCode> keys);
  static void ResetBindings();

  // ---- touches ----
  static int TouchCount();
  // Out of range gives a touch with fingerId -1 (and a log line).
  static const Touch& GetTouch(int index);
  static std::span<const Touch> Touches();
  static bool TouchSupported() { return true; }
  static void SetMouseAsTouch(bool on);
  static bool MouseAsTouch();

  // ---- mouse ----
  static bool MousePresent() { return true; }
  static Vec2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Wheel movement this frame; y > 0 scrolls up / away from the user.
  static Vec2 MouseScrollDelta();

  // ---- text ----
  // Text typed this frame (UTF-8), for text input fields.
  static const std::string& InputString();
};

// Drives Input from a test or a tool, frame by frame, through the same event
// path the platform uses. Calls queue events for the coming frame; they are
// handled right after its BeginFrame (NextFrame() here, or the engine's own
// frame when the engine runs). Positions are screen pixels, origin
// bottom-left. Resets Input when made and when destroyed.
class ScriptedInput {
 public:
  explicit ScriptedInput(int screenWidth = 720, int screenHeight = 1280);
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Starts the next frame (Input::BeginFrame), which takes the queued events.
  void NextFrame();

  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void TypeText(std::string_view utf8);

  void MouseMove(Vec2 position);
  void MouseDown(int button, Vec2 position) { MouseButton(true, button, position); }
  void MouseUp(int button, Vec2 position) { MouseButton(false, button, position); }
  void MouseDown(int button = kMouseLeft) { MouseDown(button, mouse_); }
  void MouseUp(int button = kMouseLeft) { MouseUp(button, mouse_); }
  void Scroll(float dy, float dx = 0);

  // Returns the script's id of the new finger (not Touch::fingerId).
  int TouchDown(Vec2 position, TouchType type = TouchType::Direct);
  void TouchMove(int finger, Vec2 position);
  void TouchUp(int finger);

  // The window loses the keyboard and mouse focus.
  void LoseFocus();

 private:
  struct ScriptFinger {
    int id;
    Vec2 position;
    TouchType type;
  };
  void MouseButton(bool down, int button, Vec2 position);
  void Finger(unsigned type, const ScriptFinger& finger);
  int width_, height_;
  Vec2 mouse_{0, 0};
  int nextFinger_ = 1;
  std::vector<ScriptFinger> fingers_;
};

}  // namespace eng
