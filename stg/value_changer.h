#pragma once
// Gradual changes of one property over a number of fixed steps, along a
// linear or sine-shaped curve. A changer does not know its object: it reads
// through a getter and writes through a setter bound by the owner. Finished
// changers go back to a free list per kind, so event-heavy barrages stop
// allocating once the lists have filled.
//
// Owner contract: once per fixed step, Step() each running changer in list
// order; when IsFinished() is then true, Recycle() it and drop it from the
// list. An owner must recycle or drop its changers when it despawns, since the
// getter and setter refer to it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "stg/barrage_enums.h"
#include "stg/rt_number.h"

namespace qv {

class ValueChanger {
 public:
  virtual ~ValueChanger() = default;

  // A change time of 0 or less has no curve to follow: the first step lands
  // on the target whatever the mode. (A time of 1 follows the curve: Linear
  // lands on the target, the sine curves end where they began.)
  static bool AppliesAtOnce(std::int32_t changeTime) { return changeTime <= 0; }

  virtual void Recycle() {
    tag = -1;
    plainTarget = nullptr;
  }
  // Advances the curve; every kind calls this first and then writes.
  virtual void Step();
  bool IsFinished() const { return frame >= changeTime; }

  void SetTag(std::int32_t n) { tag = n; }
  std::int32_t GetTag() const { return tag; }

  // The owner's key: the index of the event group that started it, -1 for none.
  std::int32_t tag = -1;
  ChangeMode changeMode = ChangeMode::Linear;
  std::int32_t changeTime = 0;
  CalculateMode calculateMode = CalculateMode::Addtive;
  std::int32_t frame = 0;
  float curve = 0.0f;
  float curveDelta = 0.0f;
  float remainingFraction = 0.0f;
  // The plain float the changer writes, with nothing run after the write,
  // when its owner says so: a flight may then step it in the changer's place
  // and hand the state back. Null otherwise.
  const float* plainTarget = nullptr;

 protected:
  void SetupCurve(ChangeMode mode, std::int32_t time, CalculateMode calc);
  // True while the changer sits in its pool; a second Recycle is ignored so
  // one changer can never be handed to two owners.
  bool inPool_ = false;

  friend class ValueChangerPool;
};

// Free stacks, one per kind. Obtain pops (or makes a new changer), Recycle
// pushes. The pool keeps every changer it ever made alive until exit.
class ValueChangerPool {
 public:
  template <typename T>
  static T* Obtain() {
    auto& p = PoolOf<T>();
    T* c = nullptr;
    if (p.free.empty()) {
      p.all.push_back(std::make_unique<T>());
      c = p.all.back().get();
    } else {
      c = p.free.back();
      p.free.pop_back();
    }
    c->inPool_ = false;
    return c;
  }

  template <typename T>
  static void Push(T* c) {
    if (c->inPool_) return;
    c->inPool_ = true;
    PoolOf<T>().free.push_back(c);
  }

  template <typename T>
  static std::size_t FreeCount() {
    return PoolOf<T>().free.size();
  }

 private:
  template <typename T>
  struct Stack {
    std::vector<std::unique_ptr<T>> all;
    std::vector<T*> free;
  };
  template <typename T>
  static Stack<T>& PoolOf() {
    static Stack<T> stack;
    return stack;
  }
};

// One kind per property type. Getter and setter are bound by the owner.
template <typename Value>
class ValueChangerOf : public ValueChanger {
 public:
  using Getter = std::function<Value()>;
  using Setter = std::function<void(Value)>;

 protected:
  Getter getter_;
  Setter setter_;
  void Clear() {
    getter_ = nullptr;
    setter_ = nullptr;
  }
};

class FloatValueChanger : public ValueChangerOf<float> {
 public:
  static FloatValueChanger* Obtain() { return ValueChangerPool::Obtain<FloatValueChanger>(); }
  void Setup(Getter getter, float target, ChangeMode changeMode, std::int32_t changeTime, CalculateMode calculateMode,
             Setter setter);
  void Step() override;
  void Recycle() override;

  float target = 0.0f;
  float totalDelta = 0.0f;
};

class IntValueChanger : public ValueChangerOf<std::int32_t> {
 public:
  static IntValueChanger* Obtain() { return ValueChangerPool::Obtain<IntValueChanger>(); }
  void Setup(Getter getter, std::int32_t target, ChangeMode changeMode, std::int32_t changeTime,
             CalculateMode calculateMode, Setter setter);
  void Step() override;
  void Recycle() override;

  std::int32_t target = 0;
  std::int32_t totalDelta = 0;
  // Fraction carried between steps: integers are only written whole.
  float remainder = 0.0f;
};

class AngleValueChanger : public ValueChangerOf<float> {
 public:
  static AngleValueChanger* Obtain() { return ValueChangerPool::Obtain<AngleValueChanger>(); }
  // With wrap the change takes the short way round (350 -> 10 turns +20).
  void Setup(Getter getter, float target, bool wrap, ChangeMode changeMode, std::int32_t changeTime,
             CalculateMode calculateMode, Setter setter);
  void Step() override;
  void Recycle() override;

  float target = 0.0f;
  bool wrap = false;
  float totalDelta = 0.0f;
};

class RTFloatValueChanger : public ValueChangerOf<RTFloatNumber> {
 public:
  static RTFloatValueChanger* Obtain() { return ValueChangerPool::Obtain<RTFloatValueChanger>(); }
  void Setup(Getter getter, float target, ChangeMode changeMode, std::int32_t changeTime, CalculateMode calculateMode,
             Setter setter);
  void Step() override;
  void Recycle() override;

  float target = 0.0f;
  float totalDelta = 0.0f;
};

class RTIntValueChanger : public ValueChangerOf<RTIntNumber> {
 public:
  static RTIntValueChanger* Obtain() { return ValueChangerPool::Obtain<RTIntValueChanger>(); }
  void Setup(Getter getter, std::int32_t target, ChangeMode changeMode, std::int32_t changeTime,
             CalculateMode calculateMode, Setter setter);
  void Step() override;
  void Recycle() override;

  std::int32_t target = 0;
  std::int32_t totalDelta = 0;
  float remainder = 0.0f;
};

// Relative numbers (aimed, self/player/parent coordinates) change their
// offset, absolute ones their base value. An explicit change of a relative
// number settles value + offset on the target.
template <typename Number>
class RTRelativeValueChanger : public ValueChangerOf<Number> {
 public:
  using typename ValueChangerOf<Number>::Getter;
  using typename ValueChangerOf<Number>::Setter;
  static RTRelativeValueChanger* Obtain() { return ValueChangerPool::Obtain<RTRelativeValueChanger>(); }
  void Setup(Getter getter, float target, ChangeMode changeMode, std::int32_t changeTime, CalculateMode calculateMode,
             Setter setter);
  void Step() override;
  void Recycle() override;

  float target = 0.0f;
  float totalDelta = 0.0f;
};

using RTDirValueChanger = RTRelativeValueChanger<RTDirNumber>;
using RTPosValueChanger = RTRelativeValueChanger<RTPosNumber>;

}  // namespace qv
