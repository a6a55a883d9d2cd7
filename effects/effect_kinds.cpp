/*
 * Runs the play field's simple effects as pooled objects: a kind sets its starting look in
 * OnSpawn, advances it in OnUpdate and hands itself back through EndEffect once its end condition
 * holds. That condition is either frameTime passing a limit, a particle system or animator
 * finishing, or the star buff running out as BuffOver reports it. Because instances are reused,
 * OnSpawn has to restore what the previous run changed. Values that OnSpawn reads, such as the
 * shatter colour or the bonus text, must be set before the spawn. RegisterEffectKindTypes makes
 * the kinds available to templates.
 */
#include "effects/effect_kinds.h"

#include <algorithm>
#include <cmath>

#include "effects/shake_controller.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "stg/game_context_plane.h"
#include "stg/my_plane_object.h"
#include "stg/sorting_order_counter.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"

namespace qv {

// Despawn comes before Recycle, so the effect has left the stage before it can be reused. An
// OnUpdate that calls this should do no further work on the effect, which is why callers return
// straight after it.
void EndEffect(EffectCommon* e) {
  e->Despawn();
  e->Recycle();
}

// A null system counts as not busy, so an effect whose particle reference is empty ends instead of
// waiting forever.
bool ParticlesBusy(const eng::ParticleSystem* ps) { return ps && (ps->IsPlaying() || ps->IsAlive()); }

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}

// The colour of a star buff: red, green or blue at the given strength.
bool ColorForType(std::int32_t type, float strength, eng::Color& out) {
  switch (type) {
    case 1: out = {strength, 0, 0, 1}; return true;
    case 2: out = {0, strength, 0, 1}; return true;
    case 3: out = {0, 0, strength, 1}; return true;
    default: return false;
  }
}

// The buff is over when the plane is gone, dead or has no buff.
bool BuffOver(StarBuffState& state) {
  MyPlaneObject* plane = GameContext::player.Get();
  if (!plane || !plane->IsAlive()) return true;
  state = StarBuffProbe::Read();
  return state.type == StarBuffType::None;
}

}  // namespace

// ---- boss spawn ----

void BossSpawnEffect::Describe(eng::FieldList<BossSpawnEffect>& f) {
  f.Base<EffectCommon>()
      .Add("root", &BossSpawnEffect::root)
      .Add("triggerShowObj", &BossSpawnEffect::triggerShowObj)
      .Add("triggerSpawnBossFrame", &BossSpawnEffect::triggerSpawnBossFrame);
}

// Without an info component life_ stays 0, and the effect ends on the first update whose frameTime
// is above 0.
void BossSpawnEffect::OnInitialized() {
  if (EffectObjectInfoComponent* info = GetInfoComponent()) life_ = info->frameDuration;
}

void BossSpawnEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  SetActive(root, true);
  SetActive(triggerShowObj, false);
}

void BossSpawnEffect::OnUpdate() {
  // These are equality tests, so each switch happens on a single frame. With the default of 60,
  // the trigger object shows at frame 60 and the root hides at frame 90, provided life_ is long
  // enough to reach them.
  if (frameTime == triggerSpawnBossFrame) SetActive(triggerShowObj, true);
  if (frameTime == triggerSpawnBossFrame + 30) SetActive(root, false);
  if (frameTime > life_) EndEffect(this);
}

void BossSpawnEffect::OnDespawn() {
  EffectCommon::OnDespawn();
  SetActive(root, false);
}

// ---- colour-inverting circle ----

void ColorInverseCircleEffect::Describe(eng::FieldList<ColorInverseCircleEffect>& f) {
  f.Base<EffectCommon>()
      .Add("circle_start", &ColorInverseCircleEffect::circle_start)
      .Add("circles_around", &ColorInverseCircleEffect::circles_around)
      .Add("circle_end", &ColorInverseCircleEffect::circle_end)
      .Add("lifeTime", &ColorInverseCircleEffect::lifeTime)
      .Add("scaleSpeed", &ColorInverseCircleEffect::scaleSpeed)
      .Add("aroundStartTime", &ColorInverseCircleEffect::aroundStartTime)
      .Add("endStartTime", &ColorInverseCircleEffect::endStartTime)
      .Add("maxScale", &ColorInverseCircleEffect::maxScale);
}

