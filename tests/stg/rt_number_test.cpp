/*
 * Checks how number texts are parsed and how the parsed numbers are then evaluated. The grammar
 * tests compare parsed fields with tables and draw nothing. The evaluation tests use a fixture
 * that seeds StgRandom and a second generator, ref_, alike, so an expected draw can be computed
 * separately and compared exactly. This works while both generators advance together: one extra or
 * missing draw on either side shifts the later comparisons in that test.
 */
#include "stg/rt_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stg/game_context_plane.h"
#include "stg/stg_random.h"

namespace {

using qv::DirMode;
using qv::PosMode;
using qv::RangeMode;
using qv::RTDirNumber;
using qv::RTFloatNumber;
using qv::RTIntNumber;
using qv::RTPosNumber;
using qv::RTSubject;
using qv::StgRandom;
using qv::SubtractiveRandom;

class RTNumberTest : public ::testing::Test {
 protected:
  // The player position and StgRandom's state are static and outlive a test, so results would
  // depend on the test order without this reset.
  void SetUp() override {
    qv::GameContext::playerPosition = {0, 0, 0};
    StgRandom::SetSeed(kSeed);
    ref_ = SubtractiveRandom(kSeed);
  }
  // The float draw StgRandom::Range(lo, hi) makes next.
  float NextRange(float lo, float hi) {
    // Narrowed to float before scaling. Draws are compared with EXPECT_EQ, so the rounding steps
    // matter: scaling in double could differ in the last bit.
    const float r = static_cast<float>(ref_.NextDouble());
    return (hi - lo) * r + lo;
  }
  static constexpr std::int32_t kSeed = 4711;
  SubtractiveRandom ref_{kSeed};
};

// ---------------------------------------------------------------- grammar

struct FloatCase {
  const char* text;
  bool ok;
  float value = 0;
  float range = 0;
  bool random = false;
};

TEST(RTNumberGrammar, FloatTexts) {
  // With +- the base drops by the amount and the range doubles: 10 - 2 = 8 and 2 * 2 = 4. With a
  // single minus the base drops and the range stays the amount: 5 - 3 = 2, range 3. In "3+ -2" the
  // space parts the signs, so it is a plus with the amount -2.
  const std::vector<FloatCase> cases = {
      {"7", true, 7, 0, false},
      {"  7\t", true, 7, 0, false},
      {"-7", true, -7, 0, false},
      {"- 7", true, -7, 0, false},
      {"1.25", true, 1.25f, 0, false},
      {".5", true, 0.5f, 0, false},
      {"10+-2", true, 8, 4, true},     // [8, 12]
      {"-10+-2", true, -12, 4, true},  // [-12, -8]
      {"0+-0", true, 0, 0, true},
      {"10+2", true, 10, 2, true},  // [10, 12]
      {" 10 + 2 ", true, 10, 2, true},
      {"-5+3", true, -5, 3, true},    // [-5, -2]
      {"10+2+7", true, 10, 2, true},  // later parts ignored
      {"10-2", true, 8, 2, true},     // [8, 10]
      {"5-3", true, 2, 3, true},      // [2, 5]
      {"-10-2", true, -12, 2, true},  // [-12, -10]
      {"5-3-1", true, 2, 3, true},
      {"1e3", true, 1000, 0, false},
      {"10+-2+-5", true, 8, 4, true},
      {"3+ -2", true, 3, -2, true},  // a float draw takes a range either way
      {"3e38+3e38", false},          // the far end is past the float limits
      {"-3e38+-3e38", false},
      // Malformed: every piece must be a whole number.
      {"", false},
      {"   ", false},
      {"5+", false},
      {"+5", false},
      {"+-", false},
      {"5+-", false},
      {"+-5", false},
      {"5-", false},
      {"-", false},
      {"--5", false},
      {"-5-", false},
      {"abc", false},
      {"player", false},
      {"1,5", false},
      {"5 5", false},
      {"1e-5", false},  // the exponent's minus is a range separator
      {"nan", false},
      {"inf", false},
      {"1e99", false},
      {"5+x", false},
  };
  for (const auto& c : cases) {
    const auto n = RTFloatNumber::Parse(c.text);
    ASSERT_EQ(n.has_value(), c.ok) << '"' << c.text << '"';
    // After the check above, an empty n means the row expected a rejection, so this skip cannot
    // hide a failed parse.
    if (!n) continue;
    EXPECT_EQ(n->m_Value, c.value) << c.text;
    EXPECT_EQ(n->m_Range, c.range) << c.text;
    EXPECT_EQ(n->m_IsRandom, c.random) << c.text;
  }
}

TEST(RTNumberGrammar, IntegerTexts) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value = 0;
    std::int32_t range = 0;
    bool random = false;
  };
  // The computed base and range must fit 32 bits, not just the written numbers: -2147483647-5
  // gives the base -2147483652, and 0+-1500000000 doubles to the range 3000000000. Unlike floats,
  // a negative range is refused, while a zero range passes and stays random.
  const std::vector<Case> cases = {
      {"7", true, 7, 0, false},
      {" -7 ", true, -7, 0, false},
      {"10+-2", true, 8, 4, true},
      {"5-3", true, 2, 3, true},
      {"-10-2", true, -12, 2, true},
      {"3+4", true, 3, 4, true},
      {"0+-0", true, 0, 0, true},
      {"2147483647", true, 2147483647, 0, false},
      {"2147483647+-1", true, 2147483646, 2, true},
      {"1.5", false},
      {"2147483648", false},
      {"-2147483647-5", false},  // base below the 32-bit range
      {"0+-1500000000", false},  // range above it
      {"3+ -2", false},          // a negative range: no integer lies between 3 and 1
      {"3+--2", false},
      {"3+0", true, 3, 0, true},
      {"5+", false},
      {"x", false},
  };
  for (const auto& c : cases) {
    const auto n = RTIntNumber::Parse(c.text);
    ASSERT_EQ(n.has_value(), c.ok) << '"' << c.text << '"';
    if (!n) continue;
    EXPECT_EQ(n->m_Value, c.value) << c.text;
    EXPECT_EQ(n->m_Range, c.range) << c.text;
    EXPECT_EQ(n->m_IsRandom, c.random) << c.text;
  }
}

