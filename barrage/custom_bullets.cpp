#include "barrage/custom_bullets.h"

#include <algorithm>
#include <cmath>

#include "barrage/bullet_factory.h"
#include "effects/effect_common.h"
#include "effects/effect_factory.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/game_events.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"
#include "stg/value_changer.h"

namespace qv {

// ---- force-field base ----

void BulletObject_CS_ForceFieldBase::Register() {
  if (StageRegistry* director = StageRegistry::Running()) director->objController.AddForceFieldBullet(this);
}

void BulletObject_CS_ForceFieldBase::Unregister() {
  if (StageRegistry* director = StageRegistry::Running()) director->objController.RemoveForceFieldBullet(this);
}

void BulletObject_CS_ForceFieldBase::OnDespawn() {
  BulletObject_CS::OnDespawn();
  affectedSerials.clear();
}

void BulletObject_CS_ForceFieldBase::ApplyToBullets(ObjList<BulletObject>& bullets) {
  const STGCollider* mine = GetCollider();
  const std::size_t count = bullets.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto* bullet = dynamic_cast<BulletObject_CS*>(bullets.items[i]);
    if (!bullet || !bullet->useForceField || !IsSpawned()) continue;
    if (affectOncePerBullet) {
      const std::int32_t serial = bullet->GetSpawnSerial();
      if (affectedSerials.count(serial) || !bullet->HitTestRaw(mine)) continue;
      affectedSerials.insert(serial);
    } else if (!bullet->HitTestRaw(mine)) {
      continue;
    }
    // A push may write the bullet's record directly: no flight may go on
    // from what it held.
    bullet->Land();
    ApplyForce(bullet);
  }
}

void InstallCustomBulletHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GameEvents::StageStart.Add([](const StageStartArgs&) {
    CustomBullet_Stage06LSC_SlowLine::SlowLineY = CustomBullet_Stage06LSC_SlowLine::kStartY;
    StageRegistry* director = StageRegistry::Running();
    if (!director) return;
    for (BulletObject* b : director->objController.forceFieldList)
      if (auto* field = dynamic_cast<BulletObject_CS_ForceFieldBase*>(b)) field->ForgetSerials();
  });
}

// ---- edge bounce ----

void BulletStyleInfo::Describe(eng::FieldList<BulletStyleInfo>& f) {
  f.Add("bulletStyle", &BulletStyleInfo::bulletStyle).Add("colorStyle", &BulletStyleInfo::colorStyle);
}

void CustomBullet_EdgeBounce::Describe(eng::FieldList<CustomBullet_EdgeBounce>& f) {
  f.Add("changeStyleOnBounce", &CustomBullet_EdgeBounce::changeStyleOnBounce)
      .Add("normalStateStyle", &CustomBullet_EdgeBounce::normalStateStyle)
      .Add("bounceStateStyle", &CustomBullet_EdgeBounce::bounceStateStyle);
}

void CustomBullet_EdgeBounce::OnSpawn() {
  BulletObject_CS::OnSpawn();
  bounced = false;
  ApplyStyle(normalStateStyle);
}

void CustomBullet_EdgeBounce::ApplyStyle(const BulletStyleInfo& s) {
  if (!changeStyleOnBounce) return;
  if (s.bulletStyle == BulletStyle::Random || s.bulletStyle == BulletStyle::Custom) return;
  if (s.bulletStyle == style && s.colorStyle == colorStyle) return;
  if (BulletFactory* f = GameContext::bulletFactory) {
    f->ApplyBulletSprite(this, s.bulletStyle, s.colorStyle);
    if (s.bulletStyle != style) f->ApplyBulletShape(this, s.bulletStyle);
  }
  style = s.bulletStyle;
  colorStyle = s.colorStyle;
}

