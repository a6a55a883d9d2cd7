#pragma once
// Owns the save store and the replay store for the whole process, loads
// everything once at boot and writes the saved state when the application
// is paused or minimised, when it quits (window close included) and on
// return to the title.

#include "core/scene_singleton.h"
#include "data/player_save_store.h"
#include "data/replay_file_store.h"
#include "engine/routine.h"

namespace qv {

class DataManager : public SceneSingleton<DataManager> {
 public:
  PlayerSaveStore& GetPlayerSaveStore() { return saveStore_; }
  ReplayFileStore& GetReplayFileStore() { return replayStore_; }

  // The save folder, then the replay folder; a failure is logged and boot
  // goes on (the writes then fail and are logged too).
  void EnsureFolders();
  // The save (when dirty), the settings, then the preferences flushed. True
  // when everything that needed writing was written; what failed is tried
  // again at the next call.
  bool SaveAll();
  // Boot: the save, then the replay index, then the settings applied.
  eng::Routine LoadAll();

 protected:
  void OnInit() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  PlayerSaveStore saveStore_;
  ReplayFileStore replayStore_;
};

}  // namespace qv
