/*
 * Turns SDL events into a per-frame picture of keys, mouse, touches and typed text that the rest
 * of the program polls. All of it lives in one state object reached through S(). Input::BeginFrame
 * clears what lasts a single frame and ages the touches, then HandleSdlEvent applies events, so
 * BeginFrame has to run before the frame's events arrive. The getters only read that state, and
 * named axes and buttons are looked up in a binding table and tested against the same key bits.
 * ScriptedInput builds SDL events by hand and queues them; BeginFrame feeds them through
 * HandleSdlEvent, so scripted and real input share one path.
 */
#include "engine/input.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "engine/app.h"
#include "engine/log.h"

namespace eng {

// Key events are stored by raw scancode and looked up by KeyCode without a translation table, so
// the two numberings must agree. These checks sample the enum's runs, including ends where a
// missing entry would shift the values after it.
static_assert(static_cast<int>(KeyCode::A) == SDL_SCANCODE_A);
static_assert(static_cast<int>(KeyCode::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(KeyCode::Alpha0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(KeyCode::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(KeyCode::UpArrow) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(KeyCode::KeypadEnter) == SDL_SCANCODE_KP_ENTER);
static_assert(static_cast<int>(KeyCode::Keypad0) == SDL_SCANCODE_KP_0);
static_assert(static_cast<int>(KeyCode::KeypadPeriod) == SDL_SCANCODE_KP_PERIOD);
static_assert(static_cast<int>(KeyCode::LeftControl) == SDL_SCANCODE_LCTRL);
static_assert(static_cast<int>(KeyCode::RightCommand) == SDL_SCANCODE_RGUI);

namespace {

constexpr int kKeyCount = SDL_NUM_SCANCODES;
// Indices 0 to 2 follow MouseButton; 3 and 4 are the extra buttons X1 and X2, see MouseIndex.
constexpr int kMouseButtons = 5;
// Source id of the touch that the left mouse button stands in for; SDL
// finger ids are never negative.
constexpr std::int64_t kMouseFinger = -2;

// A button is a binding whose negative list is empty, so one table serves axes and buttons.
struct Binding {
  std::vector<KeyCode> negative;
  std::vector<KeyCode> positive;
};

// Bookkeeping for one Touch that readers don't see. Device and source together match later events
// to the touch, since the public fingerId is a number handed out here.
struct TouchSlot {
  std::int64_t device = 0;
  std::int64_t source = 0;   // SDL finger id, or kMouseFinger
  Vec2 framePosition{0, 0};  // position at the start of this frame
  // A touch that began in this frame and ended before it was over reports
  // Began now and its end in the next frame, so no reader misses either.
  bool endPending = false;
  // Same delay as endPending, for a touch cancelled in the frame it began.
  bool cancelPending = false;
};

struct InputState {
  // held lasts from press to release; down and up mark changes and are wiped by each BeginFrame.
  std::bitset<kKeyCount> held, down, up;
  bool mouseHeld[kMouseButtons] = {}, mouseDown[kMouseButtons] = {}, mouseUp[kMouseButtons] = {};
  Vec2 mousePosition{0, 0};
  Vec2 scroll{0, 0};
  std::string text;
  std::vector<Touch> touches;
  // Index i must describe the same touch in both vectors, so every add, removal or compaction has
  // to touch both.
  std::vector<TouchSlot> slots;  // parallel to touches
  bool mouseAsTouch = true;
  // Zero or less means not known, and ScreenMetrics then falls back to other sources.
  int pixelWidth = 0, pixelHeight = 0, windowWidth = 0, windowHeight = 0;
  // std::less<> lets find() take a string_view without building a std::string on every query.
  std::map<std::string, Binding, std::less<>> bindings;
  std::set<std::string, std::less<>> unknownLogged;
  // Touch device kinds that tests declare for their made-up devices.
  std::map<std::int64_t, TouchType> scriptedDevices;
  // Events a ScriptedInput queued for the coming frame.
  std::vector<SDL_Event> scriptQueue;
  // While set, the engine hooks neither overwrite the script's screen size nor reset the state at
  // shutdown.
  bool scripted = false;
  // Reset leaves this alone, because the hooks stay registered and must not be added twice.
  bool hooksInstalled = false;
};

void InstallDefaultBindings(InputState& s) {
  s.bindings.clear();
  s.bindings["Horizontal"] = {{KeyCode::LeftArrow}, {KeyCode::RightArrow}};
  s.bindings["Vertical"] = {{KeyCode::DownArrow}, {KeyCode::UpArrow}};
  s.bindings["Submit"] = {{}, {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}};
  s.bindings["Cancel"] = {{}, {KeyCode::Escape, KeyCode::Backspace}};
}

// Built on first use. The defaults go in through a reference, because calling S() during its own
// initialisation would re-enter it.
InputState& S() {
  static InputState s = [] {
    InputState fresh;
    InstallDefaultBindings(fresh);
    return fresh;
  }();
  return s;
}

// Returns -1 for KeyCode::None and for values cast from outside the scancode range; callers treat
// that as a key that is not pressed.
int KeyIndex(KeyCode key) {
  int k = static_cast<int>(key);
  return k > 0 && k < kKeyCount ? k : -1;
}

const Binding* FindBinding(std::string_view name) {
  InputState& s = S();
  auto it = s.bindings.find(name);
  if (it != s.bindings.end()) return &it->second;
  // emplace reports true only the first time a name is inserted, which keeps a query repeated
  // every frame from flooding the log.
  if (s.unknownLogged.emplace(name).second) Log::Error("Input: no axis or button named \"{0}\"", name);
  return nullptr;
}

// An empty list gives false, so the unused negative side of a button never counts.
bool AnyOf(const std::vector<KeyCode>& keys, const std::bitset<kKeyCount>& bits) {
  for (KeyCode k : keys) {
    int i = KeyIndex(k);
    if (i >= 0 && bits[static_cast<std::size_t>(i)]) return true;
  }
  return false;
}

// Pixel size of the screen and the scale from window coordinates to pixels.
void ScreenMetrics(std::uint32_t windowId, float& pixelW, float& pixelH, float& scaleX, float& scaleY) {
  InputState& s = S();
  int pw = s.pixelWidth, ph = s.pixelHeight, ww = s.windowWidth, wh = s.windowHeight;
  // No size has been set, so ask the event's window. If there is no such window the sizes stay as
  // they are.
  if (pw <= 0 || ph <= 0) {
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
      SDL_GetWindowSize(w, &ww, &wh);
      SDL_GL_GetDrawableSize(w, &pw, &ph);
      if (pw <= 0 || ph <= 0) {
        pw = ww;
        ph = wh;
      }
    }
  }
  // With no window size, window coordinates are taken to be pixels and the scale becomes 1.
  if (ww <= 0 || wh <= 0) {
    ww = pw;
    wh = ph;
  }
  pixelW = static_cast<float>(pw);
  pixelH = static_cast<float>(ph);
  // A 720 wide window drawn at 1440 pixels gives a scale of 2. The test avoids dividing by zero.
  scaleX = ww > 0 ? pixelW / static_cast<float>(ww) : 1.0f;
  scaleY = wh > 0 ? pixelH / static_cast<float>(wh) : 1.0f;
}

// SDL's y grows downwards, hence the flip. With a 360x640 window on 720x1280 pixels, (90, 160)
// scales to (180, 320) and becomes (180, 960).
Vec2 WindowToScreen(std::uint32_t windowId, float x, float y) {
  float pw, ph, sx, sy;
  ScreenMetrics(windowId, pw, ph, sx, sy);
  return {x * sx, ph - y * sy};
}

// Finger events carry fractions of the window, so no window scale is needed: (0.25, 0.25) on
// 720x1280 pixels becomes (180, 960).
Vec2 NormalizedToScreen(std::uint32_t windowId, float x, float y) {
  float pw, ph, sx, sy;
  ScreenMetrics(windowId, pw, ph, sx, sy);
  return {x * pw, (1.0f - y) * ph};
}

// With ids 0 and 2 in the list this returns 1. A touch that has ended still occupies its id until
// BeginFrame removes it, so two entries never share one.
int LowestFreeFingerId() {
  InputState& s = S();
  for (int id = 0;; ++id) {
    bool used = std::any_of(s.touches.begin(), s.touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (!used) return id;
  }
}

// Finds only touches still down. Ended ones, or ones whose end is pending, are skipped, so a
// second press from the same source in one frame starts a new touch instead of reviving the old
// one.
int FindTouch(std::int64_t device, std::int64_t source) {
  InputState& s = S();
  for (std::size_t i = 0; i < s.slots.size(); ++i) {
    const Touch& t = s.touches[i];
    if (s.slots[i].device == device && s.slots[i].source == source && t.phase != TouchPhase::Ended &&
        t.phase != TouchPhase::Canceled && !s.slots[i].endPending && !s.slots[i].cancelPending)
      return static_cast<int>(i);
  }
  return -1;
}

TouchType DeviceType(std::int64_t device) {
  InputState& s = S();
  // Looked up before asking SDL, which knows nothing of the script's made-up device ids.
  if (auto it = s.scriptedDevices.find(device); it != s.scriptedDevices.end()) return it->second;
  switch (SDL_GetTouchDeviceType(static_cast<SDL_TouchID>(device))) {
    case SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE:
    case SDL_TOUCH_DEVICE_INDIRECT_RELATIVE: return TouchType::Indirect;
    default: return TouchType::Direct;
  }
}

void TouchBegin(std::int64_t device, std::int64_t source, Vec2 pos, TouchType type) {
  InputState& s = S();
  if (FindTouch(device, source) >= 0) return;  // already down: a repeated event
  Touch t;
  t.fingerId = LowestFreeFingerId();
  t.phase = TouchPhase::Began;
  t.position = pos;
  t.type = type;
  s.touches.push_back(t);
  TouchSlot slot;
  slot.device = device;
  slot.source = source;
  slot.framePosition = pos;
  s.slots.push_back(slot);
}

void TouchMove(std::int64_t device, std::int64_t source, Vec2 pos) {
  InputState& s = S();
  int i = FindTouch(device, source);
  // A motion without a live touch is dropped, for example from a finger whose touch was cancelled
  // when focus was lost.
  if (i < 0) return;
  Touch& t = s.touches[static_cast<std::size_t>(i)];
  t.position = pos;
  // Measured from the start of the frame, not from the last event: starting at x = 100, moves to
  // 110 and then 125 leave a delta of 25, not 15.
  t.deltaPosition = pos - s.slots[static_cast<std::size_t>(i)].framePosition;
  // A new touch that already moved still reports Began for its first frame.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

// The entry stays in the list so readers can see the end. Tapped and lifted within frame 1, a
// touch reads Began in frame 1, Ended in frame 2 and is gone in frame 3.
void TouchEnd(int index, Vec2 pos, bool canceled) {
  InputState& s = S();
  Touch& t = s.touches[static_cast<std::size_t>(index)];
  TouchSlot& slot = s.slots[static_cast<std::size_t>(index)];
  t.position = pos;
  t.deltaPosition = pos - slot.framePosition;
  if (t.phase == TouchPhase::Began) {
    (canceled ? slot.cancelPending : slot.endPending) = true;
  } else {
    t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  }
}

void TouchEnd(std::int64_t device, std::int64_t source, Vec2 pos) {
  int i = FindTouch(device, source);
  if (i >= 0) TouchEnd(i, pos, false);
}

// Only a real change sets down or up, so a repeated press or a release of a key not held does
// nothing. Press and release in one frame leave both bits set.
void KeyChange(int index, bool pressed) {
  InputState& s = S();
  // The range check matters because bitset's operator[] does none; index 0 is SDL's unknown
  // scancode.
  if (index <= 0 || index >= kKeyCount) return;
  auto i = static_cast<std::size_t>(index);
  if (pressed && !s.held[i]) {
    s.held[i] = true;
    s.down[i] = true;
  } else if (!pressed && s.held[i]) {
    s.held[i] = false;
    s.up[i] = true;
  }
}

// SDL numbers the middle button before the right one, unlike MouseButton, so the values can't just
// be shifted. Other buttons give -1 and are ignored.
int MouseIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

// Focus went elsewhere: the key-up events will never reach us, so release
// everything now rather than leave keys stuck down.
void ReleaseEverything() {
  InputState& s = S();
  // Going through KeyChange makes each held key report up in this frame.
  for (int k = 1; k < kKeyCount; ++k) KeyChange(k, false);
  for (int b = 0; b < kMouseButtons; ++b) {
    if (s.mouseHeld[b]) {
      s.mouseHeld[b] = false;
      s.mouseUp[b] = true;
    }
  }
  for (std::size_t i = 0; i < s.touches.size(); ++i) {
    TouchPhase p = s.touches[i].phase;
    // Touches already ended or about to end keep that outcome. TouchEnd only marks entries and
    // removes none, so the indices stay valid in this loop.
    if (p != TouchPhase::Ended && p != TouchPhase::Canceled && !s.slots[i].endPending && !s.slots[i].cancelPending)
      TouchEnd(static_cast<int>(i), s.touches[i].position, true);
  }
}

// GetTouch returns a reference, so its out-of-range answer needs an object that outlives the call.
const Touch kNoTouch{};

}  // namespace

// The order matters: one-frame state is cleared first, touches are aged next, and queued events
// come last, or their down and up marks would be wiped at once.
void Input::BeginFrame() {
  InputState& s = S();
  s.down.reset();
  s.up.reset();
  for (int b = 0; b < kMouseButtons; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
  s.scroll = {0, 0};
  s.text.clear();

  // Compacts both vectors in place; keep never passes i, so no entry is overwritten before it has
  // been read.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < s.touches.size(); ++i) {
    Touch t = s.touches[i];
    TouchSlot slot = s.slots[i];
    // Its final phase was readable during the frame just finished, so it goes now.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    // The touch showed Began last frame; now its delayed end becomes visible for one frame.
    if (slot.endPending || slot.cancelPending) {
      t.phase = slot.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
      slot.endPending = slot.cancelPending = false;
    } else {
      // Stays so until a motion event in this frame turns it into Moved.
      t.phase = TouchPhase::Stationary;
    }
    t.deltaPosition = {0, 0};
    slot.framePosition = t.position;
    s.touches[keep] = t;
    s.slots[keep] = slot;
    ++keep;
  }
  s.touches.resize(keep);
  s.slots.resize(keep);

  std::vector<SDL_Event> queued;
  // The queue is emptied before its events are handled, so each is delivered once.
  queued.swap(s.scriptQueue);
  for (const SDL_Event& e : queued) HandleSdlEvent(e);
}

void Input::InstallEngineHooks() {
  InputState& s = S();
  if (s.hooksInstalled) return;
  s.hooksInstalled = true;
  // The size is set before BeginFrame so that this frame's events are converted with current
  // metrics.
  FrameHooks::Add(FramePhase::Input, [] {
    Platform* p = Engine::GetPlatform();
    // Pointer positions in the frame's pixels, which may be fewer than the window's.
    if (p && !S().scripted)
      SetScreenSize(Application::ScreenWidth(), Application::ScreenHeight(), p->WindowWidth(), p->WindowHeight());
    BeginFrame();
  });
  Engine::AddSdlEventListener([](const SDL_Event& e) { HandleSdlEvent(e); });
  // Nothing held over into the next engine run (a script resets by itself).
  FrameHooks::Add(FramePhase::Shutdown, [] {
    if (!S().scripted) Reset();
  });
}

void Input::HandleSdlEvent(const SDL_Event& e) {
  InputState& s = S();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat must not look like new presses.
      if (e.key.repeat) break;
      KeyChange(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;

    // Appended, because one frame can bring several pieces of text.
    case SDL_TEXTINPUT: s.text += e.text.text; break;

    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      s.mousePosition =
          WindowToScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // A drag moves the touch that the press began. If there is none, because the option was
      // switched on in mid-press, TouchMove does nothing.
      if (s.mouseAsTouch && s.mouseHeld[kMouseLeft]) TouchMove(0, kMouseFinger, s.mousePosition);
      break;
    }

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = MouseIndex(e.button.button);
      if (b < 0) break;
      s.mousePosition =
          WindowToScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
      // Testing the stored state drops a doubled press, and also the late release of a button that
      // ReleaseEverything already let go.
      if (pressed && !s.mouseHeld[b]) {
        s.mouseHeld[b] = true;
        s.mouseDown[b] = true;
        if (b == kMouseLeft && s.mouseAsTouch) TouchBegin(0, kMouseFinger, s.mousePosition, TouchType::Direct);
      } else if (!pressed && s.mouseHeld[b]) {
        s.mouseHeld[b] = false;
        s.mouseUp[b] = true;
        // No mouseAsTouch test is needed: switching it off has already cancelled the touch, so
        // TouchEnd finds nothing.
        if (b == kMouseLeft) TouchEnd(0, kMouseFinger, s.mousePosition);
      }
      break;
    }

    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // SDL marks the wheel as flipped when the system reverses its direction; negating undoes
      // that, so the sign keeps one meaning.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // Sums all wheel events of the frame, and the precise values keep fractions of a step.
      s.scroll += Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Vec2 pos = NormalizedToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
      auto device = static_cast<std::int64_t>(e.tfinger.touchId);
      auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        TouchBegin(device, finger, pos, DeviceType(device));
      else if (e.type == SDL_FINGERMOTION)
        TouchMove(device, finger, pos);
      else
        TouchEnd(device, finger, pos);
      break;
    }

    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
      break;

    default: break;
  }
}

// Affects only events handled from now on; positions already stored are not converted again.
void Input::SetScreenSize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  InputState& s = S();
  s.pixelWidth = pixelWidth;
  s.pixelHeight = pixelHeight;
  s.windowWidth = windowWidth;
  s.windowHeight = windowHeight;
}

// Touches vanish here without a Canceled phase, and held keys without an up. The screen size and
// the installed hooks are kept.
void Input::Reset() {
  InputState& s = S();
  s.held.reset();
  s.down.reset();
  s.up.reset();
  for (int b = 0; b < kMouseButtons; ++b) s.mouseHeld[b] = s.mouseDown[b] = s.mouseUp[b] = false;
  s.mousePosition = {0, 0};
  s.scroll = {0, 0};
  s.text.clear();
  s.touches.clear();
  s.slots.clear();
  s.mouseAsTouch = true;
  s.unknownLogged.clear();
  s.scriptedDevices.clear();
  s.scriptQueue.clear();
  s.scripted = false;
  InstallDefaultBindings(s);
}

bool Input::GetKey(KeyCode key) {
  int i = KeyIndex(key);
  return i >= 0 && S().held[static_cast<std::size_t>(i)];
}

bool Input::GetKeyDown(KeyCode key) {
  int i = KeyIndex(key);
  return i >= 0 && S().down[static_cast<std::size_t>(i)];
}

bool Input::GetKeyUp(KeyCode key) {
  int i = KeyIndex(key);
  return i >= 0 && S().up[static_cast<std::size_t>(i)];
}

// Looks at keys only; mouse buttons and touches don't count.
bool Input::AnyKey() { return S().held.any(); }
bool Input::AnyKeyDown() { return S().down.any(); }

// Each side counts once however many of its keys are held, and opposite sides cancel out: Left and
// Right together give 0. A button name gives 0 or 1.
float Input::GetAxisRaw(std::string_view axis) {
  const Binding* b = FindBinding(axis);
  if (!b) return 0.0f;
  float v = 0.0f;
  if (AnyOf(b->positive, S().held)) v += 1.0f;
  if (AnyOf(b->negative, S().held)) v -= 1.0f;
  return v;
}

float Input::GetAxis(std::string_view axis) { return GetAxisRaw(axis); }

bool Input::GetButton(std::string_view name) {
  const Binding* b = FindBinding(name);
  return b && (AnyOf(b->positive, S().held) || AnyOf(b->negative, S().held));
}

bool Input::GetButtonDown(std::string_view name) {
  const Binding* b = FindBinding(name);
  return b && (AnyOf(b->positive, S().down) || AnyOf(b->negative, S().down));
}

// With Return and Space both held for "Submit", letting go of Return gives false; letting go of
// Space later gives true.
bool Input::GetButtonUp(std::string_view name) {
  const Binding* b = FindBinding(name);
  if (!b) return false;
  bool released = AnyOf(b->positive, S().up) || AnyOf(b->negative, S().up);
  bool stillHeld = AnyOf(b->positive, S().held) || AnyOf(b->negative, S().held);
  return released && !stillHeld;
}

// Replaces the whole binding of that name, or adds a new one; old keys are not merged in.
void Input::BindAxis(std::string_view name, std::vector<KeyCode> negative, std::vector<KeyCode> positive) {
  S().bindings.insert_or_assign(std::string(name), Binding{std::move(negative), std::move(positive)});
}

// The keys go on the positive side, so the name can be read as an axis too.
void Input::BindButton(std::string_view name, std::vector<KeyCode> keys) {
  S().bindings.insert_or_assign(std::string(name), Binding{{}, std::move(keys)});
}

// Also drops names added by BindAxis or BindButton, since the table is cleared first.
void Input::ResetBindings() { InstallDefaultBindings(S()); }

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

// The reference points into the live list, so don't keep it past the next BeginFrame or event;
// either can move or change the entries.
const Touch& Input::GetTouch(int index) {
  const auto& touches = S().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Log::Error("Input: GetTouch({0}) out of range, {1} touches", index, touches.size());
    return kNoTouch;
  }
  return touches[static_cast<std::size_t>(index)];
}

