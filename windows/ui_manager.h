#pragma once
// The window framework's manager: windows addressed by their class, loaded
// from the template their class declares, parented under one root per
// layer, numbered above what that layer already shows, and driven through
// show, hide, reset and destroy. The shown window with the highest sorting
// order that may be on top gets a tick each frame and the Escape key. The
// game's own screens do not use it; UISpace only reads its root canvas and
// UI camera when it exists.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/scene_singleton.h"
#include "engine/event.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/canvas.h"
#include "presentation/ui_camera.h"
#include "windows/base_window.h"

namespace qv {

// A window class as the manager takes it.
struct WindowClass {
  std::type_index type;
  std::string name;
  eng::Component* (*add)(eng::GameObject*) = nullptr;
  eng::Component* (*get)(eng::GameObject*) = nullptr;

  template <typename T>
  static const WindowClass* Of() {
    static const WindowClass cls{typeid(T), detail::SimpleTypeName(typeid(T)),
                                 [](eng::GameObject* go) -> eng::Component* { return go->AddComponent<T>(); },
                                 [](eng::GameObject* go) -> eng::Component* { return go->GetComponent<T>(); }};
    return &cls;
  }
};

struct LayerInfo {
  eng::Ref<eng::GameObject> root;
  int baseOrder = 0;
};

// The registry and the life cycle, generic over the concrete manager.
template <typename TManager>
class BaseUIManager : public SceneSingleton<TManager> {
 public:
  using Callback = std::function<void()>;
  using WindowEvent = eng::Event<BaseWindow*>;
  using ListenerId = typename WindowEvent::HandlerId;

  BaseWindow* ShowWindow(const WindowClass* cls, bool animated, Callback callback, const WindowArgs* args);
  void HideWindow(const WindowClass* cls, bool animated, Callback callback, const WindowArgs* args);
  void HideAll(bool includeFixed);
  void DestroyWindow(const WindowClass* cls);
  void DestroyAll();
  void ResetWindow(const WindowClass* cls, const WindowArgs* args);
  BaseWindow* PreloadWindow(const WindowClass* cls);
  BaseWindow* GetLoadedWindow(const WindowClass* cls) const;
  // Empty when no window is shown.
  std::vector<BaseWindow*> GetShownWindows() const;
  bool IsShown(const WindowClass* cls) const;
  bool IsShownById(std::int32_t id) const;
  static std::int32_t GetWindowId(std::type_index type);
  static std::int32_t GetWindowId(const WindowClass* cls) { return cls ? GetWindowId(cls->type) : 0; }
  BaseWindow* TopWindow() { return GetTopWindow(); }
  BaseWindow* GetTopWindow();

  ListenerId AddShownListener(std::function<void(BaseWindow*)> fn) { return windowShown_.Add(std::move(fn)); }
  void RemoveShownListener(ListenerId id) { windowShown_.Remove(id); }
  ListenerId AddHiddenListener(std::function<void(BaseWindow*)> fn) { return windowHidden_.Add(std::move(fn)); }
  void RemoveHiddenListener(ListenerId id) { windowHidden_.Remove(id); }
  ListenerId AddDestroyedListener(std::function<void(BaseWindow*)> fn) { return windowDestroyed_.Add(std::move(fn)); }
  void RemoveDestroyedListener(ListenerId id) { windowDestroyed_.Remove(id); }

  virtual eng::GameObject* GetLayerRoot(UILayer layer) = 0;
  virtual int GetLayerBaseOrder(UILayer layer) const = 0;
  virtual std::shared_ptr<const eng::ObjectTemplate> LoadTemplate(const std::string& path);
  virtual void UnloadTemplate(const std::string& path);

  // The class's declared template path; none (logged) without one.
  static std::optional<std::string> GetTemplatePath(std::type_index type, const std::string& name);

 protected:
  void Update() override { TopWindowUpdate(); }
  void OnDestroy() override;
  virtual void ClearOnDestroy() {}
  void TopWindowUpdate();

  // Adopts a window found in the scene: initialised and attached, not shown.
  void AdoptWindow(BaseWindow* window, bool ready);
  void ReadyToShow(BaseWindow* window);

 private:
  struct Prepared {
    BaseWindow* window = nullptr;
    bool ok = false;
  };
  Prepared PrepareShow(const WindowClass* cls);
  BaseWindow* CreateWindow(const WindowClass* cls);
  void AttachToLayer(BaseWindow* window, bool keepTransform);
  void UpdateSortOrder(BaseWindow* window);
  void AddBackgroundMask(BaseWindow* window);
  void DestroyLoaded(BaseWindow* window);

  std::map<std::int32_t, eng::Ref<BaseWindow>> loadedWindows_;
  std::map<std::int32_t, eng::Ref<BaseWindow>> shownWindows_;
  WindowEvent windowShown_, windowHidden_, windowDestroyed_;
  bool topDirty_ = true;
  eng::Ref<BaseWindow> cachedTop_;
};

class UIManager : public BaseUIManager<UIManager> {
 public:
  eng::Ref<eng::GameObject> uiRoot;
  eng::Ref<eng::Canvas> rootCanvas;
  eng::Ref<eng::CanvasScaler> canvasScaler;
  eng::Ref<UICamera> uiCamera;

