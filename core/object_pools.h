#pragma once
// Framework pools of scene objects made from one object template:
// ObjectPool<T> for instances carrying a T component (T implements
// IPoolObject), SceneObjectPool for plain objects, and the persistent
// managers that keep pools by template (ObjPoolManager, by template name,
// with the ObjPools facade; PoolManager, by path, handing out PoolHandles).
// Free instances are reused last in, first out. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_singleton.h"
#include "engine/game_object.h"
#include "engine/template.h"

namespace qv {

class IPoolObject;

// Carried by a pooled object back to the pool it came from.
class PoolHandle {
 public:
  std::int32_t PoolId = 0;
  std::function<bool(IPoolObject*)> DespawnCallback;
};

class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  // Taken out, before its object is activated.
  virtual void OnSpawn() = 0;
  // Given back, before its object is deactivated.
  virtual void OnDespawn() = 0;
  virtual int PreInitCount() const = 0;
  virtual int IncreaseCount() const = 0;
  // 0 or less: no cap.
  virtual int MaxCount() const = 0;
  virtual eng::GameObject* SceneObject() const = 0;
  virtual PoolHandle* Handle() const = 0;
  virtual void SetHandle(std::shared_ptr<PoolHandle> handle) = 0;
};

using ObjectTemplatePtr = std::shared_ptr<const eng::ObjectTemplate>;

namespace detail {

// What both pools share: the template, growth, cap, holder and the two
// lists. Entries are weak references: an instance destroyed from outside (a
// scene change takes the holder's children with it) drops out instead of
// being handed out again.
class PoolCore {
 public:
  PoolCore(ObjectTemplatePtr prefab, int increaseCount, eng::Transform* holder, int maxCount);
  virtual ~PoolCore() = default;
  virtual void Alloc(int count) = 0;

  // Free plus active instances that still exist.
  int Count();
  int FreeCount() {
    DropDead();
    return static_cast<int>(free_.size());
  }
  eng::Transform* Holder() const { return holder_.Get(); }
  void SetHolder(eng::Transform* holder) { holder_ = holder; }
  const ObjectTemplatePtr& Template() const { return template_; }
  int GetIncreaseCount() const { return increaseCount_; }
  int GetMaxCount() const { return maxCount_; }

 protected:
  // How many more instances Alloc(count) may make.
  int Allowance(int count);
  // A new inactive instance under the holder, or null.
  eng::GameObject* MakeInstance();
  // The newest free instance, now active (growing first when none is free),
  // or null when none is left.
  eng::GameObject* TakeFree();
  void DropDead();
  void Park(eng::GameObject* go, bool resetPlacement);
  void DestroyAll(bool deleteHolderObject);

  ObjectTemplatePtr template_;
  int increaseCount_;
  int maxCount_;
  eng::Ref<eng::Transform> holder_;
  std::vector<eng::Ref<eng::GameObject>> free_;    // top = back
  std::vector<eng::Ref<eng::GameObject>> active_;  // in spawn order
};

}  // namespace detail

// Instances carry a T component (T: IPoolObject or a component implementing
// it). Negative counts are stored as 0; maxCount 0 means no cap.
template <typename T>
class ObjectPool : public detail::PoolCore {
 public:
  ObjectPool(ObjectTemplatePtr prefab, int increaseCount, eng::Transform* holder, int maxCount)
      : PoolCore(std::move(prefab), increaseCount, holder, maxCount) {}

  // Makes up to count free instances; an instance without T throws
  // std::runtime_error (those made before it stay free).
  void Alloc(int count) override {
    count = Allowance(count);
    for (int i = 0; i < count; ++i) {
      eng::GameObject* go = MakeInstance();
      if (!go) continue;
      if (!go->GetComponent<T>()) {
        const std::string name = detail::SimpleTypeName(typeid(T));
        eng::DestroyImmediate(go);
        throw std::runtime_error(fmt::format("ObjectPool<{0}> : Alloc() : T is null! T = {0}", name));
      }
      free_.emplace_back(go);
    }
  }

  T* Spawn() {
    eng::GameObject* go = TakeFree();
    if (!go) return nullptr;
    T* item = go->GetComponent<T>();
    item->OnSpawn();
    go->SetActive(true);
    return item;
  }

