#include "actors/item_object.h"

#include "flow/game_context.h"
#include "flow/stage_director.h"

namespace qv {

void ItemObject::OnSpawn() {
  registeredWith_ = GameContext::stageDirector;
  if (StageDirector* director = registeredWith_.Get()) director->objController.AddItem(this);
}

// Only while that director exists: at a scene unload it may be gone first.
void ItemObject::LeaveList() {
  if (StageDirector* director = registeredWith_.Get()) director->objController.RemoveItem(this);
  registeredWith_.Reset();
}

void ItemObject::OnDespawn() { LeaveList(); }

void ItemObject::OnDestroyed() { LeaveList(); }

}  // namespace qv
