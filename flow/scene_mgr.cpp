/*
 * Each load passes its scene name through the remap table before the engine's scene manager sees
 * it. The asynchronous paths share one coroutine, which LoadSceneRoutine starts on this object and
 * then watches through a flag set by the callback.
 */
#include "flow/scene_mgr.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace qv {

void SceneMgr::OnInit() {
  profile_ = eng::Resources::Load<SceneRemapProfile>(SceneRemapProfile::kPath);
  if (!profile_) eng::Log::Warn("SceneMgr: no {0}; scene names are not remapped", SceneRemapProfile::kPath);
}

std::string SceneMgr::GetRemappedName(const std::string& name) const {
  if (name.empty() || !profile_) return name;
  // One lookup only: with A to B and B to C in the table, A gives B.
  for (const SceneRemapInfo& info : profile_->remapInfoList)
    if (info.srcSceneName == name) return info.destSceneName;
  return name;
}

void SceneMgr::LoadSceneWithMode(const std::string& name, eng::LoadSceneMode mode) {
  eng::SceneManager::LoadScene(GetRemappedName(name), mode);
}

void SceneMgr::LoadSceneAsyncWithMode(const std::string& name, eng::LoadSceneMode mode, Callback done) {
  StartRoutine(LoadSceneAsyncRoutine(name, mode, std::move(done)));
}

eng::Routine SceneMgr::LoadSceneAsyncRoutine(std::string name, eng::LoadSceneMode mode, Callback done) {
  eng::AsyncOperationPtr op = eng::SceneManager::LoadSceneAsync(GetRemappedName(name), mode);
  // Without an operation there is nothing to wait for, but done still runs, so LoadSceneRoutine
  // does not wait forever.
  if (op) co_await op;
  if (done) done();
}

eng::Routine SceneMgr::LoadSceneRoutine(std::string name, eng::LoadSceneMode mode) {
  // Shared, because the callback and this coroutine may end in either order.
  auto finished = std::make_shared<bool>(false);
  StartRoutine(LoadSceneAsyncRoutine(std::move(name), mode, [finished] { *finished = true; }));
  while (!*finished) co_await eng::NextFrame{};
}

void SceneMgr::MoveToScene(eng::GameObject* go, eng::Scene* scene) {
  if (go && scene) eng::World::MoveToScene(go, scene);
}

}  // namespace qv
