#pragma once
// Pools of play-field objects that live in the play scene. They hold
// references, not pointers: the pooled instances sit under the stage's holders
// and go with the play scene, and a pool must never hand out one that is gone.
// The free instance lowest in memory comes out first, made on demand by the
// factory function inside the pool's own slabs: each instance's object and
// components sit together, instances follow each other in memory, so
// objects spawned together stay near each other however the pool has
// churned, and walks in spawn order stay near-sequential. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "stg/base_object.h"
#include "stg/factory_pool.h"

namespace qv {

// The 32-bit pool key of an object template: one small number per template
// identity, handed out in order of first use, so two templates never share a key.
class TemplatePoolKey {
 public:
  static std::int32_t Of(const eng::ObjectTemplate& tpl) { return Of(tpl.Id()); }
  static std::int32_t Of(std::uint64_t templateId) {
    auto& keys = Keys();
    auto [it, added] = keys.try_emplace(templateId, static_cast<std::int32_t>(keys.size()) + 1);
    return it->second;
  }

 private:
  static std::unordered_map<std::uint64_t, std::int32_t>& Keys() {
    static std::unordered_map<std::uint64_t, std::int32_t> keys;
    return keys;
  }
};

template <typename T, typename... StoredArgs>
class ScenePool {
 public:
  using FactoryFunction = std::function<T*(StoredArgs...)>;

  explicit ScenePool(FactoryFunction factory, StoredArgs... args)
      : factory_(std::move(factory)), args_(std::move(args)...) {}

  // The live released instance lowest in memory, or a new one (null when
  // the factory gives none). Instances destroyed while pooled are dropped.
  T* Get() {
    T* obj = nullptr;
    while (!obj && !free_.empty()) {
      std::pop_heap(free_.begin(), free_.end(), Later);
      T* top = free_.back().ref.Get();
      free_.pop_back();
      if (top && !top->IsDestroying() && !top->IsDestroyed()) obj = top;
    }
    if (!obj && factory_) {
      // An instance's object and components are made in one run of a slab.
      eng::ObjectSlabs::Scope scope(slabs_);
      obj = std::apply(factory_, args_);
    }
    if (obj) obj->SetInPool(false);
    return obj;
  }

  // False for null or an object already pooled.
  bool Release(T* obj) {
    if (!obj || obj->GetInPool()) return false;
    free_.push_back({reinterpret_cast<std::uintptr_t>(obj), eng::Ref<T>(obj)});
    std::push_heap(free_.begin(), free_.end(), Later);
    obj->SetInPool(true);
    return true;
  }

  void Clear() { free_.clear(); }
  std::size_t Count() const { return free_.size(); }

 private:
  // The address only orders the heap; the reference says whether it lives.
  struct Free {
    std::uintptr_t address;
    eng::Ref<T> ref;
  };
  static bool Later(const Free& a, const Free& b) { return a.address > b.address; }

  std::vector<Free> free_;
  eng::ObjectSlabs slabs_;
  FactoryFunction factory_;
  std::tuple<StoredArgs...> args_;
};

// What every factory keyed by template does around its pools.
namespace scene_pool {

using TemplatePtr = std::shared_ptr<const eng::ObjectTemplate>;
template <class T>
using KeyedPools = std::unordered_map<std::int32_t, std::unique_ptr<ScenePool<T, TemplatePtr>>>;

// A new instance of the template under the holder with its T component
// initialised; when it has none, one is added (addMissing) or the instance is
// dropped with an error line naming what was expected.
template <class T>
T* Instantiate(const TemplatePtr& tpl, eng::Transform* holder, bool addMissing, const char* expected) {
  eng::GameObject* go = tpl->Instantiate(holder, false);
  if (!go) return nullptr;
  T* obj = go->GetComponent<T>();
  if constexpr (std::is_default_constructible_v<T>) {
    if (!obj && addMissing) obj = go->AddComponent<T>();
  }
  if (!obj) {
    eng::Log::Error("'{0}' has no {1} component", tpl->Source(), expected);
    eng::Destroy(go);
    return nullptr;
  }
  obj->Initialize();
  return obj;
}

// From the template's pool (made on first use with create), keyed and
// marked with the key; not yet activated.
template <class T, class Create>
T* Get(KeyedPools<T>& pools, const TemplatePtr& tpl, Create create) {
  if (!tpl) return nullptr;
  const std::int32_t key = TemplatePoolKey::Of(*tpl);
  auto& pool = pools[key];
  if (!pool) pool = std::make_unique<ScenePool<T, TemplatePtr>>(create, tpl);
  T* obj = pool->Get();
  if (obj) obj->poolID = key;
  return obj;
}

// Deactivates a released object and puts it back under the holder.
inline void Park(BaseObject* obj, eng::Transform* holder) {
  eng::GameObject* go = obj->GetGameObject();
  go->SetActive(false);
  if (holder && go->GetTransform()->GetParent() != holder) go->GetTransform()->SetParent(holder, false);
}

// Back to the pool of its key, or destroyed when that pool is gone.
template <class T>
void Release(KeyedPools<T>& pools, T* obj, eng::Transform* holder) {
  if (!obj) return;
  auto it = pools.find(obj->poolID);
  if (it == pools.end()) {
    obj->DestroySelf();
    return;
  }
  if (it->second->Release(obj)) Park(obj, holder);
}

}  // namespace scene_pool

}  // namespace qv
