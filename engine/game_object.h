#pragma once
// Scene objects: a name, an active flag, a transform and a list of components.
// Objects are owned by the engine; hold them through Ref<> across frames.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
 public:
  // A new root object in the active scene (or the given one).
  static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
  // A new object whose transform is of type TTransform (RectTransform, ...).
  template <typename TTransform>
  static GameObject* CreateWithTransform(std::string name, Scene* scene = nullptr) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    return CreateWith(std::move(name), scene, std::make_unique<TTransform>());
  }

  Transform* GetTransform() const { return transform_; }
  Scene* GetScene() const { return scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Kept out of hierarchy listings and debug views.
  bool IsHiddenInHierarchy() const { return hidden_; }
  void SetHiddenInHierarchy(bool hidden) { hidden_ = hidden; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying()) out.push_back(t);
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<Component*>& Components() const { return components_; }

  ~GameObject() override;

 private:
  friend class World;
  friend class Transform;
  friend class Object;
  GameObject() { kind_ = ObjectKind::GameObject; }
  static GameObject* CreateWith(std::string name, Scene* scene, std::unique_ptr<Transform> transform);
  void AttachComponent(std::unique_ptr<Component> c);

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<Component*> components_;  // owned; transform first
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool hidden_ = false;
  bool treeDestroying_ = false;  // destroyed now, with everything under it
};

// Holds back Awake and OnEnable of whatever is created or activated while it
// lives; they run, in creation order, when the outermost batch ends. Template
// instantiation uses it so components see their fields set before Awake.
class ActivationBatch {
 public:
  ActivationBatch();
  ~ActivationBatch();
  ActivationBatch(const ActivationBatch&) = delete;
  ActivationBatch& operator=(const ActivationBatch&) = delete;
};

// Deferred destroy: the object (with its children) or component goes away at
// the end of the frame. Null is ignored.
void Destroy(Object* object);
template <typename T>
void Destroy(const Ref<T>& ref) {
  Destroy(static_cast<Object*>(ref.Get()));
}
// Destroy now, callbacks included.
void DestroyImmediate(Object* object);
// Moves the object's root to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);
// An active component of type T on an active object in any loaded scene
// (scenes in load order, objects depth first), or null.
template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// First object in the loaded scenes with this name, active ones only.
GameObject* FindGameObject(std::string_view name);

namespace detail {
// Visits every object of every loaded scene depth first; stops when fn returns true.
void VisitObjects(bool includeInactive, const std::function<bool(GameObject*)>& fn);
}  // namespace detail

// ---- template definitions ----

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->GetChildCount(); ++i)
    if (T* t = transform_->GetChild(i)->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (int i = 0; i < transform_->GetChildCount(); ++i)
    transform_->GetChild(i)->GetGameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->GetParent())
    if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::VisitObjects(includeInactive, [&](GameObject* go) {
    found = go->GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  detail::VisitObjects(includeInactive, [&](GameObject* go) {
    go->GetComponents<T>(out);
    return false;
  });
  return out;
}

}  // namespace eng
