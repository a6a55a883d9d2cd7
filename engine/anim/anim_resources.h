#pragma once
// Sprite animation clips ("$type": "SpriteAnimationClip") and animation
// controllers ("$type": "AnimatorController") as JSON resources, e.g.
// eng::Resources::Load<eng::AnimatorController>("Anim/Plane/Velda").

namespace eng {

// Safe to repeat; the engine's start-up calls it.
void RegisterAnimationResources();

}  // namespace eng