  eng::GameObject* GetLayerRoot(UILayer layer) override;
  int GetLayerBaseOrder(UILayer layer) const override;

  eng::Canvas* GetRootCanvas() const { return rootCanvas.Get(); }
  UICamera* GetUICamera() const { return uiCamera.Get(); }
  // The root canvas's pixel size divided by its scale factor; the screen
  // size in pixels without a root canvas.
  eng::Vec2 GetCanvasSize() const;
  // The canvas scaler's reference resolution, else the screen size.
  eng::Vec2 GetReferenceResolution() const;

  // Typed forms; a window that is not a T comes back as none.
  template <typename T>
  T* Get(bool showIfAbsent, bool showIfHidden) {
    BaseWindow* loaded = GetLoadedWindow(WindowClass::Of<T>());
    if (loaded && (loaded->IsShown() || !showIfHidden)) return dynamic_cast<T*>(loaded);
    if (!loaded && !showIfAbsent) return nullptr;
    return Show<T>(nullptr);
  }
  template <typename T>
  bool IsShownOf() const {
    return IsShown(WindowClass::Of<T>());
  }
  template <typename T>
  T* Preload() {
    return dynamic_cast<T*>(PreloadWindow(WindowClass::Of<T>()));
  }
  template <typename T>
  T* Show(const WindowArgs* args = nullptr) {
    return dynamic_cast<T*>(ShowWindow(WindowClass::Of<T>(), true, nullptr, args));
  }
  template <typename T>
  T* ShowAnimated(bool animated, const WindowArgs* args = nullptr) {
    return dynamic_cast<T*>(ShowWindow(WindowClass::Of<T>(), animated, nullptr, args));
  }
  template <typename T>
  T* ShowThen(Callback callback, const WindowArgs* args = nullptr) {
    return dynamic_cast<T*>(ShowWindow(WindowClass::Of<T>(), true, std::move(callback), args));
  }
  // Waits max(seconds, 0) of scaled time; the arguments are copied.
  template <typename T>
  void ShowDelayed(float seconds, std::shared_ptr<const WindowArgs> args = nullptr) {
    StartRoutine(ShowDelayedRoutine(WindowClass::Of<T>(), seconds, std::move(args)));
  }
  template <typename T>
  void Hide(bool animated = true, const WindowArgs* args = nullptr) {
    HideWindow(WindowClass::Of<T>(), animated, nullptr, args);
  }
  template <typename T>
  void HideThen(Callback callback, const WindowArgs* args = nullptr) {
    HideWindow(WindowClass::Of<T>(), true, std::move(callback), args);
  }
  template <typename T>
  void Close() {
    eng::Ref<UIManager> self(this);
    HideThen<T>([self] {
      if (UIManager* m = self.Get()) m->DestroyNextFrame<T>();
    });
  }
  template <typename T>
  void DestroyNextFrame() {
    StartRoutine(DestroyNextFrameRoutine(WindowClass::Of<T>()));
  }
  template <typename T>
  void Destroy() {
    DestroyWindow(WindowClass::Of<T>());
  }
  template <typename T>
  void Reset(const WindowArgs* args = nullptr) {
    ResetWindow(WindowClass::Of<T>(), args);
  }

  // Untyped forms.
  BaseWindow* ShowByType(const WindowClass* cls) { return cls ? ShowWindow(cls, true, nullptr, nullptr) : nullptr; }
  BaseWindow* ShowByTypeWithArgs(const WindowClass* cls, const WindowArgs* args) {
    return cls ? ShowWindow(cls, true, nullptr, args) : nullptr;
  }
  void HideByType(const WindowClass* cls) { HideWindow(cls, true, nullptr, nullptr); }
  void HideWindowObject(BaseWindow* window, bool animated, const WindowArgs* args);
  void HideWindowObjectThen(BaseWindow* window, Callback callback, const WindowArgs* args);
  void DestroyWindowObject(BaseWindow* window);
  void HideAllWindows(bool includeFixed) { HideAll(includeFixed); }
  void DestroyAllWindows() { DestroyAll(); }
  std::vector<BaseWindow*> GetShownWindowArray() const { return GetShownWindows(); }

  static const char* LayerName(UILayer layer);

 protected:
  void OnInit() override;
  void ClearOnDestroy() override { layers_.clear(); }

 private:
  bool FindUIRoot();
  void FindUICamera();
  void CreateLayerInfos();
  void AdoptSceneWindows();
  eng::Routine ShowDelayedRoutine(const WindowClass* cls, float seconds, std::shared_ptr<const WindowArgs> args);
  eng::Routine DestroyNextFrameRoutine(const WindowClass* cls);
  // The class of a live window, for the untyped forms.
  const WindowClass* ClassOf(BaseWindow* window);

  std::map<UILayer, LayerInfo> layers_;
  std::map<std::type_index, std::unique_ptr<WindowClass>> adoptedClasses_;
};

}  // namespace qv
