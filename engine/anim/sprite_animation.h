#pragma once
// Plays one sprite clip on the sprite renderer of its object, from its
// first frame when enabled (with playOnEnable) or on Play. A clip that loops
// goes round until stopped; one that does not holds its last frame and
// stops. It moves on once per rendered frame in the PreLateUpdate pass, on
// scaled time unless useUnscaledTime.

#include <memory>

#include "engine/anim/sprite_clip.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace eng {

class SpriteRenderer;
template <class>
class FrameRegistry;

class SpriteAnimation : public Behaviour {
 public:
  SpriteAnimation() = default;
  ~SpriteAnimation() override;

  // Replaces the clip; playing goes on from the new clip's first frame.
  void SetClip(std::shared_ptr<const SpriteAnimationClip> clip);
  const std::shared_ptr<const SpriteAnimationClip>& GetClip() const { return clip_; }

  // From the first frame, shown at once.
  void Play();
  // Holds the frame shown.
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  float GetTime() const { return time_; }

  float GetSpeed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool GetUseUnscaledTime() const { return useUnscaledTime_; }
  void SetUseUnscaledTime(bool on) { useUnscaledTime_ = on; }
  bool GetPlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool on) { playOnEnable_ = on; }

  // Moves on by seconds (times the speed) and shows the frame for the time.
  void Advance(float seconds);

  static void UpdateAll(float scaledDelta, float unscaledDelta);
  static void Describe(FieldList<SpriteAnimation>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class>
  friend class FrameRegistry;
  void Show();

  std::shared_ptr<const SpriteAnimationClip> clip_;
  ResourceRef<SpriteAnimationClip> clipRef_;
  float speed_ = 1.0f;
  bool useUnscaledTime_ = false;
  bool playOnEnable_ = true;
  bool playing_ = false;
  float time_ = 0.0f;
  Ref<SpriteRenderer> renderer_;
  std::int32_t registrySlot_ = -1;
};

}  // namespace eng
