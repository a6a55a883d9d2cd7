/*
 * Moves each layer of a controller through its states and reports where it stands. SetController
 * and Reset size the run list to match the controller's layers, so one index serves both; Play and
 * Advance then change the entries, and CurrentState and StateTime read them. Progress is kept as a
 * fraction of the state, so length and speed matter only when time is added or reported.
 */
#include "engine/anim/animator_playback.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace eng {

const std::string& AnimatorStateInfo::Name() const {
  static const std::string kNone;
  return state ? state->name : kNone;
}

void AnimatorPlayback::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Reset();
}

void AnimatorPlayback::Reset() {
  layers_.clear();
  if (!controller_) return;
  layers_.resize(controller_->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& layer = controller_->layers[i];
    if (layer.states.empty()) continue;
    // An index outside the list falls back to the nearest state. A layer without states keeps
    // state -1, which Advance and CurrentState test before indexing.
    const int d = std::clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1);
    Enter(layers_[i], layer.states[static_cast<std::size_t>(d)], d, 0.0);
  }
}

void AnimatorPlayback::Enter(LayerRun& run, const AnimatorState& state, int index, double normalizedTime) {
  run.state = index;
  if (!(normalizedTime > 0.0)) normalizedTime = 0.0;  // NaN included
  if (!state.loop && normalizedTime > 1.0) normalizedTime = 1.0;
  // Only a looping state can still hold infinity here, and StateTime would turn it into NaN by
  // subtracting its floor.
  if (std::isinf(normalizedTime)) normalizedTime = 0.0;
  run.normalizedTime = normalizedTime;
}

bool AnimatorPlayback::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= LayerCount()) {
    Log::Warn("Animator: Play(): no layer {0} for state \"{1}\"", layer, stateName);
    return false;
  }
  const AnimatorLayer& l = controller_->layers[static_cast<std::size_t>(layer)];
  const int index = l.Find(stateName);
  if (index < 0) {
    Log::Warn("Animator: Play(): no state \"{0}\" on layer {1} of {2}", stateName, layer, controller_->name);
    return false;
  }
  LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  // Only the default leaves a running state where it is; an explicit 0 restarts it.
  if (normalizedTime == kKeepTime) {
    if (run.state == index) return true;
    normalizedTime = 0.0f;
  }
  Enter(run, l.states[static_cast<std::size_t>(index)], index, normalizedTime);
  return true;
}

void AnimatorPlayback::Advance(float seconds, float speed) {
  if (!controller_) return;
  const double dt = double(seconds) * double(speed);
  if (!std::isfinite(dt)) return;
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].state >= 0) AdvanceLayer(controller_->layers[i], layers_[i], dt);
}

void AnimatorPlayback::AdvanceLayer(const AnimatorLayer& layer, LayerRun& run, double seconds) {
  const AnimatorState* state = &layer.states[static_cast<std::size_t>(run.state)];
  // Seconds of play still to spend, counted in the current state's units as
  // normalised time grows; what is left at a transition carries over.
  double leftover = seconds;
  for (int hops = 0;; ++hops) {
    const double rate = double(state->speed);
    if (state->length > 0.0f) {
      // With length 0.5, speed 2 and 0.4 seconds to spend, a fresh state reaches 1.6. The
      // transition below turns the extra 0.6 back into 0.6 * 0.5 / 2 = 0.15 seconds for the next
      // state.
      run.normalizedTime += leftover * rate / double(state->length);
      leftover = 0.0;
      // Sums of frame times fall a hair short of a whole pass.
      if (run.normalizedTime < 1.0 && run.normalizedTime > 1.0 - 1e-6) run.normalizedTime = 1.0;
    } else if (!state->loop) {
      // leftover stays untouched here, so the following state receives all of it.
      run.normalizedTime = 1.0;  // nothing to play: ended at once
    }
    // Playing backwards wraps a looping state, so -0.25 becomes 0.75, and stops any other at 0.
    if (run.normalizedTime < 0.0) run.normalizedTime = state->loop ? std::fmod(run.normalizedTime, 1.0) + 1.0 : 0.0;
    if (run.normalizedTime < 1.0) return;
    if (state->next >= 0 && hops < kMaxTransitionsPerAdvance) {
      // Time past the end, back in seconds, goes to the next state.
      if (state->length > 0.0f && rate != 0.0) leftover = (run.normalizedTime - 1.0) * double(state->length) / rate;
      run.state = state->next;
      run.normalizedTime = 0.0;
      state = &layer.states[static_cast<std::size_t>(run.state)];
      continue;
    }
    if (!state->loop) run.normalizedTime = 1.0;
    return;
  }
}

AnimatorStateInfo AnimatorPlayback::CurrentState(int layer) const {
  AnimatorStateInfo info;
  if (!controller_ || layer < 0 || layer >= LayerCount()) return info;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  if (run.state < 0) return info;
  const AnimatorState& s =
      controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
  // Points into the controller, so the info must not outlive it.
  info.state = &s;
  info.normalizedTime = run.normalizedTime;
  // A 1.5 second state at speed 2 takes 0.75 seconds; fabs keeps the result positive for backward
  // play.
  info.length = s.speed != 0.0f ? s.length / std::fabs(s.speed) : s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

float AnimatorPlayback::StateTime(int layer) const {
  const AnimatorStateInfo info = CurrentState(layer);
  if (!info.state) return 0.0f;
  double t = info.normalizedTime;
  // 1.25 in a looping state of 2 seconds gives 0.5 seconds; without looping, 1 stays 1 and gives
  // the full length.
  if (info.loop) t -= std::floor(t);
  t = std::clamp(t, 0.0, 1.0);
  return static_cast<float>(t * double(info.state->length));
}

}  // namespace eng
