/*
 * Keeps inactive instances of object templates for reuse instead of making and destroying one each
 * time. PoolCore holds the shared mechanics: a free list, an active list, growth on demand and a
 * size cap. A spawn moves an object from free to active, growing the pool when none is free; a
 * despawn parks it under the pool's holder and moves it back. Two managers sit on top:
 * ObjPoolManager finds a pool by template name, and PoolManager by a hash of the path, which a
 * spawned object carries in its handle so that Despawn can find its pool.
 */
#include "core/object_pools.h"

#include "core/resource_manager.h"
#include "engine/log.h"

namespace qv {

namespace detail {

// Negative limits become 0, which means no growth on demand for increaseCount and no cap for
// maxCount.
PoolCore::PoolCore(ObjectTemplatePtr prefab, int increaseCount, eng::Transform* holder, int maxCount)
    : template_(std::move(prefab)),
      increaseCount_(std::max(increaseCount, 0)),
      maxCount_(std::max(maxCount, 0)),
      holder_(holder) {}

void PoolCore::DropDead() {
  // Objects can be destroyed without going through the pool; left in the lists they would be
  // handed out or count against the cap.
  std::erase_if(free_, [](const eng::Ref<eng::GameObject>& r) { return !r.Get() || r->IsDestroying(); });
  std::erase_if(active_, [](const eng::Ref<eng::GameObject>& r) { return !r.Get() || r->IsDestroying(); });
}

int PoolCore::Count() {
  DropDead();
  return static_cast<int>(free_.size() + active_.size());
}

// With a cap of 10 and 8 objects alive, a request for 5 is cut to 2; at or over the cap it becomes
// 0.
int PoolCore::Allowance(int count) {
  if (maxCount_ > 0) {
    const int total = Count();
    if (total >= maxCount_) return 0;
    if (total + count > maxCount_) count = maxCount_ - total;
  }
  return count;
}

eng::GameObject* PoolCore::MakeInstance() {
  if (!template_) return nullptr;
  eng::GameObject* go = template_->Instantiate();
  if (!go) return nullptr;
  go->GetTransform()->SetParent(holder_.Get(), false);
  go->SetActive(false);
  return go;
}

// Takes the object at the back of the free list, still inactive; SceneObjectPool::Spawn activates
// it. Null means that growth is off or that Alloc added nothing, as at the cap.
eng::GameObject* PoolCore::TakeFree() {
  DropDead();
  if (free_.empty() && increaseCount_ > 0) Alloc(increaseCount_);
  if (free_.empty()) return nullptr;
  eng::GameObject* go = free_.back().Get();
  free_.pop_back();
  active_.emplace_back(go);
  return go;
}

void PoolCore::Park(eng::GameObject* go, bool resetPlacement) {
  go->SetActive(false);
  eng::Transform* t = go->GetTransform();
  t->SetParent(holder_.Get(), false);
  if (resetPlacement) {
    t->SetLocalPosition(eng::Vec3(0.0f));
    t->SetLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale(template_ ? template_->Root().scale : eng::Vec3(1.0f));
  }
}

void PoolCore::DestroyAll(bool deleteHolderObject) {
  // Both lists are emptied before anything is destroyed, so code that runs during the destruction
  // and reaches this pool finds no half-destroyed entries.
  auto free = std::move(free_);
  auto active = std::move(active_);
  free_.clear();
  active_.clear();
  while (!free.empty()) {
    if (eng::GameObject* go = free.back().Get()) eng::DestroyImmediate(go);
    free.pop_back();
  }
  for (auto& r : active)
    if (eng::GameObject* go = r.Get()) eng::DestroyImmediate(go);
  if (deleteHolderObject)
    if (eng::Transform* h = holder_.Get()) eng::DestroyImmediate(h->GetGameObject());
}

}  // namespace detail

// ---- SceneObjectPool ----

void SceneObjectPool::Alloc(int count) {
  count = Allowance(count);
  for (int i = 0; i < count; ++i)
    if (eng::GameObject* go = MakeInstance()) free_.emplace_back(go);
}

eng::GameObject* SceneObjectPool::Spawn() {
  eng::GameObject* go = TakeFree();
  if (go) go->SetActive(true);
  return go;
}

bool SceneObjectPool::Despawn(eng::GameObject* obj) {
  if (!obj) return false;
  // Membership in active_ keeps out foreign objects and double returns: a second Despawn of the
  // same object finds nothing, so it cannot enter free_ twice.
  auto it = std::find(active_.begin(), active_.end(), eng::Ref<eng::GameObject>(obj));
  if (it == active_.end()) return false;
  active_.erase(it);
  Park(obj, false);
  free_.emplace_back(obj);
  return true;
}

void SceneObjectPool::DespawnAll(const std::function<void(eng::GameObject*)>& callback) {
  while (!active_.empty()) {
    eng::GameObject* go = active_.back().Get();
    // Popped before the callback, so a Despawn of the same object from inside it returns false and
    // the object is parked once. The callback runs before Park deactivates the object.
    active_.pop_back();
    if (!go) continue;
    if (callback) callback(go);
    Park(go, false);
    free_.emplace_back(go);
  }
}

bool SceneObjectPool::IsFree(const eng::GameObject* obj) const {
  for (const auto& r : free_)
    if (r.Get() == obj) return obj != nullptr;
  return false;
}

// ---- ObjPoolManager ----

void ObjPoolManager::OnInit() {
  GetGameObject()->SetHiddenInHierarchy(true);
  holder_ = eng::FindGameObject("[ObjPools]");
  if (!holder_.Get()) holder_ = eng::GameObject::Create("[ObjPools]");
}

eng::GameObject* ObjPoolManager::Holder() { return holder_.Get(); }

ObjectTemplatePtr ObjPoolManager::LoadTemplate(const std::string& path) {
  return ResourceManager::Load<eng::ObjectTemplate>(path);
}

void ObjPoolManager::Preload(const ObjectTemplatePtr& prefab, int count) {
  // An existing pool is left as it is, even if it holds fewer than count objects.
  if (prefab && !GetPool(prefab->Name())) CreateNewPool(prefab, true, count);
}

void ObjPoolManager::PreloadPath(const std::string& path, int count) { Preload(LoadTemplate(path), count); }

SceneObjectPool* ObjPoolManager::GetPool(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = pools_.find(name);
  if (it == pools_.end()) return nullptr;
  if (!it->second) {
    pools_.erase(it);
    return nullptr;
  }
  // The pool can outlive its holder object; a new one is made here, so later parking has a parent.
  if (!it->second->Holder()) it->second->SetHolder(MakePoolHolder(it->first));
  return it->second.get();
}

eng::Transform* ObjPoolManager::MakePoolHolder(const std::string& templateName) {
  if (!holder_.Get()) holder_ = eng::GameObject::Create("[ObjPools]");
  eng::GameObject* poolObject = eng::GameObject::Create("pool_" + templateName);
  poolObject->GetTransform()->SetParent(holder_->GetTransform(), false);
  return poolObject->GetTransform();
}

SceneObjectPool* ObjPoolManager::CreateNewPool(const ObjectTemplatePtr& prefab, bool preload, int count) {
  if (!prefab) {
    eng::Log::Info("ObjPoolManager : CreateNewPool() : prefab is null!");
    return nullptr;
  }
  // Pools are keyed by template name, so distinct templates need distinct names. Growth is one
  // object at a time, and PoolCore turns the cap of -1 into 0, no limit.
  auto pool = std::make_unique<SceneObjectPool>(prefab, 1, MakePoolHolder(prefab->Name()), -1);
  if (preload) pool->Alloc(count);
  SceneObjectPool* raw = pool.get();
  pools_.insert_or_assign(prefab->Name(), std::move(pool));
  return raw;
}

eng::GameObject* ObjPoolManager::Spawn(const ObjectTemplatePtr& prefab) {
  if (!prefab) return nullptr;
  SceneObjectPool* pool = GetPool(prefab->Name());
  if (!pool) pool = CreateNewPool(prefab, false, 1);
  return pool ? pool->Spawn() : nullptr;
}

eng::GameObject* ObjPoolManager::SpawnPath(const std::string& path) { return Spawn(LoadTemplate(path)); }

bool ObjPoolManager::Despawn(eng::GameObject* obj, std::string_view name) {
  if (!obj) return false;
  std::string key(name.empty() ? std::string_view(obj->GetName()) : name);
  // An instance is looked up by its template's name without this suffix: "Crate(Clone)" has 12
  // characters, loses the last 7 and finds "Crate". One suffix at most is removed, from a name
  // passed in as well.
  constexpr std::string_view kClone = "(Clone)";
  if (key.size() >= kClone.size() && key.compare(key.size() - kClone.size(), kClone.size(), kClone) == 0)
    key.erase(key.size() - kClone.size());
  SceneObjectPool* pool = GetPool(key);
  return pool ? pool->Despawn(obj) : false;
}

void ObjPoolManager::Clear() {
  for (auto& [name, pool] : pools_)
    if (pool) pool->Clear(false);
  pools_.clear();
}

// ---- ObjPools ----

void ObjPools::Preload(const ObjectTemplatePtr& prefab, int count) {
  if (auto* m = ObjPoolManager::GetInstance()) m->Preload(prefab, count);
}
void ObjPools::PreloadPath(const std::string& path, int count) {
  if (auto* m = ObjPoolManager::GetInstance()) m->PreloadPath(path, count);
}
eng::GameObject* ObjPools::Spawn(const ObjectTemplatePtr& prefab) {
  auto* m = ObjPoolManager::GetInstance();
  return m ? m->Spawn(prefab) : nullptr;
}
eng::GameObject* ObjPools::SpawnPath(const std::string& path) {
  auto* m = ObjPoolManager::GetInstance();
  return m ? m->SpawnPath(path) : nullptr;
}
bool ObjPools::Despawn(eng::GameObject* obj) {
  auto* m = ObjPoolManager::PeekInstance();
  return m ? m->Despawn(obj) : false;
}

// ---- PoolManager ----

std::int32_t PoolManager::GeneratePoolId(std::optional<std::string_view> path) {
  if (!path) throw std::invalid_argument("PoolManager : GeneratePoolId() : prefabPath == null!");
  // FNV-1a: the same text gives the same id in every run.
  std::uint32_t h = 2166136261u;
  // Bytes are read as unsigned so that those from 0x80 up are not sign-extended before the XOR. An
  // empty path skips the loop and gives -2128831035, the start value read as a signed number.
  for (unsigned char c : *path) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

ObjectPool<IPoolObject>* PoolManager::GetPool(std::int32_t id) {
  auto it = pools_.find(id);
  if (it == pools_.end()) return nullptr;
  if (!it->second) {
    pools_.erase(it);
    return nullptr;
  }
  return it->second.get();
}

ObjectPool<IPoolObject>* PoolManager::CreateNewPool(std::int32_t id, const std::string& path, bool preload) {
  ObjectTemplatePtr prefab = LoadTemplate(path);
  if (!prefab) {
    eng::Log::Info("PoolManager : CreateNewPool() : prefab is null! prefabPath = {0}", path);
    return nullptr;
  }
  // The template's settings are read from one instance of it.
  eng::GameObject* probe = prefab->Instantiate();
  IPoolObject* settings = probe ? probe->GetComponent<IPoolObject>() : nullptr;
  if (!settings) {
    if (probe) eng::DestroyImmediate(probe);
    eng::Log::Info("PoolManager : CreateNewPool() : IPoolObject script is null! prefabPath = {0}", path);
    return nullptr;
  }
  // Copied out because the probe that holds them is destroyed on the next line. The probe never
  // joins the pool.
  const int increase = settings->IncreaseCount(), max = settings->MaxCount(), pre = settings->PreInitCount();
  eng::DestroyImmediate(probe);
  eng::GameObject* poolObject = eng::GameObject::Create("pool_" + prefab->Name());
  poolObject->GetTransform()->SetParent(GetTransform(), false);
  auto pool = std::make_unique<ObjectPool<IPoolObject>>(prefab, increase, poolObject->GetTransform(), max);
  ObjectPool<IPoolObject>* raw = pool.get();
  pools_.insert_or_assign(id, std::move(pool));
  if (preload) raw->Alloc(pre);
  return raw;
}

void PoolManager::Preload(const std::string& path) {
  const std::int32_t id = GeneratePoolId(path);
  if (!GetPool(id)) CreateNewPool(id, path, true);
}

IPoolObject* PoolManager::Spawn(const std::string& path) {
  const std::int32_t id = GeneratePoolId(path);
  ObjectPool<IPoolObject>* pool = GetPool(id);
  if (!pool) pool = CreateNewPool(id, path, false);
  if (!pool) return nullptr;
  IPoolObject* obj = pool->Spawn();
  if (!obj) return nullptr;
  // A handle already present is kept and reused; the pool id and the callback are written again on
  // each spawn.
  if (!obj->Handle()) obj->SetHandle(std::make_shared<PoolHandle>());
  PoolHandle* handle = obj->Handle();
  handle->PoolId = id;
  // The callback may outlive the manager, so it holds an engine reference rather than this; once
  // that gives null it answers false.
  eng::Ref<PoolManager> self(this);
  handle->DespawnCallback = [self](IPoolObject* o) {
    PoolManager* m = self.Get();
    return m ? m->Despawn(o) : false;
  };
  return obj;
}

bool PoolManager::Despawn(IPoolObject* obj) {
  if (!obj || !obj->Handle()) return false;
  ObjectPool<IPoolObject>* pool = GetPool(obj->Handle()->PoolId);
  if (!pool || !pool->Despawn(obj)) return false;
  if (PoolHandle* h = obj->Handle()) h->DespawnCallback = nullptr;
  return true;
}

void PoolManager::Clear() {
  for (auto& [id, pool] : pools_)
    if (pool) pool->Clear(false);
  // Ids in surviving handles now match no pool, so Despawn returns false for them until their path
  // gets a new one.
  pools_.clear();
}

}  // namespace qv
