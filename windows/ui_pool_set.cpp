/*
 * Pools sit in a map under a number folded from the template's id. Spawning finds or builds the
 * pool, then stamps the item's handle with that number and a callback into this set. The callback
 * leads to DespawnItem, which finds the pool again by the number on the handle. It reaches the set
 * through the shared cell self_, which the destructor empties.
 */
#include "windows/ui_pool_set.h"

#include "engine/log.h"

namespace qv {

UIPoolSet::UIPoolSet(eng::Transform* owner) : self_(std::make_shared<UIPoolSet*>(this)) {
  eng::GameObject* holder = eng::GameObject::Create("[UIPoolSet]");
  if (owner) holder->GetTransform()->SetParent(owner, false);
  holder_ = holder->GetTransform();
}

// Members are destroyed in reverse order of declaration, so self_ goes before pools_: a handle
// asked to despawn while the pools are torn down gets false.
UIPoolSet::~UIPoolSet() { *self_ = nullptr; }

std::int32_t UIPoolSet::GetPoolId(const ObjectTemplatePtr& prefab) {
  if (!prefab) {
    eng::Log::Error("UIPoolSet : GeneratePoolId() : obj == null!");
    return 0;
  }
  const std::uint64_t id = prefab->Id();
  // The two halves of the id are XORed: a high half of 5 and a low half of 3 give 6, and an id
  // below 2^32 keeps its low bits unchanged.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(id ^ (id >> 32)));
}

ObjectPool<IPoolObject>* UIPoolSet::GetPool(std::int32_t id) {
  auto it = pools_.find(id);
  if (it == pools_.end()) return nullptr;
  // A pool whose holder went with a scene change is gone.
  if (!it->second || !it->second->Holder()) {
    // Dropping the entry lets Spawn and Preload build a fresh pool under the same number. Pool
    // pointers obtained earlier for this id are dead afterwards.
    pools_.erase(it);
    return nullptr;
  }
  return it->second.get();
}

ObjectPool<IPoolObject>* UIPoolSet::CreatePool(std::int32_t id, const ObjectTemplatePtr& prefab, bool preload) {
  if (!prefab) {
    eng::Log::Info("UIPoolSet : CreateNewPool() : the item template is missing");
    return nullptr;
  }
  // The template's counts are read from one instance of it.
  eng::GameObject* probe = prefab->Instantiate();
  IPoolObject* settings = probe ? probe->GetComponent<IPoolObject>() : nullptr;
  if (!settings) {
    if (probe) eng::DestroyImmediate(probe);
    eng::Log::Info("UIPoolSet : CreateNewPool() : '{0}' has no IPoolObject component", prefab->Name());
    return nullptr;
  }
  // Copied out before the probe is destroyed, since settings is a component of it.
  const int increase = settings->IncreaseCount(), max = settings->MaxCount(), pre = settings->PreInitCount();
  eng::DestroyImmediate(probe);
  eng::GameObject* poolHolder = eng::GameObject::Create("pool_" + prefab->Name());
  poolHolder->GetTransform()->SetParent(holder_.Get(), false);
  auto pool = std::make_unique<ObjectPool<IPoolObject>>(prefab, increase, poolHolder->GetTransform(), max);
  ObjectPool<IPoolObject>* raw = pool.get();
  if (preload) raw->Alloc(pre);
  pools_.insert_or_assign(id, std::move(pool));
  return raw;
}

void UIPoolSet::Preload(const ObjectTemplatePtr& prefab) {
  if (!prefab) return;
  const std::int32_t id = GetPoolId(prefab);
  // A pool that Spawn has already made is left as it is, so preloading has an effect only while
  // the template has no pool.
  if (!GetPool(id)) CreatePool(id, prefab, true);
}

void UIPoolSet::PreloadPath(const std::string& path) { Preload(ObjPoolManager::LoadTemplate(path)); }

IPoolObject* UIPoolSet::SpawnPath(const std::string& path) { return Spawn(ObjPoolManager::LoadTemplate(path)); }

IPoolObject* UIPoolSet::Spawn(const ObjectTemplatePtr& prefab) {
  if (!prefab) return nullptr;
  const std::int32_t id = GetPoolId(prefab);
  ObjectPool<IPoolObject>* pool = GetPool(id);
  if (!pool) pool = CreatePool(id, prefab, false);
  if (!pool) return nullptr;
  IPoolObject* item = pool->Spawn();
  if (!item) return nullptr;
  // The handle stays with the item across spawns, while its pool number and callback are written
  // anew each time.
  if (!item->Handle()) item->SetHandle(std::make_shared<PoolHandle>());
  PoolHandle* handle = item->Handle();
  handle->PoolId = id;
  std::weak_ptr<UIPoolSet*> weak = self_;
  handle->DespawnCallback = [weak](IPoolObject* o) {
    auto self = weak.lock();
    return self && *self ? (*self)->DespawnItem(o) : false;
  };
  return item;
}

bool UIPoolSet::DespawnItem(IPoolObject* item) {
  if (!item || !item->Handle()) return false;
  PoolHandle* handle = item->Handle();
  ObjectPool<IPoolObject>* pool = GetPool(handle->PoolId);
  // A refused item keeps its callback, which is cleared only after the pool has taken the item
  // back.
  if (!pool || !pool->Despawn(item)) return false;
  handle->DespawnCallback = nullptr;
  return true;
}

void UIPoolSet::DespawnAll() {
  for (auto& [id, pool] : pools_) {
    if (!pool) continue;
    pool->DespawnAll([](IPoolObject* item) {
      if (item && item->Handle()) item->Handle()->DespawnCallback = nullptr;
    });
  }
}

void UIPoolSet::Clear() {
  for (auto& [id, pool] : pools_)
    if (pool) pool->Clear(true);
  pools_.clear();
}

UIPoolSet* UIPoolSetAgent::EnsurePoolSet(bool preload) {
  // The preload flag counts only on the call that makes the set. If GetPoolSet runs before Awake,
  // the target's pool is not filled in advance.
  if (!set_) {
    set_ = std::make_unique<UIPoolSet>(GetTransform());
    if (preload && !target.Empty()) set_->Preload(target.Get());
  }
  return set_.get();
}

}  // namespace qv