// Every circle starts at scale zero, because Grow only adds to the current scale and a reused
// instance would otherwise begin at its old size.
void ColorInverseCircleEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  auto zero = [](eng::SpriteRenderer* r) {
    if (r) r->GetTransform()->SetLocalScale({0, 0, 0});
  };
  zero(circle_start.Get());
  for (auto& c : circles_around) zero(c.Get());
  zero(circle_end.Get());
}

// Adds scaleSpeed to each axis once per call and clamps to 0..maxScale. With the defaults of 1 and
// 8, a circle is full size after eight calls and then holds there.
void ColorInverseCircleEffect::Grow(eng::SpriteRenderer* r) const {
  if (!r) return;
  eng::Vec3 s = r->GetTransform()->GetLocalScale() + eng::Vec3(static_cast<float>(scaleSpeed));
  s = glm::clamp(s, eng::Vec3(0.0f), eng::Vec3(maxScale));
  r->GetTransform()->SetLocalScale(s);
}

void ColorInverseCircleEffect::OnUpdate() {
  if (frameTime > lifeTime) {
    EndEffect(this);
    return;
  }
  Grow(circle_start.Get());
  // The three stages overlap: earlier circles keep growing while later ones join in. By default
  // the surrounding circles start at frame 10 and the end circle at frame 20.
  if (frameTime >= aroundStartTime)
    for (auto& c : circles_around) Grow(c.Get());
  if (frameTime >= endStartTime) Grow(circle_end.Get());
}

// ---- item line ----

void ItemGetBorderLineEffect::Describe(eng::FieldList<ItemGetBorderLineEffect>& f) {
  f.Base<EffectCommon>()
      .Add("spRenderer", &ItemGetBorderLineEffect::spRenderer)
      .Add("spRenderer2", &ItemGetBorderLineEffect::spRenderer2)
      .Add("roundFrame", &ItemGetBorderLineEffect::roundFrame)
      .Add("repeatCount", &ItemGetBorderLineEffect::repeatCount)
      .Add("minAlpha", &ItemGetBorderLineEffect::minAlpha)
      .Add("maxAlpha", &ItemGetBorderLineEffect::maxAlpha);
}

float ItemGetBorderLineEffect::PulseAlpha(std::int32_t frame, std::int32_t round, float minA, float maxA) {
  // At least 1, since r is both a divisor and part of the modulus.
  const std::int32_t r = std::max(1, round);
  // The remainder is already below 2 * r; the lower bound matters for a negative frame, whose
  // remainder would be negative too.
  const std::int32_t c = std::clamp(frame % (2 * r), 0, 2 * r);
  const float w = static_cast<float>(r - std::abs(c - r)) / static_cast<float>(r);
  return minA + std::clamp(w, 0.0f, 1.0f) * (maxA - minA);
}

void ItemGetBorderLineEffect::Apply(float alpha) {
  for (eng::SpriteRenderer* r : {spRenderer.Get(), spRenderer2.Get()}) {
    if (!r) continue;
    // Reads the colour back first so that only alpha changes and each renderer keeps its own tint.
    eng::Color c = r->GetColor();
    c.a = alpha;
    r->SetColor(c);
  }
}

void ItemGetBorderLineEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  eng::Vec3 p = GetTransform()->GetPosition();
  // Only y is forced to the line's height; x and z stay as the spawner placed them.
  p.y = kLineY;
  GetTransform()->SetPosition(p);
  Apply(minAlpha);
}

void ItemGetBorderLineEffect::OnUpdate() {
  // One pulse lasts 2 * roundFrame frames, so the defaults of 10 and 5 end the effect at frame
  // 100, where the wave is back at minAlpha.
  if (frameTime >= 2 * roundFrame * repeatCount) {
    EndEffect(this);
    return;
  }
  Apply(PulseAlpha(frameTime, roundFrame, minAlpha, maxAlpha));
}

