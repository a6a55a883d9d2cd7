#include "stg/item_object.h"

#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/stage_registry.h"

namespace qv {

void ItemObject::OnSpawn() {
  if (ObjController* objects = JoinStage()) objects->AddItem(this);
}

// Only while that stage exists: at a scene unload it may be gone first.
void ItemObject::LeaveList() {
  if (ObjController* objects = LeaveStage()) objects->RemoveItem(this);
}

void ItemObject::SetPosition(const eng::Vec3& position) { GetTransform()->SetPosition(position); }

void ItemObject::SetPositionAndRotation(const eng::Vec3& position, const eng::Quat& rotation) {
  SetPosition(position);
  GetTransform()->SetRotation(rotation);
}

void ItemObject::OnDespawn() { LeaveList(); }

void ItemObject::OnDestroyed() { LeaveList(); }

}  // namespace qv
