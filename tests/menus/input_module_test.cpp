// The menu input module and its small services, driven through scripted
// input on a bare canvas with the panel manager over it: the current panel's
// gate on keys (never on the pointer), the navigation repeat, Z and X as
// submit and cancel, the once-per-frame helper and swipes.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/my_standalone_input_module.h"
#include "menus/ui_event_helper.h"
#include "menus/ui_event_posters.h"
#include "presentation/ui_mgr.h"
#include "stg/game_input.h"
#include "stg/game_types.h"

namespace qv {
namespace {

using eng::GameObject;
using eng::KeyCode;

// The module's calls on the selected object land here. Submit, cancel and click share one log so
// that a test can check their order against each other; moves are only counted, so an arrow key
// never adds a log entry.
struct Probe : eng::Behaviour, eng::IMoveHandler, eng::ISubmitHandler, eng::ICancelHandler, eng::IPointerClickHandler {
  std::vector<std::string> log;
  int moves = 0;
  eng::MoveDirection lastMove = eng::MoveDirection::None;
  int lastClickCount = 0;
  void OnMove(eng::AxisEventData& e) override {
    ++moves;
    lastMove = e.moveDir;
  }
  void OnSubmit(eng::BaseEventData&) override { log.push_back("submit"); }
  void OnCancel(eng::BaseEventData&) override { log.push_back("cancel"); }
  void OnPointerClick(eng::PointerEventData& e) override {
    log.push_back("click");
    lastClickCount = e.clickCount;
  }
};

// Stands in for a real screen. The gate is a plain flag read at each AcceptsInput call, so a test
// can close and open it mid-test without focusing the panel again.
class GatePanel : public BasePanel {
 public:
  bool refuse = false;
  bool AcceptsInput() const override { return !refuse; }

 protected:
  void OnInit() override {}
};

// A module whose raw axes a test sets (the platform's axes are digital keys).
class AxisModule : public MyStandaloneInputModule {
 public:
  // While this is false the real axis reading is used, so the key tests run through the module's
  // own path and only the dead zone test replaces it.
  bool fakeAxes = false;
  eng::Vec2 axes{0, 0};

 protected:
  eng::Vec2 GetRawMoveVector() override { return fakeAxes ? axes : MyStandaloneInputModule::GetRawMoveVector(); }
};

class MenuInputModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager type and the helper keep static state, so it is cleared before anything is built
    // and again in TearDown; otherwise one test's manager or once-per-frame guard could reach the
    // next.
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    root = GameObject::CreateWithTransform<eng::RectTransform>("UI");
    root->AddComponent<eng::CanvasScaler>();
    root->AddComponent<eng::Canvas>();
    root->AddComponent<eng::GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    es->GetTransform()->SetParent(root->GetTransform(), false);
    events = es->AddComponent<eng::EventSystem>();
    module = es->AddComponent<AxisModule>();
    GameObject* target = GameObject::CreateWithTransform<eng::RectTransform>("target");
    auto* rt = static_cast<eng::RectTransform*>(target->GetTransform());
    rt->SetParent(root->GetTransform(), false);
    rt->SetSizeDelta({400, 100});
    target->AddComponent<eng::Image>();
    // With navigation off an arrow has no neighbour to go to, so the selection stays on the target
    // and this one probe receives every move of a hold.
    target->AddComponent<eng::Selectable>()->navigation.mode = eng::Navigation::Mode::None;
    probe = target->AddComponent<Probe>();
    GameObject* p = GameObject::CreateWithTransform<eng::RectTransform>("panel");
    p->GetTransform()->SetParent(root->GetTransform(), false);
    panel = p->AddComponent<GatePanel>();
    mgr = root->AddComponent<UIMgr>();
    // The gate asks the manager's current panel, so the panel has to be focused before its refuse
    // flag can have any effect on the keys.
    mgr->FocusPanel(panel);
    events->SetFirstSelectedGameObject(target);
    // Lets the event system start and take up its first selection, which the tests rely on before
    // they press a key.
    engine.Frames(2);
  }
  void TearDown() override {
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
  }
  // Down and up each get a frame of their own, so the module sees both edges. A tap therefore
  // costs two frames, which the timing tests have to count.
  void Tap(eng::Vec2 at) {
    const int f = input.TouchDown(at);
    engine.Frame();
    input.TouchUp(f);
    engine.Frame();
  }
  // Like Tap, this advances two frames. The key is released before the second one, so a single
  // call gives at most one first move and never reaches the repeat.
  void Press(KeyCode k) {
    input.PressKey(k);
    engine.Frame();
    input.ReleaseKey(k);
    engine.Frame();
  }

