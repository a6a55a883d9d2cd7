#include "actors/item_object.h"

#include "engine/transform.h"
#include "flow/game_context.h"
#include "flow/stage_director.h"

namespace qv {

void ItemObject::OnSpawn() {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.AddItem(this);
}

namespace {
// Only while the stage clock exists: at a scene unload it may be gone first.
void Unregister(ItemObject* obj) {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.RemoveItem(obj);
}
}  // namespace

void ItemObject::SetPosition(const eng::Vec3& position) { GetTransform()->SetPosition(position); }

void ItemObject::SetPositionAndRotation(const eng::Vec3& position, const eng::Quat& rotation) {
  SetPosition(position);
  GetTransform()->SetRotation(rotation);
}

void ItemObject::OnDespawn() { Unregister(this); }

void ItemObject::OnDestroyed() { Unregister(this); }

}  // namespace qv
