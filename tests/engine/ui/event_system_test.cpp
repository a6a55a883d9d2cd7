// The event system driven through scripted input: keyboard navigation
// between buttons, clicks by touch and by mouse, drags past the threshold,
// raycast order and filters, and canvas-group gates.

#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

using namespace eng;

// Records each pointer event in arrival order. It handles every stage of a press and a drag, so an
// event that reaches its object stops there instead of climbing to a parent, and the object can
// also be dragged and dropped on.
struct Probe : Behaviour,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IPointerEnterHandler,
               IPointerExitHandler,
               IInitializePotentialDragHandler,
               IBeginDragHandler,
               IDragHandler,
               IEndDragHandler,
               IDropHandler {
  std::vector<std::string> log;
  int lastClickCount = 0;
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData& e) override {
    log.push_back("click");
    // The event data belongs to the event system, so the count is copied out while the handler
    // runs.
    lastClickCount = e.clickCount;
  }
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnInitializePotentialDrag(PointerEventData&) override { log.push_back("init"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
  void OnDrop(PointerEventData&) override { log.push_back("drop"); }
  // Tells only whether an event arrived, not when or how often; a test that cares about order
  // compares the whole log.
  bool Saw(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

// Refuses hits on the right half of its rectangle.
struct LeftHalfOnly : Behaviour, RaycastFilter {
  bool IsRaycastLocationValid(Vec2 screen, const CameraView* cam) override {
    Vec2 local;
    auto* rt = static_cast<RectTransform*>(GetTransform());
    return rt->ScreenPointToLocalPoint(screen, cam, local) && local.x < 0;
  }
};

// Gives each test a canvas with a raycaster and an event system with its input module. Tests then
// act through the scripted input and run frames, which carry the input to the handlers.
class UIFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* c = GameObject::CreateWithTransform<RectTransform>("Canvas");
    c->AddComponent<CanvasScaler>();
    canvas = c->AddComponent<Canvas>();
    c->AddComponent<GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    events = es->AddComponent<EventSystem>();
    module = es->AddComponent<StandaloneInputModule>();
  }

  // The Image is what makes the box something a raycast can hit. With no parent given the box goes
  // under the canvas, where later boxes are drawn in front of earlier ones.
  RectTransform* Box(const char* name, Vec2 anchored, Vec2 size = {400, 100}, Transform* parent = nullptr) {
    GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetParent(parent ? parent : canvas->GetTransform(), false);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchored);
    go->AddComponent<Image>();
    return rt;
  }
  // The probe sits on the same object as the button, so both receive the same events and a test
  // can check the log beside the button's own onClick.
  Button* MakeButton(const char* name, Vec2 anchored) {
    Button* b = Box(name, anchored)->GetGameObject()->AddComponent<Button>();
    b->GetGameObject()->AddComponent<Probe>();
    return b;
  }
  // Canvas units to screen pixels (540 x 960 screen, half a pixel per unit).
  static Vec2 Screen(Vec2 anchored) { return {270 + anchored.x * 0.5f, 480 + anchored.y * 0.5f}; }

  // Members are constructed in this order and destroyed in reverse, so the engine exists before
  // the scripted input and outlives it. The input's size must agree with the numbers in Screen.
  EngineTestScope engine;
  ScriptedInput input{540, 960};
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  StandaloneInputModule* module = nullptr;
};