// ---- player hit spark ----

void MyBulletHitEffect::Describe(eng::FieldList<MyBulletHitEffect>& f) {
  f.Base<EffectCommon>()
      .Add("spRenderer", &MyBulletHitEffect::spRenderer)
      .Add("anim", &MyBulletHitEffect::anim)
      .Add("frameDuration", &MyBulletHitEffect::frameDuration)
      .Add("moveSpeed", &MyBulletHitEffect::moveSpeed)
      .Add("moveDir", &MyBulletHitEffect::moveDir)
      .Add("forwardDirSameToMoveDir", &MyBulletHitEffect::forwardDirSameToMoveDir)
      .Add("customMoveDirType", &MyBulletHitEffect::customMoveDirType);
}

// Prefers the renderer assigned in the template and falls back to the base class lookup when that
// reference is empty.
eng::SpriteRenderer* MyBulletHitEffect::FindSpriteRenderer() {
  if (eng::SpriteRenderer* r = spRenderer.Get()) return r;
  return EffectCommon::FindSpriteRenderer();
}

// Picks the angle in degrees used for both facing and movement. Bullet takes the first value given
// to SetCustomDirections, Custom the second, and any other type the authored moveDir.
float MyBulletHitEffect::Direction() const {
  switch (customMoveDirType) {
    case HitMoveDirType::Bullet: return dir1_;
    case HitMoveDirType::Custom: return dir2_;
    default: return moveDir;
  }
}

void MyBulletHitEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  SetVisible(true);
  if (eng::Animator* a = anim.Get()) a->SetEnabled(true);
  // Facing is fixed here, while OnUpdate reads Direction again each step. Directions set after the
  // spawn therefore change the movement but not the rotation.
  GetTransform()->SetEulerAngles(StgMath::AngleToEuler(forwardDirSameToMoveDir ? Direction() : -90.0f));
}

void MyBulletHitEffect::OnUpdate() {
  if (frameTime > frameDuration) {
    EndEffect(this);
    return;
  }
  if (moveSpeed != 0.0f) {
    // moveSpeed is a distance per update, not per second, as no time step is applied.
    const eng::Vec2 d = StgMath::AngleToDirection(Direction()) * moveSpeed;
    GetTransform()->Translate({d.x, d.y, 0.0f});
  }
}

void MyBulletHitEffect::OnDespawn() {
  EffectCommon::OnDespawn();
  SetVisible(false);
  if (eng::Animator* a = anim.Get()) a->SetEnabled(false);
}

// ---- particles ----

void ParticleEffect::OnInitialized() {
  std::vector<eng::ParticleSystem*> all;
  GetGameObject()->GetComponentsInChildren(all, false);
  systems_ = std::move(all);
}

void ParticleEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  for (eng::ParticleSystem* ps : systems_) ps->Play(false);
}

// One busy system is enough to keep the effect alive. With no systems at all, the loop falls
// through and the effect ends on its first update.
void ParticleEffect::OnUpdate() {
  for (eng::ParticleSystem* ps : systems_)
    if (ParticlesBusy(ps)) return;
  EndEffect(this);
}

// The fourth argument is ignored: each system keeps the alpha from its own settings, so
// differently faded layers stay distinct when recoloured.
void ParticleEffect::SetStartColorKeepAlpha(float r, float g, float b, float) {
  for (eng::ParticleSystem* ps : systems_) ps->SetStartColor({r, g, b, ps->Settings().startColor.a.a});
}

// ---- star buff field ----

void PlayerStarFieldEffect::Describe(eng::FieldList<PlayerStarFieldEffect>& f) {
  f.Base<EffectCommon>()
      .Add("spRenderer", &PlayerStarFieldEffect::spRenderer)
      .Add("sprites", &PlayerStarFieldEffect::sprites);
}

void PlayerStarFieldEffect::SetBuffType(StarBuffType type) {
  type_ = type;
  // Types start at 1 and sprites at 0, so type 1 uses sprites[0]. For None the subtraction wraps
  // to a huge index, which is why None is tested before the sprite is fetched.
  const auto i = static_cast<std::size_t>(type) - 1;
  if (type != StarBuffType::None && i < sprites.size())
    SetSprite(sprites[i].Get());
  else
    SetSprite(nullptr);
}

void PlayerStarFieldEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  GetTransform()->SetLocalScale({1, 1, 1});
}

void PlayerStarFieldEffect::OnUpdate() {
  StarBuffState state;
  if (BuffOver(state)) {
    EndEffect(this);
    return;
  }
  // The player reference needs no check here, because BuffOver has just returned false.
  GetTransform()->SetPosition(GameContext::player->GetTransform()->GetPosition());
  const float p = std::clamp(state.progress, 0.0f, 1.0f);
  // Interpolates from full size down to a tenth: progress 0 gives 1.0, 0.5 gives 0.55 and 1 gives
  // 0.1.
  const float s = 1.0f + (0.1f - 1.0f) * p;
  GetTransform()->SetLocalScale({s, s, s});
}

// ---- star buff wash ----

void PlayerStarFieldBgEffect::OnInitialized() { baseAlpha_ = GetAlpha(); }

// Only stores the tint; it reaches the renderer at the next ApplyAlpha. The Show state makes no
// such call, so a colour set then appears only once the fade-out begins.
void PlayerStarFieldBgEffect::SetColorType(std::int32_t type) {
  eng::Color c;
  if (ColorForType(type, 40.0f / 255.0f, c)) tint_ = c;
}

void PlayerStarFieldBgEffect::ApplyAlpha(float alpha) { SetColor(tint_.WithAlpha(std::clamp(alpha, 0.0f, 1.0f))); }

void PlayerStarFieldBgEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  ApplyAlpha(0.0f);
  state_ = StarFieldBgState::FadeIn;
  fadeOutCounter_ = 0;
}

// Steps through FadeIn, Show and FadeOut. The buff is polled on every update, so one that ends
// early sends FadeIn directly to FadeOut without passing through Show.
void PlayerStarFieldBgEffect::OnUpdate() {
  StarBuffState buff;
  const bool over = BuffOver(buff);
  switch (state_) {
    case StarFieldBgState::FadeIn:
      if (over) {
        state_ = StarFieldBgState::FadeOut;
        fadeOutCounter_ = 0;
      } else if (frameTime > kFadeIn) {
        state_ = StarFieldBgState::Show;
      } else {
        // Rises linearly and reaches baseAlpha_ at frame 6. Show starts after that frame, so it
        // has no alpha to set.
        ApplyAlpha(baseAlpha_ * static_cast<float>(frameTime) / kFadeIn);
      }
      break;
    case StarFieldBgState::Show:
      if (over) {
        state_ = StarFieldBgState::FadeOut;
        fadeOutCounter_ = 0;
      }
      break;
    case StarFieldBgState::FadeOut:
      // The counter is raised before use: step 5 gives 0.8 of baseAlpha_, step 25 gives 0, and
      // step 26 ends the effect.
      if (++fadeOutCounter_ > kFadeOut) {
        EndEffect(this);
        return;
      }
      ApplyAlpha(baseAlpha_ * (1.0f - static_cast<float>(fadeOutCounter_) / kFadeOut));
      break;
    case StarFieldBgState::None: break;
  }
}

void PlayerStarFieldBgEffect::OnDespawn() {
  EffectCommon::OnDespawn();
  state_ = StarFieldBgState::None;
}

// ---- star buff end ----

void PlayerStarFieldEndEffect::Describe(eng::FieldList<PlayerStarFieldEndEffect>& f) {
  f.Base<EffectCommon>().Add("ps", &PlayerStarFieldEndEffect::ps);
}

void PlayerStarFieldEndEffect::SetColorType(std::int32_t type) {
  eng::Color c;
  if (ColorForType(type, 1.0f, c)) color_ = c;
}

