#pragma once
// The classes a window of the window framework is made of: its settings, the
// arguments of one call, the sub-components that follow its life cycle, the
// tween layer and the abstract window base the manager drives.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/ui/animation_curve.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "windows/ui_object_util.h"
#include "windows/ui_pool_set.h"

namespace qv {

class BaseWindow;

// Each value is also the layer's base sorting order.
enum class UILayer : int {
  Bottom = 2,
  Fixed = 10,
  Normal = 100,
  Normal2 = 200,
  Popup = 300,
  SpecialEffect = 400,
  Popup2 = 500,
  Top = 800,
  Top2 = 1000,
  Top3 = 2000,
  Debug = 5000,
};

enum class WindowMaskType { None = 0, Normal = 1, Black = 2 };

struct WindowConfig {
  UILayer layer = UILayer::Normal;
  WindowMaskType maskType = WindowMaskType::None;
  float maskAlpha = 0.6f;
  bool keepOnDestroyAll = false;
  bool canBeTop = true;
  bool unloadTemplateOnDestroy = true;
};

// Framework-wide settings.
struct UIConfig {
  static inline bool usePathAttribute = true;
  // Root canvases the UI root search passes over, by object name (the
  // engine's objects carry no tags).
  static inline std::vector<std::string> ignoredCanvasTags;
  static constexpr const char* UIRootPath = "UI/Prefabs/Common/UI Root";
};

// The template path declared on a window class:
//   UIResPathAttribute::Declare<MyWindow>("UI/Prefabs/MyWindow");
class UIResPathAttribute : public IStringAttribute {
 public:
  explicit UIResPathAttribute(std::string path) : path_(std::move(path)) {}
  const std::string& ResourcePath() const { return path_; }
  const std::string& GetString() const override { return path_; }

  template <typename T>
  static void Declare(std::string path) {
    AttributeUtil::Declare(typeid(T), UIResPathAttribute(std::move(path)));
  }

 private:
  std::string path_;
};

// The arguments of one show, hide or reset call; owned by the caller.
class WindowArgs {
 public:
  using Callback = std::function<void()>;

  WindowArgs() = default;
  explicit WindowArgs(std::string name) : name_(std::move(name)) {}
  WindowArgs(std::string name, std::any value) : name_(std::move(name)), value_(std::move(value)) {}
  WindowArgs(std::string name, std::any value, const std::map<std::string, std::any>& params);

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::any& GetValue() const { return value_; }
  void SetValue(std::any value) { value_ = std::move(value); }

  // Null for an empty key or an absent entry.
  const std::any* Get(const std::string& key) const;
  // Ignored for an empty key.
  void Set(const std::string& key, std::any value);
  void SetParam(const std::string& key, std::any value) { Set(key, std::move(value)); }
  bool ContainsParam(const std::string& key) const;
  void RemoveParam(const std::string& key);

  void SetCallback(const std::string& name, Callback callback);
  Callback GetCallback(const std::string& name) const;
  bool ContainsCallback(const std::string& name) const;
  void RemoveCallback(const std::string& name);

  // Empty without parameters.
  const std::map<std::string, std::any>& Params() const;
  // Null without parameters.
  const std::map<std::string, std::any>* ParamsOrNull() const { return params_ ? params_.get() : nullptr; }

 private:
  std::string name_;
  std::any value_;
  std::unique_ptr<std::map<std::string, std::any>> params_;
  std::unique_ptr<std::map<std::string, Callback>> callbacks_;
};

// Sub-components that follow a window's life cycle.
class IWindowComponent {
 public:
  virtual ~IWindowComponent() = default;
  virtual BaseWindow* GetWindow() const = 0;
  virtual void SetWindow(BaseWindow* window) = 0;
  virtual void OnInit() = 0;
  virtual void OnAttached() = 0;
  virtual void OnPreShow(const WindowArgs* args) = 0;
  virtual void OnShow(const WindowArgs* args) = 0;
  virtual void OnShowComplete(const WindowArgs* args) = 0;
  virtual void OnPreHide(const WindowArgs* args) = 0;
  virtual void OnHide(const WindowArgs* args) = 0;
  virtual void OnHidden(const WindowArgs* args) = 0;
  virtual void OnReset(const WindowArgs* args) = 0;
};

class WindowListener : public eng::Behaviour, public IWindowComponent {
 public:
  BaseWindow* GetWindow() const override;
  void SetWindow(BaseWindow* window) override;
  void OnInit() override {}
  void OnAttached() override {}
  void OnPreShow(const WindowArgs*) override {}
  void OnShow(const WindowArgs*) override {}
  void OnShowComplete(const WindowArgs*) override {}
  void OnPreHide(const WindowArgs*) override {}
  void OnHide(const WindowArgs*) override {}
  void OnHidden(const WindowArgs*) override {}
  void OnReset(const WindowArgs*) override {}

