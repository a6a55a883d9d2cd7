#include "barrage/item_factory.h"

#include "stg/item_object.h"
#include "stg/enum_names.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/stage_registry.h"

namespace qv {

namespace {
// Items dropped by lower play-field code come from the published factory.
const bool kDropsInstalled = [] {
  ItemDrops::acquire = [](DropItemType type) -> ItemObject* {
    return GameContext::itemFactory ? GameContext::itemFactory->Acquire(type) : nullptr;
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
  eng::GameObject* go = tpl->Instantiate(ItemHolder(), false);
  if (!go) return nullptr;
  ItemObject* item = go->GetComponent<ItemObject>();
  if (!item) {
    eng::Log::Error("ItemFactory: '{0}' has no item component", tpl->Source());
    eng::Destroy(go);
    return nullptr;
  }
  item->Initialize();
  return item;
}

ItemObject* ItemFactory::Acquire(DropItemType type) {
  TemplatePtr tpl = GetTemplate(type);
  if (!tpl) return nullptr;
  const std::int32_t key = TemplatePoolKey::Of(*tpl);
  auto& pool = m_ItemPoolDic[key];
  if (!pool) pool = std::make_unique<Pool>(&CreateItem, tpl);
  ItemObject* item = pool->Get();
  if (!item) return nullptr;
  item->poolID = key;
  item->GetGameObject()->SetActive(true);
  return item;
}

void ItemFactory::Release(ItemObject* item) {
  if (!item) return;
  auto it = m_ItemPoolDic.find(item->poolID);
  if (it == m_ItemPoolDic.end()) {
    item->DestroySelf();
    return;
  }
  if (!it->second->Release(item)) return;
  eng::GameObject* go = item->GetGameObject();
  go->SetActive(false);
  eng::Transform* holder = ItemHolder();
  if (holder && go->GetTransform()->GetParent() != holder) go->GetTransform()->SetParent(holder, false);
}

}  // namespace qv
