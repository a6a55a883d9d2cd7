#pragma once
// The state machine of an animator without any scene object: which state
// each layer is in and how far through it, Play by name, and time moving on
// with end-of-state transitions. The Animator component applies the pose.
//
// Normalised time is the fraction of the state played: 0 at its start, 1 at
// its end. A looping state keeps counting (1.25 is a quarter into its second
// pass); a state that does not loop holds at 1.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace eng {

struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;  // null when the layer has none
  double normalizedTime = 0.0;
  // Seconds one pass takes at the state's own speed (its content's length
  // when the speed is 0).
  float length = 0.0f;
  float speed = 1.0f;  // the state's own speed
  bool loop = false;

  const std::string& Name() const;
  bool IsName(std::string_view name) const { return state && state->name == name; }
};

class AnimatorPlayback {
 public:
  // Play's default: a state already playing goes on where it is; another
  // one starts from its beginning.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  // End-of-state transitions followed in one advance at most; a ring of
  // zero-length states stops there instead of spinning.
  static constexpr int kMaxTransitionsPerAdvance = 32;

  AnimatorPlayback() = default;

  // Every layer enters its default state at time 0 (none without controller).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  int LayerCount() const { return static_cast<int>(layers_.size()); }

  // Switches the layer to the named state at once. Times below 0 start at
  // 0; a state that does not loop takes at most 1. False, with a log line,
  // for an unknown state or layer (the layer keeps what it plays).
  bool Play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
  // Back to the default states at time 0.
  void Reset();

  // Moves every layer on by seconds (times their state's speed and the
  // given overall speed) and follows the transitions of states that end.
  void Advance(float seconds, float speed = 1.0f);

  AnimatorStateInfo CurrentState(int layer = 0) const;
  // Seconds into the current pass of the layer's state (0..length).
  float StateTime(int layer = 0) const;

 private:
  struct LayerRun {
    int state = -1;
    double normalizedTime = 0.0;
  };
  void Enter(LayerRun& run, const AnimatorState& state, int index, double normalizedTime);
  void AdvanceLayer(const AnimatorLayer& layer, LayerRun& run, double seconds);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerRun> layers_;
};

}  // namespace eng
