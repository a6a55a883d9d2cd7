/*
 * Moves a playback time through a sprite clip and puts the matching sprite on the object's
 * SpriteRenderer. Enabled components sit in one shared registry, which UpdateAll walks; disabling
 * or destroying a component takes it out. Playing and advancing both end in Show, which turns the
 * time into a frame.
 */
#include "engine/anim/sprite_animation.h"

#include <cmath>

#include "engine/anim/frame_registry.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

namespace {
FrameRegistry<SpriteAnimation>& Registry() {
  static FrameRegistry<SpriteAnimation> all;
  return all;
}
}  // namespace

void SpriteAnimation::Describe(FieldList<SpriteAnimation>& f) {
  f.Add("clip", &SpriteAnimation::clipRef_)
      .Add("speed", &SpriteAnimation::speed_)
      .Add("useUnscaledTime", &SpriteAnimation::useUnscaledTime_)
      .Add("playOnEnable", &SpriteAnimation::playOnEnable_);
}

SpriteAnimation::~SpriteAnimation() { Registry().Remove(registrySlot_); }

void SpriteAnimation::Awake() {
  // A clip set in code before this point wins over the serialized reference.
  if (!clip_ && !clipRef_.Empty()) {
    clip_ = clipRef_.Get();
    if (!clip_) Log::Error("SpriteAnimation: Awake(): clip \"{0}\" did not load", clipRef_.Path());
  }
}

void SpriteAnimation::OnEnable() {
  Registry().Add(this, registrySlot_);
  if (playOnEnable_) Play();
}

void SpriteAnimation::OnDisable() { Registry().Remove(registrySlot_); }

void SpriteAnimation::SetClip(std::shared_ptr<const SpriteAnimationClip> clip) {
  clip_ = std::move(clip);
  time_ = 0.0f;
  // When stopped, the old sprite stays on screen until the next Play.
  if (playing_) Show();
}

void SpriteAnimation::Play() {
  time_ = 0.0f;
  playing_ = clip_ && !clip_->frames.empty();
  Show();
}

void SpriteAnimation::Advance(float seconds) {
  if (!playing_ || !clip_) return;
  const float dt = seconds * speed_;
  // An infinite or NaN step would stick in time_ and spoil every later sum.
  if (!std::isfinite(dt)) return;
  time_ += dt;
  // A negative speed runs back to the first frame and stays there, even in a looping clip.
  if (time_ < 0.0f) time_ = 0.0f;
  const float length = clip_->Length();
  if (clip_->loop) {
    // Kept within one pass so a long run does not lose float precision.
    if (length > 0.0f && time_ >= length) time_ = std::fmod(time_, length);
  } else if (time_ >= length) {
    time_ = length;
    // Show below still runs once, so the last frame appears even if this step jumped over it.
    playing_ = false;
  }
  Show();
}

void SpriteAnimation::Show() {
  if (!clip_ || clip_->frames.empty()) return;
  SpriteRenderer* sr = renderer_.Get();
  if (!sr) {
    sr = GetComponent<SpriteRenderer>();
    renderer_ = sr;
  }
  if (!sr) return;
  const int index = clip_->FrameIndexAt(time_, clip_->loop);
  const auto& sprite = clip_->frames[static_cast<std::size_t>(index)];
  if (sr->GetSprite() != sprite) sr->SetSprite(sprite);
}

void SpriteAnimation::UpdateAll(float scaledDelta, float unscaledDelta) {
  Registry().ForEach([&](SpriteAnimation& a) { a.Advance(a.useUnscaledTime_ ? unscaledDelta : scaledDelta); });
}

}  // namespace eng
