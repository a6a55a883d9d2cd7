#pragma once
// The UI event system: the current selection, pointer and navigation events
// sent to handler components, graphic raycasting and the input modules that
// turn eng::Input into events.
//
// Events go to components that implement the handler interfaces below
// (IPointerClickHandler ...). "Up the hierarchy" means: the object first,
// then its parents, stopping at the first object with an active handler.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/math_types.h"
#include "engine/object.h"

namespace eng {

class BaseInputModule;
class CameraView;
class Canvas;
class EventSystem;
class GameObject;
class Graphic;

enum class MoveDirection { Left, Up, Right, Down, None };

struct BaseEventData {
  explicit BaseEventData(EventSystem* es) : eventSystem(es) {}
  virtual ~BaseEventData() = default;
  EventSystem* eventSystem = nullptr;
  bool used = false;
  void Use() { used = true; }
  void Reset() { used = false; }
};

struct AxisEventData : BaseEventData {
  using BaseEventData::BaseEventData;
  Vec2 moveVector{0, 0};
  MoveDirection moveDir = MoveDirection::None;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  Graphic* graphic = nullptr;  // valid within the frame of the raycast
  const CameraView* camera = nullptr;
  Vec2 screenPosition{0, 0};
  Vec3 worldPosition{0};
  float distance = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int depth = 0;
  int index = 0;
  bool IsValid() const { return gameObject.IsAlive(); }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData : BaseEventData {
  using BaseEventData::BaseEventData;
  int pointerId = -1;  // touches: finger id; mouse: -1, -2, -3 by button
  InputButton button = InputButton::Left;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};
  Vec2 pressPosition{0, 0};
  Vec2 scrollDelta{0, 0};
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;
  std::vector<Ref<GameObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  bool dragging = false;
  int clickCount = 0;
  float clickTime = 0;  // unscaled seconds

  GameObject* Enter() const { return pointerEnter.Get(); }
  GameObject* Press() const { return pointerPress.Get(); }
  GameObject* Drag() const { return pointerDrag.Get(); }
  const CameraView* EnterEventCamera() const { return pointerCurrentRaycast.camera; }
  const CameraView* PressEventCamera() const { return pointerPressRaycast.camera; }
  bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }
  bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.0f; }
};

// ---- handler interfaces ----
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IDropHandler {
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData&) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData&) = 0;
};
struct IUpdateSelectedHandler {
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData&) = 0;
};
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData&) = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData&) = 0;
};
struct IMoveHandler {
  virtual ~IMoveHandler() = default;
  virtual void OnMove(AxisEventData&) = 0;
};
struct ISubmitHandler {
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData&) = 0;
};
struct ICancelHandler {
  virtual ~ICancelHandler() = default;
  virtual void OnCancel(BaseEventData&) = 0;
};

// Sends events to handler components.
class ExecuteEvents {
 public:
  // Calls fn on every active handler of type H on the object (components that
  // are behaviours must be active and enabled); true when there was one.
  template <typename H, typename D>
  static bool Execute(GameObject* target, D& data, void (H::*fn)(D&));
  // The first object from target up whose handler of type H took the event.
  template <typename H, typename D>
  static GameObject* ExecuteHierarchy(GameObject* root, D& data, void (H::*fn)(D&));
  template <typename H>
  static bool CanHandle(GameObject* go);
  // The first object from go up that has an active handler of type H.
  template <typename H>
  static GameObject* GetEventHandler(GameObject* go);

 private:
  static bool IsActiveHandler(Component* c);
};

// Raycasts the graphics of the canvas on its object (and the canvases nested
// in it) for the event system.
class GraphicRaycaster : public Behaviour {
 public:
  // Back-facing graphics are skipped.
  bool ignoreReversedGraphics = true;
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results);
  static void Describe(FieldList<GraphicRaycaster>& f);
  const CameraView* EventCamera();
  // Registered raycasters, enabled ones first-come.
  static const std::vector<GraphicRaycaster*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 public:
  ~GraphicRaycaster() override;
};

