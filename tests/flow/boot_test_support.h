#pragma once
// A fresh boot for the tests that start the whole game: the persistent
// managers forgotten, the game's types and scene builders registered.

#include "data/data_manager.h"
#include "flow/boot_scenes.h"
#include "flow/game_director.h"
#include "flow/game_manager.h"
#include "flow/game_registration.h"
#include "flow/scene_mgr.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context.h"
#include "stg/time_controller.h"

namespace qv::testing {

inline void PrepareBoot() {
  GameManager::ResetTypeForTesting();
  DataManager::ResetTypeForTesting();
  UIMgr::ResetTypeForTesting();
  TimeController::ResetTypeForTesting();
  GameDirector::ResetTypeForTesting();
  SceneMgr::ResetTypeForTesting();
  GameContext::bootComplete = false;
  RegisterGameTypes();
  BootScenes::Register();
}

}  // namespace qv::testing
