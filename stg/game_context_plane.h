#pragma once
// GameContext: the live player plane and what it leaves behind. The plane
// writes these itself; its position keeps its last value while no plane
// lives. Main thread only.

#include "engine/math_types.h"
#include "engine/object.h"
#include "stg/game_types.h"

namespace qv {
class MyPlaneObject;
}  // namespace qv

namespace qv::GameContext {

// The live player plane: absent between a death and the respawn.
inline eng::Ref<MyPlaneObject> player;
// Written by the plane every step.
inline eng::Vec3 playerPosition{0.0f, 0.0f, 0.0f};
inline eng::Vec2 playerScreenPosition{0.0f, 0.0f};
// A player bomb is live.
inline bool bombActive = false;

// Development switch that nothing sets: misses never end the run and
// bombing needs no bombs.
inline bool debugInvincible = false;

// The live plane's character, else the one chosen in the menu.
PlayerCharacter GetCurrentPlaneType();

}  // namespace qv::GameContext
