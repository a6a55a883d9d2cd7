/*
 * Turns fingers, or the mouse, into key flags and a move vector in VirtualButtonState. OnInit
 * connects the buttons, pad and stick to the panel through callbacks; until then they have nowhere
 * to report. On each UpdateTouchInput, the control chosen by the move mode steps its tracked
 * finger and calls back into the panel, and the toggle buttons are copied afterwards. Pad and
 * stick follow one finger at a time, from its first touch to its release. Disabling the panel
 * clears the shared state.
 */
#include "menus/panel_virtual_button.h"

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "menus/ui_event_helper.h"
#include "stg/game_context_app.h"
#include "stg/game_context_published.h"
#include "stg/game_events.h"
#include "stg/game_input.h"

namespace qv {

namespace {

eng::Camera* UICameraOrNull() {
  UIMgr* mgr = UIMgr::PeekInstance();
  return mgr ? mgr->GetUICamera() : nullptr;
}

eng::RectTransform* RectOf(const eng::Component* c) {
  return c ? dynamic_cast<eng::RectTransform*>(c->GetTransform()) : nullptr;
}

// The one place the controls write the move vector.
void WriteMoveVector(eng::Vec2 v) { VirtualButtonState::SetMoveVector(v); }

// The left mouse button as one finger, for the pad and the stick on desktop.
bool MouseAsFinger(eng::Touch& t) {
  // The mouse uses -1, the same number that fingerId_ holds when idle, so tracking_ and not the id
  // tells whether a finger is being followed.
  t.fingerId = -1;
  t.position = eng::Input::MousePosition();
  // The press is tested before the held state, because a button that went down this frame also
  // counts as held and the Began phase would be lost.
  if (eng::Input::GetMouseButtonDown(eng::kMouseLeft)) {
    t.phase = eng::TouchPhase::Began;
  } else if (eng::Input::GetMouseButton(eng::kMouseLeft)) {
    t.phase = eng::TouchPhase::Moved;
  } else if (eng::Input::GetMouseButtonUp(eng::kMouseLeft)) {
    t.phase = eng::TouchPhase::Ended;
  } else {
    // No button activity means no finger. The callers then pass an empty list to Step, which
    // releases a finger that was still tracked.
    return false;
  }
  return true;
}

const eng::Touch* FindFinger(std::span<const eng::Touch> touches, int id) {
  for (const eng::Touch& t : touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// A null pointer counts as lifted, so a finger that drops out of the list without an Ended phase
// is still released.
bool StillDown(const eng::Touch* t) {
  return t && (t->phase == eng::TouchPhase::Began || t->phase == eng::TouchPhase::Moved ||
               t->phase == eng::TouchPhase::Stationary);
}

}  // namespace

// ---- DirectionKeyMapper ----

DirectionKeyMapper::Keys DirectionKeyMapper::Map(eng::Vec2 v) {
  using D = DirectionQuantizer::Direction8;
  Keys k;
  // The touch controls give no direction at a length of 1e-5 or less (the
  // quantizer still answers at exactly 1e-5).
  if (std::sqrt(v.x * v.x + v.y * v.y) <= 1e-5f) return k;
  const D d = DirectionQuantizer::Classify8(v);
  // A diagonal sets two keys, as RightUp gives right and up. Opposite keys are never set together.
  k.right = d == D::Right || d == D::RightUp || d == D::RightDown;
  k.up = d == D::Up || d == D::RightUp || d == D::LeftUp;
  k.left = d == D::Left || d == D::LeftUp || d == D::LeftDown;
  k.down = d == D::Down || d == D::LeftDown || d == D::RightDown;
  return k;
}

// ---- VirtualButton ----

eng::Graphic* VirtualButton::Target() const {
  if (eng::Graphic* g = m_Graphic.Get()) return g;
  return GetGameObject()->GetComponent<eng::Graphic>();
}

// Takes the colours from the graphic itself, so a normalColor set beforehand is replaced when
// there is a graphic. restColor_ is the copy used for the toggled-off look.
void VirtualButton::Awake() {
  if (eng::Graphic* g = Target()) {
    normalColor = g->GetColor();
    restColor_ = g->GetColor();
  }
}

void VirtualButton::OnEnable() {
  eng::Graphic* g = Target();
  if (useColorTransition && g) g->SetColor(normalColor);
  // A toggle comes back switched off whenever the button is enabled, so shooting or slow keys do
  // not carry over from an earlier showing.
  if (useAsToggle) {
    toggled_ = false;
    ApplyToggleColour();
  }
}

void VirtualButton::ApplyToggleColour() {
  if (eng::Graphic* g = Target()) g->SetColor(toggled_ ? toggleOn_color : restColor_);
}

void VirtualButton::SetToggle(bool on) {
  toggled_ = on;
  ApplyToggleColour();
}

void VirtualButton::OnPointerDown(eng::PointerEventData&) {
  eng::Graphic* g = Target();
  if (useColorTransition && g) g->SetColor(hightlightColor);
  // The check runs before a flip in either direction, so while it refuses, the toggle can be
  // turned neither on nor off. onDown still runs, which lets Z submit in a menu during a pause.
  if (useAsToggle && (!onCheckCanToggleOn || onCheckCanToggleOn())) SetToggle(!toggled_);
  if (onDown) onDown();
}

void VirtualButton::OnPointerUp(eng::PointerEventData&) {
  eng::Graphic* g = Target();
  if (useColorTransition && g) g->SetColor(normalColor);
  if (onUp) onUp();
}

void VirtualButton::OnPointerClick(eng::PointerEventData&) {
  if (onClick) onClick();
}

// Takes a point relative to the rectangle's local origin. The radius is half the width and the
// height is ignored: at width 120, (59, 0) is inside and (60, 0) is not. Without a rectangle the
// radius is 0 and no point passes.
bool VirtualButton::InCircle(eng::Vec2 local) const {
  const eng::RectTransform* rt = RectOf(this);
  const float r = rt ? rt->GetRect().width * 0.5f : 0.0f;
  return local.x * local.x + local.y * local.y < r * r;
}

bool VirtualButton::IsRaycastLocationValid(eng::Vec2 screen, const eng::CameraView* camera) {
  // Returning true only means that this filter adds no limit of its own.
  if (!useCircleRaycastFilter) return true;
  const eng::RectTransform* rt = RectOf(this);
  eng::Vec2 local;
  if (!rt || !rt->ScreenPointToLocalPoint(screen, camera, local)) return false;
  return InCircle(local);
}

bool VirtualButton::HitTest(eng::Vec2 screen, const eng::Camera* camera) const {
  const eng::RectTransform* rt = RectOf(this);
  if (!rt) return false;
  // Called directly rather than through a raycast, so the rectangle has to be tested here when the
  // circle is off.
  if (!useCircleRaycastFilter) return eng::RectTransformUtility::RectangleContainsScreenPoint(rt, screen, camera);
  eng::Vec2 local;
  if (!eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, camera, local)) return false;
  return InCircle(local);
}

// ---- VirtualButtonRoot ----

void VirtualButtonRoot::Awake() {
  // Has to be saved before the first UpdateLayout, which may overwrite the position with zero.
  if (eng::RectTransform* h = btnHolder.Get()) savedPos_ = h->GetAnchoredPosition();
}

void VirtualButtonRoot::OnRectSizeChanged() {
  // A change while disabled can be ignored, since OnEnable lays the group out again.
  if (IsActiveAndEnabled()) UpdateLayout();
}

void VirtualButtonRoot::UpdateLayout() {
  const float w = static_cast<float>(eng::Application::ScreenWidth());
  // A height of at least 1 keeps the division valid if the screen reports zero.
  const float h = static_cast<float>(std::max(1, eng::Application::ScreenHeight()));
  const float aspect = w / h;
  if (eng::RectTransform* holder = btnHolder.Get()) {
    // With the default limit of 0.5, a 1080 by 2400 screen has an aspect of 0.45 and pins the
    // holder to the left edge. 1080 by 1920 gives 0.5625 and restores the centred, saved position.
    // Exactly 0.5 counts as wide.
    if (minAspect > aspect) {
      holder->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
      holder->SetAnchoredPosition({0.0f, 0.0f});
    } else {
      holder->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      holder->SetAnchoredPosition(savedPos_);
    }
  }
  // Uses its own limit, so the Escape buttons can swap at a different aspect from the holder.
  // Exactly one of the two is switched on.
  const bool narrow = aspect < minAspect_BtnESC;
  if (eng::GameObject* a = btn_ESC.Get()) a->SetActive(!narrow);
  if (eng::GameObject* b = btn_ESC2.Get()) b->SetActive(narrow);
}

// ---- VirtualTouchPad ----

bool VirtualTouchPad::IsInTouchRange(eng::Vec2 screen) const {
  // The filter has the first say, which is how the panel keeps touches on its buttons away from
  // the pad.
  if (onTouchBeginFilter && !onTouchBeginFilter(screen)) return false;
  UIMgr* mgr = UIMgr::PeekInstance();
  const eng::RectTransform* range = touchRange.Get();
  if (!mgr || !range) return false;
  eng::Vec2 local;
  if (!eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(range, screen, mgr->GetUICamera(), local))
    return false;
  return range->GetRect().Contains(local);
}

// Reports the movement in two forms: direction keys with a threshold, and the raw pixel delta
// without one. A delta of (2, 0) has a squared length of 4 and presses no key, while (2, 1) gives
// 5 and does. onDirInput receives both.
void VirtualTouchPad::EmitDelta(eng::Vec2 delta) {
  if (onInput) {
    // At most 2 pixels this frame is a finger at rest.
    if (delta.x * delta.x + delta.y * delta.y > 4.0f) {
      const DirectionKeyMapper::Keys k = DirectionKeyMapper::Map(delta);
      onInput(k.left, k.right, k.up, k.down);
    } else {
      onInput(false, false, false, false);
    }
  }
  if (onDirInput) onDirInput(delta);
}

void VirtualTouchPad::Step(std::span<const eng::Touch> touches) {
  if (tracking_) {
    const eng::Touch* t = FindFinger(touches, fingerId_);
    if (StillDown(t)) {
      // Measured from the previous frame and not from where the touch began, so a finger that
      // stops moving lets go of the keys.
      const eng::Vec2 delta = t->position - lastPos_;
      lastPos_ = t->position;
      EmitDelta(delta);
      return;
    }
    // The finger has gone, so a zero delta releases the keys. There is no return here: another
    // finger that began in this same frame can be taken up below.
    tracking_ = false;
    fingerId_ = -1;
    EmitDelta({0.0f, 0.0f});
  }
  for (const eng::Touch& t : touches) {
    // Only a touch that begins inside the range is accepted. One that starts elsewhere and slides
    // in is ignored.
    if (t.phase != eng::TouchPhase::Began || !IsInTouchRange(t.position)) continue;
    tracking_ = true;
    fingerId_ = t.fingerId;
    lastPos_ = t.position;
    // The first frame has no earlier position to compare with, so it reports no movement.
    EmitDelta({0.0f, 0.0f});
    return;
  }
}

void VirtualTouchPad::UpdateTouch() { Step(eng::Input::Touches()); }

void VirtualTouchPad::UpdateMouse() {
  eng::Touch t;
  if (MouseAsFinger(t)) {
    Step(std::span<const eng::Touch>(&t, 1));
  } else {
    Step({});
  }
}

void VirtualTouchPad::Cancel() {
  // Emits the releasing zero just once; a call with no tracked finger changes nothing.
  if (!tracking_) return;
  tracking_ = false;
  fingerId_ = -1;
  EmitDelta({0.0f, 0.0f});
}

// ---- VirtualJoystick ----

void VirtualJoystick::ResetHandle() {
  if (eng::Transform* h = handle.Get()) h->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// Reads the direction from the handle's position, so it has to follow MoveHandle or ResetHandle. A
// handle at (8, 5) has a squared length of 89 and stays in the dead zone, while (8, 7) gives 113
// and presses keys.
void VirtualJoystick::EmitDirection() {
  if (!onInput) return;
  const eng::Transform* h = handle.Get();
  const eng::Vec3 p = h ? h->GetLocalPosition() : eng::Vec3(0.0f);
  // Within 10 units of the centre is the dead zone.
  if (p.x * p.x + p.y * p.y > 100.0f) {
    const DirectionKeyMapper::Keys k = DirectionKeyMapper::Map({p.x, p.y});
    onInput(k.left, k.right, k.up, k.down);
  } else {
    onInput(false, false, false, false);
  }
}

void VirtualJoystick::MoveHandle(eng::Vec2 screen) {
  eng::RectTransform* pad = handlePad.Get();
  eng::RectTransform* knob = handle.Get();
  if (!pad || !knob) return;
  eng::Vec2 p;
  if (!eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(pad, screen, UICameraOrNull(), p)) return;
  const eng::Rect padRect = pad->GetRect();
  const eng::Rect knobRect = knob->GetRect();
  // How far the handle's centre may travel with its edge still inside the pad. A pad of 300 and a
  // handle of 100 leave 150 - 50 = 100.
  const float r = std::min(padRect.width, padRect.height) * 0.5f - std::min(knobRect.width, knobRect.height) * 0.5f;
  const float len2 = p.x * p.x + p.y * p.y;
  if (len2 <= r * r) {
    knob->SetLocalPosition({p.x, p.y, 0.0f});
    return;
  }
  const float len = std::sqrt(len2);
  // Scales the point back to the rim: with a radius of 100, (200, 0) becomes (100, 0). The length
  // check avoids dividing by nearly zero when the radius is itself about zero.
  const eng::Vec2 onRim = len <= 1e-5f ? eng::Vec2(0.0f) : p * (r / len);
  knob->SetLocalPosition({onRim.x, onRim.y, 0.0f});
  // The pad follows so the finger stays on the handle.
  const eng::Vec3 worldDelta = pad->TransformPoint({p.x, p.y, 0.0f}) - pad->TransformPoint({onRim.x, onRim.y, 0.0f});
  // The shift is taken in world space, so the scale of the pad and its parents is already
  // included. In the example above the pad moves by 100 of its own units.
  pad->SetPosition(pad->GetPosition() + worldDelta);
  // Once the pad is stopped at the edge of the range, the finger can run ahead of the handle,
  // which then stays on the rim.
  ClampPadInRange();
}

void VirtualJoystick::ClampPadInRange() {
  eng::RectTransform* pad = handlePad.Get();
  const eng::RectTransform* range = touchRange.Get();
  if (!pad || !range) return;
  const eng::Vec2 rangeSize = range->GetRect().Size();
  const eng::Vec3 scale = pad->GetLocalScale();
  const eng::Vec2 padSize = pad->GetRect().Size() * eng::Vec2(scale.x, scale.y);
  eng::Vec3 pos = pad->GetLocalPosition();
  // A range of 600 and a scaled pad of 200 allow -200 to 200. These limits lie evenly around local
  // zero, so they suit a pad whose parent has its origin at the centre of the range.
  const eng::Vec2 lo = padSize * 0.5f - rangeSize * 0.5f;
  const eng::Vec2 hi = rangeSize * 0.5f - padSize * 0.5f;
  // A pad larger than the range would swap the limits, and std::clamp requires the lower one
  // first. A pad of 800 in a range of 600 gives 100 and -100, which min and max put back in order.
  pos.x = std::clamp(pos.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
  pos.y = std::clamp(pos.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y));
  pad->SetLocalPosition(pos);
}

void VirtualJoystick::Step(std::span<const eng::Touch> touches) {
  if (tracking_) {
    const eng::Touch* t = FindFinger(touches, fingerId_);
    if (StillDown(t)) {
      MoveHandle(t->position);
      EmitDirection();
      return;
    }
    tracking_ = false;
    fingerId_ = -1;
    // The handle is centred before EmitDirection so that the dead zone releases the keys. The pad
    // itself stays where the finger left it.
    ResetHandle();
    EmitDirection();
  }
  const eng::RectTransform* range = touchRange.Get();
  if (!range) return;
  for (const eng::Touch& t : touches) {
    if (t.phase != eng::TouchPhase::Began) continue;
    if (!eng::RectTransformUtility::RectangleContainsScreenPoint(range, t.position, UICameraOrNull())) continue;
    tracking_ = true;
    fingerId_ = t.fingerId;
    MoveHandle(t.position);
    EmitDirection();
    return;
  }
}

void VirtualJoystick::UpdateTouch() { Step(eng::Input::Touches()); }

void VirtualJoystick::UpdateMouse() {
  eng::Touch t;
  if (MouseAsFinger(t)) {
    Step(std::span<const eng::Touch>(&t, 1));
  } else {
    Step({});
  }
}

void VirtualJoystick::Cancel() {
  if (!tracking_) return;
  tracking_ = false;
  fingerId_ = -1;
  ResetHandle();
  EmitDirection();
}

// ---- Panel_VirtualButton ----

void Panel_VirtualButton::OnInit() {
  // Shared by Z and Shift, and evaluated at the moment of the press, so it sees the current pause
  // state.
  auto notPaused = [] { return !GameContext::isPaused; };
  if (VirtualButton* z = btn_Z.Get()) {
    // Z has two roles: holding it sets keyZ and submits in menus, while its toggle reaches
    // virtualKeyShoot through CopyToggleKeys.
    z->onDown = [] {
      VirtualButtonState::keyZ = true;
      UIEventHelper::SubmitSelected();
    };
    z->onUp = [] { VirtualButtonState::keyZ = false; };
    z->onCheckCanToggleOn = notPaused;
  }
  if (VirtualButton* x = btn_X.Get()) {
    x->onDown = [] {
      VirtualButtonState::keyX = true;
      UIEventHelper::CancelSelected();
    };
    x->onUp = [] { VirtualButtonState::keyX = false; };
  }
  // Shift needs no press or release callback, as only its toggled state is read.
  if (VirtualButton* s = btn_Shift.Get()) s->onCheckCanToggleOn = notPaused;
  for (VirtualButton* esc : {btn_ESC.Get(), btn_ESC2.Get()}) {
    if (!esc) continue;
    esc->onDown = [] {
      VirtualButtonState::keyEsc = true;
      UIEventHelper::CancelSelected();
    };
    esc->onUp = [] { VirtualButtonState::keyEsc = false; };
  }
  if (VirtualJoystick* j = joystick.Get())
    j->onInput = [this](bool l, bool r, bool u, bool d) { OnJoystickInput(l, r, u, d); };
  if (VirtualTouchPad* p = touchPad.Get()) {
    p->onTouchBeginFilter = [this](eng::Vec2 s) { return FilterTouchBegin(s); };
    p->onInput = [this](bool l, bool r, bool u, bool d) { OnTouchPadInput(l, r, u, d); };
    p->onDirInput = [this](eng::Vec2 d) { OnTouchPadMove(d); };
  }
}

// Needs to run after a change of touchMoveMode. UpdateTouchInput goes by the setting and returns
// early when the matching control is inactive, before the toggles are copied.
void Panel_VirtualButton::ApplyMoveMode() {
  const bool pad = InputSettings::touchMoveMode == TouchMoveMode::TouchPad;
  if (VirtualTouchPad* p = touchPad.Get()) p->GetGameObject()->SetActive(pad);
  if (VirtualJoystick* j = joystick.Get()) j->GetGameObject()->SetActive(!pad);
}

void Panel_VirtualButton::Show() {
  // A panel that is showing but no longer published carries on and publishes itself again.
  if (IsShowing() && GameContext::touchControls.Get() == this) return;
  ApplyMoveMode();
  GetGameObject()->SetActive(true);
  GameContext::touchControls = this;
}

void Panel_VirtualButton::Hide() {
  if (!IsShowing()) return;
  GetGameObject()->SetActive(false);
  // Clears the published reference only if it still points here, so another panel that took over
  // is left in place.
  if (GameContext::touchControls.Get() == this) GameContext::touchControls.Reset();
}

void Panel_VirtualButton::OnPlayEDStart() {
  if (UIMgr* mgr = UIMgr::PeekInstance()) {
    mgr->HidePanel(this);
  } else {
    Hide();
  }
}

void Panel_VirtualButton::OnJoystickInput(bool left, bool right, bool up, bool down) {
  OnTouchPadInput(left, right, up, down);
  // Opposite keys cancel to 0. The result depends on the keys alone, not on how far the handle is
  // pushed, and a diagonal such as (1, 1) is not normalised.
  const float x = left && !right ? -1.0f : (right && !left ? 1.0f : 0.0f);
  const float y = up && !down ? 1.0f : (down && !up ? -1.0f : 0.0f);
  WriteMoveVector({x, y});
}

void Panel_VirtualButton::OnTouchPadInput(bool left, bool right, bool up, bool down) {
  VirtualButtonState::keyLeft = left;
  VirtualButtonState::keyRight = right;
  VirtualButtonState::keyUp = up;
  VirtualButtonState::keyDown = down;
}

void Panel_VirtualButton::OnTouchPadMove(eng::Vec2 delta) { WriteMoveVector(delta); }

// True lets the pad take the touch. Without a UI manager there is no camera to test with, and
// IsInTouchRange refuses the touch by itself.
bool Panel_VirtualButton::FilterTouchBegin(eng::Vec2 screen) const {
  UIMgr* mgr = UIMgr::PeekInstance();
  if (!mgr) return true;
  eng::Camera* cam = mgr->GetUICamera();
  // The second Escape button sits inside the pad's range on narrow screens
  // and is left out on purpose; hidden buttons count like shown ones.
  for (const VirtualButton* b : {btn_Z.Get(), btn_X.Get(), btn_Shift.Get(), btn_ESC.Get()})
    if (b && b->HitTest(screen, cam)) return false;
  return true;
}

// Overwrites both flags on each call, so a missing button reads as off.
void Panel_VirtualButton::CopyToggleKeys() {
  const VirtualButton* z = btn_Z.Get();
  const VirtualButton* s = btn_Shift.Get();
  VirtualButtonState::virtualKeyShoot = z && z->IsToggledOn();
  VirtualButtonState::keyShift = s && s->IsToggledOn();
}

void Panel_VirtualButton::UpdateTouchInput() {
  if (InputSettings::touchMoveMode == TouchMoveMode::JoyStick) {
    VirtualJoystick* j = joystick.Get();
    if (!j || !j->GetGameObject()->ActiveInHierarchy()) return;
    j->UpdateTouch();
  } else {
    VirtualTouchPad* p = touchPad.Get();
    if (!p || !p->GetGameObject()->ActiveInHierarchy()) return;
    p->UpdateTouch();
  }
  CopyToggleKeys();
}

void Panel_VirtualButton::OnEnable() {
  // Zero means not subscribed, which prevents a second subscription.
  if (edStartHandler_ != 0) return;
  edStartHandler_ = GameEvents::PlayEDStart.Add([this](const PlayEDStartArgs&) { OnPlayEDStart(); });
}

void Panel_VirtualButton::OnDisable() {
  // Nothing stays held once the controls are gone.
  VirtualButtonState::Reset();
  if (edStartHandler_ == 0) return;
  // The handler holds a plain pointer to this panel, so it must not stay registered beyond the
  // panel's life.
  GameEvents::PlayEDStart.Remove(edStartHandler_);
  edStartHandler_ = 0;
}

void Panel_VirtualButton::OnDestroy() {
  // Repeating OnDisable does no harm: the state is cleared again and a subscription already
  // removed is skipped.
  OnDisable();
  if (GameContext::touchControls.Get() == this) GameContext::touchControls.Reset();
}

}  // namespace qv
