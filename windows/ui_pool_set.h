#pragma once
// One object pool per item template for a window or other UI object: list
// rows and icons handed out and taken back. Each item's handle remembers
// the set it came from.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/object_pools.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/template.h"

namespace qv {

class UIPoolSet {
 public:
  // Makes the holder "[UIPoolSet]" under the owner.
  explicit UIPoolSet(eng::Transform* owner);
  ~UIPoolSet();
  UIPoolSet(const UIPoolSet&) = delete;
  UIPoolSet& operator=(const UIPoolSet&) = delete;

  // The template's pool, made with its preload count when it is new.
  void PreloadPath(const std::string& path);
  void Preload(const ObjectTemplatePtr& prefab);
  IPoolObject* SpawnPath(const std::string& path);
  // Null without a template, or when the pool is at its maximum.
  IPoolObject* Spawn(const ObjectTemplatePtr& prefab);
  // False for an item that is not out of one of this set's pools.
  bool DespawnItem(IPoolObject* item);
  void DespawnAll();
  // Destroys every pool with its items and holder; the set's holder stays.
  void Clear();

  // The template's hash; 0 (logged) without one.
  static std::int32_t GetPoolId(const ObjectTemplatePtr& prefab);
  ObjectPool<IPoolObject>* GetPool(std::int32_t id);
  ObjectPool<IPoolObject>* CreatePool(std::int32_t id, const ObjectTemplatePtr& prefab, bool preload);

  eng::Transform* Holder() const { return holder_.Get(); }

 private:
  eng::Ref<eng::Transform> holder_;
  std::map<std::int32_t, std::unique_ptr<ObjectPool<IPoolObject>>> pools_;
  // Handles call back through this, so an item that outlives its set finds
  // nothing to return to.
  std::shared_ptr<UIPoolSet*> self_;
};

// Owns a set for any object and preloads one template set in the scene data.
class UIPoolSetAgent : public eng::Behaviour {
 public:
  // Template field "target": the item template's path.
  eng::ResourceRef<eng::ObjectTemplate> target;
  static void Describe(eng::FieldList<UIPoolSetAgent>& f) { f.Add("target", &UIPoolSetAgent::target); }

  UIPoolSet* GetPoolSet() { return EnsurePoolSet(false); }
  UIPoolSet* EnsurePoolSet(bool preload);

 protected:
  void Awake() override { EnsurePoolSet(true); }

 private:
  std::unique_ptr<UIPoolSet> set_;
};

}  // namespace qv