  // Declared first, so it is constructed before the scripted input and destroyed after it.
  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  GameObject* root = nullptr;
  eng::EventSystem* events = nullptr;
  AxisModule* module = nullptr;
  Probe* probe = nullptr;
  GatePanel* panel = nullptr;
  UIMgr* mgr = nullptr;
  // Half of the 540 by 960 window in each direction. The target keeps its default place in the
  // middle of the canvas, so a touch here lands on it.
  static constexpr eng::Vec2 kCentre{270, 480};
};

TEST_F(MenuInputModuleTest, RefusingPanelBlocksKeysButNotTouches) {
  ASSERT_EQ(events->currentSelectedGameObject(), probe->GetGameObject());
  panel->refuse = true;
  // Both letter keys, Return, Escape and an arrow are tried, so that submit, cancel and move are
  // each shown to be held back by the one gate.
  for (KeyCode k : {KeyCode::Z, KeyCode::X, KeyCode::Return, KeyCode::Escape, KeyCode::RightArrow}) Press(k);
  EXPECT_TRUE(probe->log.empty());
  EXPECT_EQ(probe->moves, 0);
  Tap(kCentre);
  EXPECT_EQ(probe->log, std::vector<std::string>{"click"}) << "the pointer is never gated";

  panel->refuse = false;
  probe->log.clear();
  Press(KeyCode::Z);
  Press(KeyCode::X);
  Press(KeyCode::RightArrow);
  // The comparison is exact: the refused keys were dropped and not kept for later, and the arrow
  // press shows up in the move count alone.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"submit", "cancel"}));
  EXPECT_EQ(probe->moves, 1);
}

TEST_F(MenuInputModuleTest, GateComesFromTheManagerAndLeavesWithIt) {
  ASSERT_TRUE(module->allowSendOperationEventToObjectFunc);
  panel->refuse = true;
  EXPECT_FALSE(module->OperationAllowed());
  // Destroyed at once instead of at the end of a frame, so the next lines can check straight away
  // that the manager took its function off the module.
  eng::DestroyImmediate(mgr);
  EXPECT_FALSE(module->allowSendOperationEventToObjectFunc);
  EXPECT_TRUE(module->OperationAllowed());
  // With the function gone, the module's plain flag decides. It is the second, independent way to
  // close the gate, and it still blocks Z without a manager.
  module->allowSendOperationEventToObject = false;
  Press(KeyCode::Z);
  EXPECT_TRUE(probe->log.empty());
}

TEST_F(MenuInputModuleTest, ZAndXInOneFrameSendSubmitThenCancel) {
  // X goes down before Z, yet submit is expected first: the order comes from the module and not
  // from the order of the presses. Both must be down before the single frame runs.
  input.PressKey(KeyCode::X);
  input.PressKey(KeyCode::Z);
  engine.Frame();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"submit", "cancel"}));
}

TEST_F(MenuInputModuleTest, HeldArrowMovesAtOnceAfterHalfASecondThenEveryTenth) {
  engine.Frames(60);  // well past any earlier action
  input.PressKey(KeyCode::RightArrow);
  engine.Frame();
  EXPECT_EQ(probe->moves, 1);
  EXPECT_EQ(probe->lastMove, eng::MoveDirection::Right);
  engine.Frames(29);  // 0.483 s after the first move
  EXPECT_EQ(probe->moves, 1);
  // Together with the 29 frames before, this makes 31 frames or 0.517 s since the first move, just
  // past the half-second wait.
  engine.Frames(2);  // past 0.5 s
  EXPECT_EQ(probe->moves, 2);
  engine.Frames(5);  // 0.083 s
  EXPECT_EQ(probe->moves, 2);
  // Seven frames or 0.117 s since the last count, enough for one tenth-second repeat but not for
  // two.
  engine.Frames(2);
  EXPECT_EQ(probe->moves, 3);
  engine.Frames(7);
  EXPECT_EQ(probe->moves, 4);

  // Released and pressed again: the 0.5 s delay starts over.
  input.ReleaseKey(KeyCode::RightArrow);
  // The arrow has to be up for some frames so that the module sees the hold end; the next press
  // then counts as a first move.
  engine.Frames(10);
  input.PressKey(KeyCode::RightArrow);
  engine.Frame();
  EXPECT_EQ(probe->moves, 5);
  // 20 frames are 0.333 s. Had the tenth-second rate carried over from the earlier hold, about
  // three more moves would have come by now.
  engine.Frames(20);
  EXPECT_EQ(probe->moves, 5);
  // 32 frames or 0.533 s after the new first move, so exactly the delayed second move has been
  // sent.
  engine.Frames(12);
  EXPECT_EQ(probe->moves, 6);
}

