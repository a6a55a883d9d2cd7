/*
 * Carries a window through its life cycle on behalf of the UI manager. Each Do* step runs the
 * window's own hook first and then the same hook on the sub-components, which exist in the list
 * only after InitWindow has run. The busy flag goes up in DoPreShow and DoPreHide and comes down
 * in DoShowComplete and DoHidden, and button and mask clicks are dropped while it is up. Hide and
 * close requests go back to the manager, which drives the steps. Tweens and delayed calls run as
 * routines that hold engine references, so they can outlast the objects they act on.
 */
#include "windows/base_window.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "presentation/menu_widgets.h"
#include "windows/ui_manager.h"
#include "windows/ui_pool_set.h"

namespace qv {

// ---- WindowArgs ----

WindowArgs::WindowArgs(std::string name, std::any value, const std::map<std::string, std::any>& params)
    : name_(std::move(name)), value_(std::move(value)) {
  // Going through Set drops empty keys, and leaves params_ null when no entry is kept.
  for (const auto& [key, v] : params) Set(key, v);
}

const std::any* WindowArgs::Get(const std::string& key) const {
  if (key.empty() || !params_) return nullptr;
  auto it = params_->find(key);
  // The pointer leads into the map itself, so it holds until the entry is removed or these
  // arguments are destroyed.
  return it == params_->end() ? nullptr : &it->second;
}

void WindowArgs::Set(const std::string& key, std::any value) {
  if (key.empty()) return;
  // The map is allocated on the first entry and kept afterwards: once the last parameter is
  // removed, ParamsOrNull gives an empty map, not null.
  if (!params_) params_ = std::make_unique<std::map<std::string, std::any>>();
  (*params_)[key] = std::move(value);
}

bool WindowArgs::ContainsParam(const std::string& key) const { return params_ && params_->count(key) > 0; }

void WindowArgs::RemoveParam(const std::string& key) {
  if (params_) params_->erase(key);
}

void WindowArgs::SetCallback(const std::string& name, Callback callback) {
  // An empty callback does not clear an earlier one of the same name; RemoveCallback does that. A
  // stored callback can therefore be called without a check.
  if (name.empty() || !callback) return;
  if (!callbacks_) callbacks_ = std::make_unique<std::map<std::string, Callback>>();
  (*callbacks_)[name] = std::move(callback);
}

WindowArgs::Callback WindowArgs::GetCallback(const std::string& name) const {
  if (!callbacks_) return nullptr;
  auto it = callbacks_->find(name);
  return it == callbacks_->end() ? nullptr : it->second;
}

bool WindowArgs::ContainsCallback(const std::string& name) const { return callbacks_ && callbacks_->count(name) > 0; }

void WindowArgs::RemoveCallback(const std::string& name) {
  if (callbacks_) callbacks_->erase(name);
}

const std::map<std::string, std::any>& WindowArgs::Params() const {
  static const std::map<std::string, std::any> kEmpty;
  return params_ ? *params_ : kEmpty;
}

// ---- WindowListener ----

BaseWindow* WindowListener::GetWindow() const { return static_cast<BaseWindow*>(window_.Get()); }
// window_ is a plain component reference, but it is only ever set here from a BaseWindow, which is
// what makes the static_cast in GetWindow valid.
void WindowListener::SetWindow(BaseWindow* window) { window_ = window; }

// ---- BaseWindowComponent ----

void BaseWindowComponent::EnsureCanvasAndRaycaster() {
  if (!canvas_) {
    canvas_ = GetComponent<eng::Canvas>();
    if (!canvas_)
      eng::Log::Warn("{0} : the window's template needs a Canvas with overridden sorting on its root",
                     detail::SimpleTypeName(typeid(*this)));
  }
  // Without a canvas no raycaster is added. Both lookups are repeated on a later call as long as
  // their reference is empty.
  if (canvas_ && !raycaster_) {
    raycaster_ = GetComponent<eng::GraphicRaycaster>();
    if (!raycaster_) {
      auto* added = GetGameObject()->AddComponent<eng::GraphicRaycaster>();
      added->ignoreReversedGraphics = true;
      raycaster_ = added;
    }
  }
}

// ---- BaseUITween ----

namespace {

// Parameters are taken by value because the routine runs on after its caller returns. With a
// duration of 0.5 the speed is 2, so two frames of 0.1 s bring progress to 0.4, and a move from 0
// to 100 stands at 40.
eng::Routine TweenRoutine(eng::Ref<eng::Transform> target, TweenTarget kind, eng::Vec3 from, eng::Vec3 to,
                          float duration, std::function<void()> completion,
                          std::shared_ptr<eng::AnimationCurve> curve) {
  if (!target) {
    // A missing target still completes, so a caller waiting for the end is not left hanging.
    if (completion) completion();
    co_return;
  }
  // Keeps the division below valid for a zero or negative duration; such a tween ends on the first
  // later frame longer than 0.1 ms.
  duration = std::max(duration, 0.0001f);
  const float speed = 1.0f / duration;
  float progress = 0.0f;
  BaseUITween::ApplyTweenValue(kind, target.Get(), from);
  while (true) {
    co_await eng::NextFrame{};
    progress += eng::Time::DeltaTime() * speed;
    // A curve needs a Length above 1 to be used, otherwise the motion is linear. The curve's
    // result is not clamped, so it may overshoot the end value on the way.
    const float factor = curve && curve->Length() > 1 ? curve->Evaluate(progress) : std::clamp(progress, 0.0f, 1.0f);
    if (progress < 1.0f) {
      BaseUITween::ApplyTweenValue(kind, target.Get(), from + (to - from) * factor);
      continue;
    }
    // The last step writes the exact end value, whatever the curve gives there.
    BaseUITween::ApplyTweenValue(kind, target.Get(), to);
    if (completion) completion();
    co_return;
  }
}

eng::Routine DelayedCallRoutine(float seconds, bool waitEndOfFrame, std::function<void()> action,
                                eng::Ref<eng::Component> window) {
  co_await eng::WaitSeconds{std::max(seconds, 0.0f)};
  // The engine has no end-of-frame wait for routines: the next frame's turn
  // comes after everything of this one.
  if (waitEndOfFrame) co_await eng::NextFrame{};
  // The host may be the manager, which can outlive the window, so the window is checked again
  // after the wait and the action is dropped if it is gone.
  if (action && window) action();
}

eng::Routine NextFrameCallRoutine(std::function<void()> action, eng::Ref<eng::Component> window) {
  co_await eng::NextFrame{};
  if (action && window) action();
}

}  // namespace

void BaseUITween::ApplyTweenValue(TweenTarget kind, eng::Transform* target, eng::Vec3 value) {
  if (!target) return;
  if (kind == TweenTarget::Scale)
    target->SetLocalScale(value);
  else
    target->SetLocalPosition(value);
}

void BaseUITween::StartTween(TweenTarget kind, eng::Transform* target, eng::Vec3 from, eng::Vec3 to, float duration,
                             Action completion, const eng::AnimationCurve* curve) {
  // The caller's curve need only live for this call: the routine shares ownership of a copy.
  std::shared_ptr<eng::AnimationCurve> copy = curve ? std::make_shared<eng::AnimationCurve>(*curve) : nullptr;
  StartRoutine(TweenRoutine(target, kind, from, to, duration, std::move(completion), std::move(copy)));
}

void BaseUITween::TweenLocalPosition(eng::Transform* target, eng::Vec3 from, eng::Vec3 to, float duration,
                                     Action completion, const eng::AnimationCurve* curve) {
  StartTween(TweenTarget::Position, target, from, to, duration, std::move(completion), curve);
}

void BaseUITween::TweenLocalScale(eng::Transform* target, eng::Vec3 from, eng::Vec3 to, float duration,
                                  Action completion, const eng::AnimationCurve* curve) {
  StartTween(TweenTarget::Scale, target, from, to, duration, std::move(completion), curve);
}

void BaseUITween::DelayCallEx(float seconds, bool hostOnSelf, bool waitEndOfFrame, Action action) {
  if (!action) return;
  // Hosting on the window ties the routine to it; otherwise the manager runs it. Either way the
  // window is passed along for the final check.
  eng::Behaviour* host = hostOnSelf ? static_cast<eng::Behaviour*>(this) : UIManager::GetInstance();
  if (!host) return;
  host->StartRoutine(DelayedCallRoutine(seconds, waitEndOfFrame, std::move(action), this));
}

void BaseUITween::CallNextFrame(Action action) {
  UIManager* host = UIManager::GetInstance();
  if (!host) return;
  host->StartRoutine(NextFrameCallRoutine(std::move(action), this));
}

// ---- BaseWindow ----

BaseWindow::~BaseWindow() = default;

bool BaseWindow::HasBackgroundMask() const { return static_cast<bool>(backgroundMask_); }

// Builds a new list on each call. References that have gone empty fail the cast and are left out.
std::vector<IWindowComponent*> BaseWindow::Components() const {
  std::vector<IWindowComponent*> out;
  for (const auto& ref : components_)
    if (auto* c = dynamic_cast<IWindowComponent*>(ref.Get())) out.push_back(c);
  return out;
}

void BaseWindow::Awake() { OnWindowWake(); }

void BaseWindow::Start() {
  // Buttons are collected once, before OnFirstFrame, so those created there or later do not reach
  // OnButtonClick by themselves.
  HookButtons();
  OnFirstFrame();
}

void BaseWindow::Update() { OnFrame(); }
void BaseWindow::LateUpdate() { OnLateFrame(); }
void BaseWindow::OnDestroy() { OnWindowDestroyed(); }

// The order matters: components are collected first, so ones added in OnInit are not in the list,
// and the config is filled before OnInit can read it. Each component gets its window before its
// own OnInit, so GetWindow works there.
void BaseWindow::InitWindow() {
  sortingOrder_ = 1;
  EnsureCanvasAndRaycaster();
  components_.clear();
  std::vector<eng::Component*> all;
  GetGameObject()->GetComponentsInChildren<eng::Component>(all, true);
  for (eng::Component* c : all)
    if (dynamic_cast<IWindowComponent*>(c)) components_.emplace_back(c);
  InitConfig(config_);
  OnInit();
  for (IWindowComponent* c : Components()) {
    c->SetWindow(this);
    c->OnInit();
  }
}

void BaseWindow::NotifyAttached() {
  OnAttached();
  for (IWindowComponent* c : Components()) c->OnAttached();
}

void BaseWindow::DoPreShow(const WindowArgs* args) {
  OnPreShow(args);
  for (IWindowComponent* c : Components()) c->OnPreShow(args);
  // The flags change after the hooks, so on a first show IsShown is still false inside OnPreShow.
  isShown_ = true;
  isBusy_ = true;
}

void BaseWindow::DoShow(const WindowArgs* args) {
  OnShow(args);
  for (IWindowComponent* c : Components()) c->OnShow(args);
}

void BaseWindow::DoShowComplete(const WindowArgs* args) {
  // Cleared before the hooks, so code in OnShowComplete already sees an idle window.
  isBusy_ = false;
  OnShowComplete(args);
  for (IWindowComponent* c : Components()) c->OnShowComplete(args);
}

void BaseWindow::DoPreHide(const WindowArgs* args) {
  OnPreHide(args);
  for (IWindowComponent* c : Components()) c->OnPreHide(args);
  isBusy_ = true;
}

void BaseWindow::DoHide(const WindowArgs* args) {
  OnHide(args);
  for (IWindowComponent* c : Components()) c->OnHide(args);
}

void BaseWindow::DoHidden(const WindowArgs* args) {
  // Both flags drop first, so OnHidden hooks see the window as hidden and idle.
  isShown_ = false;
  isBusy_ = false;
  OnHidden(args);
  for (IWindowComponent* c : Components()) c->OnHidden(args);
}

void BaseWindow::DoReset(const WindowArgs* args) {
  OnReset(args);
  for (IWindowComponent* c : Components()) c->OnReset(args);
}

void BaseWindow::TopWindowTick() {
  // Escape comes before the per-frame hook and, unlike clicks, is not held back by the busy flag.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) OnEscape();
  OnTopUpdate();
}

void BaseWindow::HookButtons() {
  std::vector<eng::Button*> buttons;
  GetGameObject()->GetComponentsInChildren<eng::Button>(buttons, true);
  // The handlers capture references instead of raw pointers, since a button's click list may
  // outlive the window.
  eng::Ref<BaseWindow> self(this);
  for (eng::Button* b : buttons) {
    eng::Ref<eng::GameObject> go(b->GetGameObject());
    b->onClick.Add([self, go] {
      if (BaseWindow* w = self.Get()) w->ClickButton(go.Get());
    });
  }
}

void BaseWindow::ClickButton(eng::GameObject* button) {
  if (!isBusy_) OnButtonClick(button);
}

void BaseWindow::SetBackgroundMask(eng::GameObject* mask) {
  if (!mask) return;
  // The previous mask image goes before the new one is stored; a null mask returns earlier and
  // leaves the current one in place.
  RemoveBackgroundMask();
  backgroundMask_ = mask->GetComponent<eng::Image>();
  eng::Ref<BaseWindow> self(this);
  UIEventListener::GetOrAdd(mask)->onClick = [self](eng::GameObject*, eng::PointerEventData&) {
    if (BaseWindow* w = self.Get()) w->OnMaskClicked();
  };
  OnBackgroundCreated(mask);
}

void BaseWindow::RemoveBackgroundMask() {
  // Destroys only the Image component, not the object that carries it.
  if (eng::Image* image = backgroundMask_.Get()) eng::Destroy(image);
  backgroundMask_ = nullptr;
}

void BaseWindow::OnMaskClicked() {
  if (!isBusy_) OnBackgroundClick();
}

void BaseWindow::Hide(bool animated) {
  if (UIManager* m = UIManager::PeekInstance()) m->HideWindowObject(this, animated, nullptr);
}

void BaseWindow::HideThen(std::function<void()> callback) {
  if (UIManager* m = UIManager::PeekInstance()) m->HideWindowObjectThen(this, std::move(callback), nullptr);
}

void BaseWindow::DestroySelf() {
  if (UIManager* m = UIManager::PeekInstance()) m->DestroyWindowObject(this);
}

void BaseWindow::Close(bool animated) {
  UIManager* m = UIManager::PeekInstance();
  if (!m) return;
  // Without animation the window is destroyed directly, skipping the hide request. With it,
  // destruction waits for the hide callback, which checks that the window still exists.
  if (!animated) {
    m->DestroyWindowObject(this);
    return;
  }
  eng::Ref<BaseWindow> self(this);
  m->HideWindowObjectThen(
      this,
      [self] {
        if (BaseWindow* w = self.Get()) w->DestroySelf();
      },
      nullptr);
}

UIPoolSet* BaseWindow::GetPoolSet() {
  // Created on first use, rooted at the window's transform and owned by the window; callers must
  // not delete it.
  if (!poolSet_) poolSet_ = std::make_unique<UIPoolSet>(GetTransform());
  return poolSet_.get();
}

}  // namespace qv
