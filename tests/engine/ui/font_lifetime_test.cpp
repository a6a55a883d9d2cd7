#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/ui/font.h"
#include "text_test_util.h"

namespace {

// Constant-initialised, so torn down after every function-local static of
// the engine: the order a game's own static font holder gets.
std::shared_ptr<eng::Font> g_heldToTheEnd;

TEST(FontLifetime, AFontHeldByAStaticDiesSafelyAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        g_heldToTheEnd = eng::Font::LoadFile(texttest::kFontPath);
        if (!g_heldToTheEnd) std::_Exit(3);
        g_heldToTheEnd->GetGlyph(U'A', 24);
        if (!g_heldToTheEnd->PageTexture(0)) std::_Exit(4);
        std::exit(0);  // statics go first, the font last
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
