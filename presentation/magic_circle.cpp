/*
 * Animates the circles under a boss and switches its spell card circle and back fire. Each
 * rendered frame, Update passes the frame time to the virtual Step, which does nothing until Show
 * has moved the state from None to Begin. Step then grows the circle and moves on to the lasting
 * motion in the Update state. The boss hooks reach all of this by looking below the boss object,
 * so a boss without the component is simply left alone.
 */
#include "presentation/magic_circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "stg/base_object.h"

namespace qv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void SetLocalZ(eng::Transform* t, float degrees) {
  if (!t) return;
  eng::Vec3 e = t->GetLocalEulerAngles();
  e.z = degrees;
  t->SetLocalEulerAngles(e);
}

// Left-handed look rotation: +z along forward, as the scene's cameras look.
eng::Quat LookRotation(eng::Vec3 forward, eng::Vec3 up) {
  const eng::Vec3 f = glm::normalize(forward);
  eng::Vec3 r = glm::cross(up, f);
  // With forward parallel to up the cross product is zero and normalising it would give NaN, so
  // the x axis stands in.
  if (glm::dot(r, r) < 1e-12f) r = eng::Vec3(1.0f, 0.0f, 0.0f);
  r = glm::normalize(r);
  const eng::Vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace

void MagicCircleBase::Update() { Step(eng::Time::DeltaTime()); }

// ---- tilting circle ----

void MagicCircle::Describe(eng::FieldList<MagicCircle>& f) {
  f.Add("root", &MagicCircle::root)
      .Add("scaleRoot", &MagicCircle::scaleRoot)
      .Add("spRenderer", &MagicCircle::spRenderer)
      .Add("beginScaleDuration", &MagicCircle::beginScaleDuration)
      .Add("spRotateSpeed", &MagicCircle::spRotateSpeed)
      .Add("rootRotate_TransitionSpeed", &MagicCircle::rootRotate_TransitionSpeed)
      .Add("rootRotate_speed", &MagicCircle::rootRotate_speed)
      .Add("rootRotate_dist", &MagicCircle::rootRotate_dist)
      .Add("rootRotate_radius", &MagicCircle::rootRotate_radius);
}

void MagicCircle::Show() {
  GetGameObject()->SetActive(true);
  // A circle still growing just goes on growing.
  if (state_ == State::Begin) return;
  // Reached from None and from Update: a circle already tilting starts over from size 0, upright
  // and unspun.
  state_ = State::Begin;
  growth_ = 0.0f;
  if (eng::Transform* s = scaleRoot.Get()) s->SetLocalScale({0.0f, 0.0f, 1.0f});
  spin_ = 0.0f;
  if (eng::SpriteRenderer* sp = spRenderer.Get()) SetLocalZ(sp->GetTransform(), 0.0f);
  direction_ = 0.0f;
  // The quaternion takes w first, so this is the identity: no tilt.
  if (eng::Transform* r = root.Get()) r->SetLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  weight_ = 0.0f;
  phase_ = 0.0f;
}

void MagicCircle::Spin(float dt) {
  // The wrap keeps the angle small, so long fights lose no precision. A negative speed gives
  // angles between -360 and 0.
  spin_ = std::fmod(spin_ + spRotateSpeed * dt, 360.0f);
  if (eng::SpriteRenderer* sp = spRenderer.Get()) SetLocalZ(sp->GetTransform(), spin_);
}

void MagicCircle::Step(float dt) {
  if (state_ == State::Begin) {
    Spin(dt);
    // The floor avoids a division by zero; a duration of 0 completes the growth on the first step
    // with any time in it.
    growth_ += dt / std::max(beginScaleDuration, 0.0001f);
    eng::Transform* s = scaleRoot.Get();
    if (growth_ < 1.0f) {
      const float g = Clamp01(growth_);
      if (s) s->SetLocalScale({g, g, 1.0f});
    } else {
      // The overshoot is dropped, and tilting begins with the next step.
      growth_ = 1.0f;
      if (s) s->SetLocalScale({1.0f, 1.0f, 1.0f});
      state_ = State::Update;
    }
  } else if (state_ == State::Update) {
    Spin(dt);
    phase_ = std::fmod(phase_ + rootRotate_TransitionSpeed * dt, 2.0f * kPi);
    // Phase 0 gives weight 0, pi gives 1 and 2 pi gives 0 again, so the tilt starts from upright
    // without a jump and swells and fades smoothly.
    weight_ = 1.0f - Clamp01((std::cos(phase_) + 1.0f) / 2.0f);
    direction_ = std::fmod(direction_ + rootRotate_speed * dt, 360.0f);
    if (eng::Transform* r = root.Get()) {
      const float d = glm::radians(direction_);
      const float radius = rootRotate_radius * Clamp01(weight_);
      // The present up direction serves as the hint, so the roll carries on from the last frame.
      const eng::Vec3 up = r->GetLocalRotation() * eng::Vec3(0.0f, 1.0f, 0.0f);
      // The circle faces a point that travels round a ring at distance rootRotate_dist. With
      // distance 1, radius 0.5 and weight 1 it leans by about 26.6 degrees; with weight 0 it faces
      // straight ahead.
      r->SetLocalRotation(LookRotation({std::cos(d) * radius, std::sin(d) * radius, rootRotate_dist}, up));
    }
  }
}

// ---- pulsing circle ----

void MagicCircle_Qvn::Describe(eng::FieldList<MagicCircle_Qvn>& f) {
  f.Add("spRenderer", &MagicCircle_Qvn::spRenderer);
}

void MagicCircle_Qvn::Show() {
  GetGameObject()->SetActive(true);
  growth_ = 0.0f;
  spin_ = 0.0f;
  scale_ = 0.0f;
  alpha_ = kMaxAlpha;
  phase_ = 0.0f;
  // Applied before the first Step, so the size and angle of an earlier showing are not drawn.
  // Unlike MagicCircle, a call during growth restarts it.
  Apply();
  state_ = State::Begin;
}

void MagicCircle_Qvn::Step(float dt) {
  if (state_ == State::None) return;
  spin_ = std::fmod(spin_ + dt * kSpinSpeed, 360.0f);
  if (state_ == State::Begin) {
    growth_ += dt;
    if (growth_ >= 1.0f) {
      growth_ = 1.0f;
      state_ = State::Update;
    }
    // A quarter sine over one second: at 0.5 s the scale is 0.707 * 1.477, about 1.04. It ends on
    // kMaxScale, exactly where the pulse starts at phase 0.
    scale_ = Clamp01(std::sin(growth_ * kPi / 2.0f)) * kMaxScale;
  } else {
    // The phase is in degrees, 60 a second. The scale's cosine repeats every 120 degrees (2 s) and
    // the alpha's every 180 (3 s), so the joint pattern repeats every 6 s.
    phase_ += dt * 60.0f;
    const float rad = glm::radians(phase_);
    scale_ = 1.0f + (kMaxScale - 1.0f) * Clamp01(0.5f + 0.5f * std::cos(3.0f * rad));
    alpha_ = kMinAlpha + (kMaxAlpha - kMinAlpha) * Clamp01(0.5f + 0.5f * std::cos(2.0f * rad));
  }
  Apply();
}

void MagicCircle_Qvn::Apply() {
  eng::SpriteRenderer* sp = spRenderer.Get();
  if (!sp) return;
  eng::Transform* t = sp->GetTransform();
  SetLocalZ(t, spin_);
  t->SetLocalScale({scale_, scale_, scale_});
  eng::Color c = sp->GetColor();
  c.a = Clamp01(alpha_);
  sp->SetColor(c);
}

// ---- spell card circle and back fire ----

void SCCircle::Describe(eng::FieldList<SCCircle>& f) { f.Add("anim", &SCCircle::anim); }

void SCCircle::Show() {
  GetGameObject()->SetActive(true);
  if (eng::Animator* a = anim.Get()) {
    // Played only after the object is active; the zero-length update puts the first pose in place
    // at once.
    a->Play("start", 0, 0.0f);
    a->Update(0.0f);
  }
}

void SCCircle::Hide() { GetGameObject()->SetActive(false); }

void BackFire::Describe(eng::FieldList<BackFire>& f) { f.Add("ps", &BackFire::ps); }

void BackFire::Play() {
  if (eng::ParticleSystem* p = ps.Get()) p->Play(true);
}

void BackFire::Stop() {
  if (eng::ParticleSystem* p = ps.Get()) p->Stop(true);
}

// ---- boss hooks ----

namespace {
template <class T>
T* Find(BaseObject* boss) {
  // Inactive children must be included: Hide switches the spell circle's object off, and the next
  // Show has to find it again.
  return boss ? boss->GetGameObject()->GetComponentInChildren<T>(true) : nullptr;
}
}  // namespace

void BossVisuals::ShowMagicCircle(BaseObject* boss) {
  // Searching by the base type finds either kind of circle.
  if (MagicCircleBase* c = Find<MagicCircleBase>(boss)) c->Show();
}

void BossVisuals::SetSpellCircle(BaseObject* boss, bool shown) {
  if (SCCircle* c = Find<SCCircle>(boss)) shown ? c->Show() : c->Hide();
}

void BossVisuals::SetBackFire(BaseObject* boss, bool playing) {
  if (BackFire* f = Find<BackFire>(boss)) playing ? f->Play() : f->Stop();
}

void RegisterMagicCircleTypes() {
  ENG_REGISTER_COMPONENT(MagicCircle);
  ENG_REGISTER_COMPONENT(MagicCircle_Qvn);
  ENG_REGISTER_COMPONENT(SCCircle);
  ENG_REGISTER_COMPONENT(BackFire);
}

}  // namespace qv
