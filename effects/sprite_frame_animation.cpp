/*
 * Adds up scaled frame time and moves one sprite on whenever a full interval has gathered. Awake
 * fills the list from the authored references, SetFrames can replace it later, and both Update and
 * ShowCurrentFrame read that one list.
 */
#include "effects/sprite_frame_animation.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time.h"

namespace qv {

void SpriteFrameAnimation::Describe(eng::FieldList<SpriteFrameAnimation>& f) {
  f.Add("animFPS", &SpriteFrameAnimation::animFPS).Add("spriteList", &SpriteFrameAnimation::authored_);
}

// The floor prevents a division by zero and a negative interval: a rate of 0 gives 10000 seconds
// per sprite.
float SpriteFrameAnimation::IntervalFor(float fps) { return 1.0f / std::max(fps, 0.0001f); }

void SpriteFrameAnimation::Awake() {
  renderer_ = GetComponent<eng::SpriteRenderer>();
  // References that give no sprite are left out, so the list can be shorter than the authored one.
  for (const eng::SpriteRef& ref : authored_)
    if (auto s = ref.Get()) spriteList_.push_back(std::move(s));
}

void SpriteFrameAnimation::Start() { interval_ = IntervalFor(animFPS); }

void SpriteFrameAnimation::OnEnable() {
  index_ = 0;
  accumulator_ = 0.0f;
}

void SpriteFrameAnimation::SetFrames(const std::vector<std::shared_ptr<eng::Sprite>>* sprites, float fps) {
  spriteList_.clear();
  if (sprites) spriteList_.insert(spriteList_.end(), sprites->begin(), sprites->end());
  animFPS = fps;
  index_ = 0;
  accumulator_ = 0.0f;
  interval_ = IntervalFor(fps);
}

void SpriteFrameAnimation::ShowCurrentFrame() {
  eng::SpriteRenderer* r = renderer_.Get();
  if (!r || spriteList_.empty()) return;
  r->SetSprite(spriteList_[static_cast<std::size_t>(index_) % spriteList_.size()]);
}

void SpriteFrameAnimation::Update() {
  if (spriteList_.empty()) return;
  accumulator_ += eng::Time::DeltaTime();
  // At most one change per rendered frame, even after a long one.
  if (accumulator_ < interval_) return;
  // The rest carries over to keep the average rate: 0.13 gathered against an interval of 0.1
  // leaves 0.03.
  accumulator_ -= interval_;
  index_ = (index_ + 1) % static_cast<int>(spriteList_.size());
  ShowCurrentFrame();
}

}  // namespace qv
