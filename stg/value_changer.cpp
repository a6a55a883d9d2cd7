/*
 * Moves one property along a curve, one call per fixed step. Setup rewinds the curve and binds the
 * accessors. Each Step first lets the base class work out how far the curve moved, as a plain
 * difference and as a share of the way left, then reads, computes and writes. Explicit mode
 * applies the share to the value found now; the other path spreads a difference fixed in Setup, so
 * changes made by others survive. Recycle unbinds the changer before pooling it.
 */
#include "stg/value_changer.h"

#include <cmath>

#include "stg/stg_math.h"

namespace qv {

namespace {
constexpr float kPi = 3.1415927f;

// Subtracts in 64 bits, so two far-apart integers cannot overflow before the conversion to float.
float Diff(std::int32_t a, std::int32_t b) {
  return static_cast<float>(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

// Shared integer stepping: fractions accumulate in remainder and only whole
// units are written. In Addtive mode the property is read only when writing.
template <typename Read, typename Write>
void StepInteger(const ValueChanger& c, std::int32_t target, std::int32_t totalDelta, float& remainder, Read read,
                 Write write) {
  // The distance is measured anew at every step. From 0 to 10 over 4 linear steps the shares 1/4,
  // 1/3, 1/2 and 1 write +2, +3, +2 and +3, with the unwritten fractions carried along.
  if (c.calculateMode == CalculateMode::Explicit) {
    const std::int32_t v = read();
    remainder += c.remainingFraction * Diff(target, v);
    if (std::fabs(remainder) >= 1.0f) {
      const std::int32_t n = StgMath::TruncToInt(remainder);
      remainder -= static_cast<float>(n);
      write(v, n);
    }
    return;
  }
  // A total of 3 over 4 linear steps adds 0.75 each time: nothing is written at first, then +1 in
  // each of the three later steps.
  remainder += c.curveDelta * static_cast<float>(totalDelta);
  if (std::fabs(remainder) >= 1.0f) {
    const std::int32_t n = StgMath::TruncToInt(remainder);
    remainder -= static_cast<float>(n);
    write(read(), n);
  }
}

// Direction and position numbers share one rule set.
template <typename Number>
Number StepNumber(const ValueChanger& c, const Number& n, float target, float totalDelta) {
  Number r = n;
  if (c.calculateMode == CalculateMode::Explicit) {
    if (n.IsRelative()) {
      r.offset = n.offset + (target - (n.value + n.offset)) * c.remainingFraction;
    } else {
      r.value = n.value + (target - n.value) * c.remainingFraction;
    }
    return r;
  }
  const float d = totalDelta * c.curveDelta;
  if (n.IsRelative()) {
    r.offset = n.offset + d;
  } else {
    r.value = n.value + d;
  }
  return r;
}
}  // namespace

// Pooled changers keep their old fields, so the curve state is reset here. plainTarget is cleared
// too: an owner that wants it must set it after Setup.
void ValueChanger::SetupCurve(ChangeMode mode, std::int32_t time, CalculateMode calc) {
  changeMode = mode;
  changeTime = time;
  calculateMode = calc;
  frame = 0;
  curve = 0.0f;
  curveDelta = 0.0f;
  remainingFraction = 0.0f;
  plainTarget = nullptr;
}

void ValueChanger::Step() {
  // Counting first makes the first step frame 1 and the step at changeTime land on t = 1: 4 linear
  // steps give 0.25, 0.5, 0.75 and 1.
  ++frame;
  float c = 0.0f;
  if (AppliesAtOnce(changeTime)) {
    // Undefined as a curve (a division by zero or a backwards run).
    c = 1.0f;
  } else {
    const float t = static_cast<float>(frame) / static_cast<float>(changeTime);
    switch (changeMode) {
      case ChangeMode::Linear: c = t; break;
      // A full sine peaks at 1 a quarter of the way, dips to -1 at three quarters and ends near 0.
      case ChangeMode::Sine: c = std::sin(t * (2.0f * kPi)); break;
      case ChangeMode::SineHalf: c = std::sin(t * kPi); break;
      default: c = 0.0f; break;
    }
  }
  curveDelta = c - curve;
  // The share of the way from the last curve point to 1 covered by this step: 0.25 to 0.5 is 1/3.
  // The check avoids dividing by zero once the curve stands at 1.
  remainingFraction = curve < 1.0f ? (c - curve) / (1.0f - curve) : 0.0f;
  curve = c;
}

// ------------------------------------------------------------------ float

void FloatValueChanger::Setup(Getter getter, float targetValue, ChangeMode mode, std::int32_t time, CalculateMode calc,
                              Setter setter) {
  SetupCurve(mode, time, calc);
  getter_ = std::move(getter);
  target = targetValue;
  setter_ = std::move(setter);
  totalDelta = getter_ ? target - getter_() : 0.0f;
}

void FloatValueChanger::Step() {
  // The base call comes first because it sets this frame's fractions; it also runs for an unbound
  // changer, which therefore still finishes.
  ValueChanger::Step();
  if (!getter_ || !setter_) return;
  const float v = getter_();
  if (calculateMode == CalculateMode::Explicit) {
    setter_(v + (target - v) * remainingFraction);
  } else {
    setter_(v + totalDelta * curveDelta);
  }
}

void FloatValueChanger::Recycle() {
  Clear();
  ValueChanger::Recycle();
  // Push deduces the free list from the type of this, so each kind needs its own override. Coming
  // last, it stores a changer that no longer holds its owner's functions.
  ValueChangerPool::Push(this);
}

// ------------------------------------------------------------------ int

void IntValueChanger::Setup(Getter getter, std::int32_t targetValue, ChangeMode mode, std::int32_t time,
                            CalculateMode calc, Setter setter) {
  SetupCurve(mode, time, calc);
  getter_ = std::move(getter);
  target = targetValue;
  setter_ = std::move(setter);
  totalDelta = getter_ ? StgMath::SubtractInt(target, getter_()) : 0;
  remainder = 0.0f;
}

void IntValueChanger::Step() {
  ValueChanger::Step();
  if (!getter_ || !setter_) return;
  StepInteger(
      *this, target, totalDelta, remainder, [this] { return getter_(); },
      [this](std::int32_t v, std::int32_t n) { setter_(StgMath::AddInt(v, n)); });
}

void IntValueChanger::Recycle() {
  Clear();
  ValueChanger::Recycle();
  ValueChangerPool::Push(this);
}

// ------------------------------------------------------------------ angle

void AngleValueChanger::Setup(Getter getter, float targetValue, bool wrapAngles, ChangeMode mode, std::int32_t time,
                              CalculateMode calc, Setter setter) {
  SetupCurve(mode, time, calc);
  getter_ = std::move(getter);
  target = targetValue;
  wrap = wrapAngles;
  setter_ = std::move(setter);
  if (getter_) {
    const float v = getter_();
    totalDelta = wrap ? StgMath::DeltaAngle(v, target) : target - v;
  } else {
    totalDelta = 0.0f;
  }
}

void AngleValueChanger::Step() {
  ValueChanger::Step();
  if (!getter_ || !setter_) return;
  const float v = getter_();
  if (calculateMode == CalculateMode::Explicit) {
    const float d = wrap ? StgMath::DeltaAngle(v, target) : target - v;
    setter_(v + d * remainingFraction);
  } else {
    // The sum is not folded back here: turning 350 to 10 with wrap hands the setter 370 at the
    // end.
    setter_(v + totalDelta * curveDelta);
  }
}

void AngleValueChanger::Recycle() {
  Clear();
  ValueChanger::Recycle();
  ValueChangerPool::Push(this);
}

// ------------------------------------------------------------------ RT float

void RTFloatValueChanger::Setup(Getter getter, float targetValue, ChangeMode mode, std::int32_t time,
                                CalculateMode calc, Setter setter) {
  SetupCurve(mode, time, calc);
  getter_ = std::move(getter);
  target = targetValue;
  setter_ = std::move(setter);
  totalDelta = getter_ ? target - getter_().m_Value : 0.0f;
}

void RTFloatValueChanger::Step() {
  ValueChanger::Step();
  if (!getter_ || !setter_) return;
  RTFloatNumber n = getter_();
  if (calculateMode == CalculateMode::Explicit) {
    n.m_Value = n.m_Value + (target - n.m_Value) * remainingFraction;
  } else {
    n.m_Value = n.m_Value + totalDelta * curveDelta;
  }
  setter_(n);
}

void RTFloatValueChanger::Recycle() {
  Clear();
  ValueChanger::Recycle();
  ValueChangerPool::Push(this);
}

// ------------------------------------------------------------------ RT int

void RTIntValueChanger::Setup(Getter getter, std::int32_t targetValue, ChangeMode mode, std::int32_t time,
                              CalculateMode calc, Setter setter) {
  SetupCurve(mode, time, calc);
  getter_ = std::move(getter);
  target = targetValue;
  setter_ = std::move(setter);
  totalDelta = getter_ ? StgMath::SubtractInt(target, getter_().m_Value) : 0;
  remainder = 0.0f;
}

void RTIntValueChanger::Step() {
  ValueChanger::Step();
  if (!getter_ || !setter_) return;
  RTIntNumber current;
  StepInteger(
      *this, target, totalDelta, remainder,
      [&] {
        // Kept for the write, which needs the number's other fields; StepInteger reads before it
        // writes in both modes.
        current = getter_();
        return current.m_Value;
      },
      [&](std::int32_t v, std::int32_t n) {
        RTIntNumber r = current;
        r.m_Value = StgMath::AddInt(v, n);
        setter_(r);
      });
}

void RTIntValueChanger::Recycle() {
  Clear();
  ValueChanger::Recycle();
  ValueChangerPool::Push(this);
}

// ------------------------------------------------------------------ RT dir / pos

template <typename Number>
void RTRelativeValueChanger<Number>::Setup(Getter getter, float targetValue, ChangeMode mode, std::int32_t time,
                                           CalculateMode calc, Setter setter) {
  this->SetupCurve(mode, time, calc);
  this->getter_ = std::move(getter);
  target = targetValue;
  this->setter_ = std::move(setter);
  // Measured from the base value alone, offset left out: value 30 and target 50 add 20 to a
  // relative number's offset over a linear curve.
  totalDelta = this->getter_ ? target - this->getter_().value : 0.0f;
}

template <typename Number>
void RTRelativeValueChanger<Number>::Step() {
  ValueChanger::Step();
  if (!this->getter_ || !this->setter_) return;
  this->setter_(StepNumber(*this, this->getter_(), target, totalDelta));
}

template <typename Number>
void RTRelativeValueChanger<Number>::Recycle() {
  this->Clear();
  ValueChanger::Recycle();
  ValueChangerPool::Push(this);
}

// The member bodies are defined in this source file, so the two kinds in use must be instantiated
// here for other sources to link.
template class RTRelativeValueChanger<RTDirNumber>;
template class RTRelativeValueChanger<RTPosNumber>;

}  // namespace qv