// The buttons stand in a column, so the down arrow finds its next target by position. The key is
// released between the parts so that each new press counts as fresh and not as a held repeat.
TEST_F(UIFixture, ArrowKeysNavigateBetweenButtonsWithRepeat) {
  Button* a = MakeButton("a", {0, 300});
  Button* b = MakeButton("b", {0, 0});
  Button* c = MakeButton("c", {0, -300});
  events->SetFirstSelectedGameObject(a->GetGameObject());
  engine.Frames(2);
  ASSERT_EQ(events->currentSelectedGameObject(), a->GetGameObject());

  input.PressKey(KeyCode::DownArrow);
  engine.Frame();
  EXPECT_EQ(events->currentSelectedGameObject(), b->GetGameObject()) << "a fresh press moves at once";
  engine.Frames(20);  // 0.33 s held: still inside the repeat delay
  EXPECT_EQ(events->currentSelectedGameObject(), b->GetGameObject());
  // About 33 frames, or 0.55 s, have now passed since the press, so the first repeat has fired and
  // moved the selection one more step down.
  engine.Frames(12);  // past 0.5 s
  EXPECT_EQ(events->currentSelectedGameObject(), c->GetGameObject());
  input.ReleaseKey(KeyCode::DownArrow);
  engine.Frame();

  // Explicit navigation wins over geometry; a non-interactable neighbour is
  // still returned by the plain look-up (games decide whether to skip it).
  c->navigation.mode = Navigation::Mode::Explicit;
  // Nothing lies below the last button, so only the explicit link can take the selection from
  // there back to the top one.
  c->navigation.selectOnDown = a;
  input.PressKey(KeyCode::DownArrow);
  engine.Frame();
  EXPECT_EQ(events->currentSelectedGameObject(), a->GetGameObject());
  input.ReleaseKey(KeyCode::DownArrow);
  engine.Frame();

  // Navigation off: arrows do nothing.
  events->sendNavigationEvents = false;
  input.PressKey(KeyCode::DownArrow);
  // The second button still lies below the selected one, so the selection would move if navigation
  // events were sent.
  engine.Frame();
  EXPECT_EQ(events->currentSelectedGameObject(), a->GetGameObject());
}

// Return reaches the button as a submit and runs the same onClick as a pointer click, though no
// pointer is involved. The cancel probe shares the button's object because cancel goes to the
// selected object.
TEST_F(UIFixture, SubmitClicksTheSelectedButtonAndCancelReachesItsHandler) {
  Button* a = MakeButton("a", {0, 0});
  int clicks = 0;
  a->onClick.Add([&] { ++clicks; });
  struct CancelProbe : Behaviour, ICancelHandler {
    int n = 0;
    void OnCancel(BaseEventData&) override { ++n; }
  };
  auto* cancel = a->GetGameObject()->AddComponent<CancelProbe>();
  a->Select();
  engine.Frame();
  input.PressKey(KeyCode::Return);
  input.PressKey(KeyCode::Escape);
  engine.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(cancel->n, 1) << "submit and cancel in one frame both arrive";
  // The selection is dropped inside the call itself; no frame runs before the check.
  a->SetInteractable(false);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "a disabled control gives up the selection";
}

TEST_F(UIFixture, TouchTapClicksAndSelectsTheButtonUnderTheFinger) {
  Button* a = MakeButton("a", {0, 300});
  Button* b = MakeButton("b", {0, -300});
  int clicksA = 0, clicksB = 0;
  a->onClick.Add([&] { ++clicksA; });
  b->onClick.Add([&] { ++clicksB; });
  engine.Frame();
  const int f = input.TouchDown(Screen({0, -300}));
  engine.Frame();
  EXPECT_EQ(events->currentSelectedGameObject(), b->GetGameObject()) << "a press selects";
  input.TouchUp(f);
  engine.Frame();
  EXPECT_EQ(clicksB, 1);
  EXPECT_EQ(clicksA, 0);
  auto* probe = b->GetComponent<Probe>();
  // The full order is checked. Enter, down and init come in the frame of the press, and up, click
  // and exit in the frame of the release. The exit follows because a lifted finger no longer
  // points at anything.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "down", "init", "up", "click", "exit"}));

  // A second tap within 0.3 s counts two clicks.
  const int g = input.TouchDown(Screen({0, -300}));
  engine.Frame();
  input.TouchUp(g);
  engine.Frame();
  // Only a few frames separate the two taps, far less than 0.3 s, so the second one continues the
  // count instead of starting again at 1.
  EXPECT_EQ(probe->lastClickCount, 2);

  // A press that leaves the button before lifting is no click.
  const int h = input.TouchDown(Screen({0, -300}));
  engine.Frame();
  // The finger ends up over the other button. That one gets no click either, since a click needs
  // the press and the release on the same target, and both totals stay as they were.
  input.TouchMove(h, Screen({0, 300}));
  engine.Frame();
  input.TouchUp(h);
  engine.Frame();
  EXPECT_EQ(clicksB, 2);
  EXPECT_EQ(clicksA, 0);
}

