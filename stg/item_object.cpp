#include "stg/item_object.h"

#include "stg/game_context.h"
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

void ItemObject::OnDespawn() { Unregister(this); }

void ItemObject::OnDestroyed() { Unregister(this); }

}  // namespace qv
