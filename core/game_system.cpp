/*
 * Reads and sets frame pacing through the engine's application settings, classifies the platform
 * in OnInit, and makes the platform bridge on demand. GetInstance builds the bridge through Create
 * and CreateForPlatform and remembers it in gBridge. OnDestroy raises gBridgeDestroyed, after
 * which GetInstance returns null instead of building another; ResetForTesting lifts that.
 */
#include "core/game_system.h"

#include "engine/app.h"
#include "engine/game_object.h"

namespace qv {
namespace {

constexpr int kIPhonePlayer = 8;
constexpr int kAndroidPlayer = 11;

eng::Ref<SDKManager> gBridge;
bool gBridgeDestroyed = false;

}  // namespace

bool GameSystem::IsVSyncOn() { return eng::Application::VSyncCount() > 0; }
// Any count above zero reads as on, but switching on writes exactly 1, so an engine count of 2
// drops to 1.
void GameSystem::SetVSyncOn(bool on) { eng::Application::SetVSyncCount(on ? 1 : 0); }
int GameSystem::GetTargetFrameRate() { return eng::Application::TargetFrameRate(); }
void GameSystem::SetTargetFrameRate(int fps) { eng::Application::SetTargetFrameRate(fps); }

PlatformType GameSystem::PlatformFromId(int platformId) {
  switch (platformId) {
    case 0:
    case 1: return PlatformType::MacOS;
    case 2:
    case 7: return PlatformType::Windows;
    case kIPhonePlayer: return PlatformType::iOS;
    case kAndroidPlayer: return PlatformType::Android;
    default: return PlatformType::Unknown;  // web, consoles, none, and ids outside 0..11
  }
}

void GameSystem::OnInit() {
  GetGameObject()->SetHiddenInHierarchy(true);
  SetTargetFrameRate(60);
  platformType = PlatformFromId(eng::Application::PlatformId());
}

SDKManager* SDKManager::GetInstance() {
  if (gBridgeDestroyed) return nullptr;
  SDKManager* b = gBridge.Get();
  if (!b || b->IsDestroying()) {
    b = Create();
    gBridge = b;
  }
  return b;
}

SDKManager* SDKManager::Create() { return CreateForPlatform(eng::Application::PlatformId()); }

// Any id other than 8 or 11 gets the plain base class. The new object is not stored in gBridge;
// GetInstance does that.
SDKManager* SDKManager::CreateForPlatform(int platformId) {
  eng::GameObject* go = eng::GameObject::Create("SDKManager");
  eng::DontDestroyOnLoad(go);
  if (platformId == kIPhonePlayer) return go->AddComponent<SDK_IOS>();
  if (platformId == kAndroidPlayer) return go->AddComponent<SDK_Android>();
  return go->AddComponent<SDKManager>();
}

void SDKManager::ResetForTesting() {
  gBridgeDestroyed = false;
  gBridge.Reset();
}

void SDKManager::OnDestroy() {
  gBridgeDestroyed = true;
  gBridge.Reset();
}

}  // namespace qv
