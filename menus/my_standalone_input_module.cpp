/*
 * Feeds pointer, move and submit events to the menus while the window has focus. Process first
 * updates the selected object, then handles touch or mouse, then navigation. Move and submit also
 * pass a gate that the pointer path does not consult, and the move repeat timing is carried
 * between frames in fields. InstallMenuInputModule puts this module in place of the stock ones on
 * the UI root's event system.
 */
#include "menus/my_standalone_input_module.h"

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/selectable.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

// Desktop builds ignore input while the window has no focus.
bool HasFocus() { return eng::Application::IsFocused(); }

bool NearZero(float v) { return std::fabs(v) < 1e-5f; }

}  // namespace

bool MyStandaloneInputModule::OperationAllowed() const {
  // The flag overrides the function, and an unset function counts as permission.
  if (!allowSendOperationEventToObject) return false;
  return !allowSendOperationEventToObjectFunc || allowSendOperationEventToObjectFunc();
}

bool MyStandaloneInputModule::SubmitPressed() {
  return eng::Input::GetButtonDown(submitButton) || eng::Input::GetKeyDown(submitBtnKey);
}

bool MyStandaloneInputModule::CancelPressed() {
  return eng::Input::GetButtonDown(cancelButton) || eng::Input::GetKeyDown(cancelBtnKey);
}

void MyStandaloneInputModule::UpdateModule() {
  if (HasFocus()) {
    StandaloneInputModule::UpdateModule();
    return;
  }
  // A drag that was running when the focus went would otherwise never end.
  if (eng::PointerEventData* d = GetPointerData(eng::PointerInputModule::kMouseLeftId); d && d->dragging) {
    eng::GameObject* over = d->pointerCurrentRaycast.gameObject.Get();
    // These events go out before the fields below are cleared, because their targets come from the
    // same pointer data. Clearing dragging also means later unfocused frames skip this block.
    eng::ExecuteEvents::Execute<eng::IPointerUpHandler>(d->Press(), *d, &eng::IPointerUpHandler::OnPointerUp);
    eng::ExecuteEvents::ExecuteHierarchy<eng::IDropHandler>(over, *d, &eng::IDropHandler::OnDrop);
    if (d->Drag()) eng::ExecuteEvents::Execute<eng::IEndDragHandler>(d->Drag(), *d, &eng::IEndDragHandler::OnEndDrag);
    d->eligibleForClick = false;
    d->dragging = false;
    d->pointerDrag = nullptr;
    d->pointerPress = nullptr;
    d->rawPointerPress = nullptr;
  }
}

bool MyStandaloneInputModule::IsModuleSupported() {
  return forceModuleActive || eng::Input::MousePresent() || eng::Input::TouchSupported();
}

bool MyStandaloneInputModule::ShouldActivateModule() { return StandaloneInputModule::ShouldActivateModule(); }

void MyStandaloneInputModule::ActivateModule() {
  if (!HasFocus()) return;
  StandaloneInputModule::ActivateModule();
}

void MyStandaloneInputModule::DeactivateModule() {
  // Raised only around the base call, so code reached from it can tell that the module is shutting
  // down.
  isDeactivating = true;
  StandaloneInputModule::DeactivateModule();
  isDeactivating = false;
}

void MyStandaloneInputModule::Process() {
  if (!HasFocus()) return;
  eng::EventSystem* es = GetEventSystem();
  if (!es) return;
  bool used = SendUpdateEventToSelectedObject();
  // Touch comes first: a frame that handled touches skips the mouse.
  if (canUseMouseInput && !ProcessTouchEvents() && eng::Input::MousePresent()) ProcessMouseEvent();
  // An update event the selected object used up, such as typing in a field, suppresses both move
  // and submit; a used move suppresses submit.
  if (es->sendNavigationEvents && !used) {
    used = SendMoveEventToSelectedObject();
    if (!used) SendSubmitEventToSelectedObject();
  }
}