TEST_F(MenuInputModuleTest, GatedFramesLeaveTheRepeatStateAlone) {
  engine.Frames(60);
  input.PressKey(KeyCode::RightArrow);
  engine.Frame();
  ASSERT_EQ(probe->moves, 1);
  panel->refuse = true;
  // 40 frames are 0.667 s, so the half-second wait runs out while the gate is closed and the move
  // is due as soon as it opens.
  engine.Frames(40);
  EXPECT_EQ(probe->moves, 1);
  panel->refuse = false;
  engine.Frame();
  // Still the second move of one hold: the half-second wait has passed.
  EXPECT_EQ(probe->moves, 2);
  // This step tells the two behaviours apart. Had the gated frames reset the hold, the move above
  // would have been a new first one, and the next would come only after half a second instead of
  // within 0.117 s.
  engine.Frames(7);
  EXPECT_EQ(probe->moves, 3) << "then the tenth-second repeat";
}

TEST_F(MenuInputModuleTest, AxisDeadZoneAndMainDirection) {
  struct Case {
    eng::Vec2 axes;
    int moves;
    eng::MoveDirection dir;
  };
  // The limit lies between lengths 0.566 and 0.707. The third case is 0.78 long with |x| above
  // |y|, so the sign of x gives Right; the fourth is 0.73 long with |y| larger, so the sign of y
  // gives Down.
  const Case cases[] = {
      {{0.4f, 0.4f}, 0, eng::MoveDirection::None},  // length 0.566: inside the dead zone
      {{0.5f, 0.5f}, 1, eng::MoveDirection::Up},    // 0.707: moves, vertical unless |x| > |y|
      {{0.6f, -0.5f}, 1, eng::MoveDirection::Right},
      {{-0.2f, -0.7f}, 1, eng::MoveDirection::Down},
  };
  module->fakeAxes = true;
  for (const Case& c : cases) {
    probe->moves = 0;
    probe->lastMove = eng::MoveDirection::None;
    // Resting the axes between cases ends the previous hold, so each case is judged as a first
    // move and not as a delayed repeat.
    module->axes = {0, 0};
    engine.Frames(40);
    module->axes = c.axes;
    engine.Frame();
    EXPECT_EQ(probe->moves, c.moves) << c.axes.x << "," << c.axes.y;
    EXPECT_EQ(probe->lastMove, c.dir) << c.axes.x << "," << c.axes.y;
  }
}

TEST_F(MenuInputModuleTest, TapsWithinThreeTenthsCountAsADoubleClick) {
  Tap(kCentre);
  // With the frames of the taps themselves, the second press comes about 0.2 s after the first,
  // inside the limit. The 30 frames further down take half a second, so the count starts again at
  // 1.
  engine.Frames(10);
  Tap(kCentre);
  EXPECT_EQ(probe->lastClickCount, 2);
  engine.Frames(30);
  Tap(kCentre);
  EXPECT_EQ(probe->lastClickCount, 1);
}

