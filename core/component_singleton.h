#pragma once
// A component that publishes its one live instance: the newest one made,
// until it is destroyed. Unlike SceneSingleton it never creates or searches.

#include "engine/behaviour.h"
#include "engine/object.h"

namespace qv {

template <typename T>
class ComponentSingleton : public eng::Behaviour {
 public:
  static T* GetInstance() { return instance_.Get(); }

 protected:
  void Awake() override { instance_ = static_cast<T*>(this); }
  void OnDestroy() override {
    if (instance_.Get() == static_cast<T*>(this)) instance_.Reset();
  }

 private:
  static inline eng::Ref<T> instance_;
};

}  // namespace qv