void MyStandaloneInputModule::ProcessMouseEvent(int id) {
  StandaloneInputModule::ProcessMouseEvent(id);
  // Read after the base call, so the object recorded is the one under the pointer as that call
  // left it.
  const eng::PointerEventData* left = GetPointerData(kMouseLeftId);
  focused_ = left ? left->pointerCurrentRaycast.gameObject.Get() : nullptr;
}

bool MyStandaloneInputModule::SendMoveEventToSelectedObject() {
  // Gated frames leave the repeat state as it was.
  if (!OperationAllowed()) return false;
  const double now = eng::Time::UnscaledTime();
  const eng::Vec2 move = GetRawMoveVector();
  if (NearZero(move.x) && NearZero(move.y)) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  const bool similar = glm::dot(move, lastMoveVector_) > 0;
  // The long delay applies only between the first and second step in one direction. With a delay
  // of 0.5 s and 10 actions per second, a held direction steps at about 0, 0.5, 0.6 and 0.7 s. The
  // lower bound turns a rate of zero into a 1000 s wait instead of a division by zero.
  const double wait =
      similar && consecutiveMoveCount_ == 1 ? repeatDelay : 1.0 / std::max(inputActionsPerSecond, 0.001f);
  if (now <= prevActionTime_ + wait) return false;
  eng::AxisEventData& axis = GetAxisEventData(move.x, move.y, 0.6f);
  // Input that resolves to no direction resets the count just as a release does.
  if (axis.moveDir == eng::MoveDirection::None) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  eng::EventSystem* es = GetEventSystem();
  eng::ExecuteEvents::Execute<eng::IMoveHandler>(es ? es->currentSelectedGameObject() : nullptr, axis,
                                                 &eng::IMoveHandler::OnMove);
  // A turn restarts the count, so the increment below makes it 1 and the new direction gets the
  // long delay before repeating.
  if (!similar) consecutiveMoveCount_ = 0;
  ++consecutiveMoveCount_;
  prevActionTime_ = now;
  lastMoveVector_ = move;
  return axis.used;
}

bool MyStandaloneInputModule::SendSubmitEventToSelectedObject() {
  if (!OperationAllowed()) return false;
  return StandaloneInputModule::SendSubmitEventToSelectedObject();
}

void MyStandaloneInputModule::DeselectIfSelectionChanged(eng::GameObject* currentOverGo, eng::BaseEventData& data) {
  if (!deselectFirstIfSelectionChanged) return;
  eng::EventSystem* es = GetEventSystem();
  eng::GameObject* handler = eng::ExecuteEvents::GetEventHandler<eng::ISelectHandler>(currentOverGo);
  // Pressing something without a select handler, or the control already selected, keeps the
  // selection.
  if (!es || !handler || handler == es->currentSelectedGameObject()) return;
  // An on-screen key never takes the selection, so pressing it must not drop
  // the control it posts to.
  const eng::Selectable* pressed = handler->GetComponent<eng::Selectable>();
  if (pressed && pressed->navigation.mode == eng::Navigation::Mode::None) return;
  es->SetSelectedGameObject(nullptr, data);
}

MyStandaloneInputModule* InstallMenuInputModule(UIRoot& ui) {
  eng::EventSystem* es = ui.root ? ui.root->GetComponentInChildren<eng::EventSystem>(true) : nullptr;
  if (!es) {
    eng::Log::Error("Menu input: the UI root has no event system");
    return nullptr;
  }
  eng::GameObject* go = es->GetGameObject();
  // Makes repeated installs harmless: the existing module is returned with its settings intact.
  if (auto* mine = go->GetComponent<MyStandaloneInputModule>()) return mine;
  std::vector<eng::StandaloneInputModule*> stock;
  go->GetComponents<eng::StandaloneInputModule>(stock);
  // Removed immediately, so the stock modules are already gone when UpdateModules rebuilds the
  // event system's list.
  for (eng::StandaloneInputModule* m : stock) eng::DestroyImmediate(m);
  auto* module = go->AddComponent<MyStandaloneInputModule>();
  es->UpdateModules();
  return module;
}

}  // namespace qv
