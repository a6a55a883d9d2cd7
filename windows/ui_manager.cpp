/*
 * Keeps the registry of loaded and shown windows and drives each window through its life cycle. A
 * show goes through PrepareShow, which finds or creates the window, numbers it within its layer
 * and adds its mask, and then through the window's own hooks; a hide leaves the object loaded for
 * reuse. Both maps share the id from GetWindowId, and changes to the shown map mark the cached top
 * window stale. UIManager supplies the scene side: OnInit has to find the root and fill the layer
 * table before a window can be parented.
 */
#include "windows/ui_manager.h"

#include <algorithm>
#include <array>

#include "core/resource_manager.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "presentation/ui_camera.h"

namespace qv {

namespace {

// The string names the layer's root object, such as PopupRoot, and the enum's numeric value
// becomes its base order in CreateLayerInfos. A layer left out of this table gets no root, so its
// windows stay unparented and unnumbered.
constexpr std::array<std::pair<UILayer, const char*>, 11> kLayers{{
    {UILayer::Bottom, "Bottom"},
    {UILayer::Fixed, "Fixed"},
    {UILayer::Normal, "Normal"},
    {UILayer::Normal2, "Normal2"},
    {UILayer::Popup, "Popup"},
    {UILayer::SpecialEffect, "SpecialEffect"},
    {UILayer::Popup2, "Popup2"},
    {UILayer::Top, "Top"},
    {UILayer::Top2, "Top2"},
    {UILayer::Top3, "Top3"},
    {UILayer::Debug, "Debug"},
}};

// typeid on the dereferenced pointer gives the runtime class rather than BaseWindow, so the
// pointer must not be null.
std::string ClassName(const BaseWindow* window) { return detail::SimpleTypeName(typeid(*window)); }

}  // namespace

// ---- BaseUIManager ----

template <typename TManager>
std::int32_t BaseUIManager<TManager>::GetWindowId(std::type_index type) {
  // Folds the high half of a 64-bit hash into the low half before narrowing, so both affect the
  // id: 0x0000000100000002 becomes 3. The cast to 64 bits keeps the shift by 32 valid where size_t
  // has only 32 bits.
  const std::size_t h = type.hash_code();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32)));
}

template <typename TManager>
std::shared_ptr<const eng::ObjectTemplate> BaseUIManager<TManager>::LoadTemplate(const std::string& path) {
  return ResourceManager::Load<eng::ObjectTemplate>(path);
}

template <typename TManager>
void BaseUIManager<TManager>::UnloadTemplate(const std::string& path) {
  ResourceManager::Unload(path);
}

template <typename TManager>
std::optional<std::string> BaseUIManager<TManager>::GetTemplatePath(std::type_index type, const std::string& name) {
  // With the attribute switched off nothing is logged here; CreateWindow reports the missing
  // template itself.
  if (!UIConfig::usePathAttribute) return std::nullopt;
  std::optional<std::string> path = AttributeUtil::GetAttributeString<UIResPathAttribute>(type);
  if (!path) eng::Log::Error("UIManager : {0} declares no UIResPathAttribute", name);
  return path;
}

template <typename TManager>
BaseWindow* BaseUIManager<TManager>::GetLoadedWindow(const WindowClass* cls) const {
  if (!cls) return nullptr;
  auto it = loadedWindows_.find(GetWindowId(cls));
  // An entry can outlive its window object; the reference then reads as null and the window counts
  // as not loaded.
  return it == loadedWindows_.end() ? nullptr : it->second.Get();
}

template <typename TManager>
bool BaseUIManager<TManager>::IsShownById(std::int32_t id) const {
  auto it = shownWindows_.find(id);
  return it != shownWindows_.end() && it->second;
}

template <typename TManager>
bool BaseUIManager<TManager>::IsShown(const WindowClass* cls) const {
  return cls && IsShownById(GetWindowId(cls));
}

template <typename TManager>
std::vector<BaseWindow*> BaseUIManager<TManager>::GetShownWindows() const {
  std::vector<BaseWindow*> out;
  // The result is in id order, which says nothing about how the windows are stacked.
  for (const auto& [id, w] : shownWindows_)
    if (w) out.push_back(w.Get());
  return out;
}

