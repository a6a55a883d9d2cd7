#pragma once
// Value tweening: a value moves from where it is to an end value over a
// duration, through a getter and a setter, with easing, delays, loops and
// callbacks; sequences place tweens, intervals and callbacks on one timeline.
//
//   Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.4f)
//       .SetEase(Ease::Linear).SetUpdate(true).OnComplete([] { ... });
//
// A tween starts playing when made and takes its start value from the getter
// when its delay is over (so a sequence's later tweens start from wherever
// the earlier ones left the value). TweenManager::Update advances every
// tween once per frame: on scaled time, or on real time for tweens set to
// ignore the time scale, so those keep running while the game is paused.
// Equal time steps give equal results: nothing here reads a clock, and
// shakes draw from the manager's own seeded generator.
//
// Tween and Sequence are handles: cheap to copy, safe to keep after the tween
// has ended (IsActive() then reads false and every call does nothing).
// Defaults: ease OutQuad for tweens, Linear for sequences; one loop; scaled
// time in the normal update.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/ease.h"

namespace eng {

enum class LoopType {
  Restart,      // every loop runs start to end
  Yoyo,         // every other loop runs back from end to start
  Incremental,  // every loop continues from where the last one ended
};

enum class UpdateType {
  Normal,  // with the Update pass of the frame
  Late,    // after LateUpdate
  Fixed,   // in every fixed step, by the fixed delta
};

namespace detail {
struct TweenCore;
}

class Tween {
 public:
  Tween() = default;

  // Still playing or paused: neither completed nor killed.
  bool IsActive() const;
  bool IsPlaying() const;
  // Reached its end (and was not killed before that).
  bool IsComplete() const;
  explicit operator bool() const { return IsActive(); }

  Tween& SetEase(Ease ease);
  // overshoot for Back eases, amplitude and period for Elastic ones.
  Tween& SetEase(Ease ease, float overshoot, float period = 0.0f);
  Tween& SetEase(EaseFunction ease);
  // loops: how many times it plays; -1 for ever (not inside a sequence).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // ignoreTimeScale: advance on real time (the unscaled frame delta).
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetUpdate(UpdateType type, bool ignoreTimeScale = false);
  // The key Kill/Complete by target find it under (any pointer).
  Tween& SetTarget(const void* target);
  // The tween is killed (without completing) on the first update that finds
  // alive() false, before it writes anything.
  Tween& SetLink(std::function<bool()> alive);
  // Target and link in one: dies with the object.
  template <typename T>
  Tween& SetLink(const Ref<T>& object) {
    SetTarget(object.Get());
    return SetLink([object] { return object.IsAlive(); });
  }
  template <typename T>
  requires std::is_base_of_v<Object, T> Tween& SetLink(T* object) { return SetLink(Ref<T>(object)); }
  Tween& OnUpdate(std::function<void()> fn);
  // After the last loop, with the end value applied.
  Tween& OnComplete(std::function<void()> fn);
  // Whenever the tween ends: after completing, or when killed.
  Tween& OnKill(std::function<void()> fn);

  // Stops it where it stands (complete: jumps to the end first, with
  // OnComplete). A tween inside a sequence is controlled by its sequence.
  void Kill(bool complete = false);
  // Jumps to the end, runs OnComplete and ends. An endless tween completes
  // at the end of its current loop.
  void Complete();
  void Pause();
  void Play();

  // One loop, without the delay.
  float Duration() const;
  // Time played so far, delay included.
  float Elapsed() const;
  int CompletedLoops() const;
  const void* Target() const;

  bool operator==(const Tween& o) const { return core_ == o.core_; }

 protected:
  friend class Sequence;
  friend class Tweens;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks. Tweens put into a sequence
// belong to it: the sequence plays them, its ease and loops apply to the
// whole timeline, and its update settings replace theirs. A part's loops and
// delay count as they stand when it is put in, so set them first.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start time of the element put in last.
  Sequence& Join(const Tween& tween);
  // At the given time.
  Sequence& Insert(float time, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Callbacks run when the timeline passes their time going forward.
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float time, std::function<void()> fn);

  Sequence& SetEase(Ease ease) { return Self(Tween::SetEase(ease)); }
  Sequence& SetEase(Ease ease, float overshoot, float period = 0.0f) {
    return Self(Tween::SetEase(ease, overshoot, period));
  }
  Sequence& SetEase(EaseFunction ease) { return Self(Tween::SetEase(std::move(ease))); }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(loops, type)); }
  Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
  Sequence& SetUpdate(bool ignoreTimeScale) { return Self(Tween::SetUpdate(ignoreTimeScale)); }
  Sequence& SetUpdate(UpdateType type, bool ignoreTimeScale = false) {
    return Self(Tween::SetUpdate(type, ignoreTimeScale));
  }
  Sequence& SetTarget(const void* target) { return Self(Tween::SetTarget(target)); }
  Sequence& SetLink(std::function<bool()> alive) { return Self(Tween::SetLink(std::move(alive))); }
  template <typename T>
  Sequence& SetLink(const Ref<T>& object) {
    return Self(Tween::SetLink(object));
  }
  template <typename T>
  requires std::is_base_of_v<Object, T> Sequence& SetLink(T* object) { return Self(Tween::SetLink(object)); }
  Sequence& OnUpdate(std::function<void()> fn) { return Self(Tween::OnUpdate(std::move(fn))); }
  Sequence& OnComplete(std::function<void()> fn) { return Self(Tween::OnComplete(std::move(fn))); }
  Sequence& OnKill(std::function<void()> fn) { return Self(Tween::OnKill(std::move(fn))); }

 private:
  friend class Tweens;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
  Sequence& Self(Tween&) { return *this; }
};

// Making tweens. Every tween made here is owned by the TweenManager until it
// ends (or by the sequence it is put into).
class Tweens {
 public:
  // T: float, int, Vec2, Vec3, Vec4 or Color. Integers round half to even.
  template <typename T>
  static Tween To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);

  // A plain number from one value to another, handed to onValue every update
  // (the first update hands over `from`).
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

  // The alpha of something, through an alpha getter and setter.
  static Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
                    float duration);
  // Only the alpha of a colour; the colour's other channels are read afresh
  // at every update, so another tween may change them meanwhile.
  static Tween FadeColor(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration);

  // Shakes a vector around the value it has at the start and puts it back at
  // the end: `vibrato` swings per second, each one turned from the opposite
  // of the last by up to `randomness` degrees, strength per axis, fading
  // out to nothing when fadeOut is set; snapping rounds to whole units.
  static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                     int vibrato = 10, float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

  static Sequence NewSequence();
};

class TweenManager {
 public:
  // Advances every tween of that update type by one frame.
  static void Update(float scaledDelta, float unscaledDelta, UpdateType type = UpdateType::Normal);

  // Kill or complete every tween (outside sequences) set to that target;
  // returns how many.
  static int Kill(const void* target, bool complete = false);
  static int Complete(const void* target);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);
  // Tweens alive outside sequences.
  static int ActiveCount();

  // Seeds the generator shakes draw from (the same seed, the same shakes).
  static void SetRandomSeed(std::uint32_t seed);

  // Plugs the updates into the engine's frame hooks: Normal with the Update
  // pass, Late before rendering, Fixed in each fixed step; everything is
  // killed at engine shutdown. Safe to call more than once.
  static void InstallEngineHooks();
};

}  // namespace eng
