#pragma once
// CPU particle systems: particles are born by a rate over time, by bursts or
// one at a time (Emit), fly with their start velocity under gravity, grow or
// shrink and change colour over their life, and die when their lifetime is
// spent. A ParticleSystemRenderer on the same object draws them as sprites.
//
// Every active, enabled system advances once per rendered frame in the
// PreLateUpdate pass, on scaled time unless settings.useUnscaledTime.
// Randomness is cosmetic and engine-local: each system has its own
// generator, seeded from the system's entropy unless autoRandomSeed is off,
// in which case every Play from a stop restarts it from randomSeed.
//
// Angles: startRotation is in radians and turns the particle clockwise on
// screen; EmitParams rotations are in degrees, clockwise as well.
// shapeAngle is the emission direction in degrees counter-clockwise from
// the system's +x axis, spread over shapeArc degrees.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/anim/particle_types.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"

namespace eng {

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle of the system
  int count = 1;
  static void Describe(FieldList<ParticleBurst>& f) {
    f.Add("time", &ParticleBurst::time).Add("count", &ParticleBurst::count);
  }
};

struct ParticleSettings {
  // Main.
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  ParticleRange startLifetime{5.0f};
  ParticleRange startSpeed{5.0f};
  ParticleRange startSize{1.0f};      // world units across
  ParticleRange startRotation{0.0f};  // radians, clockwise
  ParticleColor startColor;
  Vec3 gravity{0.0f};  // units per second squared, in the simulation space
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  // Emission.
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // Shape: a disc of shapeRadius; particles leave along shapeAngle, spread
  // evenly over shapeArc degrees around it.
  float shapeRadius = 0.0f;
  float shapeAngle = 90.0f;
  float shapeArc = 360.0f;
  // Over lifetime (0 born, 1 dead).
  LifetimeCurve sizeOverLifetime;  // multiplies the start size
  Gradient colorOverLifetime;      // multiplies the start colour
  // Random.
  bool autoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  static void Describe(FieldList<ParticleSettings>& f);
};

// One particle emitted with its own values; what is left unset comes from
// the settings as usual.
struct ParticleEmitParams {
  std::optional<Vec3> position;       // in the simulation space; replaces the shape's point
  bool applyShapeToPosition = false;  // with a position: the shape's point is added to it
  std::optional<Vec3> velocity;       // replaces direction and start speed
  std::optional<float> startSize;
  std::optional<Vec3> startSize3D;  // width, height (and depth, unused)
  std::optional<float> rotation;    // degrees, clockwise
  std::optional<Vec3> rotation3D;   // degrees; only z turns a flat sprite
  std::optional<Color> startColor;
  std::optional<float> startLifetime;
};

struct Particle {
  Vec3 position{0.0f};  // in the simulation space
  Vec3 velocity{0.0f};
  Vec3 startSize{1.0f};
  float rotation = 0.0f;  // radians, clockwise
  Color startColor = Color::White();
  float age = 0.0f;
  float lifetime = 1.0f;

  float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

template <class>
class FrameRegistry;

class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  ParticleSettings& Settings() { return settings_; }
  const ParticleSettings& Settings() const { return settings_; }

  // Starts emitting from the beginning of a cycle (a paused system goes on
  // where it stopped; a playing one is left alone).
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless cleared.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Freezes emission and particles where they are.
  void Pause(bool withChildren = true);
  // Removes every live particle.
  void Clear(bool withChildren = true);

  // Playing: started and not stopped; a cycle that does not loop stays
  // playing until its last particle has died.
  bool IsPlaying(bool withChildren = true) const;
  bool IsPaused() const { return paused_; }
  bool IsEmitting() const { return emitting_; }
  // Playing, or any particle still alive.
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float PlaybackTime() const { return time_; }

  // Emits particles now, playing or not; they live out their lives either way.
  void Emit(int count);
  void Emit(const ParticleEmitParams& params, int count = 1);

  // Convenience for the main start colour (constant).
  void SetStartColor(const Color& c) { settings_.startColor = ParticleColor(c); }
  // The start rotation, radians clockwise (constant).
  void SetStartRotation(float radians) { settings_.startRotation = ParticleRange(radians); }

  // Moves this system (not its children) on by seconds of its own clock
  // (simulationSpeed applies). The frame pass calls it.
  void Simulate(float seconds);

  // Every active, enabled system, in the order they were enabled.
  static void SimulateAll(float scaledDelta, float unscaledDelta);

  static void Describe(FieldList<ParticleSystem>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CollectTree(std::vector<ParticleSystem*>& out) const;
  void PlaySelf();
  void Restart();
  void EmitOne(const ParticleEmitParams* params);
  void EmitBurstsBetween(float from, float to);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  ParticleRandom rng_;
  float time_ = 0.0f;
  float rateAccumulator_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  std::int32_t registrySlot_ = -1;
  template <class>
  friend class FrameRegistry;
};

}  // namespace eng