class EventSystem : public Behaviour {
 public:
  ~EventSystem() override;
  // The enabled event system that came last; null when there is none.
  static EventSystem* current();

  GameObject* firstSelectedGameObject() const { return firstSelected_.Get(); }
  void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object and selects the new one; ignored while a
  // selection change is running (a handler that selects from inside
  // OnSelect or OnDeselect), with a log line.
  void SetSelectedGameObject(GameObject* go);
  void SetSelectedGameObject(GameObject* go, BaseEventData& data);
  bool alreadySelecting() const { return selecting_; }

  bool sendNavigationEvents = true;
  // Pixels a pointer must move before a press becomes a drag.
  int pixelDragThreshold = 10;

  // Every raycaster's hits, front to back.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
  // Raycasts done since the process started (tests count them).
  static std::uint64_t RaycastCount();
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // Template fields: firstSelected, sendNavigationEvents, pixelDragThreshold.
  static void Describe(FieldList<EventSystem>& f);

  BaseInputModule* currentInputModule() const { return currentModule_; }
  // Rebuilds the module list from the components on this object.
  void UpdateModules();

  // One frame of event processing (the frame hook calls this).
  void Tick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<GameObject> firstSelected_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  BaseInputModule* currentModule_ = nullptr;
  std::vector<BaseInputModule*> modules_;
};

// Base of the input modules: the event system calls UpdateModule on every
// module each frame, picks the active one by ShouldActivateModule, and calls
// Process on it.
class BaseInputModule : public Behaviour {
 public:
  virtual void Process() = 0;
  virtual bool ShouldActivateModule() { return IsActiveAndEnabled(); }
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  virtual void UpdateModule() {}
  virtual bool IsModuleSupported() { return true; }
  virtual bool IsPointerOverGameObject(int pointerId) const { return false; }

  EventSystem* GetEventSystem() const;

  static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
  static GameObject* FindCommonRoot(GameObject* a, GameObject* b);
  static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Exit and enter events as the pointer moves from its old object to
  // newEnter (null: leaves everything).
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  AxisEventData& GetAxisEventData(float x, float y, float deadZone);
  BaseEventData& GetBaseEventData();

  std::vector<RaycastResult> raycastResults_;

 private:
  std::unique_ptr<AxisEventData> axis_;
  std::unique_ptr<BaseEventData> base_;
};

// Pointer bookkeeping for touches and the mouse: one PointerEventData per
// finger id and per mouse button, press/release detection, move and drag.
class PointerInputModule : public BaseInputModule {
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };
  struct MouseButtonEventData {
    FramePressState buttonState = FramePressState::NotChanged;
    PointerEventData* buttonData = nullptr;
    bool PressedThisFrame() const {
      return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
    }
    bool ReleasedThisFrame() const {
      return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
    }
  };
  struct MouseState {
    MouseButtonEventData left, right, middle;
    bool AnyPressesThisFrame() const {
      return left.PressedThisFrame() || right.PressedThisFrame() || middle.PressedThisFrame();
    }
    bool AnyReleasesThisFrame() const {
      return left.ReleasedThisFrame() || right.ReleasedThisFrame() || middle.ReleasedThisFrame();
    }
  };

  bool IsPointerOverGameObject(int pointerId) const override;
  // The pointer data of a pointer id, or null.
  PointerEventData* GetPointerData(int id) const;

 protected:
  // Raycasts the touch and updates its pointer data; pressed / released tell
  // whether it began or ended this frame.
  PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
  // The three mouse buttons' pointer data, raycast at the mouse position.
  const MouseState& GetMousePointerEventData();
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void RemovePointerData(int id);
  void ClearSelection();
  // Deselects the current selection when the press lands on another object.
  virtual void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
  static bool ShouldStartDrag(Vec2 pressPos, Vec2 currentPos, float threshold, bool useDragThreshold);

  void DeactivateModule() override;

 private:
  PointerEventData& GetOrCreate(int id, bool& created);
  // Raycasts for the pointer into its current raycast, unless it neither
  // moved nor pressed and the UI's hit signature is what it was then.
  void RaycastPointer(EventSystem& es, PointerEventData& d, bool pressedOrReleased);
  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  struct RaycastMemo {
    Vec2 position;
    std::uint64_t signature = 0;
  };
  std::map<int, RaycastMemo> raycastMemo_;
  struct ClickHistory {
    Ref<GameObject> lastPress;
    float clickTime;
    int clickCount;
  };
  std::map<int, ClickHistory> history_;
  MouseState mouse_;
  Vec2 lastMouse_{0, 0};
  bool mouseSeen_ = false;
};

