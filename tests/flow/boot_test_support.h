#pragma once
// A fresh boot for the tests that start the whole game: the persistent
// managers forgotten, the game's types and scene builders registered.

#include <chrono>
#include <thread>

#include "data/data_manager.h"
#include "engine/testing.h"
#include "flow/boot_scenes.h"
#include "flow/game_director.h"
#include "flow/game_manager.h"
#include "flow/game_registration.h"
#include "flow/scene_mgr.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_app.h"
#include "stg/time_controller.h"

namespace qv::testing {

// Forgets the managers a boot made, so the next boot makes them anew.
inline void ResetBootManagers() {
  GameManager::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  UIMgr::ResetTypeForTesting();
  TimeController::ResetTypeForTesting();
  GameDirector::ResetTypeForTesting();
  SceneMgr::ResetTypeForTesting();
  GameContext::bootComplete = false;
}

// Frames until pred holds while a stage loads on worker threads (its music is
// decoded whole): bound by real time, about a minute, not by frames.
template <typename Pred>
bool FramesUntilStageLoaded(eng::EngineTestScope& engine, Pred pred) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline void PrepareBoot() {
  ResetBootManagers();
  RegisterGameTypes();
  BootScenes::Register();
}

}  // namespace qv::testing