// A view of the live list, with the same limit on its lifetime as GetTouch's reference.
std::span<const Touch> Input::Touches() { return S().touches; }

void Input::SetMouseAsTouch(bool on) {
  InputState& s = S();
  if (s.mouseAsTouch == on) return;
  s.mouseAsTouch = on;
  // Turning it off ends a touch the mouse is holding.
  if (!on) {
    // Cancelled rather than ended, so it doesn't read as a normal lift. The mouse button itself
    // stays held.
    int i = FindTouch(0, kMouseFinger);
    if (i >= 0) TouchEnd(i, s.touches[static_cast<std::size_t>(i)].position, true);
  }
}

bool Input::MouseAsTouch() { return S().mouseAsTouch; }

Vec2 Input::MousePosition() { return S().mousePosition; }

// The range test comes first and guards the array access, so an unknown button reads false.
bool Input::GetMouseButton(int button) { return button >= 0 && button < kMouseButtons && S().mouseHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < kMouseButtons && S().mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < kMouseButtons && S().mouseUp[button]; }

Vec2 Input::MouseScrollDelta() { return S().scroll; }

// Refers to the live string, which BeginFrame clears; copy it to keep the text.
const std::string& Input::InputString() { return S().text; }

// ---------------------------------------------------------------------------
// ScriptedInput