// The stock module: touches, then the mouse when there are no touches;
// navigation with repeat from the named axes, submit and cancel from the
// named buttons. Games derive from it (or from PointerInputModule) and
// override the steps they need.
class StandaloneInputModule : public PointerInputModule {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
  bool forceModuleActive = false;
  // Seconds between two presses that still count as a double click.
  float multiClickTime = 0.3f;

  static void Describe(FieldList<StandaloneInputModule>& f);

  void Process() override;
  bool ShouldActivateModule() override;
  void ActivateModule() override;
  void UpdateModule() override;
  bool IsModuleSupported() override { return true; }

 protected:
  // Whether this frame asks for submit or cancel (games add their own keys).
  virtual bool SubmitPressed();
  virtual bool CancelPressed();
  virtual Vec2 GetRawMoveVector();

  // The steps of Process, each replaceable by a game module.
  virtual bool ProcessTouchEvents();
  virtual void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
  // The start of a press, shared by fingers and mouse buttons: reset the
  // pointer's press state, then send down and pick the press and drag targets.
  void PreparePress(PointerEventData& data, GameObject* over);
  void SendPress(PointerEventData& data, GameObject* over);
  virtual void ProcessMouseEvent(int id = 0);
  virtual void ProcessMousePress(const MouseButtonEventData& data);
  virtual bool SendUpdateEventToSelectedObject();
  virtual bool SendMoveEventToSelectedObject();
  virtual bool SendSubmitEventToSelectedObject();

  Vec2 lastMousePosition_{0, 0};
  Vec2 mousePosition_{0, 0};
  double prevActionTime_ = 0;
  Vec2 lastMoveVector_{0, 0};
  int consecutiveMoveCount_ = 0;
};

// ---- template definitions ----

template <typename H, typename D>
bool ExecuteEvents::Execute(GameObject* target, D& data, void (H::*fn)(D&)) {
  if (!target) return false;
  std::vector<H*> handlers;
  for (Component* c : target->Components())
    if (auto* h = dynamic_cast<H*>(c); h && IsActiveHandler(c)) handlers.push_back(h);
  // Refs guard against a handler destroying a later one.
  std::vector<Ref<Component>> alive;
  for (H* h : handlers) alive.emplace_back(dynamic_cast<Component*>(h));
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    Component* c = alive[i].Get();
    if (!c || !IsActiveHandler(c)) continue;
    (handlers[i]->*fn)(data);
  }
  return !handlers.empty();
}

template <typename H, typename D>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, D& data, void (H::*fn)(D&)) {
  for (GameObject* go = root; go;) {
    if (Execute<H>(go, data, fn)) return go;
    Transform* p = go->GetTransform()->GetParent();
    go = p ? p->GetGameObject() : nullptr;
  }
  return nullptr;
}

template <typename H>
bool ExecuteEvents::CanHandle(GameObject* go) {
  if (!go) return false;
  for (Component* c : go->Components())
    if (dynamic_cast<H*>(c) && IsActiveHandler(c)) return true;
  return false;
}

template <typename H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* go) {
  for (; go;) {
    if (CanHandle<H>(go)) return go;
    Transform* p = go->GetTransform()->GetParent();
    go = p ? p->GetGameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace eng
