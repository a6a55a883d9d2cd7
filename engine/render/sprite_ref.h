#pragma once
// A sprite named in data: a sheet's resource path and a sprite name in it,
//   {"sheet": "Sprites/placeholder_bullets", "sprite": "bullet_01_0"}.
// Resolved on first Get and held from then on.

#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"

namespace eng {

struct SpriteRef {
  ResourceRef<SpriteSheet> sheet;
  std::string sprite;

  SpriteRef() = default;
  SpriteRef(std::string sheetPath, std::string spriteName)
      : sheet(std::move(sheetPath)), sprite(std::move(spriteName)) {}

  bool Empty() const { return sprite.empty(); }
  // Null when the sheet does not load or has no such sprite.
  std::shared_ptr<Sprite> Get() const {
    if (!resolved_) {
      resolved_ = true;
      if (!sprite.empty())
        if (auto s = sheet.Get()) cached_ = s->Find(sprite);
    }
    return cached_;
  }

  static void Describe(FieldList<SpriteRef>& f) { f.Add("sheet", &SpriteRef::sheet).Add("sprite", &SpriteRef::sprite); }

 private:
  mutable std::shared_ptr<Sprite> cached_;
  mutable bool resolved_ = false;
};

}  // namespace eng
