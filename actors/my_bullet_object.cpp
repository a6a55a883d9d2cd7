/*
 * Moves the player's shots and decides when they end. A shooter gets a shot from Take, sets it up
 * with Fire and then spawns it; from there OnUpdate moves it each step until it is too old or off
 * the screen, and Recycle hands it back to the factory. The subclasses change one stage of that
 * path each: the tracing shot steers angle before the common step, the bound shot replaces Move to
 * stay attached to its option, and the laser replaces the hit handling to pierce. As shots are
 * pooled, state left from one flight has to be reset on spawn or despawn.
 */
#include "actors/my_bullet_object.h"

#include <cmath>
#include <set>
#include <string>

#include "actors/my_plane_buff_controller.h"
#include "actors/my_sub_plane.h"
#include "barrage/bullet_factory.h"
#include "effects/effect_factory.h"
#include "effects/effect_kinds.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/enemy_object.h"
#include "stg/game_context_factories.h"
#include "stg/my_plane_object.h"
#include "stg/stage_registry.h"
#include "stg/stg_random.h"

namespace qv {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg = kPi / 180.0f;

// The set lives as long as the program, so a shooter firing many times a second logs a fault once
// per key. The text is passed as an argument, not as the format, so braces in a path are harmless.
void LogOnce(const std::string& key, const std::string& line) {
  static std::set<std::string> reported;
  if (reported.insert(key).second) eng::Log::Error("{0}", line);
}

eng::Quat ZRotation(float degrees) { return eng::Transform::EulerToQuat({0.0f, 0.0f, degrees}); }

}  // namespace

// ---- MyBulletObject ----

void MyBulletObject::Describe(eng::FieldList<MyBulletObject>& f) {
  f.Add("spRenderer", &MyBulletObject::spRenderer)
      .Add("moveSpeed", &MyBulletObject::moveSpeed)
      .Add("attack", &MyBulletObject::attack)
      .Add("hitEffectTemplate", &MyBulletObject::hitEffectTemplate)
      .Add("hitEffectPosObj", &MyBulletObject::hitEffectPosObj);
}

// Every failure gives null and the caller just fires nothing. An empty reference has no path, so
// it is keyed by owner and field; the other faults are keyed by path, and two owners sharing a bad
// template log one line.
MyBulletObject* MyBulletObject::Take(const eng::ResourceRef<eng::ObjectTemplate>& tpl, std::string_view owner,
                                     std::string_view field) {
  if (tpl.Empty()) {
    LogOnce(fmt::format("{0} {1}", owner, field), fmt::format("{0}: no {1}; it fires nothing", owner, field));
    return nullptr;
  }
  const auto& t = tpl.Get();
  if (!t) {
    LogOnce(tpl.Path(), fmt::format("{0}: {1} '{2}' does not load; it fires nothing", owner, field, tpl.Path()));
    return nullptr;
  }
  BulletFactory* factory = GameContext::bulletFactory;
  if (!factory) return nullptr;
  MyBulletObjectBase* base = factory->SpawnPlayerBullet(t);
  if (!base) {
    LogOnce(tpl.Path(), fmt::format("{0}: {1} '{2}' makes no player shot; it fires nothing", owner, field, tpl.Path()));
    return nullptr;
  }
  auto* shot = dynamic_cast<MyBulletObject*>(base);
  if (!shot) {
    LogOnce(tpl.Path(),
            fmt::format("{0}: {1} '{2}' is not an ordinary player shot; it fires nothing", owner, field, tpl.Path()));
    // The factory has already handed this object out, so it must go back before null is returned.
    factory->ReleasePlayerBullet(base);
  }
  return shot;
}

// -90 gives (0, 1), 0 gives (1, 0) and 90 gives (0, -1).
eng::Vec2 MyBulletObject::Direction(float degrees) {
  const float r = degrees * kDeg;
  return {std::cos(r), -std::sin(r)};
}

// The inverse of Direction, in the range -180 to 180: the displacement (0, 5) gives -90.
float MyBulletObject::AngleOf(eng::Vec2 d) { return std::atan2(-d.y, d.x) / kDeg; }

void MyBulletObject::OnInitialized() {
  MyBulletObjectBase::OnInitialized();
  // Set after the base call, so a subclass that calls this first can replace it: 20 for tracing
  // shots, 1 for lasers.
  cullDelay = 5;
}

eng::SpriteRenderer* MyBulletObject::FindSpriteRenderer() {
  if (eng::SpriteRenderer* r = spRenderer.Get()) return r;
  return MyBulletObjectBase::FindSpriteRenderer();
}

