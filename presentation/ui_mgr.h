#pragma once
// The panel manager of the first scene's UI root and the panel base. Every
// screen shown or hidden by class is a panel under the root; the manager
// registers each under its exact class, keeps one current panel and answers
// the input gate: while the current panel refuses input, menu navigation,
// submit and cancel are not sent. Main thread only.

#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>

#include "core/scene_singleton.h"
#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "stg/game_events.h"

namespace eng {
class Camera;
class Canvas;
class EventSystem;
class GameObject;
}  // namespace eng

namespace qv {

class UICamera;

class BasePanel : public eng::Behaviour {
 public:
  virtual void Show() {}
  virtual void ShowThen(std::function<void()> action);
  virtual void Hide() {}
  virtual void HideThen(std::function<void()> action);
  // The panel's own object is active.
  virtual bool IsShowing() const;
  // Whether showing the panel makes it the current panel.
  virtual bool TakesFocusOnShow() const { return true; }
  // Whether, while current, menu navigation, submit and cancel may be sent.
  virtual bool AcceptsInput() const { return true; }

  // Runs OnInit the first time only.
  void InitOnce();
  bool IsInitialised() const { return initialised_; }
  // Removes the panel from the manager and destroys its object.
  void DestroySelf();

 protected:
  virtual void OnInit() = 0;
  void Awake() override { InitOnce(); }

 private:
  bool initialised_ = false;
};

// An input module that lets the panel manager gate navigation, submit and
// cancel: the manager hands over its gate when it starts and takes it back
// when it goes.
class UIOperationGateTarget {
 public:
  virtual ~UIOperationGateTarget() = default;
  virtual void SetOperationGate(std::function<bool()> gate) = 0;
  virtual bool IsDeactivating() const = 0;
};

class UIMgr : public SceneSingleton<UIMgr> {
 public:
  // Set in the scene; else the canvas on the manager's object.
  eng::Ref<eng::Canvas> rootCanvas;
  // Set while ClearSelection clears the selection, so end-of-edit handlers
  // reached from inside it can tell why they were called.
  bool isClearingSelection = false;

  // The registered panel of exactly class T, or null.
  template <typename T>
  T* GetPanel() const {
    return static_cast<T*>(Find(typeid(T)));
  }
  // The first registered panel that is a T or derives from it (for panels
  // whose class lives above this layer), or null.
  template <typename T>
  T* FindPanelOf() const {
    for (const auto& [type, ref] : panels_)
      if (auto* panel = dynamic_cast<T*>(ref.Get())) return panel;
    return nullptr;
  }
  template <typename T>
  void FocusPanel() {
    FocusPanel(GetPanel<T>());
  }
  template <typename T>
  T* ShowPanel() {
    T* panel = GetPanel<T>();
    ShowPanel(panel);
    return panel;
  }
  template <typename T>
  void ShowPanelThen(std::function<void()> action) {
    ShowPanelThen(GetPanel<T>(), std::move(action));
  }
  template <typename T>
  void HidePanel() {
    HidePanel(GetPanel<T>());
  }
  template <typename T>
  void HidePanelThen(std::function<void()> action) {
    HidePanelThen(GetPanel<T>(), std::move(action));
  }

  // The same by instance; a null or unregistered panel does nothing.
  void FocusPanel(BasePanel* panel);
  void ShowPanel(BasePanel* panel);
  void ShowPanelThen(BasePanel* panel, std::function<void()> action);
  void HidePanel(BasePanel* panel);
  void HidePanelThen(BasePanel* panel, std::function<void()> action);
  void DestroyPanel(BasePanel* panel);

  // Registers a panel made after the manager initialised. A second panel of
  // a class already registered is logged and left out.
  void RegisterPanel(BasePanel* panel);

  void ClearSelection();
  // No panel is current any more (the panels stay as they are).
  void ClearCurrentPanel() { current_.Reset(); }
  // No current panel: true; else the current panel's answer.
  bool CurrentPanelAcceptsInput() const;
  // Whether the gated input module is deactivating (the stock one never is).
  bool IsInputModuleDeactivating() const;

  eng::Camera* GetUICamera() const;
  BasePanel* GetCurrentPanel() const { return current_.Get(); }
  eng::EventSystem* GetEventSystem() const;

  // Canvas units of the root canvas; the screen in pixels without one.
  // Sizes are at least one unit, so a minimised window divides by nothing.
  eng::Vec2 GetCanvasSize() const;
  float ScreenToCanvasLength(float pixels) const;
  float CanvasToScreenLength(float length) const;

 protected:
  // Also hands every player status change to the registered HUD.
  void OnInit() override;
  void OnDestroy() override;

 private:
  eng::Event<const PlayerStatusChangedArgs&>::HandlerId statusHandler_ = 0;
  BasePanel* Find(const std::type_info& type) const;
  bool IsRegistered(const BasePanel* panel) const;
  float ScaleFactor() const;

  std::map<std::type_index, eng::Ref<BasePanel>> panels_;
  eng::Ref<BasePanel> current_;
  eng::Ref<UICamera> uiCamera_;
  eng::Ref<eng::EventSystem> eventSystem_;
  eng::Ref<eng::Component> gatedModule_;
};

// A full-screen mask over the UI that catches touches while the current
// panel refuses input. Only the touch scheme drives it.
class Panel_TopDisableInputMask : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> maskObj;

  bool IsShown() const { return shown_; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  bool shown_ = false;
};

}  // namespace qv
