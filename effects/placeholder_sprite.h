#pragma once
// What a sprite missing from the data draws as: a plain white square, so a
// data gap shows on screen instead of an invisible object.

#include <memory>

#include "engine/render/sprite.h"

namespace qv {

std::shared_ptr<eng::Sprite> PlaceholderSprite();

}  // namespace qv
