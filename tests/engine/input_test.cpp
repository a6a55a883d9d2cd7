/*
 * Checks the static Input state: keys, named axes and buttons, touches, mouse, wheel and text.
 * Most tests feed a ScriptedInput and call NextFrame, which turns the events gathered since the
 * last call into the state that the getters report for one frame. A few hand raw SDL events to
 * HandleSdlEvent to reach cases the script does not produce. The last test lets engine frames
 * advance the input instead and reads it from a behaviour's Update.
 */
#include "engine/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/testing.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::ScriptedInput;
using eng::TouchPhase;
using eng::Vec2;

// The three answers for one key, compared together so that a wrong combination fails as a whole.
struct KeyEdges {
  bool held, down, up;
  bool operator==(const KeyEdges&) const = default;
};
KeyEdges Edges(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

// Finger positions travel through SDL's normalised floats.
#define EXPECT_VEC(a, b)                 \
  do {                                   \
    Vec2 va = (a), vb = (b);             \
    EXPECT_NEAR(va.x, vb.x, 1e-3) << #a; \
    EXPECT_NEAR(va.y, vb.y, 1e-3) << #a; \
  } while (0)

// The down edge belongs to the first frame and the up edge to the frame of release; between them
// only the held state is true. AnyKeyDown follows the edge, not the held state.
TEST(Input, KeyHeldOverFramesHasOneDownAndOneUp) {
  ScriptedInput in;
  in.PressKey(KeyCode::Z);
  in.NextFrame();
  EXPECT_EQ(Edges(KeyCode::Z), (KeyEdges{true, true, false}));
  EXPECT_TRUE(Input::AnyKeyDown());
  for (int f = 0; f < 3; ++f) {
    in.PressKey(KeyCode::Z);  // a repeated press changes nothing
    in.NextFrame();
    EXPECT_EQ(Edges(KeyCode::Z), (KeyEdges{true, false, false})) << f;
    EXPECT_FALSE(Input::AnyKeyDown());
  }
  in.ReleaseKey(KeyCode::Z);
  in.NextFrame();
  EXPECT_EQ(Edges(KeyCode::Z), (KeyEdges{false, false, true}));
  in.NextFrame();
  EXPECT_EQ(Edges(KeyCode::Z), (KeyEdges{false, false, false}));
  EXPECT_FALSE(Input::AnyKey());
}

TEST(Input, TapWithinOneFrameReadsDownAndUp) {
  ScriptedInput in;
  in.PressKey(KeyCode::X);
  in.ReleaseKey(KeyCode::X);
  in.NextFrame();
  // Held describes the end of the frame, so it is false here, while both edges are kept; otherwise
  // a quick tap would go unnoticed.
  EXPECT_EQ(Edges(KeyCode::X), (KeyEdges{false, true, true}));
  in.NextFrame();
  EXPECT_EQ(Edges(KeyCode::X), (KeyEdges{false, false, false}));
}

TEST(Input, AutoRepeatEventsAreNoPresses) {
  ScriptedInput in;
  in.PressKey(KeyCode::DownArrow);
  in.NextFrame();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  // The event names a key that is not down, so only the repeat flag keeps it from counting as a
  // press.
  e.key.repeat = 1;
  e.key.keysym.scancode = SDL_SCANCODE_UP;
  Input::HandleSdlEvent(e);
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
}

TEST(Input, NamedAxesAndButtons) {
  ScriptedInput in;
  in.NextFrame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  in.PressKey(KeyCode::LeftArrow);
  in.NextFrame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_TRUE(Input::GetButtonDown("Horizontal"));
  in.PressKey(KeyCode::RightArrow);
  in.NextFrame();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);  // both held cancel out
  // A second key bound to the same name gives a new down edge although the first is still held.
  // The up edge is stricter and waits until the last key is released.
  EXPECT_TRUE(Input::GetButtonDown("Horizontal"));
  in.ReleaseKey(KeyCode::LeftArrow);
  in.NextFrame();
  // GetAxis reaches the full value in the very frame the left key goes, with no ramp.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_FALSE(Input::GetButtonUp("Horizontal"));  // right still held
  in.ReleaseKey(KeyCode::RightArrow);
  in.NextFrame();
  EXPECT_TRUE(Input::GetButtonUp("Horizontal"));
  EXPECT_FALSE(Input::GetButton("Horizontal"));

  in.PressKey(KeyCode::UpArrow);
  in.NextFrame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  in.PressKey(KeyCode::DownArrow);
  in.ReleaseKey(KeyCode::UpArrow);
  in.NextFrame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);

  struct Case {
    KeyCode key;
    const char* button;
  } cases[] = {{KeyCode::Return, "Submit"},
               {KeyCode::KeypadEnter, "Submit"},
               {KeyCode::Space, "Submit"},
               {KeyCode::Escape, "Cancel"},
               {KeyCode::Backspace, "Cancel"}};
  for (const auto& c : cases) {
    in.PressKey(c.key);
    in.NextFrame();
    EXPECT_TRUE(Input::GetButtonDown(c.button)) << c.button;
    EXPECT_TRUE(Input::GetButton(c.button)) << c.button;
    // Each key is released in a frame of its own, so the next key bound to the same button starts
    // from a button that is up and its edges are its own.
    in.ReleaseKey(c.key);
    in.NextFrame();
    EXPECT_TRUE(Input::GetButtonUp(c.button)) << c.button;
  }
  // The game's Z and X are not part of the named buttons.
  in.PressKey(KeyCode::Z);
  in.PressKey(KeyCode::X);
  in.NextFrame();
  EXPECT_FALSE(Input::GetButtonDown("Submit"));
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));

  // Bindings are looked up at the time of the query, so the Z pressed this frame counts without
  // another NextFrame.
  Input::BindButton("Submit", {KeyCode::Z});
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
  Input::ResetBindings();
  EXPECT_FALSE(Input::GetButtonDown("Submit"));

  eng::LogCapture cap;
  // An unknown name reads as zero or false, and the two queries for it log a single error between
  // them.
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
}

