/*
 * Loads a character's plane template on demand, keeps it in a dictionary and builds planes from
 * it. CreatePlane gives null until LoadPlane has stored the template, and loading_ holds the
 * requests still under way.
 */
#include "barrage/my_plane_factory.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "stg/my_plane_object.h"
#include "stg/stage_registry.h"

namespace qv {

eng::Routine MyPlaneFactory::LoadAll() { co_return; }

const char* MyPlaneFactory::PathOf(PlayerCharacter character) {
  switch (character) {
    case PlayerCharacter::Velda: return "Player/Velda/Velda";
    case PlayerCharacter::Taskel: return "Player/Taskel/Taskel";
    case PlayerCharacter::Pirell: return "Player/Pirell/Pirell";
    case PlayerCharacter::Wenla: return "Player/Wenla/Wenla";
  }
  return nullptr;
}

eng::Routine MyPlaneFactory::LoadPlane(PlayerCharacter character) {
  if (IsLoaded(character)) co_return;
  const char* path = PathOf(character);
  if (!path) co_return;
  // A first call creates an empty entry here, which marks it as the one that reads. The reference
  // dies when the entry is erased, so a copy of the request is held across the wait.
  auto& req = loading_[character];
  const bool first = !req;
  if (first) req = eng::Resources::LoadAsync<eng::ObjectTemplate>(path);
  auto mine = req;
  co_await mine;
  // The routine that began the request does the bookkeeping. A failed load stores nothing but
  // still clears the entry, so a later call reads again.
  if (!first) co_return;
  loading_.erase(character);
  if (auto tpl = mine->Get()) m_PlaneTemplateDic.emplace(character, std::move(tpl));
}

MyPlaneObject* MyPlaneFactory::CreatePlane(PlayerCharacter character, const eng::Vec3& position) {
  auto it = m_PlaneTemplateDic.find(character);
  if (it == m_PlaneTemplateDic.end()) return nullptr;
  eng::GameObject* go = it->second->Instantiate(position, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!go) return nullptr;
  // The plane goes away with the play scene.
  if (StageRegistry* director = StageRegistry::Running())
    if (eng::Scene* scene = director->GetGameObject()->GetScene()) eng::World::MoveToScene(go, scene);
  MyPlaneObject* plane = go->GetComponent<MyPlaneObject>();
  if (!plane) {
    eng::Log::Error("MyPlaneFactory: '{0}' has no plane component", it->second->Source());
    eng::Destroy(go);
    return nullptr;
  }
  // Spawning is left to the caller.
  plane->Initialize();
  return plane;
}

}  // namespace qv
