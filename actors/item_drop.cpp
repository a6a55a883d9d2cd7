/*
 * Scatters items around a point and acts on the items already on the field. Both ways of dropping
 * end in the same spawn loop, which obtains items through the ItemDrops::acquire hook. The
 * field-wide operations walk the registered ObjController's list and do nothing when there is no
 * controller.
 */
#include "actors/item_drop.h"

#include <algorithm>

#include "engine/transform.h"
#include "stg/item_object.h"
#include "stg/obj_controller.h"
#include "stg/player_status.h"
#include "stg/stage_registry.h"
#include "stg/stg_random.h"

namespace qv {

namespace {
// The spread is a half-width: 25 puts items up to 25 away on each axis. The first null item ends
// the batch.
void PlaceAndSpawn(DropItemType type, std::int32_t count, float spread, const eng::Vec3& at) {
  for (std::int32_t i = 0; i < count; ++i) {
    ItemObject* item = DropItemCtrl::TakeItem(type);
    if (!item) return;
    // Two draws are made per item, x first, even at zero spread; changing their number or order
    // would shift every later draw in a replay.
    const float rx = StgRandom::Range(-spread, spread);
    const float ry = StgRandom::Range(-spread, spread);
    item->SetPosition({at.x + rx, at.y + ry, 0.0f});
    item->Spawn();
  }
}
}  // namespace

ItemObject* DropItemCtrl::TakeItem(DropItemType type) {
  return ItemDrops::acquire ? ItemDrops::acquire(type) : nullptr;
}

void DropItemCtrl::DropItems(bool convertFullPower) { DropItemsAt(GetTransform()->GetPosition(), convertFullPower); }

void DropItemCtrl::DropItemsAt(const eng::Vec3& position, bool convertFullPower) {
  if (itemList.empty()) return;
  std::int32_t total = 0;
  // Negative counts add nothing. All entries share one spread: counts of 3 and 2 total 5, giving
  // 25.
  for (const ItemInfo& info : itemList) total += std::max(info.count, 0);
  const float spread = ItemDropHelper::SpreadFor(total);
  for (const ItemInfo& info : itemList) {
    DropItemType type = info.itemType;
    float s = spread;
    if (ItemDropHelper::IsSpecialItem(type)) {
      // A lone special item lands exactly on the position, however wide the rest scatters.
      if (info.count == 1) s = 0.0f;
    } else if (type == DropItemType::PowerPoint && convertFullPower && PlayerStatus::IsPowerMax()) {
      // Only the local copy changes, so the authored list keeps its power items for later drops.
      type = DropItemType::ScorePoint;
    }
    PlaceAndSpawn(type, info.count, s, position);
  }
}

void ItemDropHelper::SpawnItems(DropItemType type, std::int32_t count, const eng::Vec3& position) {
  if (count <= 0) return;
  PlaceAndSpawn(type, count, SpreadFor(count), position);
}

void ItemDropHelper::CollectAllItems() {
  ObjController* objects = StageRegistry::Objects();
  if (!objects) return;
  // ForceCollect only blanks slots, so the list can be walked meanwhile.
  for (std::size_t i = 0; i < objects->itemList.size(); ++i)
    if (ItemObject* item = objects->itemList[i]; item && !item->IsAlreadyGained()) item->ForceCollect();
}

bool ItemDropHelper::AnyItemsExist() {
  ObjController* objects = StageRegistry::Objects();
  return objects && objects->GetItemCount() > 0;
}

void ItemDropHelper::GatherAllItems() {
  ObjController* objects = StageRegistry::Objects();
  if (!objects) return;
  // Blank slots and items in other states are left alone.
  for (ItemObject* item : objects->itemList)
    if (item && item->state == ItemState::Moveing) item->ForceGaining();
}

}  // namespace qv