TEST(Input, TouchPhasesAcrossFrames) {
  ScriptedInput in(720, 1280);
  // The returned value identifies this finger to the script; the fingerId that Input reports is
  // numbered separately.
  int f = in.TouchDown({100, 200});
  in.NextFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  eng::Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_VEC(t.position, Vec2(100, 200));
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

  in.NextFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // Two moves in one frame merge into one: each is (10, -10), so the delta is (20, -20) and the
  // position is the last one.
  in.TouchMove(f, {110, 190});
  in.TouchMove(f, {120, 180});
  in.NextFrame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_VEC(t.position, Vec2(120, 180));
  EXPECT_VEC(t.deltaPosition, Vec2(20, -20));  // summed over the frame

  in.NextFrame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

  in.TouchUp(f);
  in.NextFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // A lifted finger stays listed for one frame with its last position, so its end can still be
  // placed.
  EXPECT_VEC(Input::GetTouch(0).position, Vec2(120, 180));
  in.NextFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Input, TouchBeganAndEndedInOneFrameShowsBothPhases) {
  ScriptedInput in;
  int f = in.TouchDown({5, 5});
  in.TouchUp(f);
  in.NextFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  in.NextFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  // A touch carries one phase at a time, so the end is held back a frame instead of replacing the
  // beginning. Keys differ: a tap shows both edges at once.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  in.NextFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Input, FingerIdsAreSmallAndReused) {
  ScriptedInput in;
  int a = in.TouchDown({10, 10});
  in.TouchDown({20, 20});
  in.NextFrame();
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // Lifting one finger and putting another down in the same frame: the old
  // id is still taken by the ending touch.
  in.TouchUp(a);
  in.TouchDown({30, 30});
  in.NextFrame();
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Id 0 is ending but still listed and 1 is held, so the new finger gets 2.
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
  in.TouchDown({40, 40}, eng::TouchType::Indirect);
  in.NextFrame();
  ASSERT_EQ(Input::TouchCount(), 3);
  // The ended touch has gone and freed id 0, which is the lowest free one. It belongs to the
  // newest touch at the end of the list, so index and finger id are not the same thing.
  EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(2).type, eng::TouchType::Indirect);

  eng::LogCapture cap;
  // An index past the end gives a touch with finger id -1 and logs an error.
  EXPECT_EQ(Input::GetTouch(7).fingerId, -1);
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
}