// Call before Spawn, as a bound shot measures its offset from this position when it spawns. The
// red buff is read once here: 20 attack becomes 25 damage and stays so even if the buff ends in
// flight.
void MyBulletObject::Fire(const eng::Vec3& position, float direction, const MyPlaneObject* plane) {
  GetTransform()->SetPosition(position);
  angle = direction;
  TurnSprite(angle);
  const MyPlaneBuffController* buff = plane ? plane->buffController.Get() : nullptr;
  damageScale = buff && buff->GetBuffType() == StarBuffType::Red ? kRedDamageScale : 1.0f;
}

void MyBulletObject::TurnSprite(float degrees) {
  eng::SpriteRenderer* r = GetSpriteRenderer();
  // A sprite on the shot itself turns the whole shot (and its hit shape).
  eng::Transform* t = r ? r->GetGameObject()->GetTransform() : GetTransform();
  // An upward shot (-90) gets rotation 0, so sprites must be drawn pointing up; a shot to the
  // right (0) gets -90. The minus turns the clockwise angles into counter-clockwise rotation.
  t->SetRotation(ZRotation(-90.0f - degrees));
}

void MyBulletObject::OnUpdate() {
  MyBulletObjectBase::OnUpdate();
  if (frameTime < kMaxAge) {
    Move();
    // A young shot may start outside the screen, so the screen test counts only after cullDelay
    // steps. Past kMaxAge the shot ends even when visible.
    if (frameTime <= cullDelay || IsInScreen()) return;
  }
  Despawn();
  // Last on purpose: the shot now belongs to the pool or is being destroyed, so nothing may use it
  // afterwards.
  Recycle();
}

void MyBulletObject::Move() {
  const eng::Vec2 step = Direction(angle) * GetMoveSpeed();
  const eng::Vec3 p = GetTransform()->GetPosition();
  GetTransform()->SetPosition({p.x + step.x, p.y + step.y, p.z});
  TurnSprite(angle);
}

void MyBulletObject::OnHitPlayer() {
  if (!IsSpawned()) return;
  // The effect needs the shot's current angle and place, and OnDespawn resets the angle, so it is
  // made before the base handles the hit.
  SpawnHitEffect();
  MyBulletObjectBase::OnHitPlayer();
}

void MyBulletObject::SpawnHitEffect() {
  if (hitEffectTemplate.Empty()) return;
  EffectFactory* factory = GameContext::effectFactory;
  auto tpl = hitEffectTemplate.Get();
  if (!factory || !tpl) return;
  EffectCommon* effect = factory->SpawnPooledEffect(tpl);
  if (!effect) return;
  const eng::GameObject* at = hitEffectPosObj.Get();
  // The template can name a marker, such as the tip of the sprite; without one the effect sits on
  // the shot itself.
  effect->GetTransform()->SetPosition(at ? at->GetTransform()->GetPosition() : GetTransform()->GetPosition());
  if (auto* spark = dynamic_cast<MyBulletHitEffect*>(effect))
    spark->SetCustomDirections(angle, angle + EffectRandom::Range(-8.0f, 8.0f));
  effect->Spawn();
}

void MyBulletObject::OnDespawn() {
  MyBulletObjectBase::OnDespawn();
  angle = -90.0f;
}

// Without a factory there is no pool to return to, so the shot destroys itself.
void MyBulletObject::Recycle() {
  if (BulletFactory* f = GameContext::bulletFactory)
    f->ReleasePlayerBullet(this);
  else
    DestroySelf();
}

// ---- MyAutoTraceBullet ----

void MyAutoTraceBullet::OnInitialized() {
  MyBulletObject::OnInitialized();
  cullDelay = 20;
}

void MyAutoTraceBullet::OnSpawn() {
  MyBulletObject::OnSpawn();
  hasAcquired = false;
}

void MyAutoTraceBullet::OnDespawn() {
  MyBulletObject::OnDespawn();
  target.Reset();
}

EnemyObject* MyAutoTraceBullet::FindNearestEnemy() const {
  const ObjController* objects = StageRegistry::Objects();
  if (!objects) return nullptr;
  const eng::Vec3 p = GetTransform()->GetPosition();
  EnemyObject* best = nullptr;
  float bestSqr = 0.0f;
  for (EnemyObject* e : objects->GetEnemies()) {
    // Enemies that cannot be hit are passed over, or the shot would spend its single acquisition
    // on them.
    if (!e || !e->IsAlive() || e->IsCollisionDisabled()) continue;
    const eng::Vec3 q = e->GetTransform()->GetPosition();
    const float d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    if (!best || d < bestSqr) {
      best = e;
      bestSqr = d;
    }
  }
  return best;
}