// Real mouse handling is a global switch, so it is set before any input and put back at the end
// for the tests that follow.
TEST_F(UIFixture, MouseClickWithoutTouchEmulation) {
  Input::SetMouseAsTouch(false);
  Button* a = MakeButton("a", {100, 0});
  int clicks = 0;
  a->onClick.Add([&] { ++clicks; });
  engine.Frame();
  input.MouseMove(Screen({100, 0}));
  engine.Frame();
  EXPECT_TRUE(a->IsHighlighted()) << "hovering highlights";
  input.MouseDown(kMouseLeft);
  engine.Frame();
  input.MouseUp(kMouseLeft);
  engine.Frame();
  EXPECT_EQ(clicks, 1);
  input.MouseDown(kMouseRight);
  engine.Frame();
  input.MouseUp(kMouseRight);
  engine.Frame();
  EXPECT_EQ(clicks, 1) << "the right button does not click";
  // The button covers x 220 to 420 and y 455 to 505 in pixels, so this corner position is well
  // outside it and the highlight has to go.
  input.MouseMove({5, 5});
  engine.Frame();
  EXPECT_FALSE(a->IsHighlighted());
  Input::SetMouseAsTouch(true);
}

// A still pointer over a still UI is not raycast again; a move, a press
// or any change to what a raycast reads is, and the pointer then sees what
// a fresh raycast sees.
TEST_F(UIFixture, APointerIsRaycastOnlyWhenItOrTheUIUnderItChanged) {
  Input::SetMouseAsTouch(false);
  RectTransform* lower = Box("lower", {0, 0}, {400, 400});
  RectTransform* upper = Box("upper", {0, 0}, {200, 200});
  auto* group = upper->GetGameObject()->AddComponent<CanvasGroup>();
  auto* upperImage = upper->GetGameObject()->GetComponent<Image>();
  // Takes the difference over one frame, so the direct RaycastAll calls in expectAsFresh, made
  // between these measurements, are not counted.
  auto frameRaycasts = [&] {
    const std::uint64_t before = EventSystem::RaycastCount();
    engine.Frame();
    return EventSystem::RaycastCount() - before;
  };
  auto over = [&] {
    const PointerEventData* d = module->GetPointerData(PointerInputModule::kMouseLeftId);
    return d ? d->pointerCurrentRaycast.gameObject.Get() : nullptr;
  };
  // Hits come back sorted front to back, so the first is what the pointer should see, and an empty
  // list means nothing at all.
  auto expectAsFresh = [&](const char* what) {
    const PointerEventData* d = module->GetPointerData(PointerInputModule::kMouseLeftId);
    ASSERT_TRUE(d) << what;
    std::vector<RaycastResult> hits;
    events->RaycastAll(*d, hits);
    EXPECT_EQ(over(), hits.empty() ? nullptr : hits.front().gameObject.Get()) << what;
  };
  input.MouseMove(Screen({0, 0}));
  frameRaycasts();
  EXPECT_EQ(over(), upper->GetGameObject());
  EXPECT_EQ(frameRaycasts(), 0u) << "nothing changed";
  EXPECT_EQ(frameRaycasts(), 0u) << "nothing changed, again";

  struct Change {
    const char* what;
    std::function<void()> make;
    GameObject* seen;
  };
  // The box is created by a later step, so the table cannot name it yet and holds null as its
  // expected object. The steps capture this variable by reference and see the value once it is
  // set.
  RectTransform* cover = nullptr;
  // Steps run in order and build on each other. From the first on, the pointer stays at (150, 0):
  // outside the upper box, which reaches 100 units from its centre, but inside the lower one,
  // which reaches 200.
  const Change changes[] = {
      {"the pointer moved off the upper box",
       [&] {
         input.MouseMove(Screen({150, 0}));
       },
       lower->GetGameObject()},
      {"the upper box moved under it",
       [&] {
         upper->SetAnchoredPosition({150, 0});
       },
       upper->GetGameObject()},
      {"a press", [&] { input.MouseDown(kMouseLeft); }, upper->GetGameObject()},
      {"a release", [&] { input.MouseUp(kMouseLeft); }, upper->GetGameObject()},
      {"its group stopped blocking", [&] { group->blocksRaycasts = false; }, lower->GetGameObject()},
      {"its group blocks again", [&] { group->blocksRaycasts = true; }, upper->GetGameObject()},
      {"it stopped being a target", [&] { upperImage->raycastTarget = false; }, lower->GetGameObject()},
      {"it is a target again", [&] { upperImage->raycastTarget = true; }, upper->GetGameObject()},
      {"it grew",
       [&] {
         upper->SetSizeDelta({500, 500});
       },
       upper->GetGameObject()},
      {"it was switched off", [&] { upperImage->SetEnabled(false); }, lower->GetGameObject()},
      {"a box came on top",
       [&] {
         cover = Box("cover", {150, 0}, {50, 50});
       },
       nullptr},
      {"the top box was destroyed", [&] { DestroyImmediate(cover->GetGameObject()); }, lower->GetGameObject()},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_GT(frameRaycasts(), 0u) << c.what;
    expectAsFresh(c.what);
    // Where no object is named, the comparison with a fresh raycast above is the check.
    if (c.seen) {
      EXPECT_EQ(over(), c.seen) << c.what;
    }
    EXPECT_EQ(frameRaycasts(), 0u) << "settled after " << c.what;
  }

  // A raycast filter decides by its own rules: under one, every frame casts.
  lower->GetGameObject()->AddComponent<LeftHalfOnly>();
  // Adding the filter is itself a change, so this frame's count is thrown away. The two after it
  // change nothing and show that the filter alone forces the casts.
  frameRaycasts();
  EXPECT_GT(frameRaycasts(), 0u);
  EXPECT_GT(frameRaycasts(), 0u);
  Input::SetMouseAsTouch(true);
}

