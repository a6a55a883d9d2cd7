/*
 * Plays a set of particle systems from spawn until they run out. While bound, a step only follows
 * the bullet; once unbound, it polls the systems and ends the effect when none is busy.
 * DetachAndStop leads from one to the other.
 */
#include "stages/st06/star_fall_effect.h"

#include <utility>

namespace qv {

void Stage06StarFallEffect::Describe(eng::FieldList<Stage06StarFallEffect>& f) {
  f.Base<EffectCommon>().Add("particleSystems", &Stage06StarFallEffect::particleSystems);
}

void Stage06StarFallEffect::AttachBullet(BaseObject* bullet, std::function<void()> clearLink) {
  bullet_.Bind(bullet, std::move(clearLink));
}

void Stage06StarFallEffect::StopEmitting() {
  for (auto& r : particleSystems)
    if (eng::ParticleSystem* s = r.Get(); s && s->IsPlaying()) s->Stop();
}

void Stage06StarFallEffect::DetachAndStop() {
  bullet_.Unbind();
  StopEmitting();
}

void Stage06StarFallEffect::OnSpawn() {
  EffectCommon::OnSpawn();
  for (auto& r : particleSystems)
    if (eng::ParticleSystem* s = r.Get()) s->Play(false);
}

void Stage06StarFallEffect::OnUpdate() {
  // Returning here keeps a bound effect alive even when its particles have run out.
  if (bullet_.Follow(GetTransform())) return;
  for (auto& r : particleSystems)
    if (ParticlesBusy(r.Get())) return;
  EndEffect(this);
}

void Stage06StarFallEffect::OnDespawn() {
  EffectCommon::OnDespawn();
  bullet_.ReleaseAtEnd();
}

}  // namespace qv
