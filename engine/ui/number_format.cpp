/*
 * Turns integers and doubles into text by way of decimal digit strings. Parse reads the format
 * into a kind, a precision and a layout; FromInteger or FromDouble then produces a sign and digits
 * already rounded to the largest decimal count, and Render trims, pads, groups and signs them. The
 * plain form skips these steps and goes straight through fmt. No state is kept between calls.
 */
#include "engine/ui/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/log.h"

namespace eng::NumberFormat {

namespace {

// Caps on digit counts so a typo such as "F999999" cannot ask for a huge string.
constexpr int kMaxDecimals = 30;
constexpr int kMaxIntegerDigits = 64;

// Sign plus decimal digits of a value rounded to `decimals` places, half away
// from zero.
struct Digits {
  bool negative = false;
  std::string integer;   // no leading zeros except a lone "0"
  std::string fraction;  // exactly `decimals` digits
};

bool AllZero(const Digits& d) {
  return std::all_of(d.integer.begin(), d.integer.end(), [](char c) { return c == '0'; }) &&
         std::all_of(d.fraction.begin(), d.fraction.end(), [](char c) { return c == '0'; });
}

Digits FromInteger(std::int64_t value, int decimals) {
  Digits d;
  d.negative = value < 0;
  // Through unsigned so the most negative value has a magnitude too.
  std::uint64_t mag = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  d.integer = fmt::format("{}", mag);
  d.fraction.assign(static_cast<size_t>(decimals), '0');
  return d;
}

Digits FromDouble(double value, int decimals) {
  Digits d;
  // signbit also catches -0.0 and values that will round to zero; Render drops the sign later if
  // no nonzero digit is left.
  d.negative = std::signbit(value);
  // A double cannot sit closer than about 1e-17 (relative) to a midpoint
  // without being on it, so 25 spare digits tell a real midpoint from a
  // near one; the rounding below then goes half away from zero.
  std::string s = fmt::format("{:.{}f}", std::fabs(value), decimals + 25);
  size_t point = s.find('.');
  std::string intPart = s.substr(0, point);
  std::string frac = point == std::string::npos ? std::string() : s.substr(point + 1);
  // The first dropped digit decides alone: 0.125 at two decimals prints as 0.12500..., the third
  // decimal is 5, and the kept digits 012 become 013, so 0.13.
  bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
  std::string kept = intPart + frac.substr(0, static_cast<size_t>(decimals));
  if (roundUp) {
    // The point was left out of the kept digits so that a carry can run from the fraction into the
    // integer part. For 9.996 at two decimals, 999 becomes 000, no digit is left to raise, and a 1
    // goes in front: 1000, split below into 10 and 00.
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0)
      ++kept[static_cast<size_t>(i)];
    else
      kept.insert(kept.begin(), '1');
  }
  size_t intLen = kept.size() - static_cast<size_t>(decimals);
  d.integer = kept.substr(0, intLen);
  d.fraction = kept.substr(intLen);
  size_t nz = d.integer.find_first_not_of('0');
  d.integer = nz == std::string::npos ? "0" : d.integer.substr(nz);
  return d;
}

// The first group takes one to three digits so that the rest divide evenly: seven digits leave a
// lead of 1, and 1234567 becomes 1,234,567. Empty input, which Render passes after dropping a lone
// zero, gives empty output.
std::string GroupThousands(const std::string& digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  size_t lead = digits.size() % 3;
  if (lead == 0) lead = 3;
  out.append(digits, 0, std::min(lead, digits.size()));
  for (size_t i = lead; i < digits.size(); i += 3) {
    out.push_back(',');
    out.append(digits, i, 3);
  }
  return out;
}

// Render reads minDecimals but not maxDecimals; the callers use maxDecimals to decide how many
// fraction digits to produce.
struct Layout {
  int minInteger = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
};

std::string Render(Digits d, const Layout& layout) {
  // Optional decimals ('#') drop trailing zeros down to the required count.
  while (static_cast<int>(d.fraction.size()) > layout.minDecimals && !d.fraction.empty() && d.fraction.back() == '0')
    d.fraction.pop_back();
  // Padding comes before grouping, so the added zeros are grouped too: 7 under "0,000" gives
  // 0,007. With no required integer digit a lone 0 is dropped, and 0.5 under "#.00" gives .50.
  if (static_cast<int>(d.integer.size()) < layout.minInteger)
    d.integer.insert(0, static_cast<size_t>(layout.minInteger) - d.integer.size(), '0');
  else if (layout.minInteger == 0 && d.integer == "0")
    d.integer.clear();
  std::string out;
  // -0.001 at two decimals has the digits 0 and 00, so it prints as 0.00 without a sign.
  if (d.negative && !AllZero(d)) out.push_back('-');
  out += layout.grouped ? GroupThousands(d.integer) : d.integer;
  if (!d.fraction.empty()) {
    out.push_back('.');
    out += d.fraction;
  }
  // Zero under "#" has lost all its digits by now and still has to show something.
  if (out.empty() || out == "-") out += "0";
  return out;
}

enum class Kind { Grouped, Fixed, Decimal, General, Pattern };

struct Parsed {
  Kind kind = Kind::General;
  int precision = -1;  // for the standard letters; -1 = not given
  Layout layout;       // for patterns
};

std::optional<Parsed> Parse(std::string_view f) {
  Parsed p;
  if (f.empty()) return p;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
  if (letter == 'N' || letter == 'F' || letter == 'D' || letter == 'G') {
    std::string_view rest = f.substr(1);
    // At most two digits are accepted, which also keeps stoi from overflowing.
    if (rest.size() > 2 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    p.kind = letter == 'N'   ? Kind::Grouped
             : letter == 'F' ? Kind::Fixed
             : letter == 'D' ? Kind::Decimal
                             : Kind::General;
    if (!rest.empty()) p.precision = std::stoi(std::string(rest));
    return p;
  }
  // Custom pattern: digit placeholders with an optional grouping mark and point.
  p.kind = Kind::Pattern;
  p.layout.minInteger = 0;
  bool afterPoint = false;
  bool sawDigit = false;
  for (char c : f) {
    if (c == '0' || c == '#') {
      sawDigit = true;
      if (afterPoint) {
        ++p.layout.maxDecimals;
        // A '0' makes the decimal places up to it required, so "0.#0" needs two, while "0.0#"
        // needs one and allows two: 3.14159 gives 3.14 and 3.1 stays 3.1.
        if (c == '0') p.layout.minDecimals = p.layout.maxDecimals;
      } else if (c == '0') {
        ++p.layout.minInteger;
      }
    } else if (c == ',' && !afterPoint) {
      p.layout.grouped = true;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      return std::nullopt;
    }
  }
  if (!sawDigit) return std::nullopt;
  p.layout.minInteger = std::min(p.layout.minInteger, kMaxIntegerDigits);
  p.layout.maxDecimals = std::min(p.layout.maxDecimals, kMaxDecimals);
  // Capped last, against the already capped maxDecimals, so the required count cannot exceed the
  // allowed one.
  p.layout.minDecimals = std::min(p.layout.minDecimals, p.layout.maxDecimals);
  return p;
}

void WarnBadFormat(std::string_view format) {
  Log::Warn("NumberFormat: Format(): unknown format \"{0}\"", std::string(format));
}

std::string General(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string s = fmt::format("{}", value);
  for (char& c : s)
    if (c == 'e') c = 'E';
  if (s == "-0") s = "0";
  return s;
}

int Clamp(int precision, int fallback, int max) { return precision < 0 ? fallback : std::min(precision, max); }

}  // namespace

std::string Format(std::int64_t value, std::string_view format) {
  auto p = Parse(format);
  if (!p) {
    WarnBadFormat(format);
    return fmt::format("{}", value);
  }
  switch (p->kind) {
    case Kind::General: return fmt::format("{}", value);
    case Kind::Decimal: {
      Layout l;
      l.minInteger = Clamp(p->precision, 1, kMaxIntegerDigits);
      return Render(FromInteger(value, 0), l);
    }
    case Kind::Grouped:
    case Kind::Fixed: {
      Layout l;
      l.minDecimals = l.maxDecimals = Clamp(p->precision, 2, kMaxDecimals);
      l.grouped = p->kind == Kind::Grouped;
      // The value stays an integer all the way, so magnitudes above 2^53, which a double may not
      // hold exactly, keep their digits.
      return Render(FromInteger(value, l.maxDecimals), l);
    }
    case Kind::Pattern: return Render(FromInteger(value, p->layout.maxDecimals), p->layout);
  }
  return {};
}

std::string Format(double value, std::string_view format) {
  auto p = Parse(format);
  if (!p || p->kind == Kind::Decimal) {
    // "D" is for integers only.
    WarnBadFormat(format);
    return General(value);
  }
  // Infinity and NaN have no digits for FromDouble to split, so they leave here even under a
  // pattern or a fixed format.
  if (p->kind == Kind::General || !std::isfinite(value)) return General(value);
  if (p->kind == Kind::Pattern) return Render(FromDouble(value, p->layout.maxDecimals), p->layout);
  Layout l;
  l.minDecimals = l.maxDecimals = Clamp(p->precision, 2, kMaxDecimals);
  l.grouped = p->kind == Kind::Grouped;
  return Render(FromDouble(value, l.maxDecimals), l);
}

std::string Fixed(double value, int decimals) {
  Layout l;
  // A negative count becomes 0 here, not the default of 2 that Format uses.
  l.minDecimals = l.maxDecimals = std::clamp(decimals, 0, kMaxDecimals);
  if (!std::isfinite(value)) return General(value);
  return Render(FromDouble(value, l.maxDecimals), l);
}

std::string Padded(std::int64_t value, int minDigits) {
  Layout l;
  // The sign is not counted in the width: -5 with two digits gives -05.
  l.minInteger = std::clamp(minDigits, 1, kMaxIntegerDigits);
  return Render(FromInteger(value, 0), l);
}

}  // namespace eng::NumberFormat