// A finger held still is not raycast again either; lifting it still clicks.
TEST_F(UIFixture, AStillFingerIsNotRaycastAgainAndStillClicks) {
  Button* a = MakeButton("a", {0, 0});
  int clicks = 0;
  a->onClick.Add([&] { ++clicks; });
  engine.Frame();
  const int finger = input.TouchDown(Screen({0, 0}));
  engine.Frame();
  const std::uint64_t before = EventSystem::RaycastCount();
  engine.Frames(5);
  EXPECT_EQ(EventSystem::RaycastCount(), before);
  input.TouchUp(finger);
  engine.Frame();
  EXPECT_EQ(clicks, 1);
}

// The area is 400 pixels wide on screen, so the finger stays inside it all the way and only the
// distance travelled decides when the drag starts.
TEST_F(UIFixture, DragStartsOnlyPastTheThresholdAndEndsWithoutAClick) {
  RectTransform* area = Box("area", {0, 0}, {800, 800});
  auto* probe = area->GetGameObject()->AddComponent<Probe>();
  engine.Frame();
  const Vec2 start = Screen({0, 0});
  const int f = input.TouchDown(start);
  engine.Frame();
  EXPECT_TRUE(probe->Saw("init"));
  input.TouchMove(f, start + Vec2(6, 0));  // below the 10 pixel threshold
  engine.Frame();
  EXPECT_FALSE(probe->Saw("begin"));
  // The distance is taken from the press point on both axes together: sqrt(36 + 81) is about 10.8.
  // Neither axis alone reaches 10, and neither does the step from the last position.
  input.TouchMove(f, start + Vec2(6, 9));  // 10.8 pixels from the press
  engine.Frame();
  EXPECT_TRUE(probe->Saw("begin"));
  EXPECT_TRUE(probe->Saw("drag"));
  input.TouchUp(f);
  engine.Frame();
  // The drop arrives because the dragged area is also what lies under the finger on release, and
  // the probe handles both roles.
  EXPECT_TRUE(probe->Saw("drop"));
  EXPECT_TRUE(probe->Saw("end"));
  EXPECT_FALSE(probe->Saw("click")) << "a drag is not a click";
}

