/*
 * Checks the keyboard height taken from a replaceable screen keyboard backend, and how
 * KeyboardLift turns it into an upward shift and eases the content there.
 */
#include "presentation/mobile_keyboard_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/ui/input_field.h"

namespace qv {
namespace {

struct FixedKeyboard : eng::ScreenKeyboard::Backend {
  float height;
  explicit FixedKeyboard(float h) : height(h) {}
  void Open(const std::string&) override {}
  void Close() override {}
  bool IsVisible() const override { return true; }
  float Height() const override { return height; }
};

TEST(MobileKeyboardHelper, TheHeightIsZeroWithoutAPhoneKeyboardAndTheCoveredPartPlus150WithOne) {
  eng::ScreenKeyboard::SetBackend(nullptr);
  EXPECT_EQ(MobileKeyboardHelper::GetKeyboardHeight(), 0.0f);
  EXPECT_FALSE(MobileKeyboardHelper::IsKeyboardVisible());
  // 600.4 + 150 = 750.4 is reported as 750, a whole number.
  eng::ScreenKeyboard::SetBackend(std::make_unique<FixedKeyboard>(600.4f));
  EXPECT_EQ(MobileKeyboardHelper::GetKeyboardHeight(), 750.0f);
  EXPECT_TRUE(MobileKeyboardHelper::IsKeyboardVisible());
  // The backend is static and would otherwise outlive this test.
  eng::ScreenKeyboard::SetBackend(nullptr);
}

TEST(KeyboardLift, ARowIsLiftedUntilItsLowerEdgeIsTenPixelsAboveTheKeyboard) {
  struct Case {
    float rowBottom, keyboard;
    std::optional<float> lift;
  };
  const Case cases[] = {
      {700.0f, 750.0f, 60.0f},
      {800.0f, 750.0f, std::nullopt},
      {760.0f, 750.0f, std::nullopt},
      {5.0f, 0.0f, 5.0f},  // no keyboard: only a row at the screen's foot
  };
  // The lift is keyboard + 10 - rowBottom: 750 + 10 - 700 = 60. At 760 nothing remains to lift,
  // which gives nullopt, not 0.
  for (const Case& c : cases) EXPECT_EQ(KeyboardLift::LiftFor(c.rowBottom, c.keyboard), c.lift) << c.rowBottom;
}

TEST(KeyboardLift, TheContentEasesAtEightPerSecondAndNeverOvershoots) {
  KeyboardLift lift;
  lift.target = eng::Vec3(0.0f, 120.0f, 0.0f);
  // The share covered is 8 x dt: 1/16 s gives half of 120. At 0.5 s it would be 4, so it is capped
  // at 1.
  EXPECT_FLOAT_EQ(lift.Ease(eng::Vec3(0.0f), 1.0f / 16.0f).y, 60.0f);
  EXPECT_FLOAT_EQ(lift.Ease(eng::Vec3(0.0f), 0.5f).y, 120.0f);
  lift.target = eng::Vec3(0.0f);
  EXPECT_FLOAT_EQ(lift.Ease(eng::Vec3(0.0f, 120.0f, 0.0f), 1.0f / 16.0f).y, 60.0f);
}

}  // namespace
}  // namespace qv
