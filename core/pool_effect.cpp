/*
 * Plays, pauses and ends a group of particle systems, sprite animations and animators as one
 * effect. Awake gathers them once and Play restarts them from the beginning. While checkDisable is
 * set, Update asks CheckFinished whether the lifetime has run out or, with no lifetime, whether
 * everything has stopped. An ending goes through StopAndHide, which deactivates the object and
 * calls OnFinished last; PoolEffect uses that hook to run the callback in its handle.
 */
#include "core/pool_effect.h"

#include "engine/anim/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/time.h"

namespace qv {

namespace {

// The state an animator starts in, or null without a controller.
const eng::AnimatorState* DefaultState(const eng::Animator& a) {
  const auto& c = a.GetController();
  if (!c || c->layers.empty() || c->layers[0].states.empty()) return nullptr;
  const auto& layer = c->layers[0];
  // With 3 states, a defaultState of -1 or 3 falls back to state 0.
  const int i =
      layer.defaultState >= 0 && layer.defaultState < static_cast<int>(layer.states.size()) ? layer.defaultState : 0;
  return &layer.states[static_cast<std::size_t>(i)];
}

bool StillPlaying(const eng::Animator& a) {
  if (!a.IsActiveAndEnabled() || !DefaultState(a) || a.GetSpeed() == 0.0f) return false;
  const eng::AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  // A state that neither loops nor has a next one counts as ended from normalizedTime 1.0 on: 0.8
  // is still playing, 1.0 is not.
  return info.state && (info.loop || info.normalizedTime < 1.0 || info.state->next >= 0);
}

}  // namespace

void BaseEffect::Describe(eng::FieldList<BaseEffect>& f) {
  f.Add("checkDisable", &BaseEffect::checkDisable)
      .Add("faceCamera", &BaseEffect::faceCamera)
      .Add("lifetime", &BaseEffect::lifetime_);
}

void BaseEffect::Awake() { CacheComponents(); }

void BaseEffect::CacheComponents() {
  // A second pass would list each component twice. Components added later are not noticed, and
  // ones destroyed later read as null and are skipped by the loops.
  if (componentsCached_) return;
  std::vector<eng::ParticleSystem*> ps;
  std::vector<eng::SpriteAnimation*> sa;
  std::vector<eng::Animator*> an;
  GetGameObject()->GetComponentsInChildren(ps, true);
  GetGameObject()->GetComponentsInChildren(sa, true);
  GetGameObject()->GetComponentsInChildren(an, true);
  for (auto* p : ps) particleSystems_.emplace_back(p);
  for (auto* s : sa) spriteAnimations_.emplace_back(s);
  for (auto* a : an) animators_.emplace_back(a);
  componentsCached_ = true;
}

void BaseEffect::Play() {
  GetGameObject()->SetActive(true);
  elapsed_ = 0.0f;
  playing_ = true;
  for (auto& r : particleSystems_)
    if (auto* p = r.Get()) {
      p->Stop(false, eng::ParticleStopBehavior::StopEmittingAndClear);
      p->Play(false);
    }
  for (auto& r : spriteAnimations_)
    if (auto* s = r.Get(); s && s->GetClip()) {
      s->SetSpeed(1.0f);
      s->Play();
    }
  for (auto& r : animators_)
    if (auto* a = r.Get())
      if (const eng::AnimatorState* st = DefaultState(*a)) {
        // Pause and StopAndHide leave the speed at 0, so it is raised again before the replay.
        a->SetSpeed(1.0f);
        a->Play(st->name, 0, 0.0f);
      }
  OnPlayed();
}

void BaseEffect::Pause() {
  playing_ = false;
  for (auto& r : particleSystems_)
    if (auto* p = r.Get()) p->Pause(false);
  for (auto& r : spriteAnimations_)
    if (auto* s = r.Get(); s && s->GetClip()) s->SetSpeed(0.0f);
  for (auto& r : animators_)
    if (auto* a = r.Get(); a && DefaultState(*a)) a->SetSpeed(0.0f);
}

void BaseEffect::StopAndHide() {
  if (stopping_) return;  // deactivating below comes back through OnDisable
  stopping_ = true;
  playing_ = false;
  for (auto& r : particleSystems_)
    if (auto* p = r.Get()) p->Stop(false, eng::ParticleStopBehavior::StopEmittingAndClear);
  for (auto& r : spriteAnimations_)
    if (auto* s = r.Get()) s->Stop();
  for (auto& r : animators_)
    if (auto* a = r.Get()) a->SetSpeed(0.0f);
  GetGameObject()->SetActive(false);
  elapsed_ = 0.0f;
  // Cleared before OnFinished, which must stay last: the hook may hand the object back to its
  // pool, and an effect played again from there has to be stoppable.
  stopping_ = false;
  OnFinished();
}

// Play does not put the template's colour back, so a reused instance keeps this one until the next
// call.
void BaseEffect::SetStartColor(const eng::Color& c) {
  for (auto& r : particleSystems_)
    if (auto* p = r.Get()) p->Settings().startColor = eng::ParticleColor(c);
}

void BaseEffect::SetStartColor(const eng::Color& a, const eng::Color& b) {
  for (auto& r : particleSystems_)
    if (auto* p = r.Get()) p->Settings().startColor = eng::ParticleColor(a, b);
}

bool BaseEffect::AnythingAlive() const {
  for (const auto& r : particleSystems_)
    if (auto* p = r.Get(); p && p->IsAlive(false)) return true;
  for (const auto& r : spriteAnimations_)
    if (auto* s = r.Get(); s && s->IsPlaying()) return true;
  for (const auto& r : animators_)
    if (auto* a = r.Get(); a && StillPlaying(*a)) return true;
  return false;
}

void BaseEffect::CheckFinished(float seconds) {
  // A positive lifetime alone decides the end, even for looping parts: with 2.0 and steps of 0.5,
  // the fourth call stops the effect. Otherwise an effect with nothing beneath it ends on its
  // first check.
  if (lifetime_ > 0.0f) {
    elapsed_ += seconds;
    if (elapsed_ >= lifetime_) {
      elapsed_ = 0.0f;
      StopAndHide();
    }
    return;
  }
  if (!AnythingAlive()) StopAndHide();
}

void BaseEffect::Update() {
  if (checkDisable) CheckFinished(eng::Time::DeltaTime());
}

void BaseEffect::LateUpdate() {
  if (!faceCamera) return;
  // Copies the camera's rotation instead of turning toward its position, so all such effects face
  // the same way.
  if (eng::Camera* cam = eng::Camera::GetMain()) GetTransform()->SetRotation(cam->GetTransform()->GetRotation());
}

void BaseEffect::OnDisable() {
  // Deactivation from elsewhere also ends a playing effect, so OnFinished still runs. StopAndHide
  // lowers playing_ before it deactivates the object, so its own call does not pass this test.
  if (playing_) StopAndHide();
}

void PoolEffect::Describe(eng::FieldList<PoolEffect>& f) {
  f.Base<BaseEffect>().Add("poolInfo", &PoolEffect::m_PoolInfo);
}

void PoolEffect::OnFinished() {
  // Without a handle or callback the effect simply stays hidden.
  if (!handle_ || !handle_->DespawnCallback) return;
  // The return clears the handle's callback while it runs: call a copy.
  auto giveBack = handle_->DespawnCallback;
  giveBack(this);
}

}  // namespace qv
