/*
 * Turns short number texts into small value records and later evaluates them, drawing from
 * StgRandom where the text gave a range. Texts without a keyword go through ParsePlain, which
 * reduces them to a lower end plus a width. Aimed and relative texts go through ParseKeywordRange,
 * which keeps the range and its side, because their base is known only at evaluation. A text that
 * fits no form gives an empty optional. Evaluation takes the live positions, draws if needed and
 * adds the offset last. An extra or skipped draw shifts what later callers get from the seeded
 * sequence.
 */
#include "stg/rt_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "stg/game_context_plane.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"

namespace qv {

namespace {

// A fixed ASCII set, so the result does not depend on the locale, and a negative char is harmless,
// which std::isspace does not promise.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// The first two parts of s split at sep. With dropEmpty, empty parts are
// skipped (so "+-5" has a single part). False when there are fewer than two.
bool FirstTwoParts(std::string_view s, std::string_view sep, bool dropEmpty, std::string_view& a, std::string_view& b) {
  int found = 0;
  std::size_t start = 0;
  while (found < 2) {
    // Scanning stops once two parts are found, so text after a second separator is not read:
    // "1+2+3" gives "1" and "2".
    const std::size_t pos = s.find(sep, start);
    const std::string_view part = s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    if (!(dropEmpty && part.empty())) {
      (found == 0 ? a : b) = part;
      ++found;
    }
    if (pos == std::string_view::npos) break;
    start = pos + sep.size();
  }
  return found == 2;
}

// Locale-independent: "." is the decimal point whatever the process locale.
bool ReadPiece(std::string_view piece, float& out) {
  piece = Trim(piece);
  // from_chars skips no leading blanks and takes no leading "+", so the trim above is needed and
  // "+5" is not a number.
  if (piece.empty()) return false;
  float v = 0.0f;
  const char* end = piece.data() + piece.size();
  auto [ptr, ec] = std::from_chars(piece.data(), end, v, std::chars_format::general);
  // The ptr test rejects trailing text such as "5px". The finite test is needed because from_chars
  // also accepts "inf" and "nan". On failure out keeps its old value.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ReadPiece(std::string_view piece, std::int32_t& out) {
  piece = Trim(piece);
  if (piece.empty()) return false;
  std::int32_t v = 0;
  const char* end = piece.data() + piece.size();
  auto [ptr, ec] = std::from_chars(piece.data(), end, v, 10);
  if (ec != std::errc() || ptr != end) return false;
  out = v;
  return true;
}

// Float and integer arithmetic of the plain forms; the integer results must
// fit in 32 bits or the text is rejected.
bool MakeRange(float a, float b, float valueMinus, float rangeTimes, float& value, float& range) {
  // With b = 3, "10+-3" passes factors 1 and 2 and becomes value 7, range 6; "10-3" passes 1 and 1
  // and becomes value 7, range 3.
  value = a - valueMinus * b;
  range = rangeTimes * b;
  return std::isfinite(value) && std::isfinite(range);
}

bool MakeRange(std::int32_t a, std::int32_t b, std::int32_t valueMinus, std::int32_t rangeTimes, std::int32_t& value,
               std::int32_t& range) {
  // Worked out in 64 bits, where factors of 1 or 2 cannot overflow, and only then checked. Both
  // inputs of "0+-2000000000" fit in 32 bits, but its range of 4000000000 does not, so it is
  // rejected.
  const std::int64_t v = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(valueMinus) * b;
  const std::int64_t r = static_cast<std::int64_t>(rangeTimes) * b;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  if (v < lo || v > hi || r < lo || r > hi) return false;
  value = static_cast<std::int32_t>(v);
  range = static_cast<std::int32_t>(r);
  return true;
}

// The common result of the plain forms: value is the lower end and range the width above it.
// "10+5", "15-5" and "12.5+-2.5" read as floats all become value 10, range 5. A fixed number
// leaves range at 0.
template <typename T>
struct PlainForm {
  T value{};
  T range{};
  bool isRandom = false;
};

// A random number draws between value and value + range. An integer range
// below 0 asks the generator for a maximum under its minimum, and a float
// end past the float limits is no number: both are invalid data.
template <typename T>
bool ValidRange(const PlainForm<T>& f) {
  if constexpr (std::is_integral_v<T>)
    return f.range >= 0;
  else
    return std::isfinite(f.value + f.range);
}

// The four plain forms, tested in order: a+-b, a+b, a-b (with a leading
// minus on a), and a single number. Input is already trimmed.
template <typename T>
std::optional<PlainForm<T>> ParsePlain(std::string_view text) {
  PlainForm<T> f;
  std::string_view pa, pb;
  T a{}, b{};
  // Must come before the "+" and "-" tests, since "+-" contains both signs. Split at "+" alone,
  // "5+-3" would read as 5 with a range of -3.
  if (Contains(text, "+-")) {
    if (!FirstTwoParts(text, "+-", true, pa, pb) || !ReadPiece(pa, a) || !ReadPiece(pb, b)) return std::nullopt;
    if (!MakeRange(a, b, T(1), T(2), f.value, f.range)) return std::nullopt;
    f.isRandom = true;
    if (!ValidRange(f)) return std::nullopt;
    return f;
  }
  // Must come before the "-" test so that a may be negative: "-5+3" splits into -5 and 3 and draws
  // from -5 to -2.
  if (Contains(text, "+")) {
    if (!FirstTwoParts(text, "+", false, pa, pb) || !ReadPiece(pa, a) || !ReadPiece(pb, b)) return std::nullopt;
    f.value = a;
    f.range = b;
    f.isRandom = true;
    if (!ValidRange(f)) return std::nullopt;
    return f;
  }
  if (Contains(text, "-")) {
    bool negative = false;
    std::string_view rest = text;
    // A leading minus belongs to a, not to the range, so it is taken off before the split. If no
    // other minus follows, the text is a fixed negative number.
    if (rest.front() == '-') {
      rest.remove_prefix(1);
      if (!Contains(rest, "-")) {
        if (!ReadPiece(rest, a)) return std::nullopt;
        f.value = -a;  // a has no sign here, so this cannot overflow
        return f;
      }
      negative = true;
    }
    // For "-5-3" the parts are 5 and 3; a then becomes -5, giving value -8 and range 3. Every "-"
    // is a separator here, so an exponent with a minus, as in "1e-5", is rejected: "1e" is not a
    // number.
    if (!FirstTwoParts(rest, "-", false, pa, pb) || !ReadPiece(pa, a) || !ReadPiece(pb, b)) return std::nullopt;
    if (negative) a = -a;
    // No ValidRange call is needed: b was cut at the minus signs, so it cannot be negative, and
    // the upper end is a itself.
    if (!MakeRange(a, b, T(1), T(1), f.value, f.range)) return std::nullopt;
    f.isRandom = true;
    return f;
  }
  if (!ReadPiece(text, a)) return std::nullopt;
  f.value = a;
  return f;
}

// Only text is folded to lower case, so the prefix must be passed in lower case. Whatever follows
// the prefix is not looked at.
bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

// None means a bare keyword, Random a keyword with a readable range. A sign whose number cannot be
// read is neither and comes back as an empty optional.
enum class KeywordSign { None, Random };

// The sign forms after a keyword: "+-b", "+b", "-b". Whatever sits between the
// keyword and the sign is not read.
std::optional<KeywordSign> ParseKeywordRange(std::string_view text, float& range, RangeMode& rangeMode) {
  std::string_view pa, pb;
  // The same sign order as in ParsePlain, for the same reason. Here the range stays as written,
  // beside its mode: "player+-15" stores 15 and AddMinus. A bare keyword leaves both outputs as
  // they were.
  if (Contains(text, "+-")) {
    if (!FirstTwoParts(text, "+-", true, pa, pb) || !ReadPiece(pb, range)) return std::nullopt;
    rangeMode = RangeMode::AddMinus;
    return KeywordSign::Random;
  }
  if (Contains(text, "+")) {
    if (!FirstTwoParts(text, "+", false, pa, pb) || !ReadPiece(pb, range)) return std::nullopt;
    rangeMode = RangeMode::Add;
    return KeywordSign::Random;
  }
  if (Contains(text, "-")) {
    if (!FirstTwoParts(text, "-", false, pa, pb) || !ReadPiece(pb, range)) return std::nullopt;
    rangeMode = RangeMode::Minus;
    return KeywordSign::Random;
  }
  return KeywordSign::None;
}

// The angle of the vector from the point to the player, taken at the moment of the call; the
// player's z is ignored.
float AimFrom(float x, float y) {
  const eng::Vec3& p = GameContext::playerPosition;
  return StgMath::DirectionToAngle(eng::Vec2(p.x - x, p.y - y));
}

// With base 90 and range 15, AddMinus draws between 75 and 105, Minus between 75 and 90, Add
// between 90 and 105. Plain random numbers arrive with their lower end as base and the default
// Add, so they cover exactly the parsed interval.
float RandomAround(float base, float range, RangeMode rangeMode) {
  float lo = base - range;
  float hi = base + range;
  if (rangeMode == RangeMode::Minus) {
    hi = base;
  } else if (rangeMode != RangeMode::AddMinus) {
    lo = base;
  }
  return StgRandom::Range(lo, hi);
}

}  // namespace

// ---------------------------------------------------------------- RTFloatNumber

std::optional<RTFloatNumber> RTFloatNumber::Parse(std::string_view text) {
  auto f = ParsePlain<float>(Trim(text));
  if (!f) return std::nullopt;
  RTFloatNumber n;
  n.m_Value = f->value;
  n.m_Range = f->range;
  n.m_IsRandom = f->isRandom;
  return n;
}

float RTFloatNumber::GetValue() const {
  if (!m_IsRandom) return m_Value;
  return StgRandom::Range(m_Value, m_Value + m_Range);
}

std::int32_t RTFloatNumber::GetIntValue() const {
  if (!m_IsRandom) return StgMath::TruncToInt(m_Value);
  // Truncates the two ends, not the width: "1.5+1.5" draws from 1 to 3. FromFloatNumber truncates
  // base and range apart, so the same number converted first draws from 1 to 2.
  return StgRandom::RangeInclusive(StgMath::TruncToInt(m_Value), StgMath::TruncToInt(m_Value + m_Range));
}

RTFloatNumber RTFloatNumber::Add(const RTFloatNumber& n, float f) {
  RTFloatNumber r = n;
  // Moves the whole interval and keeps its width: "10+5" shifted by 3 covers 13 to 18. The source
  // number is unchanged.
  r.m_Value += f;
  return r;
}

// ------------------------------------------------------------------ RTIntNumber

std::optional<RTIntNumber> RTIntNumber::Parse(std::string_view text) {
  auto f = ParsePlain<std::int32_t>(Trim(text));
  if (!f) return std::nullopt;
  RTIntNumber n;
  n.m_Value = f->value;
  n.m_Range = f->range;
  n.m_IsRandom = f->isRandom;
  return n;
}

RTIntNumber RTIntNumber::FromFloatNumber(const RTFloatNumber& f) {
  RTIntNumber n;
  n.m_Value = StgMath::TruncToInt(f.m_Value);
  n.m_Range = StgMath::TruncToInt(f.m_Range);
  n.m_IsRandom = f.m_IsRandom;
  return n;
}

std::int32_t RTIntNumber::GetValue() const {
  if (!m_IsRandom) return m_Value;
  return StgRandom::RangeInclusive(m_Value, StgMath::AddInt(m_Value, m_Range));
}

RTIntNumber RTIntNumber::Add(const RTIntNumber& n, std::int32_t add) {
  RTIntNumber r = n;
  r.m_Value = StgMath::AddInt(r.m_Value, add);
  return r;
}

// ------------------------------------------------------------------ RTDirNumber

std::optional<RTDirNumber> RTDirNumber::Parse(std::string_view text) {
  text = Trim(text);
  RTDirNumber n;
  // Keywords are tested before the plain forms, which would reject the letters. The value stays 0
  // here, so a parsed aimed number evaluated without a position falls back to 0 plus its offset.
  if (StartsWithNoCase(text, "player")) {
    auto sign = ParseKeywordRange(text, n.range, n.rangeMode);
    if (!sign) return std::nullopt;
    n.mode = *sign == KeywordSign::Random ? DirMode::Player_Random : DirMode::Player;
    return n;
  }
  auto f = ParsePlain<float>(text);
  if (!f) return std::nullopt;
  n.value = f->value;
  n.range = f->range;
  n.mode = f->isRandom ? DirMode::Random : DirMode::Fixed;
  return n;
}

// With applyRandom false nothing is drawn and the base is returned with the offset: the exact aim
// for Player_Random, the lower end of the interval for Random.
float RTDirNumber::Evaluate(const RTSubject& subject, bool applyRandom) const {
  switch (mode) {
    case DirMode::Player_Random: {
      float b = subject.position ? AimFrom(subject.position->x, subject.position->y) : value;
      if (applyRandom) b = RandomInRange(b, range, rangeMode);
      return b + offset;
    }
    case DirMode::Player:
      return (subject.position ? AimFrom(subject.position->x, subject.position->y) : value) + offset;
    case DirMode::Random: {
      float b = value;
      if (applyRandom) b = RandomInRange(value, range, rangeMode);
      return b + offset;
    }
    default: return value + offset;
  }
}

namespace {
// Relative numbers take a shift into their offset, the rest into their base.
template <typename Number>
Number Shifted(const Number& n, float f) {
  // An aimed number reads value only when the subject has no position, so a shift put there would
  // be lost in the usual case. Shifted by 10, "5" becomes 15, while "player" stays aimed and ends
  // 10 past the aim.
  Number r = n;
  (r.IsRelative() ? r.offset : r.value) += f;
  return r;
}
}  // namespace

float RTDirNumber::EvaluateAt(float x, float y, bool applyRandom) const {
  return Evaluate(RTSubject::At({x, y}), applyRandom);
}

float RTDirNumber::RandomInRange(float base, float range, RangeMode rangeMode) {
  return RandomAround(base, range, rangeMode);
}

RTDirNumber RTDirNumber::Add(const RTDirNumber& n, float f) { return Shifted(n, f); }

// ------------------------------------------------------------------ RTPosNumber

std::optional<RTPosNumber> RTPosNumber::Parse(std::string_view text, bool isPosX) {
  text = Trim(text);
  RTPosNumber n;
  // Remembered because the text does not name an axis: "self" means x or y depending on this flag
  // when GetValue picks the coordinate.
  n.isPosX = isPosX;
  struct Keyword {
    std::string_view word;
    PosMode plain;
    PosMode random;
  };
  static constexpr Keyword kKeywords[] = {
      {"self", PosMode::Self, PosMode::Self_Random},
      {"player", PosMode::Player, PosMode::Player_Random},
      {"src", PosMode::Src, PosMode::Src_Random},
  };
  // No keyword is a prefix of another, so their order in the table does not matter. Once one
  // matches, a bad range rejects the text instead of trying the plain forms.
  for (const auto& k : kKeywords) {
    if (!StartsWithNoCase(text, k.word)) continue;
    auto sign = ParseKeywordRange(text, n.range, n.rangeMode);
    if (!sign) return std::nullopt;
    n.mode = *sign == KeywordSign::Random ? k.random : k.plain;
    return n;
  }
  auto f = ParsePlain<float>(text);
  if (!f) return std::nullopt;
  n.value = f->value;
  n.range = f->range;
  n.mode = f->isRandom ? PosMode::Random : PosMode::Fixed;
  return n;
}

// Decides where Shifted puts a shift, so a new mode with a live base must be listed here as well
// as in GetValue.
bool RTPosNumber::IsRelative() const {
  switch (mode) {
    case PosMode::Self:
    case PosMode::Self_Random:
    case PosMode::Player:
    case PosMode::Player_Random:
    case PosMode::Src:
    case PosMode::Src_Random: return true;
    default: return false;
  }
}

float RTPosNumber::GetValue(const RTSubject& subject) const {
  auto coord = [this](eng::Vec2 p) { return isPosX ? p.x : p.y; };
  // Player modes read the shared position and need no subject, so unlike self and src they have no
  // fallback to value.
  const eng::Vec3& player = GameContext::playerPosition;
  const float playerCoord = isPosX ? player.x : player.y;
  switch (mode) {
    case PosMode::Random: return RandomInRange(value, range, rangeMode) + offset;
    case PosMode::Self: return (subject.position ? coord(*subject.position) : value) + offset;
    case PosMode::Self_Random: {
      const float base = subject.position ? coord(*subject.position) : value;
      return RandomInRange(base, range, rangeMode) + offset;
    }
    case PosMode::Player: return playerCoord + offset;
    case PosMode::Player_Random: return RandomInRange(playerCoord, range, rangeMode) + offset;
    case PosMode::Src: {
      // The parent's coordinate counts only when the subject's own position is present too;
      // otherwise value is the base.
      const bool hasSrc = subject.position && subject.parentPosition;
      return (hasSrc ? coord(*subject.parentPosition) : value) + offset;
    }
    case PosMode::Src_Random: {
      const bool hasSrc = subject.position && subject.parentPosition;
      const float base = hasSrc ? coord(*subject.parentPosition) : value;
      return RandomInRange(base, range, rangeMode) + offset;
    }
    default: return value + offset;
  }
}

float RTPosNumber::RandomInRange(float base, float range, RangeMode rangeMode) {
  return RandomAround(base, range, rangeMode);
}

RTPosNumber RTPosNumber::Add(const RTPosNumber& n, float f) { return Shifted(n, f); }

}  // namespace qv
