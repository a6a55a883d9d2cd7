#pragma once
// The player's options: volumes, vertical sync, frame rate, window mode and
// size, render size, default player name. Volumes, vsync, frame rate, render
// size and the name live in the player preferences; window mode and size are
// read from the screen at load. Loaded and applied once at boot, written by
// DataManager::SaveAll, and only after a load (a save before it would write
// the defaults over the player's choices).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"

namespace qv {

enum class FrameRateType : std::int32_t { _60 = 0, _120 = 1 };
enum class WindowMode : std::int32_t { Windowed = 0, MaxWindowed = 1, TrueFullScreen = 2 };

struct ResolutionInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string ToString() const;
  bool operator==(const ResolutionInfo&) const = default;
};

enum class ResolutionPreset : std::int32_t {
  _800x600 = 0,
  _1024x768 = 1,
  _1280x960 = 2,
  _1600x1200 = 3,
  _1920x1440 = 4,
  _2048x1536 = 5,
  _2560x1920 = 6,
  _1280x720 = 7,
  _1920x1080 = 8,
  _2048x1152 = 9,
  _2560x1440 = 10,
  _3840x2160 = 11,
};

// How the screen shows the game, as the platform reports it.
enum class ScreenMode : std::int32_t { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };

struct ScreenState {
  ResolutionInfo current;
  ScreenMode mode = ScreenMode::Windowed;
  // Supported sizes, smallest first.
  std::vector<ResolutionInfo> supported;
};

// The screen behind the settings: SDL's display modes and window, or a fixed
// screen when there is no window (headless runs, tests).
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual ScreenState Query() const = 0;
  virtual void SetResolution(ResolutionInfo size, ScreenMode mode) = 0;
};

class FixedScreen : public ScreenBackend {
 public:
  explicit FixedScreen(ScreenState state) : state_(std::move(state)) {}
  ScreenState Query() const override { return state_; }
  void SetResolution(ResolutionInfo size, ScreenMode mode) override;
  ScreenState& State() { return state_; }

 private:
  ScreenState state_;
};

class ResolutionList {
 public:
  static inline std::vector<ResolutionInfo> list;
  static ResolutionInfo GetLargestResolution(const ScreenState& screen);
  static void Build(const ScreenState& screen);
  static ResolutionInfo PresetSize(ResolutionPreset preset);
  static constexpr int kPresetCount = 12;
};

class GameSettings {
 public:
  static constexpr std::int32_t kMinRenderSizePercent = 30;
  static constexpr std::int32_t kMaxRenderSizePercent = 100;

  static inline std::int32_t bgmVolume = 100;
  static inline std::int32_t soundVolume = 100;
  static inline bool vsync = false;
  static inline FrameRateType frameRateType = FrameRateType::_60;
  static inline WindowMode windowMode = WindowMode::MaxWindowed;
  static inline ResolutionInfo windowSize{0, 0};
  static inline std::int32_t renderSizePercent = 100;
  static inline bool pauseOnFocusLoss = true;

  // What the apply operations produced, for the audio and render layers
  // above, which listen to the events.
  static inline float bgmVolumeFactor = 1.0f;
  static inline float soundVolumeFactor = 1.0f;
  // The internal render target's size; the window keeps its own size.
  static inline ResolutionInfo renderTargetSize{0, 0};
  static inline eng::Event<float> BgmVolumeChanged;
  static inline eng::Event<float> SoundVolumeChanged;
  static inline eng::Event<ResolutionInfo> RenderTargetSizeChanged;

  static constexpr std::string_view kKeyBgmVolume = "_Setting_BGM_Volume";
  static constexpr std::string_view kKeySoundVolume = "_Setting_Sound_Volume";
  static constexpr std::string_view kKeyVSync = "_Setting_VSync";
  static constexpr std::string_view kKeyFrameRateType = "_Setting_FrameRateType";
  static constexpr std::string_view kKeyRenderSizePercent = "_Setting_RenderSizePercent";
  static constexpr std::string_view kKeyDefaultPlayerName = "_Setting_DefaultPlayerName";

  static void Load();
  static bool IsLoaded() { return loaded_; }
  // Writes the five integer keys; nothing before Load. The preferences
  // reach the disk when DataManager::SaveAll flushes them.
  static void Save();

  static void ApplyBgmVolume();
  static void ApplySoundVolume();
  static void ApplyFrameRate();
  static void ApplyVSync();
  static void ApplyWindowMode();
  static void ApplyRenderScale();

  static WindowMode GetWindowModeFromScreen(ScreenMode mode);
  static std::optional<std::string> GetDefaultPlayerName();
  // None deletes the stored name.
  static void SetDefaultPlayerName(const std::optional<std::string>& name);

  // p x size in float precision, each product to the nearest integer, halves
  // to the even neighbour.
  static ResolutionInfo ScaledSize(ResolutionInfo size, std::int32_t percent);
  static std::int32_t ClampRenderSizePercent(std::int32_t stored);

  // The screen the settings read and change; SDL's unless replaced.
  static ScreenBackend& Screen();
  static void SetScreenBackend(std::shared_ptr<ScreenBackend> backend);
  // Tests: defaults and not loaded, as in a fresh process.
  static void ResetForTesting();

 private:
  static inline bool loaded_ = false;
};

}  // namespace qv