namespace {
// DeviceType answers per device, so each touch type needs a device id of its own.
constexpr std::int64_t kScriptDirect = 9001, kScriptIndirect = 9002, kScriptStylus = 9003;

std::int64_t ScriptDevice(TouchType type) {
  switch (type) {
    case TouchType::Indirect: return kScriptIndirect;
    case TouchType::Stylus: return kScriptStylus;
    default: return kScriptDirect;
  }
}

void Queue(const SDL_Event& e) { S().scriptQueue.push_back(e); }

// The reverse of MouseIndex, except that unknown numbers become the left button.
Uint8 SdlButton(int button) {
  switch (button) {
    case kMouseRight: return SDL_BUTTON_RIGHT;
    case kMouseMiddle: return SDL_BUTTON_MIDDLE;
    case 3: return SDL_BUTTON_X1;
    case 4: return SDL_BUTTON_X2;
    default: return SDL_BUTTON_LEFT;
  }
}
}  // namespace

ScriptedInput::ScriptedInput(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight) {
  // Must come first: Reset clears the scripted flag and the device table that are filled in below.
  Input::Reset();
  Input::SetScreenSize(width_, height_);
  InputState& s = S();
  s.scripted = true;
  s.scriptedDevices[kScriptDirect] = TouchType::Direct;
  s.scriptedDevices[kScriptIndirect] = TouchType::Indirect;
  s.scriptedDevices[kScriptStylus] = TouchType::Stylus;
}

