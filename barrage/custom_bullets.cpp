/*
 * Holds two bullet kinds on top of BulletObject_CS: a field that applies a force to the bullets
 * touching its collider, and a bullet that reflects once off the left, right or top edge. The
 * field is listed with the running stage's object controller and remembers the spawn serials it
 * has affected until it despawns or a stage starts. The bouncing bullet lets the base class make
 * its normal step, then corrects the resulting position and heading.
 */
#include "barrage/custom_bullets.h"

#include <algorithm>
#include <cmath>

#include "barrage/bullet_factory.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
#include "stg/game_events.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"

namespace qv {

// ---- force-field base ----

void BulletObject_CS_ForceFieldBase::Register() {
  // Without a running stage there is no list to join, and the call does nothing.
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
  // Taken once, so bullets appended while a force is applied wait for the next call.
  const std::size_t count = bullets.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto* bullet = dynamic_cast<BulletObject_CS*>(bullets.items[i]);
    // IsSpawned asks about the field itself, again for each bullet, so the pass stops having
    // effect once the field is gone.
    if (!bullet || !bullet->useForceField || !IsSpawned()) continue;
    if (affectOncePerBullet) {
      const std::int32_t serial = bullet->GetSpawnSerial();
      // The cheap serial lookup spares the hit test for bullets already affected. A bullet that
      // misses is not recorded, so it can still be affected later.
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
  // Keeps repeated calls from adding the stage-start handler twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  GameEvents::StageStart.Add([](const StageStartArgs&) {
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
  // Reset on each spawn, so a reused object can bounce again and starts in its normal style.
  bounced = false;
  ApplyStyle(normalStateStyle);
}

void CustomBullet_EdgeBounce::ApplyStyle(const BulletStyleInfo& s) {
  if (!changeStyleOnBounce) return;
  if (s.bulletStyle == BulletStyle::Random || s.bulletStyle == BulletStyle::Custom) return;
  if (s.bulletStyle == style && s.colorStyle == colorStyle) return;
  if (BulletFactory* f = GameContext::bulletFactory) {
    f->ApplyBulletSprite(this, s.bulletStyle, s.colorStyle);
    // Compared with the old style, which is why the fields are written only afterwards; a change
    // of colour alone keeps the current shape.
    if (s.bulletStyle != style) f->ApplyBulletShape(this, s.bulletStyle);
  }
  style = s.bulletStyle;
  colorStyle = s.colorStyle;
}

namespace {

// Where p0 -> p1 crosses the line axis = k (axis 0: x, 1: y), if it does.
bool Cross(eng::Vec2 p0, eng::Vec2 p1, int axis, float k, eng::Vec2& c) {
  // a runs across the line and b along it, so one formula serves both axes.
  const float a0 = axis == 0 ? p0.x : p0.y, a1 = axis == 0 ? p1.x : p1.y;
  const float b0 = axis == 0 ? p0.y : p0.x, b1 = axis == 0 ? p1.y : p1.x;
  // Equal ends mean a path parallel to the line, which would divide by zero below.
  if (a0 == a1 || k < std::min(a0, a1) || k > std::max(a0, a1)) return false;
  const float b = b0 + (b1 - b0) * (k - a0) / (a1 - a0);
  if (b < std::min(b0, b1) || b > std::max(b0, b1)) return false;
  c = axis == 0 ? eng::Vec2(k, b) : eng::Vec2(b, k);
  return true;
}

float Length(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// Needs a start inside the playfield and an end on or beyond a side or the top; the bottom edge
// never reflects. On false, out and reflected must not be used.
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
  // The first edge crossed in this order wins, so a step through both a side and the top reflects
  // off the side.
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
  // Mirrors the step by reversing its part along the normal: (8, 2) against the right edge becomes
  // (-8, 2).
  reflected = d - n * (2.0f * dn);
  const float len = Length(reflected);
  const eng::Vec2 u = len <= 0.00001f ? eng::Vec2(0.0f, 0.0f) : reflected / len;
  // The length left after the edge is spent on the way back, so the path keeps its full length:
  // from X-3 to X+5, 3 is used up and 5 remains, ending at X-5.
  const float rest = Length(d) - Length(c - p0);
  out = c + u * rest;
  return true;
}

void CustomBullet_EdgeBounce::UpdateMotion() {
  if (bounced) {
    BulletObject_CS::UpdateMotion();
    return;
  }
  // Read before the base step, which overwrites the position the crossing test starts from.
  const eng::Vec3 a = GetTransform()->GetPosition();
  BulletObject_CS::UpdateMotion();
  const eng::Vec3 b = GetTransform()->GetPosition();
  eng::Vec2 out, r;
  if (!Bounce({a.x, a.y}, {b.x, b.y}, out, r)) return;
  GetTransform()->SetPosition({out.x, out.y, 0.0f});
  speedDirection = StgMath::DirectionToAngle(r);
  // The base step already turned the bullet to its old heading, so a facing tied to the movement
  // is set again; an authored facing stays.
  if (forwardDirSameToMoveDir && !forwardDirAlwaysUseSetting) {
    facingAngle = speedDirection;
    RotateTo(facingAngle);
  }
  bounced = true;
  ApplyStyle(bounceStateStyle);
}

}  // namespace qv
