/*
 * Runs the particle systems: enabled ones sit in a shared registry, and SimulateAll steps each
 * with the clock its settings choose. A step ages and moves the live particles, removes the dead,
 * then emits from bursts and from the rate. Three flags steer this: playing_ for a running system,
 * emitting_ for a cycle that still produces particles, and paused_ for one frozen in place. The
 * calls that take withChildren apply the same change to each system found below the object.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/frame_registry.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace eng {

namespace {

constexpr float kDegToRad = 0.017453292f;

// Built on first use, so it exists before the first system registers.
FrameRegistry<ParticleSystem>& Registry() {
  static FrameRegistry<ParticleSystem> systems;
  return systems;
}

// Seeds for systems that pick their own: one process-wide stream, itself
// seeded from the platform's entropy. Never the gameplay generator.
std::uint32_t NextAutoSeed() {
  static std::mt19937 seeder{std::random_device{}()};
  return seeder();
}

}  // namespace

void ParticleSettings::Describe(FieldList<ParticleSettings>& f) {
  f.Add("duration", &ParticleSettings::duration)
      .Add("looping", &ParticleSettings::looping)
      .Add("playOnAwake", &ParticleSettings::playOnAwake)
      .Add("startLifetime", &ParticleSettings::startLifetime)
      .Add("startSpeed", &ParticleSettings::startSpeed)
      .Add("startSize", &ParticleSettings::startSize)
      .Add("startRotation", &ParticleSettings::startRotation)
      .Add("startColor", &ParticleSettings::startColor)
      .Add("gravity", &ParticleSettings::gravity)
      .Add("simulationSpace", &ParticleSettings::simulationSpace)
      .Add("simulationSpeed", &ParticleSettings::simulationSpeed)
      .Add("useUnscaledTime", &ParticleSettings::useUnscaledTime)
      .Add("maxParticles", &ParticleSettings::maxParticles)
      .Add("rateOverTime", &ParticleSettings::rateOverTime)
      .Add("bursts", &ParticleSettings::bursts)
      .Add("shapeRadius", &ParticleSettings::shapeRadius)
      .Add("shapeAngle", &ParticleSettings::shapeAngle)
      .Add("shapeArc", &ParticleSettings::shapeArc)
      .Add("sizeOverLifetime", &ParticleSettings::sizeOverLifetime)
      .Add("colorOverLifetime", &ParticleSettings::colorOverLifetime)
      .Add("autoRandomSeed", &ParticleSettings::autoRandomSeed)
      .Add("randomSeed", &ParticleSettings::randomSeed);
}

void ParticleSystem::Describe(FieldList<ParticleSystem>& f) { f.Add("settings", &ParticleSystem::settings_); }

ParticleSystem::ParticleSystem() : rng_(NextAutoSeed()) {}

// Does nothing if OnDisable has already given up the slot.
ParticleSystem::~ParticleSystem() { Registry().Remove(registrySlot_); }

void ParticleSystem::OnEnable() {
  Registry().Add(this, registrySlot_);
  // Tested on every enable, not just the first. As OnDisable clears the flags, this starts a fresh
  // cycle.
  if (settings_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  Registry().Remove(registrySlot_);
  // A hidden system shows nothing when it comes back.
  particles_.clear();
  playing_ = emitting_ = paused_ = false;
}

void ParticleSystem::SimulateAll(float scaledDelta, float unscaledDelta) {
  Registry().ForEach(
      [&](ParticleSystem& ps) { ps.Simulate(ps.settings_.useUnscaledTime ? unscaledDelta : scaledDelta); });
}

void ParticleSystem::CollectTree(std::vector<ParticleSystem*>& out) const {
  if (GameObject* go = GetGameObject()) go->GetComponentsInChildren<ParticleSystem>(out, true);
  // Makes sure the system itself is in the list even without an object to search.
  if (std::find(out.begin(), out.end(), this) == out.end()) out.insert(out.begin(), const_cast<ParticleSystem*>(this));
}

void ParticleSystem::Restart() {
  time_ = 0.0f;
  rateAccumulator_ = 0.0f;
  // With a fixed seed every fresh start repeats the same draws; otherwise the generator carries on
  // from where it was.
  if (!settings_.autoRandomSeed) rng_.seed(settings_.randomSeed);
}

void ParticleSystem::PlaySelf() {
  // Resuming keeps the time, the accumulator and emitting_, so a system paused after its last
  // emission does not begin to emit again.
  if (paused_) {
    paused_ = false;
    playing_ = true;
    return;
  }
  if (playing_) return;
  Restart();
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  std::vector<ParticleSystem*> tree;
  CollectTree(tree);
  for (ParticleSystem* ps : tree) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  std::vector<ParticleSystem*> tree;
  if (withChildren)
    CollectTree(tree);
  else
    tree.push_back(this);
  for (ParticleSystem* ps : tree) {
    // Simulate does not look at playing_, so particles that are not cleared go on moving until
    // they die. Clearing paused_ is what lets them.
    ps->playing_ = ps->emitting_ = ps->paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->particles_.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  std::vector<ParticleSystem*> tree;
  if (withChildren)
    CollectTree(tree);
  else
    tree.push_back(this);
  for (ParticleSystem* ps : tree)
    if (ps->playing_ || !ps->particles_.empty()) {
      // An idle, empty system is not marked, so a later Play starts it from the beginning instead
      // of resuming. While paused, IsPlaying is false but IsAlive is true.
      ps->paused_ = true;
      ps->playing_ = false;
    }
}

void ParticleSystem::Clear(bool withChildren) {
  std::vector<ParticleSystem*> tree;
  if (withChildren)
    CollectTree(tree);
  else
    tree.push_back(this);
  for (ParticleSystem* ps : tree) ps->particles_.clear();
}

bool ParticleSystem::IsPlaying(bool withChildren) const {
  if (!withChildren) return playing_;
  std::vector<ParticleSystem*> tree;
  CollectTree(tree);
  return std::any_of(tree.begin(), tree.end(), [](const ParticleSystem* ps) { return ps->playing_; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  auto alive = [](const ParticleSystem* ps) { return ps->playing_ || ps->paused_ || !ps->particles_.empty(); };
  if (!withChildren) return alive(this);
  std::vector<ParticleSystem*> tree;
  CollectTree(tree);
  return std::any_of(tree.begin(), tree.end(), alive);
}

// Works in any play state; a count of 0 or less emits nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
  for (int i = 0; i < count; ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
  // A full system drops the particle before any draw, so the random sequence does not move on. A
  // negative limit counts as 0.
  if (static_cast<int>(particles_.size()) >= std::max(settings_.maxParticles, 0)) return;
  const ParticleSettings& s = settings_;
  Particle p;
  // Draws in a fixed order, one per statement, so a seed replays exactly.
  const float lifetime = s.startLifetime.Pick(rng_);
  const float speed = s.startSpeed.Pick(rng_);
  const float size = s.startSize.Pick(rng_);
  const float rotation = s.startRotation.Pick(rng_);
  const Color color = s.startColor.Pick(rng_);
  const float dirU = ParticleRandom01(rng_);
  Vec3 shapePoint(0.0f);
  // A zero radius skips two draws, so changing it to or from 0 shifts all later random values of a
  // seeded run.
  if (s.shapeRadius > 0.0f) {
    const float angleU = ParticleRandom01(rng_);
    const float radiusU = ParticleRandom01(rng_);
    const float a = angleU * 6.2831853f;
    // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    const float r = s.shapeRadius * std::sqrt(radiusU);
    shapePoint = Vec3(std::cos(a) * r, std::sin(a) * r, 0.0f);
  }
  // The arc is centred on the angle: 90 with an arc of 30 runs from 75 to 105 degrees.
  const float dirDeg = s.shapeAngle + (dirU - 0.5f) * s.shapeArc;
  Vec3 direction(std::cos(dirDeg * kDegToRad), std::sin(dirDeg * kDegToRad), 0.0f);

  p.lifetime = lifetime;
  p.startSize = Vec3(size);
  p.rotation = rotation;
  p.startColor = color;
  p.position = shapePoint;
  if (s.simulationSpace == ParticleSimulationSpace::World) {
    if (Transform* t = GetTransform()) {
      p.position = t->TransformPoint(shapePoint);
      direction = t->TransformDirection(direction);
      // Unit length keeps startSpeed as the speed in world space; a zero vector is left alone to
      // avoid dividing by zero.
      const float len = glm::length(direction);
      if (len > 0.0f) direction /= len;
    }
  }
  p.velocity = direction * speed;
  // Overrides come after all the draws, so they do not disturb the random sequence. A given
  // position is taken in the simulation space without transforming it. Where two fields set the
  // same value the later one wins, such as startSize3D over startSize.
  if (params) {
    if (params->position)
      p.position = params->applyShapeToPosition ? *params->position + shapePoint : *params->position;
    if (params->velocity) p.velocity = *params->velocity;
    if (params->startSize) p.startSize = Vec3(*params->startSize);
    if (params->startSize3D) p.startSize = *params->startSize3D;
    // Override angles are in degrees and stored in radians, so 90 becomes about 1.571.
    if (params->rotation) p.rotation = *params->rotation * kDegToRad;
    if (params->rotation3D) p.rotation = params->rotation3D->z * kDegToRad;
    if (params->startColor) p.startColor = *params->startColor;
    if (params->startLifetime) p.lifetime = *params->startLifetime;
  }
  if (!(p.lifetime > 0.0f)) return;  // born dead
  particles_.push_back(p);
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
  // The start is included and the end is not, so a burst at 0.1 fires once across the steps 0 to
  // 0.1 and 0.1 to 0.2. One timed at or past the duration does not fire.
  for (const ParticleBurst& b : settings_.bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_) return;
  const float dt = seconds * settings_.simulationSpeed;
  // Negative, NaN and infinite steps are ignored; a zero step passes but emits nothing.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) return;

  // Live particles age and move; the dead go, keeping the order of the rest.
  const Vec3 g = settings_.gravity;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes first, so the move below already uses this step's gravity.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  // Removal comes before emission, so the dead free places under maxParticles and newcomers keep
  // age 0 until the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_ && dt > 0.0f) {
    // A floor above zero keeps the cycle from having no length, which would leave the loop below
    // without progress.
    const float duration = std::max(settings_.duration, 0.0001f);
    float from = time_;
    float remaining = dt;
    while (remaining > 0.0f && emitting_) {
      // A step stops at the end of the cycle. With duration 1, time 0.9 and dt 0.3, a looping
      // system covers 0.1, wraps to 0, then covers 0.2.
      const float step = std::min(remaining, duration - from);
      const float to = from + step;
      EmitBurstsBetween(from, to);
      // Fractions carry over between steps: a rate of 10 over 0.25 seconds gives 2.5, so 2
      // particles are born and 0.5 waits.
      rateAccumulator_ += std::max(settings_.rateOverTime, 0.0f) * step;
      const float whole = std::floor(rateAccumulator_);
      rateAccumulator_ -= whole;
      Emit(static_cast<int>(whole));
      remaining -= step;
      from = to;
      if (from >= duration) {
        if (settings_.looping) {
          from = 0.0f;
        } else {
          // Only emission ends here; playing_ stays set until the last particle has died.
          emitting_ = false;
          from = duration;
        }
      }
    }
    time_ = from;
  }
  // A finished cycle that does not loop stops once its particles are gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace eng