ScriptedInput::~ScriptedInput() {
  Input::Reset();
  // Zero sizes make ScreenMetrics ask the event's window again.
  Input::SetScreenSize(0, 0);
}

void ScriptedInput::NextFrame() { Input::BeginFrame(); }

void ScriptedInput::PressKey(KeyCode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
  Queue(e);
}

// Queued together with PressKey before one NextFrame, the key reads down and up in that frame but
// not held.
void ScriptedInput::ReleaseKey(KeyCode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
  Queue(e);
}

void ScriptedInput::TypeText(std::string_view utf8) {
  // SDL hands text over in pieces of at most 31 bytes.
  while (!utf8.empty()) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One byte is left for the terminator, so 70 bytes go out as 31, 31 and 8. A cut may fall
    // inside a UTF-8 character, but the handler joins the pieces again in the same frame.
    std::size_t n = std::min<std::size_t>(utf8.size(), sizeof(e.text.text) - 1);
    utf8.copy(e.text.text, n);
    Queue(e);
    utf8.remove_prefix(n);
  }
}

// Remembers the position for later MouseDown and MouseUp calls that give none.
void ScriptedInput::MouseMove(Vec2 position) {
  mouse_ = position;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Sint32>(std::lround(position.x));
  // Flips y into SDL's direction, and WindowToScreen flips it back: at height 1280, y = 960 is
  // sent as 320 and read as 960. Mouse events hold integers, so fractions are rounded away.
  e.motion.y = static_cast<Sint32>(std::lround(static_cast<float>(height_) - position.y));
  Queue(e);
}

