/*
 * Checks time formatting, Unix time conversion, text helpers, random picking, get-or-add of
 * components and pixel-to-world scaling through the static functions of StgUtil and ComponentUtil.
 * The time and text tests compare plain values and need no engine, while the tests that create
 * game objects open an engine scope for their own length. Random picks are checked by size, by
 * absence of repeats or after sorting, so the results hold for whatever order the random source
 * gives.
 */
#include "core/stg_util.h"

#include <gtest/gtest.h>

#include "engine/testing.h"

namespace qv {
namespace {

TEST(StgUtil, FormatSecondsHms) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{3725, "01:02:05"},
               {0, "00:00:00"},
               {360000, "100:00:00"},
               {59, "00:00:59"},
               {3599, "00:59:59"},
               // Negative: one sign in front, two digits each.
               {-5, "-00:00:05"},
               {-3725, "-01:02:05"},
               {INT64_MIN, "-2562047788015215:30:08"}};
  // Hours neither wrap at 24 nor stop at two digits: 360000 / 3600 = 100. INT64_MIN has no
  // positive counterpart in 64 bits, so a plain negation would overflow; its magnitude is
  // 2562047788015215 full hours plus 1808 seconds, which is 30:08.
  for (const auto& c : cases) EXPECT_EQ(StgUtil::FormatSecondsHms(c.seconds), c.text) << c.seconds;
}

TEST(StgUtil, UnixStampsRoundTripLocalWallClock) {
  // Read before the stamp, so the difference below is 0, or 1 when a second boundary falls between
  // the two reads.
  const eng::DateTime now = eng::DateTime::Now();
  const eng::DateTime back = StgUtil::UnixSecondsToDateTime(StgUtil::GetUnixTimeNow());
  // Same wall clock to the second (allow the second to tick over once).
  const std::int64_t diff = back.ToEpochSeconds() - now.ToEpochSeconds();
  EXPECT_TRUE(diff == 0 || diff == 1) << diff;
  // One day and one second, 86400 + 1; the expected number is fixed, so it must not depend on the
  // machine's time zone.
  EXPECT_EQ(StgUtil::DateTimeToUnixSeconds(eng::DateTime{1970, 1, 2, 0, 0, 1}), 86401);
}

TEST(StgUtil, TryParseUnixSeconds) {
  eng::DateTime dt;
  EXPECT_TRUE(StgUtil::TryParseUnixSeconds("86400", &dt));
  EXPECT_EQ(dt.day, 2);
  // dt still holds the 2 January from the successful parse, so the first failure also shows that a
  // failed parse resets the output. The last text has more digits than 64 bits can hold.
  for (const char* bad : {"", "12x", " 1", "99999999999999999999999"}) {
    EXPECT_FALSE(StgUtil::TryParseUnixSeconds(bad, &dt)) << bad;
    EXPECT_EQ(dt, eng::DateTime{});
  }
}

TEST(StgUtil, NonBreakingSpacesKeepEverythingElse) {
  EXPECT_EQ(StgUtil::ToNonBreakingSpaces(""), "");
  EXPECT_EQ(StgUtil::ToNonBreakingSpaces("abc\ndef"), "abc\ndef");
  // C2 A0 is the UTF-8 form of the no-break space. The literal is split because a hex escape would
  // swallow a following b or c as further digits.
  EXPECT_EQ(StgUtil::ToNonBreakingSpaces("a b\n c"),
            "a\xC2\xA0"
            "b\n\xC2\xA0"
            "c");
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
  // Passing the component instead of its object must search the same object and find the first
  // Marker.
  Marker* second = ComponentUtil::GetOrAddComponent<Marker>(first);
  EXPECT_EQ(first, second);
  std::vector<Marker*> all;
  go->GetComponents(all);
  EXPECT_EQ(all.size(), 1u);
  // The cast picks the game object overload; a null object yields null.
  EXPECT_EQ(ComponentUtil::GetOrAddComponent<Marker>(static_cast<eng::GameObject*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace qv

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace qv {
namespace {

TEST(StgUtilPick, PicksWithoutRepeatsRemoveFromTheListOrItsCopy) {
  std::vector<int> list{1, 2, 3, 4, 5};
  auto kept = StgUtil::PickRandom(&list, 3, true, false);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 3u);
  EXPECT_EQ(list.size(), 5u);  // worked on a copy
  std::vector<int> sorted = *kept;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());  // no repeats

  auto taken = StgUtil::PickRandom(&list, 5, false, false);
  ASSERT_TRUE(taken);
  EXPECT_TRUE(list.empty());
  std::sort(taken->begin(), taken->end());
  EXPECT_EQ(*taken, (std::vector<int>{1, 2, 3, 4, 5}));

  std::vector<int> one{7};
  // With repeats allowed the list keeps its element although no copy was asked for. A count above
  // the list size is still refused, as the next check shows.
  auto repeated = StgUtil::PickRandom(&one, 1, false, true);
  EXPECT_EQ(one.size(), 1u);
  EXPECT_EQ(*repeated, std::vector<int>{7});
  EXPECT_FALSE(StgUtil::PickRandom(&one, 2, false, true));
  EXPECT_FALSE(StgUtil::PickRandom<int>(nullptr, 0, false, false));
  const int arr[] = {4, 5};
  EXPECT_EQ(StgUtil::PickRandom(std::span<const int>(arr), 2, false)->size(), 2u);
}

TEST(StgUtilScreen, PixelsToWorldByProjection) {
  eng::EngineTestScope engine;
  eng::Renderer::Instance().SetScreenSize(480, 640);
  EXPECT_EQ(StgUtil::ScreenPixelsToWorld(10.0f, nullptr, 5.0f), 0.0f);
  auto* go = eng::GameObject::Create("cam");
  auto* cam = go->AddComponent<eng::Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(224.0f);
  // The orthographic size covers half the screen height, 320 of 640 pixels, so 10 pixels are 224 /
  // 320 * 10 = 7 units.
  EXPECT_FLOAT_EQ(StgUtil::ScreenPixelsToWorld(10.0f, cam, 0.0f), 224.0f / 320.0f * 10.0f);
  cam->SetOrthographic(false);
  cam->SetFieldOfView(90.0f);
  // At 90 degrees the half height equals the distance, as tan 45 is 1, so 32 pixels are 10 units;
  // the sign of the distance is dropped.
  EXPECT_NEAR(StgUtil::ScreenPixelsToWorld(32.0f, cam, -100.0f), 100.0f / 320.0f * 32.0f, 1e-3f);
  cam->SetFieldOfView(0.0f);
  EXPECT_EQ(StgUtil::ScreenPixelsToWorld(32.0f, cam, 100.0f), 0.0f);
  cam->SetFieldOfView(90.0f);
  go->GetTransform()->SetPosition({0, 0, -10});
  // Depth along the view counts, 90 - (-10) = 100. The straight-line distance, about 100.125,
  // would give 10.0125 and miss the tolerance.
  EXPECT_NEAR(StgUtil::ScreenPixelsToWorldAt(32.0f, cam, {3, 4, 90}), 100.0f / 320.0f * 32.0f, 1e-3f);
  EXPECT_EQ(StgUtil::BoundsToScreenBounds({}, nullptr), eng::Bounds{});
}

}  // namespace
}  // namespace qv
