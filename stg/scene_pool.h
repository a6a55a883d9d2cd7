#pragma once
// Pools of play-field objects that live in the play scene. They hold
// references, not pointers: the pooled instances sit under the stage's holders
// and go with the play scene, and a pool must never hand out one that is gone.
// Last in, first out, made on demand by the factory function. Main thread only.

#include <cstdint>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stg/factory_pool.h"
#include "engine/object.h"
#include "engine/template.h"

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

  // The most recently released live instance, or a new one (null when the
  // factory gives none). Instances destroyed while pooled are dropped.
  T* Get() {
    T* obj = nullptr;
    while (!obj && !stack_.empty()) {
      T* top = stack_.back().Get();
      stack_.pop_back();
      if (top && !top->IsDestroying() && !top->IsDestroyed()) obj = top;
    }
    if (!obj && factory_) obj = std::apply(factory_, args_);
    if (obj) obj->SetInPool(false);
    return obj;
  }

  // False for null or an object already pooled.
  bool Release(T* obj) {
    if (!obj || obj->GetInPool()) return false;
    stack_.emplace_back(obj);
    obj->SetInPool(true);
    return true;
  }

  void Clear() { stack_.clear(); }
  std::size_t Count() const { return stack_.size(); }

 private:
  std::vector<eng::Ref<T>> stack_;
  FactoryFunction factory_;
  std::tuple<StoredArgs...> args_;
};

}  // namespace qv
