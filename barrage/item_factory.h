#pragma once
// Item templates by item type from their asset set, and one pool per template
// under the stage's item holder.

#include <map>
#include <memory>
#include <unordered_map>

#include "data/asset_sets.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "stg/item_types.h"
#include "stg/scene_pool.h"

namespace qv {

class ItemObject;

class ItemFactory {
 public:
  using TemplatePtr = std::shared_ptr<const eng::ObjectTemplate>;

  eng::Routine LoadData();
  void IndexTemplates(const DropItemTemplateSet& set);
  TemplatePtr GetTemplate(DropItemType type) const;
  // Null when the type has no template.
  ItemObject* Acquire(DropItemType type);
  void Release(ItemObject* item);
  void Clear() { m_ItemPoolDic.clear(); }

 private:
  static ItemObject* CreateItem(TemplatePtr tpl);
  std::map<DropItemType, TemplatePtr> m_ItemTemplateDic;
  scene_pool::KeyedPools<ItemObject> m_ItemPoolDic;
};

}  // namespace qv