// Decides whether a show may go on. A window with ok false is already shown or busy and must be
// left as it is. A window with ok true has just been through ReadyToShow, so reopening a hidden
// one numbers it afresh.
template <typename TManager>
typename BaseUIManager<TManager>::Prepared BaseUIManager<TManager>::PrepareShow(const WindowClass* cls) {
  const std::int32_t id = GetWindowId(cls);
  if (shownWindows_.count(id)) return {GetLoadedWindow(cls), false};
  BaseWindow* window = GetLoadedWindow(cls);
  if (!window) {
    window = CreateWindow(cls);
    if (!window) {
      eng::Log::Error("CreateWindow() failed! window = {0}", cls->name);
      return {nullptr, false};
    }
    ReadyToShow(window);
    return {window, true};
  }
  if (window->IsBusy()) return {window, false};
  ReadyToShow(window);
  return {window, true};
}

template <typename TManager>
BaseWindow* BaseUIManager<TManager>::CreateWindow(const WindowClass* cls) {
  const std::optional<std::string> path = GetTemplatePath(cls->type, cls->name);
  std::shared_ptr<const eng::ObjectTemplate> prefab = path ? LoadTemplate(*path) : nullptr;
  if (!prefab) {
    eng::Log::Error("UIManager : no window template for {0} at '{1}'", cls->name, path.value_or(""));
    return nullptr;
  }
  eng::GameObject* go = prefab->Instantiate();
  if (!go) return nullptr;
  // The template may already carry the component, so adding one is only the fallback. Classes
  // built by ClassOf have neither function, which leaves the component null and ends in the branch
  // that destroys the instance.
  eng::Component* component = cls->get ? cls->get(go) : nullptr;
  if (!component && cls->add) component = cls->add(go);
  auto* window = dynamic_cast<BaseWindow*>(component);
  if (!window) {
    eng::DestroyImmediate(go);
    return nullptr;
  }
  window->InitWindow();
  AttachToLayer(window, false);
  return window;
}

