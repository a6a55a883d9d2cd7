#pragma once
// A frame-by-frame sprite animation: a list of sprites shown one after the
// other at a fixed rate, once or looping.
//
// Resource format (JSON, "$type": "SpriteAnimationClip"), e.g.
// assets/Anim/Plane/idle.json:
//   {
//     "$type": "SpriteAnimationClip",
//     "sheet": "Sprites/placeholder_generic",   // sprite sheet resource the frames come from
//     "frames": ["plane_0", "plane_1"],          // sprite names in that sheet, in order
//     "frameRate": 12,                            // frames per second, > 0 (default 12)
//     "loop": true                                // default true
//   }

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteAnimationClip {
 public:
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;
  float frameRate = 12.0f;
  bool loop = true;

  // Seconds one pass over the frames takes; 0 without frames.
  float Length() const;
  // The frame shown `seconds` after the start. With wrap the clip repeats,
  // otherwise it holds its last frame; negative times show the first. -1
  // without frames.
  int FrameIndexAt(float seconds, bool wrap) const;
  int FrameIndexAt(float seconds) const { return FrameIndexAt(seconds, loop); }
  // Null without frames.
  const Sprite* FrameAt(float seconds, bool wrap) const;

  // Finds a sprite by sheet resource path and name; null when there is none.
  using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& sheet, const std::string& sprite)>;
  // The resolver that loads sheets through Resources.
  static SpriteResolver ResourceResolver();

  // Builds a clip from its JSON (without "$type"). Null, with error filled
  // ("frames[2]: no sprite \"x\" in Sprites/y"), when the data is unusable.
  static std::shared_ptr<SpriteAnimationClip> FromJson(const Json& json, const std::string& source,
                                                       const SpriteResolver& resolve, std::string& error);
};

}  // namespace eng
