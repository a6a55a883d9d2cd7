/*
 * Queues scene loads and unloads and carries them out together in World::ProcessSceneRequests. The
 * Async calls append a request and hand back its operation; processing takes requests in order,
 * creates or unloads the scene, and finishes the operation on failure as well, so a routine
 * awaiting it is not left waiting by a failed load. Scene content comes from a registered builder
 * first and from the data loader otherwise.
 */
#include "engine/scene.h"

#include <map>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {

Event<Scene*, LoadSceneMode> SceneManager::SceneLoaded;
Event<Scene*> SceneManager::SceneUnloaded;
Event<Scene*, Scene*> SceneManager::ActiveSceneChanged;

namespace {

struct Request {
  std::string name;
  LoadSceneMode mode;
  bool unload;
  AsyncOperationPtr op;
};

struct SceneRegistry {
  std::map<std::string, SceneManager::Builder> builders;
  SceneManager::DataLoader dataLoader;
  std::vector<Request> requests;
};

SceneRegistry& Reg() {
  static SceneRegistry r;
  return r;
}

}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  Reg().builders[name] = std::move(builder);
}
void SceneManager::SetDataLoader(DataLoader loader) { Reg().dataLoader = std::move(loader); }

bool SceneManager::CanLoad(const std::string& name) {
  // Once a data loader is set, every name passes; whether data exists shows only in Build.
  return Reg().builders.count(name) > 0 || static_cast<bool>(Reg().dataLoader);
}

bool SceneManager::HasBuilder(const std::string& name) { return Reg().builders.count(name) > 0; }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  Reg().requests.push_back(Request{name, mode, false, op});
  return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  // The mode is not read for unload requests.
  Reg().requests.push_back(Request{name, LoadSceneMode::Additive, true, op});
  return op;
}

Scene* SceneManager::GetActiveScene() { return World::ActiveScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->IsLoaded() || scene->IsPersistent()) return false;
  Scene* old = World::ActiveScene();
  if (old == scene) return true;
  // Stored before the event, so handlers that ask for the active scene get the new one.
  World::ActiveScene() = scene;
  ActiveSceneChanged.Invoke(old, scene);
  return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : World::Scenes())
    if (s->GetName() == name && s->IsLoaded()) return s.get();
  return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(World::Scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = World::Scenes();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<std::size_t>(index)].get();
}

namespace {

bool Build(const std::string& name, Scene& scene) {
  auto& reg = Reg();
  if (auto it = reg.builders.find(name); it != reg.builders.end()) {
    it->second(scene);
    return true;
  }
  return reg.dataLoader && reg.dataLoader(name, scene);
}

}  // namespace

void World::ProcessSceneRequests() {
  // Taking the queue out first keeps this loop valid when a builder or event handler requests
  // another scene. That request lands in the emptied queue and waits for the next call.
  auto requests = std::move(Reg().requests);
  Reg().requests.clear();
  for (auto& r : requests) {
    if (r.unload) {
      if (Scene* s = SceneManager::GetSceneByName(r.name))
        UnloadScene(s);
      else
        Log::Warn("SceneManager: cannot unload '{0}': it is not loaded", r.name);
      r.op->Finish();
      continue;
    }
    // Tested before anything is unloaded, so a rejected name leaves the current scenes standing.
    if (!SceneManager::CanLoad(r.name)) {
      Log::Error("SceneManager: scene '{0}' has no builder and no data", r.name);
      r.op->Finish();
      continue;
    }
    if (r.mode == LoadSceneMode::Single)
      while (!Scenes().empty()) UnloadScene(Scenes().back().get());
    Scene* scene = CreateScene(r.name);
    // Saved and put back rather than cleared, so an enclosing build gets its own scene back.
    Scene* previousBuilding = BuildingScene();
    BuildingScene() = scene;
    bool built;
    {
      ActivationBatch batch;
      built = Build(r.name, *scene);
      // Set even if the build failed, and before SetActiveScene, which refuses a scene that is not
      // loaded.
      scene->loaded_ = true;
    }
    BuildingScene() = previousBuilding;
    if (!built) {
      Log::Error("SceneManager: scene '{0}' could not be built", r.name);
      UnloadScene(scene);
      r.op->Finish();
      continue;
    }
    // An additive scene becomes active only when there is no active scene.
    if (r.mode == LoadSceneMode::Single || !World::ActiveScene()) SceneManager::SetActiveScene(scene);
    SceneManager::SceneLoaded.Invoke(scene, r.mode);
    // Finished last, so whoever waits on the operation finds the active scene set and SceneLoaded
    // already raised.
    r.op->Finish();
  }
}

}  // namespace eng

namespace eng::detail {
void ClearSceneRequests() { Reg().requests.clear(); }
}  // namespace eng::detail
