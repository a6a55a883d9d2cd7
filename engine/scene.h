#pragma once
// Scenes: named sets of root objects. A scene is built by a registered
// builder (code) or, failing that, by the data-scene loader (templates).
// Loads are carried out at the start of the next frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"

namespace eng {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& GetName() const { return name_; }
  int GetHandle() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  // The scene that survives scene loads.
  bool IsPersistent() const { return persistent_; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

 private:
  friend class World;
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  // Builds a scene named `name` from data; returns false when it has none.
  using DataLoader = std::function<bool(const std::string& name, Scene& scene)>;

  static void RegisterBuilder(const std::string& name, Builder builder);
  static void SetDataLoader(DataLoader loader);
  static bool CanLoad(const std::string& name);
  // A builder (code) is registered under the name.
  static bool HasBuilder(const std::string& name);

  // Both kinds are carried out at the start of the next frame; an unknown
  // scene name logs an error and completes without loading.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperationPtr UnloadSceneAsync(const std::string& name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static int SceneCount();  // loaded scenes, the persistent one excluded
  static Scene* GetSceneAt(int index);

  static Event<Scene*, LoadSceneMode> SceneLoaded;
  static Event<Scene*> SceneUnloaded;
  static Event<Scene*, Scene*> ActiveSceneChanged;
};

}  // namespace eng
