/*
 * Checks how the settings move between the stored preferences, the static GameSettings fields and
 * what they drive: the screen, frame rate, vsync, volumes and render target. Most tests put a
 * value in the preferences or straight into a field, call Load or an Apply method, and read the
 * effect from GameSystem, the screen or a change event. Save does nothing until Load has run, so a
 * test that saves must load first. Since the settings are static, the fixture resets them before
 * and after each test.
 */
#include "data/game_settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/game_system.h"
#include "engine/prefs.h"
#include "engine/render/frame_target.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

class GameSettingsTest : public TempDataRoot {
 protected:
  // The base set-up runs first and the base tear-down last, so the settings are only touched while
  // the base fixture is in place.
  void SetUp() override {
    TempDataRoot::SetUp();
    GameSettings::ResetForTesting();
    screen = std::make_shared<FixedScreen>(ScreenState{{1366, 768}, ScreenMode::Windowed, {{1024, 768}, {1920, 1080}}});
    GameSettings::SetScreenBackend(screen);
  }
  void TearDown() override {
    // The backend, the settings and the platform are static and would carry over into the next
    // test in the same process.
    GameSettings::SetScreenBackend(nullptr);
    GameSettings::ResetForTesting();
    GameSystem::platformType = PlatformType::Unknown;
    TempDataRoot::TearDown();
  }
  // Shared with GameSettings, so a test can query the screen after an Apply method has changed it.
  std::shared_ptr<FixedScreen> screen;
};

TEST_F(GameSettingsTest, StoredValuesAreClampedAtLoad) {
  struct Case {
    int stored;
    int loaded;
  };
  // The accepted range is 30 to 100 with both ends included: -7 and 0 come up to 30, 150 comes
  // down to 100, and 31 and 64 pass unchanged.
  const Case renderSizes[] = {{31, 31}, {30, 30}, {0, 30}, {-7, 30}, {150, 100}, {100, 100}, {64, 64}};
  for (const Case& c : renderSizes) {
    eng::PlayerPrefs::SetInt(GameSettings::kKeyRenderSizePercent, c.stored);
    GameSettings::Load();
    EXPECT_EQ(GameSettings::renderSizePercent, c.loaded) << c.stored;
  }
  eng::PlayerPrefs::SetInt(GameSettings::kKeyBgmVolume, 250);
  eng::PlayerPrefs::SetInt(GameSettings::kKeySoundVolume, -3);
  eng::PlayerPrefs::SetInt(GameSettings::kKeyVSync, 7);
  eng::PlayerPrefs::SetInt(GameSettings::kKeyFrameRateType, 5);
  GameSettings::Load();
  EXPECT_EQ(GameSettings::bgmVolume, 100);
  EXPECT_EQ(GameSettings::soundVolume, 0);
  EXPECT_TRUE(GameSettings::vsync);
  GameSettings::ApplyFrameRate();
  EXPECT_EQ(GameSystem::GetTargetFrameRate(), 60);  // only 1 means 120
  // This test stores no window settings, and the loaded mode and size match what the screen
  // backend reports.
  EXPECT_EQ(GameSettings::windowMode, WindowMode::Windowed);
  EXPECT_EQ(GameSettings::windowSize, (ResolutionInfo{1366, 768}));
}

TEST_F(GameSettingsTest, RenderScaleSizesTheRenderTargetNotTheWindow) {
  struct Case {
    ResolutionInfo window;
    int percent;
    ResolutionInfo target;
  };
  // Each side is scaled by itself, so 1080x1920 at 30 percent gives 324x576. Rounding halves
  // upwards would give 683 for the 1365 case.
  const Case cases[] = {
      {{1366, 768}, 50, {683, 384}},     {{1365, 768}, 50, {682, 384}},  // 682.5 goes to the even neighbour
      {{1367, 768}, 50, {684, 384}},                                     // 683.5 too
      {{1080, 1920}, 100, {1080, 1920}}, {{1080, 1920}, 30, {324, 576}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameSettings::ScaledSize(c.window, c.percent), c.target) << c.window.ToString() << " " << c.percent;
  }
  eng::PlayerPrefs::SetInt(GameSettings::kKeyRenderSizePercent, 50);
  GameSettings::Load();
  ResolutionInfo announced;
  // The listener captures a local variable by reference, so it has to be removed before the test
  // returns.
  const auto id = GameSettings::RenderTargetSizeChanged.Add([&](ResolutionInfo r) { announced = r; });
  GameSettings::ApplyRenderScale();
  GameSettings::RenderTargetSizeChanged.Remove(id);
  EXPECT_EQ(announced, (ResolutionInfo{683, 384}));
  EXPECT_EQ(eng::FrameTarget::RequestedSize(), (eng::PixelSize{683, 384})) << "the frame is drawn at that size";
  // The window keeps its size, so the next launch scales from the same size.
  EXPECT_EQ(screen->Query().current, (ResolutionInfo{1366, 768}));
  // A second load and apply must start from the window size again. Scaling the previous target
  // instead would shrink 683x384 to about half.
  GameSettings::Load();
  GameSettings::ApplyRenderScale();
  EXPECT_EQ(GameSettings::renderTargetSize, (ResolutionInfo{683, 384}));
  // The full size draws straight into the window.
  GameSettings::renderSizePercent = 100;
  GameSettings::ApplyRenderScale();
  // An empty requested size stands for having no separate render target.
  EXPECT_EQ(eng::FrameTarget::RequestedSize(), (eng::PixelSize{}));
}

