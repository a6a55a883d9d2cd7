/*
 * Builds an AnimatorController from JSON in two stages: the fields are read into plain data
 * structs, then BuildLayer checks them and converts one layer at a time. Malformed data fills the
 * error string and rejects the whole controller. Softer problems, such as a clip that does not
 * load, a repeated state name or an unknown following state, are logged and the load goes on.
 * State names given as links end up as indices into the layer's states.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>
#include <optional>

#include "engine/anim/curve_keys.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace eng {

namespace {

// The keys stay raw rows of numbers here; BuildCurveFromKeys turns them into the curve.
struct CurveData {
  std::string path;
  std::string property;
  std::vector<std::vector<float>> keys;
  bool step = false;
  static void Describe(FieldList<CurveData>& f) {
    f.Add("path", &CurveData::path)
        .Add("property", &CurveData::property)
        .Add("keys", &CurveData::keys)
        .Add("step", &CurveData::step);
  }
};

struct StateData {
  std::string name;
  // Kept as raw JSON because its type decides how it is read: a string is a path, an object an
  // inline clip, and null means no clip.
  Json clip;  // a resource path or an inline clip
  std::vector<CurveData> curves;
  // Optional, so that a length of 0 or a loop of false that was written down differs from one left
  // out, which falls back to the clip.
  std::optional<float> length;
  std::optional<bool> loop;
  float speed = 1.0f;
  std::string next;
  static void Describe(FieldList<StateData>& f) {
    f.Add("name", &StateData::name)
        .Add("clip", &StateData::clip)
        .Add("curves", &StateData::curves)
        .Add("length", &StateData::length)
        .Add("loop", &StateData::loop)
        .Add("speed", &StateData::speed)
        .Add("next", &StateData::next);
  }
};

struct LayerData {
  std::string name;
  std::string defaultState;
  std::vector<StateData> states;
  static void Describe(FieldList<LayerData>& f) {
    f.Add("name", &LayerData::name).Add("defaultState", &LayerData::defaultState).Add("states", &LayerData::states);
  }
};

// Either the top-level states, which form a single layer, or a list of layers; FromJson refuses
// both together.
struct ControllerData {
  std::string defaultState;
  std::vector<StateData> states;
  std::vector<LayerData> layers;
  static void Describe(FieldList<ControllerData>& f) {
    f.Add("defaultState", &ControllerData::defaultState)
        .Add("states", &ControllerData::states)
        .Add("layers", &ControllerData::layers);
  }
};

bool Finite(float v) { return std::isfinite(v); }

// Returns false with error set on malformed data, and the layer may then be half filled, so
// callers must drop it. The where prefix is empty for a lone layer; otherwise messages read like
// "layers[1].states[0].name".
bool BuildLayer(const std::string& source, const std::string& where, const std::string& layerName,
                const std::string& defaultState, const std::vector<StateData>& states,
                const AnimatorController::ClipResolver& loadClip,
                const SpriteAnimationClip::SpriteResolver& resolveSprite, AnimatorLayer& layer, std::string& error) {
  layer.name = layerName;
  if (states.empty()) {
    error = where + "states: a layer needs at least one state";
    return false;
  }
  // Runs parallel to layer.states, not to the input. With A, A, B the second A is skipped, so B
  // sits at index 1 in both lists although it was at 2 in the data.
  std::vector<std::string> nextNames;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const StateData& d = states[i];
    const std::string at = where + "states[" + std::to_string(i) + "]";
    if (d.name.empty()) {
      error = at + ".name: a state needs a name";
      return false;
    }
    if (layer.Find(d.name) >= 0) {
      Log::Error("AnimatorController: {0}: {1}: the same state name twice, \"{2}\"; the first one stays", source, at,
                 d.name);
      continue;
    }
    AnimatorState state;
    state.name = d.name;
    if (d.clip.is_string()) {
      const auto& path = d.clip.get_ref<const std::string&>();
      // A string that is no valid path is an error in the data, while a valid path that fails to
      // load costs only the sprite; the state and its curves remain.
      if (!Resources::IsValidPath(path)) {
        error = at + ".clip: \"" + path + "\" is not a resource path";
        return false;
      }
      // The resolver may be empty, and calling an empty std::function would throw.
      state.clip = loadClip ? loadClip(path) : nullptr;
      if (!state.clip)
        Log::Error("AnimatorController: {0}: {1}.clip: \"{2}\" did not load; the state shows no sprite", source, at,
                   path);
    } else if (d.clip.is_object()) {
      std::string clipError;
      state.clip = SpriteAnimationClip::FromJson(d.clip, source + ": " + at + ".clip", resolveSprite, clipError);
      if (!state.clip)
        Log::Error("AnimatorController: {0}: {1}.clip: {2}; the state shows no sprite", source, at, clipError);
    } else if (!d.clip.is_null()) {
      error = at + ".clip: expected a resource path or a clip object";
      return false;
    }
    float curveEnd = 0.0f;
    for (std::size_t c = 0; c < d.curves.size(); ++c) {
      AnimatedCurve curve;
      curve.path = d.curves[c].path;
      curve.property = d.curves[c].property;
      std::string problem;
      if (curve.property.empty()) problem = "property: a curve needs a property";
      if (problem.empty()) BuildCurveFromKeys(d.curves[c].keys, d.curves[c].step, curve.curve, problem);
      if (!problem.empty()) {
        error = at + ".curves[" + std::to_string(c) + "]." + problem;
        return false;
      }
      // Collects the latest end over all curves: ends at 0.4 and 0.7 give 0.7.
      curveEnd = std::max(curveEnd, curve.curve.Keys().back().time);
      state.curves.push_back(std::move(curve));
    }
    if (d.length) {
      // The negated comparison also catches NaN, for which every ordered comparison is false;
      // infinity is left to Finite.
      if (!(*d.length >= 0.0f) || !Finite(*d.length)) {
        error = at + ".length: must be a number of seconds, 0 or more";
        return false;
      }
      state.length = *d.length;
    } else {
      // A clip outranks the curves: a clip of 0.5 seconds with curves running to 2 still makes a
      // state of 0.5 seconds.
      state.length = state.clip ? state.clip->Length() : curveEnd;
    }
    state.loop = d.loop ? *d.loop : (state.clip ? state.clip->loop : false);
    if (!Finite(d.speed)) {
      error = at + ".speed: not a finite number";
      return false;
    }
    // Zero and negative speeds pass the check above; only values that are not finite are refused.
    state.speed = d.speed;
    layer.states.push_back(std::move(state));
    nextNames.push_back(d.next);
  }
  // Links need a second pass, because a state may name one that comes after it in the list.
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    if (nextNames[i].empty()) continue;
    layer.states[i].next = layer.Find(nextNames[i]);
    if (layer.states[i].next < 0)
      Log::Error("AnimatorController: {0}: state \"{1}\": no state \"{2}\" to follow it; it stays at its end", source,
                 layer.states[i].name, nextNames[i]);
  }
  if (!defaultState.empty()) {
    layer.defaultState = layer.Find(defaultState);
    if (layer.defaultState < 0) {
      Log::Error("AnimatorController: {0}: {1}defaultState: no state \"{2}\"; the first state is the default", source,
                 where, defaultState);
      // Index 0 exists here, since an empty list was refused at the top and the first state cannot
      // be a duplicate.
      layer.defaultState = 0;
    }
  }
  return true;
}

}  // namespace

// Gives the index of the first match or -1, which BuildLayer uses both to spot repeated names and
// to resolve links.
int AnimatorLayer::Find(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

AnimatorController::ClipResolver AnimatorController::ResourceClipResolver() {
  return [](const std::string& path) -> std::shared_ptr<const SpriteAnimationClip> {
    return Resources::Load<SpriteAnimationClip>(path);
  };
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(
    const Json& json, const std::string& source, const ClipResolver& loadClip,
    const SpriteAnimationClip::SpriteResolver& resolveSprite, std::string& error) {
  ControllerData data;
  // Returning null goes together with a message in error, so a caller can report why the load
  // failed.
  if (!TryReadFields(json, data, {}, &error)) return nullptr;
  if (!data.states.empty() && !data.layers.empty()) {
    error = "give either \"states\" or \"layers\", not both";
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  controller->name = source;
  // Also taken when neither list is given; BuildLayer then fails on the empty states with its own
  // message.
  if (data.layers.empty()) {
    AnimatorLayer layer;
    if (!BuildLayer(source, "", "Base", data.defaultState, data.states, loadClip, resolveSprite, layer, error))
      return nullptr;
    controller->layers.push_back(std::move(layer));
  } else {
    // One bad layer rejects the whole controller, including the layers already built.
    for (std::size_t i = 0; i < data.layers.size(); ++i) {
      const LayerData& l = data.layers[i];
      AnimatorLayer layer;
      const std::string where = "layers[" + std::to_string(i) + "].";
      if (!BuildLayer(source, where, l.name, l.defaultState, l.states, loadClip, resolveSprite, layer, error))
        return nullptr;
      controller->layers.push_back(std::move(layer));
    }
  }
  return controller;
}

}  // namespace eng
