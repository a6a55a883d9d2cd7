#pragma once
// Number to text in the fixed invariant form the HUD and menus show, whatever
// the machine's locale: "." for decimals, "," between groups of three.
//
// Format strings:
//   "N" / "Nk"  grouped, k decimals (default 2)        1234567 -> "1,234,567" (N0)
//   "F" / "Fk"  fixed, k decimals (default 2)          1.0     -> "1.00" (F2)
//   "D" / "Dk"  integers only, at least k digits       7       -> "07" (D2)
//   "G" or ""   plain shortest form
//   patterns of '0', '#', ',' and '.': "00" -> "07", "0.0" -> "3.1", "#,0" -> "1,234"
// Letters are case-insensitive. Midpoints round away from zero ("F2" of 0.125
// is "0.13"), and a result showing only zeros carries no minus sign.
// A format that cannot be read logs a warning and gives the plain form.

#include <cstdint>
#include <string>
#include <string_view>

namespace eng::NumberFormat {

std::string Format(std::int64_t value, std::string_view format);
std::string Format(double value, std::string_view format);
inline std::string Format(int value, std::string_view format) {
  return Format(static_cast<std::int64_t>(value), format);
}
inline std::string Format(float value, std::string_view format) { return Format(static_cast<double>(value), format); }

// Shorthands for the common forms.
inline std::string Grouped(std::int64_t value) { return Format(value, "N0"); }
std::string Fixed(double value, int decimals);
std::string Padded(std::int64_t value, int minDigits);

}  // namespace eng::NumberFormat
