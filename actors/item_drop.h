#pragma once
// Scattering items onto the play field, and collecting them all at once.
// Every position is drawn from the gameplay generator so replays repeat it.

#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "stg/item_types.h"

namespace qv {

class ItemObject;

struct ItemInfo {
  DropItemType itemType = DropItemType::ScorePoint;
  std::int32_t count = 0;
  static void Describe(eng::FieldList<ItemInfo>& f) {
    f.Add("itemType", &ItemInfo::itemType).Add("count", &ItemInfo::count);
  }
};

// An authored drop list; a boss life drops its list when it is beaten.
class DropItemCtrl : public eng::Behaviour {
 public:
  std::vector<ItemInfo> itemList;

  // Around the component's own position.
  void DropItems(bool convertFullPower);
  // convertFullPower: at full power the power items come as point items.
  void DropItemsAt(const eng::Vec3& position, bool convertFullPower);
  static ItemObject* TakeItem(DropItemType type);

  static void Describe(eng::FieldList<DropItemCtrl>& f) { f.Add("itemList", &DropItemCtrl::itemList); }
};

class ItemDropHelper {
 public:
  static void SpawnItems(DropItemType type, std::int32_t count, const eng::Vec3& position);
  static bool IsSpecialItem(DropItemType type) {
    return type == DropItemType::Spell || type == DropItemType::Life || type == DropItemType::StarShard;
  }
  // Every item not yet collected applies its value now (stage clear).
  static void CollectAllItems();
  static bool AnyItemsExist();
  // Every falling item starts homing and is collected the ordinary way.
  static void GatherAllItems();
  // The spread of a scatter of n items: none for one, 5 per item up to 60.
  static float SpreadFor(std::int32_t n) { return n > 1 ? float(std::min(5 * n, 60)) : 0.0f; }
};

}  // namespace qv
