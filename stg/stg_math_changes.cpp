// Set/Increase/Decrease of event results on data numbers. Each evaluation of a
// random number is one draw from StgRandom; the count and order of
// evaluations here is what replays reproduce, so every one is its own statement.

#include <type_traits>

#include "stg/stg_math.h"

namespace qv {

// Increase and Decrease evaluate value once and shift current by the result; current itself is not
// evaluated here. Set with fixOnSet evaluates now and stores the plain result, while Set without
// it hands over value unevaluated, so any draw happens when the new number is read later.
RTFloatNumber StgMath::ApplyChangeRTFloat(EventActionType action, const RTFloatNumber& current,
                                          const RTFloatNumber& value, bool fixOnSet) {
  switch (action) {
    case EventActionType::Increase: {
      const float v = value.GetValue();
      return RTFloatNumber::Add(current, v);
    }
    case EventActionType::Decrease: {
      const float v = value.GetValue();
      return RTFloatNumber::Add(current, -v);
    }
    case EventActionType::Set:
      if (fixOnSet) return RTFloatNumber(value.GetValue());
      return value;
  }
  // Reached only by an action code outside the three cases. It acts like Set without fixOnSet,
  // whatever that flag says, and takes no draw.
  return value;
}

// One evaluation serves both bounds, so they shift by the same amount: a result of 3 is added to
// first and second alike. Calling ApplyChangeRTFloat once per bound would draw twice and change
// the distance between them.
std::pair<RTFloatNumber, RTFloatNumber> StgMath::ApplyChangeRTFloatRange(EventActionType action,
                                                                         const RTFloatNumber& first,
                                                                         const RTFloatNumber& second,
                                                                         const RTFloatNumber& value, bool fixOnSet) {
  switch (action) {
    case EventActionType::Increase: {
      const float v = value.GetValue();
      return {RTFloatNumber::Add(first, v), RTFloatNumber::Add(second, v)};
    }
    case EventActionType::Decrease: {
      const float v = value.GetValue();
      return {RTFloatNumber::Add(first, -v), RTFloatNumber::Add(second, -v)};
    }
    case EventActionType::Set:
      if (fixOnSet) {
        // Both bounds get the same fixed number, which closes the range to a point. The unfixed
        // return below gives each bound its own copy of value, to be evaluated separately later.
        const RTFloatNumber fixed(value.GetValue());
        return {fixed, fixed};
      }
      return {value, value};
  }
  return {value, value};
}

RTIntNumber StgMath::ApplyChangeRTInt(EventActionType action, const RTIntNumber& current, const RTIntNumber& value,
                                      bool fixOnSet) {
  switch (action) {
    case EventActionType::Increase: {
      const std::int32_t v = value.GetValue();
      return RTIntNumber::Add(current, v);
    }
    case EventActionType::Decrease: {
      const std::int32_t v = value.GetValue();
      // Only m_Value changes; the copy keeps everything else current carries. SubtractInt is used
      // instead of Add with -v because negating the lowest 32-bit integer overflows, and it
      // saturates at the limits.
      RTIntNumber r = current;
      r.m_Value = SubtractInt(current.m_Value, v);
      return r;
    }
    case EventActionType::Set:
      if (fixOnSet) return RTIntNumber(value.GetValue());
      return value;
  }
  return value;
}

// Works like ApplyChangeRTInt with a float number as the operand. Shifts and the fixed Set take
// its integer evaluation, one per call; the unfixed Set converts the number as a whole, leaving
// its evaluation for later.
RTIntNumber StgMath::ApplyChangeRTIntByFloat(EventActionType action, const RTIntNumber& current,
                                             const RTFloatNumber& value, bool fixOnSet) {
  switch (action) {
    case EventActionType::Increase: {
      const std::int32_t v = value.GetIntValue();
      return RTIntNumber::Add(current, v);
    }
    case EventActionType::Decrease: {
      const std::int32_t v = value.GetIntValue();
      RTIntNumber r = current;
      r.m_Value = SubtractInt(current.m_Value, v);
      return r;
    }
    case EventActionType::Set:
      if (fixOnSet) return RTIntNumber(value.GetIntValue());
      return RTIntNumber::FromFloatNumber(value);
  }
  return RTIntNumber::FromFloatNumber(value);
}

namespace {

// Shared body of the direction and position Apply forms; eval draws once.
template <typename Number, typename Eval>
Number ApplyShift(EventActionType action, const Number& current, const Number& value, bool fixOnSet, Eval eval) {
  // eval is called inside the cases and not ahead of the switch, because the unfixed Set must not
  // draw. An extra call there would move every later result taken from StgRandom.
  switch (action) {
    case EventActionType::Increase: {
      const float v = eval();
      return Number::Add(current, v);
    }
    case EventActionType::Decrease: {
      const float v = eval();
      return Number::Add(current, -v);
    }
    case EventActionType::Set:
      if (fixOnSet) {
        Number fixed(eval());
        // A position number built from a plain float has not been told its axis, so the flag is
        // taken from the number being replaced. The constexpr test keeps this line out of the
        // direction version.
        if constexpr (std::is_same_v<Number, RTPosNumber>) fixed.isPosX = current.isPosX;
        return fixed;
      }
      return value;
  }
  return value;
}

// Gives the plain end value where ApplyShift gives a number. It goes through Number::Add and reads
// the value field, so the target agrees with what the Apply form would store there, and the
// shifted number is not evaluated again.
template <typename Number, typename Eval>
float EvalShift(EventActionType action, const Number& current, Eval eval) {
  switch (action) {
    case EventActionType::Increase: {
      const float v = eval();
      return Number::Add(current, v).value;
    }
    case EventActionType::Decrease: {
      const float v = eval();
      return Number::Add(current, -v).value;
    }
    // Set and unknown action codes both evaluate here, whereas ApplyShift can return value
    // undrawn: a gradual change needs a concrete target.
    default: return eval();
  }
}

}  // namespace

RTDirNumber StgMath::ApplyChangeRTDir(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                                      const RTSubject& subject, bool fixOnSet) {
  // The lambda captures by reference, which holds because ApplyShift runs it before returning and
  // does not keep it.
  return ApplyShift(action, current, value, fixOnSet, [&] { return value.GetValue(subject); });
}

RTDirNumber StgMath::ApplyChangeRTDirAt(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                                        eng::Vec2 point, bool fixOnSet) {
  return ApplyShift(action, current, value, fixOnSet, [&] { return value.GetValueAt(point.x, point.y); });
}

// Written out instead of calling ApplyShift for each bound, which would evaluate value twice. Both
// bounds turn by the same single result; EvalChangeDirRange differs and evaluates once per bound
// for shifts.
std::pair<RTDirNumber, RTDirNumber> StgMath::ApplyChangeRTDirRange(EventActionType action, const RTDirNumber& first,
                                                                   const RTDirNumber& second, const RTDirNumber& value,
                                                                   eng::Vec2 point, bool fixOnSet) {
  switch (action) {
    case EventActionType::Increase: {
      const float v = value.GetValueAt(point.x, point.y);
      return {RTDirNumber::Add(first, v), RTDirNumber::Add(second, v)};
    }
    case EventActionType::Decrease: {
      const float v = value.GetValueAt(point.x, point.y);
      return {RTDirNumber::Add(first, -v), RTDirNumber::Add(second, -v)};
    }
    case EventActionType::Set:
      if (fixOnSet) {
        const RTDirNumber fixed(value.GetValueAt(point.x, point.y));
        return {fixed, fixed};
      }
      return {value, value};
  }
  return {value, value};
}

RTPosNumber StgMath::ApplyChangeRTPos(EventActionType action, const RTPosNumber& current, const RTPosNumber& value,
                                      const RTSubject& subject, bool fixOnSet) {
  return ApplyShift(action, current, value, fixOnSet, [&] { return value.GetValue(subject); });
}

// Every action needs value, so it is evaluated once ahead of the switch. current is read through
// m_Value and costs no draw: with m_Value 5 and a result of 2, Increase gives 7, Decrease 3 and
// Set 2.
float StgMath::EvalChangeFloat(EventActionType action, const RTFloatNumber& current, const RTFloatNumber& value) {
  const float v = value.GetValue();
  switch (action) {
    case EventActionType::Increase: return current.m_Value + v;
    case EventActionType::Decrease: return current.m_Value - v;
    default: return v;
  }
}

std::pair<float, float> StgMath::EvalChangeFloatRange(EventActionType action, const RTFloatNumber& first,
                                                      const RTFloatNumber& second, const RTFloatNumber& value) {
  // Shared by both bounds, so a shift keeps their distance: 10 and 20 with a result of 3 become 13
  // and 23. Set sends both to the same value.
  const float v = value.GetValue();
  switch (action) {
    case EventActionType::Increase: return {first.m_Value + v, second.m_Value + v};
    case EventActionType::Decrease: return {first.m_Value - v, second.m_Value - v};
    default: return {v, v};
  }
}

std::int32_t StgMath::EvalChangeInt(EventActionType action, const RTIntNumber& current, const RTIntNumber& value) {
  const std::int32_t v = value.GetValue();
  switch (action) {
    case EventActionType::Increase: return AddInt(current.m_Value, v);
    case EventActionType::Decrease: return SubtractInt(current.m_Value, v);
    default: return v;
  }
}

// The evaluation sits inside each case because Set evaluates a different object, the converted
// integer number. Moving it ahead of the switch would make Set draw twice for a random value.
std::int32_t StgMath::EvalChangeIntByFloat(EventActionType action, const RTIntNumber& current,
                                           const RTFloatNumber& value) {
  switch (action) {
    case EventActionType::Increase: {
      // Truncated before it is applied, so a result of 2.9 shifts by 2 and -2.9 by -2.
      const std::int32_t v = TruncToInt(value.GetValue());
      return AddInt(current.m_Value, v);
    }
    case EventActionType::Decrease: {
      const std::int32_t v = TruncToInt(value.GetValue());
      return SubtractInt(current.m_Value, v);
    }
    default: return RTIntNumber::FromFloatNumber(value).GetValue();
  }
}

float StgMath::EvalChangeDir(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                             const RTSubject& subject) {
  return EvalShift(action, current, [&] { return value.GetValue(subject); });
}

float StgMath::EvalChangeDirAt(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                               eng::Vec2 point) {
  return EvalShift(action, current, [&] { return value.GetValueAt(point.x, point.y); });
}

std::pair<float, float> StgMath::EvalChangeDirRange(EventActionType action, const RTDirNumber& first,
                                                    const RTDirNumber& second, const RTDirNumber& value,
                                                    eng::Vec2 point) {
  switch (action) {
    // The bounds can move by different amounts: if value gives 5 and then 8, Increase adds 5 to
    // first and 8 to second. Set below evaluates once and sends both bounds to that one direction.
    case EventActionType::Increase:
    case EventActionType::Decrease: {
      // One draw per bound: the first bound takes the first draw.
      const float r1 = EvalShift(action, first, [&] { return value.GetValueAt(point.x, point.y); });
      const float r2 = EvalShift(action, second, [&] { return value.GetValueAt(point.x, point.y); });
      return {r1, r2};
    }
    default: {
      const float v = value.GetValueAt(point.x, point.y);
      return {v, v};
    }
  }
}

// The result is a bare float, so no axis flag travels with it; the caller has to know which
// coordinate it belongs to.
float StgMath::EvalChangePos(EventActionType action, const RTPosNumber& current, const RTPosNumber& value,
                             const RTSubject& subject) {
  return EvalShift(action, current, [&] { return value.GetValue(subject); });
}

}  // namespace qv