 private:
  eng::Ref<eng::Component> window_;
};

// A window class may animate its show and hide; it calls the completion
// exactly once when the animation ends.
class IWindowAnimation {
 public:
  virtual ~IWindowAnimation() = default;
  virtual void PlayShow(const WindowArgs* args, std::function<void()> completion) = 0;
  virtual void PlayHide(const WindowArgs* args, std::function<void()> completion) = 0;
};

class BaseView : public eng::Behaviour {
 public:
  void Refresh() { OnRefresh(); }

 protected:
  virtual void OnRefresh() {}
};

class BaseWindowComponent : public eng::Behaviour {
 public:
  // The canvas on the window's own object (a warning without one) and its
  // raycaster, added when missing.
  void EnsureCanvasAndRaycaster();
  eng::Canvas* GetCanvas() const { return canvas_.Get(); }
  eng::GraphicRaycaster* GetRaycaster() const { return raycaster_.Get(); }

 protected:
  eng::Ref<eng::Canvas> canvas_;
  eng::Ref<eng::GraphicRaycaster> raycaster_;
};

enum class TweenTarget { Position = 0, Scale = 1 };

// Moves or scales transforms over rendered frames and runs delayed calls.
class BaseUITween : public BaseWindowComponent {
 public:
  using Action = std::function<void()>;

  void TweenLocalPosition(eng::Transform* target, eng::Vec3 from, eng::Vec3 to, float duration, Action completion,
                          const eng::AnimationCurve* curve = nullptr);
  void TweenLocalScale(eng::Transform* target, eng::Vec3 from, eng::Vec3 to, float duration, Action completion,
                       const eng::AnimationCurve* curve = nullptr);
  static void ApplyTweenValue(TweenTarget kind, eng::Transform* target, eng::Vec3 value);

  // Hosted on the manager (made when absent).
  void DelayCall(float seconds, Action action) { DelayCallEx(seconds, false, false, std::move(action)); }
  void DelayCallOn(float seconds, bool hostOnSelf, Action action) {
    DelayCallEx(seconds, hostOnSelf, false, std::move(action));
  }
  void DelayCallEx(float seconds, bool hostOnSelf, bool waitEndOfFrame, Action action);
  void CallNextFrame(Action action);

 private:
  void StartTween(TweenTarget kind, eng::Transform* target, eng::Vec3 from, eng::Vec3 to, float duration,
                  Action completion, const eng::AnimationCurve* curve);
};

class BaseWindow : public BaseUITween {
 public:
  ~BaseWindow() override;

  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const WindowConfig& GetConfig() const { return config_; }
  bool IsShown() const { return isShown_; }
  bool IsBusy() const { return isBusy_; }
  void SetBusy() { isBusy_ = true; }
  void ClearBusy() { isBusy_ = false; }
  bool HasBackgroundMask() const;

  // Called by the manager.
  void InitWindow();
  void NotifyAttached();
  void DoPreShow(const WindowArgs* args);
  void DoShow(const WindowArgs* args);
  void DoShowComplete(const WindowArgs* args);
  void DoPreHide(const WindowArgs* args);
  void DoHide(const WindowArgs* args);
  void DoHidden(const WindowArgs* args);
  void DoReset(const WindowArgs* args);
  void TopWindowTick();
  void SetBackgroundMask(eng::GameObject* mask);
  void RemoveBackgroundMask();

  // OnButtonClick unless busy.
  void ClickButton(eng::GameObject* button);

  // Requests to the manager; nothing without one (none is made).
  void Hide(bool animated = true);
  void HideThen(std::function<void()> callback);
  virtual void Close(bool animated);
  void DestroySelf();

  UIPoolSet* GetPoolSet();
  // The sub-components collected at InitWindow that still exist.
  std::vector<IWindowComponent*> Components() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  virtual void InitConfig(WindowConfig& config) = 0;
  virtual void OnInit() {}
  virtual void OnAttached() {}
  virtual void OnBackgroundCreated(eng::GameObject* mask) {}
  virtual void OnPreShow(const WindowArgs* args) {}
  virtual void OnShow(const WindowArgs* args) {}
  virtual void OnShowComplete(const WindowArgs* args) {}
  virtual void OnPreHide(const WindowArgs* args) {}
  virtual void OnHide(const WindowArgs* args) {}
  virtual void OnHidden(const WindowArgs* args) {}
  virtual void OnButtonClick(eng::GameObject* button) {}
  virtual void OnBackgroundClick() {}
  virtual void OnReset(const WindowArgs* args) {}
  virtual void OnTopUpdate() {}
  virtual void OnEscape() {}
  virtual void OnWindowWake() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnWindowDestroyed() {}

 private:
  void HookButtons();
  void OnMaskClicked();

  WindowConfig config_;
  bool isShown_ = false;
  bool isBusy_ = false;
  int sortingOrder_ = 0;
  eng::Ref<eng::Image> backgroundMask_;
  std::vector<eng::Ref<eng::Component>> components_;
  std::unique_ptr<UIPoolSet> poolSet_;
};

}  // namespace qv
