/*
 * Turns raw touch, mouse and axis input into events on scene objects. A frame hook ticks the most
 * recently enabled event system, which picks one input module and has it process the frame. The
 * module keeps a record per pointer id, raycasts it through the enabled raycasters, and sends
 * hover, press, click, drag and scroll events to what was hit, and navigation events to the
 * selected object. Within a pointer's step the press comes before the drag, because dragging
 * relies on the press position and drag target the press stores. Enabled systems and raycasters
 * sit in shared lists kept by OnEnable and OnDisable.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/render/camera_view.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_pass.h"

namespace eng {
namespace {

// Order matters here: the last entry is the current system. As a function-local static the list is
// built on first use, so it does not depend on static initialisation order.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> list;
  return list;
}

std::vector<GraphicRaycaster*>& Raycasters() {
  static std::vector<GraphicRaycaster*> list;
  return list;
}

// Both event systems and input modules call this when enabled, so the flag keeps one frame from
// ticking twice. The hook looks up the current system at run time and holds no pointer to a
// particular one.
void InstallEventHook() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  FrameHooks::Add(FramePhase::Update, [] {
    if (EventSystem* es = EventSystem::current()) es->Tick();
  });
}

GameObject* ParentObject(GameObject* go) {
  Transform* p = go ? go->GetTransform()->GetParent() : nullptr;
  return p ? p->GetGameObject() : nullptr;
}

// Moves the old press into lastPress, which SendPress compares to count repeated clicks. The early
// return matters when a drag has already cleared the press and the release clears it again:
// without it the second call would overwrite lastPress with null.
void SetPress(PointerEventData& d, GameObject* go) {
  if (d.pointerPress.Get() == go) return;
  d.lastPress = d.pointerPress;
  d.pointerPress = go;
}

bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-5f; }

}  // namespace

// ---- ExecuteEvents ----

bool ExecuteEvents::IsActiveHandler(Component* c) {
  if (!c || c->IsDestroying()) return false;
  GameObject* go = c->GetGameObject();
  if (!go || !go->ActiveInHierarchy()) return false;
  // Components that are not Behaviours have no enabled flag, so for them an active object is
  // enough.
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->IsEnabled();
  return true;
}

// ---- GraphicRaycaster ----

GraphicRaycaster::~GraphicRaycaster() { std::erase(Raycasters(), this); }
void GraphicRaycaster::OnEnable() {
  // A second entry for the same raycaster would report its graphics twice.
  if (std::find(Raycasters().begin(), Raycasters().end(), this) == Raycasters().end()) Raycasters().push_back(this);
}
void GraphicRaycaster::OnDisable() { std::erase(Raycasters(), this); }
const std::vector<GraphicRaycaster*>& GraphicRaycaster::All() { return Raycasters(); }

const CameraView* GraphicRaycaster::EventCamera() {
  auto* c = GetComponent<Canvas>();
  return c ? c->EventCamera() : nullptr;
}

// Appends hits to the results without clearing them, so several raycasters can share one list. It
// walks the units of the whole root canvas, which can include graphics of nested canvases; the
// owner check further down drops those that belong to another raycaster.
void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
  auto* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsActiveAndEnabled()) return;
  UIPass::Get().Collect();
  Canvas* root = canvas->RootCanvas();
  const CameraView* cam = canvas->EventCamera();
  const Vec2 screen = UIScreenSize();
  for (const UIPass::Unit& u : UIPass::Get().Units()) {
    if (u.root != root) continue;
    for (Graphic* g : u.graphics) {
      if (!g->raycastTarget || g->Depth() < 0 || !g->IsActiveAndEnabled()) continue;
      const Vec3 forward = g->GetTransform()->TransformDirection(Vec3(0, 0, 1));
      const Vec3 camForward = cam ? cam->rotation * Vec3(0, 0, 1) : Vec3(0, 0, 1);
      // Drops graphics seen from behind or exactly edge-on. On an overlay, one turned 180 degrees
      // about Y has forward (0, 0, -1), giving a dot product of -1, so it is skipped.
      if (ignoreReversedGraphics && glm::dot(forward, camForward) <= 0) continue;
      if (!g->Raycast(data.position, cam)) continue;
      // Graphics under a nested canvas with its own raycaster belong to it.
      GraphicRaycaster* owner = nullptr;
      for (Transform* t = g->GetTransform(); t && !owner; t = t->GetParent()) {
        auto* r = t->GetGameObject()->GetComponent<GraphicRaycaster>();
        // The nearest enabled raycaster going up the tree wins. If a nested canvas has its
        // raycaster disabled, its graphics fall to the next enabled one above.
        if (r && r->IsEnabled()) owner = r;
      }
      if (owner != this) continue;
      RaycastResult r;
      r.gameObject = g->GetGameObject();
      r.graphic = g;
      r.camera = cam;
      r.screenPosition = data.position;
      if (auto* rt = g->GetRectTransform()) rt->ScreenPointToWorldPoint(data.position, cam, r.worldPosition);
      // Overlay hits keep the default distance; with a camera it runs from the pointer's point at
      // depth zero to the hit.
      if (cam) {
        const Vec3 d = r.worldPosition - cam->ScreenToWorldPoint(Vec3(data.position, 0), screen);
        r.distance = glm::length(d);
      }
      r.sortingLayer = u.layer;
      r.sortingOrder = u.order;
      r.depth = g->Depth();
      // The position in the combined list, across raycasters; it is the last tie-breaker when
      // sorting.
      r.index = int(results.size());
      results.push_back(r);
    }
  }
}

// ---- EventSystem ----

EventSystem::~EventSystem() { std::erase(Systems(), this); }

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() {
  InstallEventHook();
  UIPass::EnsureInstalled();
  // Removing before appending means an enabled system moves to the end of the list and so becomes
  // the current one.
  std::erase(Systems(), this);
  Systems().push_back(this);
}

// The module is deactivated while this system is still listed and the module still set, so
// handlers reached by the closing exit and deselect events can still look both up.
void EventSystem::OnDisable() {
  if (currentModule_) {
    currentModule_->DeactivateModule();
    currentModule_ = nullptr;
  }
  std::erase(Systems(), this);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  BaseEventData data(this);
  SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& data) {
  // Set while the select and deselect handlers run. A handler that tries to change the selection
  // from inside them is ignored with a warning, which prevents recursion and a half-finished
  // change.
  if (selecting_) {
    Log::Warn("EventSystem: selecting {0} while the selection is already changing; ignored",
              go ? go->GetName() : std::string("nothing"));
    return;
  }
  if (selected_.Get() == go) return;
  selecting_ = true;
  GameObject* old = selected_.Get();
  // During OnDeselect the system still reports the old object as selected; during OnSelect it
  // reports the new one. Moving the assignment would change what handlers see.
  ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  selected_ = go;
  ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

namespace {
// Counts calls to RaycastAll, not raycasters visited; pointers whose previous hit is reused do not
// add to it.
std::uint64_t raycastCount = 0;
}  // namespace

std::uint64_t EventSystem::RaycastCount() { return raycastCount; }

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
  ++raycastCount;
  results.clear();
  // Iterates over a copy, so a change to the shared list during a raycast cannot invalidate the
  // loop.
  const auto casters = Raycasters();
  for (GraphicRaycaster* r : casters)
    if (r->IsActiveAndEnabled()) r->Raycast(data, results);
  // Front to back: overlays over camera canvases, higher camera depth,
  // sorting layer and order, then the later-drawn graphic, then the nearer.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.camera != b.camera) {
      if (!a.camera || !b.camera) return !a.camera;
      // Two different cameras of equal depth are not separated here; the comparison goes on to
      // sorting layer and order.
      if (a.camera->depth != b.camera->depth) return a.camera->depth > b.camera->depth;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  return currentModule_ && currentModule_->IsPointerOverGameObject(pointerId);
}

// Rebuilt on each tick, so modules added to or removed from the object are noticed. The order of
// this list is also their priority when several want to be active.
void EventSystem::UpdateModules() {
  modules_.clear();
  GetGameObject()->GetComponents<BaseInputModule>(modules_);
}

// First lets the active modules update, including ones that are not current, because an idle
// module needs fresh mouse positions to decide whether to take over. Then it chooses the current
// module and finally runs that one alone.
void EventSystem::Tick() {
  if (!IsActiveAndEnabled()) return;
  UpdateModules();
  for (BaseInputModule* m : modules_)
    if (m->IsActiveAndEnabled()) m->UpdateModule();
  // The module is no longer on the object, so its pointer is compared but not dereferenced, and it
  // gets no deactivation call.
  if (currentModule_ && std::find(modules_.begin(), modules_.end(), currentModule_) == modules_.end())
    currentModule_ = nullptr;
  bool changed = false;
  for (BaseInputModule* m : modules_) {
    if (!m->IsActiveAndEnabled() || !m->IsModuleSupported() || !m->ShouldActivateModule()) continue;
    if (currentModule_ != m) {
      if (currentModule_) currentModule_->DeactivateModule();
      currentModule_ = m;
      m->ActivateModule();
    }
    // Set even when the winning module was already current. The first module in the list that asks
    // for activation wins, and the loop stops there.
    changed = true;
    break;
  }
  // Nobody asked for activation and none is current: fall back to the first supported module, so
  // there is one ready before the first input arrives.
  if (!changed && !currentModule_) {
    for (BaseInputModule* m : modules_) {
      if (!m->IsActiveAndEnabled() || !m->IsModuleSupported()) continue;
      currentModule_ = m;
      m->ActivateModule();
      break;
    }
  }
  // A disabled module can still be the current one at this point, hence the second check.
  if (currentModule_ && currentModule_->IsActiveAndEnabled()) currentModule_->Process();
}

// ---- BaseInputModule ----

EventSystem* BaseInputModule::GetEventSystem() const { return GetComponent<EventSystem>(); }

void BaseInputModule::OnEnable() { InstallEventHook(); }

void BaseInputModule::OnDisable() {
  // Deactivating clears the system's selection, so a module that is not current must leave it
  // alone.
  if (EventSystem* es = GetEventSystem(); es && es->currentInputModule() == this) DeactivateModule();
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
  if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
  if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// Tests each ancestor of a, starting with a itself, against the whole chain of b, so the first
// match is the deepest shared object. The result can be a or b; it is null when either is null or
// they share no root.
GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentObject(x))
    for (GameObject* y = b; y; y = ParentObject(y))
      if (x == y) return x;
  return nullptr;
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
  for (const RaycastResult& r : results)
    if (r.IsValid()) return r;
  return {};
}

// One object is reused per module, so the returned reference holds its values until the next call.
// Handlers report back through it: the caller reads its used flag after sending.
AxisEventData& BaseInputModule::GetAxisEventData(float x, float y, float deadZone) {
  if (!axis_) axis_ = std::make_unique<AxisEventData>(GetEventSystem());
  axis_->eventSystem = GetEventSystem();
  axis_->Reset();
  axis_->moveVector = {x, y};
  axis_->moveDir = DetermineMoveDirection(x, y, deadZone);
  return *axis_;
}

// Reused like the axis data; a later call resets what an earlier caller still refers to.
BaseEventData& BaseInputModule::GetBaseEventData() {
  if (!base_) base_ = std::make_unique<BaseEventData>(GetEventSystem());
  base_->eventSystem = GetEventSystem();
  base_->Reset();
  return *base_;
}

// Sends exits and enters for the difference between two branches. Going from A/B/C to A/D, the
// common root is A: C and B get exit, D gets enter, and A gets neither. With no new object or no
// previous one, everything still marked hovered gets exit first.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  if (!newEnter || !data.pointerEnter) {
    // A copy, since exit handlers run inside the loop and could lead to changes in the hovered
    // list.
    const auto hovered = data.hovered;
    for (const Ref<GameObject>& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data, &IPointerExitHandler::OnPointerExit);
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  // A pointer resting on the same object sends nothing.
  if (data.pointerEnter.Get() == newEnter) return;
  GameObject* common = FindCommonRoot(data.pointerEnter.Get(), newEnter);
  // Leave everything below the common root, then enter down to the new object.
  for (GameObject* go = data.pointerEnter.Get(); go && go != common; go = ParentObject(go)) {
    ExecuteEvents::Execute<IPointerExitHandler>(go, data, &IPointerExitHandler::OnPointerExit);
    std::erase(data.hovered, Ref<GameObject>(go));
  }
  // Set between the two loops: exit handlers see the object being left in pointerEnter, enter
  // handlers see the new one. Both loops run from child to parent.
  data.pointerEnter = newEnter;
  for (GameObject* go = newEnter; go && go != common; go = ParentObject(go)) {
    ExecuteEvents::Execute<IPointerEnterHandler>(go, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(go);
  }
}

// ---- PointerInputModule ----

PointerEventData& PointerInputModule::GetOrCreate(int id, bool& created) {
  auto it = pointers_.find(id);
  // Tells the caller there was no record, so that it can seed the position and avoid a false jump
  // in the delta.
  created = it == pointers_.end();
  if (created) {
    auto d = std::make_unique<PointerEventData>(GetEventSystem());
    d->pointerId = id;
    // A finger lifted and put down again keeps its click history, so a
    // double tap counts two clicks.
    if (auto h = history_.find(id); h != history_.end()) {
      d->lastPress = h->second.lastPress;
      d->clickTime = h->second.clickTime;
      d->clickCount = h->second.clickCount;
    }
    // Records are held through unique pointers, so a reference to one stays valid while others are
    // added; the mouse code relies on this for its three buttons.
    it = pointers_.emplace(id, std::move(d)).first;
  }
  it->second->eventSystem = GetEventSystem();
  return *it->second;
}

PointerEventData* PointerInputModule::GetPointerData(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : it->second.get();
}

void PointerInputModule::RemovePointerData(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Must be saved before the erase. Only the click history outlives the record; the raycast memo
  // is dropped, so a finger reusing the id is hit-tested anew.
  history_[id] = {it->second->lastPress, it->second->clickTime, it->second->clickCount};
  pointers_.erase(it);
  raycastMemo_.erase(id);
}

// Skips the raycast when neither the pointer nor the UI's hit signature has changed, leaving the
// previous hit in the record. A press or release forces a fresh test, and a signature of zero
// turns reuse off. Callers must update the position before calling.
void PointerInputModule::RaycastPointer(EventSystem& es, PointerEventData& d, bool pressedOrReleased) {
  const std::uint64_t signature = UIPass::Get().HitSignature();
  auto [memo, fresh] = raycastMemo_.try_emplace(d.pointerId);
  const bool same = !fresh && !pressedOrReleased && signature != 0 && memo->second.signature == signature &&
                    memo->second.position == d.position;
  memo->second = {d.position, signature};
  if (same) return;
  es.RaycastAll(d, raycastResults_);
  d.pointerCurrentRaycast = FindFirstRaycast(raycastResults_);
  raycastResults_.clear();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* d = GetPointerData(pointerId);
  // Reflects the last processed hover, not a new raycast.
  return d && d->pointerEnter.IsAlive();
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
  bool created = false;
  PointerEventData& d = GetOrCreate(touch.fingerId, created);
  d.Reset();
  // A touch with no record counts as pressed whatever its phase, so one first seen mid-move still
  // gets a press before it can drag. A touch first seen as it ends is both pressed and released.
  pressed = created || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
  if (created) d.position = touch.position;
  // Must be worked out before the position is overwritten on the next line.
  d.delta = pressed ? Vec2(0) : touch.position - d.position;
  d.position = touch.position;
  d.button = InputButton::Left;
  if (touch.phase == TouchPhase::Canceled) {
    // A cancelled touch hits nothing, so the release that follows finds no object under it to
    // click or drop on.
    d.pointerCurrentRaycast = {};
    raycastMemo_.erase(d.pointerId);
  } else if (EventSystem* es = GetEventSystem()) {
    RaycastPointer(*es, d, pressed || released);
  }
  return &d;
}

// Raycasts once, through the left button's record, and copies the hit to the right and middle
// ones. The returned state points into the pointer records, so it must not be used after they are
// cleared.
const PointerInputModule::MouseState& PointerInputModule::GetMousePointerEventData() {
  bool created = false;
  PointerEventData& left = GetOrCreate(kMouseLeftId, created);
  left.Reset();
  const Vec2 pos = Input::MousePosition();
  if (created) left.position = pos;
  left.delta = pos - left.position;
  left.position = pos;
  left.scrollDelta = Input::MouseScrollDelta();
  left.button = InputButton::Left;
  if (EventSystem* es = GetEventSystem()) {
    // A change on whichever of the three buttons forces a fresh raycast, since the result is
    // shared between them.
    bool pressedOrReleased = created;
    for (int b : {kMouseLeft, kMouseRight, kMouseMiddle})
      pressedOrReleased |= Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b);
    RaycastPointer(*es, left, pressedOrReleased);
  }
  auto copyTo = [&](int id, InputButton b) -> PointerEventData& {
    bool c = false;
    PointerEventData& d = GetOrCreate(id, c);
    d.Reset();
    d.position = left.position;
    d.delta = left.delta;
    // Scrolling is carried by the left record alone, so one wheel step is not seen three times.
    d.scrollDelta = Vec2(0);
    d.pointerCurrentRaycast = left.pointerCurrentRaycast;
    d.button = b;
    return d;
  };
  PointerEventData& right = copyTo(kMouseRightId, InputButton::Right);
  PointerEventData& middle = copyTo(kMouseMiddleId, InputButton::Middle);
  auto state = [](int button) {
    const bool down = Input::GetMouseButtonDown(button), up = Input::GetMouseButtonUp(button);
    // A quick click can go down and up within one frame; both halves must then be handled.
    if (down && up) return FramePressState::PressedAndReleased;
    if (down) return FramePressState::Pressed;
    if (up) return FramePressState::Released;
    return FramePressState::NotChanged;
  };
  mouse_.left = {state(kMouseLeft), &left};
  mouse_.right = {state(kMouseRight), &right};
  mouse_.middle = {state(kMouseMiddle), &middle};
  return mouse_;
}

bool PointerInputModule::ShouldStartDrag(Vec2 pressPos, Vec2 currentPos, float threshold, bool useDragThreshold) {
  if (!useDragThreshold) return true;
  const Vec2 d = pressPos - currentPos;
  // Compared in squares, with the threshold itself included: at a threshold of 10, a move of (6,
  // 8) gives 100 >= 100 and starts the drag.
  return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
  // A drag needs movement in this frame, so holding still sends no OnDrag even after the drag has
  // begun.
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  EventSystem* es = GetEventSystem();
  const float threshold = es ? float(es->pixelDragThreshold) : 10.0f;
  if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
    // OnBeginDrag runs while dragging is still false.
    ExecuteEvents::Execute<IBeginDragHandler>(data.Drag(), data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
    // A press that turned into a drag never ends in a click, even when the
    // same object takes both.
    data.eligibleForClick = false;
  }
  if (!data.dragging) return;
  // Once dragging, the press no longer ends in a click.
  if (data.pointerPress != data.pointerDrag) {
    // The drag went to another object than the press, such as a list scrolled by dragging one of
    // its buttons. The pressed object gets its pointer-up now, and clearing the press keeps the
    // later release from clicking it.
    ExecuteEvents::Execute<IPointerUpHandler>(data.Press(), data, &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    SetPress(data, nullptr);
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(data.Drag(), data, &IDragHandler::OnDrag);
}

// Only clears the selection; selecting the new object is left to the press handlers. Pressing a
// child whose select handler is the selected object keeps the selection.
void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
  EventSystem* es = GetEventSystem();
  if (!es) return;
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (handler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, data);
}

void PointerInputModule::ClearSelection() {
  BaseEventData& base = GetBaseEventData();
  // Exits must be sent before the records are dropped, because the hovered lists live in them.
  for (auto& [id, d] : pointers_) HandlePointerExitAndEnter(*d, nullptr);
  pointers_.clear();
  if (EventSystem* es = GetEventSystem()) es->SetSelectedGameObject(nullptr, base);
}

void PointerInputModule::DeactivateModule() {
  ClearSelection();
  // The memos describe records that ClearSelection has just removed.
  raycastMemo_.clear();
}

// ---- StandaloneInputModule ----

bool StandaloneInputModule::SubmitPressed() { return Input::GetButtonDown(submitButton); }
bool StandaloneInputModule::CancelPressed() { return Input::GetButtonDown(cancelButton); }

Vec2 StandaloneInputModule::GetRawMoveVector() {
  Vec2 m{Input::GetAxisRaw(horizontalAxis), Input::GetAxisRaw(verticalAxis)};
  if (Input::GetButtonDown(horizontalAxis)) m.x = m.x < 0 ? -1.0f : (m.x > 0 ? 1.0f : 0.0f);
  if (Input::GetButtonDown(verticalAxis)) m.y = m.y < 0 ? -1.0f : (m.y > 0 ? 1.0f : 0.0f);
  return m;
}

// Runs for idle modules too, so ShouldActivateModule can compare two successive positions and
// detect mouse movement.
void StandaloneInputModule::UpdateModule() {
  lastMousePosition_ = mousePosition_;
  mousePosition_ = Input::MousePosition();
}

bool StandaloneInputModule::ShouldActivateModule() {
  if (!BaseInputModule::ShouldActivateModule()) return false;
  if (forceModuleActive || SubmitPressed() || CancelPressed()) return true;
  if (!Approximately(Input::GetAxisRaw(horizontalAxis), 0) || !Approximately(Input::GetAxisRaw(verticalAxis), 0))
    return true;
  const Vec2 d = mousePosition_ - lastMousePosition_;
  return d.x * d.x + d.y * d.y > 0.0f || Input::GetMouseButtonDown(kMouseLeft) || Input::TouchCount() > 0;
}

void StandaloneInputModule::ActivateModule() {
  // Both positions start equal, so movement from before activation is not counted.
  mousePosition_ = lastMousePosition_ = Input::MousePosition();
  EventSystem* es = GetEventSystem();
  if (!es) return;
  GameObject* toSelect = es->currentSelectedGameObject();
  // A selection that still exists is kept; the first-selected object is the fallback.
  if (!toSelect) toSelect = es->firstSelectedGameObject();
  es->SetSelectedGameObject(toSelect, GetBaseEventData());
}

// Earlier steps can consume the frame: if the selected object's update handler marks its event
// used, neither move nor submit is sent, and a used move suppresses submit. Mouse input is skipped
// while there are touches.
void StandaloneInputModule::Process() {
  EventSystem* es = GetEventSystem();
  if (!es) return;
  bool used = SendUpdateEventToSelectedObject();
  if (!ProcessTouchEvents() && Input::MousePresent()) ProcessMouseEvent();
  if (es->sendNavigationEvents) {
    if (!used) used |= SendMoveEventToSelectedObject();
    if (!used) SendSubmitEventToSelectedObject();
  }
}

bool StandaloneInputModule::ProcessTouchEvents() {
  // Copy: handlers may act on input while we walk the list.
  const std::vector<Touch> touches(Input::Touches().begin(), Input::Touches().end());
  for (const Touch& t : touches) {
    if (t.type == TouchType::Indirect) continue;
    bool pressed = false, released = false;
    PointerEventData* d = GetTouchPointerEventData(t, pressed, released);
    ProcessTouchPress(*d, pressed, released);
    if (!released) {
      ProcessMove(*d);
      ProcessDrag(*d);
    } else {
      // A lifted finger gets no move or drag, as the release already closed its hover and drag.
      // Its record goes, leaving the click history for a double tap.
      RemovePointerData(d->pointerId);
    }
  }
  // Indirect touches count here even though they were skipped above, so they also keep the mouse
  // from being processed.
  return !touches.empty();
}

// Stores the starting point the drag threshold is measured from and marks the press as a possible
// click. The deselection comes last but still before the pointer-down event, so a handler may
// select its object without that being undone.
void StandaloneInputModule::PreparePress(PointerEventData& d, GameObject* over) {
  d.eligibleForClick = true;
  d.delta = Vec2(0);
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  DeselectIfSelectionChanged(over, d);
}

// The pressed object is the one that took pointer-down or, failing that, the click handler above
// the hit, so an object that handles clicks alone can still be clicked.
void StandaloneInputModule::SendPress(PointerEventData& d, GameObject* over) {
  GameObject* pressedGo =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, d, &IPointerDownHandler::OnPointerDown);
  if (!pressedGo) pressedGo = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  const float now = float(Time::UnscaledTime());
  if (pressedGo && pressedGo == d.lastPress.Get()) {
    // With a multiClickTime of 0.3, a second press on the same object 0.2 seconds later gives a
    // count of 2; after 0.5 seconds it starts again at 1.
    d.clickCount = now - d.clickTime < multiClickTime ? d.clickCount + 1 : 1;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  // Must follow the comparison above, because it rewrites lastPress.
  SetPress(d, pressedGo);
  d.rawPointerPress = over;
  // Looked up separately from the press, so the drag target may be a different object higher up.
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (d.pointerDrag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        d.Drag(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Handles both ends of a touch, in one call if it began and ended together. On release the order
// is pointer-up, click, drop, end drag, exit.
void StandaloneInputModule::ProcessTouchPress(PointerEventData& d, bool pressed, bool released) {
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    PreparePress(d, over);
    if (d.pointerEnter.Get() != over) {
      HandlePointerExitAndEnter(d, over);
      d.pointerEnter = over;
    }
    SendPress(d, over);
  }
  if (released) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.Press(), d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to land where the click handler is the very object pressed, and no
    // drag to have begun in between.
    if (d.Press() && d.Press() == clickHandler && d.eligibleForClick)
      ExecuteEvents::Execute<IPointerClickHandler>(d.Press(), d, &IPointerClickHandler::OnPointerClick);
    if (d.pointerDrag && d.dragging) ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
    d.eligibleForClick = false;
    SetPress(d, nullptr);
    d.rawPointerPress = nullptr;
    // The press is already cleared when OnEndDrag runs, but dragging and pointerDrag still hold
    // their values; they are reset just after.
    if (d.pointerDrag && d.dragging) ExecuteEvents::Execute<IEndDragHandler>(d.Drag(), d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
    ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(d.Enter(), d, &IPointerExitHandler::OnPointerExit);
    // A lifted finger hovers over nothing, unlike a mouse, so the hover state is emptied.
    d.pointerEnter = nullptr;
    d.hovered.clear();
  }
}

// Hover is tracked through the left record alone, while presses and drags run for each of the
// three buttons. The left press goes before its move, so press handlers see the hover state of the
// previous frame.
void StandaloneInputModule::ProcessMouseEvent(int) {
  const MouseState& m = GetMousePointerEventData();
  ProcessMousePress(m.left);
  ProcessMove(*m.left.buttonData);
  ProcessDrag(*m.left.buttonData);
  ProcessMousePress(m.right);
  ProcessDrag(*m.right.buttonData);
  ProcessMousePress(m.middle);
  ProcessDrag(*m.middle.buttonData);
  PointerEventData& left = *m.left.buttonData;
  if (left.IsScrolling()) {
    GameObject* h = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject.Get());
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(h, left, &IScrollHandler::OnScroll);
  }
}

// Works like the touch version, except that the pointer stays on screen after release, so hover is
// refreshed instead of ended.
void StandaloneInputModule::ProcessMousePress(const MouseButtonEventData& data) {
  PointerEventData& d = *data.buttonData;
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  if (data.PressedThisFrame()) {
    PreparePress(d, over);
    SendPress(d, over);
  }
  if (data.ReleasedThisFrame()) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.Press(), d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (d.Press() && d.Press() == clickHandler && d.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(d.Press(), d, &IPointerClickHandler::OnPointerClick);
    } else if (d.pointerDrag && d.dragging) {
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
    }
    d.eligibleForClick = false;
    SetPress(d, nullptr);
    d.rawPointerPress = nullptr;
    if (d.pointerDrag && d.dragging) ExecuteEvents::Execute<IEndDragHandler>(d.Drag(), d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
    if (over != d.Enter()) {
      // Passing null first sends exit to everything hovered, shared ancestors included; the second
      // call then enters the whole chain above the object now under the pointer.
      HandlePointerExitAndEnter(d, nullptr);
      HandlePointerExitAndEnter(d, over);
    }
  }
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  EventSystem* es = GetEventSystem();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  if (!sel) return false;
  BaseEventData& data = GetBaseEventData();
  ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, data, &IUpdateSelectedHandler::OnUpdateSelected);
  // A handler that marks the event used keeps navigation events from being sent in this frame.
  return data.used;
}

// Sends a move at once on a fresh press, then repeats while held. With a repeatDelay of 0.5 and 10
// actions per second, holding right from time 0 moves at 0, just after 0.5, and then about every
// 0.1 seconds. Returning to neutral resets the count, so the long delay applies again.
bool StandaloneInputModule::SendMoveEventToSelectedObject() {
  const double now = Time::UnscaledTime();
  const Vec2 move = GetRawMoveVector();
  if (Approximately(move.x, 0) && Approximately(move.y, 0)) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  // A fresh press always moves; a held one repeats after the delay.
  const bool fresh = Input::GetButtonDown(horizontalAxis) || Input::GetButtonDown(verticalAxis);
  // True when the new direction lies within 90 degrees of the last one sent.
  const bool similar = glm::dot(move, lastMoveVector_) > 0;
  if (!fresh) {
    const double wait =
        similar && consecutiveMoveCount_ == 1 ? repeatDelay : 1.0 / std::max(inputActionsPerSecond, 0.001f);
    if (now <= prevActionTime_ + wait) return false;
  }
  AxisEventData& axis = GetAxisEventData(move.x, move.y, 0.6f);
  // A tilt too weak for the 0.6 dead zone counts as neutral and resets the repeat.
  if (axis.moveDir == MoveDirection::None) {
    consecutiveMoveCount_ = 0;
    return false;
  }
  EventSystem* es = GetEventSystem();
  ExecuteEvents::Execute<IMoveHandler>(es ? es->currentSelectedGameObject() : nullptr, axis, &IMoveHandler::OnMove);
  // A turn restarts the count, so the next repeat in the new direction waits for the full delay.
  if (!similar) consecutiveMoveCount_ = 0;
  ++consecutiveMoveCount_;
  prevActionTime_ = now;
  lastMoveVector_ = move;
  return axis.used;
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  EventSystem* es = GetEventSystem();
  GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
  if (!sel) return false;
  // Submit and cancel share this event, so either handler marking it used makes the result true.
  BaseEventData& data = GetBaseEventData();
  if (SubmitPressed()) ExecuteEvents::Execute<ISubmitHandler>(sel, data, &ISubmitHandler::OnSubmit);
  if (CancelPressed()) ExecuteEvents::Execute<ICancelHandler>(sel, data, &ICancelHandler::OnCancel);
  return data.used;
}

}  // namespace eng
