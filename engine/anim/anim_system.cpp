/*
 * Registers the animation loaders and component types, then adds one frame hook that advances
 * sprite animations, animators and particle systems in that order, with both the scaled and the
 * unscaled frame time.
 */
#include "engine/anim/anim_system.h"

#include "engine/anim/anim_resources.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/sprite_animation.h"
#include "engine/app.h"
#include "engine/template.h"
#include "engine/time.h"

namespace eng {

void AnimationSystem::InstallEngineHooks() {
  // A second run would add the hook again and advance everything twice per frame.
  static bool installed = false;
  if (installed) return;
  installed = true;
  RegisterAnimationResources();
  ENG_REGISTER_COMPONENT(Animator);
  ENG_REGISTER_COMPONENT(SpriteAnimation);
  ENG_REGISTER_COMPONENT(ParticleSystem);
  ENG_REGISTER_COMPONENT(ParticleSystemRenderer);
  FrameHooks::Add(FramePhase::PreLateUpdate, [] {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    SpriteAnimation::UpdateAll(scaled, unscaled);
    Animator::UpdateAll(scaled, unscaled);
    ParticleSystem::SimulateAll(scaled, unscaled);
  });
}

}  // namespace eng
