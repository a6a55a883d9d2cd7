#pragma once
// Animation controller: named states on one or more layers. A state shows a
// sprite clip, drives property curves, or both; it has a length, loops or
// not, may play faster or slower, and may name the state that follows it
// when it ends ("move_left_begin" goes on to "move_left_stay").
//
// Resource format (JSON, "$type": "AnimatorController"):
//   {
//     "$type": "AnimatorController",
//     "defaultState": "idle",                  // entered when the animator starts; default: the first state
//     "states": [
//       { "name": "idle", "clip": "Anim/Plane/idle" },               // a SpriteAnimationClip resource ...
//       { "name": "move_left_begin", "next": "move_left_stay",
//         "clip": { "sheet": "Sprites/plane", "frames": ["l0", "l1"], "frameRate": 20, "loop": false } },  // ... or
//         one inline
//       { "name": "start", "length": 1.5, "speed": 2,
//         "curves": [ { "path": "ring", "property": "localScale.x", "keys": [[0, 0], [0.5, 1.2], [1.5, 1, 0, 0]] } ] }
//     ]
//   }
// or, for more than one layer, "layers": [{ "name": "Base", "defaultState": ..., "states": [...] }, ...].
//
// State members: "length" (seconds; default the clip's length, else the last
// curve key's time), "loop" (default the clip's flag, else false), "speed"
// (default 1), "next" (state on the same layer that follows when this one
// ends; looping states end after their first pass).
// Curve members: "path" (child below the animator's object, "a/b"; "" the
// object itself), "property", "keys" ([time, value] or [time, value, in
// slope, out slope]; slopes default to the straight line to the neighbours),
// "step" (true: each key holds until the next).
// Properties: "localPosition.x|y|z", "localScale.x|y|z",
// "localEulerAngles.x|y|z", "color.r|g|b|a" (the sprite renderer, else the
// UI graphic), "alpha" (the canvas group), "anchoredPosition.x|y" and
// "sizeDelta.x|y" (rect transforms), "active" (the object is active while
// the value is above 0.5); any other name, or one whose component is not
// there, goes to the components of the target that implement
// AnimatedProperties.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/sprite_clip.h"
#include "engine/fields.h"
#include "engine/ui/animation_curve.h"

namespace eng {

struct AnimatedCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const SpriteAnimationClip> clip;  // may be null
  std::vector<AnimatedCurve> curves;
  float length = 0.0f;  // seconds, >= 0
  bool loop = false;
  float speed = 1.0f;
  int next = -1;  // index of the following state on the same layer, or -1
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  int defaultState = 0;

  // Index of the state, or -1.
  int Find(std::string_view stateName) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorLayer> layers;

  // Loads "clip" members given as resource paths.
  using ClipResolver = std::function<std::shared_ptr<const SpriteAnimationClip>(const std::string& path)>;
  static ClipResolver ResourceClipResolver();

  // Builds a controller from its JSON (without "$type"). Problems that leave
  // the rest usable (a repeated state name, an unknown "next", a clip that
  // does not load) are logged and that part is dropped; problems of form
  // (wrong types, no states) fail the whole load with error filled.
  static std::shared_ptr<AnimatorController> FromJson(const Json& json, const std::string& source,
                                                      const ClipResolver& loadClip,
                                                      const SpriteAnimationClip::SpriteResolver& resolveSprite,
                                                      std::string& error);
};

}  // namespace eng