  // False when obj is not out of this pool. The object leaves the active
  // list before its hooks run, so a return that those hooks set off (an
  // effect stopping as it is deactivated hands itself back) is refused and
  // the object is freed once.
  bool Despawn(T* obj) {
    if (!obj) return false;
    auto* component = dynamic_cast<eng::Component*>(obj);
    eng::GameObject* go = component ? component->GetGameObject() : nullptr;
    auto it = std::find(active_.begin(), active_.end(), eng::Ref<eng::GameObject>(go));
    if (!go || it == active_.end()) return false;
    active_.erase(it);
    Return(obj, go);
    return true;
  }

  void DespawnAll(const std::function<void(T*)>& callback = {}) {
    while (!active_.empty()) {
      eng::GameObject* go = active_.back().Get();
      active_.pop_back();
      if (!go) continue;
      T* item = go->GetComponent<T>();
      if (callback) callback(item);
      Return(item, go);
    }
  }

  void Clear(bool deleteHolderObject) { DestroyAll(deleteHolderObject); }

 private:
  void Return(T* obj, eng::GameObject* go) {
    if (obj) obj->OnDespawn();
    Park(go, true);
    free_.emplace_back(go);
  }
};

// Plain scene objects: no component, no hooks, placement left as it is.
class SceneObjectPool : public detail::PoolCore {
 public:
  SceneObjectPool(ObjectTemplatePtr prefab, int increaseCount, eng::Transform* holder, int maxCount)
      : PoolCore(std::move(prefab), increaseCount, holder, maxCount) {}

  void Alloc(int count) override;
  eng::GameObject* Spawn();
  bool Despawn(eng::GameObject* obj);
  void DespawnAll(const std::function<void(eng::GameObject*)>& callback = {});
  void Clear(bool deleteHolderObject) { DestroyAll(deleteHolderObject); }
  // True while obj is free in this pool.
  bool IsFree(const eng::GameObject* obj) const;
};

// Pools of plain objects by template name, under the root object
// "[ObjPools]" (which a scene change takes with it).
class ObjPoolManager : public SceneSingleton<ObjPoolManager> {
 public:
  void Preload(const ObjectTemplatePtr& prefab, int count);
  void PreloadPath(const std::string& path, int count);
  static ObjectTemplatePtr LoadTemplate(const std::string& path);
  SceneObjectPool* GetPool(std::string_view name);
  SceneObjectPool* CreateNewPool(const ObjectTemplatePtr& prefab, bool preload, int count);
  eng::GameObject* Spawn(const ObjectTemplatePtr& prefab);
  eng::GameObject* SpawnPath(const std::string& path);
  // The pool of the name given, else of the object's own name less one
  // trailing "(Clone)".
  bool Despawn(eng::GameObject* obj, std::string_view name = {});
  void Clear();

  static eng::GameObject* Holder();

 protected:
  // "pool_<name>" under "[ObjPools]", both made again when a scene change
  // has taken them.
  eng::Transform* MakePoolHolder(const std::string& templateName);
  void OnInit() override;

 private:
  std::map<std::string, std::unique_ptr<SceneObjectPool>, std::less<>> pools_;
  static inline eng::Ref<eng::GameObject> holder_;
};

// Static front of ObjPoolManager; Despawn makes no manager.
class ObjPools {
 public:
  static void Preload(const ObjectTemplatePtr& prefab, int count);
  static void PreloadPath(const std::string& path, int count);
  static eng::GameObject* Spawn(const ObjectTemplatePtr& prefab);
  static eng::GameObject* SpawnPath(const std::string& path);
  static bool Despawn(eng::GameObject* obj);
};

// Pools of IPoolObject instances by template path; spawned objects carry a
// handle back here.
class PoolManager : public SceneSingleton<PoolManager> {
 public:
  // Stable for the text; an absent path throws std::invalid_argument.
  static std::int32_t GeneratePoolId(std::optional<std::string_view> path);
  ObjectPool<IPoolObject>* GetPool(std::int32_t id);
  ObjectPool<IPoolObject>* CreateNewPool(std::int32_t id, const std::string& path, bool preload);
  void Preload(const std::string& path);
  IPoolObject* Spawn(const std::string& path);
  bool Despawn(IPoolObject* obj);
  static ObjectTemplatePtr LoadTemplate(const std::string& path) { return ObjPoolManager::LoadTemplate(path); }
  void Clear();

 protected:
  void OnInit() override {}

 private:
  std::map<std::int32_t, std::unique_ptr<ObjectPool<IPoolObject>>> pools_;
};

}  // namespace qv
