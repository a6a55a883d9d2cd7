#include "stg/item_object.h"

#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/stage_registry.h"

namespace qv {

void ItemObject::OnSpawn() {
  if (ObjController* objects = StageRegistry::Objects()) objects->AddItem(this);
}

namespace {
// Only while the stage clock exists: at a scene unload it may be gone first.
void Unregister(ItemObject* obj) {
  if (ObjController* objects = StageRegistry::Objects()) objects->RemoveItem(obj);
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
