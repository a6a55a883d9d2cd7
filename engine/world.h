#pragma once
// Engine internals: the object registry, the life-cycle bookkeeping and the
// scenes. Only engine sources include this.

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace eng {

class World {
 public:
  // Registry
  static void Register(Object* o);
  static void Unregister(Object* o);
  static Object* Resolve(std::uint32_t slot, std::uint32_t gen);

  // Life cycle
  static void ComponentAttached(GameObject* go, Component* c);
  static void RefreshActive(GameObject* go);
  static void DeliverActivation(GameObject* go);
  static void DeliverDeactivation(GameObject* go);
  static void SetBehaviourEnabled(Behaviour* b, bool enabled);
  static void DestroyLater(Object* o);
  // Objects Destroy was called on, still alive until the end of the frame.
  static const std::vector<Ref<Object>>& PendingDestroys();
  static void DestroyNow(Object* o);
  static void RemoveBehaviour(Component* c);
  // The per-frame and broadcast callbacks b's class overrides (a mask).
  static std::uint8_t CallbacksOf(Behaviour* b);
  static bool AwakeSuspended();
  static void SuspendAwake();
  static void ResumeAwake();
  static void RememberForAwake(GameObject* go);

  // Frame passes
  static void RunStarts();
  static void RunFixedUpdate();
  static void RunUpdate();
  static void RunLateUpdate();
  static void EndOfFrame();
  static void BroadcastPause(bool paused);
  static void BroadcastFocus(bool focused);
  static void BroadcastQuit();

  // Scenes
  static Scene* NewObjectScene();
  static Scene* PersistentScene();
  static std::vector<std::unique_ptr<Scene>>& Scenes();
  static Scene*& ActiveScene();
  static Scene*& BuildingScene();
  static void AddRoot(Scene* s, GameObject* go);
  static void RemoveRoot(Scene* s, GameObject* go);
  static void MoveToScene(GameObject* go, Scene* s);
  static void ProcessSceneRequests();
  static void UnloadScene(Scene* s);
  static Scene* CreateScene(const std::string& name);

  static void Reset();
};

}  // namespace eng