// The raycast picks the front graphic, and the event then climbs from it to the nearest ancestor
// with a handler. The child has none on purpose, so the parent's probe must get the click.
TEST_F(UIFixture, EventsBubbleToTheFirstHandlerAndRaycastsRespectOrderFiltersAndGroups) {
  RectTransform* parent = Box("parent", {0, 0}, {600, 600});
  auto* parentProbe = parent->GetGameObject()->AddComponent<Probe>();
  RectTransform* child = Box("child", {0, 0}, {200, 200}, parent);  // no handler
  engine.Frame();
  PointerEventData data(events);
  data.position = Screen({0, 0});
  std::vector<RaycastResult> hits;
  events->RaycastAll(data, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.Get(), child->GetGameObject()) << "the later-drawn graphic is in front";

  const int f = input.TouchDown(Screen({0, 0}));
  engine.Frame();
  input.TouchUp(f);
  engine.Frame();
  EXPECT_TRUE(parentProbe->Saw("click")) << "a click climbs to the parent's handler";

  // A filter that refuses the right half, and an empty graphic that blocks.
  child->GetGameObject()->AddComponent<LeftHalfOnly>();
  // The point is 50 units right of the centre, inside the child's 100 unit half-width but on its
  // refused half, so the hit falls through to the parent behind it.
  data.position = Screen({50, 0});
  events->RaycastAll(data, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].gameObject.Get(), parent->GetGameObject());
  // Takes the child out of the remaining checks, which are about the mask and the parent.
  child->GetGameObject()->GetComponent<Image>()->raycastTarget = false;

  GameObject* maskGo = GameObject::CreateWithTransform<RectTransform>("mask");
  auto* mask = static_cast<RectTransform*>(maskGo->GetTransform());
  // Joining the canvas after the parent box puts the mask in front of it, and stretching it makes
  // it cover every point.
  mask->SetParent(canvas->GetTransform(), false);
  mask->StretchToParent();
  maskGo->AddComponent<RaycastGraphic>();
  auto* group = maskGo->AddComponent<CanvasGroup>();
  // A frame passes before the cast so that the new graphic has its place in the draw order.
  engine.Frame();
  events->RaycastAll(data, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].gameObject.Get(), maskGo) << "an invisible graphic still catches hits";
  group->blocksRaycasts = false;
  // No frame is run here: a raycast reads the group's flag as it is now, so the change counts at
  // once.
  events->RaycastAll(data, hits);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].gameObject.Get(), parent->GetGameObject());
}

// Groups are looked up from the object towards the root each time they are asked for, so every
// change here shows without a frame. A group that ignores its parents ends the climb.
TEST_F(UIFixture, CanvasGroupGatesInteraction) {
  Button* a = MakeButton("a", {0, 0});
  GameObject* holder = GameObject::CreateWithTransform<RectTransform>("holder");
  holder->GetTransform()->SetParent(canvas->GetTransform(), false);
  a->GetTransform()->SetParent(holder->GetTransform(), false);
  auto* group = holder->AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(a->IsInteractable());
  auto* inner = a->GetGameObject()->AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  EXPECT_TRUE(a->IsInteractable()) << "a group that ignores its parents starts afresh";
  group->alpha = 0.5f;
  inner->alpha = 0.8f;
  // The outer 0.5 is left out while the inner group ignores its parents. Once it no longer does,
  // the alphas multiply: 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(a->GetGameObject()), 0.8f);
  inner->ignoreParentGroups = false;
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(a->GetGameObject()), 0.4f);
}

// The handler tries to select another object while the first selection is still in progress. The
// inner call must have no effect, so two handlers cannot send the selection back and forth without
// end.
TEST_F(UIFixture, SelectingFromInsideASelectHandlerIsRefused) {
  Button* a = MakeButton("a", {0, 300});
  Button* b = MakeButton("b", {0, -300});
  struct Reselect : Behaviour, ISelectHandler {
    GameObject* other = nullptr;
    void OnSelect(BaseEventData& e) override { e.eventSystem->SetSelectedGameObject(other); }
  };
  a->GetGameObject()->AddComponent<Reselect>()->other = b->GetGameObject();
  events->SetSelectedGameObject(a->GetGameObject());
  EXPECT_EQ(events->currentSelectedGameObject(), a->GetGameObject());
  // The in-progress mark must be cleared once the outer call returns, or every later selection
  // would be refused as well.
  EXPECT_FALSE(events->alreadySelecting());
}

}  // namespace
