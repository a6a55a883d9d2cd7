/*
 * Loads the drop item templates, indexes them by item type and hands out pooled items built from
 * them. Lower play-field code reaches it through the two ItemDrops hooks set here during static
 * initialisation. LoadData has to finish before Acquire can find a template.
 */
#include "barrage/item_factory.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/enum_names.h"
#include "stg/game_context_factories.h"
#include "stg/item_object.h"
#include "stg/stage_registry.h"

namespace qv {

namespace {
// Items dropped by lower play-field code come from the published factory.
const bool kDropsInstalled = [] {
  // The factory is looked up on each call, so the hook can be set before one exists; until then a
  // drop yields null.
  ItemDrops::acquire = [](DropItemType type) -> ItemObject* {
    return GameContext::itemFactory ? GameContext::itemFactory->Acquire(type) : nullptr;
  };
  ItemDrops::release = [](ItemObject* item) {
    // With no factory there is no pool to return to, so the item destroys itself.
    if (GameContext::itemFactory)
      GameContext::itemFactory->Release(item);
    else
      item->DestroySelf();
  };
  return true;
}();
eng::Transform* ItemHolder() {
  StageRegistry* director = StageRegistry::Running();
  return director ? director->itemHolder.Get() : nullptr;
}
}  // namespace

eng::Routine ItemFactory::LoadData() {
  auto req = eng::Resources::LoadAsync<DropItemTemplateSet>(AssetSetPaths::kDropItemTemplateSet);
  co_await req;
  if (auto set = req->Get()) IndexTemplates(*set);
}

// The first usable template for a type wins and later ones are logged and skipped. An entry whose
// template does not resolve takes no key, so a later entry of that type can still fill it.
void ItemFactory::IndexTemplates(const DropItemTemplateSet& set) {
  for (const DropItemTemplateInfo& info : set.templateList) {
    if (m_ItemTemplateDic.count(info.itemType)) {
      eng::Log::Error("ItemFactory: LoadData(): the same key in m_ItemPrefabDic! itemType = {0}",
                      EnumName(info.itemType));
      continue;
    }
    if (auto tpl = info.template_.Get()) m_ItemTemplateDic.emplace(info.itemType, std::move(tpl));
  }
}

ItemFactory::TemplatePtr ItemFactory::GetTemplate(DropItemType type) const {
  auto it = m_ItemTemplateDic.find(type);
  return it == m_ItemTemplateDic.end() ? nullptr : it->second;
}

ItemObject* ItemFactory::CreateItem(TemplatePtr tpl) {
  return scene_pool::Instantiate<ItemObject>(tpl, ItemHolder(), false, "item");
}

ItemObject* ItemFactory::Acquire(DropItemType type) {
  ItemObject* item = scene_pool::Get(m_ItemPoolDic, GetTemplate(type), &CreateItem);
  if (item) item->GetGameObject()->SetActive(true);
  return item;
}

void ItemFactory::Release(ItemObject* item) { scene_pool::Release(m_ItemPoolDic, item, ItemHolder()); }

}  // namespace qv
