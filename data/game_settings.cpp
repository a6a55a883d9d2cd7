/*
 * Keeps the player's options as static values and moves them between the preferences, the screen
 * and the engine. Load fills the values, the Apply methods push them out and announce the results
 * through events, and Save copies them back to the preferences. Screen access goes through a
 * replaceable backend, so the same code runs on an SDL window or on a fixed screen. Changing a
 * value has no effect until its Apply method is called.
 */
#include "data/game_settings.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/game_system.h"
#include "engine/app.h"
#include "engine/prefs.h"
#include "engine/render/frame_target.h"

namespace qv {

namespace {

// Indexed by the value of ResolutionPreset, so the order must match that enum: value 8 is
// 1920x1080. The table is not sorted by size; Build sorts its own result.
constexpr ResolutionInfo kPresets[ResolutionList::kPresetCount] = {
    {800, 600},   {1024, 768}, {1280, 960},  {1600, 1200}, {1920, 1440}, {2048, 1536},
    {2560, 1920}, {1280, 720}, {1920, 1080}, {2048, 1152}, {2560, 1440}, {3840, 2160},
};

// The game window through SDL; without one (headless) a fixed screen of the
// configured window size.
class SdlScreen : public ScreenBackend {
 public:
  ScreenState Query() const override {
    ScreenState s;
    SDL_Window* window = Window();
    if (!window) {
      const auto& config = eng::Engine::Config();
      s.current = {config.width, config.height};
      s.mode = ScreenMode::Windowed;
      s.supported = {{1920, 1080}};
      return s;
    }
    SDL_GetWindowSize(window, &s.current.width, &s.current.height);
    const Uint32 flags = SDL_GetWindowFlags(window);
    // SDL's desktop full-screen flag contains the plain full-screen bit, so the whole mask is
    // compared, and before the plain test; otherwise a borderless window would be taken for
    // exclusive full screen.
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
      s.mode = ScreenMode::FullScreenWindow;
    else if (flags & SDL_WINDOW_FULLSCREEN)
      s.mode = ScreenMode::ExclusiveFullScreen;
    else if (flags & SDL_WINDOW_MAXIMIZED)
      s.mode = ScreenMode::MaximizedWindow;
    // SDL returns a negative index on failure, which becomes display 0. A negative mode count
    // below simply skips the loop and leaves the supported list empty.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m{};
      if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
      ResolutionInfo r{m.w, m.h};
      // SDL lists a size once for each refresh rate and pixel format, so repeats are dropped.
      if (std::find(s.supported.begin(), s.supported.end(), r) == s.supported.end()) s.supported.push_back(r);
    }
    std::sort(s.supported.begin(), s.supported.end(), [](const auto& a, const auto& b) {
      return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return s;
  }

  void SetResolution(ResolutionInfo size, ScreenMode mode) override {
    SDL_Window* window = Window();
    if (!window || size.width <= 0 || size.height <= 0) return;
    switch (mode) {
      case ScreenMode::ExclusiveFullScreen:
        SDL_SetWindowSize(window, size.width, size.height);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        break;
      case ScreenMode::FullScreenWindow: SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP); break;
      case ScreenMode::MaximizedWindow:
        // SDL keeps a full-screen window at the display mode's size, so full screen is left before
        // the new size is set.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, size.width, size.height);
        SDL_MaximizeWindow(window);
        break;
      case ScreenMode::Windowed:
        SDL_SetWindowFullscreen(window, 0);
        // Restoring brings back the size from before maximising, so it has to come before the new
        // size or it would undo it.
        SDL_RestoreWindow(window);
        SDL_SetWindowSize(window, size.width, size.height);
        break;
    }
  }