// Tiles a 384 by 448 area centred on the origin with 10 by 8 cells, each 38.4 by 56, and emits two
// particles per cell, 160 in all. The colour is applied before the loop so that the emitted
// particles can take it.
void PlayerStarFieldEndEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  eng::ParticleSystem* s = ps.Get();
  if (!s) return;
  s->SetStartColor(color_.WithAlpha(s->Settings().startColor.a.a));
  constexpr float w = 384.0f / kColumns, h = 448.0f / kRows;
  for (int i = 0; i < kRows; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      for (int half = 0; half < 2; ++half) {
        eng::ParticleEmitParams p;
        p.startSize3D = eng::Vec3{w, h, 1.0f};
        if (half == 0) {
          p.position = eng::Vec3{w * j - 192.0f, 224.0f - h * i, 0.0f};
        } else {
          // The second half is turned 180 degrees about z and placed at the opposite corner of the
          // cell, one width right and one height down, so the pair covers the cell together.
          p.rotation3D = eng::Vec3{1.0f, 1.0f, 180.0f};
          p.position = eng::Vec3{w * j - 192.0f + w, 224.0f - h * i - h, 0.0f};
        }
        // A random heading with a speed between 0 and 120, drawn separately for each half so that
        // the pieces scatter apart.
        const eng::Vec2 d =
            StgMath::AngleToDirection(EffectRandom::Range(0.0f, 360.0f)) * EffectRandom::Range(0.0f, 120.0f);
        p.velocity = eng::Vec3{d.x, d.y, 0.0f};
        s->Emit(p, 1);
      }
    }
  }
}

void PlayerStarFieldEndEffect::OnUpdate() {
  if (!ParticlesBusy(ps.Get())) EndEffect(this);
}

// ---- green shield ring ----

void PlayerStarFieldDestroyBulletEffect::SetPosition(float x, float y, float z) {
  GetTransform()->SetPosition({x, y, z});
}

void PlayerStarFieldDestroyBulletEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  alpha_ = 1.0f;
  scale_ = 1.0f;
  SetAlpha(alpha_);
  GetTransform()->SetLocalScale({1, 1, 1});
}

void PlayerStarFieldDestroyBulletEffect::OnUpdate() {
  if (frameTime > kLife) {
    EndEffect(this);
    return;
  }
  // After n updates alpha is 1 - n/25 and scale is 1 + n, so ten updates give 0.6 and 11. The
  // clamp below absorbs rounding that could take alpha slightly under zero.
  alpha_ -= 1.0f / kLife;
  scale_ += 1.0f;
  SetAlpha(std::clamp(alpha_, 0.0f, 1.0f));
  GetTransform()->SetLocalScale({scale_, scale_, scale_});
}

// ---- bound trails ----

bool BoundOwner::Follow(eng::Transform* self) const {
  // A false result covers both an unbound trail and an owner reference that no longer resolves;
  // self then stays at its last position.
  BaseObject* o = owner_.Get();
  if (!o) return false;
  self->SetPosition(o->GetTransform()->GetPosition());
  return true;
}

// ---- stage title ----

void StageTitleEffect::Describe(eng::FieldList<StageTitleEffect>& f) {
  f.Base<EffectCommon>().Add("anim", &StageTitleEffect::anim);
}

void StageTitleEffect::OnUpdate() {
  // Without its animator there is nothing to show.
  eng::Animator* a = anim.Get();
  // Compares with a value just under 1, so the title still ends if the normalized time stops
  // marginally short of the full length.
  if (!a || a->GetCurrentNormalizedTime(0) > 0.999) EndEffect(this);
}

// ---- star shard trail ----

void StarShardItemTrailEffect::Describe(eng::FieldList<StarShardItemTrailEffect>& f) {
  f.Base<EffectCommon>().Add("ps", &StarShardItemTrailEffect::ps);
}

// clearLink is how the trail tells the item to forget it. It runs only from ReleaseAtEnd, when the
// trail ends while the item is still bound.
void StarShardItemTrailEffect::AttachItem(BaseObject* item, std::function<void()> clearLink) {
  item_.Bind(item, std::move(clearLink));
}

// For the item's side to call when it goes. It drops clearLink without running it, and the trail
// then lives on until its particles are gone.
void StarShardItemTrailEffect::DetachItem() { item_.Unbind(); }