// Parents the window under its layer root and registers it; without a root it keeps its present
// parent but is still registered. The key is the runtime type, which must equal the type in the
// WindowClass for later lookups to find it. A second window of the same type replaces the first
// entry.
template <typename TManager>
void BaseUIManager<TManager>::AttachToLayer(BaseWindow* window, bool keepTransform) {
  eng::GameObject* root = GetLayerRoot(window->GetConfig().layer);
  if (root) {
    window->GetTransform()->SetParent(root->GetTransform(), false);
    if (!keepTransform) {
      eng::Transform* t = window->GetTransform();
      t->SetLocalScale(eng::Vec3(1.0f));
      t->SetLocalPosition(eng::Vec3(0.0f));
      t->SetLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }
  loadedWindows_[GetWindowId(typeid(*window))] = window;
  window->NotifyAttached();
}

template <typename TManager>
void BaseUIManager<TManager>::ReadyToShow(BaseWindow* window) {
  UpdateSortOrder(window);
  AddBackgroundMask(window);
}

// Places the window one above the highest order among the active objects of its layer, but never
// below the layer's base. With 12 as the highest and a base of 4 it starts at 13; in an empty
// layer the scan gives -1, so the base wins.
template <typename TManager>
void BaseUIManager<TManager>::UpdateSortOrder(BaseWindow* window) {
  const UILayer layer = window->GetConfig().layer;
  eng::GameObject* root = GetLayerRoot(layer);
  if (!root) return;
  const int top = UIObjectUtil::GetMaxSortingOrder(root, false);
  const int order = std::max(top + 1, GetLayerBaseOrder(layer));
  if (order == window->GetSortingOrder()) return;
  // Nested canvases and targets take consecutive numbers: three of them starting at 13 use 13, 14
  // and 15, so the next window in the layer starts at 16.
  UIObjectUtil::SetSortingOrders(window->GetGameObject(), order);
  window->SetSortingOrder(order);
}

template <typename TManager>
void BaseUIManager<TManager>::AddBackgroundMask(BaseWindow* window) {
  const WindowConfig& config = window->GetConfig();
  if (window->HasBackgroundMask() || config.maskType == WindowMaskType::None) return;
  // The Normal mask is fully transparent; the remaining types use maskAlpha.
  const bool transparent = config.maskType == WindowMaskType::Normal;
  const UIObjectUtil::WindowBg bg =
      UIObjectUtil::CreateWindowBg(window->GetGameObject(), transparent, config.maskAlpha);
  if (!bg.object) {
    eng::Log::Error("AddColliderBgForWindow() failed! window = {0}", ClassName(window));
    return;
  }
  // Only a background made by this call is handed to the window; one found in its hierarchy is
  // not.
  if (bg.created) window->SetBackgroundMask(bg.object);
}

// If PrepareShow refuses, no hook, callback or listener runs. Otherwise DoPreShow comes before the
// activation, DoShow after it, and DoShowComplete at the end of the animation or, without one, at
// once.
template <typename TManager>
BaseWindow* BaseUIManager<TManager>::ShowWindow(const WindowClass* cls, bool animated, Callback callback,
                                                const WindowArgs* args) {
  if (!cls) return nullptr;
  const Prepared prepared = PrepareShow(cls);
  if (!prepared.ok || !prepared.window) return prepared.window;
  BaseWindow* window = prepared.window;
  window->DoPreShow(args);
  window->GetGameObject()->SetActive(true);
  window->DoShow(args);
  auto* animation = animated ? dynamic_cast<IWindowAnimation*>(window) : nullptr;
  if (animation) {
    // The arguments may not outlive the call; the completion gets none.
    eng::Ref<BaseWindow> self(window);
    // The animation may end after the window is destroyed; the reference then reads as null and
    // only the callback runs.
    animation->PlayShow(args, [self, callback] {
      if (BaseWindow* w = self.Get()) w->DoShowComplete(nullptr);
      if (callback) callback();
    });
  } else {
    window->DoShowComplete(args);
  }
  // Registered before the direct callback and the listeners, so both can already query the window
  // as shown; during DoPreShow and DoShow it is not yet listed. The listeners do not wait for an
  // animation to end.
  shownWindows_[GetWindowId(cls)] = window;
  topDirty_ = true;
  if (!animation && callback) callback();
  windowShown_.Invoke(window);
  return window;
}

template <typename TManager>
void BaseUIManager<TManager>::HideWindow(const WindowClass* cls, bool animated, Callback callback,
                                         const WindowArgs* args) {
  if (!cls) return;
  const std::int32_t id = GetWindowId(cls);
  auto it = shownWindows_.find(id);
  if (it == shownWindows_.end()) return;
  BaseWindow* window = GetLoadedWindow(cls);
  // A busy window stays shown, and the callback is not called.
  if (!window || window->IsBusy()) return;
  window->DoPreHide(args);
  auto* animation = animated ? dynamic_cast<IWindowAnimation*>(window) : nullptr;
  if (animation) {
    eng::Ref<BaseWindow> self(window);
    // DoHide, the deactivation and DoHidden wait for the animation, since an inactive object could
    // not be seen playing it.
    animation->PlayHide(args, [self, callback] {
      if (BaseWindow* w = self.Get()) {
        w->DoHide(nullptr);
        w->GetGameObject()->SetActive(false);
        w->DoHidden(nullptr);
      }
      if (callback) callback();
    });
  } else {
    window->DoHide(args);
    window->GetGameObject()->SetActive(false);
    window->DoHidden(args);
  }
  // The window leaves the shown map even if its hide animation is still running, so another window
  // can become top right away. Erasing by id works even if a hook has already changed the map.
  shownWindows_.erase(id);
  topDirty_ = true;
  if (!animation && callback) callback();
  windowHidden_.Invoke(window);
}

// Hides without animations and without calling the hidden listeners. Windows on the Fixed layer
// stay unless includeFixed is set, and entries whose object is gone are dropped as well.
template <typename TManager>
void BaseUIManager<TManager>::HideAll(bool includeFixed) {
  std::vector<std::int32_t> handled;
  for (const auto& [id, ref] : shownWindows_) {
    BaseWindow* window = ref.Get();
    if (!window) {
      handled.push_back(id);
      continue;
    }
    if (window->GetConfig().layer == UILayer::Fixed && !includeFixed) continue;
    window->DoPreHide(nullptr);
    window->DoHide(nullptr);
    window->GetGameObject()->SetActive(false);
    window->DoHidden(nullptr);
    handled.push_back(id);
  }
  // Erasing inside the loop above would invalidate the iterator it stands on.
  for (std::int32_t id : handled) shownWindows_.erase(id);
  topDirty_ = true;
}

// Callers remove the registry entries first, so the destroyed listeners get a window that is still
// alive but no longer counts as loaded.
template <typename TManager>
void BaseUIManager<TManager>::DestroyLoaded(BaseWindow* window) {
  if (window->GetConfig().unloadTemplateOnDestroy)
    if (auto path = GetTemplatePath(typeid(*window), ClassName(window))) UnloadTemplate(*path);
  windowDestroyed_.Invoke(window);
  // Detaching takes the window out of the layer at once, so the next sort order is not computed
  // from an object that is being destroyed.
  window->GetTransform()->SetParent(nullptr, false);
  eng::Destroy(window->GetGameObject());
}

template <typename TManager>
void BaseUIManager<TManager>::DestroyWindow(const WindowClass* cls) {
  if (!cls) return;
  BaseWindow* window = GetLoadedWindow(cls);
  if (!window) {
    eng::Log::Info("the window is not exist, can't destroy it! window = {0}", cls->name);
    return;
  }
  const std::int32_t id = GetWindowId(cls);
  // No hide hook or hidden listener runs on this path; a caller that needs them hides first, as
  // Close does.
  shownWindows_.erase(id);
  loadedWindows_.erase(id);
  topDirty_ = true;
  DestroyLoaded(window);
}

template <typename TManager>
void BaseUIManager<TManager>::DestroyAll() {
  if (loadedWindows_.empty()) return;
  std::vector<std::int32_t> ids;
  // References rather than raw pointers, because a listener called for one window may destroy
  // another; that one then reads as null and is skipped.
  std::vector<eng::Ref<BaseWindow>> doomed;
  for (const auto& [id, ref] : loadedWindows_) {
    BaseWindow* window = ref.Get();
    if (!window) {
      ids.push_back(id);
    } else if (!window->GetConfig().keepOnDestroyAll) {
      ids.push_back(id);
      doomed.push_back(ref);
    }
  }
  for (std::int32_t id : ids) {
    loadedWindows_.erase(id);
    shownWindows_.erase(id);
  }
  topDirty_ = true;
  for (const auto& ref : doomed)
    if (BaseWindow* w = ref.Get()) DestroyLoaded(w);
}

template <typename TManager>
void BaseUIManager<TManager>::ResetWindow(const WindowClass* cls, const WindowArgs* args) {
  if (!cls) return;
  BaseWindow* window = GetLoadedWindow(cls);
  if (!window) {
    eng::Log::Info("the window is not exist, can't reset it! window = {0}", cls->name);
    return;
  }
  window->DoReset(args);
}

// Does the preparation of a show without its hooks and leaves the window inactive. If it is
// already shown or busy, ok is false and it stays active.
template <typename TManager>
BaseWindow* BaseUIManager<TManager>::PreloadWindow(const WindowClass* cls) {
  if (!cls) return nullptr;
  const Prepared prepared = PrepareShow(cls);
  if (prepared.ok && prepared.window) prepared.window->GetGameObject()->SetActive(false);
  return prepared.window;
}

// Rescans only after a change to the shown windows. Orders 5, 9 and 7, where the 9 may not be on
// top, give the 7; on a tie the lower id wins because the comparison is strict.
template <typename TManager>
BaseWindow* BaseUIManager<TManager>::GetTopWindow() {
  if (!topDirty_) return cachedTop_.Get();
  BaseWindow* top = nullptr;
  for (const auto& [id, ref] : shownWindows_) {
    BaseWindow* w = ref.Get();
    if (!w || !w->GetConfig().canBeTop) continue;
    if (!top || w->GetSortingOrder() > top->GetSortingOrder()) top = w;
  }
  cachedTop_ = top;
  topDirty_ = false;
  return top;
}

template <typename TManager>
void BaseUIManager<TManager>::TopWindowUpdate() {
  if (BaseWindow* top = GetTopWindow()) top->TopWindowTick();
}

template <typename TManager>
void BaseUIManager<TManager>::AdoptWindow(BaseWindow* window, bool ready) {
  window->InitWindow();
  AttachToLayer(window, true);
  if (ready) ReadyToShow(window);
}

// Only forgets the windows: no window hook or destroyed listener runs here.
template <typename TManager>
void BaseUIManager<TManager>::OnDestroy() {
  ClearOnDestroy();
  SceneSingleton<TManager>::OnDestroy();
  loadedWindows_.clear();
  shownWindows_.clear();
  cachedTop_ = nullptr;
  topDirty_ = true;
}

// The member bodies are in this source file, so other files can link only against the
// instantiation made here; another manager type needs its own line.
template class BaseUIManager<UIManager>;

// ---- UIManager ----

const char* UIManager::LayerName(UILayer layer) {
  for (const auto& [value, name] : kLayers)
    if (value == layer) return name;
  return nullptr;
}

eng::Vec2 UIManager::GetCanvasSize() const {
  eng::Canvas* canvas = rootCanvas.Get();
  if (!canvas) return eng::Renderer::Instance().ScreenSize();
  const eng::Rect pixels = canvas->PixelRect();
  const float scale = canvas->ScaleFactor();
  // Guards the division. With a scale of 1.5, 1920 by 1080 pixels give 1280 by 720.
  if (scale <= 0.0f) return pixels.Size();
  return {pixels.width / scale, pixels.height / scale};
}

eng::Vec2 UIManager::GetReferenceResolution() const {
  if (eng::CanvasScaler* scaler = canvasScaler.Get()) return scaler->referenceResolution;
  return eng::Renderer::Instance().ScreenSize();
}

int UIManager::GetLayerBaseOrder(UILayer layer) const {
  auto it = layers_.find(layer);
  return it == layers_.end() ? 1 : it->second.baseOrder;
}

eng::GameObject* UIManager::GetLayerRoot(UILayer layer) {
  auto it = layers_.find(layer);
  if (it == layers_.end()) return nullptr;
  // Roots are made on first use, and made again if the earlier object has been destroyed.
  // LayerName cannot return null here, since layers_ is filled from the same table.
  if (!it->second.root) {
    eng::Canvas* canvas = rootCanvas.Get();
    if (!canvas) return nullptr;
    eng::GameObject* root =
        eng::GameObject::CreateWithTransform<eng::RectTransform>(std::string(LayerName(layer)) + "Root");
    UIObjectUtil::AttachChild(canvas->GetTransform(), root->GetTransform(), true, true);
    UIObjectUtil::StretchToParent(static_cast<eng::RectTransform*>(root->GetTransform()));
    it->second.root = root;
  }
  return it->second.root.Get();
}

// Tries the root already set, then the object by name, then the parent of a root canvas, and last
// the template. Fails unless both a root and a canvas are found; the scaler may be missing.
bool UIManager::FindUIRoot() {
  if (!uiRoot) uiRoot = eng::FindGameObject("UI Root");
  if (!uiRoot) {
    for (eng::Canvas* canvas : eng::FindObjectsOfType<eng::Canvas>()) {
      if (!canvas->IsRootCanvas()) continue;
      const auto& ignored = UIConfig::ignoredCanvasTags;
      if (std::find(ignored.begin(), ignored.end(), canvas->GetGameObject()->GetName()) != ignored.end()) continue;
      eng::Transform* parent = canvas->GetTransform()->GetParent();
      // The canvas is later looked for among the root's direct children, so one without a parent
      // cannot serve.
      if (!parent) {
        eng::Log::Warn("UIManager : the root canvas '{0}' has no parent to serve as the UI root",
                       canvas->GetGameObject()->GetName());
        continue;
      }
      uiRoot = parent->GetGameObject();
      break;
    }
  }
  if (!uiRoot) {
    if (std::shared_ptr<const eng::ObjectTemplate> prefab = LoadTemplate(UIConfig::UIRootPath)) {
      eng::GameObject* instance = prefab->Instantiate();
      if (instance) {
        instance->SetName("UI Root");
        uiRoot = instance;
      }
    }
  }
  if (!uiRoot) {
    eng::Log::Error("UIManager : Can not find UIRoot!");
    return false;
  }
  eng::Transform* root = uiRoot->GetTransform();
  if (!rootCanvas) {
    for (int i = 0; i < root->GetChildCount(); ++i) {
      if (auto* canvas = root->GetChild(i)->GetGameObject()->GetComponent<eng::Canvas>()) {
        rootCanvas = canvas;
        break;
      }
    }
  }
  if (!rootCanvas) {
    eng::Log::Error("UIManager : Can not find Canvas Root!");
    return false;
  }
  canvasScaler = rootCanvas->GetGameObject()->GetComponent<eng::CanvasScaler>();
  return true;
}

// Needs uiRoot to be set. The child with the expected name is preferred, then the first direct
// child with the component; uiCamera is left unchanged if neither exists.
void UIManager::FindUICamera() {
  eng::Transform* root = uiRoot->GetTransform();
  if (eng::Transform* t = root->Find("UICamera"))
    if (auto* marker = t->GetGameObject()->GetComponent<UICamera>()) {
      uiCamera = marker;
      return;
    }
  for (int i = 0; i < root->GetChildCount(); ++i)
    if (auto* marker = root->GetChild(i)->GetGameObject()->GetComponent<UICamera>()) {
      uiCamera = marker;
      return;
    }
}

void UIManager::CreateLayerInfos() {
  layers_.clear();
  for (const auto& [value, name] : kLayers) layers_[value] = LayerInfo{nullptr, static_cast<int>(value)};
}

void UIManager::AdoptSceneWindows() {
  if (!rootCanvas) return;
  std::vector<BaseWindow*> found;
  // Inactive windows are adopted too, but only active ones are numbered and masked. The list is
  // complete before adoption starts to reparent its members.
  uiRoot->GetComponentsInChildren<BaseWindow>(found, true);
  for (BaseWindow* window : found) AdoptWindow(window, window->GetGameObject()->ActiveSelf());
}

// The layer table has to exist before scene windows are adopted, because attaching looks up their
// layer. If no root is found the table stays empty and GetLayerRoot returns null.
void UIManager::OnInit() {
  if (!FindUIRoot()) return;
  FindUICamera();
  CreateLayerInfos();
  AdoptSceneWindows();
  eng::DontDestroyOnLoad(uiRoot.Get());
}

// Builds one descriptor per runtime type and reuses it. Its type gives the same id as
// WindowClass::Of, so hide and destroy find the same entry. The unique_ptr keeps the returned
// address stable as the map grows.
const WindowClass* UIManager::ClassOf(BaseWindow* window) {
  const std::type_index type(typeid(*window));
  auto& slot = adoptedClasses_[type];
  if (!slot) slot = std::make_unique<WindowClass>(WindowClass{type, ClassName(window), nullptr, nullptr});
  return slot.get();
}

void UIManager::HideWindowObject(BaseWindow* window, bool animated, const WindowArgs* args) {
  if (window) HideWindow(ClassOf(window), animated, nullptr, args);
}

void UIManager::HideWindowObjectThen(BaseWindow* window, Callback callback, const WindowArgs* args) {
  if (window) HideWindow(ClassOf(window), true, std::move(callback), args);
}

void UIManager::DestroyWindowObject(BaseWindow* window) {
  if (window) DestroyWindow(ClassOf(window));
}

eng::Routine UIManager::ShowDelayedRoutine(const WindowClass* cls, float seconds,
                                           std::shared_ptr<const WindowArgs> args) {
  // The coroutine holds its own shared_ptr, so the arguments stay alive through the wait. A
  // negative delay counts as zero.
  co_await eng::WaitSeconds{std::max(seconds, 0.0f)};
  ShowWindow(cls, true, nullptr, args.get());
}

eng::Routine UIManager::DestroyNextFrameRoutine(const WindowClass* cls) {
  // The wait lets Close request this from inside a hide callback without destroying the window
  // while that hide is still running.
  co_await eng::NextFrame{};
  DestroyWindow(cls);
}

}  // namespace qv
