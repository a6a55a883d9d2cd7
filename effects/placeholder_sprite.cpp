/*
 * Resolves the shared white sprite through a new SpriteRef on each call.
 */
#include "effects/placeholder_sprite.h"

#include "engine/render/sprite_ref.h"

namespace qv {

std::shared_ptr<eng::Sprite> PlaceholderSprite() {
  const eng::SpriteRef ref("Sprites/placeholder_generic", "white");
  return ref.Get();
}

}  // namespace qv