// A swipe over a bare area must leave the selection for the keys; only a
// press on another control takes it away.
TEST_F(MenuInputModuleTest, APressDropsTheSelectionOnlyOnAnotherControl) {
  // Builds a 300 by 200 image and returns its centre in screen coordinates for a touch. The
  // heights 600, 300 and -600 keep the three images clear of each other and of the target, so each
  // touch hits just one.
  auto add = [&](const char* name, eng::Vec2 pos, bool selectable) {
    GameObject* go = GameObject::CreateWithTransform<eng::RectTransform>(name);
    auto* rt = static_cast<eng::RectTransform*>(go->GetTransform());
    rt->SetParent(root->GetTransform(), false);
    rt->SetSizeDelta({300, 200});
    rt->SetAnchoredPosition(pos);
    go->AddComponent<eng::Image>();
    // Not interactable, so it takes no selection itself on a press and only
    // the module's deselect shows; an on-screen key never takes it at all.
    if (selectable) go->AddComponent<eng::Selectable>()->SetInteractable(false);
    if (!selectable && std::string(name) == "key")
      go->AddComponent<eng::Selectable>()->navigation.mode = eng::Navigation::Mode::None;
    return eng::RectTransformUtility::WorldToScreenPoint(nullptr, rt->GetPosition());
  };
  const eng::Vec2 bare = add("bare", {0, 600}, false);
  const eng::Vec2 other = add("other", {0, -600}, true);
  const eng::Vec2 key = add("key", {0, 300}, false);
  struct Case {
    const char* what;
    bool deselectFirst;
    eng::Vec2 at;
    bool keepsSelection;
  } cases[] = {
      {"a bare image", true, bare, true},
      {"the selected control", true, kCentre, true},
      {"another control", true, other, false},
      {"another control, deselecting off", false, other, true},
      {"an on-screen key that never takes the selection", true, key, true},
  };
  for (const Case& c : cases) {
    module->deselectFirstIfSelectionChanged = c.deselectFirst;
    // An earlier case may have dropped the selection, so each one starts by giving it back to the
    // probe.
    events->SetSelectedGameObject(probe->GetGameObject());
    engine.Frame();
    const int f = input.TouchDown(c.at);
    engine.Frame();
    // Checked while the finger is still down, because the press itself decides whether the
    // selection goes.
    EXPECT_EQ(events->currentSelectedGameObject() == probe->GetGameObject(), c.keepsSelection) << c.what;
    input.TouchUp(f);
    // Half a second between cases, longer than the double-click limit, so each press stands alone.
    engine.Frames(30);
  }
}

TEST_F(MenuInputModuleTest, NoMouseOrTouchWhenMouseInputIsOff) {
  module->canUseMouseInput = false;
  Tap(kCentre);
  // The touch above and this mouse click are separate inputs; the one flag has to silence both.
  input.MouseDown(eng::kMouseLeft, kCentre);
  engine.Frame();
  input.MouseUp(eng::kMouseLeft, kCentre);
  engine.Frame();
  EXPECT_TRUE(probe->log.empty());
}

TEST_F(MenuInputModuleTest, NothingWhileTheWindowHasNoFocus) {
  eng::Application::NotifyFocus(false);
  Press(KeyCode::Z);
  Tap(kCentre);
  EXPECT_TRUE(probe->log.empty());
  eng::Application::NotifyFocus(true);
  // Exactly one submit is expected in the end, so what was pressed without focus is lost and not
  // delivered once focus returns.
  Press(KeyCode::Z);
  EXPECT_EQ(probe->log, std::vector<std::string>{"submit"});
}

TEST_F(MenuInputModuleTest, HelperSubmitsOncePerFrameAndNeverWithoutAManager) {
  UIEventHelper::SubmitSelected();
  // The second submit falls in the same frame and is dropped, while the cancel after it still goes
  // out: the two are guarded separately.
  UIEventHelper::SubmitSelected();
  UIEventHelper::CancelSelected();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"submit", "cancel"}));
  engine.Frame();
  UIEventHelper::SubmitSelected();
  EXPECT_EQ(probe->log.size(), 3u) << "a new frame may submit again";
  panel->refuse = true;
  // The new frame matters. Without it the once-per-frame guard would drop the submit by itself and
  // the panel's refusal would go untested.
  engine.Frame();
  UIEventHelper::SubmitSelected();
  EXPECT_EQ(probe->log.size(), 3u);
  // Without a manager the module itself allows operations, as the gate test shows, but the helper
  // sends nothing.
  eng::DestroyImmediate(mgr);
  engine.Frame();
  UIEventHelper::SubmitSelected();
  UIEventHelper::CancelSelected();
  EXPECT_EQ(probe->log.size(), 3u);
}