namespace {

// Where p0 -> p1 crosses the line axis = k (axis 0: x, 1: y), if it does.
bool Cross(eng::Vec2 p0, eng::Vec2 p1, int axis, float k, eng::Vec2& c) {
  const float a0 = axis == 0 ? p0.x : p0.y, a1 = axis == 0 ? p1.x : p1.y;
  const float b0 = axis == 0 ? p0.y : p0.x, b1 = axis == 0 ? p1.y : p1.x;
  if (a0 == a1 || k < std::min(a0, a1) || k > std::max(a0, a1)) return false;
  const float b = b0 + (b1 - b0) * (k - a0) / (a1 - a0);
  if (b < std::min(b0, b1) || b > std::max(b0, b1)) return false;
  c = axis == 0 ? eng::Vec2(k, b) : eng::Vec2(b, k);
  return true;
}

float Length(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

bool CustomBullet_EdgeBounce::Bounce(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2& out, eng::Vec2& reflected) {
  constexpr float X = PlayfieldBounds::halfWidth, Y = PlayfieldBounds::halfHeight;
  if (!StgMath::IsInPlayfield({p0.x, p0.y, 0.0f})) return false;
  if (!(p1.x <= -X || p1.x >= X || p1.y >= Y)) return false;
  struct Edge {
    int axis;
    float k;
    eng::Vec2 n;
  };
  eng::Vec2 c, n;
  bool hit = false;
  for (const Edge& e : {Edge{0, -X, {1, 0}}, Edge{0, X, {-1, 0}}, Edge{1, Y, {0, -1}}}) {
    if (Cross(p0, p1, e.axis, e.k, c)) {
      n = e.n;
      hit = true;
      break;
    }
  }
  if (!hit) return false;
  const eng::Vec2 d = p1 - p0;
  const float dn = d.x * n.x + d.y * n.y;
  reflected = d - n * (2.0f * dn);
  const float len = Length(reflected);
  const eng::Vec2 u = len <= 0.00001f ? eng::Vec2(0.0f, 0.0f) : reflected / len;
  const float rest = Length(d) - Length(c - p0);
  out = c + u * rest;
  return true;
}

void CustomBullet_EdgeBounce::UpdateMotion() {
  if (bounced) {
    BulletObject_CS::UpdateMotion();
    return;
  }
  const eng::Vec3 a = GetTransform()->GetPosition();
  BulletObject_CS::UpdateMotion();
  const eng::Vec3 b = GetTransform()->GetPosition();
  eng::Vec2 out, r;
  if (!Bounce({a.x, a.y}, {b.x, b.y}, out, r)) return;
  GetTransform()->SetPosition({out.x, out.y, 0.0f});
  speedDirection = StgMath::DirectionToAngle(r);
  if (forwardDirSameToMoveDir && !forwardDirAlwaysUseSetting) {
    facingAngle = speedDirection;
    RotateTo(facingAngle);
  }
  bounced = true;
  ApplyStyle(bounceStateStyle);
}

// ---- stage 6: coins, gems and the slow line ----

void CustomBullet_Stage06LSC_Treasure::OnSpawn() {
  BulletObject_CS::OnSpawn();
  const std::size_t i = SpriteIndex(colorStyle);
  if (i < sprites.size())
    if (auto s = sprites[i].Get()) SetSprite(std::move(s));
  slowed = false;
  rotateSpeed = startRotateSpeed;
}

void CustomBullet_Stage06LSC_Treasure::UpdateMotion() {
  if (!slowed && GetTransform()->GetPosition().y <= CustomBullet_Stage06LSC_SlowLine::SlowLineY) {
    rotateSpeed = 0.0f;
    moveSpeed = 0.1f;
    slowed = true;
  }
  forwardDir += rotateSpeed;
  BulletObject_CS::UpdateMotion();
}

void CustomBullet_Stage06LSC_Coin::Describe(eng::FieldList<CustomBullet_Stage06LSC_Coin>& f) {
  f.Add("sprites", &CustomBullet_Stage06LSC_Coin::sprites)
      .Add("startRotateSpeed", &CustomBullet_Stage06LSC_Coin::startRotateSpeed);
}

std::size_t CustomBullet_Stage06LSC_Coin::SpriteIndex(ColorStyle c) const {
  const auto n = static_cast<std::int32_t>(c);
  return n == 0 ? 2 : n == 7 ? 1 : 0;
}

void CustomBullet_Stage06LSC_Gem::Describe(eng::FieldList<CustomBullet_Stage06LSC_Gem>& f) {
  f.Add("sprites", &CustomBullet_Stage06LSC_Gem::sprites)
      .Add("startRotateSpeed", &CustomBullet_Stage06LSC_Gem::startRotateSpeed);
}

std::size_t CustomBullet_Stage06LSC_Gem::SpriteIndex(ColorStyle c) const {
  const auto n = static_cast<std::int32_t>(c);
  return n == 0 ? 1 : n == 5 ? 2 : 0;
}

void CustomBullet_Stage06LSC_SlowLine::OnSpawn() {
  BulletObject_CS::OnSpawn();
  SlowLineY = kStartY;
}

void CustomBullet_Stage06LSC_SlowLine::OnUpdate() {
  BulletObject_CS::OnUpdate();
  SlowLineY += 0.1f;
}

// ---- star fall ----

void CustomBullet_StarFallEff::Describe(eng::FieldList<CustomBullet_StarFallEff>& f) {
  f.Add("starFallEffect", &CustomBullet_StarFallEff::starFallTemplate);
}

void CustomBullet_StarFallEff::OnSpawn() {
  BulletObject_CS::OnSpawn();
  EffectFactory* effects = GameContext::effectFactory;
  auto tpl = starFallTemplate.Get();
  EffectCommon* fx = effects && tpl ? effects->SpawnPooledEffect(tpl) : nullptr;
  if (!fx) return;
  fx->GetTransform()->SetParent(GetTransform(), false);
  fx->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  fx->Spawn();
  starFallEffect = fx;
}

void CustomBullet_StarFallEff::OnDespawn() {
  BulletObject_CS::OnDespawn();
  if (EffectCommon* fx = starFallEffect.Get()) {
    eng::Transform* t = fx->GetTransform();
    const eng::Vec3 p = t->GetPosition();
    t->SetParent(nullptr, false);
    t->SetPosition(p);
    // Its particles end by themselves and the effect's own life recycles it.
    if (auto* ps = fx->GetGameObject()->GetComponentInChildren<eng::ParticleSystem>()) ps->Stop();
  }
  starFallEffect = nullptr;
}

// ---- force fields ----

namespace {

// Stops the running changes one event group of the bullet started.
void ClearGroupChanges(BulletObject_CS* b, std::int32_t group) {
  auto& ts = b->tweens;
  for (ValueChanger*& t : ts)
    if (t && t->GetTag() == group) {
      t->Recycle();
      t = nullptr;
    }
  ts.erase(std::remove(ts.begin(), ts.end(), nullptr), ts.end());
}

bool IndexIs(const BulletObject_CS* b, std::initializer_list<std::int32_t> indices) {
  return std::find(indices.begin(), indices.end(), b->emitterIndex) != indices.end();
}

}  // namespace

void CustomBullet_Stage04_3Spell_1_FF1::OnSpawn() {
  BulletObject_CS_ForceFieldBase::OnSpawn();
  affectOncePerBullet = true;
}

void CustomBullet_Stage04_3Spell_1_FF1::ApplyForce(BulletObject_CS* t) {
  ClearGroupChanges(t, 1);
  t->SetColorValues(0, 0, 0, 1.0f);
  t->SetAdditiveEffect(false, false);
  t->ignoreHit = false;
  SoundEffects::QueueSE("se");
}

void CustomBullet_Stage04_3Spell_1_FF2::OnSpawn() {
  BulletObject_CS_ForceFieldBase::OnSpawn();
  affectOncePerBullet = true;
}

void CustomBullet_Stage04_3Spell_1_FF2::ApplyForce(BulletObject_CS* t) {
  t->SetColorValues(255, 255, 255, 1.0f);
  t->SetAdditiveEffect(true, false);
}

CustomBullet_Stage04_3Spell_1_FF3::CustomBullet_Stage04_3Spell_1_FF3()
    : randomStyles(
          std::make_shared<const std::vector<BulletStyle>>(std::vector<BulletStyle>{static_cast<BulletStyle>(9)})),
      randomColors(std::make_shared<const std::vector<ColorStyle>>(
          std::vector<ColorStyle>{static_cast<ColorStyle>(0), static_cast<ColorStyle>(1), static_cast<ColorStyle>(2),
                                  static_cast<ColorStyle>(3), static_cast<ColorStyle>(4), static_cast<ColorStyle>(5),
                                  static_cast<ColorStyle>(6)})) {}

void CustomBullet_Stage04_3Spell_1_FF3::OnSpawn() {
  BulletObject_CS_ForceFieldBase::OnSpawn();
  affectOncePerBullet = true;
}

void CustomBullet_Stage04_3Spell_1_FF3::ApplyForce(BulletObject_CS* t) {
  t->ChangeStyle(BulletStyle::Random, ColorStyle::Red, randomStyles, randomColors);
  t->SetAdditiveEffect(false, false);
  t->ignoreErase = false;
}

void CustomBullet_Stage04_3Spell_2_FF::ApplyForce(BulletObject_CS* t) {
  if (t->emitterIndex == 4) t->lifeTime = 999;
}

void CustomBullet_StageEx_4Spell_3_FF::ApplyForce(BulletObject_CS* t) {
  if (restyledSerials.insert(t->GetSpawnSerial()).second)
    t->ChangeStyle(static_cast<BulletStyle>(10), static_cast<ColorStyle>(5), nullptr, nullptr);
  t->AddSpeed(0.08f);
}

void CustomBullet_StageEx_4Spell_3_FF::ForgetSerials() {
  BulletObject_CS_ForceFieldBase::ForgetSerials();
  restyledSerials.clear();
}

void CustomBullet_StageEx_4Spell_3_FF::OnDespawn() {
  BulletObject_CS_ForceFieldBase::OnDespawn();
  restyledSerials.clear();
}

void CustomBullet_StageEx_5Spell_1_FF1::ApplyForce(BulletObject_CS* t) {
  if (!IndexIs(t, {5, 2})) return;
  t->ignoreHit = true;
  t->EndLife(true);
}

void CustomBullet_StageEx_5Spell_1_FF2::ApplyForce(BulletObject_CS* t) {
  if (!IndexIs(t, {8, 9}) || !(t->moveSpeed > 2.0f)) return;
  t->ignoreHit = false;
  t->moveSpeed = StgRandom::Range(0.9f, 1.1f);
  t->SetColorAlpha(1.0f);
}

}  // namespace qv