TEST(RTNumberGrammar, DirectionTexts) {
  struct Case {
    const char* text;
    bool ok;
    DirMode mode = DirMode::Fixed;
    float value = 0;
    float range = 0;
    RangeMode rangeMode = RangeMode::Add;
  };
  // A plain range is folded into base and width, so its rangeMode stays Add even for -10-2. A
  // player range cannot be folded, since the aim is known only at evaluation: it keeps the written
  // amount and puts the sign in rangeMode, so player+-15 holds 15, not 30.
  const std::vector<Case> cases = {
      {"45", true, DirMode::Fixed, 45, 0, RangeMode::Add},
      {"10+-2", true, DirMode::Random, 8, 4, RangeMode::Add},
      {"-10-2", true, DirMode::Random, -12, 2, RangeMode::Add},
      {"player", true, DirMode::Player},
      {" Player ", true, DirMode::Player},
      {"players", true, DirMode::Player},
      {"player+30", true, DirMode::Player_Random, 0, 30, RangeMode::Add},
      {"PLAYER-30", true, DirMode::Player_Random, 0, 30, RangeMode::Minus},
      {"player+-15", true, DirMode::Player_Random, 0, 15, RangeMode::AddMinus},
      {"playerXYZ+5", true, DirMode::Player_Random, 0, 5, RangeMode::Add},  // text before the sign is not read
      {"player+", false},
      {"player+-", false},
      {"player-", false},
      {"player+x", false},
      {"aim", false},
  };
  for (const auto& c : cases) {
    const auto n = RTDirNumber::Parse(c.text);
    ASSERT_EQ(n.has_value(), c.ok) << '"' << c.text << '"';
    if (!n) continue;
    EXPECT_EQ(n->mode, c.mode) << c.text;
    EXPECT_EQ(n->value, c.value) << c.text;
    EXPECT_EQ(n->range, c.range) << c.text;
    EXPECT_EQ(n->rangeMode, c.rangeMode) << c.text;
    EXPECT_EQ(n->offset, 0.0f) << c.text;
  }
}

TEST(RTNumberGrammar, PositionTexts) {
  struct Case {
    const char* text;
    bool ok;
    PosMode mode = PosMode::Fixed;
    float value = 0;
    float range = 0;
    RangeMode rangeMode = RangeMode::Add;
  };
  const std::vector<Case> cases = {
      {"100", true, PosMode::Fixed, 100},
      {"50+10", true, PosMode::Random, 50, 10, RangeMode::Add},
      {"self", true, PosMode::Self},
      {"Self", true, PosMode::Self},
      {"selfish", true, PosMode::Self},
      {"SELF+5", true, PosMode::Self_Random, 0, 5, RangeMode::Add},
      {"self+-10", true, PosMode::Self_Random, 0, 10, RangeMode::AddMinus},
      {"player", true, PosMode::Player},
      {"player-30", true, PosMode::Player_Random, 0, 30, RangeMode::Minus},
      {"src", true, PosMode::Src},
      {"src+-4", true, PosMode::Src_Random, 0, 4, RangeMode::AddMinus},
      {"self+", false},
      {"src-", false},
      {"parent", false},
  };
  // The axis must not change how a text is read; it is stored in isPosX and picks the coordinate
  // at evaluation.
  for (bool isX : {true, false}) {
    for (const auto& c : cases) {
      const auto n = RTPosNumber::Parse(c.text, isX);
      ASSERT_EQ(n.has_value(), c.ok) << '"' << c.text << '"';
      if (!n) continue;
      EXPECT_EQ(n->mode, c.mode) << c.text;
      EXPECT_EQ(n->value, c.value) << c.text;
      EXPECT_EQ(n->range, c.range) << c.text;
      EXPECT_EQ(n->rangeMode, c.rangeMode) << c.text;
      EXPECT_EQ(n->isPosX, isX);
      EXPECT_EQ(n->offset, 0.0f);
    }
  }
}