TEST(DirectionQuantizer, ClassifiesWithBordersToTheEarlierDirection) {
  using D4 = DirectionQuantizer::Direction4;
  using D8 = DirectionQuantizer::Direction8;
  struct Case {
    eng::Vec2 v;
    D4 four;
    D8 eight;
  };
  // The diagonals show the order right, up, left, down: (-1, 1) gives Up over Left and (-1, -1)
  // gives Left over Down. With eight directions they are no longer borders, while (0.2, -3) is
  // only about 4 degrees off and stays Down.
  const Case cases[] = {
      {{0, 0}, D4::None, D8::None},        {{1e-6f, 0}, D4::None, D8::None},
      {{1e-5f, 0}, D4::Right, D8::Right},  // only shorter vectors give none here
      {{1, 1}, D4::Right, D8::RightUp},    // on the diagonal: right comes first
      {{-1, 1}, D4::Up, D8::LeftUp},       {{-1, -1}, D4::Left, D8::LeftDown},
      {{1, -1}, D4::Right, D8::RightDown},  // right-down border: right wins over down
      {{0.2f, -3}, D4::Down, D8::Down},    {{-5, 0.5f}, D4::Left, D8::Left},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionQuantizer::Classify4(c.v), c.four) << c.v.x << "," << c.v.y;
    EXPECT_EQ(DirectionQuantizer::Classify8(c.v), c.eight) << c.v.x << "," << c.v.y;
  }
}

