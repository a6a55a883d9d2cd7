#pragma once
// Loads the game's scenes by name through a remap table, so data can send a
// scene name to another scene without code changes. The table is the profile
// "_Configs/scene_remap_profile", read once; without it nothing is remapped.

#include <functional>
#include <memory>
#include <string>

#include "core/scene_singleton.h"
#include "data/profiles.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace qv {

class SceneMgr : public SceneSingleton<SceneMgr> {
 public:
  using Callback = std::function<void()>;

  // The destination of the first record whose source is name (exact,
  // case-sensitive); name itself when none matches or it is empty.
  std::string GetRemappedName(const std::string& name) const;

  void LoadScene(const std::string& name) { LoadSceneWithMode(name, eng::LoadSceneMode::Single); }
  void LoadSceneWithMode(const std::string& name, eng::LoadSceneMode mode);
  void LoadSceneAsync(const std::string& name, Callback done = nullptr) {
    LoadSceneAsyncWithMode(name, eng::LoadSceneMode::Single, std::move(done));
  }
  void LoadSceneAsyncWithMode(const std::string& name, eng::LoadSceneMode mode, Callback done = nullptr);
  eng::Routine LoadSceneAsyncRoutine(std::string name, eng::LoadSceneMode mode, Callback done);
  // The one the stage flow uses: waits frame by frame until the load is done.
  eng::Routine LoadSceneRoutine(std::string name, eng::LoadSceneMode mode);
  static void MoveToScene(eng::GameObject* go, eng::Scene* scene);

  void SetProfile(std::shared_ptr<const SceneRemapProfile> profile) { profile_ = std::move(profile); }

 protected:
  void OnInit() override;

 private:
  std::shared_ptr<const SceneRemapProfile> profile_;
};

}  // namespace qv