TEST(RTNumberGrammar, IndependentOfProcessLocale) {
  // A locale with a decimal comma must not change how "1.5" reads.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The next setlocale call may overwrite the returned string, so it is copied first.
  const std::string saved = previous ? previous : "C";
  const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  const auto n = RTFloatNumber::Parse("1.5+-0.25");
  // Restored before the first assertion, because a failing ASSERT_TRUE returns at once and would
  // leave the changed locale to later tests.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->m_Value, 1.25f);
  EXPECT_EQ(n->m_Range, 0.5f);
  // Comes last so that the values are checked even when neither locale could be set.
  if (!switched) GTEST_SKIP() << "no decimal-comma locale installed";
}

// ---------------------------------------------------------------- evaluation

TEST_F(RTNumberTest, FloatNumbersDrawInTheirRange) {
  const auto fixed = *RTFloatNumber::Parse("7");
  EXPECT_EQ(fixed.GetValue(), 7.0f);  // no draw
  const auto n = *RTFloatNumber::Parse("5-3");
  // Also shows that the fixed number drew nothing; otherwise ref_ would be one draw behind here.
  EXPECT_EQ(n.GetValue(), NextRange(2, 5));
  // 0+-0 still draws, so the generator advances.
  EXPECT_EQ(RTFloatNumber::Parse("0+-0")->GetValue(), 0.0f);
  // Drops the reference's matching draw, or the next comparison would set StgRandom's third draw
  // against the second.
  ref_.NextDouble();
  EXPECT_EQ(n.GetValue(), NextRange(2, 5));
}

TEST_F(RTNumberTest, IntegerDrawsAreInclusive) {
  // Fractions are cut, not rounded: rounding would give 2, 3 and 4. The fixed seed makes the 300
  // draws the same on every run.
  const auto f = *RTFloatNumber::Parse("1.9+2");
  std::set<std::int32_t> seen;
  for (int i = 0; i < 300; ++i) seen.insert(f.GetIntValue());
  EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2, 3}));

  // Parsed as base 1.5 with range 2; the conversion cuts the base to 1.
  const auto conv = RTIntNumber::FromFloatNumber(*RTFloatNumber::Parse("2.5+-1"));
  EXPECT_EQ(conv.m_Value, 1);
  EXPECT_EQ(conv.m_Range, 2);
  EXPECT_TRUE(conv.m_IsRandom);

  const auto i = *RTIntNumber::Parse("10+-2");
  seen.clear();
  for (int k = 0; k < 300; ++k) seen.insert(i.GetValue());
  EXPECT_EQ(*seen.begin(), 8);
  EXPECT_EQ(*seen.rbegin(), 12);
  // Base plus range past the top saturates instead of wrapping.
  RTIntNumber top(2147483640);
  // 2147483640 + 100 is 93 past the largest 32-bit value, so a wrapped end would be negative.
  top.m_Range = 100;
  top.m_IsRandom = true;
  EXPECT_GE(top.GetValue(), 2147483640);
}

TEST_F(RTNumberTest, AddShiftsBaseOrOffset) {
  const auto player = *RTDirNumber::Parse("player");
  // The aim is unknown until evaluation, so the shift waits in offset and is added then: 90 + 10 =
  // 100. Fixed numbers, below, take it straight into value.
  const auto shifted = RTDirNumber::Add(player, 10);
  EXPECT_EQ(shifted.value, 0.0f);
  EXPECT_EQ(shifted.offset, 10.0f);
  qv::GameContext::playerPosition = {0, -100, 0};  // straight below the origin: aim 90
  EXPECT_FLOAT_EQ(shifted.GetValue(RTSubject::At({0, 0})), 100.0f);

  const auto fixedDir = RTDirNumber::Add(*RTDirNumber::Parse("30"), 10);
  EXPECT_EQ(fixedDir.value, 40.0f);
  EXPECT_EQ(fixedDir.offset, 0.0f);

  const auto pos = RTPosNumber::Add(RTPosNumber(100), 10);
  EXPECT_EQ(pos.value, 110.0f);
  EXPECT_EQ(pos.offset, 0.0f);
  for (const char* rel : {"self", "player+5", "src", "src-3"}) {
    const auto p = RTPosNumber::Add(*RTPosNumber::Parse(rel, true), 10);
    EXPECT_EQ(p.value, 0.0f) << rel;
    EXPECT_EQ(p.offset, 10.0f) << rel;
  }
  EXPECT_EQ(RTFloatNumber::Add(*RTFloatNumber::Parse("5+2"), 1).m_Value, 6.0f);
  EXPECT_EQ(RTIntNumber::Add(RTIntNumber(2147483647), 1).m_Value, 2147483647);
}

