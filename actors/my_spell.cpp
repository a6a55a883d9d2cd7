/*
 * Runs the bombs from spawn until they go back to the pool. The base keeps GameContext::bombActive
 * in step with the bomb's life and supplies CircleAttack for growing circles and StartBarrage for
 * player-side emitters. Each spell resets its running state in OnSpawn, since a pooled object can
 * be used again, and moves through its phases in OnUpdate by frameTime. Once its time is up it
 * calls End and returns at once. The orb and Pirell's circle are placed through Launch and
 * SetPosition, while the other two follow GameContext::playerPosition.
 */
#include "actors/my_spell.h"

#include <algorithm>
#include <cmath>

#include "barrage/barrage_compiler.h"
#include "barrage/barrage_template.h"
#include "barrage/bullet_factory.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "effects/effect_common.h"
#include "effects/effect_factory.h"
#include "effects/shake_controller.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/enemy_object.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_plane.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"

namespace qv {

// ---- the common bomb ----

void MySpellBase::OnSpawn() {
  MyBulletObjectBase::OnSpawn();
  GameContext::bombActive = true;
}

void MySpellBase::OnDespawn() {
  MyBulletObjectBase::OnDespawn();
  GameContext::bombActive = false;
}

void MySpellBase::OnDestroyed() {
  // Read before the base call. A bomb destroyed after its despawn has already cleared bombActive,
  // and clearing it again could wipe the flag of a newer bomb.
  const bool alive = IsSpawned();
  MyBulletObjectBase::OnDestroyed();
  if (alive) GameContext::bombActive = false;
}

void MySpellBase::Recycle() {
  // Only a bomb with a pool id goes back to the factory; one without an id, or with no factory
  // present, destroys itself.
  if (BulletFactory* factory = GameContext::bulletFactory; factory && poolID >= 0)
    factory->ReleasePlayerBullet(this);
  else
    DestroySelf();
}

// The object is released or destroyed here, so a caller must not go on with its step afterwards.
void MySpellBase::End() {
  Despawn();
  Recycle();
}

eng::Vec2 MySpellBase::Position2() const {
  const eng::Vec3 p = GetTransform()->GetPosition();
  return {p.x, p.y};
}

void MySpellBase::CancelBullets(ObjList<BulletObject>& enemyBullets) {
  // Spells that report their collision as disabled stop here, which leaves the erasing to
  // CircleAttack.
  if (!GetCollider() || IsCollisionDisabled() || !IsCurrentSession()) return;
  ForEachNear(enemyBullets, GetCollider()->Bound(), [&](BulletObject* b) {
    if (b->IsErasable() && b->HitTestObject(this)) b->Erase(true);
    return false;
  });
}

void MySpellBase::CircleAttack(eng::Vec2 centre, float radius) {
  if (!IsCurrentSession()) return;
  ObjController* objects = StageRegistry::Objects();
  if (!objects) return;
  // Erasing and hits only blank slots, so the lists can be walked meanwhile.
  const HitBound area = HitBound::Circle(centre.x, centre.y, std::max(radius, 0.0f));
  for (std::size_t i = 0; i < objects->bulletList.size(); ++i) {
    // The bound of slot i rules out distant bullets cheaply before the slot is read and the exact
    // circle test runs.
    if (!objects->bulletList.bounds[i].MayMeet(area)) continue;
    BulletObject* b = objects->bulletList[i];
    if (b && b->IsErasable() && b->HitTestCircle(centre, radius)) b->Erase(true);
  }
  const DamageInfo hit(0.0f, GetDamage(), 1);
  // There is no memory of earlier hits: a spell that calls this every step calls ApplyHit on an
  // overlapping enemy every step.
  for (std::size_t i = 0; i < objects->enemyList.size(); ++i) {
    EnemyObject* e = objects->enemyList[i];
    if (e && e->IsSpawned() && !e->IsCollisionDisabled() && e->HitTestCircle(centre, radius)) e->ApplyHit(hit);
  }
}

void MySpellBase::StartBarrage(const std::shared_ptr<const BarrageProfile>& profile) {
  BarrageCompiler* compiler = GameContext::barrageCompiler;
  EmitterFactory* emitters = GameContext::emitterFactory;
  if (!profile || !compiler || !emitters) return;
  auto barrage = compiler->Compile(profile);
  if (!barrage) return;
  for (const EmitterTemplate* t : barrage->rootEmitters) {
    if (!t || !t->enable) continue;
    EmitterObject_CS* e = emitters->AcquirePlayerEmitter();
    // When no emitter is left the remaining roots are dropped, but those already spawned keep
    // running.
    if (!e) return;
    e->Setup(barrage->Share(t), t->posX, t->posY, true);
    e->Spawn();
  }
}

// ---- Kelvorax ----

void MySpell_Taskel_Kelvorax::Describe(eng::FieldList<MySpell_Taskel_Kelvorax>& f) {
  // beamFrame and beamOn are left out because OnSpawn resets them for each cast.
  f.Add("spriteRoot", &MySpell_Taskel_Kelvorax::spriteRoot)
      .Add("spRenderer1", &MySpell_Taskel_Kelvorax::spRenderer1)
      .Add("spRenderer2", &MySpell_Taskel_Kelvorax::spRenderer2)
      .Add("spRenderer3", &MySpell_Taskel_Kelvorax::spRenderer3)
      .Add("startEffObj", &MySpell_Taskel_Kelvorax::startEffObj)
      .Add("startDelay", &MySpell_Taskel_Kelvorax::startDelay)
      .Add("beamFrames", &MySpell_Taskel_Kelvorax::beamFrames)
      .Add("growX", &MySpell_Taskel_Kelvorax::growX)
      .Add("growY", &MySpell_Taskel_Kelvorax::growY)
      .Add("damage", &MySpell_Taskel_Kelvorax::damage);
}

void MySpell_Taskel_Kelvorax::SetBeamSprite(eng::SpriteRenderer* r, float sx, float sy, float alpha) {
  if (!r) return;
  eng::Transform* t = r->GetGameObject()->GetTransform();
  t->SetLocalScale({sx, sy, 1.0f});
  eng::Color c = r->GetColor();
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  r->SetColor(c);
}

void MySpell_Taskel_Kelvorax::OnSpawn() {
  MySpellBase::OnSpawn();
  beamFrame = 0;
  beamOn = false;
  if (eng::GameObject* fx = startEffObj.Get()) fx->SetActive(true);
  if (eng::GameObject* root = spriteRoot.Get()) root->SetActive(false);
  // The sprites start as thin strips under the hidden root and widen once the beam is on.
  for (eng::SpriteRenderer* r : {spRenderer1.Get(), spRenderer2.Get(), spRenderer3.Get()})
    SetBeamSprite(r, 0.05f, 1.0f, 150.0f / 255.0f);
  GetTransform()->SetPosition(GameContext::playerPosition);
  SoundEffects::QueueSE("boss_change");
  BombVisuals::ShowSpellMask(300);
}

void MySpell_Taskel_Kelvorax::OnDespawn() {
  MySpellBase::OnDespawn();
  if (eng::GameObject* fx = startEffObj.Get()) fx->SetActive(false);
}

void MySpell_Taskel_Kelvorax::OnUpdate() {
  // Done before the delay check, so the wind-up follows the plane as well.
  GetTransform()->SetPosition(GameContext::playerPosition);
  if (frameTime < startDelay) return;
  // With the defaults, beamFrame is 1 at frameTime 90 and 300 at 389; the step at 390 ends the
  // bomb.
  if (++beamFrame > beamFrames) {
    End();
    return;
  }
  if (beamFrame == 1) {
    // IsCollisionDisabled reads this flag, so the hit shape does nothing during the wind-up.
    beamOn = true;
    if (eng::GameObject* root = spriteRoot.Get()) root->SetActive(true);
    SoundEffects::QueueSE("se_nep00");
    SoundEffects::QueueSE("se_spell");
    ScreenShake::Shake(300);
    return;
  }
  // Alpha base out of 255: 150 up to step 249, then 80 at step 250, 0 at 290 and -20 at 300. The
  // random 0 to 40 makes it flicker, and SetBeamSprite clamps the negative sums. The steps are
  // literals and do not follow beamFrames.
  const float base = beamFrame < 250 ? 150.0f : float((300 - beamFrame) * 2 - 20);
  const float limitX[3] = {2.2f, 1.6f, 1.0f};
  eng::SpriteRenderer* sprites[3] = {spRenderer1.Get(), spRenderer2.Get(), spRenderer3.Get()};
  for (int i = 0; i < 3; ++i) {
    eng::SpriteRenderer* r = sprites[i];
    if (!r) continue;
    const eng::Vec3 s = r->GetGameObject()->GetTransform()->GetLocalScale();
    // With growX at 0.1 the third sprite goes from 0.05 to its limit of 1.0 in 10 steps, the first
    // to 2.2 in 22.
    const float sx = std::min(s.x + growX, limitX[i]);
    const float sy = std::min(s.y + growY, 3.0f);
    SetBeamSprite(r, sx, sy, (base + float(EffectRandom::RangeInclusive(0, 40))) / 255.0f);
  }
}

// ---- Quenrath ----

void MySpell_Velda_Quenrath::Describe(eng::FieldList<MySpell_Velda_Quenrath>& f) {
  f.Add("barrageProfile", &MySpell_Velda_Quenrath::barrageProfile)
      .Add("lifeFrames", &MySpell_Velda_Quenrath::lifeFrames)
      .Add("damage", &MySpell_Velda_Quenrath::damage)
      .Add("slowGrowth", &MySpell_Velda_Quenrath::slowGrowth)
      .Add("fastGrowth", &MySpell_Velda_Quenrath::fastGrowth);
}

void MySpell_Velda_Quenrath::OnSpawn() {
  MySpellBase::OnSpawn();
  radius = 50.0f;
  GetTransform()->SetPosition(GameContext::playerPosition);
  StartBarrage(barrageProfile.Get());
  BombVisuals::ShowSpellMask(200);
}

void MySpell_Velda_Quenrath::OnUpdate() {
  const std::int32_t f = frameTime;
  if (f > lifeFrames) {
    End();
    return;
  }
  if (f == 122) ScreenShake::Shake(108);
  // With the defaults the radius creeps from 50 to about 86, then gains 10 a step and reaches the
  // 600 cap some 52 steps later, where it stays until the end.
  if (f <= 121)
    radius += slowGrowth;
  else
    radius = std::min(radius + fastGrowth, 600.0f);
  GetTransform()->SetPosition(GameContext::playerPosition);
  CircleAttack(Position2(), radius);
}

// ---- the orb ----

void MySpell_Velda_YingYangYu::Describe(eng::FieldList<MySpell_Velda_YingYangYu>& f) {
  f.Add("spRenderer", &MySpell_Velda_YingYangYu::spRenderer)
      .Add("eff_start", &MySpell_Velda_YingYangYu::eff_start)
      .Add("eff_end", &MySpell_Velda_YingYangYu::eff_end)
      .Add("damage", &MySpell_Velda_YingYangYu::damage);
}

// Must run before Spawn, because OnSpawn picks the speeds and the burst size from isReduced.
void MySpell_Velda_YingYangYu::Launch(eng::Vec2 position, float angle, bool reduced) {
  flightAngle = angle;
  isReduced = reduced;
  GetTransform()->SetPosition({position.x, position.y, 0.0f});
}

void MySpell_Velda_YingYangYu::ApplyScale() { GetTransform()->SetLocalScale({scale, scale, 1.0f}); }

void MySpell_Velda_YingYangYu::SpawnEffect(const eng::ResourceRef<eng::ObjectTemplate>& tpl, float size) {
  EffectFactory* effects = GameContext::effectFactory;
  auto t = tpl.Get();
  EffectCommon* fx = effects && t ? effects->SpawnPooledEffect(t) : nullptr;
  // Without a factory, a template or a free effect the orb simply goes on unseen by this effect.
  if (!fx) return;
  fx->GetTransform()->SetPosition(GetTransform()->GetPosition());
  fx->GetTransform()->SetLocalScale({size, size, 1.0f});
  fx->Spawn();
}

void MySpell_Velda_YingYangYu::OnSpawn() {
  MySpellBase::OnSpawn();
  scaleAccel = isReduced ? 0.00015f : 0.0004f;
  speed = isReduced ? 1.4f : 2.2f;
  // The speed falls to zero after 210 steps and then turns negative, so the orb drifts back slowly
  // for the rest of its flight.
  speedChange = isReduced ? -1.4f / 210.0f : -2.2f / 210.0f;
  explodeFrames = isReduced ? 12 : 25;
  explodeGrowth = isReduced ? 7.0f : 14.0f;
  explodeRadius = 5.0f;
  explodeFrame = 0;
  scaleSpeed = 0.0f;
  spinAngle = -90.0f;
  spinSpeed = -3.0f;
  scale = 0.0f;
  ApplyScale();
  hasExploded = false;
  SoundEffects::QueueSE("se_cat00");
  SoundEffects::QueueSE("se_nep00");
  SpawnEffect(eff_start, 1.0f);
  BombVisuals::ShowSpellMask(230);
}

void MySpell_Velda_YingYangYu::OnUpdate() {
  const std::int32_t f = frameTime;
  if (f < kFlightFrames) {
    // Full size: 48 steps of 0.0004 bring scaleSpeed to 0.0192, which then holds through step 150.
    // The braking from 151 turns it negative after step 198, where the scale peaks near 2.86.
    if (f >= 2 && f <= 49) scaleSpeed += scaleAccel;
    if (f == 22) ScreenShake::ShakeRamped(238, 150);
    if (f >= 151 && f <= 239) scaleSpeed -= scaleAccel;
    // Set once from the scale at that moment, so the 20 steps from 240 to 259 shrink the orb to
    // nothing just as the flight ends. Changing kFlightFrames means changing this too.
    if (f == 240) scaleSpeed = -scale / 20.0f;
    speed += speedChange;
    const eng::Vec2 step = StgMath::AngleToDirection(flightAngle) * speed;
    const eng::Vec3 p = GetTransform()->GetPosition();
    GetTransform()->SetPosition({p.x + step.x, p.y + step.y, p.z});
    scale = std::max(0.0f, scale + scaleSpeed);
    ApplyScale();
    spinAngle += spinSpeed;
    if (eng::SpriteRenderer* r = spRenderer.Get())
      r->GetGameObject()->GetTransform()->SetLocalRotation(eng::Quat(eng::Vec3(0.0f, 0.0f, glm::radians(spinAngle))));
    return;
  }
  if (++explodeFrame == 1) {
    SoundEffects::QueueSE("se_cat00");
    SpawnEffect(eff_end, isReduced ? 0.5f : 1.0f);
    // Turns the hit shape off through IsCollisionDisabled; from here the burst works by
    // CircleAttack alone.
    hasExploded = true;
  }
  if (explodeFrame > explodeFrames) {
    End();
    return;
  }
  // The full burst grows from 5 to 5 + 25 * 14 = 355, the reduced one to 5 + 12 * 7 = 89.
  explodeRadius += explodeGrowth;
  CircleAttack(Position2(), explodeRadius);
}

// ---- Pirell ----

void MySpell_Pirell::Describe(eng::FieldList<MySpell_Pirell>& f) {
  f.Add("barrageProfile", &MySpell_Pirell::barrageProfile)
      .Add("lifeFrames", &MySpell_Pirell::lifeFrames)
      .Add("damage", &MySpell_Pirell::damage)
      .Add("slowGrowth", &MySpell_Pirell::slowGrowth)
      .Add("fastGrowth", &MySpell_Pirell::fastGrowth);
}

void MySpell_Pirell::SetPosition(eng::Vec2 position) { GetTransform()->SetPosition({position.x, position.y, 0.0f}); }

void MySpell_Pirell::OnSpawn() {
  MySpellBase::OnSpawn();
  isAttacking = false;
  radius = 4.0f;
  StartBarrage(barrageProfile.Get());
  BombVisuals::ShowSpellMask(230);
}

void MySpell_Pirell::OnUpdate() {
  const std::int32_t f = frameTime;
  if (f > lifeFrames) {
    End();
    return;
  }
  // This equality is the only place that arms the attack, so lifeFrames must be at least
  // kAttackFrame for the circle to strike.
  if (f == kAttackFrame) {
    isAttacking = true;
    ScreenShake::Shake(120);
  }
  // With the defaults the radius is only about 16 before the strike. The attack step already adds
  // 20, so the first hit reaches about 36, and the 600 cap follows some 30 steps into the strike.
  if (f < kAttackFrame)
    radius += slowGrowth;
  else
    radius = std::min(radius + fastGrowth, 600.0f);
  if (isAttacking) CircleAttack(Position2(), radius);
}

}  // namespace qv
