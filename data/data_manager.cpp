/*
 * Ties the two stores and the settings to the application's life: folders come first, LoadAll
 * fills one store after the other, and pausing and quitting both go through SaveAll.
 */
#include "data/data_manager.h"

#include "core/main_loop.h"
#include "data/game_settings.h"
#include "data/save_paths.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"

namespace qv {

void DataManager::OnInit() {
  // The stores' loads come back through the main-thread queue.
  MainLoop::EnsureCreated();
  EnsureFolders();
  saveStore_.SubscribeGameEvents();
}

void DataManager::EnsureFolders() {
  SaveFileUtil::EnsureDirectory(SavePaths::GetSaveDir());
  SaveFileUtil::EnsureDirectory(SavePaths::GetReplayDir());
}

void DataManager::Update() { saveStore_.TickPlayTime(eng::Time::DeltaTime()); }

void DataManager::OnApplicationPause(bool paused) {
  if (paused) SaveAll();
}

void DataManager::OnApplicationQuit() { SaveAll(); }

void DataManager::OnDestroy() {
  saveStore_.UnsubscribeGameEvents();
  SceneSingleton<DataManager>::OnDestroy();
}

bool DataManager::SaveAll() {
  bool ok = saveStore_.Save();
  // Only sets values in the preferences, so it must come before the flush below. A failed store
  // save stops neither step.
  GameSettings::Save();
  if (!eng::PlayerPrefs::Save()) {
    eng::Log::Error("DataManager: the preferences could not be written; they are tried again at the next save");
    ok = false;
  }
  return ok;
}

eng::Routine DataManager::LoadAll() {
  saveStore_.LoadAsync();
  co_await eng::WaitWhile{[this] { return saveStore_.KeepWaiting(); }};
  replayStore_.LoadAsync();
  co_await eng::WaitWhile{[this] { return replayStore_.KeepWaiting(); }};
  GameSettings::Load();
  // The apply calls read the static values Load has just filled, so they must follow it. The
  // window mode is not applied, since Load took it from the screen.
  GameSettings::ApplyBgmVolume();
  GameSettings::ApplySoundVolume();
  GameSettings::ApplyFrameRate();
  GameSettings::ApplyVSync();
  GameSettings::ApplyRenderScale();
  eng::Log::Info("DataManager: LoadData Finish");
}

}  // namespace qv
