#pragma once
// Plays an animation controller on its object: the current state's sprite
// clip on the object's sprite renderer, its curves on the object and the
// children they name.
//
//   anim->Play("move_begin", 0, 1.0f - t);   // switches at once ...
//   anim->Update(0.0f);                      // ... and shows the pose now
//
// Every enabled animator on an active object moves on once per rendered
// frame in the PreLateUpdate pass, by the scaled frame time (or the real
// one with AnimatorUpdateMode::UnscaledTime) times its speed. Enabling it
// again starts over from the default states unless keepStateOnDisable.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_playback.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace eng {

class SpriteRenderer;
class GameObject;
template <class>
class FrameRegistry;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

// Components with properties an animation curve can drive by name (names
// other than the built-in transform, colour and active ones).
class AnimatedProperties {
 public:
  virtual ~AnimatedProperties() = default;
  // True when the name is one of this component's.
  virtual bool SetAnimatedProperty(std::string_view property, float value) = 0;
};

class Animator : public Behaviour {
 public:
  Animator() = default;
  ~Animator() override;

  // Every layer enters its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& GetController() const { return playback_.Controller(); }

  // Switches the layer's state now (see AnimatorPlayback::Play); the pose
  // follows at the next update. An unknown name is logged and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = AnimatorPlayback::kKeepTime);
  // Moves on by seconds (times the speed) and applies the pose; 0 only
  // applies it (and follows transitions of states already at their end).
  void Update(float seconds);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const { return playback_.CurrentState(layer); }
  const std::string& GetCurrentStateName(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).Name(); }
  double GetCurrentNormalizedTime(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).normalizedTime; }
  // Seconds one pass of the current state takes at its own speed.
  float GetCurrentStateLength(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).length; }
  int LayerCount() const { return playback_.LayerCount(); }

  float GetSpeed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode GetUpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool GetKeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // Where sprite clips go; by default the sprite renderer on this object.
  void SetSpriteRenderer(SpriteRenderer* renderer);

  // The frame pass over every enabled animator.
  static void UpdateAll(float scaledDelta, float unscaledDelta);

  static void Describe(FieldList<Animator>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override {}

 private:
  template <class>
  friend class FrameRegistry;
  void ApplyPose();
  void ApplyCurve(const AnimatedCurve& curve, float time);
  void WarnOnce(const std::string& what);

  AnimatorPlayback playback_;
  ResourceRef<AnimatorController> controllerRef_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;
  Ref<SpriteRenderer> spriteRenderer_;
  std::vector<std::string> warned_;
  std::int32_t registrySlot_ = -1;
};

}  // namespace eng
