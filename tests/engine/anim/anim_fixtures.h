#pragma once
// Sprites and controllers made in memory for the animation tests.

#include <map>
#include <memory>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace animtest {

// A sheet of 1x1 sprites that exist on demand: any name resolves, the same
// name to the same sprite.
class SpriteBox {
 public:
  SpriteBox() : texture_(std::make_shared<eng::Texture>("box", 4, 4, std::vector<std::uint8_t>(64, 255))) {}
  std::shared_ptr<eng::Sprite> Get(const std::string& name) {
    auto& s = sprites_[name];
    if (!s) s = std::make_shared<eng::Sprite>(name, texture_, eng::Rect{0, 0, 1, 1});
    return s;
  }
  eng::SpriteAnimationClip::SpriteResolver Resolver() {
    return [this](const std::string& sheet, const std::string& name) -> std::shared_ptr<eng::Sprite> {
      if (sheet != "Sprites/test") return nullptr;
      return Get(name);
    };
  }
  const std::shared_ptr<eng::Texture>& Texture() const { return texture_; }

 private:
  std::shared_ptr<eng::Texture> texture_;
  std::map<std::string, std::shared_ptr<eng::Sprite>> sprites_;
};

inline std::shared_ptr<eng::AnimatorController> Controller(const std::string& json, SpriteBox& box,
                                                           std::string* errorOut = nullptr) {
  std::string error;
  auto c = eng::AnimatorController::FromJson(eng::Json::parse(json), "Anim/test", nullptr, box.Resolver(), error);
  if (errorOut) *errorOut = error;
  return c;
}

}  // namespace animtest