TEST(Input, LeftMouseButtonActsAsOneTouch) {
  ScriptedInput in(720, 1280);
  in.MouseMove({300, 400});
  in.NextFrame();
  EXPECT_EQ(Input::MousePosition(), Vec2(300, 400));
  EXPECT_EQ(Input::TouchCount(), 0);  // hovering is no touch
  in.MouseDown(eng::kMouseLeft);
  in.NextFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(eng::kMouseLeft));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(300, 400));
  EXPECT_EQ(Input::GetTouch(0).type, eng::TouchType::Direct);

  in.NextFrame();
  EXPECT_TRUE(Input::GetMouseButton(eng::kMouseLeft));
  EXPECT_FALSE(Input::GetMouseButtonDown(eng::kMouseLeft));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  in.MouseMove({310, 380});
  in.NextFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -20));

  in.MouseDown(eng::kMouseRight);  // other buttons make no touch
  in.MouseUp(eng::kMouseLeft);
  in.NextFrame();
  // Still one touch: the left button's, now ending. The right press in the same frame neither adds
  // one nor keeps it alive.
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_TRUE(Input::GetMouseButtonUp(eng::kMouseLeft));
  EXPECT_TRUE(Input::GetMouseButtonDown(eng::kMouseRight));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  in.NextFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(eng::kMouseRight));

  // Switching this off affects only the touch; the button itself still reports its edges.
  Input::SetMouseAsTouch(false);
  in.MouseDown(eng::kMouseLeft);
  in.NextFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(eng::kMouseLeft));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Input, SdlSynthesisedDuplicatesAreDropped) {
  ScriptedInput in(100, 100);
  in.NextFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks mouse events it makes from touches with this id. The finger event arrives too, so
  // accepting both would count one contact twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  Input::HandleSdlEvent(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  // The reverse case: a finger event that SDL made from the mouse, which already acts as a touch
  // through its left button.
  e.tfinger.touchId = SDL_MOUSE_TOUCHID;
  Input::HandleSdlEvent(e);
  EXPECT_FALSE(Input::GetMouseButton(eng::kMouseLeft));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Input, HighDpiWindowCoordinatesBecomePixels) {
  ScriptedInput in;
  // The drawable is twice the window in each direction, so x 100 becomes 200. Window y runs down
  // and Input's y runs up: 280 becomes 560 pixels from the top, which is 2560 - 560 = 2000 from
  // the bottom.
  Input::SetScreenSize(1440, 2560, 720, 1280);
  in.NextFrame();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 280;  // from the top, in window units
  Input::HandleSdlEvent(e);
  EXPECT_EQ(Input::MousePosition(), Vec2(200, 2560 - 560));
}

TEST(Input, WheelAndTextLastOneFrame) {
  ScriptedInput in;
  in.Scroll(1.5f);
  in.Scroll(1.0f, -2.0f);
  // Longer than the 32 bytes one SDL text event can carry, and with multi-byte characters at the
  // start, so it has to come back whole and in order.
  in.TypeText("名前 is a rather long name typed in one go");
  in.NextFrame();
  // Scrolls add up over the frame, 1.5 + 1.0 vertically. Scroll takes the vertical amount first,
  // but the result holds it in y.
  EXPECT_EQ(Input::MouseScrollDelta(), Vec2(-2.0f, 2.5f));
  EXPECT_EQ(Input::InputString(), "名前 is a rather long name typed in one go");
  in.NextFrame();
  EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, 0));
  EXPECT_EQ(Input::InputString(), "");
}

TEST(Input, LosingFocusReleasesEverything) {
  ScriptedInput in;
  in.PressKey(KeyCode::LeftShift);
  in.MouseDown(eng::kMouseLeft, {50, 50});
  in.TouchDown({60, 60});
  in.NextFrame();
  in.LoseFocus();
  in.NextFrame();
  EXPECT_EQ(Edges(KeyCode::LeftShift), (KeyEdges{false, false, true}));
  EXPECT_TRUE(Input::GetMouseButtonUp(eng::kMouseLeft));
  // One touch comes from the mouse button and one from the finger. Both end as Canceled, not
  // Ended, so an interruption can be told from a lift, while the key and button show an ordinary
  // release.
  ASSERT_EQ(Input::TouchCount(), 2);
  for (const auto& t : Input::Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  in.NextFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::AnyKey());
}

// A behaviour reading input in Update sees the edges of the frame it runs in.
class KeyWatcher : public eng::Behaviour {
 public:
  // Frame numbers rather than counts, so a late or doubled edge shows up as well as a missing one.
  std::vector<std::uint64_t> downFrames, upFrames;
  int heldFrames = 0;

 protected:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Z)) downFrames.push_back(eng::Time::FrameCount());
    if (Input::GetKeyUp(KeyCode::Z)) upFrames.push_back(eng::Time::FrameCount());
    if (Input::GetKey(KeyCode::Z)) ++heldFrames;
  }
};

TEST(Input, EngineFramesDeliverScriptedEdgesToBehaviours) {
  eng::EngineTestScope engine;
  // With the hooks in place, engine frames advance the input, which is why this test never calls
  // NextFrame.
  Input::InstallEngineHooks();
  ScriptedInput in;
  auto* go = eng::GameObject::Create("watcher");
  auto* w = go->AddComponent<KeyWatcher>();
  engine.Frame();
  in.PressKey(KeyCode::Z);
  engine.Frame();
  // Read after the frame, this is still the number that Update saw during it.
  std::uint64_t pressFrame = eng::Time::FrameCount();
  engine.Frames(3);
  in.ReleaseKey(KeyCode::Z);
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(w->downFrames, std::vector<std::uint64_t>{pressFrame});
  // The press frame and the three after it are held, which makes four; the release falls in the
  // frame after those, pressFrame + 4.
  EXPECT_EQ(w->upFrames, std::vector<std::uint64_t>{pressFrame + 4});
  EXPECT_EQ(w->heldFrames, 4);
}

}  // namespace