TEST_F(RTNumberTest, AimedDirections) {
  // Angles are in degrees, 0 towards positive x and -90 towards positive y, so they run against
  // the usual mathematical sense.
  qv::GameContext::playerPosition = {100, 0, 0};
  const RTSubject left = RTSubject::At({0, 0});
  EXPECT_FLOAT_EQ(RTDirNumber::Parse("player")->GetValue(left), 0.0f);
  qv::GameContext::playerPosition = {0, 50, 0};
  EXPECT_FLOAT_EQ(RTDirNumber::Parse("player")->GetValueAt(0, 0), -90.0f);
  // Without an object the base value stands in for the aim.
  auto fallback = *RTDirNumber::Parse("player");
  // Parsing leaves value at 0, so 12 is set to tell the fallback from a plain zero result.
  fallback.value = 12;
  EXPECT_EQ(fallback.GetValue(RTSubject::None()), 12.0f);

  // player-30 draws between 30 below the aim and the aim itself.
  const auto minus = *RTDirNumber::Parse("player-30");
  // The player is still at (0, 50), so the aim is -90 and the interval starts at -90 - 30 = -120.
  EXPECT_EQ(minus.GetValueAt(0, 0), NextRange(-120, -90));
  const auto both = *RTDirNumber::Parse("player+-15");
  EXPECT_EQ(both.GetValueAt(0, 0), NextRange(-105, -75));
  const auto plus = *RTDirNumber::Parse("player+20");
  EXPECT_EQ(plus.GetValueAt(0, 0), NextRange(-90, -70));
  // A plain range draws above its lower end.
  EXPECT_EQ(RTDirNumber::Parse("10+-2")->GetValueAt(0, 0), NextRange(8, 12));
  // Evaluating without randomness makes no draw.
  EXPECT_FLOAT_EQ(both.EvaluateAt(0, 0, false), -90.0f);
  // Confirms that the EvaluateAt call above drew nothing, since this draw still matches the
  // reference.
  EXPECT_EQ(RTDirNumber::Parse("0+5")->GetValueAt(0, 0), NextRange(0, 5));
}

TEST_F(RTNumberTest, PositionsRelativeToObjectsAndPlayer) {
  qv::GameContext::playerPosition = {-40, 60, 0};
  // The first pair is the object's position, the second its parent's, which src reads. The
  // coordinates all differ, so a mixed-up axis or source shows.
  const RTSubject obj = RTSubject::WithParent({5, 7}, {-11, 13});
  EXPECT_EQ(RTPosNumber::Parse("self", true)->GetValue(obj), 5.0f);
  EXPECT_EQ(RTPosNumber::Parse("self", false)->GetValue(obj), 7.0f);
  EXPECT_EQ(RTPosNumber::Parse("self", true)->GetValue(RTSubject::None()), 0.0f);
  EXPECT_EQ(RTPosNumber::Parse("player", true)->GetValue(RTSubject::None()), -40.0f);
  EXPECT_EQ(RTPosNumber::Parse("player", false)->GetValue(obj), 60.0f);
  EXPECT_EQ(RTPosNumber::Parse("src", true)->GetValue(obj), -11.0f);
  // At sets no parent, so src gives 0 and not the object's own 7.
  EXPECT_EQ(RTPosNumber::Parse("src", false)->GetValue(RTSubject::At({5, 7})), 0.0f);

  // The interval lies around the object's coordinate: 5 - 10 = -5 to 5 + 10 = 15.
  EXPECT_EQ(RTPosNumber::Parse("self+-10", true)->GetValue(obj), NextRange(-5, 15));
  EXPECT_EQ(RTPosNumber::Parse("player-30", false)->GetValue(obj), NextRange(30, 60));
  EXPECT_EQ(RTPosNumber::Parse("src+4", false)->GetValue(obj), NextRange(13, 17));
  EXPECT_EQ(RTPosNumber::Parse("50+10", true)->GetValue(obj), NextRange(50, 60));
  auto withOffset = *RTPosNumber::Parse("self", true);
  withOffset.offset = 3;
  EXPECT_EQ(withOffset.GetValue(obj), 8.0f);
  EXPECT_TRUE(withOffset.IsSelfRelative());
}

}  // namespace
