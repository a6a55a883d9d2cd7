#pragma once
// Small framework components that act only when a scene or template carries
// them: TouchDetector follows one finger and reports its start, movement and
// end; ScreenAdaptScaler shrinks its object on screens narrower than a design
// aspect; PathMark holds path nodes; TweenPlayer is the base of components
// that play an animation with a completion callback; ScreenCaptureTool holds
// a capture request; EmptyBehaviour and EmptyBehaviour2 hold nothing.

#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/math_types.h"

namespace qv {

struct TouchInfo {
  eng::Vec2 currentPoint{0.0f};
  eng::Vec2 previousPoint{0.0f};
  bool isFirstPoint = false;  // the finger touched down this frame
  eng::Vec2 firstPoint{0.0f};
  bool isMoved = false;

  TouchInfo() = default;
  // Moved: not the first point, and more than 0.001 squared pixels away.
  TouchInfo(eng::Vec2 current, eng::Vec2 previous, bool isFirst, eng::Vec2 first);
};

using TouchDelegate = eng::Event<const TouchInfo&>;

class TouchDetector : public eng::Behaviour {
 public:
  // A touch that begins over a UI element is not taken.
  bool ignoredOnUI = true;

  TouchDelegate onTouchBegin, onTouchStay, onTouchEnd;

  // The persistent, hidden "[TouchDetector]", made once.
  static TouchDetector* Create();
  static TouchDetector* Instance() { return instance_.Get(); }

  // The tracked finger's info and true; all zero and false without one.
  bool GetTouchInfo(TouchInfo& info) const;
  bool IsTracking() const { return tracking_; }

  static void Describe(eng::FieldList<TouchDetector>& f) { f.Add("ignoredOnUI", &TouchDetector::ignoredOnUI); }

 protected:
  // After the event system's update, so its over-UI test sees this
  // frame's touches.
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void TrackTouch();
  bool FindBeganTouch(eng::Touch& out) const;
  void RaiseEnd();
  TouchInfo CurrentInfo() const;

  bool tracking_ = false;
  eng::Touch touch_{};
  bool first_ = true;
  eng::Vec2 firstPoint_{0.0f}, previousPoint_{0.0f}, currentPoint_{0.0f};
  bool ending_ = false;
  static inline eng::Ref<TouchDetector> instance_;
};

class ScreenAdaptScaler : public eng::Behaviour {
 public:
  int designWidth = 1920;
  int designHeight = 1080;
  void Apply();
  static void Describe(eng::FieldList<ScreenAdaptScaler>& f) {
    f.Add("designWidth", &ScreenAdaptScaler::designWidth).Add("designHeight", &ScreenAdaptScaler::designHeight);
  }

 protected:
  void Start() override { Apply(); }
};

class PathMark : public eng::Behaviour {
 public:
  eng::Color pathColor{0, 1, 1, 1};
  bool isLocal = true;
  std::vector<eng::Vec3> nodesList;
  std::vector<eng::Vec3> GetNodes() const { return nodesList; }
  static void Describe(eng::FieldList<PathMark>& f) {
    f.Add("pathColor", &PathMark::pathColor).Add("isLocal", &PathMark::isLocal).Add("nodesList", &PathMark::nodesList);
  }
};

class TweenPlayer : public eng::Behaviour {
 public:
  virtual void Play(std::function<void()> onComplete) = 0;
  virtual bool IsPlaying() const = 0;
  // Whether it plays by itself; not in the base.
  virtual bool AutoPlay() const { return false; }
  // Brings the animation to its end; the base has none, so the action runs
  // at once.
  virtual void Finish(std::function<void()> action) {
    if (action) action();
  }
  // Stops the animation, jumping to its end when asked; empty in the base.
  virtual void Kill(bool complete) {}
  // Runs the action after that many seconds of scaled time, on this
  // component.
  void DelayCall(float seconds, std::function<void()> action);

 protected:
  void Awake() override {}
  void OnDisable() override { Kill(true); }
};

class ScreenCaptureTool : public eng::Behaviour {
 public:
  void RequestCapture() { captureRequested_ = true; }
  bool CaptureRequested() const { return captureRequested_; }

 private:
  bool captureRequested_ = false;
};

class EmptyBehaviour : public eng::Behaviour {};
class EmptyBehaviour2 : public eng::Behaviour {};

}  // namespace qv
