/*
 * Runs the three bullet effects on frameTime: each OnUpdate compares it with a life in frames,
 * then calls Despawn and Recycle, which hands the object to the factory, or destroys it when there
 * is none. Instances are reused, so OnSpawn sets the look again. A burst's scale, colour, size
 * factors and tint must be set before OnSpawn, which is where they are read.
 */
#include "effects/bullet_effects.h"

#include <algorithm>

#include "effects/effect_factory.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/sorting_order_counter.h"

namespace qv {

namespace {
EffectFactory* Factory() { return GameContext::effectFactory; }
}  // namespace

// ---- spawn flash ----

void BulletSpawnEffect::Describe(eng::FieldList<BulletSpawnEffect>& f) {
  f.Base<EffectObject>().Add("anim", &BulletSpawnEffect::anim).Add("spRenderer", &BulletSpawnEffect::spRenderer);
}

eng::SpriteRenderer* BulletSpawnEffect::FindSpriteRenderer() {
  if (eng::SpriteRenderer* r = spRenderer.Get()) return r;
  return EffectObject::FindSpriteRenderer();
}

void BulletSpawnEffect::OnInitialized() {
  if (!anim.Get()) anim = GetGameObject()->GetComponentInChildren<eng::Animator>(true);
  if (EffectObjectInfoComponent* info = GetInfoComponent()) life_ = std::max(0, info->frameDuration);
}

void BulletSpawnEffect::OnSpawn() {
  EffectObject::OnSpawn();
  if (eng::Animator* a = anim.Get()) a->SetEnabled(true);
  SetVisible(true);
  SetSortingOrder(SortingOrderCounter::NextOrderFor(this));
}

void BulletSpawnEffect::OnUpdate() {
  // With life_ 10 the flash is still there at frameTime 10 and ends at 11.
  if (frameTime > life_) {
    Despawn();
    Recycle();
  }
}

void BulletSpawnEffect::OnDespawn() {
  EffectObject::OnDespawn();
  if (eng::Animator* a = anim.Get()) a->SetEnabled(false);
  SetVisible(false);
}

void BulletSpawnEffect::Recycle() {
  if (EffectFactory* f = Factory())
    f->ReleaseBulletSpawnEffect(this);
  else
    DestroySelf();
}

// ---- vanish burst ----

void BulletEndEffect::Describe(eng::FieldList<BulletEndEffect>& f) {
  f.Base<EffectObject>()
      .Add("spRenderer", &BulletEndEffect::spRenderer)
      .Add("animSprites", &BulletEndEffect::animSprites);
}

eng::SpriteRenderer* BulletEndEffect::FindSpriteRenderer() {
  if (eng::SpriteRenderer* r = spRenderer.Get()) return r;
  return EffectObject::FindSpriteRenderer();
}

void BulletEndEffect::OnInitialized() {
  for (const eng::SpriteRef& ref : animSprites) sprites_.push_back(ref.Get());
  // 4 sprites give 12 frames: frameTime 1 to 3 shows index 0, 10 to 12 shows index 3, and 13 ends
  // it.
  length_ = static_cast<std::int32_t>(sprites_.size()) * kFramesPerSprite;
  // Read before the first tint overwrites it; OnSpawn takes its alpha from here.
  baseColor_ = GetColor();
}

void BulletEndEffect::SetScaleAndColor(float scale, const eng::Color& color) {
  baseScale_ = scale;
  color_ = color;
}

void BulletEndEffect::SetSizeFactors(float a, float b) {
  sizeA_ = a;
  sizeB_ = b;
}

void BulletEndEffect::SetTint(const eng::Color& tint) { tint_ = tint; }

void BulletEndEffect::ShowSprite(std::size_t index) {
  if (index < sprites_.size()) SetSprite(sprites_[index]);
}

void BulletEndEffect::OnSpawn() {
  EffectObject::OnSpawn();
  ShowSprite(0);
  const float s = baseScale_ * std::min(sizeA_, sizeB_);
  GetTransform()->SetLocalScale({s, s, 1.0f});
  // The template's alpha stays whatever colour is asked for.
  SetColor({color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, baseColor_.a});
  SetSortingOrder(SortingOrderCounter::NextOrderFor(this));
}

void BulletEndEffect::OnUpdate() {
  if (frameTime > length_) {
    Despawn();
    Recycle();
    return;
  }
  ShowSprite(static_cast<std::size_t>((frameTime - 1) / kFramesPerSprite));
}

void BulletEndEffect::OnDespawn() {
  EffectObject::OnDespawn();
  // The factory sets scale and colour on each spawn but not the size factors or the tint, so
  // without this reset a reused burst would keep those of the bullet before.
  baseScale_ = 1.0f;
  sizeA_ = sizeB_ = 1.0f;
  color_ = tint_ = eng::Color::White();
}

void BulletEndEffect::Recycle() {
  if (EffectFactory* f = Factory())
    f->ReleaseBulletEndEffect(this);
  else
    DestroySelf();
}

// ---- ghost trail ----

float GhostTrailEffect::FadeAlpha(float startAlpha, std::int32_t index, std::int32_t length) {
  // For length 15, index 0 gives t = 1/15 and leaves about 0.87 of the alpha, index 7 about 0.22
  // and index 14 none. The max keeps a length of 0 from dividing by zero.
  const float t = static_cast<float>(index + 1) / static_cast<float>(std::max(1, length));
  const float e = 1.0f - (t - 1.0f) * (t - 1.0f);
  return startAlpha * (1.0f - std::clamp(e, 0.0f, 1.0f));
}

void GhostTrailEffect::SetColor(const eng::Color& color) {
  start_ = color;
  EffectObject::SetColor(color);
}

void GhostTrailEffect::ApplyFade(std::int32_t index) {
  // Goes to the base method, since this class's SetColor would store the faded alpha in start_ and
  // the next frame would fade from that.
  EffectObject::SetColor(start_.WithAlpha(FadeAlpha(start_.a, index, length_)));
}

void GhostTrailEffect::OnSpawn() {
  EffectObject::OnSpawn();
  ApplyFade(0);
}

void GhostTrailEffect::OnUpdate() {
  if (frameTime >= length_) {
    Despawn();
    Recycle();
    return;
  }
  ApplyFade(frameTime);
}

void GhostTrailEffect::Recycle() {
  if (EffectFactory* f = Factory())
    f->ReleaseTrailEffect(this);
  else
    DestroySelf();
}

}  // namespace qv
