/*
 * Pins down the edge cases of the time, text and digit helpers in StgUtil, then checks that
 * ComponentUtil adds a component once and returns the same one afterwards.
 */
#include "flow/stg_util.h"

#include <gtest/gtest.h>

#include "engine/testing.h"

namespace qv {
namespace {

TEST(StgUtil, FormatSecondsHms) {
  // 3725 is 1 * 3600 + 2 * 60 + 5. The 360000 case is 100 hours: the hours must neither wrap at 24
  // nor be cut to two digits.
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {360000, "100:00:00"}, {59, "00:00:59"}, {3599, "00:59:59"}};
  for (const auto& c : cases) EXPECT_EQ(StgUtil::FormatSecondsHms(c.seconds), c.text) << c.seconds;
}

TEST(StgUtil, UnixStampsRoundTripLocalWallClock) {
  // Read before the stamp, so a tick between the two shows as +1; that is why -1 is not accepted
  // below.
  const eng::DateTime now = eng::DateTime::Now();
  const eng::DateTime back = StgUtil::UnixSecondsToDateTime(StgUtil::GetUnixTimeNow());
  // Same wall clock to the second (allow the second to tick over once).
  const std::int64_t diff = back.ToEpochSeconds() - now.ToEpochSeconds();
  EXPECT_TRUE(diff == 0 || diff == 1) << diff;
  // One day and one second after the epoch, 86400 + 1, with no time zone offset mixed in.
  EXPECT_EQ(StgUtil::DateTimeToUnixSeconds(eng::DateTime{1970, 1, 2, 0, 0, 1}), 86401);
}

TEST(StgUtil, TryParseUnixSeconds) {
  eng::DateTime dt;
  EXPECT_TRUE(StgUtil::TryParseUnixSeconds("86400", &dt));
  EXPECT_EQ(dt.day, 2);
  for (const char* bad : {"", "12x", " 1", "99999999999999999999999"}) {
    EXPECT_FALSE(StgUtil::TryParseUnixSeconds(bad, &dt)) << bad;
    // A failed parse must also reset the output: on the first pass dt still holds January 2 from
    // the successful parse above.
    EXPECT_EQ(dt, eng::DateTime{});
  }
}

TEST(StgUtil, NonBreakingSpacesKeepEverythingElse) {
  EXPECT_EQ(StgUtil::ToNonBreakingSpaces(""), "");
  EXPECT_EQ(StgUtil::ToNonBreakingSpaces("abc\ndef"), "abc\ndef");
  // The literals are split because a hex escape takes in every hex digit that follows, and b and c
  // are hex digits.
  EXPECT_EQ(StgUtil::ToNonBreakingSpaces("a b\n c"), "a\xC2\xA0" "b\n\xC2\xA0" "c");
}

TEST(StgUtil, IsAllDigits) {
  EXPECT_TRUE(StgUtil::IsAllDigits("0123"));
  EXPECT_FALSE(StgUtil::IsAllDigits(""));
  EXPECT_FALSE(StgUtil::IsAllDigits("12a"));
  EXPECT_FALSE(StgUtil::IsAllDigits("-1"));
}

struct Marker : eng::Component {};

TEST(ComponentUtil, GetOrAddAddsOnce) {
  eng::EngineTestScope engine;
  auto* go = eng::GameObject::Create("x");
  Marker* first = ComponentUtil::GetOrAddComponent<Marker>(go);
  Marker* second = ComponentUtil::GetOrAddComponent<Marker>(first);
  EXPECT_EQ(first, second);
  std::vector<Marker*> all;
  // Equal pointers alone would not rule out a spare second Marker, so the components are counted
  // too.
  go->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
  // The cast gives the null a type, so this exercises the game object form, which must return
  // null.
  EXPECT_EQ(ComponentUtil::GetOrAddComponent<Marker>(static_cast<eng::GameObject*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace qv
