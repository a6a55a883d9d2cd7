#pragma once
// Sprites (a rectangle of a texture with a pivot) and sprite sheets.
//
// Sprite sheet file format (JSON, UTF-8), next to its PNG:
//   {
//     "$type": "SpriteSheet",          // lets the resource loader find it by path
//     "texture": "generic.png",        // PNG path relative to the JSON file
//     "pixelsPerUnit": 1,              // optional, default 1 (one pixel = one play-field unit)
//     "filter": "bilinear",            // optional: "bilinear" (default) or "point"
//     "sprites": [
//       { "name": "circle_red",        // unique within the sheet
//         "rect": [x, y, w, h],        // pixels, origin at the TOP-left of the PNG (as image editors show it)
//         "pivot": [0.5, 0.5],         // optional, fraction of the rect from its BOTTOM-left, default centre
//         "pixelsPerUnit": 1 }         // optional per-sprite override
//     ]
//   }
// A broken entry (bad rect, missing name, rect outside the texture) is logged
// and skipped; a repeated name is logged and the first one stays.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math_types.h"
#include "engine/render/texture.h"

namespace eng {

class Sprite {
 public:
  // rect is in texture pixels with the origin at the texture's bottom-left;
  // pivot is a fraction of the rect from its bottom-left corner.
  Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 1.0f);

  // A sprite covering a whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                             float pixelsPerUnit = 1.0f);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const Rect& TextureRect() const { return rect_; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  Vec2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // Local-space corners relative to the pivot, in world units.
  Vec2 LocalMin() const { return localMin_; }
  Vec2 LocalMax() const { return localMax_; }
  // UVs of the bottom-left and top-right corners.
  Vec2 UvMin() const { return uvMin_; }
  Vec2 UvMax() const { return uvMax_; }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_;
  Vec2 localMin_, localMax_, uvMin_, uvMax_;
};

class SpriteSheet {
 public:
  // Null and an error line when the JSON or its PNG cannot be read.
  static std::shared_ptr<SpriteSheet> Load(const std::string& jsonPath);
  // A sheet's JSON text whose texture path is relative to folder.
  static std::shared_ptr<SpriteSheet> LoadFromText(const std::string& jsonText, const std::string& folder,
                                                   const std::string& sheetName);
  // The same from text already in memory; the texture is given by the caller.
  static std::shared_ptr<SpriteSheet> Parse(const std::string& jsonText, std::shared_ptr<Texture> texture,
                                            const std::string& sheetName);

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
  // Null when the sheet has no sprite of that name.
  std::shared_ptr<Sprite> Find(const std::string& name) const;

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace eng