TEST_F(GameSettingsTest, ResolutionList) {
  ResolutionList::Build(ScreenState{{1366, 768}, ScreenMode::Windowed, {{1024, 768}, {1920, 1080}}});
  std::vector<std::string> texts;
  for (const auto& r : ResolutionList::list) texts.push_back(r.ToString());
  // The list merges the supported sizes, the current size and some sizes of its own such as
  // 800x600, sorted by width and then height, without duplicates. With 1024x600 as the largest
  // size, 1280x720 and 1280x960 drop out below.
  EXPECT_EQ(texts, (std::vector<std::string>{"800x600", "1024x768", "1280x720", "1280x960", "1366x768", "1920x1080"}));
  // No supported list: the current size is the largest.
  ResolutionList::Build(ScreenState{{1024, 600}, ScreenMode::Windowed, {}});
  texts.clear();
  for (const auto& r : ResolutionList::list) texts.push_back(r.ToString());
  EXPECT_EQ(texts, (std::vector<std::string>{"800x600", "1024x600"}));
}

TEST_F(GameSettingsTest, SaveWritesNothingBeforeLoad) {
  // The preference holds 40 while the field still has its reset value, so a save that went through
  // here would overwrite the player's volume.
  eng::PlayerPrefs::SetInt(GameSettings::kKeyBgmVolume, 40);
  GameSettings::Save();  // e.g. a pause during boot
  EXPECT_EQ(eng::PlayerPrefs::GetInt(GameSettings::kKeyBgmVolume), 40);
  GameSettings::Load();
  GameSettings::soundVolume = 55;
  GameSettings::Save();
  EXPECT_EQ(eng::PlayerPrefs::GetInt(GameSettings::kKeyBgmVolume), 40);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(GameSettings::kKeySoundVolume), 55);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng::PlayerPrefs::GetInt(GameSettings::kKeyVSync, -1), 0);
}

TEST_F(GameSettingsTest, ApplyOperations) {
  GameSettings::bgmVolume = 40;
  // No volume gives a factor of -1, so 0.4 shows that the event fired and carried 40 / 100.
  float heard = -1.0f;
  const auto id = GameSettings::BgmVolumeChanged.Add([&](float f) { heard = f; });
  GameSettings::ApplyBgmVolume();
  GameSettings::BgmVolumeChanged.Remove(id);
  EXPECT_FLOAT_EQ(heard, 0.4f);
  GameSettings::soundVolume = -20;  // set directly by a menu, not clamped yet
  GameSettings::ApplySoundVolume();
  EXPECT_EQ(GameSettings::soundVolumeFactor, 0.0f);

  GameSettings::frameRateType = FrameRateType::_120;
  GameSettings::ApplyFrameRate();
  EXPECT_EQ(GameSystem::GetTargetFrameRate(), 120);

  // The same request is ignored on Android and carried out on Windows. The wanted value is the
  // opposite of the current one, so a call that does nothing can be told from one that works.
  const bool before = GameSystem::IsVSyncOn();
  GameSystem::platformType = PlatformType::Android;
  GameSettings::vsync = !before;
  GameSettings::ApplyVSync();
  EXPECT_EQ(GameSystem::IsVSyncOn(), before);
  GameSystem::platformType = PlatformType::Windows;
  GameSettings::ApplyVSync();
  EXPECT_EQ(GameSystem::IsVSyncOn(), !before);
  // Puts back the vsync state found at the start, which the fixture does not restore.
  GameSettings::vsync = before;
  GameSettings::ApplyVSync();

  GameSettings::windowSize = {1280, 720};
  GameSettings::windowMode = WindowMode::TrueFullScreen;
  GameSettings::ApplyWindowMode();
  EXPECT_EQ(screen->Query().current, (ResolutionInfo{1280, 720}));
  EXPECT_EQ(screen->Query().mode, ScreenMode::ExclusiveFullScreen);
  EXPECT_EQ(GameSettings::GetWindowModeFromScreen(ScreenMode::FullScreenWindow), WindowMode::MaxWindowed);
}

TEST_F(GameSettingsTest, DefaultPlayerName) {
  EXPECT_FALSE(GameSettings::GetDefaultPlayerName().has_value());
  // Setting no name when none is stored must not create the key; further down, the same call
  // removes a stored name.
  GameSettings::SetDefaultPlayerName(std::nullopt);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(GameSettings::kKeyDefaultPlayerName));
  GameSettings::SetDefaultPlayerName("Ayla");
  EXPECT_EQ(GameSettings::GetDefaultPlayerName(), "Ayla");
  GameSettings::SetDefaultPlayerName(std::nullopt);
  EXPECT_FALSE(GameSettings::GetDefaultPlayerName().has_value());
}

}  // namespace
}  // namespace qv
