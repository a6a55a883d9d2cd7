/*
 * Follows one finger and reports it through events, and also holds a screen-fit scale and a
 * delayed call. Each LateUpdate first advances the tracking state, then raises begin or stay from
 * it; the end event comes from inside TrackTouch, while the finger's data is still in place.
 */
#include "core/touch_detector.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/ui/event_system.h"

namespace qv {

TouchInfo::TouchInfo(eng::Vec2 current, eng::Vec2 previous, bool isFirst, eng::Vec2 first)
    : currentPoint(current), previousPoint(previous), isFirstPoint(isFirst), firstPoint(first) {
  const eng::Vec2 d = current - previous;
  isMoved = !isFirst && (d.x * d.x + d.y * d.y) > 0.001f;
}

TouchDetector* TouchDetector::Create() {
  if (TouchDetector* d = instance_.Get(); d && !d->IsDestroying()) return d;
  eng::GameObject* go = eng::GameObject::Create("[TouchDetector]");
  TouchDetector* d = go->AddComponent<TouchDetector>();
  instance_ = d;
  go->SetHiddenInHierarchy(true);
  eng::DontDestroyOnLoad(go);
  return d;
}

bool TouchDetector::GetTouchInfo(TouchInfo& info) const {
  if (!tracking_) {
    info = TouchInfo();
    return false;
  }
  info = CurrentInfo();
  return true;
}

TouchInfo TouchDetector::CurrentInfo() const { return TouchInfo(currentPoint_, previousPoint_, first_, firstPoint_); }

bool TouchDetector::FindBeganTouch(eng::Touch& out) const {
  eng::EventSystem* events = eng::EventSystem::current();
  for (const eng::Touch& t : eng::Input::Touches()) {
    if (t.phase != eng::TouchPhase::Began) continue;
    if (ignoredOnUI && events && events->IsPointerOverGameObject(t.fingerId)) continue;
    out = t;
    return true;
  }
  return false;
}

void TouchDetector::TrackTouch() {
  if (tracking_) {
    // Starts as true so that a finger no longer in the touch list counts as lifted.
    bool ended = true;
    for (const eng::Touch& t : eng::Input::Touches())
      if (t.fingerId == touch_.fingerId) {
        touch_ = t;
        ended = !(t.phase == eng::TouchPhase::Began || t.phase == eng::TouchPhase::Moved ||
                  t.phase == eng::TouchPhase::Stationary);
        break;
      }
    if (!ended) {
      first_ = false;
      previousPoint_ = currentPoint_;
      currentPoint_ = touch_.position;
      return;
    }
    // Must run before tracking_ is cleared, because RaiseEnd does nothing without a tracked
    // finger. Control then falls through, so another finger can be taken in the same frame.
    RaiseEnd();
    tracking_ = false;
    currentPoint_ = eng::Vec2(0.0f);
  }
  eng::Touch began;
  if (FindBeganTouch(began)) {
    touch_ = began;
    tracking_ = true;
    first_ = true;
    firstPoint_ = previousPoint_ = currentPoint_ = began.position;
  }
}

void TouchDetector::RaiseEnd() {
  // ending_ stops a listener that leads back here from raising the event again.
  if (onTouchEnd.Empty() || ending_ || !tracking_) return;
  ending_ = true;
  onTouchEnd.Invoke(CurrentInfo());
  ending_ = false;
}

void TouchDetector::LateUpdate() {
  TrackTouch();
  // Tested after TrackTouch, so GetTouchInfo stays current even with no listeners.
  if ((onTouchBegin.Empty() && onTouchStay.Empty()) || !tracking_) return;
  const TouchInfo info = CurrentInfo();
  if (info.isFirstPoint)
    onTouchBegin.Invoke(info);
  else
    onTouchStay.Invoke(info);
}

void TouchDetector::OnDisable() {
  tracking_ = false;
  currentPoint_ = eng::Vec2(0.0f);
}

void TouchDetector::OnDestroy() {
  onTouchBegin.Clear();
  onTouchStay.Clear();
  onTouchEnd.Clear();
}

void ScreenAdaptScaler::Apply() {
  const float w = static_cast<float>(eng::Application::ScreenWidth());
  const float h = static_cast<float>(std::max(eng::Application::ScreenHeight(), 1));
  const float screenAspect = w / h;
  const float designAspect = static_cast<float>(designWidth) / static_cast<float>(std::max(designHeight, 1));
  // With a 1920x1080 design, a 1440x1080 screen gives 1.333 / 1.778 = 0.75; wider screens stay at
  // 1.
  const float s = screenAspect > designAspect ? 1.0f : screenAspect / designAspect;
  GetTransform()->SetLocalScale(eng::Vec3(s));
}

void TweenPlayer::DelayCall(float seconds, std::function<void()> action) {
  // The lambda captures nothing and takes parameters instead: those are copied into the coroutine,
  // while captures would die with the temporary lambda before the wait ends.
  StartRoutine([](float s, std::function<void()> a) -> eng::Routine {
    co_await eng::WaitSeconds{s};
    if (a) a();
  }(seconds, std::move(action)));
}

}  // namespace qv
