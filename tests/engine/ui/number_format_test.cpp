/*
 * Checks that numbers turn into text by .NET-style format strings, mostly through tables of value,
 * format and expected result. Integers and doubles have separate tables because Format treats them
 * differently: D pads an integer but is refused for a fraction. The remaining tests cover the
 * global locale, bad formats, values that are not finite and the short helper functions.
 */
#include "engine/ui/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <string>

#include "engine/log.h"

namespace {

using eng::NumberFormat::Format;

struct IntCase {
  std::int64_t value;
  const char* format;
  const char* expected;
};

TEST(NumberFormat, IntegerFormsTable) {
  // D counts digits and not the sign, so -5 with D2 gives -05, and it never cuts: 123 stays 123.
  // The smallest 64-bit value has no positive counterpart of its type, so plain negation cannot
  // supply its digits.
  const IntCase cases[] = {
      {1234567, "N0", "1,234,567"},
      {0, "N0", "0"},
      {999, "N0", "999"},
      {1000, "N0", "1,000"},
      {-1234567, "N0", "-1,234,567"},
      // Score display: 10,000,000,000 added, the leading "1" cut off by the caller.
      {10012345672, "N0", "10,012,345,672"},
      {19999999999, "N0", "19,999,999,999"},
      {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {1234, "N2", "1,234.00"},
      {7, "D2", "07"},
      {20, "D2", "20"},
      {123, "D2", "123"},
      {-5, "D2", "-05"},
      {4, "d3", "004"},
      {7, "00", "07"},
      {7, "000", "007"},
      {1234567, "#,0", "1,234,567"},
      {60, "", "60"},
      {42, "G", "42"},
      {3, "F1", "3.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.format), c.expected) << c.value << " " << c.format;
}

struct DoubleCase {
  double value;
  const char* format;
  const char* expected;
};

TEST(NumberFormat, FloatFormsTable) {
  // Rounding goes by the exact stored value and takes ties away from zero. 0.125 and 2.5 are exact
  // in binary and give 0.13 and 3, where ties to even would give 0.12 and 2. A # after the point
  // leaves out trailing zeros, and F alone means two decimals.
  const DoubleCase cases[] = {
      // Power shown as power / 100.
      {100 / 100.0, "f2", "1.00"},
      {400 / 100.0, "f2", "4.00"},
      {static_cast<double>(123 / 100.0f), "f2", "1.23"},
      {0.125, "F2", "0.13"},  // exact midpoint goes away from zero
      {-0.125, "F2", "-0.13"},
      {2.5, "N0", "3"},
      {0.5, "F0", "1"},
      {1.005, "F2", "1.00"},  // 1.005 is stored a little below the midpoint
      {9.995, "F2", "9.99"},
      {9.9951, "F2", "10.00"},  // carry through every digit
      {-0.001, "F2", "0.00"},   // nothing but zeros: no minus sign
      {1234567.891, "N2", "1,234,567.89"},
      {3.14159, "f1", "3.1"},
      {3.14159, "0.0", "3.1"},
      {3.5, "0.##", "3.5"},
      {3.0, "0.##", "3"},
      {7.0, "00", "07"},
      {1.5, "F", "1.50"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.value, c.format), c.expected) << c.value << " " << c.format;
}

// Decimal comma and dot groups, as some locales use.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberFormat, IgnoresTheGlobalLocale) {
  // The locale owns the facet and deletes it, so this new needs no delete. If the global locale
  // had an effect, the first result would read 1.234.567,5.
  std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  std::string grouped = Format(1234567.5, "N1");
  std::string fixed = Format(1.0, "f2");
  // Put back before the checks, so neither their messages nor later tests run under the changed
  // locale.
  std::locale::global(old);
  EXPECT_EQ(grouped, "1,234,567.5");
  EXPECT_EQ(fixed, "1.00");
}

TEST(NumberFormat, BadFormatsWarnAndFallBack) {
  eng::LogCapture cap;
  EXPECT_EQ(Format(std::int64_t{12}, "Q3"), "12");
  EXPECT_EQ(Format(1.5, "D2"), "1.5");  // D has no meaning for a fraction
  EXPECT_EQ(Format(std::int64_t{12}, "N999"), "12");
  // One warning for each bad format; the value is still shown in its plain form.
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 3);
  EXPECT_TRUE(cap.Contains("unknown format \"Q3\""));
}

TEST(NumberFormat, NonFiniteValues) {
  // Precision and grouping have no digits to work on here, so the format makes no difference to
  // the word.
  EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), "F2"), "NaN");
  EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), "N0"), "Infinity");
  EXPECT_EQ(Format(-std::numeric_limits<double>::infinity(), "N0"), "-Infinity");
}

TEST(NumberFormat, Shorthands) {
  EXPECT_EQ(eng::NumberFormat::Grouped(5120000), "5,120,000");
  EXPECT_EQ(eng::NumberFormat::Fixed(2.345, 1), "2.3");
  EXPECT_EQ(eng::NumberFormat::Padded(3, 2), "03");
}

}  // namespace