 private:
  static SDL_Window* Window() {
    eng::Platform* p = eng::Engine::GetPlatform();
    return p ? static_cast<SDL_Window*>(p->NativeWindow()) : nullptr;
  }
};

// Built at first use and returned by reference, so SetScreenBackend can swap it. SdlScreen looks
// the window up on each call and may therefore be created before the window exists.
std::shared_ptr<ScreenBackend>& Backend() {
  static std::shared_ptr<ScreenBackend> backend = std::make_shared<SdlScreen>();
  return backend;
}

std::int32_t RoundHalfEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

}  // namespace

std::string ResolutionInfo::ToString() const { return fmt::format("{0}x{1}", width, height); }

void FixedScreen::SetResolution(ResolutionInfo size, ScreenMode mode) {
  state_.current = size;
  state_.mode = mode;
}

ResolutionInfo ResolutionList::PresetSize(ResolutionPreset preset) {
  const auto i = static_cast<std::int32_t>(preset);
  // A value outside the table gives 0x0, which SdlScreen ignores when asked to apply it.
  return i >= 0 && i < kPresetCount ? kPresets[i] : ResolutionInfo{};
}

ResolutionInfo ResolutionList::GetLargestResolution(const ScreenState& screen) {
  // Relies on the supported sizes being sorted by width, then height. With none reported, the
  // current size stands in.
  return screen.supported.empty() ? screen.current : screen.supported.back();
}

// For a largest size of 1920x1080 and a 1600x900 window, five presets fit; 1600x1200 is dropped
// for its height. The window's size is added, giving 800x600, 1024x768, 1280x720, 1280x960,
// 1600x900 and 1920x1080.
void ResolutionList::Build(const ScreenState& screen) {
  std::vector<ResolutionInfo> out;
  const ResolutionInfo largest = GetLargestResolution(screen);
  for (const ResolutionInfo& p : kPresets)
    if (p.width <= largest.width && p.height <= largest.height) out.push_back(p);
  auto addUnlessPresent = [&out](ResolutionInfo r) {
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  };
  addUnlessPresent(largest);
  addUnlessPresent(screen.current);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  list = std::move(out);
}

ScreenBackend& GameSettings::Screen() { return *Backend(); }
void GameSettings::SetScreenBackend(std::shared_ptr<ScreenBackend> backend) {
  // Null puts a new SDL screen back, so Screen() can dereference without a check.
  Backend() = backend ? std::move(backend) : std::make_shared<SdlScreen>();
}

std::int32_t GameSettings::ClampRenderSizePercent(std::int32_t stored) {
  if (stored > kMaxRenderSizePercent) return kMaxRenderSizePercent;
  // Anything below 31 is the smallest render size.
  if (stored < kMinRenderSizePercent + 1) return kMinRenderSizePercent;
  return stored;
}

void GameSettings::Load() {
  using eng::PlayerPrefs;
  bgmVolume = std::clamp(PlayerPrefs::GetInt(kKeyBgmVolume, 100), 0, 100);
  soundVolume = std::clamp(PlayerPrefs::GetInt(kKeySoundVolume, 100), 0, 100);
  vsync = PlayerPrefs::GetInt(kKeyVSync, 0) > 0;
  // The stored number is not range-checked; ApplyFrameRate treats anything but _120 as 60.
  frameRateType = static_cast<FrameRateType>(PlayerPrefs::GetInt(kKeyFrameRateType, 0));
  // One query serves the list, the mode and the size, so all three describe the same state.
  const ScreenState screen = Screen().Query();
  ResolutionList::Build(screen);
  windowMode = GetWindowModeFromScreen(screen.mode);
  windowSize = screen.current;
  renderSizePercent = ClampRenderSizePercent(PlayerPrefs::GetInt(kKeyRenderSizePercent, 100));
  loaded_ = true;
}

void GameSettings::Save() {
  if (!loaded_) return;
  using eng::PlayerPrefs;
  PlayerPrefs::SetInt(kKeyBgmVolume, bgmVolume);
  PlayerPrefs::SetInt(kKeySoundVolume, soundVolume);
  PlayerPrefs::SetInt(kKeyVSync, vsync ? 1 : 0);
  PlayerPrefs::SetInt(kKeyFrameRateType, static_cast<std::int32_t>(frameRateType));
  PlayerPrefs::SetInt(kKeyRenderSizePercent, renderSizePercent);
}

void GameSettings::ApplyBgmVolume() {
  // A volume of 40 becomes 0.4. The factor is stored before the event fires, so a listener that
  // reads the field sees the value it was passed. The event fires even when nothing changed.
  bgmVolumeFactor = std::clamp(static_cast<float>(bgmVolume) / 100.0f, 0.0f, 1.0f);
  BgmVolumeChanged.Invoke(bgmVolumeFactor);
}

void GameSettings::ApplySoundVolume() {
  soundVolumeFactor = std::clamp(static_cast<float>(soundVolume) / 100.0f, 0.0f, 1.0f);
  SoundVolumeChanged.Invoke(soundVolumeFactor);
}

void GameSettings::ApplyFrameRate() { GameSystem::SetTargetFrameRate(frameRateType == FrameRateType::_120 ? 120 : 60); }

void GameSettings::ApplyVSync() {
  switch (GameSystem::platformType) {
    case PlatformType::MacOS:
    case PlatformType::iOS:
    case PlatformType::Android: return;  // the platform keeps its own
    default: GameSystem::SetVSyncOn(vsync);
  }
}

// FullScreenWindow is not requested here. A screen found in that mode is read as MaxWindowed, so
// applying it again asks for a maximised window.
void GameSettings::ApplyWindowMode() {
  ScreenMode mode = ScreenMode::Windowed;
  if (windowMode == WindowMode::MaxWindowed) mode = ScreenMode::MaximizedWindow;
  if (windowMode == WindowMode::TrueFullScreen) mode = ScreenMode::ExclusiveFullScreen;
  Screen().SetResolution(windowSize, mode);
}

// At 50 percent 1365x767 becomes 682.5 by 383.5, which rounds to 682x384.
ResolutionInfo GameSettings::ScaledSize(ResolutionInfo size, std::int32_t percent) {
  const float p = static_cast<float>(percent) / 100.0f;
  const float w = p * static_cast<float>(size.width);
  const float h = p * static_cast<float>(size.height);
  return {RoundHalfEven(w), RoundHalfEven(h)};
}

void GameSettings::ApplyRenderScale() {
  const ResolutionInfo target = ScaledSize(windowSize, renderSizePercent);
  // The window keeps its size; the frame is drawn at the target's and scaled
  // up to fill it. The full size draws straight into the window.
  if (renderSizePercent >= kMaxRenderSizePercent || target.width <= 0 || target.height <= 0)
    eng::FrameTarget::SetSize(0, 0);
  else
    eng::FrameTarget::SetSize(target.width, target.height);
  // The frame target above is set on each call, but listeners hear only of a changed size. At 100
  // percent the frame target gets 0x0 while renderTargetSize holds the full window size, so the
  // two are not interchangeable.
  if (target == renderTargetSize) return;
  renderTargetSize = target;
  RenderTargetSizeChanged.Invoke(target);
}

WindowMode GameSettings::GetWindowModeFromScreen(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::ExclusiveFullScreen: return WindowMode::TrueFullScreen;
    case ScreenMode::FullScreenWindow:
    case ScreenMode::MaximizedWindow: return WindowMode::MaxWindowed;
    default: return WindowMode::Windowed;
  }
}

