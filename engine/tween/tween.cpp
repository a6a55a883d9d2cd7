/*
 * Runs tweens by turning a time position into a loop index and an eased progress, from which each
 * kind of core writes its value. Cores sit in one shared list, and TweenManager::Update moves each
 * by the frame's delta, then completes and kills those at their end. A sequence takes its children
 * out of that list and drives them itself through the same Goto. Tween and Sequence are handles
 * that share a core, so a tween plays on when its handle is dropped. The shared state has no lock,
 * so calls must come from one thread.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/time.h"

namespace eng {
namespace detail {

// Common state and timing of every kind of tween. A subclass gives the length of one loop, takes
// its start values in Startup, which Goto calls once, and writes a value in Apply. A killed core
// does nothing more but may stay in the manager's list until the next sweep.
struct TweenCore {
  virtual ~TweenCore() = default;

  // Settings.
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  float period = 0.0f;
  EaseFunction easeFn;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  double delay = 0.0;
  UpdateType updateType = UpdateType::Normal;
  bool ignoreTimeScale = false;
  // Only an identity to compare in Kill and IsTweening; it is not read through.
  const void* target = nullptr;
  // Returns false once the linked object is gone; an empty function means there is no link.
  std::function<bool()> link;
  std::function<void()> onUpdate, onComplete, onKill;

  // State.
  bool started = false;  // start values taken
  bool completed = false;
  bool killed = false;
  bool paused = false;
  bool nested = false;      // owned by a sequence
  bool endReached = false;  // inside a sequence: OnComplete ran for this pass
  double position = 0.0;    // delay included
  int completedLoops = 0;

  virtual double LoopDuration() const = 0;
  virtual void Startup() {}
  // progress: eased 0..1 within the loop; forward: false on the way back of
  // a yoyo loop.
  virtual void Apply(double progress, int loopIndex, bool forward) = 0;
  // Sets the flag without running OnKill. Virtual so that a sequence can pass it on to its
  // children.
  virtual void MarkKilled() { killed = true; }
  // Back to the start values, as at the beginning of a sequence pass.
  virtual void RewindToStart() {
    // A tween that has not started holds no start value and has written nothing, so there is
    // nothing to put back.
    if (started) Goto(0.0);
    endReached = false;
  }

  double FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 0.5 with 3 loops of 2 seconds gives 6.5.
    return delay + LoopDuration() * loops;
  }

  // Linear stays in double so sequence times land exactly on their marks.
  double Progress(double t) const {
    // A custom function wins over the enum, which is why both enum forms of SetEase clear it.
    if (easeFn) return easeFn(static_cast<float>(t));
    if (ease == Ease::Linear) return t;
    return EvaluateEase(ease, static_cast<float>(t), overshoot, period);
  }

  bool LinkDead() const { return link && !link(); }

  // Moves to position p (delay included) and applies the value there.
  // forceEnd puts it at the end of its last loop (of the current one when
  // endless). Returns whether it stands at its end.
  bool Goto(double p, bool forceEnd = false) {
    position = p;
    if (!forceEnd && p < delay) {
      // Still waiting: Startup must not run yet, so that the start value is the one the object has
      // when the delay is over.
      if (!started) return false;
      p = delay;  // rewound into the delay: show the start
    }
    if (!started) {
      started = true;
      Startup();
    }
    double d = LoopDuration();
    double inner = p - delay;
    bool finished = false;
    int loopIndex = 0;
    double frac = 0.0;
    if (forceEnd) {
      // An endless tween ends with the loop it is in: at inner = 5 with d = 2, floor(2.5) gives
      // loop 2, and three loops count as completed.
      loopIndex = loops < 0 ? (d > 0 ? static_cast<int>(std::floor(std::max(0.0, inner) / d)) : 0) : loops - 1;
      frac = 1.0;
      finished = true;
    } else if (d <= 0.0) {
      // A loop without length cannot be divided into, so the tween goes straight to its end, even
      // when endless.
      loopIndex = loops < 0 ? 0 : loops - 1;
      frac = 1.0;
      finished = true;
    } else {
      double n = std::floor(inner / d);
      // With 3 loops of 2 seconds, inner = 6 gives n = 3 and so the end of loop 2, while inner = 2
      // is already the start of loop 1. Only the last loop is held at its end.
      if (loops >= 0 && n >= loops) {
        loopIndex = loops - 1;
        frac = 1.0;
        finished = true;
      } else {
        loopIndex = static_cast<int>(n);
        frac = std::clamp((inner - n * d) / d, 0.0, 1.0);
      }
    }
    completedLoops = finished ? std::max(loopIndex + 1, 1) : loopIndex;
    // Odd loops of a yoyo run back. Time is mirrored before easing, so the way back retraces the
    // same curve, and a yoyo of 2 loops ends on its start value.
    bool forward = !(loopType == LoopType::Yoyo && (loopIndex & 1));
    Apply(Progress(forward ? frac : 1.0 - frac), loopIndex, forward);
    // The setter called by Apply may have killed this tween.
    if (onUpdate && !killed) onUpdate();
    return finished;
  }
};

namespace {

// The tweens the manager drives, and the state they share. The fixed seed makes shakes repeat from
// run to run as long as they start in the same order. While updating is above 0 the sweeps leave
// roots alone, because Update walks it by index.
struct ManagerState {
  std::vector<std::shared_ptr<TweenCore>> roots;
  std::mt19937 rng{0x5EEDu};
  bool hooksInstalled = false;
  int updating = 0;
};

ManagerState& M() {
  static ManagerState m;
  return m;
}

void Register(const std::shared_ptr<TweenCore>& core) { M().roots.push_back(core); }

// Ends a tween: optionally through its end first, then OnKill.
void EndTween(TweenCore& t, bool complete) {
  // User callbacks can kill the tween at any point here, so killed is tested after each one. It is
  // also set before OnKill runs, so a Kill from inside that callback returns at once and OnKill
  // runs only once.
  if (t.killed) return;
  if (complete && !t.completed) {
    t.Goto(t.position, true);
    if (t.killed) return;  // killed by its own OnUpdate
    t.completed = true;
    if (t.onComplete) t.onComplete();
    if (t.killed) return;
  }
  t.MarkKilled();
  if (t.onKill) t.onKill();
}

// ---- value traits -------------------------------------------------------

template <typename T>
T Blend(const T& a, const T& b, double t) {
  // t may lie outside 0..1, from an ease that overshoots or an incremental loop, and then extends
  // the line past its ends.
  return a + (b - a) * static_cast<float>(t);
}

template <>
int Blend<int>(const int& a, const int& b, double t) {
  // Double holds every 32-bit int exactly and keeps the difference from overflowing, which int
  // arithmetic or float could not do.
  double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
  return static_cast<int>(std::nearbyint(v));  // ties go to the even neighbour
}

template <>
Color Blend<Color>(const Color& a, const Color& b, double t) {
  auto f = static_cast<float>(t);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

template <typename T>
struct ValueCore final : TweenCore {
  std::function<T()> getter;
  std::function<void(T)> setter;
  T startValue{};
  T endValue{};
  double duration = 0.0;

  double LoopDuration() const override { return duration; }
  void Startup() override {
    // Without a getter the tween starts from the default value of T.
    if (getter) startValue = getter();
  }
  // The exact ends are assigned rather than blended, since a + (b - a) in float need not give b.
  void Apply(double progress, int loopIndex, bool) override {
    T v;
    // Each loop goes on where the last one stopped: from 0 to 10, halfway through loop 2, the
    // factor is 2.5 and the value 25.
    if (loopType == LoopType::Incremental)
      v = Blend(startValue, endValue, static_cast<double>(loopIndex) + progress);
    else if (progress == 1.0)
      v = endValue;
    else if (progress == 0.0)
      v = startValue;
    else
      v = Blend(startValue, endValue, progress);
    if (setter) setter(v);
  }
};

// Fades alpha alone. The colour is read again on each step and only its alpha replaced, so other
// code may change red, green and blue during the fade.
struct AlphaCore final : TweenCore {
  std::function<Color()> getter;
  std::function<void(Color)> setter;
  float startAlpha = 0.0f, endAlpha = 0.0f;
  double duration = 0.0;

  double LoopDuration() const override { return duration; }
  void Startup() override {
    if (getter) startAlpha = getter().a;
  }
  void Apply(double progress, int loopIndex, bool) override {
    if (!getter || !setter) return;
    Color c = getter();
    if (loopType == LoopType::Incremental)
      c.a = Blend(startAlpha, endAlpha, static_cast<double>(loopIndex) + progress);
    else
      c.a = progress == 1.0 ? endAlpha : Blend(startAlpha, endAlpha, progress);
    setter(c);
  }
};

// Startup lays out a zigzag of offsets around the base value, and Apply walks it in straight
// lines, giving each segment the same share of the time.
struct ShakeCore final : TweenCore {
  std::function<Vec3()> getter;
  std::function<void(Vec3)> setter;
  double duration = 0.0;
  Vec3 strength{0.0f};
  int vibrato = 10;
  float randomness = 90.0f;
  bool snapping = false;
  bool fadeOut = true;
  Vec3 base{0.0f};
  std::vector<Vec3> points;  // offsets from base, first and last are zero

  double LoopDuration() const override { return duration; }
  void Startup() override {
    if (getter) base = getter();
    auto& rng = M().rng;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // vibrato counts swings per second: 10 over 0.5 seconds makes 5 swings. With the zero offset
    // at each end that is 7 points and 6 segments.
    int swings = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    float r = std::clamp(randomness, 0.0f, 180.0f);
    float angle = unit(rng) * 360.0f;
    points.assign(1, Vec3(0.0f));
    for (int i = 0; i < swings; ++i) {
      // Fading shrinks the swings evenly; 5 of them get 1, 0.8, 0.6, 0.4 and 0.2 of the strength.
      float scale = fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
      float rad = glm::radians(angle);
      // No random number is drawn for an unused z, so setting strength.z also changes the numbers
      // that later swings get.
      float z = strength.z != 0.0f ? (unit(rng) * 2.0f - 1.0f) : 0.0f;
      points.emplace_back(std::cos(rad) * strength.x * scale, std::sin(rad) * strength.y * scale,
                          z * strength.z * scale);
      // Swing back roughly the opposite way, turned by up to `randomness`.
      angle = std::fmod(angle + 180.0f + (unit(rng) * 2.0f - 1.0f) * r + 360.0f, 360.0f);
    }
    points.emplace_back(0.0f);
  }
  void Apply(double progress, int, bool) override {
    if (!setter || points.size() < 2) return;
    float segs = static_cast<float>(points.size() - 1);
    float x = std::clamp(static_cast<float>(progress), 0.0f, 1.0f) * segs;
    // At full progress floor(x) equals the number of segments; the cap keeps points[i + 1] inside
    // the array, with f = 1.
    auto i = static_cast<std::size_t>(std::min(std::floor(x), segs - 1.0f));
    float f = x - static_cast<float>(i);
    Vec3 v = base + points[i] + (points[i + 1] - points[i]) * f;
    // Writes the base itself, free of any rounding left by the sums above.
    if (progress >= 1.0) v = base;
    if (snapping) v = glm::round(v);
    setter(v);
  }
};

// A timeline of child tweens and callbacks. lastT, lastLoop and lastForward remember where the
// previous Apply stopped, so each call plays just the stretch from there to the new time, and a
// long frame skips no item within a pass.
struct SequenceCore final : TweenCore {
  struct Item {
    double start = 0.0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;  // by start time; equal starts keep insertion order
  double duration = 0.0;
  // Where Join puts its tween. Callbacks and intervals leave it as it is.
  double lastInsertStart = 0.0;
  double lastT = 0.0;
  int lastLoop = -1;
  bool lastForward = true;

  // Easing a sequence would bend the time of all its children, so it starts out linear instead of
  // with the default ease.
  SequenceCore() { ease = Ease::Linear; }

  double LoopDuration() const override { return duration; }

  void Add(Item item, double end) {
    // upper_bound lands behind items with the same start, which keeps them in insertion order.
    auto at =
        std::upper_bound(items.begin(), items.end(), item.start, [](double s, const Item& it) { return s < it.start; });
    items.insert(at, std::move(item));
    duration = std::max(duration, end);
  }

  void MarkKilled() override {
    killed = true;
    // The children get the flag only; their own OnKill does not run.
    for (auto& it : items)
      if (it.tween) it.tween->MarkKilled();
  }

  void Step(TweenCore& child, double local) {
    // The clamp lets a step that passes the child's end, or its start on the way back, land
    // exactly on it. endReached then makes OnComplete run once per arrival, however often the
    // child is placed at its end again.
    bool finished = child.Goto(std::clamp(local, 0.0, child.FullDuration()));
    if (finished && !child.endReached) {
      child.endReached = true;
      if (child.onComplete) child.onComplete();
    } else if (!finished) {
      child.endReached = false;
    }
  }

  // Plays the timeline from `from` to `to`, within one pass.
  void Advance(double from, double to, bool forward) {
    if (forward) {
      for (std::size_t i = 0; i < items.size() && !killed; ++i) {
        Item& it = items[i];
        if (it.callback) {
          // There is no test against from: the fired flag alone prevents a repeat, so a callback
          // at time 0 runs on the first step.
          if (!it.fired && it.start <= to) {
            it.fired = true;
            auto fn = it.callback;  // the callback may add nothing, but keep it alive
            fn();
          }
          continue;
        }
        TweenCore& c = *it.tween;
        double end = it.start + c.FullDuration();
        // A child passed within one step still counts: with start 1 and length 0.5, a stretch from
        // 1.4 to 1.7 touches it and Step puts it on its end. The strict comparisons also let a
        // child without length at time 0 be played.
        if (it.start > to || end < from) continue;  // not touched by this stretch
        if (c.LinkDead()) continue;                 // its object is gone: leave it alone
        Step(c, to - it.start);
      }
    } else {
      for (std::size_t i = items.size(); i-- > 0 && !killed;) {
        Item& it = items[i];
        // Callbacks do not run on the way back, and a child that never started has no start value
        // to return to.
        if (it.callback || !it.tween->started) continue;
        TweenCore& c = *it.tween;
        double end = it.start + c.FullDuration();
        if (it.start > from || end < to || c.LinkDead()) continue;
        Step(c, to - it.start);
      }
    }
  }

  // Latest first, so where two tweens share a value the earliest start wins.
  void RewindChildren() {
    for (std::size_t i = items.size(); i-- > 0;) {
      Item& it = items[i];
      it.fired = false;
      // Nested sequences rewind their own children through the same virtual call.
      if (it.tween && !it.tween->LinkDead()) it.tween->RewindToStart();
    }
  }

  // Sets the time back directly instead of through Goto, which would play the timeline and could
  // fire callbacks.
  void RewindToStart() override {
    RewindChildren();
    position = 0.0;
    lastT = 0.0;
    lastLoop = started ? 0 : -1;
    lastForward = true;
    endReached = false;
  }

  void Apply(double progress, int loopIndex, bool forward) override {
    double t = progress * duration;
    // Example with duration 2, going from 1.9 in loop 0 to 0.1 in loop 1: 1.9 to 2 is played
    // first, so the last items reach their end, then the children are rewound and 0 to 0.1
    // follows. A yoyo is not rewound but plays back from 2 to 1.9.
    if (lastLoop >= 0 && loopIndex != lastLoop) {
      // Finish the pass that was running, then begin the new one.
      double passEnd = lastForward ? duration : 0.0;
      Advance(lastT, passEnd, lastForward);
      if (killed) return;
      if (loopType == LoopType::Yoyo) {
        lastT = passEnd;
        // Lets the callbacks run again in the next forward pass.
        for (auto& it : items) it.fired = false;
      } else {
        RewindChildren();
        lastT = 0.0;
      }
    }
    Advance(lastT, t, forward);
    lastT = t;
    lastLoop = loopIndex;
    lastForward = forward;
  }
};

template <typename T>
std::shared_ptr<ValueCore<T>> MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end,
                                        float duration) {
  auto core = std::make_shared<ValueCore<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endValue = end;
  // A negative duration becomes 0, which Goto treats as finished on the first step.
  core->duration = std::max(0.0f, duration);
  // Being registered is enough to run: the next matching Update moves the tween without a call to
  // Play.
  Register(core);
  return core;
}

}  // namespace
}  // namespace detail

using detail::M;
using detail::TweenCore;

// ---- Tween handle -----------------------------------------------------------

bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
// Stays true after the tween is killed, as long as it got to its end first.
bool Tween::IsComplete() const { return core_ && core_->completed; }

Tween& Tween::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    core_->easeFn = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  if (core_) {
    core_->ease = ease;
    core_->overshoot = overshoot;
    core_->period = period;
    core_->easeFn = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
  if (core_) core_->easeFn = std::move(ease);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Loops and delay are fixed once the tween has started, since Goto works out the current loop
  // from them and a change would make the value jump.
  if (core_ && !core_->started) {
    // 0 loops becomes 1, and any negative count means endless.
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
    if (core_->nested && core_->loops < 0) {
      Log::Warn("Tween: endless loops inside a sequence play once");
      core_->loops = 1;
    }
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_ && !core_->started) core_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (core_) core_->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
  if (core_) {
    core_->updateType = type;
    core_->ignoreTimeScale = ignoreTimeScale;
  }
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (core_) core_->target = target;
  return *this;
}

Tween& Tween::SetLink(std::function<bool()> alive) {
  if (core_) core_->link = std::move(alive);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!core_ || core_->killed) return;
  if (core_->nested) {
    Log::Warn("Tween: Kill() on a tween inside a sequence does nothing; kill the sequence");
    return;
  }
  auto keep = core_;  // callbacks may drop the last other handle
  detail::EndTween(*keep, complete);
}

void Tween::Complete() { Kill(true); }

void Tween::Pause() {
  // A nested tween has no clock of its own to stop; its sequence sets its time.
  if (core_ && !core_->nested) core_->paused = true;
}

void Tween::Play() {
  if (core_ && !core_->nested) core_->paused = false;
}

// Length of one loop without the delay, whereas Elapsed counts the delay and all loops so far.
float Tween::Duration() const { return core_ ? static_cast<float>(core_->LoopDuration()) : 0.0f; }
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->position) : 0.0f; }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
const void* Tween::Target() const { return core_ ? core_->target : nullptr; }

// ---- Sequence -----------------------------------------------------------------

namespace {

detail::SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) {
  // An unchecked cast: the handle must hold a core made by NewSequence.
  return static_cast<detail::SequenceCore*>(core.get());
}

// Takes a tween out of the manager's hands into a sequence's.
bool Adopt(const std::shared_ptr<TweenCore>& seq, const std::shared_ptr<TweenCore>& child) {
  if (!seq || seq->killed) return false;
  if (seq->started) {
    Log::Warn("Sequence: cannot add to a sequence that has started");
    return false;
  }
  if (!child || child->killed || child->nested || child->started || child == seq) {
    Log::Warn("Sequence: a tween can join one sequence, before it has started");
    return false;
  }
  // From here on Update skips the child and the next sweep drops it from roots; the sequence's
  // item keeps it alive.
  child->nested = true;
  // Pause and Play ignore nested tweens, so a pause set earlier could never be lifted.
  child->paused = false;
  if (child->loops < 0) {
    Log::Warn("Tween: endless loops inside a sequence play once");
    child->loops = 1;
  }
  return true;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  // Starts where the timeline ends now, including intervals added by AppendInterval.
  return Insert(core_ ? static_cast<float>(AsSequence(core_)->duration) : 0.0f, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
  return Insert(core_ ? static_cast<float>(AsSequence(core_)->lastInsertStart) : 0.0f, tween);
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
  std::shared_ptr<TweenCore> child = tween.core_;
  if (!Adopt(core_, child)) return *this;
  auto* seq = AsSequence(core_);
  double start = std::max(0.0f, time);
  seq->lastInsertStart = start;
  detail::SequenceCore::Item item;
  item.start = start;
  item.tween = child;
  // The length is read once, here, so set the child's loops and delay before inserting it.
  double end = start + child->FullDuration();
  seq->Add(std::move(item), end);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Adds no item, only length, so an interval at the end makes the sequence wait before it
  // completes.
  if (core_ && !core_->started) AsSequence(core_)->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(core_ ? static_cast<float>(AsSequence(core_)->duration) : 0.0f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
  if (!core_ || core_->killed || !fn) return *this;
  if (core_->started) {
    Log::Warn("Sequence: cannot add to a sequence that has started");
    return *this;
  }
  detail::SequenceCore::Item item;
  item.start = std::max(0.0f, time);
  item.callback = std::move(fn);
  // A callback has no length, but one placed past the end still stretches the sequence to reach
  // it.
  double end = item.start;
  AsSequence(core_)->Add(std::move(item), end);
  return *this;
}

// ---- making tweens ------------------------------------------------------------

template <typename T>
Tween Tweens::To(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  return Tween(detail::MakeValue<T>(std::move(getter), std::move(setter), endValue, duration));
}

// The body of To is in this source file, so each value type needs its own line here; a new type
// without one fails to link.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween Tweens::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween Tweens::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween Tweens::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  // The getter returns the captured number, so nothing is read from outside and onValue simply
  // receives each value.
  return To<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tweens::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
                   float duration) {
  return To<float>(std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Tween Tweens::FadeColor(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                        float duration) {
  auto core = std::make_shared<detail::AlphaCore>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endAlpha = endAlpha;
  core->duration = std::max(0.0f, duration);
  detail::Register(core);
  return Tween(core);
}

Tween Tweens::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                    int vibrato, float randomness, bool snapping, bool fadeOut) {
  auto core = std::make_shared<detail::ShakeCore>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->duration = std::max(0.0f, duration);
  core->strength = strength;
  core->vibrato = std::max(1, vibrato);
  core->randomness = randomness;
  core->snapping = snapping;
  core->fadeOut = fadeOut;
  core->ease = Ease::Linear;  // the swings carry their own fade
  detail::Register(core);
  return Tween(core);
}

Sequence Tweens::NewSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  // An empty sequence has length 0 and ends on its first Update, so fill it before that.
  detail::Register(core);
  return Sequence(core);
}

// ---- manager ------------------------------------------------------------------

void TweenManager::Update(float scaledDelta, float unscaledDelta, UpdateType type) {
  auto& m = M();
  ++m.updating;
  // Tweens made during this pass wait for the next one.
  std::size_t count = m.roots.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the pointer, because a callback may add tweens and make the vector move its
    // storage.
    std::shared_ptr<TweenCore> t = m.roots[i];
    if (t->killed || t->nested || t->paused || t->updateType != type) continue;
    // Tested before the step so that the setter is not run for an object that is gone. OnKill
    // still runs, OnComplete does not.
    if (t->LinkDead()) {
      detail::EndTween(*t, false);
      continue;
    }
    // A negative delta counts as 0, so time never runs backwards.
    double dt = std::max(0.0f, t->ignoreTimeScale ? unscaledDelta : scaledDelta);
    bool finished = t->Goto(t->position + dt);
    if (t->killed || !finished) continue;
    t->completed = true;
    if (t->onComplete) t->onComplete();
    if (!t->killed) {
      t->MarkKilled();
      if (t->onKill) t->onKill();
    }
  }
  --m.updating;
  // A callback may call Update again; only the outermost call may remove entries, or the loops
  // around it would skip some.
  if (m.updating == 0)
    std::erase_if(m.roots, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

namespace {
template <typename Fn>
int ForTarget(const void* target, Fn fn) {
  // Copy: callbacks may make or end tweens.
  auto roots = M().roots;
  int n = 0;
  for (auto& t : roots) {
    // Tested inside the loop because the callback of one tween may already have ended a later one
    // in the copy.
    if (t->killed || t->nested || t->target != target) continue;
    fn(*t);
    ++n;
  }
  return n;
}
}  // namespace

int TweenManager::Kill(const void* target, bool complete) {
  // Null is what tweens without a target carry, so matching it would end all of those.
  if (!target) return 0;
  return ForTarget(target, [complete](TweenCore& t) { detail::EndTween(t, complete); });
}

int TweenManager::Complete(const void* target) { return Kill(target, true); }

int TweenManager::KillAll(bool complete) {
  auto roots = M().roots;
  int n = 0;
  for (auto& t : roots) {
    if (t->killed || t->nested) continue;
    detail::EndTween(*t, complete);
    ++n;
  }
  // Called from a callback during an update, this leaves the removal to the end of that update.
  if (M().updating == 0) std::erase_if(M().roots, [](const auto& t) { return t->killed || t->nested; });
  return n;
}

// Paused tweens count, while those inside a sequence do not; give the sequence itself a target to
// find it.
bool TweenManager::IsTweening(const void* target) {
  if (!target) return false;
  for (auto& t : M().roots)
    if (!t->killed && !t->nested && t->target == target) return true;
  return false;
}

int TweenManager::ActiveCount() {
  int n = 0;
  for (auto& t : M().roots)
    if (!t->killed && !t->nested) ++n;
  return n;
}

// Shakes draw their numbers when they start, not when they are made, so the order of starting
// decides what each one gets.
void TweenManager::SetRandomSeed(std::uint32_t seed) { M().rng.seed(seed); }

void TweenManager::InstallEngineHooks() {
  auto& m = M();
  // A second set of hooks would move every tween twice per frame.
  if (m.hooksInstalled) return;
  m.hooksInstalled = true;
  FrameHooks::Add(FramePhase::Update,
                  [] { TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime(), UpdateType::Normal); });
  // Render hooks run after LateUpdate; this one goes before any drawing.
  FrameHooks::Add(
      FramePhase::Render, [] { TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime(), UpdateType::Late); },
      -1000);
  // Both deltas are the fixed step, so ignoreTimeScale makes no difference to these tweens.
  FrameHooks::Add(FramePhase::FixedUpdate,
                  [] { TweenManager::Update(Time::FixedDeltaTime(), Time::FixedDeltaTime(), UpdateType::Fixed); });
  // The scene objects are gone by now: drop every tween without running
  // callbacks that might reach them.
  FrameHooks::Add(FramePhase::Shutdown, [] {
    // Handles still held elsewhere then report the tween as inactive.
    for (auto& t : M().roots) t->MarkKilled();
    M().roots.clear();
  });
}

}  // namespace eng