void StarShardItemTrailEffect::SetColor(float r, float g, float b, float a) {
  if (eng::ParticleSystem* s = ps.Get()) s->SetStartColor({r, g, b, a});
}

void StarShardItemTrailEffect::EmitAtAngle(float degrees) {
  eng::ParticleSystem* s = ps.Get();
  if (!s) return;
  // Converts degrees to negated radians, so 90 becomes about -1.571. The rotation must be set
  // before Emit for the new particle to use it.
  s->SetStartRotation(degrees * -0.017453292f);
  s->Emit(1);
}

void StarShardItemTrailEffect::OnUpdate() {
  // A bound trail does not end here even when its particles have run out, because the item may
  // emit more later.
  if (item_.Follow(GetTransform())) return;
  if (!ParticlesBusy(ps.Get())) EndEffect(this);
}

void StarShardItemTrailEffect::OnDespawn() {
  EffectCommon::OnDespawn();
  // After DetachItem this finds no owner and does nothing; otherwise it clears the item's link so
  // that the item does not keep pointing at a recycled trail.
  item_.ReleaseAtEnd();
}

// ---- tips ----

void ExtendTipsEffect::Describe(eng::FieldList<ExtendTipsEffect>& f) {
  f.Base<EffectCommon>()
      .Add("spRenderer", &ExtendTipsEffect::spRenderer)
      .Add("lifeTime", &ExtendTipsEffect::lifeTime)
      .Add("alphaAnimCurve", &ExtendTipsEffect::alphaAnimCurve);
}

void ExtendTipsEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  SetAlpha(std::clamp(alphaAnimCurve.Evaluate(0.0f), 0.0f, 1.0f));
}

void ExtendTipsEffect::OnUpdate() {
  if (frameTime > lifeTime) {
    EndEffect(this);
    return;
  }
  // Maps the lifetime to 0..1 for the curve: frame 45 of 90 samples it at 0.5. The max avoids
  // dividing by zero when lifeTime is 0.
  const float t = static_cast<float>(frameTime) / static_cast<float>(std::max(1, lifeTime));
  SetAlpha(std::clamp(alphaAnimCurve.Evaluate(t), 0.0f, 1.0f));
}

// ---- bonus number ----

void ScoreBonusNumberEffect::Describe(eng::FieldList<ScoreBonusNumberEffect>& f) {
  f.Base<EffectCommon>()
      .Add("lb_score", &ScoreBonusNumberEffect::lb_score)
      .Add("frameDuration", &ScoreBonusNumberEffect::frameDuration)
      .Add("intervalBetweenCharacter", &ScoreBonusNumberEffect::intervalBetweenCharacter)
      .Add("moveDistY", &ScoreBonusNumberEffect::moveDistY)
      .Add("moveYCurve", &ScoreBonusNumberEffect::moveYCurve)
      .Add("alphaCurve", &ScoreBonusNumberEffect::alphaCurve);
}

// Call this before the spawn, since OnSpawn builds one record per character of text_.
void ScoreBonusNumberEffect::SetValue(std::int64_t value) {
  text_ = std::to_string(value);
  if (eng::Text* t = lb_score.Get()) t->SetText(text_);
}

// The modifier captures this and stays on the label across spawns, so OnDestroyed must remove it
// before the effect is gone.
void ScoreBonusNumberEffect::OnInitialized() {
  eng::Text* label = lb_score.Get();
  if (!label) return;
  // Lifts and fades each character's quad by its record.
  modifier_ = label->Mesh().AddModifier([this](std::vector<eng::TextQuad>& quads, const eng::TextLayout&) {
    // Records and quads are matched by index, so when the counts differ the mesh is left
    // unmodified rather than animated with the wrong records.
    if (records_.empty() || quads.size() != records_.size()) return;
    for (std::size_t k = 0; k < quads.size(); ++k) {
      const DigitAnimState& r = records_[k];
      // Alpha as the byte the mesh stores.
      const float a = static_cast<float>(static_cast<int>(std::clamp(r.alpha, 0.0f, 1.0f) * 255.0f)) / 255.0f;
      for (eng::TextVertex& v : quads[k].v) {
        v.position.y += r.yOffset;
        v.color.a = a;
      }
    }
  });
  modifierAdded_ = true;
}

