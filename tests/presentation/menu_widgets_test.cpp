// Menu widgets: the select-to-click guard, the confirm blink and its
// delayed action on real time, the selection shake, skipping navigation,
// the silent input-field setters and the image alpha animation.

#include "presentation/menu_widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "stg/game_types.h"

namespace qv {
namespace {

// The engine scope is a member, so it exists before SetUp creates objects and still exists while
// TearDown cleans up.
class MenuWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // VirtualButton is the touch scheme, the one under which the shake test expects an unforced
    // shake to do nothing.
    InputSettings::inputSource = InputSourceType::VirtualButton;
    auto* c = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    c->AddComponent<eng::Canvas>();
    canvas = c;
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  }
  void TearDown() override {
    // Tweens, time scale and input source are global state that a test may leave changed, for
    // instance by ending while paused, so they are reset for the next test.
    eng::TweenManager::KillAll();
    eng::Time::SetTimeScale(1.0f);
    InputSettings::inputSource = InputSourceType::VirtualButton;
  }

  eng::GameObject* Rect(const char* name, eng::GameObject* parent = nullptr) {
    auto* go = eng::GameObject::CreateWithTransform<eng::RectTransform>(name);
    go->GetTransform()->SetParent((parent ? parent : canvas)->GetTransform(), false);
    return go;
  }
  // MyButton goes onto the object before MenuButton, whose GetButton hands it back; the navigation
  // test relies on that when it casts the result to MyButton.
  MenuButton* Button(const char* name, const eng::Color& color = {0.5f, 0.6f, 0.7f, 0.8f}) {
    eng::GameObject* go = Rect(name);
    auto* img = go->AddComponent<eng::Image>();
    img->SetColor(color);
    auto* b = go->AddComponent<MyButton>();
    b->SetTargetGraphic(img);
    return go->AddComponent<MenuButton>();
  }
  // Raises the button's click event directly, without a pointer or the event system, so what a
  // test sees comes from MenuButton's own handling.
  static void Click(MenuButton* b) { b->GetButton()->onClick.Invoke(); }

  eng::EngineTestScope engine;
  eng::GameObject* canvas = nullptr;
};

// The guard's interval is bracketed from both sides: a click 11 frames after the selection is
// still dropped, one 13 frames after it counts.
TEST_F(MenuWidgetsTest, TapGuardDropsAClickRightAfterItsOwnSelection) {
  MenuButton* b = Button("b");
  b->useIntervalBetweenSelectAndClickOnMobile = true;
  int selects = 0, clicks = 0;
  b->onSelect = [&](MenuButton*) { ++selects; };
  b->onClick = [&](MenuButton*) { ++clicks; };

  b->Select();
  Click(b);
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(clicks, 0) << "the tap that selected it does not click";
  engine.Frames(11);  // 0.18 s
  Click(b);
  EXPECT_EQ(clicks, 0);
  engine.Frames(2);  // 0.22 s
  EXPECT_TRUE(b->CanClickNow());
  Click(b);
  EXPECT_EQ(clicks, 1);

  b->useIntervalBetweenSelectAndClickOnMobile = false;
  b->Select();
  Click(b);
  EXPECT_EQ(clicks, 2) << "without the guard every click counts";
}

TEST_F(MenuWidgetsTest, ANonInteractableButtonRaisesNothingButStillRecordsItsSelection) {
  MenuButton* b = Button("b");
  b->useIntervalBetweenSelectAndClickOnMobile = true;
  std::vector<std::string> raised;
  b->onSelect = [&](MenuButton*) { raised.push_back("select"); };
  b->onDeselect = [&](MenuButton*) { raised.push_back("deselect"); };
  b->onSubmit = [&](MenuButton*) { raised.push_back("submit"); };
  b->onCancel = [&](MenuButton*) { raised.push_back("cancel"); };
  b->SetInteractable(false);
  eng::BaseEventData e(eng::EventSystem::current());
  // Half a second passes before OnSelect, so the refusal by CanClickNow below can only come from a
  // select time recorded while the button was disabled.
  engine.Frames(30);
  b->OnSelect(e);
  EXPECT_TRUE(b->IsSelected());
  b->OnSubmit(e);
  b->OnCancel(e);
  EXPECT_TRUE(raised.empty());
  // Interactable again before the check, so that being disabled cannot be the reason for the
  // refusal.
  b->SetInteractable(true);
  EXPECT_FALSE(b->CanClickNow()) << "the select time moved although nothing was raised";
  b->OnDeselect(e);
  EXPECT_FALSE(b->IsSelected());
  EXPECT_EQ(raised, (std::vector<std::string>{"deselect"}));
}

