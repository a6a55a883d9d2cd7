/*
 * Gives controls their interaction state and moves the selection between them. Event handlers
 * record whether the pointer is down or inside and whether the object is selected;
 * CurrentSelectionState ranks those flags, and DoStateTransition shows the result as a tint or a
 * sprite. Enabled controls sit in one shared list, which FindSelectable searches to turn a
 * direction into a neighbour. The selection itself belongs to the EventSystem; the flag here
 * mirrors it. Button adds click and submit on top.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <limits>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

std::vector<Selectable*>& List() {
  static std::vector<Selectable*> list;
  return list;
}

// dir is scaled so that its larger component becomes 1, which puts the point on the edge: for a
// 100 by 40 rectangle and direction (1, 0.5) the offset from the centre is (50, 10).
Vec3 PointOnRectEdge(const Rect& r, Vec2 dir) {
  if (dir == Vec2(0)) return Vec3(r.Center(), 0);
  const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
  dir /= m;
  const Vec2 p = r.Center() + Vec2(r.width * dir.x * 0.5f, r.height * dir.y * 0.5f);
  return {p.x, p.y, 0};
}

}  // namespace

// The list holds raw pointers, so an entry must not outlive its control.
Selectable::~Selectable() { std::erase(List(), this); }

// This is the live list: enabling or disabling a control while iterating over it changes it
// underneath the loop.
const std::vector<Selectable*>& Selectable::AllSelectables() { return List(); }

void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
  EventSystem* es = EventSystem::current();
  // The object may already be selected when the control is switched on, so the flag is taken from
  // the EventSystem.
  hasSelection_ = es && es->currentSelectedGameObject() == GetGameObject();
  isPointerDown_ = false;
  DoStateTransition(CurrentSelectionState(), true);
}

void Selectable::OnDisable() {
  std::erase(List(), this);
  isPointerInside_ = isPointerDown_ = hasSelection_ = false;
  // If the object itself is no longer active, DoStateTransition returns early and the look stays
  // as it was.
  DoStateTransition(SelectionState::Normal, true);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(GetGameObject()); }

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == GetGameObject() && !es->alreadySelecting())
      es->SetSelectedGameObject(nullptr);
  }
  if (IsActiveAndEnabled()) EvaluateAndTransitionToSelectionState();
}

// The order of the tests is the ranking. Pressing a control usually selects it too, so it shows
// Pressed while held and Selected after release, even with the pointer still over it.
SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::StartColorTween(const Color& target, bool instant) {
  Graphic* g = targetGraphic_.Get();
  if (!g) return;
  g->CrossFadeColor(target, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (!GetGameObject()->ActiveInHierarchy()) return;
  Color tint = colors.normalColor;
  std::shared_ptr<Sprite> sprite;
  switch (state) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      sprite = spriteState.highlightedSprite;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      sprite = spriteState.pressedSprite;
      break;
    case SelectionState::Selected:
      tint = colors.selectedColor;
      sprite = spriteState.selectedSprite;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      sprite = spriteState.disabledSprite;
      break;
  }
  switch (transition) {
    case Transition::ColorTint: {
      // The multiplier scales alpha too: at 2, an alpha of 0.5 becomes 1.
      const float m = colors.colorMultiplier;
      StartColorTween(Color(tint.r * m, tint.g * m, tint.b * m, tint.a * m), instant);
      break;
    }
    case Transition::SpriteSwap:
      if (Image* img = GetImage()) img->SetOverrideSprite(sprite);
      break;
    case Transition::None: break;
  }
}

Selectable* Selectable::FindSelectable(Vec3 dir) {
  if (glm::length(dir) < 1e-6f) return nullptr;
  dir = glm::normalize(dir);
  auto* rt = dynamic_cast<RectTransform*>(GetTransform());
  // dir is in world space while the rectangle is local, so the rotation is undone to find the edge
  // point. Starting from the edge keeps a wide control's own width out of the distance.
  const Vec3 localDir = glm::inverse(GetTransform()->GetRotation()) * dir;
  const Vec3 from = rt ? GetTransform()->TransformPoint(PointOnRectEdge(rt->GetRect(), Vec2(localDir)))
                       : GetTransform()->GetPosition();
  float best = -std::numeric_limits<float>::infinity();
  Selectable* found = nullptr;
  for (Selectable* s : List()) {
    if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
    if (!s->IsActiveAndEnabled()) continue;
    auto* srt = dynamic_cast<RectTransform*>(s->GetTransform());
    const Vec3 centre =
        srt ? s->GetTransform()->TransformPoint(Vec3(srt->GetRect().Center(), 0)) : s->GetTransform()->GetPosition();
    const Vec3 v = centre - from;
    // A centre exactly at the start point gives a dot of 0 and is skipped, so the division below
    // never sees a zero distance.
    const float dot = glm::dot(dir, v);
    // Prefer what lies straight ahead and near: dot / distance squared.
    if (dot <= 0) continue;
    // Equal to the cosine of the angle over the distance: 100 straight ahead scores 100 / 10000 =
    // 0.01, and so does a control 50 ahead and 50 aside, 50 / 5000. On a tie the earlier list
    // entry stays.
    const float score = dot / glm::dot(v, v);
    if (score > best) {
      best = score;
      found = s;
    }
  }
  return found;
}

namespace {
// Modes are tested as bits; Explicit is ruled out whatever bits its value has, as its links
// replace the search.
bool Has(Navigation::Mode m, Navigation::Mode bit) {
  return (int(m) & int(bit)) != 0 && m != Navigation::Mode::Explicit;
}
}  // namespace

// Left means the control's own left, rotated into world space. An explicit link is returned
// unchecked; Navigate refuses a target that is not active.
Selectable* Selectable::FindSelectableOnLeft() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.Get();
  if (Has(navigation.mode, Navigation::Mode::Horizontal))
    return FindSelectable(GetTransform()->GetRotation() * Vec3(-1, 0, 0));
  return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.Get();
  if (Has(navigation.mode, Navigation::Mode::Horizontal))
    return FindSelectable(GetTransform()->GetRotation() * Vec3(1, 0, 0));
  return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.Get();
  if (Has(navigation.mode, Navigation::Mode::Vertical))
    return FindSelectable(GetTransform()->GetRotation() * Vec3(0, 1, 0));
  return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.Get();
  if (Has(navigation.mode, Navigation::Mode::Vertical))
    return FindSelectable(GetTransform()->GetRotation() * Vec3(0, -1, 0));
  return nullptr;
}

void Selectable::Navigate(AxisEventData& e, Selectable* target) {
  if (!target || !target->IsActiveAndEnabled()) return;
  if (EventSystem* es = e.eventSystem ? e.eventSystem : EventSystem::current())
    es->SetSelectedGameObject(target->GetGameObject(), e);
}

void Selectable::OnMove(AxisEventData& e) {
  switch (e.moveDir) {
    case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
    case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
    case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
    case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
    case MoveDirection::None: break;
  }
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // Does nothing while the EventSystem is in the middle of changing the selection, so a handler
  // cannot nest a second change through here.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(GetGameObject());
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  EvaluateAndTransitionToSelectionState();
}
void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // Pressing a control selects it (when it can take the selection at all).
  if (IsInteractable() && navigation.mode != Navigation::Mode::None && e.eventSystem)
    e.eventSystem->SetSelectedGameObject(GetGameObject(), e);
  // Set even when the control cannot interact; Disabled outranks it in CurrentSelectionState.
  isPointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  isPointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}
void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

// ---- Button ----

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  Press();
}

namespace {
// The Ref is tested after the wait because restore works on the button through a raw this, and the
// button may be gone by then.
Routine ReturnFromPressed(Ref<Button> button, float seconds, std::function<void()> restore) {
  co_await WaitRealSeconds{seconds};
  if (button) restore();
}
}  // namespace

void Button::OnSubmit(BaseEventData&) {
  Press();
  // An onClick handler may have switched the button off, so its state is checked again before the
  // press is shown.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // Show the press for one fade, then whatever state the button is in.
  DoStateTransition(SelectionState::Pressed, false);
  // A submit has no pointer release to end the Pressed look, so the routine ends it after
  // fadeDuration real seconds.
  StartRoutine(ReturnFromPressed(this, colors.fadeDuration, [this] { EvaluateAndTransitionToSelectionState(); }));
}

}  // namespace eng
