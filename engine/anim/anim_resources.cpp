/*
 * Registers the JSON loaders for sprite clips and animator controllers, each of which hands the
 * parsed source to its type's FromJson along with the error string to fill.
 */
#include "engine/anim/anim_resources.h"

#include "engine/anim/animator_controller.h"
#include "engine/anim/sprite_clip.h"
#include "engine/resources.h"

namespace eng {

void RegisterAnimationResources() {
  // Both read other resources (sheets, clips), so they stay on the main thread.
  Resources::RegisterLoader<SpriteAnimationClip>(
      "SpriteAnimationClip", {".json"}, [](const ResourceSource& src, std::string& error) {
        return SpriteAnimationClip::FromJson(*src.json, src.path, SpriteAnimationClip::ResourceResolver(), error);
      });
  // Needs two resolvers: one loads clips named by path, the other finds sprites for clips written
  // inline.
  Resources::RegisterLoader<AnimatorController>(
      "AnimatorController", {".json"}, [](const ResourceSource& src, std::string& error) {
        return AnimatorController::FromJson(*src.json, src.path, AnimatorController::ResourceClipResolver(),
                                            SpriteAnimationClip::ResourceResolver(), error);
      });
}

}  // namespace eng
