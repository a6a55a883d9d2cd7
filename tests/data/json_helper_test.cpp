/*
 * Checks the JSON helper both ways: records to text, and text, bytes or files back to records.
 * Absent input gives an empty result, while malformed JSON throws eng::FieldError, so a caller has
 * to handle both outcomes. The other tests fix the text format, exact floats, the byte order mark
 * and the nesting limit.
 */
#include "data/json_helper.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/player_save_data.h"
#include "data/replay_records.h"

namespace qv {
namespace {

TEST(JsonHelper, NullAndEmpty) {
  EXPECT_FALSE(JsonHelper::ToJson<PlayInfoData>(nullptr).has_value());
  EXPECT_FALSE(JsonHelper::ToObject<PlayInfoData>("").has_value());
  EXPECT_FALSE(JsonHelper::ToObjectWithUTF8Bytes<PlayInfoData>({}).has_value());
  EXPECT_FALSE(JsonHelper::ToObjectWithPath<PlayInfoData>("").has_value());
  EXPECT_FALSE(JsonHelper::ToObjectWithPath<PlayInfoData>("no/such/file.json").has_value());
  // Text that is present but cut off throws, unlike the empty inputs above.
  EXPECT_THROW(JsonHelper::ToObject<PlayInfoData>("{\"playCount\":"), eng::FieldError);
  const PlayInfoData d;
  EXPECT_FALSE(JsonHelper::ToJsonFile(&d, ""));
}

TEST(JsonHelper, CompactDeclaredOrderAndBitExactFloats) {
  PlayInfoData d{2, 10, 3600, 4, 1, 0};
  EXPECT_EQ(*JsonHelper::ToJson(&d),
            "{\"planeType\":2,\"gameRank\":10,\"totalPlayTime\":3600,\"playCount\":4,\"allClearCount\":1,"
            "\"allClearCount_NoContinue\":0}");
  EXPECT_NE(JsonHelper::ToJson(&d, JsonLib::Indented)->find("\n  \"planeType\": 2"), std::string::npos);

  // The list includes the largest float and values below the smallest normal one, where a writer
  // with too few digits loses bits first. The memcmp below demands the same bits, not just a close
  // value.
  for (float f : {0.1f, -1.0f / 3.0f, 1e-38f, 3.4028235e38f, 1.17549435e-38f, 7.0e-45f, 123456.789f}) {
    SVector2 v(f, -f);
    auto text = JsonHelper::ToJson(&v);
    auto back = JsonHelper::ToObject<SVector2>(*text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::memcmp(&back->x, &f, sizeof f), 0) << *text;
  }
}

TEST(JsonHelper, Utf8BytesWithAndWithoutByteOrderMark) {
  const std::string text = "{\"playCount\":7}";
  std::vector<std::uint8_t> plain(text.begin(), text.end());
  EXPECT_EQ(JsonHelper::ToObjectWithUTF8Bytes<PlayInfoData>(plain)->playCount, 7);
  // These three bytes are the UTF-8 byte order mark, which is not part of the JSON and must be
  // skipped.
  std::vector<std::uint8_t> bom = {0xEF, 0xBB, 0xBF};
  bom.insert(bom.end(), plain.begin(), plain.end());
  EXPECT_EQ(JsonHelper::ToObjectWithUTF8Bytes<PlayInfoData>(bom)->playCount, 7);

  try {
    // Three bytes are no longer than the mark itself, and the error reports step1 alone. The five
    // bytes further down also report a step2, on a new line.
    JsonHelper::ToObjectWithUTF8Bytes<PlayInfoData>(std::vector<std::uint8_t>{'x', 'y', 'z'});
    // Without this, a call that failed to throw would let the test pass.
    ADD_FAILURE() << "three bytes of garbage parsed";
  } catch (const eng::FieldError& e) {
    const std::string msg = e.what();
    EXPECT_EQ(msg.rfind("step1: ", 0), 0u) << msg;
    EXPECT_EQ(msg.find("step2"), std::string::npos) << msg;
  }
  try {
    JsonHelper::ToObjectWithUTF8Bytes<PlayInfoData>(std::vector<std::uint8_t>{'n', 'o', 'p', 'e', '!'});
    ADD_FAILURE() << "garbage parsed";
  } catch (const eng::FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("\nstep2: "), std::string::npos) << e.what();
  }
}

TEST(JsonHelper, NestingDeeperThanTheCapIsRefused) {
  const int cap = JsonHelper::kMaxDepth;
  // Depth 2 gives [[]], so the cap itself is still accepted and one level more is refused.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(JsonHelper::Parse(nested(cap)));
  EXPECT_THROW(JsonHelper::Parse(nested(cap + 1)), eng::FieldError);
  // Far too deep for a recursive reader: refused, not a crash.
  EXPECT_THROW(JsonHelper::Parse(nested(1'000'000)), eng::FieldError);
}

}  // namespace
}  // namespace qv
