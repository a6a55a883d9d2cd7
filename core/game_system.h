#pragma once
// Frame pacing, vertical sync and the kind of platform the game runs on
// (stored in replay headers), plus the empty platform bridge.

#include <cstdint>

#include "core/scene_singleton.h"
#include "engine/behaviour.h"

namespace qv {

enum class PlatformType : std::int32_t { Unknown = 0, Windows = 1, MacOS = 2, iOS = 3, Android = 4 };

class GameSystem : public SceneSingleton<GameSystem> {
 public:
  // Unknown until the manager is initialised.
  static inline PlatformType platformType = PlatformType::Unknown;

  static bool IsVSyncOn();
  static void SetVSyncOn(bool on);
  static int GetTargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Engine platform id (0..11 table) to PlatformType; anything else, desktop
  // Linux included, is Unknown.
  static PlatformType PlatformFromId(int platformId);

 protected:
  void OnInit() override;
};

// Bridge to platform services; Init does nothing on every platform.
class SDKManager : public eng::Behaviour {
 public:
  // The bridge, made on first use; null once it has been destroyed.
  static SDKManager* GetInstance();
  // A new visible, persistent object "SDKManager" with the bridge for the
  // running platform. The scene is not searched.
  static SDKManager* Create();
  // The same for a given engine platform id.
  static SDKManager* CreateForPlatform(int platformId);

  virtual void Init() {}

  // Tests only: forget the bridge and its destroyed mark.
  static void ResetForTesting();

 protected:
  void OnDestroy() override;
};

class SDK_Android : public SDKManager {};
class SDK_IOS : public SDKManager {};

}  // namespace qv