TEST(UIDragEventListener, SwipeShorterThanASecondIsDispatched) {
  struct Case {
    double frame;
    int frames;
    eng::Vec2 move;
    const char* expect;
  };
  const Case cases[] = {
      {0.33, 3, {-200, 10}, "left"},  // 0.99 s
      {0.25, 4, {-200, 10}, ""},      // 1.0 s
      {0.1, 1, {150, 150}, "right"},  // along the diagonal
      {0.1, 1, {0, -90}, "down"},
  };
  for (const Case& c : cases) {
    // Each case gets its own engine, so neither the clock nor the listener carries over from the
    // case before.
    eng::EngineTestScope engine;
    auto* l = GameObject::Create("swipe")->AddComponent<UIDragEventListener>();
    std::string got;
    l->onDragLeft = [&] { got = "left"; };
    l->onDragRight = [&] { got = "right"; };
    l->onDragUp = [&] { got = "up"; };
    l->onDragDown = [&] { got = "down"; };
    eng::PointerEventData e(nullptr);
    e.position = {300, 300};
    // The drag starts at 0.25 s and the second case adds four exact quarters, so its length is
    // exactly 1.0 and not a rounding error away. It shows that a swipe of one full second no
    // longer counts.
    engine.SetFrameTime(0.25);  // sums of quarters are exact
    engine.Frame();
    l->OnBeginDrag(e);
    engine.SetFrameTime(c.frame);
    engine.Frames(c.frames);
    e.position += c.move;
    // Only the start and end positions matter here: (300, 300) to (100, 310) is mostly horizontal
    // and gives left. If no callback runs, got stays empty, which is what the one-second case
    // expects.
    l->OnEndDrag(e);
    EXPECT_EQ(got, c.expect) << c.frame * c.frames;
  }
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// An on-screen control under the fixture's canvas, left of the target.
eng::GameObject* OnScreenKey(eng::GameObject* root, const char* name, eng::Vec2& screenAt) {
  GameObject* go = GameObject::CreateWithTransform<eng::RectTransform>(name);
  auto* rt = static_cast<eng::RectTransform*>(go->GetTransform());
  rt->SetParent(root->GetTransform(), false);
  rt->SetSizeDelta({100, 100});
  // 300 units below the middle, the key covers -350 to -250 and the target -50 to 50, so a tap on
  // one never touches the other.
  rt->SetAnchoredPosition({0, -300});
  go->AddComponent<eng::Image>();
  screenAt = eng::RectTransformUtility::WorldToScreenPoint(nullptr, rt->GetPosition());
  return go;
}

TEST_F(MenuInputModuleTest, OnScreenSubmitAndCancelReachTheSelectedControlWithoutTakingTheSelection) {
  eng::Vec2 at;
  GameObject* back = OnScreenKey(root, "btn_back", at);
  // With navigation off the button takes no selection when pressed, so the posted event still
  // finds the probe selected.
  back->AddComponent<eng::Button>()->navigation.mode = eng::Navigation::Mode::None;
  auto* poster = back->AddComponent<UIButtonEventPoster>();
  poster->eventType = UIButtonEventPoster::EventType::Cancel;
  Tap(at);
  EXPECT_EQ(probe->log, std::vector<std::string>{"cancel"});
  EXPECT_EQ(events->currentSelectedGameObject(), probe->GetGameObject());

  // The same poster is switched between taps, so the type is read when the button is clicked and
  // not once at the start.
  poster->eventType = UIButtonEventPoster::EventType::Submit;
  Tap(at);
  EXPECT_EQ(probe->log, (std::vector<std::string>{"cancel", "submit"}));
  panel->refuse = true;
  Tap(at);
  EXPECT_EQ(probe->log.size(), 2u) << "the panel's gate holds for posted events too";
}

TEST_F(MenuInputModuleTest, AnOnScreenArrowHoldsItsVirtualKeyWhilePressedAndLetsGoWhenHidden) {
  // The virtual keys are static flags, so they are cleared before the test and again at its end.
  VirtualButtonState::Reset();
  eng::Vec2 at;
  GameObject* go = OnScreenKey(root, "btn_right", at);
  auto* arrow = go->AddComponent<UIKeyEventPoster>();
  arrow->keyType = UIKeyEventPoster::KeyType::Right;
  arrow->useColorTransition = true;
  arrow->pressdColor = {0.5f, 0.5f, 0.5f, 1};
  const int finger = input.TouchDown(at);
  engine.Frame();
  EXPECT_TRUE(VirtualButtonState::keyRight);
  EXPECT_FALSE(VirtualButtonState::keyLeft);
  EXPECT_EQ(go->GetComponent<eng::Image>()->GetRendererColor().r, 0.5f);
  // Hidden with the finger still down, so no release can reach the arrow first. The flag is
  // checked before another frame runs, which means hiding itself must clear it.
  go->SetActive(false);
  EXPECT_FALSE(VirtualButtonState::keyRight) << "a hidden arrow must not stay held";
  input.TouchUp(finger);
  engine.Frame();
  go->SetActive(true);
  // The pressed tint must be gone as well, though the finger was lifted while the arrow was
  // hidden.
  EXPECT_EQ(go->GetComponent<eng::Image>()->GetRendererColor().r, 1.0f);
  VirtualButtonState::Reset();
}

TEST(UISchemeObjectShow, EachShowsItsChildrenOnlyOnItsOwnScheme) {
  eng::EngineTestScope engine;
  const InputSourceType before = InputSettings::inputSource;
  for (InputSourceType scheme : {InputSourceType::VirtualButton, InputSourceType::Keyboard}) {
    // Set before the holders are made: the children are checked without a frame in between, so
    // each component must have read the scheme by the time it was added.
    InputSettings::inputSource = scheme;
    // The null pointer passed in only carries the component type. The two children are attached
    // before the component, so it finds them when it is added.
    auto make = [](auto* tag) {
      using T = std::remove_pointer_t<decltype(tag)>;
      GameObject* go = GameObject::Create("holder");
      GameObject::Create("a")->GetTransform()->SetParent(go->GetTransform(), false);
      GameObject::Create("b")->GetTransform()->SetParent(go->GetTransform(), false);
      go->AddComponent<T>();
      return go;
    };
    const bool touch = scheme == InputSourceType::VirtualButton;
    // The first type expects the touch scheme; the other two both expect the keyboard scheme, so
    // they always agree with each other and differ from the first.
    for (auto [go, shown] : {std::pair{make(static_cast<UIMobileInputObjectShow*>(nullptr)), touch},
                             std::pair{make(static_cast<UIKeyboardInputObjectShow*>(nullptr)), !touch},
                             std::pair{make(static_cast<UIPCObjectShow*>(nullptr)), !touch}}) {
      for (int i = 0; i < go->GetTransform()->GetChildCount(); ++i)
        EXPECT_EQ(go->GetTransform()->GetChild(i)->GetGameObject()->ActiveSelf(), shown);
    }
  }
  InputSettings::inputSource = before;
}

}  // namespace
}  // namespace qv