std::optional<std::string> GameSettings::GetDefaultPlayerName() {
  // Checking the key first keeps a name that was never stored apart from one stored as empty text.
  if (!eng::PlayerPrefs::HasKey(kKeyDefaultPlayerName)) return std::nullopt;
  return eng::PlayerPrefs::GetString(kKeyDefaultPlayerName);
}

void GameSettings::SetDefaultPlayerName(const std::optional<std::string>& name) {
  if (name)
    eng::PlayerPrefs::SetString(kKeyDefaultPlayerName, *name);
  else if (eng::PlayerPrefs::HasKey(kKeyDefaultPlayerName))
    eng::PlayerPrefs::DeleteKey(kKeyDefaultPlayerName);
}

// Preferences, event listeners, the screen backend and pauseOnFocusLoss are left as they are, so a
// test that changes those has to restore them itself.
void GameSettings::ResetForTesting() {
  bgmVolume = 100;
  soundVolume = 100;
  vsync = false;
  frameRateType = FrameRateType::_60;
  windowMode = WindowMode::MaxWindowed;
  windowSize = {0, 0};
  renderSizePercent = 100;
  bgmVolumeFactor = 1.0f;
  soundVolumeFactor = 1.0f;
  renderTargetSize = {0, 0};
  eng::FrameTarget::SetSize(0, 0);
  ResolutionList::list.clear();
  loaded_ = false;
}

}  // namespace qv
