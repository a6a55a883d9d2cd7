/*
 * Lets on-screen controls act as keys and hides those of the other input scheme. A click goes
 * through the button's event to the submit or cancel helper, while a press on an arrow writes a
 * static flag in VirtualButtonState that stays set until release or disable. Scheme components act
 * once, in Awake, by switching their children.
 */
#include "menus/ui_event_posters.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menus/ui_event_helper.h"
#include "stg/game_input.h"

namespace qv {

// ---- UIButtonEventPoster ----

void UIButtonEventPoster::Awake() {
  button_ = GetGameObject()->GetComponent<eng::Button>();
  eng::Button* button = button_.Get();
  if (!button) return;
  // The button's event may outlive this component, so the handler holds a Ref and checks it on
  // each click.
  eng::Ref<UIButtonEventPoster> self(this);
  clickHandler_ = button->onClick.Add([self] {
    if (UIButtonEventPoster* p = self.Get()) p->Post();
  });
}

void UIButtonEventPoster::OnDestroy() {
  // A zero handler id means Awake found no button and added nothing.
  if (eng::Button* button = button_.Get(); button && clickHandler_) button->onClick.Remove(clickHandler_);
}

void UIButtonEventPoster::Post() {
  if (eventType == EventType::Submit) {
    UIEventHelper::SubmitSelected();
  } else {
    UIEventHelper::CancelSelected();
  }
}

// ---- UIKeyEventPoster ----

void UIKeyEventPoster::Awake() {
  if (!m_Graphic) m_Graphic = GetGameObject()->GetComponent<eng::Graphic>();
}

void UIKeyEventPoster::OnEnable() {
  if (useColorTransition) Tint(normalColor);
}

void UIKeyEventPoster::OnDisable() {
  if (held_) SetVirtualKey(false);
  if (useColorTransition) Tint(normalColor);
}

void UIKeyEventPoster::OnPointerDown(eng::PointerEventData&) {
  if (useColorTransition) Tint(pressdColor);
  SetVirtualKey(true);
}

void UIKeyEventPoster::OnPointerUp(eng::PointerEventData&) {
  if (useColorTransition) Tint(normalColor);
  SetVirtualKey(false);
}

void UIKeyEventPoster::SetVirtualKey(bool held) {
  // Remembered so that OnDisable clears the flag only when this control is the one holding it.
  held_ = held;
  switch (keyType) {
    case KeyType::Left: VirtualButtonState::keyLeft = held; break;
    case KeyType::Right: VirtualButtonState::keyRight = held; break;
    case KeyType::Up: VirtualButtonState::keyUp = held; break;
    case KeyType::Down: VirtualButtonState::keyDown = held; break;
  }
}

void UIKeyEventPoster::Tint(const eng::Color& c) {
  if (eng::Graphic* g = m_Graphic.Get()) g->SetRendererColor(c);
}

// ---- scheme-specific children ----

void UISchemeObjectShow::ShowChildrenFor(eng::GameObject* go, InputSourceType scheme) {
  const bool show = InputSettings::inputSource == scheme;
  eng::Transform* t = go->GetTransform();
  // Only the children are switched; the object carrying the component keeps its own state.
  for (int i = 0; i < t->GetChildCount(); ++i) t->GetChild(i)->GetGameObject()->SetActive(show);
}

}  // namespace qv
