#pragma once
// Components live on scene objects. Component is the bare base (no update
// callbacks); Behaviour (behaviour.h) adds the enabled flag and the life cycle.

#include "engine/object.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* GetGameObject() const { return gameObject_; }
  // Kept beside the object pointer: the hot loops ask for it on every
  // object every step, and the scene object's line need not come along.
  Transform* GetTransform() const { return gameObject_ ? transform_ : nullptr; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

 protected:
  Component() { kind_ = ObjectKind::Component; }

  // Creation handler: runs inside AddComponent when the object is active in
  // the hierarchy, otherwise when the object first becomes active.
  virtual void Awake() {}
  // Destruction handler: runs for every component whose Awake ran.
  virtual void OnDestroy() {}
  // Set, the object's active-in-hierarchy flips are told to ActivationWatch
  // at once, before any Awake or OnEnable.
  bool watchesActivation_ = false;

 public:
  // The one receiver of those flips (the renderer's batches).
  static inline void (*ActivationWatch)(Component*) = nullptr;

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
  bool awoken_ = false;
};

}  // namespace eng