// The event carries its own position, so no MouseMove is needed before a click.
void ScriptedInput::MouseButton(bool down, int button, Vec2 position) {
  mouse_ = position;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<Sint32>(std::lround(position.x));
  e.button.y = static_cast<Sint32>(std::lround(static_cast<float>(height_) - position.y));
  Queue(e);
}

void ScriptedInput::Scroll(float dy, float dx) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  // The handler reads only the precise fields; the integer ones are truncated, so 0.5 becomes 0
  // there.
  e.wheel.preciseX = dx;
  e.wheel.preciseY = dy;
  e.wheel.x = static_cast<Sint32>(dx);
  e.wheel.y = static_cast<Sint32>(dy);
  Queue(e);
}

void ScriptedInput::Finger(unsigned type, const ScriptFinger& f) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = static_cast<SDL_TouchID>(ScriptDevice(f.type));
  e.tfinger.fingerId = f.id;
  // The reverse of NormalizedToScreen: at height 1280, y = 960 is sent as 0.25. Unlike mouse
  // positions these aren't rounded. Width and height divide here, so they must not be zero.
  e.tfinger.x = f.position.x / static_cast<float>(width_);
  e.tfinger.y = 1.0f - f.position.y / static_cast<float>(height_);
  e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  Queue(e);
}

// Ids count up and are not reused by this script, so a stale id can't reach a later finger.
int ScriptedInput::TouchDown(Vec2 position, TouchType type) {
  ScriptFinger f{nextFinger_++, position, type};
  fingers_.push_back(f);
  Finger(SDL_FINGERDOWN, f);
  return f.id;
}

// The stored position is updated as well, because TouchUp lifts the finger from there. An unknown
// id does nothing.
void ScriptedInput::TouchMove(int finger, Vec2 position) {
  for (auto& f : fingers_) {
    if (f.id != finger) continue;
    f.position = position;
    Finger(SDL_FINGERMOTION, f);
  }
}

void ScriptedInput::TouchUp(int finger) {
  for (auto it = fingers_.begin(); it != fingers_.end(); ++it) {
    if (it->id != finger) continue;
    Finger(SDL_FINGERUP, *it);  // lifted where it last was
    fingers_.erase(it);
    // Must leave the loop here, as erase has invalidated the iterator.
    return;
  }
}

void ScriptedInput::LoseFocus() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Queue(e);
  // The event will cancel these touches, so later TouchMove or TouchUp calls with their ids queue
  // nothing.
  fingers_.clear();
}

}  // namespace eng
