/*
 * Keeps the UI panels under one root in a map keyed by their exact class and tracks which of them
 * is current. Showing, hiding and focusing go through the manager, which ignores panels it has not
 * registered and updates the current panel around the panel's own Show or Hide. The current
 * panel's AcceptsInput answer feeds both the gate given to the input module and the touch mask. On
 * start the manager initialises and registers the panels it finds; on destruction it takes back
 * the callbacks that point to it.
 */
#include "presentation/ui_mgr.h"

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "presentation/hud.h"
#include "presentation/ui_camera.h"
#include "stg/game_types.h"

namespace qv {

// ---- BasePanel ----

void BasePanel::ShowThen(std::function<void()> action) {
  // The action runs in the same call here. An override may run it later, so callers must not count
  // on it being done on return.
  Show();
  if (action) action();
}

void BasePanel::HideThen(std::function<void()> action) {
  Hide();
  if (action) action();
}

// Looks at the whole parent chain: a panel that is itself active under an inactive parent does not
// count as showing.
bool BasePanel::IsShowing() const { return GetGameObject() && GetGameObject()->ActiveInHierarchy(); }

void BasePanel::InitOnce() {
  if (initialised_) return;
  // Set before OnInit, so a call that comes back here from inside it returns at once.
  initialised_ = true;
  OnInit();
}

void BasePanel::DestroySelf() {
  // Going through the manager also clears the map entry and the current panel; without a manager
  // there is nothing to clear.
  if (UIMgr* mgr = UIMgr::PeekInstance()) {
    mgr->DestroyPanel(this);
  } else {
    eng::Destroy(GetGameObject());
  }
}

// ---- UIMgr ----

void UIMgr::OnInit() {
  eng::GameObject* root = GetGameObject();
  if (!rootCanvas) rootCanvas = root->GetComponent<eng::Canvas>();
  uiCamera_ = root->GetComponentInChildren<UICamera>(true);
  eventSystem_ = root->GetComponentInChildren<eng::EventSystem>(true);
  if (eng::EventSystem* es = eventSystem_.Get()) {
    for (eng::Component* c : es->GetGameObject()->Components()) {
      auto* target = dynamic_cast<UIOperationGateTarget*>(c);
      if (!target) continue;
      // The gate captures this manager, so OnDestroy has to replace it. Only the first component
      // that takes a gate is used.
      target->SetOperationGate([this] { return CurrentPanelAcceptsInput(); });
      gatedModule_ = c;
      break;
    }
  }
  std::vector<BasePanel*> found;
  // Inactive panels are included: they may not have woken yet, and InitOnce makes sure they are
  // set up before anyone asks for them. Their later Awake then does nothing.
  root->GetComponentsInChildren(found, true);
  for (BasePanel* panel : found) {
    panel->InitOnce();
    RegisterPanel(panel);
  }
  statusHandler_ = GameEvents::PlayerStatusChanged.Add([this](const PlayerStatusChangedArgs& args) {
    // Only the manager that is the current instance passes the change on.
    if (PeekInstance() != this) return;
    if (Panel_PlayUI* hud = GetPanel<Panel_PlayUI>()) hud->ShowStatusChange(args.field);
  });
}

void UIMgr::OnDestroy() {
  // The handler and the gate both hold this pointer and must go before the manager does.
  GameEvents::PlayerStatusChanged.Remove(statusHandler_);
  if (auto* target = dynamic_cast<UIOperationGateTarget*>(gatedModule_.Get())) target->SetOperationGate({});
  SceneSingleton<UIMgr>::OnDestroy();
}

void UIMgr::RegisterPanel(BasePanel* panel) {
  if (!panel) return;
  // The key is the object's real class, not BasePanel. A new class is added, the same panel again
  // is ignored, a dead entry is replaced, and a second living panel is refused.
  auto [it, added] = panels_.try_emplace(std::type_index(typeid(*panel)), panel);
  if (added || it->second.Get() == panel) return;
  if (!it->second) {
    it->second = panel;  // the earlier one is gone
    return;
  }
  eng::Log::Warn("UIMgr: a second {0} on '{1}' is not registered; '{2}' keeps the class",
                 detail::SimpleTypeName(typeid(*panel)), panel->GetGameObject()->GetName(),
                 it->second->GetGameObject()->GetName());
}

BasePanel* UIMgr::Find(const std::type_info& type) const {
  auto it = panels_.find(std::type_index(type));
  return it == panels_.end() ? nullptr : it->second.Get();
}

bool UIMgr::IsRegistered(const BasePanel* panel) const { return panel && Find(typeid(*panel)) == panel; }

void UIMgr::FocusPanel(BasePanel* panel) {
  if (IsRegistered(panel)) current_ = panel;
}

void UIMgr::ShowPanel(BasePanel* panel) {
  if (!IsRegistered(panel)) return;
  // Focus moves before Show runs, so code inside Show already finds this panel current.
  if (panel->TakesFocusOnShow()) current_ = panel;
  panel->Show();
}

void UIMgr::ShowPanelThen(BasePanel* panel, std::function<void()> action) {
  if (!IsRegistered(panel)) return;
  if (panel->TakesFocusOnShow()) current_ = panel;
  panel->ShowThen(std::move(action));
}

void UIMgr::HidePanel(BasePanel* panel) {
  if (!IsRegistered(panel)) return;
  if (current_.Get() == panel) current_.Reset();
  panel->Hide();
}

void UIMgr::HidePanelThen(BasePanel* panel, std::function<void()> action) {
  if (!IsRegistered(panel)) return;
  eng::Ref<BasePanel> hidden(panel);
  eng::Ref<UIMgr> self(this);
  // The panel stays current while it hides, so its AcceptsInput still decides the gate. If another
  // panel has taken focus by the time the action runs, that one keeps it. The Refs cover a manager
  // or panel destroyed in between, and the action runs either way.
  panel->HideThen([self, hidden, action = std::move(action)] {
    if (UIMgr* mgr = self.Get(); mgr && mgr->current_ == hidden) mgr->current_.Reset();
    if (action) action();
  });
}

void UIMgr::DestroyPanel(BasePanel* panel) {
  if (!panel) return;
  auto it = panels_.find(std::type_index(typeid(*panel)));
  // A refused second panel can be destroyed here too, without removing the entry of the registered
  // one.
  if (it != panels_.end() && it->second.Get() == panel) panels_.erase(it);
  if (current_.Get() == panel) current_.Reset();
  eng::Destroy(panel->GetGameObject());
}

eng::EventSystem* UIMgr::GetEventSystem() const {
  if (eng::EventSystem* es = eventSystem_.Get()) return es;
  return eng::EventSystem::current();
}

void UIMgr::ClearSelection() {
  eng::EventSystem* es = GetEventSystem();
  // A clear asked for from within a selection change is dropped, not nested into it.
  if (!es || es->alreadySelecting()) return;
  isClearingSelection = true;
  es->SetSelectedGameObject(nullptr);
  isClearingSelection = false;
}

bool UIMgr::CurrentPanelAcceptsInput() const {
  const BasePanel* panel = current_.Get();
  return !panel || panel->AcceptsInput();
}

bool UIMgr::IsInputModuleDeactivating() const {
  auto* target = dynamic_cast<UIOperationGateTarget*>(gatedModule_.Get());
  return target && target->IsDeactivating();
}

eng::Camera* UIMgr::GetUICamera() const {
  UICamera* marker = uiCamera_.Get();
  return marker ? marker->GetCamera() : nullptr;
}

// The canvas refuses factors that are not above zero, so this never divides by zero.
float UIMgr::ScaleFactor() const {
  eng::Canvas* canvas = rootCanvas.Get();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

eng::Vec2 UIMgr::GetCanvasSize() const {
  eng::Vec2 size = eng::UIScreenSize();
  if (eng::Canvas* canvas = rootCanvas.Get()) {
    const eng::Rect px = canvas->PixelRect();
    // Pixels over scale give canvas units: 540 pixels at factor 0.5 are 1080 units.
    size = eng::Vec2(px.width, px.height) / ScaleFactor();
  }
  return glm::max(size, eng::Vec2(1.0f));
}

float UIMgr::ScreenToCanvasLength(float pixels) const { return pixels / ScaleFactor(); }
float UIMgr::CanvasToScreenLength(float length) const { return length * ScaleFactor(); }

// ---- Panel_TopDisableInputMask ----

void Panel_TopDisableInputMask::Awake() {
  // Starts from the mask's real state, so LateUpdate switches it only when the answer differs.
  if (eng::GameObject* mask = maskObj.Get()) shown_ = mask->ActiveSelf();
}

void Panel_TopDisableInputMask::LateUpdate() {
  if (InputSettings::inputSource != InputSourceType::VirtualButton) return;
  UIMgr* mgr = UIMgr::PeekInstance();
  // Without a manager nothing is blocked.
  const bool block = mgr && !mgr->CurrentPanelAcceptsInput();
  if (block == shown_) return;
  shown_ = block;
  if (eng::GameObject* mask = maskObj.Get()) mask->SetActive(block);
}

}  // namespace qv