void MyAutoTraceBullet::OnUpdate() {
  EnemyObject* t = target.Get();
  // The reference can still hold an enemy that is dead, despawned or not hittable, so all three
  // are tested.
  if (t && (!t->IsAlive() || t->IsCollisionDisabled() || !t->IsSpawned())) {
    target.Reset();
    t = nullptr;
  }
  // A failed search leaves hasAcquired false, so a shot fired with no enemy about searches again
  // each step.
  if (!t && !hasAcquired) {
    // One acquisition per shot: once its target is gone it flies straight.
    if ((t = FindNearestEnemy())) {
      target = t;
      hasAcquired = true;
    }
  }
  if (t) {
    const eng::Vec3 p = GetTransform()->GetPosition();
    const eng::Vec3 q = t->GetTransform()->GetPosition();
    const eng::Vec2 to{q.x - p.x, q.y - p.y};
    // remainder picks the shorter turn: from 170 to -170 the plain difference is -340, the result
    // 20.
    float d = std::remainder(AngleOf(to) - angle, 360.0f);
    // Farther than 50 units away (2500 is the square) the shot turns a fifth of the difference per
    // step, 4 of those 20 degrees; nearer it turns fully, so it does not circle the target.
    if (to.x * to.x + to.y * to.y > 2500.0f && std::fabs(d) > 0.02f) d /= 5.0f;
    angle += d;
  }
  // Runs after the steering so that the move uses the new angle, and last because it may recycle
  // the shot.
  MyBulletObject::OnUpdate();
}

// ---- MyMotionBindBullet ----

void MyMotionBindBullet::SetSubPlane(MySubPlaneBase* owner) { subPlane = owner; }

// SetSubPlane and Fire must both have run by now, or the offset is missing or measured from the
// wrong place.
void MyMotionBindBullet::OnSpawn() {
  MyBulletObject::OnSpawn();
  if (subPlane.Get()) CaptureOffset(true);
}

void MyMotionBindBullet::CaptureOffset(bool alsoSpawnAngle) {
  const MySubPlaneBase* owner = subPlane.Get();
  if (!owner) return;
  bindOffset = GetTransform()->GetPosition() - owner->MuzzlePosition();
  bindOffset.z = 0.0f;
  lastSubPlaneAngle = owner->GetShotAngle();
  if (alsoSpawnAngle) spawnSubPlaneAngle = lastSubPlaneAngle;
}

eng::Vec3 MyMotionBindBullet::ComputeBoundPosition() const {
  const MySubPlaneBase* owner = subPlane.Get();
  return owner ? owner->MuzzlePosition() + bindOffset : GetTransform()->GetPosition();
}

void MyMotionBindBullet::Move() {
  MySubPlaneBase* owner = subPlane.Get();
  if (!owner) {
    MyBulletObject::Move();
    return;
  }
  const float a = owner->GetShotAngle();
  // dA is the option's turn since the last step and rotates the offset; dS is its turn since the
  // spawn and rotates the heading. If the option spawned the shot at -90, stood at -85 last step
  // and is at -80 now, the offset turns by 5 and the heading by 10.
  const float dA = a - lastSubPlaneAngle;
  const float dS = a - spawnSubPlaneAngle;
  float heading = angle;
  eng::Vec3 offset = bindOffset;
  if (dA != 0.0f || dS != 0.0f) {
    // The offset turns around the option with it, its length kept.
    const float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    const eng::Vec2 turned = Direction(AngleOf({offset.x, offset.y}) + dA) * len;
    offset = {turned.x, turned.y, 0.0f};
    heading = angle + dS;
  }
  const eng::Vec2 step = Direction(heading) * GetMoveSpeed();
  const eng::Vec3 base = owner->MuzzlePosition();
  GetTransform()->SetPosition({base.x + offset.x + step.x, base.y + offset.y + step.y, base.z});
  TurnSprite(heading);
  // Takes the new place as the next offset. Without this the shot would hang one step away from
  // the muzzle instead of moving on.
  CaptureOffset(false);
}

// Cuts the link on both sides. Despawn and destruction both call it; the second call finds no
// owner and does nothing.
void MyMotionBindBullet::Unbind() {
  if (MySubPlaneBase* owner = subPlane.Get()) owner->UnbindShot(this);
  subPlane.Reset();
}

void MyMotionBindBullet::OnDespawn() {
  Unbind();
  MyBulletObject::OnDespawn();
}

void MyMotionBindBullet::OnDestroyed() {
  Unbind();
  MyBulletObject::OnDestroyed();
}

// ---- MyLaserBullet ----

void MyLaserBullet::OnInitialized() {
  MyMotionBindBullet::OnInitialized();
  cullDelay = 1;
}

void MyLaserBullet::OnSpawn() {
  MyMotionBindBullet::OnSpawn();
  firstHitFrame = -1;
}

// Leaves out the parent's hit handling, so the laser stays in play. Only the first hit sets the
// frame: after a hit in step 7, CanHit still allows others in step 7 and refuses from step 8.
void MyLaserBullet::OnHitPlayer() {
  if (!IsSpawned()) return;
  if (firstHitFrame == -1) firstHitFrame = GetFrameTime();
  SpawnHitEffect();
  hasHit = true;
}

}  // namespace qv