TEST_F(MenuWidgetsTest, BlinkGoesBlackThreeTimesAndActsAfterItOnRealTime) {
  const eng::Color rest{0.5f, 0.6f, 0.7f, 0.8f};
  MenuButton* b = Button("b", rest);
  std::vector<eng::Color> colors;
  // Records each colour the blink sets, in order, so the flashes can be counted afterwards without
  // sampling frames.
  b->onSetColor = [&](MenuButton*, const eng::Color& c) { colors.push_back(c); };
  eng::Time::SetTimeScale(0.0f);  // over a paused game
  int acted = 0;
  b->BlinkThenInvoke([&] { ++acted; });
  engine.Frames(26);  // 0.43 s
  EXPECT_EQ(acted, 0);
  // A blink counts when a black entry is followed directly by the rest colour. Comparing red is
  // enough, since it is 0 in black and 0.5 at rest.
  int blackToRest = 0;
  for (std::size_t i = 1; i < colors.size(); ++i)
    if (colors[i - 1].r == 0.0f && colors[i].r == rest.r) ++blackToRest;
  EXPECT_EQ(blackToRest, 3) << "three blinks";
  EXPECT_FLOAT_EQ(colors.front().a, rest.a) << "black keeps the alpha";
  EXPECT_EQ(colors.back().r, rest.r) << "back at the rest colour when the blink ends";
  engine.Frames(3);  // 0.48 s
  EXPECT_EQ(acted, 1) << "the action comes 0.46 s after the click";
  // Another half second shows that the action does not repeat.
  engine.Frames(30);
  EXPECT_EQ(acted, 1);
}

