/*
 * Provides the pieces menus are built from: buttons, a text field, a gliding cursor, a fading
 * image and a pointer listener. MenuButton and MenuInputField wrap an engine control on the same
 * object, hook into it on first use through Init, and pass its events to the owner's callbacks,
 * mostly only while the control is interactable. MyButton changes how navigation and tinting work
 * in the engine button itself. Button effects run on real time, so they also play over a paused
 * game, while the cursor and the image fade advance by the frame time.
 */
#include "presentation/menu_widgets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "stg/game_types.h"

namespace qv {

// ---- MenuButton ----

void MenuButton::Init() {
  if (initialised_) return;
  // Set before the lookup, so an object without a button is searched only once; a button added
  // later is not picked up.
  initialised_ = true;
  eng::Button* button = GetGameObject()->GetComponent<eng::Button>();
  button_ = button;
  if (!button) return;
  eng::Ref<MenuButton> self(this);
  button->onClick.Add([self] {
    if (MenuButton* b = self.Get()) b->OnButtonClicked();
  });
  // Read once, here. Blinking returns to this colour, so Init has to run before anything recolours
  // the graphic.
  if (eng::Graphic* g = TargetGraphic()) restColor_ = g->GetColor();
}

eng::Graphic* MenuButton::TargetGraphic() {
  eng::Button* button = button_.Get();
  // The button's own target comes first, since it may sit on another object than the button.
  if (button && button->GetTargetGraphic()) return button->GetTargetGraphic();
  return GetGameObject()->GetComponent<eng::Graphic>();
}

eng::Button* MenuButton::GetButton() {
  // Going through Init lets callers use the button before anything else has set it up.
  Init();
  return button_.Get();
}

eng::RectTransform* MenuButton::GetRectTransform() const { return dynamic_cast<eng::RectTransform*>(GetTransform()); }

bool MenuButton::IsInteractable() {
  eng::Button* button = GetButton();
  return button && button->IsInteractable();
}

void MenuButton::SetInteractable(bool on) {
  if (eng::Button* button = GetButton()) button->SetInteractable(on);
}

void MenuButton::Select() {
  if (eng::Button* button = GetButton()) button->Select();
}

void MenuButton::OnSelect(eng::BaseEventData&) {
  selected_ = true;
  // Noted even for a disabled button, which stays silent; CanClickNow measures from here.
  selectTime_ = eng::Time::RealtimeSinceStartup();
  if (IsInteractable() && onSelect) onSelect(this);
}

void MenuButton::OnDeselect(eng::BaseEventData&) {
  selected_ = false;
  if (IsInteractable() && onDeselect) onDeselect(this);
}

void MenuButton::OnSubmit(eng::BaseEventData&) {
  if (IsInteractable() && onSubmit) onSubmit(this);
}

void MenuButton::OnCancel(eng::BaseEventData&) {
  if (IsInteractable() && onCancel) onCancel(this);
}

bool MenuButton::CanClickNow() const {
  // A tap can select and click in one gesture. With the option on, such a click falls inside the
  // guard time and is ignored, so a second tap is needed. The option alone decides; the platform
  // is not tested here.
  return !useIntervalBetweenSelectAndClickOnMobile ||
         eng::Time::RealtimeSinceStartup() - selectTime_ >= kSelectToClickGuard;
}

void MenuButton::OnButtonClicked() {
  if (!CanClickNow()) return;
  if (onClick) onClick(this);
}

void MenuButton::SetColor(const eng::Color& color) {
  if (eng::Graphic* g = TargetGraphic()) g->SetColor(color);
  if (onSetColor) onSetColor(this, color);
}

// Flashes the button between black and its rest colour, then waits for the delay and runs the
// action. A second call, or disabling the button, cancels an earlier one, and that earlier action
// never runs.
void MenuButton::BlinkThenInvokeAfter(float delay, std::function<void()> action) {
  Init();
  StopBlink();
  StopShake();
  blinkValue_ = 0;
  eng::Ref<MenuButton> self(this);
  auto show = [self] {
    MenuButton* b = self.Get();
    if (!b) return;
    const eng::Color rest = b->restColor_;
    // The dark phase keeps the rest colour's alpha, so a translucent graphic does not turn solid.
    b->SetColor(b->blinkValue_ == 0 ? eng::Color(0.0f, 0.0f, 0.0f, rest.a) : rest);
  };
  // Each loop takes an integer from 0 to 1 and the restart sets it back to 0, which makes the
  // value a two-phase switch: 0 is dark, 1 is rest.
  blink_ = eng::Tweens::To<int>([self] { return self ? self->blinkValue_ : 0; },
                                [self](int v) {
                                  if (MenuButton* b = self.Get()) b->blinkValue_ = v;
                                },
                                1, kBlinkStep)
               .SetEase(eng::Ease::Linear)
               .SetLoops(kBlinkLoops, eng::LoopType::Restart)
               .SetUpdate(true)
               .SetLink(self)
               .OnUpdate(show)
               .OnComplete([self, delay, action = std::move(action)]() mutable {
                 MenuButton* b = self.Get();
                 if (!b) return;
                 // The handle is cleared and the colour restored before the action, which may
                 // itself start a new blink or close the menu.
                 b->blink_ = {};
                 b->SetColor(b->restColor_);
                 if (delay <= 0.0f) {
                   if (action) action();
                   return;
                 }
                 // A tween that writes nothing, used as a real-time timer. Held in wait_ so that
                 // StopBlink can cancel the action during the delay too.
                 b->wait_ = eng::Tweens::Float(0.0f, 1.0f, delay, [](float) {})
                                .SetUpdate(true)
                                .SetLink(self)
                                .OnComplete([self, action = std::move(action)] {
                                  if (MenuButton* b2 = self.Get()) b2->wait_ = {};
                                  if (action) action();
                                });
               });
}

void MenuButton::StopBlink() {
  blink_.Kill();
  wait_.Kill();
  blink_ = {};
  wait_ = {};
}

void MenuButton::ShakeWithStrength(float strength, bool force) {
  if (!force && InputSettings::inputSource == InputSourceType::VirtualButton) return;
  Init();
  // Puts the graphic back first, so the home position is not read in mid-shake. With home x at 100
  // and a shake now at 104, the button would otherwise settle at 104 and drift further with every
  // call.
  StopShake();
  eng::Graphic* g = TargetGraphic();
  if (!g) return;
  eng::Ref<eng::Transform> target(g->GetTransform());
  shakeHome_ = target->GetLocalPosition();
  eng::Ref<MenuButton> self(this);
  shake_ = eng::Tweens::Shake([target] { return target ? target->GetLocalPosition() : eng::Vec3(0.0f); },
                              [target](eng::Vec3 p) {
                                if (eng::Transform* t = target.Get()) t->SetLocalPosition(p);
                              },
                              kShakeTime, eng::Vec3(strength, strength, 0.0f), 40, 90.0f, false, true)
               .SetUpdate(true)
               .SetLink(self)
               .OnComplete([self, target] {
                 MenuButton* b = self.Get();
                 if (!b) return;
                 b->shake_ = {};
                 // Ends on the exact home position, whatever offset the last shake step left.
                 if (eng::Transform* t = target.Get()) t->SetLocalPosition(b->shakeHome_);
               });
}

void MenuButton::StopShake() {
  // Without a running shake shakeHome_ is unset or out of date, and writing it would move a button
  // that has since been laid out elsewhere.
  if (!shake_.IsActive()) return;
  shake_.Kill();
  shake_ = {};
  if (eng::Graphic* g = TargetGraphic()) g->GetTransform()->SetLocalPosition(shakeHome_);
}

void MenuButton::OnDisable() {
  // A hidden button must not run its pending action later, nor come back displaced.
  StopBlink();
  StopShake();
}

// ---- MyButton ----

bool MyButton::IsNavigable(const eng::Selectable* neighbour) {
  return neighbour && neighbour->GetGameObject()->ActiveInHierarchy() && neighbour->IsInteractable();
}

eng::Selectable* MyButton::Plain(Dir dir) {
  switch (dir) {
    // The qualified calls run the engine's own search. Unqualified ones would reach the overrides
    // below and so enter Lookup again.
    case Dir::Left: return eng::Button::FindSelectableOnLeft();
    case Dir::Right: return eng::Button::FindSelectableOnRight();
    case Dir::Up: return eng::Button::FindSelectableOnUp();
    case Dir::Down: return eng::Button::FindSelectableOnDown();
  }
  return nullptr;
}

// Steps over a disabled or hidden neighbour by asking that neighbour for its own neighbour in the
// same direction. In a column A, B, C with B disabled, down from A asks B and gets C. If B is a
// MyButton with the option on, it skips in turn, so a run of disabled ones is crossed too. The end
// of the chain may be null.
eng::Selectable* MyButton::Lookup(Dir dir) {
  // A chain of skips that comes back here ends here.
  if (looking_) return nullptr;
  looking_ = true;
  eng::Selectable* found = Plain(dir);
  if (autoNavigateNextWhenNotInteractable && found && !IsNavigable(found)) {
    switch (dir) {
      case Dir::Left: found = found->FindSelectableOnLeft(); break;
      case Dir::Right: found = found->FindSelectableOnRight(); break;
      case Dir::Up: found = found->FindSelectableOnUp(); break;
      case Dir::Down: found = found->FindSelectableOnDown(); break;
    }
  }
  // Has to be reset on the way out, or this button would find no neighbour again.
  looking_ = false;
  return found;
}

eng::Selectable* MyButton::FindSelectableOnLeft() { return Lookup(Dir::Left); }
eng::Selectable* MyButton::FindSelectableOnRight() { return Lookup(Dir::Right); }
eng::Selectable* MyButton::FindSelectableOnUp() { return Lookup(Dir::Up); }
eng::Selectable* MyButton::FindSelectableOnDown() { return Lookup(Dir::Down); }

// Links each button to the entries directly above and below it in the list; the ends do not wrap.
// A null entry, or one without a button, breaks the chain instead of being bridged: in {A, null,
// C}, A gets no link down and C none up. Disabled buttons stay linked, and it is left to
// MyButton's Lookup to pass them.
void LinkColumn(const std::vector<MenuButton*>& column) {
  const auto at = [&column](std::size_t i) -> eng::Button* { return column[i] ? column[i]->GetButton() : nullptr; };
  for (std::size_t i = 0; i < column.size(); ++i) {
    eng::Button* b = at(i);
    if (!b) continue;
    eng::Navigation nav;
    nav.mode = eng::Navigation::Mode::Explicit;
    if (i > 0) nav.selectOnUp = at(i - 1);
    if (i + 1 < column.size()) nav.selectOnDown = at(i + 1);
    // Replaces the whole navigation, including any left and right links set before.
    b->navigation = nav;
  }
}

void MyButton::ApplyTint(const eng::Color& color, bool instant) {
  eng::Graphic* g = GetTargetGraphic();
  if (!g) return;
  g->CrossFadeColor(color, instant ? 0.0f : colors.fadeDuration, true, true);
}

void MyButton::DoStateTransition(eng::SelectionState state, bool instant) {
  eng::Button::DoStateTransition(state, instant);
  // The base class has already swapped the sprite; the tint is an extra on top, so other
  // transition types and inactive objects stop here.
  if (!applyColorTintWhenUseSpriteSwapTransition || !GetGameObject()->ActiveInHierarchy() ||
      transition != Transition::SpriteSwap)
    return;
  eng::Color c(0.0f, 0.0f, 0.0f, 1.0f);
  switch (state) {
    case eng::SelectionState::Normal: c = colors.normalColor; break;
    case eng::SelectionState::Highlighted: c = colors.highlightedColor; break;
    case eng::SelectionState::Pressed: c = colors.pressedColor; break;
    case eng::SelectionState::Selected: c = colors.selectedColor; break;
    case eng::SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float m = colors.colorMultiplier;
  // Always instant, whatever the caller asked for, so the tint changes together with the sprite.
  // The multiplier scales alpha as well: with 2, an alpha of 0.4 becomes 0.8.
  ApplyTint(eng::Color(c.r * m, c.g * m, c.b * m, c.a * m), true);
}

// ---- MenuInputField ----

void MenuInputField::Init() {
  if (initialised_) return;
  initialised_ = true;
  eng::InputField* field = GetGameObject()->GetComponent<eng::InputField>();
  field_ = field;
  if (!field) return;
  eng::Ref<MenuInputField> self(this);
  field->onValueChanged.Add([self](const std::string& text) {
    MenuInputField* f = self.Get();
    // The mute flag is read when the event fires, so the silent setter needs no unsubscribing.
    if (f && !f->muteValueChanged_ && f->onValueChanged) f->onValueChanged(text);
  });
  field->onEndEdit.Add([self](const std::string& text) {
    MenuInputField* f = self.Get();
    if (f && !f->muteEndEdit_ && f->onEndEdit) f->onEndEdit(text);
  });
}

eng::InputField* MenuInputField::GetInputField() {
  Init();
  return field_.Get();
}

eng::RectTransform* MenuInputField::GetRectTransform() const {
  return dynamic_cast<eng::RectTransform*>(GetTransform());
}

bool MenuInputField::IsInteractable() {
  eng::InputField* f = GetInputField();
  return f && f->IsInteractable();
}

void MenuInputField::SetInteractable(bool on) {
  if (eng::InputField* f = GetInputField()) f->SetInteractable(on);
}

void MenuInputField::OnSelect(eng::BaseEventData&) {
  selected_ = true;
  if (IsInteractable() && onSelect) onSelect(this);
}
void MenuInputField::OnDeselect(eng::BaseEventData&) {
  selected_ = false;
  if (IsInteractable() && onDeselect) onDeselect(this);
}
void MenuInputField::OnSubmit(eng::BaseEventData&) {
  if (IsInteractable() && onSubmit) onSubmit(this);
}
void MenuInputField::OnCancel(eng::BaseEventData&) {
  if (IsInteractable() && onCancel) onCancel(this);
}

void MenuInputField::Select() {
  if (eng::InputField* f = GetInputField()) f->Select();
}

void MenuInputField::Show() { GetGameObject()->SetActive(true); }

void MenuInputField::HideSilently() {
  Init();
  // Switching off a field that is being edited can end the edit and raise onEndEdit. The flag
  // covers just this call, so an event raised inside it is swallowed and later ones get through.
  muteEndEdit_ = true;
  GetGameObject()->SetActive(false);
  muteEndEdit_ = false;
}

void MenuInputField::SetText(const std::string& text) {
  if (eng::InputField* f = GetInputField()) f->SetText(text);
}

void MenuInputField::SetTextSilently(const std::string& text) {
  eng::InputField* f = GetInputField();
  if (!f) return;
  // Same pattern as in HideSilently: the text does change, but the owner's callback does not hear
  // of it.
  muteValueChanged_ = true;
  f->SetText(text);
  muteValueChanged_ = false;
}

std::string MenuInputField::GetText() {
  eng::InputField* f = GetInputField();
  return f ? f->GetText() : std::string();
}

// ---- MainMenuSelectCursor ----

void MainMenuSelectCursor::SetTarget(const eng::Vec3& world) {
  target_ = world;
  hasTarget_ = true;
}

void MainMenuSelectCursor::SnapToTarget() {
  if (hasTarget_) GetTransform()->SetPosition(target_);
}

void MainMenuSelectCursor::FollowItem(eng::Transform* item) {
  eng::Transform* anchor = item ? item->Find("pos_cursor") : nullptr;
  // An item without a "pos_cursor" child leaves the cursor where it is.
  if (!anchor) return;
  SetTarget(anchor->GetPosition());
  if (!IsVisible()) {
    SetVisible(true);
    // A cursor that was hidden jumps to the item; it would otherwise glide in from wherever it was
    // last seen.
    SnapToTarget();
  }
}

void MainMenuSelectCursor::SetVisible(bool visible) { GetGameObject()->SetActive(visible); }
bool MainMenuSelectCursor::IsVisible() const { return GetGameObject()->ActiveSelf(); }

void MainMenuSelectCursor::Update() {
  if (!hasTarget_) return;
  eng::Transform* t = GetTransform();
  // Closes a fixed share of the gap each frame: with a share of 0.25, a gap of 100 becomes 75,
  // then 56.25. The clamp stops a long frame from carrying the cursor past its target.
  const float k = std::clamp(kRate * eng::Time::DeltaTime(), 0.0f, 1.0f);
  t->SetPosition(t->GetPosition() + (target_ - t->GetPosition()) * k);
}

// ---- UIImageColorFadeAnimation ----

void UIImageColorFadeAnimation::Awake() {
  image_ = GetGameObject()->GetComponent<eng::Image>();
  // Taken before OnEnable can start playing and change the alpha; Multiply mode scales this value.
  if (eng::Image* img = image_.Get()) initialAlpha_ = img->GetColor().a;
}

void UIImageColorFadeAnimation::OnEnable() {
  if (playOnAwake) Play();
}

void UIImageColorFadeAnimation::Play() {
  playing_ = true;
  // A start other than 0 lets an image begin partway through its cycle.
  t_ = startNormalizedTime;
  Apply(t_);
}

void UIImageColorFadeAnimation::Update() {
  if (!playing_) return;
  t_ += eng::Time::DeltaTime() / std::max(time, 0.0001f);
  Apply(t_);
  // Checked after Apply, so the end value is on the image before playing stops.
  if (loopType == LoopType::Once && t_ >= 1.0f) playing_ = false;
}

// Folds running time into 0 to 1. At t = 1.25, Once gives 1, Loop 0.25 and PingPang 0.75, already
// on its way back.
float UIImageColorFadeAnimation::Loop(LoopType type, float t) {
  switch (type) {
    case LoopType::Once: return std::clamp(t, 0.0f, 1.0f);
    // Whole numbers fold to 0, so Loop jumps back to the start without ever giving exactly 1.
    case LoopType::Loop: return std::clamp(t - std::floor(t), 0.0f, 1.0f);
    case LoopType::PingPang: {
      const float w = t - 2.0f * std::floor(t / 2.0f);
      return 1.0f - std::abs(std::clamp(w, 0.0f, 2.0f) - 1.0f);
    }
  }
  return std::clamp(t, 0.0f, 1.0f);
}

float UIImageColorFadeAnimation::Curve(float u) const {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (curveType) {
    case CurveType::Linear: return u;
    case CurveType::Cos: return 1.0f - std::clamp((std::cos(pi * u) + 1.0f) / 2.0f, 0.0f, 1.0f);
    // Reaches 1 at u = 0.5 and 2 at u = 1. Apply clamps the result, so the image stays at its end
    // alpha for the second half.
    case CurveType::Cos2: return 1.0f - std::cos(pi * u);
    // Without a curve this falls back to linear.
    case CurveType::CustomCurve: return animCurve ? animCurve->Evaluate(u) : u;
  }
  return u;
}

void UIImageColorFadeAnimation::Apply(float t) {
  eng::Image* img = image_.Get();
  if (!img) return;
  const float v = std::clamp(Curve(Loop(loopType, t)), 0.0f, 1.0f);
  eng::Color c = img->GetColor();
  switch (applyType) {
    case ApplyType::Set: c.a = startAlpha + v * (endAlpha - startAlpha); break;
    case ApplyType::Multiply: {
      // Both ends are scaled by the image's own alpha. With start 0.2, end 1 and v = 0.5, Set
      // gives 0.6, while Multiply on an initial alpha of 0.5 gives 0.3.
      const float a0 = initialAlpha_ * startAlpha, a1 = initialAlpha_ * endAlpha;
      c.a = a0 + v * (a1 - a0);
      break;
    }
  }
  img->SetColor(c);
}

// ---- UIEventListener ----

UIEventListener* UIEventListener::GetOrAdd(eng::GameObject* go) {
  if (!go) return nullptr;
  // An object keeps a single listener, so callers that ask for the same object share its handlers.
  if (auto* l = go->GetComponent<UIEventListener>()) return l;
  return go->AddComponent<UIEventListener>();
}

void UIEventListener::OnPointerClick(eng::PointerEventData& e) {
  if (onClick) onClick(GetGameObject(), e);
}
void UIEventListener::OnPointerDown(eng::PointerEventData& e) {
  // Press and hover each use one handler for both edges; the flag is true on down or enter and
  // false on up or exit.
  if (onPress) onPress(GetGameObject(), true, e);
}
void UIEventListener::OnPointerUp(eng::PointerEventData& e) {
  if (onPress) onPress(GetGameObject(), false, e);
}
void UIEventListener::OnPointerEnter(eng::PointerEventData& e) {
  if (onHover) onHover(GetGameObject(), true, e);
}
void UIEventListener::OnPointerExit(eng::PointerEventData& e) {
  if (onHover) onHover(GetGameObject(), false, e);
}
void UIEventListener::OnBeginDrag(eng::PointerEventData& e) {
  if (onBeginDrag) onBeginDrag(GetGameObject(), e);
}
void UIEventListener::OnEndDrag(eng::PointerEventData& e) {
  if (onEndDrag) onEndDrag(GetGameObject(), e);
}
void UIEventListener::OnDrag(eng::PointerEventData& e) {
  if (onDrag) onDrag(GetGameObject(), e);
}

}  // namespace qv