void ScoreBonusNumberEffect::MarkDirty() {
  if (eng::Text* t = lb_score.Get()) t->Mesh().SetVerticesDirty();
}

void ScoreBonusNumberEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  eng::Text* label = lb_score.Get();
  records_.clear();
  running_ = false;
  if (text_.empty()) {
    if (label) label->SetText("");
    return;
  }
  // Start frames are staggered: with an interval of 5, three characters start at 0, 5 and 10.
  // Alpha begins at 0, which keeps a character invisible until its turn.
  for (std::size_t i = 0; i < text_.size(); ++i)
    records_.push_back({static_cast<std::int32_t>(i) * intervalBetweenCharacter, false, 0.0f, 0.0f});
  if (label) label->SetText(text_);
  MarkDirty();
  running_ = true;
}

// An empty text leaves running_ false from the spawn, so such an effect ends on its first update.
void ScoreBonusNumberEffect::OnUpdate() {
  if (!running_) {
    EndEffect(this);
    return;
  }
  bool anyLeft = false;
  for (DigitAnimState& r : records_) {
    if (r.done) continue;
    // Set before the character is checked for completion, so running_ clears one update after the
    // last character finishes and the effect ends on the update after that. Three characters at
    // the defaults finish at frame 131, stop at 132 and end at 133.
    anyLeft = true;
    if (frameTime < r.startFrame) continue;
    const std::int32_t u = frameTime - r.startFrame;
    if (u > frameDuration) {
      r.done = true;
      r.yOffset = 0.0f;
      r.alpha = 0.0f;
      continue;
    }
    const float t = static_cast<float>(u) / static_cast<float>(std::max(1, frameDuration));
    r.yOffset = moveDistY * moveYCurve.Evaluate(t);
    r.alpha = std::clamp(alphaCurve.Evaluate(t), 0.0f, 1.0f);
  }
  // The records reach the screen only through the mesh modifier, so the vertices must be marked
  // dirty after each change.
  MarkDirty();
  if (!anyLeft) running_ = false;
}

void ScoreBonusNumberEffect::OnDespawn() {
  EffectCommon::OnDespawn();
  records_.clear();
  running_ = false;
}

void ScoreBonusNumberEffect::OnDestroyed() {
  EffectCommon::OnDestroyed();
  // The label may already be gone by now, and without one in OnInitialized no modifier was added,
  // so both are checked.
  if (eng::Text* t = lb_score.Get(); t && modifierAdded_) t->Mesh().RemoveModifier(modifier_);
  modifierAdded_ = false;
}

void RegisterEffectKindTypes() {
  ENG_REGISTER_COMPONENT(BossSpawnEffect);
  ENG_REGISTER_COMPONENT(ColorInverseCircleEffect);
  ENG_REGISTER_COMPONENT(ItemGetBorderLineEffect);
  ENG_REGISTER_COMPONENT(MyBulletHitEffect);
  ENG_REGISTER_COMPONENT(ParticleEffect);
  ENG_REGISTER_COMPONENT(PlayerStarFieldEffect);
  ENG_REGISTER_COMPONENT(PlayerStarFieldBgEffect);
  ENG_REGISTER_COMPONENT(PlayerStarFieldEndEffect);
  ENG_REGISTER_COMPONENT(PlayerStarFieldDestroyBulletEffect);
  ENG_REGISTER_COMPONENT(StageTitleEffect);
  ENG_REGISTER_COMPONENT(StarShardItemTrailEffect);
  ENG_REGISTER_COMPONENT(ExtendTipsEffect);
  ENG_REGISTER_COMPONENT(SpellCardBonusTipsEffect);
  ENG_REGISTER_COMPONENT(ScoreBonusNumberEffect);
  ENG_REGISTER_COMPONENT(ShakeObject);
}

}  // namespace qv