TEST_F(MenuWidgetsTest, ASecondBlinkOrADisabledButtonDropsThePendingAction) {
  MenuButton* b = Button("b");
  int first = 0, second = 0;
  // Ten frames are about 0.17 s, so the second call arrives while the first blink is still running
  // and must replace its action.
  b->BlinkThenInvoke([&] { ++first; });
  engine.Frames(10);
  b->BlinkThenInvoke([&] { ++second; });
  engine.Frames(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // Disabled in the blink and in the wait after it.
  for (int frames : {5, 22}) {
    // 5 frames (0.08 s) fall inside the blink. 22 frames (0.37 s) fall after it, as it is over by
    // 0.3 s, but before the action is due at 0.46 s.
    int acted = 0;
    b->BlinkThenInvoke([&] { ++acted; });
    engine.Frames(frames);
    b->GetGameObject()->SetActive(false);
    engine.Frames(2);
    b->GetGameObject()->SetActive(true);
    // A full second after enabling again, a pending action that had merely been held back would
    // have run.
    engine.Frames(60);
    EXPECT_EQ(acted, 0) << "disabled after " << frames << " frames";
    EXPECT_FALSE(b->IsBlinking());
  }

  b->BlinkThenInvokeAfter(0.0f, [&] { ++second; });
  engine.Frames(18);  // 0.3 s
  EXPECT_EQ(second, 2) << "no delay: at the end of the blink";
}

TEST_F(MenuWidgetsTest, ShakeOnlyWhenForcedOnTheTouchSchemeAndPutsTheGraphicBack) {
  MenuButton* b = Button("b");
  eng::Transform* t = b->GetTransform();
  t->SetLocalPosition({10.0f, 20.0f, 0.0f});
  b->Shake(false);
  EXPECT_FALSE(b->IsShaking());

  b->Shake(true);
  EXPECT_TRUE(b->IsShaking());
  eng::Time::SetTimeScale(0.0f);
  bool moved = false;
  // Six frames are 0.1 s, inside the shake's 0.15 s. One displaced frame is enough, so the test
  // does not depend on the offset of a particular frame.
  for (int i = 0; i < 6; ++i) {
    engine.Frame();
    moved = moved || t->GetLocalPosition() != eng::Vec3(10.0f, 20.0f, 0.0f);
  }
  EXPECT_TRUE(moved);
  engine.Frames(6);
  EXPECT_FALSE(b->IsShaking()) << "0.15 s on real time";
  // The comparison is exact: the graphic must return to the very position it had, with no
  // remainder from the offsets.
  EXPECT_EQ(t->GetLocalPosition(), eng::Vec3(10.0f, 20.0f, 0.0f));

  InputSettings::inputSource = InputSourceType::Keyboard;
  b->Shake(false);
  // Three frames are 0.05 s, so StopShake is called before a shake could run out and restore the
  // position by itself.
  engine.Frames(3);
  b->StopShake();
  EXPECT_EQ(t->GetLocalPosition(), eng::Vec3(10.0f, 20.0f, 0.0f));
}

TEST_F(MenuWidgetsTest, MyButtonSkipsNeighboursThatCannotTakeTheSelection) {
  std::vector<MyButton*> ring;
  for (const char* name : {"a", "b", "c", "d"}) ring.push_back(static_cast<MyButton*>(Button(name)->GetButton()));
  for (std::size_t i = 0; i < ring.size(); ++i) {
    ring[i]->navigation.mode = eng::Navigation::Mode::Explicit;
    // The modulo closes the ring, d leading back to a, so a search that skips neighbours can come
    // round to its start.
    ring[i]->navigation.selectOnRight = ring[(i + 1) % ring.size()];
  }
  EXPECT_EQ(ring[0]->FindSelectableOnRight(), ring[1]);
  ring[1]->GetGameObject()->SetActive(false);
  EXPECT_EQ(ring[0]->FindSelectableOnRight(), ring[2]) << "a hidden neighbour is skipped";
  ring[2]->SetInteractable(false);
  EXPECT_EQ(ring[0]->FindSelectableOnRight(), ring[3]) << "so is a disabled one after it";

  for (MyButton* b : ring) b->SetInteractable(false);
  EXPECT_EQ(ring[0]->FindSelectableOnRight(), nullptr) << "a ring of disabled buttons ends, it does not loop";

  // Switched off on the button that asks, the lookup returns its direct neighbour, even though
  // that one is both hidden and disabled by now.
  ring[0]->autoNavigateNextWhenNotInteractable = false;
  EXPECT_EQ(ring[0]->FindSelectableOnRight(), ring[1]) << "the plain lookup without skipping";
}

TEST_F(MenuWidgetsTest, SilentInputFieldSettersRaiseNothing) {
  eng::GameObject* go = Rect("field");
  auto* text = Rect("text", go)->AddComponent<eng::Text>();
  auto* field = go->AddComponent<eng::InputField>();
  field->SetTextComponent(text);
  auto* wrapper = go->AddComponent<MenuInputField>();
  std::vector<std::string> changed, ended;
  wrapper->onValueChanged = [&](const std::string& s) { changed.push_back(s); };
  wrapper->onEndEdit = [&](const std::string& s) { ended.push_back(s); };

  wrapper->SetText("abc");
  wrapper->SetTextSilently("quiet");
  // A single entry shows both halves: SetText raised the event and the silent setter did not,
  // though the text did change.
  EXPECT_EQ(changed, (std::vector<std::string>{"abc"}));
  EXPECT_EQ(wrapper->GetText(), "quiet");

  field->ActivateInputField();
  // The focus must be real, or hiding the field would have no edit to end and the silence below
  // would prove nothing.
  ASSERT_TRUE(field->IsFocused());
  wrapper->HideSilently();
  EXPECT_FALSE(go->ActiveSelf());
  EXPECT_TRUE(ended.empty()) << "ending the edit by hiding raises nothing";
  wrapper->Show();
  field->ActivateInputField();
  // Silence lasts for the hiding alone: after Show, an ordinary end of editing is reported again,
  // with the text set silently before.
  field->DeactivateInputField();
  EXPECT_EQ(ended, (std::vector<std::string>{"quiet"}));
}

TEST_F(MenuWidgetsTest, FadeAnimationCurvesAndLoops) {
  using A = UIImageColorFadeAnimation;
  const struct {
    A::LoopType loop;
    float t, expected;
  } loops[] = {
      {A::LoopType::Once, 1.7f, 1.0f},       {A::LoopType::Once, -0.5f, 0.0f},      {A::LoopType::Loop, 1.25f, 0.25f},
      {A::LoopType::PingPang, 0.25f, 0.25f}, {A::LoopType::PingPang, 1.25f, 0.75f}, {A::LoopType::PingPang, 2.0f, 0.0f},
      {A::LoopType::PingPang, 3.0f, 1.0f},
  };
  // Once clamps t to 0..1, Loop keeps the fraction, and PingPang folds back every second unit:
  // 1.25 becomes 2 - 1.25 = 0.75, and 3.0 is at the far end again.
  for (const auto& c : loops) EXPECT_NEAR(A::Loop(c.loop, c.t), c.expected, 1e-5f) << c.t;

  eng::GameObject* go = Rect("img");
  auto* img = go->AddComponent<eng::Image>();
  img->SetColor({1, 1, 1, 0.5f});
  auto* anim = go->AddComponent<A>();
  const struct {
    A::CurveType curve;
    float u, expected;
  } curves[] = {
      {A::CurveType::Linear, 0.3f, 0.3f},      {A::CurveType::Cos, 0.5f, 0.5f},
      {A::CurveType::Cos, 0.25f, 0.1464466f},  {A::CurveType::Cos2, 0.5f, 1.0f},
      {A::CurveType::CustomCurve, 0.4f, 0.4f},
  };
  // Cos eases as 0.5 - 0.5 cos(pi u), so u = 0.25 gives 0.1464. Cos2 is already at 1 in the
  // middle. CustomCurve, with no curve set here, returns u itself.
  for (const auto& c : curves) {
    anim->curveType = c.curve;
    EXPECT_NEAR(anim->Curve(c.u), c.expected, 1e-5f) << static_cast<int>(c.curve) << " at " << c.u;
  }

  // PingPang from 0.2 to 1.0 and back every 2 x time; Multiply scales by the alpha it found.
  anim->curveType = A::CurveType::Linear;
  anim->loopType = A::LoopType::PingPang;
  anim->startAlpha = 0.2f;
  anim->endAlpha = 1.0f;
  anim->time = 0.5f;
  anim->Play();
  // Play writes the start alpha at once, before a frame has run, so the image does not show its
  // old alpha first.
  EXPECT_NEAR(img->GetColor().a, 0.2f, 1e-5f);
  engine.Frames(30);  // t = 1: the far end
  EXPECT_NEAR(img->GetColor().a, 1.0f, 1e-4f);
  engine.Frames(30);  // t = 2: back
  EXPECT_NEAR(img->GetColor().a, 0.2f, 1e-4f);
  EXPECT_TRUE(anim->IsPlaying());
  anim->applyType = A::ApplyType::Multiply;
  anim->loopType = A::LoopType::Once;
  anim->Play();
  // The factor 0.5 is the alpha the image had before the first Play. Taking the current 0.2 as the
  // base would give 0.04, and repeated plays would fade the image further each time.
  EXPECT_NEAR(img->GetColor().a, 0.5f * 0.2f, 1e-5f);

  // A zero duration counts as 0.0001 s: one frame finishes it.
  anim->time = 0.0f;
  anim->applyType = A::ApplyType::Set;
  anim->Play();
  // The loop type is still Once from the step above, so passing the end stops the animation and
  // leaves it at endAlpha.
  engine.Frame();
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(img->GetColor().a, 1.0f, 1e-5f);
  EXPECT_TRUE(std::isfinite(anim->NormalizedTime()));
}

TEST_F(MenuWidgetsTest, EventListenerIsAddedOnceAndForwards) {
  EXPECT_EQ(UIEventListener::GetOrAdd(nullptr), nullptr);
  eng::GameObject* go = Rect("target");
  UIEventListener* l = UIEventListener::GetOrAdd(go);
  EXPECT_EQ(UIEventListener::GetOrAdd(go), l);
  // Counting the components as well as comparing pointers rules out a second listener that
  // GetOrAdd would not return.
  std::vector<UIEventListener*> all;
  go->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
  std::vector<bool> presses;
  l->onPress = [&](eng::GameObject* who, bool down, eng::PointerEventData&) {
    EXPECT_EQ(who, go);
    presses.push_back(down);
  };
  eng::PointerEventData e(eng::EventSystem::current());
  // The handlers are called directly, with no raycast. Down and up share one delegate, told apart
  // by the flag.
  l->OnPointerDown(e);
  l->OnPointerUp(e);
  l->OnPointerClick(e);  // no click delegate: nothing
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace qv
